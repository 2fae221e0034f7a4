#include "documentformat.h"

#include "codepage.h"
#include "utf16.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

using Encoding = DocumentFormat::Encoding;
using LineEnd = DocumentFormat::LineEnd;

struct NamedEncoding {
    Encoding encoding;
    const char *name;
    const char *label;
};
const NamedEncoding kUnicodeEncodings[] = {
    {Encoding::Utf8, "utf-8", "UTF-8"},
    {Encoding::Utf8WithMark, "utf-8-bom", "UTF-8 with BOM"},
    {Encoding::Utf16LE, "utf-16le", "UTF-16 LE"},
    {Encoding::Utf16BE, "utf-16be", "UTF-16 BE"},
};

QString decodeUtf8(QByteArrayView bytes)
{
    // A further U+FEFF after a mark is a character of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

bool startsWith(QByteArrayView bytes, const char *mark, qsizetype n)
{
    return bytes.size() >= n && bytes.first(n) == QByteArrayView(mark, n);
}

// Takes the final break off text (recorded in the format) and the text
// after a NUL character.
DocumentCodec::Decoded finish(QString text, DocumentFormat format)
{
    DocumentCodec::Decoded d;
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        text.truncate(nul);
        d.cutAtNul = true;
    }
    format.lineEnd = DocumentCodec::detectLineEnd(text, LineEnd::CrLf);
    format.finalBreak = text.endsWith(u'\n') || text.endsWith(u'\r');
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (format.finalBreak)
        text.chop(1);
    d.text = std::move(text);
    d.format = std::move(format);
    return d;
}

} // namespace

QString DocumentFormat::encodingName() const
{
    for (const NamedEncoding &e : kUnicodeEncodings) {
        if (e.encoding == encoding)
            return QLatin1String(e.name);
    }
    return codePage;
}

bool DocumentFormat::setEncodingName(const QString &name)
{
    for (const NamedEncoding &e : kUnicodeEncodings) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            encoding = e.encoding;
            return true;
        }
    }
    if (!CodePage::isKnown(name))
        return false;
    encoding = Encoding::CodePage;
    codePage = name.toLower();
    return true;
}

QString DocumentFormat::encodingLabel() const
{
    for (const NamedEncoding &e : kUnicodeEncodings) {
        if (e.encoding == encoding)
            return QLatin1String(e.label);
    }
    QString label = codePage;
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

QString DocumentFormat::lineEndChars(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return QStringLiteral("\n");
    case LineEnd::Cr:
        return QStringLiteral("\r");
    case LineEnd::CrLf:
        break;
    }
    return QStringLiteral("\r\n");
}

QString DocumentFormat::lineEndLabel(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return QStringLiteral("LF");
    case LineEnd::Cr:
        return QStringLiteral("CR");
    case LineEnd::CrLf:
        break;
    }
    return QStringLiteral("CR LF");
}

bool DocumentCodec::isUtf8WithMultiByte(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool multiByte = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned min;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        unsigned code = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const unsigned t = b[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            code = code << 6 | (t & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        multiByte = true;
        i += more + 1;
    }
    return multiByte;
}

DocumentFormat::LineEnd DocumentCodec::detectLineEnd(QStringView text, LineEnd fallback)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n')
            return LineEnd::Lf;
        if (text[i] == u'\r')
            return i + 1 < n && text[i + 1] == u'\n' ? LineEnd::CrLf : LineEnd::Cr;
    }
    return fallback;
}

DocumentCodec::Decoded DocumentCodec::decode(const QByteArray &bytes, const QString &preferred,
                                             const QString &fallbackCodePage)
{
    DocumentFormat format;
    if (startsWith(bytes, "\xFF\xFE", 2) || startsWith(bytes, "\xFE\xFF", 2) ||
        startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        format.encoding = startsWith(bytes, "\xFF\xFE", 2)   ? Encoding::Utf16LE
                          : startsWith(bytes, "\xFE\xFF", 2) ? Encoding::Utf16BE
                                                             : Encoding::Utf8WithMark;
        return decodeAs(bytes, format);
    }
    if (isUtf8WithMultiByte(bytes)) {
        format.encoding = Encoding::Utf8;
        return decodeAs(bytes, format);
    }
    // Here the bytes are plain ASCII or not UTF-8 at all.
    format.codePage = CodePage::isKnown(fallbackCodePage) ? fallbackCodePage.toLower() : CodePage::current();
    if (preferred.compare(QLatin1String(kUtf8Name), Qt::CaseInsensitive) == 0) {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        format.encoding = ascii ? Encoding::Utf8 : Encoding::CodePage;
    } else if (CodePage::isKnown(preferred)) {
        format.codePage = preferred.toLower();
    }
    return decodeAs(bytes, format);
}

DocumentCodec::Decoded DocumentCodec::decodeAs(const QByteArray &bytes, const DocumentFormat &encoding)
{
    const QByteArrayView all(bytes);
    switch (encoding.encoding) {
    case Encoding::Utf16LE:
        return finish(Utf16::decode(all.sliced(startsWith(all, "\xFF\xFE", 2) ? 2 : 0), false), encoding);
    case Encoding::Utf16BE:
        return finish(Utf16::decode(all.sliced(startsWith(all, "\xFE\xFF", 2) ? 2 : 0), true), encoding);
    case Encoding::Utf8:
    case Encoding::Utf8WithMark: {
        DocumentFormat format = encoding;
        const bool marked = startsWith(all, "\xEF\xBB\xBF", 3);
        format.encoding = marked ? Encoding::Utf8WithMark : Encoding::Utf8;
        return finish(decodeUtf8(all.sliced(marked ? 3 : 0)), format);
    }
    case Encoding::CodePage:
        break;
    }
    return finish(CodePage::decode(all, encoding.codePage), encoding);
}

QByteArray DocumentCodec::encode(QStringView text, const DocumentFormat &format, bool *lossy)
{
    if (lossy)
        *lossy = false;
    const QString lineEnd = format.finalBreak ? format.lineEndChars() : QString();
    switch (format.encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8WithMark: {
        // The line end is ASCII, the same bytes in UTF-8.
        QByteArray bytes = text.toUtf8();
        bytes.append(lineEnd.toLatin1());
        if (format.encoding == Encoding::Utf8WithMark)
            bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool bigEndian = format.encoding == Encoding::Utf16BE;
        if (lineEnd.isEmpty())
            return Utf16::encodeWithMark(text, bigEndian);
        QString whole;
        whole.reserve(text.size() + lineEnd.size());
        whole.append(text);
        whole.append(lineEnd);
        return Utf16::encodeWithMark(whole, bigEndian);
    }
    case Encoding::CodePage:
        break;
    }
    // The text's bytes, then the line end's, into one array: no copy of the
    // text with its break first.
    QByteArray bytes;
    bytes.reserve(text.size() + lineEnd.size());
    CodePage::appendEncoded(bytes, text, format.codePage, lossy);
    CodePage::appendEncoded(bytes, lineEnd, format.codePage, lossy);
    return bytes;
}

QString DocumentCodec::firstUnencodable(QStringView text, const DocumentFormat &format)
{
    if (format.encoding != Encoding::CodePage)
        return {};
    const qsizetype at = CodePage::indexOfUnencodable(text, format.codePage);
    if (at < 0)
        return {};
    // A high surrogate is shown with the code unit after it.
    return text.sliced(at, text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1).toString();
}
