#pragma once
// The edit panel's apply: the texts the user edited, checked, and turned into the
// one photo edit every selected photo is rewritten with. Only edited, non-empty
// texts are written; every other value stays the photo's own.

#include "photos/PhotoFields.h"
#include "photos/PhotoRewrite.h"

#include <QString>

#include <map>
#include <optional>

namespace tagmoor::photos {

using EditedPhotoFields = std::map<PhotoField, QString>;

// The editable fields whose text differs from its old text or that are marked,
// without the empty ones (an empty field leaves the photo's value).
EditedPhotoFields editedPhotoFields(const PhotoFields &fields, const PhotoFields &old,
                                    const QList<PhotoField> &marked);

struct PhotoApplyCheck {
    std::optional<EditedPhotoFields> fields; // dates in colon form, numbers checked
    QString title;                           // the alert when fields is empty
    QString text;
};

// Checks and normalises the edited texts: dates to "YYYY:MM:DD HH:MM:SS" and
// "YYYY:MM:DD", numbers, and a position only with both coordinates.
PhotoApplyCheck checkEditedPhotoFields(const EditedPhotoFields &edited, const PhotoFields &fields);

// The edit writing the checked fields: TIFF Artist, ImageDescription, Copyright,
// Make, Model; Exif DateTimeOriginal and DateTimeDigitized, UserComment; IPTC
// Keywords and ObjectName; GPS values with the reference of each edited one.
// A template import writes the camera date as DateTimeDigitized only.
enum class CameraDateKeys { OriginalAndDigitized, DigitizedOnly };
PhotoEdit applyFieldsEdit(const EditedPhotoFields &checked, CameraDateKeys dates = CameraDateKeys::OriginalAndDigitized);

} // namespace tagmoor::photos
