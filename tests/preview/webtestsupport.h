#pragma once

// Helpers for tests that drive preview hosts: a main() that prepares the
// browser engine, waiting for loads, and reading the page back through the
// host's isolated script world (the page's own JavaScript is off).
#include "preview/previewhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineScript>
#include <functional>
#include <QtTest>
#include <unistd.h>

namespace WebTest {

// Runs script in the isolated world of host's page and answers its result.
inline QVariant eval(PreviewHost *host, const QString &script, int timeoutMs = 10000)
{
    QVariant result;
    bool done = false;
    host->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return result;
}

// Loads html into host and waits until the host reports the load complete.
inline bool setHtmlAndWait(PreviewHost *host, const QString &html, int timeoutMs = 20000)
{
    QSignalSpy spy(host, &PreviewHost::documentComplete);
    host->showHtml(html);
    return spy.wait(timeoutMs) || spy.count() > 0;
}

// Waits until every picture of the page has arrived (or failed).
inline bool waitForPictures(PreviewHost *host)
{
    for (int i = 0; i < 100; ++i) {
        if (eval(host, QStringLiteral("Array.prototype.every.call(document.images, function (i) "
                                      "{ return i.complete; })"))
                .toBool())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Where the browser's mouse input arrives.
inline QWidget *inputWidget(PreviewHost *host)
{
    return host->focusProxy() ? host->focusProxy() : host;
}

// The centre of the n-th element matching selector, in view coordinates.
inline QPoint centreOf(PreviewHost *host, const QString &selector, int n = 0)
{
    const QVariantList xy =
        eval(host, QStringLiteral("(function () { var r = document.querySelectorAll('%1')[%2]"
                                  ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + "
                                  "r.height / 2]; })()")
                       .arg(selector)
                       .arg(n))
            .toList();
    if (xy.size() != 2)
        return QPoint(-1, -1);
    return QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
}

// Clicks the n-th element matching selector until answered() tells the click
// arrived: a loaded machine may drop a click that comes before the browser has
// shown its first frame. answered() waits for the click's effect itself.
inline bool clickUntil(PreviewHost *host, const QString &selector, int n,
                       const std::function<bool()> &answered, Qt::KeyboardModifiers modifiers = {},
                       int attempts = 4)
{
    for (int i = 0; i < attempts; ++i) {
        const QPoint at = centreOf(host, selector, n);
        if (at.x() < 0)
            return false;
        QTest::mouseClick(inputWidget(host), Qt::LeftButton, modifiers, at);
        if (answered())
            return true;
    }
    return false;
}

// The host's pixels once they have stopped changing.
inline QImage stableGrab(QWidget *host)
{
    QImage shot = host->grab().toImage();
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(200);
        QImage next = host->grab().toImage();
        if (next == shot)
            break;
        shot = std::move(next);
    }
    return shot;
}

// The offscreen platform with one 1600x1000 screen (its default screen is
// smaller than the community board window).
inline QByteArray offscreenPlatform(const QString &dir)
{
    const QString path = dir + QStringLiteral("/screens.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return "offscreen";
    file.write(R"({"screens": [{"name": "screen0", "x": 0, "y": 0, "width": 1600, "height": 1000,
                  "logicalDpi": 96, "logicalBpp": 32, "dpr": 1}]})");
    return "offscreen:configfile=" + path.toLocal8Bit();
}

} // namespace WebTest

// A test main for browser tests: headless, without the browser sandbox when
// running as root (it refuses to start there), with the preview scheme
// registered before the application exists, and private settings.
#define DRAVIK_WEB_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir screenDir;                                                                             \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")     \
            qputenv("QT_QPA_PLATFORM", WebTest::offscreenPlatform(screenDir.path()));                        \
        if (::geteuid() == 0)                                                                                \
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                     \
        QTemporaryDir config;                                                                                \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());                                             \
        PreviewHost::registerSchemes();                                                                      \
        QApplication app(argc, argv);                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
