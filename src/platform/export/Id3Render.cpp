/*
 * Turns metadata items into the bytes of one tag, held in memory without touching a file. The key
 * of each item picks its path: picture, comment, user text, plain text or link, and the frame
 * built there is handed to the tag. An item that fits no path, or whose picture is unusable,
 * leaves a line in the skipped list instead. Rendering happens once, after the loop, and only when
 * a frame was added.
 */
#include "platform/export/Id3Render.h"

#include "platform/export/ItemValue.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

namespace tagmoor::media {

namespace {
TagLib::String utf8(const QString &s)
{
    // constData() is read up to its first zero byte, so text with an embedded NUL ends there.
    return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8);
}
} // namespace

QByteArray renderId3v2Tag(const MetadataItemList &items, QStringList *skipped)
{
    TagLib::ID3v2::Tag tag;
    int added = 0;
    for (const MetadataItem &item : items) {
        const QByteArray id = item.key.toLatin1();
        // This must come before the ByteVector below, which reads four bytes from the pointer
        // whatever the key's length.
        if (id.size() != 4) {
            skipped->append(item.identifier() + QStringLiteral(": not an ID3v2 frame ID"));
            continue;
        }
        const TagLib::ByteVector frameID(id.constData(), 4);
        if (id == "APIC") {
            PictureFormat f = PictureFormat::None;
            const QByteArray data = artworkAsJpegOrPng(itemBytes(item), &f);
            // The format is the failure signal: it starts as None and must have been set for the
            // data to be used.
            if (f == PictureFormat::None) {
                skipped->append(item.identifier() + QStringLiteral(": not a picture"));
                continue;
            }
            auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
            frame->setTextEncoding(TagLib::String::UTF8);
            frame->setMimeType(f == PictureFormat::Jpeg ? "image/jpeg" : "image/png");
            frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
            frame->setPicture(TagLib::ByteVector(data.constData(), uint(data.size())));
            // addFrame takes ownership, so the frames built in these branches are not deleted
            // here.
            tag.addFrame(frame);
        } else if (id == "COMM") {
            auto *frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF8);
            frame->setLanguage("und");
            frame->setDescription(utf8(item.description));
            frame->setText(utf8(itemText(item)));
            tag.addFrame(frame);
        } else if (id == "TXXX") {
            auto *frame = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
            frame->setDescription(utf8(item.description));
            frame->setText(utf8(itemText(item)));
            tag.addFrame(frame);
        } else if (id.startsWith('T')) {
            // COMM and TXXX were caught above because they carry a description as well; a key such
            // as TIT2 holds text alone and serves directly as the frame ID.
            auto *frame = new TagLib::ID3v2::TextIdentificationFrame(frameID, TagLib::String::UTF8);
            frame->setText(utf8(itemText(item)));
            tag.addFrame(frame);
        } else if (id.startsWith('W') && id != "WXXX") {
            // WXXX needs a description that UrlLinkFrame cannot hold, so it falls through to the
            // last branch and is reported.
            auto *frame = new TagLib::ID3v2::UrlLinkFrame(frameID);
            frame->setUrl(utf8(itemText(item)));
            tag.addFrame(frame);
        } else {
            skipped->append(item.identifier() + QStringLiteral(": frame type not written"));
            continue;
        }
        ++added;
    }
    // A tag without frames would still render a header, and the caller could not tell that nothing
    // was written.
    if (added == 0)
        return {};
    const TagLib::ByteVector bytes = tag.render();
    return QByteArray(bytes.data(), int(bytes.size()));
}

} // namespace tagmoor::media
