#pragma once

#include <QWidget>

class QPlainTextEdit;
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

public Q_SLOTS:
    void process();             // "Process"
    void clearProductionList(); // "Clear" of the production items menu
    void pasteProductionList();

private:
    QWidget *makeMultisellPage();
    QWidget *makeEndEditPage();
    QWidget *makeBottomBar();

    QPlainTextEdit *m_productionList = nullptr;
    QPlainTextEdit *m_output = nullptr;
};
