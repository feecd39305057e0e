#pragma once
// SIGTERM, SIGINT and SIGHUP end the program cleanly: the running work is
// asked to stop (cancel hooks), the temporary files it leaves are removed,
// and the process then ends by the same signal.

#include <QStringList>

#include <functional>

namespace tagmoor {

// Installs the handlers once; liveTemporaries lists the files to remove.
void installTerminationHandler(std::function<QStringList()> liveTemporaries);

// A cancel hook for as long as the object lives (a run that can stop early).
class CancelOnTermination
{
public:
    explicit CancelOnTermination(std::function<void()> cancel);
    ~CancelOnTermination();
    CancelOnTermination(const CancelOnTermination &) = delete;
    CancelOnTermination &operator=(const CancelOnTermination &) = delete;

private:
    int m_id;
};

} // namespace tagmoor
