// tagmoor-cli xmp-import: one line per sidecar and a summary; the dry run
// changes nothing; replacing videos needs --yes; a failed video exits 4.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::CliRun;
using testsupport::runCli;

namespace {

// An unreadable file gives an empty array, which can't be mistaken for a real SHA-1, since that is
// 20 bytes long.
QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

// One folder holds three sidecars: beach has a readable video, broken has an unreadable one and
// lonely has none. The three runs share that folder and must stay in this order, because the last
// one rewrites beach.mov and the earlier two are checked against the digest taken before them.
TEST(XmpImportCommand, DryRunThenImportWithSummary)
{
    REQUIRE_CORPUS();
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("clips"));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), folder + "/beach.mov"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/bridge.xmp")), folder + "/beach.xmp"));
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/XMP2.xmp")), folder + "/lonely.xmp"));
    // A video the export cannot read.
    QFile broken(folder + "/broken.mov");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(2048, '\x01'));
    // Closing flushes the 2048 bytes to disk before the command opens the file.
    broken.close();
    ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("xmp/digikam_aurora.jpg.xmp")), folder + "/broken.xmp"));
    const QByteArray before = digest(folder + "/beach.mov");

    CliRun r = runCli(home, {"xmp-import", "--dry-run", folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.outText().contains(folder + "/beach.xmp -> " + folder
                                     + "/beach.mov: lat=-27.340438, lon=31.892548, alt=13300.00, "
                                       "date=2026-03-22T16:32:42 (would write)\n"))
        << r.outText().toStdString();
    EXPECT_TRUE(r.outText().contains(QStringLiteral("lonely.xmp -> (no video)")));
    // The broken pair adds nothing to the failed count here: its video is found, and the failure
    // shows up only when a real import writes to it.
    EXPECT_TRUE(r.outText().endsWith(QStringLiteral("0 written, 1 skipped, 0 failed\n")));
    EXPECT_EQ(digest(folder + "/beach.mov"), before);

    EXPECT_EQ(runCli(home, {"xmp-import", folder}).code, 1) << "replacing needs --yes";
    EXPECT_EQ(digest(folder + "/beach.mov"), before);

    r = runCli(home, {"--json", "xmp-import", "--yes", folder});
    // A single failed video sets the exit code to 4, even though beach.mov is written in the same
    // run.
    EXPECT_EQ(r.code, 4) << r.err.toStdString();
    const QJsonArray entries = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(entries.size(), 3) << r.outText().toStdString();
    // Entries are looked up by sidecar file name, so the test does not depend on the order in
    // which the command reports them.
    QHash<QString, QJsonObject> byName;
    for (const QJsonValue &entry : entries)
        byName.insert(QFileInfo(entry.toObject().value("sidecar").toString()).fileName(), entry.toObject());
    EXPECT_EQ(byName["beach.xmp"].value("outcome").toString(), QStringLiteral("written"));
    EXPECT_NEAR(byName["beach.xmp"].value("latitude").toDouble(), -27.3404383, 1e-6);
    EXPECT_EQ(byName["broken.xmp"].value("outcome").toString(), QStringLiteral("failed"));
    EXPECT_FALSE(byName["broken.xmp"].value("reason").toString().isEmpty());
    EXPECT_EQ(byName["lonely.xmp"].value("outcome").toString(), QStringLiteral("skipped"));
    EXPECT_NE(digest(folder + "/beach.mov"), before);
    // With -n exiftool prints plain signed numbers, so a southern latitude starts with a minus
    // sign instead of ending in a compass letter.
    const QJsonObject tool = testsupport::exiftool(folder + "/beach.mov", {QStringLiteral("-n")});
    EXPECT_TRUE(tool.value(QStringLiteral("Composite:GPSPosition")).toString().startsWith(QStringLiteral("-27.34")));
}

} // namespace
