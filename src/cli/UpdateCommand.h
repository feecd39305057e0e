#pragma once
// tagmoor-cli update check [--url URL | --plist FILE]: asks the update server
// (or reads its answer from a file) and prints the announced version, this
// program's version and whether the first is newer.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class UpdateCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("update"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("check [--url URL | --plist FILE]"); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
