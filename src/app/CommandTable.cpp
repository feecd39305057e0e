// The window's commands. To add one: one line in the table below (and, when
// an image button pops a menu, the name of that menu in its last text field).
#include "app/Command.h"

#include "app/AppDelegate.h"
#include "app/BatchCommandResults.h"
#include "app/CommandResults.h"
#include "app/CountText.h"
#include "photos/CameraBrowser.h"
#include "videotools/VideoTool.h"
#include "videotools/VideoToolTitles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tagmoor {

namespace {

using Needs = CommandNeeds;
using Context = CommandContext;
using videotools::VideoTool;

// Looks texts up in the translation context "Command", which is separate from the "CommandResults"
// context of the result functions, so a sentence used in both needs a translation in each. A text
// without a translation comes back unchanged. The titles and tips of the table go through here
// once, when the table is built, while calls inside a run lambda are made again at each run.
QString tr(const char *text)
{
    return QCoreApplication::translate("Command", text);
}

// A command whose work is done by the window (selection, dialogs); the
// controller's part is empty.
CommandResult inTheWindow(AppDelegate &, const Context &)
{
    // Done without a text, since the controller has nothing to tell. The rows selectAll and
    // WriteXMPMetadataToPhotosAction use this function so that they can still be run like any
    // other row; changing the result here changes it for both.
    return CommandResult::done();
}

// A field copy over the selected rows; each file that could not be written is named.
Command::Run mediaCopy(batch::MediaCopy copy)
{
    // The kind of copy is captured by value because the lambda is stored in the table and runs
    // long after mediaCopy has returned; a reference to the parameter would dangle by then. One
    // factory thus serves the four media rows of the "copy" section, which differ only in this
    // value.
    return [copy](AppDelegate &app, const Context &c) {
        int written = 0;
        QStringList problems, notes;
        // The controller is called once, before the first pass, and the loop then only gathers
        // what the steps report. It works on the rows of the context, so the selection that counts
        // is the one the caller put there. With no steps at all, the loop is skipped and the
        // result is Done with a count of 0.
        for (const batch::FieldCopyStep &step : app.runMediaCopy(copy, c.mediaRows)) {
            // The count, the error and the notes of a step are read independently of each other,
            // so one step can add to the total and still contribute notes.
            written += step.written;
            // The step's record is dereferenced for the file name, so a step that carries an error
            // or a note must also carry a valid record.
            if (!step.error.isEmpty())
                problems << step.record->fileName() + QStringLiteral(": ") + step.error;
            // Each note gets its own file name in front, because all notes end up in one flat
            // list. A file clip.mov with two notes therefore appears twice, as "clip.mov: first;
            // clip.mov: second", and stays readable next to the notes of other files.
            for (const QString &note : step.notes)
                notes << step.record->fileName() + QStringLiteral(": ") + note;
        }
        // Calls translate directly because the tr helper has no parameter for a count, and %n
        // needs one to be filled in and to pick a plural form. With 3 written files and no
        // translation loaded, the text is "3 file(s) written to the storage folder".
        QString done = QCoreApplication::translate("Command", "%n file(s) written to the storage folder", nullptr, written);
        // Notes are added to the sentence before the problems are looked at, so they show up in
        // the Done and in the Failed text alike. Two notes give "3 file(s) written to the storage
        // folder, written in part: a.mov: x; b.mov: y".
        if (!notes.isEmpty())
            done += QCoreApplication::translate("Command", ", written in part: %1").arg(notes.join(QStringLiteral("; ")));
        // Only errors decide between Done and Failed. Notes alone leave the result Done, since
        // those files were written, if not with everything.
        if (problems.isEmpty())
            return CommandResult::done(done);
        // A single problem makes the whole command Failed, even when other files were written. The
        // count therefore stays at the front of the message: with 2 files written and one error it
        // reads "2 file(s) written to the storage folder; c.mov: reason", so the user can see that
        // part of the work was done.
        return CommandResult::failed(done + QStringLiteral("; ") + problems.join(QStringLiteral("; ")));
    };
}

// The photo counterpart of mediaCopy, shared by the five photo rows of the "copy" section. It
// differs in two ways: the steps are not asked for notes, so there is no "written in part"
// wording, and the photos are not passed in.
Command::Run photoCopy(photos::PhotoCopy copy)
{
    // The context is left unnamed because runPhotoCopy receives only the kind of copy; which
    // photos it handles is up to the controller. A caller that changes the context's photo paths
    // changes whether the command is enabled, but not what this lambda passes on.
    return [copy](AppDelegate &app, const Context &) {
        int written = 0;
        QStringList problems;
        // As with the media copies, the work is requested once and the steps are then only summed
        // up. An empty list of steps gives Done with a count of 0.
        for (const photos::PhotoCopyStep &step : app.runPhotoCopy(copy)) {
            written += step.written;
            // Photo steps carry a source path instead of a record, so the name is cut from the
            // path: "/home/me/IMG_1.jpg" is reported as "IMG_1.jpg: reason".
            if (!step.error.isEmpty())
                problems << QFileInfo(step.source).fileName() + QStringLiteral(": ") + step.error;
        }
        // The message has its own plural text for photos, so it needs its own entry in the
        // translations; a change to the wording for media files does not carry over.
        const QString done = QCoreApplication::translate("Command", "%n photo(s) written to the storage folder", nullptr, written);
        if (problems.isEmpty())
            return CommandResult::done(done);
        // Same rule as for media files: one error is enough for Failed, and the number of photos
        // that were written stays in front of the list of problems.
        return CommandResult::failed(done + QStringLiteral("; ") + problems.join(QStringLiteral("; ")));
    };
}

// Builds the run function of a row in the video tools menu. Unlike the two copy factories above,
// it does not wait for per-file results: it reports that the work has begun, and the outcome of
// each file is not part of this result.
Command::Run videoTool(VideoTool tool)
{
    // The tool is fixed when the table is built, whereas the rows and the sender's title are read
    // from the context at each run. Several rows offer variants, such as the speeds of "Speed Up",
    // yet they share one tool value, so the title is what this call hands on to tell one variant
    // from another.
    return [tool](AppDelegate &app, const Context &c) {
        // A null run becomes Skipped and any other run Started. The run pointer is not kept here,
        // so this lambda does not extend the run's life beyond the call. The number in the message
        // is the count of rows asked for, not a count of files the run has accepted or finished.
        return results::videoToolStarted(app.startVideoTool(tool, c.mediaRows, c.senderTitle), c.mediaRows);
    };
}

// Fields are filled by position, so each row must keep the order given below and write {} for an
// unused one. Run lambdas may hand inner lambdas that capture by reference to the results
// functions, because those call them before returning; a results function that stored its command
// would leave dangling references. Rows acting on the whole list must not count the selection:
// RemoveAllMediaFileAction passes mediaRowCount, so with 2 of 10 rows selected it announces 10
// files. The edit panel's rows have an empty menu but are found by id like the rest.
QList<Command> makeTable()
{
    using namespace results;
    // id, menu, section, title, variants, shortcut, icon, tip, needs, button menu, run
    return {
        {"ClickImportPhotosAction", menus::file, "import", tr("Import Media…"), {}, "Ctrl+O", "document-open", tr("Add videos, audio files or folders to the list"), Needs::Nothing, "importPhotoMenu", [](AppDelegate &a, const Context &) { return importStarted(a, [&a] { a.ClickImportPhotosAction(); }); }},
        {"ClickClearandImportPhotosAction", menus::file, "import", tr("Clear List and Import…"), {}, "Ctrl+Shift+O", "view-refresh", tr("Empty the list, then import files"), Needs::Nothing, "importPhotoMenu", [](AppDelegate &a, const Context &) { return importStarted(a, [&a] { a.ClickClearandImportPhotosAction(); }); }},
        {"SaveMeidaFileChangesAction", menus::file, "save", tr("Save Changes"), {}, "Ctrl+S", "document-save", tr("Write the edited fields into copies of the selected files in the storage folder"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &c) { return writesStarted(a, c.mediaRows.size(), [&] { a.SaveMeidaFileChangesAction(c.mediaRows); }); }},
        {"ExportSelectedItemSelectedmetadataAction", menus::file, "export", tr("Export Metadata of Selected Files"), {}, "Ctrl+E", "document-export", tr("Write the fields of the selected files into metadata.plist in the storage folder"), Needs::MediaSelection, "extractMetaMenu", [](AppDelegate &a, const Context &c) { return plistWritten(a, a.ExportSelectedItemSelectedmetadataAction(c.mediaRows)); }},
        {"ExportSelectedItemAllmetadataAction", menus::file, "export", tr("Export Metadata of All Files"), {}, {}, "document-export", tr("Write the fields of every listed file into metadata.plist in the storage folder"), Needs::MediaRows, "extractMetaMenu", [](AppDelegate &a, const Context &) { return plistWritten(a, a.ExportSelectedItemAllmetadataAction()); }},
        {"ExportSelectedArtWokrmetadataAction", menus::file, "export", tr("Export Artwork of Selected Files"), {}, {}, "image-x-generic", tr("Save the artwork of the selected files as pictures in the storage folder"), Needs::MediaSelection, "extractMetaMenu", [](AppDelegate &a, const Context &c) { return outputsWritten(a, [&] { a.ExportSelectedArtWokrmetadataAction(c.mediaRows); }); }},
        {"ExportAllArtWokrmetadataAction", menus::file, "export", tr("Export Artwork of All Files"), {}, {}, "image-x-generic", tr("Save the artwork of every listed file as pictures in the storage folder"), Needs::MediaRows, "extractMetaMenu", [](AppDelegate &a, const Context &) { return outputsWritten(a, [&] { a.ExportAllArtWokrmetadataAction(); }); }},
        {"ReloadMetaDataPlistAction", menus::file, "export", tr("Reload Metadata from Property List…"), {}, {}, "document-import", tr("Write the fields of a metadata.plist into copies of the selected files"), Needs::MediaSelection, "extractMetaMenu", [](AppDelegate &a, const Context &c) { return writesStarted(a, c.mediaRows.size(), [&] { a.ReloadMetaDataPlistAction(c.mediaRows); }); }},
        {"ShowPreferenceSetting", menus::file, "settings", tr("Preferences…"), {}, "Ctrl+,", "preferences-system", tr("Storage folder, date stamp, map and update settings"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.ShowPreferenceSetting(); return CommandResult::done(); }},
        {"CloseTheMainWindow", menus::file, "quit", tr("Quit"), {}, "Ctrl+Q", "application-exit", tr("Quit Tagmoor"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.CloseTheMainWindow(); return CommandResult::done(); }},

        {"selectAll", menus::edit, "select", tr("Select All"), {}, "Ctrl+A", "edit-select-all", tr("Select every row of the list"), Needs::MediaRows, {}, inTheWindow},
        {"RemoveMediaFileAction", menus::edit, "remove", tr("Remove from List"), {}, "Delete", "list-remove", tr("Take the selected rows off the list (the files stay)"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &c) { if (!a.RemoveMediaFileAction(c.mediaRows)) return CommandResult::done(); return CommandResult::done(tr("%1 taken off the list").arg(countText(c.mediaRows.size(), tr("row"), tr("rows")))); }},

        {"RemoveSelectedMediaFileAction", menus::media, "remove", tr("Remove Metadata of Selected Files"), {}, {}, "edit-clear", tr("Write copies of the selected files without their descriptive metadata"), Needs::MediaSelection, "removeExifMenu", [](AppDelegate &a, const Context &c) { return writesStarted(a, c.mediaRows.size(), [&] { a.RemoveSelectedMediaFileAction(c.mediaRows); }); }},
        {"RemoveAllMediaFileAction", menus::media, "remove", tr("Remove Metadata of All Files"), {}, {}, "edit-clear-all", tr("Write copies of every listed file without its descriptive metadata"), Needs::MediaRows, "removeExifMenu", [](AppDelegate &a, const Context &c) { return writesStarted(a, c.mediaRowCount, [&] { a.RemoveAllMediaFileAction(); }); }},
        {"ShowRenameWindowAction", menus::media, "rename", tr("Rename Files…"), {}, "F2", "document-edit", tr("Rename the selected files from custom text or their tags, with a preview"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &) { a.ShowRenameWindowAction(); return CommandResult::done(); }},
        {"UndoLastRenameAction", menus::media, "rename", tr("Undo Last Rename"), {}, {}, "go-previous", tr("Give the files of the last rename their names back"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { return renameUndone(a.UndoLastRenameAction()); }},
        {"EditvideofileDateInfoAction", menus::media, "dates", tr("Change Dates…"), {}, {}, "x-office-calendar", tr("Set or shift the dates of the selected files"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &c) { a.EditvideofileDateInfoAction(c.mediaRows); return CommandResult::done(); }},
        {"ClickSetVideoDateFromFileNameAction", menus::media, "dates", tr("Dates from File Names"), {}, {}, "x-office-calendar", tr("Give each selected video the camera date in its file name"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &c) { return datesWritten(a.ClickSetVideoDateFromFileNameAction(c.mediaRows)); }},
        {"CopyvideoTitletoFileNameAction", menus::media, "copy", tr("Copy Title to File Name"), {}, {}, "document-edit", tr("Write copies of the selected files named after their titles"), Needs::MediaSelection, {}, mediaCopy(batch::MediaCopy::TitleToName)},
        {"CopyvideofilenametoTitleAction", menus::media, "copy", tr("Copy File Name to Title"), {}, {}, "document-edit", tr("Write copies of the selected files whose title is their file name"), Needs::MediaSelection, {}, mediaCopy(batch::MediaCopy::NameToTitle)},
        {"ClickCopyVideoExifDateToCreateDateAction", menus::media, "copy", tr("Copy Camera Date to File Dates"), {}, {}, "x-office-calendar", tr("Write copies of the selected files whose file dates are their camera date"), Needs::MediaSelection, {}, mediaCopy(batch::MediaCopy::CameraDateToFileDates)},
        {"ClickCopyVideoCreatedDateToCameraDateAction", menus::media, "copy", tr("Copy File Creation Date to Camera Date"), {}, {}, "x-office-calendar", tr("Write copies of the selected files whose camera date is their file creation date (a copied file was created when it was copied)"), Needs::MediaSelection, {}, mediaCopy(batch::MediaCopy::CreatedDateToCameraDate)},
        {"WriteXMPMetadataToPhotosAction", menus::media, "xmp", tr("Import XMP Sidecars…"), {}, {}, "document-import", tr("Write title, position and date of XMP sidecar files into the videos beside them"), Needs::Nothing, {}, inTheWindow},
        {"ChangeAudioMetadataWithFilePath", menus::media, "dates", tr("Write Creation Dates into Copies"), {}, {}, "x-office-calendar", tr("Write copies of the selected files that carry their creation date"), Needs::MediaSelection, {}, [](AppDelegate &a, const Context &c) { return writesStarted(a, c.mediaRows.size(), [&] { a.ChangeAudioMetadataWithFilePath(c.mediaRows); }); }},

        {"OpenComputerFoldertoImportAction", menus::photo, "add", tr("Add Photos…"), {}, "Ctrl+Shift+P", "document-open", tr("Add photos or videos to the photo browser"), Needs::Nothing, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosAdded(a, [&a] { a.OpenComputerFoldertoImportAction(); }); }},
        {"ClearSelectedLeftPhotos", menus::photo, "add", tr("Take Selected Photos off the Browser"), {}, {}, "list-remove", tr("Take the selected photos off the browser (the files stay)"), Needs::PhotoSelection, {}, [](AppDelegate &a, const Context &) { a.ClearSelectedLeftPhotos(); return CommandResult::done(); }},
        {"ClearLeftPhotos", menus::photo, "add", tr("Clear the Browser"), {}, {}, "edit-clear-all", tr("Empty the photo browser and the media list (the files stay)"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.ClearLeftPhotos(); return CommandResult::done(tr("The list is empty")); }},
        {"RemoveExifDataFromPhoto", menus::photo, "remove", tr("Remove EXIF"), {}, {}, "edit-clear", tr("Write copies of the selected photos without their EXIF data"), Needs::PhotoSelection, "removeExifMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.RemoveExifDataFromPhoto()); }},
        {"RemoveGPSDataFromPhoto", menus::photo, "remove", tr("Remove GPS"), {}, {}, "edit-clear", tr("Write copies of the selected photos without their position"), Needs::PhotoSelection, "removeExifMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.RemoveGPSDataFromPhoto()); }},
        {"RemoveIPTCDataFromPhoto", menus::photo, "remove", tr("Remove IPTC"), {}, {}, "edit-clear", tr("Write copies of the selected photos without their IPTC data"), Needs::PhotoSelection, "removeExifMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.RemoveIPTCDataFromPhoto()); }},
        {"DeleteExifAndGPSData", menus::photo, "remove", tr("Remove EXIF and GPS"), {}, {}, "edit-clear", tr("Write copies of the selected photos without EXIF data and position"), Needs::PhotoSelection, "removeExifMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.DeleteExifAndGPSData()); }},
        {"DeleteAllPhotoMetadataData", menus::photo, "remove", tr("Remove All Photo Metadata"), {}, {}, "edit-clear-all", tr("Write copies of the selected photos without any metadata"), Needs::PhotoSelection, "removeExifMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.DeleteAllPhotoMetadataData()); }},
        {"ExportTIFFtoPlistAction", menus::photo, "lists", tr("Export TIFF Data to Property List"), {}, {}, "document-export", tr("Write the TIFF data of the selected photos into ExportTiffInfo.plist in the storage folder"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.ExportTIFFtoPlistAction()); }},
        {"ExportExiftoPlistAction", menus::photo, "lists", tr("Export EXIF Data to Property List"), {}, {}, "document-export", tr("Write the EXIF data of the selected photos into ExportExifInfo.plist in the storage folder"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.ExportExiftoPlistAction()); }},
        {"ExportExifAndIiFFDataToPlist", menus::photo, "lists", tr("Export EXIF and TIFF Data to Property List"), {}, {}, "document-export", tr("Write the EXIF and TIFF data of the selected photos into ExportExifandTiffInfo.plist in the storage folder"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.ExportExifAndIiFFDataToPlist()); }},
        {"ExportExifAndGPSDataToPlist", menus::photo, "lists", tr("Export EXIF and GPS Data to Property List"), {}, {}, "document-export", tr("Write the EXIF and GPS data of the selected photos into ExportExifandGPSInfo.plist in the storage folder"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.ExportExifAndGPSDataToPlist()); }},
        {"WriteExifDataToPlist", menus::photo, "lists", tr("Export All Metadata to Property List"), {}, {}, "document-export", tr("Write all properties of the selected photos into ExportAllMetadataInfo.plist in the storage folder"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.WriteExifDataToPlist()); }},
        {"WriteSelectedItemsExifDataToPlist", menus::photo, "lists", tr("Export Current Photo to Property List"), {}, {}, "document-export", tr("Write the properties of the photo shown last into a property list named after it"), Needs::Nothing, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.WriteSelectedItemsExifDataToPlist()); }},
        {"ExportTemplateDataToPlist", menus::photo, "lists", tr("Save Edit Panel as Template"), {}, {}, "text-x-generic-template", tr("Write the edit panel's texts into templatefile.plist in the storage folder"), Needs::Nothing, "importandExportMenu", [](AppDelegate &a, const Context &) { return listWritten(a.ExportTemplateDataToPlist()); }},
        {"ImportTIFFtoPlistAction", menus::photo, "list imports", tr("Import TIFF Data from Property List…"), {}, {}, "document-import", tr("Write the TIFF data of a property list into copies of the selected photos"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportTIFFtoPlistAction()); }},
        {"ImportExiFtoPlistAction", menus::photo, "list imports", tr("Import EXIF Data from Property List…"), {}, {}, "document-import", tr("Write the EXIF data of a property list into copies of the selected photos"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportExiFtoPlistAction()); }},
        {"ImportExiFAndTiffPlistAction", menus::photo, "list imports", tr("Import EXIF and TIFF Data from Property List…"), {}, {}, "document-import", tr("Write the EXIF and TIFF data of a property list into copies of the selected photos"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportExiFAndTiffPlistAction()); }},
        {"ImportExiFAndGPSPlistAction", menus::photo, "list imports", tr("Import EXIF and GPS Data from Property List…"), {}, {}, "document-import", tr("Write the EXIF and GPS data of a property list into copies of the selected photos"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportExiFAndGPSPlistAction()); }},
        {"ImportMetaDataPlistAction", menus::photo, "list imports", tr("Import All Metadata from Property List…"), {}, {}, "document-import", tr("Write the metadata groups of a property list into copies of the selected photos"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportMetaDataPlistAction()); }},
        {"ImportTemplateDataPlistAction", menus::photo, "list imports", tr("Apply Template…"), {}, {}, "text-x-generic-template", tr("Write the values of a template into copies of the selected photos (empty values leave the photos' own)"), Needs::PhotoSelection, "importandExportMenu", [](AppDelegate &a, const Context &) { return photosWritten(a, a.ImportTemplateDataPlistAction()); }},
        {"ClickCopyExifDateToCreateDateAction", menus::photo, "copy", tr("Copy EXIF Date to File Dates"), {}, {}, "x-office-calendar", tr("Write copies of the selected photos whose file dates are their EXIF date"), Needs::PhotoSelection, {}, photoCopy(photos::PhotoCopy::ExifDateToFileDates)},
        {"ClickCopyFileNameToCommentsAction", menus::photo, "copy", tr("Copy File Name to Comment"), {}, {}, "document-edit", tr("Write copies of the selected photos whose EXIF comment is their file name"), Needs::PhotoSelection, {}, photoCopy(photos::PhotoCopy::NameToComment)},
        {"ClickCopyCreatedDateToCameraDateAction", menus::photo, "copy", tr("Copy File Creation Date to EXIF Dates"), {}, {}, "x-office-calendar", tr("Write copies of the selected photos whose EXIF dates are their file creation date"), Needs::PhotoSelection, {}, photoCopy(photos::PhotoCopy::CreatedDateToExifDates)},
        {"ClickCopyCreatedDateToModifyDateAction", menus::photo, "copy", tr("Copy Creation Date to Modification Date"), {}, {}, "x-office-calendar", tr("Write copies of the selected photos modified at their creation date"), Needs::PhotoSelection, {}, photoCopy(photos::PhotoCopy::CreatedToModified)},
        {"ClickCopyModiyDateToCreateDateAction", menus::photo, "copy", tr("Copy Modification Date to Creation Date"), {}, {}, "x-office-calendar", tr("Write copies of the selected photos created at their modification date"), Needs::PhotoSelection, {}, photoCopy(photos::PhotoCopy::ModifiedToCreated)},

        // The edit panel's buttons (no menu bar item of their own).
        {"StartEditViewAction", {}, "edit", tr("Edit Metadata"), {}, {}, "document-edit", tr("Open the edit panel for the selected photo"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.StartEditViewAction(); return CommandResult::done(); }},
        {"ChooseTemplateForEditPanel", {}, "edit", tr("Fill from Template…"), {}, {}, "text-x-generic-template", tr("Fill the edit panel with the values of a template; Apply writes them"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { return a.ChooseTemplateForEditPanel() ? CommandResult::done(tr("The template fills the edit panel")) : CommandResult::skipped(tr("No template was loaded")); }},
        {"HideEditViewAction", {}, "edit", tr("Back"), {}, {}, "go-previous", tr("Close the edit panel"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.HideEditViewAction(); return CommandResult::done(); }},

        {"ConvertSelectedMediaFileFormatAction", menus::videoTools, "convert", tr("Convert Format"), videotools::conversionTitles(), {}, "video-x-generic", tr("Copy the selected videos into another container"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::Convert)},
        {"CompressSelectedMediaFileAction", menus::videoTools, "convert", tr("Compress"), videotools::compressionTitles(), {}, "package-x-generic", tr("Re-encode the selected videos at a smaller size"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::Compress)},
        {"removeSoundFromMediaFileFormatAction", menus::videoTools, "sound", tr("Remove Sound"), {}, {}, "audio-volume-muted", tr("Copy the selected videos without their sound"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::RemoveAudio)},
        {"ExtractSelectedMediaFileAction", menus::videoTools, "sound", tr("Extract Sound to M4A"), {}, {}, "audio-x-generic", tr("Save the sound of the selected videos as M4A files"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::ExtractAudio)},
        {"ConvertSelectedMediaFileToGIFAction", menus::videoTools, "pictures", tr("Make Animated GIF"), {}, {}, "image-x-generic", tr("Turn the selected videos into animated GIFs"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::Gif)},
        {"SpeedSelectedMediaFileFormatAction", menus::videoTools, "speed", tr("Speed Up"), videotools::speedTitles(), {}, "media-seek-forward", tr("Copy the selected videos played faster"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::Speed)},
        {"SlowDownVideoMediaFileFormatAction", menus::videoTools, "speed", tr("Slow Down"), videotools::slowDownTitles(), {}, "media-seek-backward", tr("Copy the selected videos played slower"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::SlowDown)},
        {"ExtractImagesSelectedMediaFileAction", menus::videoTools, "pictures", tr("Extract Pictures"), videotools::frameIntervalTitles(), {}, "camera-photo", tr("Save still pictures of the selected videos at fixed intervals"), Needs::MediaSelection, "videoBatchEditMenu", videoTool(VideoTool::Frames)},

        {"ChangeToImportiOSDevicePhoto", menus::photo, "camera", tr("Camera or Phone…"), {}, "Ctrl+Shift+C", "camera-photo", tr("Show the photos and movies of a connected camera or phone"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { return a.ChangeToImportiOSDevicePhoto() ? CommandResult::done() : CommandResult::skipped(tr("No camera or phone is connected")); }},
        {"OpenDeviceAction", menus::photo, "camera", tr("Open Device"), {}, {}, "camera-web", tr("List the photos and movies of the camera or phone found last"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.OpenDeviceAction(); return CommandResult::started(tr("Opening the device…")); }},
        {"DownloadPhotoAction", menus::photo, "camera", tr("Download from Device"), {}, {}, "go-down", tr("Copy the selected camera items into the storage folder"), Needs::OpenDevice, {}, [](AppDelegate &a, const Context &) { a.DownloadPhotoAction(a.cameraBrowser().selection()); return CommandResult::started(tr("Downloading…")); }},
        {"DownloadImportEditePhotoAction", menus::photo, "camera", tr("Download and Edit"), {}, {}, "document-import", tr("Download the selected camera items and add them to the photo list"), Needs::OpenDevice, {}, [](AppDelegate &a, const Context &) { a.DownloadImportEditePhotoAction(a.cameraBrowser().selection()); return CommandResult::started(tr("Downloading…")); }},
        {"ViewExifData", menus::photo, "camera", tr("View EXIF of Device Photos"), {}, {}, "image-x-generic", tr("Download the selected camera photos and show their metadata"), Needs::OpenDevice, {}, [](AppDelegate &a, const Context &) { a.ViewExifData(a.cameraBrowser().selection()); return CommandResult::started(tr("Downloading…")); }},
        {"DeletePhotoAction", menus::photo, "camera", tr("Delete from Device…"), {}, {}, "edit-delete", tr("Delete the selected camera items from the device"), Needs::OpenDevice, {}, [](AppDelegate &a, const Context &) { a.DeletePhotoAction(a.cameraBrowser().selection()); return CommandResult::done(); }},

        {"CLICkProductGuide", menus::help, "guide", tr("Tagmoor Guide"), {}, "F1", "help-contents", tr("Open the guide in the web browser"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.CLICkProductGuide(); return CommandResult::done(tr("The guide opens in the web browser")); }},
        {"CLICkSupport", menus::help, "guide", tr("Support"), {}, {}, "help-faq", tr("Open the support page in the web browser"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.CLICkSupport(); return CommandResult::done(tr("The support page opens in the web browser")); }},
        {"CheckforUpdateAction", menus::help, "update", tr("Check for Updates…"), {}, {}, "system-software-update", tr("Ask the web site whether a newer version exists"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.CheckforUpdateAction(); return CommandResult::started(tr("Checking for updates…")); }},
        {"ClickAbout", menus::help, "about", tr("About Tagmoor"), {}, {}, "help-about", tr("Version and licence"), Needs::Nothing, {}, [](AppDelegate &a, const Context &) { a.ClickAbout(); return CommandResult::done(); }},
    };
}

} // namespace

// Hands out a reference to the one shared table, which nobody can modify through it. Addresses of
// its elements stay valid until the program shuts down, and findCommand relies on that when it
// returns a pointer.
const QList<Command> &commandTable()
{
    // Built on the first call and kept from then on; C++ guarantees that the initialisation
    // happens once even if threads race for it. The titles, tips and variant titles are translated
    // at that moment, so a translator has to be installed before the first call. One installed
    // later affects only the texts made while a command runs, which would leave the two in
    // different languages.
    static const QList<Command> table = makeTable();
    return table;
}

// Finds a command by its exact id, with case and spelling as in the table. Ids such as
// "SaveMeidaFileChangesAction" are keys, so correcting the spelling in the table alone would make
// lookups with the old id fail.
const Command *findCommand(const QString &id)
{
    // The loop variable has to be a reference: its address is returned, and the address of a copy
    // would be invalid as soon as the loop moves on. The scan runs in table order and stops at the
    // first match, so a second row with the same id could not be reached through this function.
    for (const Command &command : commandTable())
        if (command.id == id)
            return &command;
    // An unknown or empty id ends up here, so callers must test the pointer before they use it.
    return nullptr;
}

// Decides from the context alone whether a command may be offered, without asking the controller.
// The answer is therefore only as fresh as the context, which has to be filled in again after a
// selection, the list or the device changes. Running a command does not come through here, so a
// caller that skips this test also skips the requirement.
bool commandEnabled(const Command &command, const CommandContext &context)
{
    // There is no default branch, so that a compiler that checks enum switches can point out a new
    // CommandNeeds value that has no case here.
    switch (command.needs) {
    case CommandNeeds::Nothing: return true;
    // Asks for at least one selected row; how many are selected makes no difference.
    case CommandNeeds::MediaSelection: return !context.mediaRows.isEmpty();
    // Asks for a filled list, selected or not. With 12 files listed and none selected, "Export
    // Metadata of All Files" is enabled while "Export Metadata of Selected Files" is not.
    case CommandNeeds::MediaRows: return context.mediaRowCount > 0;
    // Tests the photo paths of the context, although the photo rows of the table pass no paths to
    // the controller. The context and the controller's own photo selection must therefore agree,
    // or a command could be enabled for photos other than those it works on.
    case CommandNeeds::PhotoSelection: return !context.photoPaths.isEmpty();
    // Only the open device is checked here, not whether camera items are selected. The rows for
    // download, viewing and deletion read the camera browser's selection at the moment they run,
    // so it may still change after the command was enabled.
    case CommandNeeds::OpenDevice: return context.deviceOpen;
    }
    // Reached only when needs holds a value without a case above; such a command stays disabled
    // instead of running with its requirement unchecked.
    return false;
}

} // namespace tagmoor
