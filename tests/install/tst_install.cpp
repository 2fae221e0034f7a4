// The program as a user gets it: the build installed into a temporary root
// (cmake --install with DESTDIR) and the Debian package unpacked into
// another, each run from there. Catches a file missing from the install, a
// program that looks for its textures in the wrong place, a broken desktop
// entry or metainfo, and a package without its dependencies.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installsFiles_data();
    void installsFiles();
    void desktopEntry_data();
    void desktopEntry();
    void metainfoIsValid_data();
    void metainfoIsValid();
    void packageDependencies();
    void installedProgramRuns_data();
    void installedProgramRuns();

private:
    void addRootRows();
    // Runs a program; answers its exit code (-1 when it did not finish).
    int run(const QString &program, const QStringList &args, QByteArray *out = nullptr,
            QByteArray *err = nullptr,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

    QTemporaryDir m_tree;    // cmake --install with DESTDIR
    QTemporaryDir m_package; // the .deb unpacked
    QTemporaryDir m_work;    // the .deb itself, pages, pictures, the user's home
    QString m_deb;
};

namespace {

const QString kAppId = QStringLiteral(DRAVIK_APP_ID);
const QString kPrefix = QStringLiteral("/usr");

QString usr(const QTemporaryDir &root, const QString &relative)
{
    return root.path() + kPrefix + QLatin1Char('/') + relative;
}

} // namespace

int TestInstall::run(const QString &program, const QStringList &args, QByteArray *out, QByteArray *err,
                     const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (err)
        *err = errors;
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (process.exitCode() != 0)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 errors.constData());
    return process.exitCode();
}

void TestInstall::initTestCase()
{
    QVERIFY(m_tree.isValid() && m_package.isValid() && m_work.isValid());
    const QString build = QStringLiteral(DRAVIK_BUILD_DIR);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), m_tree.path());
    QCOMPARE(run(QStringLiteral("cmake"),
                 {QStringLiteral("--install"), build, QStringLiteral("--prefix"), kPrefix}, nullptr, nullptr,
                 env),
             0);

    const QString packages = m_work.filePath(QStringLiteral("packages"));
    QCOMPARE(run(QStringLiteral("cpack"),
                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), packages,
                  QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake")}),
             0);
    const QStringList debs = QDir(packages).entryList({QStringLiteral("dravik-devtools_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = packages + QLatin1Char('/') + debs.first();
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_package.path()}), 0);
}

void TestInstall::addRootRows()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("install tree") << m_tree.path();
    QTest::newRow("package") << m_package.path();
}

void TestInstall::installsFiles_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("file");
    const QStringList files = {
        QStringLiteral("bin/dravik-devtools"),
        QStringLiteral("share/dravik-devtools/img/l2ui/SquareWhite.png"),
        QStringLiteral("share/dravik-devtools/img/icon/skill4300.png"),
        QStringLiteral("share/dravik-devtools/frames/npcchat.png"),
        QStringLiteral("share/dravik-devtools/frames/board.png"),
        QStringLiteral("share/applications/%1.desktop").arg(kAppId),
        QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId),
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
        QStringLiteral("share/doc/dravik-devtools/copyright"),
    };
    for (const auto &[name, root] : {std::pair{"tree", &m_tree}, std::pair{"package", &m_package}}) {
        for (const QString &file : files)
            QTest::addRow("%s: %s", name, qPrintable(file)) << root->path() << file;
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%s: icon %d", name, size)
                << root->path()
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    }
}

void TestInstall::installsFiles()
{
    QFETCH(QString, root);
    QFETCH(QString, file);
    const QString path = root + kPrefix + QLatin1Char('/') + file;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    QVERIFY(QFileInfo(path).size() > 0);
    if (file.endsWith(QLatin1StringView(".png")) && file.contains(QLatin1StringView("icons/"))) {
        const QImage icon(path);
        const int size = file.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('x'), 0, 0).toInt();
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
    }
    if (file.startsWith(QLatin1StringView("bin/")))
        QVERIFY(QFileInfo(path).isExecutable());
    if (file.endsWith(QLatin1StringView("/copyright"))) {
        // The licences of the program and of the editing component built in.
        QFile copyright(path);
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QByteArray text = copyright.readAll();
        for (const char *part : {"License: GPL-3+", "Files: qscintilla2/src/*", "License: GPL-3\n",
                                 "Files: qscintilla2/scintilla/*", "License for Scintilla and SciTE"})
            QVERIFY2(text.contains(part), part);
    }
}

void TestInstall::desktopEntry_data()
{
    addRootRows();
}

void TestInstall::desktopEntry()
{
    QFETCH(QString, root);
    QFile file(root + kPrefix + QStringLiteral("/share/applications/") + kAppId + QStringLiteral(".desktop"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("dravik-devtools %f"));
    QCOMPARE(keys.value(QStringLiteral("Icon")), kAppId);
    QVERIFY(keys.value(QStringLiteral("Categories"))
                .split(QLatin1Char(';'))
                .contains(QStringLiteral("Development")));
    QVERIFY(
        keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(QStringLiteral("text/html")));
    QVERIFY(!keys.value(QStringLiteral("Name")).isEmpty());
    QVERIFY(!keys.value(QStringLiteral("Comment")).isEmpty());
    // The program the entry starts is the one installed.
    QVERIFY(QFileInfo(root + kPrefix + QStringLiteral("/bin/dravik-devtools")).isExecutable());

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    QByteArray out;
    QCOMPARE(run(validator, {file.fileName()}, &out), 0);
    QVERIFY2(out.trimmed().isEmpty(), out.constData()); // no errors, no warnings
}

void TestInstall::metainfoIsValid_data()
{
    addRootRows();
}

void TestInstall::metainfoIsValid()
{
    QFETCH(QString, root);
    const QString metainfo =
        root + kPrefix + QStringLiteral("/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml");
    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<id>%1</id>").arg(kAppId)));
    QVERIFY(
        text.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kAppId)));
    QVERIFY(text.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(DRAVIK_VERSION))));
    QVERIFY(text.contains(QStringLiteral("<metadata_license>CC0-1.0</metadata_license>")));
    QVERIFY(text.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    QByteArray out;
    QCOMPARE(run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &out), 0);
}

void TestInstall::packageDependencies()
{
    QByteArray out;
    QCOMPARE(run(QStringLiteral("dpkg-deb"),
                 {QStringLiteral("-f"), m_deb, QStringLiteral("Package"), QStringLiteral("Version"),
                  QStringLiteral("Architecture"), QStringLiteral("Depends"), QStringLiteral("Recommends"),
                  QStringLiteral("Built-Using")},
                 &out),
             0);
    const QString fields = QString::fromUtf8(out);
    QVERIFY2(fields.contains(QStringLiteral("Package: dravik-devtools")), qPrintable(fields));
    QVERIFY(fields.contains(QStringLiteral("Version: %1").arg(QStringLiteral(DRAVIK_VERSION))));
    QVERIFY(!fields.contains(QStringLiteral("Architecture: all")));
    const QString depends = fields.section(QStringLiteral("Depends: "), 1).section(QLatin1Char('\n'), 0, 0);
    // The libraries it links (found by dpkg-shlibdeps) and what it loads at
    // run time: the browser engine's helper process and the SVG icon engine.
    for (const char *package :
         {"libqt6core6", "libqt6widgets6", "libqt6webenginecore6", "libqt6webenginewidgets6",
          "libqt6printsupport6", "libqt6webenginecore6-bin", "libqt6svg6", "libc6", "libstdc++6"}) {
        const QRegularExpression name(
            QStringLiteral("(^|, )%1[^,]*").arg(QRegularExpression::escape(QLatin1StringView(package))));
        QVERIFY2(name.match(depends).hasMatch(),
                 qPrintable(QStringLiteral("%1 not in: %2").arg(package, depends)));
    }
    // The editing component is built in (with its patches), not the system's.
    QVERIFY2(!depends.contains(QStringLiteral("libqscintilla2")), qPrintable(depends));
    QVERIFY2(fields.contains(QStringLiteral("Built-Using: qscintilla2 (= %1)\n")
                                 .arg(QStringLiteral(DRAVIK_QSCINTILLA_SOURCE_VERSION))),
             qPrintable(fields));
    QVERIFY(fields.contains(QStringLiteral("Recommends: fonts-wine")));
    // Nothing of the build leaks into the package.
    QByteArray contents;
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb}, &contents), 0);
    for (const char *foreign :
         {"dravik_render", "test_", "bench_", "drawframes", "rendericon", ".cpp", "/usr/local"})
        QVERIFY2(!contents.contains(foreign), foreign);
    QVERIFY(contents.contains("./usr/bin/dravik-devtools"));
}

void TestInstall::installedProgramRuns_data()
{
    addRootRows();
}

void TestInstall::installedProgramRuns()
{
    QFETCH(QString, root);
    const QString program = root + kPrefix + QStringLiteral("/bin/dravik-devtools");
    const QString page = m_work.filePath(QStringLiteral("page.htm"));
    {
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><img src=\"l2ui.SquareWhite\" width=64 height=64></body></html>\r\n");
    }
    // A home of its own, so that nothing lands in the real user's folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_work.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_work.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.filePath(QStringLiteral("home/.config")));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    // The preview's texture paths lead into the installed data folder.
    QByteArray html;
    QCOMPARE(run(program, {QStringLiteral("--preview-html"), page}, &html, nullptr, env), 0);
    const QString imgFolder =
        QDir(root + kPrefix + QStringLiteral("/share/dravik-devtools/img")).absolutePath();
    QVERIFY2(html.contains((imgFolder + QStringLiteral("/l2ui/SquareWhite.png")).toUtf8()), html.constData());

    // The render finds the frame and the texture there: the window picture
    // around the page and a white square of the texture's size in it.
    const QString png = m_work.filePath(QStringLiteral("page-%1.png")
                                            .arg(QTest::currentDataTag())
                                            .replace(QLatin1Char(' '), QLatin1Char('-')));
    QCOMPARE(
        run(program, {QStringLiteral("--render"), page, QStringLiteral("-o"), png}, nullptr, nullptr, env),
        0);
    const QImage image(png);
    QVERIFY(!image.isNull());
    const QImage texture(imgFolder + QStringLiteral("/l2ui/SquareWhite.png"));
    QVERIFY(!texture.isNull());
    const QRgb square = texture.pixel(texture.width() / 2, texture.height() / 2);
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 6 && qAbs(qGreen(a) - qGreen(b)) <= 6 && qAbs(qBlue(a) - qBlue(b)) <= 6;
    };
    int squarePixels = 0, framePixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (near(c, square))
                ++squarePixels;
            else if (!near(c, qRgb(0x1C, 0x1B, 0x17)))
                ++framePixels;
        }
    }
    QVERIFY2(squarePixels >= 60 * 60 && squarePixels <= 70 * 70, qPrintable(QString::number(squarePixels)));
    QVERIFY2(framePixels > 1000, "no window picture around the page");

    // Running it wrote nothing into the installed tree.
    QVERIFY(!QFileInfo::exists(root + kPrefix + QStringLiteral("/bin/data")));
    QVERIFY(!QFileInfo::exists(root + kPrefix + QStringLiteral("/share/dravik-devtools/data")));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
