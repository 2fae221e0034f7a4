#include "findingspanel.h"

#include <QHeaderView>
#include <QStyle>

FindingsPanel::FindingsPanel(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("findingsPanel"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Severity"), QStringLiteral("Message"),
                     QStringLiteral("Rule")});
    header()->setSectionResizeMode(2, QHeaderView::Stretch);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        Q_EMIT goToRequested(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toInt());
    });
}

void FindingsPanel::showFindings(const QList<Finding> &findings)
{
    clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(findings.size());
    bool hasNotes = false;
    for (const Finding &f : findings) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, QStringLiteral("%1:%2").arg(f.line).arg(f.column));
        item->setData(0, Qt::UserRole, f.line);
        item->setData(0, Qt::UserRole + 1, f.column);
        item->setText(1, severityName(f.severity));
        const QStyle::StandardPixmap icon = f.severity == Severity::Error ? QStyle::SP_MessageBoxCritical
                                            : f.severity == Severity::Warning
                                                ? QStyle::SP_MessageBoxWarning
                                                : QStyle::SP_MessageBoxInformation;
        item->setIcon(1, style()->standardIcon(icon));
        item->setText(2, f.message);
        item->setToolTip(2, f.message);
        item->setText(3, f.rule);
        // The places that explain it, below it.
        for (const FindingNote &note : f.notes) {
            auto *child = new QTreeWidgetItem(item);
            child->setText(0, QStringLiteral("%1:%2").arg(note.line).arg(note.column));
            child->setData(0, Qt::UserRole, note.line);
            child->setData(0, Qt::UserRole + 1, note.column);
            child->setText(1, severityName(Severity::Note));
            child->setText(2, note.message);
        }
        hasNotes = hasNotes || !f.notes.isEmpty();
        items.append(item);
    }
    setRootIsDecorated(hasNotes);
    addTopLevelItems(items);
    expandAll();
    resizeColumnToContents(0);
    resizeColumnToContents(1);
}
