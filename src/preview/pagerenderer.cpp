#include "pagerenderer.h"

#include "pagelook.h"
#include "previewhost.h"
#include "previewoptions.h"
#include "previewpanel.h"
#include "previewprofile.h"
#include "previewwindow.h"

#include <QPainter>
#include <QPointer>
#include <QWebEngineScript>

namespace {

// How often the browser's picture is taken while waiting for it to settle,
// and how long it must stay the same. A steady page takes three pictures
// (at 0, 25 and 50 ms); each costs the browser a frame read back.
constexpr int kShotIntervalMs = 25;
constexpr int kSteadyMs = 50;
// A picture equal to the previous page's may still be that page: the new
// one must hold it longer before it counts.
constexpr int kSameAsBeforeSteadyMs = 600;
// The frames the look puts on missing pictures, at the end of a load, reach
// the browser's picture later than the page itself, at times after the usual
// steady time.
constexpr int kFramedSteadyMs = 300;
constexpr int kPictureCheckIntervalMs = 10;
// After this many pages written into one document, the next page is loaded
// afresh (a document that is written over and over keeps some memory).
constexpr int kPagesPerDocument = 100;

// Whether the page and its pictures and fonts are in (laying the page out
// first starts the loads of the fonts it uses): "empty" for a page that shows
// nothing but its background, "shows" for one with text or pictures, false
// while something is still loading.
const QString kPicturesDone = QStringLiteral(
    "(function () { void document.documentElement.offsetHeight;"
    " if (document.readyState !== 'complete' || document.fonts.status !== 'loaded' ||"
    " !Array.prototype.every.call(document.images, function (i) { return i.complete; })) return false;"
    " var b = document.body;"
    " return b && (b.innerText.trim() || document.images.length || b.querySelector('button, edit, combobox, "
    "multiedit'))"
    " ? 'shows' : 'empty'; })()");

// Whether every picture the page's style asks for is in (button faces and
// cell backgrounds are CSS backgrounds, which document.images does not hold),
// and the browser has drawn two frames since: each one is loaded once more
// through an Image, which the browser serves from the same cache entry. %1 is
// the page's serial: a page written over the previous one waits afresh.
const QString kBackgroundsDone = QStringLiteral(
    "(function (serial) { var s = window.__dravikBackgrounds;"
    " if (!s || s.serial !== serial) s = window.__dravikBackgrounds = {serial: serial, pictures: {}, frames: "
    "-1};"
    " var all = document.querySelectorAll('*'), loading = false;"
    " for (var i = 0; i < all.length; ++i) {"
    "  var bg = getComputedStyle(all[i]).backgroundImage;"
    "  if (!bg || bg.indexOf('url(') < 0) continue;"
    "  var re = /url\\(\"([^\"]*)\"\\)/g, m;"
    "  while ((m = re.exec(bg))) {"
    "   if (m[1].indexOf('data:') === 0) continue;"
    "   var picture = s.pictures[m[1]];"
    "   if (!picture) { picture = new Image(); picture.src = m[1]; s.pictures[m[1]] = picture; }"
    "   if (!picture.complete) loading = true; } }"
    " if (loading) { s.frames = -1; return false; }"
    " if (s.frames < 0) { s.frames = 0; requestAnimationFrame(function () { ++s.frames;"
    "  requestAnimationFrame(function () { ++s.frames; }); }); }"
    " return s.frames >= 2; })(%1)");

// Whether every pixel of the picture has one colour.
bool isUniform(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

// Whether the page's length is within a scroll bar's reach of the window's.
const QString kNearWindowLength =
    QStringLiteral("(function () { if (!document.body) return false; var r = document.createRange();"
                   " r.selectNodeContents(document.body);"
                   " var bottom = r.getBoundingClientRect().bottom + window.scrollY;"
                   " return Math.abs(bottom - window.innerHeight) <= 48; })()");

} // namespace

bool PageRenderer::viewFromName(const QString &name, View *view)
{
    if (name == QLatin1StringView("chat"))
        *view = Chat;
    else if (name == QLatin1StringView("board"))
        *view = Board;
    else if (name == QLatin1StringView("editor"))
        *view = Editor;
    else
        return false;
    return true;
}

PageRenderer::PageRenderer(View view, QObject *parent) : QObject(parent), m_view(view)
{
    if (view == Editor) {
        auto *panel = new PreviewPanel;
        panel->resize(PreviewPanel::kWidth, 447);
        panel->show();
        m_window.reset(panel);
        m_browser = panel->browser();
        m_frame = panel;
    } else {
        auto *form = new PreviewWindow(nullptr);
        if (view == Board)
            form->toggleCommunityPreview();
        else
            form->togglePreviewWindow();
        // Whatever frame the platform reports, the page comes out as it lies
        // in a window of the preview's outer size.
        form->setFixedSize(view == Board ? QSize(832, 673) : QSize(362, 509));
        m_window.reset(form);
        m_browser = view == Board ? form->boardBrowser() : form->chatBrowser();
        m_frame = m_browser->parentWidget();
    }
    m_browser->setShowsActionMessages(false);
    connect(m_browser, &PreviewHost::documentComplete, this, &PageRenderer::onDocumentComplete);
    // The first page may be given at once: its load replaces the browser's
    // empty first page.
    QTimer::singleShot(0, this, [this] {
        m_ready = true;
        Q_EMIT ready();
    });
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_step == Pictures)
            checkPictures();
        else if (m_step == Backgrounds)
            checkBackgrounds();
        else if (m_step == Drawing)
            checkDrawn();
    });
}

PageRenderer::~PageRenderer() = default;

void PageRenderer::render(const QString &html)
{
    Q_ASSERT(isReady());
    m_busy = true;
    ++m_serial;
    m_clock.start();
    m_page = m_view == Board ? PreviewWindow::boardHtml(html) : html;
    if (m_reuseDocument && m_pagesInDocument > 0 && m_pagesInDocument < kPagesPerDocument)
        writePage();
    else
        loadPage();
    // Nothing may hang: a page that never completes fails after the time-out.
    QTimer::singleShot(kTimeoutMs, this, [this, serial = m_serial] {
        if (m_busy && m_serial == serial)
            finish(QImage(), m_step == Drawing ? QStringLiteral("the page did not finish drawing")
                                               : QStringLiteral("the page did not finish loading"));
    });
}

void PageRenderer::loadPage()
{
    m_step = Loading;
    m_pagesInDocument = 0;
    m_urlBefore = m_browser->url();
    m_browser->loadHtml(m_page);
}

// Loading a document costs the browser more than the page itself (a new
// document and a new script world for the look), so further pages replace
// the loaded one in place, as the preview's refreshes do.
void PageRenderer::writePage()
{
    m_step = Writing;
    m_browser->showHtml(m_page, PreviewHost::Scroll::Top);
}

// A page about as long as the window can come out of a load with a scroll
// bar that it does not need (the browser adds it while the page is still
// being laid out, and keeps it) or without one; a written page has no such
// history. Pages that long are loaded afresh, so that they come out as the
// preview shows them.
void PageRenderer::checkLength()
{
    m_step = Length;
    QPointer<PageRenderer> self(this);
    m_browser->page()->runJavaScript(kNearWindowLength, QWebEngineScript::ApplicationWorld,
                                     [self, serial = m_serial](const QVariant &near) {
                                         if (!self || self->m_serial != serial || self->m_step != Length)
                                             return;
                                         if (near.toBool()) {
                                             self->loadPage();
                                             return;
                                         }
                                         self->m_step = Drawing;
                                         self->m_steady.invalidate();
                                         self->checkDrawn();
                                     });
}

void PageRenderer::onDocumentComplete()
{
    if (m_step == Writing) {
        ++m_pagesInDocument;
        m_step = Pictures;
        checkPictures();
        return;
    }
    // Only the load of the page itself counts: not the browser's first, empty
    // page, nor a load that a time-out left behind.
    if (m_step != Loading || m_browser->url() == m_urlBefore ||
        m_browser->url().scheme() != QLatin1StringView(PreviewProfile::kScheme))
        return;
    m_pagesInDocument = 1;
    m_step = Pictures;
    checkPictures();
}

void PageRenderer::checkPictures()
{
    QPointer<PageRenderer> self(this);
    m_browser->page()->runJavaScript(kPicturesDone, QWebEngineScript::ApplicationWorld,
                                     [self, serial = m_serial](const QVariant &done) {
                                         if (!self || self->m_serial != serial || self->m_step != Pictures)
                                             return;
                                         const bool loaded = done.typeId() == QMetaType::QString;
                                         // Text waits for its font: a page that shows something is not drawn
                                         // while the browser's picture is still all background.
                                         self->m_showsContent = done.toString() == QLatin1StringView("shows");
                                         if (loaded)
                                             self->applyLook();
                                         else
                                             self->m_poll.start(kPictureCheckIntervalMs);
                                     });
}

// The look once more, now that every picture of the page has been asked for
// and the missing ones are known: the browser's own pass at the end of a load
// may not have reached this document yet, and without it missing textures
// show no placeholder.
void PageRenderer::applyLook()
{
    m_step = Look;
    const QString look =
        pageLookScript(PreviewProfile::missingPictures(), PreviewOptions::systemStringsOf(m_page));
    QPointer<PageRenderer> self(this);
    m_browser->page()->runJavaScript(look, QWebEngineScript::ApplicationWorld,
                                     [self, serial = m_serial](const QVariant &framed) {
                                         if (!self || self->m_serial != serial || self->m_step != Look)
                                             return;
                                         self->m_hasFramedPictures = framed.toInt() > 0;
                                         self->m_step = Backgrounds;
                                         self->checkBackgrounds();
                                     });
}

// The look has given buttons their faces: their pictures are waited for, as
// the page's own were.
void PageRenderer::checkBackgrounds()
{
    QPointer<PageRenderer> self(this);
    m_browser->page()->runJavaScript(kBackgroundsDone.arg(m_serial), QWebEngineScript::ApplicationWorld,
                                     [self, serial = m_serial](const QVariant &done) {
                                         if (!self || self->m_serial != serial || self->m_step != Backgrounds)
                                             return;
                                         if (done.toBool())
                                             self->afterBackgrounds();
                                         else
                                             self->m_poll.start(kPictureCheckIntervalMs);
                                     });
}

void PageRenderer::afterBackgrounds()
{
    if (m_pagesInDocument > 1) {
        checkLength();
        return;
    }
    m_step = Drawing;
    m_steady.invalidate();
    checkDrawn();
}

void PageRenderer::checkDrawn()
{
    QImage shot = m_browser->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!m_steady.isValid() || shot != m_lastShot || (m_showsContent && isUniform(shot))) {
        m_lastShot = std::move(shot);
        m_steady.start();
        m_poll.start(kShotIntervalMs);
        return;
    }
    const bool sameAsBefore = !m_lastPageShot.isNull() && m_lastPageShot == m_lastShot;
    const int steadyMs = sameAsBefore          ? kSameAsBeforeSteadyMs
                         : m_hasFramedPictures ? kFramedSteadyMs
                                               : kSteadyMs;
    if (m_steady.elapsed() < steadyMs) {
        m_poll.start(kShotIntervalMs);
        return;
    }
    // The frame shows the page's title: it is taken afresh when that changes.
    const auto *form = qobject_cast<const PreviewWindow *>(m_window.get());
    const QString caption = form ? form->chatCaption() : QString();
    if (m_background.isNull() || caption != m_backgroundCaption) {
        m_background = m_frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        m_backgroundCaption = caption;
    }
    QImage image = m_background;
    QPainter painter(&image);
    painter.drawImage(m_browser->mapTo(m_frame, QPoint(0, 0)), m_lastShot);
    painter.end();
    m_lastPageShot = m_lastShot;
    finish(image, QString());
}

void PageRenderer::finish(const QImage &image, const QString &error)
{
    m_poll.stop();
    m_step = Idle;
    m_busy = false;
    m_lastShot = QImage();
    if (!error.isEmpty()) {
        // Whatever the browser still does with this page, the next one is
        // loaded afresh.
        m_pagesInDocument = 0;
        Q_EMIT failed(error);
        return;
    }
    Q_EMIT rendered(image);
}
