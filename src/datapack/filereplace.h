#pragma once

#include "filesearch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// What "Undo replace in files" needs: each changed file's bytes from before
// the replacement and a fingerprint of the bytes written.
class ReplaceUndo
{
public:
    struct Outcome {
        QStringList restored;          // written back as they were
        QStringList changedSince;      // changed (or gone) since the replacement: left alone
        std::vector<FileProblem> failed; // could not be read or written back
    };

    bool isEmpty() const { return m_entries.empty(); }
    QStringList files() const;

    // Writes back, atomically, every file as it was before the replacement,
    // unless it changed since. The record is used up.
    Outcome undo();

private:
    friend class FileReplace;
    struct Entry {
        QString path;
        QByteArray before;
        QByteArray afterDigest;
    };
    std::vector<Entry> m_entries;
};

struct FileReplaceResult {
    struct Changed {
        QString path;
        int count = 0; // occurrences replaced
    };
    std::vector<Changed> changed;      // in the order of the files given
    std::vector<FileProblem> problems; // files left unchanged, and why
    bool cancelled = false;
    QString error; // the query cannot run
    ReplaceUndo undo;
    int count() const;
};

// "Replace in files": every occurrence of the query in the given files is
// replaced, a line at a time as the editor's search replaces. Each file is
// written in the form it was read in: its encoding and byte-order mark, its
// own line breaks (a break inside the replacement takes the file's first
// one), its final break; through a temporary file that replaces it only when
// everything was written. A file is left unchanged, and named among the
// problems, when it cannot be read or written, when a NUL character cut its
// text, or when its code page cannot hold the new text.
class FileReplace
{
public:
    static FileReplaceResult replace(const QStringList &files, const FileSearchQuery &query,
                                     const QString &replaceText,
                                     const PageEncoding &encoding = PageEncoding::current(),
                                     const FileProgress &progress = {});

    // The text with every occurrence replaced; *count tells how many.
    static QString replaceInText(QStringView text, const SearchMatcher &matcher, const FileSearchQuery &query,
                                 const QString &replaceText, const QString &lineBreak, int *count);
};
