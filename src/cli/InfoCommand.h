#pragma once
// tagmoor-cli info PATH...: imports the paths as the import worker does (files
// and folders, in order) and prints the records, as text or as a JSON array.

#include "cli/CliCommand.h"

#include "model/IKImageItem.h"

#include <vector>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::cli {

// Imports paths through the controller and returns the records it appended,
// in item-list order.
std::vector<IKImageItemPtr> importForInfo(AppDelegate &app, const QStringList &paths);

class InfoCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("info"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("PATH..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
