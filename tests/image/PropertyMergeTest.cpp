/*
 * Checks how requested changes are laid over an image's properties and how single values convert,
 * compare and print. The merge tests mostly start from photo(), pass it with a few changes to
 * mergeProperties and look into the result with find or group, whose result tests false when the
 * entry is absent. In the changes, a null value asks for removal and a group key given without its
 * group is filed under the right one. The value tests at the end need no photo.
 */
#include "platform/image/ImageProperties.h"
#include "platform/image/PropertyMerge.h"

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

// The Exif group has two keys so that a test can change or remove one and see the other survive.
// There is no IPTC group, which the removal test relies on.
PropertyDictionary photo()
{
    return {
        {kCGImagePropertyPixelWidth, 4000},
        {kCGImagePropertyOrientation, 6},
        {kCGImagePropertyExifDictionary,
         PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2010:01:01 00:00:00"}, {"FNumber", 2.8}}},
        {kCGImagePropertyTIFFDictionary, PropertyDictionary{{kCGImagePropertyTIFFMake, "Canon"}}},
        {kCGImagePropertyGPSDictionary, PropertyDictionary{{kCGImagePropertyGPSLatitude, 1.5}}},
    };
}

TEST(PropertyMerge, GivenKeysReplaceAndKeepTheGroupsOtherKeys)
{
    // Only the date inside the Exif group is named, so a merge that swapped whole groups would
    // lose FNumber.
    const PropertyDictionary merged = mergeProperties(
        photo(), {{kCGImagePropertyExifDictionary, PropertyDictionary{{kCGImagePropertyExifDateTimeOriginal, "2019:05:04 10:00:00"}}}});
    EXPECT_EQ(find(merged, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal)->text(), "2019:05:04 10:00:00");
    EXPECT_EQ(*find(merged, kCGImagePropertyExifDictionary, "FNumber"), PropertyValue(2.8));
    EXPECT_TRUE(group(merged, kCGImagePropertyTIFFDictionary));
    EXPECT_TRUE(group(merged, kCGImagePropertyGPSDictionary));
}

TEST(PropertyMerge, NullRemovesAGroupOrAKeyAndUnnamedGroupsStay)
{
    // Covers three removals at once: a whole group, one key inside a group, and a group the photo
    // never had, which must not appear as an empty entry.
    const PropertyDictionary merged = mergeProperties(
        photo(), {{kCGImagePropertyGPSDictionary, nullptr},
                  {kCGImagePropertyExifDictionary, PropertyDictionary{{"FNumber", nullptr}}},
                  {kCGImagePropertyIPTCDictionary, nullptr}});
    EXPECT_FALSE(find(merged, kCGImagePropertyGPSDictionary));
    EXPECT_FALSE(find(merged, kCGImagePropertyExifDictionary, "FNumber"));
    EXPECT_TRUE(find(merged, kCGImagePropertyExifDictionary, kCGImagePropertyExifDateTimeOriginal));
    EXPECT_EQ(find(merged, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFMake)->text(), "Canon");
    EXPECT_FALSE(find(merged, kCGImagePropertyIPTCDictionary));
}

TEST(PropertyMerge, BareGroupContentsGoIntoTheirGroup)
{
    struct Case {
        const char *key;
        const QString &group;
    };
    const Case cases[] = {
        {"DateTimeDigitized", kCGImagePropertyExifDictionary},
        {"UserComment", kCGImagePropertyExifDictionary},
        {"LensModel", kCGImagePropertyExifDictionary},
        {"Artist", kCGImagePropertyTIFFDictionary},
        {"DateTime", kCGImagePropertyTIFFDictionary},
        {"Make", kCGImagePropertyTIFFDictionary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // The key is passed without a group: {"Artist", "x"} must end up as Artist inside the TIFF
        // group and leave no Artist at the top level.
        const PropertyDictionary merged = mergeProperties(photo(), {{QString::fromLatin1(c.key), "x"}});
        EXPECT_EQ(find(merged, c.group, QString::fromLatin1(c.key))->text(), "x");
        EXPECT_FALSE(find(merged, QString::fromLatin1(c.key)));
    }
    // Top-level keys stay top-level; a preferred group wins for shared names.
    const PropertyDictionary turned = mergeProperties(photo(), {{kCGImagePropertyOrientation, 1}});
    EXPECT_EQ(*find(turned, kCGImagePropertyOrientation), PropertyValue(1));
    // The base is empty here, so the merge also has to create the TIFF group before it can hold
    // the key.
    const PropertyDictionary tiffFirst = mergeProperties({}, {{"Copyright", "me"}}, kCGImagePropertyTIFFDictionary);
    EXPECT_TRUE(find(tiffFirst, kCGImagePropertyTIFFDictionary, "Copyright"));
}

TEST(PropertyValue, VariantRoundTripKeepsKinds)
{
    // Holds text, whole number, real, bytes, list and group, so the trip through QVariant is
    // checked for nested values as well.
    const PropertyValue value(PropertyDictionary{
        {"text", "a"}, {"int", 3}, {"real", 0.5}, {"data", QByteArray("\x01\x02", 2)},
        {"list", PropertyArray{PropertyValue("x"), PropertyValue(1)}}, {"group", PropertyDictionary{{"k", "v"}}}});
    EXPECT_EQ(PropertyValue::fromVariant(value.toVariant()), value);
    // Reading a number skips the leading space and stops at the first character that does not fit,
    // giving 12.5. Text without a number gives no value at all, which callers can tell from 0.
    EXPECT_EQ(PropertyValue(" 12.5abc").toDouble(), 12.5);
    EXPECT_FALSE(PropertyValue("abc").toDouble());
    EXPECT_EQ(PropertyValue(PropertyArray{PropertyValue("a"), PropertyValue(2)}).displayText(), "(a, 2)");
}

TEST(PropertyValue, KeysKeepPlainStringOrder)
{
    // Plain character order is case-sensitive: 'A' (65), 'P' (80), 'b' (98), '{' (123). The braced
    // group names therefore come after the plain keys, whatever the order of insertion.
    const PropertyDictionary dictionary{{"{Exif}", 1}, {"b", 2}, {"PixelWidth", 3}, {"A", 4}, {"{GPS}", 5}};
    QStringList keys;
    for (const auto &[key, value] : dictionary)
        keys << key;
    EXPECT_EQ(keys, (QStringList{"A", "PixelWidth", "b", "{Exif}", "{GPS}"}));
}

} // namespace
