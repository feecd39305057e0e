/*
 * Draws a photo's date into one of its corners and returns the stamped copy as an image; the
 * photo's file is only read. stampPhoto runs the chain: load the picture upright, choose the date
 * text, reorder it, measure it in the font, place the box and paint. Sizes and margins are worked
 * out as if the photo were 1000 units wide, so the stamp takes about the same share of the width
 * at any resolution. The lookups for titles and font names give the values such a chain works
 * with.
 */
#include "photos/DateStamp.h"

#include "model/DateText.h"
#include "photos/PhotoReading.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace tagmoor::photos {

using namespace image;

namespace {

// The photo's width divided by this is the number of pixels to a unit: 4 for a photo 4000 pixels
// wide.
constexpr double kReferenceWidth = 1000.0;

// Qt's reader is tried first and applies the orientation itself. If it gives no picture, the whole
// file goes to decodeImage, and the orientation is then applied by hand. The error is written only
// on failure, which the caller sees by the null image.
QImage loadUpright(const QString &path, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    const QByteArray bytes = file.readAll();
    const auto source = ImageSource::createWithData(bytes);
    if (!source) {
        *error = QStringLiteral("not a picture");
        return {};
    }
    DecodedImage decoded = decodeImage(bytes, source->type());
    if (decoded.image.isNull()) {
        *error = decoded.error;
        return {};
    }
    // Decoders give the stored pixels: turn them as the orientation says.
    const auto orientation = find(source->copyPropertiesAtIndex(0), kCGImagePropertyOrientation);
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
    // A missing or unusable orientation counts as 1, which is upright, and values outside 2 to 8
    // turn nothing.
    switch (orientation ? orientation->toInteger().value_or(1) : 1) {
    case 2: turn = QImageIOHandler::TransformationMirror; break;
    case 3: turn = QImageIOHandler::TransformationRotate180; break;
    case 4: turn = QImageIOHandler::TransformationFlip; break;
    case 5: turn = QImageIOHandler::TransformationFlipAndRotate90; break;
    case 6: turn = QImageIOHandler::TransformationRotate90; break;
    case 7: turn = QImageIOHandler::TransformationMirrorAndRotate90; break;
    case 8: turn = QImageIOHandler::TransformationRotate270; break;
    default: break;
    }
    QImage upright = decoded.image;
    // Qt composes its transformations from three bits: mirror, flip and a quarter turn.
    // Orientation 8 has all three set, so mirror and flip make 180 degrees and the last step adds
    // 90. The turn must come last, or orientations 5 and 7 would come out differently.
    if (turn & QImageIOHandler::TransformationMirror)
        upright = upright.mirrored(true, false);
    if (turn & QImageIOHandler::TransformationFlip)
        upright = upright.mirrored(false, true);
    if (turn & QImageIOHandler::TransformationRotate90)
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}

} // namespace

StampCorner stampCornerNamed(const QString &title)
{
    // Case and surrounding blanks do not matter. A title that matches nothing becomes Other, for
    // which stampRectangle has a fixed box at the lower left.
    const QString t = title.trimmed().toLower();
    if (t == QLatin1String("upper left corner"))
        return StampCorner::UpperLeft;
    if (t == QLatin1String("upper right corner"))
        return StampCorner::UpperRight;
    if (t == QLatin1String("lower left corner"))
        return StampCorner::LowerLeft;
    if (t == QLatin1String("lower right corner"))
        return StampCorner::LowerRight;
    return StampCorner::Other;
}

StampOrder stampOrderNamed(const QString &title)
{
    // A title that matches nothing becomes Other, and orderedDateText then keeps the date as it
    // was written.
    const QString t = title.trimmed().toUpper();
    if (t == QLatin1String("MM/DD/YYYY HH:MM"))
        return StampOrder::MonthDayYear;
    if (t == QLatin1String("DD/MM/YYYY HH:MM"))
        return StampOrder::DayMonthYear;
    if (t == QLatin1String("YYYY/MM/DD HH:MM"))
        return StampOrder::YearMonthDay;
    return StampOrder::Other;
}

std::pair<QString, int> fontNameAndSize(const QString &name, int size)
{
    QString family = name.trimmed();
    int points = size;
    // "Name 14": the size after the last blank.
    const qsizetype blank = family.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    // The blank must come after the first character, so a family name is left when the size is cut
    // off.
    const int trailing = blank > 0 ? family.mid(blank + 1).toInt(&ok) : 0;
    // With size 0, "Serif 18" gives Serif at 18. With size 24 the 18 is still cut off, but 24 is
    // used. "Serif 0" keeps its whole text, and a size of 0 then becomes 14.
    if (ok && trailing > 0) {
        family.truncate(blank);
        if (points <= 0)
            points = trailing;
    }
    if (points <= 0)
        points = 14;
    return {family, points};
}

QString installedFamily(const QString &name)
{
    if (QFontDatabase::hasFamily(name))
        return name;
    qCInfo(lcImage) << "stamp font" << name << "is not installed; DejaVu Sans instead";
    return QStringLiteral("DejaVu Sans");
}

QString stampDateText(const PropertyDictionary *properties, const QDateTime &creation)
{
    // Without properties the present moment is stamped, and the creation time is not looked at.
    if (!properties)
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const PropertyValue *original = find(*properties, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal);
    const PropertyValue *digitized = find(*properties, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeDigitized);
    // The original date counts only when the digitized one is there as well. With one of them
    // missing, the creation time is stamped, or an empty text when that is invalid.
    if (original && digitized)
        return original->displayText().trimmed();
    // Local time, as the capture dates are.
    return creation.isValid() ? creation.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString orderedDateText(const QString &text, StampOrder order)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    // Text without a blank, the empty text included, has no separate time and goes back untouched.
    if (parts.size() < 2)
        return text;
    const QString &date = parts[0], &time = parts[1];
    // EXIF dates are divided by colons, the texts made in stampDateText by hyphens, so both are
    // tried. In month, day, year order "2024:05:06 07:08:09" becomes "05/06/2024 07:08:09".
    QStringList pieces = date.split(QLatin1Char(':'));
    if (pieces.size() != 3)
        pieces = date.split(QLatin1Char('-'));
    if (pieces.size() != 3)
        return date + QLatin1Char(' ') + time;
    switch (order) {
    case StampOrder::MonthDayYear:
        return QStringLiteral("%1/%2/%3 %4").arg(pieces[1], pieces[2], pieces[0], time);
    case StampOrder::DayMonthYear:
        return QStringLiteral("%1/%2/%3 %4").arg(pieces[2], pieces[1], pieces[0], time);
    case StampOrder::YearMonthDay:
        return QStringLiteral("%1/%2/%3 %4").arg(pieces[0], pieces[1], pieces[2], time);
    case StampOrder::Other:
        break;
    }
    return date + QLatin1Char(' ') + time;
}

QRectF stampRectangle(StampCorner corner, double W, double H, double tw, double th)
{
    // With W 1000, H 750 and a text of 200 by 16, the lower right corner gives x 780, y 26, width
    // 220 and height 36, so the box ends at the photo's right edge.
    if (tw > 0 && th > 0) {
        switch (corner) {
        case StampCorner::LowerLeft: return {50, th + 10, tw + 20, th + 20};
        case StampCorner::LowerRight: return {W - tw - 20, th + 10, tw + 20, th + 20};
        case StampCorner::UpperLeft: return {50, H - th - 30, tw + 20, th + 20};
        case StampCorner::UpperRight: return {W - tw - 20, H - th - 30, tw + 20, th + 20};
        case StampCorner::Other: break;
        }
        return {50, 30, 400, 50};
    }
    // A text without a measured size, such as an empty one, gets a fixed box of 400 by 50.
    switch (corner) {
    case StampCorner::LowerRight: return {W - 400, 30, 400, 50};
    case StampCorner::UpperLeft: return {50, H - 50, 400, 50};
    case StampCorner::UpperRight: return {W - 400, H - 50, 400, 50};
    default: return {50, 30, 400, 50};
    }
}

StampResult stampPhoto(const QString &path, const StampSettings &settings, const QDateTime &creation)
{
    StampResult result;
    QImage picture = loadUpright(path, &result.error);
    if (picture.isNull())
        return result;
    const auto reading = readPhoto(path);
    const QString shown = stampDateText(reading ? &reading->properties : nullptr, creation);
    // Parsed before reordering, while the parts still stand in their first order; in 05/06/2024
    // the month could be either number.
    result.date = parseDateText(shown);
    result.text = orderedDateText(shown, settings.order);

    // Points of the 1000-point reference, in pixels of this photo.
    const double scale = picture.width() / kReferenceWidth;
    QFont font(installedFamily(settings.fontName));
    // Size 14 on a photo 4000 pixels wide becomes 56 pixels. The lower bound matters for tiny
    // pictures, where rounding would give 0, which Qt does not take as a pixel size.
    font.setPixelSize(std::max(1, int(std::lround(settings.fontSize * scale))));
    const QFontMetricsF metrics(font);
    const double tw = metrics.horizontalAdvance(result.text) / scale;
    const double th = metrics.height() / scale;
    const double W = picture.width() / scale, H = picture.height() / scale;
    // A photo of 4000 by 3000 has W 1000 and H 750. A box at y 26 with height 36 then starts (750
    // - 26 - 36) * 4 = 2752 pixels from the top.
    const QRectF rules = stampRectangle(settings.corner, W, H, tw, th);
    // The rules measure y upwards from the bottom; the text runs from the rectangle's top-left.
    const QRectF pixels(rules.x() * scale, (H - rules.y() - rules.height()) * scale, rules.width() * scale,
                        rules.height() * scale);
    // Rounded outwards to whole pixels, so it covers the whole box the text is placed in.
    result.rectangle = pixels.toAlignedRect();

    // Converted because QPainter cannot draw on every image format, indexed ones for example.
    QImage canvas = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(settings.colour);
    painter.drawText(pixels, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, result.text);
    // Ended before the canvas is handed over, so the painting is complete when the result takes
    // it.
    painter.end();
    result.image = canvas;
    return result;
}

} // namespace tagmoor::photos
