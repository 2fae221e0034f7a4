// Exports of a preview page: the HTML document with its pictures beside it
// (opened again in a browser), the PDF document and the printout (their
// pages counted).
#include "client/clientfiles.h"
#include "common/programfolder.h"
#include "pdfpages.h"
#include "preview/htmlexport.h"
#include "preview/pageexporter.h"
#include "preview/previewoptions.h"
#include "preview/previewtransform.h"
#include "testclientfolder.h"
#include "webtestsupport.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QWebEngineView>

class TestPageExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void htmlDocumentReferences();
    void htmlExportOpensInBrowser();
    void htmlExportWritesClientTextures();
    void pdfHasPages();
    void printHasPages();
    void errors_data();
    void errors();

private:
    QString exportPage(const std::function<void(PageExporter &)> &job);
    QTemporaryDir m_folder; // program folder
    QTemporaryDir m_out;
};

namespace {

void writePng(const QString &path, int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(image.save(path));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kPage = {
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>",
    "<body><center>Welcome, \u0421\u0442\u0440\u0430\u043d\u043d\u0438\u043a<br>",
    "<img src=\"icon.skill4300\" width=32 height=32><br>",
    "<img src=\"Icon.Skill4300\" width=32 height=32><br>",
    "<img src=\"icon.missing_texture\" width=32 height=32>",
    "<table background=\"l2ui.SquareGray\" width=100><tr><td>Cell</td></tr></table>",
    "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a>",
    "<button value=\"Close\" action=\"bypass -h npc_close\" width=75 height=21 "
    "back=\"l2ui_ct1.button_df_down\" "
    "fore=\"l2ui_ct1.button_df\">",
    "</center></body></html>"};

} // namespace

void TestPageExport::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_out.isValid());
    ProgramFolder::setPath(m_folder.path());
    const QString img = ProgramFolder::imgFolder();
    writePng(img + QStringLiteral("icon/skill4300.png"), 32, 32, Qt::red);
    writePng(img + QStringLiteral("l2ui/SquareGray.png"), 8, 8, Qt::gray);
    writePng(img + QStringLiteral("l2ui_ct1/button_df.png"), 10, 10, Qt::blue);
}

void TestPageExport::cleanupTestCase()
{
    ProgramFolder::setPath(QString());
}

QString TestPageExport::exportPage(const std::function<void(PageExporter &)> &job)
{
    PageExporter exporter;
    QSignalSpy spy(&exporter, &PageExporter::finished);
    job(exporter);
    if (!spy.wait(PageExporter::kTimeoutMs + 5000))
        return QStringLiteral("no answer");
    return spy.first().first().toString();
}

void TestPageExport::htmlDocumentReferences()
{
    // A document as the browser serialises it: attribute and style
    // references, quoted in every way, some naming no picture of ours.
    const QString folder = ProgramFolder::path();
    const QString dom =
        QStringLiteral("<!DOCTYPE html>\n<html><head><style>b { background: url(\"%1img/l2ui/squaregray\"); }"
                       " i { background: url(\"data:image/svg+xml;utf8,<svg/>\"); }</style></head><body>"
                       "<img src=\"%1img/icon/skill4300.png\"><img src=\"%1img/ICON/SKILL4300.png\">"
                       "<img src=\"%1img/icon/none.png\"><img src=\"%1outside.png\">"
                       "<table background=\"%1img/l2ui/SquareGray.png\"></table>"
                       "<button style=\"background-image: url(&quot;%1img/l2ui_ct1/button_df&quot;), "
                       "linear-gradient(red, blue);\">Close</button>"
                       "<a href=\"$$disp_info:link-1-0\" action=\"bypass -h x\">Talk</a>"
                       "<a href=\"#top\">Top</a></body></html>")
            .arg(folder);
    const QString file = m_out.filePath(QStringLiteral("refs/page one.html"));
    QDir().mkpath(m_out.filePath(QStringLiteral("refs")));
    const HtmlExport::Result result =
        HtmlExport::write(dom, QStringLiteral("dravik://preview/~page/1/1.htm"), folder, file);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.pictures, 3); // the same picture in other letters is copied once
    const QString html = QString::fromUtf8(readAll(file));
    QCOMPARE(HtmlExport::picturesFolder(file), m_out.filePath(QStringLiteral("refs/page one_files")));
    for (const char *part :
         {"<head><meta charset=\"utf-8\">", "url(\"page%20one_files/l2ui/SquareGray.png\")",
          "<img src=\"page%20one_files/icon/skill4300.png\"><img "
          "src=\"page%20one_files/icon/skill4300.png\">",
          "background=\"page%20one_files/l2ui/SquareGray.png\"",
          "url(&quot;page%20one_files/l2ui_ct1/button_df.png&quot;), linear-gradient(red, blue)",
          "url(\"data:image/svg+xml;utf8,<svg/>\")", "<a href=\"#\" action=\"bypass -h x\">",
          "<a href=\"#top\">"})
        QVERIFY2(html.contains(QLatin1StringView(part)), part);
    // What the program does not hold is left out: the document names no
    // path of the program.
    QVERIFY(html.contains(QLatin1StringView("<img src=\"data:,\"><img src=\"data:,\">")));
    QVERIFY(!html.contains(folder));
    for (const char *copy : {"icon/skill4300.png", "l2ui/SquareGray.png", "l2ui_ct1/button_df.png"})
        QVERIFY(QFileInfo(m_out.filePath(QStringLiteral("refs/page one_files/")) + QLatin1StringView(copy))
                    .isFile());

    // Written again, it replaces the document and its pictures.
    QVERIFY(HtmlExport::write(dom, QStringLiteral("dravik://preview/~page/1/1.htm"), folder, file).ok);
}

void TestPageExport::htmlExportOpensInBrowser()
{
    const QString file = m_out.filePath(QStringLiteral("export.html"));
    QCOMPARE(exportPage(
                 [&](PageExporter &e) { e.writeHtml(buildPreviewHtml(kPage, ProgramFolder::path()), file); }),
             QString());
    const QString html = QString::fromUtf8(readAll(file));
    // the client's look went along: the look's style and the drawn button
    QVERIFY(html.contains(QLatin1StringView("id=\"dravik-look\"")));
    QVERIFY(html.contains(QLatin1StringView("dravik-button")));
    QVERIFY(html.contains(QString::fromUtf8("\u0421\u0442\u0440\u0430\u043d\u043d\u0438\u043a")));
    // It refers only to the pictures beside it: no address of the preview
    // (its fonts included), no path of the program, the button's faces
    // among the copies.
    QVERIFY(!html.contains(QLatin1StringView("dravik://")));
    QVERIFY(!html.contains(ProgramFolder::path()));
    QVERIFY(html.contains(QLatin1StringView("fore=\"export_files/l2ui_ct1/button_df.png\"")));
    QVERIFY(html.contains(QLatin1StringView("back=\"data:,\"")));
    static const QRegularExpression reference(
        QStringLiteral("(?:src|background|back|fore)=\"([^\"]*)\"|url\\((?:&quot;|\"|')?([^\"')&]*)"));
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString ref = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        QVERIFY2(ref.startsWith(QLatin1StringView("data:")) ||
                     QFileInfo(m_out.filePath(QUrl::fromPercentEncoding(ref.toUtf8()))).isFile(),
                 qPrintable(ref));
    }

    // Opened from disk in a plain browser (no preview scheme), it shows its
    // pictures: every one that the program holds has loaded.
    QWebEngineView view;
    view.resize(400, 400);
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl::fromLocalFile(file));
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.first().first().toBool());
    auto eval = [&](const QString &script) {
        QVariant result;
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        for (int i = 0; i < 1000 && !done; ++i)
            QTest::qWait(10);
        return result;
    };
    QTRY_VERIFY_WITH_TIMEOUT(eval(QStringLiteral("Array.prototype.every.call(document.images, "
                                                 "function (i) { return i.complete; })"))
                                 .toBool(),
                             10000);
    QCOMPARE(eval(QStringLiteral("Array.prototype.map.call(document.images, function (i) "
                                 "{ return i.naturalWidth; }).join(',')"))
                 .toString(),
             QStringLiteral("32,32,0")); // the missing texture stays missing
    QCOMPARE(eval(QStringLiteral("document.characterSet")).toString(), QStringLiteral("UTF-8"));
    QVERIFY(eval(QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QString::fromUtf8("\u0421\u0442\u0440")));
}

// The client's textures go along as PNG files of their own pixels; a
// picture of the textures folder goes first, as in the preview.
void TestPageExport::htmlExportWritesClientTextures()
{
    QTemporaryDir work;
    using TestClientFolder::picture;
    const QImage tooltip = picture(16, 12, 1), panel = picture(20, 10, 2), button = picture(10, 10, 3);
    QVERIFY(TestClientFolder::write(work.filePath(QStringLiteral("client")),
                                    {{"L2UI_CT1", "Windows", "Windows_DF_TooltipBG", tooltip},
                                     {"Interface", "", "Panel", panel},
                                     {"L2UI_CT1", "", "button_df", button}}));
    const QImage exported = picture(10, 10, 4);
    QDir().mkpath(work.filePath(QStringLiteral("textures/L2UI_CT1")));
    QVERIFY(exported.save(work.filePath(QStringLiteral("textures/L2UI_CT1/Button_DF.png"))));
    PreviewOptions::setClient(std::make_shared<const ClientFiles>(work.filePath(QStringLiteral("client"))));
    PreviewOptions::setClientTexturesFolder(work.filePath(QStringLiteral("textures")));

    const QString file = m_out.filePath(QStringLiteral("client.html"));
    const QStringList page = {
        "<html><body>",
        "<img src=\"L2UI_CT1.Windows_DF_TooltipBG\" width=16 height=12><img src=\"Interface.Panel\" width=20 "
        "height=10>",
        "<img src=\"l2ui_ct1.button_df\" width=10 height=10><img src=\"icon.skill4300\" width=32 height=32>",
        "</body></html>"};
    const QString error = exportPage(
        [&](PageExporter &e) { e.writeHtml(buildPreviewHtml(page, ProgramFolder::path()), file); });
    PreviewOptions::setClient(nullptr);
    PreviewOptions::setClientTexturesFolder(QString());
    QCOMPARE(error, QString());

    const QString html = QString::fromUtf8(readAll(file));
    const QString files = m_out.filePath(QStringLiteral("client_files/"));
    const auto sameImage = [](const QString &path, const QImage &expected) {
        const QImage written(path);
        return !written.isNull() && written.convertToFormat(QImage::Format_ARGB32) ==
                                        expected.convertToFormat(QImage::Format_ARGB32);
    };
    QVERIFY(html.contains(QLatin1StringView("src=\"client_files/l2ui_ct1/Windows_DF_TooltipBG.png\"")));
    QVERIFY(sameImage(files + QStringLiteral("l2ui_ct1/Windows_DF_TooltipBG.png"), tooltip));
    QVERIFY(html.contains(QLatin1StringView("src=\"client_files/Interface/Panel.png\"")));
    QVERIFY(sameImage(files + QStringLiteral("Interface/Panel.png"), panel));
    // the textures folder's picture, not the client's
    QVERIFY(html.contains(QLatin1StringView("src=\"client_files/L2UI_CT1/Button_DF.png\"")));
    QVERIFY(sameImage(files + QStringLiteral("L2UI_CT1/Button_DF.png"), exported));
    // and the program's own where neither has it
    QVERIFY(html.contains(QLatin1StringView("src=\"client_files/icon/skill4300.png\"")));
    QVERIFY(QFileInfo(files + QStringLiteral("icon/skill4300.png")).isFile());
}

void TestPageExport::pdfHasPages()
{
    const QString file = m_out.filePath(QStringLiteral("export.pdf"));
    QStringList longPage = kPage;
    for (int i = 0; i < 150; ++i)
        longPage.insert(2, QStringLiteral("Line %1<br>").arg(i));
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                         QPageLayout::Millimeter);
    QCOMPARE(exportPage([&](PageExporter &e) {
                 e.writePdf(buildPreviewHtml(kPage, ProgramFolder::path()), file, a4);
             }),
             QString());
    QCOMPARE(pdfPages(readAll(file)), 1);
    QCOMPARE(exportPage([&](PageExporter &e) {
                 e.writePdf(buildPreviewHtml(longPage, ProgramFolder::path()), file, a4);
             }),
             QString());
    QVERIFY(pdfPages(readAll(file)) > 1);
}

void TestPageExport::printHasPages()
{
    const QString file = m_out.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QCOMPARE(exportPage(
                 [&](PageExporter &e) { e.print(buildPreviewHtml(kPage, ProgramFolder::path()), &printer); }),
             QString());
    QVERIFY(pdfPages(readAll(file)) >= 1);
}

void TestPageExport::errors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("html") << "html";
    QTest::newRow("pdf") << "pdf";
}

void TestPageExport::errors()
{
    QFETCH(QString, kind);
    // Below a file: no folder can be made there, whoever runs the test.
    writePng(m_out.filePath(QStringLiteral("plain.png")), 1, 1, Qt::black);
    const QString file = m_out.filePath(QStringLiteral("plain.png/out.")) + kind;
    const QString html = buildPreviewHtml(kPage, ProgramFolder::path());
    const QString error = exportPage([&](PageExporter &e) {
        if (kind == QLatin1StringView("html"))
            e.writeHtml(html, file);
        else
            e.writePdf(html, file, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    });
    QVERIFY2(error.startsWith(QStringLiteral("Cannot ")), qPrintable(error));
    QVERIFY2(error.contains(file), qPrintable(error));
}

DRAVIK_WEB_TEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
