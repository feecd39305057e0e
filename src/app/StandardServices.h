#pragma once
// The real services of this desktop: the per-user defaults store, file dates,
// the kernel version and the desktop file viewer. Alerts and open panels come
// from the front end; so may the file viewer.

#include "app/Services.h"
#include "platform/DesktopFileViewer.h"
#include "platform/KernelVersionSource.h"
#include "platform/PosixFileDates.h"
#include "platform/SettingsDefaultsStore.h"

namespace tagmoor {

class StandardServices
{
public:
    StandardServices() = default;
    // The services with the front end's alerts, panels and (optional) file viewer.
    Services services(Alerts &alerts, OpenPanel &openPanel, FileViewer *fileViewer = nullptr);
    SettingsDefaultsStore &defaults() { return m_defaults; }

private:
    SettingsDefaultsStore m_defaults;
    PosixFileDates m_fileDates;
    KernelVersionSource m_version;
    DesktopFileViewer m_viewer;
};

} // namespace tagmoor
