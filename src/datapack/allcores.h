#pragma once

#include <QMutex>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Runs items 0 .. total-1 on every core (up to 8 threads). Each thread makes
// its own worker with makeWorker() (a matcher of its own, for one) and calls
// it with the items it takes. progress(done, total) follows each item, one
// call at a time and none after the answer that stopped the run; answering
// false stops it. Answers whether the run was stopped.
template <typename MakeWorker>
bool runOnAllCores(int total, const MakeWorker &makeWorker, const std::function<bool(int, int)> &progress)
{
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int done = 0;
    QMutex progressMutex;
    const auto work = [&] {
        auto worker = makeWorker();
        for (int i = next++; i < total && !stop; i = next++) {
            worker(i);
            if (!progress)
                continue;
            QMutexLocker lock(&progressMutex);
            if (!stop && !progress(++done, total))
                stop = true;
        }
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && int(t) < total; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &thread : pool)
        thread.join();
    return stop;
}
