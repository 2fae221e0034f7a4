#pragma once

#include <QString>

class QWidget;

// What the tool windows (preview, TODO list, gallery, multisell, search) may
// ask of the main window and its code editor. The main window implements it;
// the tool windows never include the main window itself.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // Replaces the selection by text, or inserts it at the caret, as one undo
    // step; CR, LF or CR LF in text end a line; no automatic indentation; the
    // caret ends after the text.
    virtual void replaceSelection(const QString &text) = 0;

    virtual int lineCount() const = 0;
    virtual QString lineText(int line) const = 0; // 1-based
    virtual int caretLine() const = 0;            // 1-based
    // Moves the caret to (line, column), both 1-based, kept within the text.
    virtual void setCaret(int line, int column) = 0;

    // Brings the main window to the front, activates it and puts the keyboard
    // focus into the code editor (only when the main window is visible and not
    // minimised).
    virtual void focusEditor() = 0;
    virtual bool mainWindowVisible() const = 0;
    virtual QWidget *mainWindow() = 0;
    // Whether the keyboard is in a control of the main window other than the
    // code editor and its preview (a filter box, a list): the user went there,
    // and a preview's load leaves it there.
    virtual bool keyboardInOtherControl() const { return false; }

    virtual QString currentFile() const = 0;
    // Settings > "Inactive preview / gallery window transparent".
    virtual bool inactiveWindowsTransparent() const = 0;

    // The TODO store changed: the editor marks must follow.
    virtual void todoEntriesChanged() = 0;
};
