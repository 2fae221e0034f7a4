/*
 * Turns a flat list of page paths into a tree of folders and pages that Qt item views can show,
 * with a findings count for each page. Parents own their children, starting from m_root, while
 * m_pages and m_folders hold plain pointers into that tree for lookup by relative path, so the
 * tree and both tables must change together. setPages builds everything inside one model reset and
 * sorts at the end; addPages and removePages change a live tree and announce each row. A valid
 * model index carries its Node as internal pointer, and nodeOf and indexOf translate between the
 * two.
 */
#include "foldertreemodel.h"

#include "dialect/pagelimits.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>

using namespace Qt::StringLiterals;

// A folder or a page. Its row is kept here so that indexOf needs no search among the siblings,
// which is why renumber has to follow a change in the order of children.
struct FolderTreeModel::Node {
    QString relative; // below the open folder; "" for the root
    // Where the last name begins in relative: 2 for "a/b.htm", 0 when there is no slash. The name
    // is cut out when needed, not stored a second time.
    qsizetype nameStart = 0;
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    int row = 0;
    bool folder = false;
    bool board = false; // a community board page, or a folder of them
    // -1 until counted. setFindingsCounts looks up pages only, so a folder keeps -1.
    int findings = -1;
};

namespace {

// A page in the client's window: the NPC chat window stands upright, the
// community board lies wide.
QIcon pageKindIcon(bool board)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel edges let the one-pixel pen cover whole pixels.
    const QRectF frame = board ? QRectF(0.5, 2.5, 15, 11) : QRectF(2.5, 0.5, 11, 15);
    p.setPen(QPen(QColor(0x33, 0x44, 0x55), 1));
    p.setBrush(QColor(0x20, 0x24, 0x2C));
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(board ? QColor(0xD8, 0xA0, 0x30) : QColor(0x2F, 0x6F, 0xB5));
    p.drawRect(QRectF(frame.left() + 1, frame.top() + 1, frame.width() - 2, 2.5));
    p.setBrush(QColor(0xB0, 0xB8, 0xC0));
    // Bars are 3 apart, from 5.5 below the top. The wide frame ends at 13.5, so its bars at 8 and
    // 11 fit and a third at 14 would not.
    for (int i = 0; i < (board ? 2 : 3); ++i)
        p.drawRect(QRectF(frame.left() + 2.5, frame.top() + 5.5 + i * 3, frame.width() - 5, 1));
    return QIcon(pixmap);
}

} // namespace

FolderTreeModel::FolderTreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Gives the model its root at once; nodeOf and folderNode count on there being one.
    clear();
}

FolderTreeModel::~FolderTreeModel() = default;

// Both nodes must be siblings, as only their last names are compared. sortTree and insertSorted
// share this order; a binary search by another one would put new rows in the wrong place.
bool FolderTreeModel::comesBefore(const std::unique_ptr<Node> &a, const std::unique_ptr<Node> &b)
{
    if (a->folder != b->folder)
        return a->folder;
    const QStringView nameA = QStringView(a->relative).mid(a->nameStart);
    const QStringView nameB = QStringView(b->relative).mid(b->nameStart);
    const int folded = nameA.compare(nameB, Qt::CaseInsensitive);
    // Names that differ only in case still get a fixed order: "A.htm" comes before "a.htm".
    return folded != 0 ? folded < 0 : nameA < nameB;
}

// Rows before from have not moved, so a change at one row costs only the siblings after it.
void FolderTreeModel::renumber(Node *parent, size_t from)
{
    for (size_t i = from; i < parent->children.size(); ++i)
        parent->children[i]->row = int(i);
}

void FolderTreeModel::sortTree(Node *node)
{
    std::sort(node->children.begin(), node->children.end(), &FolderTreeModel::comesBefore);
    // Sorting moves the owning pointers, not the nodes, so the pointers in m_pages and m_folders
    // stay good and only the rows need setting again.
    renumber(node, 0);
    for (const auto &child : node->children) {
        if (child->folder)
            sortTree(child.get());
    }
}

void FolderTreeModel::clear()
{
    beginResetModel();
    m_folder.clear();
    m_root = std::make_unique<Node>();
    m_root->folder = true;
    m_pages.clear();
    m_folders.clear();
    // The root is filed under the empty path, which is where the climb in folderNode ends.
    m_folders.insert(QString(), m_root.get());
    m_pagesWithFindings = 0;
    endResetModel();
}

// Gives an empty string for a page that is not below the open folder. No page is filed under the
// empty path, so a lookup with that result finds nothing.
QString FolderTreeModel::relativePath(const QString &page) const
{
    // The slash is checked too: with the folder "/data", "/data/a.htm" gives "a.htm" but
    // "/database/a.htm" gives nothing.
    if (page.size() > m_folder.size() + 1 && page.startsWith(m_folder) && page[m_folder.size()] == u'/')
        return page.mid(m_folder.size() + 1);
    return {};
}

// Finds the folder's node or makes it, after the folders above it. For "a/b" in an empty tree it
// calls itself with "a" and then with "", finds the root, and adds "a" and then "a/b", so a view
// hears of a parent before its child.
FolderTreeModel::Node *FolderTreeModel::folderNode(const QString &relativeFolder, bool announce)
{
    if (Node *known = m_folders.value(relativeFolder))
        return known;
    const qsizetype slash = relativeFolder.lastIndexOf(u'/');
    Node *parent = folderNode(slash < 0 ? QString() : relativeFolder.left(slash), announce);
    auto node = std::make_unique<Node>();
    node->relative = relativeFolder;
    node->nameStart = slash + 1;
    node->parent = parent;
    node->folder = true;
    // A folder inside a board folder counts as one too, whatever its own name.
    node->board = parent->board || Dialect::pageKindForFolder(relativeFolder.mid(slash + 1)) ==
                                       Dialect::PageKind::CommunityBoard;
    Node *folder = node.get();
    m_folders.insert(relativeFolder, folder);
    insertSorted(parent, std::move(node), announce);
    return folder;
}

void FolderTreeModel::insertSorted(Node *parent, std::unique_ptr<Node> child, bool announce)
{
    if (!announce) { // while the whole tree is made: sorted at the end
        // This row is provisional; sortTree sets the final one.
        child->row = int(parent->children.size());
        parent->children.push_back(std::move(child));
        return;
    }
    const auto at = std::lower_bound(parent->children.begin(), parent->children.end(), child,
                                     &FolderTreeModel::comesBefore);
    const int row = int(at - parent->children.begin());
    beginInsertRows(indexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(child));
    // Comes before endInsertRows, since views may ask for rows and parents as soon as that
    // signals.
    renumber(parent, size_t(row));
    endInsertRows();
}

void FolderTreeModel::setPages(const QString &folder, const QStringList &pages)
{
    beginResetModel();
    m_folder = folder;
    // relativePath expects the slash right after m_folder, so "/data//" has to become "/data".
    while (m_folder.size() > 1 && m_folder.endsWith(u'/'))
        m_folder.chop(1);
    m_root = std::make_unique<Node>();
    m_root->folder = true;
    m_root->board = Dialect::pageKindForFolder(m_folder) == Dialect::PageKind::CommunityBoard;
    m_pages.clear();
    m_pages.reserve(pages.size());
    m_folders.clear();
    m_folders.insert(QString(), m_root.get());
    m_pagesWithFindings = 0;
    // Pages come folder by folder: the last folder is looked up once for all of its pages.
    QString lastFolder;
    Node *folderOfLast = m_root.get();
    for (const QString &relative : pages) {
        // An empty path would stand for the root, and a second copy of a page would take over the
        // first one's entry in m_pages.
        if (relative.isEmpty() || m_pages.contains(relative))
            continue;
        const qsizetype slash = relative.lastIndexOf(u'/');
        // A page without a slash gives -1, raised to 0: an empty part, which means the root.
        const QStringView folderPart = QStringView(relative).left(std::max<qsizetype>(slash, 0));
        if (folderPart != lastFolder) {
            lastFolder = folderPart.toString();
            folderOfLast = folderNode(lastFolder, false);
        }
        insertSorted(folderOfLast, pageNode(folderOfLast, relative), false);
    }
    sortTree(m_root.get());
    endResetModel();
}

void FolderTreeModel::addPages(const QStringList &pages)
{
    for (const QString &relative : pages) {
        if (relative.isEmpty() || m_pages.contains(relative))
            continue;
        const qsizetype slash = relative.lastIndexOf(u'/');
        Node *folder = folderNode(slash < 0 ? QString() : relative.left(slash), true);
        insertSorted(folder, pageNode(folder, relative), true);
    }
}

// Files the page in m_pages but does not put it in the tree. The caller must hand the node to
// insertSorted, or the table is left with a dangling pointer.
std::unique_ptr<FolderTreeModel::Node> FolderTreeModel::pageNode(Node *folder, const QString &relative)
{
    auto node = std::make_unique<Node>();
    node->relative = relative;
    node->nameStart = relative.lastIndexOf(u'/') + 1;
    node->parent = folder;
    node->board = folder->board;
    m_pages.insert(relative, node.get());
    return node;
}

// Takes out one row and frees its node, so node must not be used afterwards. A folder must be
// empty by then, as pages below it would stay in m_pages.
void FolderTreeModel::removeNode(Node *node)
{
    Node *parent = node->parent;
    const int row = node->row;
    beginRemoveRows(indexOf(parent), row, row);
    // Done while the node still lives, as its own path is the key.
    if (node->folder)
        m_folders.remove(node->relative);
    else
        m_pages.remove(node->relative);
    if (node->findings > 0)
        --m_pagesWithFindings;
    parent->children.erase(parent->children.begin() + row);
    renumber(parent, size_t(row));
    endRemoveRows();
}

void FolderTreeModel::removePages(const QStringList &pages)
{
    for (const QString &page : pages) {
        Node *node = m_pages.value(page);
        if (!node)
            continue;
        Node *parent = node->parent;
        removeNode(node);
        // Climbs as long as folders are left empty: removing "a/b/x.htm", the only page under "a",
        // takes "a/b" and "a" as well. The root stays.
        while (parent != m_root.get() && parent->children.empty()) {
            Node *above = parent->parent;
            removeNode(parent);
            parent = above;
        }
    }
}

void FolderTreeModel::setFindingsCounts(const QList<QPair<QString, int>> &counts)
{
    // One change for the rows of each folder: a view and a filter take
    // thousands of pages at once without a signal for each.
    QHash<Node *, std::pair<int, int>> changedRows; // by folder: first and last row
    for (const auto &[page, count] : counts) {
        Node *node = m_pages.value(relativePath(page));
        if (!node || node->findings == count)
            continue;
        // Adds 1, 0 or -1: going from -1 to 3 findings gives 1, from 3 to 5 gives 0, from 5 to 0
        // gives -1.
        m_pagesWithFindings += (count > 0) - (node->findings > 0);
        node->findings = count;
        // The range may take in unchanged rows: changes at rows 2 and 7 are announced as 2 to 7.
        auto rows = changedRows.find(node->parent);
        if (rows == changedRows.end())
            changedRows.insert(node->parent, {node->row, node->row});
        else
            *rows = {std::min(rows->first, node->row), std::max(rows->second, node->row)};
    }
    // Signals go out once all counts are stored, so a slot sees the final total.
    for (auto it = changedRows.cbegin(); it != changedRows.cend(); ++it) {
        const QModelIndex parent = indexOf(it.key());
        Q_EMIT dataChanged(index(it->first, FindingsColumn, parent),
                           index(it->second, FindingsColumn, parent), {Qt::DisplayRole, FindingsCountRole});
    }
}

void FolderTreeModel::setOpenPage(const QString &page)
{
    const QString relative = relativePath(page);
    if (relative == m_openPage)
        return;
    // The old page's row must be announced too, or it would stay bold. A page that is not in the
    // tree gives a null node and so an invalid index, skipped below.
    const QModelIndex before = indexOf(m_pages.value(m_openPage));
    m_openPage = relative;
    const QModelIndex after = indexOf(m_pages.value(m_openPage));
    for (const QModelIndex &changed : {before, after}) {
        if (changed.isValid())
            Q_EMIT dataChanged(changed, changed, {Qt::FontRole});
    }
}

QModelIndex FolderTreeModel::indexOfPage(const QString &page, int column) const
{
    return indexOf(m_pages.value(relativePath(page)), column);
}

FolderTreeModel::Node *FolderTreeModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the root, as is usual in Qt models; indexOf does the same the
    // other way round.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex FolderTreeModel::indexOf(Node *node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, column, node);
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (row < 0 || size_t(row) >= node->children.size() || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // Qt expects a parent in the first column, which is the default of indexOf. For a top row the
    // parent is the root, so the result is invalid.
    return indexOf(nodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only the first column has children, the usual rule for Qt trees.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == NameColumn)
            return node->relative.mid(node->nameStart);
        return !node->folder && node->findings >= 0 ? QString::number(node->findings) : QString();
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            return {};
        if (node->folder) {
            if (m_folderIcon.isNull())
                m_folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
            return m_folderIcon;
        }
        // Both page icons are made together, so testing one is enough.
        if (m_chatIcon.isNull()) {
            m_chatIcon = pageKindIcon(false);
            m_boardIcon = pageKindIcon(true);
        }
        return node->board ? m_boardIcon : m_chatIcon;
    case Qt::ToolTipRole: {
        if (node->folder)
            return node->relative;
        QString tip = node->relative + (node->board ? u"\nCommunity board page"_s : u"\nNPC chat page"_s);
        if (node->findings > 0)
            tip += node->findings == 1 ? u"\n1 finding"_s : u"\n%1 findings"_s.arg(node->findings);
        else if (node->findings == 0)
            tip += u"\nNo findings"_s;
        return tip;
    }
    case Qt::TextAlignmentRole:
        if (index.column() == FindingsColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        // Grey for a count of 0, red above it. At -1 neither applies and the view picks the
        // colour.
        if (index.column() == FindingsColumn && node->findings == 0)
            return QColor(Qt::gray);
        if (index.column() == FindingsColumn && node->findings > 0)
            return QColor(0xB0, 0x30, 0x20);
        return {};
    case Qt::FontRole:
        if (index.column() == NameColumn && !node->folder && !m_openPage.isEmpty() &&
            node->relative == m_openPage) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case PathRole:
        return node->relative.isEmpty() ? m_folder : m_folder + u'/' + node->relative;
    case RelativePathRole:
        return node->relative;
    case IsFolderRole:
        return node->folder;
    case IsBoardPageRole:
        // The board flag is set on folders as well, so they are ruled out here.
        return !node->folder && node->board;
    case FindingsCountRole:
        return node->findings;
    default:
        return {};
    }
}

QVariant FolderTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == NameColumn ? u"Page"_s : u"Findings"_s;
}
