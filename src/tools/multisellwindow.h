#pragma once

#include "multisell.h"

#include <QWidget>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

// "Multisell / Shop Make": turns a list of production item ids into a
// multisell list in the server's XML form, written to a text field for the
// user to copy. Not modal; keeps its contents while hidden.
class MultisellWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MultisellWindow(QWidget *parent = nullptr);

    void showWindow();

    QPlainTextEdit *productionList() const { return m_productionList; }
    QPlainTextEdit *output() const { return m_output; }
    // The ingredient and attributes the fields below the output give.
    MultisellOptions options() const;

public Q_SLOTS:
    void process();             // "Process"
    void clearProductionList(); // "Clear" of the production items menu
    void pasteProductionList();
    void showHelp(); // "Help"

private:
    QWidget *makeMultisellPage();
    QWidget *makeEndEditPage();
    QWidget *makeBottomBar();

    QPlainTextEdit *m_productionList = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QSpinBox *m_ingredientId = nullptr;
    QSpinBox *m_ingredientCount = nullptr;
    QSpinBox *m_enchantLevel = nullptr;
    QCheckBox *m_applyTaxes = nullptr;
    QCheckBox *m_maintainEnchantment = nullptr;
};
