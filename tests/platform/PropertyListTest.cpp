/*
 * Feeds XML and binary property lists to one parser and checks the tree it returns or the reason
 * it gives for refusing. A dictionary node keeps its keys and children in two lists matched by
 * index, and numbers are read back as text. The tests go from well-formed trees to damaged or
 * hostile input, then to the limits on size and node count, and end with a very large but valid
 * dictionary.
 */
#include "platform/PropertyList.h"

#include "support/PlistBytes.h"

#include <gtest/gtest.h>

using tagmoor::parsePropertyList;
using tagmoor::PlistLimits;
using tagmoor::PlistNode;
using Kind = PlistNode::Kind;

using testsupport::binaryPlist;
using testsupport::plistAscii;
using testsupport::plistRef;
using testsupport::plistUtf16;

TEST(PropertyList, ReadsXmlAndBinaryTrees)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                           "<key>clip</key><dict><key>Title</key><string>Caf\xc3\xa9</string>"
                           "<key>n</key><integer>-7</integer><key>r</key><real>2.5</real>"
                           "<key>d</key><data>AAE=</data><key>t</key><true/></dict>"
                           "<key>list</key><array><string>a</string><array/></array></dict></plist>";
    const auto root = parsePropertyList(xml);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->kind, Kind::Dict);
    EXPECT_EQ(root->keys, QStringList({"clip", "list"}));
    // Index 0 in children belongs to index 0 in keys, "clip".
    const PlistNode &clip = root->children.at(0);
    EXPECT_EQ(clip.keys, QStringList({"Title", "n", "r", "d", "t"}));
    EXPECT_EQ(clip.children.at(0).text, QStringLiteral("Café"));
    EXPECT_EQ(clip.children.at(1).text, QStringLiteral("-7"));
    EXPECT_EQ(clip.children.at(2).kind, Kind::Real);
    // The length is given because the first byte is NUL, which would otherwise end the array at
    // once.
    EXPECT_EQ(clip.children.at(3).data, QByteArray("\x00\x01", 2));
    EXPECT_EQ(clip.children.at(4).kind, Kind::Boolean);
    EXPECT_EQ(root->children.at(1).children.size(), 2);

    // dict { "Title": "x", "k": [1] } in binary, the key in UTF-16.
    const auto bin = parsePropertyList(binaryPlist({QByteArray("\xd2", 1) + plistRef(1) + plistRef(2) + plistRef(3) + plistRef(4),
                                                    plistUtf16(u"Title"), plistAscii("k"), plistAscii("x"),
                                                    QByteArray("\xa1", 1) + plistRef(5), QByteArray("\x10\x01", 2)}));
    // The marker 0xd2 opens a dictionary of two entries: first both key references, 1 and 2, then
    // both value references, 3 and 4. So "Title" leads to object 3, "x", and "k" to object 4, an
    // array whose single reference 5 is the integer 1.
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin->keys, QStringList({"Title", "k"}));
    EXPECT_EQ(bin->children.at(0).text, QStringLiteral("x"));
    ASSERT_EQ(bin->children.at(1).children.size(), 1);
    EXPECT_EQ(bin->children.at(1).children.at(0).text, QStringLiteral("1"));
}

TEST(PropertyList, KeepsAKeyWithANulAsText)
{
    // The key "a\0b" in UTF-16 (a library assertion once stopped the program on it).
    const auto root = parsePropertyList(
        binaryPlist({QByteArray("\xd1", 1) + plistRef(1) + plistRef(2), plistUtf16(std::u16string(u"a\0b", 3)), plistAscii("v")}));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->keys.size(), 1);
    // Both literals carry an explicit length of 3; without it the text would end at the NUL and
    // the test would compare just "a".
    EXPECT_EQ(root->keys.at(0), QStringView(u"a\0b", 3).toString());
}

TEST(PropertyList, RefusesHostileStructure)
{
    QString error;
    // 100,000 nested arrays, XML and binary: refused at the depth bound, without recursing.
    const int depth = 100000;
    const QByteArray deepXml = "<plist>" + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth)
                               + "</plist>";
    EXPECT_FALSE(parsePropertyList(deepXml, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nested deeper"))) << error.toStdString();
    QList<QByteArray> nested;
    // Object i is an array holding object i+1, and the last one is an empty array (0xa0), so the
    // table is as deep as it is long.
    for (int i = 0; i < depth; ++i)
        nested << (i + 1 < depth ? QByteArray("\xa1", 1) + plistRef(quint32(i + 1)) : QByteArray("\xa0", 1));
    // Cleared so that the message checked next cannot be left over from the XML run.
    error.clear();
    EXPECT_FALSE(parsePropertyList(binaryPlist(nested), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nested deeper"))) << error.toStdString();

    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const QByteArray array = QByteArray("\xa1", 1);
    // Binary cases number objects from 0. A lone array with reference 0 therefore contains itself,
    // and reference 7 points past a table of one. The long string claims 0x7f, or 127, bytes but
    // has two. A count of 2^62 at four bytes per reference would wrap to 0 in 64 bits, so a bounds
    // check on the plain product would let it through.
    const Case cases[] = {
        {"an array that holds itself", binaryPlist({array + plistRef(0)})},
        {"a shared container (exponential when expanded)",
         binaryPlist({QByteArray("\xa2", 1) + plistRef(1) + plistRef(1), QByteArray("\xa0", 1)})},
        {"a reference past the object table", binaryPlist({array + plistRef(7)})},
        {"a string longer than the file", binaryPlist({QByteArray("\x5f\x10\x7f", 3) + "ab"})},
        {"a count of 2^62 references", binaryPlist({QByteArray("\xaf\x13\x40\0\0\0\0\0\0\0", 10)})},
        {"a key that is not text", binaryPlist({QByteArray("\xd1", 1) + plistRef(1) + plistRef(1), QByteArray("\x10\x01", 2)})},
        {"an unknown marker", binaryPlist({QByteArray("\x70", 1)})},
        {"a bare trailer", QByteArray("bplist00") + QByteArray(32, '\xff')},
        {"a truncated header", QByteArray("bplist00\xd1", 9)},
        {"XML with a value without its key", "<plist><dict><string>x</string></dict></plist>"},
        {"XML with two roots", "<plist><dict/><dict/></plist>"},
        {"XML cut short", "<plist><dict><key>a</key>"},
        {"an unknown XML element", "<plist><dict><key>a</key><script/></dict></plist>"},
    };
    for (const Case &c : cases) {
        error.clear();
        EXPECT_FALSE(parsePropertyList(c.bytes, &error)) << c.what;
        // A refusal has to come with a reason, not just an empty result.
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }

    // The caps are checked before anything is read.
    PlistLimits small;
    // The document is 28 bytes long, over this cap of 16.
    small.maxBytes = 16;
    EXPECT_FALSE(parsePropertyList("<plist><dict></dict></plist>", &error, small));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();
    // Back to the default limits first, or the byte cap would refuse the next document before its
    // nodes were counted.
    small = {};
    // The array counts as a node too: one array and three booleans make 4.
    small.maxNodes = 3;
    EXPECT_FALSE(parsePropertyList("<plist><array><true/><true/><true/></array></plist>", &error, small));
}

TEST(PropertyList, ManyEntriesReadInOnePass)
{
    // 200,000 entries: once quadratic (minutes), now one pass.
    QByteArray xml = "<plist><dict>";
    // Every entry adds a dictionary and a string, so with the root the tree has 400,001 nodes,
    // which the default limits have to allow.
    for (int i = 0; i < 200000; ++i)
        xml += "<key>f" + QByteArray::number(i) + "</key><dict><key>Title</key><string>t</string></dict>";
    xml += "</dict></plist>";
    const auto root = parsePropertyList(xml);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 200000);
    // The last key also shows that file order is kept.
    EXPECT_EQ(root->keys.last(), QStringLiteral("f199999"));
}
