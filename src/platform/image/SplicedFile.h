#pragma once
// Files written as new leading bytes followed by a byte range of another file, and
// the partial reads that feed them: a JPEG rewrite writes its new metadata segments
// and then the source's compressed scans, copied by the kernel, never through memory.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace tagmoor::image {

// What identifies one version of a file: a changed or replaced file differs.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// A JPEG file's bytes before its first scan, read without the scans.
struct JpegFileHead {
    QString path;
    FileIdentity identity;
    QByteArray head;        // SOI up to (not including) the first SOS marker
    qint64 scanOffset = 0;  // == head.size()
};

// The head of the JPEG at path, or nullopt (with error) when it cannot be read or
// its segments do not lead to a scan. Reads in growing blocks: the scans stay unread.
std::optional<JpegFileHead> readJpegFileHead(const QString &path, QString *error = nullptr);

// The file's bytes from offset to its end, provided it is still the version identity
// names; nullopt otherwise.
std::optional<QByteArray> readFileFrom(const QString &path, const FileIdentity &identity, qint64 offset,
                                       QString *error = nullptr);

// A byte range of a file version, to be copied as it is.
struct FileRange {
    QString path;
    FileIdentity identity;
    qint64 offset = 0; // to the file's end
};

// Writes head + tail (+ the range of range, when given) to path through a temporary
// file in its folder renamed into place; no fsync. A range whose file changed since
// its identity was taken fails the write. false (with error) on any failure, and
// nothing at path changes then.
bool writeSplicedFile(const QString &path, QByteArrayView head, QByteArrayView tail, const FileRange *range,
                      QString *error = nullptr);

} // namespace tagmoor::image
