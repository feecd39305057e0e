#pragma once
// The platform services the controller and its commands reach. The front end
// (window, command line, test) decides which implementation stands behind each.

#include "platform/Alerts.h"
#include "platform/DefaultsStore.h"
#include "platform/FileDates.h"
#include "platform/FileViewer.h"
#include "platform/OpenPanel.h"
#include "platform/SystemVersion.h"

#include <QString>

#include <functional>

namespace tagmoor {

struct Services {
    DefaultsStore &defaults;
    FileDates &fileDates;
    FileViewer &fileViewer;
    Alerts &alerts;
    OpenPanel &openPanel;
    const SystemVersionSource &systemVersion;
    // The user's home folder (the default storage folder lies below it).
    QString homeDir;
    // Ends the application (the event loop of the front end).
    std::function<void()> quit;

    // The same services showing alerts through other.
    Services withAlerts(Alerts &other) const
    {
        return Services{defaults, fileDates, fileViewer, other, openPanel, systemVersion, homeDir, quit};
    }
};

} // namespace tagmoor
