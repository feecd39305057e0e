#pragma once
// The multi-date window (changeMutiDateWindow) as the controller keeps it;
// its step-unit pop-up is dateShiftUnit of WindowState.

#include "batch/BatchDates.h"
#include "batch/DateResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagmoor {

struct MultiDateWindowState {
    bool visible = false;
    bool forPhotos = false;           // opened from the photo side
    QString mutSetDatelab;
    QString mutSetDatePlaceholder;
    bool AddDateNumBtn = false;
    QString AddDateNumlab = QStringLiteral("1");
    bool AddTimeBtn = true;           // "Add Time"
    bool RemoveTimeBtn = false;       // "Subtract Time"
    QStringList amounts = QStringList(6); // yearVaulab, monthVaulab, dayVaulab, hourVaulab, minuVaulab, secVaulab
    // The sample photo of the photo shift, kept apart from the current photo.
    std::optional<batch::SamplePhoto> sample;
    // Photos: also set or shift each photo's own EXIF and TIFF dates (through the photo rewrite).
    bool photoExifDates = false;
    QList<batch::DateResult> lastResults;

    void clearFields()
    {
        mutSetDatelab.clear();
        amounts = QStringList(6);
        if (sample) {
            sample->afterOriginal.clear();
            sample->afterDigitized.clear();
        }
    }
};

} // namespace tagmoor
