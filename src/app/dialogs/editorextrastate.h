#pragma once

#include "text/indentation.h"

#include <QObject>

class QsciScintilla;
class QWidget;

// The editor's margins: line numbers, then bookmarks.
inline constexpr int kLineNumberMargin = 0;
inline constexpr int kBookmarkMargin = 1;

// Settings of the code editor that QScintilla does not keep itself: whether
// the gutter is shown and how wide its margins are while hidden, automatic
// sizing of the line-number margin, Alt-drag column selection and the
// trailing-blank flag. Lives as a child object of its editor.
class EditorExtraState : public QObject
{
    Q_OBJECT

public:
    static EditorExtraState *find(const QsciScintilla *editor);
    static EditorExtraState *ensure(QsciScintilla *editor);

    bool gutterVisible = true;
    bool lineNumbers = true;
    bool gutterAutoWidth = true;
    int gutterWidth = 40;
    bool bookmarksVisible = true;
    int bookmarkWidth = 16;
    bool trimTrailingBlanks = true;
    bool altSelectsColumns = true;
    // "Turn tabs into spaces": how pages that do not show their own style
    // are indented. A page indented with tabs keeps tabs, one indented with
    // spaces keeps spaces.
    bool tabsToSpaces = true;
    IndentStyle pageIndentation = IndentStyle::Unknown;

    // Sets the editor's indentation from the page's style, or the choice.
    void applyIndentation();

    // Sets the margin widths from the gutter settings above.
    void applyGutter();
    // The width that fits the line numbers of the current document.
    int fittingNumberWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EditorExtraState(QsciScintilla *editor);
    QsciScintilla *m_editor;
    // The editor's viewport, only compared with: the filter still sees the
    // viewport's last events while the editor is being destroyed, when the
    // editor can no longer be asked for it.
    QWidget *m_viewport;
};
