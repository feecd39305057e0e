// The movie-level metadata of a save as an edit of the source's boxes, on a
// small fixture with what a rebuild loses: a data box's locale, an atom no
// reader knows, padding in the meta box, the user data's zero terminator, and
// QuickTime keys whose numbering other entries depend on.

#include "export/ExportFixtures.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/MetadataSplice.h"
#include "platform/media/BoxReader.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mp4MetadataReader.h"

#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace tagmoor::media::boxbytes;
using namespace exporttest;

namespace {

QByteArray dataBox(uint32_t type, uint32_t locale, const QByteArray &value)
{
    QByteArray p;
    putU32(p, type);
    putU32(p, locale);
    return box("data", p + value);
}

QByteArray hdlr(const QByteArray &type)
{
    return fullBox("hdlr", 0, 0, QByteArray(4, '\0') + type + QByteArray(13, '\0'));
}

QByteArray keyName(const QByteArray &name)
{
    QByteArray k;
    putU32(k, uint32_t(name.size() + 8));
    return k + "mdta" + name;
}

QByteArray keyedEntry(uint32_t index, const QByteArray &data)
{
    QByteArray e;
    putU32(e, uint32_t(data.size() + 8));
    putU32(e, index);
    return e + data;
}

QByteArray keys(const QList<QByteArray> &names)
{
    QByteArray p;
    putU32(p, uint32_t(names.size()));
    for (const QByteArray &n : names)
        p += keyName(n);
    return fullBox("keys", 0, 0, p);
}

const uint32_t kEnglishUS = (uint32_t('U') << 24) | (uint32_t('S') << 16) | packLanguage(QStringLiteral("eng"));

// moov/udta with a title entry of the given bytes, and a moov/meta with the given keys and entries.
QList<QByteArray> fixture(const QByteArray &titleEntry, const QList<QByteArray> &keyNames, const QByteArray &entries)
{
    const QByteArray ilst = box("ilst", box("\xA9" "ART", dataBox(1, kEnglishUS, "Ann")) + titleEntry
                                            + box("cpil", dataBox(21, 0, QByteArray(1, '\1'))));
    const QByteArray meta = fullBox("meta", 0, 0, hdlr("mdir") + ilst + box("free", QByteArray(24, '\0')));
    const QByteArray udta = box("udta", box("Xtra", QByteArray("\0\0\0\x10" "camera data!", 16)) + meta + QByteArray(4, '\0'));
    const QByteArray keyed = box("meta", hdlr("mdta") + keys(keyNames) + box("ilst", entries));
    return {udta, keyed};
}

const QByteArray kTitle = box("\xA9nam", dataBox(1, kEnglishUS, "Old"));
const QByteArray kMake = keyedEntry(1, dataBox(1, 0, "Canon"));
const QByteArray kModel = keyedEntry(2, dataBox(1, 0, "EOS"));
const QList<QByteArray> kKeys = {"com.apple.quicktime.make", "com.apple.quicktime.model"};

MetadataItemList itemsOf(const QList<QByteArray> &boxes)
{
    const MemoryByteSource source(box("moov", boxes.join()));
    return Mp4MetadataReader::read(source, BoxReader::read(source));
}

MetadataItemList replaced(MetadataItemList items, const QString &identifier, const QVariant &value)
{
    items.removeIf([&](const MetadataItem &i) { return i.identifier() == identifier; });
    if (value.isValid())
        items.prepend(item(identifier.section('/', 0, 0), identifier.section('/', 1), value));
    return items;
}

} // namespace

TEST(MetadataSplice, OnlyTheBoxesOfChangedItemsAreRebuilt)
{
    const QList<QByteArray> source = fixture(kTitle, kKeys, kMake + kModel);
    const MetadataItemList sourceItems = itemsOf(source);
    ASSERT_EQ(sourceItems.size(), 6);
    const struct {
        const char *name;
        MetadataItemList items;
        QList<QByteArray> expected;
        QStringList edited; // identifiers the edits list names
    } cases[] = {
        {"nothing changed", sourceItems, source, {}},
        {"a title in place (the locale of the other entry stays)",
         replaced(sourceItems, "itsk/%A9nam", QStringLiteral("New")),
         fixture(box("\xA9nam", dataBox(1, 0, "New")), kKeys, kMake + kModel), {"itsk/%A9nam"}},
        {"a cleared title leaves its entry out", replaced(sourceItems, "itsk/%A9nam", QString()),
         fixture({}, kKeys, kMake + kModel), {"itsk/%A9nam"}},
        {"a new key comes after the others", replaced(sourceItems, "mdta/com.apple.quicktime.title", QStringLiteral("T")),
         fixture(kTitle, kKeys + QList<QByteArray>{"com.apple.quicktime.title"},
                 kMake + kModel + keyedEntry(3, dataBox(1, 0, "T"))),
         {"mdta/com.apple.quicktime.title"}},
        {"a changed key keeps its number", replaced(sourceItems, "mdta/com.apple.quicktime.make", QStringLiteral("Nikon")),
         fixture(kTitle, kKeys, keyedEntry(1, dataBox(1, 0, "Nikon")) + kModel), {"mdta/com.apple.quicktime.make"}},
        {"a removed key leaves the other numbers alone", replaced(sourceItems, "mdta/com.apple.quicktime.make", {}),
         fixture(kTitle, kKeys, kModel), {"mdta/com.apple.quicktime.make"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SplicedMetadata out = spliceMetadataBoxes(source, c.items);
        EXPECT_EQ((out.userData + out.metas).join('|').toHex(' ').toStdString(), c.expected.join('|').toHex(' ').toStdString());
        QStringList edited;
        for (const MetadataItem &i : out.edits)
            edited << i.identifier();
        EXPECT_EQ(edited, c.edited);
    }
}

TEST(MetadataSplice, NewItemsFindTheirListsOrBringThem)
{
    // No metadata at all: the first iTunes item brings udta and meta, the first key a keyed meta.
    const SplicedMetadata fresh = spliceMetadataBoxes(
        {}, {item("itsk", "%A9nam", QStringLiteral("T")), item("mdta", "com.apple.quicktime.make", QStringLiteral("M"))});
    ASSERT_EQ(fresh.userData.size(), 1);
    ASSERT_EQ(fresh.metas.size(), 1);
    const MetadataItemList back = itemsOf(fresh.userData + fresh.metas);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].identifier(), QStringLiteral("itsk/%A9nam"));
    EXPECT_EQ(back[1].identifier(), QStringLiteral("mdta/com.apple.quicktime.make"));

    // A new iTunes item joins the existing list before its padding; the unknown atom and the terminator stay.
    const QList<QByteArray> source = fixture(kTitle, kKeys, kMake + kModel);
    const SplicedMetadata added = spliceMetadataBoxes(source, itemsOf(source) << item("itsk", "%A9alb", QStringLiteral("Al")));
    ASSERT_EQ(added.userData.size(), 1);
    const QByteArray udta = added.userData[0];
    EXPECT_TRUE(udta.contains(box("Xtra", QByteArray("\0\0\0\x10" "camera data!", 16))));
    EXPECT_TRUE(udta.endsWith(box("free", QByteArray(24, '\0')) + QByteArray(4, '\0')));
    EXPECT_LT(udta.indexOf("\xA9" "alb"), udta.indexOf("free"));
    EXPECT_EQ(added.metas, source.mid(1));
    EXPECT_EQ(itemsOf(added.userData).size(), 5);
}

// Damaged user data (an entry whose size runs past its list, a truncated atom): the edit
// still lands, and what the reader could not walk is carried as it was.
TEST(MetadataSplice, DamagedBoxesAreCarriedAsTheyAre)
{
    const QList<QByteArray> good = fixture(kTitle, kKeys, kMake + kModel);
    QByteArray pastItsList = good[0];
    const qsizetype cpil = pastItsList.indexOf("cpil") - 4;
    setU32(pastItsList.data() + cpil, 0x7FFFFFF0);
    QByteArray cutShort = good[0];
    cutShort.chop(10);
    setU32(cutShort.data(), uint32_t(cutShort.size()));
    for (const QByteArray &udta : {pastItsList, cutShort}) {
        const QList<QByteArray> source{udta, good[1]};
        const SplicedMetadata out =
            spliceMetadataBoxes(source, replaced(itemsOf(source), "itsk/%A9nam", QStringLiteral("New")));
        ASSERT_EQ(out.userData.size(), 1);
        EXPECT_TRUE(out.userData[0].contains("New"));
        EXPECT_FALSE(out.userData[0].contains("Old"));
        EXPECT_TRUE(out.userData[0].contains("camera data!"));
        EXPECT_EQ(out.metas, source.mid(1));
    }
}
