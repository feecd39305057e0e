#pragma once
// What the photo benchmarks share: a launched controller over recording
// services, sample copies, and timing of outside tools.

#include "app/AppDelegate.h"
#include "app/RecordingServices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <memory>

namespace photobench {

// Hard links of one sample under numbered names (no disk space, distinct paths).
inline QStringList linkedCopies(const QString &sample, const QString &dir, int count, const QString &extension)
{
    QStringList paths;
    const QString first = dir + QStringLiteral("/IMG_0000.") + extension;
    QFile::copy(sample, first);
    QFile(first).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    paths << first;
    for (int i = 1; i < count; ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.%3").arg(dir).arg(i, 4, 10, QLatin1Char('0')).arg(extension);
        if (::link(first.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0)
            paths << path;
    }
    return paths;
}

// Wall time of one run of a program, in ms; -1 when it failed.
inline double runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

struct Launched {
    explicit Launched(const QString &home, const QString &storage)
        : services(home), app(std::make_unique<tagmoor::AppDelegate>(services.services()))
    {
        app->setStorageOverride(storage);
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
    }
    tagmoor::RecordingServices services;
    std::unique_ptr<tagmoor::AppDelegate> app;
};

} // namespace photobench
