/*
 * Describes the metadata removals and builds the property dictionary that expresses each one. A
 * group to be removed appears as a key with a null value, whether or not the photo has that group.
 * A removal is found by name or by enum value in one table, and removalProperties then turns it
 * into the dictionary.
 */
#include "photos/PhotoRemovals.h"

#include "platform/image/ImageProperties.h"

namespace tagmoor::photos {

using namespace image;

namespace {

// photoRemovalInfo uses the enum value as the index, so the rows must follow the order of the
// PhotoRemoval values.
constexpr PhotoRemovalInfo kRemovals[] = {
    {PhotoRemoval::Iptc, "iptc", true, true},
    {PhotoRemoval::Exif, "exif", true, false},
    {PhotoRemoval::Gps, "gps", true, true},
    {PhotoRemoval::ExifAndGps, "exif-gps", false, true},
    {PhotoRemoval::All, "all", false, true},
};

// Holds addresses rather than copies, so the key texts are read only when a removal is built, not
// while static objects are still being set up.
const QString *const kAllGroups[] = {
    &kCGImagePropertyExifDictionary,        &kCGImagePropertyGPSDictionary,
    &kCGImagePropertyTIFFDictionary,        &kCGImagePropertyGIFDictionary,
    &kCGImagePropertyJFIFDictionary,        &kCGImagePropertyPNGDictionary,
    &kCGImagePropertyIPTCDictionary,        &kCGImagePropertyRawDictionary,
    &kCGImagePropertyMakerCanonDictionary,  &kCGImagePropertyMakerNikonDictionary,
    &kCGImagePropertyMakerMinoltaDictionary, &kCGImagePropertyMakerFujiDictionary,
    &kCGImagePropertyMakerOlympusDictionary, &kCGImagePropertyMakerPentaxDictionary,
    &kCGImageProperty8BIMDictionary,        &kCGImagePropertyExifAuxDictionary,
    &kCGImagePropertyOpenEXRDictionary,
};
// Stops the build when a group is added or dropped without this count being changed too.
static_assert(std::size(kAllGroups) == 17);

} // namespace

std::span<const PhotoRemovalInfo> photoRemovalTable()
{
    return kRemovals;
}

const PhotoRemovalInfo &photoRemovalInfo(PhotoRemoval removal)
{
    return kRemovals[size_t(removal)];
}

std::optional<PhotoRemoval> photoRemovalNamed(const QString &name)
{
    for (const PhotoRemovalInfo &info : kRemovals)
        if (name == QLatin1String(info.name))
            return info.removal;
    return std::nullopt;
}

PropertyDictionary removalProperties(PhotoRemoval removal, const PropertyDictionary &own)
{
    switch (removal) {
    // The one case that uses own: the result carries all the photo's other properties along with
    // the null. The remaining cases return nulls only.
    case PhotoRemoval::Iptc: {
        PropertyDictionary copy = own;
        copy[kCGImagePropertyIPTCDictionary] = nullptr;
        return copy;
    }
    case PhotoRemoval::Exif:
        return {{kCGImagePropertyExifDictionary, nullptr}};
    case PhotoRemoval::Gps:
        return {{kCGImagePropertyGPSDictionary, nullptr}};
    case PhotoRemoval::ExifAndGps:
        return {{kCGImagePropertyExifDictionary, nullptr}, {kCGImagePropertyGPSDictionary, nullptr}};
    // Covers the listed groups only; top-level keys outside them, such as the pixel size, get no
    // entry.
    case PhotoRemoval::All: {
        PropertyDictionary nulls;
        for (const QString *group : kAllGroups)
            nulls[*group] = nullptr;
        return nulls;
    }
    }
    // Reached only by a value that matches none of the cases; the empty dictionary names nothing
    // to remove.
    return {};
}

} // namespace tagmoor::photos
