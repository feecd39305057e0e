// A video player shows the file's first picture, fitted on black, until it plays.
#ifdef TAGMOOR_TEST_GUI
#include "support/TestSupport.h"

#include "gui/MediaPlayerView.h"
#include "gui/VideoPoster.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// Call it after showFile: it returns at once when nothing is being decoded.
void waitForPicture(const gui::VideoPoster &poster)
{
    QElapsedTimer timer;
    timer.start();
    while (poster.isDecoding() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A fatal assertion leaves only this helper, so after a timeout the calling test still goes on
    // to its own checks.
    ASSERT_FALSE(poster.isDecoding());
}

} // namespace

TEST(MediaPlayerView, VideoPanesShowTheFirstPictureUntilPlayback)
{
    REQUIRE_CORPUS();
    gui::MediaPlayerView video(true);
    ASSERT_NE(video.poster(), nullptr);
    video.showFile(testsupport::corpusDir() + "/video/sample_640x360.mov");
    waitForPicture(*video.poster());
    const QImage picture = video.poster()->picture();
    ASSERT_FALSE(picture.isNull());
    // Compares the ratios without division, so a scaled picture passes too: 320x180 gives 115200
    // on both sides.
    EXPECT_EQ(picture.width() * 360, picture.height() * 640); // the video's shape
    EXPECT_TRUE(video.poster()->isVisibleTo(&video));

    // The square is taller than the picture's shape: at 400 wide, 640x360 becomes 225 high, which
    // leaves bars above and below. Row 2 lies in the upper bar, the middle in the picture.
    video.resize(400, 400);
    const QImage shown = video.poster()->grab().toImage();
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixelColor(middle.x(), 2), QColor(Qt::black)) << "letterboxed";
    EXPECT_NE(shown.pixelColor(middle), QColor(Qt::black));

    // A file without a picture, then none: plain black.
    video.showFile(testsupport::corpusDir() + "/video/Matroska.mkv");
    waitForPicture(*video.poster());
    EXPECT_TRUE(video.poster()->picture().isNull());
    video.showFile(QString());
    // No wait here: an empty path must end decoding and clear the picture within the call.
    EXPECT_FALSE(video.poster()->isDecoding());
    EXPECT_TRUE(video.poster()->picture().isNull());

    // A file replaced before its picture arrived never shows it.
    video.showFile(testsupport::corpusDir() + "/video/with-gps.mov");
    video.showFile(QString());
    QElapsedTimer settle;
    settle.start();
    // Nothing signals that a picture will not come, so events are served for a fixed half second
    // to let a late one show up.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(video.poster()->picture().isNull());

    gui::MediaPlayerView audio(false);
    // Without video there is no poster at all, so callers must expect null.
    EXPECT_EQ(audio.poster(), nullptr);
}
#endif
