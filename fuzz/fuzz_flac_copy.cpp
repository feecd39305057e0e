// libFuzzer target: the FLAC block layout of arbitrary files, and the one-pass
// copy of each file it reads. A read layout keeps every block inside the file
// with STREAMINFO first; its copy with a new title passes the retagged check.

#include "platform/export/FlacLayout.h"
#include "writers/CarriedTagBytes.h"
#include "writers/FlacTagCopy.h"
#include "writers/OutputCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

using namespace tagmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/source.flac");
    const QString copy = dir.path() + QStringLiteral("/copy.flac");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const media::FlacLayout layout = media::readFlacLayout(fd, size);
    ::close(fd);
    if (layout.status != media::FlacLayout::Status::Read)
        return 0;
    if (layout.blocks.isEmpty() || layout.blocks.front().type != media::FlacBlockType::StreamInfo
        || layout.blocks.front().length != media::kStreamInfoLength)
        __builtin_trap();
    quint64 at = layout.markOffset + 4;
    for (const media::FlacBlock &b : layout.blocks) {
        if (b.offset != at + 4 || b.offset + b.length > size)
            __builtin_trap();
        at = b.offset + b.length;
    }
    if (layout.audioStart != at || layout.audioEnd < layout.audioStart || layout.audioEnd > size)
        __builtin_trap();

    QFile(copy).open(QIODevice::WriteOnly | QIODevice::Truncate);
    writers::NativeTagEdit edit;
    edit.texts = {{writers::AudioField::Title, QStringLiteral("New title")}};
    QString error;
    const writers::CarriedTagBytes carried(source, {"TITLE"});
    if (writers::writeFlacTagCopy(source, copy, edit, carried, &error) != writers::FlacCopyResult::Written)
        return 0; // comments too large for a block
    if (writers::retaggedMismatch(source, copy))
        __builtin_trap();
    return 0;
}
