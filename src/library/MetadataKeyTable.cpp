/*
 * Maps metadata identifiers to record fields and fills a record from a file's metadata items. Each
 * table is a list of rows, one field with the identifiers that feed it, which the constructor
 * turns into a hash for lookup. apply walks the items, finds each one's field and passes both to
 * applyKeyField, which converts the value and stores it; ID3 pictures are held back until one of
 * them is chosen. Four shared tables cover video, folder scans of video, MP3 and AIFF audio, and
 * differ only in their rows.
 */
#include "library/MetadataKeyTable.h"

#include "library/DateRule.h"
#include "library/LocationRule.h"
#include "platform/media/MetadataIdentifiers.h"
#include "platform/media/ShownPicture.h"
#include "library/ValueRules.h"

namespace tagmoor::library {

using F = KeyField;

MetadataKeyTable::MetadataKeyTable(QList<KeyTableRow> rows)
    : m_rows(std::move(rows))
{
    // An identifier listed twice keeps the field of its first row, so row order matters only for
    // such repeats. std::as_const keeps the loop from detaching the Qt list.
    for (const KeyTableRow &row : std::as_const(m_rows))
        for (const QString &id : row.identifiers)
            if (!m_index.contains(id))
                m_index.insert(id, row.field);
}

const KeyField *MetadataKeyTable::fieldFor(const QString &identifier) const
{
    // The result points into m_index and is null for an identifier the table does not list, which
    // apply takes as a sign to skip the item.
    const auto it = m_index.constFind(identifier);
    return it == m_index.constEnd() ? nullptr : &it.value();
}

void MetadataKeyTable::apply(const media::MetadataItemList &items, IKImageItem &record) const
{
    // Of several ID3-style pictures only the shown one (the front cover, else the first) fills the record.
    QList<const media::MetadataItem *> pictures;
    // Runs parallel to pictures, so an index chosen from the types also selects the item: with
    // pictures at items 2 and 5, index 1 means item 5. The pointers refer into items, which
    // outlives the call.
    QList<int> pictureTypes;
    for (const media::MetadataItem &item : items) {
        const KeyField *field = fieldFor(item.identifier());
        if (!field)
            continue;
        if (*field == F::ID3Artwork) {
            pictures << &item;
            pictureTypes << media::pictureTypeOf(item);
            continue;
        }
        // Fields are applied in the order of the items, not of the identifiers within a row. When
        // two items feed the same field, the later one is applied last, even if its identifier is
        // listed first.
        applyKeyField(*field, item, record);
    }
    // Running after the loop puts the chosen ID3 picture's setFileImage call behind that of any
    // cover art item. A negative index means there is no picture to show.
    if (const qsizetype shown = media::shownPicture(pictureTypes); shown >= 0)
        applyKeyField(F::ID3Artwork, *pictures[shown], record);
}

void applyKeyField(KeyField field, const media::MetadataItem &item, IKImageItem &record)
{
    // The plain text fields are set with whatever valueAsText returns, even an empty text. There
    // is no default case, so a compiler that checks enum switches can point out a new field
    // without a case.
    switch (field) {
    case F::Album: record.setFileAblumName(valueAsText(item)); break;
    case F::Artist: record.setFileArist(valueAsText(item)); break;
    case F::Title: record.setFileTitle(valueAsText(item)); break;
    case F::Make: record.setFileMake(valueAsText(item)); break;
    case F::Model: record.setFileModel(valueAsText(item)); break;
    case F::Software: record.setFileSoftware(valueAsText(item)); break;
    case F::Publisher: record.setFilePublisher(valueAsText(item)); break;
    case F::Copyright: record.setFileCopyright(valueAsText(item)); break;
    case F::Description: record.setFileDescription(valueAsText(item)); break;
    case F::Director: record.setFileDirector(valueAsText(item)); break;
    case F::Performer: record.setFileActor(valueAsText(item)); break;
    case F::Producer: record.setFileproducer(valueAsText(item)); break;
    case F::ReleasedYear: record.setFileReleasedYear(valueAsText(item)); break;
    case F::Comments: record.setFileComments(valueAsText(item)); break;
    case F::SubTitle: record.setFileSubTitle(valueAsText(item)); break;
    case F::Band: record.setFileBand(valueAsText(item)); break;
    case F::Lyricist: record.setFileLyricist(valueAsText(item)); break;
    case F::Composer: record.setFileComposer(valueAsText(item)); break;
    case F::TrackNumber: record.setFileAlbumArist(valueAsText(item)); break;
    case F::Genre: record.setFileGenre(valueAsText(item)); break;
    case F::Disc: record.setFileDisc(valueAsText(item)); break;
    case F::Lyrics: record.setFileLyrics(valueAsText(item)); break;
    // Places and dates go through rules that receive the whole record along with the text, instead
    // of a single setter.
    case F::Location: applyLocationRule(record, valueAsText(item)); break;
    case F::ShootDate: applyDateRule(record, valueAsText(item)); break;
    case F::Keywords:
        // A value that yields no keywords leaves the record's keywords as they were; the two
        // picture cases below do the same with the image.
        if (const auto keywords = keywordsFromValue(item))
            record.setFileKeyWords(*keywords);
        break;
    case F::ID3Artwork:
        if (const auto picture = artworkFromID3Picture(item))
            record.setFileImage(*picture);
        break;
    case F::CoverArt:
        if (const auto picture = pictureFromValueBytes(item))
            record.setFileImage(*picture);
        break;
    }
}

namespace {

// Identifiers are matched as exact text, percent escapes included. These constants are built
// during static initialisation and the tables copy them on first use, so the table accessors must
// not be called from another file's static initialisers.
const QString kLocationISO6709 = QStringLiteral("mdta/com.apple.quicktime.location.ISO6709");
const QString kCreationDate = QStringLiteral("mdta/com.apple.quicktime.creationdate");
const QString kQtPublisher = QStringLiteral("mdta/com.apple.quicktime.publisher");
const QString kQtCopyright = QStringLiteral("mdta/com.apple.quicktime.copyright");
const QString kQtDescription = QStringLiteral("mdta/com.apple.quicktime.description");

// Builds the rows of both video tables. A folder scan leaves out the software field and accepts
// fewer identifiers for make, model, description and producer; the remaining rows are the same, so
// a key added to them reaches both tables.
QList<KeyTableRow> videoRows(bool folderScan)
{
    // Titles, artists, albums and places also as QuickTime user data (Android
    // phones, cameras) and QuickTime metadata keys: the writers replace those too.
    QList<KeyTableRow> rows{
        {F::Album, {"id3/TALB", "itsk/%A9alb", "udta/%A9alb", "mdta/com.apple.quicktime.album"}},
        {F::Artist, {"id3/TPE1", "itsk/%A9ART", "udta/%A9ART", "mdta/com.apple.quicktime.artist"}},
        {F::ID3Artwork, {"id3/APIC"}},
        {F::CoverArt, {"itsk/covr"}},
        {F::Title, {"id3/TIT2", "itsk/%A9nam", "udta/%A9nam", "mdta/com.apple.quicktime.title"}},
        {F::Location, {"uiso/loci", kLocationISO6709, "udta/%A9xyz"}},
    };
    // Without a Software row, fieldFor returns null for the software keys and a folder scan leaves
    // that field of the record untouched.
    if (folderScan) {
        rows << KeyTableRow{F::Make, {"mdta/com.apple.quicktime.make"}}
             << KeyTableRow{F::Model, {"mdta/com.apple.quicktime.model"}};
    } else {
        // The common make, model and software: QuickTime metadata keys and user-data atoms.
        using namespace media::ids;
        rows << KeyTableRow{F::Make, {"mdta/com.apple.quicktime.make", kCommonMake, kQuickTimeUserDataMake}}
             << KeyTableRow{F::Model, {"mdta/com.apple.quicktime.model", kCommonModel, kQuickTimeUserDataModel}}
             << KeyTableRow{F::Software,
                            {"mdta/com.apple.quicktime.software", kCommonSoftware, kQuickTimeUserDataSoftware}};
    }
    rows << KeyTableRow{F::Publisher, {kQtPublisher, "itsk/%A9pub"}}
         << KeyTableRow{F::Copyright, {kQtCopyright, "itsk/cprt"}}
         << KeyTableRow{F::Keywords, {media::ids::kQuickTimeMetadataKeywords, media::ids::kQuickTimeUserDataKeywords}};
    if (folderScan)
        rows << KeyTableRow{F::Description, {kQtDescription, "itsk/%A9des"}};
    else
        rows << KeyTableRow{F::Description, {kQtDescription, "itsk/%A9des", "uiso/dscp"}};
    rows << KeyTableRow{F::Director, {media::ids::kQuickTimeMetadataDirector, "itsk/%A9dir"}}
         << KeyTableRow{F::Performer, {media::ids::kQuickTimeMetadataPerformer, "itsk/%A9prf"}};
    if (folderScan)
        rows << KeyTableRow{F::Producer, {media::ids::kQuickTimeMetadataProducer, "itsk/%A9prd"}};
    else
        rows << KeyTableRow{F::Producer, {media::ids::kQuickTimeMetadataProducer, "itsk/%A9prd",
                                          "mdta/com.apple.proapps.manufacturer"}};
    rows << KeyTableRow{F::ReleasedYear, {"id3/TYER"}}
         << KeyTableRow{F::ShootDate, {"uiso/date", kCreationDate}};
    return rows;
}

} // namespace

const MetadataKeyTable &MetadataKeyTable::video()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. C++ makes this initialisation safe when threads race to the first call.
    static const MetadataKeyTable table(videoRows(false));
    return table;
}

const MetadataKeyTable &MetadataKeyTable::videoFolderScan()
{
    static const MetadataKeyTable table(videoRows(true));
    return table;
}

const MetadataKeyTable &MetadataKeyTable::mp3Audio()
{
    using namespace media::ids;
    // There are no rows for make, model, software, keywords, director, performer or producer, so
    // applying this table leaves those fields alone. Listing an identifier both as text and
    // through a named constant of the same value does no harm within a row, since both lead to the
    // same field.
    static const MetadataKeyTable table({
        {F::Album, {"id3/TALB", "itsk/%A9alb", kiTunesAlbum, kID3AlbumTitle}},
        {F::Artist, {"id3/TPE1", "itsk/%A9ART", kiTunesArtist, kID3OriginalArtist}},
        {F::ID3Artwork, {"id3/APIC"}},
        {F::CoverArt, {"itsk/covr"}},
        {F::Title, {"id3/TIT2", "itsk/%A9nam"}},
        {F::Location, {"uiso/loci", kLocationISO6709}},
        {F::ReleasedYear, {"id3/TYER", "itsk/%A9day"}},
        {F::Publisher, {kQtPublisher, kiTunesPublisher, kID3Publisher}},
        {F::Copyright, {kQtCopyright, kiTunesCopyright, kID3Copyright}},
        {F::Description, {kQtDescription}},
        {F::Comments, {kID3Comments, kiTunesUserComment}},
        {F::SubTitle, {kID3SubTitle, "itsk/%A9st3"}},
        {F::Band, {kID3Band, kiTunesAlbumArtist}},  // where M4A exports put the band
        {F::Lyricist, {kID3Lyricist}},
        {F::Lyrics, {"id3/USLT", kiTunesLyrics}},
        {F::Genre, {"id3/TCON", "itsk/%A9gen", "itsk/gnre"}},
        {F::Disc, {"id3/TPOS", "itsk/disk"}},
        {F::Composer, {kID3Composer, kiTunesComposer}},
        {F::TrackNumber, {kID3TrackNumber, "itsk/trkn"}},
        {F::ShootDate, {"uiso/date", kCreationDate, kID3RecordingDates}},
    });
    return table;
}

const MetadataKeyTable &MetadataKeyTable::aiffAudio()
{
    using namespace media::ids;
    // Fills the same fields as the MP3 table but also reads caaf/info keys. The year and the track
    // number have only such a key here, whereas mp3Audio takes the year from id3/TYER or
    // itsk/%A9day. The %20 in the track key is part of the text to match.
    static const MetadataKeyTable table({
        {F::Album, {"id3/TALB", "itsk/%A9alb", "caaf/info-album", kID3AlbumTitle}},
        {F::Artist, {"id3/TPE1", "itsk/%A9ART", "caaf/info-artist", kID3OriginalArtist}},
        {F::ID3Artwork, {"id3/APIC"}},
        {F::CoverArt, {"itsk/covr"}},
        {F::Title, {"id3/TIT2", "itsk/%A9nam", "caaf/info-title"}},
        {F::Location, {"uiso/loci", kLocationISO6709}},
        {F::ReleasedYear, {"caaf/info-year"}},
        {F::Publisher, {kQtPublisher, kiTunesPublisher, kID3Publisher}},
        {F::Copyright, {kQtCopyright, kiTunesCopyright, kID3Copyright}},
        {F::Description, {kQtDescription}},
        {F::Comments, {kID3Comments, "caaf/info-comments"}},
        {F::SubTitle, {kID3SubTitle}},
        {F::Band, {kID3Band}},
        {F::Lyricist, {kID3Lyricist}},
        {F::Lyrics, {"id3/USLT", kiTunesLyrics}},
        {F::Genre, {"id3/TCON", "itsk/%A9gen", "caaf/info-genre"}},
        {F::Disc, {"id3/TPOS"}},
        {F::Composer, {kID3Composer, "caaf/info-composer"}},
        {F::TrackNumber, {"caaf/info-track%20number"}},
        {F::ShootDate, {"uiso/date", kCreationDate, kID3RecordingDates}},
    });
    return table;
}

} // namespace tagmoor::library
