// The lists the writers build: which rows a pane state writes, in which
// order, and the property list format.
#include "writers/AudioFrames.h"
#include "writers/AudioItems.h"
#include "writers/MetadataPlist.h"
#include "writers/VideoItems.h"

#include <QImage>
#include <gtest/gtest.h>

#include <plist/plist.h>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

// Builds a pane in which nothing counts as changed, since each text equals its old value. A test
// then assigns just the fields it wants treated as edits. The value is not empty, so clearing a
// field is also a change. The count must not exceed the size of the pane's arrays.
template <class Pane>
Pane paneWithOld(int count)
{
    Pane pane;
    for (int i = 0; i < count; ++i) {
        pane.text[size_t(i)] = QStringLiteral("old");
        pane.old[size_t(i)] = QStringLiteral("old");
    }
    return pane;
}

// Turns items into space/key texts, in list order and with duplicates kept, so one comparison
// checks which items are there, their order and that none appears twice.
QStringList identifiers(const media::MetadataItemList &items)
{
    QStringList out;
    for (const auto &i : items)
        out << i.identifier();
    return out;
}

media::MetadataItem sourceItem(const char *space, const char *key)
{
    media::MetadataItem i;
    i.keySpace = QString::fromLatin1(space);
    i.key = QString::fromLatin1(key);
    i.value = QStringLiteral("s");
    return i;
}

} // namespace

// Builds the list for one pane several times, with one more change group switched on each time,
// and watches which items join. The source list also matters: it decides the form of the date and
// the location, and its untouched genre is carried to the end.
TEST(VideoItems, GroupsLocationArtworkAndOutputType)
{
    VideoPane pane = paneWithOld<VideoPane>(kVideoFieldCount);
    pane[VideoField::Title] = QStringLiteral("T");
    pane[VideoField::Director] = QStringLiteral("D");
    pane[VideoField::Keywords] = QStringLiteral("K");
    pane[VideoField::ShootDate] = QStringLiteral("2020:01:01 00:00:00");
    pane[VideoField::Latitude] = QStringLiteral("1.5");
    pane[VideoField::Longitude] = QStringLiteral("2.5");
    pane[VideoField::Altitude] = QString("");
    const media::MetadataItemList source = {sourceItem("mdta", "com.apple.quicktime.creationdate"),
                                            sourceItem("itsk", "%A9gen")};
    ChangeFlags flags;
    flags.basicInfoChange = true;
    // The location is written once latitude or longitude was edited, not before.
    VideoWrite w = buildVideoSaveItems(pane, flags, source, QImage());
    // Keywords and the location were edited too but are missing, because their groups are not
    // flagged yet. The date takes the QuickTime key since the source has an item with that key;
    // the reload test, with no source items, gets uiso/date instead.
    EXPECT_EQ(identifiers(w.items), QStringList({"itsk/%A9nam", "mdta/com.apple.quicktime.director",
                                                 "mdta/com.apple.quicktime.creationdate", "itsk/%A9gen"}));
    flags.gpsInfoChange = true;
    w = buildVideoSaveItems(pane, flags, source, QImage());
    EXPECT_EQ(identifiers(w.items), QStringList({"itsk/%A9nam", "mdta/com.apple.quicktime.director", "uiso/loci",
                                                 "mdta/com.apple.quicktime.creationdate", "itsk/%A9gen"}));
    // Latitude and longitude are each written with their sign. The emptied altitude adds no
    // digits, which leaves the bare plus at the end.
    EXPECT_EQ(w.items[2].value.toString(), QStringLiteral("+1.5+2.5+"));
    EXPECT_FALSE(w.quickTime);
    // ... in the form the source used: QuickTime keys, or QuickTime user data.
    for (const auto &[space, key] : {std::pair{"mdta", "com.apple.quicktime.location.ISO6709"}, std::pair{"udta", "%A9xyz"}}) {
        // The source list holds a single location item, so its form alone decides: the new
        // location must use the same identifier, and the default uiso/loci must not appear beside
        // it.
        const QStringList ids = identifiers(buildVideoSaveItems(pane, flags, {sourceItem(space, key)}, QImage()).items);
        EXPECT_TRUE(ids.contains(QStringLiteral("%1/%2").arg(QLatin1String(space), QLatin1String(key)))) << key;
        EXPECT_FALSE(ids.contains(QStringLiteral("uiso/loci"))) << key;
    }

    // The last group brings in the keywords, here as comn/subject. Together with the artwork this
    // turns on the quickTime result, which was false for the same pane before.
    flags.cameraInfoChange = true;
    QImage art(4, 4, QImage::Format_RGB32);
    art.fill(Qt::blue);
    pane.artworkShown = true;
    pane.artworkEdited = true;
    w = buildVideoSaveItems(pane, flags, source, art);
    EXPECT_TRUE(w.quickTime);
    const QStringList ids = identifiers(w.items);
    EXPECT_TRUE(ids.contains(QStringLiteral("comn/subject")));
    EXPECT_TRUE(ids.contains(QStringLiteral("comn/artwork")));
    // The loop checks data types only for items it meets. The two contains checks before it are
    // needed, since without them a list lacking these items would pass.
    for (const auto &i : w.items) {
        if (i.identifier() == QLatin1String("comn/subject")) {
            EXPECT_EQ(i.dataType, media::kDataTypeUTF8);
        }
        if (i.identifier() == QLatin1String("comn/artwork")) {
            EXPECT_EQ(i.dataType, media::kDataTypeJPEG);
            // FF D8 are the first two bytes of a JPEG stream. The picture went in as a plain
            // QImage, so the builder must have encoded it.
            EXPECT_TRUE(i.value.toByteArray().startsWith("\xFF\xD8"));
        }
    }

    // The flag wins over the suffix: the same .m4v output is a QuickTime movie with it and an M4V
    // without it. Without the flag .MP4 selects the QuickTime type, and .mkv, which has no type of
    // its own here, falls back to M4V.
    EXPECT_EQ(videoSaveOutputType(QStringLiteral("/none/clip.mkv"), QStringLiteral("/s/clip.m4v"), true), media::OutputFileType::QuickTimeMovie);
    EXPECT_EQ(videoSaveOutputType(QStringLiteral("/none/clip.mkv"), QStringLiteral("/s/clip.m4v"), false), media::OutputFileType::AppleM4V);
    EXPECT_EQ(videoSaveOutputType(QStringLiteral("/none/clip.mkv"), QStringLiteral("/s/clip.MP4"), false), media::OutputFileType::QuickTimeMovie);
    EXPECT_EQ(videoSaveOutputType(QStringLiteral("/none/clip.mkv"), QStringLiteral("/s/clip.mkv"), false), media::OutputFileType::AppleM4V);
}

TEST(VideoItems, ReloadKeywordsAsRawDataAndRemovalBlanks)
{
    VideoPane pane = paneWithOld<VideoPane>(kVideoFieldCount);
    MetadataEntry entry;
    // Three cases in one entry: keywords that differ from the pane's old value, a title that
    // equals it and so gives no item, and a key that the video reload does not use.
    entry.fields = {{QStringLiteral("Keywords"), QStringLiteral("a,b")}, {QStringLiteral("Title"), QStringLiteral("old")},
                    {QStringLiteral("Publisher"), QStringLiteral("not used")}};
    const VideoWrite w = buildVideoReloadItems(entry, pane, {});
    // Most pane fields are absent from the entry and are simply left out. The date is treated
    // differently: its absence counts as an empty text, which differs from the old value and
    // yields a blank item.
    ASSERT_EQ(identifiers(w.items), QStringList({"mdta/com.apple.quicktime.keywords", "uiso/date"}));
    // Keywords are passed on as the plain bytes of the text with the language undetermined; a,b
    // stays one value and is not split at the comma.
    EXPECT_EQ(w.items[0].dataType, media::kDataTypeRawData);
    EXPECT_EQ(w.items[0].extendedLanguageTag, QStringLiteral("und"));
    EXPECT_EQ(w.items[0].value.toByteArray(), QByteArray("a,b"));
    EXPECT_EQ(w.items[1].value.toString(), QString("")); // absent camera date differs from "old"

    IKImageItem record;
    record.setFileTitle(QStringLiteral("t"));
    // One coordinate is zero and the other is 3. The expected list has no location item, so a
    // record in this state gets none blanked; only the title and the date it holds are.
    record.setFilelatitude(0);
    record.setFilelongtitude(3);
    record.setShootDateStr(QStringLiteral("d"));
    EXPECT_EQ(identifiers(buildVideoRemovalItems(record)), QStringList({"itsk/%A9nam", "uiso/date"}));
}

// Follows four edited fields through the three audio paths: the M4A save with its flags, the date
// setter and the FLAC save. The write result has two sides, the item list and a native tag edit,
// and both are checked.
TEST(AudioItems, ExportTableRowsFlagsAndDateSetter)
{
    AudioPane pane = paneWithOld<AudioPane>(kAudioFieldCount);
    pane[AudioField::Subtitle] = QStringLiteral("S");
    pane[AudioField::AlbumArtist] = QStringLiteral("4");
    pane[AudioField::Band] = QStringLiteral("B");
    pane[AudioField::Lyrics] = QStringLiteral("L");
    ChangeFlags flags;
    flags.basicInfoChange = true;
    AudioWrite w = buildAudioSaveItems(pane, flags, {sourceItem("itsk", "trkn"), sourceItem("itsk", "%A9gen")}, QImage());
    // The source's track item is not repeated: the edited one takes its place, and the unedited
    // genre follows. Band and Lyrics belong to the camera group and wait for its flag.
    EXPECT_EQ(identifiers(w.items), QStringList({"itsk/%A9st3", "itsk/trkn", "itsk/%A9gen"}));
    flags.cameraInfoChange = true;
    // With an empty source list there is no genre to carry, so the list consists of the four edits
    // alone.
    w = buildAudioSaveItems(pane, flags, {}, QImage());
    // The lyricist has no iTunes atom of its own: a free-form item (the lyrics are in %A9lyr).
    EXPECT_EQ(identifiers(w.items), QStringList({"itsk/%A9st3", "itsk/trkn", "itsk/aART", "itsk/LYRICIST"}));
    EXPECT_EQ(w.edit.texts.size(), 4);

    // The pane has no edits, so the date passed in has to be the only thing written, as an item
    // and as a RecordDate text in the native edit.
    w = buildAudioDateItems(paneWithOld<AudioPane>(kAudioFieldCount), {}, QImage(), QStringLiteral("2001:02:03 04:05:06"));
    ASSERT_EQ(identifiers(w.items), QStringList({"comn/creationDate"}));
    EXPECT_EQ(w.edit.texts.value(0).first, AudioField::RecordDate);

    // FLAC: track, band and the others too; no flags on save.
    const NativeTagEdit edit = buildFlacSaveEdit(pane, QImage());
    ASSERT_EQ(edit.texts.size(), 4);
    EXPECT_EQ(edit.texts[0].first, AudioField::Subtitle);
    EXPECT_EQ(edit.texts[1].first, AudioField::AlbumArtist);
    EXPECT_EQ(edit.texts[2].first, AudioField::Band);
    EXPECT_EQ(edit.texts[3].first, AudioField::Lyrics);
    // The pane still has its four edits, but the flags are all at their defaults, so none of them
    // reaches the texts, and neither does the date argument.
    EXPECT_TRUE(buildFlacDateEdit(pane, ChangeFlags{}, QImage(), QStringLiteral("x")).texts.isEmpty());
}

// Assigns the fields in a mixed order and expects the frames in the builder's own order: Title,
// track, Composer. An unchanged field gives no frame, while an emptied one gives a frame with no
// text, which stands for removal.
TEST(AudioFrames, OnlyChangedFieldsInTableOrder)
{
    AudioPane pane = paneWithOld<AudioPane>(kAudioFieldCount);
    pane[AudioField::Lyrics] = QStringLiteral("L");
    pane[AudioField::Title] = QStringLiteral("T");
    pane[AudioField::AlbumArtist] = QStringLiteral("5");
    pane[AudioField::Composer] = QStringLiteral(""); // emptied: its frame goes
    pane.setOld(AudioField::Artist, QStringLiteral("same"));
    pane[AudioField::Artist] = QStringLiteral("same"); // unchanged: no frame
    ChangeFlags flags;
    flags.basicInfoChange = true;
    // Writes each frame as id=text for easy comparison. A picture frame has its data elsewhere and
    // no text, so it appears as APIC= with nothing behind it.
    const auto texts = [](const QList<Id3Frame> &frames) {
        QStringList ids;
        for (const auto &f : frames)
            ids << QString::fromLatin1(f.id) + QLatin1Char('=') + f.text;
        return ids;
    };
    // Lyrics is a camera-group field: without its flag it is not written.
    EXPECT_EQ(texts(mp3FramesFromPane(pane, flags, QImage())), QStringList({"TIT2=T", "TRCK=5", "TCOM="}));
    flags.cameraInfoChange = true;
    EXPECT_EQ(texts(mp3FramesFromPane(pane, flags, QImage())).last(), QStringLiteral("TEXT=L"));
    // Artwork: only a picture dropped on the well is written.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Shown alone is not enough. The same picture is passed both times, and only the edited flag
    // makes the difference.
    pane.artworkShown = true;
    EXPECT_FALSE(texts(mp3FramesFromPane(pane, flags, picture)).contains(QStringLiteral("APIC=")));
    pane.artworkEdited = true;
    EXPECT_TRUE(texts(mp3FramesFromPane(pane, flags, picture)).contains(QStringLiteral("APIC=")));

    // Reload: entry texts that differ from the file's own values.
    AudioPane own;
    own[AudioField::Title] = QStringLiteral("");
    own[AudioField::Band] = QStringLiteral("B");
    MetadataEntry entry;
    // Only the lyrics remain of these four. Title and Band equal the file's own values, and the
    // track number is not reloaded although the file's own is unset.
    entry.fields = {{QStringLiteral("Track Number"), QStringLiteral("9")}, {QStringLiteral("Lyrics"), QStringLiteral("L")},
                    {QStringLiteral("Title"), QStringLiteral("")}, {QStringLiteral("Band"), QStringLiteral("B")}};
    EXPECT_EQ(texts(mp3FramesFromEntry(entry, own)), QStringList({"TEXT=L"}));
}

// Sends a document through XML and through the binary form and reads both with the same function.
// It covers the order of entries, a name set twice, text beside binary data, and input that must
// be refused.
TEST(MetadataPlist, XmlAndBinaryRoundTripKeepOrder)
{
    MetadataDocument doc;
    MetadataEntry e;
    // The length is passed because the data starts with a zero byte; without it the array would
    // end there and be empty.
    e.fields = {{QStringLiteral("Title"), QStringLiteral("Café – 東京")}, {QStringLiteral("Artwork Data"), QByteArray("\x00\x01", 2)}};
    doc.set(QStringLiteral("b"), e);
    doc.set(QStringLiteral("a"), e);
    MetadataEntry later;
    later.fields = {{QStringLiteral("Title"), QStringLiteral("later")}};
    doc.set(QStringLiteral("b"), later); // same name: the later one wins, first position kept
    const QByteArray xml = toPlistXml(doc);
    auto back = fromPlistBytes(xml);
    ASSERT_TRUE(back);
    // Three calls to set used two names, so two entries are left, and b stays in front although it
    // was also the last one set.
    ASSERT_EQ(back->entries.size(), 2);
    EXPECT_EQ(back->entries[0].first, QStringLiteral("b"));
    EXPECT_EQ(back->find(QStringLiteral("b"))->text(QStringLiteral("Title")), QStringLiteral("later"));
    EXPECT_EQ(back->find(QStringLiteral("a"))->text(QStringLiteral("Title")), QStringLiteral("Café – 東京"));
    // Asking for data as text gives nothing, even though the key exists; has() is what tells such
    // a key from a missing one.
    EXPECT_FALSE(back->find(QStringLiteral("a"))->text(QStringLiteral("Artwork Data")));
    EXPECT_TRUE(back->find(QStringLiteral("a"))->has(QStringLiteral("Artwork Data")));

    // The same document as a binary list.
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    // The byte array makes its own copy of the buffer, so the buffer can be freed right after this
    // call. The buffer and the tree are separate allocations and each needs its own release
    // function.
    back = fromPlistBytes(QByteArray(bin, qsizetype(length)));
    plist_to_bin_free(bin);
    plist_free(root);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->find(QStringLiteral("b"))->text(QStringLiteral("Title")), QStringLiteral("later"));

    // Roots that are no dictionary, and garbage.
    EXPECT_FALSE(fromPlistBytes(QByteArray("<plist><array/></plist>")));
    // Eight bytes, one zero and seven letters; the length is given because the text would
    // otherwise end at the leading zero and repeat the empty case below.
    EXPECT_FALSE(fromPlistBytes(QByteArray("\x00garbage", 8)));
    EXPECT_FALSE(fromPlistBytes(QByteArray()));
}

// Shows which records give an entry and with which fields: just the fields that hold a value, in a
// fixed order, and only for audio or video files.
TEST(MetadataPlist, EntriesFromRecords)
{
    IKImageItem video;
    video.setFilePath(QStringLiteral("/x/clip.mov"));
    video.setFileName(QStringLiteral("clip.mov"));
    video.setFileTitle(QStringLiteral("T"));
    // The record keeps the size and the sign of the altitude apart. The entry joins them, so 5 and
    // a minus sign become -5.000000, with six decimals.
    video.setFileAtitude(5);
    video.setAtitudeFormat(QStringLiteral("-"));
    auto entry = entryForRecord(video);
    ASSERT_TRUE(entry);
    QStringList keys;
    for (const auto &f : entry->fields)
        keys << f.first;
    EXPECT_EQ(keys, QStringList({"Title", "Altitude"}));
    EXPECT_EQ(entry->text(QStringLiteral("Altitude")), QStringLiteral("-5.000000"));

    IKImageItem empty;
    empty.setFilePath(QStringLiteral("/x/a.mp3"));
    // A record with a path but no metadata gives no entry at all, not an empty one.
    EXPECT_FALSE(entryForRecord(empty));
    IKImageItem photo;
    // This one does have a title, so it is the .jpg path that keeps it out of the list.
    photo.setFilePath(QStringLiteral("/x/a.jpg"));
    photo.setFileTitle(QStringLiteral("T"));
    EXPECT_FALSE(entryForRecord(photo));
    EXPECT_EQ(entryName(QStringLiteral("song.m4a")), QStringLiteral("song"));
    // A name without a dot has no suffix to cut off and is used whole.
    EXPECT_EQ(entryName(QStringLiteral("README")), QStringLiteral("README"));
}
