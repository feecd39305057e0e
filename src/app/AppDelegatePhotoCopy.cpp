// The controller's field copies of photos over the photo browser's selection:
// the EXIF edits go through the photo rewrite, the date copies through a
// streamed copy; every output lands in the storage folder by the planner.
#include "app/AppDelegate.h"

#include "batch/MediaFieldCopy.h"
#include "model/DateText.h"
#include "photos/PhotoDates.h"
#include "photos/PhotoReading.h"
#include "photos/PhotoRewrite.h"
#include "platform/image/ImageProperties.h"
#include "writers/OutputPathPlanner.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tagmoor {

namespace {

using photos::PhotoCopy;

// Copies one piece of a photo's data to another place, such as its name into the EXIF comment or
// its creation date over its modification date, and writes the result as a new file. The click
// handlers all lead to runPhotoCopy, which first works out a step's value and output dates, then
// writes the file, and sets the dates last. Each selected photo yields one step, so a failure is
// kept in that step and does not stop the others.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}

// A missing key and a text of blanks both come back empty, so callers need only test isEmpty().
QString exifText(const image::PropertyDictionary &properties, const QString &key)
{
    const image::PropertyValue *value = image::find(properties, image::kCGImagePropertyExifDictionary, key);
    return value ? value->displayText().trimmed() : QString();
}

// The edit ignores the photo's own properties and hands back just an EXIF group with the user
// comment. The comment is captured by value because the edit is used after this function has
// returned.
photos::PhotoEdit commentEdit(const QString &comment)
{
    photos::PhotoEdit edit;
    edit.imageProperties = [comment](const image::PropertyDictionary &) {
        image::PropertyDictionary properties;
        image::groupForWrite(properties, image::kCGImagePropertyExifDictionary)[image::kCGImagePropertyExifUserComment] =
            comment;
        return properties;
    };
    return edit;
}

// These two change EXIF data and need rewritePhoto, and with it a readable image; the other three
// change file dates only and go through streamCopy.
bool rewrites(PhotoCopy copy) { return copy == PhotoCopy::NameToComment || copy == PhotoCopy::CreatedDateToExifDates; }

} // namespace

QList<photos::PhotoCopyStep> AppDelegate::runPhotoCopy(PhotoCopy copy, bool dryRun)
{
    QList<photos::PhotoCopyStep> steps;
    const QList<ItemPtr> entries = selectedPhotoEntries();
    // No alert is shown here; the empty list is the only sign that nothing was tried.
    if (entries.isEmpty() || storagelocation().isEmpty())
        return steps;
    // One planner serves the whole run, so it knows the paths claimed for earlier photos when it
    // is asked for the next.
    writers::OutputPathPlanner planner = photoOutputPlanner(entries);
    FileDates &dates = m_services.fileDates;
    for (const ItemPtr &entry : entries) {
        photos::PhotoCopyStep step;
        step.source = entry->filePath();
        const std::optional<QDateTime> created = dates.creationDate(step.source);
        const std::optional<QDateTime> modified = dates.modificationDate(step.source);
        const std::optional<photos::PhotoReading> reading = photos::readPhoto(step.source);
        // The dates of the output: creation and modification.
        QDateTime outCreated = created.value_or(QDateTime()), outModified = modified.value_or(QDateTime());
        photos::PhotoEdit edit;
        switch (copy) {
        case PhotoCopy::ExifDateToFileDates: {
            if (!reading) {
                step.error = tr("no image this system reads");
                break;
            }
            QString text = exifText(reading->properties, image::kCGImagePropertyExifDateTimeOriginal);
            if (text.isEmpty())
                text = exifText(reading->properties, image::kCGImagePropertyExifDateTimeDigitized);
            // The file's creation date is used only when both EXIF dates are blank. An EXIF text
            // that is present but does not parse ends in the "no date" error instead.
            if (text.isEmpty() && created)
                text = formatDateText(*created);
            const std::optional<QDateTime> date = parseDateText(text);
            if (!date) {
                step.error = tr("no date");
                break;
            }
            step.value = formatDateText(*date);
            // Both output dates take the EXIF date, replacing the source's dates they were preset
            // with.
            outCreated = outModified = *date;
            break;
        }
        case PhotoCopy::NameToComment:
            // Only the last suffix is dropped: "beach.day1.jpg" gives the comment "beach.day1".
            step.value = QFileInfo(entry->fileName()).completeBaseName();
            edit = commentEdit(step.value);
            break;
        case PhotoCopy::CreatedDateToExifDates:
            if (!created) {
                step.error = tr("no creation date");
                break;
            }
            step.value = formatDateText(*created);
            // The same text goes in for the original and the digitized date.
            edit = photos::setPhotoDatesEdit({step.value, step.value});
            break;
        case PhotoCopy::CreatedToModified:
            if (!created) {
                step.error = tr("no creation date");
                break;
            }
            step.value = formatDateText(*created);
            // Only the modification date changes; outCreated keeps the source's creation date from
            // its preset.
            outModified = *created;
            break;
        case PhotoCopy::ModifiedToCreated:
            if (!modified) {
                step.error = tr("no modification date");
                break;
            }
            step.value = formatDateText(*modified);
            outCreated = *modified;
            break;
        }
        // Tested after the switch so that a more specific error, such as a missing creation date,
        // is the one kept.
        if (step.error.isEmpty() && rewrites(copy) && !reading)
            step.error = tr("no image this system reads");
        if (!step.error.isEmpty() || dryRun) {
            // A dry run still claims a path, so its step can show the value and the output while
            // written stays false.
            if (step.error.isEmpty())
                step.output = planner.claim(step.source, entry->fileName());
            steps << step;
            continue;
        }
        if (rewrites(copy)) {
            const photos::RewriteResult result = photos::rewritePhoto(step.source, entry->fileName(), edit, planner);
            step.output = result.output;
            if (!result.written())
                step.error = result.error.isEmpty() ? tr("not written") : result.error;
        } else {
            step.output = planner.claim(step.source, entry->fileName());
            step.error = batch::streamCopy(step.source, step.output, copy == PhotoCopy::ExifDateToFileDates);
        }
        if (step.error.isEmpty()) {
            // An empty error is the sign of success for both ways of writing. The dates are set
            // after the file is complete, since writing to it later would move its modification
            // date again.
            step.written = true;
            if (outCreated.isValid())
                dates.setCreationDate(step.output, outCreated);
            if (outModified.isValid())
                dates.setModificationDate(step.output, outModified);
            m_services.fileViewer.revealFile(step.output, storagelocation());
            if (m_outputWritten)
                m_outputWritten(step.output);
        } else {
            // A failed step must not name an output, though a path was claimed for it.
            step.output.clear();
        }
        steps << step;
    }
    return steps;
}

void AppDelegate::ClickCopyExifDateToCreateDateAction() { runPhotoCopy(PhotoCopy::ExifDateToFileDates); }
void AppDelegate::ClickCopyFileNameToCommentsAction() { runPhotoCopy(PhotoCopy::NameToComment); }
void AppDelegate::ClickCopyCreatedDateToCameraDateAction() { runPhotoCopy(PhotoCopy::CreatedDateToExifDates); }
void AppDelegate::ClickCopyCreatedDateToModifyDateAction() { runPhotoCopy(PhotoCopy::CreatedToModified); }
void AppDelegate::ClickCopyModiyDateToCreateDateAction() { runPhotoCopy(PhotoCopy::ModifiedToCreated); }

} // namespace tagmoor
