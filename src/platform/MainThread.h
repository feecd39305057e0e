#pragma once
// Hand-off from background workers to the main thread, and the workers
// themselves: one new thread per run that ends when its work returns.

#include <functional>

class QThread;

namespace tagmoor {

class MainThread
{
public:
    // True on the thread of the application object (or when there is none).
    static bool isCurrent();
    // Runs step on the main thread and waits for it to return. Runs it
    // directly when already there. The main thread must be running its event
    // loop; it must not be waiting for this worker meanwhile.
    static void runAndWait(const std::function<void()> &step);
    // Queues step to run on the main thread and returns at once.
    static void post(std::function<void()> step);
    // Starts work on a new thread that deletes itself when the work returns.
    // The returned thread may be watched (finished signal) until then.
    static QThread *startWorker(std::function<void()> work);
};

} // namespace tagmoor
