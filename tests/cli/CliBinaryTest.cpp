// The built tagmoor-cli program, with its own home, config and state folders.
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::runCli;

// Starts the program several times over one temporary home and follows a preference from the
// command line into the configuration file and back out in a later run. The first settings call
// also creates the default storage folder and stores the defaults. A preference without a default
// is printed as not set and stays out of the file. An unknown command ends with code 1.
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

// Checks update answers read from local files, then the ways in which a check can fail. A usable
// answer gives code 0 and a JSON object. A check that was tried and failed gives 2 with a reason,
// and a command line that makes no sense gives 1.
TEST(CliBinary, UpdateCheckReadsAnAnswerAndSaysWhenItCannot)
{
    QTemporaryDir home;
    // The file object is destroyed when the lambda returns, which flushes and closes it, so the
    // program started afterwards reads the complete content.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The key is spelled "lastestVersion" in the answer, and that spelling is what gets read; the
    // JSON output says "latestVersion". 99.1 has to stay above the built version for
    // updateAvailable to be true.
    const QString newer = write(QStringLiteral("newer.plist"),
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                "<key>lastestVersion</key><string>99.1</string>"
                                "<key>WhatsNew</key><string>*Fix A*Fix B</string></dict></plist>");
    CliRun r = runCli(home, {"--json", "update", "check", "--plist", newer});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(object.value(QStringLiteral("latestVersion")).toString(), QStringLiteral("99.1"));
    EXPECT_EQ(object.value(QStringLiteral("currentVersion")).toString(), QStringLiteral(TAGMOOR_VERSION));
    EXPECT_TRUE(object.value(QStringLiteral("updateAvailable")).toBool());
    // Each asterisk starts a new line, the first one included, so "*Fix A*Fix B" begins with a
    // line break.
    EXPECT_EQ(object.value(QStringLiteral("releaseNotes")).toString(), QStringLiteral("\nFix A\nFix B"));

    // A broken answer, a refused address and an unreachable server exit 2 with the reason.
    const QString broken = write(QStringLiteral("broken.plist"), "<html>oops</html>");
    // The three failures happen at different stages but must look the same to a script: code 2 and
    // the same opening words. The trace names the arguments, as the checks are shared.
    for (const QStringList &arguments : {QStringList{"update", "check", "--plist", broken},
                                         QStringList{"update", "check", "--url", "http://example.com/v.plist"},
                                         QStringList{"update", "check", "--url", "http://127.0.0.1:9/v.plist"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        r = runCli(home, arguments);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("could not check"))) << r.err.toStdString();
    }
    // A missing sub-command and two sources at once are usage errors, found before any check is
    // tried. That is why the second gives 1 although its plist is the broken one from above.
    EXPECT_EQ(runCli(home, {"update"}).code, 1);
    EXPECT_EQ(runCli(home, {"update", "check", "--url", "https://a/", "--plist", broken}).code, 1);
}
