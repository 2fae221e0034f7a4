#pragma once

#include "editorsettings.h"
#include "text/indentation.h"

#include <QObject>
#include <optional>

class QsciScintilla;
class QWidget;

// The editor's margins: line numbers, then bookmarks.
inline constexpr int kLineNumberMargin = 0;
inline constexpr int kBookmarkMargin = 1;

// The settings last applied to an editor, for what QScintilla does not keep
// itself: the gutter's one sizing rule (kept as the line count changes),
// Alt-drag column selection, the trailing-blank switch and the choice of
// tabs or spaces against the open page's own style. Lives as a child object
// of its editor; EditorSettings::applyTo() creates it.
class AppliedEditorSettings : public QObject
{
    Q_OBJECT

public:
    static AppliedEditorSettings *find(const QsciScintilla *editor);
    static AppliedEditorSettings *ensure(QsciScintilla *editor);

    EditorSettings settings;
    // How the open page is indented, when it shows: it wins over the choice.
    IndentStyle pageIndentation = IndentStyle::Unknown;
    // The tab width the page's .editorconfig asks for: it wins too.
    std::optional<int> pageTabWidth;

    // Sets the editor's indentation from the page's style, or the choice.
    void applyIndentation();
    // Sets the editor's tab width: the page's, or the settings'.
    void applyTabWidth();
    // Sets the margin widths from the gutter settings.
    void applyGutter();
    // The width that fits the line numbers of the current document.
    int fittingNumberWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AppliedEditorSettings(QsciScintilla *editor);
    QsciScintilla *m_editor;
    // The editor's viewport, only compared with: the filter still sees the
    // viewport's last events while the editor is being destroyed, when the
    // editor can no longer be asked for it.
    QWidget *m_viewport;
};
