/*
 * Checks which demuxer name, if any, demuxerForContent gives for the bytes of a source. Built byte
 * strings run through a table of expected names; then each corpus file that gets a name is probed
 * twice, with and without it, and the two results must agree. The last test probes a file whose
 * name reads like a protocol, from inside a temporary working directory.
 */
#include "platform/media/DemuxerHint.h"
#include "platform/media/FfmpegProbe.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/MemoryByteSource.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace tagmoor::media;

namespace {

// An MPEG-1 layer III frame of 128 kbit/s at 44.1 kHz: 417 bytes.
QByteArray mpegFrames(int count)
{
    // 144 * 128000 / 44100 is 417.96, cut to 417 because the header sets no padding, so in
    // repeated frames each header begins right where the frame before it ends.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    return frame.repeated(count);
}

QByteArray id3Tag(int payload, bool footer = false)
{
    QByteArray tag("ID3\x04\x00", 5);
    tag.append(char(footer ? 0x10 : 0));
    // The size is written as four groups of seven bits, top bit clear: 3000 is 23 * 128 + 56,
    // giving the bytes 0, 0, 23, 56.
    for (int shift : {21, 14, 7, 0})
        tag.append(char((payload >> shift) & 0x7F));
    tag.append(QByteArray(payload, '\0'));
    // The footer repeats the header's flags and size, but the size does not count it: a payload of
    // 100 makes a tag of 10 + 100 + 10 bytes.
    if (footer)
        tag.append(QByteArray("3DI\x04\x00\x10", 6)).append(tag.mid(6, 4));
    return tag;
}

const char *hintFor(const QByteArray &bytes)
{
    // The source is gone when the caller looks at the name, so the returned pointer must not point
    // into it.
    MemoryByteSource source(bytes);
    return demuxerForContent(source);
}

} // namespace

TEST(DemuxerHint, NamesOnlyWhatTheBytesProve)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *demuxer;
    };
    const QByteArray adts("\xFF\xF1\x50\x80\x02\x1F\xFC", 7);
    // Three frames in a row are proof and two are not. An ID3 tag alone names nothing, since ADTS
    // or FLAC may follow it, and a size byte with its top bit set (0x80) spoils the tag even with
    // good frames behind it.
    const Case cases[] = {
        {"flac", QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(40, '\0'), "flac"},
        {"ogg", QByteArray("OggS\0\x02", 6) + QByteArray(40, '\0'), "ogg"},
        {"bare frames", mpegFrames(3), "mp3"},
        {"ID3 then frames", id3Tag(3000) + mpegFrames(3), "mp3"},
        {"ID3 with footer then frames", id3Tag(100, true) + mpegFrames(3), "mp3"},
        {"two frames only", mpegFrames(2), nullptr},
        {"ID3 then ADTS", id3Tag(100) + adts.repeated(20), nullptr},
        {"ID3 then FLAC", id3Tag(100) + QByteArray("fLaC") + QByteArray(40, '\0'), nullptr},
        {"ID3 size not syncsafe", QByteArray("ID3\x03\x00\x00\x00\x00\x80\x00", 10) + mpegFrames(3), nullptr},
        {"RIFF", QByteArray("RIFF\0\0\0\0WAVEfmt ", 16), nullptr},
        {"too short", QByteArray("fLa"), nullptr},
        {"empty", QByteArray(), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const char *hint = hintFor(c.bytes);
        if (c.demuxer)
            EXPECT_STREQ(hint, c.demuxer);
        else
            EXPECT_EQ(hint, nullptr);
    }
}

// Wherever a name is given, libavformat's own probe picks the same demuxer.
TEST(DemuxerHint, AgreesWithTheProbeOnEveryCorpusFile)
{
    REQUIRE_CORPUS();
    int named = 0;
    QDirIterator it(testsupport::corpusDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const auto source = FileByteSource::open(path);
        if (!source)
            continue;
        const char *hint = demuxerForContent(*source);
        if (!hint)
            continue;
        // Counted so that the test cannot pass merely because no file got a name.
        ++named;
        SCOPED_TRACE(path.toStdString());
        const ProbeResult probed = probeWithFfmpeg(path);
        const ProbeResult hinted = probeWithFfmpeg(path, hint);
        EXPECT_EQ(hinted.ok, probed.ok);
        EXPECT_EQ(hinted.error, probed.error);
        if (probed.ok) {
            EXPECT_EQ(probed.formatName, QString::fromLatin1(hint));
        }
        EXPECT_EQ(hinted.duration.value, probed.duration.value);
        EXPECT_EQ(hinted.bitRate, probed.bitRate);
        EXPECT_EQ(hinted.tracks.size(), probed.tracks.size());
        EXPECT_EQ(hinted.tags, probed.tags);
    }
    EXPECT_GE(named, 10);
}

// A name that reads as another protocol ("concat:", "subfile,,…:") is still the
// file of that name: the probe opens nothing else.
TEST(DemuxerHint, ProbeOpensOnlyTheNamedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath("other.mp3");
    {
        // The inner scope closes the file, so its bytes are written out before anything probes it.
        QFile out(other);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mpegFrames(40));
    }
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Probed while only other.mp3 exists: a success here could only come from reading the prefix
    // as a protocol. The relative name needs the working directory set above.
    const ProbeResult missing = probeWithFfmpeg(QStringLiteral("concat:other.mp3"));
    const QString named = QStringLiteral("concat:other.mp3");
    ASSERT_TRUE(QFile::copy(other, named));
    const ProbeResult present = probeWithFfmpeg(named);
    QDir::setCurrent(previous);
    EXPECT_FALSE(missing.ok) << "the concat protocol opened other.mp3";
    EXPECT_TRUE(present.ok) << present.error.toStdString();
}
