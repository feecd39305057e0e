#pragma once
// tagmoor-cli xmp-import [--dry-run] [--yes] FOLDER...: title, position and
// date of XMP sidecars written into the videos beside them.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class XmpImportCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("xmp-import"); }
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
