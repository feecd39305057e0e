#pragma once
// Creation and modification dates of files.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagmoor {

class FileDates
{
public:
    virtual ~FileDates() = default;
    // The file's creation date; nullopt when the file cannot be examined.
    virtual std::optional<QDateTime> creationDate(const QString &path) const = 0;
    // The file's modification date; nullopt when the file cannot be examined.
    virtual std::optional<QDateTime> modificationDate(const QString &path) const = 0;
    // Sets the creation date; false (and logged) when it could not be recorded.
    virtual bool setCreationDate(const QString &path, const QDateTime &date) = 0;
    // Sets the modification date (the access date stays); false on failure.
    virtual bool setModificationDate(const QString &path, const QDateTime &date) = 0;
    // Sets both; false when either failed (the other is still attempted).
    bool setDates(const QString &path, const QDateTime &creation, const QDateTime &modification)
    {
        const bool created = setCreationDate(path, creation);
        const bool modified = setModificationDate(path, modification);
        return created && modified;
    }
};

} // namespace tagmoor
