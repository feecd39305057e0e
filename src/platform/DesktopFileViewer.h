#pragma once
// File viewer of the freedesktop session: org.freedesktop.FileManager1 over
// D-Bus, with xdg-open (started without a shell) where that service is missing.

#include "platform/FileViewer.h"

#include <QStringList>

namespace tagmoor {

class DesktopFileViewer : public FileViewer
{
public:
    void revealFile(const QString &path, const QString &rootFolder) override;
    void openFolder(const QString &path) override;
    void openUrl(const QUrl &url) override;

private:
    // Calls a FileManager1 method with file URLs; false when the service is unavailable.
    static bool callFileManager(const QString &method, const QStringList &paths);
    static void xdgOpen(const QString &target);
};

} // namespace tagmoor
