#pragma once
// The name a rename gives one item: the template's tag names replaced by the
// item's values in one pass (a value is never searched again), the camera
// date in the chosen date format, "{", "}", ",", "(", ")" and "/" removed,
// and the sequence number appended; or the custom text with its number.

#include "batch/RenameSettings.h"
#include "model/IKImageItem.h"

#include <QDateTime>
#include <QString>

namespace tagmoor::batch {

// The camera date text rendered in one of the date formats.
QString renderCameraDate(const QString &dateText, const QString &formatTitle);

// The camera date text of an item: its shoot date text, else its creation
// date text, else (missing or shorter than 4 characters) creationDate as
// local "yyyy-MM-dd HH:mm:ss +hhmm".
QString cameraDateText(const IKImageItem &item, const QDateTime &creationDate);

// The template with each tag name replaced by the item's value (in one pass).
QString substituteTags(const QString &nameTemplate, const IKImageItem &item, const QString &cameraDate,
                       const QString &dateFormat);

// The sequence number as the name's suffix: zero-padded to six digits.
QString sequenceSuffix(int n);

// The new name (without extension) of the n-th item of a run (n from 1).
QString newNameStem(const RenameSettings &settings, const IKImageItem &item, const QString &cameraDate, int n);

// The template after inserting a tag's token at the beginning or the end.
QString insertTag(const QString &nameTemplate, const QString &tagTitle, bool atBeginning);

} // namespace tagmoor::batch
