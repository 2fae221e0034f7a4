// Marked action links, picture look-up and the preview file clean-up: the
// parts of the preview that need no browser.
#include "client/clientfiles.h"
#include "common/programfolder.h"
#include "preview/actionlinks.h"
#include "preview/imgpath.h"
#include "preview/previewfiles.h"
#include "preview/previewoptions.h"
#include "preview/previewtransform.h"
#include "preview/texturesources.h"
#include "testclientfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPreviewLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageOfMarkedLink_data();
    void messageOfMarkedLink();
    void tagKeepsTheRestOfThePage();
    void tagSkipsTextThatIsNoMarkedLink();
    void tokenRoundTrip();
    void decodeTargetUndoesBothLayers_data();
    void decodeTargetUndoesBothLayers();
    void pictureLookup_data();
    void pictureLookup();
    void pictureLookupStaysInsideImg();
    void textureLookup_data();
    void textureLookup();
    void textureNames_data();
    void textureNames();
    void systemStringTable();
    void deletesPreviewFiles();
};

namespace {

const QString kS = QStringLiteral("Selected link data:\n\r\n\r[ Action=");

} // namespace

// The source line goes through the transform, the tagging of the served page,
// and the message: what the box shows is what the author wrote.
void TestPreviewLinks::messageOfMarkedLink_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("template link")
        << QStringLiteral(
               "    <a action=\"bypass voice .me accprot\"><font color=\"808080\">Link Off 1</font></a>")
        << QStringList{kS + "\"bypass voice .me accprot\" ]"};
    QTest::newRow("empty action") << QStringLiteral("<a action=\"\">x</a>") << QStringList{kS + "\"\" ]"};
    QTest::newRow("percent and %20 as written")
        << QStringLiteral("<a action=\"bypass -h say 100% off%20now %2520\">x</a>")
        << QStringList{kS + "\"bypass -h say 100% off%20now %2520\" ]"};
    QTest::newRow("quotes and a further attribute")
        << QStringLiteral("<a action=\"bypass -h npc_%objectId%_Chat 1\" msg=\"811;Sure?\">x</a>")
        << QStringList{kS + "\"bypass -h npc_%objectId%_Chat 1\" msg=\"811;Sure?\" ]"};
    QTest::newRow("]%% inside the action shows as written")
        << QStringLiteral("<a action=\"bypass a]%%b\">x</a>") << QStringList{kS + "\"bypass a]%%b\" ]"};
    QTest::newRow("cyrillic") << QString::fromUtf8("<a action=\"bypass -h говорить с ним\">Привет</a>")
                              << QStringList{kS + QString::fromUtf8("\"bypass -h говорить с ним\" ]")};
    QTest::newRow("two links on a line")
        << QStringLiteral("<a action=\"one\">1</a> and <a action=\"two 2\">2</a>")
        << QStringList{kS + "\"one\" ]", kS + "\"two 2\" ]"};
    QTest::newRow("closing on a later line")
        << QStringLiteral("<a action=\"bypass x\nmore\">x</a>") << QStringList{kS + "\"\" ]"};
}

void TestPreviewLinks::messageOfMarkedLink()
{
    QFETCH(QString, line);
    QFETCH(QStringList, messages);
    const QString html = buildPreviewHtml(line.split(QLatin1Char('\n')), QStringLiteral("/opt/x/"));
    const ActionLinks::TaggedPage page = ActionLinks::tagPage(html, 7);
    QCOMPARE(page.targets.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i) {
        QCOMPARE(ActionLinks::messageText(page.targets[i]), messages[i]);
        QVERIFY(page.html.contains(QStringLiteral("href=\"$$disp_info:link-7-%1\"").arg(i)));
    }
    QVERIFY(!page.html.contains(QLatin1StringView("$$disp_info:%%[")));
}

void TestPreviewLinks::tagKeepsTheRestOfThePage()
{
    const QString html = buildPreviewHtml({QStringLiteral("<html><body>before <a action=\"go\">A</a> after"),
                                           QStringLiteral("<button value=\"B\" action=\"bypass b\">")},
                                          QStringLiteral("/opt/x/"));
    const ActionLinks::TaggedPage page = ActionLinks::tagPage(html, 1);
    QString expected = html;
    expected.replace(QStringLiteral("$$disp_info:%%[go]%%"), QStringLiteral("$$disp_info:link-1-0"));
    QCOMPARE(page.html, expected);
}

void TestPreviewLinks::tagSkipsTextThatIsNoMarkedLink()
{
    // A marker written by the page's author is left alone; the click then
    // shows what the browser reports.
    const QString html = QStringLiteral("<a href=\"$$disp_info:%%[own]%%\">x</a>");
    const ActionLinks::TaggedPage page = ActionLinks::tagPage(html, 1);
    QCOMPARE(page.html, html);
    QVERIFY(page.targets.isEmpty());
}

void TestPreviewLinks::tokenRoundTrip()
{
    int generation = 0, index = 0;
    QVERIFY(ActionLinks::parseToken(QUrl(QStringLiteral("dravik://preview/~page/3/$$disp_info:link-12-5")),
                                    &generation, &index));
    QCOMPARE(generation, 12);
    QCOMPARE(index, 5);
    QVERIFY(!ActionLinks::parseToken(QUrl(QStringLiteral("dravik://preview/$$disp_info:%25%25[a]%25%25")),
                                     &generation, &index));
}

void TestPreviewLinks::decodeTargetUndoesBothLayers_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("target");
    // What QUrl holds for what the browser reported for an href written by
    // hand: the browser escapes blanks, QUrl escapes the browser's '%'.
    QTest::newRow("double") << QByteArray(
                                   "dravik://preview/~page/1/$$disp_info:%25%25[bypass%2520voice]%25%25")
                            << QStringLiteral("$$disp_info:%%[bypass voice]%%");
    QTest::newRow("single") << QByteArray("dravik://preview/$$disp_info:x%20y")
                            << QStringLiteral("$$disp_info:x y");
    QTest::newRow("utf-8") << QByteArray("dravik://preview/$$disp_info:%25%25[%D0%B4%D0%B0]%25%25")
                           << QString::fromUtf8("$$disp_info:%%[да]%%");
}

void TestPreviewLinks::decodeTargetUndoesBothLayers()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QString, target);
    QCOMPARE(ActionLinks::decodeTarget(QUrl::fromEncoded(encoded)), target);
}

void TestPreviewLinks::pictureLookup_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("file"); // relative to the program folder, empty: not served

    QTest::newRow("exact") << "img/icon/skill4300.png"
                           << "img/icon/skill4300.png";
    QTest::newRow("capitals in folder and name") << "img/ICON/Skill4300.PNG"
                                                 << "img/icon/skill4300.png";
    QTest::newRow("img in capitals") << "IMG/icon/skill4300.png"
                                     << "img/icon/skill4300.png";
    QTest::newRow("without .png") << "img/l2ui_ct1/Button_DF"
                                  << "img/l2ui_ct1/button_df.png";
    QTest::newRow("package file in img") << "img/BR_CashTex.item.png"
                                         << "img/br_cashtex.item.png";
    QTest::newRow("missing") << "img/icon/none.png"
                             << "";
    QTest::newRow("folder itself") << "img/icon"
                                   << "";
    QTest::newRow("outside img") << "secret.png"
                                 << "";
    QTest::newRow("dot-dot") << "img/../secret.png"
                             << "";
    QTest::newRow("empty segment") << "img//icon/skill4300.png"
                                   << "";
}

void TestPreviewLinks::pictureLookup()
{
    QFETCH(QString, request);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir(root).mkpath(QStringLiteral("img/icon"));
    QDir(root).mkpath(QStringLiteral("img/l2ui_ct1"));
    for (const char *name :
         {"img/icon/skill4300.png", "img/l2ui_ct1/button_df.png", "img/br_cashtex.item.png", "secret.png"}) {
        QFile f(root + QLatin1StringView(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString expected = file.isEmpty() ? QString() : QFileInfo(root + file).canonicalFilePath();
    QCOMPARE(resolvePreviewPicture(root + request, root), expected);
}

void TestPreviewLinks::pictureLookupStaysInsideImg()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir(root).mkpath(QStringLiteral("img"));
    QFile secret(root + QStringLiteral("secret.png"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.close();
    QVERIFY(QFile::link(root + QStringLiteral("secret.png"), root + QStringLiteral("img/link.png")));
    QVERIFY(resolvePreviewPicture(root + QStringLiteral("img/link.png"), root).isEmpty());
    QVERIFY(resolvePreviewPicture(QStringLiteral("/etc/passwd"), root).isEmpty());
}

// Where a texture's picture comes from: the textures folder, the client,
// the program's own pictures, in this order; in each by the client's rule
// for names (groups as folders or in file names, a grouped texture by its
// name alone), ignoring letter case, never outside the folder.
void TestPreviewLinks::textureLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withFolder"); // whether the user named a textures folder
    QTest::addColumn<bool>("withClient"); // and a client
    QTest::addColumn<QString>("found");   // "client", a file relative to the work folder, or "": none

    QTest::newRow("folder first") << "l2ui_ct1.button_df" << true << true
                                  << "textures/L2UI_CT1/Button_DF.png";
    QTest::newRow("client before shipped") << "l2ui_ct1.button_df" << false << true << "client";
    QTest::newRow("shipped without folder or client")
        << "l2ui_ct1.button_df" << false << false << "prog/img/l2ui_ct1/button_df.png";
    QTest::newRow("folder, flat layout")
        << "L2UI_CH3.TAB_SELECTED" << true << true << "textures/l2ui_ch3.Tab_Selected.png";
    QTest::newRow("folder, group as folder") << "l2ui_ct1.button.button_df_small" << true << false
                                             << "textures/L2UI_CT1/Button/Button_DF_Small.png";
    QTest::newRow("folder, grouped name alone")
        << "l2ui_ct1.Button_DF_Small" << true << false << "textures/L2UI_CT1/Button/Button_DF_Small.png";
    QTest::newRow("folder jpeg") << "icon.photo" << true << false << "textures/Icon/Photo.JPG";
    QTest::newRow("client, grouped name alone") << "icon.etc_adena_i00" << true << true << "client";
    QTest::newRow("client before shipped sek") << "sek.cbui355" << true << true << "client";
    QTest::newRow("shipped sek") << "sek.cbui355" << true << false << "prog/img/sek/cbui355.png";
    QTest::newRow("shipped, group in the file name")
        << "L2UI_CT1.Windows_DF_Frame" << true << true << "prog/img/l2ui_ct1/Windows.Windows_DF_Frame.png";
    QTest::newRow("shipped package in name")
        << "BR_CashTex.item" << true << true << "prog/img/br_cashtex.item.png";
    QTest::newRow("nowhere") << "l2ui.none" << true << true << "";
    QTest::newRow("no package") << "cbui355" << true << true << "";
    QTest::newRow("escape") << "l2ui_ct1../../secret" << true << true << "";
}

void TestPreviewLinks::textureLookup()
{
    QFETCH(QString, name);
    QFETCH(bool, withFolder);
    QFETCH(bool, withClient);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    for (const char *path :
         {"textures/L2UI_CT1/Button_DF.png", "textures/l2ui_ch3.Tab_Selected.png",
          "textures/L2UI_CT1/Button/Button_DF_Small.png", "textures/Icon/Photo.JPG",
          "prog/img/l2ui_ct1/button_df.png", "prog/img/sek/cbui355.png", "prog/img/br_cashtex.item.png",
          "prog/img/l2ui_ct1/Windows.Windows_DF_Frame.png", "secret.png"}) {
        const QString full = root + QLatin1StringView(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(TestClientFolder::write(root + QStringLiteral("client"),
                                    {{"L2UI_CT1", "", "Button_DF", TestClientFolder::picture(4, 3, 1)},
                                     {"Icon", "etc_i", "etc_adena_i00", TestClientFolder::picture(4, 3, 2)},
                                     {"sek", "", "cbui355", TestClientFolder::picture(4, 3, 3)}}));
    TextureSources sources;
    sources.programFolder = root + QStringLiteral("prog/");
    if (withFolder)
        sources.texturesFolder = root + QStringLiteral("textures");
    if (withClient)
        sources.client = std::make_shared<const ClientFiles>(root + QStringLiteral("client"));

    const TexturePicture picture = findTexturePicture(name, sources);
    if (found == QLatin1String("client")) {
        QCOMPARE(picture.source, TexturePicture::Source::Client);
        QVERIFY(picture.file.isEmpty());
        QVERIFY(!QImage::fromData(picture.png, "PNG").isNull());
    } else if (found.isEmpty()) {
        QVERIFY(!picture.found());
    } else {
        QCOMPARE(picture.source, found.startsWith(QLatin1String("prog/"))
                                     ? TexturePicture::Source::Shipped
                                     : TexturePicture::Source::TexturesFolder);
        QCOMPARE(picture.file, QFileInfo(root + found).canonicalFilePath());
        QVERIFY(picture.file.startsWith(picture.pictureRoot));
    }
}

void TestPreviewLinks::textureNames_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("name");
    QTest::newRow("package folder") << "/p/img/l2ui_ct1/Button_DF.png"
                                    << "l2ui_ct1.Button_DF";
    QTest::newRow("without .png") << "/p/img/l2ui/SquareGray"
                                  << "l2ui.SquareGray";
    QTest::newRow("crests") << "/p/img/crests/crest_1_1.png"
                            << "crest.crest_1_1";
    QTest::newRow("package in the file name") << "/p/img/br_cashtex.item.png"
                                              << "br_cashtex.item";
    QTest::newRow("left as written") << "/~page/1/sek.cbui355"
                                     << "sek.cbui355";
    QTest::newRow("no texture") << "/~page/1/picture"
                                << "";
    QTest::newRow("deeper in img") << "/p/img/a/b/c.png"
                                   << "";
}

void TestPreviewLinks::textureNames()
{
    QFETCH(QString, request);
    QFETCH(QString, name);
    QCOMPARE(textureNameOf(request, QStringLiteral("/p/")), name);
}

void TestPreviewLinks::systemStringTable()
{
    const QHash<int, QString> strings = PreviewOptions::parseSystemStrings(
        {QStringLiteral("id\ttext"), QStringLiteral("1\tYes"), QStringLiteral("  23 = \"Quoted text\" "),
         QStringLiteral("456,Comma, kept"), QStringLiteral("not a line"), QStringLiteral("7;")});
    QCOMPARE(strings.size(), 4);
    QCOMPARE(strings.value(1), QStringLiteral("Yes"));
    QCOMPARE(strings.value(23), QStringLiteral("Quoted text"));
    QCOMPARE(strings.value(456), QStringLiteral("Comma, kept"));
    QCOMPARE(strings.value(7), QString());

    QTemporaryDir dir;
    QFile table(dir.filePath(QStringLiteral("strings.txt")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("12\tClan Hall\r\n13\tCastle\r\n");
    table.close();
    QVERIFY(PreviewOptions::setSystemStringTable(table.fileName()));
    const QHash<int, QString> used =
        PreviewOptions::systemStringsOf(QStringLiteral("<a>&$13; &$99; &$12;</a>"));
    QCOMPARE(used, (QHash<int, QString>{{12, QStringLiteral("Clan Hall")}, {13, QStringLiteral("Castle")}}));
    QString error;
    QVERIFY(!PreviewOptions::setSystemStringTable(dir.filePath(QStringLiteral("none.txt")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(PreviewOptions::systemStringsOf(QStringLiteral("&$12;")).isEmpty());
    QVERIFY(PreviewOptions::setSystemStringTable(QString()));
}

void TestPreviewLinks::deletesPreviewFiles()
{
    QTemporaryDir dir;
    ProgramFolder::setPath(dir.path());
    deletePreviewFiles(); // neither present: nothing happens
    for (const char *name : {"$preview.htm", "$previewc.htm", "keep.htm"}) {
        QFile f(ProgramFolder::path() + QLatin1StringView(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    deletePreviewFiles();
    QVERIFY(!QFile::exists(ProgramFolder::path() + QStringLiteral("$preview.htm")));
    QVERIFY(!QFile::exists(ProgramFolder::path() + QStringLiteral("$previewc.htm")));
    QVERIFY(QFile::exists(ProgramFolder::path() + QStringLiteral("keep.htm")));
    ProgramFolder::setPath(QString());
}

QTEST_GUILESS_MAIN(TestPreviewLinks)
#include "tst_previewlinks.moc"
