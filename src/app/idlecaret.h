#pragma once

#include <QObject>

class QsciScintilla;
class QTimer;

// An idle editor draws nothing: after some seconds without keys, clicks or
// wheel turns the caret stops blinking and stays shown, as desktops do, and
// the next input brings the blinking back. The blink period wanted is the
// editor's "caretBlinkPeriod" property when the editor settings set it, else
// the period the editor had when it went idle.
class IdleCaret : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleMs = 10000;
    static inline const char *const kPeriodProperty = "caretBlinkPeriod";

    explicit IdleCaret(QsciScintilla *editor);
    void setIdleTime(int ms); // tests
    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rest();
    void wake();

    QsciScintilla *m_editor;
    QTimer *m_idle;
    int m_period = 0; // the period before the rest
    bool m_resting = false;
};
