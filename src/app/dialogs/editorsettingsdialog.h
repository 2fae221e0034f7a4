/*
 * Declares a dialog that takes the code editor's settings in as one EditorSettings value, spreads
 * them over many widgets and gathers them back into one value. Callers either use execute(), which
 * works on their own settings in place, or construct the dialog and read options() themselves. The
 * private methods split the work into building pages, filling widgets from settings and keeping
 * their enabled states in step.
 */
#pragma once

#include "editorsettings.h"

#include <QDialog>

// Forward declarations are enough for the widgets, since the class holds them by pointer;
// EditorSettings is a member by value and needs its full definition.
class ColourSwatchButton;
class FontChooser;
class KeystrokesPage;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

// "Editor Options": edits a copy of the code editor's settings on the pages
// Display, Options and Keystrokes.
class EditorSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // Takes opt as const, so results leave through options() and not through this argument.
    explicit EditorSettingsDialog(const EditorSettings &opt, QWidget *parent = nullptr);

    // Shows the dialog modally on opt. Answers whether the user confirmed;
    // opt changes only then.
    static bool execute(EditorSettings &opt, QWidget *parent);

    // The settings as the dialog's controls show them.
    EditorSettings options() const;

private:
    QWidget *buildDisplayPage();
    QWidget *buildOptionsPage();
    void load(const EditorSettings &opt);
    void updateEnabling();
    QCheckBox *check(const QString &objectName, const QString &text);
    // With the default empty suffix the box shows the bare number.
    QSpinBox *spin(const QString &objectName, int min, int max, const QString &suffix = {});

    EditorSettings m_base;
    QTabWidget *m_tabs = nullptr;

    // The widget pointers start null and must be set before anything reads a control.
    FontChooser *m_font = nullptr;
    QCheckBox *m_gutterVisible = nullptr;
    QCheckBox *m_lineNumbers = nullptr;
    QCheckBox *m_bookmarks = nullptr;
    QCheckBox *m_gutterAuto = nullptr;
    QSpinBox *m_gutterWidth = nullptr;
    FontChooser *m_gutterFont = nullptr;
    ColourSwatchButton *m_gutterColour = nullptr;
    ColourSwatchButton *m_gutterTextColour = nullptr;
    QCheckBox *m_edgeVisible = nullptr;
    QSpinBox *m_edgeColumn = nullptr;
    ColourSwatchButton *m_edgeColour = nullptr;
    QSpinBox *m_ascent = nullptr;
    QSpinBox *m_descent = nullptr;
    QSpinBox *m_tabWidth = nullptr;
    QSpinBox *m_caretWidth = nullptr;
    QSpinBox *m_caretPeriod = nullptr;
    ColourSwatchButton *m_caretColour = nullptr;
    QCheckBox *m_caretLine = nullptr;
    ColourSwatchButton *m_caretLineColour = nullptr;
    QComboBox *m_insertCaret = nullptr;

    QCheckBox *m_autoIndent = nullptr;
    QCheckBox *m_tabsToSpaces = nullptr;
    QCheckBox *m_tabIndents = nullptr;
    QCheckBox *m_backspaceUnindents = nullptr;
    QCheckBox *m_pastEol = nullptr;
    QCheckBox *m_trimBlanks = nullptr;
    QCheckBox *m_dragDrop = nullptr;
    QCheckBox *m_altColumns = nullptr;
    QCheckBox *m_hideScrollBars = nullptr;

    KeystrokesPage *m_keystrokes = nullptr;
};
