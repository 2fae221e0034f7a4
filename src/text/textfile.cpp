/*
 * Reads text files into lines and writes lines back. read gets the bytes from readBytes; decode
 * then picks the encoding, ends the text at a NUL and cuts it with splitLines. write goes the
 * other way, through encode and writeBytes. Failures to read or write come back as a flag with an
 * error text.
 */
#include "textfile.h"

#include "codepage.h"
#include "utf16.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

TextFile::Content TextFile::decode(const QByteArray &bytes)
{
    Content content;
    QString text;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // Each size test stands before the bytes it guards, so empty or one-byte input is never read
    // past its end and goes to the code page.
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        content.encoding = Encoding::Utf16LE;
        text = Utf16::decode(QByteArrayView(bytes).sliced(2), false);
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        content.encoding = Encoding::Utf16BE;
        text = Utf16::decode(QByteArrayView(bytes).sliced(2), true);
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        content.encoding = Encoding::Utf8;
        // The mark is behind us: a further U+FEFF is a character of the text.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        text = utf8(QByteArrayView(bytes).sliced(3));
    } else {
        text = CodePage::decode(bytes);
    }
    // Looked for in the decoded text, not in the bytes: in UTF-16 every ASCII character has a zero
    // byte. Cutting before the split means "a\r\n" followed by a NUL gives the single line "a".
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        text.truncate(nul);
        content.cutAtNul = true;
    }
    content.lines = splitLines(text);
    return content;
}

QStringList TextFile::splitLines(QStringView text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // Steps over the LF of a CR LF, which would otherwise add an empty line after each line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // After a final break start equals n and nothing is added: "a\n" gives "a", while "a\n\n"
    // gives "a" and "".
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

QStringList TextFile::editorLines(QStringView text)
{
    QStringList lines = splitLines(text);
    // Puts back the empty last line that splitLines leaves out, so "a\n" gives "a" and "", and
    // "\n" gives two empty lines.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.append(QString());
    return lines;
}

TextFile::ReadResult TextFile::read(const QString &path)
{
    ReadResult result;
    QByteArray bytes;
    if (!readBytes(path, &bytes, &result.error))
        return result;
    result.content = decode(bytes);
    result.ok = true;
    return result;
}

bool TextFile::readBytes(const QString &path, QByteArray *bytes, QString *error)
{
#ifdef Q_OS_UNIX
    // One open, one fstat and the reads: a datapack is thousands of small
    // pages, and every call to the system counts. Opened without waiting, so
    // that a named pipe cannot hold the reader up (opening one waits for a
    // writer), and refused unless it is a regular file.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    struct stat status;
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile. In the failure branches the error text is made before close,
    // which may change errno.
    if (::fstat(fd, &status) != 0) {
        *error = qt_error_string(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = S_ISDIR(status.st_mode) ? QStringLiteral("It is a folder, not a file.")
                                         : QStringLiteral("It is not a regular file.");
        ::close(fd);
        return false;
    }
    QByteArray data;
    // A file of 10 bytes gets a buffer of 11: the first read can take all 10, and the next one has
    // room to return 0 for the end. Without the spare byte the buffer would be doubled just to
    // find the end, and a reported size of 0 could never grow by doubling.
    data.resize(qsizetype(status.st_size) + 1); // room to see the end at once
    qsizetype filled = 0;
    while (true) {
        if (filled == data.size())
            data.resize(data.size() * 2); // the file grew while it was read
        const ssize_t n = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        // A signal interrupted the call before it read a byte, so the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = qt_error_string(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    // Drops the spare room, and also what is missing when the file shrank while it was read.
    data.truncate(filled);
    *bytes = std::move(data);
    return true;
#else
    // Checked before opening: opening a named pipe waits for a writer that
    // may never come, and a device may never end.
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = QStringLiteral("It is a folder, not a file.");
        return false;
    }
    // A missing file passes this test, so that open fails below and supplies the error text.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("It is not a regular file.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    // readAll returns what it has got even after an error, so only this test tells a partial read
    // from a whole one.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
#endif
}

QByteArray TextFile::encode(const QStringList &lines, Encoding encoding, bool *lossy)
{
    // The characters plus two for each CR LF; it only sizes the reservation, and the buffers still
    // grow when the encoded text is longer.
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    if (encoding == Encoding::Utf8) {
        if (lossy)
            *lossy = false;
        QString text;
        text.reserve(total);
        for (const QString &line : lines) {
            text += line;
            text += QLatin1String("\r\n");
        }
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    // Each line straight into the bytes: no copy of the whole text first.
    QByteArray bytes;
    bytes.reserve(total);
    bool lost = false;
    for (const QString &line : lines) {
        CodePage::appendEncoded(bytes, line, &lost);
        bytes.append("\r\n", 2);
    }
    if (lossy)
        *lossy = lost;
    return bytes;
}

bool TextFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // After a short write commit is not called, so the target is replaced only once all bytes were
    // accepted.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool TextFile::write(const QString &path, const QStringList &lines, QString *error, Encoding encoding)
{
    // encode gets no lossy pointer here, so true means that the bytes were written, not that the
    // code page held every character.
    return writeBytes(path, encode(lines, encoding), error);
}
