/*
 * Holds the fixed tables behind the window's image buttons and finds a row by button name. One
 * table describes presses, the other the pictures for hovering. Each is built on first use and
 * then shared read-only, so the find functions can return pointers into it. A null result means
 * the button has no row.
 */
#include "app/ButtonTable.h"

namespace tagmoor {

namespace {

using P = QList<PictureChange>;

// Rows are filled by position, so their values must follow the field order of ButtonAction; fields
// left off the end keep their defaults. For example, importPhotobtn has no pictures and no
// command, just importPhotoMenu placed 4 points lower. Inserting a field in the middle of the
// struct would shift the values of these rows.
QList<ButtonAction> makeActions()
{
    // button, during, command, after, menu, drop, window, enables device buttons
    return {
        {"opendeviceBtn", P{{"opendeviceBtn", "opendevice.png"}}, "OpenDeviceAction", {}, {}, 0, {}, true},
        {"deletePhotoBtn", P{{"deletePhotoBtn", "delete.png"}}, "DeletePhotoAction"},
        {"downloadPhotoBtn", P{{"downloadPhotoBtn", "downloadphoto.png"}}, "DownloadPhotoAction"},
        {"importEditPhotoBtn", P{{"importEditPhotoBtn", "importphototoedit.png"}}, "DownloadImportEditePhotoAction"},
        {"viewExifBtn", P{{"viewExifBtn", "editphotometa.png"}}, {}, {}, "editExifMenu"},
        {"removeExifBtn", P{{"removeExifBtn", "deletemetadata.png"}}, {}, {}, "removeExifMenu"},
        {"importPhotobtn", {}, {}, {}, "importPhotoMenu", 4},
        {"remoMetaDataLocalBtn", {}, {}, {}, "removeExifMenu", 4},
        {"extractMetaBtn", {}, {}, {}, "extractMetaMenu", 4},
        {"videoBatchEditBtn", {}, {}, {}, "videoBatchEditMenu", 4},
        {"SaveMediaChangesBtn", P{{"extractMetaBtn", "extractmetadown.png"}}, "SaveMeidaFileChangesAction", P{{"extractMetaBtn", "extractmetanom.png"}}},
        {"editMetaDataLocalBtn", {}, {}, {}, "editExifMenu"},
        {"importandExportBtn", {}, {}, {}, "importandExportMenu"},
        {"cameraphotoBtn", P{{"cameraphotoBtn", "cameraphotodown.png"}, {"localphotoBtn", "localphotonom.png"}}, "ChangeToImportiOSDevicePhoto"},
        {"localphotoBtn", P{{"cameraphotoBtn", "cameraphotonom.png"}, {"localphotoBtn", "localphotodown.png"}}, "ChangeToImportComputerPhoto"},
        {"editBackBtn", P{{"editBackBtn", "backdown.png"}}, "HideEditViewAction"},
        {"editTemplateBtn", P{{"editTemplateBtn", "templatedown.png"}}, "ExportTemplateDataToPlist"},
        {"editApplyBtn", P{{"editApplyBtn", "applydown.png"}}, "ClickApplyChangeAction"},
        {"starteditBtn", P{{"starteditBtn", "editdown.png"}}, "StartEditViewAction", P{{"starteditBtn", "editnom.png"}}},
        {"localeditexifBtn", P{{"localeditexifBtn", "editexifnom.png"}}, "StartEditViewAction"},
        {"changePhotoDateBtn", P{{"changePhotoDateBtn", "savechanges.png"}}, {}, {}, "changePhotoDateMenu", 4, "dateWindow"},
        {"changeMutiPhotoDateBtn", P{{"changeMutiPhotoDateBtn", "savechanges.png"}}, {}, {}, "changeMutiPhotoDateMenu", 4, "multiDateWindow"},
        {"writeXmpBtn", {}, "BatchWriteXMPFileToVideoAction"},
        {"CancelXmpBtn", {}, "CanelXMPMetadataToPhotosAction"},
    };
}

// Each row gives the button, the picture on entering and the picture on leaving. This also resets
// some presses: editBackBtn has no picture for afterwards, so backdown.png stays until the pointer
// leaves and backnom.png is set.
QList<HoverPictures> makeHovers()
{
    return {
        {"editBackBtn", "backdown.png", "backnom.png"},
        {"editTemplateBtn", "templatedown.png", "templatenom.png"},
        {"editApplyBtn", "applydown.png", "applynom.png"},
        {"starteditBtn", "editdown.png", "editnom.png"},
        {"remoMetaDataLocalBtn", "quickactdown.png", "quickactnom.png"},
        {"SaveMediaChangesBtn", "savechangedown.png", "savechangenom.png"},
        {"extractMetaBtn", "extractmetadown.png", "extractmetanom.png"},
        {"videoBatchEditBtn", "videobatcheditdown.png", "videobatchedit.png"},
    };
}

} // namespace

const QList<ButtonAction> &buttonActions()
{
    // Built once, on the first call, and returned by const reference. The rows do not move
    // afterwards, so pointers from findButtonAction stay usable while the program runs.
    static const QList<ButtonAction> actions = makeActions();
    return actions;
}

// Compares names exactly, including case: importPhotobtn is found, importPhotoBtn is not. The
// first match wins, so a second row for the same button would have no effect.
const ButtonAction *findButtonAction(const QString &button)
{
    for (const ButtonAction &action : buttonActions())
        if (action.button == button)
            return &action;
    return nullptr;
}

const QList<HoverPictures> &hoverPictures()
{
    static const QList<HoverPictures> hovers = makeHovers();
    return hovers;
}

// Same exact, first-match search over the hover rows. Null is an ordinary answer, as several
// buttons with a press action have no hover pictures.
const HoverPictures *findHoverPictures(const QString &button)
{
    for (const HoverPictures &hover : hoverPictures())
        if (hover.button == button)
            return &hover;
    return nullptr;
}

} // namespace tagmoor
