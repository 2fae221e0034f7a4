/*
 * Tracks whether a document's file still matches the time and size last recorded for it.
 */
#include "documentstate.h"

#include <QFileInfo>

const QString DocumentState::kUnnamed = QStringLiteral("unnamed.htm");

void DocumentState::reset(const DocumentFormat &newDocumentFormat)
{
    file = kUnnamed;
    format = newDocumentFormat;
    // Line end and final break are overridden here, so new documents take only the remaining
    // format from the argument.
    format.lineEnd = DocumentFormat::LineEnd::CrLf;
    format.finalBreak = true;
    stamp = {};
    declined = {};
}

bool DocumentState::changedOnDisk() const
{
    // Without a recorded file there is nothing to compare.
    if (isUnnamed() || !stamp.exists)
        return false;
    const DiskStamp now = diskStamp(file);
    return now.exists && !(now == stamp);
}

DocumentState::DiskStamp DocumentState::diskStamp(const QString &path)
{
    const QFileInfo info(path);
    DiskStamp s;
    if (!info.exists())
        return s;
    s.exists = true;
    s.modified = info.lastModified();
    s.size = info.size();
    return s;
}
