/*
 * Checks how MP4 and QuickTime tags become metadata items. The prefix of an identifier tells where
 * an item was found: itsk for the iTunes list, mdta for QuickTime keys, udta for user-data atoms
 * and uiso for ISO boxes in user data. The first tests build a moov by hand and pass it through
 * BoxReader and Mp4MetadataReader. The later ones open whole files with MediaAsset, and some
 * compare the values with what exiftool reads from the same file.
 */
#include "BoxBytes.h"
#include "MediaTestUtil.h"
#include "platform/media/BoxReader.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MemoryByteSource.h"
#include "platform/media/Mp4MetadataReader.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace boxbytes;
using mediatest::findItem;

namespace {
MetadataItemList itemsOf(const QByteArray &moovPayload)
{
    const QByteArray file = ftyp() + box("moov", moovPayload);
    MemoryByteSource source(file);
    // The source is used twice: first to build the box tree, then by the metadata reader together
    // with that tree.
    return Mp4MetadataReader::read(source, BoxReader::read(source));
}

QByteArray utf16be(const QString &s)
{
    // The leading FE FF is the byte order mark, which tells the reader that the text is UTF-16 and
    // not UTF-8.
    QByteArray out("\xFE\xFF", 2);
    for (const QChar c : s)
        out += u16(c.unicode());
    return out;
}
} // namespace

TEST(IsoMetadata, ItunesListItemsDecodeByType)
{
    // Each atom shows one value form. trkn packs four 16-bit numbers, of which the second is the
    // track and the third the total. covr carries two data atoms, one JPEG and one PNG. The "----"
    // atom spells out its own name, and mean and name begin with four version and flag bytes.
    const QByteArray ilst = box("ilst", boxes({
        box("\xA9nam", dataAtom(1, "Caf\xC3\xA9")),
        box("trkn", dataAtom(0, u16(0) + u16(3) + u16(12) + u16(0))),
        box("covr", dataAtom(13, "\xFF\xD8\xFF\xE0jpeg") + dataAtom(14, "\x89PNGpng")),
        box("tmpo", dataAtom(21, u16(120))),
        box("gnre", dataAtom(0, u16(18))),
        box("----", box("mean", u32(0) + "com.apple.iTunes") + box("name", u32(0) + "iTunSMPB") + dataAtom(1, "x")),
    }));
    const MetadataItemList items = itemsOf(box("udta", fullBox("meta", hdlr("mdir") + ilst)));
    // Six atoms give seven items, because each data atom of covr becomes an item of its own. The
    // free-form atom is identified by its name alone, without the mean string.
    EXPECT_EQ(mediatest::identifiers(items),
              QStringList({"itsk/%A9nam", "itsk/trkn", "itsk/covr", "itsk/covr", "itsk/tmpo", "itsk/gnre", "itsk/iTunSMPB"}));
    EXPECT_EQ(items[0].value.toString(), QString::fromUtf8("Café"));
    EXPECT_EQ(items[0].dataType, kDataTypeUTF8);
    EXPECT_EQ(items[1].value.toString(), "3/12");
    EXPECT_EQ(items[2].dataType, kDataTypeJPEG);
    EXPECT_EQ(items[2].dataValue(), QByteArray("\xFF\xD8\xFF\xE0jpeg"));
    EXPECT_EQ(items[3].dataType, kDataTypePNG);
    EXPECT_EQ(items[4].value.toLongLong(), 120);
    EXPECT_EQ(items[5].value.toString(), "Rock");  // ID3v1 genre 17, stored one higher
}

TEST(IsoMetadata, UserDataAtomsAndIsoBoxesInContainerOrder)
{
    // After language, name and a role byte come longitude, latitude and altitude, as 16.16
    // fixed-point numbers. The cast through qint32 is needed because converting a negative double
    // straight to an unsigned type is undefined.
    const QByteArray loci = fullBox("loci", u16(0x15C7) + QByteArray("Home\0", 5) + QByteArray(1, '\0')
                                                + u32(quint32(qint32(-118.4762 * 65536))) + u32(quint32(33.9951 * 65536))
                                                + u32(quint32(12.3 * 65536)) + QByteArray(2, '\0'));
    // The keyword count, 2, is followed by each word with its own length byte.
    const QByteArray kywd = fullBox("kywd", u16(0x15C7) + QByteArray(1, 2) + QByteArray(1, 3) + "one"
                                                + QByteArray(1, 3) + "two");
    // 'date' and 'kywd' occur twice, once as ISO full boxes and once in a plainer layout. The type
    // is the same, so the reader has to tell them apart by their content, and the identifiers must
    // come out as uiso and udta.
    const QByteArray udta = boxes({
        box("\xA9xyz", u16(18) + u16(0x15C7) + "+33.9951-118.4762/"),
        fullBox("titl", u16(0x15C7) + utf16be(QString::fromUtf8("Tītle")) + u16(0)),
        fullBox("dscp", u16(0x15C7) + QByteArray("A description\0", 14)),
        loci,
        kywd,
        fullBox("yrrc", u16(2019)),
        fullBox("date", QByteArray("2019-05-04T10:20:30Z")),
        box("date", u16(19) + u16(0x15C7) + "2020:01:02 03:04:05"),  // QuickTime text layout
        box("kywd", QByteArray("alpha\0beta\0", 12)),                 // plain words
        box("AllF", QByteArray("\x01", 1)),
    });
    const MetadataItemList items = itemsOf(box("udta", udta));
    EXPECT_EQ(mediatest::identifiers(items),
              QStringList({"udta/%A9xyz", "uiso/titl", "uiso/dscp", "uiso/loci", "uiso/kywd", "uiso/yrrc", "uiso/date",
                           "udta/date", "udta/kywd", "udta/AllF"}));
    EXPECT_EQ(items[0].value.toString(), "+33.9951-118.4762/");
    // The language is packed as three 5-bit letters counted from a = 1: 0x15C7 = 5 * 1024 + 14 *
    // 32 + 7, which gives e, n, g.
    EXPECT_EQ(items[0].extendedLanguageTag, "eng");
    EXPECT_EQ(items[1].value.toString(), QString::fromUtf8("Tītle"));
    EXPECT_EQ(items[2].value.toString(), "A description");
    // The box stores longitude first, but ISO 6709 text puts latitude first. Three decimals hide
    // the rounding of 12.3 to 16.16 fixed point.
    EXPECT_EQ(items[3].value.toString(), "+33.9951-118.4762+012.300/");
    EXPECT_EQ(items[3].dataType, kDataTypeISO6709);
    EXPECT_EQ(items[4].value.toString(), "one,two");
    EXPECT_EQ(items[5].value.toLongLong(), 2019);
    EXPECT_EQ(items[6].value.toString(), "2019-05-04T10:20:30Z");
    EXPECT_EQ(items[7].value.toString(), "2020:01:02 03:04:05");
    // The 12 bytes end in two NULs, the written one and the literal's own, and these must not add
    // an empty keyword.
    EXPECT_EQ(items[8].value.toString(), "alpha,beta");
    // A type without a known layout keeps its raw bytes.
    EXPECT_EQ(items[9].value.typeId(), QMetaType::QByteArray);
}

TEST(IsoMetadata, QuickTimeKeysInMoovAndInUserDataMeta)
{
    // Each key entry starts with its size, which includes the 8 bytes of size and namespace: 8 +
    // 24 for make, 8 + 25 for model. The items in ilst use the position of a key, counted from 1,
    // as their box type. Entry 2 comes first there, so model is expected before make.
    const QByteArray keys = fullBox("keys", u32(2) + u32(8 + 24) + "mdta" + "com.apple.quicktime.make" + u32(8 + 25)
                                                + "mdta" + "com.apple.quicktime.model");
    // Entry 9 names no key and is skipped.
    const QByteArray ilst = box("ilst", box(u32(2), dataAtom(1, "M")) + box(u32(1), dataAtom(1, "Canon"))
                                            + box(u32(9), dataAtom(1, "stray")));
    const QByteArray meta = box("meta", hdlr("mdta") + keys + ilst);
    // The same meta box must give the same items directly in moov and inside udta.
    for (const QByteArray &moov : {meta, box("udta", meta)}) {
        const MetadataItemList items = itemsOf(moov);
        EXPECT_EQ(mediatest::identifiers(items),
                  QStringList({"mdta/com.apple.quicktime.model", "mdta/com.apple.quicktime.make"}));
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[1].value.toString(), "Canon");
    }
}

TEST(IsoMetadata, DamagedItemsYieldTheItemsBefore)
{
    // The literals are split after \xA9 because 'A' and 'a' are hex digits and would otherwise be
    // read as part of the escape.
    QByteArray ilst = box("ilst", box("\xA9nam", dataAtom(1, "Title")) + box("\xA9" "ART", dataAtom(1, "Artist")));
    // The size of ilst is already fixed, so these 12 bytes follow it inside meta. A claimed size
    // of 5000 reaches past meta, udta, moov and the file.
    ilst.append(u32(5000) + QByteArray("\xA9" "alb") + QByteArray(4, 'x'));  // runs past everything
    const QByteArray file = ftyp() + box("moov", box("udta", fullBox("meta", hdlr("mdir") + ilst)));
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.m4a");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    const auto asset = MediaAsset::open(path);
    EXPECT_TRUE(asset->isReadable());
    // The asset stays readable, yet the fault must be listed.
    EXPECT_FALSE(asset->problems().isEmpty());
    ASSERT_NE(findItem(asset->metadata(), "itsk/%A9nam"), nullptr);
    EXPECT_EQ(findItem(asset->metadata(), "itsk/%A9ART")->stringValue(), "Artist");
}

// Files written by exiftool: every tag it reports comes back under our identifier.
TEST(IsoMetadata, ExiftoolWrittenTagsMatchExiftool)
{
    QTemporaryDir dir;
    const QString clip = testsupport::makeClip(dir.filePath("tags.mp4"), {.seconds = 0.5, .width = 64, .height = 48, .extraArgs = {}});
    ASSERT_FALSE(clip.isEmpty());
    ASSERT_TRUE(testsupport::exiftoolWrite(
        clip, {"-Keys:Make=Canon", "-Keys:Model=EOS R5", "-Keys:CreationDate=2021:03:04 05:06:07+02:00",
               "-ItemList:Title=Tïtle", "-ItemList:Artist=Ärtist", "-ItemList:TrackNumber=3 of 12",
               "-UserData:Comment=user comment", "-UserData:Author=Au",
               "-UserData:LocationInformation=Home Role=shooting Lat=33.9951 Lon=-118.4762 Alt=12.3"}));
    const QJsonObject ex = testsupport::exiftool(clip);
    // The file is opened only now, after exiftool has finished changing it.
    const auto asset = MediaAsset::open(clip);
    struct Row { const char *identifier; const char *exifKey; };
    const Row rows[] = {
        {"mdta/com.apple.quicktime.make", "Keys:Make"},
        {"mdta/com.apple.quicktime.model", "Keys:Model"},
        {"itsk/%A9nam", "ItemList:Title"},
        {"itsk/%A9ART", "ItemList:Artist"},
        {"udta/%A9cmt", "UserData:Comment"},
        {"uiso/auth", "UserData:Author"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.identifier);
        const MetadataItem *it = findItem(asset->metadata(), r.identifier);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->stringValue(), mediatest::exifText(ex, r.exifKey));
    }
    // These two are compared with fixed text because the reader puts them in its own form: "3 of
    // 12" comes back as "3/12", and the location as ISO 6709 text.
    EXPECT_EQ(findItem(asset->metadata(), "itsk/trkn")->stringValue(), "3/12");
    EXPECT_EQ(findItem(asset->metadata(), "uiso/loci")->stringValue(), "+33.9951-118.4762+012.300/");
    // exiftool normalises the date; the container keeps the text it was given.
    EXPECT_TRUE(findItem(asset->metadata(), "mdta/com.apple.quicktime.creationdate")->stringValue().startsWith("2021-03-04"));
}

// Corpus files: our identifiers against exiftool's reading of the same file.
TEST(IsoMetadata, CorpusItemsMatchExiftool)
{
    REQUIRE_CORPUS();
    // A row names the corpus file, the identifier expected here and the exiftool key that must
    // hold the same text.
    mediatest::expectItemsMatchExiftool({
        {"video/with-gps.mov", "mdta/com.apple.quicktime.make", "Keys:Make"},
        {"video/with-gps.mov", "mdta/com.apple.quicktime.model", "Keys:Model"},
        {"video/with-gps.mov", "mdta/com.apple.quicktime.software", "Keys:Software"},
        {"video/QuickTime.mov", "mdta/com.apple.quicktime.album", "Keys:Album"},
        {"video/QuickTime.mov", "udta/%A9com", "UserData:Composer"},
        {"video/QuickTime.mov", "itsk/%A9lyr", "ItemList:Lyrics"},
        {"video/QuickTime.mov", "itsk/aART", "ItemList:AlbumArtist"},
        {"video/itunes.mov", "itsk/%A9nam", "ItemList:Title"},
        {"video/itunes.mov", "udta/%A9swr", "UserData:SoftwareVersion"},
        {"video/keyed.mp4", "mdta/com.android.version", "Keys:AndroidVersion"},
        {"video/small_video.mp4", "itsk/%A9too", "ItemList:Encoder"},
        {"audio/QuickTime.m4a", "itsk/%A9nam", "ItemList:Title"},
        {"audio/QuickTime.m4a", "itsk/%A9day", "ItemList:ContentCreateDate"},
        {"audio/ilst-is-last.m4a", "itsk/%A9alb", "ItemList:Album"},
        {"audio/gnre.m4a", "itsk/gnre", "ItemList:Genre"},
        {"audio/zero-length-mdat.m4a", "itsk/%A9nam", "ItemList:Title"},
    });
}

TEST(IsoMetadata, GpsMovieHasItsFiveKeysInOrder)
{
    REQUIRE_CORPUS();
    const auto asset = MediaAsset::open(testsupport::corpus("video/with-gps.mov"));
    EXPECT_EQ(mediatest::identifiers(asset->metadata()),
              QStringList({"mdta/com.apple.quicktime.location.ISO6709", "mdta/com.apple.quicktime.make",
                           "mdta/com.apple.quicktime.model", "mdta/com.apple.quicktime.software",
                           "mdta/com.apple.quicktime.creationdate"}));
    // Padding zeros and the offset without a colon in the date below must come through unchanged,
    // as the container's text is not reformatted.
    EXPECT_EQ(asset->metadata()[0].stringValue(), "+32.0929+034.8620+028.516/");
    EXPECT_EQ(asset->metadata()[4].stringValue(), "2019-07-24T11:25:40+0300");
    EXPECT_NEAR(asset->duration().seconds(), 4.0, 0.01);
}

TEST(IsoMetadata, CoverArtItemsAreThePictureBytes)
{
    REQUIRE_CORPUS();
    const auto asset = MediaAsset::open(testsupport::corpus("audio/has-tags.m4a"));
    QList<QByteArray> covers;
    for (const MetadataItem &it : asset->metadata())
        if (it.identifier() == "itsk/covr")
            covers.append(it.dataValue());
    // Both pictures must be present in container order, PNG before JPEG. Their values begin with
    // the image signatures, so no atom header may be left in front.
    ASSERT_EQ(covers.size(), 2);
    EXPECT_TRUE(covers[0].startsWith("\x89PNG"));
    EXPECT_TRUE(covers[1].startsWith("\xFF\xD8"));
}
