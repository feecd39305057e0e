/*
 * Checks a TagLib stream laid over a byte source, first alone on a patterned buffer in memory,
 * then underneath the tag reader on real audio files. The first test is one running sequence on a
 * single stream, so several expected positions depend on the steps before them. The second reads
 * each file twice, by path alone and through an open source, and compares the two results.
 */
#include "platform/media/ByteSourceStream.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/TagLibAssetReader.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace tagmoor::media;

namespace {
// Copies by explicit length, so zero bytes inside a block don't cut the comparison short.
QByteArray text(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), int(v.size()));
}
} // namespace

// Positions and reads behave as TagLib's file stream: short reads at the end,
// seeks past the end allowed and before the start refused, reads across and
// beyond the cache windows.
TEST(ByteSourceStream, ReadsAndSeeksLikeAFile)
{
    QByteArray bytes(200 * 1024, '\0');
    // The period of 26 does not divide 65536 (remainder 16), so bytes fetched 64 KiB off show up
    // as different letters.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char('a' + i % 26);
    MemoryByteSource source(bytes);
    ByteSourceStream stream(source, "x.mp3");
    EXPECT_STREQ(stream.name(), "x.mp3");
    EXPECT_TRUE(stream.readOnly());
    EXPECT_EQ(stream.length(), long(bytes.size()));

    EXPECT_EQ(text(stream.readBlock(10)), bytes.left(10));
    EXPECT_EQ(stream.tell(), 10);
    stream.seek(65530);  // across the end of the first window
    EXPECT_EQ(text(stream.readBlock(20)), bytes.mid(65530, 20));
    // Lands at 204800 - 128 = 204672, so the request for 1000 bytes can return just the last 128.
    stream.seek(-128, TagLib::IOStream::End);
    EXPECT_EQ(text(stream.readBlock(1000)), bytes.right(128));
    EXPECT_EQ(stream.tell(), long(bytes.size()));
    EXPECT_TRUE(stream.readBlock(4).isEmpty());
    stream.seek(5, TagLib::IOStream::Beginning);
    stream.seek(3, TagLib::IOStream::Current);
    // 5 + 3 puts the read at 8, and its two bytes leave the position at 10, which the refused seek
    // below must preserve.
    EXPECT_EQ(text(stream.readBlock(2)), bytes.mid(8, 2));
    stream.seek(-100, TagLib::IOStream::Beginning);
    EXPECT_EQ(stream.tell(), 10) << "a seek before the start leaves the position";
    stream.seek(10, TagLib::IOStream::End);
    EXPECT_EQ(stream.tell(), long(bytes.size()) + 10);
    EXPECT_TRUE(stream.readBlock(4).isEmpty());
    stream.seek(1000);
    EXPECT_EQ(text(stream.readBlock(150 * 1024)), bytes.mid(1000, 150 * 1024)) << "larger than a window";
    stream.seek(0);
    EXPECT_EQ(text(stream.readBlock(5)), bytes.left(5)) << "the head window again after two others";
}

// TagLib reading through the stream finds what it finds through its own file stream.
TEST(ByteSourceStream, TagsOfEveryCorpusAudioFileAsThroughTheFile)
{
    REQUIRE_CORPUS();
    int read = 0;
    QDirIterator it(testsupport::corpusDir() + "/audio", QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const auto source = FileByteSource::open(path);
        ASSERT_TRUE(source);
        const TagReadResult direct = readAudioTags(path);
        const TagReadResult streamed = readAudioTags(path, source.get());
        EXPECT_EQ(streamed.recognised, direct.recognised);
        EXPECT_EQ(streamed.family, direct.family);
        EXPECT_EQ(streamed.duration.value, direct.duration.value);
        EXPECT_EQ(streamed.audioTrack.has_value(), direct.audioTrack.has_value());
        // The expectation above does not stop the test on a mismatch, so both optionals are
        // checked before being dereferenced.
        if (streamed.audioTrack && direct.audioTrack)
            EXPECT_EQ(streamed.audioTrack->estimatedDataRate, direct.audioTrack->estimatedDataRate);
        // Must be an ASSERT: the loop indexes both lists by the size of the direct one.
        ASSERT_EQ(streamed.items.size(), direct.items.size());
        for (qsizetype i = 0; i < direct.items.size(); ++i) {
            EXPECT_EQ(streamed.items[i].identifier(), direct.items[i].identifier());
            EXPECT_EQ(streamed.items[i].value, direct.items[i].value);
            EXPECT_EQ(streamed.items[i].description, direct.items[i].description);
        }
        read += direct.recognised;
    }
    // Two unrecognised results also compare equal, so this floor keeps the test from passing on an
    // empty or unreadable corpus.
    EXPECT_GE(read, 30);
}
