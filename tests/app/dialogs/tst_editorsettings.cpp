/*
 * Checks that EditorSettings survive a round trip through a real QsciScintilla, that applied
 * settings change how the editor behaves, and that EditorSettingsDialog edits them properly. Most
 * tests build an editor with makeEditor(), read its settings, change some, call applyTo() and then
 * read back or send keys and mouse events. Dialog tests arm whenModalShown() before
 * EditorSettingsDialog::execute(), which blocks; the callback then works the controls by object
 * name and closes the dialog. Results are checked after execute() returns.
 */
#include "app/dialogs/editorsettings.h"
#include "app/dialogs/editorsettingsdialog.h"
#include "dialogtestsupport.h"
#include "../editorreadback.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using Base = QsciScintillaBase;

// An editor set up the way the main window sets up its own.
std::unique_ptr<QsciScintilla> makeEditor(bool withLexer)
{
    auto e = std::make_unique<QsciScintilla>();
    if (withLexer) {
        // setLexer() does not take ownership, so the editor is made the parent and deletes the
        // lexer with itself.
        auto *lexer = new QsciLexerHTML(e.get());
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPointSize(9);
        // Style -1 means every style, so this must come before the italic font for Entity or it
        // would overwrite it. The one italic style lets a test see whether slants survive a font
        // change.
        lexer->setFont(f, -1);
        QFont italic = f;
        italic.setItalic(true);
        lexer->setFont(italic, QsciLexerHTML::Entity);
        e->setLexer(lexer);
    }
    e->setCaretLineVisible(true);
    e->setCaretLineBackgroundColor(QColor(0xF1, 0xF5, 0xF5));
    e->setCaretWidth(2);
    QFont gutterFont(QStringLiteral("DejaVu Sans"));
    gutterFont.setPointSize(7);
    e->setMarginsFont(gutterFont);
    // Margin 0 carries the line numbers and margin 1 the bookmarks; the marginWidth() checks below
    // rely on these two indexes.
    e->setMarginType(0, QsciScintilla::NumberMargin);
    e->setMarginLineNumbers(0, true);
    e->setMarginWidth(0, 30);
    e->setMarginType(1, QsciScintilla::SymbolMargin);
    e->setMarginWidth(1, 16);
    e->setAutoIndent(true);
    e->setIndentationsUseTabs(false);
    e->setTabWidth(2);
    e->setTabIndents(true);
    e->setBackspaceUnindents(true);
    // Two independent bits: columns may be selected past the line end, and the caret may be placed
    // there. Switching caretPastEndOfLine off must clear only the second.
    e->SendScintilla(Base::SCI_SETVIRTUALSPACEOPTIONS,
                     Base::SCVS_RECTANGULARSELECTION | Base::SCVS_USERACCESSIBLE);
    e->setEdgeMode(QsciScintilla::EdgeLine);
    e->setEdgeColumn(80);
    e->resize(500, 300);
    return e;
}

// Returns an installed family that differs from the given one, trying well-known names first and
// then whatever the system has. With only one family installed it returns that same family, and
// the font checks then compare equal without a real change.
QString otherFamily(const QString &family)
{
    for (const QString &candidate :
         {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Mono")}) {
        if (candidate != family && QFontDatabase::hasFamily(candidate))
            return candidate;
    }
    for (const QString &candidate : QFontDatabase::families()) {
        if (candidate != family)
            return candidate;
    }
    return family;
}

// Finds the row of a command in the keystroke list, or -1 when it is absent. Callers that index
// with the result straight away rely on the command being listed.
int indexOf(const EditorSettings &o, QsciCommand::Command command)
{
    for (int i = 0; i < o.keystrokes.size(); ++i) {
        if (o.keystrokes[i].command == int(command))
            return i;
    }
    return -1;
}

// Keys are stored as one int with the modifier bits above the key code: Ctrl+U is 0x04000000 |
// 0x55 = 0x04000055, and Shift adds 0x02000000. The value 0 therefore stays free to mean no key.
const int kCtrlU = QKeyCombination(Qt::ControlModifier, Qt::Key_U).toCombined();
const int kCtrlShiftU = QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_U).toCombined();
const int kCtrlJ = QKeyCombination(Qt::ControlModifier, Qt::Key_J).toCombined();

// Turns a line and column into viewport pixels for mouse events. Scintilla reports the top of the
// line, so 3 pixels are added to land inside it. The result holds only for the current scroll
// position, margins and font.
QPoint pointAt(QsciScintilla *e, int line, int index)
{
    const long pos = e->positionFromLineIndex(line, index);
    return QPoint(int(e->SendScintilla(Base::SCI_POINTXFROMPOSITION, 0, pos)),
                  int(e->SendScintilla(Base::SCI_POINTYFROMPOSITION, 0, pos)) + 3);
}

} // namespace

class TestEditorOptions : public QObject
{
    Q_OBJECT

    PrivateConfigHome m_config;

private slots:
    // Also runs after a failed test, so that a leftover wait cannot act on a later test's dialog
    // or touch locals that are gone.
    void cleanup() { cancelModalWaits(); }
    void roundTripKeepsEveryField_data();
    void roundTripKeepsEveryField();
    void appliedSettingsReachTheEditor();
    void hiddenGutterStaysHiddenAsLinesGrow();
    void autoSizedGutterFollowsTheLineCount();
    void swappedKeysBothWork();
    void altDragSelectsColumns_data();
    void altDragSelectsColumns();

    void okTakesChangedTabWidthAndSwitch();
    void cancelLeavesOptionsUntouched();
    void reassignedKeystrokeRunsOnTheEditor();
    void keyInUseAsksBeforeMoving_data();
    void keyInUseAsksBeforeMoving();
    void standardKeysWhenNoneAreGiven();
    void alternateKeyAssignAndClear();
};

void TestEditorOptions::roundTripKeepsEveryField_data()
{
    QTest::addColumn<bool>("withLexer");
    // Fonts reach the text through the lexer when there is one and through the editor's own style
    // otherwise, so both ways are tried.
    QTest::newRow("HTML lexer") << true;
    QTest::newRow("no lexer") << false;
}

void TestEditorOptions::roundTripKeepsEveryField()
{
    QFETCH(bool, withLexer);
    auto editor = makeEditor(withLexer);
    const EditorSettings before = readEditorSettings(editor.get());
    QVERIFY(!before.fontFamily.isEmpty());
    QVERIFY(!before.keystrokes.isEmpty());

    // Every field away from what the editor has.
    EditorSettings o = before;
    o.fontFamily = otherFamily(before.fontFamily);
    o.fontSize = before.fontSize + 3;
    // The gutter and its numbers stay on in this pass; the hidden state gets its own pass at the
    // end.
    o.gutterVisible = true;
    o.lineNumbers = true;
    // Switches are mostly negated from what was read rather than set to a fixed value, so they are
    // sure to differ whatever the editor started with.
    o.gutterAutoWidth = !before.gutterAutoWidth;
    o.gutterWidth = 57;
    o.bookmarksVisible = false;
    o.bookmarkWidth = 21;
    o.gutterFontFamily = otherFamily(before.gutterFontFamily);
    o.gutterFontSize = 11;
    o.gutterColour = QColor(0x12, 0x34, 0x56);
    o.gutterTextColour = QColor(0xAB, 0xCD, 0xEF);
    o.rightEdgeVisible = false;
    o.rightEdgeColumn = 120;
    o.rightEdgeColour = QColor(0x80, 0x10, 0x20);
    o.extraLineAscent = 3;
    o.extraLineDescent = 2;
    o.tabWidth = 7;
    o.caretWidth = 3;
    // For Scintilla a period of 0 means a caret that does not blink, so zero has to come back as a
    // real value and not as "unset".
    o.caretBlinkPeriod = 0;
    o.caretColour = QColor(0xC0, 0x00, 0x40);
    o.caretLineVisible = false;
    o.caretLineColour = QColor(0xEE, 0xEE, 0xA0);
    o.insertCaret = EditorSettings::CaretStyle::Block;
    o.autoIndent = !before.autoIndent;
    o.tabsToSpaces = !before.tabsToSpaces;
    o.tabIndents = !before.tabIndents;
    o.backspaceUnindents = !before.backspaceUnindents;
    o.caretPastEndOfLine = !before.caretPastEndOfLine;
    o.hideScrollBarsWhenNotNeeded = !before.hideScrollBarsWhenNotNeeded;
    o.dragDropEditing = !before.dragDropEditing;
    o.trimTrailingBlanks = !before.trimTrailingBlanks;
    o.altSelectsColumns = !before.altSelectsColumns;
    const int lower = indexOf(o, QsciCommand::SelectionLowerCase);
    const int upper = indexOf(o, QsciCommand::SelectionUpperCase);
    const int undo = indexOf(o, QsciCommand::Undo);
    // An index of -1 must not reach the list accesses below.
    QVERIFY(lower >= 0 && upper >= 0 && undo >= 0);
    // Lower and upper case trade their keys, so a key is wanted by one command while the other
    // still holds it. Ctrl+J adds an alternate key and Undo loses its own, which covers adding and
    // clearing as well.
    o.keystrokes[lower].key = kCtrlShiftU;
    o.keystrokes[upper].key = kCtrlU;
    o.keystrokes[upper].alternateKey = kCtrlJ;
    o.keystrokes[undo].alternateKey = 0;
    // Guards the test itself: if nothing differed, the comparisons after applyTo() would prove
    // nothing.
    QVERIFY(o != before);

    o.applyTo(editor.get());
    EditorSettings back = readEditorSettings(editor.get());
    // Field by field first, so that a failure names the field.
    QCOMPARE(back.fontFamily, o.fontFamily);
    QCOMPARE(back.fontSize, o.fontSize);
    QCOMPARE(back.gutterAutoWidth, o.gutterAutoWidth);
    QCOMPARE(back.gutterWidth, o.gutterWidth);
    QCOMPARE(back.bookmarksVisible, o.bookmarksVisible);
    QCOMPARE(back.bookmarkWidth, o.bookmarkWidth);
    QCOMPARE(back.gutterFontFamily, o.gutterFontFamily);
    QCOMPARE(back.gutterFontSize, o.gutterFontSize);
    QCOMPARE(back.gutterColour, o.gutterColour);
    QCOMPARE(back.gutterTextColour, o.gutterTextColour);
    QCOMPARE(back.rightEdgeVisible, o.rightEdgeVisible);
    QCOMPARE(back.rightEdgeColumn, o.rightEdgeColumn);
    QCOMPARE(back.rightEdgeColour, o.rightEdgeColour);
    QCOMPARE(back.extraLineAscent, o.extraLineAscent);
    QCOMPARE(back.extraLineDescent, o.extraLineDescent);
    QCOMPARE(back.tabWidth, o.tabWidth);
    QCOMPARE(back.caretWidth, o.caretWidth);
    QCOMPARE(back.caretBlinkPeriod, o.caretBlinkPeriod);
    QCOMPARE(back.caretColour, o.caretColour);
    QCOMPARE(back.caretLineVisible, o.caretLineVisible);
    QCOMPARE(back.caretLineColour, o.caretLineColour);
    QCOMPARE(int(back.insertCaret), int(o.insertCaret));
    QCOMPARE(back.autoIndent, o.autoIndent);
    QCOMPARE(back.tabsToSpaces, o.tabsToSpaces);
    QCOMPARE(back.tabIndents, o.tabIndents);
    QCOMPARE(back.backspaceUnindents, o.backspaceUnindents);
    QCOMPARE(back.caretPastEndOfLine, o.caretPastEndOfLine);
    QCOMPARE(back.hideScrollBarsWhenNotNeeded, o.hideScrollBarsWhenNotNeeded);
    QCOMPARE(back.dragDropEditing, o.dragDropEditing);
    QCOMPARE(back.trimTrailingBlanks, o.trimTrailingBlanks);
    QCOMPARE(back.altSelectsColumns, o.altSelectsColumns);
    QCOMPARE(back.keystrokes, o.keystrokes);
    QVERIFY(back == o);

    // And back again to where the editor started, hidden gutter included.
    EditorSettings hidden = before;
    // Starts from the heavily changed state, so applying this must undo the earlier changes and
    // hide the gutter while the stored widths still read back.
    hidden.gutterVisible = false;
    hidden.applyTo(editor.get());
    QVERIFY(readEditorSettings(editor.get()) == hidden);
    // Shows the gutter again, which must return with its original widths and not with the zero
    // widths of the hidden state.
    before.applyTo(editor.get());
    QVERIFY(readEditorSettings(editor.get()) == before);
}

void TestEditorOptions::appliedSettingsReachTheEditor()
{
    auto editor = makeEditor(true);
    auto *lexer = editor->lexer();
    // The main window's editor underlines some styles directly.
    editor->SendScintilla(Base::SCI_STYLESETUNDERLINE, QsciLexerHTML::Attribute, 1L);
    EditorSettings o = readEditorSettings(editor.get());
    const QString family = otherFamily(o.fontFamily);
    o.fontFamily = family;
    o.fontSize = 14;
    o.tabWidth = 5;
    o.rightEdgeVisible = false;
    o.tabsToSpaces = false;
    o.caretPastEndOfLine = false;
    o.hideScrollBarsWhenNotNeeded = false;
    o.dragDropEditing = false;
    o.applyTo(editor.get());

    // Every style takes the new family and size and keeps its own slant.
    QCOMPARE(lexer->font(QsciLexerHTML::Entity).families().value(0), family);
    // Entity is checked for italic and Tag for upright, since giving all styles one common font
    // would flatten that difference.
    QCOMPARE(lexer->font(QsciLexerHTML::Entity).pointSize(), 14);
    QVERIFY(lexer->font(QsciLexerHTML::Entity).italic());
    QCOMPARE(lexer->font(QsciLexerHTML::Tag).families().value(0), family);
    QVERIFY(!lexer->font(QsciLexerHTML::Tag).italic());
    // Asks Scintilla itself, because a font changed only in the lexer object would not show in the
    // text.
    QCOMPARE(editor->SendScintilla(Base::SCI_STYLEGETSIZE, QsciLexerHTML::Tag), 14L);
    // The underline was set on the editor and is unknown to the lexer, so handing the lexer's
    // fonts over again could wipe it. Tag must not gain one in turn.
    QCOMPARE(editor->SendScintilla(Base::SCI_STYLEGETUNDERLINE, QsciLexerHTML::Attribute), 1L);
    QCOMPARE(editor->SendScintilla(Base::SCI_STYLEGETUNDERLINE, QsciLexerHTML::Tag), 0L);

    QCOMPARE(editor->tabWidth(), 5);
    QCOMPARE(editor->edgeMode(), QsciScintilla::EdgeNone);
    QVERIFY(editor->indentationsUseTabs());
    // Only the user-accessible bit is gone; column selection past the line end is still allowed.
    QCOMPARE(editor->SendScintilla(Base::SCI_GETVIRTUALSPACEOPTIONS), long(Base::SCVS_RECTANGULARSELECTION));
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!editor->viewport()->acceptDrops());

    // Typing a tab now inserts a tab character.
    editor->setText(QString());
    QTest::keyClick(editor.get(), Qt::Key_Tab);
    // With tabsToSpaces on, the same key would have inserted five spaces at this tab width.
    QCOMPARE(editor->text(), QStringLiteral("\t"));
}

void TestEditorOptions::hiddenGutterStaysHiddenAsLinesGrow()
{
    auto editor = makeEditor(true);
    // The editor sizes its own gutter as lines change; the chosen settings
    // must still win.
    QObject::connect(editor.get(), &QsciScintilla::linesChanged, editor.get(),
                     [e = editor.get()] { e->setMarginWidth(0, 44); });
    EditorSettings o = readEditorSettings(editor.get());
    o.gutterVisible = false;
    // Qt runs slots in the order they were connected. The handler above was connected first, so a
    // reaction that applyTo() hooks to the same signal comes after it and has the last word.
    o.applyTo(editor.get());
    QCOMPARE(editor->marginWidth(0), 0);
    QCOMPARE(editor->marginWidth(1), 0);
    // 2000 newlines make 2001 lines, so linesChanged fires and the handler tries to widen the
    // hidden gutter to 44.
    editor->setText(QString(2000, QLatin1Char('\n')));
    QCOMPARE(editor->marginWidth(0), 0);
    QCOMPARE(editor->marginWidth(1), 0);

    o.gutterVisible = true;
    o.gutterAutoWidth = false;
    o.gutterWidth = 61;
    o.applyTo(editor.get());
    // Changes the line count once more: the fixed 61 must win over the handler's 44.
    editor->append(QStringLiteral("\n\n"));
    QCOMPARE(editor->marginWidth(0), 61);
    QCOMPARE(editor->marginWidth(1), o.bookmarkWidth);

    // Without line numbers only margin 0 closes; the bookmark margin stays open.
    o.lineNumbers = false;
    o.applyTo(editor.get());
    QCOMPARE(editor->marginWidth(0), 0);
    QVERIFY(editor->marginWidth(1) > 0);
}

void TestEditorOptions::autoSizedGutterFollowsTheLineCount()
{
    auto editor = makeEditor(true);
    EditorSettings o = readEditorSettings(editor.get());
    o.gutterVisible = true;
    o.lineNumbers = true;
    o.gutterAutoWidth = true;
    o.applyTo(editor.get());
    editor->setText(QStringLiteral("a\nb"));
    const int small = editor->marginWidth(0);
    // Measured in the line number style, because the gutter font is smaller than the text font.
    const long digitWidth =
        editor->SendScintilla(Base::SCI_TEXTWIDTH, (unsigned long)Base::STYLE_LINENUMBER, "9");
    QVERIFY(small >= 2 * digitWidth);
    // 12000 newlines make 12001 lines, which need five digits.
    editor->setText(QString(12000, QLatin1Char('\n')));
    const int large = editor->marginWidth(0);
    const long fiveDigits =
        editor->SendScintilla(Base::SCI_TEXTWIDTH, (unsigned long)Base::STYLE_LINENUMBER, "99999");
    const long twoDigits =
        editor->SendScintilla(Base::SCI_TEXTWIDTH, (unsigned long)Base::STYLE_LINENUMBER, "99");
    // Comparing differences cancels out the fixed padding, whose size the test need not know. With
    // digits 6 pixels wide it would be 30 - 12 = 18.
    QCOMPARE(large - small, int(fiveDigits - twoDigits));
    // The gutter must also shrink again; one line gets the same two-digit minimum as two lines.
    editor->setText(QStringLiteral("a"));
    QCOMPARE(editor->marginWidth(0), small);
}

void TestEditorOptions::swappedKeysBothWork()
{
    auto editor = makeEditor(false);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    EditorSettings o = readEditorSettings(editor.get());
    const int lower = indexOf(o, QsciCommand::SelectionLowerCase);
    const int upper = indexOf(o, QsciCommand::SelectionUpperCase);
    // Pins the starting keys, as the swap below only means something if these two are in place.
    QCOMPARE(o.keystrokes[lower].key, kCtrlU);
    QCOMPARE(o.keystrokes[upper].key, kCtrlShiftU);
    // Each command now wants the key the other one has. Assigning them one after the other without
    // freeing the old keys first could lose one of the two.
    std::swap(o.keystrokes[lower].key, o.keystrokes[upper].key);
    o.applyTo(editor.get());

    // Mixed case makes both conversions visible, whichever comes first.
    editor->setText(QStringLiteral("MiXed"));
    editor->selectAll();
    QTest::keyClick(editor.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("MIXED"));
    editor->selectAll();
    QTest::keyClick(editor.get(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->text(), QStringLiteral("mixed"));
}

void TestEditorOptions::altDragSelectsColumns_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("rectangular");
    QTest::addColumn<QString>("selected");
    QTest::newRow("on") << true << true << QStringLiteral("bcd\nbcd\nbcd\n");
    QTest::newRow("off") << false << false << QStringLiteral("bcdef\nabcdef\nabcd");
}

void TestEditorOptions::altDragSelectsColumns()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, rectangular);
    QFETCH(QString, selected);
    auto editor = makeEditor(false);
    editor->setText(QStringLiteral("abcdef\nabcdef\nabcdef"));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    EditorSettings o = readEditorSettings(editor.get());
    o.altSelectsColumns = switchOn;
    o.applyTo(editor.get());

    QWidget *view = editor->viewport();
    // Taken after show() and applyTo(), since both can change the layout and with it the pixel
    // positions.
    const QPoint from = pointAt(editor.get(), 0, 1);
    const QPoint to = pointAt(editor.get(), 2, 4);
    QTest::mousePress(view, Qt::LeftButton, Qt::AltModifier, from);
    // Built by hand because QTest::mouseMove() takes no modifiers, while the drag must report Alt
    // and the left button as held.
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::AltModifier, to);
    QCOMPARE(editor->SendScintilla(Base::SCI_SELECTIONISRECTANGLE) != 0, rectangular);
    QCOMPARE(editor->selectedText(), selected);
}

namespace {

// Finds a control by type and object name, so those names are part of what the dialog promises to
// the tests. A missing one prints its name and gives null, which most callers use without a check.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// Pages count from 0 in the order Display, Options, Keystrokes. Events are processed so that the
// page is laid out before a click relies on its geometry.
void showPage(QWidget *dialog, int index)
{
    child<QTabWidget>(dialog, "OptionsTabs")->setCurrentIndex(index);
    QApplication::processEvents();
}

// A check box or radio button reacts to clicks on its mark and caption only.
void clickCheck(QAbstractButton *button)
{
    // Eight pixels from the left edge and half way down hits the mark; the middle of a wide button
    // may lie beyond the caption.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void clickButton(QWidget *dialog, const char *name)
{
    if (auto *b = child<QPushButton>(dialog, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the Keystrokes page and selects the row of command.
QTableWidget *selectCommand(QWidget *dialog, const QString &description)
{
    // The page must be showing before its table can be scrolled and clicked.
    showPage(dialog, 2);
    auto *table = child<QTableWidget>(dialog, "KeystrokesTable");
    const auto found = table->findItems(description, Qt::MatchExactly);
    if (found.isEmpty())
        return nullptr;
    const QRect cell = table->visualItemRect(found.first());
    // Scrolling moves the rows, so the rectangle used for the click is taken again afterwards.
    // Without the scroll a row further down would lie outside the viewport.
    table->scrollToItem(found.first());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(found.first()).center());
    Q_UNUSED(cell);
    return table;
}

// Enters one key combination in the key field. The field can gather several combinations in a row,
// so it is cleared first; processing events afterwards lets the dialog react before the caller
// reads a label or clicks Assign.
void pressKey(QWidget *dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    auto *edit = child<QKeySequenceEdit>(dialog, "KeyEdit");
    edit->clear();
    edit->setFocus();
    QTest::keyClick(edit, key, modifiers);
    QApplication::processEvents();
}

} // namespace

void TestEditorOptions::okTakesChangedTabWidthAndSwitch()
{
    auto editor = makeEditor(true);
    const EditorSettings before = readEditorSettings(editor.get());
    EditorSettings opt = before;
    QString title;
    // Must be armed before execute(), which returns only when the dialog is closed. That also
    // keeps the captured locals alive while the callback runs.
    whenModalShown([&title](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *spin = child<QSpinBox>(dialog, "TabWidthSpin");
        spin->setFocus();
        // The typed 6 has to replace the old value; without the selection it would be added to the
        // 2 already there.
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("6"));
        showPage(dialog, 1);
        clickCheck(child<QAbstractButton>(dialog, "AutoIndentCheck"));
        clickButton(dialog, "OkButton");
    });
    QVERIFY(EditorSettingsDialog::execute(opt, nullptr));
    QCOMPARE(title, QStringLiteral("Editor Options"));
    QCOMPARE(opt.tabWidth, 6);
    QCOMPARE(opt.autoIndent, !before.autoIndent);
    // Nothing else moved.
    EditorSettings expected = before;
    expected.tabWidth = 6;
    expected.autoIndent = !before.autoIndent;
    QVERIFY(opt == expected);

    opt.applyTo(editor.get());
    QCOMPARE(editor->tabWidth(), 6);
    QCOMPARE(editor->autoIndent(), !before.autoIndent);
}

void TestEditorOptions::cancelLeavesOptionsUntouched()
{
    auto editor = makeEditor(true);
    const EditorSettings before = readEditorSettings(editor.get());
    EditorSettings opt = before;
    QStringList pages;
    QStringList buttons;
    whenModalShown([&](QWidget *dialog) {
        auto *tabs = child<QTabWidget>(dialog, "OptionsTabs");
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
        // The pattern keeps out the buttons that assign and clear keys, which are push buttons
        // too.
        for (auto *b :
             dialog->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^(Ok|Cancel)Button$"))))
            buttons << b->text();
        child<QSpinBox>(dialog, "TabWidthSpin")->setValue(9);
        showPage(dialog, 1);
        clickCheck(child<QAbstractButton>(dialog, "TabsToSpacesCheck"));
        // Together with the edits above this changes something on each of the three pages. Ctrl+J
        // is free, so Assign raises no question that would need its own answer.
        selectCommand(dialog, QStringLiteral("Convert selection to upper case"));
        pressKey(dialog, Qt::Key_J, Qt::ControlModifier);
        clickButton(dialog, "AssignKeyButton");
        clickButton(dialog, "CancelButton");
    });
    QVERIFY(!EditorSettingsDialog::execute(opt, nullptr));
    QVERIFY(opt == before);
    QCOMPARE(pages, (QStringList{QStringLiteral("Display"), QStringLiteral("Options"),
                                 QStringLiteral("Keystrokes")}));
    // findChildren() follows the object tree and not the layout, so the captions are sorted before
    // the comparison.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&OK")}));

    // Escape cancels as well.
    whenModalShown([](QWidget *dialog) {
        child<QSpinBox>(dialog, "TabWidthSpin")->setValue(9);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(!EditorSettingsDialog::execute(opt, nullptr));
    QVERIFY(opt == before);
}

void TestEditorOptions::reassignedKeystrokeRunsOnTheEditor()
{
    auto editor = makeEditor(true);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    EditorSettings opt = readEditorSettings(editor.get());
    // Needs a key nobody holds; otherwise Assign would ask first and this callback has no answer
    // for that.
    QVERIFY(opt.keystrokeUsing(kCtrlJ) < 0);
    QString usage;
    whenModalShown([&usage](QWidget *dialog) {
        QVERIFY(selectCommand(dialog, QStringLiteral("Convert selection to upper case")));
        pressKey(dialog, Qt::Key_J, Qt::ControlModifier);
        // Read before Assign, as afterwards the key belongs to the command and the label may say
        // so.
        usage = child<QLabel>(dialog, "KeyUsageLabel")->text();
        clickButton(dialog, "AssignKeyButton");
        clickButton(dialog, "OkButton");
    });
    QVERIFY(EditorSettingsDialog::execute(opt, nullptr));
    QVERIFY2(usage.contains(QStringLiteral("not assigned")), qPrintable(usage));
    const int upper = indexOf(opt, QsciCommand::SelectionUpperCase);
    QCOMPARE(opt.keystrokes[upper].key, kCtrlJ);
    // Assigning replaces the key in the slot, so the former Ctrl+Shift+U is left with no command
    // at all.
    QCOMPARE(opt.keystrokeUsing(kCtrlShiftU), -1);

    opt.applyTo(editor.get());
    editor->setText(QStringLiteral("shout"));
    editor->selectAll();
    QTest::keyClick(editor.get(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("SHOUT"));
    // The old key no longer converts.
    editor->setText(QStringLiteral("quiet"));
    editor->selectAll();
    QTest::keyClick(editor.get(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    // Only the conversion is ruled out; what the editor does with an unassigned key is left open.
    QVERIFY(editor->text() != QStringLiteral("QUIET"));
}

void TestEditorOptions::keyInUseAsksBeforeMoving_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("user agrees") << true;
    QTest::newRow("user refuses") << false;
}

void TestEditorOptions::keyInUseAsksBeforeMoving()
{
    QFETCH(bool, agree);
    auto editor = makeEditor(false);
    const EditorSettings before = readEditorSettings(editor.get());
    EditorSettings opt = before;
    QString warning;
    QString usage;
    whenModalShown([&](QWidget *dialog) {
        selectCommand(dialog, QStringLiteral("Convert selection to upper case"));
        pressKey(dialog, Qt::Key_U, Qt::ControlModifier);
        usage = child<QLabel>(dialog, "KeyUsageLabel")->text();
        // The inner wait is armed before Assign is clicked, because the question box opens during
        // that click. The options dialog is itself modal and still on top at that moment, so it is
        // passed as the window to ignore.
        whenModalShown(
            [&](QWidget *box) {
                warning = static_cast<QMessageBox *>(box)->text();
                QTest::keyClick(box, agree ? Qt::Key_Y : Qt::Key_N);
                // The letter key may already have closed the box; the button is clicked only when
                // it has not.
                if (box->isVisible())
                    static_cast<QMessageBox *>(box)
                        ->button(agree ? QMessageBox::Yes : QMessageBox::No)
                        ->click();
            },
            dialog);
        clickButton(dialog, "AssignKeyButton");
        clickButton(dialog, "OkButton");
    });
    // True for both answers: refusing the move cancels just that assignment, and the dialog is
    // then closed with OK.
    QVERIFY(EditorSettingsDialog::execute(opt, nullptr));
    QVERIFY2(usage.contains(QStringLiteral("Convert selection to lower case")), qPrintable(usage));
    QVERIFY2(warning.contains(QStringLiteral("already assigned to \"Convert selection to lower case\"")),
             qPrintable(warning));
    const int lower = indexOf(opt, QsciCommand::SelectionLowerCase);
    const int upper = indexOf(opt, QsciCommand::SelectionUpperCase);
    if (agree) {
        QCOMPARE(opt.keystrokes[upper].key, kCtrlU);
        QCOMPARE(opt.keystrokes[lower].key, 0);
        // The second argument leaves out the row of upper, which holds the key itself; no other
        // command may share it.
        QCOMPARE(opt.keystrokeUsing(kCtrlU, upper), -1);
    } else {
        // A refused move must leave the whole list as it was, including the key that upper had
        // before.
        QVERIFY(opt == before);
    }
}

void TestEditorOptions::alternateKeyAssignAndClear()
{
    auto editor = makeEditor(false);
    EditorSettings opt = readEditorSettings(editor.get());
    const int upper = indexOf(opt, QsciCommand::SelectionUpperCase);
    const int key = opt.keystrokes[upper].key;
    whenModalShown([](QWidget *dialog) {
        selectCommand(dialog, QStringLiteral("Convert selection to upper case"));
        // The radio button picks the slot that Assign and Clear act on, so it is set before either
        // of them is used.
        clickCheck(child<QAbstractButton>(dialog, "AlternateKeySlotRadio"));
        pressKey(dialog, Qt::Key_J, Qt::ControlModifier);
        clickButton(dialog, "AssignKeyButton");
        auto *table = child<QTableWidget>(dialog, "KeystrokesTable");
        // Column 1 shows the key and column 2 the alternate key, both in the platform's own
        // notation, hence NativeText.
        QCOMPARE(table->item(table->currentRow(), 2)->text(),
                 QKeySequence(kCtrlJ).toString(QKeySequence::NativeText));
        // Clearing the key slot leaves the alternate key.
        clickCheck(child<QAbstractButton>(dialog, "KeySlotRadio"));
        clickButton(dialog, "ClearKeyButton");
        QCOMPARE(table->item(table->currentRow(), 1)->text(), QString());
        clickButton(dialog, "OkButton");
    });
    QVERIFY(EditorSettingsDialog::execute(opt, nullptr));
    // The slot must have held a key at the start, or finding it empty would not show that Clear
    // worked.
    QVERIFY(key != 0);
    QCOMPARE(opt.keystrokes[upper].key, 0);
    QCOMPARE(opt.keystrokes[upper].alternateKey, kCtrlJ);
}

// Settings without keystrokes stand for QScintilla's standard keys: the
// dialog lists them, and applying such settings brings them back.
void TestEditorOptions::standardKeysWhenNoneAreGiven()
{
    const QList<EditorKeystroke> standard = EditorSettings::standardKeystrokes();
    // A list that came back empty or nearly so would make the comparisons below meaningless.
    QVERIFY(standard.size() > 50);
    EditorSettings none;
    // Built without being run: the standard keys must be filled in by the constructor, before any
    // user action.
    EditorSettingsDialog dialog(none);
    QCOMPARE(dialog.options().keystrokes, standard);

    auto editor = makeEditor(true);
    EditorSettings changed = readEditorSettings(editor.get());
    // Moves the editor away from the standard keys first; otherwise the final comparison would
    // hold even if an empty list were simply ignored.
    changed.keystrokes[indexOf(changed, QsciCommand::Undo)].alternateKey = kCtrlJ;
    changed.applyTo(editor.get());
    QVERIFY(readEditorSettings(editor.get()).keystrokes != standard);
    changed.keystrokes.clear();
    changed.applyTo(editor.get());
    QCOMPARE(readEditorSettings(editor.get()).keystrokes, standard);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file has to be included
// here because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestEditorOptions)
#include "tst_editorsettings.moc"
