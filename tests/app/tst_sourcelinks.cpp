// The links of the source: Ctrl+click on an action in the editor, and
// "Pages that lead here" under the page's own actions.
#include "app/actionslist.h"
#include "app/codeeditor.h"
#include "app/incominglinkslist.h"
#include "app/pageinspector.h"
#include "datapack/datapackfolder.h"
#include "datapack/linkindex.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

using DatapackFolder::write;

namespace {

const QString kNpcPage = QStringLiteral("<html><body>Hello\r\n"
                                        "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a><br>\r\n"
                                        "<button value=\"Help\" width=75\r\n"
                                        "  action=\"link default/help.htm\" height=21>\r\n"
                                        "</body></html>\r\n");

} // namespace

// The tests share only the pages that initTestCase writes. Each one builds its own editor, so an
// edit in one can't reach another, and none changes a shared page on disk.
class TestSourceLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Paths of the pages under m_html. Chat 2 on 30001-1.htm leads to 30001-2.htm, both of these
    // lead to help.htm, and nothing links to alone.htm.
    QString m_html, m_npcPage, m_chatPage, m_helpPage, m_alonePage;

    // The middle of the character at line, index (0-based) of the editor.
    static QPoint pointAt(CodeEditor &editor, int line, int index)
    {
        // Scintilla works with positions in the whole document, so line and index are converted
        // first. The point is meaningful only once the editor has its text and size, so showPage
        // comes before.
        const long position = editor.positionFromLineIndex(line, index);
        const long x = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position);
        const long y = editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position);
        const long height = editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, (unsigned long)line);
        // x is the left edge of the character. Two pixels further right keeps the point off the
        // border with the character before it, and half the text height puts it inside the line.
        return QPoint(int(x) + 2, int(y + height / 2));
    }

    // Works for an editor that is its own window and for one inside another widget. A failed
    // QVERIFY here returns from this helper only, and the calling test goes on.
    static void showPage(CodeEditor &editor)
    {
        editor.window()->resize(900, 400);
        // When the editor has no parent, window() is the editor itself and this second size
        // replaces the first. Otherwise it sizes the child inside the 900 by 400 window.
        editor.resize(900, 300);
        // The last CR LF is cut off, so the loaded text ends with the "</body></html>" line and
        // has no empty line after it.
        editor.loadText(QString(kNpcPage).chopped(2), DocumentFormat::LineEnd::CrLf);
        editor.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.window()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_html = m_dir.filePath("html");
        m_npcPage = m_html + "/merchant/30001-1.htm";
        m_chatPage = m_html + "/merchant/30001-2.htm";
        m_helpPage = m_html + "/default/help.htm";
        m_alonePage = m_html + "/default/alone.htm";
        QVERIFY(write(m_npcPage, kNpcPage.toUtf8()));
        QVERIFY(write(
            m_chatPage,
            "<html><body>Second page\r\n<a action=\"link default/help.htm\">Help</a></body></html>\r\n"));
        QVERIFY(write(m_helpPage, "<html><body>Help page</body></html>\r\n"));
        QVERIFY(write(m_alonePage, "<html><body>No page leads here</body></html>\r\n"));
    }

    void ctrlClickOnAnActionEmitsIt_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action");
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("in the value") << 1 << 30 << ctrl << "bypass -h npc_%objectId%_Chat 2";
        QTest::newRow("on the tag's name") << 1 << 1 << ctrl << "bypass -h npc_%objectId%_Chat 2";
        QTest::newRow("on the '>'") << 1 << 43 << ctrl << "bypass -h npc_%objectId%_Chat 2";
        QTest::newRow("tag over lines, value") << 3 << 15 << ctrl << "link default/help.htm";
        QTest::newRow("tag over lines, first line") << 2 << 10 << ctrl << "link default/help.htm";
        QTest::newRow("the link's text") << 1 << 45 << ctrl << QString();
        QTest::newRow("plain text") << 0 << 14 << ctrl << QString();
        QTest::newRow("without Ctrl") << 1 << 30 << 0 << QString();
        QTest::newRow("Ctrl+Shift") << 1 << 30 << int(Qt::ControlModifier | Qt::ShiftModifier) << QString();
        // Alt+drag selects columns as Ctrl+drag does; Alt+click is no Ctrl+click.
        QTest::newRow("Alt") << 1 << 30 << int(Qt::AltModifier) << QString();
    }
    void ctrlClickOnAnActionEmitsIt()
    {
        QFETCH(int, line);
        QFETCH(int, index);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        CodeEditor editor;
        showPage(editor);
        QSignalSpy clicked(&editor, &CodeEditor::actionClicked);
        const QString before = editor.documentText();
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                          pointAt(editor, line, index));
        if (action.isNull()) {
            QCOMPARE(clicked.size(), 0);
        } else {
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked[0][0].toString(), action);
        }
        // Whether or not the click hit an action, it must leave the text as it was.
        QCOMPARE(editor.documentText(), before);
    }

    // Asks actionAt again after each edit without reloading the page, so tag positions or values
    // remembered from loadText would fail here.
    void actionsFollowEdits()
    {
        CodeEditor editor;
        showPage(editor);
        QCOMPARE(editor.actionAt(pointAt(editor, 1, 30)), QStringLiteral("bypass -h npc_%objectId%_Chat 2"));
        editor.setSelection(1, 36, 1, 42); // "Chat 2" becomes "Chat 3"
        editor.replaceSelectedText(QStringLiteral("Chat 3"));
        QCOMPARE(editor.actionAt(pointAt(editor, 1, 30)), QStringLiteral("bypass -h npc_%objectId%_Chat 3"));
        // An empty selection makes the replacement an insertion. The tag moves from index 0 to 5,
        // so index 1, which was the tag's name, is now plain text.
        editor.setSelection(1, 0, 1, 0);
        editor.replaceSelectedText(QStringLiteral("text "));
        QVERIFY(editor.actionAt(pointAt(editor, 1, 1)).isNull());
    }

    void handCursorWhileCtrlIsHeldOverAnAction()
    {
        CodeEditor editor;
        showPage(editor);
        const auto move = [&](const QPoint &at, Qt::KeyboardModifiers modifiers) {
            // The event is built by hand because QTest::mouseMove takes no modifiers. sendEvent
            // delivers it before returning, so the cursor can be read at once.
            QMouseEvent event(QEvent::MouseMove, at, editor.viewport()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, modifiers);
            QApplication::sendEvent(editor.viewport(), &event);
            return editor.viewport()->cursor().shape();
        };
        QCOMPARE(move(pointAt(editor, 1, 30), Qt::ControlModifier), Qt::PointingHandCursor);
        // Same point without Ctrl: the hand has to go away again, not just appear.
        QVERIFY(move(pointAt(editor, 1, 30), Qt::NoModifier) != Qt::PointingHandCursor);
        QCOMPARE(move(pointAt(editor, 3, 15), Qt::ControlModifier), Qt::PointingHandCursor);
        QVERIFY(move(pointAt(editor, 0, 14), Qt::ControlModifier) != Qt::PointingHandCursor);
    }

    // Ctrl+click in the source opens the page as Ctrl+click in the preview does.
    void ctrlClickOpensThePageThroughTheInspector()
    {
        QWidget window;
        CodeEditor editor(&window);
        PageInspector inspector(&editor, &window);
        connect(&editor, &CodeEditor::actionClicked, &inspector, &PageInspector::openActionTarget);
        showPage(editor);
        // The inspector needs the page's path before the click, because Chat 2 names no file: it
        // becomes 30001-2.htm from 30001-1.htm.
        inspector.refresh(PageText::fromText(editor.documentText(), 2), m_npcPage);
        QSignalSpy opened(&inspector, &PageInspector::openPageRequested);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAt(editor, 1, 30));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0][0].toString()), QFileInfo(m_chatPage));
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::ControlModifier, pointAt(editor, 3, 15));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(QFileInfo(opened[1][0].toString()), QFileInfo(m_helpPage));
    }

    void pagesThatLeadHere()
    {
        // The inspector is given a pointer to this index. Declared first, it is destroyed after
        // the inspector.
        const LinkIndex index = LinkIndex::build(m_html);
        QWidget window;
        CodeEditor editor(&window);
        PageInspector inspector(&editor, &window);
        IncomingLinksList *incoming = inspector.actionsList()->incomingLinks();
        QTreeWidget *list = incoming->list();
        const auto rows = [list] {
            QStringList texts;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                texts.append(list->topLevelItem(i)->text(0) + ":" + list->topLevelItem(i)->text(1));
            return texts;
        };
        // The text is empty because the incoming links depend on the path alone.
        const auto showPage = [&](const QString &path) {
            inspector.refresh(PageText::fromText(QString(), 0), path);
        };

        showPage(m_helpPage);
        QVERIFY(incoming->note()->text().contains("No folder is open"));
        QCOMPARE(list->topLevelItemCount(), 0);

        inspector.setLinkIndex(&index);
        // Setting the index fills the list for the page already shown, with no new refresh. The
        // numbers are 1-based lines where the tag starts: the button gives 3, though its action
        // stands on the next line.
        QCOMPARE(rows(), QStringList({"merchant/30001-1.htm:3", "merchant/30001-2.htm:2"}));
        QVERIFY(incoming->note()->text().isEmpty());
        showPage(m_chatPage);
        QCOMPARE(rows(), QStringList({"merchant/30001-1.htm:2"}));
        showPage(m_alonePage);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(incoming->note()->text().contains("No page of the folder leads here"));
        // This page lies beside the html folder, not in it, and so gets a different note from a
        // page in the folder without links.
        QVERIFY(write(m_dir.filePath("elsewhere.htm"), "<html></html>"));
        showPage(m_dir.filePath("elsewhere.htm"));
        QVERIFY(incoming->note()->text().contains("not in the open folder"));

        // A double click opens the linking page at its link.
        showPage(m_helpPage);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(inspector.panel());
        window.resize(600, 500);
        window.show();
        inspector.panel()->setCurrentWidget(inspector.actionsList());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The rows can be clicked only after the list has been laid out with some height.
        QTRY_VERIFY(list->isVisible() && list->viewport()->height() > 0);
        QSignalSpy opened(&inspector, &PageInspector::openLocationRequested);
        QTreeWidgetItem *second = list->topLevelItem(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
        // One signal after a click and a double click: the single click opens nothing.
        QCOMPARE(opened.size(), 1);
        // Line and column are 1-based: the link is the first thing on the second line of
        // 30001-2.htm.
        QCOMPARE(opened[0], (QVariantList{m_chatPage, 2, 1}));

        // Taking the index away empties the list at once and brings back the first note.
        inspector.setLinkIndex(nullptr);
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(incoming->note()->text().contains("No folder is open"));
    }
};

// Creates the QApplication that the widgets need before the tests run.
QTEST_MAIN(TestSourceLinks)
#include "tst_sourcelinks.moc"
