/*
 * Applies tag edits to a Vorbis comment held by TagLib and builds the cover picture for it.
 * applyVorbisEdit finds each field's name through vorbisFieldName and takes a new cover from
 * flacPicture; carryVorbisBytes puts back the values held by CarriedTagBytes. Both change the
 * comment in memory only, so saving is left to the caller.
 */
#include "writers/VorbisCommentEdit.h"

#include "writers/CarriedTagBytes.h"
#include "writers/TagLibValues.h"

#include <QImage>

#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

namespace tagmoor::writers {

// Go by this table, not by the enumerator: Lyrics gives LYRICIST while LyricsText gives LYRICS.
// CreatedDate has no name, so applyVorbisEdit skips it.
const char *vorbisFieldName(AudioField f)
{
    switch (f) {
    case AudioField::Title: return "TITLE";
    case AudioField::Subtitle: return "SUBTITLE";
    case AudioField::Album: return "ALBUM";
    case AudioField::Artist: return "ARTIST";
    case AudioField::AlbumArtist: return "TRACKNUMBER";
    case AudioField::Composer: return "COMPOSER";
    case AudioField::RecordDate: return "DATE";
    case AudioField::ReleaseYear: return "YEAR";
    case AudioField::Copyright: return "COPYRIGHT";
    case AudioField::Publisher: return "LABEL";
    case AudioField::Band: return "ALBUMARTIST";
    case AudioField::Comments: return "COMMENT";
    case AudioField::Lyrics: return "LYRICIST";
    case AudioField::Genre: return "GENRE";
    case AudioField::Disc: return "DISCNUMBER";
    case AudioField::LyricsText: return "LYRICS";
    case AudioField::CreatedDate: return nullptr;
    }
    return nullptr;
}

TagLib::FLAC::Picture *flacPicture(const EncodedArtwork &art)
{
    auto *pic = new TagLib::FLAC::Picture;
    pic->setType(TagLib::FLAC::Picture::FrontCover);
    pic->setMimeType(tagLibString(art.mimeType));
    pic->setData(tagLibBytes(art.data));
    // Readers take the picture's size from the block (exiftool showed 0 x 0).
    const QImage image = QImage::fromData(art.data);
    // Bytes that do not decode still give a picture, only without size and depth.
    if (!image.isNull()) {
        pic->setWidth(image.width());
        pic->setHeight(image.height());
        pic->setColorDepth(image.hasAlphaChannel() ? 32 : 24);
    }
    return pic;
}

void applyVorbisEdit(TagLib::Ogg::XiphComment &xiph, const NativeTagEdit &edit, bool ownPictures)
{
    for (const auto &[field, text] : edit.texts) {
        const char *name = vorbisFieldName(field);
        if (!name)
            continue;
        // Clears repeated values too; with an empty text the field then stays absent.
        xiph.removeFields(name);
        if (!text.isEmpty())
            xiph.addField(name, tagLibString(text));
    }
    if (edit.artwork && ownPictures) {
        xiph.removeAllPictures();
        xiph.removeFields("COVERART"); // the older form of a picture, with its type beside it
        xiph.removeFields("COVERARTMIME");
        // The comment takes ownership of the picture, so it must not be deleted here.
        xiph.addPicture(flacPicture(*edit.artwork));
    }
}

void carryVorbisBytes(TagLib::Ogg::XiphComment &xiph, const CarriedTagBytes &carried)
{
    for (const QByteArray &name : carried.names(media::RawTagKind::VorbisComment)) {
        // Old values go once per name. The adds below pass false to append, since replacing would
        // keep just the last of several values.
        xiph.removeFields(name.constData());
        for (const QString &value : carried.valuesFor(name))
            xiph.addField(name.constData(), tagLibString(value), false);
    }
}

} // namespace tagmoor::writers
