// dravik-devtools --check, run as a separate process.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "testclientfolder.h"

#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the checker executable as a child process on small pages written to a temporary folder,
// then compares its exit code, standard output and standard error with what is expected. A test
// writes its pages and settings with write(), starts the program through run(), and either
// compares the raw text or reduces it with places() to positions, severities and rules. The pages
// are laid out so that the expected line and column numbers can be counted by hand. The exit codes
// checked are 0 for a run that passes, 1 for an error or too many warnings, and 2 when something
// could not be read or a setting is unusable. Tests share no files, since each makes its own
// temporary folder.
struct Result {
    int code;
    QByteArray out, err;
};

// Starts the executable named at build time with --check in front of the arguments and blocks
// until it ends. An empty working directory leaves the child in the test's own one; tests that
// expect relative paths in the output pass their temporary folder.
Result run(const QStringList &args, const QString &workingDir = {})
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(DRAVIK_EXE), QStringList{"--check"} + args);
    // The wait also returns false when the program could not be started. Either way the result
    // carries code -1, which no test expects, so a hang or a failed start shows up as a wrong exit
    // code. The second wait reaps the killed child before the QProcess is destroyed.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "did not finish"};
    }
    // The two streams are kept apart because findings are expected on standard output and the
    // summary and complaints on standard error, and tests compare one without the other.
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// The findings of text output as "LINE:COL SEVERITY RULE", one a line; the
// notes that follow a finding as "  LINE:COL note".
QStringList places(const QByteArray &out)
{
    // The greedy ".*" runs to the last bracketed word, so brackets inside a message do not end the
    // match early. The file part may hold no colon, so this fits the relative paths the tests use.
    // A finding whose own severity is "note" ends in a rule and matches here, giving for instance
    // "1:1 note unclosed-tag".
    static const QRegularExpression finding(
        QStringLiteral("^[^:]+:(\\d+):(\\d+): (\\w+): .* \\[([a-z-]+)\\]$"));
    // An explaining note has no rule in brackets, and forbidding "[" in its message keeps it apart
    // from a finding of severity "note".
    static const QRegularExpression note(QStringLiteral("^[^:]+:(\\d+):(\\d+): note: [^\\[]*$"));
    QStringList found;
    // Empty lines are dropped, so empty output gives an empty list, which is what a test with no
    // expected findings compares against.
    for (const QString &line : QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = finding.match(line);
        const QRegularExpressionMatch n = note.match(line);
        // A line of neither form is kept with a prefix instead of being skipped, so stray output
        // makes the list comparison fail and shows the line that caused it.
        found.append(m.hasMatch()
                         ? m.captured(1) + ':' + m.captured(2) + ' ' + m.captured(3) + ' ' + m.captured(4)
                     : n.hasMatch() ? QStringLiteral("  ") + n.captured(1) + ':' + n.captured(2) + " note"
                                    : QStringLiteral("unexpected: ") + line);
    }
    return found;
}

// A page with four warnings of three rules, a line each rule.
const QByteArray kMixedPage = "<html><body>\n"
                              "<font color=#FF0000>x</font>\n"
                              "<b>x</b>\n"
                              "<img src=\"l2iu.Nope\" width=1 height=1>\n"
                              "</body></html>\n";
// A page with a note alone: <html> left open.
const QByteArray kNotePage = "<html><body>x</body>\n";

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The files are written in an order other than the expected one, so the sorted output must
    // come from the program: dp/a/z.html before dp/b.htm before dp/c.HTM.
    void findingsInFileAndLineOrder()
    {
        QTemporaryDir dir;
        write(dir.filePath("dp/b.htm"), "<html><body>\r\n<font color=#FF0000>x</font>\r\n</body></html>\r\n");
        write(dir.filePath("dp/a/z.html"), "<html><body><b>x</b>\n</body></html>");
        write(dir.filePath("dp/a/ok.htm"),
              "<html><body><img src=\"L2UI.SquareGray\" width=1 height=1></body></html>");
        // A file with another extension in a folder is passed over. It would give warnings for <b>
        // if read, and it would raise the page count from 4 to 5. The upper-case .HTM below does
        // count as a page.
        write(dir.filePath("dp/a/notes.txt"), "<b>not a page</b>");
        write(dir.filePath("dp/c.HTM"), "<html><body><a action=\"bypass x\"/>go</body></html>");
        const Result r = run({"dp"}, dir.path());
        QCOMPARE(r.code, 1); // c.HTM has an error
        QCOMPARE(r.out,
                 QByteArray("dp/a/z.html:1:13: warning: The client does not know the tag <b> [unknown-tag]\n"
                            "dp/a/z.html:1:17: warning: The client does not know the tag </b> [unknown-tag]\n"
                            "dp/b.htm:2:13: warning: The client does not read \"#FF0000\": write the colour "
                            "without # (\"FF0000\") [colour]\n"
                            "dp/c.HTM:1:13: error: <a ... /> does not end the link: everything after it "
                            "becomes part of the link; close it with </a> [self-closed-link]\n"));
        QVERIFY(r.err.contains("4 pages checked: 1 error, 3 warnings, 0 notes"));
    }

    // Warnings by themselves leave the exit code at 0; an error in one page makes it 1 even when
    // another page given in the same run is clean.
    void exitCodes()
    {
        QTemporaryDir dir;
        write(dir.filePath("clean.htm"), "<html><body>Hello</body></html>");
        write(dir.filePath("warn.htm"), "<html><body><img src=\"L2UI.Nope\"></body></html>");
        // The letters fill columns 13 to 17312 of the first line, so the error expected at column
        // 17201 falls inside them, at a place within the text and not at the start of the page.
        write(dir.filePath("long.htm"), "<html><body>" + QByteArray(17300, 'x') + "</body></html>");

        Result r = run({dir.filePath("clean.htm")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());

        r = run({dir.filePath("warn.htm")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty()); // no client named: nothing to say of a known package's texture

        // Named client textures make it a warning, still no error.
        write(dir.filePath("textures/l2ui/SquareGray.png"), "");
        r = run({"--textures", dir.filePath("textures"), dir.filePath("warn.htm")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(": warning: The client textures folder has no texture \"L2UI.Nope\""));

        r = run({dir.filePath("long.htm"), dir.filePath("clean.htm")});
        QCOMPARE(r.code, 1);
        // The page was named by an absolute path, so the output is expected to begin with that
        // same path in native form and local encoding. places() is not needed, as the position is
        // checked as raw text.
        QVERIFY(r.out.startsWith(QDir::toNativeSeparators(dir.filePath("long.htm")).toLocal8Bit() +
                                 ":1:17201: error: "));
        QVERIFY(r.out.contains("[page-length]"));
    }

    // With a client named, a name it lacks is a warning and one it has
    // (also in a group, also in a package the table does not list) is not;
    // without one, only a package the client is not known to have.
    void texturesAgainstTheClient()
    {
        QTemporaryDir dir;
        // The space in the folder name also checks that the path survives as one argument.
        const QString client = dir.filePath("Lineage II");
        QVERIFY(TestClientFolder::write(
            client, {{"L2UI_CT1", "Windows", "Windows_DF_TooltipBG", TestClientFolder::picture(4, 4, 1)},
                     {"L2UI_CT1", "", "Button_DF", TestClientFolder::picture(4, 4, 2)},
                     {"Interface", "", "Frame", TestClientFolder::picture(2, 2, 3)}}));
        write(dir.filePath("page.htm"),
              "<html><body>\n"
              "<img src=\"l2ui_ct1.Windows_DF_TooltipBG\" width=4 height=4>\n"
              "<button back=\"L2UI_CT1.Button_DF\" fore=\"l2ui_ct1.button_df\" action=\"bypass x\" width=4 "
              "height=4>\n"
              "<img src=\"Interface.Frame\" width=2 height=2>\n"
              "<img src=\"L2UI_CT1.Nope\" width=1 height=1><img src=\"icon.skill1\" width=1 height=1>\n"
              "</body></html>\n");

        // Without a client, "Interface" is the one package reported. L2UI_CT1.Nope and icon.skill1
        // pass, because their packages are known and single textures cannot be looked up.
        Result r = run({"page.htm"}, dir.path());
        QCOMPARE(places(r.out), QStringList{"4:11 warning missing-texture"});
        QVERIFY2(r.out.contains("\"Interface\" is not a package the client is known to have"),
                 r.out.constData());

        for (const QString &named : {client, client + "/system"}) {
            r = run({"--client", named, "page.htm"}, dir.path());
            QCOMPARE(r.code, 0);
            QCOMPARE(places(r.out),
                     (QStringList{"5:11 warning missing-texture", "5:53 warning missing-texture"}));
            QVERIFY2(r.out.contains("The client has no texture \"L2UI_CT1.Nope\""), r.out.constData());
            QVERIFY2(r.out.contains("The client has no texture package \"icon\""), r.out.constData());
            QVERIFY2(r.err.contains("1 page checked: 0 errors, 2 warnings"), r.err.constData());
        }

        // A folder that is no client cannot be checked against.
        r = run({"--client", dir.path(), "page.htm"}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("is no game client folder"), r.err.constData());
    }

    void cannotRun_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each value in a row must have exactly its column's type. A bare string literal would be
        // stored as a QString and not fit this column, so the messages are wrapped in QByteArray.
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no path") << QStringList() << QByteArray("Usage: dravik-devtools --check");
        QTest::newRow("unknown option") << QStringList{"--fast", "."} << QByteArray("unknown option --fast");
        // The readable "." beside the missing path does not save the run: one path that cannot be
        // read is enough for code 2.
        QTest::newRow("missing path")
            << QStringList{".", "/nonexistent/page.htm"} << QByteArray("cannot read /nonexistent/page.htm");
        QTest::newRow("textures without folder")
            << QStringList{"--textures"} << QByteArray("--textures needs");
        QTest::newRow("client without folder") << QStringList{"--client"} << QByteArray("--client needs");
        // The "." gives the command a valid path to check, so the textures folder is what is left
        // to complain about.
        QTest::newRow("textures folder missing") << QStringList{"--textures", "/nonexistent", "."}
                                                 << QByteArray("cannot read the textures folder");
    }
    void cannotRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        // The working folder is empty, so a row that also names "." has no page to report on and
        // standard output must stay empty. The complaint is expected on standard error.
        const Result r = run(args, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }

    // The command line, the nearest .dravikcheck and their order.
    void choosingWhatToSee_data()
    {
        // An empty config means that no file is written, not that an empty one is. rootConfig goes
        // to dp and folderConfig to dp/sub, next to the page.
        QTest::addColumn<QByteArray>("rootConfig");
        QTest::addColumn<QByteArray>("folderConfig");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("code");
        // The four findings of kMixedPage in page order. The opening and the closing <b> tag are
        // reported separately, so hiding unknown-tag takes away two of them.
        const QString colour = "2:13 warning colour", b = "3:1 warning unknown-tag",
                      endB = "3:5 warning unknown-tag", texture = "4:11 warning missing-texture";
        QTest::newRow("everything") << QByteArray() << QByteArray() << QStringList()
                                    << QStringList{colour, b, endB, texture} << 0;
        QTest::newRow("select") << QByteArray() << QByteArray()
                                << QStringList{"--select", "colour,missing-texture"}
                                << QStringList{colour, texture} << 0;
        // Repeating the option adds to the selection. If the last one replaced the first, the
        // colour finding would be missing here.
        QTest::newRow("select twice, as --opt=value")
            << QByteArray() << QByteArray() << QStringList{"--select=colour", "--select=unknown-tag"}
            << QStringList{colour, b, endB} << 0;
        QTest::newRow("ignore") << QByteArray() << QByteArray() << QStringList{"--ignore", "unknown-tag"}
                                << QStringList{colour, texture} << 0;
        QTest::newRow("min severity warning")
            << QByteArray() << QByteArray() << QStringList{"--min-severity", "warning"}
            << QStringList{colour, b, endB, texture} << 0;
        // Hiding every warning leaves no output and code 0, since none of the four was an error.
        QTest::newRow("min severity error")
            << QByteArray() << QByteArray() << QStringList{"--min-severity", "error"} << QStringList() << 0;
        // Blank lines, comment lines and a comment after a setting are all accepted. Raising one
        // rule to an error changes its printed severity and turns the exit code to 1, while the
        // other three findings stay warnings.
        QTest::newRow("config makes an error")
            << QByteArray("# house rules\n\nerror colour   # red is red\n") << QByteArray() << QStringList()
            << QStringList{"2:13 error colour", b, endB, texture} << 1;
        QTest::newRow("config ignores, comma or blank")
            << QByteArray("ignore unknown-tag, missing-texture\n") << QByteArray() << QStringList()
            << QStringList{colour} << 0;
        // The nearer file replaces the farther one and is not merged with it. The root config
        // ignores colour, yet the colour finding is expected, because dp/sub has its own file that
        // ignores unknown-tag alone.
        QTest::newRow("nearest config wins")
            << QByteArray("ignore colour\n") << QByteArray("ignore unknown-tag\n") << QStringList()
            << QStringList{colour, texture} << 0;
        // The config sets severities before the minimum is applied. unknown-tag is raised to error
        // and passes, colour is lowered to note and is hidden, and missing-texture is hidden as a
        // plain warning. In the other order nothing would be left.
        QTest::newRow("config severity, then the minimum")
            << QByteArray("error unknown-tag\nnote colour\n") << QByteArray()
            << QStringList{"--min-severity", "error"}
            << QStringList{"3:1 error unknown-tag", "3:5 error unknown-tag"} << 1;
        // The page writes the package as "l2iu" and the config as "L2IU". Once it is added, the
        // texture finding at 4:11 disappears and the other three remain.
        QTest::newRow("config adds the server's own texture package, in any case")
            << QByteArray("packages MyIcons, L2IU\n") << QByteArray() << QStringList()
            << QStringList{colour, b, endB} << 0;
        // The command line wins over the config. The exit code is 0 as well, so a hidden error
        // does not count towards it.
        QTest::newRow("command line ignores a rule the config raises")
            << QByteArray("error colour\n") << QByteArray() << QStringList{"--ignore", "colour"}
            << QStringList{b, endB, texture} << 0;
    }
    void choosingWhatToSee()
    {
        QFETCH(QByteArray, rootConfig);
        QFETCH(QByteArray, folderConfig);
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QFETCH(int, code);
        QTemporaryDir dir;
        // The page lies one folder below dp, so a config in dp has to be found by looking upwards
        // from the page, although dp is what the command line names.
        write(dir.filePath("dp/sub/page.htm"), kMixedPage);
        if (!rootConfig.isEmpty())
            write(dir.filePath("dp/.dravikcheck"), rootConfig);
        if (!folderConfig.isEmpty())
            write(dir.filePath("dp/sub/.dravikcheck"), folderConfig);
        const Result r = run(args + QStringList{"dp"}, dir.path());
        QCOMPARE(places(r.out), expected);
        QCOMPARE(r.code, code);
    }

    void inlineSuppressionHidesTheNextLineOnly()
    {
        QTemporaryDir dir;
        write(dir.filePath("p.htm"), "<html><body>\n"
                                     "<!-- dravik-check: ignore unknown-tag -->\n"
                                     "<b>x</b><font color=#FF0000>y</font>\n"
                                     "<b>z</b>\n"
                                     "<!--dravik-check: ignore colour, unknown-tag--> <i>same line</i>\n"
                                     "<i>w</i><font color=#FF0000>v</font>\n"
                                     "<!-- dravik-check: ignore -->\n"
                                     "<i>all</i><font color=#00FF00>u</font>\n"
                                     "</body></html>\n");
        const Result r = run({"p.htm"}, dir.path());
        QCOMPARE(places(r.out),
                 (QStringList{"3:21 warning colour", "4:1 warning unknown-tag", "4:5 warning unknown-tag",
                              "5:49 warning unknown-tag", "5:61 warning unknown-tag"}));
    }

    void badSettingsCannotRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("message");
        // A valid rule stands beside the unknown one, so the list is not accepted in part: one bad
        // name stops the run.
        QTest::newRow("unknown rule") << QStringList{"--select", "colour,nope"} << QByteArray()
                                      << QByteArray("--select: unknown rule nope");
        QTest::newRow("bad format") << QStringList{"--format", "xml"} << QByteArray()
                                    << QByteArray("--format xml: expected text, json or sarif");
        QTest::newRow("bad severity")
            << QStringList{"--min-severity=fatal"} << QByteArray() << QByteArray("--min-severity fatal");
        // The "-1" is taken as the option's value and then refused as a count; it is not mistaken
        // for another option.
        QTest::newRow("bad count") << QStringList{"--max-warnings", "-1"} << QByteArray()
                                   << QByteArray("--max-warnings -1");
        QTest::newRow("value missing")
            << QStringList{"--max-per-file"} << QByteArray() << QByteArray("--max-per-file needs a value");
        QTest::newRow("config: unknown rule") << QStringList() << QByteArray("ignore colour\nerror nope\n")
                                              << QByteArray(".dravikcheck:2: unknown rule \"nope\"");
        QTest::newRow("config: unknown setting") << QStringList() << QByteArray("hide colour\n")
                                                 << QByteArray(".dravikcheck:1: unknown setting \"hide\"");
        // With the comment cut off, nothing follows the keyword, which is an error and not an
        // empty list.
        QTest::newRow("config: packages without a name")
            << QStringList() << QByteArray("packages  # none\n")
            << QByteArray(".dravikcheck:1: \"packages\" needs the texture packages it adds");
    }
    void badSettingsCannotRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        write(dir.filePath("page.htm"), kMixedPage);
        if (!config.isEmpty())
            write(dir.filePath(".dravikcheck"), config);
        // The page comes before the options here. That leaves --max-per-file as the last argument
        // in its row, so no path can be taken for its missing value.
        const Result r = run(QStringList{"page.htm"} + args, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    void maxWarningsAndMaxPerFile()
    {
        QTemporaryDir dir;
        write(dir.filePath("page.htm"), kMixedPage);
        write(dir.filePath("clean.htm"), "<html><body>fine</body></html>");
        write(dir.filePath("note.htm"), kNotePage);
        // The limit is the number still allowed: 4 warnings pass with 4 and fail with 3.
        Result r = run({"--max-warnings", "4", "page.htm"}, dir.path());
        QCOMPARE(r.code, 0);
        r = run({"--max-warnings=3", "page.htm", "clean.htm"}, dir.path());
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("4 warnings, more than --max-warnings 3"), r.err.constData());
        // Notes do not count as warnings.
        r = run({"--max-warnings", "0", "note.htm"}, dir.path());
        QCOMPARE(places(r.out), QStringList{"1:1 note unclosed-tag"});
        QCOMPARE(r.code, 0);

        // The cap leaves the rest out, says how many, and still counts them.
        r = run({"--max-per-file", "2", "page.htm", "clean.htm"}, dir.path());
        // The closing line about findings left out is cut off first, since places() would list it
        // as "unexpected". The summary still counts 4 warnings although 2 were printed.
        QCOMPARE(places(r.out.left(r.out.lastIndexOf("2 more"))),
                 (QStringList{"2:13 warning colour", "3:1 warning unknown-tag"}));
        QVERIFY(r.out.endsWith("\n2 more findings in page.htm\n"));
        QVERIFY2(r.err.contains("2 pages checked: 0 errors, 4 warnings, 0 notes"), r.err.constData());
        r = run({"--max-per-file", "3", "page.htm"}, dir.path());
        QVERIFY(r.out.endsWith("\n1 more finding in page.htm\n"));
        // Zero means no cap. All four findings are printed, and a closing line would have made a
        // fifth entry.
        r = run({"--max-per-file", "0", "page.htm"}, dir.path());
        QCOMPARE(places(r.out).size(), 4);
    }

    void machineFormatsHoldTheSameFindings()
    {
        QTemporaryDir dir;
        write(dir.filePath("dp/a page.htm"), kMixedPage);
        write(dir.filePath("dp/link.htm"), "<html><body><a action=\"bypass x\"/>go</body></html>");
        // The text output is the reference for this test. Its five findings, four from the first
        // page and one error from the second, are rebuilt from each machine format in the same
        // string form and compared in order.
        const Result text = run({"dp"}, dir.path());
        const QStringList expected = places(text.out);
        QCOMPARE(expected.size(), 5);

        // JSON: an array of flat objects.
        Result r = run({"--format", "json", "dp"}, dir.path());
        QCOMPARE(r.code, 1);
        // The summary on standard error does not depend on the format, which keeps standard output
        // a document that can be parsed whole.
        QCOMPARE(r.err, text.err);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(r.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(json.isArray());
        QStringList fromJson;
        for (const QJsonValue &value : json.array()) {
            const QJsonObject o = value.toObject();
            // QJsonObject returns its keys sorted, so this list is alphabetical. It also fixes the
            // exact set: "notes" is absent because no finding here has any.
            QCOMPARE(o.keys(), (QStringList{"column", "file", "line", "message", "rule", "severity"}));
            QVERIFY(o["file"].toString().startsWith("dp/"));
            QVERIFY(!o["message"].toString().isEmpty());
            fromJson.append(QString::number(o["line"].toInt()) + ':' + QString::number(o["column"].toInt()) +
                            ' ' + o["severity"].toString() + ' ' + o["rule"].toString());
        }
        QCOMPARE(fromJson, expected);
        const QJsonObject first = json.array().first().toObject();
        QCOMPARE(first["file"].toString(), QStringLiteral("dp/a page.htm"));
        QVERIFY(text.out.contains(": " + first["message"].toString().toUtf8() + " [colour]"));

        // SARIF 2.1.0: the properties a code host reads.
        r = run({"--format=sarif", "dp"}, dir.path());
        QCOMPARE(r.code, 1);
        const QJsonDocument sarif = QJsonDocument::fromJson(r.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(sarif["version"].toString(), QStringLiteral("2.1.0"));
        QVERIFY(sarif["$schema"].toString().contains("sarif"));
        const QJsonArray runs = sarif["runs"].toArray();
        QCOMPARE(runs.size(), 1);
        // Indexing a QJsonValue that lacks the key gives an undefined value, not a crash, so a
        // wrong structure ends as an empty object and fails the comparisons below.
        const QJsonObject driver = runs[0]["tool"]["driver"].toObject();
        QCOMPARE(driver["name"].toString(), QStringLiteral("dravik-devtools"));
        QCOMPARE(driver["version"].toString(), QStringLiteral(DRAVIK_VERSION));
        QStringList ruleIds;
        for (const QJsonValue &rule : driver["rules"].toArray())
            ruleIds.append(rule["id"].toString());
        // The rule table lists more than the rules that were broken: page-length is expected
        // although neither page is too long.
        QVERIFY(ruleIds.contains("colour") && ruleIds.contains("self-closed-link") &&
                ruleIds.contains("page-length"));
        QStringList fromSarif, uris;
        for (const QJsonValue &result : runs[0]["results"].toArray()) {
            const QString ruleId = result["ruleId"].toString();
            // Each result names its rule twice, by id and by position in the driver's rule list,
            // and the two have to agree. An index out of range gives an empty string and fails as
            // well.
            QCOMPARE(ruleIds.value(result["ruleIndex"].toInt()), ruleId);
            QVERIFY(!result["message"]["text"].toString().isEmpty());
            const QJsonArray locations = result["locations"].toArray();
            QCOMPARE(locations.size(), 1);
            const QJsonObject physical = locations[0]["physicalLocation"].toObject();
            uris.append(physical["artifactLocation"]["uri"].toString());
            const QJsonObject region = physical["region"].toObject();
            fromSarif.append(QString::number(region["startLine"].toInt()) + ':' +
                             QString::number(region["startColumn"].toInt()) + ' ' +
                             result["level"].toString() + ' ' + ruleId);
        }
        QCOMPARE(fromSarif, expected);
        // SARIF holds a URI, so the space in the file name is percent-encoded, while the JSON
        // format above gives the plain path.
        QCOMPARE(uris.first(), QStringLiteral("dp/a%20page.htm"));
        QCOMPARE(uris.last(), QStringLiteral("dp/link.htm"));

        // No findings: still a document.
        write(dir.filePath("clean/ok.htm"), "<html><body>fine</body></html>");
        r = run({"--format", "json", "clean"}, dir.path());
        QCOMPARE(QJsonDocument::fromJson(r.out).array().size(), 0);
        r = run({"--format", "sarif", "clean"}, dir.path());
        QCOMPARE(QJsonDocument::fromJson(r.out)["runs"][0]["results"].toArray().size(), 0);
        QCOMPARE(r.code, 0);
    }

    // A datapack as users run it: links looked for around each page, notes
    // after the finding they explain, in every format, counted nowhere.
    void datapackWithNotesAndLinks()
    {
        QTemporaryDir dir;
        write(dir.filePath("dp/html/default/30080.htm"),
              "<html><body>\n"
              "<table width=200>\n"
              "<tr><td>x\n"
              "</table>\n"
              "<a action=\"bypass -h npc_%objectId%_Chat 1\">More</a>\n"
              "<a action=\"bypass -h npc_%objectId%_Chat 2\">Gone</a>\n"
              "<a action=\"link default/30080-1.htm\">Up</a><a action=\"link default/none.htm\">No</a>\n"
              "<button value=\"Name\" action=\"\" width=80>\n"
              "</body></html>\n");
        write(dir.filePath("dp/html/default/30080-1.htm"), "<html><body>ok</body></html>\n");
        const Result text = run({"dp"}, dir.path());
        QCOMPARE(places(text.out), (QStringList{"4:1 error misnested-tag", "  2:1 note", "  3:1 note",
                                                "  3:5 note", "6:12 warning broken-link",
                                                "7:55 warning broken-link", "8:30 note empty-action"}));
        QVERIFY(text.out.contains("dp/html/default/30080.htm:2:1: note: the <table> opened here\n"));
        QVERIFY(text.out.contains("30080-2.htm"));
        QVERIFY2(text.err.contains("2 pages checked: 1 error, 2 warnings, 1 note"), text.err.constData());
        QCOMPARE(text.code, 1);

        const QJsonArray json =
            QJsonDocument::fromJson(run({"--format", "json", "dp"}, dir.path()).out).array();
        // Four entries stand for seven lines of text output, because explaining notes are nested
        // in the finding they belong to. A finding without any has no "notes" key at all, as the
        // second entry shows.
        QCOMPARE(json.size(), 4);
        const QJsonArray notes = json[0]["notes"].toArray();
        QCOMPARE(notes.size(), 3);
        QCOMPARE(notes[0]["line"].toInt(), 2);
        QCOMPARE(notes[0]["message"].toString(), QStringLiteral("the <table> opened here"));
        QVERIFY(!json[1].toObject().contains("notes"));

        const QJsonDocument sarif = QJsonDocument::fromJson(run({"--format", "sarif", "dp"}, dir.path()).out);
        const QJsonArray related = sarif["runs"][0]["results"][0]["relatedLocations"].toArray();
        QCOMPARE(related.size(), 3);
        QCOMPARE(related[2]["physicalLocation"]["region"]["startLine"].toInt(), 3);
        QCOMPARE(related[2]["physicalLocation"]["region"]["startColumn"].toInt(), 5);
        QCOMPARE(related[2]["message"]["text"].toString(), QStringLiteral("the <td> left open here"));

        // Hidden with its finding.
        const Result ignored = run({"--ignore", "misnested-tag", "dp"}, dir.path());
        QVERIFY(!ignored.out.contains(": note: the"));
    }

    void pathsThatCannotBeReadAreReportedAndTheRestChecked()
    {
        QTemporaryDir dir;
        write(dir.filePath("dp/a.htm"), kMixedPage);
        write(dir.filePath("dp/z.htm"), "<html><body><b>x</b></body></html>");
        // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
        // does. The program has to look at the file type first, or run() would wait until its time
        // limit.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("dp/m.htm")).constData(), 0600), 0);
        write(dir.filePath("-x.htm"), "<html><body><a action=\"bypass x\"/>go</body></html>");

        // After "--" an argument that starts with a dash is a path, so -x.htm is checked and not
        // refused as an unknown option.
        const Result r = run({"missing.htm", "dp", "--", "-x.htm"}, dir.path());
        QCOMPARE(r.code, 2); // and it did not wait on the FIFO
        QVERIFY2(r.err.contains("cannot read missing.htm: no such file or folder"), r.err.constData());
        QVERIFY2(r.err.contains("cannot read dp/m.htm: not a regular file"), r.err.constData());
        // The three pages are a.htm, z.htm and -x.htm, with 4 + 2 warnings and one error. The FIFO
        // found in the folder is the one that could not be read; missing.htm has its own message
        // and is not in that number. Code 2 takes precedence over the 1 that the error would give.
        QVERIFY2(r.err.contains("3 pages checked, 1 could not be read: 1 error, 6 warnings, 0 notes"),
                 r.err.constData());
        QVERIFY(r.out.startsWith("dp/a.htm:2:13: warning: "));
        QVERIFY(r.out.contains("\ndp/z.htm:1:13: warning: "));
        QVERIFY(r.out.contains("\n-x.htm:1:13: error: "));

        // A FIFO named on the command line is not opened either.
        const Result fifo = run({"dp/m.htm"}, dir.path());
        QCOMPARE(fifo.code, 2);
        QVERIFY(fifo.err.contains("0 pages checked, 1 could not be read"));
    }

    // A page reads the same in UTF-8 without a mark as in its code page:
    // the same findings at the same lines and columns, and the same lengths.
    void utf8WithoutMarkChecksAsTheCodePage_data()
    {
        QTest::addColumn<QString>("codePage"); // empty: the default, Windows-1252
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("eightBit"); // text in the code page
        // The last byte is a literal of its own because a hexadecimal escape takes in every hex
        // digit after it, so "\x805" would be read as one character.
        QTest::newRow("windows-1252") << QString() << QString::fromUtf8("Caf\u00e9 \u203a \u20ac5")
                                      << QByteArray("Caf\xE9 \x9B \x80" "5");
        QTest::newRow("windows-1251") << "windows-1251" << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442")
                                      << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2");
    }
    void utf8WithoutMarkChecksAsTheCodePage()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, eightBit);
        // Findings after the letters on their line, and a length past the
        // limit that ends after them.
        const QByteArray before = "<html><body>\r\n";
        const QByteArray after = " <font color=#FF0000>x</font><b>y</b>\r\n" + QByteArray(8200, 'z') +
                                 "\r\n</body></html>\r\n";
        QTemporaryDir dir;
        write(dir.filePath("a/page.htm"), before + eightBit + after);
        write(dir.filePath("u/page.htm"), before + text.toUtf8() + after);
        const QStringList options = codePage.isEmpty() ? QStringList() : QStringList{"--code-page", codePage};
        const Result a = run(options + QStringList{"a/page.htm"}, dir.path());
        const Result u = run(options + QStringList{"u/page.htm"}, dir.path());
        QCOMPARE(a.code, 0); // warnings alone
        QCOMPARE(u.code, a.code);
        // The text is followed by the 13 characters of " <font color=", so the value starts at the
        // text's length plus 14: column 23 for the nine characters of the first row, 20 for the
        // six of the second. Columns counted in UTF-8 bytes would be larger, since the accented
        // and Cyrillic letters take two bytes or more.
        QVERIFY2(a.out.contains(":2:" + QByteArray::number(text.size() + 14) + ": warning: "), a.out.constData());
        QVERIFY2(a.out.contains("counts 8,"), a.out.constData());
        // The outputs may differ in the path alone. Comparing them whole also compares the page
        // length given in the message, which would differ if bytes were counted for the UTF-8
        // file.
        QCOMPARE(QString::fromLocal8Bit(u.out).replace("u/page.htm", "a/page.htm"), QString::fromLocal8Bit(a.out));
        QCOMPARE(u.err, a.err);
    }

    // The same page's text and length whatever its line ends, as the server
    // reads the file; a NUL character or UTF-16 without a mark is said.
    void pagesThatAreNoTextAreReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("message");
        // The NUL is appended as a single character because a QByteArray built from a literal
        // stops at the first NUL. It follows "ab" on the second line, hence column 3.
        QTest::newRow("NUL") << QByteArray("<html><body>\r\nab") + '\0' + QByteArray("cd</body></html>\r\n")
                             << QByteArray("cannot read page.htm: the file holds a NUL character (line 2, column 3)");
        // Every ASCII character followed by a zero byte is UTF-16 in little-endian order. Such a
        // file is full of NUL bytes, yet the message about the encoding is expected, not the one
        // about a NUL character.
        QByteArray utf16;
        for (const char c : QByteArray("<html><body>x</body></html>\r\n"))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("UTF-16 LE without mark")
            << utf16 << QByteArray("cannot read page.htm: the file is UTF-16 without a byte-order mark");
        // Putting a zero byte in front and dropping the last one shifts the pairs to big-endian
        // order and keeps the length even.
        QTest::newRow("UTF-16 BE without mark")
            << QByteArray(1, '\0') + utf16.chopped(1)
            << QByteArray("cannot read page.htm: the file is UTF-16 without a byte-order mark");
    }
    void pagesThatAreNoTextAreReported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        write(dir.filePath("page.htm"), bytes);
        const Result r = run({"page.htm"}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }

    void unknownCodePageCannotRun()
    {
        QTemporaryDir dir;
        write(dir.filePath("page.htm"), kNotePage);
        const Result r = run({"--code-page", "klingon", "page.htm"}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("unknown code page \"klingon\""), r.err.constData());
    }

    void colourOnlyOnATerminal()
    {
        QTemporaryDir dir;
        // The two pages are joined into one so that both a warning and a note appear, each with
        // its own colour to check.
        write(dir.filePath("page.htm"), kMixedPage + kNotePage);
        const QByteArray plain = run({"page.htm"}, dir.path()).out;
        QVERIFY(!plain.contains('\x1b'));

        const QByteArray always = run({"--color", "always", "page.htm"}, dir.path()).out;
        QVERIFY(always.contains("\x1b[1;35mwarning:\x1b[0m"));
        QVERIFY(always.contains("\x1b[1;36mnote:\x1b[0m"));
        // With the escape sequences removed, the coloured output must equal the plain one byte for
        // byte, so colour adds nothing else to the text.
        QCOMPARE(QString::fromLocal8Bit(always).remove(QRegularExpression("\x1b\\[[0-9;]*m")).toLocal8Bit(),
                 plain);

        // auto: colour when standard output is a terminal, unless NO_COLOR is set.
        const auto onTerminal = [&](bool noColour, const QStringList &args) {
            int master = -1, slave = -1;
            if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
                return QByteArray("no pty");
            QProcess p;
            p.setWorkingDirectory(dir.path());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The variable is removed from the inherited environment first, so the result does not
            // depend on how the person running the tests has set up their shell.
            env.remove("NO_COLOR");
            if (noColour)
                env.insert("NO_COLOR", "1");
            p.setProcessEnvironment(env);
            // This runs in the child after QProcess has set up its streams and before the program
            // starts, so the terminal replaces the pipe on standard output. Standard error stays a
            // pipe, which shows that the choice of colour follows standard output.
            p.setChildProcessModifier([slave] { ::dup2(slave, STDOUT_FILENO); });
            p.start(QStringLiteral(DRAVIK_EXE), QStringList{"--check"} + args);
            p.waitForFinished(60000);
            ::close(slave);
            QByteArray out;
            char buffer[4096];
            // The parent has closed its copy of the slave and the child has ended, so once the
            // buffered output is read, read() returns zero or an error and the loop stops. Reading
            // starts after the child ends, so its output has to fit in the terminal's buffer.
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                out.append(buffer, n);
            ::close(master);
            return out;
        };
        QVERIFY(onTerminal(false, {"page.htm"}).contains("\x1b[1;35mwarning:"));
        QVERIFY(!onTerminal(true, {"page.htm"}).contains('\x1b'));
        // The explicit option overrides the detection, even on a terminal with NO_COLOR unset.
        QVERIFY(!onTerminal(false, {"--color=never", "page.htm"}).contains('\x1b'));
    }
};

// A core application is enough because the tests only start another process and read files, so
// they run without a display.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
