// The controller's date stamp and photo compression over the photo browser's
// selection; the rendering and encoding live in photos/.
#include "app/AppDelegate.h"

#include "photos/PhotoCompression.h"
#include "photos/PhotoEntries.h"
#include "writers/OutputPathPlanner.h"

#include <QFileInfo>

namespace tagmoor {

// Draws dates onto the selected photos and compresses single photos, writing the results as new
// files in the storage folder. stampSettings gathers the look of the stamp from the preferences
// and stored defaults, and the caller passes it to AddDateOnPhotoAction. Both writers take a path
// from an output planner, set the file dates after writing and only then tell the listener.
photos::StampSettings AppDelegate::stampSettings() const
{
    photos::StampSettings settings;
    const auto [family, size] = photos::fontNameAndSize(m_preferences.currentFontname(), m_preferences.currentFontSize());
    settings.fontName = family;
    settings.fontSize = size;
    settings.colour = m_preferences.currentFontColor();
    // The key must keep this spelling to find the stored value. A value never stored reaches
    // stampCornerNamed as an empty text.
    settings.corner = photos::stampCornerNamed(m_services.defaults.value(QStringLiteral("Postion")).value_or(QVariant()).toString());
    settings.order = photos::stampOrderNamed(m_services.defaults.value(QStringLiteral("Dateformat")).value_or(QVariant()).toString());
    return settings;
}

QList<AppDelegate::StampedPhoto> AppDelegate::AddDateOnPhotoAction(const photos::StampSettings &settings)
{
    QList<StampedPhoto> stamped;
    const QList<ItemPtr> entries = selectedPhotoEntries();
    if (entries.isEmpty())
        return stamped;
    QStringList failures;
    // Shared by the whole run, so that paths claimed for earlier photos are known.
    writers::OutputPathPlanner planner = photoOutputPlanner(entries);
    for (const ItemPtr &entry : entries) {
        const QString path = entry->filePath();
        // The creation date is handed over with the photo; a file without one passes an invalid
        // date.
        const photos::StampResult stamp =
            photos::stampPhoto(path, settings, m_services.fileDates.creationDate(path).value_or(QDateTime()));
        if (stamp.image.isNull())
            continue; // no picture: skipped
        const photos::FinalFile file = photos::writeFinalPhoto(stamp.image, path, entry->fileName(), {}, planner);
        if (file.output.isEmpty()) {
            failures << QStringLiteral("%1: %2").arg(entry->fileName(), file.error);
            continue;
        }
        // The output is dated with the date it shows.
        if (stamp.date)
            m_services.fileDates.setDates(file.output, *stamp.date, *stamp.date);
        stamped << StampedPhoto{file.output, stamp.text, stamp.rectangle};
        if (m_outputWritten)
            m_outputWritten(file.output);
    }
    // Called even without failures, since it also replaces the failures of an earlier run.
    reportPhotoFailures(failures);
    m_services.fileViewer.openFolder(storagelocation());
    return stamped;
}

// Works on the given path, whatever is selected. A failure is reported and gives an empty path.
QString AppDelegate::compressPhotowithFilePath(const QString &path)
{
    writers::OutputPathPlanner planner(storagelocation(), {path});
    const photos::FinalFile file = photos::compressPhoto(
        path, QFileInfo(path).fileName(), m_services.fileDates.creationDate(path).value_or(QDateTime()), planner);
    if (file.output.isEmpty()) {
        reportPhotoFailures({QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.error)});
        return {};
    }
    // The dates are touched only when the compression gives one; both are then set to it.
    if (file.date)
        m_services.fileDates.setDates(file.output, *file.date, *file.date);
    if (m_outputWritten)
        m_outputWritten(file.output);
    return file.output;
}

} // namespace tagmoor
