#include "actionslist.h"
#include "incominglinkslist.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLineRole = Qt::UserRole;
constexpr int kColumnRole = Qt::UserRole + 1;
constexpr int kTargetRole = Qt::UserRole + 2;
} // namespace

ActionsList::ActionsList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("actionsList"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("actionsTree"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(
        {QStringLiteral("Text"), QStringLiteral("Action"), QStringLiteral("Line"), QStringLiteral("Opens")});
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    m_open = new QPushButton(QStringLiteral("Open page"), this);
    m_open->setObjectName(QStringLiteral("openActionPage"));
    m_open->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    auto *own = new QWidget(this);
    auto *ownLayout = new QVBoxLayout(own);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    ownLayout->setSpacing(2);
    ownLayout->addWidget(m_list, 1);
    ownLayout->addLayout(buttons);
    m_incoming = new IncomingLinksList(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(own);
    split->addWidget(m_incoming);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        Q_EMIT goToRequested(item->data(0, kLineRole).toInt(), item->data(0, kColumnRole).toInt());
    });
    connect(m_list, &QTreeWidget::currentItemChanged, this, &ActionsList::updateOpenButton);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = m_list->currentItem()) {
            const QString target = item->data(0, kTargetRole).toString();
            if (!target.isEmpty())
                Q_EMIT openPageRequested(target);
        }
    });
}

void ActionsList::showLinks(const QList<PageLink> &links, const QStringList &targets)
{
    m_list->clear();
    // Filled first and added at once: a page of thousands of links would
    // otherwise be told to the view one row at a time.
    QList<QTreeWidgetItem *> items;
    items.reserve(links.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        const PageLink &link = links[i];
        auto *item = new QTreeWidgetItem;
        items.append(item);
        item->setText(0, link.isButton ? QStringLiteral("[%1]").arg(link.text) : link.text);
        item->setText(1, link.action);
        item->setToolTip(1, link.action);
        item->setText(2, QString::number(link.line));
        item->setData(0, kLineRole, link.line);
        item->setData(0, kColumnRole, link.column);
        const QString target = targets.value(i);
        item->setData(0, kTargetRole, target);
        item->setText(3, target.isEmpty() ? QString() : QFileInfo(target).fileName());
        item->setToolTip(3, target);
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(2);
    updateOpenButton();
}

void ActionsList::updateOpenButton()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    m_open->setEnabled(item && !item->data(0, kTargetRole).toString().isEmpty());
}
