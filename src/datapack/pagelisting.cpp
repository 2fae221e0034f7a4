#include "pagelisting.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <algorithm>

QStringList listFolderFiles(const QString &folder, const QStringList &namePatterns)
{
    QStringList files;
    QDirIterator it(folder, namePatterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isFile())
            files.append(info.absoluteFilePath());
    }
    std::sort(files.begin(), files.end());
    return files;
}

QStringList listFolderPages(const QString &folder)
{
    return listFolderFiles(folder, {QStringLiteral("*.htm"), QStringLiteral("*.html")});
}

QStringList fileNamePatterns(const QString &filter)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList patterns = filter.split(separators, Qt::SkipEmptyParts);
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    return patterns;
}
