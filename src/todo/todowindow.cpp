#include "todowindow.h"

#include "common/editorhost.h"
#include "todo/todoicons.h"
#include "todo/todolistmodel.h"
#include "todo/todostore.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

const QSize DesignClientSize(631, 443);
const QSize MinimumSize(600, 180);
// setWindowOpacity() takes 0.0 to 1.0, so a level of 200 on a 0 to 255 scale becomes about 0.78.
constexpr double InactiveOpacity = 200.0 / 255.0;

// A priority outside 0 to 2 gives an empty text, which leaves the status panel blank.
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

} // namespace

// The order of the calls matters: buildWidgets() hands the actions and the store to the widgets it
// creates, and updateCommandStates() needs both the actions and the list.
TodoWindow::TodoWindow(TodoStore *store, EditorHost *host, QWidget *parent)
    : QMainWindow(parent, Qt::Tool), m_todoStore(store), m_host(host)
{
    setObjectName(QStringLiteral("TodoWindow"));
    setWindowTitle(QStringLiteral("ToDo List"));
    buildActions();
    buildWidgets();
    setMinimumSize(MinimumSize);
    resize(DesignClientSize);
    // Runs after the default size is set, so that the default cannot overwrite a placement applied
    // here.
    loadPlacement();
    // No selection change has been signalled yet, so the commands that need a row are disabled
    // here by hand.
    updateCommandStates();
}

// Each add and set-priority action carries its priority as data, and one handler per group reads
// it back. Changing a data value therefore changes what the command stores.
void TodoWindow::buildActions()
{
    // The window is the parent of each action and deletes it, so menus and tool bars can share the
    // pointers without owning them.
    auto make = [this](const char *name, const QString &text, const QString &tip, TodoIcons::Tool icon) {
        auto *a = new QAction(TodoIcons::tool(icon), text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        return a;
    };
    const QString tipNormal = QStringLiteral("Dodaj element ToDo (normalny priorytet)");

    m_addAction = make("add", QStringLiteral("Add"), tipNormal, TodoIcons::Tool::Add);
    m_addAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_addAction->setData(1);
    m_addLowAction = make("addLowPriority", QStringLiteral("Low priority"),
                          QStringLiteral("Dodaj element ToDo (niski priorytet)"), TodoIcons::Tool::Add);
    // Replaces the Add icon that make() has just set, so that the menu item shows its priority
    // instead.
    m_addLowAction->setIcon(TodoIcons::priority(0));
    m_addLowAction->setData(0);
    m_addNormalAction =
        make("addNormalPriority", QStringLiteral("Normal priority"), tipNormal, TodoIcons::Tool::Add);
    m_addNormalAction->setIcon(QIcon());
    m_addNormalAction->setData(1);
    // Shown with Ctrl+A like the split button, which handles the key itself.
    m_addNormalAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // With the default window context this action and m_addAction would both claim Ctrl+A. Qt
    // treats such a key as ambiguous and triggers neither of them.
    m_addNormalAction->setShortcutContext(Qt::WidgetShortcut);
    m_addHighAction = make("addHighPriority", QStringLiteral("High priority"),
                           QStringLiteral("Dodaj element ToDo (wysoki priorytet)"), TodoIcons::Tool::Add);
    m_addHighAction->setIcon(TodoIcons::priority(2));
    m_addHighAction->setData(2);
    m_addHighAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // The pointer is captured by value because the loop variable is gone when the action fires.
    // The High action, for example, carries 2 and so calls addWithPriority(2).
    for (QAction *a : {m_addAction, m_addLowAction, m_addNormalAction, m_addHighAction})
        connect(a, &QAction::triggered, this, [this, a] { addWithPriority(a->data().toInt()); });

    m_editAction = make("edit", QStringLiteral("Edit"), QStringLiteral("Edytuj opis elementu ToDo"),
                        TodoIcons::Tool::Edit);
    connect(m_editAction, &QAction::triggered, this, &TodoWindow::editSelected);

    // These three are made without make() because they have no tool icon; Low and High get their
    // priority icons in buildWidgets().
    m_setLowAction = new QAction(QStringLiteral("Low"), this);
    m_setLowAction->setObjectName(QStringLiteral("setLowPriority"));
    m_setLowAction->setToolTip(QStringLiteral("Ustawia niski priorytet"));
    m_setLowAction->setData(0);
    m_setNormalAction = new QAction(QStringLiteral("Normal"), this);
    m_setNormalAction->setObjectName(QStringLiteral("setNormalPriority"));
    m_setNormalAction->setToolTip(QStringLiteral("Ustawia normalny priorytet"));
    m_setNormalAction->setData(1);
    m_setHighAction = new QAction(QStringLiteral("High"), this);
    m_setHighAction->setObjectName(QStringLiteral("setHighPriority"));
    m_setHighAction->setToolTip(QStringLiteral("Ustawia wysoki priorytet"));
    m_setHighAction->setData(2);
    for (QAction *a : {m_setLowAction, m_setNormalAction, m_setHighAction})
        connect(a, &QAction::triggered, this, [this, a] { setSelectedPriority(a->data().toInt()); });

    m_removeAction = make("remove", QStringLiteral("Remove"), QStringLiteral("Usuń element ToDo"),
                          TodoIcons::Tool::Remove);
    m_removeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(m_removeAction, &QAction::triggered, this, &TodoWindow::removeSelected);

    m_refreshAction = make("refresh", QStringLiteral("Refresh"), QStringLiteral("Odświerz listę elementów"),
                           TodoIcons::Tool::Refresh);
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_refreshAction, &QAction::triggered, this, [this] { refreshList(); });

    m_gotoAction =
        make("goTo", QStringLiteral("Goto"),
             QStringLiteral("Idź do miejsca, które wskazuje element listy ToDo"), TodoIcons::Tool::Goto);
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are listed.
    m_gotoAction->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(m_gotoAction, &QAction::triggered, this, &TodoWindow::gotoSelected);

    m_optionsAction = make("options", QStringLiteral("Options"), QStringLiteral("Opcje listy ToDo"),
                           TodoIcons::Tool::Options);
    m_optionsAction->setEnabled(false);

    m_autoPosAction = make("autoPosition", QStringLiteral("Auto-pos"), QString(), TodoIcons::Tool::AutoPos);
    m_autoPosAction->setCheckable(true);
    m_autoPosAction->setChecked(true);
    m_autoPosAction->setEnabled(false);

    // The window's own keys, active while it has the focus.
    addActions({m_addAction, m_addHighAction, m_removeAction, m_refreshAction, m_gotoAction});
}

// Needs the actions from buildActions(). Within it the model must exist before the list, and the
// list must have its model before its selection model is connected.
void TodoWindow::buildWidgets()
{
    m_addMenu = new QMenu(this);
    m_addMenu->setObjectName(QStringLiteral("addMenu"));
    m_addMenu->setToolTipsVisible(true);
    m_addMenu->addActions({m_addLowAction, m_addNormalAction, m_addHighAction});
    // The bold item matches what a click on the button itself does, since m_addAction also adds
    // with priority 1.
    m_addMenu->setDefaultAction(m_addNormalAction);

    m_toolBar = new QToolBar(QStringLiteral("ToDo"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Without this a right click on the bar would open QMainWindow's own popup, from which the bar
    // can be hidden.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_addButton = new QToolButton(m_toolBar);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setDefaultAction(m_addAction);
    m_addButton->setMenu(m_addMenu);
    // Splits the button: the main part triggers m_addAction, the arrow opens the menu with the
    // three priorities.
    m_addButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Set again on the button because a tool button added with addWidget() does not take over the
    // tool bar's style.
    m_addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->addWidget(m_addButton);
    m_toolBar->addAction(m_editAction);
    m_toolBar->addAction(m_removeAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_refreshAction);
    m_toolBar->addAction(m_gotoAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_optionsAction);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The button exists only once the action has been added to the bar, so this has to follow
    // addAction(). The cast gives null when the widget is no tool button, and the font is then
    // left alone.
    if (auto *gotoButton = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_gotoAction))) {
        QFont bold = gotoButton->font();
        bold.setBold(true); // the default command of the list
        gotoButton->setFont(bold);
    }

    m_positionToolBar = new QToolBar(QStringLiteral("Position"), this);
    m_positionToolBar->setObjectName(QStringLiteral("positionToolBar"));
    m_positionToolBar->setMovable(false);
    m_positionToolBar->setFloatable(false);
    m_positionToolBar->setOrientation(Qt::Vertical);
    m_positionToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_positionToolBar->addAction(m_autoPosAction);
    addToolBar(Qt::LeftToolBarArea, m_positionToolBar);

    m_setPriorityMenu = new QMenu(QStringLiteral("Set piority to"), this);
    m_setPriorityMenu->setObjectName(QStringLiteral("setPriorityMenu"));
    m_setPriorityMenu->menuAction()->setToolTip(QStringLiteral("Edycja priorytetu wybranego elementu ToDo"));
    m_setPriorityMenu->setToolTipsVisible(true);
    m_setPriorityMenu->addActions({m_setLowAction, m_setNormalAction, m_setHighAction});
    m_setLowAction->setIcon(TodoIcons::priority(0));
    m_setHighAction->setIcon(TodoIcons::priority(2));

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    m_contextMenu->setToolTipsVisible(true);
    m_contextMenu->addAction(m_addAction);
    m_contextMenu->addActions({m_addLowAction, m_addNormalAction, m_addHighAction});
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_editAction);
    m_contextMenu->addMenu(m_setPriorityMenu);
    m_contextMenu->addAction(m_removeAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_refreshAction);
    m_contextMenu->addAction(m_gotoAction);
    // Shown in bold, and the same command that a double click on a row runs.
    m_contextMenu->setDefaultAction(m_gotoAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_optionsAction);

    m_model = new TodoListModel(m_todoStore, this);
    // File errors signalled by the model do not pass through the catch blocks of the commands, so
    // they are led to the same error box here.
    connect(m_model, &TodoListModel::saveFailed, this,
            [this](const QString &message) { reportFileError(this, message); });
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("todoList"));
    m_list->setModel(m_model);
    // The widths add up to 35 + 330 + 110 + 70 = 545, which leaves 86 of the default 631 pixels
    // for the left tool bar, the frame and a scroll bar. The last section is not stretched, so
    // they hold as given.
    m_list->setColumnWidth(TodoListModel::CheckColumn, 35);
    m_list->setColumnWidth(TodoListModel::DescColumn, 330);
    m_list->setColumnWidth(TodoListModel::FileColumn, 110);
    m_list->setColumnWidth(TodoListModel::LineColumn, 70);
    m_list->header()->setSectionsClickable(false);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    // Lets the view measure one row and use its height for the others, which holds only while the
    // rows are equally high.
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click must jump to the line, not open an editor in the cell; descriptions are
    // changed through the dialog of editSelected().
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setIconSize(QSize(11, 14));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport. Mapping
    // from the list itself would put the menu too high by the header's height.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_contextMenu->popup(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] {
        if (selectedRow().isValid())
            gotoSelected();
    });
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TodoWindow::updateCommandStates);
    setCentralWidget(m_list);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    m_statusPanels[1]->setFixedWidth(100);
    m_statusPanels[1]->setAlignment(Qt::AlignCenter);
    m_statusPanels[2]->setFixedWidth(20);
    // The stretch factor gives the first panel the width that the two fixed panels leave over.
    bar->addWidget(m_statusPanels[0], 1);
    bar->addPermanentWidget(m_statusPanels[1]);
    bar->addPermanentWidget(m_statusPanels[2]);
}

// --- list ---------------------------------------------------------------

void TodoWindow::refreshList()
{
    // Read before the reload, while the old rows still exist. The entry's index is kept and not
    // its row, because the entry may show up in another row afterwards.
    const int keep = selectedIndex();
    m_model->reload(m_host->currentFile());
    const QModelIndex reselect = m_model->indexOfEntry(keep);
    if (reselect.isValid())
        m_list->setCurrentIndex(reselect);
    // Called even when the selection is the same as before, because the selected entry's priority
    // may have changed and the status panel shows it.
    updateCommandStates();
    m_host->todoEntriesChanged();
}

void TodoWindow::showOtherDocument()
{
    // Must come before refreshList(), which would otherwise carry the old index over: with entry 2
    // selected, entry 2 of the new document would end up selected.
    m_list->clearSelection();
    // Qt keeps the current row apart from the selection, so clearing only the selection would
    // leave the keyboard position behind.
    m_list->setCurrentIndex(QModelIndex());
    refreshList();
}

void TodoWindow::showEntryLines()
{
    // Different counts mean that entries came or went, which needs new rows. With equal counts the
    // model only follows the line numbers, and the host is not notified on that path.
    if (m_model->rowCount() != m_todoStore->count())
        refreshList();
    else
        m_model->followLines();
}

void TodoWindow::setStore(TodoStore *store)
{
    // The commands take an index from the model and use it on m_todoStore, so both pointers have
    // to change before anything is refreshed.
    m_todoStore = store;
    m_model->setStore(store);
    showOtherDocument();
}

QModelIndex TodoWindow::selectedRow() const
{
    // A selected row yields one index per column. Single selection keeps them all in the same row,
    // so the first one can stand for it.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

int TodoWindow::selectedIndex() const
{
    // The row number would not do: rows are shown in line order, while the store is addressed by
    // the entry's own index.
    const QModelIndex row = selectedRow();
    return row.isValid() ? row.data(TodoListModel::IndexRole).toInt() : -1;
}

// --- window events ------------------------------------------------------

void TodoWindow::updateCommandStates()
{
    const QModelIndex row = selectedRow();
    const bool has = row.isValid();
    m_editAction->setEnabled(has);
    m_removeAction->setEnabled(has);
    m_gotoAction->setEnabled(has);
    // The menu's action greys the submenu's item in the context menu, and the menu itself is
    // switched along with it.
    m_setPriorityMenu->menuAction()->setEnabled(has);
    m_setPriorityMenu->setEnabled(has);
    // Adding uses the caret line, so it does not depend on a selected row.
    m_addAction->setEnabled(true);
    m_addButton->setEnabled(true);
    if (has) {
        m_list->setToolTip(row.data(TodoListModel::FileRole).toString());
        m_statusPanels[1]->setText(priorityText(row.data(TodoListModel::PriorityRole).toInt()));
    } else {
        m_list->setToolTip(QString());
        m_statusPanels[1]->clear();
    }
}

void TodoWindow::followTransparency()
{
    // A hidden window gets its opacity in showEvent(), and the active one stays opaque whatever
    // the setting is.
    if (!isVisible() || isActiveWindow())
        return;
    setWindowOpacity(m_host->inactiveWindowsTransparent() ? InactiveOpacity : 1.0);
}

void TodoWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window may have been closed while inactive and would otherwise come back translucent.
    setWindowOpacity(1.0);
    refreshList();
    update();
}

void TodoWindow::closeEvent(QCloseEvent *event)
{
    // Placement is stored first, while the window is still open and its geometry is the one the
    // user left.
    savePlacement();
    QMainWindow::closeEvent(event);
}

void TodoWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Other change events, such as a new font or title, need no refresh, and a hidden window gets
    // one when it is shown.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    if (isActiveWindow())
        setWindowOpacity(1.0);
    else
        setWindowOpacity(m_host->inactiveWindowsTransparent() ? InactiveOpacity : 1.0);
    // Runs on losing activation as well as on gaining it, so a dialog opened over this window also
    // causes a rebuild. The selection survives because refreshList() restores it.
    refreshList();
    update();
}
