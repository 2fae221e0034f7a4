#pragma once

#include "documentformat.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A page's lines with the line end that follows each one in its file: what a
// server reads, and what the checks count.
struct PageText {
    QStringList lines; // cut at CR LF, CR and LF
    // The line end after each line: 2 for CR LF, 1 for LF or CR, 0 after a
    // last line without a break.
    QList<qint8> breaks;

    // text as a document holds it (without its final break); finalBreak: the
    // length of the line end that follows the last line in the file, 0 for
    // none.
    static PageText fromText(QStringView text, int finalBreak);
};

// Reads pages. Every part of the program that reads a page (the editor, the
// checks, the renders and the links it follows) reads it here, so that all
// of them see the same text: a byte-order mark tells the encoding; valid
// UTF-8 with a multi-byte character is UTF-8; anything else is read in the
// code page asked for. The text ends at a NUL character.
class PageFile
{
public:
    enum class Problem {
        None,
        NulCharacter,     // the text was cut at a NUL character
        Utf16WithoutMark, // UTF-16 without a byte-order mark, read as UTF-16
    };

    struct Content {
        QString text; // without the break at the very end (see DocumentFormat::finalBreak)
        DocumentFormat format;
        Problem problem = Problem::None;
        int nulLine = 0, nulColumn = 0; // where the NUL character stood (1-based)

        PageText page() const;
        // Why the page cannot be read as a page, for the command lines; empty
        // when it can.
        QString problemText() const;
    };

    struct ReadResult {
        bool ok = false;
        QString error; // why the file could not be read
        Content content;
    };

    // encoding: "utf-8" or a code page name, for bytes that do not tell
    // which they are; empty: the current code page (CodePage::current()).
    static ReadResult read(const QString &path, const QString &encoding = QString());
    // Reads the file in format's encoding whatever its bytes hold.
    static ReadResult readAs(const QString &path, const DocumentFormat &format);

    static Content decode(const QByteArray &bytes, const QString &encoding = QString());
    static Content decodeAs(const QByteArray &bytes, const DocumentFormat &format);

    // Whether bytes without a mark look like UTF-16: most characters of a
    // page are ASCII, so every other byte is 0. *bigEndian tells the order.
    static bool looksLikeUtf16WithoutMark(QByteArrayView bytes, bool *bigEndian);
};
