// Name-cell pictures: artwork scaled down, a video frame turned upright, the
// fallback for other files; made off the caller's thread.
#include "LibraryTestHelpers.h"

#include "library/ThumbnailCache.h"
#include "library/VideoFrameGrabber.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;

namespace {

// Returns the finished picture for a record. The first request may come back null while the work
// runs on another thread; the helper then waits and asks again. A null result after that means
// that no picture arrived in time.
QImage waitForThumbnail(ThumbnailCache &cache, const IKImageItemPtr &record)
{
    // The spy has to exist before the request, or a signal sent early would be missed and the wait
    // below would run its full five seconds.
    QSignalSpy ready(&cache, &ThumbnailCache::ready);
    QImage image = cache.thumbnail(record);
    if (!image.isNull())
        return image;
    cache.waitForDone();
    if (ready.isEmpty())
        ready.wait(5000);
    return cache.thumbnail(record);
}

TEST(Thumbnails, ArtworkThenAChangedArtwork)
{
    ThumbnailCache cache(32);
    auto r = librarytest::record("song.mp3");
    QImage art(200, 100, QImage::Format_RGB32);
    art.fill(Qt::green);
    r->setFileImage(art);
    // The longer side is fitted to 32 and the ratio kept: 200 × 100 becomes 32 × 16.
    EXPECT_EQ(waitForThumbnail(cache, r).size(), QSize(32, 16));
    QImage other(50, 100, QImage::Format_RGB32);
    other.fill(Qt::blue);
    r->setFileImage(other);
    // A stale entry would still measure 32 × 16, so the swapped sides prove that new artwork
    // replaces the cached picture.
    EXPECT_EQ(waitForThumbnail(cache, r).size(), QSize(16, 32));
}

TEST(Thumbnails, VideoFrameIsTurnedUpright)
{
    REQUIRE_CORPUS();
    // 568 × 320 stored, recorded with a quarter turn.
    const QImage frame = grabVideoFrame(testsupport::corpus("video/with-gps.mov"), 64);
    ASSERT_FALSE(frame.isNull());
    EXPECT_GT(frame.height(), frame.width());
    // The limit applies to the longer side after turning, which is now the height.
    EXPECT_LE(frame.height(), 64);
    EXPECT_TRUE(grabVideoFrame(testsupport::corpus("audio/MP3.mp3"), 64).isNull());
    EXPECT_TRUE(grabVideoFrame(QStringLiteral("/no/such.mov"), 64).isNull());
}

TEST(Thumbnails, FallbackForFilesWithoutPicture)
{
    ThumbnailCache cache(32);
    QStringList asked;
    cache.setFallback([&](const QString &path) {
        asked << path;
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        return icon;
    });
    auto r = librarytest::record("song.mp3");
    EXPECT_EQ(waitForThumbnail(cache, r).size(), QSize(32, 32));
    EXPECT_EQ(asked, QStringList{r->filePath()});
    waitForThumbnail(cache, r);
    EXPECT_EQ(asked.size(), 1);  // made once
}

} // namespace
