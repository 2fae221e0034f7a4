// Every part that needs a fact about the client reads it from the dialect's
// tables: the editor's colouring, the transform, the gallery and the checks
// agree with them.
#include "app/clienthtmllexer.h"
#include "check/pagecheck.h"
#include "dialect/clientfonts.h"
#include "dialect/clienttags.h"
#include "dialect/texturepackages.h"
#include "preview/previewtransform.h"
#include "tools/gallerypage.h"

#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QtTest>

class TestDialectAgreement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        qputenv("DRAVIK_PROGRAM_FOLDER", QFile::encodeName(m_program.path() + QLatin1Char('/')));
        QDir().mkpath(m_program.filePath(QStringLiteral("img")));
    }

    // The editor colours every tag and attribute of the dialect as known,
    // and nothing the dialect does not know beyond plain HTML.
    void lexerKnowsTheDialectsTags()
    {
        QsciScintilla editor;
        ClientHtmlLexer lexer;
        editor.setLexer(&lexer);
        for (const Dialect::TagInfo &tag : Dialect::tags()) {
            const QString tagName(tag.name);
            QString text = QLatin1Char('<') + tagName;
            QList<std::pair<int, QString>> attributes;
            for (const Dialect::AttributeInfo &attribute : tag.attributes) {
                text += QLatin1Char(' ');
                attributes.append({int(text.size()), attribute.name});
                text += QString(attribute.name) + QStringLiteral("=1");
            }
            text += QLatin1Char('>');
            editor.setText(text);
            editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
            const auto styleAt = [&editor](int position) {
                return int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position));
            };
            QVERIFY2(styleAt(1) == QsciLexerHTML::Tag, qPrintable(tagName + QStringLiteral(" is no known tag")));
            for (const auto &[position, name] : attributes)
                QVERIFY2(styleAt(position) == QsciLexerHTML::Attribute,
                         qPrintable(name + QStringLiteral(" of ") + tagName + QStringLiteral(" is unknown")));
        }
        // Words the client does not know stay unknown.
        editor.setText(QStringLiteral("<listsize>"));
        editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
        QCOMPARE(int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 1)), int(QsciLexerHTML::UnknownTag));
        editor.setText(QStringLiteral("<font high=1>"));
        editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
        QCOMPARE(int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 6)), int(QsciLexerHTML::UnknownAttribute));
    }

    // The transform maps the packages the table says it maps, to the
    // table's folders, and leaves the others as they are.
    void transformMapsTheDialectsPackages()
    {
        for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
            const QString page = QStringLiteral("<img src=\"") + QString(package.name) + QStringLiteral(".Tex\" width=1>");
            const QString html = buildPreviewHtml({page}, QStringLiteral("/p/"));
            const QString lower = QString(package.name).toLower();
            const QString mapped =
                QStringLiteral("\"/p/img/") +
                (package.folder.isEmpty() ? lower + QLatin1Char('.') : QString(package.folder)) +
                QStringLiteral("Tex.png\" width=1>");
            if (package.mappedByTransform)
                QVERIFY2(html.contains(mapped), qPrintable(html));
            else
                QVERIFY2(html.startsWith(page + QStringLiteral("\r\n")), qPrintable(html));
        }
    }

    // The gallery lists the top folder and the table's package folders.
    void galleryListsTheDialectsPackages()
    {
        GalleryPage gallery(GalleryPage::Kind::Library);
        auto *library = gallery.findChild<QComboBox *>(QStringLiteral("libraryList"));
        QVERIFY(library);
        QStringList listed;
        for (int i = 1; i < library->count(); ++i)
            listed.append(library->itemText(i));
        QStringList expected;
        for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
            if (!package.galleryEntry.isEmpty())
                expected.append(package.galleryEntry);
        }
        listed.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(listed, expected);
    }

    // The checks take every font of the table, in any letter case, and
    // name them all when a page names another.
    void checksKnowTheDialectsFonts()
    {
        for (const Dialect::ClientFont &font : Dialect::fonts()) {
            const QString page = QStringLiteral("<font name=\"%1\">a</font>").arg(QString(font.name).toUpper());
            for (const Finding &finding : checkPage({page}).findings)
                QVERIFY2(finding.rule != QLatin1StringView("unknown-font"), qPrintable(finding.message));
        }
        QList<Finding> findings;
        for (const Finding &finding : checkPage({QStringLiteral("<font name=\"hs99\">a</font>")}).findings) {
            if (finding.rule == QLatin1StringView("unknown-font"))
                findings.append(finding);
        }
        QCOMPARE(findings.size(), 1);
        for (const Dialect::ClientFont &font : Dialect::fonts())
            QVERIFY2(findings[0].message.contains(font.name), qPrintable(findings[0].message));
    }

private:
    QTemporaryDir m_program;
};

QTEST_MAIN(TestDialectAgreement)
#include "tst_dialectagreement.moc"
