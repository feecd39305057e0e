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
    return format ? format->removal : RemovalKind::None;
}

} // namespace tagmoor::writers
