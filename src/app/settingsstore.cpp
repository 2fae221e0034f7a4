#include "settingsstore.h"

#include <QSettings>
#include <algorithm>
#include <memory>

namespace {

const QString kRecentGroup = QStringLiteral("TMainForm.JvMRUManager1");

// A fresh object for every use: QSettings keeps the first error it met, and
// a settings file that could not be written once may be writable again.
std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
}

std::optional<int> readInt(QSettings &s, const QString &key)
{
    if (!s.contains(key))
        return std::nullopt;
    bool ok = false;
    const int value = s.value(key).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool syncOk(QSettings &s, QString *error)
{
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    if (error) {
        *error = s.status() == QSettings::AccessError
                     ? QStringLiteral("The settings file %1 cannot be written.").arg(s.fileName())
                     : QStringLiteral("The settings file %1 is damaged.").arg(s.fileName());
    }
    return false;
}

} // namespace

QString SettingsStore::groupPath()
{
    return QStringLiteral("1.6/Group MainForm/");
}

std::optional<bool> SettingsStore::parseBool(const QString &word)
{
    const QString w = word.trimmed().toUpper();
    static const QStringList yes{"TRUE", "YES", "Y", "T", "TAK", "1"};
    static const QStringList no{"FALSE", "NO", "N", "NIE", "0"};
    if (yes.contains(w))
        return true;
    if (no.contains(w))
        return false;
    return std::nullopt;
}

bool SettingsStore::versionMatches()
{
    const auto store = openStore();
    QSettings &s = *store;
    s.sync();
    return readInt(s, groupPath() + QStringLiteral("FormVersion")) == kFormVersion;
}

std::optional<bool> SettingsStore::readProperty(const QString &name)
{
    const auto store = openStore();
    QSettings &s = *store;
    const QString key = groupPath() + QStringLiteral("Props/") + name;
    if (!s.contains(key))
        return std::nullopt;
    return parseBool(s.value(key).toString());
}

std::optional<QString> SettingsStore::readText(const QString &name)
{
    const auto store = openStore();
    QSettings &s = *store;
    const QString key = groupPath() + QStringLiteral("Props/") + name;
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key).toString();
}

std::optional<SettingsStore::Placement> SettingsStore::readPlacement()
{
    const auto store = openStore();
    QSettings &s = *store;
    const QString g = groupPath();
    const auto left = readInt(s, g + "Left"), top = readInt(s, g + "Top");
    const auto width = readInt(s, g + "Width"), height = readInt(s, g + "Height");
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    Placement p;
    p.geometry = QRect(*left, *top, *width, *height);
    p.maximized = parseBool(s.value(g + "Maximized").toString()).value_or(false);
    return p;
}

bool SettingsStore::writeGroup(const Placement &placement, const QList<std::pair<QString, QVariant>> &props,
                               QString *error)
{
    const auto store = openStore();
    QSettings &s = *store;
    const QString g = groupPath();
    s.setValue(g + "FormVersion", kFormVersion);
    s.setValue(g + "Left", placement.geometry.left());
    s.setValue(g + "Top", placement.geometry.top());
    s.setValue(g + "Width", placement.geometry.width());
    s.setValue(g + "Height", placement.geometry.height());
    s.setValue(g + "Maximized", placement.maximized);
    for (const auto &[name, value] : props)
        s.setValue(g + "Props/" + name, value);
    return syncOk(s, error);
}

namespace {
const QString kPreviewGroup = QStringLiteral("1.6/Preview/");
} // namespace

SettingsStore::PreviewSettings SettingsStore::readPreviewSettings()
{
    const auto store = openStore();
    QSettings &s = *store;
    PreviewSettings settings;
    settings.clientFolder = s.value(kPreviewGroup + "ClientFolder").toString();
    settings.clientTexturesFolder = s.value(kPreviewGroup + "ClientTexturesFolder").toString();
    settings.systemStringTable = s.value(kPreviewGroup + "SystemStringTable").toString();
    if (const auto delay = readInt(s, kPreviewGroup + "RefreshDelay"))
        settings.refreshDelayMs = std::clamp(*delay, kMinPreviewDelayMs, kMaxPreviewDelayMs);
    return settings;
}

bool SettingsStore::writePreviewSettings(const PreviewSettings &settings, QString *error)
{
    const auto store = openStore();
    QSettings &s = *store;
    s.setValue(kPreviewGroup + "ClientFolder", settings.clientFolder);
    s.setValue(kPreviewGroup + "ClientTexturesFolder", settings.clientTexturesFolder);
    s.setValue(kPreviewGroup + "SystemStringTable", settings.systemStringTable);
    s.setValue(kPreviewGroup + "RefreshDelay",
               std::clamp(settings.refreshDelayMs, kMinPreviewDelayMs, kMaxPreviewDelayMs));
    return syncOk(s, error);
}

QStringList SettingsStore::readRecentFiles()
{
    const auto store = openStore();
    QSettings &s = *store;
    s.sync();
    s.beginGroup(groupPath() + kRecentGroup);
    const int count = qBound(0, s.value(QStringLiteral("Count")).toInt(), 1000);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = s.value(QStringLiteral("Item%1").arg(i)).toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    s.endGroup();
    return paths;
}

bool SettingsStore::writeRecentFiles(const QStringList &paths, QString *error)
{
    const auto store = openStore();
    QSettings &s = *store;
    s.sync(); // another instance may have written meanwhile
    s.remove(groupPath() + kRecentGroup);
    s.beginGroup(groupPath() + kRecentGroup);
    s.setValue(QStringLiteral("Count"), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        s.setValue(QStringLiteral("Item%1").arg(i), paths[i]);
    s.endGroup();
    return syncOk(s, error);
}
