#pragma once
// Main-window state that the start-up sets and the window shell shows.

#include "app/ChoiceList.h"
#include "app/ChoiceLists.h"

#include <QHash>
#include <QString>

namespace tagmoor {

struct TitleBarImages {
    QString close, closePressed, minimise, zoom;
};

// The title-bar pictures for a system minor version.
inline TitleBarImages titleBarImagesFor(qint32 macOsVer)
{
    if (macOsVer > 9)
        return {QStringLiteral("Close_Nom.png"), QStringLiteral("Close_Down.png"),
                QStringLiteral("Min_Nom.png"), QStringLiteral("Resize_Nom.png")};
    return {QStringLiteral("titlebarred.png"), QStringLiteral("titlebarreddown.png"),
            QStringLiteral("titlebaryellow.png"), QStringLiteral("titlebargreen.png")};
}

// A button's menu popped up at its lower left corner, menuDrop points lower.
struct MenuPopUp {
    QString menu, button, window;
    int menuDrop = 0;
};

struct WindowState {
    // Photo buttons that need an open device.
    bool deletePhotoEnabled = true, downloadPhotoEnabled = true, viewExifEnabled = true,
         removeExifEnabled = true;
    bool progressIndicatorsVisible = true;
    bool xmpProgressVisible = true;
    double taskProgress = 0;
    bool deviceModeMenuEnabled = true;
    bool pendingGpsAddition = false;
    bool pendingMetadataView = false;
    bool pendingDownloadAndEdit = false;
    TitleBarImages titleBar = titleBarImagesFor(0);
    QString closeButtonImage; // what the close button shows now
    QHash<QString, QString> buttonPictures; // what each image button shows now, by name
    MenuPopUp lastMenuPopUp;
    QString lastCommand; // the command table id run last (also when it was skipped)
    bool aboutVisible = false;
    bool cameraProgressVisible = false; // the camera task indicator (animated while shown)
    int photoBrowserSelection = -1;     // the selected tile of the local photo browser

    ChoiceList renameDateFormat = choices::renameDateFormat();
    ChoiceList renameTagPosition = choices::renameTagPosition();
    ChoiceList renameTag = choices::renameTag();
    ChoiceList dateShiftUnit = choices::dateShiftUnit();
};

} // namespace tagmoor
