/*
 * Edits and removes audio tags through TagLib, choosing the steps by the file class TagLib
 * detects. For an edit, applyEdit collects CarriedTagBytes from the untouched file, saveEdit
 * applies the edit and the carried values and saves, and then come the steps outside TagLib:
 * restoring carried bytes, renaming the WAV ID3 chunk and dropping AIFF text chunks. A FLAC copy
 * may instead be written by writeFlacTagCopy. changeWithTagLib opens the file for editing and
 * stripping alike. applyEdit, stripAll and the FLAC path of writeEditedCopy hold g_tagMutex; the
 * helpers they call here take no lock themselves.
 */
#include "writers/NativeTagWriter.h"

#include "model/FileTypes.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "writers/AiffTextChunks.h"
#include "writers/AudioFrames.h"
#include "writers/CarriedTagBytes.h"
#include "writers/FlacTagCopy.h"
#include "writers/TagLibValues.h"
#include "writers/VorbisCommentEdit.h"

#include <QFile>
#include <QMutex>
#include <functional>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace tagmoor::writers {

namespace {

// RIFF INFO chunk IDs of WAV files.
const char *infoChunk(AudioField f)
{
    switch (f) {
    case AudioField::Title: return "INAM";
    case AudioField::Subtitle: return "ISBJ";
    case AudioField::Album: return "IPRD";
    case AudioField::Artist: return "IART";
    case AudioField::AlbumArtist: return "ITRK";
    case AudioField::Composer: return "IMUS";
    case AudioField::RecordDate: return "ICRD";
    case AudioField::Copyright: return "ICOP";
    case AudioField::Comments: return "ICMT";
    case AudioField::Lyrics: return "IWRI";
    case AudioField::Genre: return "IGNR";
    // ReleaseYear, Publisher, Band, CreatedDate, Disc and LyricsText have no chunk here; callers
    // test for null before they use the result.
    default: return nullptr;
    }
}

void setId3(TagLib::ID3v2::Tag &tag, const NativeTagEdit &edit)
{
    for (const auto &[field, text] : edit.texts) {
        const QByteArray id = id3FrameFor(field);
        if (id.isEmpty())
            continue;
        // The old frames go first because addFrame appends: without this a second frame of the
        // same ID would stand beside the first. It also turns an empty text into a removal, as the
        // loop then moves on without adding a frame.
        tag.removeFrames(TagLib::ByteVector(id.constData(), 4));
        // TagLib reads a year (TYER, v2.2 TYE) into TDRC and writes that back as
        // TYER beside ours: the old year would come first.
        if (id == "TYER")
            tag.removeFrames("TDRC");
        if (text.isEmpty())
            continue;
        if (id == "USLT") {
            // addFrame gives the frame to the tag, which deletes it later, so the frames made here
            // must not be deleted by hand.
            auto *frame = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF16);
            frame->setLanguage("eng");
            frame->setText(tagLibString(text));
            tag.addFrame(frame);
        } else if (id == "COMM") {
            auto *frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
            frame->setLanguage("eng");
            frame->setText(tagLibString(text));
            tag.addFrame(frame);
        } else {
            auto *frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id.constData(), 4),
                                                                     TagLib::String::UTF16);
            frame->setText(tagLibString(text));
            tag.addFrame(frame);
        }
    }
    if (edit.artwork) {
        // Attached pictures of every type go, and the new one is left as the only picture. An edit
        // without artwork keeps the old ones.
        tag.removeFrames("APIC");
        auto *pic = new TagLib::ID3v2::AttachedPictureFrame;
        pic->setMimeType(tagLibString(edit.artwork->mimeType));
        pic->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        pic->setPicture(tagLibBytes(edit.artwork->data));
        tag.addFrame(pic);
    }
}

// The text frames holding UTF-8 TagLib dropped, given their texts as shown
// (the tag is written as v2.3, as UTF-16); the first such frame keeps its place.
void carryId3(TagLib::ID3v2::Tag &tag, const CarriedTagBytes &carried)
{
    for (const QByteArray &id : carried.names(media::RawTagKind::Id3Text)) {
        const TagLib::ByteVector frameId(id.constData(), 4);
        TagLib::StringList texts;
        for (const QString &value : carried.valuesFor(id))
            texts.append(tagLibString(value));
        TagLib::ID3v2::TextIdentificationFrame *kept = nullptr;
        // A copy of the list, because removeFrame changes the tag's own list while the loop runs.
        // With two text frames A and B under one ID, A is kept and later takes all the texts, and
        // B is removed; a frame of another class under that ID is removed too.
        const TagLib::ID3v2::FrameList frames = tag.frameList(frameId);
        for (TagLib::ID3v2::Frame *frame : frames) {
            auto *text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(frame);
            if (!kept && text)
                kept = text;
            else
                tag.removeFrame(frame);
        }
        if (!kept) {
            kept = new TagLib::ID3v2::TextIdentificationFrame(frameId, TagLib::String::UTF16);
            tag.addFrame(kept);
        }
        // The kept frame still has the encoding it was read with, and Latin-1, for one, could not
        // hold every character of the new texts.
        kept->setTextEncoding(TagLib::String::UTF16);
        kept->setText(texts);
    }
}

void setProperties(TagLib::File &file, const NativeTagEdit &edit)
{
    // Starts from the file's present properties, since setProperties treats the map as the full
    // set: a map of the edited fields alone would drop the others.
    TagLib::PropertyMap map = file.properties();
    for (const auto &[field, text] : edit.texts) {
        const char *name = vorbisFieldName(field);
        if (!name)
            continue;
        if (text.isEmpty())
            map.erase(name);
        else
            map.replace(name, TagLib::StringList(tagLibString(text)));
    }
    file.setProperties(map);
}

void setMp4Cover(TagLib::MP4::File &file, const EncodedArtwork &art)
{
    // Whatever is not PNG is labelled JPEG, so the artwork has to arrive in one of these two
    // formats.
    const auto format = art.isPng() ? TagLib::MP4::CoverArt::PNG : TagLib::MP4::CoverArt::JPEG;
    TagLib::MP4::CoverArtList list;
    list.append(TagLib::MP4::CoverArt(format, tagLibBytes(art.data)));
    // Setting the item replaces the whole cover list, so a file with three covers ends with one.
    file.tag()->setItem("covr", TagLib::MP4::Item(list));
}

void setAsfPicture(TagLib::ASF::File &file, const EncodedArtwork &art)
{
    TagLib::ASF::Picture pic;
    pic.setMimeType(tagLibString(art.mimeType));
    pic.setType(TagLib::ASF::Picture::FrontCover);
    pic.setPicture(tagLibBytes(art.data));
    // setAttribute replaces the whole list under this name, so earlier pictures go whatever their
    // type.
    file.tag()->setAttribute("WM/Picture", TagLib::ASF::Attribute(pic));
}

// TagLib names the WAV ID3 chunk "ID3 "; other readers look for "id3 " (TagLib
// and ours read both). Renames it in place; false when the file is unreadable.
bool renameWavId3Chunk(const QString &path)
{
    QFile file;
    if (!openFile(file, path, QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(12);
    // A file too short for the 12-byte header, or one that is not RIFF/WAVE, has no chunk to
    // rename, which counts as success.
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return true;
    qint64 at = 12;
    const qint64 size = file.size();
    while (at + 8 <= size) {
        file.seek(at);
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;
        // Chunk lengths are little-endian: the bytes 10 27 00 00 (hex) give 0x2710, or 10000. The
        // quint8 casts keep a byte above 127 from being sign-extended where char is signed.
        const quint32 length = quint32(quint8(chunk[4])) | (quint32(quint8(chunk[5])) << 8)
                               | (quint32(quint8(chunk[6])) << 16) | (quint32(quint8(chunk[7])) << 24);
        if (chunk.startsWith("ID3 ")) {
            // Reading the chunk header moved the position on by 8, so it is set back first. Old
            // and new name are both four bytes long, so nothing shifts and no size field changes.
            // The walk ends at the first match.
            file.seek(at);
            return file.write("id3 ", 4) == 4;
        }
        // Chunks start at even offsets, and the pad byte after an odd length is not counted in
        // that length: a chunk at 12 with length 5 is followed by one at 12 + 8 + 5 + 1 = 26. The
        // sum is made in 64 bits, so a length near 4 GiB cannot wrap it round and send the walk
        // backwards.
        at += 8 + qint64(length) + (length & 1);
    }
    return true;
}

// TagLib is not re-entrant over shared static tables on every path; one write at a time.
QMutex g_tagMutex;

// Opens path with TagLib for writing and runs change, which saves the file and
// says whether that worked; a file TagLib cannot write, a failed save and
// TagLib's exceptions become *error.
bool changeWithTagLib(const QString &path, QString *error, const std::function<bool(TagLib::File *)> &change)
{
    // Held in a local because constData() points into it while TagLib opens the file.
    const QByteArray name = encodePath(path);
    try {
        // The false skips reading the audio properties, which tag changes do not need.
        TagLib::FileRef ref(name.constData(), false);
        TagLib::File *file = ref.file();
        if (!file || !file->isValid() || file->readOnly()) {
            if (error)
                *error = QStringLiteral("TagLib cannot write the tags of this file");
            return false;
        }
        const bool saved = change(file);
        if (!saved && error)
            *error = QStringLiteral("TagLib could not save the tags");
        return saved;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

// The field names, INFO chunk IDs and ID3 frame IDs the edit sets or removes.
QList<QByteArray> editedNames(const NativeTagEdit &edit)
{
    QList<QByteArray> edited;
    // A field adds a name for each scheme that knows it, up to three, and nothing for the rest:
    // Title brings INAM as its INFO chunk, while Publisher has none.
    for (const auto &pair : edit.texts) {
        if (const char *name = vorbisFieldName(pair.first))
            edited << name;
        if (const char *id = infoChunk(pair.first))
            edited << id;
        if (const QByteArray frame = id3FrameFor(pair.first); !frame.isEmpty())
            edited << frame;
        if (id3FrameFor(pair.first) == "TYER")
            edited << "TDRC"; // setId3 removes it with the year
    }
    return edited;
}

bool isEmptyEdit(const NativeTagEdit &edit)
{
    // A field with an empty text still makes the edit non-empty, since it asks for that field's
    // removal.
    return edit.texts.isEmpty() && !edit.artwork;
}

} // namespace

bool TagLibNativeWriter::applyEdit(const QString &path, const NativeTagEdit &edit, QString *error)
{
    if (isEmptyEdit(edit))
        return true; // nothing to change: the copy stays as it is
    QMutexLocker lock(&g_tagMutex);
    // Has to be built before saveEdit, because the save rewrites the tags it reads from. The lock
    // is already held, so no other write of this class comes between this reading and the restore.
    const CarriedTagBytes carried(path, editedNames(edit));
    // Stays false unless saveEdit finds a WAV file, so other formats skip the chunk renaming.
    bool wav = false;
    const bool saved = saveEdit(path, edit, carried, error, &wav);
    QList<QByteArray> frames;
    for (const auto &pair : edit.texts)
        frames << id3FrameFor(pair.first);
    // Each step works on the file the one before it left, and the && chain stops at the first
    // failure; nothing is restored or renamed after a failed save.
    return saved && carried.restore(path, error) && (!wav || renameWavId3Chunk(path))
           && dropAiffTextChunks(path, aiffTextChunksOf(frames), error);
}

bool TagLibNativeWriter::writeEditedCopy(const QString &source, const QString &copy, const NativeTagEdit &edit,
                                        QString *error)
{
    // The extension alone decides here, in either case, so "FLAC" matches as well. An empty edit
    // skips this path and leaves the copying to the base class.
    if (!isEmptyEdit(edit) && pathExtension(source).compare(QLatin1String("flac"), Qt::CaseInsensitive) == 0) {
        QMutexLocker lock(&g_tagMutex);
        const CarriedTagBytes carried(source, editedNames(edit));
        // Kept apart from error, so that falling back to the base class does not leave the text of
        // an abandoned attempt with the caller.
        QString failure;
        const FlacCopyResult result = writeFlacTagCopy(source, copy, edit, carried, &failure);
        if (result == FlacCopyResult::Written)
            return carried.restore(copy, error);
        if (result == FlacCopyResult::Failed) {
            if (error)
                *error = failure;
            return false;
        }
    }
    // Reached for other formats, for empty edits and for a FLAC result that is neither Written nor
    // Failed. The lock above ended with its block: applyEdit takes the same non-recursive mutex
    // and would deadlock if it were called with the lock held.
    return NativeTagWriter::writeEditedCopy(source, copy, edit, error);
}

bool TagLibNativeWriter::saveEdit(const QString &path, const NativeTagEdit &edit, const CarriedTagBytes &carried,
                                  QString *error, bool *isWav)
{
    return changeWithTagLib(path, error, [&](TagLib::File *file) {
        bool saved = false;
        if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
            *isWav = true;
            setId3(*wav->ID3v2Tag(), edit);
            // Carried values go in after the edit and before the save, so that a single save
            // writes both; the other branches with carried values keep this order.
            carryId3(*wav->ID3v2Tag(), carried);
            TagLib::RIFF::Info::Tag *info = wav->InfoTag();
            for (const auto &[field, text] : edit.texts)
                if (const char *id = infoChunk(field)) {
                    if (text.isEmpty())
                        info->removeField(id);
                    else
                        info->setFieldText(id, tagLibString(text));
                }
            // An INFO field holds a single string, so only the first carried value is used.
            for (const QByteArray &id : carried.names(media::RawTagKind::RiffInfo))
                info->setFieldText(id.constData(), tagLibString(carried.valuesFor(id).value(0)));
            // AllTags writes the ID3v2 tag and the INFO list together, so a reader of either sees
            // the edit.
            saved = wav->save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3);
        } else if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
            setId3(*aiff->tag(), edit);
            carryId3(*aiff->tag(), carried);
            saved = aiff->save(TagLib::ID3v2::v3);
        } else if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
            // As the MP3 writer leaves them: one ID3v2.3 tag, nothing else.
            setId3(*mpeg->ID3v2Tag(true), edit);
            // With true the tag is created when the file has none, so the pointer needs no test;
            // this second call returns the tag just edited.
            carryId3(*mpeg->ID3v2Tag(true), carried);
            saved = mpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
        } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
            applyVorbisEdit(*flac->xiphComment(true), edit, false);
            carryVorbisBytes(*flac->xiphComment(true), carried);
            // FLAC keeps pictures in metadata blocks of their own, outside the comment, so they
            // are replaced on the file object. Without new artwork they are left alone.
            if (edit.artwork) {
                flac->removePictures();
                flac->addPicture(flacPicture(*edit.artwork));
            }
            saved = flac->save();
        } else if (auto *vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File *>(file)) {
            applyVorbisEdit(*vorbis->tag(), edit, true);
            carryVorbisBytes(*vorbis->tag(), carried);
            saved = vorbis->save();
        } else if (auto *opus = dynamic_cast<TagLib::Ogg::Opus::File *>(file)) {
            applyVorbisEdit(*opus->tag(), edit, true);
            carryVorbisBytes(*opus->tag(), carried);
            saved = opus->save();
        } else {
            // The remaining formats go through TagLib's generic property map, which holds text
            // only; MP4 and ASF therefore get their picture through their own tag classes, before
            // the one save that writes both.
            setProperties(*file, edit);
            if (edit.artwork) {
                if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file))
                    setMp4Cover(*mp4, *edit.artwork);
                else if (auto *asf = dynamic_cast<TagLib::ASF::File *>(file))
                    setAsfPicture(*asf, *edit.artwork);
            }
            saved = file->save();
        }
        return saved;
    });
}

bool TagLibNativeWriter::stripAll(const QString &path, QString *error)
{
    // Covers both steps, as stripTags takes no lock; calling that on its own would need the mutex
    // held by the caller.
    QMutexLocker lock(&g_tagMutex);
    return stripTags(path, error) && dropAiffTextChunks(path, allAiffTextChunks(), error);
}

bool TagLibNativeWriter::stripTags(const QString &path, QString *error)
{
    return changeWithTagLib(path, error, [&](TagLib::File *file) {
        bool saved = false;
        if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
            // For WAV, strip changes the file at once, so no save follows.
            wav->strip();
            saved = true;
        } else if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
            // removeFrame alters the list being read, so the loop takes the front frame until none
            // is left rather than iterating.
            while (!aiff->tag()->frameList().isEmpty())
                aiff->tag()->removeFrame(aiff->tag()->frameList().front());
            saved = aiff->save();
        } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
            flac->removePictures();
            // Unlike the WAV call, this changes only the tags in memory; the save below brings it
            // to the file.
            flac->strip(TagLib::FLAC::File::AllTags);
            // With false no comment is created where the file has none, so the pointer can be
            // null.
            if (auto *xiph = flac->xiphComment(false))
                xiph->removeAllFields();
            saved = flac->save();
        } else {
            // An empty map clears the text properties. Pictures are not part of it, so the formats
            // below need calls of their own.
            file->setProperties(TagLib::PropertyMap());
            if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file))
                mp4->strip();
            else if (auto *asf = dynamic_cast<TagLib::ASF::File *>(file))
                asf->tag()->removeItem("WM/Picture");
            else if (auto *vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File *>(file))
                vorbis->tag()->removeAllPictures();
            else if (auto *opus = dynamic_cast<TagLib::Ogg::Opus::File *>(file))
                opus->tag()->removeAllPictures();
            saved = file->save();
        }
        return saved;
    });
}

} // namespace tagmoor::writers
