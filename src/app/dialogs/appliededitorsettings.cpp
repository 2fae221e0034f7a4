#include "appliededitorsettings.h"

#include <Qsci/qsciscintilla.h>

#include <QMouseEvent>

namespace {

const char *const kObjectName = "appliedEditorSettings";

// Room left and right of the widest line number.
constexpr int kNumberPadding = 13;

} // namespace

AppliedEditorSettings::AppliedEditorSettings(QsciScintilla *editor)
    : QObject(editor), m_editor(editor), m_viewport(editor->viewport())
{
    setObjectName(QLatin1String(kObjectName));
    // Connected after any sizing the editor does itself, so that the gutter
    // settings chosen here have the last word when the line count changes.
    connect(editor, &QsciScintilla::linesChanged, this, &AppliedEditorSettings::applyGutter);
    m_viewport->installEventFilter(this);
}

AppliedEditorSettings *AppliedEditorSettings::find(const QsciScintilla *editor)
{
    return editor->findChild<AppliedEditorSettings *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

AppliedEditorSettings *AppliedEditorSettings::ensure(QsciScintilla *editor)
{
    if (AppliedEditorSettings *state = find(editor))
        return state;
    return new AppliedEditorSettings(editor);
}

int AppliedEditorSettings::fittingNumberWidth() const
{
    const int digits = int(QString::number(qMax(m_editor->lines(), 10)).size());
    const QByteArray sample(digits, '9');
    const long textWidth =
        m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                (unsigned long)QsciScintillaBase::STYLE_LINENUMBER, sample.constData());
    return int(textWidth) + kNumberPadding;
}

void AppliedEditorSettings::applyGutter()
{
    int numbers = 0;
    const EditorSettings &s = settings;
    if (s.gutterVisible && s.lineNumbers)
        numbers = s.gutterAutoWidth ? fittingNumberWidth() : s.gutterWidth;
    m_editor->setMarginLineNumbers(kLineNumberMargin, s.lineNumbers);
    m_editor->setMarginWidth(kLineNumberMargin, numbers);
    m_editor->setMarginWidth(kBookmarkMargin, s.gutterVisible && s.bookmarksVisible ? s.bookmarkWidth : 0);
}

void AppliedEditorSettings::applyIndentation()
{
    const bool tabs =
        pageIndentation == IndentStyle::Unknown ? !settings.tabsToSpaces : pageIndentation == IndentStyle::Tabs;
    m_editor->setIndentationsUseTabs(tabs);
}

void AppliedEditorSettings::applyTabWidth()
{
    m_editor->setTabWidth(pageTabWidth.value_or(settings.tabWidth));
}

bool AppliedEditorSettings::eventFilter(QObject *watched, QEvent *event)
{
    // QScintilla starts a column selection on Ctrl+drag; Alt+drag is made to
    // do the same while the switch is on.
    if (settings.altSelectsColumns && watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->modifiers() & Qt::AltModifier)
                me->setModifiers((me->modifiers() & ~Qt::AltModifier) | Qt::ControlModifier);
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
