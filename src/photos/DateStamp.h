#pragma once
// The date stamp: a photo's capture date drawn into a corner of its picture, in
// the preferences' font, size, colour, corner and date order.
//
// Geometry follows the stamp's rules in points of a photo 1000 points wide; a
// photo of another width scales points, margins and text alike, so a stamp
// reads the same on a 640-pixel and a 6000-pixel photo. Photos are decoded
// upright (their orientation applied), so the corner is the corner as seen.

#include "platform/image/PropertyValue.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace tagmoor::photos {

enum class StampCorner { UpperLeft, UpperRight, LowerLeft, LowerRight, Other };
enum class StampOrder { MonthDayYear, DayMonthYear, YearMonthDay, Other };

struct StampSettings {
    QString fontName = QStringLiteral("DejaVu Sans");
    int fontSize = 14; // points at the 1000-point reference width
    QColor colour = Qt::white;
    StampCorner corner = StampCorner::LowerLeft;
    StampOrder order = StampOrder::MonthDayYear;
};

// "Lower left corner" (any case) and the like; Other for anything else.
StampCorner stampCornerNamed(const QString &title);
// "MM/DD/YYYY HH:MM" and the like; Other for anything else.
StampOrder stampOrderNamed(const QString &title);
// A stored font text: "Name 14" or a bare name (then size 14).
std::pair<QString, int> fontNameAndSize(const QString &name, int size);

// The date a photo shows: DateTimeOriginal when DateTimeDigitized exists too, else
// the file's creation date (local "yyyy-MM-dd HH:mm:ss"); properties null: no image source.
QString stampDateText(const image::PropertyDictionary *properties, const QDateTime &creation);
// The date text in the chosen order ("2016:05:04 10:20:30" -> "05/04/2016 10:20:30").
QString orderedDateText(const QString &text, StampOrder order);
// The text rectangle in the rules' coordinates (origin lower left, y up), for a photo
// W x H and a text tw x th.
QRectF stampRectangle(StampCorner corner, double W, double H, double tw, double th);

struct StampResult {
    QImage image;         // the stamped picture (null when the photo could not be loaded)
    QString text;         // the text drawn
    QRect rectangle;      // where, in pixels from the top left
    std::optional<QDateTime> date; // the moment the text shows, when it parses
    QString error;
};

// Loads, orients and stamps the photo at path.
StampResult stampPhoto(const QString &path, const StampSettings &settings, const QDateTime &creation);

// The family a font name resolves to here: the name when installed, else DejaVu Sans
// (logged).
QString installedFamily(const QString &name);

} // namespace tagmoor::photos
