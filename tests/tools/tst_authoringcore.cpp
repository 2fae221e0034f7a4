/*
 * Table-driven Qt Test checks for text-building helpers: colour codes and font tags, snippets,
 * texture names and image tags, case-insensitive path lookup, and multisell lists with the command
 * that prints them. Most tests come in pairs, where a data slot fills rows of inputs and expected
 * text and its partner fetches one row, calls the helper and compares exactly. Path and command
 * tests work on real files in temporary directories and on temporary C streams, so they also cover
 * the bytes read and written. The tests share no state, so they can run in any order or alone.
 */
#include "tools/casefoldedpath.h"
#include "tools/multisell.h"
#include "tools/multisellcommand.h"
#include "tools/snippettext.h"
#include "tools/texturename.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// QTest stores table cells by metatype, so the struct has to be declared as one before addColumn
// and QFETCH can carry it. The macro belongs at global scope, outside any class or function.
Q_DECLARE_METATYPE(MultisellOptions)

class TestAuthoringCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs slots by name: it runs the slot with the _data suffix first, then calls the
    // plain slot once for each row. A misspelt suffix breaks the pairing, and QFETCH then finds no
    // data.
    void colourCode_data();
    void colourCode();
    void colourCommand_data();
    void colourCommand();
    void selectionLength_data();
    void selectionLength();
    void snippetTexts();

    void textureNames_data();
    void textureNames();
    void insertionText_data();
    void insertionText();
    void libraryFolderIgnoresCase();

    void multisell_data();
    void multisell();
    void multisellExactText();
    void multisellOptions_data();
    void multisellOptions();
    void multisellCommandFile_data();
    void multisellCommandFile();
    void multisellCommandStdin();
    void multisellCommandMissingFile();
};

void TestAuthoringCore::colourCode_data()
{
    QTest::addColumn<ColourValue>("colour");
    QTest::addColumn<QString>("code");
    QTest::newRow("automatic") << kAutomaticColour << "000000";
    QTest::newRow("no color") << kNoColour << "FFFFFF";
    // A colour value holds red in its lowest byte while the code text puts red first, so the byte
    // order is reversed: 0x0000FF gives FF0000.
    QTest::newRow("red is the low byte") << ColourValue(0x0000FF) << "FF0000";
    QTest::newRow("orange") << colourValueFromRgb(255, 128, 0) << "FF8000";
    // Each channel is padded to two hex digits. Channels 1, 10 and 11 must give 010A0B; without
    // the zeros the code would be shorter than six digits and its channels would shift.
    QTest::newRow("leading zeros") << colourValueFromRgb(1, 10, 11) << "010A0B";
    // Just the low three bytes count. In 0x7F123456 the top byte 7F is dropped, and the rest is
    // read from the low end as 56, 34, 12.
    QTest::newRow("flag bits ignored") << ColourValue(0x7F123456) << "563412";
}

void TestAuthoringCore::colourCode()
{
    QFETCH(ColourValue, colour);
    QFETCH(QString, code);
    // The leading :: is required, because inside the class the plain name finds this test slot,
    // which takes no arguments, and hides the free function.
    QCOMPARE(::colourCode(colour), code);
}

void TestAuthoringCore::colourCommand_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<ColourValue>("colour");
    QTest::addColumn<QString>("expected");
    const ColourValue red = colourValueFromRgb(255, 0, 0);
    // An empty selection yields the bare code with no font tag around it.
    QTest::newRow("nothing selected, automatic") << QString() << kAutomaticColour << "000000";
    QTest::newRow("nothing selected, no color") << QString() << kNoColour << "FFFFFF";
    QTest::newRow("word in red") << "Gatekeeper" << red << "<font color=\"FF0000\">Gatekeeper</font>";
    // A selection counted as six long is taken to be an existing colour code and replaced by the
    // new one, whatever its characters are. Other non-empty lengths are wrapped in a font tag
    // instead.
    QTest::newRow("six characters overwritten") << "00ff00" << red << "FF0000";
    // A line break counts as two, so this is 3 + 2 + 1 = 6 and the text is replaced. The next row
    // has a bare LF and just five stored characters, yet it also counts as six.
    QTest::newRow("six with a line break counted as two") << "abc\r\nd" << red << "FF0000";
    QTest::newRow("six with a bare LF counted as two") << "abc\nd" << red << "FF0000";
    QTest::newRow("five characters wrapped") << "abcde" << red << "<font color=\"FF0000\">abcde</font>";
    QTest::newRow("seven characters wrapped") << "abcdefg" << red << "<font color=\"FF0000\">abcdefg</font>";
    // Six letters plus a break counted as two pass the limit of six, so the text is wrapped, and
    // the break stays inside the tag unchanged.
    QTest::newRow("six plain chars with a break make seven")
        << "abcdef\r\n"
        << red << "<font color=\"FF0000\">abcdef\r\n</font>";
}

void TestAuthoringCore::colourCommand()
{
    QFETCH(QString, selected);
    QFETCH(ColourValue, colour);
    QFETCH(QString, expected);
    // The length is passed separately from the text because it is the counted length, not the
    // string size; using the size would break the row with a bare LF.
    QCOMPARE(colourCommandText(selected, selectionLengthOf(selected), colour), expected);
}

void TestAuthoringCore::selectionLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("plain") << "abc" << 3;
    // CR LF, a lone LF and a lone CR each add two to the length, so all three spellings of the
    // same text measure 4. CR LF must be taken as one break, not as two breaks of two.
    QTest::newRow("CR LF") << "a\r\nb" << 4;
    QTest::newRow("LF") << "a\nb" << 4;
    QTest::newRow("CR") << "a\rb" << 4;
    QTest::newRow("blank lines") << "\r\n\r\n" << 4;
}

void TestAuthoringCore::selectionLength()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(selectionLengthOf(text), length);
}

void TestAuthoringCore::snippetTexts()
{
    QCOMPARE(centerText(QString()), QStringLiteral("<center></center>"));
    // Line breaks inside the text pass through untouched; just the two tags are added at its ends.
    QCOMPARE(centerText(QStringLiteral("a\r\nb\r\nc")), QStringLiteral("<center>a\r\nb\r\nc</center>"));
    QCOMPARE(nextLineReturnText(), QStringLiteral("\r"));
    QCOMPARE(nextLineBr1Text(), QStringLiteral("<br1>"));
    QCOMPARE(nextLineBrText(), QStringLiteral("<br>"));
}

void TestAuthoringCore::textureNames_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("baseName");
    // For the library (root) no prefix is added, because the file name already carries its package
    // before the first dot.
    QTest::newRow("root keeps package of the name") << "(root)"
                                                    << "br_cashtex.Name.png"
                                                    << "br_cashtex.Name"
                                                    << "br_cashtex.Name"
                                                    << "br_cashtex.Name";
    QTest::newRow("library keeps its case") << "L2UI"
                                            << "SquareWhite.png"
                                            << "L2UI.SquareWhite"
                                            << "L2UI.SquareWhite"
                                            << "SquareWhite";
    QTest::newRow("bmp keeps extension in texture") << "icon"
                                                    << "Name.bmp"
                                                    << "icon.Name.bmp"
                                                    << "icon.Name"
                                                    << "Name";
    // The three results differ here: the texture name loses one .png, the hint loses both, and the
    // base name loses one but has no library prefix.
    QTest::newRow("only first .png removed") << "icon"
                                             << "a.png.png"
                                             << "icon.a.png"
                                             << "icon.a"
                                             << "a.png";
    // Removing .png for the texture name is case-sensitive, so .PNG stays there, while the hint
    // and the base name drop the extension in either case.
    QTest::newRow("upper-case PNG stays whole") << "icon"
                                                << "Name.PNG"
                                                << "icon.Name.PNG"
                                                << "icon.Name"
                                                << "Name";
    QTest::newRow("typed library naming no folder") << "MyPackage"
                                                    << "skill4300.png"
                                                    << "MyPackage.skill4300"
                                                    << "MyPackage.skill4300"
                                                    << "skill4300";
    QTest::newRow("root with plain name") << "(root)"
                                          << "x.png"
                                          << "x"
                                          << "x"
                                          << "x";
    // The root marker is matched with its exact case. (Root) counts as an ordinary library name
    // and becomes a prefix.
    QTest::newRow("root compared exactly") << "(Root)"
                                           << "x.png"
                                           << "(Root).x"
                                           << "(Root).x"
                                           << "x";
}

void TestAuthoringCore::textureNames()
{
    QFETCH(QString, library);
    QFETCH(QString, file);
    QFETCH(QString, texture);
    QFETCH(QString, hint);
    QFETCH(QString, baseName);
    QCOMPARE(textureName(library, file), texture);
    QCOMPARE(textureHintName(library, file), hint);
    QCOMPARE(textureBaseName(file), baseName);
}

void TestAuthoringCore::insertionText_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("appendEnd");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<bool>("nextLine");
    QTest::addColumn<QString>("expected");
    // The end text is set but appendEnd is off, so it does not appear. The closing carriage return
    // comes from nextLine alone.
    QTest::newRow("defaults") << "32"
                              << "32" << false << false << "<br1>" << true
                              << "<img src=\"icon.skill4300\" width=32 height=32>\r";
    // Shows the nesting order: the center tags enclose just the image, the end text follows the
    // closing tag, and the carriage return comes last.
    QTest::newRow("every option")
        << "32"
        << "32" << true << true << "<br1>" << true
        << "<center><img src=\"icon.skill4300\" width=32 height=32></center><br1>\r";
    QTest::newRow("none") << "32"
                          << "32" << false << false << "<br>" << false
                          << "<img src=\"icon.skill4300\" width=32 height=32>";
    QTest::newRow("end text without line break") << "32"
                                                 << "32" << false << true << "</td>" << false
                                                 << "<img src=\"icon.skill4300\" width=32 height=32></td>";
    // Width and height are handled as text, not numbers, so the leading zero in 0265 survives.
    QTest::newRow("custom sizes as typed")
        << "0265"
        << "1" << false << false << "<br1>" << true << "<img src=\"icon.skill4300\" width=0265 height=1>\r";
}

void TestAuthoringCore::insertionText()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, center);
    QFETCH(bool, appendEnd);
    QFETCH(QString, endText);
    QFETCH(bool, nextLine);
    QFETCH(QString, expected);
    ImageInsertOptions options;
    options.center = center;
    options.appendEnd = appendEnd;
    options.endText = endText;
    options.nextLine = nextLine;
    QCOMPARE(imageInsertText(QStringLiteral("icon.skill4300"), width, height, options), expected);
}

void TestAuthoringCore::libraryFolderIgnoresCase()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QDir root(tmp.path());
    QVERIFY(root.mkpath(QStringLiteral("img/l2ui_ch3")));
    QVERIFY(root.mkpath(QStringLiteral("img/crests")));
    // The trailing slash matters, since the expected paths below are built by plain concatenation.
    const QString img = tmp.path() + QStringLiteral("/img/");
    // The result carries the spelling found on disk, not the one asked for, and ends with a slash.
    QCOMPARE(galleryLibraryFolder(img, QStringLiteral("L2UI_CH3")), img + QStringLiteral("l2ui_ch3/"));
    QCOMPARE(galleryLibraryFolder(img, QStringLiteral("Crests")), img + QStringLiteral("crests/"));
    // cleanPath strips the trailing slash, so one is added back to match the form of the other
    // results.
    QCOMPARE(galleryLibraryFolder(img, QStringLiteral("(root)")), QDir::cleanPath(img) + QLatin1Char('/'));
    // A folder must match by its whole name: L2UI is merely the start of l2ui_ch3 and gives an
    // empty result, just like a name that does not exist.
    QVERIFY(galleryLibraryFolder(img, QStringLiteral("L2UI")).isEmpty());
    QVERIFY(galleryLibraryFolder(img, QStringLiteral("nosuch")).isEmpty());
    QFile file(img + QStringLiteral("l2ui_ch3/Shortcut_Next_Down.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Backslashes are accepted as separators and case is ignored in both folder and file name,
    // extension included. The returned path again uses the spelling on disk.
    QCOMPARE(resolvePathIgnoringCase(img, QStringLiteral("L2UI_CH3\\shortcut_next_down.PNG")),
             file.fileName());
    // A file is not a folder.
    QVERIFY(galleryLibraryFolder(img, QStringLiteral("l2ui_ch3/Shortcut_Next_Down.png")).isEmpty());
}

namespace {
// The item lines of a generated list as (number, production) pairs, checking
// the fixed lines around them.
QList<QPair<QString, QString>> parseItems(const QStringList &out)
{
    QList<QPair<QString, QString>> items;
    // The greedy group is held in place by the anchors and the fixed tail, so an id that itself
    // contains a quote, such as ab"c, is captured whole.
    const QRegularExpression itemRe(QStringLiteral("^  <item id=\"(.*)\">$"));
    const QRegularExpression productionRe(QStringLiteral("^    <production id=\"(.*)\" count=\"1\"/>$"));
    // Each item takes five lines: a blank, the opening tag, production, ingredient and the closing
    // tag. The first block starts at index 6, after the header. With two items there are 17 lines,
    // so i takes 6 and 11 and stops at 16, the closing list tag.
    for (qsizetype i = 6; i + 1 < out.size(); i += 5) {
        // Any unexpected line discards all items, so the caller sees the damage as a wrong item
        // count. The at() calls rely on the caller having checked the total size first.
        if (!out.at(i).isEmpty())
            return {};
        const auto item = itemRe.match(out.at(i + 1));
        const auto production = productionRe.match(out.at(i + 2));
        if (!item.hasMatch() || !production.hasMatch() ||
            out.at(i + 3) != QStringLiteral("    <ingredient id=\"6639\" count=\"5\" enchant=\"0\"/>") ||
            out.at(i + 4) != QStringLiteral("  </item>"))
            return {};
        items.append({item.captured(1), production.captured(1)});
    }
    return items;
}
} // namespace

void TestAuthoringCore::multisell_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("productions");
    QTest::newRow("start contents") << "0\n1\n2" << QStringList{"0", "1", "2"};
    // Empty input means no items at all, whereas a single line break means one item with an empty
    // id.
    QTest::newRow("empty list") << QString() << QStringList{};
    QTest::newRow("trailing line break ignored") << "7\n8\n" << QStringList{"7", "8"};
    QTest::newRow("CR LF input") << "7\r\n8\r\n" << QStringList{"7", "8"};
    // Only the final line break is dropped; an empty line in between still produces an item, so
    // item numbers follow the input lines.
    QTest::newRow("empty line kept") << "5\n\n6" << QStringList{"5", "", "6"};
    QTest::newRow("only a line break") << "\n" << QStringList{""};
    QTest::newRow("text copied unchanged") << " 57 \nab\"c" << QStringList{" 57 ", "ab\"c"};
}

void TestAuthoringCore::multisell()
{
    QFETCH(QString, input);
    QFETCH(QStringList, productions);
    const QStringList out = buildMultisellList(productionItemLines(input));
    // Six header lines, the closing tag and five lines per item. This check has to come first:
    // QCOMPARE leaves the function on failure, which keeps the indexed reads here and in
    // parseItems within the list.
    QCOMPARE(out.size(), 7 + 5 * productions.size());
    QCOMPARE(out.first(), QStringLiteral("<?xml version='1.0' encoding='utf-8'?>"));
    QCOMPARE(out.at(5), QStringLiteral("<list applyTaxes=\"true\" maintainEnchantment=\"true\">"));
    QCOMPARE(out.last(), QStringLiteral("</list>"));
    const auto items = parseItems(out);
    QCOMPARE(items.size(), productions.size());
    for (int i = 0; i < items.size(); ++i) {
        // Item ids are a running number from 1, independent of the production ids.
        QCOMPARE(items[i].first, QString::number(i + 1));
        QCOMPARE(items[i].second, productions[i]);
    }
}

void TestAuthoringCore::multisellExactText()
{
    // Pins the whole text, including CR LF after every line and after the last one. The %1 stands
    // for the notice line, whose wording is taken from the generated list and so is not fixed
    // here.
    const QString expected = QStringLiteral("<?xml version='1.0' encoding='utf-8'?>\r\n"
                                            "\r\n"
                                            "<!-- Created with Dravik Dev Tools -->\r\n"
                                            "%1\r\n"
                                            "\r\n"
                                            "<list applyTaxes=\"true\" maintainEnchantment=\"true\">\r\n"
                                            "\r\n"
                                            "  <item id=\"1\">\r\n"
                                            "    <production id=\"57\" count=\"1\"/>\r\n"
                                            "    <ingredient id=\"6639\" count=\"5\" enchant=\"0\"/>\r\n"
                                            "  </item>\r\n"
                                            "</list>\r\n");
    const QStringList out = buildMultisellList({QStringLiteral("57")});
    // The authorship notice is an XML comment of one line.
    QVERIFY(out.at(3).startsWith(QStringLiteral("<!-- ")) && out.at(3).endsWith(QStringLiteral(" -->")));
    // XML forbids a double hyphen inside a comment. Skipping 4 characters at the front and 3 at
    // the back, 7 in all, leaves just the inner text to search.
    QVERIFY(!out.at(3).mid(4, out.at(3).size() - 7).contains(QStringLiteral("--")));
    QCOMPARE(multisellText({QStringLiteral("57")}), expected.arg(out.at(3)));
}

void TestAuthoringCore::multisellOptions_data()
{
    QTest::addColumn<MultisellOptions>("options");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("ingredient");
    QTest::newRow("defaults") << MultisellOptions{} << "<list applyTaxes=\"true\" maintainEnchantment=\"true\">"
                              << "    <ingredient id=\"6639\" count=\"5\" enchant=\"0\"/>";
    // The values are, in order, ingredient id, count, enchant, taxes and kept enchantment. The
    // count of 3000000000 is above the 32-bit signed maximum of 2147483647, so it proves that the
    // count is held and printed in a wider type.
    QTest::newRow("adena, no taxes") << MultisellOptions{57, 3000000000LL, 0, false, true}
                                     << "<list applyTaxes=\"false\" maintainEnchantment=\"true\">"
                                     << "    <ingredient id=\"57\" count=\"3000000000\" enchant=\"0\"/>";
    QTest::newRow("enchanted, not kept") << MultisellOptions{6579, 1, 16, true, false}
                                         << "<list applyTaxes=\"true\" maintainEnchantment=\"false\">"
                                         << "    <ingredient id=\"6579\" count=\"1\" enchant=\"16\"/>";
}

void TestAuthoringCore::multisellOptions()
{
    QFETCH(MultisellOptions, options);
    QFETCH(QString, list);
    QFETCH(QString, ingredient);
    const QStringList out = buildMultisellList({"1", "2"}, options);
    QCOMPARE(out.at(5), list);
    // Every item costs the same ingredient; the rest of the list stays.
    QCOMPARE(out.at(9), ingredient);
    // Blocks are five lines apart, so the second ingredient is at 9 + 5 = 14.
    QCOMPARE(out.at(14), ingredient);
    QCOMPARE(out.size(), 17);
    QCOMPARE(out.at(8), QStringLiteral("    <production id=\"1\" count=\"1\"/>"));
}

namespace {
QByteArray readBack(std::FILE *file)
{
    // The stream was just written to, so it must be flushed or repositioned before reading, and
    // rewinding is needed because the position stands at the end of the output.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    size_t n;
    // With an element size of 1, fread returns the number of bytes, so a short last block is
    // appended at its true length and 0 ends the loop.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(n));
    return bytes;
}
} // namespace

void TestAuthoringCore::multisellCommandFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("productions");
    QTest::newRow("ids with trailing break") << QByteArray("7\r\n8\r\n") << QStringList{"7", "8"};
    // The byte E9 followed by a line break is not valid UTF-8, so it must be decoded as a
    // single-byte code page character. The output is UTF-8 all the same.
    QTest::newRow("code page text") << QByteArray("caf\xE9\n") << QStringList{QStringLiteral("caf\u00E9")};
    // The length of 8 is given because the data contains zero bytes, at which a plain C string
    // would end. The literal is split so that the 1 is not read as part of the hex escape, nor the
    // 2 as part of the octal one.
    QTest::newRow("UTF-16 with mark") << QByteArray("\xFF\xFE"
                                                    "1\0\n\0"
                                                    "2\0",
                                                    8)
                                      << QStringList{"1", "2"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestAuthoringCore::multisellCommandFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, productions);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("items.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes to disk before the command opens the same path.
    file.close();

    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    QCOMPARE(runMultisellCommand(path, stdin, out, err), 0);
    // The command must print exactly what multisellText returns, encoded as UTF-8. tmpfile opens
    // in binary mode, so the CR LF pairs are compared unaltered.
    QCOMPARE(readBack(out), multisellText(productions).toUtf8());
    QVERIFY(readBack(err).isEmpty());
    std::fclose(out);
    std::fclose(err);
}

void TestAuthoringCore::multisellCommandStdin()
{
    // Both a dash and an empty path make the command read the given input stream instead of a
    // file.
    for (const QString &arg : {QStringLiteral("-"), QString()}) {
        std::FILE *in = std::tmpfile();
        // Here é arrives as the two UTF-8 bytes C3 A9 without a byte order mark, and must come out
        // as one character, not two code page ones.
        std::fputs("0\n1\n\xC3\xA9\n", in);
        // Without this the command would start reading at the end of what was just written.
        std::rewind(in);
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        QCOMPARE(runMultisellCommand(arg, in, out, err), 0);
        const QByteArray printed = readBack(out);
        QCOMPARE(printed, multisellText({"0", "1", QStringLiteral("\u00E9")}).toUtf8());
        QVERIFY(printed.endsWith("</list>\r\n"));
        std::fclose(in);
        std::fclose(out);
        std::fclose(err);
    }
}

void TestAuthoringCore::multisellCommandMissingFile()
{
    QTemporaryDir tmp;
    // The path lies in a fresh directory and is never created, so opening it must fail.
    const QString path = tmp.filePath(QStringLiteral("missing.txt"));
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    QCOMPARE(runMultisellCommand(path, stdin, out, err), 1);
    // On failure the output stream stays empty, so a redirected list holds no partial text; the
    // error goes to the other stream and names the path.
    QVERIFY(readBack(out).isEmpty());
    const QString message = QString::fromUtf8(readBack(err));
    QVERIFY2(message.contains(path), qPrintable(message));
    std::fclose(out);
    std::fclose(err);
}

// Generates a main without an application object, which these tests do not need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file rather than a
// header.
QTEST_APPLESS_MAIN(TestAuthoringCore)
#include "tst_authoringcore.moc"
