#pragma once

#include <QWidget>

class QPlainTextEdit;
class QToolButton;

// "Multisell / Shop Make": turns a list of production item ids into a
// multisell list in the server's XML form, written to a text field for the
// user to copy. Not modal; keeps its contents while hidden.
class TMultisellForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMultisellForm(QWidget *parent = nullptr);

    void showForm();

    QPlainTextEdit *productionList() const { return m_memo1; }
    QPlainTextEdit *output() const { return m_memo2; }

public Q_SLOTS:
    void JvSpeedButton1Click(); // "Process"
    void Clear1Click();         // "Clear" of the production items menu
    void PasteFromClipboard1Click();

private:
    QWidget *makeMultisellPage();
    QWidget *makeEndEditPage();
    QWidget *makeBottomBar();

    QPlainTextEdit *m_memo1 = nullptr;
    QPlainTextEdit *m_memo2 = nullptr;
};
