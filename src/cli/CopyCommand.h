#pragma once
// tagmoor-cli copy title-to-name|name-to-title|camera-date-to-file-dates|
// created-date-to-camera-date [--dry-run] PATH...: one value of each file
// copied into another field, in new files in the storage folder.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class CopyCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("copy"); }
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
