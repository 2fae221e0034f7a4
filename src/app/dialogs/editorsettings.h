#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QsciScintilla;

// One entry of the editor's keystroke table: a QScintilla command with its
// key and alternate key (Qt key codes combined with modifiers, 0 for none).
struct EditorKeystroke {
    int command = 0; // QsciCommand::Command
    QString description;
    int key = 0;
    int alternateKey = 0;

    bool operator==(const EditorKeystroke &) const = default;
};

// The code editor's display and behaviour settings: one value that its owner
// keeps, changes (the Editor Options dialog does) and gives to each editor
// with applyTo(). Nothing here is stored between runs.
class EditorSettings
{
public:
    enum class CaretStyle { Line, Block, Invisible };

    // Text font: family and size in points of the editor's text (with a
    // lexer, every style keeps its own bold, italic and underline).
    QString fontFamily;
    int fontSize = 9;

    // Gutter: the line-number margin and the bookmark margin beside it.
    bool gutterVisible = true;
    bool lineNumbers = true;
    bool gutterAutoWidth = true; // line-number margin sized to the line count
    int gutterWidth = 40;        // line-number margin in pixels, when not sized automatically
    bool bookmarksVisible = true;
    int bookmarkWidth = 16;
    QString gutterFontFamily;
    int gutterFontSize = 7;
    QColor gutterColour;     // background
    QColor gutterTextColour; // line numbers

    // Right edge.
    bool rightEdgeVisible = true;
    int rightEdgeColumn = 80;
    QColor rightEdgeColour;

    // Extra pixels above and below every line.
    int extraLineAscent = 0;
    int extraLineDescent = 0;
    int tabWidth = 2;

    // Caret.
    int caretWidth = 1;         // 0 to 3 pixels
    int caretBlinkPeriod = 500; // ms, 0 = no blinking
    QColor caretColour;
    bool caretLineVisible = true;
    QColor caretLineColour;
    CaretStyle insertCaret = CaretStyle::Line;

    // Behaviour switches.
    bool autoIndent = true;
    bool tabsToSpaces = true;
    bool tabIndents = true;
    bool backspaceUnindents = true;
    bool caretPastEndOfLine = true; // virtual space
    bool hideScrollBarsWhenNotNeeded = true;
    bool dragDropEditing = true;
    bool trimTrailingBlanks = true;
    bool altSelectsColumns = true;

    // Key bindings, in the editor's command order; empty for QScintilla's
    // standard bindings.
    QList<EditorKeystroke> keystrokes;

    void applyTo(QsciScintilla *editor) const;
    // QScintilla's commands with their standard keys.
    static QList<EditorKeystroke> standardKeystrokes();

    // Index of the keystroke entry bound to key (as key or alternate key),
    // leaving out the entry at index except; -1 when none.
    int keystrokeUsing(int key, int except = -1) const;

    bool operator==(const EditorSettings &) const = default;
};
