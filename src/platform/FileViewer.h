#pragma once
// The desktop's file viewer and web browser.

#include <QString>
#include <QUrl>

namespace tagmoor {

class FileViewer
{
public:
    virtual ~FileViewer() = default;
    // Shows the file selected in a file-viewer window rooted at rootFolder.
    virtual void revealFile(const QString &path, const QString &rootFolder) = 0;
    // Opens a folder in the file viewer.
    virtual void openFolder(const QString &path) = 0;
    // Opens a web page in the user's browser.
    virtual void openUrl(const QUrl &url) = 0;
};

} // namespace tagmoor
