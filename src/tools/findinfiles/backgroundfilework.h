#pragma once

#include "datapack/filesearch.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

// Runs one piece of work over files at a time on a worker thread, so that
// the windows stay responsive: the work gets a progress callback that
// records how far it got and answers false once stop() was asked. While it
// runs, progress() reports the count about ten times a second; finished()
// runs on this object's thread when the work is done. Destroying the object
// stops the work and waits for it.
class BackgroundFileWork : public QObject
{
    Q_OBJECT

public:
    explicit BackgroundFileWork(QObject *parent = nullptr);
    ~BackgroundFileWork() override;

    bool isRunning() const { return m_running; }
    // Ignored while a run is going on. Work that cannot stop part way (it
    // never asks the callback) is started with canStop false.
    void start(std::function<void(const FileProgress &)> work, std::function<void()> finished,
               bool canStop = true);
    // Whether the run going on stops when asked.
    bool canStop() const { return m_running && m_canStop; }
    void stop();

Q_SIGNALS:
    void progress(int done, int total);
    void runningChanged(bool running);

private:
    struct State {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> stop{false};
    };

    void reportProgress();
    void onFinished();

    std::shared_ptr<State> m_state;
    QFutureWatcher<void> m_watcher;
    QTimer m_poll;
    std::function<void()> m_finished;
    bool m_running = false;
    bool m_canStop = true;
};
