#include "filereplace.h"

#include "datapack/textlines.h"
#include "text/textfile.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// A replacement's breaks (CR LF, CR, LF) become the file's.
QString withLineBreak(QString text, const QString &lineBreak)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(u'\r', u'\n');
    if (lineBreak != QLatin1StringView("\n"))
        text.replace(u'\n', lineBreak);
    return text;
}

} // namespace

int FileReplaceResult::count() const
{
    int n = 0;
    for (const Changed &file : changed)
        n += file.count;
    return n;
}

QStringList ReplaceUndo::files() const
{
    QStringList paths;
    for (const Entry &entry : m_entries)
        paths.append(entry.path);
    return paths;
}

ReplaceUndo::Outcome ReplaceUndo::undo()
{
    Outcome outcome;
    for (const Entry &entry : m_entries) {
        QByteArray now;
        QString error;
        if (!QFileInfo::exists(entry.path) || !TextFile::readBytes(entry.path, &now, &error) ||
            digest(now) != entry.afterDigest) {
            outcome.changedSince.append(entry.path);
            continue;
        }
        if (TextFile::writeBytes(entry.path, entry.before, &error))
            outcome.restored.append(entry.path);
        else
            outcome.failed.push_back({entry.path, error});
    }
    m_entries.clear();
    return outcome;
}

QString FileReplace::replaceInText(QStringView text, const SearchMatcher &matcher, const FileSearchQuery &query,
                                   const QString &replaceText, const QString &lineBreak, int *count)
{
    *count = 0;
    QString out;
    out.reserve(text.size());
    TextLines lines(text);
    QStringView line, ending;
    while (lines.next(&line, &ending)) {
        const QList<LineMatch> matches = FileSearch::lineMatches(matcher, query, line);
        qsizetype copied = 0;
        for (const LineMatch &m : matches) {
            out += line.mid(copied, m.start - copied);
            out += withLineBreak(matcher.replacementFor(m, replaceText), lineBreak);
            copied = m.end();
        }
        out += line.mid(copied);
        out += ending;
        *count += int(matches.size());
    }
    return out;
}

FileReplaceResult FileReplace::replace(const QStringList &files, const FileSearchQuery &query,
                                       const QString &replaceText, const PageEncoding &encoding,
                                       const FileProgress &progress)
{
    FileReplaceResult result;
    if (query.text.isEmpty())
        return result;
    const std::unique_ptr<SearchMatcher> matcher = FileSearch::matcherFor(query, &result.error);
    if (!matcher)
        return result;
    const int total = int(files.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            result.cancelled = true;
            break;
        }
        const QString &path = files[i];
        const PageRead read = readPage(path, encoding);
        if (!read.ok) {
            result.problems.push_back({path, read.error});
            continue;
        }
        int count = 0;
        const QString text =
            replaceInText(read.page.text, *matcher, query, replaceText, read.page.format.lineEndChars(), &count);
        if (count == 0)
            continue;
        if (read.page.cutAtNul) {
            result.problems.push_back(
                {path, QStringLiteral("It holds a NUL character, and only the text before it could be read.")});
            continue;
        }
        bool lossy = false;
        const QByteArray bytes = DocumentCodec::encode(text, read.page.format, &lossy);
        if (lossy) {
            result.problems.push_back({path, QStringLiteral("Its code page %1 cannot hold the new text.")
                                                 .arg(read.page.format.encodingLabel())});
            continue;
        }
        if (bytes == read.bytes)
            continue; // replaced by the same text
        QString error;
        if (!TextFile::writeBytes(path, bytes, &error)) {
            result.problems.push_back({path, error});
            continue;
        }
        result.changed.push_back({path, count});
        result.undo.m_entries.push_back({path, read.bytes, digest(bytes)});
    }
    if (progress && !result.cancelled)
        progress(total, total);
    return result;
}
