#pragma once
// The five field copies of photos: EXIF date into the file dates, file name
// into the EXIF user comment, creation date into the EXIF dates, and the file
// dates into each other. Each writes a new file into the storage folder and
// never over a source.

#include <QString>

#include <optional>

namespace tagmoor::photos {

enum class PhotoCopy { ExifDateToFileDates, NameToComment, CreatedDateToExifDates, CreatedToModified, ModifiedToCreated };

// "exif-date-to-file-dates", ... as the command line names them; nullopt for another word.
std::optional<PhotoCopy> photoCopyNamed(const QString &name);

struct PhotoCopyStep {
    QString source;
    QString output; // empty when skipped or failed
    QString value;  // what is written: the comment or the date
    QString error;  // why the photo is skipped or failed
    bool written = false;
};

} // namespace tagmoor::photos
