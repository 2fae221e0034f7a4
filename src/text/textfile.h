#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading and writing the program's text files: documents, TODO side files
// and search histories.
//
// Reading: a byte-order mark (FF FE, FE FF, EF BB BF) selects UTF-16 LE,
// UTF-16 BE or UTF-8; without one the bytes are in the 8-bit code page. The
// text ends at the first NUL character and is cut into lines at CR LF, lone
// CR and lone LF; a break at the very end adds no empty line.
//
// Writing: every line followed by CR LF, in the 8-bit code page without a mark
// (or UTF-8 with a mark when asked for), through a temporary file that
// replaces the target only when everything was written.
class TextFile
{
public:
    enum class Encoding { CodePage, Utf8, Utf16LE, Utf16BE };

    struct Content {
        QStringList lines;
        Encoding encoding = Encoding::CodePage;
        bool cutAtNul = false; // a NUL character ended the text early
    };

    struct ReadResult {
        bool ok = false;
        QString error; // why the file could not be read
        Content content;
    };

    static ReadResult read(const QString &path);
    // The bytes of a regular file; folders, pipes and devices are refused
    // without being opened.
    static bool readBytes(const QString &path, QByteArray *bytes, QString *error);
    static Content decode(const QByteArray &bytes);
    static QStringList splitLines(QStringView text);
    // The lines as the editor holds them: split at CR LF, CR or LF, with the
    // (empty) line after a final break; no lines for no text.
    static QStringList editorLines(QStringView text);

    // Encodes lines as they are written: each followed by CR LF. Encoding
    // CodePage gives no mark; Utf8 gives EF BB BF first.
    static QByteArray encode(const QStringList &lines, Encoding encoding = Encoding::CodePage,
                             bool *lossy = nullptr);

    // Replaces the file at path atomically; false with *error set when it
    // could not, in which case the previous file is left as it was.
    static bool write(const QString &path, const QStringList &lines, QString *error = nullptr,
                      Encoding encoding = Encoding::CodePage);
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);
};
