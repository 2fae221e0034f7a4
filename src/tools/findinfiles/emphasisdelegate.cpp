/*
 * Draws items that carry emphasis spans in two passes, the style painting everything but the text
 * and a text layout then adding the text with its spans in bold, while other items take the normal
 * path.
 */
#include "emphasisdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

EmphasisDelegate::EmphasisDelegate(int emphasisRole, QObject *parent)
    : QStyledItemDelegate(parent), m_emphasisRole(emphasisRole)
{
}

void EmphasisDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto spans = index.data(m_emphasisRole).value<QList<std::pair<int, int>>>();
    if (spans.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text emptied the style draws only what surrounds it; left in, the text would be
    // drawn twice.
    item.text.clear();
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const bool selected = item.state & QStyle::State_Selected;
    QTextCharFormat emphasis;
    emphasis.setFontWeight(QFont::Bold);
    // A selected row already has a highlight behind its text, so only the bold marks the spans
    // there.
    if (!selected)
        emphasis.setBackground(QColor(0xFF, 0xE8, 0x80));
    QList<QTextLayout::FormatRange> formats;
    for (const auto &[start, length] : spans)
        formats.append({start, length, emphasis});

    QTextLayout layout(text, item.font);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width far beyond a view's keeps the text on the one line created; the clip below cuts off
    // what does not fit.
    line.setLineWidth(1e6);
    layout.endLayout();

    painter->save();
    painter->setClipRect(textRect);
    painter->setPen(
        item.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    const qreal y = textRect.top() + (textRect.height() - line.height()) / 2;
    layout.draw(painter, QPointF(textRect.left() + 3, y));
    painter->restore();
}
