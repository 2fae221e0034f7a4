/*
 * Shows a datapack folder as a filtered tree with a status line, kept in step with a DatapackIndex
 * through its signals. The index fills the tree model, the filter model narrows it, and the tree
 * view shows the result, so indexes taken from the view belong to the filter model. The status
 * line is worked out afresh from the model and the progress fields whenever one of them changes.
 * The current page is remembered apart from the tree, so that it can be selected again after the
 * pages are listed anew or the filter is emptied.
 */
#include "folderpanel.h"

#include "datapackindex.h"
#include "foldertreemodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Keeps the pages whose path below the folder holds the typed text, letter
// case not compared, and the folders above them (recursive filtering).
// Folders never match by their own name: typing a folder's name finds the
// pages in it, whose paths hold it.
class PageFilterModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setText(const QString &text)
    {
        // Enter runs the filter again with the text often unchanged; the rows are then not
        // filtered a second time.
        if (text == m_text)
            return;
        m_text = text;
        invalidateFilter();
    }
    bool isFiltering() const { return !m_text.isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        if (m_text.isEmpty())
            return true;
        const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
        // Refusing a folder here does not hide it while a page below it is accepted: recursive
        // filtering keeps the parents of accepted rows. Typing "ui/ma" thus shows "ui/main.htm"
        // under its folder "ui".
        if (index.data(FolderTreeModel::IsFolderRole).toBool())
            return false;
        return index.data(FolderTreeModel::RelativePathRole).toString().contains(m_text, Qt::CaseInsensitive);
    }

private:
    QString m_text;
};

} // namespace

FolderPanel::FolderPanel(QWidget *parent)
    : QWidget(parent), m_model(new FolderTreeModel(this)), m_filterModel(new PageFilterModel(this)),
      m_filter(new QLineEdit(this)), m_tree(new QTreeView(this)), m_status(new QLabel(this)),
      m_filterTimer(new QTimer(this))
{
    // Needed because filterAcceptsRow() refuses folders while text is typed; without it no page
    // inside a folder could be found.
    m_filterModel->setRecursiveFilteringEnabled(true);
    // Pages are filtered by path, which counts coming in do not change.
    m_filterModel->setDynamicSortFilter(false);
    m_filterModel->setSourceModel(m_model);

    m_filter->setPlaceholderText(u"Filter pages by name or path"_s);
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    // Typing stays quick in a large folder: the tree is filtered once the
    // keys pause for a moment.
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(120);
    // Starting a running timer begins its interval again, so the filter waits for 120 ms without a
    // change.
    connect(m_filter, &QLineEdit::textChanged, m_filterTimer, qOverload<>(&QTimer::start));
    connect(m_filterTimer, &QTimer::timeout, this, &FolderPanel::applyFilter);

    m_tree->setModel(m_filterModel);
    // Lets the view take one row's height for all instead of measuring them, which matters when a
    // filter expands the whole tree.
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(FolderTreeModel::NameColumn, QHeaderView::Stretch);
    // A fixed width: fitting it to the numbers would measure every row
    // each time counts come.
    m_tree->header()->setSectionResizeMode(FolderTreeModel::FindingsColumn, QHeaderView::Fixed);
    m_tree->header()->resizeSection(FolderTreeModel::FindingsColumn,
                                    fontMetrics().horizontalAdvance(u"Findings"_s) + 24);
    connect(m_tree, &QTreeView::activated, this, &FolderPanel::activate);

    m_status->setContentsMargins(4, 0, 4, 2);
    m_status->setTextInteractionFlags(Qt::NoTextInteraction);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_filter);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_status);
    setFocusProxy(m_filter);
    showStatus();
}

FolderPanel::~FolderPanel() = default;

// Can be called again with another index or nullptr. What was shown is cleared first, then the new
// index is connected, and a folder it already has open is taken over at once.
void FolderPanel::setDatapack(DatapackIndex *datapack)
{
    if (m_datapack) {
        // Page changes go straight to the model and the rest to this panel, the lambdas included
        // as they have it as context, so both receivers are disconnected. If the old index was
        // destroyed, the QPointer is null and Qt has dropped the connections itself.
        disconnect(m_datapack, nullptr, this, nullptr);
        disconnect(m_datapack, nullptr, m_model, nullptr);
    }
    m_datapack = datapack;
    m_model->clear();
    m_readProgress = -1;
    m_counting = false;
    if (datapack) {
        connect(datapack, &DatapackIndex::folderOpened, this, &FolderPanel::showFolder);
        connect(datapack, &DatapackIndex::pagesListed, this, &FolderPanel::showPages);
        connect(datapack, &DatapackIndex::pagesAdded, m_model, &FolderTreeModel::addPages);
        connect(datapack, &DatapackIndex::pagesRemoved, m_model, &FolderTreeModel::removePages);
        // The signal names only the pages; their numbers are fetched from the index here, on
        // arrival.
        connect(datapack, &DatapackIndex::findingsCounted, this, [this](const QStringList &pages) {
            QList<QPair<QString, int>> counts;
            counts.reserve(pages.size());
            for (const QString &page : pages)
                counts.append({page, m_datapack->findingsCount(page)});
            m_model->setFindingsCounts(counts);
            showStatus();
        });
        connect(datapack, &DatapackIndex::progress, this, [this](int done, int total) {
            m_readProgress = done;
            m_readTotal = total;
            showStatus();
        });
        // New links end the reading stage, and counting is taken to run from here until
        // countingFinished.
        connect(datapack, &DatapackIndex::indexReady, this, [this] {
            m_readProgress = -1;
            m_counting = true;
            showStatus();
        });
        connect(datapack, &DatapackIndex::countingFinished, this, [this] {
            m_counting = false;
            showStatus();
        });
        // Pages that came or went change the count below the tree.
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &FolderPanel::showStatus,
                Qt::UniqueConnection);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FolderPanel::showStatus,
                Qt::UniqueConnection);
        // A folder open already: what is known of it so far.
        if (!datapack->folder().isEmpty()) {
            showFolder(datapack->folder());
            if (const auto links = datapack->links()) {
                // showFolder() has just set the progress to 0, which would read as still listing;
                // links that exist mean the reading was done.
                m_readProgress = -1;
                showPages(links->pages());
                QList<QPair<QString, int>> counts;
                for (const QString &page : links->pages()) {
                    // The links hold relative paths, while findingsCount() is asked with absolute
                    // ones, as in the findingsCounted signal.
                    const QString absolute = links->folder() + u'/' + page;
                    counts.append({absolute, datapack->findingsCount(absolute)});
                }
                m_model->setFindingsCounts(counts);
            }
        }
    }
    showStatus();
}

// Empties the tree until the pages are listed. Progress 0 of 0 is the state that showStatus()
// words as listing; the first progress signal with a total moves it on to reading links.
void FolderPanel::showFolder(const QString &folder)
{
    m_model->setPages(folder, {});
    m_readProgress = 0;
    m_readTotal = 0;
    m_counting = false;
    showStatus();
}

// Relies on showFolder() having set the model's folder, which is passed back in unchanged.
void FolderPanel::showPages(const QStringList &pages)
{
    m_model->setPages(m_model->folder(), pages);
    // The page open before the folder was listed is found now.
    setCurrentPage(m_currentPage);
    // A filter typed before the pages came must expand the new rows and choose the first match,
    // which takes the selection over from the current page.
    if (static_cast<PageFilterModel *>(m_filterModel)->isFiltering())
        applyFilter();
    showStatus();
}

// Three stages, told apart by the two read fields: 0 of 0 is listing, 40 of 200 is reading links,
// and -1 shows the number of pages. The findings parts are added only in the last stage. The
// numbers come from the whole model, so filtering does not change them.
void FolderPanel::showStatus()
{
    const QLocale locale;
    QString text;
    if (m_model->folder().isEmpty())
        text = u"No folder open"_s;
    else if (m_readProgress >= 0 && m_readTotal == 0)
        text = u"Listing pages\u2026"_s;
    else if (m_readProgress >= 0)
        text = u"Reading links: %1 of %2 pages\u2026"_s.arg(locale.toString(m_readProgress),
                                                            locale.toString(m_readTotal));
    else
        text = m_model->pageCount() == 1 ? u"1 page"_s
                                         : u"%1 pages"_s.arg(locale.toString(m_model->pageCount()));
    if (m_model->pagesWithFindings() > 0 && m_readProgress < 0)
        text += u", %1 with findings"_s.arg(locale.toString(m_model->pagesWithFindings()));
    if (m_counting && m_readProgress < 0)
        text += u", counting findings\u2026"_s;
    m_status->setText(text);
}

void FolderPanel::applyFilter()
{
    // On a direct call, as from Enter, a run still pending from typing would only repeat this one.
    m_filterTimer->stop();
    auto *filter = static_cast<PageFilterModel *>(m_filterModel);
    const QString text = m_filter->text().trimmed();
    filter->setText(text);
    if (filter->isFiltering()) {
        m_tree->expandAll();
        // The first page found is ready for Enter.
        QModelIndex first = m_filterModel->index(0, 0);
        // Walks down the first child of each level to a row without children. While filtering, a
        // folder stays only for a page found below it, so the walk ends at a page. With no match
        // the index is invalid, no row is current, and Enter opens nothing.
        while (first.isValid() && m_filterModel->hasChildren(first))
            first = m_filterModel->index(0, 0, first);
        m_tree->setCurrentIndex(first);
    } else {
        // Closes what filtering had opened, after which setCurrentPage() opens again just the
        // folders above the current page.
        m_tree->collapseAll();
        setCurrentPage(m_currentPage);
    }
}

// The path is kept even when the tree does not have it, so that showPages() can try again once the
// pages are listed. Selecting a row this way does not emit pageActivated.
void FolderPanel::setCurrentPage(const QString &page)
{
    m_currentPage = page;
    m_model->setOpenPage(page);
    // Invalid both for a page the model does not know and for one the filter hides.
    const QModelIndex index = m_filterModel->mapFromSource(m_model->indexOfPage(page));
    if (!index.isValid()) {
        m_tree->selectionModel()->clearSelection();
        return;
    }
    for (QModelIndex folder = index.parent(); folder.isValid(); folder = folder.parent())
        m_tree->expand(folder);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString FolderPanel::currentPage() const
{
    return m_currentPage;
}

void FolderPanel::activate(const QModelIndex &index)
{
    // Folders and an invalid index, as after a filter without matches, are ignored, so
    // pageActivated carries a page's path.
    if (!index.isValid() || index.data(FolderTreeModel::IsFolderRole).toBool())
        return;
    Q_EMIT pageActivated(index.data(FolderTreeModel::PathRole).toString());
}

bool FolderPanel::eventFilter(QObject *watched, QEvent *event)
{
    // From the filter box: Down goes to the pages, Enter opens the page
    // chosen there (the first page found).
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Down) {
            m_tree->setFocus();
            // Returning true keeps the key from the filter box, which would otherwise handle it as
            // well.
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The first page found now: the folder may have changed on disk,
            // and the tree with it, since the filter last ran.
            applyFilter();
            // With an empty box, applyFilter() has gone back to the current page, so Enter asks
            // for that one if the tree has it. Column 0 is used whichever column was current.
            activate(m_tree->currentIndex().siblingAtColumn(0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
