#include "writers/WriterChoice.h"

namespace tagmoor::writers {

WriterKind writerFor(const QString &path)
{
    const FileFormat *format = formatByExtension(path);
    return format ? format->writer : WriterKind::None;
}

RemovalKind removalFor(const QString &path)
{
    switch (writerFor(path)) {
    case WriterKind::Mp3: return RemovalKind::Mp3;
    case WriterKind::Flac:
    case WriterKind::AudioExport: return RemovalKind::Audio;
    case WriterKind::MxfCopy:
    case WriterKind::Video: return RemovalKind::Video;
    case WriterKind::None: break;
    }
    return RemovalKind::None;
}

} // namespace tagmoor::writers
