// libFuzzer target: the pass-through rewriter's view of an ISO base media file
// (top-level box layout, movie box tree, rebuilt movie box) and the whole
// rewrite, from memory files. A rewrite that succeeds must give a file whose
// layout and movie box read back.

#include "platform/export/BoxBytes.h"
#include "platform/export/IsoRewriter.h"
#include "platform/export/MovieBox.h"
#include "platform/export/TopLevelBoxes.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagmoor::media;

namespace {

// Owns an anonymous in-memory file, closed on destruction. A copy would close the same descriptor
// twice, so keep instances as plain locals.
struct MemoryFile {
    int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    ~MemoryFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Gives the descriptor a name for code that opens files by path. It works only inside this
    // process and while fd is open.
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd); }
    quint64 size() const
    {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? quint64(st.st_size) : 0;
    }
};

// Fills layout as soon as the top-level boxes read, so it can be set even when no movie is
// returned. The result is empty if the layout fails, no movie box is small enough or parsing
// fails.
std::optional<MovieBox> movieOf(int fd, quint64 size, QList<TopLevelBox> *layout)
{
    QString error;
    const std::optional<QList<TopLevelBox>> boxes = readTopLevelBoxes(fd, size, &error);
    if (!boxes)
        return std::nullopt;
    *layout = *boxes;
    quint64 end = 0;
    for (const TopLevelBox &b : *boxes) {
        // Boxes must follow each other from offset 0 without gaps: after a box of 24 bytes the
        // next starts at 24. Bytes left over after the last one are tolerated.
        if (b.offset != end || b.size < b.headerSize || b.end() > size)
            __builtin_trap();
        end = b.end();
    }
    for (const TopLevelBox &b : *boxes) {
        // Movie boxes over 16 MiB are passed over, and the first smaller one decides the result.
        if (b.type != "moov" || b.size > (1u << 24))
            continue;
        QByteArray payload;
        // The loop above has proved the range lies within the file, so a short read is a
        // contradiction.
        if (!readExactly(fd, b.offset + b.headerSize, b.size - b.headerSize, &payload))
            __builtin_trap();
        return MovieBox::parse(payload, &error);
    }
    return std::nullopt;
}

// Chunk offsets of every stco/co64 under the boxes of data, in file order.
void chunkOffsets(const QByteArray &data, int depth, QList<quint64> *out)
{
    static const QList<QByteArray> containers{"trak", "mdia", "minf", "stbl"};
    qsizetype pos = 0;
    while (depth < 8 && pos + 8 <= data.size()) {
        quint64 size = boxbytes::getU32(data.constData() + pos);
        qsizetype header = 8;
        // Size 0 means the box runs to the end of its parent; size 1 means a 64-bit size follows
        // the type. If that field does not fit, size stays 1 and the check below ends the walk,
        // keeping offsets already collected.
        if (size == 0)
            size = quint64(data.size() - pos);
        if (size == 1 && pos + 16 <= data.size()) {
            size = boxbytes::getU64(data.constData() + pos + 8);
            header = 16;
        }
        if (size < quint64(header) || size > quint64(data.size() - pos))
            return;
        const QByteArray type = data.mid(pos + 4, 4), body = data.mid(pos + header, qsizetype(size) - header);
        if (containers.contains(type))
            chunkOffsets(body, depth + 1, out);
        const int entry = type == "stco" ? 4 : type == "co64" ? 8 : 0;
        if (entry && body.size() >= 8) {
            // The stated count is not relied on: a 20-byte stco body claiming 5 entries yields 3,
            // since 8 + 3 * 4 = 20.
            const quint64 count = boxbytes::getU32(body.constData() + 4);
            for (quint64 i = 0; i < count && 8 + (i + 1) * entry <= quint64(body.size()); ++i) {
                const char *e = body.constData() + 8 + i * entry;
                out->append(entry == 4 ? boxbytes::getU32(e) : boxbytes::getU64(e));
            }
        }
        pos += qsizetype(size);
    }
}

// Gathers from every movie box within the size limit, not just the first as movieOf does.
QList<quint64> chunkOffsets(int fd, const QList<TopLevelBox> &layout)
{
    QList<quint64> offsets;
    for (const TopLevelBox &b : layout) {
        QByteArray payload;
        if (b.type == "moov" && b.size <= (1u << 24) && readExactly(fd, b.offset + b.headerSize, b.size - b.headerSize, &payload))
            chunkOffsets(payload, 0, &offsets);
    }
    return offsets;
}

bool insideMediaData(const QList<TopLevelBox> &layout, quint64 offset)
{
    // The header is excluded and the end is exclusive: an mdat at 100 with an 8-byte header and
    // size 50 covers 108 to 149.
    for (const TopLevelBox &b : layout)
        if (b.type == "mdat" && b.offset + b.headerSize <= offset && offset < b.end())
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryFile in;
    if (in.fd < 0 || (size > 0 && ::write(in.fd, data, size) != ssize_t(size)))
        return 0;
    QList<TopLevelBox> layout;
    std::optional<MovieBox> movie = movieOf(in.fd, size, &layout);
    if (!movie)
        return 0;

    // The tree alone: sizes agree with the bytes, with and without co64.
    (void)movie->maxChunkOffset();
    // A quarter turn mapping (x, y) to (1080 - y, x), so the movie box is changed before it is
    // serialized.
    movie->setVideoTransform(QTransform(0, 1, -1, 0, 1080, 0));
    for (bool co64 : {false, true}) {
        QString error;
        // The identity mapping keeps each offset's value, leaving the width of the offset tables
        // as the difference between the two passes. A refusal is accepted.
        const std::optional<QByteArray> bytes = movie->serialize([](quint64 o) { return std::optional<quint64>(o); }, co64, &error);
        if (bytes && quint64(bytes->size()) != movie->serializedSize(co64))
            __builtin_trap();
    }

    // The whole rewrite with a new title.
    MemoryFile out;
    IsoRewriteOptions options;
    MetadataItem title;
    title.keySpace = QStringLiteral("itsk");
    title.key = QStringLiteral("%A9nam");
    title.value = QStringLiteral("Title");
    options.metadata = {title};
    const IsoRewriteResult r = rewriteIsoFile(in.path(), out.path(), options);
    if (r.ok) {
        QList<TopLevelBox> written;
        if (!movieOf(out.fd, out.size(), &written))
            __builtin_trap();
        // Every chunk offset into the media data still points at the same byte.
        const QList<quint64> before = chunkOffsets(in.fd, layout), after = chunkOffsets(out.fd, written);
        if (before.size() != after.size())
            __builtin_trap();
        for (qsizetype i = 0; i < before.size(); ++i) {
            QByteArray a, b;
            // Offsets pair up by position, which is why the counts had to match first. Those
            // outside media data in the input are skipped, as the bytes there may rightly change.
            if (insideMediaData(layout, before[i])
                && (!readExactly(in.fd, before[i], 1, &a) || !readExactly(out.fd, after[i], 1, &b) || a != b))
                __builtin_trap();
        }
    }
    return 0;
}
