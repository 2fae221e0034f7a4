#pragma once

#include <QMainWindow>

class EditorHost;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQIRAToDo;
class TodoFileError;

// The "ToDo List" tool window: lists the TODO entries of the open document and
// adds, edits, reprioritises, removes and jumps to them. It is created hidden
// once and lives until the program ends; closing it hides it and stores its
// placement.
//
// Every change goes through the store; a side file that cannot be written is
// reported in an error box and the change stays in memory. After each
// rebuild of the list the host is told (EditorHost::todoEntriesChanged) so
// that the editor marks follow.
class TTodoForm : public QMainWindow
{
    Q_OBJECT

public:
    // Hidden per-row values of the list.
    enum RowRole {
        FileRole = Qt::UserRole, // the document's full path (CurrentFile)
        IndexRole,               // the entry's index in the store
        PriorityRole,            // 0, 1, 2; -1 for a stored line that cannot be read
    };

    TTodoForm(TQIRAToDo *store, EditorHost *host, QWidget *parent = nullptr);

    // Rebuilds the list from the store and has the host update the editor
    // marks. ed_index has no effect (callers pass -1). The selected entry
    // stays selected when it still exists.
    void RefreshToDoList(int ed_index = -1);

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
    void AddClick(int priority);
    void EditClick();
    void SetPriorityClick(int priority);
    void RemoveClick();
    void GotoClick();
    void MenuTimerTimer();
    void ListView1ItemChanged(QTreeWidgetItem *item, int column);
    void updateCommandStates();
    void followTransparency();

    int selectedIndex() const; // the selected row's entry index, -1 without one
    QTreeWidgetItem *selectedRow() const;
    bool askDescription(QWidget *parent, const QString &prompt, QString *text);
    void showEmptyDescriptionNotice(QWidget *parent);
    void reportFileError(QWidget *parent, const TodoFileError &error);
    void styleRow(QTreeWidgetItem *item);
    bool addEntry(QWidget *parent, const QString &prompt, int priority);

    void loadPlacement();
    void savePlacement();

    TQIRAToDo *ToDo;
    EditorHost *host_;
    bool filling_ = false;
    bool firstTick_ = false;

    QTreeWidget *ListView1 = nullptr;
    QToolBar *TBToolbar1 = nullptr;
    QToolBar *TBToolbar2 = nullptr;
    QToolButton *addButton_ = nullptr;
    QMenu *TBPopupMenu1 = nullptr;
    QMenu *addMenu_ = nullptr;
    QMenu *setPriorityMenu_ = nullptr;
    QTimer *MenuTimer = nullptr;
    QLabel *panels_[3] = {};

    QAction *actAdd_ = nullptr;
    QAction *actAddLow_ = nullptr;
    QAction *actAddNormal_ = nullptr;
    QAction *actAddHigh_ = nullptr;
    QAction *actEdit_ = nullptr;
    QAction *actSetLow_ = nullptr;
    QAction *actSetNormal_ = nullptr;
    QAction *actSetHigh_ = nullptr;
    QAction *actRemove_ = nullptr;
    QAction *actRefresh_ = nullptr;
    QAction *actGoto_ = nullptr;
    QAction *actOptions_ = nullptr;
    QAction *actAutoPos_ = nullptr;
};
