#pragma once
// One command of tagmoor-cli. A command parses its own arguments, calls the
// controller's commands and reports through the context's formatter.

#include <QString>
#include <QStringList>

namespace tagmoor::cli {

class CliContext;

class CliCommand
{
public:
    virtual ~CliCommand() = default;
    // The word that selects the command ("settings").
    virtual QString name() const = 0;
    // One line for the command list.
    virtual QString summary() const = 0;
    // The argument synopsis after the name ("[--set KEY=VALUE]").
    virtual QString usage() const = 0;
    // The full help text (options, examples), ending with a newline.
    virtual QString help() const = 0;
    // True when the command may lay out text or paint (date stamps, frames,
    // thumbnails): it then runs in a GUI application without windows.
    virtual bool paints() const { return false; }
    // Runs with the arguments after the name; returns an exit code (ExitCode).
    virtual int run(CliContext &context, const QStringList &arguments) = 0;
};

} // namespace tagmoor::cli
