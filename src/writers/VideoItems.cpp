/*
 * Turns edits of a video's metadata into lists for the writers: items for an export, or key and
 * text pairs for a Matroska file. The save, reload and sidecar builders share one path: collect
 * the new items, add date items and a location, then pass the result with the source's items
 * through carryOver. They also hand on whether the date step asked for QuickTime, which
 * videoSaveOutputType needs to choose the container. The removal builder just lists blanks,
 * without carryOver. Nothing is kept between calls except constant tables.
 */
#include "writers/VideoItems.h"

#include "model/FileTypes.h"
#include "platform/export/OutputFormat.h"
#include "writers/ArtworkEncoding.h"
#include "writers/CarryOver.h"
#include "writers/ChangeTest.h"
#include "writers/DateItems.h"
#include "writers/LocationText.h"
#include "writers/WriteKeys.h"

#include <algorithm>

namespace tagmoor::writers {

namespace {

// One pane field and the item key it is saved under. With utf8Type set, the save names UTF-8 as
// the item's data type; otherwise the type stays empty.
struct Row {
    VideoField field;
    keys::Key key;
    bool utf8Type = false;
};

// These rows are tested only under basicInfoChange, so a field listed here is not looked at when
// just the camera flag is set. The new items come out in table order.
const Row kBasicRows[] = {
    {VideoField::Title, keys::kTitle},         {VideoField::Album, keys::kAlbum},
    {VideoField::Artist, keys::kArtist},       {VideoField::Director, keys::kDirector},
    {VideoField::Performer, keys::kPerformer}, {VideoField::Producer, keys::kProducer},
    {VideoField::DeviceMake, keys::kMake},     {VideoField::DeviceModel, keys::kModel},
    {VideoField::DeviceSoftware, keys::kSoftware},
};

const Row kCameraRows[] = {
    {VideoField::Publisher, keys::kPublisher},
    {VideoField::Copyright, keys::kCopyrights},
    {VideoField::Keywords, keys::kSubject, true},
    {VideoField::Description, keys::kDescription},
};

// The location in the item form the source already uses (QuickTime keys,
// QuickTime user data, else the 3GPP box).
void addLocation(media::MetadataItemList &items, const media::MetadataItemList &source, const QString &lat,
                 const QString &lon, const QString &alt)
{
    const auto text = locationText(lat, lon, alt);
    if (!text)
        return;
    const auto has = [&source](const keys::Key &key) {
        return std::any_of(source.begin(), source.end(),
                           [&key](const media::MetadataItem &item) { return item.identifier() == key.identifier(); });
    };
    // The first match wins: a source with both an mdta and a udta location gets the mdta key, and
    // one with neither gets uiso/loci.
    const keys::Key key = has(keys::kQuickTimeLocation) ? keys::kQuickTimeLocation
                          : has(keys::kUserDataLocation) ? keys::kUserDataLocation
                                                         : keys::kIsoLocation;
    items << keys::makeItem(key, *text);
}

} // namespace

std::optional<media::MetadataItem> artworkItem(const Artwork &artwork)
{
    const EncodedArtwork encoded = encodeArtwork(artwork);
    if (encoded.data.isEmpty())
        return std::nullopt;
    return keys::makeItem(keys::kArtwork, encoded.data, encoded.isPng() ? media::kDataTypePNG : media::kDataTypeJPEG);
}

VideoWrite buildVideoSaveItems(const VideoPane &pane, const ChangeFlags &flags,
                               const media::MetadataItemList &source, const Artwork &artwork)
{
    VideoWrite out;
    // The flag opens the group, then each field must also differ from the pane's own old value:
    // with only Title edited, one item is added here and not nine.
    if (flags.basicInfoChange)
        for (const Row &row : kBasicRows)
            if (textDiffers(pane[row.field], pane.oldValue(row.field)))
                out.items << keys::makeItem(row.key, pane[row.field]);
    if (flags.cameraInfoChange) {
        for (const Row &row : kCameraRows)
            if (textDiffers(pane[row.field], pane.oldValue(row.field)))
                out.items << keys::makeItem(row.key, pane[row.field], row.utf8Type ? media::kDataTypeUTF8 : QString());
        // The shoot date has no textDiffers test here: both texts go to shootDateItems along with
        // the source's items, and its quickTime answer must travel with the items it returns.
        const DateItems dates = shootDateItems(source, pane[VideoField::ShootDate], pane.oldValue(VideoField::ShootDate));
        out.items << dates.items;
        out.quickTime = dates.quickTime;
    }
    // The location only once it was edited: a save of other fields leaves the source's as it is.
    if (flags.gpsInfoChange)
        addLocation(out.items, source, pane[VideoField::Latitude], pane[VideoField::Longitude],
                    pane[VideoField::Altitude]);
    if (pane.artworkShown && pane.artworkEdited)
        if (const auto art = artworkItem(artwork))
            out.items << *art;
    // Runs last because it takes the finished list; an item appended after it would not be seen by
    // the carry-over.
    out.items = carryOver(out.items, source);
    return out;
}

VideoWrite buildVideoReloadItems(const MetadataEntry &entry, const VideoPane &pane, const media::MetadataItemList &source)
{
    struct ReloadRow {
        const char *entryKey;
        VideoField old;
        keys::Key key;
    };
    static const ReloadRow rows[] = {
        {"Title", VideoField::Title, keys::kTitle},          {"Album", VideoField::Album, keys::kAlbum},
        {"Artist", VideoField::Artist, keys::kArtist},       {"Director", VideoField::Director, keys::kDirector},
        {"Producer", VideoField::Producer, keys::kProducer}, {"Copyright", VideoField::Copyright, keys::kCopyrights},
        {"Description", VideoField::Description, keys::kDescription},
    };
    VideoWrite out;
    for (const ReloadRow &row : rows) {
        const auto text = entry.text(QLatin1String(row.entryKey));
        // A key missing from the entry adds no item, so it does not count as a request to clear
        // the field.
        if (text && textDiffers(*text, pane.oldValue(row.old)))
            out.items << keys::makeItem(row.key, *text);
    }
    if (const auto keywords = entry.text(QStringLiteral("Keywords"));
        keywords && textDiffers(*keywords, pane.oldValue(VideoField::Keywords))) {
        // Reload writes keywords as raw UTF-8 bytes under the mdta key, while the save uses
        // comn/subject with a UTF-8 text type, so the row table above cannot serve for them.
        media::MetadataItem item = keys::makeItem(keys::kQuickTimeKeywords, keywords->toUtf8(), media::kDataTypeRawData);
        item.extendedLanguageTag = QStringLiteral("und");
        out.items << item;
    }
    const DateItems dates = reloadDateItems(source, entry.textOrEmpty(QStringLiteral("Camera Date")),
                                            pane.oldValue(VideoField::ShootDate));
    out.items << dates.items;
    out.quickTime = dates.quickTime;
    // Coordinates are not tested against old values: whatever location text the entry yields is
    // added, even one equal to the source's.
    addLocation(out.items, source, entry.textOrEmpty(QStringLiteral("Latitude")), entry.textOrEmpty(QStringLiteral("Longitude")),
                entry.textOrEmpty(QStringLiteral("Altitude")));
    out.items = carryOver(out.items, source);
    return out;
}

VideoWrite buildVideoSidecarItems(const QString &title, const QDateTime &date, const QString &altitude,
                                  const QString &latitude, const QString &longitude,
                                  const media::MetadataItemList &source)
{
    VideoWrite out;
    // Tests for null, not for empty: a null title adds no item, but an empty one that is not null
    // adds a title item with empty text.
    if (!title.isNull())
        out.items << keys::makeItem(keys::kTitle, title);
    // With an invalid date quickTime stays false, so the container is then chosen from the paths
    // alone.
    if (date.isValid()) {
        const DateItems dates = sidecarDateItems(source, sidecarDateText(date));
        out.items << dates.items;
        out.quickTime = dates.quickTime;
    }
    addLocation(out.items, source, latitude, longitude, altitude);
    out.items = carryOver(out.items, source);
    return out;
}

media::MetadataItemList buildVideoRemovalItems(const IKImageItem &r)
{
    media::MetadataItemList items;
    const QString blank = QStringLiteral("");
    const auto blankIf = [&](const QString &value, const keys::Key &key) {
        if (!value.isEmpty())
            items << keys::makeItem(key, blank);
    };
    blankIf(r.fileTitle(), keys::kTitle);
    blankIf(r.fileAblumName(), keys::kAlbum);
    blankIf(r.fileArist(), keys::kArtist);
    blankIf(r.fileDirector(), keys::kDirector);
    blankIf(r.fileActor(), keys::kPerformer);
    blankIf(r.fileproducer(), keys::kProducer);
    blankIf(r.filePublisher(), keys::kPublisher);
    blankIf(r.fileCopyright(), keys::kCopyrights);
    // Keywords are listed here as uiso/kywd, which is neither the comn/subject key of the save nor
    // the mdta key of the reload.
    blankIf(r.fileKeyWords(), keys::kIsoKeywordList);
    blankIf(r.fileDescription(), keys::kDescription);
    blankIf(r.shootDateStr(), keys::kIsoDate);
    if (r.filelatitude() > 0 && r.filelongtitude() > 0)
        items << keys::makeItem(keys::kIsoLocation, blank);
    if (!r.fileImage().isNull())
        items << keys::makeItem(keys::kArtwork, QByteArray());
    return items;
}

QList<QPair<QString, QString>> matroskaTagsFromPane(const VideoPane &pane, const ChangeFlags &flags)
{
    // Device make, model and software and the location have no row here, so edits to them add no
    // tag.
    static const QPair<VideoField, const char *> kTags[] = {
        {VideoField::Title, "title"},         {VideoField::Album, "album"},
        {VideoField::Artist, "artist"},       {VideoField::Director, "DIRECTOR"},
        {VideoField::Performer, "PERFORMER"}, {VideoField::Producer, "PRODUCER"},
        {VideoField::ShootDate, "DATE_RECORDED"}, {VideoField::Publisher, "PUBLISHER"},
        {VideoField::Copyright, "copyright"}, {VideoField::Description, "description"},
        {VideoField::Keywords, "KEYWORDS"},
    };
    QList<QPair<QString, QString>> tags;
    for (const auto &[field, key] : kTags)
        if (fieldChanged(pane, flags, field))
            tags.append({QString::fromLatin1(key), pane[field]});
    return tags;
}

media::OutputFileType videoSaveOutputType(const QString &sourcePath, const QString &outputPath, bool quickTime)
{
    // Tested first, so it overrides even the source's own kind: an mdta date written for an M4V
    // source yields a QuickTime movie.
    if (quickTime)
        return media::OutputFileType::QuickTimeMovie;
    if (const media::OutputFileType own = media::isoFileTypeOf(sourcePath); own != media::OutputFileType::None)
        return own;
    // From here the output's name decides: an AVI source saved as clip.MP4 gives QuickTimeMovie,
    // saved as clip.m4v it gives AppleM4V.
    const QString ext = pathExtension(outputPath);
    if (ext.compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0)
        return media::OutputFileType::QuickTimeMovie;
    return media::OutputFileType::AppleM4V;
}

} // namespace tagmoor::writers
