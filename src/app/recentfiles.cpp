#include "recentfiles.h"

namespace {

// Paths that differ only in letter case name one file on Windows only.
constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

} // namespace

void RecentFiles::setPaths(const QStringList &paths)
{
    m_paths.clear();
    for (const QString &p : paths) {
        if (!p.isEmpty() && !m_paths.contains(p, kPathCase) && m_paths.size() < kMaximum)
            m_paths.append(p);
    }
}

void RecentFiles::add(const QString &path)
{
    for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
        if (m_paths[i].compare(path, kPathCase) == 0)
            m_paths.removeAt(i);
    }
    m_paths.prepend(path);
    while (m_paths.size() > kMaximum)
        m_paths.removeLast();
}

QString RecentFiles::caption(int index, const QString &path)
{
    const QChar key = index < 9 ? QChar(u'1' + index) : QChar(u'A' + (index - 9));
    QString shown = path;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(key, shown);
}
