#pragma once

#include "text/documentformat.h"

#include <QByteArray>
#include <QString>

// Reads the pages of a datapack as the editor opens a page: the bytes of a
// regular file, decoded by their byte-order mark, as UTF-8 when they are
// valid UTF-8 with a multi-byte character, and otherwise in the preferred
// encoding (the setting "Text encoding").
struct PageEncoding {
    QString preferred;        // "utf-8" or a code page name
    QString fallbackCodePage; // for bytes that are not UTF-8 under a preferred "utf-8"

    // The program's current code page for both.
    static PageEncoding current();
};

struct PageRead {
    bool ok = false;
    QString error;    // why the page could not be read
    QByteArray bytes; // as on disk
    DocumentCodec::Decoded page;
};

PageRead readPage(const QString &path, const PageEncoding &encoding);
