// The stored settings of the main window: read once at the first showing
// (when the stored group carries the expected version), written at an
// accepted close and when the editor settings are confirmed.
#include "client/clientfiles.h"
#include "mainwindow.h"
#include "menutable.h"
#include "pageinspector.h"
#include "preview/previewoptions.h"
#include "settingsstore.h"
#include "text/codepage.h"
#include "tools/datapack/datapackindex.h"
#include "tools/imagegallery.h"

#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace {

// The stored property of a check item whose state survives from run to run
// (the names that earlier versions wrote).
QString checkedProperty(const MenuTable::Entry &check)
{
    return QString::fromLatin1(check.storedName) + QStringLiteral(".Checked");
}

} // namespace

void MainWindow::restoreSettings()
{
    if (!SettingsStore::versionMatches())
        return;
    if (const auto placement = SettingsStore::readPlacement()) {
        setGeometry(placement->geometry);
        if (placement->maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    for (const MenuTable::Entry &check : MenuTable::entries()) {
        if (!check.storedName)
            continue;
        if (const auto checked = SettingsStore::readProperty(checkedProperty(check)))
            action(QString::fromLatin1(check.name))->setChecked(*checked);
    }
    if (const auto autoLoading = SettingsStore::readProperty(QStringLiteral("LMDPluginManager1.AutoLoading")))
        m_pluginAutoLoading = *autoLoading;
    if (const auto codePage = SettingsStore::readText(QStringLiteral("TextEncoding")))
        setTextEncoding(*codePage);
    // The panel comes up as it was left.
    updatePreviewPanelVisibility();
}

bool MainWindow::saveSettings()
{
    SettingsStore::Placement placement;
    placement.geometry = isMaximized() ? normalGeometry() : geometry();
    placement.maximized = isMaximized();
    QList<std::pair<QString, QVariant>> props;
    for (const MenuTable::Entry &check : MenuTable::entries()) {
        if (check.storedName)
            props.append({checkedProperty(check), action(QString::fromLatin1(check.name))->isChecked()});
    }
    props.append({QStringLiteral("LMDPluginManager1.AutoLoading"), m_pluginAutoLoading});
    props.append({QStringLiteral("TextEncoding"), textEncoding()});
    QString error;
    if (SettingsStore::writeGroup(placement, props, &error))
        return true;
    reportSettingsError(error);
    return false;
}

void MainWindow::applyPreviewSettings(const SettingsStore::PreviewSettings &settings, bool reportErrors)
{
    // The client is read in place and lazily: naming it costs nothing until
    // a page asks for a texture.
    const QString clientFolder =
        m_clientFolderOverride.isEmpty() ? settings.clientFolder : m_clientFolderOverride;
    if (!m_client || clientFolder != m_clientFolder) {
        m_clientFolder = clientFolder;
        m_client = clientFolder.isEmpty() ? nullptr : std::make_shared<const ClientFiles>(clientFolder);
    }
    PreviewOptions::setClient(m_client);
    m_pageInspector->setClient(m_client);
    if (m_imageGallery)
        m_imageGallery->setClient(m_client);
    PreviewOptions::setClientTexturesFolder(settings.clientTexturesFolder);
    m_pageInspector->setClientTexturesFolder(settings.clientTexturesFolder);
    QString error;
    if (!PreviewOptions::setSystemStringTable(settings.systemStringTable, &error) && reportErrors)
        QMessageBox::warning(this, QStringLiteral("Preview settings"),
                             QStringLiteral("The system-string table %1 cannot be read: %2")
                                 .arg(settings.systemStringTable, error));
    m_previewRefreshTimer->setInterval(settings.refreshDelayMs);
    if (m_datapack)
        m_datapack->setTextures(m_pageInspector->textureCatalog());
}
