#pragma once

#include <QString>

// What the about box says about the program, and where its links lead.
namespace AboutInfo {

// Addresses of the maker's pages.
inline constexpr const char *kHomePageUrl = "https://tervan-dravik.example/";
inline constexpr const char *kDownloadsUrl = "https://tervan-dravik.example/downloads";

inline constexpr const char *kProductTitle = "Tervan Dravik Dev Tools";

// "1.6.0" -> "1.6": the version as the program names itself.
QString shortVersion(const QString &fullVersion);
// The build number compiled in: DRAVIK_BUILD when given, else the build date
// as yyyyMMdd.
QString buildNumber();
// "Version 1.6 (build 20240517)".
QString versionLine(const QString &fullVersion, const QString &build);

} // namespace AboutInfo
