#pragma once
// Whole-process measurements for the benchmarks that compare with other tools:
// wall time and peak memory of a child process, fixtures made with ffmpeg.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchsupport {

struct Measured {
    double seconds = -1;     // negative: the program could not run or failed
    long peakKb = 0;         // maximum resident set size
    double cpuSeconds = 0;   // user and system time of all its threads
};

inline bool installed(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Runs argv (no shell) with its output discarded and waits for it.
inline Measured measure(const QStringList &argv)
{
    std::vector<QByteArray> bytes;
    for (const QString &a : argv)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        _exit(127);
    }
    Measured m;
    if (pid < 0)
        return m;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return m;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        m.seconds = seconds;
    m.peakKb = usage.ru_maxrss;
    m.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return m;
}

// The run of median time over runs (runs ≥ 1).
inline Measured medianOf(int runs, const QStringList &argv)
{
    std::vector<Measured> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(measure(argv));
    std::sort(all.begin(), all.end(), [](const Measured &a, const Measured &b) { return a.seconds < b.seconds; });
    return all[all.size() / 2];
}

inline bool ffmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// "0.42 × peer" (lower is better), or why there is no ratio.
inline QString ratio(const Measured &ours, const Measured &peer, const QString &peerName)
{
    if (ours.seconds <= 0)
        return QStringLiteral("ours failed");
    if (peer.seconds <= 0)
        return QStringLiteral("%1 failed or is not installed").arg(peerName);
    return QStringLiteral("%1 × %2").arg(ours.seconds / peer.seconds, 0, 'f', 2).arg(peerName);
}

} // namespace benchsupport
