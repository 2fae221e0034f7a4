#include "recentfiles.h"

void RecentFiles::setPaths(const QStringList &paths)
{
    m_paths.clear();
    for (const QString &p : paths) {
        if (!p.isEmpty() && !m_paths.contains(p, Qt::CaseInsensitive) && m_paths.size() < kMaximum)
            m_paths.append(p);
    }
}

void RecentFiles::add(const QString &path)
{
    for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
        if (m_paths[i].compare(path, Qt::CaseInsensitive) == 0)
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
