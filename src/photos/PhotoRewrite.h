#pragma once
// The photo rewrite: every image of a photo copied with changed properties into
// a new file of the same format, pixels untouched. A format that can be read but
// not written becomes a TIFF named "name.tif" when its extension is a raw one;
// otherwise nothing is written and the result says why. Nothing is ever left at
// an output unless it holds the change.

#include "platform/image/PropertyValue.h"

#include <QString>

#include <functional>

namespace tagmoor::writers {
class OutputPathPlanner;
}

namespace tagmoor::photos {

struct PhotoEdit {
    // The properties each image is added with, made from image 0's own properties.
    std::function<image::PropertyDictionary(const image::PropertyDictionary &own)> imageProperties;
    // Container properties (a bare TIFF group), when the command has any.
    image::PropertyDictionary containerProperties;
};

enum class RewriteStatus {
    Written,       // same format, at output
    WrittenAsTiff, // the TIFF fallback, at output ("name.tif")
    Unreadable,    // no image this system reads: skipped
    Unwritable,    // the format cannot be written and has no fallback: nothing written
    Failed,        // the write failed: nothing written
};

struct RewriteResult {
    RewriteStatus status = RewriteStatus::Unreadable;
    QString output; // set when written
    QString error;  // why not, for Unwritable and Failed
    bool written() const { return status == RewriteStatus::Written || status == RewriteStatus::WrittenAsTiff; }
};

// Rewrites the photo at sourcePath (named fileName) into the output the planner gives.
RewriteResult rewritePhoto(const QString &sourcePath, const QString &fileName, const PhotoEdit &edit,
                           writers::OutputPathPlanner &planner);

// "name.tif" of "name.NEF".
QString tiffFallbackName(const QString &fileName);

} // namespace tagmoor::photos
