#pragma once
// What the metadata-writing commands of tagmoor-cli share: importing the
// paths with all their rows selected, the writers over the controller's
// services, and printing each output written.

#include "model/IKImageItem.h"
#include "writers/MetadataCommands.h"
#include "writers/StandardWriterEnvironment.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::cli {

class CliCommand;
class CliContext;

// Parsed "[--all] PATH..." (and any options the command reads itself).
struct RecordArguments {
    bool all = false;
    QStringList paths;
};

// Imports the paths; the rows of the media table (all of them, as selected) in row order.
QList<IKImageItemPtr> importAndSelectAll(AppDelegate &app, const QStringList &paths);
// The whole item list in list order.
QList<IKImageItemPtr> allRecords(AppDelegate &app);

// The writers of one command run over the controller's file dates and file viewer.
class WriterSession
{
public:
    explicit WriterSession(AppDelegate &app);
    writers::MetadataCommands &commands() { return *m_commands; }
    // Waits for every export, then prints the outputs (text: one path a line; JSON: "outputs").
    int finish(CliContext &context);

private:
    std::unique_ptr<writers::StandardWriterEnvironment> m_standard;
    std::unique_ptr<writers::MetadataCommands> m_commands;
};

// An absolute, clean path for a command-line argument.
QString absoluteArgument(const QString &argument);

} // namespace tagmoor::cli
