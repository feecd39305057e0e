/*
 * Converts between the edit panel's texts and the flat template dictionary, and turns checked
 * template texts into a photo edit. kTextKeys and kCoordinates drive both directions, so a field
 * added to one of them is written and read alike. On the way in, fieldsFromTemplate filters by
 * type and drops empty values, and templateEdit then wraps the edit of applyFieldsEdit with a rule
 * of its own for the GPS group.
 */
#include "photos/PhotoTemplate.h"

#include "photos/GpsEdit.h"
#include "platform/Log.h"
#include "platform/image/ImageProperties.h"

#include <QStringList>

#include <cmath>

namespace tagmoor::photos {

using namespace image;

namespace {

// The text fields and their keys; the coordinates follow in kCoordinates.
const std::pair<PhotoField, const QString *> kTextKeys[] = {
    {PhotoField::Artist, &kCGImagePropertyTIFFArtist},
    {PhotoField::Description, &kCGImagePropertyTIFFImageDescription},
    {PhotoField::Copyright, &kCGImagePropertyTIFFCopyright},
    {PhotoField::CameraMake, &kCGImagePropertyTIFFMake},
    {PhotoField::CameraModel, &kCGImagePropertyTIFFModel},
    {PhotoField::CameraDate, &kCGImagePropertyExifDateTimeDigitized},
    {PhotoField::Comments, &kCGImagePropertyExifUserComment},
    {PhotoField::Keywords, &kCGImagePropertyIPTCKeywords},
    {PhotoField::Title, &kCGImagePropertyIPTCObjectName},
    {PhotoField::GpsDate, &kCGImagePropertyGPSDateStamp},
    {PhotoField::GpsTime, &kCGImagePropertyGPSTimeStamp},
    {PhotoField::GpsAltitude, &kCGImagePropertyGPSAltitude},
};

// Ties a coordinate's panel field to its number key, its reference key and the two reference
// letters.
struct Coordinate {
    PhotoField field;
    const QString *key;
    const QString *refKey;
    const char *below; // the reference of a negative number
    const char *above;
};
const Coordinate kCoordinates[] = {
    {PhotoField::Latitude, &kCGImagePropertyGPSLatitude, &kCGImagePropertyGPSLatitudeRef, "S", "N"},
    {PhotoField::Longitude, &kCGImagePropertyGPSLongitude, &kCGImagePropertyGPSLongitudeRef, "W", "E"},
};

void skipped(const QString &key)
{
    qCInfo(lcImage) << "template value skipped:" << key << "has the wrong type";
}

// A template's text: a text, keywords also as an array of texts, the altitude also as a number.
std::optional<QString> textOf(PhotoField field, const PropertyValue &value)
{
    if (value.isText())
        return value.text();
    // Twelve significant digits without trailing zeros, so 35.5 reads "35.5". Infinity and NaN
    // fall through and count as a wrong type.
    if (field == PhotoField::GpsAltitude && value.isNumber() && std::isfinite(*value.toDouble()))
        return QString::number(*value.toDouble(), 'g', 12);
    if (field == PhotoField::Keywords && value.isArray()) {
        QStringList words;
        // One item that is no text rejects the whole array, so no partial keyword list is taken
        // over.
        for (const PropertyValue &item : value.array()) {
            if (!item.isText())
                return std::nullopt;
            words << item.text();
        }
        return words.join(QStringLiteral(", "));
    }
    return std::nullopt;
}

} // namespace

PropertyDictionary templateFromFields(const PhotoFields &fields)
{
    PropertyDictionary tmpl;
    for (const auto &[field, key] : kTextKeys)
        tmpl[*key] = fields[field];
    for (const Coordinate &c : kCoordinates) {
        const auto number = strictNumber(fields[c.field]);
        if (number && std::isfinite(*number)) {
            // The narrowing shows when the template is read back: 0.1 is stored as the nearest
            // float and returns as "0.10000000149".
            tmpl[*c.key] = double(float(*number)); // single precision, sign kept
            tmpl[*c.refKey] = *number < 0 ? c.below : c.above;
        } else {
            tmpl[*c.key] = QString();
            tmpl[*c.refKey] = QString();
        }
    }
    return tmpl;
}

EditedPhotoFields fieldsFromTemplate(const PropertyDictionary &tmpl)
{
    EditedPhotoFields edited;
    for (const auto &[field, key] : kTextKeys) {
        const PropertyValue *value = find(tmpl, *key);
        // A missing key and a blank text both leave the field out of the edit without a log line;
        // only a wrong type is logged.
        if (!value)
            continue;
        const auto text = textOf(field, *value);
        if (!text)
            skipped(*key);
        else if (!text->trimmed().isEmpty())
            edited[field] = *text;
    }
    int coordinates = 0;
    for (const Coordinate &c : kCoordinates) {
        const PropertyValue *value = find(tmpl, *c.key);
        if (!value || (value->isText() && value->text().trimmed().isEmpty()))
            continue;
        if (!value->isNumber() || !std::isfinite(*value->toDouble())) {
            skipped(*c.key);
            continue;
        }
        double number = *value->toDouble();
        // A magnitude beside a southern or western reference.
        const PropertyValue *ref = find(tmpl, *c.refKey);
        // Only a positive number is negated, because templateFromFields stores the sign as well as
        // the reference: both -33.5 with "S" and 33.5 with "S" must come out as -33.5.
        if (number > 0 && ref && ref->isText() && ref->text().trimmed().compare(QLatin1String(c.below), Qt::CaseInsensitive) == 0)
            number = -number;
        edited[c.field] = QString::number(number, 'g', 12);
        ++coordinates;
    }
    // A lone coordinate is no position, so the one already set is taken out again; erasing both
    // keys spares asking which it was.
    if (coordinates == 1) {
        qCInfo(lcImage) << "template position skipped: it has one coordinate only";
        edited.erase(PhotoField::Latitude);
        edited.erase(PhotoField::Longitude);
    }
    return edited;
}

PhotoFields fieldsOf(const EditedPhotoFields &edited)
{
    PhotoFields fields;
    for (const auto &[field, text] : edited)
        fields[field] = text;
    return fields;
}

PhotoEdit templateEdit(const EditedPhotoFields &checked)
{
    PhotoEdit edit = applyFieldsEdit(checked, CameraDateKeys::DigitizedOnly);
    // The latitude stands for the pair, as fieldsFromTemplate sets both coordinates or neither.
    const bool position = checked.count(PhotoField::Latitude) > 0;
    // inner holds a copy of the function made by applyFieldsEdit. Without that copy the new
    // function would call itself once it is stored in the same member.
    edit.imageProperties = [inner = edit.imageProperties, position](const PropertyDictionary &own) {
        PropertyDictionary properties = inner(own);
        // A template with, say, only a GPS date would otherwise start a GPS group in a photo that
        // has none. A photo with its own group keeps what inner made of it.
        if (!position && !group(own, kCGImagePropertyGPSDictionary))
            properties.erase(kCGImagePropertyGPSDictionary);
        return properties;
    };
    return edit;
}

} // namespace tagmoor::photos
