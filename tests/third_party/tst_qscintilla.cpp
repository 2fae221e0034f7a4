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

    // Characters stand where the text layout puts them in the font the editor
    // draws with, in every font it may meet: the system's fixed-pitch and
    // proportional fonts and the fixed-pitch families of common desktops
    // (those installed), in ASCII (measured from the characters' advances),
    // in text beyond it, and far out on a long line.
    void charactersStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QFont proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QFont fixedItalic = fixed;
        fixedItalic.setItalic(true);
        QFont fixedLarge = fixed;
        fixedLarge.setPointSize(17);
        QList<std::pair<QString, QFont>> fonts = {
            {QStringLiteral("system fixed pitch"), fixed},
            {QStringLiteral("system fixed pitch italic"), fixedItalic},
            {QStringLiteral("system fixed pitch 17 pt"), fixedLarge},
            {QStringLiteral("system proportional"), proportional},
        };
        for (const char *family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Noto Sans Mono",
                                   "Nimbus Mono PS", "DejaVu Sans", "Liberation Serif"}) {
            if (!QFontDatabase::hasFamily(QLatin1StringView(family)))
                continue;
            for (int size : {9, 12}) {
                QFont font{QLatin1StringView(family)};
                font.setPointSize(size);
                fonts.append({QStringLiteral("%1 %2 pt").arg(QLatin1StringView(family)).arg(size), font});
            }
        }
        const QString ascii = QStringLiteral("<a action=\"bypass -h AVAWAToTaYo\">W.i.l.l fi ffl</a>");
        const QString beyond = QStringLiteral("<font color=\"LEVEL\">«Привет» Äé</font>");
        QString longLine;
        while (longLine.size() < 10100)
            longLine += QStringLiteral("<td><a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a></td>");
        for (const auto &[name, font] : fonts) {
            QTest::addRow("%s, ASCII", qPrintable(name)) << font << ascii;
            QTest::addRow("%s, beyond ASCII", qPrintable(name)) << font << beyond;
            QTest::addRow("%s, column 10,000", qPrintable(name)) << font << longLine;
        }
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

        // The component draws with the font's first family, its size, slant
        // and weight, shaped only where the script needs it.
        QFont drawn(font.family());
        drawn.setPointSizeF(font.pointSizeF());
        drawn.setItalic(font.italic());
        drawn.setWeight(font.weight());
        drawn.setStyleStrategy(QFont::PreferNoShaping);
        QTextLayout layout(text, drawn, editor.viewport());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();

        const QByteArray utf8 = text.toUtf8();
        const int origin = pointX(editor, 0);
        int character = 0;
        // (The end of the line is left out: the editor adds to it after an
        // italic run. On the long line, its start and around column 10,000.)
        for (int byte = 0; byte < utf8.size(); ++byte) {
            if ((uchar(utf8[byte]) & 0xC0) == 0x80)
                continue; // inside a character
            if (text.size() < 1000 || character < 200 || qAbs(character - 10000) < 100) {
                const int expected = int(line.cursorToX(character));
                QVERIFY2(qAbs(pointX(editor, byte) - origin - expected) <= 1,
                         qPrintable(QStringLiteral("character %1: %2 against %3")
                                        .arg(character)
                                        .arg(pointX(editor, byte) - origin)
                                        .arg(expected)));
            }
            ++character;
        }
    }
};

QTEST_MAIN(TestQScintilla)
#include "tst_qscintilla.moc"
