/*
 * Runs a work function on a pool thread and shares only atomic counters and a stop flag with it; a
 * timer turns the counters into signals on the object's own thread, and the watcher's finished
 * signal ends the run.
 */
#include "backgroundfilework.h"

#include <QtConcurrent/QtConcurrentRun>

BackgroundFileWork::BackgroundFileWork(QObject *parent) : QObject(parent)
{
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, &BackgroundFileWork::reportProgress);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &BackgroundFileWork::onFinished);
}

BackgroundFileWork::~BackgroundFileWork()
{
    if (m_running) {
        m_state->stop = true;
        // Disconnecting first keeps onFinished from running for an object being destroyed; the
        // wait then lasts until the work returns.
        m_watcher.disconnect(this);
        m_watcher.waitForFinished();
    }
}

void BackgroundFileWork::start(std::function<void(const FileProgress &)> work, std::function<void()> finished,
                               bool canStop)
{
    if (m_running)
        return;
    m_state = std::make_shared<State>();
    m_finished = std::move(finished);
    m_running = true;
    m_canStop = canStop;
    // The worker gets its own share of the state and never touches this object's members.
    const std::shared_ptr<State> state = m_state;
    m_watcher.setFuture(QtConcurrent::run([state, work = std::move(work)] {
        work([state](int done, int total) {
            state->done = done;
            state->total = total;
            return !state->stop.load();
        });
    }));
    m_poll.start();
    Q_EMIT progress(0, 0);
    Q_EMIT runningChanged(true);
}

void BackgroundFileWork::stop()
{
    if (m_running)
        m_state->stop = true;
}

void BackgroundFileWork::reportProgress()
{
    if (m_running)
        Q_EMIT progress(m_state->done, m_state->total);
}

void BackgroundFileWork::onFinished()
{
    m_poll.stop();
    m_running = false;
    // The handler may start the next run.
    const std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    Q_EMIT runningChanged(false);
    if (finished)
        finished();
}
