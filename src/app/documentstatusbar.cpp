#include "documentstatusbar.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {

QToolButton *statusButton(QStatusBar *bar, const QString &name, const QString &tip)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    return button;
}

} // namespace

DocumentStatusBar::DocumentStatusBar(QStatusBar *bar) : QObject(bar)
{
    setObjectName(QStringLiteral("documentStatus"));
    m_caret = new QLabel(bar);
    m_caret->setObjectName(QStringLiteral("caretStatus"));
    m_encoding = statusButton(bar, QStringLiteral("encodingStatus"), QStringLiteral("Encoding"));
    m_lineEnd = statusButton(bar, QStringLiteral("lineEndStatus"), QStringLiteral("Line ends"));

    m_reopen = m_encoding->menu()->addAction(QStringLiteral("Reopen with encoding..."));
    m_reopen->setObjectName(QStringLiteral("reopenWithEncoding"));
    connect(m_reopen, &QAction::triggered, this, &DocumentStatusBar::reopenWithEncodingRequested);
    m_saveWith = m_encoding->menu()->addAction(QStringLiteral("Save with encoding..."));
    m_saveWith->setObjectName(QStringLiteral("saveWithEncoding"));
    connect(m_saveWith, &QAction::triggered, this, &DocumentStatusBar::saveWithEncodingRequested);

    auto *group = new QActionGroup(this);
    using LineEnd = DocumentFormat::LineEnd;
    for (LineEnd lineEnd : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        const QString label = DocumentFormat::lineEndLabel(lineEnd);
        QAction *a = m_lineEnd->menu()->addAction(label);
        a->setObjectName(QStringLiteral("LineEnd_") + QString(label).remove(QLatin1Char(' ')));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, lineEnd] { Q_EMIT lineEndChosen(lineEnd); });
        m_lineEndActions.append(a);
    }

    m_caret->setText(QStringLiteral("Ln 99999, Col 999"));
    m_caret->setFixedSize(m_caret->sizeHint());
    bar->addPermanentWidget(m_caret);
    bar->addPermanentWidget(m_encoding);
    bar->addPermanentWidget(m_lineEnd);
    showCaret(1, 1);
}

void DocumentStatusBar::showCaret(int line, int column)
{
    // The label keeps a fixed size, so that a key press repaints the label
    // alone and does not lay out the status bar again; it only grows, when a
    // text does not fit (room for "Ln 99999, Col 999" from the start).
    m_caret->setText(QStringLiteral("Ln %1, Col %2").arg(line).arg(column));
    const QSize wanted = m_caret->sizeHint();
    if (wanted.width() > m_caret->maximumWidth() || wanted.height() != m_caret->maximumHeight())
        m_caret->setFixedSize(qMax(wanted.width(), m_caret->minimumWidth()), wanted.height());
}

void DocumentStatusBar::showFormat(const DocumentFormat &format)
{
    m_encoding->setText(format.encodingLabel());
    m_lineEnd->setText(DocumentFormat::lineEndLabel(format.lineEnd));
    const int index = int(format.lineEnd);
    for (int i = 0; i < m_lineEndActions.size(); ++i)
        m_lineEndActions[i]->setChecked(i == index);
}
