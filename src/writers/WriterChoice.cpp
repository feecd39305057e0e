/*
 * Looks the path up in the format table; a path without a row gives None, and so does a remover
 * other than the three that have a removal kind.
 */
#include "writers/WriterChoice.h"

namespace tagmoor::writers {

WriterKind writerFor(const QString &path)
{
    const FileFormat *format = formatByExtension(path);
    return format ? format->writer : WriterKind::None;
}

RemovalKind removalFor(const QString &path)
{
    const FileFormat *format = formatByExtension(path);
    switch (format ? format->remover : WriterKind::None) {
    case WriterKind::Mp3: return RemovalKind::Mp3;
    case WriterKind::AudioExport: return RemovalKind::Audio;
    case WriterKind::Video: return RemovalKind::Video;
    default: return RemovalKind::None;
    }
}

} // namespace tagmoor::writers
