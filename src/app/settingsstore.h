#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

// The main window's stored settings: QSettings of organisation "Quenfield",
// application "DRAVIK Dev Tools", everything under "1.6". The main window's
// group "Group MainForm" holds "FormVersion" (964), the window placement and
// the stored properties under "Props/"; the recent-files list lies in the same
// group under "TMainForm.JvMRUManager1".
class SettingsStore
{
public:
    static constexpr int kFormVersion = 964;
    static QString groupPath(); // "1.6/Group MainForm/"

    struct Placement {
        QRect geometry;
        bool maximized = false;
    };

    // True when the group exists and carries FormVersion 964.
    static bool versionMatches();

    // Stored values, each read alone: a missing value, or one that cannot be
    // converted, gives nothing, and the caller keeps its current state.
    static std::optional<bool> readProperty(const QString &name);
    static std::optional<QString> readText(const QString &name);
    static std::optional<Placement> readPlacement();

    // Writes the whole group (version, placement, properties). Answers false
    // with *error set when the settings file could not be written.
    static bool writeGroup(const Placement &placement, const QList<std::pair<QString, QVariant>> &props,
                           QString *error = nullptr);

    // How pages are previewed, under "1.6/Preview/": the folder of the
    // user's game client ("ClientFolder"), the folder of textures extracted
    // from it ("ClientTexturesFolder"), the table of the client's system
    // strings ("SystemStringTable") and the delay of the preview refresh in
    // milliseconds ("RefreshDelay", 300 to 5000). Read whatever the group's
    // version; missing or unusable values give the defaults (none, none,
    // none, 3000).
    struct PreviewSettings {
        QString clientFolder;
        QString clientTexturesFolder;
        QString systemStringTable;
        int refreshDelayMs = 3000;
        bool operator==(const PreviewSettings &) const = default;
    };
    static constexpr int kMinPreviewDelayMs = 300;
    static constexpr int kMaxPreviewDelayMs = 5000;
    static PreviewSettings readPreviewSettings();
    static bool writePreviewSettings(const PreviewSettings &settings, QString *error = nullptr);

    static QStringList readRecentFiles();
    static bool writeRecentFiles(const QStringList &paths, QString *error = nullptr);

    // "TRUE", "YES", "Y", "T", "TAK", "1" are true; "FALSE", "NO", "N", "NIE",
    // "0" false (any letter case); anything else is no Boolean.
    static std::optional<bool> parseBool(const QString &word);
};
