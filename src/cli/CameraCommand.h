#pragma once
// tagmoor-cli camera [--camera MODEL --port PORT] list|items|download|delete|view-exif:
// the camera browser on the command line. ITEM is an item's device path "FOLDER/NAME".

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class CameraCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("camera"); }
    bool paints() const override { return true; }
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;
};

} // namespace tagmoor::cli
