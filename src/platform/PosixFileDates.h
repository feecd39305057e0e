#pragma once
// File dates on Linux. The creation date is the recorded attribute below, else
// the earlier of the birth time (statx) and the modification time (a copy is
// born after its content was written; file systems without birth times give
// the modification time). No call can set a birth
// time, so a set creation date is recorded in the extended attribute
// "user.tagmoor.creationdate" (milliseconds since the epoch, decimal text),
// which the reader prefers. Modification dates are set with utimensat.

#include "platform/FileDates.h"

namespace tagmoor {

class PosixFileDates : public FileDates
{
public:
    static constexpr const char *kCreationAttribute = "user.tagmoor.creationdate";

    std::optional<QDateTime> creationDate(const QString &path) const override;
    std::optional<QDateTime> modificationDate(const QString &path) const override;
    bool setCreationDate(const QString &path, const QDateTime &date) override;
    bool setModificationDate(const QString &path, const QDateTime &date) override;

    // The creation date recorded in the extended attribute, if any.
    static std::optional<QDateTime> recordedCreationDate(const QString &path);
};

} // namespace tagmoor
