// libFuzzer target: the pass-through rewriter's view of an ISO base media file
// (top-level box layout, movie box tree, rebuilt movie box) and the whole
// rewrite, from memory files. A rewrite that succeeds must give a file whose
// layout and movie box read back.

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

struct MemoryFile {
    int fd = ::memfd_create("fuzz", MFD_CLOEXEC);
    ~MemoryFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd); }
    quint64 size() const
    {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? quint64(st.st_size) : 0;
    }
};

std::optional<MovieBox> movieOf(int fd, quint64 size, QList<TopLevelBox> *layout)
{
    QString error;
    const std::optional<QList<TopLevelBox>> boxes = readTopLevelBoxes(fd, size, &error);
    if (!boxes)
        return std::nullopt;
    *layout = *boxes;
    quint64 end = 0;
    for (const TopLevelBox &b : *boxes) {
        if (b.offset != end || b.size < b.headerSize || b.end() > size)
            __builtin_trap();
        end = b.end();
    }
    for (const TopLevelBox &b : *boxes) {
        if (b.type != "moov" || b.size > (1u << 24))
            continue;
        QByteArray payload;
        if (!readExactly(fd, b.offset + b.headerSize, b.size - b.headerSize, &payload))
            __builtin_trap();
        return MovieBox::parse(payload, &error);
    }
    return std::nullopt;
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
    movie->setVideoTransform(QTransform(0, 1, -1, 0, 1080, 0));
    for (bool co64 : {false, true}) {
        QString error;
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
    }
    return 0;
}
