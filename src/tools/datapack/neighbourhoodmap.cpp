/*
 * Draws a page's neighbourhood as columns of boxes joined by arrows, and reports clicks on the
 * boxes. A change of links, current page or limit ends in rebuild, which empties the scene, asks
 * Neighbourhood::around for the pages and draws them anew, or shows a message when there is
 * nothing to draw. fitScene then sets the scale, and does so again on a resize. A page's box
 * carries its path and whether it is missing as item data, by which the mouse handlers know what
 * was clicked.
 */
#include "neighbourhoodmap.h"

#include "datapackindex.h"
#include "neighbourhood.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPainterPath>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kBoxWidth = 200;
constexpr qreal kBoxHeight = 26;
constexpr qreal kRowGap = 8;
constexpr qreal kColumnGap = 80;
const QColor kMissing(0xC8, 0x3C, 0x32);
const QColor kLine(0x70, 0x7C, 0x88);

// The left edge of a step's column, with step 0 centred on 0. Columns are 280 apart, so step 0
// starts at -100, step 1 at 180 and step -2 at -660.
qreal columnX(int step)
{
    return step * (kBoxWidth + kColumnGap) - kBoxWidth / 2;
}

// The top of the row'th of count boxes, the column centred on the middle.
qreal rowY(int row, int count)
{
    // Three boxes take 3 * 26 + 2 * 8 = 94, so their tops are at -47, -13 and 21.
    const qreal height = count * kBoxHeight + (count - 1) * kRowGap;
    return -height / 2 + row * (kBoxHeight + kRowGap);
}

QGraphicsRectItem *addBox(QGraphicsScene &scene, const QRectF &rect, const QString &text, const QString &tip,
                          bool current, bool missing, const QFont &font)
{
    auto *box = scene.addRect(rect);
    // Above the arrows, which lie at 0.
    box->setZValue(1);
    QPen pen(missing ? kMissing : current ? QColor(0x2F, 0x6F, 0xB5) : kLine, current ? 2 : 1);
    if (missing)
        pen.setStyle(Qt::DashLine);
    box->setPen(pen);
    box->setBrush(missing   ? QColor(0xFD, 0xEE, 0xEC)
                  : current ? QColor(0xDD, 0xEA, 0xF8)
                            : QColor(0xFA, 0xFA, 0xF7));
    box->setToolTip(tip);
    QFont boxFont = font;
    boxFont.setBold(current);
    // As a child of the box the label is deleted with it, and boxAt gets from the label to the box
    // through parentItem.
    auto *label = new QGraphicsSimpleTextItem(box);
    label->setFont(boxFont);
    const QFontMetricsF metrics(boxFont);
    // Leaves 6 free on each side. Cutting in the middle keeps the start and the ending of a long
    // file name.
    label->setText(metrics.elidedText(text, Qt::ElideMiddle, rect.width() - 12));
    label->setBrush(missing ? kMissing : QColor(0x20, 0x28, 0x30));
    const QRectF textRect = label->boundingRect();
    label->setPos(rect.center() - textRect.center());
    label->setAcceptedMouseButtons(Qt::NoButton);
    if (!missing)
        box->setCursor(Qt::PointingHandCursor);
    return box;
}

void addArrow(QGraphicsScene &scene, const QPointF &from, const QPointF &to, bool missing)
{
    QPainterPath path(from);
    // Control points level with the two ends make the curve leave and arrive horizontally. It
    // stops 6 short of the target, within the arrow head, which covers the last 8.
    const qreal bend = (to.x() - from.x()) / 2;
    path.cubicTo(from + QPointF(bend, 0), to - QPointF(bend, 0), to - QPointF(6, 0));
    QPen pen(missing ? kMissing : kLine, 1.2);
    if (missing)
        pen.setStyle(Qt::DashLine);
    auto *line = scene.addPath(path, pen);
    line->setZValue(0);
    const QPolygonF head({to, to - QPointF(8, 4), to - QPointF(8, -4)});
    auto *arrowHead = scene.addPolygon(head, QPen(Qt::NoPen), missing ? kMissing : kLine);
    arrowHead->setZValue(0);
}

} // namespace

NeighbourhoodMap::NeighbourhoodMap(QWidget *parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::AlignCenter);
    setBackgroundBrush(palette().base());
    setDragMode(QGraphicsView::ScrollHandDrag);
    rebuild();
}

NeighbourhoodMap::~NeighbourhoodMap() = default;

void NeighbourhoodMap::setDatapack(DatapackIndex *datapack)
{
    // Otherwise the former datapack could still replace the links, and setting the same one twice
    // would connect it twice.
    if (m_datapack)
        disconnect(m_datapack, nullptr, this, nullptr);
    m_datapack = datapack;
    if (datapack) {
        connect(datapack, &DatapackIndex::indexReady, this, [this] { setLinks(m_datapack->links()); });
        // The former folder's links are dropped at once; the message stands in until the new index
        // is ready.
        connect(datapack, &DatapackIndex::folderOpened, this, [this] { setLinks(nullptr); });
    }
    setLinks(datapack ? datapack->links() : nullptr);
}

void NeighbourhoodMap::setLinks(std::shared_ptr<const LinkIndex> links)
{
    m_links = std::move(links);
    rebuild();
}

void NeighbourhoodMap::setCurrentPage(const QString &page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    rebuild();
}

void NeighbourhoodMap::setMaxPagesPerStep(int count)
{
    // With less than 1 the neighbouring columns would hold no boxes at all, just a count.
    m_maxPagesPerStep = std::max(1, count);
    rebuild();
}

void NeighbourhoodMap::showMessage(const QString &text)
{
    auto *message = scene()->addSimpleText(text);
    message->setBrush(palette().placeholderText());
    message->setPos(-message->boundingRect().center());
}

void NeighbourhoodMap::rebuild()
{
    // Clearing the scene deletes the boxes, so a pointer kept from a press would dangle. A release
    // that follows a rebuild is therefore no click.
    m_pressedBox = nullptr;
    scene()->clear();
    const int page = m_links && !m_currentPage.isEmpty() ? m_links->pageNumber(m_currentPage) : -1;
    if (!m_links) {
        showMessage(m_datapack && !m_datapack->folder().isEmpty()
                        ? u"Reading the folder's links\u2026"_s
                        : u"Open a folder to see how its pages link"_s);
    } else if (page < 0) {
        showMessage(m_currentPage.isEmpty() ? u"No page open"_s : u"The page is not in the open folder"_s);
    } else {
        const Neighbourhood map = Neighbourhood::around(*m_links, page, m_maxPagesPerStep);
        const QFont font = this->font();
        // Filled in the same order as map.steps, so a link's step and place find the box at either
        // end.
        std::array<std::vector<QRectF>, Neighbourhood::kSteps> rects;
        static const char *const headings[] = {"Two steps in", "Leads here", "This page", "Leads to",
                                               "Two steps out"};
        for (int step = -2; step <= 2; ++step) {
            const auto &pages = map.steps[size_t(Neighbourhood::stepIndex(step))];
            const int leftOut = map.leftOut[size_t(Neighbourhood::stepIndex(step))];
            // The "+ N more" text takes a row of its own: 12 pages and 3 left out make 13 rows,
            // centred together.
            const int rows = int(pages.size()) + (leftOut > 0 ? 1 : 0);
            if (rows == 0)
                continue;
            auto *heading = scene()->addSimpleText(QString::fromLatin1(headings[step + 2]));
            heading->setBrush(palette().placeholderText());
            heading->setPos(columnX(step), rowY(0, rows) - heading->boundingRect().height() - 6);
            for (int row = 0; row < int(pages.size()); ++row) {
                const Neighbourhood::Page &shown = pages[size_t(row)];
                const QRectF rect(columnX(step), rowY(row, rows), kBoxWidth, kBoxHeight);
                rects[size_t(Neighbourhood::stepIndex(step))].push_back(rect);
                const QString absolute = m_links->folder() + u'/' + shown.path;
                const QString tip = shown.missing ? u"Missing page: %1"_s.arg(shown.path) : shown.path;
                QGraphicsRectItem *box = addBox(*scene(), rect, QFileInfo(shown.path).fileName(), tip,
                                                step == 0, shown.missing, font);
                // Only page boxes get this data. Headings, arrows and messages have none, so boxAt
                // does not return them.
                box->setData(PathData, absolute);
                box->setData(StepData, step);
                box->setData(MissingData, shown.missing);
            }
            if (leftOut > 0) {
                auto *more = scene()->addSimpleText(u"+ %1 more"_s.arg(leftOut));
                more->setBrush(palette().placeholderText());
                const QRectF rect(columnX(step), rowY(rows - 1, rows), kBoxWidth, kBoxHeight);
                more->setPos(rect.center() - more->boundingRect().center());
            }
        }
        for (const Neighbourhood::Link &link : map.links) {
            const QRectF &from =
                rects[size_t(Neighbourhood::stepIndex(link.fromStep))][size_t(link.fromPage)];
            const QRectF &to = rects[size_t(Neighbourhood::stepIndex(link.toStep))][size_t(link.toPage)];
            // Only the target can be missing, as the links of a missing page are not followed.
            const bool missing =
                map.steps[size_t(Neighbourhood::stepIndex(link.toStep))][size_t(link.toPage)].missing;
            // Links run from one step to the next higher one, so an arrow crosses a single gap
            // from left to right.
            addArrow(*scene(), QPointF(from.right(), from.center().y()), QPointF(to.left(), to.center().y()),
                     missing);
        }
    }
    fitScene();
}

void NeighbourhoodMap::fitScene()
{
    const QRectF bounds = scene()->itemsBoundingRect().adjusted(-16, -16, 16, 16);
    // Set by hand because a scene's own rectangle grows with its items but does not shrink when
    // they go.
    scene()->setSceneRect(bounds);
    // Scaling multiplies the present transform, so without this the factors of repeated calls
    // would pile up.
    resetTransform();
    // A large neighbourhood is made smaller to fit, a small one is not blown up.
    const QRectF view = viewport()->rect();
    if (bounds.width() > view.width() || bounds.height() > view.height()) {
        // The tighter side decides: 1400 by 600 in a view of 1000 by 500 gives 0.71 and 0.83, so
        // 0.71 is used.
        const qreal scale = std::min(view.width() / bounds.width(), view.height() / bounds.height());
        // Below half size names cannot be read: the rest is scrolled to.
        QGraphicsView::scale(std::max(scale, 0.5), std::max(scale, 0.5));
    }
}

void NeighbourhoodMap::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitScene();
}

QGraphicsItem *NeighbourhoodMap::boxAt(const QPoint &position) const
{
    // The topmost item may be the label, so the search goes up through the parents until one has a
    // path.
    for (QGraphicsItem *item = itemAt(position); item; item = item->parentItem()) {
        if (item->data(PathData).isValid())
            return item;
    }
    return nullptr;
}

void NeighbourhoodMap::mousePressEvent(QMouseEvent *event)
{
    // Kept for the release, as a click needs the same box at both ends. A press with another
    // button clears it.
    m_pressedBox = event->button() == Qt::LeftButton ? boxAt(event->position().toPoint()) : nullptr;
    m_pressPosition = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void NeighbourhoodMap::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsItem *box = event->button() == Qt::LeftButton ? boxAt(event->position().toPoint()) : nullptr;
    // Dragging the picture about is no click.
    const bool clicked =
        box && box == m_pressedBox &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance();
    m_pressedBox = nullptr;
    // The signal comes after this, last of all: a slot may set another current page, and the
    // rebuild that follows deletes box.
    QGraphicsView::mouseReleaseEvent(event);
    // A missing page cannot be opened; the current one is open already but
    // is offered all the same (its tab may be elsewhere).
    if (clicked && !box->data(MissingData).toBool())
        Q_EMIT pageActivated(box->data(PathData).toString());
}
