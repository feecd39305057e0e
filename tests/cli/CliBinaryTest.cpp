// The built tagmoor-cli program, with its own home, config and state folders.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

CliRun runCli(const QTemporaryDir &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAGMOOR_BUILD_DIR "/src/cli/tagmoor-cli"), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(CliBinary, SettingsStoresInTheUserConfigFolder)
{
    QTemporaryDir home;
    CliRun r = runCli(home, {"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("tagmoor-cli ")));

    r = runCli(home, {"settings", "--set", "fontName=DejaVu Sans"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("fontName: DejaVu Sans\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("fontsize: (not set)\n")));
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/Movies/com.Brisvane.tagmoor")).isDir());

    QFile conf(home.path() + QStringLiteral("/config/tagmoor/tagmoor.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(conf.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("fontName=DejaVu Sans")));
    EXPECT_TRUE(text.contains(QStringLiteral("Postion=lower left corner")));
    EXPECT_FALSE(text.contains(QStringLiteral("fontsize")));

    r = runCli(home, {"settings"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("fontName: DejaVu Sans\n"))) << "read back by the next run";

    r = runCli(home, {"nonsense"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("unknown command")));
}
