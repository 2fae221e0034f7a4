#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Keeps the program responsive while a search runs long (a large document,
// or a regular expression that backtracks a lot): after half a second it
// shows a modal "Searching..." window with a "Stop" button, and from then on
// lets the windows repaint and answer about every 50 ms.
class SearchProgressWatch
{
public:
    SearchProgressWatch(QWidget *mainWindow, int lineCount);
    ~SearchProgressWatch();

    // Called before each line; false once the user stopped the search.
    bool keepGoing(int linesSearched);
    void close();

    static constexpr int kShowAfterMs = 500;
    static constexpr int kEventsEveryMs = 50;

private:
    QWidget *m_mainWindow;
    int m_lineCount;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    QPointer<QProgressDialog> m_dialog;
    bool m_stopped = false;
};
