#pragma once

#include <QMainWindow>

class EditorHost;
class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QToolBar;
class QToolButton;
class QTreeView;
class TodoListModel;
class TodoStore;

// The "ToDo List" tool window: lists the TODO entries of the open document and
// adds, edits, reprioritises, removes and jumps to them. It is created hidden
// once and lives until the program ends; closing it hides it and stores its
// placement. The list shows a TodoListModel over the store.
//
// Every change goes through the store; a side file that cannot be written is
// reported in an error box and the change stays in memory. After each
// rebuild of the list the host is told (EditorHost::todoEntriesChanged) so
// that the editor marks follow.
class TodoWindow : public QMainWindow
{
    Q_OBJECT

public:
    TodoWindow(TodoStore *store, EditorHost *host, QWidget *parent = nullptr);

    // Rebuilds the list from the store and has the host update the editor
    // marks. The selected entry stays selected when it still exists.
    void refreshList();
    // The host started or opened another document: the list shows its
    // entries with no row selected, and the editor marks follow.
    void showOtherDocument();
    // The entries moved with edits of the text: each row shows its entry's
    // line now, in line order, and the selection stays.
    void showEntryLines();
    // The host shows another of its documents: the list shows that one's
    // entries, as showOtherDocument() does.
    void setStore(TodoStore *store);
    // The host's "inactive windows transparent" changed: an inactive list
    // follows it at once.
    void followTransparency();

    // The main window's "Add ToDo here": asks for a description over the main
    // window and adds an entry with the given priority at the caret line,
    // also while this window is hidden. Answers whether an entry was added.
    bool addFromMainWindow(int priority);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void buildWidgets();
    void addWithPriority(int priority);
    void editSelected();
    void setSelectedPriority(int priority);
    void removeSelected();
    void gotoSelected();
    void updateCommandStates();

    int selectedIndex() const;       // the selected row's entry index, -1 without one
    QModelIndex selectedRow() const; // invalid without one
    bool askDescription(QWidget *parent, const QString &prompt, QString *text);
    void showEmptyDescriptionNotice(QWidget *parent);
    void reportFileError(QWidget *parent, const QString &message);
    bool addEntry(QWidget *parent, const QString &prompt, int priority);

    void loadPlacement();
    void savePlacement();

    TodoStore *m_todoStore;
    EditorHost *m_host;

    TodoListModel *m_model = nullptr;
    QTreeView *m_list = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_positionToolBar = nullptr;
    QToolButton *m_addButton = nullptr;
    QMenu *m_contextMenu = nullptr;
    QMenu *m_addMenu = nullptr;
    QMenu *m_setPriorityMenu = nullptr;
    QLabel *m_statusPanels[3] = {};

    QAction *m_addAction = nullptr;
    QAction *m_addLowAction = nullptr;
    QAction *m_addNormalAction = nullptr;
    QAction *m_addHighAction = nullptr;
    QAction *m_editAction = nullptr;
    QAction *m_setLowAction = nullptr;
    QAction *m_setNormalAction = nullptr;
    QAction *m_setHighAction = nullptr;
    QAction *m_removeAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_gotoAction = nullptr;
    QAction *m_optionsAction = nullptr;
    QAction *m_autoPosAction = nullptr;
};
