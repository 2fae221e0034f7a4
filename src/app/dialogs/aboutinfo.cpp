#include "aboutinfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QStringList>

namespace AboutInfo {

QString shortVersion(const QString &fullVersion)
{
    const QStringList parts = fullVersion.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return fullVersion;
    return parts[0] + QLatin1Char('.') + parts[1];
}

QString buildNumber()
{
#ifdef DRAVIK_BUILD
    return QStringLiteral(DRAVIK_BUILD);
#else
    // __DATE__ is "Mmm dd yyyy", with a blank before a one-digit day.
    const QString date = QString::fromLatin1(__DATE__).simplified();
    const QDate built = QLocale::c().toDate(date, QStringLiteral("MMM d yyyy"));
    return built.isValid() ? built.toString(QStringLiteral("yyyyMMdd")) : date;
#endif
}

QString versionLine(const QString &fullVersion, const QString &build)
{
    return QCoreApplication::translate("AboutInfo", "Version %1 (build %2)")
        .arg(shortVersion(fullVersion), build);
}

} // namespace AboutInfo
