/*
 * Bundles this object's own store, file dates, kernel version and fallback viewer with the
 * caller's objects by reference, so both must outlive the returned Services.
 */
#include "app/StandardServices.h"

#include <QCoreApplication>
#include <QDir>

namespace tagmoor {

Services StandardServices::services(Alerts &alerts, OpenPanel &openPanel, FileViewer *fileViewer)
{
    return Services{m_defaults,
                    m_fileDates,
                    fileViewer ? *fileViewer : m_viewer,
                    alerts,
                    openPanel,
                    m_version,
                    QDir::homePath(),
                    [] { QCoreApplication::quit(); }};
}

} // namespace tagmoor
