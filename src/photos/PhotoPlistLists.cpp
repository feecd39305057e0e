/*
 * Converts photo properties into property list entries and back. For an export, exportEntry picks
 * the groups that a kind of list holds. For an import, entryFor finds a photo's entry,
 * importedGroups reduces it to checked groups, and replacingGroups turns those into changes
 * against the photo's own properties; the result of each fits the next. Unsuitable values are
 * dropped singly and logged, so one bad value does not cost the whole entry. The functions share
 * constant tables and keep no state.
 */
#include "photos/PhotoPlistLists.h"

#include "photos/PhotoDates.h"
#include "platform/Log.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/PropertyMapping.h"
#include "platform/image/PropertyMerge.h"

#include <QDate>

#include <cmath>

namespace tagmoor::photos {

using namespace image;

namespace {

// The first row doubles as the fallback of photoPlistInfo. Current has a null file name, so test
// that member before using it as text.
const PhotoPlistInfo kLists[] = {
    {PhotoPlist::Tiff, "tiff", "ExportTiffInfo.plist"},
    {PhotoPlist::Exif, "exif", "ExportExifInfo.plist"},
    {PhotoPlist::ExifTiff, "exif-tiff", "ExportExifandTiffInfo.plist"},
    {PhotoPlist::ExifGps, "exif-gps", "ExportExifandGPSInfo.plist"},
    {PhotoPlist::All, "all", "ExportAllMetadataInfo.plist"},
    {PhotoPlist::Current, "current", nullptr},
    {PhotoPlist::Template, "template", "templatefile.plist"},
};

// The groups an import writes; the others describe the container or are maker notes.
const QString *const kMetadataGroups[] = {&kCGImagePropertyExifDictionary, &kCGImagePropertyTIFFDictionary,
                                          &kCGImagePropertyGPSDictionary, &kCGImagePropertyIPTCDictionary};

// Keys that describe the picture, not its capture: never taken from another photo.
bool isPictureKey(const QString &groupKey, const QString &name)
{
    // Another photo's orientation would turn this picture, and its resolution or layout would
    // misdescribe the pixels.
    if (groupKey == kCGImagePropertyTIFFDictionary)
        return name == kCGImagePropertyTIFFOrientation || name == kCGImagePropertyTIFFXResolution
            || name == kCGImagePropertyTIFFYResolution || name == kCGImagePropertyTIFFResolutionUnit
            || isTiffLayoutKey(name);
    if (groupKey == kCGImagePropertyExifDictionary)
        return name == kCGImagePropertyExifPixelXDimension || name == kCGImagePropertyExifPixelYDimension;
    // No key of the other groups counts as a picture key.
    return false;
}

// What a known key accepts. GpsDate is apart from Date because it has no time part, and Texts
// takes one text or an array of them.
enum class Want { Text, Date, GpsDate, Number, Latitude, Longitude, Texts };

struct KeyType {
    const QString *group;
    const QString *key;
    Want want;
};

// Keys with a required type. A key without a row is not refused; checkedGroup puts it through a
// looser test instead.
const KeyType kKeyTypes[] = {
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFArtist, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFCopyright, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFImageDescription, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFMake, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFModel, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFSoftware, Want::Text},
    {&kCGImagePropertyTIFFDictionary, &kCGImagePropertyTIFFDateTime, Want::Date},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeOriginal, Want::Date},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifDateTimeDigitized, Want::Date},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifLensMake, Want::Text},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifLensModel, Want::Text},
    {&kCGImagePropertyExifDictionary, &kCGImagePropertyExifUserComment, Want::Text},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSLatitude, Want::Latitude},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSLongitude, Want::Longitude},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSLatitudeRef, Want::Text},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSLongitudeRef, Want::Text},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSAltitude, Want::Number},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSAltitudeRef, Want::Number},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSSpeed, Want::Number},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSTrack, Want::Number},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSDateStamp, Want::GpsDate},
    {&kCGImagePropertyGPSDictionary, &kCGImagePropertyGPSTimeStamp, Want::Text},
    {&kCGImagePropertyIPTCDictionary, &kCGImagePropertyIPTCKeywords, Want::Texts},
    {&kCGImagePropertyIPTCDictionary, &kCGImagePropertyIPTCObjectName, Want::Text},
};

// A dictionary or an array fails here, which also keeps nested containers out of the arrays that
// checkedGroup accepts.
bool isScalar(const PropertyValue &value)
{
    return value.isText() || value.isNumber() || value.isData();
}

// The value as the key wants it, or nullopt.
std::optional<PropertyValue> checkedValue(Want want, const PropertyValue &value)
{
    // Each case returns the accepted value, and leaving the switch means refusal. Only the two
    // date cases change the value; the others pass it on as it came.
    switch (want) {
    case Want::Text:
        if (value.isText())
            return value;
        break;
    case Want::Date:
        // Dashed dates are turned into the colon form, and an empty result from exifDateText means
        // the text is no date.
        if (value.isText())
            if (const QString colon = exifDateText(value.text()); !colon.isEmpty())
                return PropertyValue(colon);
        break;
    case Want::GpsDate:
        if (value.isText())
            for (const char *form : {"yyyy:MM:dd", "yyyy-MM-dd"})
                if (const QDate date = QDate::fromString(value.text().trimmed(), QLatin1String(form)); date.isValid())
                    return PropertyValue(date.toString(QStringLiteral("yyyy:MM:dd")));
        break;
    case Want::Number:
        if (value.isNumber() && std::isfinite(*value.toDouble()))
            return value;
        break;
    case Want::Latitude:
    case Want::Longitude:
        if (value.isNumber()) {
            const double limit = want == Want::Latitude ? 90 : 180;
            // Coordinates are stored without a sign, their hemisphere being in the reference key,
            // so -33.5 is refused rather than converted. Both ends of the range are allowed, and
            // NaN fails the comparisons.
            if (const double degrees = *value.toDouble(); degrees >= 0 && degrees <= limit)
                return value;
        }
        break;
    case Want::Texts:
        if (value.isText())
            return value;
        // An empty array passes, because all_of is true when there is nothing to test.
        if (value.isArray() && std::all_of(value.array().begin(), value.array().end(),
                                           [](const PropertyValue &item) { return item.isText(); }))
            return value;
        break;
    }
    return std::nullopt;
}

} // namespace

std::span<const PhotoPlistInfo> photoPlistTable() { return kLists; }

// A kind without a row gets the first one, so the returned reference is always valid.
const PhotoPlistInfo &photoPlistInfo(PhotoPlist list)
{
    for (const PhotoPlistInfo &info : kLists)
        if (info.list == list)
            return info;
    return kLists[0];
}

// The match is exact and case-sensitive: "exif-gps" is found, "EXIF-GPS" is not.
std::optional<PhotoPlist> photoPlistNamed(const QString &cliName)
{
    for (const PhotoPlistInfo &info : kLists)
        if (cliName == QLatin1String(info.cliName))
            return info.list;
    return std::nullopt;
}

// The shape depends on the kind, and importedGroups must mirror it. Tiff and Exif give the bare
// contents of their group, without the group key; the pairs keep each group under its key. A
// missing group gives an empty dictionary in the first case and is left out in the second.
PropertyDictionary exportEntry(PhotoPlist list, const PropertyDictionary &properties)
{
    const auto copyGroups = [&](std::initializer_list<const QString *> keys) {
        PropertyDictionary entry;
        for (const QString *key : keys)
            if (const PropertyDictionary *g = group(properties, *key))
                entry[*key] = *g;
        return entry;
    };
    switch (list) {
    case PhotoPlist::Tiff:
    case PhotoPlist::Exif: {
        const PropertyDictionary *g =
            group(properties, list == PhotoPlist::Tiff ? kCGImagePropertyTIFFDictionary : kCGImagePropertyExifDictionary);
        return g ? *g : PropertyDictionary();
    }
    case PhotoPlist::ExifTiff: return copyGroups({&kCGImagePropertyExifDictionary, &kCGImagePropertyTIFFDictionary});
    case PhotoPlist::ExifGps: return copyGroups({&kCGImagePropertyExifDictionary, &kCGImagePropertyGPSDictionary});
    case PhotoPlist::All:
    case PhotoPlist::Current:
    case PhotoPlist::Template: break;
    }
    // The remaining kinds take the properties whole, including groups that an import would ignore.
    return properties;
}

// Tries three readings in order: the list is itself one photo's entry, it has an entry under
// fileName, or its first dictionary in key order serves. With entries "a.jpg" and "b.jpg", asking
// for "c.jpg" gives that of "a.jpg" and sets name to "a.jpg", so the caller can tell. The name is
// empty for the first reading and untouched when nullptr is returned. The pointer leads into list
// and lives no longer than it.
const PropertyDictionary *entryFor(const PropertyDictionary &list, const QString &fileName, QString *name)
{
    // One photo's properties: group keys ("{Exif}") or its pixel size at the top.
    const bool ownEntry = std::any_of(list.begin(), list.end(), [](const auto &item) {
        // The value's type counts as well as the key: a photo's entry that happens to be stored
        // under the pixel width key is a dictionary, not a number, and does not match.
        return (isGroupKey(item.first) && item.second.isDictionary())
            || (item.first == kCGImagePropertyPixelWidth && item.second.isNumber());
    });
    if (ownEntry) {
        if (name)
            *name = QString();
        return &list;
    }
    const auto take = [&](const auto &item) {
        if (name)
            *name = item.first;
        return &item.second.dictionary();
    };
    if (const auto named = list.find(fileName); named != list.end() && named->second.isDictionary())
        return take(*named);
    for (const auto &item : list) // std::map: sorted key order
        if (item.second.isDictionary())
            return take(item);
    return nullptr;
}

PropertyDictionary checkedGroup(const QString &groupKey, const PropertyDictionary &values)
{
    PropertyDictionary checked;
    for (const auto &[key, value] : values) {
        // Looked up by group and key together, so a key name that occurs in another group is not
        // held to this one's type.
        const KeyType *type = nullptr;
        for (const KeyType &candidate : kKeyTypes)
            if (*candidate.group == groupKey && *candidate.key == key)
                type = &candidate;
        std::optional<PropertyValue> kept;
        if (type)
            kept = checkedValue(type->want, value);
        else if (isScalar(value) || (value.isArray() && std::all_of(value.array().begin(), value.array().end(), isScalar)))
            kept = value;
        if (kept)
            checked[key] = std::move(*kept);
        else
            qCInfo(lcImage) << "property list value skipped:" << groupKey + QLatin1Char('/') + key
                            << "has the wrong type or is out of range";
    }
    return checked;
}

// An absent group and an empty one differ for replacingGroups: it leaves the first alone in the
// photo, but for the second it marks the photo's own keys for removal. A group whose values were
// all refused comes back empty, not absent.
PropertyDictionary importedGroups(PhotoPlist list, const PropertyDictionary &entry)
{
    PropertyDictionary groups;
    const auto takeGroup = [&](const QString &key) {
        if (const auto it = entry.find(key); it != entry.end()) {
            if (it->second.isDictionary())
                groups[key] = checkedGroup(key, it->second.dictionary());
            else
                qCInfo(lcImage) << "property list group skipped:" << key << "is no dictionary";
        }
    };
    switch (list) {
    // These two kinds have no group key in the entry, so the entry itself is checked as the
    // group's contents.
    case PhotoPlist::Tiff: groups[kCGImagePropertyTIFFDictionary] = checkedGroup(kCGImagePropertyTIFFDictionary, entry); break;
    case PhotoPlist::Exif: groups[kCGImagePropertyExifDictionary] = checkedGroup(kCGImagePropertyExifDictionary, entry); break;
    case PhotoPlist::ExifTiff:
        takeGroup(kCGImagePropertyExifDictionary);
        takeGroup(kCGImagePropertyTIFFDictionary);
        break;
    case PhotoPlist::ExifGps:
        takeGroup(kCGImagePropertyExifDictionary);
        takeGroup(kCGImagePropertyGPSDictionary);
        break;
    case PhotoPlist::All:
    case PhotoPlist::Current:
        for (const QString *key : kMetadataGroups)
            takeGroup(*key);
        break;
    // A template yields no groups here, so the result is empty.
    case PhotoPlist::Template: break;
    }
    // A position needs both coordinates.
    if (auto gps = groups.find(kCGImagePropertyGPSDictionary); gps != groups.end()) {
        const PropertyDictionary &values = gps->second.dictionary();
        // True when exactly one coordinate is there; a group with neither, say only an altitude,
        // passes. It runs after the value checks, so a latitude of 95, already dropped, takes its
        // valid longitude and the rest of the group with it.
        if (bool(find(values, kCGImagePropertyGPSLatitude)) != bool(find(values, kCGImagePropertyGPSLongitude))) {
            qCInfo(lcImage) << "property list GPS group skipped: it holds one coordinate only";
            groups.erase(gps);
        }
    }
    return groups;
}

// Builds the changes group by group. If the photo has Artist "A", a Model and an Orientation, and
// the import gives Artist "B" and another Orientation, the result holds Artist "B" and a null
// Model. Orientation is in neither form, so the photo's own stays. Every value in groups must be a
// dictionary, as importedGroups delivers them.
PropertyDictionary replacingGroups(const PropertyDictionary &groups, const PropertyDictionary &own)
{
    PropertyDictionary given;
    for (const auto &[groupKey, value] : groups) {
        PropertyDictionary &replaced = groupForWrite(given, groupKey);
        for (const auto &[key, item] : value.dictionary())
            if (!isPictureKey(groupKey, key))
                replaced[key] = item;
        if (const PropertyDictionary *old = group(own, groupKey))
            for (const auto &[key, item] : *old)
                if (!replaced.count(key) && !isPictureKey(groupKey, key))
                    replaced[key] = nullptr; // removed
    }
    return given;
}

} // namespace tagmoor::photos
