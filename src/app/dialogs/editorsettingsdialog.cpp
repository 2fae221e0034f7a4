/*
 * Builds the tabbed editor options window and moves an EditorSettings value into its controls and
 * back out. The constructor creates all controls first and then calls load() to fill them;
 * options() makes the return trip, starting from the copy in m_base. Nothing is applied to an
 * editor here: execute() only writes the result into the caller's value once the user accepts.
 * Check boxes that govern other controls drive updateEnabling(), which changes what can be edited
 * but not the values. A new setting shown here therefore needs a control in a build method, a line
 * in load() and a line in options().
 */
#include "editorsettingsdialog.h"

#include "colourswatchbutton.h"
#include "fontchooser.h"
#include "keystrokespage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// The order matters: load() dereferences the controls of both built pages and the keystrokes page,
// so it has to come after all three exist. The widgets are children of the dialog or of its pages
// and are deleted with it.
EditorSettingsDialog::EditorSettingsDialog(const EditorSettings &opt, QWidget *parent)
    : QDialog(parent), m_base(opt)
{
    setObjectName(QStringLiteral("EditorSettingsDialog"));
    setWindowTitle(tr("Editor Options"));
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("OptionsTabs"));
    m_tabs->addTab(buildDisplayPage(), tr("Display"));
    m_tabs->addTab(buildOptionsPage(), tr("Options"));
    m_keystrokes = new KeystrokesPage(this);
    m_keystrokes->setObjectName(QStringLiteral("KeystrokesPage"));
    m_tabs->addTab(m_keystrokes, tr("Keystrokes"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Makes Enter confirm the dialog while no other button has the focus.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buttons);

    load(opt);
    // The height is taken from the size hint after the controls are filled; only the width is
    // fixed.
    resize(700, sizeHint().height());
}

// The dialog lives on the stack for the length of the modal loop and works on its own copy, so a
// cancelled or closed dialog leaves opt as it was. On acceptance opt is replaced as a whole by
// what options() gathers.
bool EditorSettingsDialog::execute(EditorSettings &opt, QWidget *parent)
{
    EditorSettingsDialog dialog(opt, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    opt = dialog.options();
    return true;
}

// The dialog is only the first parent: adding the box to a page's layout reparents it to the
// widget that layout manages. A box that is never added to a layout would stay a loose child of
// the dialog.
QCheckBox *EditorSettingsDialog::check(const QString &objectName, const QString &text)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(objectName);
    return box;
}

// The range is set before load() supplies a value, and QSpinBox clamps to it. A gutterWidth of 4
// would thus show as 8, the minimum given for that control, and options() would return 8 even if
// the user touched nothing. Widen the range here when a setting may take more values.
QSpinBox *EditorSettingsDialog::spin(const QString &objectName, int min, int max, const QString &suffix)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(objectName);
    box->setRange(min, max);
    box->setSuffix(suffix);
    return box;
}

// The shortcut letters marked with an ampersand differ from one another on this page and from
// those of OK and Cancel, so each key reaches one control. A new label needs a letter that is
// still free.
QWidget *EditorSettingsDialog::buildDisplayPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("DisplayPage"));
    const QString px = tr(" px");

    auto *fontGroup = new QGroupBox(tr("Editor font"), page);
    m_font = new FontChooser(tr("Editor font"), tr("&Font..."), fontGroup);
    m_font->setObjectName(QStringLiteral("EditorFontChooser"));
    (new QVBoxLayout(fontGroup))->addWidget(m_font);

    auto *gutterGroup = new QGroupBox(tr("Gutter"), page);
    m_gutterVisible = check(QStringLiteral("GutterVisibleCheck"), tr("&Visible"));
    m_lineNumbers = check(QStringLiteral("LineNumbersCheck"), tr("Show line &numbers"));
    m_bookmarks = check(QStringLiteral("BookmarksVisibleCheck"), tr("Show boo&kmarks"));
    m_gutterAuto = check(QStringLiteral("GutterAutoWidthCheck"), tr("Autosi&ze to the line count"));
    m_gutterWidth = spin(QStringLiteral("GutterWidthSpin"), 8, 200, px);
    m_gutterFont = new FontChooser(tr("Gutter font"), tr("Chan&ge..."), gutterGroup);
    m_gutterFont->setObjectName(QStringLiteral("GutterFontChooser"));
    m_gutterColour = new ColourSwatchButton(tr("Gutter colour"), gutterGroup);
    m_gutterColour->setObjectName(QStringLiteral("GutterColourButton"));
    m_gutterTextColour = new ColourSwatchButton(tr("Line number colour"), gutterGroup);
    m_gutterTextColour->setObjectName(QStringLiteral("GutterTextColourButton"));
    auto *gutterForm = new QFormLayout(gutterGroup);
    gutterForm->addRow(m_gutterVisible);
    gutterForm->addRow(m_lineNumbers);
    gutterForm->addRow(m_bookmarks);
    gutterForm->addRow(m_gutterAuto);
    gutterForm->addRow(tr("Wi&dth:"), m_gutterWidth);
    gutterForm->addRow(tr("Font:"), m_gutterFont);
    auto *gutterColours = new QHBoxLayout;
    gutterColours->addWidget(m_gutterColour);
    gutterColours->addWidget(new QLabel(tr("Numbers:"), gutterGroup));
    gutterColours->addWidget(m_gutterTextColour);
    gutterColours->addStretch(1);
    gutterForm->addRow(tr("Colour:"), gutterColours);

    auto *edgeGroup = new QGroupBox(tr("Right edge"), page);
    m_edgeVisible = check(QStringLiteral("RightEdgeCheck"), tr("Show right &edge"));
    m_edgeColumn = spin(QStringLiteral("RightEdgeSpin"), 1, 1024);
    m_edgeColour = new ColourSwatchButton(tr("Right edge colour"), edgeGroup);
    m_edgeColour->setObjectName(QStringLiteral("RightEdgeColourButton"));
    auto *edgeForm = new QFormLayout(edgeGroup);
    edgeForm->addRow(m_edgeVisible);
    edgeForm->addRow(tr("Col&umn:"), m_edgeColumn);
    edgeForm->addRow(tr("Colour:"), m_edgeColour);

    auto *spacingGroup = new QGroupBox(tr("Line spacing and tabs"), page);
    m_ascent = spin(QStringLiteral("ExtraAscentSpin"), 0, 20, px);
    m_descent = spin(QStringLiteral("ExtraDescentSpin"), 0, 20, px);
    m_tabWidth = spin(QStringLiteral("TabWidthSpin"), 1, 16);
    auto *spacingForm = new QFormLayout(spacingGroup);
    spacingForm->addRow(tr("E&xtra space above:"), m_ascent);
    spacingForm->addRow(tr("Extra space belo&w:"), m_descent);
    spacingForm->addRow(tr("&Tab width:"), m_tabWidth);

    auto *caretGroup = new QGroupBox(tr("Caret"), page);
    // Matches the 0 to 3 pixels that EditorSettings gives for caretWidth.
    m_caretWidth = spin(QStringLiteral("CaretWidthSpin"), 0, 3, px);
    m_caretPeriod = spin(QStringLiteral("CaretBlinkSpin"), 0, 5000, tr(" ms"));
    m_caretPeriod->setSingleStep(50);
    // QSpinBox shows this text in place of the number and suffix at its minimum. The minimum is 0,
    // which is the value EditorSettings uses for a caret that does not blink.
    m_caretPeriod->setSpecialValueText(tr("no blinking"));
    m_caretColour = new ColourSwatchButton(tr("Caret colour"), caretGroup);
    m_caretColour->setObjectName(QStringLiteral("CaretColourButton"));
    m_insertCaret = new QComboBox(caretGroup);
    m_insertCaret->setObjectName(QStringLiteral("InsertCaretCombo"));
    // Each entry carries its enum value as item data, and load() and options() go by that data
    // rather than by position. Entries can be reordered without changing what is stored, but a new
    // CaretStyle needs an entry here to be selectable.
    m_insertCaret->addItem(tr("Vertical line"), int(EditorSettings::CaretStyle::Line));
    m_insertCaret->addItem(tr("Block"), int(EditorSettings::CaretStyle::Block));
    m_insertCaret->addItem(tr("Invisible"), int(EditorSettings::CaretStyle::Invisible));
    m_caretLine = check(QStringLiteral("CaretLineCheck"), tr("&Highlight the current line"));
    m_caretLineColour = new ColourSwatchButton(tr("Current line colour"), caretGroup);
    m_caretLineColour->setObjectName(QStringLiteral("CaretLineColourButton"));
    auto *caretForm = new QFormLayout(caretGroup);
    caretForm->addRow(tr("Insert c&aret:"), m_insertCaret);
    caretForm->addRow(tr("W&idth:"), m_caretWidth);
    caretForm->addRow(tr("B&link period:"), m_caretPeriod);
    caretForm->addRow(tr("Colour:"), m_caretColour);
    auto *caretLine = new QHBoxLayout;
    caretLine->addWidget(m_caretLine);
    caretLine->addWidget(m_caretLineColour);
    caretLine->addStretch(1);
    caretForm->addRow(caretLine);

    auto *left = new QVBoxLayout;
    left->addWidget(fontGroup);
    left->addWidget(gutterGroup);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(edgeGroup);
    right->addWidget(spacingGroup);
    right->addWidget(caretGroup);
    right->addStretch(1);
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // These are the boxes whose state updateEnabling() reads; the bookmarks box is left out
    // because no control depends on it. Connecting comes last, when every control that
    // updateEnabling() touches has been created, since load() can already trigger the signal.
    for (QCheckBox *box : {m_gutterVisible, m_lineNumbers, m_gutterAuto, m_edgeVisible, m_caretLine})
        connect(box, &QCheckBox::toggled, this, &EditorSettingsDialog::updateEnabling);
    return page;
}

// No box on this page enables or disables another, so none is connected to updateEnabling().
QWidget *EditorSettingsDialog::buildOptionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("OptionsPage"));

    auto *editing = new QGroupBox(tr("Editing"), page);
    m_autoIndent = check(QStringLiteral("AutoIndentCheck"), tr("Auto &indent"));
    m_tabsToSpaces = check(QStringLiteral("TabsToSpacesCheck"), tr("Turn &tabs into spaces"));
    m_tabIndents = check(QStringLiteral("TabIndentsCheck"), tr("Tab indents the selected li&nes"));
    m_backspaceUnindents = check(QStringLiteral("BackspaceUnindentsCheck"), tr("&Backspace unindents"));
    m_pastEol = check(QStringLiteral("CaretPastEolCheck"), tr("Caret may move &past the end of a line"));
    m_trimBlanks = check(QStringLiteral("TrimTrailingBlanksCheck"), tr("T&rim trailing blanks"));
    auto *editingLayout = new QVBoxLayout(editing);
    // The order in this list is the order on the page.
    for (QCheckBox *box :
         {m_autoIndent, m_tabsToSpaces, m_tabIndents, m_backspaceUnindents, m_pastEol, m_trimBlanks})
        editingLayout->addWidget(box);

    auto *mouse = new QGroupBox(tr("Mouse and window"), page);
    m_dragDrop = check(QStringLiteral("DragDropCheck"), tr("&Drag and drop editing"));
    m_altColumns = check(QStringLiteral("AltColumnsCheck"), tr("&Alt-drag selects columns"));
    m_hideScrollBars = check(QStringLiteral("HideScrollBarsCheck"), tr("&Hide scroll bars when not needed"));
    auto *mouseLayout = new QVBoxLayout(mouse);
    for (QCheckBox *box : {m_dragDrop, m_altColumns, m_hideScrollBars})
        mouseLayout->addWidget(box);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(editing);
    layout->addWidget(mouse);
    layout->addStretch(1);
    return page;
}

// Fills every control from o, but leaves m_base alone. Values outside a spin box's range are
// clamped on the way in.
void EditorSettingsDialog::load(const EditorSettings &o)
{
    m_font->setFontChoice(o.fontFamily, o.fontSize);
    m_gutterVisible->setChecked(o.gutterVisible);
    m_lineNumbers->setChecked(o.lineNumbers);
    m_bookmarks->setChecked(o.bookmarksVisible);
    m_gutterAuto->setChecked(o.gutterAutoWidth);
    m_gutterWidth->setValue(o.gutterWidth);
    m_gutterFont->setFontChoice(o.gutterFontFamily, o.gutterFontSize);
    // An invalid colour means that none is set. The button draws it as white but keeps it invalid,
    // so options() hands it back unset unless the user picks one, and applyTo() then leaves the
    // editor's own colour in place.
    m_gutterColour->setColour(o.gutterColour);
    m_gutterTextColour->setColour(o.gutterTextColour);
    m_edgeVisible->setChecked(o.rightEdgeVisible);
    m_edgeColumn->setValue(o.rightEdgeColumn);
    m_edgeColour->setColour(o.rightEdgeColour);
    m_ascent->setValue(o.extraLineAscent);
    m_descent->setValue(o.extraLineDescent);
    m_tabWidth->setValue(o.tabWidth);
    m_caretWidth->setValue(o.caretWidth);
    m_caretPeriod->setValue(o.caretBlinkPeriod);
    m_caretColour->setColour(o.caretColour);
    m_caretLine->setChecked(o.caretLineVisible);
    m_caretLineColour->setColour(o.caretLineColour);
    // Looks up the position by enum value; findData() would give -1, and so an empty selection,
    // for a style without an entry.
    m_insertCaret->setCurrentIndex(m_insertCaret->findData(int(o.insertCaret)));

    m_autoIndent->setChecked(o.autoIndent);
    m_tabsToSpaces->setChecked(o.tabsToSpaces);
    m_tabIndents->setChecked(o.tabIndents);
    m_backspaceUnindents->setChecked(o.backspaceUnindents);
    m_pastEol->setChecked(o.caretPastEndOfLine);
    m_trimBlanks->setChecked(o.trimTrailingBlanks);
    m_dragDrop->setChecked(o.dragDropEditing);
    m_altColumns->setChecked(o.altSelectsColumns);
    m_hideScrollBars->setChecked(o.hideScrollBarsWhenNotNeeded);

    // An empty list stands for the standard bindings, so the page is given the full standard table
    // to show instead of no rows.
    m_keystrokes->setKeystrokes(o.keystrokes.isEmpty() ? EditorSettings::standardKeystrokes() : o.keystrokes);
    // Still needed although the boxes are connected: toggled is sent only when a state changes. A
    // new box starts unchecked, so loading rightEdgeVisible as false sends nothing, and the edge
    // column and colour would stay enabled.
    updateEnabling();
}

// Derives every enabled state afresh from the boxes, so it can run at any time and in any order,
// even halfway through load(). Disabled controls keep their values, and options() still reads
// them, so switching the gutter off does not lose its width.
void EditorSettingsDialog::updateEnabling()
{
    const bool gutter = m_gutterVisible->isChecked();
    m_lineNumbers->setEnabled(gutter);
    m_bookmarks->setEnabled(gutter);
    m_gutterAuto->setEnabled(gutter && m_lineNumbers->isChecked());
    // The fixed width counts only when line numbers are shown and not sized automatically. With
    // gutter and numbers on, ticking autosize disables this box; clearing it enables the box
    // again.
    m_gutterWidth->setEnabled(gutter && m_lineNumbers->isChecked() && !m_gutterAuto->isChecked());
    m_edgeColumn->setEnabled(m_edgeVisible->isChecked());
    m_edgeColour->setEnabled(m_edgeVisible->isChecked());
    m_caretLineColour->setEnabled(m_caretLine->isChecked());
}

// Reads the controls without changing them, so it can be called at any time after construction,
// whether or not the user has confirmed. The width of the bookmark margin is a value that has no
// control here.
EditorSettings EditorSettingsDialog::options() const
{
    // Start from the settings handed in, so that values the dialog does not
    // show pass through unchanged.
    EditorSettings o = m_base;
    o.fontFamily = m_font->family();
    o.fontSize = m_font->pointSize();
    o.gutterVisible = m_gutterVisible->isChecked();
    o.lineNumbers = m_lineNumbers->isChecked();
    o.bookmarksVisible = m_bookmarks->isChecked();
    o.gutterAutoWidth = m_gutterAuto->isChecked();
    o.gutterWidth = m_gutterWidth->value();
    o.gutterFontFamily = m_gutterFont->family();
    o.gutterFontSize = m_gutterFont->pointSize();
    o.gutterColour = m_gutterColour->colour();
    o.gutterTextColour = m_gutterTextColour->colour();
    o.rightEdgeVisible = m_edgeVisible->isChecked();
    o.rightEdgeColumn = m_edgeColumn->value();
    o.rightEdgeColour = m_edgeColour->colour();
    o.extraLineAscent = m_ascent->value();
    o.extraLineDescent = m_descent->value();
    o.tabWidth = m_tabWidth->value();
    o.caretWidth = m_caretWidth->value();
    o.caretBlinkPeriod = m_caretPeriod->value();
    o.caretColour = m_caretColour->colour();
    o.caretLineVisible = m_caretLine->isChecked();
    o.caretLineColour = m_caretLineColour->colour();
    // Reverses the lookup in load() through the item data. With nothing selected, the empty data
    // would convert to 0, which is CaretStyle::Line.
    o.insertCaret = EditorSettings::CaretStyle(m_insertCaret->currentData().toInt());

    o.autoIndent = m_autoIndent->isChecked();
    o.tabsToSpaces = m_tabsToSpaces->isChecked();
    o.tabIndents = m_tabIndents->isChecked();
    o.backspaceUnindents = m_backspaceUnindents->isChecked();
    o.caretPastEndOfLine = m_pastEol->isChecked();
    o.trimTrailingBlanks = m_trimBlanks->isChecked();
    o.dragDropEditing = m_dragDrop->isChecked();
    o.altSelectsColumns = m_altColumns->isChecked();
    o.hideScrollBarsWhenNotNeeded = m_hideScrollBars->isChecked();

    // Taken from the page as a whole list, not merged with the one in m_base. When applied to an
    // editor, a list that matches its present keys leaves its bindings untouched.
    o.keystrokes = m_keystrokes->keystrokes();
    return o;
}
