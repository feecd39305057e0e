// The photo property lists and templates: exports of the selected photos' groups,
// of the current photo and of the edit panel's texts into the storage folder, and
// imports of such lists into copies of the selected photos. The lists' contents
// and checks live in photos/PhotoPlistLists, photos/PhotoTemplate and
// photos/PropertyPlist.
#include "app/AppDelegate.h"

#include "photos/PhotoPlistLists.h"
#include "photos/PhotoReading.h"
#include "photos/PhotoTemplate.h"
#include "photos/PropertyPlist.h"
#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "writers/MetadataPlist.h"
#include "writers/OutputPathPlanner.h"
#include "writers/SafeFileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tagmoor {

namespace {

// Moves photo properties between pictures and property lists, in both directions, and fills the
// edit panel from a template list. Exports collect a dictionary and hand it to writePhotoPlist,
// which picks the path, writes and reports. Imports ask for a list, read it through
// readPhotoPlistOrAlert and pass an edit for each photo to runPhotoRewrites, so the selected
// photos themselves are read and new files are written. Failures are alerted where they occur, and
// an empty result tells the caller that nothing was written. The texts of the last failures are
// shared through m_photoFailures.
QString tr(const char *text)
{
    return QCoreApplication::translate("AppDelegate", text);
}

using photos::PhotoField;
using photos::PhotoPlist;

// Names the current photo's list must not take: the other lists and the media side's.
bool reservedListName(const QString &name)
{
    // The comparison ignores case, as a file system may treat "Metadata.plist" and
    // "metadata.plist" as one file.
    if (name.compare(QLatin1String("metadata.plist"), Qt::CaseInsensitive) == 0)
        return true;
    // A table row may lack a file name; the test comes first so that no null text is compared.
    for (const photos::PhotoPlistInfo &info : photos::photoPlistTable())
        if (info.fileName && name.compare(QLatin1String(info.fileName), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// What an import of list does to a photo's properties, from the list's entry for it.
std::optional<photos::PhotoEdit> groupImportEdit(PhotoPlist list, const image::PropertyDictionary &document,
                                                 const QString &fileName, QString *why)
{
    QString name;
    // Also gives the name the entry was found under, which the second message below quotes.
    const image::PropertyDictionary *entry = photos::entryFor(document, fileName, &name);
    if (!entry) {
        *why = tr("the property list has no entry for a photo");
        return std::nullopt;
    }
    // An entry can exist and still hold nothing for this kind of list. That counts as a failure
    // for the photo, so it is not rewritten without a change.
    const image::PropertyDictionary groups = photos::importedGroups(list, *entry);
    if (groups.empty()) {
        *why = tr("the entry \"%1\" of the property list holds none of the groups this import writes").arg(name);
        return std::nullopt;
    }
    photos::PhotoEdit edit;
    // The groups are captured by value, because the edit is run after this function and its locals
    // are gone.
    edit.imageProperties = [groups](const image::PropertyDictionary &own) {
        return photos::replacingGroups(groups, own);
    };
    return edit;
}

} // namespace

// ---- exports ----

QString AppDelegate::writePhotoPlist(const QString &fileName, const image::PropertyDictionary &root,
                                     const QStringList &sources)
{
    // Cleared first, so that an earlier run's failures do not show beside this result.
    m_photoFailures.clear();
    if (storagelocation().isEmpty() || !makePath(storagelocation())) {
        m_services.alerts.fail(tr("The property list could not be written"), tr("No storage folder can be used."));
        return {};
    }
    writers::OutputPathPlanner planner(storagelocation(), sources);
    // With no sources, as in the template export, value(0) gives an empty path instead of reading
    // past the list's end.
    const QString output = planner.claim(sources.value(0), fileName);
    QString error;
    if (!writers::writeNewFile(output, photos::propertyPlistXml(root), &error)) {
        qCWarning(lcApp) << "cannot write" << output << error;
        m_photoFailures << QStringLiteral("%1: %2").arg(QFileInfo(output).fileName(), error);
        m_services.alerts.fail(tr("The property list could not be written"),
                               QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(output), error));
        return {};
    }
    m_services.fileViewer.revealFile(output, storagelocation());
    // Listeners hear of the list only once it is on disk.
    if (m_outputWritten)
        m_outputWritten(output);
    return output;
}

// Builds one list with an entry for each readable photo, keyed by its file name. Unreadable photos
// are left out and reported, but do not stop the export.
QString AppDelegate::exportPhotoPlist(PhotoPlist list)
{
    if (!photoSelectionOrAlert())
        return {};
    image::PropertyDictionary document;
    QStringList sources, unreadable;
    for (const ItemPtr &entry : selectedPhotoEntries()) {
        // Added before the read, so the planner also knows the photos that turn out to be
        // unreadable.
        sources << entry->filePath();
        const auto reading = photos::readPhoto(entry->filePath());
        if (!reading) {
            qCInfo(lcApp) << "no entry for" << entry->filePath() << "(no readable image)";
            unreadable << QStringLiteral("%1: %2").arg(entry->fileName(), tr("no readable image, left out of the list"));
            continue;
        }
        // Two photos of one name: the first keeps the entry.
        document.emplace(entry->fileName(), photos::exportEntry(list, reading->properties));
    }
    // With three photos selected and none readable, the document is empty and no file is made;
    // with one readable, the list is written with that single entry.
    if (document.empty()) {
        m_photoFailures = unreadable;
        m_services.alerts.fail(tr("Nothing to export"),
                               tr("None of the selected photos could be read as an image; nothing was written."));
        return {};
    }
    const QString output = writePhotoPlist(QLatin1String(photos::photoPlistInfo(list).fileName), document, sources);
    if (!output.isEmpty() && !unreadable.isEmpty()) {
        // Set only now because writePhotoPlist clears the failures when it starts. If the write
        // itself failed, its own message is kept and the unreadable photos are not listed.
        m_photoFailures = unreadable;
        m_services.alerts.fail(tr("Some photos could not be read"), m_photoFailures.join(QLatin1Char('\n')));
    }
    return output;
}

QString AppDelegate::ExportTIFFtoPlistAction() { return exportPhotoPlist(PhotoPlist::Tiff); }
QString AppDelegate::ExportExiftoPlistAction() { return exportPhotoPlist(PhotoPlist::Exif); }
QString AppDelegate::ExportExifAndIiFFDataToPlist() { return exportPhotoPlist(PhotoPlist::ExifTiff); }
QString AppDelegate::ExportExifAndGPSDataToPlist() { return exportPhotoPlist(PhotoPlist::ExifGps); }
QString AppDelegate::WriteExifDataToPlist() { return exportPhotoPlist(PhotoPlist::All); }

// Exports the photo shown last rather than the selection, using the properties showPhotoAt kept,
// so the picture is not read again.
QString AppDelegate::WriteSelectedItemsExifDataToPlist()
{
    // Only the last part of the name: a camera's item names come from the device.
    const QString base = writers::entryName(QFileInfo(m_photo.currentFileName).fileName());
    if (base.trimmed().isEmpty()) {
        m_services.alerts.fail(tr("No current photo"), tr("Select a photo whose properties to export."));
        return {};
    }
    // showPhotoAt empties this dictionary for a photo it cannot read.
    if (m_photo.currentExifDictionary.isEmpty()) {
        m_services.alerts.fail(tr("Nothing to export"),
                               tr("The current photo could not be read as an image; nothing was written."));
        return {};
    }
    QString name = base + QStringLiteral(".plist");
    // A photo called "metadata" would give the reserved "metadata.plist", so number 2 is tried,
    // then 3, until the name is free. Each try starts from the plain base, so the numbers do not
    // pile up.
    for (int number = 2; reservedListName(name); ++number)
        name = writers::numberedName(base + QStringLiteral(".plist"), number);
    QStringList sources;
    if (m_photo.currentChooseFilePath)
        sources << *m_photo.currentChooseFilePath;
    // The root is the photo's own property dictionary, without the layer of file names that
    // exportPhotoPlist puts around its entries.
    return writePhotoPlist(name, image::fromVariantMap(m_photo.currentExifDictionary), sources);
}

QString AppDelegate::ExportTemplateDataToPlist()
{
    // Dates are checked and stored in colon form; the other texts as they are.
    photos::EditedPhotoFields dates;
    // Blank dates are kept out of the check, as a template may leave them unset; they stay blank
    // in the texts written below.
    for (const PhotoField field : {PhotoField::CameraDate, PhotoField::GpsDate})
        if (!m_photoPane.fields[field].trimmed().isEmpty())
            dates[field] = m_photoPane.fields[field];
    const photos::PhotoApplyCheck check = photos::checkEditedPhotoFields(dates, m_photoPane.fields);
    if (!check.fields) {
        m_services.alerts.fail(check.title, check.text);
        return {};
    }
    photos::PhotoFields texts = m_photoPane.fields;
    // Puts the checked dates over the typed ones and leaves the other fields untouched.
    for (const auto &[field, text] : *check.fields)
        texts[field] = text;
    return writePhotoPlist(QLatin1String(photos::photoPlistInfo(PhotoPlist::Template).fileName),
                           photos::templateFromFields(texts), {});
}

// ---- imports ----

QStringList AppDelegate::askForPhotoPlist(QStringList (AppDelegate::*endHandler)(const QString &))
{
    // Asked before the panel opens, so nobody picks a file that could not be used.
    if (!photoSelectionOrAlert())
        return {};
    OpenPanelRequest request;
    request.title = tr("Please select plist to import.");
    request.chooseFiles = true;
    request.chooseFolders = false;
    request.multipleSelection = false;
    const QStringList chosen = m_services.openPanel.choose(request);
    if (chosen.isEmpty())
        return {};
    // Calls the handler on this object through the member pointer; a cancelled panel has already
    // returned above.
    return (this->*endHandler)(chosen.first());
}

// Each import action names the handler its chosen path goes to. The numbers do not follow the
// order of the list kinds: 12 takes the EXIF and TIFF list, 15 the EXIF and GPS list.
QStringList AppDelegate::ImportTIFFtoPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd10); }
QStringList AppDelegate::ImportExiFtoPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd11); }
QStringList AppDelegate::ImportExiFAndTiffPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd12); }
QStringList AppDelegate::ImportTemplateDataPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd13); }
QStringList AppDelegate::ImportMetaDataPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd14); }
QStringList AppDelegate::ImportExiFAndGPSPlistAction() { return askForPhotoPlist(&AppDelegate::openPanelDidEnd15); }

QStringList AppDelegate::openPanelDidEnd10(const QString &plistPath) { return importPhotoPlist(PhotoPlist::Tiff, plistPath); }
QStringList AppDelegate::openPanelDidEnd11(const QString &plistPath) { return importPhotoPlist(PhotoPlist::Exif, plistPath); }
QStringList AppDelegate::openPanelDidEnd12(const QString &plistPath) { return importPhotoPlist(PhotoPlist::ExifTiff, plistPath); }
// The template goes its own way, since it holds one set of values for all the photos and not an
// entry for each.
QStringList AppDelegate::openPanelDidEnd13(const QString &plistPath) { return importTemplatePlist(plistPath); }
QStringList AppDelegate::openPanelDidEnd14(const QString &plistPath) { return importPhotoPlist(PhotoPlist::All, plistPath); }
QStringList AppDelegate::openPanelDidEnd15(const QString &plistPath) { return importPhotoPlist(PhotoPlist::ExifGps, plistPath); }

// An empty result means that the alert has already been shown, so callers just return. A list that
// can be read but holds nothing is refused as well.
std::optional<image::PropertyDictionary> AppDelegate::readPhotoPlistOrAlert(const QString &plistPath)
{
    m_photoFailures.clear();
    QString error;
    auto document = photos::readPropertyPlist(plistPath, &error);
    if (!document) {
        qCWarning(lcApp) << "unreadable property list" << plistPath << error;
        m_services.alerts.fail(tr("The property list could not be read"),
                               QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(plistPath), error));
        return std::nullopt;
    }
    if (document->empty()) {
        m_services.alerts.fail(tr("Nothing to import"), tr("The property list is empty; no photo was written."));
        return std::nullopt;
    }
    return document;
}

// Gives the output its source's file dates. Without a modification date the creation date serves
// for both; without a creation date no dates are set, but the file is still revealed.
void AppDelegate::keepSourceDatesAndReveal(const ItemPtr &entry, const QString &output)
{
    const QString source = entry->filePath();
    if (const auto created = m_services.fileDates.creationDate(source))
        m_services.fileDates.setDates(output, *created, m_services.fileDates.modificationDate(source).value_or(*created));
    m_services.fileViewer.revealFile(output, storagelocation());
}

QStringList AppDelegate::importPhotoPlist(PhotoPlist list, const QString &plistPath)
{
    // Tested again because this can be reached through the handler with a path, without
    // askForPhotoPlist having run.
    if (!photoSelectionOrAlert())
        return {};
    const auto document = readPhotoPlistOrAlert(plistPath);
    if (!document)
        return {};
    // Looks up an entry for each photo by its file name; one without an entry becomes a failure
    // while the rest go on. The reference captures hold because the run finishes before this
    // function returns. The list's path goes along as a further source for the output planner.
    return runPhotoRewrites(
        [&](const ItemPtr &entry, QString *why) { return groupImportEdit(list, *document, entry->fileName(), why); },
        [this](const ItemPtr &entry, const QString &output) { keepSourceDatesAndReveal(entry, output); }, {plistPath});
}

QStringList AppDelegate::importTemplatePlist(const QString &plistPath)
{
    if (!photoSelectionOrAlert())
        return {};
    const auto tmpl = readPhotoPlistOrAlert(plistPath);
    if (!tmpl)
        return {};
    const photos::EditedPhotoFields edited = photos::fieldsFromTemplate(*tmpl);
    // A template whose values are all unset would only produce unchanged copies, so it ends here.
    if (edited.empty()) {
        m_services.alerts.fail(tr("Nothing to import"), tr("The template sets no value; no photo was written."));
        return {};
    }
    // The template's own values serve as both the edited fields and the full set, so the edit
    // panel's texts have no part in the check.
    const photos::PhotoApplyCheck check = photos::checkEditedPhotoFields(edited, photos::fieldsOf(edited));
    if (!check.fields) {
        m_services.alerts.fail(check.title, check.text);
        return {};
    }
    const photos::PhotoEdit edit = photos::templateEdit(*check.fields);
    // The same edit goes to every selected photo, without a lookup by name, so this callback
    // cannot fail.
    return runPhotoRewrites(
        [&edit](const ItemPtr &, QString *) { return std::optional(edit); },
        [this](const ItemPtr &entry, const QString &output) { keepSourceDatesAndReveal(entry, output); }, {plistPath});
}

// ---- the edit panel ----

bool AppDelegate::ChooseTemplateForEditPanel()
{
    OpenPanelRequest request;
    request.title = tr("Please select plist to import.");
    request.chooseFiles = true;
    request.multipleSelection = false;
    const QStringList chosen = m_services.openPanel.choose(request);
    // A cancelled panel gives false without an alert; the template is read only when a file was
    // chosen.
    return !chosen.isEmpty() && fillEditPanelFromTemplate(chosen.first());
}

// Puts a template's values into the edit panel without writing a photo. The panel is changed only
// after all the checks have passed, so a refused template leaves it as it was.
bool AppDelegate::fillEditPanelFromTemplate(const QString &plistPath)
{
    const auto tmpl = readPhotoPlistOrAlert(plistPath);
    if (!tmpl)
        return false;
    const photos::EditedPhotoFields edited = photos::fieldsFromTemplate(*tmpl);
    if (edited.empty()) {
        m_services.alerts.fail(tr("Nothing to import"), tr("The template sets no value."));
        return false;
    }
    // Checked as its import checks it; the dates shown in colon form.
    const photos::PhotoApplyCheck check = photos::checkEditedPhotoFields(edited, photos::fieldsOf(edited));
    if (!check.fields) {
        m_services.alerts.fail(check.title, check.text);
        return false;
    }
    for (const auto &[field, text] : *check.fields) {
        // Only fields the template sets are replaced; what was typed in the others stays.
        m_photoPane.fields[field] = text;
        // ClickApplyChangeAction adds these fields to the marked ones. The test keeps a field from
        // being listed twice when a second template is loaded.
        if (!m_photoPane.templateFields.contains(field))
            m_photoPane.templateFields << field;
    }
    ++m_photoPane.revision;
    return true;
}

} // namespace tagmoor
