#pragma once
// Final files of stamped and compressed photos: "name_date.ext" in the storage
// folder, JPEG or PNG bytes that match the extension (a TIFF, HEIC or raw source
// gives "name_date.jpg"), written atomically and dated with the capture date.

#include "platform/image/PropertyValue.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace tagmoor::writers {
class OutputPathPlanner;
}

namespace tagmoor::photos {

// JPEG quality of the final files (0.0 to 1.0).
inline constexpr double kStampJpegQuality = 0.9;

// "beach_date.JPG" of "beach.JPG"; "scan_date.jpg" of "scan.tif"; "notes_date.jpg" of "notes".
QString datedOutputName(const QString &fileName);

struct FinalFile {
    QString output; // empty on failure
    QString error;
    std::optional<QDateTime> date; // the capture date the output is to carry as its file dates
};

// Encodes picture into the output for fileName (JPEG with properties, or PNG without
// any and without a gamma chunk).
FinalFile writeFinalPhoto(const QImage &picture, const QString &sourcePath, const QString &fileName,
                          const image::PropertyDictionary &properties, writers::OutputPathPlanner &planner);

// The compression of a photo: decoded upright, re-encoded as its final file with its
// metadata (orientation 1, pixel size as shown) and dated with its capture date, or
// with creation when it has none (the caller sets the file dates).
FinalFile compressPhoto(const QString &sourcePath, const QString &fileName, const QDateTime &creation,
                        writers::OutputPathPlanner &planner);

} // namespace tagmoor::photos
