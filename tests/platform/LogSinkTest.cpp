/*
 * Sends log lines through Qt's categories and reads back the file that the installed sink wrote.
 * The sink serves the whole process, so the test removes it before reading and checks that later
 * lines stay out. A second test covers the default path, taken from XDG_STATE_HOME.
 */
#include "platform/Log.h"
#include "platform/LogSink.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagmoor;

TEST(LogSink, CategoryLinesReachTheLogFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state/tagmoor/tagmoor.log"));
    // The info line below must reach the file although QtWarningMsg is passed here.
    installLogSink({file, false, QtWarningMsg});
    qCWarning(lcMedia) << "cannot read" << QStringLiteral("/x/clip.mov");
    qCInfo(lcExport, "export done");
    removeLogSink();
    qCWarning(lcMedia) << "after removal";

    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("tagmoor.media warning: cannot read \"/x/clip.mov\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("tagmoor.export info: export done"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("after removal")));
}

TEST(LogSink, DefaultFileLiesInTheStateFolder)
{
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/state-x");
    EXPECT_EQ(defaultLogFilePath(), QStringLiteral("/tmp/state-x/tagmoor/tagmoor.log"));
    // A relative XDG_STATE_HOME is ignored, and the path falls back to .local/state.
    qputenv("XDG_STATE_HOME", "relative");
    EXPECT_TRUE(defaultLogFilePath().endsWith(QStringLiteral("/.local/state/tagmoor/tagmoor.log")));
    qputenv("XDG_STATE_HOME", old);
}
