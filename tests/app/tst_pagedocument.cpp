// The page document on its own: what it reads, keeps, writes and tracks, and
// the signals it gives, without a main window around it.
#include "app/codeeditor.h"
#include "app/pagedocument.h"
#include "text/pagefile.h"
#include "todo/todostore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestPageDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A page keeps the form it was read in, and an unchanged page is
    // written back byte for byte.
    void loadAndWriteKeepTheFileForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<int>("lineEnd");
        QTest::addColumn<bool>("finalBreak");
        using E = DocumentFormat::Encoding;
        using L = DocumentFormat::LineEnd;
        QTest::newRow("UTF-8 without mark, LF, no final break")
            << QByteArray("<html>\nCaf\xC3\xA9</html>") << int(E::Utf8) << int(L::Lf) << false;
        QTest::newRow("code page, CR LF") << QByteArray("<html>\r\nCaf\xE9</html>\r\n") << int(E::CodePage)
                                          << int(L::CrLf) << true;
        QTest::newRow("UTF-8 with mark, CR") << QByteArray("\xEF\xBB\xBF<html>\rx\r") << int(E::Utf8WithMark)
                                             << int(L::Cr) << true;
    }
    void loadAndWriteKeepTheFileForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(int, lineEnd);
        QFETCH(bool, finalBreak);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(path, bytes);
        CodeEditor editor;
        PageDocument document(&editor);
        QSignalSpy files(&document, &PageDocument::fileChanged);
        QSignalSpy formats(&document, &PageDocument::formatChanged);
        QSignalSpy loads(&document, &PageDocument::loaded);
        const PageFile::ReadResult read = PageFile::read(path);
        QVERIFY(read.ok);
        document.load(path, read.content);
        QCOMPARE(files.count(), 1);
        QCOMPARE(formats.count(), 1);
        QCOMPARE(loads.count(), 1);
        QCOMPARE(document.file(), path);
        QCOMPARE(int(document.format().encoding), encoding);
        QCOMPARE(int(document.format().lineEnd), lineEnd);
        QCOMPARE(document.format().finalBreak, finalBreak);
        QVERIFY(!document.isModified());
        // The page as the checks count it: the file's own line ends.
        QCOMPARE(document.pageText().breaks.last(), qint8(finalBreak ? (lineEnd == int(DocumentFormat::LineEnd::CrLf) ? 2 : 1) : 0));

        const QString copy = dir.filePath(QStringLiteral("copy.htm"));
        QString error;
        QVERIFY(document.write(copy, document.text(), document.format(), &error));
        QCOMPARE(readBytes(copy), bytes);
        document.markSaved(copy);
        QCOMPARE(document.file(), copy);
        QCOMPARE(files.count(), 2);
        QVERIFY(!document.isModified());
    }

    void newPageHasNoFileAndCrLf()
    {
        CodeEditor editor;
        PageDocument document(&editor);
        QSignalSpy loads(&document, &PageDocument::loaded);
        DocumentFormat utf8;
        utf8.encoding = DocumentFormat::Encoding::Utf8;
        utf8.lineEnd = DocumentFormat::LineEnd::Lf;
        document.reset(utf8, QStringLiteral("<html>\r\n</html>"));
        QCOMPARE(loads.count(), 1);
        QVERIFY(document.isUnnamed());
        QCOMPARE(document.file(), PageDocument::kUnnamed);
        QCOMPARE(document.format().encoding, DocumentFormat::Encoding::Utf8);
        QCOMPARE(document.format().lineEnd, DocumentFormat::LineEnd::CrLf);
        QVERIFY(document.format().finalBreak);
        QVERIFY(!document.isModified());

        QSignalSpy formats(&document, &PageDocument::formatChanged);
        document.setLineEnd(DocumentFormat::LineEnd::Lf);
        QCOMPARE(formats.count(), 1);
        QCOMPARE(document.format().lineEnd, DocumentFormat::LineEnd::Lf);
        QCOMPARE(document.text(), QStringLiteral("<html>\n</html>"));
        QVERIFY(document.isModified());
    }

    // The entries of the side file come with the page, follow its lines as
    // they move, and are written beside the page it is saved as.
    void todoEntriesFollowThePage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        writeBytes(path, "a\r\nb\r\nc\r\n");
        writeBytes(TodoStore::sideFileOf(path), "todo={false}[normal];3,\"on c\"\r\n");
        CodeEditor editor;
        PageDocument document(&editor);
        QSignalSpy replaced(&document, &PageDocument::todoEntriesReplaced);
        document.load(path, PageFile::read(path).content);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(document.todoStore()->count(), 1);
        int line = 0;
        QVERIFY(document.todoStore()->entryLine(0, &line));
        QCOMPARE(line, 3);

        editor.insertAt(QStringLiteral("new\r\n"), 0, 0);
        QSignalSpy changed(&document, &PageDocument::todoEntriesChanged);
        document.updateTodos();
        QVERIFY(document.todoStore()->entryLine(0, &line));
        QCOMPARE(line, 4);
        QCOMPARE(changed.count(), 1);
        document.updateTodos(); // nothing changed since
        QCOMPARE(changed.count(), 1);
        // A change whose notice was handled before the tracking runs is
        // still followed.
        editor.insertAt(QStringLiteral("newer\r\n"), 0, 0);
        QCoreApplication::processEvents();
        document.updateTodos();
        QVERIFY(document.todoStore()->entryLine(0, &line));
        QCOMPARE(line, 5);
        QCOMPARE(changed.count(), 2);

        const QString other = dir.filePath(QStringLiteral("other.htm"));
        QString error;
        QVERIFY(document.write(other, document.text(), document.format(), &error));
        document.markSaved(other);
        QVERIFY(readBytes(TodoStore::sideFileOf(other)).contains("];5,"));
    }

    // A page saved below an .editorconfig gets what it asks for when it is
    // written, and the editor shows the same text; without one the bytes
    // are written as they are.
    void editorConfigAppliesWhenWriting_data()
    {
        QTest::addColumn<QByteArray>("editorConfig");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");
        const QByteArray page("<html>  \r\n\t<body>\t \r\n</body></html>");
        QTest::newRow("trim, final newline")
            << QByteArray("root = true\n[*.htm]\ntrim_trailing_whitespace = true\n"
                          "insert_final_newline = true\n")
            << page << QByteArray("<html>\r\n\t<body>\r\n</body></html>\r\n");
        QTest::newRow("no final newline")
            << QByteArray("root = true\n[*]\ninsert_final_newline = false\n") << page + "\r\n"
            << page;
        QTest::newRow("for other files")
            << QByteArray("root = true\n[*.xml]\ntrim_trailing_whitespace = true\n") << page << page;
        QTest::newRow("no .editorconfig") << QByteArray() << page << page;
    }
    void editorConfigAppliesWhenWriting()
    {
        QFETCH(QByteArray, editorConfig);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        if (!editorConfig.isEmpty())
            writeBytes(dir.filePath(QStringLiteral(".editorconfig")), editorConfig);
        const QString path = dir.filePath(QStringLiteral("html/page.htm"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("html"))));
        writeBytes(path, bytes);
        CodeEditor editor;
        PageDocument document(&editor);
        document.load(path, PageFile::read(path).content);
        QString error;
        QVERIFY(document.write(path, document.text(), document.format(), &error));
        document.markSaved(path);
        QCOMPARE(readBytes(path), written);
        // The editor holds what the file holds, and nothing is left unsaved.
        QCOMPARE(DocumentCodec::encode(document.text(), document.format()), written);
        QVERIFY(!document.isModified());
    }

    // A new page saved into a folder takes its line end and encoding, unless
    // that encoding cannot hold its text.
    void editorConfigFormsNewPages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("LF, UTF-8 with mark") << QStringLiteral("<html>\r\nCaf\u00e9\r\n</html>")
                                             << QByteArray("\xEF\xBB\xBF<html>\nCaf\xC3\xA9\n</html>\n");
        QTest::newRow("encoding kept")
            << QStringLiteral("<html>\r\n\u0416</html>") << QByteArray("<html>\n\xD0\x96</html>\n");
    }
    void editorConfigFormsNewPages()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const bool mark = !written.startsWith('<');
        writeBytes(dir.filePath(QStringLiteral(".editorconfig")),
                   QByteArray("root = true\n[*.htm]\nend_of_line = lf\ncharset = ") +
                       (mark ? "utf-8-bom" : "latin1") + "\n");
        CodeEditor editor;
        PageDocument document(&editor);
        DocumentFormat utf8;
        utf8.encoding = DocumentFormat::Encoding::Utf8;
        document.reset(utf8, text);
        const QString path = dir.filePath(QStringLiteral("new.htm"));
        QString error;
        QVERIFY(document.write(path, document.text(), document.format(), &error));
        document.markSaved(path);
        QCOMPARE(readBytes(path), written);
        QCOMPARE(document.format().lineEnd, DocumentFormat::LineEnd::Lf);
        QCOMPARE(editor.lineEnd(), DocumentFormat::LineEnd::Lf);
        QVERIFY(!document.text().contains(u'\r'));

        // A page that was saved before keeps its form.
        DocumentFormat crlf = document.format();
        crlf.lineEnd = DocumentFormat::LineEnd::CrLf;
        QVERIFY(document.write(path, QStringLiteral("a\r\nb"), crlf, &error));
        QVERIFY(readBytes(path).endsWith("a\r\nb\r\n"));
    }

    // The indentation that a page's .editorconfig asks for reaches the editor;
    // the next page without one has the editor's own again.
    void editorConfigIndentationReachesTheEditor()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral(".editorconfig")),
                   "root = true\n[spaces.htm]\nindent_style = space\nindent_size = 4\n"
                   "[tabs.htm]\nindent_style = tab\nindent_size = 4\ntab_width = 8\n");
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("plain"))));
        writeBytes(dir.filePath(QStringLiteral("plain/.editorconfig")), "root = true\n");
        // The pages' own indentation says otherwise: the .editorconfig wins.
        const QByteArray spacesText("<html>\r\n\t<body>\r\n</html>\r\n"),
            tabsText("<html>\r\n  <body>\r\n</html>\r\n");
        writeBytes(dir.filePath(QStringLiteral("spaces.htm")), spacesText);
        writeBytes(dir.filePath(QStringLiteral("tabs.htm")), tabsText);
        CodeEditor editor;
        PageDocument document(&editor);
        const auto load = [&](const QString &name) {
            const QString path = dir.filePath(name);
            document.load(path, PageFile::read(path).content);
        };
        load(QStringLiteral("spaces.htm"));
        QVERIFY(!editor.indentationsUseTabs());
        QCOMPARE(editor.indentationWidth(), 4);
        QCOMPARE(editor.tabWidth(), 4); // tab_width follows indent_size
        load(QStringLiteral("tabs.htm"));
        QVERIFY(editor.indentationsUseTabs());
        QCOMPARE(editor.indentationWidth(), 0); // a tab a step
        QCOMPARE(editor.tabWidth(), 8);
        // Settings given meanwhile keep the page's tab width, until the page
        // has none.
        EditorSettings settings = CodeEditor::designSettings();
        settings.tabWidth = 3;
        settings.applyTo(&editor);
        QCOMPARE(editor.tabWidth(), 8);
        writeBytes(dir.filePath(QStringLiteral("plain/page.htm")), tabsText);
        load(QStringLiteral("plain/page.htm"));
        QCOMPARE(editor.tabWidth(), 3);

        // Saved elsewhere, the page takes the indentation of its new place.
        QString error;
        const QString moved = dir.filePath(QStringLiteral("plain/spaces.htm"));
        load(QStringLiteral("spaces.htm"));
        QVERIFY(document.write(moved, document.text(), document.format(), &error));
        document.markSaved(moved);
        QVERIFY(editor.indentationsUseTabs()); // the page's own tabs
        QCOMPARE(editor.indentationWidth(), 0);
    }
};

QTEST_MAIN(TestPageDocument)
#include "tst_pagedocument.moc"
