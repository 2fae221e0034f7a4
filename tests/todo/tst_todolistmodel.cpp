// The TODO list's model on its own: the rows it reads from a store, their
// look, the done check box written back, and rows that follow moved entries.
#include "todo/todolistmodel.h"
#include "todo/todostore.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Model = TodoListModel;

// Four stored lines: low on 5, normal and done on 2, high on 5, and one that
// cannot be read.
const QByteArray SideFile = "todo={false}[low];5,\"low five\"\r\n"
                            "todo={true}[normal];2,\"normal two\"\r\n"
                            "todo={false}[high];5,\"high five\"\r\n"
                            "todo={false}[high];five,\"bad\"\r\n";

// Reads a column from top to bottom as text, so that one comparison covers all its rows. Numbers
// turn into their digits and missing data into an empty string, which is why entry indexes are
// expected as "1" or "0" below.
QStringList column(const QAbstractItemModel &model, int c, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.append(model.index(r, c).data(role).toString());
    return out;
}

// An invalid colour stands for a cell that sets none, where the view's own colour applies; the
// expected values in rowLook_data use QColor() for the same meaning.
QColor colour(const QModelIndex &index, int role)
{
    const QVariant v = index.data(role);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

} // namespace

class TestTodoListModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TodoStore> store;
    std::unique_ptr<Model> model;
    // Declared after the model it watches, which in turn comes after the store it reads, so that
    // destruction in reverse order leaves none of them pointing at something already gone.
    std::unique_ptr<QAbstractItemModelTester> tester; // checks every change against the model rules
    QString page, sideFile;

    int rowOf(int entryIndex) { return model->indexOfEntry(entryIndex).row(); }

private Q_SLOTS:
    // Gives each test its own folder and a freshly written side file, since several tests change
    // or remove that file.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        page = dir->filePath("page.htm");
        sideFile = page + ".todo";
        QFile f(sideFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SideFile);
        // Closed before the store is built: the store's constructor reads the file, and buffered
        // bytes might not be on disk yet.
        f.close();
        store = std::make_unique<TodoStore>(sideFile);
        model = std::make_unique<Model>(store.get());
        // Attached before the first reload, so that filling the model is checked as well as later
        // changes.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->reload(page);
    }
    void cleanup()
    {
        // Released from the observer down to the observed. The folder goes last because deleting
        // it removes the side file with it.
        tester.reset();
        model.reset();
        store.reset();
        dir.reset();
    }

    void rowsInLineOrderWithTheirColumns()
    {
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->rowCount(model->index(0, 0)), 0); // a flat list
        QStringList headers;
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"OK/!", "Description", "File", "Line"}));

        // By line, entries on one line in their order, the unreadable last.
        QCOMPARE(column(*model, Model::DescColumn),
                 (QStringList{"normal two", "low five", "high five", "todo={false}[high];five,\"bad\""}));
        QCOMPARE(column(*model, Model::LineColumn), (QStringList{"2", "5", "5", ""}));
        QCOMPARE(column(*model, Model::FileColumn), QStringList(4, "page.htm"));
        QCOMPARE(column(*model, Model::CheckColumn, Model::IndexRole), (QStringList{"1", "0", "2", "3"}));
        QCOMPARE(column(*model, Model::LineColumn, Model::FileRole), QStringList(4, page));
        // The column carries no text; its state is given through the check state and decoration
        // roles instead.
        QCOMPARE(column(*model, Model::CheckColumn), QStringList(4, QString()));
        for (int entryIndex : {0, 1, 2, 3})
            QCOMPARE(model->indexOfEntry(entryIndex).data(Model::IndexRole).toInt(), entryIndex);
        // Four entries have the indexes 0 to 3, so 4 is the first one outside, both as an entry
        // index and as a row.
        QVERIFY(!model->indexOfEntry(4).isValid());
        QVERIFY(!model->index(4, 0).data().isValid());
    }

    void rowLook_data()
    {
        QTest::addColumn<int>("entryIndex");
        QTest::addColumn<int>("priority");
        // A QVariant, so that a row can expect no check box at all, which differs from an unticked
        // one.
        QTest::addColumn<QVariant>("check");
        QTest::addColumn<bool>("hasIcon");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<bool>("struckOut");
        const QVariant none;
        QTest::newRow("low") << 0 << 0 << QVariant(Qt::Unchecked) << true << QColor(0, 64, 128)
                             << QColor(213, 227, 238) << false;
        // Normal keeps the list's colours; done is grey and struck out.
        QTest::newRow("normal, done")
            << 1 << 1 << QVariant(Qt::Checked) << false << QColor(128, 128, 128) << QColor() << true;
        QTest::newRow("high") << 2 << 2 << QVariant(Qt::Unchecked) << true << QColor(255, 0, 0)
                              << QColor(240, 236, 217) << false;
        // A priority of -1 marks a line that could not be read. It has no check box, because there
        // is no done state that could be written back.
        QTest::newRow("unreadable") << 3 << -1 << none << true << QColor(128, 0, 0) << QColor(255, 224, 224)
                                    << false;
    }
    void rowLook()
    {
        QFETCH(int, entryIndex);
        QFETCH(int, priority);
        QFETCH(QVariant, check);
        QFETCH(bool, hasIcon);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(bool, struckOut);
        const QModelIndex first = model->indexOfEntry(entryIndex);
        QVERIFY(first.isValid());
        QCOMPARE(first.data(Model::PriorityRole).toInt(), priority);
        QCOMPARE(first.data(Qt::CheckStateRole).isValid(), check.isValid());
        if (check.isValid())
            QCOMPARE(first.data(Qt::CheckStateRole).value<Qt::CheckState>(), check.value<Qt::CheckState>());
        const QIcon icon = first.data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(!icon.isNull(), hasIcon);
        if (hasIcon)
            QCOMPARE(icon.availableSizes().value(0), QSize(11, 14));
        // The flag and the check state have to agree: a check state without the flag would draw a
        // box that cannot be ticked.
        QCOMPARE(bool(model->flags(first) & Qt::ItemIsUserCheckable), check.isValid());
        QVERIFY(model->flags(first) & Qt::ItemIsSelectable);
        QVERIFY(!(model->flags(first) & Qt::ItemIsEditable));

        // Every column of the row looks the same.
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex cell = first.siblingAtColumn(c);
            QCOMPARE(colour(cell, Qt::ForegroundRole), text);
            QCOMPARE(colour(cell, Qt::BackgroundRole), back);
            const QVariant font = cell.data(Qt::FontRole);
            QCOMPARE(font.isValid(), struckOut); // otherwise the view's own font
            if (struckOut) {
                QVERIFY(font.value<QFont>().italic());
                QVERIFY(font.value<QFont>().strikeOut());
                // Only these two differ from the view's font.
                QVERIFY(!(font.value<QFont>().resolveMask() & QFont::SizeResolved));
            }
        }
        // A negative priority occurs for the unreadable row alone, so this demands the explanation
        // there and its absence elsewhere.
        const QString tip = first.siblingAtColumn(Model::DescColumn).data(Qt::ToolTipRole).toString();
        QCOMPARE(tip.contains("cannot be read"), priority < 0);
    }

    void tickingDoneWritesItBack()
    {
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        const QModelIndex high = model->indexOfEntry(2);
        QVERIFY(model->setData(high, Qt::Checked, Qt::CheckStateRole));
        TodoEntry e;
        QVERIFY(store->entry(2, &e));
        QCOMPARE(e, (TodoEntry{"high five", 5, 2, true}));
        // A second store reads the side file afresh, which shows that the tick reached the disk
        // and not just the first store's memory. The rest of the line stays as it was.
        QCOMPARE(TodoStore(sideFile).rawLine(2), QStringLiteral("todo={true}[high];5,\"high five\""));
        QCOMPARE(high.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QVERIFY(high.siblingAtColumn(Model::DescColumn).data(Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(colour(high, Qt::ForegroundRole), QColor(128, 128, 128));
        QCOMPARE(colour(high, Qt::BackgroundRole), QColor(240, 236, 217)); // the priority's background
        // The whole row is repainted, for its look.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), high.siblingAtColumn(0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), high.siblingAtColumn(Model::LineColumn));

        // Unticking has to take the special font away again, not merely switch strike-out off, so
        // that the cell returns to the view's font.
        QVERIFY(model->setData(high, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(store->entry(2, &e));
        QVERIFY(!e.done);
        QVERIFY(!high.data(Qt::FontRole).isValid());

        // Only the check box of a readable row takes a value.
        QVERIFY(!model->setData(high.siblingAtColumn(Model::DescColumn), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!model->setData(high, QStringLiteral("text"), Qt::EditRole));
        QVERIFY(!model->setData(model->indexOfEntry(3), Qt::Checked, Qt::CheckStateRole));
        // The refused calls must leave no trace, neither in the unreadable line, kept character
        // for character, nor in the entry unticked above.
        QCOMPARE(store->rawLine(3), QStringLiteral("todo={false}[high];five,\"bad\""));
        QVERIFY(store->entry(2, &e));
        QVERIFY(!e.done);
    }

    void doneKeptWhenTheSideFileCannotBeWritten()
    {
        QVERIFY(QFile::remove(sideFile));
        // A folder under the side file's name makes the write fail whatever the user's rights are;
        // a read-only file could still be replaced or, for root, be written.
        QVERIFY(QDir(dir->path()).mkdir("page.htm.todo"));
        QSignalSpy failed(model.get(), &Model::saveFailed);
        const QModelIndex low = model->indexOfEntry(0);
        // The change is accepted although it cannot be saved: setData answers true, and the
        // failure travels separately through saveFailed with a message. Answering false would tell
        // the view that the tick was refused while the store holds it.
        QVERIFY(model->setData(low, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        TodoEntry e;
        QVERIFY(store->entry(0, &e));
        QVERIFY(e.done); // in memory
        QCOMPARE(low.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    }

    void rowsFollowMovedEntriesKeepingTheSelection()
    {
        QItemSelectionModel selection(model.get());
        selection.setCurrentIndex(model->indexOfEntry(0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

        // Entry 0 ("low five") moves from 5 to 1, entry 1 from 2 to 7.
        store->setTodo(0, "low five", 1, 0, false);
        store->setTodo(1, "normal two", 7, 1, true);
        // The store was changed directly, so the rows are out of date until this call. The lines
        // are now 1 for entry 0, 5 for entry 2 and 7 for entry 1, which gives the row order 0, 2,
        // 1, 3.
        model->followLines();
        // A reset would throw away the current row and the selection; rows that merely move have
        // to be carried along through persistent indexes.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(column(*model, Model::DescColumn).mid(0, 3),
                 (QStringList{"low five", "high five", "normal two"}));
        QCOMPARE(column(*model, Model::LineColumn), (QStringList{"1", "5", "7", ""}));
        QVERIFY(!changed.isEmpty());
        QCOMPARE(selection.currentIndex().data(Model::IndexRole).toInt(), 0);
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(selection.selectedRows().at(0).data(Model::IndexRole).toInt(), 0);
        QCOMPARE(selection.selectedIndexes().size(), 4); // the whole row still
        QCOMPARE(rowOf(0), 0);
        QCOMPARE(rowOf(1), 2);

        // Nothing moved: nothing happens.
        changed.clear();
        // Created after the first move, so it counts only what the second call emits.
        QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
        model->followLines();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(layout.size(), 0);

        // Another number of entries: read again.
        store->addTodo("new", 3, 1, false);
        // With five entries instead of four the old rows no longer match the store one to one, so
        // here a reset is expected.
        model->followLines();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->indexOfEntry(4).siblingAtColumn(Model::LineColumn).data().toString(), "3");
    }

    void anotherStoreAndDocument()
    {
        // Not bound to a file, so adding and clearing entries touches memory alone.
        TodoStore other;
        other.addTodo("only", 9, 2, false);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        model->setStore(&other);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(column(*model, Model::DescColumn), QStringList{"only"});
        // Changing the store keeps the document given to the last reload, hence the old file name
        // beside the new store's entry.
        QCOMPARE(column(*model, Model::FileColumn), QStringList{"page.htm"});
        // This path does not exist on disk. The model takes the name shown and the FileRole path
        // from the argument, and the entries still come from the current store.
        model->reload(dir->filePath("sub/other.htm"));
        QCOMPARE(column(*model, Model::FileColumn), QStringList{"other.htm"});
        QCOMPARE(column(*model, Model::FileColumn, Model::FileRole),
                 QStringList{dir->filePath("sub/other.htm")});
        other.clear();
        model->reload(QString());
        QCOMPARE(model->rowCount(), 0);
    }
};

// The rows contain icons and fonts, which need a running GUI application, so the test is started
// with one.
QTEST_MAIN(TestTodoListModel)
#include "tst_todolistmodel.moc"
