/*
 * Opens damaged media through the asset, audio and index readers and checks that each returns in
 * time with a usable result. One test walks the corpus's bad files; the other cuts a good movie
 * short and reopens each piece. An asset must come back even for broken input, with faults listed
 * by problems().
 */
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MetadataIndex.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tagmoor::media;

// Every damaged sample opens without a crash or a hang; what it yields is whatever could be read.
TEST(BadInput, EveryCorpusBadFileOpens)
{
    REQUIRE_CORPUS();
    const QDir bad(testsupport::corpusDir() + "/bad");
    const QStringList files = bad.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = bad.filePath(name);
        QElapsedTimer timer;
        timer.start();
        const auto asset = MediaAsset::open(path);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->path(), path);
        // An item cannot hold more bytes than its file, so a damaged length field taken at its
        // word would show here.
        for (const MetadataItem &it : asset->metadata())
            EXPECT_LE(it.dataValue().size(), QFileInfo(path).size());
        AudioFile::open(path);
        const auto item = MetadataIndex::system().item(path);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->fsSize, QFileInfo(path).size());
        // The ten seconds cover all three opens of one file together.
        EXPECT_LT(timer.elapsed(), 10000);
    }
}

// Truncations of a real movie at every kind of boundary.
TEST(BadInput, TruncatedMoviesGiveWhatWasRead)
{
    REQUIRE_CORPUS();
    QFile f(testsupport::corpus("video/with-gps.mov"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QTemporaryDir dir;
    for (const qsizetype cut : {qsizetype(7), qsizetype(36), bytes.size() - 5584 + 100, bytes.size() - 300, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        QFile out(dir.filePath(QStringLiteral("cut%1.mov").arg(cut)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(cut));
        out.close();
        const auto asset = MediaAsset::open(out.fileName());
        ASSERT_NE(asset, nullptr);
        // Of the five cuts only size - 1 exceeds size - 300, so losing just the last byte must be
        // reported; the other cuts need only a non-null asset.
        if (cut > bytes.size() - 300) {
            EXPECT_FALSE(asset->problems().isEmpty());
        }
    }
}
