#pragma once

#include "check/pagelinks.h"
#include "dialogs/editorsettings.h"
#include "datapack/editorconfigreader.h"
#include "text/documentformat.h"

#include <Qsci/qsciscintilla.h>

#include <QKeySequence>
#include <QList>
#include <QStringList>
#include <functional>

// The code editor of the main window: QScintilla with the client-HTML
// colouring and the editor settings of the program.
class CodeEditor : public QsciScintilla
{
    Q_OBJECT

public:
    explicit CodeEditor(QWidget *parent = nullptr);

    // The document's lines: the editor's lines without their line ends; an
    // empty editor has none.
    QStringList documentLines() const;
    // Clears the text, the undo history and the bookmarks, then shows lines.
    // The whole text with the line ends it holds.
    QString documentText() const;
    // Clears the text, the undo history and the bookmarks, then shows text
    // from its first column (a view scrolled sideways is scrolled back); new
    // line breaks take lineEnd, and new indentation the text's own style
    // (tabs or spaces) where it shows one.
    void loadText(const QString &text, DocumentFormat::LineEnd lineEnd);
    DocumentFormat::LineEnd lineEnd() const;
    void setLineEnd(DocumentFormat::LineEnd lineEnd); // converts the text's breaks too
    QString lineEndChars() const;

    // Lines longer than this are shown without colouring and the text is not
    // wrapped while one is there: laying such a line out at every keystroke
    // would hold the editor up for seconds.
    static constexpr int kLongLineLimit = 20000;

    // The editor's look and behaviour as designed: what a new editor shows
    // until its owner gives it other settings.
    static EditorSettings designSettings();
    bool hasLongLines() const { return m_longLines; }
    // Looks for lines above the limit and switches colouring and wrapping
    // accordingly.
    void checkLongLines();
    void setWrapMode(WrapMode mode) override;

    // With "Trim trailing blanks" on, the trailing blanks of the lines the
    // user edits go when the caret leaves such a line and when the document
    // is saved; lines not edited keep theirs.
    bool trimsTrailingBlanks() const;
    void trimEditedLines(bool includingCaretLine);
    // Takes the trailing blanks off every line, as one undo step.
    void trimAllLines();

    // The indentation that the page's .editorconfig asks for: tabs or
    // spaces (otherwise the text's own style, or the settings' choice when
    // it shows none), and the width of an indentation step in spaces
    // (otherwise a tab's width).
    void applyEditorConfig(const EditorConfigSettings &settings);
    int documentLineCount() const;
    QString documentLine(int index) const; // 0-based

    // Replaces the selection (or inserts at the caret) by text as one undo
    // step. CR, LF and CR LF in text end a line; the new lines get no
    // indentation; afterwards nothing is selected and the caret stands after
    // the text.
    void replaceSelection(const QString &text);

    // Enter: replaces the selection by a line break. With auto indent on,
    // the new line starts with the blanks that start the caret's line (up to
    // the caret), as one undo step with the break.
    void insertLineBreak();

    // The selection with CR LF between its lines.
    QString selectedTextCrLf() const;

    // Bookmarks 0-9: markers kBookmarkMarker + n, shown in the gutter. The
    // marker follows its line through edits; the column where the bookmark
    // was set is kept beside it, and going to the bookmark returns to it.
    static constexpr int kBookmarkMarker = 0;
    // Invisible marker on the lines edited since their last trimming.
    static constexpr int kEditedLineMarker = 24;
    void toggleBookmark(int n);
    bool gotoBookmark(int n);
    int bookmarkLine(int n) const; // -1 when unset
    void clearBookmark(int n);
    void clearAllBookmarks();

    // Keys that a window shortcut claims before the editor sees them.
    void setClaimedKeys(std::function<bool(const QKeySequence &)> claimed);

    bool canPaste() const;

    // The action of the link or button whose tag holds the character at a
    // point of the viewport (its action="..." value included); a null string
    // when there is none.
    QString actionAt(const QPoint &viewportPoint) const;

Q_SIGNALS:
    // Ctrl+click on the tag of a link or button: its action as written.
    void actionClicked(const QString &action);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void applyDesignSettings();
    void underlineStyles();
    void markEditedLines(int position, int modificationType, int linesAdded);
    void trimLine(int line);
    void setLongLines(bool longLines);
    bool m_longLines = false;
    bool m_trimming = false;
    bool m_loading = false; // loadText() is replacing the text
    int m_caretLine = 0;
    QsciLexer *m_colouring = nullptr; // the lexer, while long lines keep it off
    WrapMode m_wantedWrap = WrapNone;
    std::function<bool(const QKeySequence &)> m_claimed;
    int m_bookmarkColumns[10] = {};
    // The page's links, read again after the text changed.
    mutable QList<PageLink> m_links;
    mutable bool m_linksCurrent = false;
    bool m_actionPressed = false; // a Ctrl+click on an action: its release is ours too
    bool m_pointingAtAction = false;
};
