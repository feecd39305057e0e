/*
 * Maps a command-line word to its photo copy by a linear search of a fixed table.
 */
#include "photos/PhotoFieldCopy.h"

#include <utility>

namespace tagmoor::photos {

// The match is exact and case-sensitive, so "Name-To-Comment" or an empty name gives nullopt.
std::optional<PhotoCopy> photoCopyNamed(const QString &name)
{
    static const std::pair<const char *, PhotoCopy> kNames[] = {
        {"exif-date-to-file-dates", PhotoCopy::ExifDateToFileDates},
        {"name-to-comment", PhotoCopy::NameToComment},
        {"created-date-to-exif-dates", PhotoCopy::CreatedDateToExifDates},
        {"created-to-modified", PhotoCopy::CreatedToModified},
        {"modified-to-created", PhotoCopy::ModifiedToCreated},
    };
    for (const auto &[word, copy] : kNames)
        if (name == QLatin1String(word))
            return copy;
    return std::nullopt;
}

} // namespace tagmoor::photos
