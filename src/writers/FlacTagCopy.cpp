/*
 * Writes the tagged FLAC file from start to end without going back. The source's block layout is
 * read first, then the edited comments and the optional cover are rendered, the blocks put in
 * order and the padding sized, all before the output is opened, so a source that cannot be used
 * leaves the copy untouched. After that the bytes before the mark, the mark, the blocks, the
 * padding and the audio go out in file order. Small blocks gather in a memory buffer, and large
 * ones are copied straight from one descriptor to the other.
 */
#include "writers/FlacTagCopy.h"

#include "platform/NativePath.h"
#include "platform/export/FileCopy.h"
#include "platform/export/FlacLayout.h"
#include "platform/export/TopLevelBoxes.h"
#include "writers/VorbisCommentEdit.h"

#include <QByteArray>
#include <QList>

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::writers {

namespace {

using media::FlacBlock;
using media::FlacBlockType;
using media::FlacLayout;

// TagLib's padding: what the old metadata leaves free, unless there is none or
// more than 1 % of the file (at least 4 KiB, at most 1 MiB); then 4 KiB.
constexpr qint64 kMinPadding = 4096;
constexpr qint64 kMaxPadding = 1 << 20;
// Source blocks up to this size are read and written with the others; larger ones are copied.
constexpr quint32 kReadBlockLimit = 64 << 10;

// For a file of 30,000,000 bytes the threshold is 300,000: a room of 7,996 is kept as it is, while
// 500,000 shrinks to 4,096. For 200,000 bytes, 1 % would be 2,000, so the lower bound of 4,096
// applies. A negative room means the new blocks need more than the old ones took. The result is
// always positive.
qint64 paddingLength(qint64 room, quint64 fileSize)
{
    const qint64 threshold = std::clamp(qint64(fileSize / 100), kMinPadding, kMaxPadding);
    return room <= 0 || room > threshold ? kMinPadding : room;
}

// The top bit of the first byte marks the last metadata block, and the length follows as 24 bits,
// high byte first: 70,000 is 01 11 70 in hex. A longer length would lose its upper bits here
// without notice, so the caller checks the sizes beforehand.
QByteArray blockHeader(FlacBlockType type, quint32 length, bool last)
{
    QByteArray header(4, '\0');
    header[0] = char(quint8(type) | (last ? 0x80 : 0));
    header[1] = char(length >> 16);
    header[2] = char(length >> 8);
    header[3] = char(length);
    return header;
}

// Reads into a separate array and appends only after a full read, so a failed read leaves out as
// it was.
bool readInto(int fd, quint64 offset, quint32 length, QByteArray *out)
{
    QByteArray read;
    if (!media::readExactly(fd, offset, length, &read))
        return false;
    *out += read;
    return true;
}

QByteArray fromTagLib(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

// One block of the copy: a source block, or new data.
struct Piece {
    // When source is set, data stays empty and the bytes are still in the file. The pointer leads
    // into the layout's block list, so the layout must outlive the pieces.
    FlacBlockType type;
    const FlacBlock *source = nullptr;
    QByteArray data;
    quint32 length() const { return source ? source->length : quint32(data.size()); }
};

// The edited Vorbis comments: the source's first comment block (TagLib keeps
// no other), or, without one, the fields of its ID3 tags as TagLib's save takes them.
std::optional<QByteArray> editedComments(int fd, const QString &source, const FlacLayout &layout,
                                         const NativeTagEdit &edit, const CarriedTagBytes &carried)
{
    const auto block = std::find_if(layout.blocks.cbegin(), layout.blocks.cend(), [](const FlacBlock &b) {
        return b.type == FlacBlockType::VorbisComment;
    });
    std::unique_ptr<TagLib::Ogg::XiphComment> xiph;
    if (block != layout.blocks.cend()) {
        QByteArray old;
        if (!readInto(fd, block->offset, block->length, &old))
            return std::nullopt;
        xiph = std::make_unique<TagLib::Ogg::XiphComment>(TagLib::ByteVector(old.constData(), unsigned(old.size())));
    } else {
        xiph = std::make_unique<TagLib::Ogg::XiphComment>();
        // Bytes before the mark or behind the audio are the sign that ID3 tags may exist; only
        // then is the file opened a second time, through TagLib and without reading the audio
        // properties.
        if (layout.markOffset > 0 || layout.audioEnd < layout.size) {
            const QByteArray name = encodePath(source);
            TagLib::FLAC::File file(name.constData(), false);
            if (file.isValid())
                TagLib::Tag::duplicate(file.tag(), xiph.get(), false);
        }
    }
    applyVorbisEdit(*xiph, edit, false);
    carryVorbisBytes(*xiph, carried);
    // Rendered without the framing bit, which ends a comment packet in Ogg Vorbis but has no place
    // in a FLAC block.
    return fromTagLib(xiph->render(false));
}

// The blocks of the copy in order, the padding not yet among them.
QList<Piece> copiedBlocks(const FlacLayout &layout, const QByteArray &comments, const QByteArray &cover)
{
    // The source's order is kept, so the stream info block stays first, as FLAC requires. Stream
    // info, picture, seek table becomes stream info, comments, picture, seek table; with a new
    // cover it becomes stream info, seek table, comments, cover. Without a picture the search ends
    // at the end of the list, and the comments go last.
    QList<Piece> pieces;
    for (const FlacBlock &b : layout.blocks) {
        const bool replaced = b.type == FlacBlockType::VorbisComment
                              || (b.type == FlacBlockType::Picture && !cover.isEmpty());
        if (b.type != FlacBlockType::Padding && !replaced)
            pieces.append({b.type, &b, {}});
    }
    if (!cover.isEmpty())
        pieces.append({FlacBlockType::Picture, nullptr, cover});
    const auto firstPicture = std::find_if(pieces.begin(), pieces.end(), [](const Piece &p) {
        return p.type == FlacBlockType::Picture;
    });
    pieces.insert(firstPicture, {FlacBlockType::VorbisComment, nullptr, comments});
    return pieces;
}

// Closes the descriptor on every return path. Keep it a local and do not copy it: both copies
// would close the same descriptor.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// The error pointer is written without a null check, so it must be set. NotFlac leaves both it and
// the copy alone. When a write fails midway, the bytes already written stay in copy, and the
// caller must not use them.
FlacCopyResult writeFlacTagCopy(const QString &source, const QString &copy, const NativeTagEdit &edit,
                                const CarriedTagBytes &carried, QString *error)
{
    Fd in;
    in.fd = ::open(encodePath(source).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("the source cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return FlacCopyResult::Failed;
    }
    const FlacLayout layout = media::readFlacLayout(in.fd, quint64(st.st_size));
    if (layout.status == FlacLayout::Status::NotFlac)
        return FlacCopyResult::NotFlac;
    if (layout.status == FlacLayout::Status::Broken) {
        *error = QStringLiteral("the source's FLAC metadata cannot be read: %1").arg(layout.error);
        return FlacCopyResult::Failed;
    }
    const std::optional<QByteArray> edited = editedComments(in.fd, source, layout, edit, carried);
    if (!edited) {
        *error = QStringLiteral("the Vorbis comments of the source cannot be read");
        return FlacCopyResult::Failed;
    }
    const QByteArray &comments = *edited;
    QByteArray cover;
    if (edit.artwork) {
        const std::unique_ptr<TagLib::FLAC::Picture> picture(flacPicture(*edit.artwork));
        cover = fromTagLib(picture->render());
    }
    // A block header has 24 bits for the length, so this check has to come before any header is
    // built.
    if (comments.size() > qsizetype(media::kMaxFlacBlockLength) || cover.size() > qsizetype(media::kMaxFlacBlockLength)) {
        *error = QStringLiteral("the %1 does not fit in a FLAC metadata block (at most 16 MiB)")
                     .arg(cover.size() > qsizetype(media::kMaxFlacBlockLength) ? QStringLiteral("cover")
                                                                               : QStringLiteral("Vorbis comments"));
        return FlacCopyResult::Failed;
    }
    const QList<Piece> pieces = copiedBlocks(layout, comments, cover);
    // The space of the old blocks after the 4-byte mark, less 4 bytes for the padding's own
    // header. With the mark at 0 and the audio at 8,242 that is 8,234; a stream info block of 34
    // bytes takes 38 and comments of 196 take 200, leaving 7,996. If paddingLength keeps that
    // value, the audio starts at the same offset as in the source.
    qint64 room = qint64(layout.audioStart - layout.markOffset - 4) - 4;
    for (const Piece &p : pieces)
        room -= 4 + qint64(p.length());
    const qint64 padding = paddingLength(room, layout.size);

    Fd out;
    out.fd = media::openEmptyForWriting(copy);
    if (out.fd < 0) {
        *error = QStringLiteral("the copy cannot be written: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return FlacCopyResult::Failed;
    }
    media::FileCopier copier(in.fd, out.fd);
    bool ok = copier.copyRange(0, layout.markOffset);
    QByteArray head("fLaC");
    for (const Piece &p : pieces) {
        if (!ok)
            break;
        // No block is marked as last here, because the padding that follows the loop always closes
        // the list.
        head += blockHeader(p.type, p.length(), false);
        if (!p.source) {
            head += p.data;
        } else if (p.length() <= kReadBlockLimit) {
            ok = readInto(in.fd, p.source->offset, p.length(), &head);
        } else {
            // The buffer, which already ends with this block's header, must go out before the
            // range is copied, or the block would land ahead of its header. It is then emptied so
            // that nothing is written twice.
            ok = copier.write(head) && copier.copyRange(p.source->offset, p.length());
            head.clear();
        }
    }
    head += blockHeader(FlacBlockType::Padding, quint32(padding), true);
    head.append(qsizetype(padding), '\0');
    // Runs to the end of the source, so a tag behind the audio comes along.
    ok = ok && copier.write(head) && copier.copyRange(layout.audioStart, layout.size - layout.audioStart);
    // An empty copier error means that a read into the buffer failed, not a write.
    if (!ok) {
        *error = QStringLiteral("the copy cannot be written: %1")
                     .arg(copier.error().isEmpty() ? QStringLiteral("the source ended early") : copier.error());
        return FlacCopyResult::Failed;
    }
    return FlacCopyResult::Written;
}

} // namespace tagmoor::writers
