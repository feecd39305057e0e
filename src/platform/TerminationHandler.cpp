#include "platform/TerminationHandler.h"

#include "platform/NativePath.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tagmoor {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic_bool g_terminating{false};

struct Hooks {
    std::mutex mutex;
    std::map<int, std::function<void()>> cancels;
    int nextId = 1;
    std::function<QStringList()> temporaries;
};

Hooks &hooks()
{
    static Hooks *instance = new Hooks; // never destroyed: the watcher may outlive main
    return *instance;
}

extern "C" void onTerminationSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

void removeAll(const QStringList &paths)
{
    for (const QString &path : paths)
        ::unlink(encodePath(path).constData());
}

// Runs on its own thread: signal handlers may do almost nothing themselves.
void watch()
{
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) != 1) {
    }
    g_terminating = true;
    std::function<QStringList()> temporaries;
    {
        std::lock_guard lock(hooks().mutex);
        for (auto &[id, cancel] : hooks().cancels)
            cancel();
        temporaries = hooks().temporaries;
    }
    // The runs remove their own files as they stop; whatever is left after a
    // short wait is removed here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (temporaries && !temporaries().isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (temporaries)
        removeAll(temporaries());
    std::signal(number, SIG_DFL);
    ::kill(::getpid(), number);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ::_exit(128 + number);
}

} // namespace

void installTerminationHandler(std::function<QStringList()> liveTemporaries)
{
    {
        std::lock_guard lock(hooks().mutex);
        hooks().temporaries = std::move(liveTemporaries);
        if (g_pipe[0] >= 0)
            return;
        if (::pipe2(g_pipe, O_CLOEXEC) != 0)
            return;
    }
    std::thread(watch).detach();
    // Cancelled work lets main() return early: the program must still end by
    // the signal (not with the code of a command that seems to have worked).
    std::atexit([] {
        for (int waited = 0; g_terminating && waited < 200; ++waited) // 10 s at most
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction previous {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

CancelOnTermination::CancelOnTermination(std::function<void()> cancel)
{
    std::lock_guard lock(hooks().mutex);
    m_id = hooks().nextId++;
    hooks().cancels.emplace(m_id, std::move(cancel));
}

CancelOnTermination::~CancelOnTermination()
{
    std::lock_guard lock(hooks().mutex);
    hooks().cancels.erase(m_id);
}

} // namespace tagmoor
