/*
 * Turns a page's bytes into text, format and problem, and cuts text into lines with the length of
 * each line end. read and readAs go through readWith, which gets the bytes from
 * TextFile::readBytes and hands them to decode or decodeAs. Those leave the conversion to
 * DocumentCodec and pass its outcome to finish, which adds the place of a NUL.
 */
#include "pagefile.h"

#include "codepage.h"
#include "textfile.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool hasMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF");
}

PageFile::Content finish(DocumentCodec::Decoded decoded, PageFile::Problem problem)
{
    PageFile::Content content;
    content.text = std::move(decoded.text);
    content.format = std::move(decoded.format);
    content.problem = problem;
    // A NUL replaces the problem passed in, so UTF-16 without a mark that is cut at a NUL reports
    // NulCharacter.
    if (decoded.cutAtNul) {
        content.problem = PageFile::Problem::NulCharacter;
        // The NUL stands right after the text, or after its final break.
        const QString before = content.format.finalBreak ? content.text + content.format.lineEndChars()
                                                         : content.text;
        const qsizetype lastBreak = qMax(before.lastIndexOf(u'\n'), before.lastIndexOf(u'\r'));
        content.nulLine = 1 + int(before.count(u'\n') + before.count(u'\r') - before.count("\r\n"_L1));
        // Without a break lastBreak is -1, so a NUL after "abc" is in column 3 + 1 = 4; after
        // "ab\ncd" it is in column 5 - 2 = 3.
        content.nulColumn = int(before.size() - lastBreak);
    }
    return content;
}

PageFile::ReadResult readWith(const QString &path, const std::function<PageFile::Content(const QByteArray &)> &decode)
{
    PageFile::ReadResult result;
    QByteArray bytes;
    if (!TextFile::readBytes(path, &bytes, &result.error))
        return result;
    result.content = decode(bytes);
    result.ok = true;
    return result;
}

} // namespace

PageText PageText::fromText(QStringView text, int finalBreak)
{
    PageText page;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        page.lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            page.breaks.append(2);
            ++i;
        } else {
            page.breaks.append(1);
        }
        start = i + 1;
    }
    // The last line: after the last break (empty when the text ends with
    // one), or the line that the final break ends.
    if (n > 0 || finalBreak > 0) {
        page.lines.append(text.sliced(start).toString());
        // Keeps breaks as long as lines. "a\r\n" with a finalBreak of 2 gives the lines "a" and ""
        // with the breaks 2 and 2; an empty text with 0 gives no line.
        page.breaks.append(qint8(finalBreak));
    }
    return page;
}

PageText PageFile::Content::page() const
{
    return PageText::fromText(text, format.finalBreak ? int(format.lineEndChars().size()) : 0);
}

QString PageFile::Content::problemText() const
{
    switch (problem) {
    case Problem::NulCharacter:
        return u"the file holds a NUL character (line %1, column %2), which ends its text"_s.arg(nulLine).arg(
            nulColumn);
    case Problem::Utf16WithoutMark:
        return u"the file is UTF-16 without a byte-order mark"_s;
    case Problem::None:
        break;
    }
    return {};
}

bool PageFile::looksLikeUtf16WithoutMark(QByteArrayView bytes, bool *bigEndian)
{
    if (hasMark(bytes))
        return false;
    // The first few thousand characters tell.
    const qsizetype n = qMin<qsizetype>(bytes.size(), 8192) & ~qsizetype(1);
    if (n < 16) // too few characters to tell a NUL from UTF-16
        return false;
    qsizetype zeroEven = 0, zeroOdd = 0;
    // n was rounded down to an even number, so i + 1 stays inside the bytes.
    for (qsizetype i = 0; i < n; i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    // The shares are compared in whole numbers: of 100 pairs, one side needs at least 40 zeros and
    // the other may have 5 at most. Zeros in the second byte mean little endian, as "A" is 41 00
    // there.
    const qsizetype pairs = n / 2;
    // Most pairs hold one 0, always on the same side.
    if (zeroOdd * 5 >= pairs * 2 && zeroEven * 20 <= pairs) {
        *bigEndian = false;
        return true;
    }
    if (zeroEven * 5 >= pairs * 2 && zeroOdd * 20 <= pairs) {
        *bigEndian = true;
        return true;
    }
    return false;
}

PageFile::Content PageFile::decode(const QByteArray &bytes, const QString &encoding)
{
    bool bigEndian = false;
    // Asked before the codec's own detection, which would take the zero bytes of such a page for
    // NUL characters and end the text early.
    if (looksLikeUtf16WithoutMark(bytes, &bigEndian)) {
        DocumentFormat format;
        format.encoding = bigEndian ? DocumentFormat::Encoding::Utf16BE : DocumentFormat::Encoding::Utf16LE;
        return finish(DocumentCodec::decodeAs(bytes, format), Problem::Utf16WithoutMark);
    }
    const QString current = CodePage::current();
    // The current code page is also the fallback, for bytes that are not valid under a preferred
    // "utf-8".
    return finish(DocumentCodec::decode(bytes, encoding.isEmpty() ? current : encoding, current), Problem::None);
}

PageFile::Content PageFile::decodeAs(const QByteArray &bytes, const DocumentFormat &format)
{
    return finish(DocumentCodec::decodeAs(bytes, format), Problem::None);
}

PageFile::ReadResult PageFile::read(const QString &path, const QString &encoding)
{
    // Capturing by reference works because readWith calls the function before it returns.
    return readWith(path, [&](const QByteArray &bytes) { return decode(bytes, encoding); });
}

PageFile::ReadResult PageFile::readAs(const QString &path, const DocumentFormat &format)
{
    return readWith(path, [&](const QByteArray &bytes) { return decodeAs(bytes, format); });
}
