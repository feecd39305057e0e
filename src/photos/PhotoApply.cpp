/*
 * Turns the texts edited in the photo pane into one edit that can be run on each selected photo.
 * Data passes through three steps in a fixed order: editedPhotoFields picks the texts to write,
 * checkEditedPhotoFields normalises them or returns an alert, and applyFieldsEdit wraps the result
 * in a function that yields the properties to write. The last step converts numbers without
 * testing them, so it depends on the second having accepted them. No state is kept between calls.
 */
#include "photos/PhotoApply.h"

#include "model/DateText.h"
#include "photos/GpsEdit.h"
#include "photos/PhotoDates.h"
#include "platform/image/ImageProperties.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace tagmoor::photos {

using namespace image;

namespace {

QString tr(const char *text) { return QCoreApplication::translate("PhotoApply", text); }

// Where a text field goes; GPS fields are handled on their own.
struct FieldTarget {
    PhotoField field;
    const QString *group;
    const QString *key;
};

// CameraDate has two rows, so one text sets both Exif dates. Altitude and the coordinates have no
// row because each is written as a number with a reference. The table holds addresses rather than
// copies, so it does not depend on the key strings being constructed first.
const FieldTarget kTextTargets[] = {
    {PhotoField::Artist, &kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFArtist},
    {PhotoField::Description, &kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFImageDescription},
    {PhotoField::Copyright, &kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFCopyright},
    {PhotoField::CameraMake, &kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFMake},
    {PhotoField::CameraModel, &kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFModel},
    {PhotoField::CameraDate, &kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeOriginal},
    {PhotoField::CameraDate, &kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeDigitized},
    {PhotoField::Comments, &kCGImagePropertyExifDictionary, &kCGImagePropertyExifUserComment},
    {PhotoField::Keywords, &kCGImagePropertyIPTCDictionary, &kCGImagePropertyIPTCKeywords},
    {PhotoField::Title, &kCGImagePropertyIPTCDictionary, &kCGImagePropertyIPTCObjectName},
    {PhotoField::GpsDate, &kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSDateStamp},
    {PhotoField::GpsTime, &kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSTimeStamp},
};

PhotoApplyCheck refused(const QString &title, const QString &text) { return {std::nullopt, title, text}; }

PhotoApplyCheck invalidDate()
{
    return refused(tr("Invalid date format"),
                   tr("Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS"));
}

// Gives the colon form, "2016-05-04" becoming "2016:05:04". An impossible date such as
// "2016:02:30" gives an empty text, which the caller takes as a refusal.
QString gpsDateText(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *form : {"yyyy:MM:dd", "yyyy-MM-dd"})
        if (const QDate date = QDate::fromString(trimmed, QLatin1String(form)); date.isValid())
            return date.toString(QStringLiteral("yyyy:MM:dd"));
    return {};
}

} // namespace

EditedPhotoFields editedPhotoFields(const PhotoFields &fields, const PhotoFields &old, const QList<PhotoField> &marked)
{
    EditedPhotoFields edited;
    for (const PhotoFieldInfo &info : photoFieldTable()) {
        const QString &text = fields[info.field];
        // Blank texts are dropped before the marks are looked at, so even a marked field cannot
        // erase a photo's value.
        if (!info.editable || text.trimmed().isEmpty())
            continue;
        // A mark lets a text through that equals its old one, which the comparison alone would
        // leave out.
        if (text != old[info.field] || marked.contains(info.field))
            edited[info.field] = text;
    }
    return edited;
}

PhotoApplyCheck checkEditedPhotoFields(const EditedPhotoFields &edited, const PhotoFields &fields)
{
    EditedPhotoFields checked = edited;
    if (auto date = checked.find(PhotoField::CameraDate); date != checked.end()) {
        date->second = exifDateText(date->second);
        if (date->second.isEmpty())
            return invalidDate();
    }
    if (auto date = checked.find(PhotoField::GpsDate); date != checked.end()) {
        date->second = gpsDateText(date->second);
        if (date->second.isEmpty())
            return invalidDate();
    }
    if (auto time = checked.find(PhotoField::GpsTime); time != checked.end()) {
        // The trimmed text is what gets written, with its fraction. "10:20:30.25" splits into
        // "10:20:30" and "25".
        time->second = time->second.trimmed();
        // Whole seconds, or with hundredths as the photos' own stamps often have.
        const QString whole = time->second.section(QLatin1Char('.'), 0, 0);
        // This takes everything after the first dot, so a second dot lands in the fraction and
        // fails the digit test. "10:20:30." is refused too, since its fraction is empty.
        const QString fraction = time->second.section(QLatin1Char('.'), 1);
        const bool fractionOk = !time->second.contains(QLatin1Char('.'))
            || (!fraction.isEmpty() && fraction.size() <= 3
                && std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c.isDigit(); }));
        if (!fractionOk || !QTime::fromString(whole, QStringLiteral("HH:mm:ss")).isValid())
            return refused(tr("Invalid time format"), tr("Input the valid GPS time format: HH:MM:SS"));
    }
    const PhotoField numbers[] = {PhotoField::GpsAltitude, PhotoField::Latitude, PhotoField::Longitude};
    for (const PhotoField field : numbers) {
        auto entry = checked.find(field);
        if (entry == checked.end())
            continue;
        const auto number = strictNumber(entry->second);
        // The limits are inclusive: latitude 90 passes and 90.5 is refused. Altitude has no range
        // of its own.
        const double limit = field == PhotoField::Latitude ? 90 : field == PhotoField::Longitude ? 180 : HUGE_VAL;
        if (!number || std::fabs(*number) > limit)
            return refused(tr("Invalid GPS value"),
                           tr("%1 must be a number.").arg(tr(photoFieldInfo(field).label)));
        entry->second = QString::number(*number, 'g', 12);
    }
    // A position needs both coordinates: one alone would pair with an empty 0.
    const bool coordinateEdited = checked.count(PhotoField::Latitude) || checked.count(PhotoField::Longitude);
    // The test reads the whole pane, not just the edits. A new latitude passes when the longitude
    // field shows an unedited value, and then only the latitude is written. An edit of the
    // altitude alone skips the test.
    if (coordinateEdited && (fields[PhotoField::Latitude].trimmed().isEmpty() ||
                             fields[PhotoField::Longitude].trimmed().isEmpty()))
        return refused(tr("Invalid GPS value"), tr("Latitude and longitude are both needed for a GPS position."));
    return {std::move(checked), {}, {}};
}

PhotoEdit applyFieldsEdit(const EditedPhotoFields &checked, CameraDateKeys dates)
{
    PhotoEdit edit;
    // The fields are captured by value, so the function stays usable after the caller's map is
    // gone and can run for photo after photo.
    edit.imageProperties = [checked, dates](const PropertyDictionary &own) {
        PropertyDictionary properties;
        for (const FieldTarget &target : kTextTargets) {
            // Compares addresses, not texts, which works because the table stores the address of
            // this same key. The DateTimeDigitized row still writes the date.
            if (dates == CameraDateKeys::DigitizedOnly && target.key == &kCGImagePropertyExifDateTimeOriginal)
                continue;
            if (auto entry = checked.find(target.field); entry != checked.end())
                groupForWrite(properties, *target.group)[*target.key] = entry->second;
        }
        const std::tuple<PhotoField, const QString *, const QString *, const char *, const char *> numbers[] = {
            {PhotoField::Latitude, &kCGImagePropertyGPSLatitude, &kCGImagePropertyGPSLatitudeRef, "S", "N"},
            {PhotoField::Longitude, &kCGImagePropertyGPSLongitude, &kCGImagePropertyGPSLongitudeRef, "W", "E"},
        };
        for (const auto &[field, key, refKey, below, above] : numbers) {
            if (auto entry = checked.find(field); entry != checked.end()) {
                const double value = entry->second.toDouble();
                PropertyDictionary &gps = groupForWrite(properties, kCGImagePropertyGPSDictionary);
                // The sign moves into the reference: -33.5 becomes 33.5 with "S", and 0 counts as
                // "N" or "E". Both keys are written together, since an old reference left beside a
                // new number could put the position in the wrong hemisphere. The value is rounded
                // to single precision.
                gps[*key] = double(float(std::fabs(value)));
                gps[*refKey] = value < 0 ? below : above;
            }
        }
        if (auto entry = checked.find(PhotoField::GpsAltitude); entry != checked.end()) {
            const double value = entry->second.toDouble();
            PropertyDictionary &gps = groupForWrite(properties, kCGImagePropertyGPSDictionary);
            gps[kCGImagePropertyGPSAltitude] = double(float(std::fabs(value)));
            // The altitude follows the same scheme with a numeric reference: -12 is written as 12
            // with reference 1, and sea level gets 0.
            gps[kCGImagePropertyGPSAltitudeRef] = value < 0 ? 1 : 0;
        }
        // A new GPS group gets the version; an existing one keeps its own values.
        if (group(properties, kCGImagePropertyGPSDictionary) && !group(own, kCGImagePropertyGPSDictionary))
            groupForWrite(properties, kCGImagePropertyGPSDictionary)[kCGImagePropertyGPSVersion] = "2.2.0.0";
        return properties;
    };
    return edit;
}

} // namespace tagmoor::photos
