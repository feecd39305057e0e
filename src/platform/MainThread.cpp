/*
 * Moves work between threads through Qt's event queue: steps for the main thread are posted to the
 * application object, which lives there, and run in place when no application exists.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace tagmoor {

bool MainThread::isCurrent()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void MainThread::runAndWait(const std::function<void()> &step)
{
    if (isCurrent()) {
        step();
        return;
    }
    // The call blocks until step has run, so capturing it by reference is enough.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&step] { step(); },
                              Qt::BlockingQueuedConnection);
}

void MainThread::post(std::function<void()> step)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        step();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(step), Qt::QueuedConnection);
}

QThread *MainThread::startWorker(std::function<void()> work)
{
    QThread *thread = QThread::create(std::move(work));
    // The thread object belongs to the thread that called startWorker, whose event loop carries
    // out the deletion.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace tagmoor
