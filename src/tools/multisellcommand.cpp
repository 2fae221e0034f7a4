/*
 * Makes a multisell list without a window: item ids come from a file or a stream, multisellText
 * builds the list with its default options, and the result goes out as UTF-8. The one-argument
 * form passes the standard streams to the other, which does the work. A file that cannot be read
 * ends the run before any output.
 */
#include "multisellcommand.h"

#include "multisell.h"
#include "text/textfile.h"

#include <QByteArray>

namespace {
// Reads chunks of up to 65536 bytes and appends the n bytes received, so a short chunk does not
// end the loop; a count of 0 does.
QByteArray readAll(std::FILE *in)
{
    QByteArray bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, qsizetype(n));
    return bytes;
}

// The flush brings errors of buffered output to light here, so that a full disk, for instance,
// leads to exit code 1.
bool writeAll(std::FILE *out, const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size()) &&
           std::fflush(out) == 0;
}
} // namespace

int runMultisellCommand(const QString &fileOrDash)
{
    return runMultisellCommand(fileOrDash, stdin, stdout, stderr);
}

int runMultisellCommand(const QString &fileOrDash, std::FILE *in, std::FILE *out, std::FILE *err)
{
    QStringList items;
    if (fileOrDash.isEmpty() || fileOrDash == QLatin1String("-")) {
        QByteArray bytes = readAll(in);
        // Standard input is UTF-8 unless a byte-order mark says otherwise.
        if (!bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE") &&
            !bytes.startsWith("\xFE\xFF"))
            bytes.prepend("\xEF\xBB\xBF");
        items = TextFile::decode(bytes).lines;
    } else {
        const TextFile::ReadResult result = TextFile::read(fileOrDash);
        if (!result.ok) {
            const QString message = QStringLiteral("dravik-devtools: cannot read the item list \"%1\": %2\n")
                                        .arg(fileOrDash, result.error);
            writeAll(err, message.toUtf8());
            return 1;
        }
        items = result.content.lines;
    }
    if (!writeAll(out, multisellText(items).toUtf8())) {
        writeAll(err, QByteArray("dravik-devtools: cannot write the multisell list\n"));
        return 1;
    }
    return 0;
}
