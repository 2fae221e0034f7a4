#pragma once

#include <QString>
#include <QStringList>

// The recently used documents: most recent first, at most 20, each path
// once (on Windows, paths that differ only in letter case count as one).
class RecentFiles
{
public:
    static constexpr int kMaximum = 20;

    const QStringList &paths() const { return m_paths; }
    void setPaths(const QStringList &paths);
    void add(const QString &path);

    // Menu caption of entry i: "1 path" ... "9 path", then "A path", "B path"...
    static QString caption(int index, const QString &path);

private:
    QStringList m_paths;
};
