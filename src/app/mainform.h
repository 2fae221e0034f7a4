#pragma once

#include "common/editorhost.h"
#include "dialogs/editoropt.h"
#include "recentfiles.h"
#include "todo/orgsource.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CodeEditor;
class QAction;
class QFrame;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class PreviewHost;
class PreviewPanel;
class TPrevCForm;
class TQIRAToDo;
class TTodoForm;
class TodoMarks;
class ColourButton;
class SearchController;
class TAboutForm;
class TImgForm;
class TLinkForm;
class TMultisellForm;

// The main window: the code editor with its menus, toolbar and timers, the
// document state (file, text, modified flag, TODO snapshot) and the preview
// refresh cycle.
class TMainForm : public QMainWindow, public EditorHost
{
    Q_OBJECT

public:
    static const QString kUnnamed;  // "unnamed.htm": never saved
    static const QString kAppTitle; // "Tervan Dravik Dev Tools"
    // Documents larger than this (in bytes of the editor's text) are not
    // previewed; a notice takes their place.
    static constexpr qint64 kMaxPreviewBytes = 4 * 1024 * 1024;

    explicit TMainForm(const QStringList &arguments = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Document state.
    QString CurrentFile = kUnnamed;
    bool PreviewOutdated = false;
    bool RefocusEditor = false;
    ::OrgSource OrgSource;
    TQIRAToDo *ToDo = nullptr;
    TTodoForm *TodoForm = nullptr;
    TMultisellForm *MultisellForm = nullptr;
    TLinkForm *LinkForm = nullptr;
    TImgForm *ImgForm = nullptr;
    ColourButton *JvOfficeColorButton1 = nullptr;
    TAboutForm *AboutForm = nullptr;
    SearchController *Search = nullptr; // find and replace in SynEdit1
    ::EditorOpt EditorOpt;              // the editor's settings while they are edited

    CodeEditor *SynEdit1 = nullptr;
    TPrevCForm *PrevCForm = nullptr; // the separate preview window
    PreviewHost *WebBrowser1 = nullptr;
    QTimer *PreviewRefresh = nullptr;
    QTimer *MenuTimer = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *ParamTimer = nullptr;

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QString windowTitleByRule() const;
    bool IsExtendedMode() const;
    const RecentFiles &recentFiles() const { return m_recent; }

    // Document operations; those that can be refused answer whether the
    // caller may go on.
    void New1Click();
    void Open1Click();
    bool _ProcOpenFile(const QString &FN);
    void Openinnewwindow1Click();
    void Newinneweditor1Click();
    void JvMRUManager1Click(const QString &path);
    void Save1Click();
    void Saveas1Click();
    bool SaveTheFile();
    bool CheckIfFileModified();
    void UpdateTodos();

    // Preview refresh cycle.
    void PreviewRefreshTimer();
    void SetHtml(PreviewHost *wb, const QString &Html);

    // Runs at every change of the editor text.
    void SynEdit1Change();

    // EditorHost
    void replaceSelection(const QString &text) override;
    int lineCount() const override;
    QString lineText(int line) const override;
    int caretLine() const override;
    void setCaret(int line, int column) override;
    void focusEditor() override;
    bool mainWindowVisible() const override;
    QWidget *mainWindow() override { return this; }
    QString currentFile() const override { return CurrentFile; }
    bool inactiveWindowsTransparent() const override;
    void todoEntriesChanged() override;

    // How further instances are started; tests replace it.
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &args)>;
    void setProcessStarter(ProcessStarter starter) { m_startProcess = std::move(starter); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void buildUi();
    void buildToolbar();
    QWidget *buildEditorPage();
    void connectCommands();
    void updateTitle();
    void showSourceEditorPage();
    void MenuTimerTimer();
    void Timer1Timer();
    void ParamTimerTimer();
    void FormShow();
    void FormActivate();
    void FormDestroy();

    // Editing commands.
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void Selectall1Click();
    void Wordwrap1Click();
    void gotoBookmark(int n);
    void toggleBookmark(int n);
    void setLowestFreeBookmark();
    void ShowNPCChatpreviewinSourceEditor1Click();
    void JvOfficeColorButton1Click();
    void Openpreferences1Click();

    // Recent files.
    void reloadRecentFiles();
    void addRecentFile(const QString &path);
    void rebuildRecentMenu();

    // Settings.
    void setCodePage(const QString &name);
    void buildEncodingMenu();
    void restoreSettings();
    bool saveSettings();

    bool writeDocument(const QString &path);
    QString askOpenPath();
    QString askSavePath();
    void reportOpenError(const QString &path, const QString &reason);
    void reportSettingsError(const QString &error);

    // The TODO store of the document and its line snapshot.
    void clearTodos();
    void openTodos(const QString &sideFile);
    bool saveTodos(const QString &sideFile);
    void resetTodoSnapshot();
    void saveTodosAtShutdown();
    void recordEdit(int position, int modificationType, int linesAdded);
    void reportTodoError(const QString &message);

    QHash<QString, QAction *> m_actions;
    QStringList m_arguments;
    RecentFiles m_recent;
    bool m_startupDone = false;
    bool m_firstShowDone = false;
    bool m_saveAsUtf8 = false; // the user chose UTF-8 for this document
    bool m_settingsErrorShown = false;
    bool m_todoErrorShown = false;
    std::optional<LineChange> m_pendingEdit; // edits since the last line tracking
    bool m_unreportedChange = false;         // textChanged() without its edit notification
    std::unique_ptr<TodoMarks> m_todoMarks;
    bool m_pluginAutoLoading = false;
    ProcessStarter m_startProcess;

    QToolBar *JvToolBar1 = nullptr;
    QTabBar *JvTabBar1 = nullptr;
    QStackedWidget *JvPageList1 = nullptr;
    PreviewPanel *Panel1 = nullptr;
    QFrame *JvBevel2 = nullptr;
    QMenu *JvEditorPopup = nullptr;
};
