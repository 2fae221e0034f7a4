// The renderer behind --render: pages written into a loaded document come
// out as pages loaded one by one, in every view, whatever came before them.
#include "common/programfolder.h"
#include "preview/pagerenderer.h"
#include "preview/previewtransform.h"
#include "webtestsupport.h"

#include <QDir>
#include <QFile>

class TestPageRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void writtenPagesDrawAsLoaded_data();
    void writtenPagesDrawAsLoaded();

private:
    QList<QImage> renderAll(PageRenderer::View view, bool reuse, const QStringList &pages);
};

namespace {

QStringList page(const QString &body)
{
    return {QStringLiteral("<html><body>"), body, QStringLiteral("</body></html>")};
}

// Pages of every kind in a row: short, long (scrolls), about as long as the
// window (whether the scroll bar shows depends on how the page was laid
// out), empty, with pictures and buttons, with missing textures, and the
// same page twice.
QStringList pages()
{
    QFile chat(QStringLiteral(DRAVIK_PREVIEW_TEST_DATA "/chattemplate.htm"));
    if (!chat.open(QIODevice::ReadOnly))
        return {};
    const QString chatPage = QString::fromUtf8(chat.readAll());
    QString lines, nearWindow;
    for (int i = 0; i < 60; ++i)
        lines += QStringLiteral("Line %1<br>").arg(i);
    for (int i = 0; i < 21; ++i)
        nearWindow += QStringLiteral("Almost a window of text, line %1<br>").arg(i);
    const QStringList bodies = {
        QStringLiteral("Hello <font color=\"LEVEL\">traveller</font>"),
        lines,
        QString(),
        nearWindow,
        QStringLiteral(
            "<img src=\"icon.skill4300\" width=32 height=32> <button value=\"Go\" action=\"bypass x\" "
            "width=75 height=21 back=\"l2ui_ct1.button_df_down\" fore=\"l2ui_ct1.button_df\">"),
        nearWindow + QStringLiteral("<br1>x"),
        // textures that no folder has, as thin as separator lines
        QStringLiteral("Line<br><img src=\"L2UI.NoSuchTexture\" width=265 height=1><br>After<br>"
                       "<img src=\"L2UI.NoSuchTexture\" width=100 height=2><br>"
                       "<img src=\"L2UI.NoSuchTexture\" width=32 height=32>"),
    };
    QStringList result;
    for (const QString &body : bodies)
        result << buildPreviewHtml(page(body), ProgramFolder::path());
    result << buildPreviewHtml(chatPage.split(QLatin1Char('\n')), ProgramFolder::path());
    result << result.last();
    result << result.first();
    return result;
}

} // namespace

void TestPageRenderer::initTestCase()
{
    ProgramFolder::setPath(QStringLiteral(DRAVIK_ASSETS_DIR "/"));
}

void TestPageRenderer::cleanupTestCase()
{
    ProgramFolder::setPath(QString());
}

QList<QImage> TestPageRenderer::renderAll(PageRenderer::View view, bool reuse, const QStringList &pages)
{
    QList<QImage> images;
    PageRenderer renderer(view);
    renderer.setReusesDocument(reuse);
    QSignalSpy ready(&renderer, &PageRenderer::ready);
    if (!ready.wait(10000))
        return images;
    for (const QString &html : pages) {
        QSignalSpy rendered(&renderer, &PageRenderer::rendered);
        QSignalSpy failed(&renderer, &PageRenderer::failed);
        renderer.render(html);
        for (int waited = 0;
             rendered.count() + failed.count() == 0 && waited < PageRenderer::kTimeoutMs + 2000; waited += 20)
            QTest::qWait(20);
        if (rendered.isEmpty())
            return images;
        images << rendered.first().first().value<QImage>();
    }
    return images;
}

void TestPageRenderer::writtenPagesDrawAsLoaded_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QSize>("size");
    QTest::newRow("chat") << int(PageRenderer::Chat) << QSize(362, 478);
    QTest::newRow("board") << int(PageRenderer::Board) << QSize(832, 642);
    QTest::newRow("editor") << int(PageRenderer::Editor) << QSize(351, 447);
}

void TestPageRenderer::writtenPagesDrawAsLoaded()
{
    QFETCH(int, view);
    QFETCH(QSize, size);
    const QStringList all = pages();
    QVERIFY(!all.isEmpty());
    const QList<QImage> loaded = renderAll(PageRenderer::View(view), false, all);
    const QList<QImage> written = renderAll(PageRenderer::View(view), true, all);
    QCOMPARE(loaded.size(), all.size());
    QCOMPARE(written.size(), all.size());
    for (int i = 0; i < all.size(); ++i) {
        QCOMPARE(written[i].size(), size);
        if (written[i].convertToFormat(QImage::Format_RGB32) !=
            loaded[i].convertToFormat(QImage::Format_RGB32)) {
            loaded[i].save(QDir::temp().filePath(QStringLiteral("pagerenderer-loaded-%1.png").arg(i)));
            written[i].save(QDir::temp().filePath(QStringLiteral("pagerenderer-written-%1.png").arg(i)));
            QFAIL(
                qPrintable(QStringLiteral("page %1 differs (pictures in %2)").arg(i).arg(QDir::tempPath())));
        }
    }
    // the long page and the short one do not look alike, nor the empty one
    QVERIFY(written[0] != written[1] && written[0] != written[2]);
}

DRAVIK_WEB_TEST_MAIN(TestPageRenderer)
#include "tst_pagerenderer.moc"
