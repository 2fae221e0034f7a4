/*
 * Reads the .htm and .html files below the corpus folder on the first call and afterwards hands
 * out the same list, so later calls cost no disk access.
 */
#pragma once

// Every corpus page, read once and held in memory for the benchmarks.
#include "text/textfile.h"

#include <QDirIterator>
#include <QStringList>
#include <cstdio>

inline const QList<QStringList> &corpusPages()
{
    static const QList<QStringList> pages = [] {
        QList<QStringList> list;
        // The environment variable, when set, replaces the folder compiled in.
        const QString dir = qEnvironmentVariable("DRAVIK_CORPUS", QStringLiteral(DRAVIK_CORPUS_DIR));
        QDirIterator it(dir, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            list.append(TextFile::read(it.next()).content.lines);
        std::fprintf(stderr, "%lld corpus pages from %s\n", static_cast<long long>(list.size()),
                     qPrintable(dir));
        return list;
    }();
    return pages;
}
