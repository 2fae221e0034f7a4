#pragma once

#include "text/documentformat.h"

#include <QDateTime>
#include <QString>

// What the main window knows about its document apart from the text: the
// file it belongs to, the form its bytes take on disk (encoding, line end,
// final break) and how the file looked on disk when it was last read or
// written, to notice changes made by other programs.
class DocumentState
{
public:
    static const QString kUnnamed; // "unnamed.htm": never saved

    struct DiskStamp {
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const DiskStamp &) const = default;
    };

    QString file = kUnnamed;
    DocumentFormat format;
    DiskStamp stamp;
    DiskStamp declined; // the change on disk the user chose not to read

    bool isUnnamed() const { return file == kUnnamed; }
    // A new document: no file, the given encoding, CR LF with a final break.
    void reset(const DocumentFormat &newDocumentFormat);
    // The file was read or written just now.
    void recordDiskStamp()
    {
        stamp = diskStamp(file);
        declined = {};
    }
    // Another program wrote or replaced the file since then (a file that is
    // gone counts as unchanged: saving writes it again).
    bool changedOnDisk() const;
    // A change on disk that the user has not yet declined to read.
    bool newDiskChange() const { return changedOnDisk() && !(diskStamp(file) == declined); }
    void declineDiskChange() { declined = diskStamp(file); }

    static DiskStamp diskStamp(const QString &path);
};
