#pragma once

#include "common/editorhost.h"
#include "dialogs/editorsettings.h"
#include "pagedocument.h"
#include "recentfiles.h"
#include "settingsstore.h"
#include "text/pagefile.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CodeEditor;
class DocumentStatusBar;
class QAction;
class QFrame;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class PreviewHost;
class PreviewPanel;
class PreviewWindow;
class TodoWindow;
class TodoMarks;
class ColourToolButton;
class SearchController;
class AboutDialog;
class ClientFiles;
class ImageGallery;
class LinkWindow;
class FindInFilesWindow;
class DatapackIndex;
class FolderPanel;
class LinkIndex;
class NeighbourhoodMap;
class QDockWidget;
class MultisellWindow;
class PageInspector;
class PageExporter;
class QPrinter;

// The main window: a page document with the code editor that shows it, its
// menus, toolbar and timers, the previews and their refresh cycle, and the
// tool windows. What is read, written and tracked of the page lives in the
// document (pagedocument.h); the window asks the user and reports.
class MainWindow : public QMainWindow, public EditorHost
{
    Q_OBJECT
    friend class MenuTable; // the commands of its entries

public:
    static inline const QString &kUnnamed = PageDocument::kUnnamed; // "unnamed.htm": never saved
    static const QString kAppTitle;                                  // "Tervan Dravik Dev Tools"
    // The option that places a further instance's window after its starter's.
    static inline const QString kPlaceAfterOption = QStringLiteral("--place-after");
    // Documents larger than this (in bytes of the editor's text) are not
    // previewed; a notice takes their place.
    static constexpr qint64 kMaxPreviewBytes = 4 * 1024 * 1024;

    explicit MainWindow(const QStringList &arguments = {}, QWidget *parent = nullptr);
    // clientFolder: the game client named on the command line (--client),
    // used in place of the stored one until the user changes the preview
    // settings.
    MainWindow(const QStringList &arguments, const QString &clientFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The parts of the window, for the tool windows and tests. The document
    // and the editor are those of the current tab.
    PageDocument *document() const { return m_document; }
    CodeEditor *editor() const { return m_editor; }
    PreviewHost *previewHost() const { return m_preview; } // the panel beside the editor
    PreviewWindow *previewWindow() const { return m_previewWindow; }
    // Every browser that shows the page being edited: the panel and both
    // pages of the preview window.
    QList<PreviewHost *> previewHosts() const;
    TodoWindow *todoWindow() const { return m_todoWindow; }
    SearchController *search() const { return m_search; }
    MultisellWindow *multisellWindow() const { return m_multisellWindow; }
    LinkWindow *linkWindow() const { return m_linkWindow; }
    ImageGallery *imageGallery(); // made when first asked for
    FindInFilesWindow *findInFilesWindow() const { return m_findInFiles; }
    FolderPanel *folderPanel() const { return m_folderPanel; }
    DatapackIndex *datapack() const { return m_datapack; }
    NeighbourhoodMap *neighbourhoodMap() const { return m_neighbourhoodMap; }

    // Whether the text changed since the previews last showed it; the
    // refresh timer rebuilds them when it is.
    bool isPreviewOutdated() const { return m_previewOutdated; }
    void setPreviewOutdated(bool outdated) { m_previewOutdated = outdated; }
    bool isPreviewRefreshActive() const;

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QString windowTitleByRule() const;
    bool isExtendedMode() const;
    const RecentFiles &recentFiles() const { return m_recent; }

    // The pages open in the window, a tab each (mainwindow_tabs.cpp). Each
    // keeps its own text, undo, bookmarks, TODO entries and encoding; the
    // preview, the checks and the tool windows follow the current one.
    int pageCount() const { return int(m_openPages.size()); }
    int currentPageIndex() const;
    PageDocument *documentAt(int index) const { return m_openPages.at(index)->document; }
    CodeEditor *editorAt(int index) const { return m_openPages.at(index)->editor; }
    QTabBar *pageTabBar() const { return m_documentTabs; }
    void setCurrentPage(int index);
    // Opens the page in a tab of its own, or shows the tab that has it; the
    // caret goes to line and column (1-based) when line is given. An empty
    // unchanged unnamed page gives its tab to it.
    bool openPageInTab(const QString &path, int line = 0, int column = 0);
    // Closes a tab, asking first when its page has unsaved changes; closing
    // the last one leaves a new page. Answers whether it was closed.
    bool closePage(int index);
    // Asks about every page with unsaved changes; false when the user cancels.
    bool maybeSaveAllPages();

    // The datapack folder open in the folder panel, empty for none
    // (mainwindow_folder.cpp). Find in files searches it, and the links
    // across its pages are followed.
    QString openFolderPath() const { return m_openFolder; }
    bool openFolder(const QString &folder);
    void askAndOpenFolder();

    // Document operations; those that can be refused answer whether the
    // caller may go on.
    void newDocument();
    void open();
    bool openFile(const QString &path);
    void openInNewEditor();
    void newEditor();
    void openRecentFile(const QString &path);
    // Reads the document's file again: in the given encoding, or as its
    // bytes tell when none is given. Asks first when that loses changes.
    bool reloadDocument(const QString &encodingName = QString());
    void reopenWithEncoding();
    void saveWithEncoding();
    void setDocumentLineEnd(DocumentFormat::LineEnd lineEnd);
    // The encoding of new documents and of files with no telling bytes:
    // "utf-8" or a code page name.
    void setTextEncoding(const QString &name);
    QString textEncoding() const;
    void save();
    void saveAs();
    bool saveDocument();
    bool maybeSave();
    void updateTodos();

    // Exports of the document and printing (File > Export, Print). The text
    // is written at once (false after a failure, which was shown); HTML, PDF
    // and print are made by pageExporter(), which reports when it is done.
    bool exportPlainText(const QString &file);
    void exportHtmlDocument(const QString &file);
    void exportPdfDocument(const QString &file);
    void printPreview(QPrinter *target);
    PageExporter *pageExporter();
    QPrinter *printer(); // the printer and page settings of Print and PDF

    // Preview refresh cycle.
    void refreshPreview();
    void showHtml(PreviewHost *browser, const QString &html);

    // Runs at every change of the editor text.
    void handleTextChange();

    // EditorHost
    void replaceSelection(const QString &text) override;
    int lineCount() const override;
    QString lineText(int line) const override;
    int caretLine() const override;
    void setCaret(int line, int column) override;
    void focusEditor() override;
    bool mainWindowVisible() const override;
    QWidget *mainWindow() override { return this; }
    bool keyboardInOtherControl() const override;
    QString currentFile() const override;
    bool inactiveWindowsTransparent() const override;
    void todoEntriesChanged() override;

    // Shows the window below and right of another window whose top left
    // corner is at topLeft, in place of the stored placement, so that neither
    // hides the other; call before the first showing.
    void placeAfter(const QPoint &topLeft) { m_placeAfter = topLeft; }

    // How further instances are started; tests replace it.
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &args)>;
    void setProcessStarter(ProcessStarter starter) { m_startProcess = std::move(starter); }

    // The one value of the editors' settings, applied to every open page.
    const EditorSettings &editorSettings() const { return m_editorSettings; }
    void setEditorSettings(const EditorSettings &settings);

Q_SIGNALS:
    // Another tab became the current one, or the current page was read from
    // or written to another file.
    void currentPageChanged(const QString &file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // A page of the window: its document, the editor that shows it, and the
    // marks of its TODO entries there.
    struct OpenPage {
        PageDocument *document = nullptr;
        CodeEditor *editor = nullptr;
        std::unique_ptr<TodoMarks> todoMarks;
    };

    void buildUi();
    void buildToolbar();
    QWidget *buildEditorPage();
    void connectCommands();
    // Commands of the menu table.
    void askAndExportPlainText();
    void askAndExportHtml();
    void askAndExportPdf();
    void askAndPrint();
    void openPrinterSettings();
    void showTodoList();
    void showFindInFiles();
    // Files that another part of the program wrote (replace in files, its
    // undo): open pages without changes of their own are read again.
    void reloadChangedFiles(const QStringList &files);
    void followInactiveTransparency();
    void insertSnippet(const QString &text);
    QString askExportPath(const QString &title, const QString &filter, const QString &suffix);
    bool startPageJob(const QString &errorTitle);
    QString exportedPageHtml() const;
    void updateTitle();
    void showSourceEditorPage();
    void updateEditActions();
    void scheduleEditActionsUpdate();
    void updateWordWrap();
    void openCommandLineFile();
    QStringList furtherInstanceArguments() const;
    void moveAfterOtherWindow();
    void onFirstShow();
    void onActivated();
    void releaseToolWindows();

    void buildFolderPanel();

    // Tabs (mainwindow_tabs.cpp).
    CodeEditor *createEditor();
    OpenPage &addPage(CodeEditor *editor);
    void connectPage(OpenPage &page);
    int pageIndexOf(const QString &file) const;
    int pageIndexOf(const CodeEditor *editor) const;
    CodeEditor *editorOfTab(int tab) const;
    int tabOf(const CodeEditor *editor) const;
    void updatePageTab(const CodeEditor *editor);
    void removePage(int index);
    void cyclePage(int step);
    OpenPage &currentPage() const;

    // Tool windows and the keyboard (mainwindow_windows.cpp).
    void attachToolWindows();
    void shareShortcutsWithPreview();
    void keepEditingKeysInEditors();
    bool isEditingKey(const QKeySequence &key) const;
    // This program's active window is the main window or the preview window:
    // only then may a refresh give the keyboard back to the editor.
    bool keyboardIsWithEditorWindows() const;

    // Editing commands.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void gotoBookmark(int n);
    void toggleBookmark(int n);
    void setLowestFreeBookmark();
    void updatePreviewPanelVisibility();
    void insertColour();
    void openEditorSettings();
    void openPreviewSettings();

    // Recent files.
    void reloadRecentFiles();
    void addRecentFile(const QString &path);
    void rebuildRecentMenu();

    // Settings.
    void buildEncodingMenu();
    void buildDocumentStatus();
    DocumentFormat newDocumentFormat() const;
    void loadDocument(const QString &path, const PageFile::Content &decoded);
    bool confirmDiscardingChanges(const QString &question);
    bool confirmOverwritingDiskChange();
    // Asks question (with %1 for the document's file) about the file on disk; "No"
    // is the default answer.
    bool askAboutDiskChange(const QString &objectName, const QString &question);
    void checkDiskChange();
    void updateDocumentStatus();
    QString askEncoding(const QString &title);
    void restoreSettings();
    bool saveSettings();
    // Puts the preview settings to work: the client (for the previews, the
    // checks, the completion and the gallery), the client textures folder
    // and the system-string table for the pages, the refresh timer's delay;
    // a table that cannot be read is reported when reportErrors says so.
    void applyPreviewSettings(const SettingsStore::PreviewSettings &settings, bool reportErrors);
    // Applies and keeps preview settings the user chose.
    void changePreviewSettings(const SettingsStore::PreviewSettings &settings);

    bool writeDocument(const QString &path);
    QString askOpenPath();
    QString askSavePath();
    void reportOpenError(const QString &path, const QString &reason);
    void reportSettingsError(const QString &error);

    // The document's TODO entries: its reports, and the marks that follow them.
    void showTodoFileError(const QString &text);
    void showTodoSaveError(const QString &message);
    void showOtherDocumentsTodos();

    PageDocument *m_document = nullptr;
    bool m_previewOutdated = false;
    bool m_refocusEditor = false;
    TodoWindow *m_todoWindow = nullptr;
    MultisellWindow *m_multisellWindow = nullptr;
    LinkWindow *m_linkWindow = nullptr;
    ImageGallery *m_imageGallery = nullptr;
    FindInFilesWindow *m_findInFiles = nullptr;
    QString m_openFolder;
    DatapackIndex *m_datapack = nullptr;
    std::shared_ptr<const LinkIndex> m_links; // the index the inspector shows
    FolderPanel *m_folderPanel = nullptr;
    QDockWidget *m_folderDock = nullptr;
    NeighbourhoodMap *m_neighbourhoodMap = nullptr;
    ColourToolButton *m_colourButton = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
    SearchController *m_search = nullptr; // find and replace in m_editor
    EditorSettings m_editorSettings; // given to every editor

    CodeEditor *m_editor = nullptr;
    PreviewWindow *m_previewWindow = nullptr; // the separate preview window
    PreviewHost *m_preview = nullptr;
    QTimer *m_previewRefreshTimer = nullptr;
    bool m_editActionsUpdatePending = false;
    QTimer *m_commandLineTimer = nullptr;

    QHash<QString, QAction *> m_actions;
    QStringList m_arguments;
    QString m_clientFolderOverride;
    QString m_clientFolder; // of m_client
    std::shared_ptr<const ClientFiles> m_client;
    RecentFiles m_recent;
    bool m_startupDone = false;
    bool m_firstShowDone = false;
    bool m_newDocumentsInUtf8 = false; // else in the code page
    QString m_saveAsFrom; // the file that Save As starts from
    std::optional<QPoint> m_placeAfter;
    bool m_checkingDiskChange = false;
    DocumentStatusBar *m_documentStatus = nullptr;
    bool m_settingsErrorShown = false;
    std::vector<std::unique_ptr<OpenPage>> m_openPages;
    QTabBar *m_documentTabs = nullptr;
    QStackedWidget *m_editorStack = nullptr;
    bool m_pluginAutoLoading = false;
    ProcessStarter m_startProcess;
    PageExporter *m_exporter = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QString m_exportErrorTitle;

    QToolBar *m_toolBar = nullptr;
    QTabBar *m_pageTabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    PreviewPanel *m_previewPanel = nullptr;
    QFrame *m_previewDivider = nullptr;
    QMenu *m_editorContextMenu = nullptr;
    PageInspector *m_pageInspector = nullptr; // checks, actions list and completion of the page
};
