// The tile map: tiles from the disk cache placed by their z/x/y, the pin on its
// position, the grid when no tile is at hand.
#include "gui/MapArea.h"
#include "gui/TileSource.h"

#include <QDir>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tagmoor::gui {
namespace {

// Compares channel by channel and ignores alpha, so a colour passes only if red, green and blue
// are each within the tolerance.
bool near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

class MapAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On Linux, Qt derives its cache location from this variable, so it is set before the tile
        // source is configured or asked for its folder. The fixture's directory is new for each
        // test, so tiles written by one test are not on disk for the next.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        TileSource::shared().configure(QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png"), false);
    }
    // Every tile of zoom z around the position, each in its own colour.
    void cacheTiles(int z, double latitude, double longitude)
    {
        // Standard Web Mercator tile numbering: 2^z tiles along each axis, x counted from 180
        // degrees west and y from the north edge. Sydney at zoom 10 gives x = 942 and y = 614.
        const double n = std::pow(2.0, z);
        const int x = int((longitude + 180.0) / 360.0 * n);
        const double lat = latitude * M_PI / 180.0;
        const int y = int((1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0 * n);
        // Five by five tiles of 256 pixels make 1280 pixels a side, more than the 240 x 140 widget
        // needs wherever the position falls inside the middle tile.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QString folder = TileSource::shared().cacheFolder() + QStringLiteral("/%1/%2").arg(z).arg(x + dx);
                QDir().mkpath(folder);
                QImage tile(256, 256, QImage::Format_RGB32);
                tile.fill(tileColour(x + dx, y + dy));
                tile.save(folder + QStringLiteral("/%1.png").arg(y + dy));
            }
    }
    // Red and blue repeat after four tiles, while green is 200 in each of them. A test can thus
    // recognise a cached tile by green alone, without knowing which one it hit. Tile 942/614
    // becomes (140, 200, 140).
    static QColor tileColour(int x, int y) { return QColor(40 + (x % 4) * 50, 200, 40 + (y % 4) * 50); }

    QTemporaryDir cache;
};

TEST_F(MapAreaTest, TilesFromTheCacheAndThePinOnItsPosition)
{
    MapArea map;
    map.resize(240, 140);
    // Near Sydney, south and east: the zoom follows the longitude span.
    map.setPosition(-33.8688, 151.2093, 0.1255, 0.234);
    // At zoom 10 a degree of longitude is 256 * 1024 / 360, about 728 pixels, so the span of 0.234
    // takes about 170 of the 240 pixels. Zoom 11 would need about 341.
    EXPECT_EQ(map.zoom(), 10);
    // The tiles go to disk before grab() paints the widget, and under the zoom the map has just
    // chosen; at another zoom they would lie in a folder this view does not use.
    cacheTiles(map.zoom(), -33.8688, 151.2093);
    const QImage shot = map.grab().toImage();
    const QPointF tip = map.pointOf(-33.8688, 151.2093);
    EXPECT_NEAR(tip.x(), 120, 1);
    EXPECT_NEAR(tip.y(), 70, 1);
    // The pin's body stands above its tip.
    EXPECT_TRUE(near(shot.pixelColor(int(tip.x()), int(tip.y()) - 6), MapArea::pinColour()));
    // Away from the pin: a cached tile's colour.
    const QColor corner = shot.pixelColor(20, 20);
    EXPECT_EQ(corner.green(), 200) << corner.name().toStdString();
}

TEST_F(MapAreaTest, WithoutTilesTheGridAndThePinStay)
{
    MapArea map;
    map.resize(240, 140);
    map.setPosition(52.26, 4.63, 0.1255, 0.234);
    const QImage shot = map.grab().toImage();
    // The position is the centre of the widget, (120, 70), so this is the same spot six pixels
    // above the tip as in the test with tiles.
    EXPECT_TRUE(near(shot.pixelColor(120, 64), MapArea::pinColour()));
    const QColor ground = shot.pixelColor(30, 30);
    // Either shade passes, so the check does not depend on how the grid falls across this pixel.
    EXPECT_TRUE(near(ground, QColor(38, 52, 60)) || near(ground, QColor(58, 76, 86))) << ground.name().toStdString();
}

TEST_F(MapAreaTest, DraggingPansAndPinsKeepTheirPlaceOnTheGround)
{
    MapArea map;
    map.resize(240, 140);
    map.setRegion(10, 20, 0.1255, 0.234, {{10, 20}, {10.01, 20.02}});
    const QPointF before = map.pointOf(10.01, 20.02);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 70), QPointF(100, 70), Qt::LeftButton, Qt::LeftButton, {});
    // A move event has no causing button; the held one is passed in the buttons state, as Qt does
    // during a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 60), QPointF(130, 60), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&map, &press);
    QCoreApplication::sendEvent(&map, &move);
    const QPointF after = map.pointOf(10.01, 20.02);
    // The pin must follow the pointer: 130 - 100 to the right and 60 - 70, which is upwards. The
    // pin chosen is not the region's centre, so the whole ground has to move and not just the
    // middle.
    EXPECT_NEAR(after.x() - before.x(), 30, 0.5);
    EXPECT_NEAR(after.y() - before.y(), -10, 0.5);
}

} // namespace
} // namespace tagmoor::gui
