// The metadata property list from hostile bytes: what is read can be written
// and read back the same (the fuzz target's property), with the entries and
// fields whose names no file or field can have left out.
#include "writers/MetadataPlist.h"

#include "support/PlistBytes.h"

#include <gtest/gtest.h>

using namespace tagmoor::writers;
using namespace testsupport;

TEST(MetadataPlistDocument, UnwritableNamesAreSkippedAndTextsStayWritable)
{
    // { "a\u0001": {...}, "a\0b": {...}, "\r": {...}, "ok": {"Title": "x\u0001y", "\u0002": "z"} }
    QList<QByteArray> objects = {QByteArray("\xd4", 1) + plistRef(1) + plistRef(2) + plistRef(3) + plistRef(4)
                                     + plistRef(5) + plistRef(10) + plistRef(11) + plistRef(6),
                                 plistUtf16(u"a\u0001"), plistUtf16(std::u16string(u"a\0b", 3)), plistUtf16(u"\r"),
                                 plistAscii("ok"),
                                 QByteArray("\xd1", 1) + plistRef(7) + plistRef(8),
                                 QByteArray("\xd2", 1) + plistRef(7) + plistRef(9) + plistRef(8) + plistRef(8),
                                 plistAscii("Title"), plistUtf16(u"x\u0001y"), plistUtf16(u"\u0002"),
                                 QByteArray("\xd0", 1), QByteArray("\xd0", 1)};
    const auto document = fromPlistBytes(binaryPlist(objects));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->entries.size(), 1);
    const MetadataEntry *entry = document->find(QStringLiteral("ok"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->fields.size(), 1);
    EXPECT_EQ(entry->text(QStringLiteral("Title")), QStringLiteral("x\u0001y"));

    const auto again = fromPlistBytes(toPlistXml(*document));
    ASSERT_TRUE(again) << toPlistXml(*document).toStdString();
    ASSERT_EQ(again->entries.size(), 1);
    EXPECT_EQ(again->find(QStringLiteral("ok"))->text(QStringLiteral("Title")), QStringLiteral("x\uFFFDy"));
}
