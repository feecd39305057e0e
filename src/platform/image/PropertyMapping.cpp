/*
 * Translates between Exiv2's keys and the grouped property names, in both directions, from one set
 * of tables. Reading goes through the map functions, which return nothing for a datum that is not
 * to be shown. Writing goes through exiv2KeyFor, which is stricter: it refuses layout tags and the
 * DNG and maker groups that reading does show. groupOfBareKey finds a key's group by asking
 * exiv2KeyFor about each candidate, so a name is placed only where it can be written.
 */
#include "platform/image/PropertyMapping.h"

#include "platform/image/ImageProperties.h"

#include <exiv2/exiv2.hpp>

#include <QHash>

namespace tagmoor::image {

namespace {

// Used in both directions: an Image tag listed here is shown in the TIFF group, and only a listed
// name can be written from it.
const char *const kTiffKeys[] = {"Compression", "PhotometricInterpretation", "DocumentName", "ImageDescription",
                                 "Make", "Model", "Orientation", "XResolution", "YResolution", "ResolutionUnit",
                                 "Software", "TransferFunction", "DateTime", "Artist", "HostComputer", "Copyright",
                                 "WhitePoint", "PrimaryChromaticities", "TileWidth", "TileLength"};

bool isTiffKey(const std::string &name)
{
    for (const char *key : kTiffKeys)
        if (name == key)
            return true;
    return false;
}

// Exif IFD tags whose stored name differs from the Exiv2 tag name.
struct Rename {
    const char *exiv2;
    const char *property;
};
// A tag missing here keeps its Exiv2 name, so only the differences are listed. Both columns are
// searched, one per direction, so a name must not occur twice in either.
const Rename kExifRenames[] = {
    {"FocalLengthIn35mmFilm", "FocalLenIn35mmFilm"}, {"SubSecTime", "SubsecTime"},
    {"SubSecTimeOriginal", "SubsecTimeOriginal"},   {"SubSecTimeDigitized", "SubsecTimeDigitized"},
    {"SubjectDistanceRange", "SubjectDistRange"},
};
// Other GPS names only lose or gain the "GPS" prefix; that rule alone would turn GPSVersionID into
// "VersionID".
const Rename kGpsRenames[] = {{"GPSVersionID", "Version"}, {"GPSDifferential", "Differental"}};
// This table is also the list of what is supported: a dataset without an entry is neither shown
// nor written. That is why names that are the same on both sides are listed too.
const Rename kIptcRenames[] = {
    {"ObjectName", "ObjectName"},
    {"Keywords", "Keywords"},
    {"Caption", "Caption/Abstract"},
    {"Byline", "Byline"},
    {"BylineTitle", "BylineTitle"},
    {"City", "City"},
    {"SubLocation", "SubLocation"},
    {"ProvinceState", "Province/State"},
    {"CountryCode", "Country/PrimaryLocationCode"},
    {"CountryName", "Country/PrimaryLocationName"},
    {"Copyright", "CopyrightNotice"},
    {"Credit", "Credit"},
    {"Source", "Source"},
    {"Headline", "Headline"},
    {"DateCreated", "DateCreated"},
    {"TimeCreated", "TimeCreated"},
    {"DigitizationDate", "DigitalCreationDate"},
    {"DigitizationTime", "DigitalCreationTime"},
    {"Program", "OriginatingProgram"},
    {"ProgramVersion", "ProgramVersion"},
    {"Urgency", "Urgency"},
    {"Category", "Category"},
    {"SuppCategory", "SupplementalCategory"},
    {"SpecialInstructions", "SpecialInstructions"},
    {"Writer", "Writer/Editor"},
    {"EditStatus", "EditStatus"},
    {"LocationName", "ContentLocationName"},
    {"LocationCode", "ContentLocationCode"},
    {"TransmissionReference", "OriginalTransmissionReference"},
    {"ReleaseDate", "ReleaseDate"},
    {"ReleaseTime", "ReleaseTime"},
    {"ExpirationDate", "ExpirationDate"},
    {"ExpirationTime", "ExpirationTime"},
    {"ObjectType", "ObjectTypeReference"},
    {"ObjectAttribute", "ObjectAttributeReference"},
    {"Subject", "SubjectReference"},
    {"ImageType", "ImageType"},
    {"ImageOrientation", "ImageOrientation"},
    {"Language", "LanguageIdentifier"},
    {"Contact", "Contact"},
    {"FixtureId", "FixtureIdentifier"},
    {"ActionAdvised", "ActionAdvised"},
    {"ObjectCycle", "ObjectCycle"},
    {"EditorialUpdate", "EditorialUpdate"},
    {"ReferenceService", "ReferenceService"},
    {"ReferenceDate", "ReferenceDate"},
    {"ReferenceNumber", "ReferenceNumber"},
};
// Complete in the same way as the IPTC table. "Lens" is shown as "LensModel", a name that the Exif
// group has as well; groupOfBareKey settles which one a bare key means.
const Rename kAuxRenames[] = {{"SerialNumber", "SerialNumber"},       {"LensInfo", "LensInfo"},
                              {"Lens", "LensModel"},                  {"LensID", "LensID"},
                              {"LensSerialNumber", "LensSerialNumber"}, {"ImageNumber", "ImageNumber"},
                              {"FlashCompensation", "FlashCompensation"}, {"OwnerName", "OwnerName"},
                              {"Firmware", "Firmware"}};

// The match is exact and case-sensitive. The pointer returned is to a string literal, so it stays
// valid; nullptr means no entry, which the callers treat differently per table.
template <std::size_t N>
const char *toProperty(const Rename (&table)[N], const std::string &exiv2)
{
    for (const Rename &r : table)
        if (exiv2 == r.exiv2)
            return r.property;
    return nullptr;
}

// The same search from the property side, for writing.
template <std::size_t N>
const char *toExiv2(const Rename (&table)[N], const QString &property)
{
    for (const Rename &r : table)
        if (property == QLatin1String(r.property))
            return r.exiv2;
    return nullptr;
}

} // namespace

QString makerGroupKey(const std::string &g)
{
    // A prefix test: rfind from position 0 can match only at the start. Sub-groups so share their
    // maker's dictionary, "CanonCs" with "Canon" and "Nikon3" with "Nikon1". Other makers give an
    // empty string.
    auto starts = [&](const char *p) { return g.rfind(p, 0) == 0; };
    if (starts("Canon"))
        return kCGImagePropertyMakerCanonDictionary;
    if (starts("Nikon"))
        return kCGImagePropertyMakerNikonDictionary;
    if (starts("Minolta"))
        return kCGImagePropertyMakerMinoltaDictionary;
    if (starts("Fujifilm"))
        return kCGImagePropertyMakerFujiDictionary;
    if (starts("Olympus"))
        return kCGImagePropertyMakerOlympusDictionary;
    if (starts("Pentax"))
        return kCGImagePropertyMakerPentaxDictionary;
    return {};
}

std::optional<MappedKey> mapExifKey(const std::string &groupName, const std::string &tagName, unsigned tag)
{
    // Exiv2 names a tag it does not know by its number in hex, such as "0xfff0"; such a name would
    // mean nothing as a property key.
    if (tagName.empty() || tagName.rfind("0x", 0) == 0)
        return std::nullopt;
    const QString name = QString::fromStdString(tagName);
    if (groupName == "Image") {
        if (isTiffKey(tagName))
            return MappedKey{kCGImagePropertyTIFFDictionary, name};
        // DNG tags are recognised by number, both ends included, so they need no name list.
        // Whatever is left in this group, such as the pointers to other IFDs, is not shown.
        if (tag >= 0xc612 && tag <= 0xcfff)
            return MappedKey{kCGImagePropertyDNGDictionary, name};
        return std::nullopt;
    }
    if (groupName == "Photo") {
        // One is the undecoded maker-note blob, whose decoded tags arrive under their own groups;
        // the other is a pointer to an IFD.
        if (tagName == "MakerNote" || tagName == "InteroperabilityTag")
            return std::nullopt;
        if (const char *renamed = toProperty(kExifRenames, tagName))
            return MappedKey{kCGImagePropertyExifDictionary, QString::fromLatin1(renamed)};
        return MappedKey{kCGImagePropertyExifDictionary, name};
    }
    if (groupName == "GPSInfo") {
        // The table goes first, because GPSVersionID would also pass the prefix rule below and get
        // the wrong name.
        if (const char *renamed = toProperty(kGpsRenames, tagName))
            return MappedKey{kCGImagePropertyGPSDictionary, QString::fromLatin1(renamed)};
        // "GPSLatitude" becomes "Latitude". The length test rules out a bare "GPS", which would
        // leave an empty key.
        if (tagName.rfind("GPS", 0) == 0 && tagName.size() > 3)
            return MappedKey{kCGImagePropertyGPSDictionary, name.mid(3)};
        return std::nullopt;
    }
    // Only the main IFD of a maker note: its sub-records are mostly binary arrays.
    static const char *const mainMakerGroups[] = {"Canon", "Nikon1", "Nikon2", "Nikon3", "Minolta",
                                                  "Fujifilm", "Olympus", "Olympus2", "Pentax", "PentaxDng"};
    // The group must match exactly here, so "CanonCs" is dropped although makerGroupKey knows it.
    // A group added to the list needs a prefix there as well, or its tags land under an empty
    // group key.
    for (const char *g : mainMakerGroups)
        if (groupName == g)
            return MappedKey{makerGroupKey(groupName), name};
    return std::nullopt;
}

std::optional<MappedKey> mapIptcKey(const std::string &record, const std::string &tagName)
{
    // Datasets of the envelope record are not shown; exiv2KeyFor likewise builds Application2 keys
    // only.
    if (record != "Application2")
        return std::nullopt;
    if (const char *renamed = toProperty(kIptcRenames, tagName))
        return MappedKey{kCGImagePropertyIPTCDictionary, QString::fromLatin1(renamed)};
    return std::nullopt;
}

std::optional<MappedKey> mapXmpKey(const std::string &prefix, const std::string &propertyName)
{
    if (prefix != "aux")
        return std::nullopt;
    if (const char *renamed = toProperty(kAuxRenames, propertyName))
        return MappedKey{kCGImagePropertyExifAuxDictionary, QString::fromLatin1(renamed)};
    return std::nullopt;
}

bool isTiffLayoutKey(const QString &name)
{
    // These names are also in kTiffKeys, so they are shown when read but refused when written:
    // changed values would no longer describe the stored pixels.
    return name == QLatin1String("Compression") || name == QLatin1String("PhotometricInterpretation")
        || name == QLatin1String("TileWidth") || name == QLatin1String("TileLength")
        || name == QLatin1String("TransferFunction");
}

std::optional<std::string> exiv2KeyFor(const QString &group, const QString &name)
{
    std::string key;
    if (group == kCGImagePropertyTIFFDictionary) {
        // Both tests are needed: the first turns away names that are no TIFF-group key, the second
        // those that may only be read.
        if (!isTiffKey(name.toStdString()) || isTiffLayoutKey(name))
            return std::nullopt;
        key = "Exif.Image." + name.toStdString();
    } else if (group == kCGImagePropertyExifDictionary) {
        const char *exiv2 = nullptr;
        for (const Rename &r : kExifRenames)
            if (name == QLatin1String(r.property))
                exiv2 = r.exiv2;
        // Exif.Photo.MakerNote is a valid Exiv2 key and would pass the check at the end, so it has
        // to be refused by name.
        if (name == QLatin1String("MakerNote"))
            return std::nullopt;
        key = "Exif.Photo." + (exiv2 ? std::string(exiv2) : name.toStdString());
    } else if (group == kCGImagePropertyGPSDictionary) {
        const char *exiv2 = toExiv2(kGpsRenames, name);
        // The inverse of mapExifKey: "Version" becomes GPSVersionID through the table, "Latitude"
        // becomes GPSLatitude through the prefix. A made-up name still gets a key here and is
        // refused below.
        key = "Exif.GPSInfo." + (exiv2 ? std::string(exiv2) : "GPS" + name.toStdString());
    } else if (group == kCGImagePropertyIPTCDictionary) {
        const char *exiv2 = toExiv2(kIptcRenames, name);
        if (!exiv2)
            return std::nullopt;
        // IPTC and aux keys return at once: their tables hold known names only, and the check
        // below parses Exif keys alone.
        return "Iptc.Application2." + std::string(exiv2);
    } else if (group == kCGImagePropertyExifAuxDictionary) {
        const char *exiv2 = toExiv2(kAuxRenames, name);
        if (!exiv2)
            return std::nullopt;
        return "Xmp.aux." + std::string(exiv2);
    } else {
        // The DNG and maker groups end here, as does any unknown group.
        return std::nullopt;
    }
    try {
        // The constructor throws for a tag name Exiv2 does not know, which the catch turns into
        // "not writable". A hex name such as "0xfff0" is accepted without a throw, so the tag name
        // is tested as well.
        const Exiv2::ExifKey exifKey(key);
        if (exifKey.tagName().rfind("0x", 0) == 0)
            return std::nullopt;
        return key;
    } catch (...) {
        return std::nullopt;
    }
}

QString groupOfBareKey(const QString &name, const QString &preferredGroup)
{
    // The first group that can store the name wins. "LensModel" exists in {Exif} and {ExifAux} and
    // goes to {Exif} unless the caller prefers the other; "City" fails the first three and goes to
    // {IPTC}.
    static const QString order[] = {kCGImagePropertyExifDictionary, kCGImagePropertyTIFFDictionary,
                                    kCGImagePropertyGPSDictionary, kCGImagePropertyIPTCDictionary,
                                    kCGImagePropertyExifAuxDictionary};
    // A preference is only a hint: when that group cannot store the name, the usual order applies.
    if (!preferredGroup.isEmpty() && exiv2KeyFor(preferredGroup, name))
        return preferredGroup;
    // The GPS group's short names ("Speed", "Track") would catch too much: only
    // keys that exist as GPS tags and in no other group end there.
    for (const QString &group : order)
        if (exiv2KeyFor(group, name))
            return group;
    return {};
}

} // namespace tagmoor::image
