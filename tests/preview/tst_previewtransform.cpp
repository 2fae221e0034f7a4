#include "preview/previewtransform.h"
#include "text/textfile.h"

#include <QDirIterator>
#include <QtTest>

namespace {

const QString kFolder = QStringLiteral("C:\\Editor\\");

// A plain rendering of the transform's rules with Qt's own replace, used to
// check the optimised transform against on real pages.
QString referenceTransform(const QStringList &lines, const QString &folder)
{
    const QString prefix = QString(folder).replace('\\', '/');
    const struct {
        const char *pattern, *target;
    } packages[] = {{"\"br_cashtex.", "img/br_cashtex."},
                    {"\"branchsys.", "img/branchsys."},
                    {"\"l2ui_ch3.", "img/l2ui_ch3/"},
                    {"\"icon.", "img/icon/"},
                    {"\"l2ui.", "img/l2ui/"},
                    {"\"l2ui_ct1.", "img/l2ui_ct1/"},
                    {"\"Crest.", "img/crests/"}};
    QStringList out;
    bool styled = false;
    for (QString line : lines) {
        auto rep = [&line](const QString &a, const QString &b) {
            if (!line.contains(a, Qt::CaseInsensitive))
                return false;
            line.replace(a, b, Qt::CaseInsensitive);
            return true;
        };
        rep("<br>", "<p>");
        rep(" fixwidth=", " width=");
        rep("<br2>", "<p><img src=\"icon.Weapon_Bow02\" width=1 height=3><br>");
        rep("<br1>", "<br><!-- img src=\"icon.Weapon_Bow02\" width=1 height=3><br -->");
        bool mapped = false;
        for (const auto &p : packages)
            mapped |= rep(p.pattern, "\"" + prefix + p.target);
        if (mapped)
            rep("\" width=", ".png\" width=");
        rep("color=\"level\"", "color=\"ffff00\"");
        QString marked;
        int from = 0;
        for (;;) {
            const int at = line.indexOf("<a action=\"", from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const int close = line.indexOf("\">", at + 11);
            const QString x = close >= 0 ? line.mid(at + 11, close - at - 11) : QString();
            marked += line.mid(from, at - from) + "<a href=\"$$disp_info:%%[" + x + "]%%\" action=\"";
            from = at + 11;
        }
        line = marked + line.mid(from);
        if (!styled) {
            const int h = line.indexOf("<head>", 0, Qt::CaseInsensitive);
            if (h >= 0) {
                line.insert(h + 6, previewStyleBlock());
                styled = true;
            }
        }
        out << line;
    }
    for (QString &line : out) {
        if (styled)
            break;
        const int h = line.indexOf("<html>", 0, Qt::CaseInsensitive);
        if (h >= 0) {
            line.insert(h + 6, previewStyleBlock());
            styled = true;
        }
    }
    QString result;
    for (const QString &l : out)
        result += l + "\r\n";
    return result;
}

} // namespace

class TestPreviewTransform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void styleBlockIsExact()
    {
        const QString s = previewStyleBlock();
        QCOMPARE(s.size(), 382);
        QCOMPARE(s.count('\t'), 4);
        QVERIFY(s.startsWith("<style type=\"text/css\"><!-- body,td,th { color: #FFFFFF;"));
        QVERIFY(s.endsWith("line-height: 16px; } --></style>"));
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        const QString S = previewStyleBlock();

        // The chat template's lines, with a document that has no <head>.
        QTest::newRow("1 html gets style") << QStringList{"<html><title>Chat Title</title>"}
                                           << QStringList{"<html>" + S + "<title>Chat Title</title>"};
        QTest::newRow("2 br, l2ui, br1")
            << QStringList{"<body><center><br><img src=\"l2ui.SquareGray\" width=\"265\" height=\"1\"><br1>"}
            << QStringList{"<body><center><p><img src=\"C:/Editor/img/l2ui/SquareGray.png\" width=\"265\" "
                           "height=\"1\"><br><!-- img src=\"C:/Editor/img/icon/Weapon_Bow02.png\" width=1 "
                           "height=3><br -->"};
        QTest::newRow("3 icon") << QStringList{"  <td width=\"45\" valign=\"top\" align=\"center\"><img "
                                               "src=\"icon.skill4300\" width=32 height=32>"}
                                << QStringList{
                                       "  <td width=\"45\" valign=\"top\" align=\"center\"><img "
                                       "src=\"C:/Editor/img/icon/skill4300.png\" width=32 height=32>"};
        QTest::newRow("4 upper-case package")
            << QStringList{"  <td width=18><img src=\"L2UI_CH3.shortcut_next_down\" width=16 height=16></td>"}
            << QStringList{"  <td width=18><img src=\"C:/Editor/img/l2ui_ch3/shortcut_next_down.png\" "
                           "width=16 height=16></td>"};
        QTest::newRow("5 br") << QStringList{"</table><br>"} << QStringList{"</table><p>"};
        QTest::newRow("6 action link")
            << QStringList{"    <a action=\"bypass voice .me accprot\"><font color=\"808080\">Link Off "
                           "1</font></a>"}
            << QStringList{"    <a href=\"$$disp_info:%%[bypass voice .me accprot]%%\" action=\"bypass voice "
                           ".me accprot\"><font color=\"808080\">Link Off 1</font></a>"};
        QTest::newRow("7 button")
            << QStringList{"  <td valign=\"top\"><center><button value=\"Close\" action=\"bypass voice "
                           ".close_wnd\" width=75 height=26 back=\"L2UI_ct1.Button_DF_Down\" "
                           "fore=\"L2UI_ct1.button_df\"></center></td>"}
            << QStringList{
                   "  <td valign=\"top\"><center><button value=\"Close\" action=\"bypass voice "
                   ".close_wnd.png\" width=75 height=26 back=\"C:/Editor/img/l2ui_ct1/Button_DF_Down\" "
                   "fore=\"C:/Editor/img/l2ui_ct1/button_df\"></center></td>"};

        QTest::newRow("empty document") << QStringList{} << QStringList{};
        QTest::newRow("no head no html") << QStringList{"<body>x</body>"} << QStringList{"<body>x</body>"};
        QTest::newRow("HEAD in capitals")
            << QStringList{"<HTML><HEAD></HEAD>"} << QStringList{"<HTML><HEAD>" + S + "</HEAD>"};
        QTest::newRow("only first head")
            << QStringList{"<head>", "<head>"} << QStringList{"<head>" + S, "<head>"};
        QTest::newRow("head wins over earlier html")
            << QStringList{"<html>", "<body>", "<head>"} << QStringList{"<html>", "<body>", "<head>" + S};
        QTest::newRow("only first html") << QStringList{"a", "<html><html>", "<html>"}
                                         << QStringList{"a", "<html>" + S + "<html>", "<html>"};
        QTest::newRow("BR capitals, self-closing kept")
            << QStringList{"<BR><br/><Br>"} << QStringList{"<p><br/><p>"};
        QTest::newRow("br2")
            << QStringList{"<br2>"}
            << QStringList{"<p><img src=\"C:/Editor/img/icon/Weapon_Bow02.png\" width=1 height=3><br>"};
        QTest::newRow("fixwidth") << QStringList{"<td FIXWIDTH=40>x<td fixwidth=2>"}
                                  << QStringList{"<td width=40>x<td width=2>"};
        QTest::newRow("fixwidth needs blank")
            << QStringList{"<td\tfixwidth=40>"} << QStringList{"<td\tfixwidth=40>"};
        QTest::newRow("level any case")
            << QStringList{"<font color=\"LEVEL\">a</font><font color=\"Level\">"}
            << QStringList{"<font color=\"ffff00\">a</font><font color=\"ffff00\">"};
        QTest::newRow("unquoted level stays")
            << QStringList{"<font color=level>"} << QStringList{"<font color=level>"};
        QTest::newRow("unquoted texture stays")
            << QStringList{"<img src=icon.skill1 width=32>"} << QStringList{"<img src=icon.skill1 width=32>"};
        QTest::newRow("mixed-case package, height before width")
            << QStringList{"<img src=\"IcOn.a\" height=2 width=3>"}
            << QStringList{"<img src=\"C:/Editor/img/icon/a\" height=2 width=3>"};
        QTest::newRow("root packages and crest")
            << QStringList{"<img src=\"br_cashtex.X\" width=1><img src=\"BranchSys.Y\" width=2><img "
                           "src=\"crest.Z\" width=3>"}
            << QStringList{"<img src=\"C:/Editor/img/br_cashtex.X.png\" width=1><img "
                           "src=\"C:/Editor/img/branchsys.Y.png\" width=2>"
                           "<img src=\"C:/Editor/img/crests/Z.png\" width=3>"};
        QTest::newRow("png suffix on every value once")
            << QStringList{"<img src=\"icon.a\" width=1><img src=\"l2ui.b\" width=2><td class=\"x\" width=3>"}
            << QStringList{"<img src=\"C:/Editor/img/icon/a.png\" width=1><img "
                           "src=\"C:/Editor/img/l2ui/b.png\" width=2><td class=\"x.png\" width=3>"};
        QTest::newRow("no png without a texture")
            << QStringList{"<td class=\"x\" width=3>"} << QStringList{"<td class=\"x\" width=3>"};
        QTest::newRow("text before link, two links")
            << QStringList{"go <a action=\"bypass a\">A</a> <A ACTION=\"bypass b\">B</a>"}
            << QStringList{"go <a href=\"$$disp_info:%%[bypass a]%%\" action=\"bypass a\">A</a> "
                           "<a href=\"$$disp_info:%%[bypass b]%%\" action=\"bypass b\">B</a>"};
        QTest::newRow("attribute after action")
            << QStringList{"<a action=\"bypass x\" msg=\"1\">y</a>"}
            << QStringList{
                   "<a href=\"$$disp_info:%%[bypass x\" msg=\"1]%%\" action=\"bypass x\" msg=\"1\">y</a>"};
        QTest::newRow("link closed on a later line")
            << QStringList{"<a action=\"bypass x", "\">y</a>"}
            << QStringList{"<a href=\"$$disp_info:%%[]%%\" action=\"bypass x", "\">y</a>"};
        QTest::newRow("tag broken over lines")
            << QStringList{"<img src=", "\"icon.a\" width=1>"}
            << QStringList{"<img src=", "\"C:/Editor/img/icon/a.png\" width=1>"};
        QTest::newRow("non-ASCII passes") << QStringList{QString::fromUtf8("\xD0\x9F\xD1\x80<br>")}
                                          << QStringList{QString::fromUtf8("\xD0\x9F\xD1\x80<p>")};
    }
    void lines()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        QString joined;
        for (const QString &l : expected)
            joined += l + "\r\n";
        QCOMPARE(buildPreviewHtml(input, kFolder), joined);
    }

    void folderPrefixKeepsTrailingSeparator()
    {
        QCOMPARE(buildPreviewHtml({"<img src=\"icon.a\" width=1>"}, "/opt/dravik/"),
                 QString("<img src=\"/opt/dravik/img/icon/a.png\" width=1>\r\n"));
    }

    // What one step puts into a line is there for the steps after it: a
    // folder may hold the texts they look for.
    void laterStepsSeeInsertedText_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("folder");
        const QStringList pages[] = {
            {"<img src=\"icon.a\" width=1><head>"},
            {"<img src=\"icon.a\" width=1>", "<html>"},
            {"<br2><font color=\"LEVEL\">"},
            {"<a action=\"bypass x\"><img src=\"l2ui.b\" width=2></a>"},
            {"<br1><br1> fixwidth=3"},
        };
        const QString folders[] = {"/x/<head>/", "/x/<html>/", "/x/\" width=/", "/x/color=\"level\"/",
                                   "/x/<a action=\"y\">/", "C:\\<BR>\\"};
        for (qsizetype p = 0; p < qsizetype(std::size(pages)); ++p) {
            for (const QString &folder : folders)
                QTest::addRow("page %lld, folder %s", p, qPrintable(folder)) << pages[p] << folder;
        }
    }
    void laterStepsSeeInsertedText()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, folder);
        QCOMPARE(buildPreviewHtml(input, folder), referenceTransform(input, folder));
    }

    void corpusMatchesReference()
    {
        const QString corpus = qEnvironmentVariable("DRAVIK_CORPUS");
        if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
            QSKIP("corpus not present");
        int pages = 0;
        QDirIterator it(corpus, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const auto read = TextFile::read(it.next());
            QVERIFY(read.ok);
            const QStringList &lines = read.content.lines;
            const QString got = buildPreviewHtml(lines, "/opt/dravik/");
            if (got != referenceTransform(lines, "/opt/dravik/"))
                QFAIL(qPrintable("differs on " + it.filePath()));
            ++pages;
        }
        QVERIFY(pages > 19000);
    }
};

QTEST_APPLESS_MAIN(TestPreviewTransform)
#include "tst_previewtransform.moc"
