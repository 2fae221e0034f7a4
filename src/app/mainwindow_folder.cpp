// The datapack folder open beside the pages: its tree in the folder panel,
// its link index for "Pages that lead here" and the neighbourhood map, the
// folder that Find in files searches.
#include "mainwindow.h"
#include "pageinspector.h"
#include "tools/datapack/datapackindex.h"
#include "tools/datapack/folderpanel.h"
#include "tools/datapack/neighbourhoodmap.h"
#include "tools/findinfiles/findinfileswindow.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>

// Needs m_pageInspector to exist already: the index takes its texture catalogue from it, and the
// map becomes a tab of its panel.
void MainWindow::buildFolderPanel()
{
    m_datapack = new DatapackIndex(this);
    m_datapack->setTextures(m_pageInspector->textureCatalog()); // counts as the findings panel does
    m_folderPanel = new FolderPanel(this);
    m_folderPanel->setDatapack(m_datapack);
    m_folderDock = new QDockWidget(QStringLiteral("Folder"), this);
    m_folderDock->setObjectName(QStringLiteral("folderDock"));
    // Without DockWidgetFloatable the dock can be closed or moved to another side but not torn off
    // as a window of its own.
    m_folderDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_folderDock->setWidget(m_folderPanel);
    addDockWidget(Qt::LeftDockWidgetArea, m_folderDock);
    // Stays hidden until openFolder() has a folder to show in it.
    m_folderDock->hide();

    m_neighbourhoodMap = new NeighbourhoodMap(m_pageInspector->panel());
    m_neighbourhoodMap->setObjectName(QStringLiteral("neighbourhoodMap"));
    m_neighbourhoodMap->setDatapack(m_datapack);
    m_pageInspector->panel()->addTab(m_neighbourhoodMap, QStringLiteral("Map"));

    const auto open = [this](const QString &page) { openPageInTab(page); };
    connect(m_folderPanel, &FolderPanel::pageActivated, this, open);
    connect(m_neighbourhoodMap, &NeighbourhoodMap::pageActivated, this, open);
    // The inspector keeps a plain pointer: the window holds the index it shows.
    connect(m_datapack, &DatapackIndex::indexReady, this, [this] {
        m_links = m_datapack->links();
        m_pageInspector->setLinkIndex(m_links.get());
        // Set before the call so that the refresh counts the page as stale although its text has
        // not changed: what changed is the index around it.
        m_previewOutdated = true;
        refreshPreview();
    });
    connect(this, &MainWindow::currentPageChanged, this, [this](const QString &file) {
        m_folderPanel->setCurrentPage(file);
        m_neighbourhoodMap->setCurrentPage(file);
    });
}

// Returns false, with everything left as it was, when the path does not exist or names a file. On
// success the index is filled later: indexReady brings the new links.
bool MainWindow::openFolder(const QString &givenFolder)
{
    const QFileInfo info(givenFolder);
    if (!info.isDir()) {
        QMessageBox::critical(this, QStringLiteral("Open folder"),
                              QStringLiteral("\"%1\" is not a folder.").arg(givenFolder));
        return false;
    }
    // Kept absolute, so a relative path given at the start still names the same folder if the
    // working directory changes.
    m_openFolder = info.absoluteFilePath();
    // The inspector lets go of the index before m_links drops it; the other way round it would be
    // left with a pointer to an index that may be gone.
    m_pageInspector->setLinkIndex(nullptr);
    m_links.reset();
    m_datapack->openFolder(m_openFolder);
    m_findInFiles->setFolder(m_openFolder);
    // fileName() is empty for a root such as "/" or a path ending in a slash; the title is then
    // the whole path.
    m_folderDock->setWindowTitle(info.fileName().isEmpty() ? m_openFolder : info.fileName());
    m_folderDock->show();
    // currentPageChanged is not emitted by opening a folder, so both views are told the page here.
    m_folderPanel->setCurrentPage(m_document->file());
    m_neighbourhoodMap->setCurrentPage(m_document->file());
    return true;
}

void MainWindow::askAndOpenFolder()
{
    // Starts at the open folder, else beside the current page's file; an unnamed page gives an
    // empty string, which leaves the choice to the dialog.
    const QString start = !m_openFolder.isEmpty()          ? m_openFolder
                          : m_document->isUnnamed() ? QString()
                                                    : QFileInfo(m_document->file()).absolutePath();
    QFileDialog dialog(this, QStringLiteral("Open folder..."), start);
    dialog.setObjectName(QStringLiteral("openFolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openFolder(dialog.selectedFiles().first());
}
