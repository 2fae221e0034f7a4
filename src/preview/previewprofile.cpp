#include "previewprofile.h"

#include "common/programfolder.h"
#include "imgpath.h"
#include "previewoptions.h"
#include "texturesources.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <fontconfig/fontconfig.h>

namespace PreviewProfile {

namespace {

const QLatin1StringView kHost("preview");
const QLatin1StringView kPagePrefix("/~page/");
const QLatin1StringView kFontPrefix("/~font/");

// The client draws its pages in Tahoma. Where fontconfig does not know it,
// the pages get it from a copy that a package installed (Debian's fonts-wine).
QString fontFile(const QString &name)
{
    if (name != QLatin1StringView("tahoma.ttf") && name != QLatin1StringView("tahomabd.ttf"))
        return QString();
    for (const char *dir : {"/usr/share/wine/fonts/", "/usr/share/fonts/truetype/wine/"}) {
        const QString path = QLatin1StringView(dir) + name;
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

// Lets the browser engine find the packaged Tahoma as an installed font, so
// that pages use it without fetching and decoding it each time (the style
// sheet's url() source stays as the fallback). The font is added to the
// font configuration once the widgets' own font list has been read: the
// widgets, which also ask for Tahoma, keep the font they had.
void registerPageFonts()
{
    QFontDatabase::families(); // the widgets' font list, read now if it was not yet
    for (const char *name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QByteArray file = QFile::encodeName(fontFile(QLatin1StringView(name)));
        if (!file.isEmpty())
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.constData()));
    }
}

// Answers the preview scheme: the pages from memory, and the pictures of the
// img folder; nothing else.
class SchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    QHash<QString, QByteArray> pages;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        if (job->requestMethod() != "GET" || url.host() != kHost) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString path = url.path(QUrl::FullyDecoded);
        if (path.startsWith(kPagePrefix)) {
            const auto it = pages.constFind(path.mid(kPagePrefix.size()));
            if (it == pages.constEnd() && path.endsWith(QLatin1StringView(".htm"))) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            if (it == pages.constEnd()) {
                // A texture name that the transform left as the page wrote
                // it ("sek.cbui355") is asked for beside the page.
                replyWithPicture(job, path);
                return;
            }
            auto *buffer = new QBuffer(job);
            buffer->setData(*it);
            buffer->open(QIODevice::ReadOnly);
            job->reply("text/html;charset=utf-8", buffer);
            return;
        }
        if (path.startsWith(kFontPrefix)) {
            replyWithFile(job, fontFile(path.mid(kFontPrefix.size())), "font/ttf");
            return;
        }
        replyWithPicture(job, path);
    }

    // Pictures that could not be found, by lower-case request path, with the
    // texture name the page gave them.
    QHash<QString, QString> missing;

private:
    // A texture from the first source that has it (texturesources.h); any
    // other file of the img folder; else a transparent pixel, and the request
    // is remembered so that the page can draw a quiet placeholder in its
    // place (never the browser's broken-picture sign).
    void replyWithPicture(QWebEngineUrlRequestJob *job, const QString &path)
    {
        const QString program = ProgramFolder::path();
        const QString texture = textureNameOf(path, program);
        // Found now, whatever an earlier request met (the user may have named
        // a client since).
        missing.remove(path.toLower());
        QString file;
        if (!texture.isEmpty()) {
            const TexturePicture picture =
                findTexturePicture(texture, PreviewOptions::textureSources(program));
            if (!picture.png.isEmpty()) {
                replyWithBytes(job, picture.png, "image/png");
                return;
            }
            file = picture.file;
            if (!file.isEmpty() && !browserShowsPicture(file)) {
                const QByteArray png = pictureAsPng(file);
                if (!png.isEmpty()) {
                    replyWithBytes(job, png, "image/png");
                    return;
                }
                file.clear();
            }
        }
        if (file.isEmpty())
            file = resolvePreviewPicture(path, program);
        if (!file.isEmpty()) {
            replyWithFile(job, file, mimeFor(file));
            return;
        }
        if (missing.size() > 4096)
            missing.clear();
        missing.insert(path.toLower(), texture.isEmpty() ? path.section(QLatin1Char('/'), -1) : texture);
        replyWithBytes(job, transparentPixel(), "image/png");
    }

    static void replyWithBytes(QWebEngineUrlRequestJob *job, const QByteArray &bytes, const QByteArray &mime)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }

    static QByteArray transparentPixel()
    {
        static const QByteArray png = [] {
            QImage pixel(1, 1, QImage::Format_ARGB32);
            pixel.fill(Qt::transparent);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            pixel.save(&buffer, "PNG");
            return bytes;
        }();
        return png;
    }

    static void replyWithFile(QWebEngineUrlRequestJob *job, const QString &file, const QByteArray &mime)
    {
        if (file.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *device = new QFile(file, job);
        if (!device->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(mime, device);
    }

    static QByteArray mimeFor(const QString &file)
    {
        const QString lower = file.toLower();
        if (lower.endsWith(QLatin1StringView(".jpg")) || lower.endsWith(QLatin1StringView(".jpeg")))
            return "image/jpeg";
        if (lower.endsWith(QLatin1StringView(".gif")))
            return "image/gif";
        if (lower.endsWith(QLatin1StringView(".bmp")))
            return "image/bmp";
        return "image/png";
    }
};

// Lets through the preview scheme and about:/data: addresses; of everything
// else only a link that the user clicked in the page itself.
class Interceptor : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == QLatin1StringView(kScheme) || scheme == QLatin1StringView("about") ||
            scheme == QLatin1StringView("data"))
            return;
        const bool clickedLink = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                                 info.navigationType() == QWebEngineUrlRequestInfo::NavigationTypeLink;
        if (!clickedLink)
            info.block(true);
    }
};

struct Profile {
    QWebEngineProfile *profile = nullptr;
    SchemeHandler *handler = nullptr;
};

Profile &instance()
{
    static Profile p;
    if (!p.profile) {
        registerPageFonts();
        p.profile = new QWebEngineProfile(qApp); // no storage name: kept in memory only
        p.handler = new SchemeHandler(p.profile);
        p.profile->installUrlSchemeHandler(kScheme, p.handler);
        p.profile->setUrlRequestInterceptor(new Interceptor(p.profile));
        p.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings *s = p.profile->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    }
    return p;
}

} // namespace

void registerSchemes()
{
    if (QWebEngineUrlScheme::schemeByName(kScheme).name() == kScheme)
        return;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QWebEngineProfile *profile()
{
    return instance().profile;
}

QUrl putPage(const QString &key, const QByteArray &utf8Html)
{
    instance().handler->pages.insert(key, utf8Html);
    QUrl url;
    url.setScheme(QLatin1StringView(kScheme));
    url.setHost(kHost);
    url.setPath(kPagePrefix + key);
    return url;
}

bool holdsPage(const QUrl &url)
{
    if (url.scheme() != QLatin1StringView(kScheme) || url.host() != kHost)
        return false;
    const QString path = url.path(QUrl::FullyDecoded);
    return path.startsWith(kPagePrefix) && instance().handler->pages.contains(path.mid(kPagePrefix.size()));
}

QHash<QString, QString> missingPictures()
{
    return instance().handler->missing;
}

void dropPage(const QString &key)
{
    if (instance().profile)
        instance().handler->pages.remove(key);
}

} // namespace PreviewProfile
