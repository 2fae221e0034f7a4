#include "todolistmodel.h"

#include "todo/todoicons.h"
#include "todo/todostore.h"

#include <QBrush>
#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <climits>

namespace {

// The look of a row by priority; normal rows keep the list's own colours.
struct RowColours {
    // An invalid colour means that the view's own colour applies; styleData() turns it into an
    // empty value.
    QColor text, back;
};

// Takes -1 for an unreadable row besides the real priorities, the same value that PriorityRole
// reports.
RowColours coloursOf(int priority)
{
    switch (priority) {
    case TodoPriority::Low:
        return {QColor(0, 64, 128), QColor(213, 227, 238)};
    case TodoPriority::High:
        return {QColor(255, 0, 0), QColor(240, 236, 217)};
    case -1: // a line that cannot be read
        return {QColor(128, 0, 0), QColor(255, 224, 224)};
    default:
        return {};
    }
}

const QColor DoneText(128, 128, 128);

} // namespace

// Prepares the icons but reads no entries: the list stays empty until reload() or setStore() is
// called.
TodoListModel::TodoListModel(TodoStore *store, QObject *parent)
    : QAbstractTableModel(parent), m_store(store), m_unreadableIcon(TodoIcons::unreadable())
{
    // The priority itself is the array index, so Low to High must stay within 0 to 2.
    for (int p = TodoPriority::Low; p <= TodoPriority::High; ++p)
        m_priorityIcons[p] = TodoIcons::priority(p);
}

void TodoListModel::setStore(TodoStore *store)
{
    m_store = store;
    // The argument is a reference to the member that reload() assigns to; assigning a QString to
    // itself changes nothing.
    reload(m_documentPath);
}

void TodoListModel::reload(const QString &documentPath)
{
    // Everything between here and endResetModel() may change freely. Views drop their selection
    // and current row on a reset, which is why followLines() avoids one when it can.
    beginResetModel();
    m_documentPath = documentPath;
    m_fileName = QFileInfo(documentPath).fileName();
    m_rows.clear();
    // Without a store the list is simply empty.
    const int count = m_store ? m_store->count() : 0;
    m_rows.reserve(count);
    for (int i = 0; i < count; ++i)
        m_rows.append(readRow(i));
    sortRows();
    endResetModel();
}

void TodoListModel::followLines()
{
    // With a different number of entries the stored indexes may no longer mean the same entries,
    // so the rows cannot be matched and are read again.
    if (!m_store || m_store->count() != m_rows.size()) {
        reload(m_documentPath);
        return;
    }
    bool moved = false;
    for (Row &row : m_rows) {
        int line = 0;
        // Unreadable rows have no line to follow and keep their place at the end. Only the line is
        // refreshed, so a changed description or priority needs reload().
        if (row.readable && m_store->entryLine(row.index, &line) && line != row.entry.line) {
            row.entry.line = line;
            row.line = line;
            moved = true;
        }
    }
    if (!moved)
        return;

    // The same rows in a new order: views keep their selection and current row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Views may create persistent indexes in answer to the signal above, so the list must be
    // fetched after it and not before.
    const QModelIndexList before = persistentIndexList();
    QList<int> entryBefore;
    entryBefore.reserve(before.size());
    for (const QModelIndex &index : before)
        entryBefore.append(m_rows.at(index.row()).index);
    sortRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(indexOfEntry(entryBefore.at(i), before.at(i).column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The layout signals announce a new order but no new contents, so the line numbers need a
    // signal of their own. At least one row exists here, because one has moved.
    emit dataChanged(index(0, LineColumn), index(rowCount() - 1, LineColumn), {Qt::DisplayRole});
}

QModelIndex TodoListModel::indexOfEntry(int entryIndex, int column) const
{
    // value() answers -1 for a negative index and for one past the end, so callers may pass any
    // number.
    const int r = m_rowOfEntry.value(entryIndex, -1);
    return r >= 0 ? index(r, column) : QModelIndex();
}

TodoListModel::Row TodoListModel::readRow(int entryIndex) const
{
    Row row;
    row.index = entryIndex;
    // Serves as the fallback: entry() leaves the priority alone when the stored line carries no
    // marker for it.
    row.entry.priority = TodoPriority::Normal;
    row.readable = m_store->entry(entryIndex, &row.entry);
    if (row.readable) {
        row.line = row.entry.line;
    } else {
        row.line = INT_MAX; // listed after the readable ones
        row.rawLine = m_store->rawLine(entryIndex);
    }
    return row;
}

// By line; rows on the same line in the order of their entries.
void TodoListModel::sortRows()
{
    // std::sort does not keep equal elements in order; comparing the index as well leaves no ties,
    // so the result is the same on each run.
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
        return a.line != b.line ? a.line < b.line : a.index < b.index;
    });
    // The reverse of Row::index, which must hold each number from 0 to size - 1 once. Rows showing
    // entries 2, 0, 1 give the table 1, 2, 0.
    m_rowOfEntry = QList<int>(m_rows.size(), -1);
    for (int r = 0; r < m_rows.size(); ++r)
        m_rowOfEntry[m_rows.at(r).index] = r;
}

int TodoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TodoListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TodoListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes, those of another model and those out of range before a row is
    // accessed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == DescColumn)
            return row.readable ? row.entry.desc : row.rawLine;
        if (column == FileColumn)
            return m_fileName;
        if (column == LineColumn && row.readable)
            return QString::number(row.entry.line);
        return {};
    case Qt::CheckStateRole:
        if (column == CheckColumn && row.readable)
            return row.entry.done ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column != CheckColumn)
            return {};
        if (!row.readable)
            return m_unreadableIcon;
        // The store may hold a number outside the known priorities; the test keeps it from
        // reaching past the icon array.
        return row.entry.priority >= TodoPriority::Low && row.entry.priority <= TodoPriority::High
                   ? m_priorityIcons[row.entry.priority]
                   : QIcon();
    case Qt::ToolTipRole:
        if (column == DescColumn && !row.readable)
            return QStringLiteral("This line of the ToDo file cannot be read. It is kept as it is.");
        return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
        return styleData(row, role);
    case FileRole:
        return m_documentPath;
    case IndexRole:
        return row.index;
    case PriorityRole:
        return row.readable ? row.entry.priority : -1;
    default:
        return {};
    }
}

// The row's colours by priority; a done entry in grey italics, struck out,
// on its priority's background. The font holds only what differs from the
// view's own, which gives the rest.
QVariant TodoListModel::styleData(const Row &row, int role) const
{
    const bool done = row.readable && row.entry.done;
    if (role == Qt::FontRole) {
        if (!done)
            return {};
        QFont font;
        font.setItalic(true);
        font.setStrikeOut(true);
        return font;
    }
    const RowColours colours = coloursOf(row.readable ? row.entry.priority : -1);
    // Being done changes the text colour only, so the background still tells the priority.
    const QColor colour = role == Qt::ForegroundRole ? (done ? DoneText : colours.text) : colours.back;
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

bool TodoListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != CheckColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // A partially checked value counts as not done.
    return setDone(index.row(), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
}

// Writes the done flag of the row's entry; the row shows it even when the
// side file could not be written, since the store keeps it.
bool TodoListModel::setDone(int r, bool done)
{
    // Fetches the entry from the store again and writes its text, line and priority back with the
    // new flag, so that an older copy in the row cannot overwrite them. r must be a valid row.
    Row &row = m_rows[r];
    TodoEntry stored;
    if (!row.readable || !m_store->entry(row.index, &stored))
        return false;
    bool failed = false;
    QString failure;
    // When the store already has this flag, the side file is not written again; the row is still
    // brought up to date.
    if (stored.done != done) {
        try {
            m_store->setTodo(row.index, stored.desc, stored.line, stored.priority, done);
        } catch (const TodoFileError &error) {
            failed = true;
            failure = error.message();
        }
    }
    row.entry.done = done;
    // Covers all columns because the flag also changes the font and the text colour of the whole
    // row.
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
    // Emitted last, when row and store agree again, so a slot may show a message or reload the
    // model; row is not used after this.
    if (failed)
        emit saveFailed(failure);
    return true;
}

Qt::ItemFlags TodoListModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Unreadable rows stay selectable so that they can be picked for removal.
    return m_rows.at(index.row()).readable ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant TodoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CheckColumn:
        return QStringLiteral("OK/!");
    case DescColumn:
        return QStringLiteral("Description");
    case FileColumn:
        return QStringLiteral("File");
    case LineColumn:
        return QStringLiteral("Line");
    default:
        return {};
    }
}
