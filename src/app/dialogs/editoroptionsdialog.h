/*
 * Declares a tabbed modal dialog over an EditorOpt value, with one member pointer for each control
 * that has to be reached after the pages are built. Callers either use execute() for the whole
 * round trip, or construct the dialog themselves and read options() afterwards. The private
 * helpers split the work into building pages, filling controls and enabling them.
 */
#pragma once

#include "editoropt.h"

#include <QDialog>

// Forward declarations are enough because these classes appear here only as pointers; EditorOpt is
// held by value and needs its full definition.
class ColorButton;
class FontChooser;
class KeystrokesPage;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

// "Editor Options": edits a copy of the code editor's settings on the pages
// Display, Options and Keystrokes.
class EditorOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EditorOptionsDialog(const EditorOpt &opt, QWidget *parent = nullptr);

    // Shows the dialog modally on opt. Answers whether the user confirmed;
    // opt changes only then.
    static bool execute(EditorOpt &opt, QWidget *parent);

    // The settings as the dialog's controls show them.
    EditorOpt options() const;

private:
    QWidget *buildDisplayPage();
    QWidget *buildOptionsPage();
    void load(const EditorOpt &opt);
    void updateEnabling();
    QCheckBox *check(const QString &objectName, const QString &text);
    QSpinBox *spin(const QString &objectName, int min, int max, const QString &suffix = {});

    // Held by value, so the dialog does not depend on the caller's object staying alive or
    // unchanged.
    EditorOpt m_base;
    QTabWidget *m_tabs = nullptr;

    // The control pointers start out null, so code that reads or fills the controls must run after
    // they have been created.
    FontChooser *m_font = nullptr;
    QCheckBox *m_gutterVisible = nullptr;
    QCheckBox *m_lineNumbers = nullptr;
    QCheckBox *m_bookmarks = nullptr;
    QCheckBox *m_gutterAuto = nullptr;
    QSpinBox *m_gutterWidth = nullptr;
    FontChooser *m_gutterFont = nullptr;
    ColorButton *m_gutterColor = nullptr;
    ColorButton *m_gutterTextColor = nullptr;
    QCheckBox *m_edgeVisible = nullptr;
    QSpinBox *m_edgeColumn = nullptr;
    ColorButton *m_edgeColor = nullptr;
    QSpinBox *m_ascent = nullptr;
    QSpinBox *m_descent = nullptr;
    QSpinBox *m_tabWidth = nullptr;
    QSpinBox *m_caretWidth = nullptr;
    QSpinBox *m_caretPeriod = nullptr;
    ColorButton *m_caretColor = nullptr;
    QCheckBox *m_caretLine = nullptr;
    ColorButton *m_caretLineColor = nullptr;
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
