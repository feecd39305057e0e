#pragma once
// tagmoor-cli settings [--set KEY=VALUE]...: prints the five preferences and
// the storage folder, after storing the given values.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class SettingsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("settings"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("[--set KEY=VALUE]..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
