#pragma once
// A launched controller over recording services with a home folder of its
// own, a tiny generated clip in home/in and the storage folder home/out.

#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "support/TestSupport.h"
#include "videotools/VideoToolRun.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tagmoor {

class CommandFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(in());
        clip = testsupport::makeClip(in() + QStringLiteral("/clip.mov"),
                                     {1.0, 160, 120, 10, true, QStringLiteral("libx264"), QStringLiteral("aac"), {}});
        ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    }

    QString in() const { return home.path() + QStringLiteral("/in"); }
    QString storage() const { return home.path() + QStringLiteral("/out"); }

    // A launched controller with the storage folder below home.
    std::unique_ptr<AppDelegate> launch()
    {
        auto app = std::make_unique<AppDelegate>(services.services());
        app->setStorageOverride(storage());
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
        return app;
    }

    // Imports the paths; every row of the media table.
    static QList<int> importAll(AppDelegate &app, const QStringList &paths)
    {
        app.importMediaItemsThreader(paths);
        app.media().waitForImports();
        QList<int> rows;
        for (int row = 0; row < app.media().model().rowCount(); ++row)
            rows << row;
        return rows;
    }

    // The media table's row of the record of path (-1 when it is not listed).
    static int rowOf(AppDelegate &app, const QString &path)
    {
        const auto &list = app.media().model().mediaList();
        for (int row = 0; row < int(list.size()); ++row)
            if (list[size_t(row)]->filePath() == path)
                return row;
        return -1;
    }
    // The titles of the alerts shown so far, in order.
    QStringList askedTitles() const
    {
        QStringList titles;
        for (const AlertRequest &alert : services.alerts.alerts())
            titles << alert.title;
        return titles;
    }

    // Serves the event loop until run has finished; false after the timeout.
    static bool waitForRun(videotools::VideoToolRun &run, int timeoutMs = 60000)
    {
        bool finished = false;
        QEventLoop loop;
        QObject::connect(&run, &videotools::VideoToolRun::finished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        return finished;
    }

    QTemporaryDir home;
    RecordingServices services{home.path()};
    QString clip;
};

} // namespace tagmoor
