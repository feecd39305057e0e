#pragma once
// File dates on Linux. The creation date is the birth time from statx, or the
// modification time where the file system keeps none. No call can set a birth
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
