#pragma once
// A file viewer that only records its requests ("reveal: PATH", "open: PATH",
// "url: URL"), for tests.

#include "platform/FileViewer.h"

#include <QStringList>

namespace tagmoor {

class RecordingFileViewer : public FileViewer
{
public:
    void revealFile(const QString &path, const QString &rootFolder) override
    {
        m_requests << QStringLiteral("reveal: ") + path;
        m_roots << rootFolder;
    }
    void openFolder(const QString &path) override { m_requests << QStringLiteral("open: ") + path; }
    void openUrl(const QUrl &url) override { m_requests << QStringLiteral("url: ") + url.toString(); }

    // Requests in order, each as "reveal: PATH", "open: PATH" or "url: URL".
    const QStringList &requests() const { return m_requests; }
    // Root folders of the reveal requests, in order.
    const QStringList &revealRoots() const { return m_roots; }
    void clear() { m_requests.clear(); m_roots.clear(); }

private:
    QStringList m_requests;
    QStringList m_roots;
};

} // namespace tagmoor
