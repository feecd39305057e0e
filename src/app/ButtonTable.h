#pragma once
// The image buttons of the window: what a press does (pictures shown, the
// command run, the menu popped up) and the pictures of hovering.

#include <QList>
#include <QString>

namespace tagmoor {

struct PictureChange {
    QString button;
    QString picture;
};

struct ButtonAction {
    QString button = {};           // the sender's name ("SaveMediaChangesBtn")
    QList<PictureChange> during = {};   // shown while the command runs, and after unless changed below
    QString command = {};               // the command table id, or empty
    QList<PictureChange> after = {};    // shown once the command returned
    QString menu = {};                  // popped up at the button's lower left corner, or empty
    int menuDrop = 0;              // points below that corner
    QString menuWindow = {};            // the window the menu is placed in; empty: the button's
    bool enablesDeviceButtons = false; // delete, download, view and remove metadata
};

struct HoverPictures {
    QString button, entered, exited;
};

// In the order the dispatcher tests them.
const QList<ButtonAction> &buttonActions();
const ButtonAction *findButtonAction(const QString &button);
const QList<HoverPictures> &hoverPictures();
const HoverPictures *findHoverPictures(const QString &button);

} // namespace tagmoor
