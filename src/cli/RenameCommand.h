#pragma once
// tagmoor-cli rename (--text TEXT | --template T) [...] PATH... and
// tagmoor-cli rename --undo: the rename window's run over the paths, or the
// undo of the last run.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class RenameCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("rename"); }
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
