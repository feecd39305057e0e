#pragma once
// The file viewer of the command line: prints each request on stderr as
// "reveal: PATH", "open: PATH" or "url: URL".

#include "cli/Console.h"
#include "platform/FileViewer.h"

namespace tagmoor::cli {

class CliFileViewer : public FileViewer
{
public:
    explicit CliFileViewer(Console &console) : m_console(console) {}
    void revealFile(const QString &path, const QString &) override
    {
        m_console.err(QStringLiteral("reveal: %1\n").arg(path));
    }
    void openFolder(const QString &path) override
    {
        m_console.err(QStringLiteral("open: %1\n").arg(path));
    }
    void openUrl(const QUrl &url) override
    {
        m_console.err(QStringLiteral("url: %1\n").arg(url.toString()));
    }

private:
    Console &m_console;
};

} // namespace tagmoor::cli
