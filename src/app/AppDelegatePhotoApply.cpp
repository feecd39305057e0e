// The edit panel's apply over the photo browser's selection; the field checks
// and the properties written live in photos/PhotoApply.
#include "app/AppDelegate.h"

#include "model/DateText.h"
#include "photos/PhotoApply.h"

namespace tagmoor {

using photos::PhotoField;

// Writes the edit panel's changed texts into copies of the selected photos and returns the paths
// written. The texts kept by showPhotoAt and the panel's present ones go through editedPhotoFields
// and the field check first, and the selection is tested after that; a failure at either step ends
// the call with an alert and an empty list. The run then calls back for each written copy, which
// sets its file dates and reveals it.
QStringList AppDelegate::ClickApplyChangeAction(const QList<PhotoField> &marked)
{
    m_photoPane.gpsDialog.modal = false;
    photos::PhotoFields old;
    const std::pair<PhotoField, const QString *> oldTexts[] = {
        {PhotoField::Title, &m_edit.oldTitleStr},           {PhotoField::Artist, &m_edit.oldArtistStr},
        {PhotoField::Description, &m_edit.oldImageDescStr}, {PhotoField::Copyright, &m_edit.oldCopyrightStr},
        {PhotoField::Comments, &m_edit.oldCommentStr},      {PhotoField::Keywords, &m_edit.oldKeywordStr},
        {PhotoField::CameraMake, &m_edit.oldCameraMakeStr}, {PhotoField::CameraModel, &m_edit.oldCameraModeStr},
        {PhotoField::CameraDate, &m_edit.oldCameraDateStr}, {PhotoField::GpsDate, &m_edit.oldGpsDateStr},
        {PhotoField::GpsTime, &m_edit.oldGpsTimeStr},       {PhotoField::GpsAltitude, &m_edit.oldGpsAitStr},
        {PhotoField::Latitude, &m_edit.oldGpsLatiStr},      {PhotoField::Longitude, &m_edit.oldGpsLongtStr},
    };
    for (const auto &[field, text] : oldTexts)
        old[field] = *text;
    const photos::PhotoFields &fields = m_photoPane.fields;
    const photos::PhotoApplyCheck check =
        photos::checkEditedPhotoFields(photos::editedPhotoFields(fields, old, marked + m_photoPane.templateFields), fields);
    if (!check.fields) {
        m_services.alerts.fail(check.title, check.text);
        // The refresh is due on failure too, as the GPS dialog's modal flag has already changed
        // above.
        ++m_photoPane.revision;
        return {};
    }
    if (!photoSelectionOrAlert())
        return {};
    // Stays empty when the camera date is not among the checked fields, which sends the callback
    // to the source's file dates.
    const auto cameraDate = check.fields->count(PhotoField::CameraDate)
                                ? parseDateText(check.fields->at(PhotoField::CameraDate))
                                : std::nullopt;
    const QStringList outputs =
        runPhotoRewrites(photos::applyFieldsEdit(*check.fields), [&](const ItemPtr &entry, const QString &output) {
            const QString source = entry->filePath();
            // A new camera date becomes both file dates. Otherwise the source's dates carry over,
            // with its creation date standing in for a missing modification date; without a
            // creation date none are set.
            if (cameraDate)
                m_services.fileDates.setDates(output, *cameraDate, *cameraDate);
            else if (const auto created = m_services.fileDates.creationDate(source))
                m_services.fileDates.setDates(output, *created,
                                              m_services.fileDates.modificationDate(source).value_or(*created));
            m_services.fileViewer.revealFile(output, storagelocation());
        });
    m_photoPane.dateWindow.visible = false;
    ++m_photoPane.revision;
    return outputs;
}

} // namespace tagmoor
