// IPTC texts (UTF-8 marker, byte limits, keyword lists) and Exif user comments, as
// exiftool reads them back.

#include "ImageTestUtil.h"

#include "platform/image/ExivValues.h"
#include "platform/image/ImageProperties.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tagmoor::image;

TEST(TextDetails, Utf8PrefixNeverSplitsACharacter)
{
    // The limit counts UTF-8 bytes, not characters; a text shorter than the limit comes back
    // whole.
    EXPECT_EQ(utf8Prefix("abc", 64), "abc");
    // In UTF-8 "é" takes two bytes, so "aé" is 3 bytes long. A limit of 2 falls inside the "é",
    // and the whole character is dropped instead of leaving half of it.
    EXPECT_EQ(utf8Prefix(QString::fromUtf8("aé"), 2), "a");
    // Three bytes a character: the first fits into 4, and the one byte left over cannot hold the
    // second.
    EXPECT_EQ(utf8Prefix(QString::fromUtf8("東京"), 4), "東");
}

TEST(TextDetails, IptcAndUserCommentAsExiftoolReadsThem)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    // 70 + 2 = 72 UTF-8 bytes, more than the 64 that come back as the object name below. The cut
    // falls among the x's, so the "é" is lost with the last six of them.
    const QString longName = QString(70, u'x') + QString::fromUtf8("é");
    // One Intel and one Motorola byte-order file: the comment's UCS-2 follows each.
    for (const char *file : {"photo/Canon_40D.jpg", "photo/Apple.jpg"}) {
        SCOPED_TRACE(file);
        const auto source = imagetest::sourceOf(testsupport::corpus(QLatin1String(file)));
        ASSERT_TRUE(source);
        // One rewrite carries IPTC, Exif and TIFF changes together, so a writer that let one block
        // displace another would show up in the reads below.
        const PropertyDictionary changes{
            {kCGImagePropertyIPTCDictionary,
             PropertyDictionary{{kCGImagePropertyIPTCKeywords, PropertyValue::fromStrings({"Strand", QString::fromUtf8("Café"), QString::fromUtf8("東京")})},
                                {kCGImagePropertyIPTCObjectName, longName}}},
            {kCGImagePropertyExifDictionary, PropertyDictionary{{kCGImagePropertyExifUserComment, QString::fromUtf8("Grüße aus Köln")}}},
            {kCGImagePropertyTIFFDictionary, PropertyDictionary{{kCGImagePropertyTIFFArtist, QString::fromUtf8("Zoë")}}},
        };
        const QByteArray written = imagetest::rewrite(*source, changes);
        ASSERT_FALSE(written.isEmpty());
        const QString path = dir.filePath(QStringLiteral("out.jpg"));
        // exiftool reads from disk, so the bytes have to be in a file first. Both rounds use the
        // same name in the temporary folder.
        ASSERT_TRUE(imagetest::writeFile(path, written));
        const QJsonObject tags = testsupport::exiftool(path);
        // The marker tells a reader that the IPTC text bytes are UTF-8. Without it "Café" and "東京"
        // could be decoded in another character set.
        EXPECT_EQ(tags.value(QStringLiteral("IPTC:CodedCharacterSet")).toString(), QStringLiteral("UTF8"));
        const QJsonArray keywords = tags.value(QStringLiteral("IPTC:Keywords")).toArray();
        // Stops here on a wrong count, because the lines below index into the array.
        ASSERT_EQ(keywords.size(), 3);
        EXPECT_EQ(keywords[1].toString(), QString::fromUtf8("Café"));
        EXPECT_EQ(keywords[2].toString(), QString::fromUtf8("東京"));
        EXPECT_EQ(tags.value(QStringLiteral("IPTC:ObjectName")).toString(), QString(64, u'x'));
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:UserComment")).toString(), QString::fromUtf8("Grüße aus Köln"));

        // And our own reading gives the same values back.
        const auto reread = ImageSource::createWithData(written);
        ASSERT_TRUE(reread);
        const PropertyDictionary p = reread->copyPropertiesAtIndex(0);
        EXPECT_EQ(find(p, kCGImagePropertyExifDictionary, kCGImagePropertyExifUserComment)->text(), QString::fromUtf8("Grüße aus Köln"));
        EXPECT_EQ(find(p, kCGImagePropertyIPTCDictionary, kCGImagePropertyIPTCKeywords)->array().size(), 3u);
        EXPECT_EQ(find(p, kCGImagePropertyTIFFDictionary, kCGImagePropertyTIFFArtist)->text(), QString::fromUtf8("Zoë"));
    }
}

TEST(TextDetails, KeywordTextIsSplitAtCommas)
{
    REQUIRE_CORPUS();
    const auto source = imagetest::sourceOf(testsupport::corpus("photo/IPTC.jpg"));
    ASSERT_TRUE(source);
    const QByteArray written = imagetest::rewrite(
        *source, {{kCGImagePropertyIPTCDictionary, PropertyDictionary{{kCGImagePropertyIPTCKeywords, "sea, sun ,, sand"}}}});
    const auto reread = ImageSource::createWithData(written);
    ASSERT_TRUE(reread);
    const PropertyDictionary properties = reread->copyPropertiesAtIndex(0);
    const PropertyValue *keywords = find(properties, kCGImagePropertyIPTCDictionary, kCGImagePropertyIPTCKeywords);
    ASSERT_TRUE(keywords);
    // Cutting at the commas gives "sea", " sun ", "" and " sand". The pieces are trimmed and the
    // empty one is dropped, which leaves three keywords in their original order.
    EXPECT_EQ(*keywords, PropertyValue::fromStrings({"sea", "sun", "sand"}));
}

} // namespace
