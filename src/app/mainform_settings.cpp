// The stored settings of the main window: read once at the first showing
// (when the stored group carries the expected version), written at an
// accepted close and when the editor settings are confirmed.
#include "mainform.h"
#include "settingsstore.h"
#include "text/codepage.h"

#include <QAction>
#include <QScreen>

namespace {

// The check items whose state survives from run to run.
const char *const kStoredChecks[] = {
    "Windowplacement1",
    "Wordwrap1",
    "Inactivepreviewtransparent1",
    "Showprewiewwindowatstartup1",
    "ShowNPCChatpreviewinSourceEditor1",
    "Enableplugins1",
};

QString checkedProperty(const char *name)
{
    return QString::fromLatin1(name) + QStringLiteral(".Checked");
}

} // namespace

void TMainForm::restoreSettings()
{
    if (!SettingsStore::versionMatches())
        return;
    if (const auto placement = SettingsStore::readPlacement()) {
        setGeometry(placement->geometry);
        if (placement->maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    for (const char *name : kStoredChecks) {
        if (const auto checked = SettingsStore::readProperty(checkedProperty(name)))
            action(QString::fromLatin1(name))->setChecked(*checked);
    }
    if (const auto autoLoading = SettingsStore::readProperty(QStringLiteral("LMDPluginManager1.AutoLoading")))
        m_pluginAutoLoading = *autoLoading;
    if (const auto codePage = SettingsStore::readText(QStringLiteral("TextEncoding")))
        setCodePage(*codePage);
    // The panel comes up as it was left.
    ShowNPCChatpreviewinSourceEditor1Click();
}

bool TMainForm::saveSettings()
{
    SettingsStore::Placement placement;
    placement.geometry = isMaximized() ? normalGeometry() : geometry();
    placement.maximized = isMaximized();
    QList<std::pair<QString, QVariant>> props;
    for (const char *name : kStoredChecks)
        props.append({checkedProperty(name), action(QString::fromLatin1(name))->isChecked()});
    props.append({QStringLiteral("LMDPluginManager1.AutoLoading"), m_pluginAutoLoading});
    props.append({QStringLiteral("TextEncoding"), CodePage::current()});
    QString error;
    if (SettingsStore::writeGroup(placement, props, &error))
        return true;
    reportSettingsError(error);
    return false;
}
