#include "fuzzchecks.h"

#include <QtEndian>

#include "client/clientwrapper.h"
#include "testrsakey.h"

namespace FuzzChecks {

namespace {

constexpr qint64 MaxContent = qint64(16) << 20;

QString checkFile(QByteArrayView file, quint8 mode)
{
    using namespace ClientWrapper;
    const Content content = (mode & 1) ? Content::Table : Content::Package;
    const QString name = (mode & 4) ? QStringLiteral("sysstring-e.dat") : QStringLiteral("Sample.utx");
    QString identifyError, unwrapError;
    const std::optional<Layout> layout = identify(file.first(qMin<qsizetype>(file.size(), HeaderSize + 4)),
                                                  file.size(), name, content, &identifyError);
    const std::optional<QByteArray> out = unwrap(file, name, content, MaxContent, &unwrapError);
    if (!layout) {
        if (identifyError.isEmpty())
            return QStringLiteral("no layout and no reason");
        return out ? QStringLiteral("unwrapped a file whose header was refused") : QString();
    }
    if (!out && unwrapError.isEmpty())
        return QStringLiteral("not unwrapped and no reason");
    if (layout->bodyStart < 0 || layout->bodyLength < 0 ||
        layout->bodyStart + layout->bodyLength > file.size())
        return QStringLiteral("the layout lies outside the file");
    if (layout->scheme == Layout::Scheme::Rsa)
        return QString();
    if (!out)
        return QStringLiteral("a plain or XOR file was not unwrapped: ") + unwrapError;
    if (out->size() != layout->bodyLength)
        return QStringLiteral("the content is not the body's length");
    // The key undone twice gives the stored body back.
    QByteArray again = *out;
    layout->key.apply(reinterpret_cast<uchar *>(again.data()), again.size(), 0);
    if (QByteArrayView(again) != file.sliced(qsizetype(layout->bodyStart), qsizetype(layout->bodyLength)))
        return QStringLiteral("the key is not its own inverse");
    if (content == Content::Package &&
        (out->size() < 4 || qFromLittleEndian<quint32>(out->constData()) != PackageSignature))
        return QStringLiteral("an accepted package does not start with the signature");
    return QString();
}

} // namespace

QString clientWrapper(QByteArrayView input)
{
    TestRsaKey::addToReader();
    if (input.isEmpty())
        return QString();
    const quint8 mode = quint8(input[0]);
    const QByteArrayView rest = input.sliced(1);
    QString error;
    switch (mode % 4) {
    case 2: {
        const std::optional<QByteArray> out = ClientWrapper::inflateContent(rest, MaxContent, &error);
        if (out && (rest.size() < 4 || out->size() != qFromLittleEndian<quint32>(rest.data())))
            return QStringLiteral("the unpacked content is not the size it declares");
        if (!out && error.isEmpty())
            return QStringLiteral("not unpacked and no reason");
        return QString();
    }
    case 3: {
        const QByteArrayView blocks = rest.first(rest.size() - rest.size() % 128);
        const int version = 411 + (mode >> 2) % 4;
        const std::optional<QByteArray> out = ClientWrapper::decryptRsa(blocks, version, MaxContent, &error);
        if (out && out->size() > MaxContent)
            return QStringLiteral("a content above the limit");
        if (!out && error.isEmpty())
            return QStringLiteral("not decrypted and no reason");
        return QString();
    }
    default:
        return checkFile(rest, mode);
    }
}

} // namespace FuzzChecks
