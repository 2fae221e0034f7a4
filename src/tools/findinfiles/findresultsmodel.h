#pragma once

#include "datapack/filesearch.h"

#include <QAbstractItemModel>

#include <vector>

// The occurrences of a "Find in files" run as a tree: a row for each file,
// "path (N)", and under it a row for each line that holds occurrences,
// "line: text". The model reads the search result as it is, so that a
// search with hundreds of thousands of lines costs only the rows shown.
class FindResultsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The spans of the occurrences in a line row's display text: a
    // QList<std::pair<int, int>> of start and length.
    static constexpr int kEmphasisRole = Qt::UserRole;

    // Where a line row leads: the file, its 1-based line and the 1-based
    // column of the line's first occurrence.
    struct Location {
        QString path;
        int line = 0;
        int column = 0;
        bool isValid() const { return line > 0; }
    };

    // Lines longer than this are shown around their first occurrence.
    static constexpr int kShownLineLength = 300;

    explicit FindResultsModel(QObject *parent = nullptr);

    void setFiles(std::vector<FileOccurrences> files);
    void clear();
    const std::vector<FileOccurrences> &files() const { return m_files; }
    int lineRowCount() const { return m_lineRows; }

    Location locationAt(const QModelIndex &index) const;
    bool isFileRow(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::vector<FileOccurrences> m_files;
    int m_lineRows = 0;
};
