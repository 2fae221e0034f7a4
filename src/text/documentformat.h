#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// How a document's text is kept on disk: its encoding, the line end it uses
// and whether its last line ends with a break. A document read from disk
// keeps the form it was read in; new documents get CR LF and a final break.
struct DocumentFormat {
    enum class Encoding { CodePage, Utf8, Utf8WithMark, Utf16LE, Utf16BE };
    enum class LineEnd { CrLf, Lf, Cr };

    Encoding encoding = Encoding::CodePage;
    QString codePage = QStringLiteral("windows-1252"); // used by Encoding::CodePage only
    LineEnd lineEnd = LineEnd::CrLf;
    bool finalBreak = true;

    // The name that the settings and the encoding menus use for an encoding:
    // a code page name ("windows-1251"), "utf-8", "utf-8-bom", "utf-16le",
    // "utf-16be". Unknown names give false and leave the format unchanged.
    QString encodingName() const;
    bool setEncodingName(const QString &name);
    QString encodingLabel() const; // "UTF-8", "UTF-16 LE", "Windows-1251"

    static QString lineEndChars(LineEnd lineEnd);
    static QString lineEndLabel(LineEnd lineEnd); // "CR LF", "LF", "CR"
    QString lineEndChars() const { return lineEndChars(lineEnd); }

    bool operator==(const DocumentFormat &) const = default;
};

// Turns a document's bytes into its text and back. The text is kept with the
// line ends it had on disk; only a break at the very end is taken off (and
// recorded in the format), so an unchanged document is written back byte for
// byte.
class DocumentCodec
{
public:
    static constexpr const char *kUtf8Name = "utf-8";

    struct Decoded {
        QString text;
        DocumentFormat format;
        bool cutAtNul = false; // a NUL character ended the text early
    };

    // Reads bytes as they tell: a byte-order mark selects UTF-16 LE, UTF-16 BE
    // or UTF-8; valid UTF-8 with at least one multi-byte sequence is UTF-8;
    // anything else is in the preferred encoding, which is "utf-8" or a code
    // page name. Bytes that are not valid UTF-8 under a preferred "utf-8" are
    // read in fallbackCodePage, so that every byte survives.
    static Decoded decode(const QByteArray &bytes, const QString &preferred, const QString &fallbackCodePage);
    // Reads bytes in the given encoding whatever they hold (a matching mark
    // is skipped).
    static Decoded decodeAs(const QByteArray &bytes, const DocumentFormat &encoding);

    // The bytes of text in format, with the final break when the format has
    // one. Characters the format's code page cannot hold become '?', and
    // *lossy tells whether that happened.
    static QByteArray encode(QStringView text, const DocumentFormat &format, bool *lossy = nullptr);

    // The first character of text that the format's encoding cannot hold;
    // empty when it holds them all.
    static QString firstUnencodable(QStringView text, const DocumentFormat &format);

    static bool isUtf8WithMultiByte(QByteArrayView bytes);
    // The line end of the first break in text; fallback when there is none.
    static DocumentFormat::LineEnd detectLineEnd(QStringView text, DocumentFormat::LineEnd fallback);
};
