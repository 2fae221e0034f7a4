#pragma once

#include <QStyledItemDelegate>

// Draws an item's text with the spans of its emphasis role
// (QList<std::pair<int, int>>: start and length) in bold on a highlight.
class EmphasisDelegate : public QStyledItemDelegate
{
public:
    EmphasisDelegate(int emphasisRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_emphasisRole;
};
