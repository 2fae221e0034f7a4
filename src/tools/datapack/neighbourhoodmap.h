#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <memory>

class DatapackIndex;
class LinkIndex;

// A picture of the current page's place among the pages of its folder: the
// page in the middle, the pages it leads to on the right (and the pages those
// lead to), the pages that lead to it on the left (and the pages that lead to
// those), with an arrow for each link. A link to a page the folder lacks ends
// in a red, dashed box. Clicking a page asks for it to be opened.
class NeighbourhoodMap : public QGraphicsView
{
    Q_OBJECT

public:
    // What each page's box holds as QGraphicsItem::data().
    enum BoxData {
        PathData,    // absolute path of the page
        StepData,    // -2 .. 2: links from the current page (negative: leading to it)
        MissingData, // true for a page the folder lacks
    };
    static constexpr int kDefaultMaxPagesPerStep = 12;

    explicit NeighbourhoodMap(QWidget *parent = nullptr);
    ~NeighbourhoodMap() override;

    // The folder's links, followed as they change; nullptr shows none.
    void setDatapack(DatapackIndex *datapack);
    void setLinks(std::shared_ptr<const LinkIndex> links);
    // The page in the middle (absolute path).
    void setCurrentPage(const QString &page);
    QString currentPage() const { return m_currentPage; }
    // Pages shown in each step; the rest are counted as "+ N more".
    void setMaxPagesPerStep(int count);

Q_SIGNALS:
    void pageActivated(const QString &page);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void showMessage(const QString &text);
    void fitScene();
    QGraphicsItem *boxAt(const QPoint &position) const;

    QPointer<DatapackIndex> m_datapack;
    std::shared_ptr<const LinkIndex> m_links;
    QString m_currentPage;
    int m_maxPagesPerStep = kDefaultMaxPagesPerStep;
    QGraphicsItem *m_pressedBox = nullptr;
    QPoint m_pressPosition;
};
