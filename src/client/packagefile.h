#pragma once

#include "client/clientwrapper.h"
#include "client/packageindex.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

// A texture package file of the client, opened: its wrapper and its index.
// Opening maps the file, reads the tables through the wrapper's key and lets
// the mapping go, so that a file replaced on disk later cannot take the
// program down; an object's bytes are read from the file when it is
// decoded. Only an RSA-wrapped package, which cannot be read in pieces, is
// kept unpacked in memory.
class PackageFile
{
public:
    // Null with *reason set (the end of a sentence that names the file).
    static std::shared_ptr<const PackageFile> open(const QString &path, QString *reason);

    QString path() const { return m_path; }
    const PackageIndex &index() const { return *m_index; }
    // Whether the file on disk is no longer the one that was opened.
    bool changedOnDisk() const;

    // The bytes of one object, ready for the readers and without the
    // wrapper's key. *buffer holds them when they had to be read from the
    // file.
    std::optional<PackageBytes> objectBytes(const PackageIndex::Export &e, QByteArray *buffer,
                                            QString *error) const;

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_fileSize = 0;
    ClientWrapper::Layout m_layout;
    std::unique_ptr<PackageIndex> m_index;
    QByteArray m_content; // an RSA-wrapped package's whole content
};
