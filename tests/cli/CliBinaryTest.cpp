// The built tagmoor-cli program, with its own home, config and state folders.
#include "support/CliRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::runCli;

TEST(CliBinary, SettingsStoresInTheUserConfigFolder)
{
    QTemporaryDir home;
    CliRun r = runCli(home, {"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.outText().startsWith(QStringLiteral("tagmoor-cli ")));

    r = runCli(home, {"settings", "--set", "fontName=DejaVu Sans"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("fontName: DejaVu Sans\n")));
    EXPECT_TRUE(r.outText().contains(QStringLiteral("fontsize: (not set)\n")));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/Movies/com.Brisvane.tagmoor")).isDir());

    QFile conf(home.path() + QStringLiteral("/config/tagmoor/tagmoor.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("fontName=DejaVu Sans")));
    EXPECT_TRUE(text.contains(QStringLiteral("Postion=lower left corner")));
    EXPECT_FALSE(text.contains(QStringLiteral("fontsize")));

    r = runCli(home, {"settings"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.outText().contains(QStringLiteral("fontName: DejaVu Sans\n"))) << "read back by the next run";

    r = runCli(home, {"nonsense"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("unknown command")));
}
