#include "incominglinkslist.h"

#include "datapack/linkindex.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kIncomingLineRole = Qt::UserRole + 1;
constexpr int kIncomingColumnRole = Qt::UserRole + 2;
} // namespace

IncomingLinksList::IncomingLinksList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("incomingLinks"));
    auto *title = new QLabel(QStringLiteral("Pages that lead here"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("incomingLinksTree"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Page"), QStringLiteral("Line"), QStringLiteral("Action")});
    m_list->header()->setStretchLastSection(true);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("incomingLinksNote"));
    m_note->setWordWrap(true);
    m_note->setEnabled(false); // shown greyed, as a remark

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(m_note);
    layout->addWidget(m_list, 1);

    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        Q_EMIT openRequested(item->data(0, kPathRole).toString(), item->data(0, kIncomingLineRole).toInt(),
                             item->data(0, kIncomingColumnRole).toInt());
    });
    showLinksTo(nullptr, {});
}

void IncomingLinksList::showNote(const QString &text)
{
    m_note->setText(text);
    m_note->setVisible(!text.isEmpty());
}

void IncomingLinksList::showLinksTo(const LinkIndex *index, const QString &page)
{
    m_list->clear();
    if (!index) {
        showNote(
            QStringLiteral("No folder is open: open the datapack's folder to see the pages that lead here."));
        return;
    }
    const int number = page.isEmpty() ? -1 : index->pageNumber(page);
    if (number < 0) {
        showNote(page.isEmpty()
                     ? QStringLiteral("A new page: save it in the open folder to see the pages that "
                                      "lead here.")
                     : QStringLiteral("This page is not in the open folder."));
        return;
    }
    const std::vector<const LinkIndex::Link *> links = index->linksTo(number);
    QList<QTreeWidgetItem *> items; // added at once, as the actions list does
    items.reserve(qsizetype(links.size()));
    for (const LinkIndex::Link *link : links) {
        auto *item = new QTreeWidgetItem;
        items.append(item);
        item->setText(0, QDir::toNativeSeparators(index->pages().value(link->from)));
        item->setToolTip(0, QDir::toNativeSeparators(index->absolutePath(link->from)));
        item->setText(1, QString::number(link->line));
        item->setText(2, link->action);
        item->setToolTip(2, link->action);
        item->setData(0, kPathRole, index->absolutePath(link->from));
        item->setData(0, kIncomingLineRole, link->line);
        item->setData(0, kIncomingColumnRole, link->column);
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    showNote(links.empty() ? QStringLiteral("No page of the folder leads here.") : QString());
}
