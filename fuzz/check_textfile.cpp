#include "fuzzchecks.h"

#include "text/codepage.h"
#include "text/textfile.h"

namespace FuzzChecks {

namespace {

bool startsWithMark(QByteArrayView b)
{
    return b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF") || b.startsWith("\xEF\xBB\xBF");
}

bool allValidUtf16(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!QStringView(line).isValidUtf16())
            return false;
    }
    return true;
}

QString checkWithCurrentCodePage(const QByteArray &bytes)
{
    const TextFile::Content content = TextFile::decode(bytes);
    for (const QString &line : content.lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) || line.contains(QChar(0)))
            return QStringLiteral("a line holds CR, LF or NUL");
    }

    bool lossy = false;
    const QByteArray written = TextFile::encode(content.lines, TextFile::Encoding::CodePage, &lossy);
    // Bytes without a mark, a line break or NUL are one line in the code
    // page, and come back as they were with one line break added.
    const bool plain =
        !startsWithMark(bytes) && !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
    if (plain && !bytes.isEmpty() && written != bytes + "\r\n")
        return QStringLiteral("plain bytes did not come back unchanged");
    // Lines that the code page holds read back as they were. (Written bytes
    // that happen to begin like a mark are read as that encoding: the files
    // carry nothing else that tells.)
    if (!lossy && !startsWithMark(written) && TextFile::decode(written).lines != content.lines)
        return QStringLiteral("code page: written lines read back differently");

    // UTF-8 with a mark holds every line, as long as the text is valid UTF-16.
    if (allValidUtf16(content.lines)) {
        const TextFile::Content again =
            TextFile::decode(TextFile::encode(content.lines, TextFile::Encoding::Utf8));
        if (again.encoding != TextFile::Encoding::Utf8 || again.lines != content.lines)
            return QStringLiteral("UTF-8: written lines read back differently");
    }
    return QString();
}

} // namespace

QString textFile(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    const QString previous = CodePage::current();
    QString error;
    // The default code page, and one other chosen by the input: every page
    // gets its share of the inputs at a fraction of the cost of all of them.
    const QList<CodePage::Info> all = CodePage::available();
    const QList<CodePage::Info> pages = {all.at(0), all.at(bytes.size() % all.size())};
    for (const CodePage::Info &page : pages) {
        CodePage::setCurrent(page.name);
        error = checkWithCurrentCodePage(bytes);
        if (!error.isEmpty()) {
            error = page.name + QStringLiteral(": ") + error;
            break;
        }
    }
    CodePage::setCurrent(previous);
    return error;
}

} // namespace FuzzChecks
