#pragma once

#include "todo/todoentry.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

class TodoStore;

// The rows of the TODO list: one per entry of a TodoStore, in line order
// (entries on the same line in the order of their entries; lines that cannot
// be read last). Each row shows the done flag as a check box with the
// priority's picture, the description, the document's file name and the
// line, styled by priority; a done entry is struck out and greyed.
//
// The rows are read from the store by reload(); followLines() only takes the
// entries' new lines, keeping every row (and so a view's selection). Ticking
// the check box writes the done flag to the store; a side file that cannot
// be written is reported through saveFailed() and the flag stays in memory.
//
// A stored line that cannot be read is listed as it stands, not checkable,
// with a picture and a tooltip saying so, so that it can be removed.
class TodoListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { CheckColumn, DescColumn, FileColumn, LineColumn, ColumnCount };

    // Hidden per-row values, on every column of a row.
    enum RowRole {
        FileRole = Qt::UserRole, // the document's full path
        IndexRole,               // the entry's index in the store
        PriorityRole,            // 0, 1, 2; -1 for a stored line that cannot be read
    };

    explicit TodoListModel(TodoStore *store, QObject *parent = nullptr);

    // Another store: its entries are read at once.
    void setStore(TodoStore *store);
    // Reads every entry of the store again; the file column shows the file
    // name of documentPath.
    void reload(const QString &documentPath);
    // The entries moved: each row takes its entry's line now and the rows
    // are put in line order again, as the same rows. Reloads instead when
    // the number of entries changed.
    void followLines();

    // The row that shows the store's entry index; invalid without one.
    QModelIndex indexOfEntry(int entryIndex, int column = CheckColumn) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A change was kept in memory but the side file could not be written.
    void saveFailed(const QString &message);

private:
    struct Row {
        int index = 0; // in the store
        int line = 0;  // the sort key: the entry's line, INT_MAX when unreadable
        bool readable = false;
        TodoEntry entry; // readable rows
        QString rawLine; // unreadable rows, as stored
    };

    Row readRow(int entryIndex) const;
    void sortRows();
    QVariant styleData(const Row &row, int role) const;
    bool setDone(int row, bool done);

    TodoStore *m_store;
    QString m_documentPath;
    QString m_fileName;
    QList<Row> m_rows;        // in line order
    QList<int> m_rowOfEntry;  // the row of each entry index
    QIcon m_priorityIcons[3]; // drawn once, low, normal, high
    QIcon m_unreadableIcon;
};
