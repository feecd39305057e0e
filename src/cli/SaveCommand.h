#pragma once
// tagmoor-cli save [--set FIELD=TEXT]... [--artwork IMAGE] PATH...: imports
// the paths, shows the first record in its pane, types each text into its
// field as the user would, drops IMAGE on the artwork well, saves every row
// and prints the outputs.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class SaveCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("save"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("[--set FIELD=TEXT]... [--artwork IMAGE] PATH..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
