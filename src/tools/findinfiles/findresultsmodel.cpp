/*
 * Presents found occurrences as a two-level tree, files on top and their lines below. setFiles()
 * replaces the whole content in one model reset; an index then finds its data through its row and
 * internal id, so no objects are kept per row. For a line, data() takes the text and the emphasis
 * spans from the same shortening, so the two fit together.
 */
#include "findresultsmodel.h"

#include <QDir>

namespace {

// An index's internal id: 0 for a file row, the file's row + 1 for a line row.
constexpr quintptr kFileRowId = 0;

struct ShownLine {
    QString text;
    QList<std::pair<int, int>> emphasis;
};

// "12: text", the line's indentation left out and a long line cut around its
// first occurrence; the occurrences' spans moved with the text.
ShownLine shownLine(const LineOccurrences &line)
{
    const QString &text = line.text;
    qsizetype from = 0;
    while (from < text.size() && text[from].isSpace())
        ++from;
    const int first = line.matches.isEmpty() ? 0 : line.matches.first().first;
    // A match inside the indentation stops the trimming: with eight leading blanks and a first
    // match at 2, the text shown starts at 2.
    from = std::min<qsizetype>(from, first);
    QString prefix = QStringLiteral("%1: ").arg(line.line);
    if (text.size() - from > FindResultsModel::kShownLineLength && first - from > 40) {
        from = first - 40;
        prefix += QStringLiteral("\u2026");
    }
    const qsizetype length = std::min<qsizetype>(text.size() - from, FindResultsModel::kShownLineLength);
    ShownLine shown;
    shown.text = prefix + text.mid(from, length);
    if (from + length < text.size())
        shown.text += QStringLiteral("\u2026");
    const qsizetype shift = prefix.size() - from;
    for (const auto &[start, matchLength] : line.matches) {
        // Spans are clipped to the part shown; one wholly outside it has no length left and is
        // dropped.
        const qsizetype begin = std::max<qsizetype>(start, from);
        const qsizetype end = std::min<qsizetype>(start + matchLength, from + length);
        if (end > begin)
            shown.emphasis.append({int(begin + shift), int(end - begin)});
    }
    return shown;
}

} // namespace

FindResultsModel::FindResultsModel(QObject *parent) : QAbstractItemModel(parent) {}

void FindResultsModel::setFiles(std::vector<FileOccurrences> files)
{
    beginResetModel();
    m_files = std::move(files);
    m_lineRows = 0;
    for (const FileOccurrences &file : m_files)
        m_lineRows += int(file.lines.size());
    endResetModel();
}

void FindResultsModel::clear()
{
    setFiles({});
}

bool FindResultsModel::isFileRow(const QModelIndex &index) const
{
    // An invalid index also has the internal id 0, so validity must be tested too.
    return index.isValid() && index.internalId() == kFileRowId;
}

FindResultsModel::Location FindResultsModel::locationAt(const QModelIndex &index) const
{
    if (!index.isValid() || isFileRow(index))
        return {};
    const FileOccurrences &file = m_files[index.internalId() - 1];
    const LineOccurrences &line = file.lines[size_t(index.row())];
    // Counted in the whole line, not in the shortened text shown.
    const int column = line.matches.isEmpty() ? 1 : line.matches.first().first + 1;
    return {file.path, line.line, column};
}

QModelIndex FindResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_files.size()) ? createIndex(row, 0, kFileRowId) : QModelIndex();
    if (!isFileRow(parent) || row >= int(m_files[size_t(parent.row())].lines.size()))
        return {};
    // The lines of file row 2 get the id 3, from which parent() gets back to row 2; the + 1 keeps
    // the first file's lines apart from kFileRowId.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex FindResultsModel::parent(const QModelIndex &index) const
{
    if (!index.isValid() || isFileRow(index))
        return {};
    return createIndex(int(index.internalId() - 1), 0, kFileRowId);
}

int FindResultsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_files.size());
    // A line row is a leaf; without this test its row number would be taken for a file's.
    if (parent.column() != 0 || !isFileRow(parent))
        return 0;
    return int(m_files[size_t(parent.row())].lines.size());
}

int FindResultsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant FindResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isFileRow(index)) {
        const FileOccurrences &file = m_files[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("%1 (%2)")
                .arg(QDir::toNativeSeparators(file.relativePath))
                .arg(file.count());
        case Qt::ToolTipRole:
            return QDir::toNativeSeparators(file.path);
        default:
            return {};
        }
    }
    const LineOccurrences &line = m_files[index.internalId() - 1].lines[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return shownLine(line).text;
    case kEmphasisRole:
        return QVariant::fromValue(shownLine(line).emphasis);
    default:
        return {};
    }
}
