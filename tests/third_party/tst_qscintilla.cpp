// The editing component as we build it (third_party/qscintilla/patches): what
// our changes must keep of its behaviour.
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QFontDatabase>
#include <QTextLayout>
#include <QtTest>

namespace {

struct TextEvent
{
    QAccessible::Event type;
    int offset;
    QString text;
};
QList<TextEvent> g_textEvents;

// Switches accessibility on and off as an assistive technology appearing on
// the desktop would.
void setAccessibilityActive(bool active)
{
    if (QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(active);
}

void recordTextEvent(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::TextInserted) {
        auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        g_textEvents.append({e->type(), e->changePosition(), e->textInserted()});
    } else if (event->type() == QAccessible::TextRemoved) {
        auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        g_textEvents.append({e->type(), e->changePosition(), e->textRemoved()});
    }
}

int pointX(QsciScintilla &editor, int position)
{
    return int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position)));
}

} // namespace

class TestQScintilla : public QObject
{
    Q_OBJECT

private slots:
    // Text changes reach assistive technology, as character offsets, while
    // accessibility is on; while it is off nobody is told (and nothing is
    // counted).
    void textChangesReachAccessibilityOnlyWhileItIsOn()
    {
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setText(QStringLiteral("«Привет» é\n"));
        QAccessible::installUpdateHandler(recordTextEvent);
        auto restore = qScopeGuard([] {
            QAccessible::installUpdateHandler(nullptr);
            setAccessibilityActive(false);
        });

        setAccessibilityActive(false);
        g_textEvents.clear();
        editor.insertAt(QStringLiteral("x"), 0, 10); // at the end of the line
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 2L);
        QVERIFY(g_textEvents.isEmpty());

        setAccessibilityActive(true);
        QVERIFY(QAccessible::isActive());
        g_textEvents.clear();
        editor.insertAt(QStringLiteral("ü"), 0, 9); // before the "x"
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 2UL, 2L); // "р"
        QCOMPARE(g_textEvents.size(), 2);
        QCOMPARE(g_textEvents[0].type, QAccessible::TextInserted);
        QCOMPARE(g_textEvents[0].offset, 9);
        QCOMPARE(g_textEvents[0].text, QStringLiteral("ü"));
        QCOMPARE(g_textEvents[1].type, QAccessible::TextRemoved);
        QCOMPARE(g_textEvents[1].offset, 1);
        QCOMPARE(g_textEvents[1].text, QStringLiteral("р"));
        QCOMPARE(editor.text(), QStringLiteral("Пивет» éüx\n"));
    }

    // Characters stand where the text layout puts them, in fixed-pitch and
    // in proportional fonts, in plain ASCII (measured from the characters'
    // advances in a fixed-pitch font) and in text beyond it.
    void charactersStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QString ascii = QStringLiteral("<a action=\"bypass -h AVAWAToTaYo\">W.i.l.l</a>");
        const QString beyond = QStringLiteral("<font color=\"LEVEL\">«Привет» Äé</font>");
        QFont fixedItalic = fixed;
        fixedItalic.setItalic(true);
        QFont fixedLarge = fixed;
        fixedLarge.setPointSize(17);
        QTest::newRow("fixed pitch, ASCII") << fixed << ascii;
        QTest::newRow("fixed pitch italic, ASCII") << fixedItalic << ascii;
        QTest::newRow("fixed pitch 17 pt, ASCII") << fixedLarge << ascii;
        QTest::newRow("fixed pitch, beyond ASCII") << fixed << beyond;
        QTest::newRow("proportional, ASCII") << proportional << ascii;
        QTest::newRow("proportional, beyond ASCII") << proportional << beyond;
    }

    void charactersStandWhereTheLayoutPutsThem()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setFont(font);
        editor.resize(1600, 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setText(text);

        QTextLayout layout(text, font, editor.viewport());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();

        const QByteArray utf8 = text.toUtf8();
        const int origin = pointX(editor, 0);
        int character = 0;
        // (The end of the line is left out: the editor adds to it after an
        // italic run.)
        for (int byte = 0; byte < utf8.size(); ++byte) {
            if ((uchar(utf8[byte]) & 0xC0) == 0x80)
                continue; // inside a character
            const int expected = int(line.cursorToX(character));
            QVERIFY2(qAbs(pointX(editor, byte) - origin - expected) <= 1,
                     qPrintable(QStringLiteral("character %1: %2 against %3")
                                    .arg(character)
                                    .arg(pointX(editor, byte) - origin)
                                    .arg(expected)));
            ++character;
        }
    }
};

QTEST_MAIN(TestQScintilla)
#include "tst_qscintilla.moc"
