/*
 * Lays a set of given properties over a base set and returns the result, leaving both inputs as
 * they were. A null value means removal at each level: of a whole group, of a key within a group
 * or of a top-level key. Group dictionaries are merged key by key, so keys they do not mention
 * keep their base value. Bare keys are then sent to the group that groupOfBareKey finds for them.
 */
#include "platform/image/PropertyMerge.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/PropertyMapping.h"

namespace tagmoor::image {

namespace {

bool isTopLevelKey(const QString &key)
{
    // These stay at the top level even if a group knows the name: Orientation is a TIFF tag too
    // and would otherwise move into {TIFF}.
    return key == kCGImagePropertyPixelWidth || key == kCGImagePropertyPixelHeight
        || key == kCGImagePropertyOrientation || key == kCGImagePropertyDPIWidth
        || key == kCGImagePropertyDPIHeight || key == kCGImagePropertyDepth
        || key == kCGImagePropertyColorModel || key == kCGImagePropertyHasAlpha
        || key == kCGImagePropertyFileSize;
}

void mergeGroup(PropertyDictionary &result, const QString &groupKey, const PropertyDictionary &given)
{
    PropertyDictionary &target = groupForWrite(result, groupKey);
    for (const auto &[key, value] : given) {
        if (value.isNull())
            target.erase(key);
        else
            target[key] = value;
    }
}

} // namespace

bool isGroupKey(const QString &key)
{
    return key.size() >= 2 && key.startsWith(QLatin1Char('{')) && key.endsWith(QLatin1Char('}'));
}

PropertyDictionary mergeProperties(const PropertyDictionary &base, const PropertyDictionary &given,
                                   const QString &preferredGroup)
{
    PropertyDictionary result = base;
    // Group keys first so that a bare key is not undone by its group given as null.
    for (const auto &[key, value] : given) {
        if (!isGroupKey(key))
            continue;
        // A group given as neither null nor a dictionary is ignored, and the base group stays.
        if (value.isNull())
            result.erase(key);
        else if (value.isDictionary())
            mergeGroup(result, key, value.dictionary());
    }
    for (const auto &[key, value] : given) {
        if (isGroupKey(key))
            continue;
        const QString groupKey = isTopLevelKey(key) ? QString() : groupOfBareKey(key, preferredGroup);
        // A key that no group can store is kept at the top level instead of being dropped.
        if (groupKey.isEmpty()) {
            if (value.isNull())
                result.erase(key);
            else
                result[key] = value;
        } else {
            // With {Exif} given as null and a bare DateTimeOriginal beside it, the old group is
            // gone by now and the new one holds just that key.
            mergeGroup(result, groupKey, PropertyDictionary{{key, value}});
        }
    }
    return result;
}

} // namespace tagmoor::image
