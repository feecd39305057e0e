/*
 * Gathers a photo's scattered metadata into one text per field, for display and for other code
 * that wants the same values. One table describes the fields and serves lookup by enum value,
 * lookup by command-line name and clearing. Filling reads the property groups through textOf and
 * leaves the GPS signs to the photo reading functions. It writes into an existing PhotoFields, so
 * a text it does not assign keeps its earlier value.
 */
#include "photos/PhotoFields.h"

#include "model/ValueFormat.h"
#include "photos/PhotoReading.h"
#include "platform/image/ImageProperties.h"

#include <QStringList>

namespace tagmoor::photos {

using namespace image;

namespace {

// Rows must stand in the order of the PhotoField enum, because photoFieldInfo uses the enum value
// as the index. A new field needs its row at the matching place.
constexpr PhotoFieldInfo kFields[] = {
    {PhotoField::Name, "photoNamelab", "name", "Name", false, true},
    {PhotoField::FileSize, "photoFileSizelab", "fileSize", "File size", false, true},
    {PhotoField::PixelSize, "photoImageSizelab", "pixelSize", "Pixel size", false, true},
    {PhotoField::Model, "photoDPIlab", "infoModel", "Model", false, true},
    {PhotoField::CreationDate, "photoCreateDatelab", "creationDate", "Created", false, true},
    {PhotoField::DigitizedDate, "photoModDatelab", "digitizedDate", "Digitized", false, true},
    {PhotoField::Title, "titlelab", "title", "Title", true, true},
    {PhotoField::Artist, "artistlab", "artist", "Artist", true, true},
    {PhotoField::Description, "imageDescrilab", "description", "Description", true, true},
    {PhotoField::Copyright, "copyrightlab", "copyright", "Copyright", true, true},
    {PhotoField::CameraMake, "cameraMakelab", "make", "Camera make", true, true},
    {PhotoField::CameraModel, "cameraModelab", "model", "Camera model", true, true},
    {PhotoField::CameraDate, "cameraDatelab", "cameraDate", "Camera date", true, false},
    {PhotoField::Comments, "commentslab", "comments", "Comments", true, true},
    {PhotoField::Keywords, "keywordslab", "keywords", "Keywords", true, true},
    {PhotoField::GpsDate, "gpsDatelab", "gpsDate", "GPS date", true, true},
    {PhotoField::GpsTime, "gpsTimelab", "gpsTime", "GPS time", true, true},
    {PhotoField::GpsAltitude, "gpsAitlab", "altitude", "Altitude", true, true},
    {PhotoField::Latitude, "gpsLatilab", "latitude", "Latitude", true, true},
    {PhotoField::Longitude, "gpsLongtlab", "longitude", "Longitude", true, true},
};
// Checks the number of rows only; their order has to be kept by hand.
static_assert(std::size(kFields) == kPhotoFieldCount);

// The value as one line of text, or a null text when the group or key is missing. An array is
// joined, so the keywords "sea" and "sun" give "sea, sun".
QString textOf(const PropertyDictionary &properties, const QString &groupKey, const QString &key)
{
    const PropertyValue *value = find(properties, groupKey, key);
    if (!value)
        return {};
    if (value->isArray()) {
        QStringList parts;
        for (const PropertyValue &item : value->array())
            parts << item.displayText();
        return parts.join(QStringLiteral(", "));
    }
    return value->displayText();
}

} // namespace

std::span<const PhotoFieldInfo> photoFieldTable()
{
    return kFields;
}

// The value is not range-checked, so field must be one of the enum's named values.
const PhotoFieldInfo &photoFieldInfo(PhotoField field)
{
    return kFields[size_t(field)];
}

// Dashed names are folded to camel case and then compared with jsonKey: in "camera-date" the dash
// is dropped and the next letter raised, giving "cameraDate". A name without dashes passes through
// unchanged, so its capitals must already match.
std::optional<PhotoField> photoFieldNamed(const QString &name)
{
    QString camel;
    bool upper = false;
    for (const QChar c : name) {
        if (c == QLatin1Char('-')) {
            upper = true;
            continue;
        }
        camel += upper ? c.toUpper() : c;
        upper = false;
    }
    for (const PhotoFieldInfo &info : kFields)
        if (camel == QLatin1String(info.jsonKey))
            return info.field;
    return std::nullopt;
}

QString defaultDateText(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // The conversion to UTC has to come before formatting, since the " +0000" is a fixed text:
    // noon at two hours ahead of UTC becomes "10:00:00 +0000".
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

void fillPhotoFields(PhotoFields &fields, const PropertyDictionary &properties, const PhotoFileFacts &facts)
{
    const QString &tiff = kCGImagePropertyTIFFDictionary;
    const QString &exif = kCGImagePropertyExifDictionary;
    const QString &iptc = kCGImagePropertyIPTCDictionary;
    const QString &gpsKey = kCGImagePropertyGPSDictionary;

    fields[PhotoField::Name] = facts.fileName;
    // The size appears twice, once with a unit and once as the exact byte count.
    if (facts.size > 0)
        fields[PhotoField::FileSize] =
            QStringLiteral("%1 (%2 bytes)").arg(size_to_unit(uint64_t(facts.size))).arg(facts.size);
    const PropertyValue *width = find(properties, kCGImagePropertyPixelWidth);
    const PropertyValue *height = find(properties, kCGImagePropertyPixelHeight);
    if (width && height)
        fields[PhotoField::PixelSize] = QStringLiteral("%1 x %2").arg(width->displayText(), height->displayText());
    // This date comes from the file, not from the metadata; without one the line is emptied.
    fields[PhotoField::CreationDate] = facts.creationDate ? defaultDateText(*facts.creationDate) : QString();
    fields[PhotoField::DigitizedDate] = textOf(properties, exif, kCGImagePropertyExifDateTimeDigitized);

    fields[PhotoField::Title] = textOf(properties, iptc, kCGImagePropertyIPTCObjectName);
    fields[PhotoField::Artist] = textOf(properties, tiff, kCGImagePropertyTIFFArtist);
    fields[PhotoField::Description] = textOf(properties, tiff, kCGImagePropertyTIFFImageDescription);
    fields[PhotoField::Copyright] = textOf(properties, tiff, kCGImagePropertyTIFFCopyright);
    fields[PhotoField::CameraMake] = textOf(properties, tiff, kCGImagePropertyTIFFMake);
    fields[PhotoField::CameraModel] = textOf(properties, tiff, kCGImagePropertyTIFFModel);
    // Without a TIFF make, both texts are taken from the EXIF lens keys, so make and model come
    // from the same group. A TIFF model standing alone is replaced too, by an empty text if there
    // is no lens model.
    if (fields[PhotoField::CameraMake].isEmpty() && group(properties, exif)) {
        fields[PhotoField::CameraMake] = textOf(properties, exif, kCGImagePropertyExifLensMake);
        fields[PhotoField::CameraModel] = textOf(properties, exif, kCGImagePropertyExifLensModel);
    }
    // Copied after the fallback above, so the info line and the edit field show the same model.
    fields[PhotoField::Model] = fields[PhotoField::CameraModel];
    fields[PhotoField::CameraDate] = textOf(properties, exif, kCGImagePropertyExifDateTimeDigitized);
    fields[PhotoField::Comments] = textOf(properties, exif, kCGImagePropertyExifUserComment);
    fields[PhotoField::Keywords] = textOf(properties, iptc, kCGImagePropertyIPTCKeywords);

    fields[PhotoField::GpsDate] = textOf(properties, gpsKey, kCGImagePropertyGPSDateStamp);
    fields[PhotoField::GpsTime] = textOf(properties, gpsKey, kCGImagePropertyGPSTimeStamp);
    // Emptied first because the code below assigns them only when a value is found; otherwise the
    // previous photo's position would stay on display.
    fields[PhotoField::GpsAltitude].clear();
    fields[PhotoField::Latitude].clear();
    fields[PhotoField::Longitude].clear();
    if (const PropertyDictionary *gps = group(properties, gpsKey)) {
        if (const auto altitude = gpsAltitude(*gps))
            fields[PhotoField::GpsAltitude] = decimalText(*altitude);
        // Has a value here, as gpsPosition returns nullopt only when there is no GPS group. It
        // takes the whole dictionary, while gpsAltitude takes the group.
        const auto position = gpsPosition(properties);
        // gpsPosition reports a missing coordinate as 0, so the key itself is checked; without
        // this a missing latitude would show as "0", a real place on the equator.
        if (find(*gps, kCGImagePropertyGPSLatitude))
            fields[PhotoField::Latitude] = decimalText(position->latitude);
        if (find(*gps, kCGImagePropertyGPSLongitude))
            fields[PhotoField::Longitude] = decimalText(position->longitude);
    }
}

void clearPhotoFields(PhotoFields &fields)
{
    // The table's flag decides, and only CameraDate has it off. A new field is kept or emptied by
    // its row, with no change here.
    for (const PhotoFieldInfo &info : kFields)
        if (info.clearedWithList)
            fields[info.field].clear();
}

} // namespace tagmoor::photos
