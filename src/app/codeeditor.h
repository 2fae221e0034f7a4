#pragma once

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
    void loadLines(const QStringList &lines);
    void appendLines(const QStringList &lines);
    int documentLineCount() const;
    QString documentLine(int index) const; // 0-based

    // Replaces the selection (or inserts at the caret) by text as one undo
    // step. CR, LF and CR LF in text end a line; the new lines get no
    // indentation; afterwards nothing is selected and the caret stands after
    // the text.
    void replaceSelection(const QString &text);

    // The selection with CR LF between its lines.
    QString selectedTextCrLf() const;

    // Bookmarks 0-9: markers kBookmarkMarker + n, shown in the gutter. The
    // marker follows its line through edits; the column where the bookmark
    // was set is kept beside it, and going to the bookmark returns to it.
    static constexpr int kBookmarkMarker = 0;
    void toggleBookmark(int n);
    bool gotoBookmark(int n);
    int bookmarkLine(int n) const; // -1 when unset
    void clearBookmark(int n);
    void clearAllBookmarks();

    // Keys that a window shortcut claims before the editor sees them.
    void setClaimedKeys(std::function<bool(const QKeySequence &)> claimed);

    bool canPaste() const;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void applyDesignSettings();
    std::function<bool(const QKeySequence &)> m_claimed;
    int m_bookmarkColumns[10] = {};
};
