#include "todoform.h"

#include "common/editorhost.h"
#include "todo/qiratodo.h"
#include "todo/todoicons.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const QSize DesignClientSize(631, 443);
const QSize MinimumSize(600, 180);
// About 0.78, used while another window is active and the host wants inactive windows transparent.
constexpr double InactiveOpacity = 200.0 / 255.0;

// The values are column positions and must match the order of the header labels set in
// buildWidgets. The hidden row data sits in CheckColumn.
enum Column { CheckColumn, DescColumn, FileColumn, LineColumn };

// Rows sort by line number as integers; rows on the same line keep the order
// of their entries. Lines that cannot be read come last.
class TodoRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    int line = 0;
    int index = 0;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto &o = static_cast<const TodoRow &>(other);
        return line != o.line ? line < o.line : index < o.index;
    }
};

// The -1 of an unreadable row gives an empty text, which leaves the status panel blank.
QString priorityText(int priority)
{
    switch (priority) {
    case 0:
        return QStringLiteral("Low");
    case 1:
        return QStringLiteral("Normal");
    case 2:
        return QStringLiteral("High");
    default:
        return QString();
    }
}

// A missing key and a value that is not a number both give 0, which loadPlacement takes as
// "nothing stored".
int readPlacementValue(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : 0;
}

// QSettings cannot be copied; the returned temporary is constructed directly in the caller's
// variable. Loading and saving both come through here, so they use the same store.
QSettings programSettings()
{
    return QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
}

} // namespace

// The order of the steps matters. The actions must exist before buildWidgets puts them into menus
// and toolbars, and the design size must be set before loadPlacement, which falls back on the
// current size. updateCommandStates needs both the actions and the list. The timer is only
// prepared here; showEvent starts it.
TTodoForm::TTodoForm(TQIRAToDo *store, EditorHost *host, QWidget *parent)
    : QMainWindow(parent, Qt::Tool), ToDo(store), host_(host)
{
    setObjectName(QStringLiteral("TodoForm"));
    setWindowTitle(QStringLiteral("ToDo List"));
    MenuTimer = new QTimer(this);
    MenuTimer->setObjectName(QStringLiteral("MenuTimer"));
    MenuTimer->setInterval(51);
    connect(MenuTimer, &QTimer::timeout, this, &TTodoForm::MenuTimerTimer);
    buildActions();
    buildWidgets();
    setMinimumSize(MinimumSize);
    resize(DesignClientSize);
    loadPlacement();
    updateCommandStates();
}

void TTodoForm::buildActions()
{
    // The window is the parent of the new action and deletes it. Callers may replace the icon
    // afterwards, as the priority variants do.
    auto make = [this](const char *name, const QString &text, const QString &tip, TodoIcons::Tool icon) {
        auto *a = new QAction(TodoIcons::tool(icon), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        return a;
    };
    const QString tipNormal = QStringLiteral("Dodaj element ToDo (normalny priorytet)");

    actAdd_ = make("TBAddItem", QStringLiteral("Add"), tipNormal, TodoIcons::Tool::Add);
    actAdd_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The action's data is the priority of the new entry; the shared handler below reads it back
    // and passes it to AddClick. The "Set priority" actions work the same way with
    // SetPriorityClick.
    actAdd_->setData(1);
    actAddLow_ = make("TBLowItem", QStringLiteral("Low priority"),
                      QStringLiteral("Dodaj element ToDo (niski priorytet)"), TodoIcons::Tool::Add);
    actAddLow_->setIcon(TodoIcons::priority(0));
    actAddLow_->setData(0);
    actAddNormal_ = make("TBNormalItem", QStringLiteral("Normal priority"), tipNormal, TodoIcons::Tool::Add);
    actAddNormal_->setIcon(QIcon());
    actAddNormal_->setData(1);
    // Shown with Ctrl+A like the split button, which handles the key itself.
    actAddNormal_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // With the default window-wide context on both actions, Ctrl+A would be ambiguous and Qt would
    // trigger neither of them.
    actAddNormal_->setShortcutContext(Qt::WidgetShortcut);
    actAddHigh_ = make("TBHighItem", QStringLiteral("High priority"),
                       QStringLiteral("Dodaj element ToDo (wysoki priorytet)"), TodoIcons::Tool::Add);
    actAddHigh_->setIcon(TodoIcons::priority(2));
    actAddHigh_->setData(2);
    actAddHigh_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // The action pointer is captured by value, since the loop variable is gone by the time the
    // action fires.
    for (QAction *a : {actAdd_, actAddLow_, actAddNormal_, actAddHigh_})
        connect(a, &QAction::triggered, this, [this, a] { AddClick(a->data().toInt()); });

    actEdit_ = make("TBEditItem", QStringLiteral("Edit"), QStringLiteral("Edytuj opis elementu ToDo"),
                    TodoIcons::Tool::Edit);
    connect(actEdit_, &QAction::triggered, this, &TTodoForm::EditClick);

    actSetLow_ = new QAction(QStringLiteral("Low"), this);
    actSetLow_->setObjectName(QStringLiteral("TBSetLowItem"));
    actSetLow_->setToolTip(QStringLiteral("Ustawia niski priorytet"));
    actSetLow_->setData(0);
    actSetNormal_ = new QAction(QStringLiteral("Normal"), this);
    actSetNormal_->setObjectName(QStringLiteral("TBSetNormalItem"));
    actSetNormal_->setToolTip(QStringLiteral("Ustawia normalny priorytet"));
    actSetNormal_->setData(1);
    actSetHigh_ = new QAction(QStringLiteral("High"), this);
    actSetHigh_->setObjectName(QStringLiteral("TBSetHighItem"));
    actSetHigh_->setToolTip(QStringLiteral("Ustawia wysoki priorytet"));
    actSetHigh_->setData(2);
    for (QAction *a : {actSetLow_, actSetNormal_, actSetHigh_})
        connect(a, &QAction::triggered, this, [this, a] { SetPriorityClick(a->data().toInt()); });

    actRemove_ = make("TBRemoveItem", QStringLiteral("Remove"), QStringLiteral("Usuń element ToDo"),
                      TodoIcons::Tool::Remove);
    actRemove_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(actRemove_, &QAction::triggered, this, &TTodoForm::RemoveClick);

    actRefresh_ = make("TBRefreshItem", QStringLiteral("Refresh"), QStringLiteral("Odświerz listę elementów"),
                       TodoIcons::Tool::Refresh);
    actRefresh_->setShortcut(QKeySequence(Qt::Key_F5));
    connect(actRefresh_, &QAction::triggered, this, [this] { RefreshToDoList(-1); });

    actGoto_ =
        make("TBGotoItem", QStringLiteral("Goto"),
             QStringLiteral("Idź do miejsca, które wskazuje element listy ToDo"), TodoIcons::Tool::Goto);
    // Key_Return is the main key and Key_Enter the one on the keypad, so both need to be listed.
    actGoto_->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(actGoto_, &QAction::triggered, this, &TTodoForm::GotoClick);

    actOptions_ = make("TBOptionsItem", QStringLiteral("Options"), QStringLiteral("Opcje listy ToDo"),
                       TodoIcons::Tool::Options);
    actOptions_->setEnabled(false);

    actAutoPos_ = make("TBAutoPosItem", QStringLiteral("Auto-pos"), QString(), TodoIcons::Tool::AutoPos);
    actAutoPos_->setCheckable(true);
    actAutoPos_->setChecked(true);
    actAutoPos_->setEnabled(false);

    // The window's own keys, active while it has the focus.
    addActions({actAdd_, actAddHigh_, actRemove_, actRefresh_, actGoto_});
}

void TTodoForm::buildWidgets()
{
    addMenu_ = new QMenu(this);
    addMenu_->setObjectName(QStringLiteral("TBAddMenu"));
    addMenu_->setToolTipsVisible(true);
    addMenu_->addActions({actAddLow_, actAddNormal_, actAddHigh_});
    addMenu_->setDefaultAction(actAddNormal_);

    TBToolbar1 = new QToolBar(QStringLiteral("ToDo"), this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    TBToolbar1->setMovable(false);
    TBToolbar1->setFloatable(false);
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBToolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addButton_ = new QToolButton(TBToolbar1);
    addButton_->setObjectName(QStringLiteral("TBAddButton"));
    // The button takes its text, icon and tooltip from actAdd_ and triggers it when clicked. With
    // MenuButtonPopup below, a click on the button adds a normal entry and the arrow beside it
    // opens the menu of priorities.
    addButton_->setDefaultAction(actAdd_);
    addButton_->setMenu(addMenu_);
    addButton_->setPopupMode(QToolButton::MenuButtonPopup);
    // The toolbar's own button style does not reach a button added with addWidget, so it is set
    // again here.
    addButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TBToolbar1->addWidget(addButton_);
    TBToolbar1->addAction(actEdit_);
    TBToolbar1->addAction(actRemove_);
    TBToolbar1->addSeparator();
    TBToolbar1->addAction(actRefresh_);
    TBToolbar1->addAction(actGoto_);
    TBToolbar1->addSeparator();
    TBToolbar1->addAction(actOptions_);
    addToolBar(Qt::TopToolBarArea, TBToolbar1);
    // The toolbar creates this button in addAction, so the lookup has to come after it. The cast
    // gives null if the widget is of another type, and the font then stays as it is.
    if (auto *gotoButton = qobject_cast<QToolButton *>(TBToolbar1->widgetForAction(actGoto_))) {
        QFont bold = gotoButton->font();
        bold.setBold(true); // the default command of the list
        gotoButton->setFont(bold);
    }

    TBToolbar2 = new QToolBar(QStringLiteral("Position"), this);
    TBToolbar2->setObjectName(QStringLiteral("TBToolbar2"));
    TBToolbar2->setMovable(false);
    TBToolbar2->setFloatable(false);
    TBToolbar2->setOrientation(Qt::Vertical);
    TBToolbar2->setContextMenuPolicy(Qt::PreventContextMenu);
    TBToolbar2->addAction(actAutoPos_);
    addToolBar(Qt::LeftToolBarArea, TBToolbar2);

    setPriorityMenu_ = new QMenu(QStringLiteral("Set piority to"), this);
    setPriorityMenu_->setObjectName(QStringLiteral("TBSetPriorityMenu"));
    // The tooltip belongs on the menu's action, because that is the item shown in the parent menu.
    setPriorityMenu_->menuAction()->setToolTip(QStringLiteral("Edycja priorytetu wybranego elementu ToDo"));
    setPriorityMenu_->setToolTipsVisible(true);
    setPriorityMenu_->addActions({actSetLow_, actSetNormal_, actSetHigh_});
    actSetLow_->setIcon(TodoIcons::priority(0));
    actSetHigh_->setIcon(TodoIcons::priority(2));

    TBPopupMenu1 = new QMenu(this);
    TBPopupMenu1->setObjectName(QStringLiteral("TBPopupMenu1"));
    TBPopupMenu1->setToolTipsVisible(true);
    TBPopupMenu1->addAction(actAdd_);
    TBPopupMenu1->addActions({actAddLow_, actAddNormal_, actAddHigh_});
    TBPopupMenu1->addSeparator();
    TBPopupMenu1->addAction(actEdit_);
    TBPopupMenu1->addMenu(setPriorityMenu_);
    TBPopupMenu1->addAction(actRemove_);
    TBPopupMenu1->addSeparator();
    TBPopupMenu1->addAction(actRefresh_);
    TBPopupMenu1->addAction(actGoto_);
    TBPopupMenu1->setDefaultAction(actGoto_);
    TBPopupMenu1->addSeparator();
    TBPopupMenu1->addAction(actOptions_);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels({QStringLiteral("OK/!"), QStringLiteral("Description"), QStringLiteral("File"),
                                QStringLiteral("Line")});
    ListView1->setColumnWidth(CheckColumn, 35);
    ListView1->setColumnWidth(DescColumn, 330);
    ListView1->setColumnWidth(FileColumn, 110);
    ListView1->setColumnWidth(LineColumn, 70);
    // Keeps the Line column at its 70 pixels instead of letting it take up the spare width; the
    // four columns add up to 545 pixels.
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionsMovable(false);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    // Lets the view measure one row and use that height for the others, which holds as long as
    // each row is a single line of text.
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(11, 14));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the position is relative to the viewport, not to the widget with its
    // header, so it is the viewport that maps it to the screen.
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { TBPopupMenu1->popup(ListView1->viewport()->mapToGlobal(pos)); });
    // itemChanged also fires for changes made by code, not just for a click on the checkbox. Code
    // that alters rows in the list must set filling_ around it.
    connect(ListView1, &QTreeWidget::itemChanged, this, &TTodoForm::ListView1ItemChanged);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selectedRow())
            GotoClick();
    });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TTodoForm::updateCommandStates);
    setCentralWidget(ListView1);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    panels_[1]->setFixedWidth(100);
    panels_[1]->setAlignment(Qt::AlignCenter);
    panels_[2]->setFixedWidth(20);
    // The first panel stretches and pushes the other two to the right edge. updateCommandStates
    // writes the priority into the middle one.
    bar->addWidget(panels_[0], 1);
    bar->addPermanentWidget(panels_[1]);
    bar->addPermanentWidget(panels_[2]);
}

// --- list ---------------------------------------------------------------

void TTodoForm::RefreshToDoList(int ed_index)
{
    Q_UNUSED(ed_index);
    // The selection is remembered as an index because clear() below deletes the rows. With 2
    // selected, the row that has index 2 after the rebuild is selected again; with -1, or an index
    // past the new end, no row is.
    const int keep = selectedIndex();
    const QString file = host_->currentFile();
    const QString fileName = QFileInfo(file).fileName();

    // Mutes ListView1ItemChanged, so that filling the list is not taken for the user ticking a box
    // and written back to the store.
    filling_ = true;
    ListView1->clear();
    QTreeWidgetItem *reselect = nullptr;
    QList<QTreeWidgetItem *> rows;
    const int count = ToDo->Count();
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto *row = new TodoRow;
        row->index = i;
        row->setData(CheckColumn, FileRole, file);
        row->setData(CheckColumn, IndexRole, i);
        row->setText(FileColumn, fileName);
        TodoEntry e;
        e.priority = 1;
        if (ToDo->entry(i, &e)) {
            row->line = e.line;
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            row->setCheckState(CheckColumn, e.done ? Qt::Checked : Qt::Unchecked);
            row->setIcon(CheckColumn, TodoIcons::priority(e.priority));
            row->setData(CheckColumn, PriorityRole, e.priority);
            row->setText(DescColumn, e.desc);
            row->setText(LineColumn, QString::number(e.line));
        } else {
            // Kept and shown as it stands in the side file, so that the user
            // sees it and can remove it.
            row->line = INT_MAX;
            // Without the checkable flag and a check state the row shows no checkbox, so it cannot
            // be marked done. The priority of -1 makes styleRow use the colours for unreadable
            // lines.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row->setIcon(CheckColumn, TodoIcons::unreadable());
            row->setData(CheckColumn, PriorityRole, -1);
            row->setText(DescColumn, ToDo->rawLine(i));
            row->setToolTip(
                DescColumn,
                QStringLiteral("This line of the ToDo file cannot be read. It is kept as it is."));
        }
        // Must come after the priority and the check state are set, because styleRow reads both
        // from the row.
        styleRow(row);
        if (i == keep)
            reselect = row;
        rows.append(row);
    }
    // The tree takes ownership of the rows here. Sorting once after adding them all moves the rows
    // but keeps the pointers valid, so reselect still points to the right one.
    ListView1->addTopLevelItems(rows);
    ListView1->sortItems(LineColumn, Qt::AscendingOrder);
    if (reselect) {
        ListView1->setCurrentItem(reselect);
        reselect->setSelected(true);
    }
    filling_ = false;
    // Needed even when no row was reselected: the commands must then be disabled and the status
    // panel cleared.
    updateCommandStates();
    host_->todoEntriesChanged();
}

// Derives the whole look of a row from its stored priority and check state, starting afresh on
// each call, so unticking a row also removes the italic and the strike-out. On a row already in
// the list these setters emit itemChanged, so the caller must hold filling_.
void TTodoForm::styleRow(QTreeWidgetItem *item)
{
    const int priority = item->data(CheckColumn, PriorityRole).toInt();
    // A brush left empty makes the view paint with its own colours.
    QBrush text, back;
    switch (priority) {
    case 0:
        text = QColor(0, 64, 128);
        back = QColor(213, 227, 238);
        break;
    case 2:
        text = QColor(255, 0, 0);
        back = QColor(240, 236, 217);
        break;
    case -1: // a line that cannot be read
        text = QColor(128, 0, 0);
        back = QColor(255, 224, 224);
        break;
    default: // normal: the list's own colours
        break;
    }
    QFont font = ListView1->font();
    // Done overrides the text colour but leaves the background, so a finished high entry is grey
    // on the high-priority background. Unreadable rows are excluded, as they have no check state.
    if (priority >= 0 && item->checkState(CheckColumn) == Qt::Checked) {
        font.setItalic(true);
        font.setStrikeOut(true);
        text = QColor(128, 128, 128);
    }
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        item->setForeground(c, text);
        item->setBackground(c, back);
        item->setFont(c, font);
    }
}

QTreeWidgetItem *TTodoForm::selectedRow() const
{
    // The list allows a single selection, so the first item is the only one.
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int TTodoForm::selectedIndex() const
{
    const QTreeWidgetItem *row = selectedRow();
    return row ? row->data(CheckColumn, IndexRole).toInt() : -1;
}

// Restyles the row after a tick and stores the new done flag. The list is not rebuilt here, since
// that would delete the item whose signal is being handled.
void TTodoForm::ListView1ItemChanged(QTreeWidgetItem *item, int column)
{
    if (filling_ || column != CheckColumn)
        return;
    const int index = item->data(CheckColumn, IndexRole).toInt();
    TodoEntry e;
    if (!ToDo->entry(index, &e))
        return;
    const bool done = item->checkState(CheckColumn) == Qt::Checked;
    // styleRow changes the row in CheckColumn too, and without the flag each change would enter
    // this handler again.
    filling_ = true;
    styleRow(item);
    filling_ = false;
    // The check column also reports changes that are not ticks, such as a new icon. Comparing with
    // the stored flag avoids writing the side file for those.
    if (done == e.done)
        return;
    try {
        ToDo->SetTodo(index, e.desc, e.line, e.priority, done);
    } catch (const TodoFileError &error) {
        // The error box takes the activation from this window, which can rebuild the list through
        // changeEvent; item must not be used from here on.
        reportFileError(this, error);
    }
}

// --- commands -----------------------------------------------------------

bool TTodoForm::askDescription(QWidget *parent, const QString &prompt, QString *text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DescriptionDialog"));
    dialog.setWindowTitle(QStringLiteral("Description"));
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // *text is both input and output: it fills the field at the start, and it is overwritten only
    // when the user accepts. After a cancel the caller's text is unchanged.
    dialog.setTextValue(*text);
    // The dialog creates its line edit once it is in text mode, so the search comes after
    // setInputMode. Selecting the text lets typing replace it at once.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        edit->setMaxLength(255);
        edit->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    // An accepted empty text also answers true; addEntry and EditClick check for it themselves.
    return true;
}

void TTodoForm::showEmptyDescriptionNotice(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("ToDo List"),
                    QStringLiteral("The description is empty."), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("EmptyDescriptionNotice"));
    box.setInformativeText(QStringLiteral("Enter a description to add or change the ToDo entry."));
    box.exec();
}

void TTodoForm::reportFileError(QWidget *parent, const TodoFileError &error)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ToDo List"), error.message(), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("TodoFileErrorBox"));
    box.exec();
}

// Shared by the window's own command and the main window's. The parent decides which window the
// dialogs appear over. Answers false on a cancel or an empty description, and true after a failed
// write as well, because the entry is then still in memory.
bool TTodoForm::addEntry(QWidget *parent, const QString &prompt, int priority)
{
    QString desc;
    if (!askDescription(parent, prompt, &desc))
        return false;
    if (desc.isEmpty()) {
        showEmptyDescriptionNotice(parent);
        return false;
    }
    try {
        // The caret line is read after the dialog has closed, so the entry goes to where the caret
        // is at that moment.
        ToDo->AddTodo(desc, host_->caretLine(), priority, false);
    } catch (const TodoFileError &error) {
        reportFileError(parent, error);
    }
    // Runs after a failed write too, and also while this window is hidden, so that the host can
    // update the editor marks.
    RefreshToDoList(-1);
    return true;
}

void TTodoForm::AddClick(int priority)
{
    addEntry(this, QStringLiteral("Enter ToDo description"), priority);
}

bool TTodoForm::addFromMainWindow(int priority)
{
    return addEntry(host_->mainWindow(), QStringLiteral("Enter ToDo element description"), priority);
}

void TTodoForm::EditClick()
{
    // With nothing selected the index is -1, and the command relies on the store answering false
    // for it. The same lookup fails for an unreadable line, so editing does nothing there.
    const int index = selectedIndex();
    TodoEntry e;
    if (!ToDo->entry(index, &e))
        return;
    // The dialog gets a copy, so e keeps the line, priority and done flag as they were read before
    // it opened. They are passed back unchanged with the new description.
    QString desc = e.desc;
    if (!askDescription(this, QStringLiteral("Enter ToDo description"), &desc)) {
        RefreshToDoList(-1);
        return;
    }
    if (desc.isEmpty()) {
        showEmptyDescriptionNotice(this);
        return;
    }
    try {
        ToDo->SetTodo(index, desc, e.line, e.priority, e.done);
    } catch (const TodoFileError &error) {
        reportFileError(this, error);
    }
    RefreshToDoList(-1);
}

void TTodoForm::SetPriorityClick(int priority)
{
    // The index is taken before the question is shown, because opening the box can rebuild the
    // list. The entry itself is read only after the answer, so its description, line and done flag
    // are current when written back.
    const int index = selectedIndex();
    if (index < 0)
        return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Change priority?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ChangePriorityQuestion"));
    // Closing the box with Escape counts as No, the only button that declines.
    if (ask.exec() == QMessageBox::No)
        return;
    TodoEntry e;
    if (!ToDo->entry(index, &e))
        return;
    try {
        ToDo->SetTodo(index, e.desc, e.line, priority, e.done);
    } catch (const TodoFileError &error) {
        reportFileError(this, error);
    }
    RefreshToDoList(-1);
}

void TTodoForm::RemoveClick()
{
    // Works with the index alone and does not read the entry, so a line that cannot be read can be
    // removed as well.
    const int index = selectedIndex();
    if (index < 0)
        return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Warning"),
                    QStringLiteral("Do you wan't to remove ToDo element?\r\rThis operation cant be undone."),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("RemoveQuestion"));
    if (ask.exec() == QMessageBox::No)
        return;
    try {
        ToDo->DeleteTodo(index);
    } catch (const TodoFileError &error) {
        reportFileError(this, error);
    }
    RefreshToDoList(-1);
    // Gives the keyboard back to the list after the question, so that the arrow keys work on at
    // once.
    if (ListView1->isVisible() && ListView1->isEnabled())
        ListView1->setFocus();
}

void TTodoForm::GotoClick()
{
    TodoEntry e;
    if (!ToDo->entry(selectedIndex(), &e))
        return;
    // The caret is placed before the editor gets the focus. Losing the activation makes
    // changeEvent rebuild this list, which does no harm here because e is a copy.
    host_->setCaret(e.line, 1);
    host_->focusEditor();
}

// --- timer, window events -----------------------------------------------

void TTodoForm::updateCommandStates()
{
    // Runs on each selection change, after each rebuild and on each timer tick, so it sticks to
    // cheap property updates and does not touch the store. An unreadable row counts as selected
    // too, which keeps Remove available for it.
    QTreeWidgetItem *row = selectedRow();
    const bool has = row != nullptr;
    actEdit_->setEnabled(has);
    actRemove_->setEnabled(has);
    actGoto_->setEnabled(has);
    setPriorityMenu_->menuAction()->setEnabled(has);
    setPriorityMenu_->setEnabled(has);
    // Adding needs no selection, since the new entry takes its line from the caret.
    actAdd_->setEnabled(true);
    addButton_->setEnabled(true);
    if (has) {
        ListView1->setToolTip(row->data(CheckColumn, FileRole).toString());
        panels_[1]->setText(priorityText(row->data(CheckColumn, PriorityRole).toInt()));
    } else {
        ListView1->setToolTip(QString());
        panels_[1]->clear();
    }
}

void TTodoForm::followTransparency()
{
    // changeEvent makes the window opaque when it becomes active, so there is nothing to do here.
    // For an inactive window the host's setting is polled on each tick, and a change shows without
    // the window being activated.
    if (isActiveWindow())
        return;
    setWindowOpacity(host_->inactiveWindowsTransparent() ? InactiveOpacity : 1.0);
}

void TTodoForm::MenuTimerTimer()
{
    // On the first tick after the window is shown the list is rebuilt once more, when the event
    // loop is running again. Later ticks leave the rows alone and come every 50 ms instead of 51.
    if (firstTick_) {
        firstTick_ = false;
        RefreshToDoList(-1);
        MenuTimer->setInterval(50);
    }
    updateCommandStates();
    followTransparency();
}

void TTodoForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    setWindowOpacity(1.0);
    // The entries may have changed while the window was hidden, when the activation handler below
    // does not refresh it.
    RefreshToDoList(-1);
    // Set again on each show, so every opening gets the extra rebuild in MenuTimerTimer.
    firstTick_ = true;
    MenuTimer->setInterval(51);
    MenuTimer->start();
    update();
}

void TTodoForm::closeEvent(QCloseEvent *event)
{
    // Without this the timer would go on polling for a hidden window. showEvent starts it again
    // when the window is reopened.
    MenuTimer->stop();
    savePlacement();
    QMainWindow::closeEvent(event);
}

void TTodoForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Gaining and losing the activation both arrive as this event type. A hidden window is left
    // out, as showEvent brings it up to date.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        setWindowOpacity(1.0);
    else
        setWindowOpacity(host_->inactiveWindowsTransparent() ? InactiveOpacity : 1.0);
    // Opening or closing a dialog over this window comes through here as well. This is why the
    // commands keep an index and a copy of the entry, not a row.
    RefreshToDoList(-1);
    update();
}

// --- placement ----------------------------------------------------------

void TTodoForm::loadPlacement()
{
    const QSettings settings = programSettings();
    const int left = readPlacementValue(settings, QStringLiteral("1.6/WndLeft"));
    const int top = readPlacementValue(settings, QStringLiteral("1.6/WndTop"));
    const int width = readPlacementValue(settings, QStringLiteral("1.6/WndWidth"));
    const int height = readPlacementValue(settings, QStringLiteral("1.6/WndHeight"));
    // Only 0 counts as missing, so negative positions are kept; they are valid on a screen to the
    // left of or above the main one. A window stored at exactly 0 opens at 32.
    move(left != 0 ? left : 32, top != 0 ? top : 32);
    // Sizes must be positive; otherwise the design size set in the constructor stays. The minimum
    // size still applies, so a stored width of 500 becomes 600.
    resize(width > 0 ? width : this->width(), height > 0 ? height : this->height());
}

void TTodoForm::savePlacement()
{
    QSettings settings = programSettings();
    // x() and y() include the window frame, as move() does, while width() and height() leave it
    // out, as resize() does. Using the matching pairs keeps the window from drifting each time it
    // is saved and loaded.
    settings.setValue(QStringLiteral("1.6/WndLeft"), x());
    settings.setValue(QStringLiteral("1.6/WndTop"), y());
    settings.setValue(QStringLiteral("1.6/WndWidth"), width());
    settings.setValue(QStringLiteral("1.6/WndHeight"), height());
}
