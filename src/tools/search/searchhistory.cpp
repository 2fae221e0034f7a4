/*
 * Merges, reorders and stores lists of remembered texts, newest first. A list starts as combine of
 * what fromMemory and load return, add puts a confirmed text in front, and toMemory and save write
 * it out again. Nothing is kept between calls, so the caller carries the list from step to step.
 */
#include "searchhistory.h"

#include "text/textfile.h"

#include <QDir>

namespace SearchHistory {

namespace {

bool containsIgnoringCase(const QStringList &list, const QString &text)
{
    for (const QString &entry : list)
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QStringList combine(const QStringList &memory, const QStringList &file)
{
    // Testing against out rather than memory also drops repeats within one source, and the
    // spelling met first wins: memory Foo with file foo, bar gives Foo, bar.
    QStringList out;
    for (const QStringList *source : {&memory, &file})
        for (const QString &entry : *source)
            if (out.size() < kListLimit && !entry.isEmpty() && !holdsLineBreak(entry) &&
                !containsIgnoringCase(out, entry))
                out.append(entry);
    return out;
}

QStringList add(const QStringList &entries, const QString &text)
{
    if (text.isEmpty() || holdsLineBreak(text))
        return entries;
    // Entries a, B, c and the text b give b, a, c: the new spelling replaces the old one.
    QStringList out{text};
    for (const QString &entry : entries)
        if (out.size() < kListLimit && entry.compare(text, Qt::CaseInsensitive) != 0)
            out.append(entry);
    return out;
}

QString toMemory(const QStringList &entries)
{
    return entries.mid(0, kMemoryLimit).join(QStringLiteral("\r\n"));
}

QStringList fromMemory(const QString &memory)
{
    if (memory.isEmpty())
        return {};
    return TextFile::splitLines(memory);
}

QStringList load(const QString &dataFolder, const QString &fileName)
{
    // The two parts are joined as they stand, so dataFolder must end with a separator.
    const TextFile::ReadResult r = TextFile::read(dataFolder + fileName);
    return r.ok ? r.content.lines : QStringList();
}

bool save(const QString &dataFolder, const QString &fileName, const QStringList &entries, QString *error)
{
    if (!QDir().mkpath(dataFolder)) {
        if (error)
            *error = QStringLiteral("The folder \"%1\" could not be created.")
                         .arg(QDir::toNativeSeparators(dataFolder));
        return false;
    }
    bool lossy = false;
    QByteArray bytes = TextFile::encode(entries, TextFile::Encoding::CodePage, &lossy);
    if (lossy)
        bytes = TextFile::encode(entries, TextFile::Encoding::Utf8);
    return TextFile::writeBytes(dataFolder + fileName, bytes, error);
}

} // namespace SearchHistory
