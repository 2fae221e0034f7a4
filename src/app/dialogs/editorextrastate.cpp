#include "editorextrastate.h"

#include <Qsci/qsciscintilla.h>

#include <QMouseEvent>

namespace {

const char *const kObjectName = "EditorOptState";

// Room left and right of the widest line number.
constexpr int kNumberPadding = 13;

} // namespace

EditorExtraState::EditorExtraState(QsciScintilla *editor)
    : QObject(editor), m_editor(editor), m_viewport(editor->viewport())
{
    setObjectName(QLatin1String(kObjectName));
    // Connected after any sizing the editor does itself, so that the gutter
    // settings chosen here have the last word when the line count changes.
    connect(editor, &QsciScintilla::linesChanged, this, &EditorExtraState::applyGutter);
    m_viewport->installEventFilter(this);
}

EditorExtraState *EditorExtraState::find(const QsciScintilla *editor)
{
    return editor->findChild<EditorExtraState *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

EditorExtraState *EditorExtraState::ensure(QsciScintilla *editor)
{
    if (EditorExtraState *state = find(editor))
        return state;
    return new EditorExtraState(editor);
}

int EditorExtraState::fittingNumberWidth() const
{
    const int digits = int(QString::number(qMax(m_editor->lines(), 10)).size());
    const QByteArray sample(digits, '9');
    const long textWidth =
        m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                (unsigned long)QsciScintillaBase::STYLE_LINENUMBER, sample.constData());
    return int(textWidth) + kNumberPadding;
}

void EditorExtraState::applyGutter()
{
    int numbers = 0;
    if (gutterVisible && lineNumbers)
        numbers = gutterAutoWidth ? fittingNumberWidth() : gutterWidth;
    m_editor->setMarginLineNumbers(kLineNumberMargin, lineNumbers);
    m_editor->setMarginWidth(kLineNumberMargin, numbers);
    m_editor->setMarginWidth(kBookmarkMargin, gutterVisible && bookmarksVisible ? bookmarkWidth : 0);
}

void EditorExtraState::applyIndentation()
{
    const bool tabs = pageIndentation == IndentStyle::Unknown ? !tabsToSpaces : pageIndentation == IndentStyle::Tabs;
    m_editor->setIndentationsUseTabs(tabs);
}

bool EditorExtraState::eventFilter(QObject *watched, QEvent *event)
{
    // QScintilla starts a column selection on Ctrl+drag; Alt+drag is made to
    // do the same while the switch is on.
    if (altSelectsColumns && watched == m_viewport) {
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
