/*
 * Checks how work is handed to the main thread: a worker blocks in runAndWait until its step has
 * run there, a call made on the main thread runs at once, and post always defers. The main thread
 * has to process events for a worker's steps or posted work to run.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace tagmoor;

TEST(MainThread, WorkerStepsRunOnTheMainThreadAndTheWorkerWaits)
{
    QThread *const main = QCoreApplication::instance()->thread();
    std::vector<int> order; // touched only by the main thread during steps, by the worker otherwise
    // Written on the main thread inside the steps.
    std::atomic<bool> stepsOnMain{true};
    QThread *worker = MainThread::startWorker([&] {
        for (int i = 0; i < 3; ++i) {
            order.push_back(i * 10);
            MainThread::runAndWait([&, i] {
                stepsOnMain = stepsOnMain && QThread::currentThread() == main;
                order.push_back(i * 10 + 1);
            });
            order.push_back(i * 10 + 2); // after the step has run
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // The loop also serves the worker's steps; without it the first runAndWait would wait for
    // good.
    if (!worker->isFinished())
        loop.exec();
    EXPECT_TRUE(stepsOnMain);
    // Round i gives 10i, 10i+1, 10i+2. Had the worker not waited, 12 could come before 11.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10, 11, 12, 20, 21, 22}));
}

TEST(MainThread, RunsDirectlyOnTheMainThread)
{
    bool ran = false;
    MainThread::runAndWait([&] { ran = true; });
    EXPECT_TRUE(ran) << "no event loop needed";
    EXPECT_TRUE(MainThread::isCurrent());

    bool posted = false;
    MainThread::post([&] { posted = true; });
    // Posting from the main thread still queues the work until events are processed.
    EXPECT_FALSE(posted);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted);
}
