// The ToDo List window through its widgets, and the editor marks.
#include "fakehost.h"
#include "todo/scintillalines.h"
#include "todo/todolistmodel.h"
#include "todo/todomarks.h"
#include "todo/todostore.h"
#include "todo/todotracking.h"
#include "todo/todowindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Owns the watchers of one test, so that none outlives it.
QObject *watchers = nullptr;

// Runs f on the next modal dialog of type T once it is open.
template <typename T, typename F> void whenModal(F f)
{
    // The timer polls because a modal dialog blocks its caller in a nested event loop, and timer
    // events still arrive there. whenModal must therefore be called before the action that opens
    // the dialog. As a child of watchers, the timer goes away in cleanup() even if no dialog ever
    // opens.
    auto *timer = new QTimer(watchers);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            // The timer stops before f runs, so that events handled while the dialog closes cannot
            // call f a second time. A stopped timer also tells cleanup() that the expected dialog
            // did open. It is released with deleteLater because this code runs inside its own
            // signal.
            timer->stop();
            timer->deleteLater();
            f(dialog);
        }
    });
    timer->start();
}

// What a dialog showed before it was answered. The watcher writes through a pointer, so the object
// must live until the dialog has closed; a local of the test does, since the test waits for the
// dialog.
struct Answered {
    QString title, label, text;
};

// Answers the description dialog with text (OK) or cancels it (null text).
void answerDescription(const QString &text, Answered *seen)
{
    // The lambda copies text and the pointer, since it runs long after answerDescription has
    // returned.
    whenModal<QInputDialog>([text, seen](QInputDialog *d) {
        seen->title = d->windowTitle();
        seen->label = d->labelText();
        auto *edit = d->findChild<QLineEdit *>();
        // The selection is recorded instead of the full text, so one comparison shows both that
        // the old description is filled in and that typing would replace it. A new entry gives an
        // empty string.
        seen->text = edit->selectedText();
        QCOMPARE(edit->maxLength(), 255);
        // Null and empty differ here: QString() cancels the dialog, while "" is empty but not null
        // and presses OK on an empty description.
        if (text.isNull()) {
            d->reject();
        } else {
            edit->setText(text);
            d->accept();
        }
    });
}

// Records the texts of the next message box and clicks the given button. The box must offer that
// button, because QMessageBox::button() returns null for one it does not have.
void answerBox(QMessageBox::StandardButton button, Answered *seen)
{
    whenModal<QMessageBox>([button, seen](QMessageBox *box) {
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->label = box->informativeText();
        box->button(button)->click();
    });
}

QStringList column(QTreeView *list, int c)
{
    // Reads the display text of column c in row order, so a comparison checks the sorting along
    // with the contents.
    QStringList out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out.append(list->model()->index(i, c).data().toString());
    return out;
}

// A row of the list as the view shows it.
struct Row {
    // A plain QModelIndex, not a persistent one: a Row may be kept across a change of data in
    // place, but must be fetched again once the rows are rebuilt or moved.
    QModelIndex cell;
    QColor foreground(int c) const
    {
        // The colours are read through the model's roles and not from painted pixels. A role
        // without a value converts to a default QBrush.
        return cell.siblingAtColumn(c).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    QBrush background(int c) const
    {
        // Returns the brush and not its colour, so that a caller can tell a row without a
        // background by its Qt::NoBrush style.
        return cell.siblingAtColumn(c).data(Qt::BackgroundRole).value<QBrush>();
    }
    QFont font(int c) const { return cell.siblingAtColumn(c).data(Qt::FontRole).value<QFont>(); }
    QIcon icon() const { return cell.siblingAtColumn(0).data(Qt::DecorationRole).value<QIcon>(); }
    QString text(int c) const { return cell.siblingAtColumn(c).data().toString(); }
    Qt::CheckState checkState() const
    {
        // A missing check state converts to 0, which is Qt::Unchecked. A row without a check box
        // thus reads as unchecked, and flags() is needed to tell the two apart.
        return static_cast<Qt::CheckState>(cell.siblingAtColumn(0).data(Qt::CheckStateRole).toInt());
    }
    Qt::ItemFlags flags() const { return cell.model()->flags(cell); }
};

unsigned todoMarksAt(QsciScintilla *editor, int line) // 1-based
{
    return unsigned(editor->markersAtLine(line - 1)) & (7u << 20);
}

} // namespace

// Each test function runs between init() and cleanup(), so it starts with an empty store, a
// ten-line document and a fresh temporary directory.
class TestTodoWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Members are declared in the order in which they depend on each other. Implicit destruction
    // runs backwards, so the window goes before the store and host it points to, and the editor
    // goes after the objects built on it.
    std::unique_ptr<QsciScintilla> editor;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<TodoStore> store;
    std::unique_ptr<TodoMarks> marks;
    std::unique_ptr<TodoWindow> form;
    QString sideFile;

    QTreeView *list() { return form->findChild<QTreeView *>("todoList"); }
    int rowCount() { return list()->model()->rowCount(); }
    Row row(int r) { return Row{list()->model()->index(r, 0)}; }
    int selectedRows() { return int(list()->selectionModel()->selectedRows().size()); }
    QAction *action(const char *name) { return form->findChild<QAction *>(QLatin1String(name)); }
    QWidget *toolButton(const char *name)
    {
        // Finds the button the tool bar made for the action, so that a test can click it with the
        // mouse instead of triggering the action.
        return form->findChild<QToolBar *>("toolBar")->widgetForAction(action(name));
    }
    void showActive()
    {
        // Waits until the window is really active, since keyboard shortcuts are delivered
        // according to the active window.
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // The window and its list take the keyboard, as after a click into them.
    void activate()
    {
        // Tests call this right before a key press, because a dialog answered earlier has taken
        // the activation away from the window.
        QApplication::setActiveWindow(form.get());
        QTRY_VERIFY(form->isActiveWindow());
        list()->setFocus();
    }
    void selectRow(int row)
    {
        // Makes the row current and waits until exactly one row is selected, so that a command
        // triggered next acts on this row.
        list()->setCurrentIndex(list()->model()->index(row, 0));
        QTRY_COMPARE(selectedRows(), 1);
    }
    TodoEntry entry(int index)
    {
        TodoEntry e;
        // A failed lookup returns line -9999, which no test expects, so a missing entry cannot
        // pass for a default one in a comparison.
        const bool ok = store->entry(index, &e);
        if (!ok)
            e.line = -9999;
        return e;
    }

private Q_SLOTS:
    void init()
    {
        // Placement saved by an earlier test would otherwise carry over into the window created
        // below. main() points the configuration directory at a temporary one, so this clears test
        // settings.
        QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools")).clear();
        dir = std::make_unique<QTemporaryDir>();
        sideFile = dir->filePath("page.htm.todo");
        editor = std::make_unique<QsciScintilla>();
        QStringList lines;
        for (int i = 1; i <= 10; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        editor->setText(lines.join(u'\n'));
        host = std::make_unique<FakeHost>(editor.get());
        host->file = dir->filePath("page.htm");
        store = std::make_unique<TodoStore>();
        store->openTodo(sideFile);
        marks = std::make_unique<TodoMarks>(editor.get());
        // Stands in for the application's reaction to a change report. The lambda looks up marks
        // and store when it is called, so it may be set before the window exists.
        host->onChanged = [this] { marks->update(*store); };
        form = std::make_unique<TodoWindow>(store.get(), host.get());
        watchers = new QObject;
    }
    void cleanup()
    {
        const auto timers = watchers->findChildren<QTimer *>();
        // This must be read before the timers are deleted: one that is still active has never
        // found its dialog.
        const bool pending =
            std::any_of(timers.begin(), timers.end(), [](QTimer *t) { return t->isActive(); });
        // Deleted before the check below, because a failing QVERIFY2 returns at once and a
        // leftover timer would then answer a dialog of the next test.
        delete watchers;
        watchers = nullptr;
        QVERIFY2(!pending, "a dialog the test expected never opened");
        // The window goes first because it was given plain pointers to the store and the host. The
        // marks and the host go before the editor they were built on.
        form.reset();
        marks.reset();
        store.reset();
        host.reset();
        editor.reset();
        dir.reset();
    }

    void addFromToolbarAndMenu()
    {
        showActive();
        host->setCaret(4, 3);
        Answered seen;
        answerDescription("Fix the footer", &seen);
        QTest::mouseClick(form->findChild<QToolButton *>("addButton"), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(seen.title, QStringLiteral("Description"));
        QCOMPARE(seen.label, QStringLiteral("Enter ToDo description"));
        QCOMPARE(seen.text, QString());
        QCOMPARE(store->count(), 1);
        // The fields are description, line, priority and done flag. Priorities run from 0 for low
        // over 1 for normal to 2 for high.
        QCOMPARE(entry(0), (TodoEntry{"Fix the footer", 4, 1, false}));
        QCOMPARE(column(list(), 1), QStringList{"Fix the footer"});
        QCOMPARE(column(list(), 2), QStringList{"page.htm"});
        QCOMPARE(column(list(), 3), QStringList{"4"});
        QCOMPARE(todoMarksAt(editor.get(), 4), 1u << TodoMarks::NormalMarker);
        // A second store reads the side file afresh, which shows that the entry has reached the
        // disk and not just the memory of the first store.
        QCOMPARE(TodoStore(sideFile).count(), 1);

        // Ctrl+Shift+A adds with high priority; the low item from the menu.
        host->setCaret(2, 1);
        answerDescription("Urgent", &seen);
        activate();
        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(store->count(), 2);
        QCOMPARE(entry(1), (TodoEntry{"Urgent", 2, 2, false}));
        answerDescription("Later", &seen);
        action("addLowPriority")->trigger();
        QCOMPARE(entry(2), (TodoEntry{"Later", 2, 0, false}));
        // Sorted by line; two rows on line 2 in the order of their entries.
        QCOMPARE(column(list(), 1), (QStringList{"Urgent", "Later", "Fix the footer"}));
        // The editor line takes the colour of the higher index.
        QCOMPARE(todoMarksAt(editor.get(), 2), 1u << TodoMarks::LowMarker);

        // Ctrl+A adds with normal priority.
        answerDescription("Plain", &seen);
        activate();
        QTest::keyClick(list(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(store->count(), 4);
        QCOMPARE(entry(3).priority, 1);
    }

    void emptyOrCancelledDescriptionAddsNothing()
    {
        form->show();
        Answered seen, notice;
        answerDescription("", &seen);
        // Both watchers can wait at the same time, since each reacts to its own dialog type: the
        // input dialog is accepted empty, then the message box that follows is closed.
        answerBox(QMessageBox::Ok, &notice);
        action("add")->trigger();
        QCOMPARE(notice.title, QStringLiteral("ToDo List"));
        QVERIFY(notice.text.contains(QStringLiteral("description is empty")));
        // No message box is expected after a cancel, so no watcher is set for one.
        answerDescription(QString(), &seen); // Cancel
        action("addHighPriority")->trigger();
        QCOMPARE(store->count(), 0);
        // Refused and cancelled input must not leave even an empty side file behind.
        QVERIFY(!QFile::exists(sideFile));
    }

    void editSetPriorityRemove()
    {
        store->addTodo("first", 3, 0, false);
        store->addTodo("second", 5, 1, true);
        showActive();
        QTRY_COMPARE(rowCount(), 2);
        selectRow(1); // line 5: "second"

        Answered seen;
        answerDescription("second, edited", &seen);
        action("edit")->trigger();
        QCOMPARE(seen.text, QStringLiteral("second")); // pre-filled and selected
        QCOMPARE(entry(1), (TodoEntry{"second, edited", 5, 1, true}));

        // An empty edit is refused.
        Answered notice;
        answerDescription("", &seen);
        answerBox(QMessageBox::Ok, &notice);
        // The row is selected anew before each command, so that no step relies on the previous one
        // having kept the selection.
        selectRow(1);
        action("edit")->trigger();
        QVERIFY(notice.text.contains(QStringLiteral("empty")));
        QCOMPARE(entry(1).desc, QStringLiteral("second, edited"));

        selectRow(1);
        answerBox(QMessageBox::No, &seen);
        action("setHighPriority")->trigger();
        QCOMPARE(seen.text, QStringLiteral("Change priority?"));
        // Answering No leaves the priority at 1; the same command answered with Yes below raises
        // it to 2.
        QCOMPARE(entry(1).priority, 1);
        selectRow(1);
        answerBox(QMessageBox::Yes, &seen);
        action("setHighPriority")->trigger();
        QCOMPARE(entry(1), (TodoEntry{"second, edited", 5, 2, true}));
        QCOMPARE(todoMarksAt(editor.get(), 5), 1u << TodoMarks::HighMarker);

        selectRow(0);
        answerBox(QMessageBox::No, &seen);
        activate();
        // The shortcut asks the same question as the tool button and the menu action; with No as
        // the answer both entries remain.
        QTest::keyClick(list(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(seen.text,
                 QStringLiteral("Do you wan't to remove ToDo element?\r\rThis operation cant be undone."));
        QCOMPARE(store->count(), 2);
        selectRow(0);
        answerBox(QMessageBox::Yes, &seen);
        QTest::mouseClick(toolButton("remove"), Qt::LeftButton);
        QCOMPARE(store->count(), 1);
        // Entries are addressed by position, so after entry 0 is removed the former entry 1 is
        // found at 0.
        QCOMPARE(entry(0).desc, QStringLiteral("second, edited"));
        QCOMPARE(todoMarksAt(editor.get(), 3), 0u);
        QCOMPARE(TodoStore(sideFile).count(), 1);
        selectRow(0);
        answerBox(QMessageBox::Yes, &seen);
        action("remove")->trigger();
        QCOMPARE(store->count(), 0);
        QVERIFY(!QFile::exists(sideFile)); // the last entry takes the file with it
    }

    void gotoByDoubleClickAndEnter()
    {
        store->addTodo("seven", 7, 1, false);
        store->addTodo("beyond the end", 40, 2, false);
        showActive();
        QTRY_COMPARE(rowCount(), 2);
        selectRow(0);
        // The position is taken from the view itself, in viewport coordinates, so the clicks do
        // not depend on row height or style.
        const QRect rect = list()->visualRect(list()->model()->index(0, 0));
        // A double click is a press and release followed by the double click.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(host->caretLine(), 7);
        QCOMPARE(host->focusCalls, 1);

        selectRow(1);
        activate();
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(host->caretLine(), 10); // the nearest existing line
        QCOMPARE(host->focusCalls, 2);
        QCOMPARE(todoMarksAt(editor.get(), 10), 0u); // no mark beyond the end
    }

    void doneClickAndRowLook()
    {
        store->addTodo("low", 1, 0, false);
        store->addTodo("normal", 2, 1, false);
        store->addTodo("high", 3, 2, false);
        form->show();
        QTRY_COMPARE(rowCount(), 3);
        // These rows are kept over the clicks below. Ticking the box changes data in place, so the
        // same indexes then show the new state.
        const Row low = row(0);
        const Row normal = row(1);
        const Row high = row(2);
        QCOMPARE(low.foreground(1), QColor(0, 64, 128));
        QCOMPARE(low.background(1).color(), QColor(213, 227, 238));
        QCOMPARE(high.foreground(1), QColor(255, 0, 0));
        QCOMPARE(high.background(1).color(), QColor(240, 236, 217));
        // Normal priority is the plain look: no background brush and no icon.
        QCOMPARE(normal.background(1).style(), Qt::NoBrush);
        QVERIFY(!low.icon().isNull());
        QVERIFY(normal.icon().isNull());
        QCOMPARE(low.icon().availableSizes().value(0), QSize(11, 14));

        // A click on the check box stores the done flag.
        const QRect rect = list()->visualRect(high.cell);
        // Ten pixels from the left edge lies on the check box, whereas the centre of the cell
        // would miss it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(high.checkState(), Qt::Checked);
        QCOMPARE(entry(2), (TodoEntry{"high", 3, 2, true}));
        // The stored line carries the done flag in braces, the priority name in brackets, then the
        // line number and the quoted description. The click has turned the flag to true and left
        // the rest alone.
        QCOMPARE(TodoStore(sideFile).rawLine(2), QStringLiteral("todo={true}[high];3,\"high\""));
        QVERIFY(high.font(1).italic());
        QVERIFY(high.font(1).strikeOut());
        QCOMPARE(high.foreground(1), QColor(128, 128, 128));
        // Done overrides the text colour with grey, but the background still shows the priority.
        QCOMPARE(high.background(1).color(), QColor(240, 236, 217));
        QCOMPARE(todoMarksAt(editor.get(), 3), 1u << TodoMarks::HighMarker); // done keeps its mark

        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 10, rect.center().y()));
        // A second click on the same spot takes the flag back, and the italic font with it.
        QCOMPARE(entry(2).done, false);
        QVERIFY(!high.font(1).italic());
    }

    // The columns keep their titles and widths when the list is read again.
    void columnsSurviveRefresh()
    {
        store->addTodo("one", 1, 1, false);
        form->show();
        QTRY_COMPARE(rowCount(), 1);
        // A width that differs from the one the list starts with, so that a refresh which rebuilt
        // the columns would show up in the comparison below.
        list()->setColumnWidth(1, 200);
        action("refresh")->trigger();
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < 4; ++c) {
            titles << list()->model()->headerData(c, Qt::Horizontal).toString();
            widths << list()->columnWidth(c);
        }
        QCOMPARE(titles, (QStringList{"OK/!", "Description", "File", "Line"}));
        QCOMPARE(widths, (QList<int>{35, 200, 110, 70}));
        QVERIFY(!list()->rootIsDecorated());
    }

    // Ticking done while the side file cannot be written: said, and kept.
    void doneClickWithUnwritableSideFileIsReported()
    {
        store->addTodo("one", 1, 1, false);
        form->show();
        QTRY_COMPARE(rowCount(), 1);
        QVERIFY(QFile::remove(sideFile));
        // A directory now has the name of the side file, so opening it for writing fails. Unlike a
        // read-only file, this also holds for a user with full rights.
        QVERIFY(QDir(dir->path()).mkdir("page.htm.todo"));
        Answered error;
        answerBox(QMessageBox::Ok, &error);
        const QRect rect = list()->visualRect(row(0).cell);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 10, rect.center().y()));
        // The message may appear after the click has returned, so its text is waited for and not
        // compared at once.
        QTRY_VERIFY(!error.text.isEmpty());
        QCOMPARE(error.title, QStringLiteral("ToDo List"));
        QVERIFY2(error.text.contains(QStringLiteral("could not be written")), qPrintable(error.text));
        // The failed write does not undo the tick: the entry in memory and the row in the list
        // both stay done.
        QVERIFY(entry(0).done);
        QCOMPARE(row(0).checkState(), Qt::Checked);
    }

    void commandStatesFollowSelection()
    {
        store->addTodo("high one", 2, 2, false);
        showActive();
        QTRY_COMPARE(rowCount(), 1);
        auto *panel = form->findChild<QLabel *>("StatusPanel1");
        auto *setPriority = form->findChild<QMenu *>("setPriorityMenu");
        // Cleared explicitly, so that the test does not depend on whether showing the window
        // selects a row by itself.
        list()->clearSelection();
        QTRY_VERIFY(!action("edit")->isEnabled());
        for (const char *name : {"edit", "remove", "goTo"})
            QVERIFY2(!action(name)->isEnabled(), name);
        QVERIFY(!setPriority->menuAction()->isEnabled());
        QVERIFY(action("add")->isEnabled());
        QVERIFY(action("addHighPriority")->isEnabled());
        QVERIFY(!action("options")->isEnabled());
        QVERIFY(action("autoPosition")->isChecked());
        QVERIFY(!action("autoPosition")->isEnabled());
        QCOMPARE(panel->text(), QString());
        QCOMPARE(list()->toolTip(), QString());

        // Without a selection the commands do nothing, shortcuts included.
        activate();
        QTest::keyClick(list(), Qt::Key_Delete, Qt::ControlModifier);
        // Three pixels above the bottom of the viewport there is no row, as the list holds a
        // single one at the top. The double click must not move the focus to the editor.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {},
                           QPoint(5, list()->viewport()->height() - 3));
        QCOMPARE(store->count(), 1);
        QCOMPARE(host->focusCalls, 0);

        selectRow(0);
        QTRY_VERIFY(action("edit")->isEnabled());
        for (const char *name : {"edit", "remove", "goTo"})
            QVERIFY2(action(name)->isEnabled(), name);
        QVERIFY(setPriority->menuAction()->isEnabled());
        // With a row selected the panel names its priority and the tool tip of the list gives the
        // full path of the document.
        QCOMPARE(panel->text(), QStringLiteral("High"));
        QCOMPARE(list()->toolTip(), host->file);
        QCOMPARE(action("edit")->toolTip(), QStringLiteral("Edytuj opis elementu ToDo"));
        QCOMPARE(action("remove")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(action("refresh")->shortcut(), QKeySequence(Qt::Key_F5));
    }

    void placementRestoredAndStored()
    {
        {
            // The block ends the life of this object, which writes the values out before the
            // window reads them.
            QSettings s(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
            s.setValue("1.6/WndLeft", 0);
            s.setValue("1.6/WndTop", 57);
            s.setValue("1.6/WndWidth", 700);
            s.setValue("1.6/WndHeight", "not a number");
        }
        TodoWindow placed(store.get(), host.get());
        QCOMPARE(placed.objectName(), QStringLiteral("TodoWindow"));
        QCOMPARE(placed.windowTitle(), QStringLiteral("ToDo List"));
        // A stored left of 0 and a height that is no number fall back to the defaults 32 and 443,
        // while the stored top 57 and width 700 are used.
        QCOMPARE(placed.pos(), QPoint(32, 57));
        QCOMPARE(placed.size(), QSize(700, 443));

        placed.show();
        placed.move(120, 130);
        placed.resize(640, 300);
        // Closing is what stores the placement, so the settings are read after it.
        placed.close();
        QVERIFY(!placed.isVisible());
        QSettings s(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
        // Compared with the position the window really has, as the window system need not place it
        // at exactly 120.
        QCOMPARE(s.value("1.6/WndLeft").toInt(), placed.x());
        QCOMPARE(s.value("1.6/WndWidth").toInt(), 640);
        QCOMPARE(s.value("1.6/WndHeight").toInt(), 300);

        s.clear();
        TodoWindow fresh(store.get(), host.get());
        // With the settings cleared, all four values are defaults: position 32, 32 and size 631 by
        // 443.
        QCOMPARE(fresh.pos(), QPoint(32, 32));
        QCOMPARE(fresh.size(), QSize(631, 443));
    }

    void translucentWhileInactive()
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        QCOMPARE(form->windowOpacity(), 1.0);
        QApplication::setActiveWindow(editor.get());
        // The opacity is compared in whole steps of 255, since 200/255 is about 0.784 and has no
        // exact floating-point value.
        QTRY_COMPARE(qRound(form->windowOpacity() * 255), 200);
        host->transparent = false;
        // The window is still inactive here, so the change to full opacity comes from the host's
        // flag and not from activation.
        form->followTransparency();
        QCOMPARE(form->windowOpacity(), 1.0);
        host->transparent = true;
        form->followTransparency();
        QCOMPARE(qRound(form->windowOpacity() * 255), 200);
        QApplication::setActiveWindow(form.get());
        QTRY_COMPARE(form->windowOpacity(), 1.0);
    }

    void addFromMainWindowWhileHidden()
    {
        QVERIFY(!form->isVisible());
        host->setCaret(6, 1);
        Answered seen;
        answerDescription("From the editor", &seen);
        // The argument is the priority, and the entry goes to the caret line. The result tells
        // whether an entry was added: true here, false for the empty description below.
        QVERIFY(form->addFromMainWindow(2));
        QCOMPARE(seen.title, QStringLiteral("Description"));
        QCOMPARE(seen.label, QStringLiteral("Enter ToDo element description"));
        QCOMPARE(entry(0), (TodoEntry{"From the editor", 6, 2, false}));
        // The list is up to date although the window has not been shown.
        QCOMPARE(rowCount(), 1);
        QVERIFY(host->changedCalls > 0);
        QCOMPARE(todoMarksAt(editor.get(), 6), 1u << TodoMarks::HighMarker);

        Answered notice;
        answerDescription("", &seen);
        answerBox(QMessageBox::Ok, &notice);
        QVERIFY(!form->addFromMainWindow(1));
        QVERIFY(notice.text.contains(QStringLiteral("empty")));
        QCOMPARE(store->count(), 1);
    }

    void sideFileErrorIsShownAndEntryKept()
    {
        // A directory in the place of the side file makes the very first write fail.
        QVERIFY(QDir(dir->path()).mkdir("page.htm.todo")); // the side file cannot be written
        form->show();
        Answered seen, error;
        answerDescription("kept anyway", &seen);
        answerBox(QMessageBox::Ok, &error);
        action("add")->trigger();
        QCOMPARE(error.title, QStringLiteral("ToDo List"));
        QVERIFY2(error.text.contains(QStringLiteral("could not be written")), qPrintable(error.text));
        QCOMPARE(store->count(), 1);
        QCOMPARE(column(list(), 1), QStringList{"kept anyway"});
    }

    void descriptionOutsideCodePageIsKept()
    {
        form->show();
        const QString cyrillic = QString::fromUtf8("Исправить «подвал»");
        Answered seen;
        answerDescription(cyrillic, &seen);
        action("add")->trigger();
        QFile f(sideFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The side file starts with the UTF-8 byte order mark when a description has characters
        // outside the code page, and the store opened below reads the text back unchanged.
        QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF"));
        TodoEntry e;
        QVERIFY(TodoStore(sideFile).entry(0, &e));
        QCOMPARE(e.desc, cyrillic);
    }

    void otherDocumentShowsItsEntriesUnselected()
    {
        store->addTodo("first of A", 2, 1, false);
        store->addTodo("second of A", 4, 2, false);
        showActive();
        // A row is selected first, so that a selection carried over to the other document would be
        // noticed.
        selectRow(1);
        // The host opens another document with entries of its own.
        store->clear();
        host->file = dir->filePath("other.htm");
        store->addTodo("only of B", 7, 0, false);
        store->addTodo("more of B", 9, 0, false);
        // Counted after the store has been filled, so an increase can only come from
        // showOtherDocument().
        const int changed = host->changedCalls;
        form->showOtherDocument();
        QCOMPARE(column(list(), 1), (QStringList{"only of B", "more of B"}));
        QCOMPARE(column(list(), 2), (QStringList{"other.htm", "other.htm"}));
        QCOMPARE(selectedRows(), 0);
        QVERIFY(!action("edit")->isEnabled());
        QVERIFY(host->changedCalls > changed); // the marks follow
        QCOMPARE(todoMarksAt(editor.get(), 7), 1u << TodoMarks::LowMarker);
        QCOMPARE(todoMarksAt(editor.get(), 4), 0u);
    }

    void unreadableLineIsListedAndRemovable()
    {
        QFile f(sideFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The second line has a word where the line number belongs, so it cannot be read as an
        // entry.
        f.write("todo={false}[low];2,\"good\"\r\ntodo={false}[high];two,\"bad\"\r\n");
        f.close();
        // init() opened the store before this file was written, so it is emptied and read again.
        store->clear();
        QVERIFY(store->openTodo(sideFile));
        form->show();
        QTRY_COMPARE(rowCount(), 2);
        const Row bad = row(1); // listed after the readable ones
        QCOMPARE(bad.text(1), QStringLiteral("todo={false}[high];two,\"bad\""));
        QCOMPARE(bad.text(3), QString());
        // An unreadable row has no done flag to change, so it offers no check box, though it does
        // show an icon.
        QVERIFY(!(bad.flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!bad.icon().isNull());
        QCOMPARE(todoMarksAt(editor.get(), 2), 1u << TodoMarks::LowMarker);

        selectRow(1);
        const int focus = host->focusCalls;
        action("goTo")->trigger(); // nothing to go to
        QCOMPARE(host->focusCalls, focus);
        Answered seen;
        answerBox(QMessageBox::Yes, &seen);
        action("remove")->trigger();
        QCOMPARE(store->count(), 1);
        // Removing the row also drops the raw line from the side file, as a fresh store finds just
        // the good entry.
        QCOMPARE(TodoStore(sideFile).count(), 1);
    }

    void marksFollowStoreAndEdits()
    {
        store->addTodo("a", 3, 2, false);
        store->addTodo("b", 3, 0, false); // higher index decides
        store->addTodo("c", 5, 1, true);
        store->addTodo("d", 11, 2, false); // beyond the end
        store->addTodo("e", 0, 2, false);
        marks->update(*store);
        QCOMPARE(todoMarksAt(editor.get(), 3), 1u << TodoMarks::LowMarker);
        QCOMPARE(todoMarksAt(editor.get(), 5), 1u << TodoMarks::NormalMarker);
        int marked = 0;
        for (int l = 1; l <= editor->lines(); ++l)
            marked += todoMarksAt(editor.get(), l) != 0;
        QCOMPARE(marked, 2);
        QCOMPARE(editor->markerFindNext(0, 1u << TodoMarks::LowMarker), 2);

        // Two lines typed above: the editor moves its markers, the tracking
        // moves the entries, and the marks agree with the store.
        TodoSnapshot snapshot;
        ScintillaLines lines(editor.get());
        // The snapshot must be taken before the edit, because updateTodos() needs the earlier
        // state of the lines to follow the change.
        snapshot.assign(lines);
        editor->insertAt(QStringLiteral("new\nnew\n"), 0, 0);
        QVERIFY(updateTodos(*store, lines, snapshot, LineChange::fromEdit(1, 2)));
        QCOMPARE(entry(0).line, 5);
        QCOMPARE(entry(2).line, 7);
        marks->update(*store);
        QCOMPARE(todoMarksAt(editor.get(), 5), 1u << TodoMarks::LowMarker);
        QCOMPARE(todoMarksAt(editor.get(), 7), 1u << TodoMarks::NormalMarker);
        QCOMPARE(todoMarksAt(editor.get(), 3), 0u);
        // Entry d on line 11 is inside the longer document now.
        QCOMPARE(todoMarksAt(editor.get(), 11), 1u << TodoMarks::HighMarker);

        // Deleting a marked line pulls its marker onto a neighbour; the
        // entry keeps its number and the marks follow it.
        editor->setSelection(6, 0, 7, 0);
        editor->removeSelectedText();
        updateTodos(*store, lines, snapshot, LineChange::fromEdit(7, -1));
        QCOMPARE(entry(2).line, 7);
        marks->update(*store);
        QCOMPARE(todoMarksAt(editor.get(), 7), 1u << TodoMarks::NormalMarker);
        QCOMPARE(todoMarksAt(editor.get(), 6), 0u);
        QCOMPARE(todoMarksAt(editor.get(), 11), 0u); // d is beyond the end again

        store->clear();
        marks->update(*store);
        // The mask covers all three priority markers, and -1 means that none is left from the
        // first line on.
        QCOMPARE(editor->markerFindNext(0, 7u << 20), -1);
    }
};

int main(int argc, char **argv)
{
    // Declared first so that the directory outlives the application and the test. The variable has
    // to be set before the first QSettings is created, so that on platforms which use it the
    // user's own settings stay untouched.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestTodoWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_todowindow.moc"
