#include "previewhost.h"

#include "actionlinks.h"
#include "dialect/clientcolours.h"
#include "pagelook.h"
#include "previewoptions.h"
#include "previewprofile.h"
#include "strayrowcontent.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <utility>

namespace {
int g_nextSerial = 0;
const QString kMarkerWord = QStringLiteral("$$disp_info");
// "complete" once the document and every picture of it have loaded.
const QString kPageState =
    QStringLiteral("document.readyState === 'complete' && Array.prototype.every.call(document.images, "
                   "function (i) { return i.complete; }) ? 'complete' : 'loading'");
// The look, answered together with the page's <title> (blanks at its ends
// and runs of blanks inside as the browser reads them: one space).
QString withTitle(const QString &look)
{
    return QLatin1Char('[') + look +
           QStringLiteral(", location.protocol === 'about:' ? '' : document.title]");
}
} // namespace

PreviewPage::PreviewPage(PreviewHost *host) : QWebEnginePage(PreviewProfile::profile(), host), m_host(host)
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // The look is applied as soon as the document is parsed, and once more
    // when it has loaded (the host then reports the load as complete).
    QWebEngineScript look;
    look.setName(QStringLiteral("dravik-look"));
    look.setSourceCode(pageLookScript());
    look.setWorldId(QWebEngineScript::ApplicationWorld);
    look.setInjectionPoint(QWebEngineScript::DocumentReady);
    look.setRunsOnSubFrames(false);
    scripts().insert(look);
}

bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return !url.toString().contains(kMarkerWord);
    if (!m_host->navigationRequested(url))
        return false;
    // A plain href is followed only to a page the preview holds (it gets the
    // client's look too); anywhere else (another file, the web) the browser
    // would show its own white error page, so such a click is stopped like an
    // action link, and the box shows where it led.
    if (type == NavigationTypeLinkClicked && !PreviewProfile::holdsPage(url)) {
        m_host->reportLink(url.toString());
        return false;
    }
    // A page that redirects itself elsewhere (a meta refresh) stays where it is.
    const QString scheme = url.scheme();
    return scheme == QLatin1StringView(PreviewProfile::kScheme) || scheme == QLatin1StringView("about") ||
           scheme == QLatin1StringView("data");
}

// The page a link opened aside would load into: it tells the host which link
// it was and loads nothing.
class AsideLinkPage : public QWebEnginePage
{
public:
    explicit AsideLinkPage(PreviewHost *host) : QWebEnginePage(PreviewProfile::profile(), host), m_host(host)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && m_host) {
            m_host->linkOpenedAside(url);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<PreviewHost> m_host;
};

QWebEnginePage *PreviewPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    return new AsideLinkPage(m_host);
}

PreviewHost::PreviewHost(QWidget *parent, FirstPage first) : QWebEngineView(parent), m_serial(++g_nextSerial)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setPage(new PreviewPage(this));
    connect(page(), &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(page(), &QWebEnginePage::loadFinished, this, &PreviewHost::onLoadFinished);
    // A page that is neither loaded nor changed costs nothing: the engine
    // makes its part of it at the first use.
    if (first == FirstPage::Blank)
        load(QUrl(QStringLiteral("about:blank")));
    else
        m_backgroundPending = true;
}

PreviewHost::~PreviewHost()
{
    *m_open = false;
    if (!m_pageKey.isEmpty())
        PreviewProfile::dropPage(m_pageKey);
}

void PreviewHost::registerSchemes()
{
    PreviewProfile::registerSchemes();
}

void PreviewHost::showHtml(const QString &html, Scroll scroll)
{
    if (m_waitsWhileHidden && !isVisible()) {
        m_html = html;
        // Another page given meanwhile starts at the top when either did.
        m_waitingScroll = m_waitingScroll == Scroll::Top ? Scroll::Top : scroll;
        return;
    }
    m_waitingScroll.reset();
    const QString tagged = tagPage(html);
    if (canRewrite())
        rewritePage(tagged, scroll);
    else
        loadTaggedPage(tagged);
}

void PreviewHost::loadHtml(const QString &html)
{
    m_waitingScroll.reset();
    loadTaggedPage(tagPage(html));
}

QString PreviewHost::tagPage(const QString &html)
{
    m_html = html;
    ++m_generation;
    ActionLinks::TaggedPage tagged = ActionLinks::tagPage(withoutStrayRowContent(html), m_generation);
    m_targets = std::move(tagged.targets);
    return std::move(tagged.html);
}

void PreviewHost::loadTaggedPage(const QString &taggedHtml)
{
    const QString key = QStringLiteral("%1/%2.htm").arg(m_serial).arg(m_generation);
    const QUrl url = PreviewProfile::putPage(key, taggedHtml.toUtf8());
    if (!m_pageKey.isEmpty())
        PreviewProfile::dropPage(m_pageKey);
    m_pageKey = key;
    m_loading = true;
    // The first page of a host that started with nothing comes up on the
    // client's background, not on white.
    if (std::exchange(m_backgroundPending, false))
        page()->setBackgroundColor(QColor::fromRgb(Dialect::kPageBackgroundRgb));
    load(url);
}

bool PreviewHost::canRewrite() const
{
    const QUrl current = url();
    return !m_loading && current.scheme() == QLatin1StringView(PreviewProfile::kScheme) &&
           current.path().startsWith(QLatin1StringView("/~page/"));
}

void PreviewHost::rewritePage(const QString &taggedHtml, Scroll scroll)
{
    const int generation = m_generation;
    const Ref self = ref();
    const QString script = pageRewriteScript(taggedHtml, PreviewProfile::missingPictures(),
                                             PreviewOptions::systemStringsOf(m_html), scroll == Scroll::Kept);
    page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [self, generation](const QVariant &result) {
            if (!self || generation != self->m_generation)
                return;
            const QVariantList answer = result.toList();
            self->m_rewriteScroll = QPoint(answer.value(1).toInt(), answer.value(2).toInt());
            self->m_rewriteClock.start();
            self->finishRewrite(generation, answer.value(0).toString());
        });
}

void PreviewHost::finishRewrite(int generation, const QString &readyState)
{
    const Ref self = ref();
    // Until its pictures have arrived (checked every few milliseconds, for
    // ten seconds at most), the page is not complete.
    if (readyState != QLatin1StringView("complete") && m_rewriteClock.elapsed() < 10000) {
        QTimer::singleShot(5, this, [self, generation] {
            if (!self || generation != self->m_generation)
                return;
            self->page()->runJavaScript(kPageState, QWebEngineScript::ApplicationWorld,
                                        [self, generation](const QVariant &state) {
                                            if (self && generation == self->m_generation)
                                                self->finishRewrite(generation, state.toString());
                                        });
        });
        return;
    }
    const QString look = pageLookScript(PreviewProfile::missingPictures(),
                                        PreviewOptions::systemStringsOf(m_html), m_rewriteScroll);
    page()->runJavaScript(withTitle(look), QWebEngineScript::ApplicationWorld,
                          [self, generation](const QVariant &answer) {
                              if (!self || generation != self->m_generation)
                                  return;
                              self->m_pageTitle = answer.toList().value(1).toString();
                              Q_EMIT self->documentComplete(self);
                          });
}

QString PreviewHost::markedTarget(const QUrl &url) const
{
    int generation = 0, index = 0;
    if (ActionLinks::parseToken(url, &generation, &index) && generation == m_generation && index >= 0 &&
        index < m_targets.size())
        return m_targets.at(index);
    return ActionLinks::decodeTarget(url);
}

void PreviewHost::linkOpenedAside(const QUrl &url)
{
    if (!url.toString().contains(kMarkerWord) && !QString::fromUtf8(url.toEncoded()).contains(kMarkerWord))
        return;
    // The marked href is "$$disp_info:%%[" action "]%%".
    QString action = markedTarget(url);
    const qsizetype open = action.indexOf(QStringLiteral("%%["));
    if (open >= 0)
        action = action.mid(open + 3);
    if (action.endsWith(QStringLiteral("]%%")))
        action.chop(3);
    const Ref self = ref();
    QTimer::singleShot(0, this, [self, action] {
        if (self)
            Q_EMIT self->actionOpenRequested(action);
    });
}

bool PreviewHost::navigationRequested(const QUrl &url)
{
    if (!url.toString().contains(kMarkerWord) && !QString::fromUtf8(url.toEncoded()).contains(kMarkerWord))
        return true;
    int index = 0;
    if (ActionLinks::parseButtonToken(url, &index)) {
        // A button: its action is read from the page as the parser gave it.
        const Ref self = ref();
        const QString script =
            QStringLiteral("(function () { var b = document.querySelector('[data-dravik-button=\"%1\"]'); "
                           "return b ? b.getAttribute('action') : null; })()")
                .arg(index);
        page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self](const QVariant &action) {
            if (self && action.typeId() == QMetaType::QString)
                self->reportLink(QStringLiteral("$$disp_info:%%[") + action.toString() +
                                 QStringLiteral("]%%"));
        });
        return false;
    }
    reportLink(markedTarget(url));
    return false;
}

void PreviewHost::reportLink(const QString &target)
{
    const QString message = ActionLinks::messageText(target);
    // The box is shown once the browser has been told to stay on the page.
    const Ref self = ref();
    QTimer::singleShot(0, this, [self, message] {
        if (!self)
            return;
        Q_EMIT self->actionClicked(message);
        if (self->m_showMessages)
            QMessageBox::information(self->window(), QStringLiteral("Action clicked"), message);
    });
}

void PreviewHost::onLoadFinished(bool ok)
{
    Q_UNUSED(ok);
    m_loading = false;
    // Pages are loaded from memory; going back to an earlier one is not
    // possible, so no history is kept.
    page()->history()->clear();
    const Ref self = ref();
    const QString look =
        pageLookScript(PreviewProfile::missingPictures(), PreviewOptions::systemStringsOf(m_html));
    page()->runJavaScript(withTitle(look), QWebEngineScript::ApplicationWorld,
                          [self](const QVariant &answer) {
                              if (!self)
                                  return;
                              self->m_pageTitle = answer.toList().value(1).toString();
                              Q_EMIT self->documentComplete(self);
                          });
}

void PreviewHost::showEvent(QShowEvent *event)
{
    QWebEngineView::showEvent(event);
    if (m_waitingScroll)
        showHtml(m_html, *m_waitingScroll);
}

bool PreviewHost::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        watchChild(static_cast<QChildEvent *>(event)->child());
    return QWebEngineView::event(event);
}

void PreviewHost::watchChild(QObject *child)
{
    if (child && child->isWidgetType()) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
}

bool PreviewHost::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true; // no right clicks reach the page: no context menu
        break;
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}
