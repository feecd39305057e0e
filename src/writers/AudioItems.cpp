/*
 * Collects changed audio fields for writing, either as export items together with a matching
 * native edit, or as a native edit alone for FLAC. Each builder walks a fixed list of fields,
 * picks the new text from the pane, the entry or a given date, and keeps it only if it passes a
 * test against the pane's old value. Save and date builders then add the edited picture. The
 * export builders finish by merging in the source's items, which must come after all new items are
 * in the list.
 */
#include "writers/AudioItems.h"

#include "writers/AudioFrames.h"
#include "writers/CarryOver.h"
#include "writers/ChangeTest.h"
#include "writers/VideoItems.h"
#include "writers/WriteKeys.h"

namespace tagmoor::writers {

namespace {

// Pairs are not matched by name: the AlbumArtist field goes out under the track number key, and
// Band under the album artist key.
struct ExportRow {
    AudioField field;
    keys::Key key;
};

// Export table order.
const ExportRow kExportRows[] = {
    {AudioField::Title, keys::kTitle},         {AudioField::Subtitle, keys::kTrackSubTitle},
    {AudioField::Album, keys::kAlbum},         {AudioField::Artist, keys::kArtist},
    {AudioField::AlbumArtist, keys::kTrackNumber}, {AudioField::Composer, keys::kComposer},
    {AudioField::RecordDate, keys::kCreationDate}, {AudioField::ReleaseYear, keys::kReleaseDate},
    {AudioField::Copyright, keys::kCopyrights}, {AudioField::Publisher, keys::kPublisher},
    {AudioField::Band, keys::kAlbumArtist},           {AudioField::Comments, keys::kUserComment},
    {AudioField::Lyrics, keys::kLyricist},     {AudioField::Genre, keys::kGenre},
    {AudioField::Disc, keys::kDiscNumber},     {AudioField::LyricsText, keys::kLyrics},
};

// Vorbis comment fields of the FLAC writers; track (TRACKNUMBER), publisher
// (LABEL) and album artist (ALBUMARTIST) as in Ogg files.
const AudioField kFlacFields[] = {
    AudioField::Title, AudioField::Subtitle, AudioField::Album, AudioField::Artist, AudioField::AlbumArtist,
    AudioField::Composer, AudioField::RecordDate, AudioField::ReleaseYear, AudioField::Copyright,
    AudioField::Publisher, AudioField::Band, AudioField::Comments, AudioField::Lyrics,
    AudioField::Genre, AudioField::Disc, AudioField::LyricsText,
};

// Each text goes into both lists, so the export and a native write in its place carry the same
// change.
void add(AudioWrite &w, const ExportRow &row, const QString &text)
{
    w.items << keys::makeItem(row.key, text);
    w.edit.texts.append({row.field, text});
}

// Encodes once and uses the result for both the item and the native edit, so the two hold
// identical bytes. With no edit or a failed encoding, neither gets a picture.
void addArtwork(AudioWrite &w, const AudioPane &pane, const Artwork &artwork)
{
    if (!pane.artworkShown || !pane.artworkEdited)
        return;
    const EncodedArtwork encoded = encodeArtwork(artwork);
    if (encoded.data.isEmpty())
        return;
    // The iTunes cover atom, typed JPEG or PNG.
    w.items << keys::makeItem(keys::kCoverArt, encoded.data, encoded.isPng() ? media::kDataTypePNG : media::kDataTypeJPEG);
    w.edit.artwork = encoded;
}

// Same conditions as addArtwork, but there is no item list to fill.
void addFlacArtwork(NativeTagEdit &edit, const AudioPane &pane, const Artwork &artwork)
{
    if (!pane.artworkShown || !pane.artworkEdited)
        return;
    const EncodedArtwork encoded = encodeArtwork(artwork);
    if (!encoded.data.isEmpty())
        edit.artwork = encoded;
}

} // namespace

// The flags can hold back a field whose text has changed; buildAudioDateItems has no such gate.
AudioWrite buildAudioSaveItems(const AudioPane &pane, const ChangeFlags &flags, const media::MetadataItemList &source,
                               const Artwork &artwork)
{
    AudioWrite w;
    for (const ExportRow &row : kExportRows)
        if (fieldChanged(pane, flags, row.field))
            add(w, row, pane[row.field]);
    addArtwork(w, pane, artwork);
    // The merge gets the finished list of changes; an item added after it would not be weighed
    // against the source's own.
    w.items = carryOver(w.items, source);
    return w;
}

AudioWrite buildAudioDateItems(const AudioPane &pane, const media::MetadataItemList &source, const Artwork &artwork,
                               const QString &dateText)
{
    AudioWrite w;
    for (const ExportRow &row : kExportRows) {
        // The given date replaces the pane's text before the comparison, so a date typed into the
        // pane plays no part. With an old value of "2019", a dateText of "2020" is written and
        // "2019" is not.
        const QString text = row.field == AudioField::RecordDate ? dateText : pane[row.field];
        if (textDiffers(text, pane.oldValue(row.field)))
            add(w, row, text);
    }
    addArtwork(w, pane, artwork);
    w.items = carryOver(w.items, source);
    return w;
}

// Entry texts are compared with the old values, not with the pane's current texts, so edits not
// yet saved do not influence the result.
AudioWrite buildAudioReloadItems(const MetadataEntry &entry, const AudioPane &pane, const media::MetadataItemList &source)
{
    AudioWrite w;
    for (const ExportRow &row : kExportRows) {
        const QString key = entryKeyFor(row.field);
        // Genre, Disc and LyricsText have no entry key, so a reload adds no new item for them.
        if (key.isEmpty())
            continue;
        const auto text = entry.text(key);
        if (text && textDiffers(*text, pane.oldValue(row.field)))
            add(w, row, *text);
    }
    w.items = carryOver(w.items, source);
    return w;
}

// Takes no flags: a changed field is written whichever group it belongs to.
NativeTagEdit buildFlacSaveEdit(const AudioPane &pane, const Artwork &artwork)
{
    NativeTagEdit edit;
    for (AudioField f : kFlacFields)
        if (textDiffers(pane[f], pane.oldValue(f)))
            edit.texts.append({f, pane[f]});
    addFlacArtwork(edit, pane, artwork);
    return edit;
}

NativeTagEdit buildFlacDateEdit(const AudioPane &pane, const ChangeFlags &flags, const Artwork &artwork,
                                const QString &dateText)
{
    NativeTagEdit edit;
    for (AudioField f : kFlacFields) {
        const QString text = f == AudioField::RecordDate ? dateText : pane[f];
        // The flag comes from the field's group, so the recorded date too depends on its group's
        // flag, even though its text comes from dateText.
        if (passesChangeTest(flags.isSet(groupOf(f)), text, pane.oldValue(f)))
            edit.texts.append({f, text});
    }
    addFlacArtwork(edit, pane, artwork);
    return edit;
}

// Texts equal to the old values are left out, so the edit can come back empty.
NativeTagEdit buildFlacReloadEdit(const MetadataEntry &entry, const AudioPane &pane)
{
    NativeTagEdit edit;
    for (AudioField f : kFlacFields) {
        const auto text = entry.text(entryKeyFor(f));
        if (text && textDiffers(*text, pane.oldValue(f)))
            edit.texts.append({f, *text});
    }
    return edit;
}

} // namespace tagmoor::writers
