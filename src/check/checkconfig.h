#pragma once

#include "check/findingselection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// A .dravikcheck file: the page checks' settings for the pages of its folder
// and the folders below it, up to the next .dravikcheck. One setting a line:
//
//   # a comment (also after a setting)
//   ignore RULE [RULE ...]    hide these rules' findings
//   error RULE [RULE ...]     report them as errors (likewise warning, note)
//   packages NAME [NAME ...]  texture packages the server's client adds
//
// Rules are the names in brackets after each finding, separated by blanks or
// commas.
struct CheckConfig {
    static constexpr QLatin1StringView kFileName{".dravikcheck"};

    QString path; // of the file read
    quint32 ignoredRules = 0;
    std::array<std::optional<Severity>, CheckRule::kCount> severityOf{};
    QStringList ownTexturePackages;
    // What could not be read, as "PATH:LINE: text".
    QStringList problems;

    // selection with this file's settings added.
    FindingSelection applyTo(FindingSelection selection) const;
};

CheckConfig parseCheckConfig(const QString &text, const QString &path);
CheckConfig readCheckConfig(const QString &path);

// Finds the .dravikcheck of pages: the nearest one in the page's folder or a
// folder above it. Each folder is looked at once in the finder's life.
class CheckConfigFinder
{
public:
    // The settings for the pages of folder (absolute); nullptr when no
    // .dravikcheck applies.
    std::shared_ptr<const CheckConfig> configFor(const QString &folder);

private:
    QHash<QString, std::shared_ptr<const CheckConfig>> m_byFolder;
};
