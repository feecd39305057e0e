#pragma once
// tagmoor-cli video ACTION [VALUE] PATH...: imports the paths, selects every
// row and runs one video tool over them, waiting for every output.

#include "cli/CliCommand.h"
#include "videotools/VideoTool.h"

#include <optional>

namespace tagmoor::cli {

class VideoCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("video"); }
    bool paints() const override { return true; }
    QString summary() const override;
    QString usage() const override { return QStringLiteral("ACTION [VALUE] PATH..."); }
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;

    struct Invocation {
        videotools::VideoTool tool = videotools::VideoTool::Convert;
        QString senderTitle; // the menu title the value stands for
        QStringList paths;
    };
    // The tool, its sender title and the paths; nullopt with a message for a wrong line.
    static std::optional<Invocation> parse(const QStringList &arguments, QString *error);
};

} // namespace tagmoor::cli
