#include "htmlexport.h"

#include "dialect/actionmarker.h"

#include "imgpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace HtmlExport {

namespace {

QString decodeAttribute(QString value)
{
    value.replace(QLatin1StringView("&quot;"), QLatin1StringView("\""));
    value.replace(QLatin1StringView("&#39;"), QLatin1StringView("'"));
    value.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    value.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    value.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return value;
}

// An address relative to the document, percent-encoded segment by segment.
QString relativeAddress(const QString &path)
{
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

class PictureCopier
{
public:
    PictureCopier(const QString &pageUrl, const TextureSources &sources, const QString &file)
        : m_page(pageUrl), m_sources(sources), m_target(picturesFolder(file)),
          m_targetName(QFileInfo(m_target).fileName()),
          m_img(QFileInfo(sources.programFolder + QStringLiteral("img")).canonicalFilePath() +
                QLatin1Char('/'))
    {
    }

    // The address of the copy of the picture that reference names, or an
    // empty string when it names no picture that a source has.
    QString copyFor(const QString &reference)
    {
        if (reference.isEmpty() || reference.startsWith(QLatin1StringView("data:")) ||
            reference.startsWith(QLatin1Char('#')))
            return QString();
        const QUrl url = m_page.resolved(QUrl(reference));
        if (url.scheme() != m_page.scheme())
            return QString();
        const QString path = url.path(QUrl::FullyDecoded);
        const QString texture = textureNameOf(path, m_sources.programFolder);
        TexturePicture picture;
        if (!texture.isEmpty())
            picture = findTexturePicture(texture, m_sources);
        if (!picture.found()) {
            // Any other picture of the img folder.
            picture.file = resolvePreviewPicture(path, m_sources.programFolder);
            if (picture.file.isEmpty() || !picture.file.startsWith(m_img))
                return QString();
            picture.source = TexturePicture::Source::Shipped;
            picture.pictureRoot = m_img;
        }

        // A copy keeps the file's place below its folder; a texture of the
        // client is written as package/name.png.
        QString key, relative;
        QByteArray bytes = picture.png;
        if (picture.source == TexturePicture::Source::Client) {
            key = QStringLiteral("client:") + texture.toCaseFolded();
            relative = texture.section(QLatin1Char('.'), 0, 0) + QLatin1Char('/') +
                       texture.section(QLatin1Char('.'), 1) + QStringLiteral(".png");
        } else if (browserShowsPicture(picture.file)) {
            key = picture.file;
            relative = picture.file.mid(picture.pictureRoot.size());
        } else {
            key = picture.file;
            bytes = pictureAsPng(picture.file);
            relative = picture.file.mid(picture.pictureRoot.size());
            relative = relative.left(relative.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".png");
            if (bytes.isEmpty())
                return QString();
        }
        const auto known = m_copies.constFind(key);
        if (known != m_copies.constEnd())
            return *known;
        // Two sources may hold pictures of the same place: the later one
        // gets a name of its own.
        const QString base = relative;
        for (int n = 2; m_usedPlaces.contains(relative.toCaseFolded()); ++n) {
            const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
            relative = base.left(dot) + QStringLiteral("_%1").arg(n) + base.mid(dot);
        }
        const QString copy = m_target + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) || (QFile::exists(copy) && !QFile::remove(copy)) ||
            !(bytes.isEmpty() ? QFile::copy(picture.file, copy) : writeFile(copy, bytes))) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("Cannot write %1.").arg(copy);
            return QString();
        }
        const QString address = relativeAddress(m_targetName + QLatin1Char('/') + relative);
        m_copies.insert(key, address);
        m_usedPlaces.insert(relative.toCaseFolded());
        return address;
    }

    // What a reference becomes in the written document: the address of its
    // copy; "data:," (nothing) when it names something of the program that
    // is no picture a source has, so that no path of the program and no
    // address of the preview is left in the document; a null string where
    // it names something else (another site, a data: address, a fragment),
    // which stays as written.
    QString addressFor(const QString &reference)
    {
        const QString copy = copyFor(reference);
        if (!copy.isEmpty())
            return copy;
        if (reference.isEmpty() || reference.startsWith(QLatin1Char('#')))
            return QString();
        const QUrl url = m_page.resolved(QUrl(reference));
        return url.scheme() == m_page.scheme() ? QStringLiteral("data:,") : QString();
    }

    int copied() const { return int(m_copies.size()); }
    QString error() const { return m_error; }

private:
    static bool writeFile(const QString &file, const QByteArray &bytes)
    {
        QSaveFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    }

    QUrl m_page;
    TextureSources m_sources;
    QString m_target, m_targetName, m_img;
    QHash<QString, QString> m_copies; // picture (file, or client texture), address of its copy
    QSet<QString> m_usedPlaces;       // case-folded places below the target
    QString m_error;
};

// Replaces every match's captured reference (group "ref") by what replace
// answers, or leaves it where replace answers an empty string.
template <typename Replace>
QString replaceReferences(const QString &html, const QRegularExpression &pattern, Replace replace)
{
    QString out;
    out.reserve(html.size());
    qsizetype copied = 0;
    auto it = pattern.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString replacement = replace(m.captured(QStringLiteral("ref")));
        if (replacement.isNull())
            continue;
        out += QStringView(html).mid(copied, m.capturedStart(QStringLiteral("ref")) - copied);
        out += replacement;
        copied = m.capturedEnd(QStringLiteral("ref"));
    }
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace

QString picturesFolder(const QString &file)
{
    const QFileInfo info(file);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_files");
}

Result write(const QString &documentHtml, const QString &pageUrl, const QString &programFolder,
             const QString &file)
{
    return write(documentHtml, pageUrl, TextureSources{QString(), nullptr, programFolder}, file);
}

Result write(const QString &documentHtml, const QString &pageUrl, const TextureSources &sources,
             const QString &file)
{
    Result result;
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        result.error = QStringLiteral("Cannot write %1: the folder does not exist.").arg(file);
        return result;
    }
    PictureCopier copier(pageUrl, sources, file);

    // Attributes that name a picture (the client's button faces back and
    // fore too, which the look has drawn as backgrounds), and url(...) in
    // style attributes and style elements (quoted in any of the ways a
    // serialised page has them); the look's fonts come from the system.
    static const QRegularExpression attributes(
        QStringLiteral(R"re((?:\s(?:src|background|back|fore)=")(?<ref>[^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression urls(
        QStringLiteral(R"re(url\((?:&quot;|"|')?(?<ref>[^"')&]*(?:&amp;[^"')&]*)*)(?:&quot;|"|')?\))re"));
    static const QRegularExpression actionLinks(
        QStringLiteral(R"re((?:\shref=")(?<ref>[^"]*)re") +
            QRegularExpression::escape(QString::fromLatin1(Dialect::kActionScheme)) + QStringLiteral(R"re([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);

    QString html = replaceReferences(documentHtml, attributes, [&](const QString &ref) {
        return copier.addressFor(decodeAttribute(ref)); // percent-encoded: nothing to escape
    });
    html = replaceReferences(html, urls, [&](const QString &ref) {
        return copier.addressFor(decodeAttribute(ref)); // percent-encoded: nothing to escape
    });
    html = replaceReferences(html, actionLinks, [](const QString &) { return QStringLiteral("#"); });
    // The document is written in UTF-8, whatever the page declared: the
    // first declaration counts.
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch h = head.match(html);
    if (h.hasMatch())
        html.insert(h.capturedEnd(), QStringLiteral("<meta charset=\"utf-8\">"));
    else
        html.prepend(QStringLiteral("<meta charset=\"utf-8\">"));

    QSaveFile out(file);
    const QByteArray bytes = html.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(file, out.errorString());
        return result;
    }
    result.pictures = copier.copied();
    result.error = copier.error();
    result.ok = result.error.isEmpty();
    return result;
}

} // namespace HtmlExport
