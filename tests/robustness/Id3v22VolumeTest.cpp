// An MP3 whose tag is ID3v2.2 gets an ID3v2.3 tag on save: its relative
// volume adjustment (RVA) goes over as RVAD with the same adjustments.
#include "support/CliRunner.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray v22Frame(const char *id, const QByteArray &payload)
{
    const auto size = quint32(payload.size());
    return QByteArray(id, 3) + char(size >> 16) + char(size >> 8) + char(size) + payload;
}

// An ID3v2.2 tag (title and a volume adjustment of both channels) before an untagged tone.
QString makeV22Mp3(const QString &path)
{
    const QString tone = path + QStringLiteral(".tone.mp3");
    if (testsupport::makeTone(tone, 0.5, {QStringLiteral("-id3v2_version"), QStringLiteral("0"),
                                          QStringLiteral("-write_id3v1"), QStringLiteral("0")})
            .isEmpty())
        return {};
    // RVA: increment flags (both), 16 bits, right and left change, right and left peak.
    const QByteArray frames = v22Frame("TT2", QByteArray("\0Old title", 10))
                              + v22Frame("RVA", QByteArray("\x03\x10\x2e\x2e\x2e\x2e\x00\x00\x00\x00", 10));
    const auto size = quint32(frames.size());
    const QByteArray header = QByteArray("ID3\x02\x00\x00", 6) + char((size >> 21) & 0x7f) + char((size >> 14) & 0x7f)
                              + char((size >> 7) & 0x7f) + char(size & 0x7f);
    const QByteArray audio = testsupport::fileBytes(tone);
    QFile::remove(tone);
    return !audio.isEmpty() && testsupport::writeBytes(path, header + frames + audio) ? path : QString();
}

// mutagen's view of the tag as stored (no translation to 2.4): "version|RVAD adjustments|title".
QString rvadOf(const QString &path)
{
    static const QString script = QStringLiteral(
        "import sys\n"
        "from mutagen.id3 import ID3\n"
        "t = ID3(sys.argv[1], translate=False)\n"
        "print('%d|%s|%s' % (t.version[1], [f.adjustments for f in t.getall('RVAD')], t.getall('TIT2')[0]))\n");
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    const testsupport::ProcessResult r = testsupport::run(python, {QStringLiteral("-c"), script, path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out).trimmed();
}

TEST(Id3v22Volume, RvaBecomesRvadOnSave)
{
    QTemporaryDir home;
    QTemporaryDir dir;
    const QString storage = dir.filePath(QStringLiteral("storage"));
    ASSERT_TRUE(QDir().mkpath(storage));
    const QString source = makeV22Mp3(dir.filePath(QStringLiteral("old.mp3")));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_EQ(rvadOf(source), QStringLiteral("2|[[11822, 11822, 0, 0]]|Old title"));
    const QString hash = testsupport::sha256(source);
    const testsupport::CliRun run = testsupport::runCli(
        home, {QStringLiteral("--storage"), storage, QStringLiteral("save"), QStringLiteral("--set"),
               QStringLiteral("title=New title"), source});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(rvadOf(storage + QStringLiteral("/old.mp3")), QStringLiteral("3|[[11822, 11822, 0, 0]]|New title"));
    EXPECT_EQ(testsupport::sha256(source), hash);
}

} // namespace
