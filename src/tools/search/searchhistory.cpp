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

QStringList combine(const QStringList &memory, const QStringList &file)
{
    QStringList out;
    for (const QStringList *source : {&memory, &file})
        for (const QString &entry : *source)
            if (!entry.isEmpty() && !containsIgnoringCase(out, entry))
                out.append(entry);
    return out;
}

QStringList add(const QStringList &entries, const QString &text)
{
    if (text.isEmpty())
        return entries;
    QStringList out{text};
    for (const QString &entry : entries)
        if (entry.compare(text, Qt::CaseInsensitive) != 0)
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
    return TextFile::write(dataFolder + fileName, entries, error);
}

} // namespace SearchHistory
