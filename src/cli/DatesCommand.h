#pragma once
// tagmoor-cli dates set|shift ... PATH... and tagmoor-cli dates-from-names
// PATH...: the multi-date window and the camera dates from file names over
// the paths, each file reported as "FILE: OLD -> NEW".

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class DatesCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("dates"); }
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

class DatesFromNamesCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("dates-from-names"); }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("[--dry-run] PATH..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
