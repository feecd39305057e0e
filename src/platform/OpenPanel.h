#pragma once
// Open panels: the user picks files or folders.

#include <QString>
#include <QStringList>

namespace tagmoor {

struct OpenPanelRequest {
    QString title;
    bool chooseFiles = true;
    bool chooseFolders = false;
    bool multipleSelection = false;
    QStringList extensions; // without dots; empty = any file
};

class OpenPanel
{
public:
    virtual ~OpenPanel() = default;
    // Shows the panel and waits; the chosen absolute paths, empty when cancelled.
    virtual QStringList choose(const OpenPanelRequest &request) = 0;
};

} // namespace tagmoor
