// The controller's photo commands: the photo browser's list and selection
// display, the edit panel, the removals, GPS editing and the photo date window.
// Each walks the browser's selection in list order; the work lives in photos/.
#include "app/AppDelegate.h"

#include "model/DateText.h"
#include "photos/GpsEdit.h"
#include "photos/PhotoDates.h"
#include "photos/PhotoEntries.h"
#include "photos/PhotoReading.h"
#include "photos/PhotoRemovals.h"
#include "photos/PhotoRewrite.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/image/ImageProperties.h"
#include "writers/OutputPathPlanner.h"
#include "writers/SafeFileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tagmoor {

namespace {

// Keeps the photo browser's list, selection, display and dialogs in step, and rewrites the
// selected photos for removals, GPS and date changes. Showing a photo fills m_photo, m_photoPane
// and the old texts in m_edit, which later commands read instead of asking the view. Commands that
// change metadata build an edit and give it to runPhotoRewrites, which writes one new file per
// photo, calls back for dates and revealing, and reports failures at the end. A change to the
// pane's state is followed by a higher revision, which marks the state as changed.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}

using photos::PhotoField;
using photos::RewriteResult;

// Empty both when no photo is current and when the current one cannot be read; callers treat the
// two alike.
std::optional<photos::PhotoReading> readCurrentPhoto(const PhotoState &photo)
{
    return photo.currentChooseFilePath ? photos::readPhoto(*photo.currentChooseFilePath) : std::nullopt;
}

// Sets up the dialog's map (at the typed position unless one is given) and opens it modally.
void openGpsDialog(photos::PhotoPaneState &pane, std::optional<Coordinates> centre = std::nullopt)
{
    photos::GpsDialogState &dialog = pane.gpsDialog;
    // A given position wins over the typed one, which is read from the dialog's latitude and
    // longitude texts.
    if (centre)
        dialog.map.setUp(centre->latitude, centre->longitude);
    else
        dialog.map.setUp(photos::leadingNumber(dialog.fields.latitude), photos::leadingNumber(dialog.fields.longitude));
    dialog.visible = dialog.modal = true;
    ++pane.revision;
}

} // namespace

// ---- the list ----

void AppDelegate::OpenComputerFoldertoImportAction()
{
    OpenPanelRequest request;
    request.title = tr("Please select videos or auidos to import.");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = true;
    const QStringList chosen = m_services.openPanel.choose(request);
    if (chosen.isEmpty())
        return;
    // The folder is made after adding, and only when a storage location is set, so adding does not
    // depend on it.
    photoBrowserAdd(chosen);
    if (!storagelocation().isEmpty())
        makePath(storagelocation());
}

// Returns the row where the new entries start, which is the old size: with 3 photos listed it
// gives 3. If nothing was added, that row does not exist.
int AppDelegate::photoBrowserAdd(const QStringList &paths)
{
    const int first = int(m_items.size());
    photos::addEntries(m_items, paths);
    ++m_photoPane.revision;
    return first;
}

void AppDelegate::photoBrowserDrop(const QStringList &paths)
{
    photoBrowserAdd(paths);
    // The list can still be empty after a drop, and then there is no row 0 to select.
    if (!m_items.empty())
        imageBrowserSelectionDidChange({0});
}

void AppDelegate::ClearSelectedLeftPhotos()
{
    photos::removeEntries(m_items, m_photoPane.selection);
    // The selection holds row numbers from before the removal, which would now point at other
    // photos.
    m_photoPane.selection.clear();
    // The current photo goes with its last entry.
    if (m_photo.currentChooseFilePath) {
        const QString current = *m_photo.currentChooseFilePath;
        // Compared by path, because the same file may be listed more than once; the current photo
        // stays while one of its entries is left.
        const bool listed = std::any_of(m_items.begin(), m_items.end(),
                                        [&](const ItemPtr &item) { return item->filePath() == current; });
        if (!listed)
            m_photo = PhotoState();
    }
    ++m_photoPane.revision;
}

// Also empties what the display took from a photo, so that no field, tree, preview or position of
// a removed photo stays behind.
void AppDelegate::ClearLeftPhotos()
{
    m_items.clear();
    photos::clearPhotoFields(m_photoPane.fields);
    m_photoPane.selection.clear();
    m_photoPane.tree.clear();
    m_photoPane.previewPath.clear();
    m_photoPane.map = photos::MapState();
    m_photo = PhotoState();
    ++m_photoPane.revision;
}

// ---- selection display ----

bool AppDelegate::showPhotoAt(int index, bool fillFields)
{
    // The index must be a valid row; both callers make sure of it before calling.
    const ItemPtr entry = m_items[size_t(index)];
    const QString path = entry->filePath();
    const auto reading = photos::readPhoto(path);
    // Set before the reading is tested, so an unreadable photo still becomes the current one.
    m_photo.currentChooseFilePath = path;
    if (!reading) {
        m_photoPane.tree.clear();
        m_photoPane.previewPath.clear();
        // The empty dictionary is what later stops WriteSelectedItemsExifDataToPlist from
        // exporting the previous photo's properties.
        m_photo.currentExifDictionary.clear();
        m_photo.bMapPreview = false;
        ++m_photoPane.revision;
        return false;
    }
    const image::PropertyDictionary &properties = reading->properties;
    m_photoPane.tree = photos::propTree(properties);
    m_photoPane.previewPath = path;
    // The position is stored together with bMapPreview; currentCoords describes this photo only
    // while that flag is true.
    if (const auto position = photos::gpsPosition(properties)) {
        m_photo.currentCoords = {position->latitude, position->longitude};
        m_photo.bMapPreview = true;
        m_photoPane.map.pins.clear();
        m_photoPane.map.setUp(position->latitude, position->longitude);
    } else {
        // currentCoords keeps its older value here, so readers have to test the flag first, as
        // ShowMapAction does.
        m_photo.bMapPreview = false;
        m_photoPane.map.visible = false;
    }
    m_photo.currentExifDictionary = image::toVariantMap(properties);
    m_photo.currentFileName = entry->fileName();
    // Skipped for a double click, which leaves the typed texts and the old texts alone.
    if (fillFields) {
        photos::PhotoFileFacts facts{entry->fileName(), pathStatus(path).size, m_services.fileDates.creationDate(path)};
        photos::fillPhotoFields(m_photoPane.fields, properties, facts);
        // The panel now shows the photo's own values, so marks left by a loaded template no longer
        // apply.
        m_photoPane.templateFields.clear();
        const photos::PhotoFields &f = m_photoPane.fields;
        // Taken right after the fill, so a field nobody touches equals its old text when
        // ClickApplyChangeAction puts the two side by side. A new editable field needs a line here
        // and one in that method's table.
        m_edit.oldTitleStr = f[PhotoField::Title];
        m_edit.oldArtistStr = f[PhotoField::Artist];
        m_edit.oldImageDescStr = f[PhotoField::Description];
        m_edit.oldCopyrightStr = f[PhotoField::Copyright];
        m_edit.oldCommentStr = f[PhotoField::Comments];
        m_edit.oldKeywordStr = f[PhotoField::Keywords];
        m_edit.oldCameraMakeStr = f[PhotoField::CameraMake];
        m_edit.oldCameraModeStr = f[PhotoField::CameraModel];
        m_edit.oldCameraDateStr = f[PhotoField::CameraDate];
        m_edit.oldGpsDateStr = f[PhotoField::GpsDate];
        m_edit.oldGpsTimeStr = f[PhotoField::GpsTime];
        m_edit.oldGpsAitStr = f[PhotoField::GpsAltitude];
        m_edit.oldGpsLatiStr = f[PhotoField::Latitude];
        m_edit.oldGpsLongtStr = f[PhotoField::Longitude];
    }
    ++m_photoPane.revision;
    return true;
}

void AppDelegate::imageBrowserSelectionDidChange(const QList<int> &selection)
{
    // Rows outside the list are dropped before anything indexes m_items with them.
    m_photoPane.selection = photos::validSelection(selection, m_items.size());
    ++m_photoPane.revision;
    // Clearing the selection leaves the last photo on display.
    if (m_photoPane.selection.isEmpty())
        return;
    const int first = m_photoPane.selection.first();
    // The selection is already stored at this point, so a movie can be selected but does not
    // replace the photo shown.
    if (m_items[size_t(first)]->fileType() == QLatin1String("Movie"))
        return;
    showPhotoAt(first, true);
}

// Shows the photo without refilling the edit panel, and does not change the selection.
void AppDelegate::imageBrowserCellWasDoubleClickedAtIndex(int index)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    showPhotoAt(index, false);
}

void AppDelegate::StartEditViewAction()
{
    // Flags from an earlier edit are dropped before the panel opens.
    m_edit.clearFlags();
    m_photoPane.editPanelOpen = true;
    ++m_photoPane.revision;
}

void AppDelegate::HideEditViewAction()
{
    m_photoPane.editPanelOpen = false;
    ++m_photoPane.revision;
}

// ---- runs over the selection ----

bool AppDelegate::photoSelectionOrAlert()
{
    // Guards the commands that need a selection; on false the alert has been shown and the caller
    // only returns.
    if (!m_photoPane.selection.isEmpty())
        return true;
    m_services.alerts.fail(tr("No Item has been selected"), tr("Please select at least one item to process."));
    return false;
}

// The rows are checked against the list again, because it may have changed since the selection was
// stored.
QList<ItemPtr> AppDelegate::selectedPhotoEntries() const
{
    QList<ItemPtr> entries;
    for (int row : photos::validSelection(m_photoPane.selection, m_items.size()))
        entries << m_items[size_t(row)];
    return entries;
}

writers::OutputPathPlanner AppDelegate::photoOutputPlanner(const QList<ItemPtr> &entries,
                                                           const QStringList &alsoRead) const
{
    // Every file the run reads is named to the planner as a source, together with extras such as
    // an imported property list.
    QStringList sources = alsoRead;
    for (const ItemPtr &entry : entries)
        sources << entry->filePath();
    return writers::OutputPathPlanner(storagelocation(), sources);
}

QStringList AppDelegate::runPhotoRewrites(const photos::PhotoEdit &edit,
                                          const std::function<void(const ItemPtr &, const QString &)> &written)
{
    // Wraps a fixed edit for the general overload. The reference stays good because that run ends
    // before this call returns.
    return runPhotoRewrites([&edit](const ItemPtr &, QString *) { return std::optional(edit); }, written);
}

QStringList AppDelegate::runPhotoRewrites(const PhotoEditFor &editFor,
                                          const std::function<void(const ItemPtr &, const QString &)> &written,
                                          const QStringList &alsoRead)
{
    // Taken once at the start, so callbacks that change the selection cannot disturb the loop.
    const QList<ItemPtr> entries = selectedPhotoEntries();
    writers::OutputPathPlanner planner = photoOutputPlanner(entries, alsoRead);
    QStringList outputs, failures;
    for (const ItemPtr &entry : entries) {
        QString why;
        // Asked for each photo in turn. No edit means this photo fails with the given reason, and
        // the run goes on with the next.
        const std::optional<photos::PhotoEdit> edit = editFor(entry, &why);
        if (!edit) {
            failures << QStringLiteral("%1: %2").arg(entry->fileName(), why);
            continue;
        }
        const RewriteResult result = photos::rewritePhoto(entry->filePath(), entry->fileName(), *edit, planner);
        if (result.written()) {
            outputs << result.output;
            // The command's own callback comes before the general listener, so the file already
            // has its final dates when the listener hears of it.
            if (written)
                written(entry, result.output);
            if (m_outputWritten)
                m_outputWritten(result.output);
        } else if (result.status != photos::RewriteStatus::Unreadable) {
            // Unreadable files do not get here; they are passed over without a message. Of a text
            // file, a locked photo and a good one, only the locked photo would be listed.
            failures << QStringLiteral("%1: %2").arg(entry->fileName(), result.error);
        }
    }
    // Runs for an empty list too, which clears the failures of the run before.
    reportPhotoFailures(failures);
    return outputs;
}

void AppDelegate::reportPhotoFailures(const QStringList &failures)
{
    // Stored before the early return, so the list always belongs to the latest report.
    m_photoFailures = failures;
    if (failures.isEmpty())
        return;
    for (const QString &failure : failures)
        qCWarning(lcApp) << "photo not written:" << failure;
    m_services.alerts.fail(tr("Some photos could not be written"), failures.join(QLatin1Char('\n')));
}

// ---- removals ----

QStringList AppDelegate::removePhotoMetadata(photos::PhotoRemoval removal)
{
    if (!photoSelectionOrAlert())
        return {};
    const photos::PhotoRemovalInfo &info = photos::photoRemovalInfo(removal);
    photos::PhotoEdit edit;
    // The edit is given the photo's own properties, so what is removed can depend on what each
    // photo holds. The removal kind is captured by value.
    edit.imageProperties = [removal](const image::PropertyDictionary &own) {
        return photos::removalProperties(removal, own);
    };
    const QStringList outputs = runPhotoRewrites(edit, [&](const ItemPtr &, const QString &output) {
        // The removal's table entry decides whether each file is revealed as it is written, the
        // folder opened at the end, or both.
        if (info.revealEach)
            m_services.fileViewer.revealFile(output, storagelocation());
    });
    if (info.openFolderAtEnd)
        m_services.fileViewer.openFolder(storagelocation());
    return outputs;
}

QStringList AppDelegate::RemoveIPTCDataFromPhoto() { return removePhotoMetadata(photos::PhotoRemoval::Iptc); }
QStringList AppDelegate::RemoveExifDataFromPhoto() { return removePhotoMetadata(photos::PhotoRemoval::Exif); }
QStringList AppDelegate::RemoveGPSDataFromPhoto() { return removePhotoMetadata(photos::PhotoRemoval::Gps); }
QStringList AppDelegate::DeleteExifAndGPSData() { return removePhotoMetadata(photos::PhotoRemoval::ExifAndGps); }
QStringList AppDelegate::DeleteAllPhotoMetadataData() { return removePhotoMetadata(photos::PhotoRemoval::All); }

// ---- GPS ----

void AppDelegate::ShowMapAction()
{
    // showPhotoAt sets this flag only for a photo with a position, so the coordinates used below
    // belong to the current photo.
    if (!m_photo.bMapPreview) {
        m_services.alerts.fail(tr("No GPS Data"), tr("This photo does not contain GPS information."));
        return;
    }
    m_photoPane.mapWindowVisible = true;
    m_photoPane.mapWindow.setUp(m_photo.currentCoords.latitude, m_photo.currentCoords.longitude);
    ++m_photoPane.revision;
}

void AppDelegate::EditeGPSExifDataPhoto()
{
    if (!photoSelectionOrAlert())
        return;
    photos::GpsDialogState &dialog = m_photoPane.gpsDialog;
    const auto reading = readCurrentPhoto(m_photo);
    // Without a readable current photo the dialog still opens, with the texts it already holds.
    if (reading) {
        const image::PropertyDictionary *gps = image::group(reading->properties, image::kCGImagePropertyGPSDictionary);
        // A readable photo without a GPS group is refused here; adding one is the work of
        // AddGPSExifDataPhoto.
        if (!gps) {
            m_services.alerts.fail(tr("No GPS Data"), tr("The selected photo does not contain GPS information."));
            return;
        }
        photos::fillGpsFields(dialog.fields, *gps);
    }
    openGpsDialog(m_photoPane);
}

void AppDelegate::AddGPSExifDataPhoto()
{
    if (!photoSelectionOrAlert())
        return;
    photos::GpsDialogState &dialog = m_photoPane.gpsDialog;
    const auto reading = readCurrentPhoto(m_photo);
    // The pointer leads into the reading, which therefore has to live until the dialog's fields
    // are filled.
    const image::PropertyDictionary *gps =
        reading ? image::group(reading->properties, image::kCGImagePropertyGPSDictionary) : nullptr;
    if (gps) {
        if (const image::PropertyValue *date = image::find(*gps, image::kCGImagePropertyGPSDateStamp))
            dialog.fields.dateStamp = date->displayText();
        if (const image::PropertyValue *time = image::find(*gps, image::kCGImagePropertyGPSTimeStamp))
            dialog.fields.timeStamp = time->displayText();
    } else {
        // A photo without a GPS group must not inherit the date and time of the one edited before.
        // The typed latitude and longitude are left as they are.
        dialog.fields.dateStamp.clear();
        dialog.fields.timeStamp.clear();
    }
    // Centred on the photo's position when it has one, else on the typed one.
    openGpsDialog(m_photoPane, gps && m_photo.bMapPreview ? std::optional(m_photo.currentCoords) : std::nullopt);
}

// Moves the dialog's map to the typed position. It checks nothing and writes nothing; that waits
// for the save.
void AppDelegate::PreviewCurrentGPSInMap()
{
    photos::GpsDialogState &dialog = m_photoPane.gpsDialog;
    dialog.map.setUp(photos::leadingNumber(dialog.fields.latitude), photos::leadingNumber(dialog.fields.longitude));
    ++m_photoPane.revision;
}

void AppDelegate::ClickCancleSaveGPSAction()
{
    m_photoPane.gpsDialog.modal = false;
    m_photoPane.gpsDialog.visible = false;
    ++m_photoPane.revision;
}

QStringList AppDelegate::ClickSaveChangeGPSAction()
{
    photos::GpsDialogState &dialog = m_photoPane.gpsDialog;
    dialog.modal = false;
    const photos::GpsCheck check = photos::checkGpsFields(dialog.fields);
    if (!check.values) {
        m_services.alerts.fail(check.title, check.text);
        // After a failed check the dialog is no longer modal but stays visible, so the typed
        // values can be corrected.
        ++m_photoPane.revision;
        return {};
    }
    const image::PropertyDictionary gps = photos::gpsGroup(*check.values);
    photos::PhotoEdit edit;
    // Works from each photo's own properties and the new group, which is captured by value and is
    // the same for all the photos.
    edit.imageProperties = [gps](const image::PropertyDictionary &own) { return photos::withGpsGroup(own, gps); };
    const auto moment = photos::gpsMoment(check.values->dateStamp, check.values->timeStamp);
    const QStringList outputs = runPhotoRewrites(edit, [&](const ItemPtr &, const QString &output) {
        // Without a moment from the date and time texts, the copy keeps the file dates it was
        // written with and is not revealed one by one.
        if (!moment)
            return;
        m_services.fileDates.setDates(output, *moment, *moment);
        m_services.fileViewer.revealFile(output, storagelocation());
    });
    dialog.visible = false;
    // The folder is opened at the end in any case, which also covers copies that were not revealed
    // above.
    m_services.fileViewer.openFolder(storagelocation());
    ++m_photoPane.revision;
    return outputs;
}

// ---- photo dates ----

void AppDelegate::ChangeDateExifFromPhoto()
{
    if (!photoSelectionOrAlert())
        return;
    const QList<ItemPtr> entries = selectedPhotoEntries();
    // The stored selection can be non-empty while none of its rows is still in the list; first()
    // needs an entry.
    if (entries.isEmpty())
        return;
    // The first selected photo fills the window.
    const QString path = entries.first()->filePath();
    const auto reading = photos::readPhoto(path);
    // An unreadable photo passes a null pointer here, and missing file dates become invalid ones,
    // so the window can still open.
    const photos::PhotoDateTexts texts =
        photos::dateWindowTexts(reading ? &reading->properties : nullptr,
                                m_services.fileDates.creationDate(path).value_or(QDateTime()),
                                m_services.fileDates.modificationDate(path).value_or(QDateTime()));
    photos::PhotoDateWindowState &window = m_photoPane.dateWindow;
    window.orignalDatelab = texts.original;
    window.diginalDatelab = texts.digitized;
    // A single photo and several photos have separate windows; ClickDateChangedCancelAction makes
    // the same choice.
    if (entries.size() == 1) {
        window.visible = true;
    } else {
        const QString created = m_photoPane.fields[PhotoField::CreationDate];
        if (!created.isEmpty()) {
            const QStringList parts = created.split(QLatin1Char(' '));
            // Three parts mean a date, a time and one more piece, which is dropped: "2020-01-02
            // 10:20:30 +0100" becomes "2020-01-02 10:20:30". Any other number of parts is shown
            // whole.
            window.mutSetDatePlaceholder = parts.size() == 3 ? parts[0] + QLatin1Char(' ') + parts[1] : created;
        }
        window.multiVisible = true;
    }
    ++m_photoPane.revision;
}

// Stops at the first text that fails, so one alert is shown however many are wrong. Blanks at the
// ends are ignored, but an empty text is still put to the check.
bool AppDelegate::photoDateTextsOrAlert(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (!CheckDateFormatWithDateString(text.trimmed())) {
            m_services.alerts.fail(tr("Invalid date format"),
                                   tr("Input the valid date format: YYYY:MM:DD HH:MM:SS or YYYY-MM-DD HH:MM:SS"));
            return false;
        }
    }
    return true;
}

QStringList AppDelegate::ClickDateChangedSaveAction()
{
    const photos::PhotoDateWindowState &window = m_photoPane.dateWindow;
    // Both texts are checked; an empty digitized text leaves each photo's own.
    QStringList checked{window.orignalDatelab};
    if (!window.diginalDatelab.trimmed().isEmpty())
        checked << window.diginalDatelab;
    // The check comes before the run, so a bad text leaves every photo unwritten.
    if (!photoDateTextsOrAlert(checked))
        return {};
    const photos::PhotoDateTexts texts{window.orignalDatelab, window.diginalDatelab};
    const auto original = parseDateText(window.orignalDatelab.trimmed());
    return runPhotoRewrites(photos::setPhotoDatesEdit(texts), [&](const ItemPtr &, const QString &output) {
        // The original date, not the digitized one, becomes both file dates of each copy.
        if (original)
            m_services.fileDates.setDates(output, *original, *original);
        m_services.fileViewer.revealFile(output, storagelocation());
    });
}

// Changes only the file dates: the photos are copied as they are, without an EXIF edit, so this
// does not go through runPhotoRewrites and repeats its reporting.
QStringList AppDelegate::ClickCreatedDateChangedSaveAction()
{
    const photos::PhotoDateWindowState &window = m_photoPane.dateWindow;
    if (!photoDateTextsOrAlert({window.orignalDatelab}))
        return {};
    const auto original = parseDateText(window.orignalDatelab.trimmed());
    const QList<ItemPtr> entries = selectedPhotoEntries();
    writers::OutputPathPlanner planner = photoOutputPlanner(entries);
    QStringList outputs, failures;
    for (const ItemPtr &entry : entries) {
        // The path comes from the planner because copyReplacing writes over whatever is at its
        // target.
        const QString output = planner.claim(entry->filePath(), entry->fileName());
        if (!writers::copyReplacing(entry->filePath(), output)) {
            failures << QStringLiteral("%1: %2").arg(entry->fileName(), tr("the copy could not be written"));
            continue;
        }
        // Set after the copy exists, and before the listener is told of it.
        m_services.fileDates.setDates(output, *original, *original);
        m_services.fileViewer.revealFile(output, storagelocation());
        outputs << output;
        if (m_outputWritten)
            m_outputWritten(output);
    }
    reportPhotoFailures(failures);
    return outputs;
}

void AppDelegate::ClickDateChangedCancelAction()
{
    // One selected photo opened the single window and several the other, so the count tells which
    // one to hide. The texts in the window are kept.
    const qsizetype selected = m_photoPane.selection.size();
    if (selected == 1)
        m_photoPane.dateWindow.visible = false;
    else if (selected >= 2)
        m_photoPane.dateWindow.multiVisible = false;
    ++m_photoPane.revision;
}

} // namespace tagmoor
