/*
 * Builds lists of ID3 frames from one table that ties a pane field to its frame ID and, for some
 * fields, to a property-list key. Both builders walk that table, so its order becomes the order of
 * the frames. A save takes the fields that pass the change test; a reload takes the entry texts
 * that differ from the file's own. The lookups search the same rows by field or by key.
 */
#include "writers/AudioFrames.h"

#include "writers/ArtworkEncoding.h"
#include "writers/ChangeTest.h"

namespace tagmoor::writers {

namespace {

// Field names do not always match the frame: Lyrics goes to TEXT, while LyricsText goes to USLT.
struct FrameRow {
    AudioField field;
    const char *frame;
    const char *entryKey; // null: not reloaded
};

// Frame-table order.
const FrameRow kRows[] = {
    {AudioField::Title, "TIT2", "Title"},          {AudioField::Subtitle, "TIT3", "Subtitle"},
    {AudioField::Artist, "TPE1", "Artist"},        {AudioField::Album, "TALB", "Album"},
    {AudioField::AlbumArtist, "TRCK", nullptr},    {AudioField::Composer, "TCOM", "Composer"},
    {AudioField::RecordDate, "TRDA", "Record Date"}, {AudioField::ReleaseYear, "TYER", "Release Year"},
    {AudioField::Copyright, "TCOP", "Copyright"},  {AudioField::Publisher, "TPUB", "Publisher"},
    {AudioField::Band, "TPE2", "Band"},            {AudioField::Comments, "COMM", "Comments"},
    {AudioField::Lyrics, "TEXT", "Lyrics"},
    {AudioField::Genre, "TCON", nullptr},          {AudioField::Disc, "TPOS", nullptr},
    {AudioField::LyricsText, "USLT", nullptr},
};

} // namespace

// Empty for a field without a row, such as CreatedDate.
QByteArray id3FrameFor(AudioField field)
{
    for (const FrameRow &row : kRows)
        if (row.field == field)
            return row.frame;
    return {};
}

std::optional<AudioField> audioFieldForEntryKey(const QString &key)
{
    for (const FrameRow &row : kRows)
        if (row.entryKey && key == QLatin1String(row.entryKey))
            return row.field;
    return std::nullopt;
}

// Empty for a field without a row and also for one whose key is null, such as Genre;
// buildAudioReloadItems skips a field on that result.
QString entryKeyFor(AudioField field)
{
    for (const FrameRow &row : kRows)
        if (row.field == field && row.entryKey)
            return QString::fromLatin1(row.entryKey);
    return {};
}

QList<Id3Frame> mp3FramesFromPane(const AudioPane &pane, const ChangeFlags &flags, const Artwork &artwork)
{
    QList<Id3Frame> frames;
    for (const FrameRow &row : kRows)
        if (fieldChanged(pane, flags, row.field))
            frames.append({row.frame, pane[row.field], {}, {}});
    // A picture that cannot be encoded is left out without an error, and the text frames still go
    // through.
    if (pane.artworkShown && pane.artworkEdited) {
        const EncodedArtwork encoded = encodeArtwork(artwork);
        if (!encoded.data.isEmpty())
            frames.append({"APIC", {}, encoded.data, encoded.mimeType});
    }
    return frames;
}

QList<Id3Frame> mp3FramesFromEntry(const MetadataEntry &entry, const AudioPane &own)
{
    QList<Id3Frame> frames;
    for (const FrameRow &row : kRows) {
        if (!row.entryKey)
            continue;
        const auto text = entry.text(QLatin1String(row.entryKey));
        // No value leaves the frame alone, but a present, empty text differs from an own value of
        // "Blue" and gives a frame with empty text.
        if (text && *text != own[row.field])
            frames.append({row.frame, *text, {}, {}});
    }
    return frames;
}

} // namespace tagmoor::writers
