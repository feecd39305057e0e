/*
 * Rebuilds an ISO media file around media data that is copied as it is. rewriteIsoFile gives the
 * top-level boxes roles, edits the movie box in memory and then plans the layout, because the size
 * of the movie box can move the media and so change the offsets stored inside it. The plan lives
 * in the Placed list and in Ends, which mapOffset reads while the movie box is serialized and
 * fragments are patched. Only then is the destination opened, and the writing loop must follow the
 * plan box for box.
 */
#include "platform/export/IsoRewriter.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/export/BoxBytes.h"
#include "platform/export/FileCopy.h"
#include "platform/export/MetadataBoxes.h"
#include "platform/export/MetadataSplice.h"
#include "platform/export/MovieBox.h"
#include "platform/export/OutputFormat.h"
#include "platform/export/TopLevelBoxes.h"
#include "platform/export/XmpPacket.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::media {

using namespace boxbytes;

namespace {

// Limit of 1 GiB for boxes that are read whole into memory; media data is copied in ranges and has
// no such limit.
constexpr quint64 kMaxMovieBox = 1ull << 30;
constexpr quint64 kPage = 4096;
const QByteArray kXmpUuid = QByteArray::fromHex("BE7ACFCB97A942E89C71999491E3AFAC");

// Closes its descriptor on every return path. It must not be copied, since both copies would close
// the same number.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// What becomes of a top-level box. Copy and Patch boxes are the ones offsets may point into; Patch
// boxes also hold absolute offsets themselves. Padding is written anew at the same size, Drop is
// left out, and Xmp and FileMeta are kept out of the layout and handled at the end.
enum class Role { Copy, Padding, Drop, Movie, Patch, Xmp, FileMeta };

Role roleOf(int fd, const TopLevelBox &b)
{
    if (b.type == "moov")
        return Role::Movie;
    if (b.type == "meta")
        return Role::FileMeta;
    if (b.type == "ftyp")
        return Role::Drop;
    if (b.type == "free" || b.type == "skip" || b.type == "wide")
        return Role::Padding;
    if (b.type == "moof" || b.type == "mfra")
        return Role::Patch;
    // A uuid box is told apart by the 16 bytes after its header. One that is too short, unreadable
    // or of another kind is copied like an unknown box.
    if (b.type == "uuid" && b.size >= b.headerSize + 16) {
        QByteArray id;
        if (readExactly(fd, b.offset + b.headerSize, 16, &id) && id == kXmpUuid)
            return Role::Xmp;
    }
    return Role::Copy;
}

QByteArray ftypBox(OutputFileType type)
{
    const FileTypeBrands brands = brandsFor(type);
    QByteArray payload = brands.major;
    putU32(payload, brands.minorVersion);
    // The compatible brands carry no count; readers derive it from the box size.
    for (const QByteArray &b : brands.compatible)
        payload.append(b);
    return box("ftyp", payload);
}

// A source box with its place in the output. newOffset stays 0 for boxes in the replaced head,
// which is harmless to mapOffset because it looks only at Copy and Patch boxes, and the head ends
// at the first of these.
struct Placed {
    TopLevelBox box;
    Role role;
    quint64 newOffset = 0;
};

// Where the copied boxes end, in the source and in the output.
struct Ends {
    quint64 source = 0;
    quint64 output = 0;
};

// New position of an old file offset: inside the copied box that holds it.
// An offset past the source's end (a file whose media data was cut off) keeps
// its distance from the end.
std::optional<quint64> mapOffset(const QList<Placed> &placed, const Ends &ends, quint64 old)
{
    // With a source of 1000 bytes and an output end of 1200, old offset 1010 becomes 1210.
    if (old >= ends.source)
        return old - ends.source + ends.output;
    const Placed *best = nullptr;
    for (const Placed &p : placed) {
        if (p.role != Role::Copy && p.role != Role::Patch)
            continue;
        // A box moved from 100 to 300 maps old offset 250 to 450.
        if (p.box.offset <= old && old < p.box.end())
            return p.newOffset + (old - p.box.offset);
        // Remembers the nearest copied box that starts before the offset, for the check after the
        // loop. An offset equal to a box's end reaches that check only if no other copied box
        // starts there.
        if (p.box.offset <= old && (!best || p.box.offset > best->box.offset))
            best = &p;
    }
    // Offsets just past a box's end (empty chunks, an mdat cut short) keep their distance.
    if (best && old == best->box.end())
        return best->newOffset + (old - best->box.offset);
    return std::nullopt;
}

// Patches absolute offsets inside a moof (tfhd base data offset) or mfra (tfra moof offsets).
bool patchFragmentBox(QByteArray &data, int headerSize, int depth, const std::function<std::optional<quint64>(quint64)> &map)
{
    qsizetype pos = headerSize;
    while (pos + 8 <= data.size()) {
        const quint64 size = getU32(data.constData() + pos);
        // Sizes 0 and 1, the open-ended and 64-bit forms, are refused along with sizes that
        // overrun the parent. This also guarantees that the loop advances.
        if (size < 8 || size > quint64(data.size() - pos))
            return false;
        const QByteArray type = data.mid(pos + 4, 4);
        char *body = data.data() + pos + 8;
        const qsizetype bodySize = qsizetype(size) - 8;
        // The children are patched in a copy of the traf and copied back. Patching never changes a
        // length, so the positions of the following boxes hold.
        if (type == "traf" && depth == 0) {
            QByteArray traf = data.mid(pos, qsizetype(size));
            if (!patchFragmentBox(traf, 8, depth + 1, map))
                return false;
            // Reached only when the whole traf was patched, so a failure inside leaves this
            // level's bytes as they were.
            std::copy(traf.constBegin(), traf.constEnd(), data.begin() + pos);
        } else if (type == "tfhd" && bodySize >= 16 && (getU32(body) & 0x1)) {
            // The base data offset is present only when flag 0x1 is set. It follows the version
            // and flags (4 bytes) and the track id (4 bytes), hence body + 8.
            const std::optional<quint64> m = map(getU64(body + 8));
            if (!m)
                return false;
            setU64(body + 8, *m);
        } else if (type == "tfra" && bodySize >= 16) {
            const bool v1 = uchar(body[0]) == 1;
            const quint32 lengths = getU32(body + 8);
            const quint32 count = getU32(body + 12);
            // An entry is a time and an offset, 4 or 8 bytes each by version, then three numbers
            // whose lengths are stored as two bits each, less one. Version 0 with lengths 0 gives
            // 8 + 3 = 11 bytes; version 1 with lengths 0x3F gives 16 + 12 = 28.
            const int entry = (v1 ? 16 : 8) + int((lengths >> 4) & 3) + 1 + int((lengths >> 2) & 3) + 1 + int(lengths & 3) + 1;
            // Checked in 64 bits before the loop, so a huge count can neither overflow nor lead
            // past the box.
            if (quint64(count) * entry > quint64(bodySize - 16))
                return false;
            for (quint32 i = 0; i < count; ++i) {
                char *e = body + 16 + qsizetype(i) * entry + (v1 ? 8 : 4);
                const std::optional<quint64> m = map(v1 ? getU64(e) : getU32(e));
                // Version 0 entries have 32-bit offsets and the table is not widened, so a new
                // offset beyond that range fails the patch.
                if (!m || (!v1 && *m > 0xFFFFFFFFull))
                    return false;
                v1 ? setU64(e, *m) : setU32(e, uint32_t(*m));
            }
        }
        pos += qsizetype(size);
    }
    return true;
}

// A top-level XMP packet or meta box of the source, read whole.
struct FileBox {
    QByteArray type;
    QByteArray bytes;
};

// Reads the source's XMP and meta boxes among boxes (all, or those before
// a damaged one); each one that cannot be read is noted.
QList<FileBox> readFileBoxes(int fd, const QList<TopLevelBox> &boxes, QStringList *notes)
{
    QList<FileBox> out;
    for (const TopLevelBox &b : boxes) {
        const Role role = roleOf(fd, b);
        if (role != Role::Xmp && role != Role::FileMeta)
            continue;
        QByteArray bytes;
        // The bytes are kept with their header, so an unchanged box can be written back as it was.
        if (b.size > kMaxMovieBox || !readExactly(fd, b.offset, b.size, &bytes))
            notes->append(QStringLiteral("a top-level %1 box that could not be read was left out")
                              .arg(QString::fromLatin1(b.type)));
        else
            out.append({b.type, bytes});
    }
    return out;
}

// The movie-level edits of items against the movie box among boxes
// (MetadataSplice.h); nullopt when there is none that can be read.
std::optional<MetadataItemList> editsAgainstMovie(int fd, const QList<TopLevelBox> &boxes, const MetadataItemList &items)
{
    for (const TopLevelBox &b : boxes) {
        if (b.type != "moov")
            continue;
        QByteArray payload;
        QString why;
        if (b.size > kMaxMovieBox || !readExactly(fd, b.offset + b.headerSize, b.size - b.headerSize, &payload))
            return std::nullopt;
        const std::optional<MovieBox> movie = MovieBox::parse(payload, &why);
        if (!movie)
            return std::nullopt;
        // Only the list of changes is used; the spliced boxes themselves belong to a movie box
        // that is not being written.
        return spliceMetadataBoxes(movie->metadataBoxes(), items).edits;
    }
    return std::nullopt;
}

// The boxes to write of the source's XMP and meta boxes, with the edited
// texts; what cannot be carried is noted.
QList<QByteArray> carriedFileBoxes(const QList<FileBox> &boxes, const MetadataItemList &edits, QStringList *notes)
{
    QList<QByteArray> out;
    bool wroteXmp = false;
    for (const FileBox &b : boxes) {
        if (b.type == "meta") {
            if (const std::optional<QByteArray> carried = carriedFileMeta(b.bytes, edits))
                out.append(*carried);
            else
                notes->append(QStringLiteral("a top-level meta box with item locations or an ID3 tag was left out"));
            continue;
        }
        // Set only after a packet was written, so an unreadable first packet does not keep a later
        // readable one out.
        if (wroteXmp)
            continue; // one packet is enough
        // A size field of 1 means that a 64-bit size follows, which makes the header 16 bytes. The
        // packet starts after the header and the 16-byte id.
        const qsizetype headerSize = getU32(b.bytes.constData()) == 1 ? 16 : 8;
        const QByteArray packet = b.bytes.mid(headerSize + 16);
        const std::optional<QByteArray> updated = updatedXmpPacket(packet, edits);
        if (!updated) {
            notes->append(QStringLiteral("an XMP packet that could not be read was left out"));
            continue;
        }
        // An unchanged packet keeps its original box, header form included; an edited one gets a
        // new box because its length may differ.
        out.append(*updated == packet ? b.bytes : box("uuid", kXmpUuid + *updated));
        wroteXmp = true;
    }
    return out;
}

} // namespace

bool looksLikeIsoMedia(const QString &path)
{
    QFile f;
    if (!openFile(f, path, QIODevice::ReadOnly))
        return false;
    // The type sits in bytes 4 to 7, after the size, so a file shorter than 8 bytes cannot
    // qualify.
    const QByteArray head = f.read(12);
    if (head.size() < 8)
        return false;
    static const QList<QByteArray> first{"ftyp", "moov", "mdat", "free", "wide", "skip", "pnot"};
    return first.contains(head.mid(4, 4));
}

IsoRewriteResult rewriteIsoFile(const QString &source, const QString &destination, const IsoRewriteOptions &o)
{
    IsoRewriteResult r;
    Fd in, out;
    in.fd = ::open(encodePath(source).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
        r.error = QStringLiteral("The source file could not be opened.");
        return r;
    }
    const quint64 fileSize = quint64(st.st_size);
    QString why;
    const std::optional<QList<TopLevelBox>> boxes = readTopLevelBoxes(in.fd, fileSize, &why);
    if (!boxes) {
        r.error = QStringLiteral("The source is not a readable MPEG-4 family file: %1.").arg(why);
        return r;
    }

    QList<Placed> placed;
    int moovIndex = -1, firstMediaIndex = -1;
    for (const TopLevelBox &b : *boxes) {
        const Role role = roleOf(in.fd, b);
        if (role == Role::Xmp || role == Role::FileMeta)
            continue; // carried last, where no offset depends on their size
        if (role == Role::Movie && moovIndex < 0)
            moovIndex = int(placed.size());
        else if (role == Role::Movie)
            return r.error = QStringLiteral("The source holds more than one movie box."), r;
        // The first box that must survive at a known position. What lies before it forms the head,
        // whose space can be reused.
        if ((role == Role::Copy || role == Role::Patch) && firstMediaIndex < 0)
            firstMediaIndex = int(placed.size());
        placed.append({b, role});
    }
    const TopLevelBox moovBox = placed[moovIndex].box;
    if (moovBox.size > kMaxMovieBox) {
        r.error = QStringLiteral("The movie box is too large.");
        return r;
    }
    QByteArray moovPayload;
    if (!readExactly(in.fd, moovBox.offset + moovBox.headerSize, moovBox.size - moovBox.headerSize, &moovPayload)) {
        r.error = QStringLiteral("The movie box could not be read.");
        return r;
    }
    std::optional<MovieBox> movie = MovieBox::parse(moovPayload, &why);
    if (!movie) {
        r.error = QStringLiteral("The movie box is damaged: %1.").arg(why);
        return r;
    }
    QList<QByteArray> userData, metas;
    MetadataItemList edits = o.metadata;
    QList<FileBox> fileBoxes;
    if (o.carrySourceMetadata) {
        // The splice reads the metadata boxes still in the movie, so it has to run before
        // removeMetadata. Its edits are kept for the XMP and meta boxes written at the end.
        const SplicedMetadata spliced = spliceMetadataBoxes(movie->metadataBoxes(), o.metadata);
        userData = spliced.userData;
        metas = spliced.metas;
        edits = spliced.edits;
        r.skippedItems = spliced.skipped;
        fileBoxes = readFileBoxes(in.fd, *boxes, &r.notes);
    } else {
        if (!o.carriedBoxesSource.isEmpty()) {
            // A remuxed save: the original's packets follow what was edited in its movie box.
            Fd original;
            original.fd = ::open(encodePath(o.carriedBoxesSource).constData(), O_RDONLY | O_CLOEXEC);
            struct stat ost {};
            if (original.fd >= 0 && ::fstat(original.fd, &ost) == 0) {
                const QList<TopLevelBox> originalBoxes = readSoundTopLevelBoxes(original.fd, quint64(ost.st_size));
                fileBoxes = readFileBoxes(original.fd, originalBoxes, &r.notes);
                // The edits are measured against the original's movie box, since the remuxed
                // source may no longer hold the same metadata. Without that comparison the carried
                // boxes could contradict the new values, so they are left out.
                if (const std::optional<MetadataItemList> changed = editsAgainstMovie(original.fd, originalBoxes, o.metadata)) {
                    edits = *changed;
                } else if (!fileBoxes.isEmpty()) {
                    r.notes.append(QStringLiteral("the source's top-level XMP and meta boxes were left out: its movie box "
                                                  "could not be read to bring them up to date"));
                    fileBoxes.clear();
                }
            }
        }
        // A packet the list carries as a user-data atom (a remuxed save) takes the edited texts too.
        MetadataItemList items = o.metadata;
        // Works on a copy, so o.metadata stays as the caller gave it. A packet that cannot be
        // updated keeps its value.
        for (MetadataItem &item : items)
            if (item.identifier() == QLatin1String("udta/XMP_"))
                if (const std::optional<QByteArray> updated = updatedXmpPacket(item.dataValue(), edits))
                    item.value = *updated;
        const MetadataBoxes meta = buildMetadataBoxes(items);
        r.skippedItems = meta.skipped;
        userData.append(meta.udta);
        metas.append(meta.moovMeta);
    }
    movie->removeMetadata();
    // User data first: readers that take every meta box for a full box
    // (mutagen) stop at a QuickTime meta and would miss the iTunes list in udta.
    for (const QByteArray &b : userData + metas)
        movie->appendRawChild(b);
    // The last change to the movie box. Everything that affects its size must come before the
    // layout below, which relies on serializedSize.
    if (o.videoTransform)
        movie->setVideoTransform(*o.videoTransform);

    // The source's own ftyp (its brands) when it names the same kind of file.
    QByteArray ftyp = ftypBox(o.type);
    for (const Placed &p : placed) {
        if (!o.keepSourceBrands)
            break;
        QByteArray own;
        // At least 12 bytes are needed for the header and the major brand. Only the first ftyp is
        // considered; if it is long, unreadable or of another type, the generated one stays.
        if (p.box.type == "ftyp" && p.box.size <= 4096 && readExactly(in.fd, p.box.offset, p.box.size, &own)
            && own.size() >= 12 && fileTypeOfBrand(own.mid(int(p.box.headerSize), 4)) == o.type) {
            ftyp = own;
        }
        if (p.box.type == "ftyp")
            break;
    }
    // The movie box stays behind the media only if it was there already and the caller did not ask
    // for it in front.
    const bool moovFirst = o.movieBoxFirst || firstMediaIndex < 0 || moovIndex < firstMediaIndex;
    // The head: boxes before the first media box that the new ftyp (and moov) replace.
    const int headEnd = firstMediaIndex < 0 ? int(placed.size()) : firstMediaIndex;
    // Measured by file offset, so XMP and meta boxes ahead of the media count as reusable space
    // although they are not in placed.
    const quint64 oldHeadSize = headEnd < placed.size() ? placed[headEnd].box.offset : fileSize;

    bool useCo64 = false;
    quint64 padding = 0;
    Ends ends{fileSize, fileSize};
    // Offsets depend on the size of the movie box, and that size depends on whether offsets take 4
    // or 8 bytes. The first pass assumes 4; if the highest offset does not fit, a second pass lays
    // everything out with 8. useCo64 never goes back, so the passes cannot alternate.
    for (int pass = 0; pass < 3; ++pass) {
        const quint64 moovSize = movie->serializedSize(useCo64);
        const quint64 newHead = quint64(ftyp.size()) + (moovFirst ? moovSize : 0);
        // A gap can be filled only if it is 0 or has room for the 8-byte header of a free box. An
        // old head of 4096 and a new one of 4000 leave 96 bytes of padding.
        if (newHead <= oldHeadSize && (oldHeadSize - newHead == 0 || oldHeadSize - newHead >= 8)) {
            padding = oldHeadSize - newHead; // the media data stays where it is
        } else {
            // The media data moves: keep its offset within a page, so the kernel copies whole pages.
            padding = (oldHeadSize % kPage + kPage - newHead % kPage) % kPage;
            // Adding a whole page makes room for the header and keeps the alignment. An old head
            // of 4096 and a new one of 4092 would need 4 bytes; 4100 puts the media at 8192.
            if (padding != 0 && padding < 8)
                padding += kPage;
        }
        quint64 pos = newHead + padding;
        // Dropped boxes, and a movie box that moved to the front, get no space here. The writing
        // loop has to make the same choices or every later offset is wrong.
        for (int i = headEnd; i < placed.size(); ++i) {
            Placed &p = placed[i];
            if (p.role == Role::Copy || p.role == Role::Patch || (p.role == Role::Padding)) {
                p.newOffset = pos;
                pos += p.box.size;
            } else if (p.role == Role::Movie && !moovFirst) {
                p.newOffset = pos;
                pos += moovSize;
            }
        }
        // Past the copied boxes: the source's end, or the boxes carried after them.
        ends.output = pos + (fileSize - (headEnd < placed.size() ? placed.last().box.end() : oldHeadSize));
        if (useCo64)
            break;
        // Boxes keep their order, so the highest old offset is also the highest new one and a
        // single check covers the rest.
        const std::optional<quint64> top = mapOffset(placed, ends, movie->maxChunkOffset());
        if (!top || *top <= 0xFFFFFFFFull)
            break;
        useCo64 = true;
    }
    // Holds references, so it uses the positions of the final pass.
    const auto map = [&placed, &ends](quint64 old) { return mapOffset(placed, ends, old); };
    const std::optional<QByteArray> moovBytes = movie->serialize(map, useCo64, &why);
    if (!moovBytes) {
        r.error = QStringLiteral("The movie box could not be rebuilt: %1.").arg(why);
        return r;
    }

    // Up to here a failure leaves the destination untouched. From here on the file is emptied
    // while the source is still being read, so the two must be different files, and a failure or
    // cancel leaves partial output behind.
    out.fd = openEmptyForWriting(destination);
    if (out.fd < 0) {
        r.error = QStringLiteral("The output file could not be written.");
        return r;
    }
    FileCopier copier(in.fd, out.fd);
    quint64 total = 0;
    // Counts source bytes from the end of the head on, including boxes that are skipped, to match
    // how done advances.
    for (int i = headEnd; i < placed.size(); ++i)
        total += placed[i].box.size;
    quint64 done = 0;
    auto write = [&](const QByteArray &bytes) { return copier.write(bytes); };
    QByteArray head = ftyp;
    if (moovFirst)
        head += *moovBytes;
    if (!write(head) || (padding > 0 && !copier.writeFreeBox(padding))) {
        r.error = QStringLiteral("Writing the output failed: %1.").arg(copier.error());
        return r;
    }
    for (int i = headEnd; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        bool ok = true;
        if (p.role == Role::Movie) {
            if (!moovFirst)
                ok = write(*moovBytes);
        } else if (p.role == Role::Patch) {
            // Read whole, because its offsets change before it is written. Its length stays the
            // same, as the layout assumed.
            QByteArray bytes;
            ok = p.box.size < kMaxMovieBox && readExactly(in.fd, p.box.offset, p.box.size, &bytes);
            if (ok && p.box.headerSize == 8 && !patchFragmentBox(bytes, 8, 0, map)) {
                r.error = QStringLiteral("A movie fragment holds an offset outside the file.");
                return r;
            }
            ok = ok && write(bytes);
        } else if (p.role == Role::Padding) {
            ok = copier.writeFreeBox(p.box.size); // unused content: zeros, as a hole when long
        } else if (p.role == Role::Copy) {
            // The callback's false stops the copy. The maximum with 1 avoids a division by zero.
            ok = copier.copyRange(p.box.offset, p.box.size, [&](quint64 n) {
                return !o.progress || o.progress(double(done + n) / double(std::max<quint64>(total, 1)));
            });
            // Tested before ok, so that a cancel is not reported as a write failure.
            if (copier.cancelled()) {
                r.cancelled = true;
                r.error = QStringLiteral("The export was cancelled.");
                return r;
            }
        }
        if (!ok) {
            r.error = QStringLiteral("Writing the output failed: %1.").arg(copier.error());
            return r;
        }
        done += p.box.size;
    }
    // Appended after all planned boxes, so edited packets may grow or shrink without moving
    // anything an offset points to.
    for (const QByteArray &carried : carriedFileBoxes(fileBoxes, edits, &r.notes)) {
        if (!write(carried)) {
            r.error = QStringLiteral("Writing the output failed: %1.").arg(copier.error());
            return r;
        }
    }
    r.ok = true;
    return r;
}

} // namespace tagmoor::media
