#pragma once
// The commands of tagmoor-cli, in the order of the help text.

#include "cli/CliCommand.h"

#include <memory>
#include <vector>

namespace tagmoor::cli {

class CommandRegistry
{
public:
    template <class Command>
    void add()
    {
        add(std::make_unique<Command>());
    }
    // Adds a command; a second command of the same name is refused.
    void add(std::unique_ptr<CliCommand> command);
    // The command of that name, or nullptr.
    CliCommand *find(const QString &name) const;
    const std::vector<std::unique_ptr<CliCommand>> &commands() const { return m_commands; }

private:
    std::vector<std::unique_ptr<CliCommand>> m_commands;
};

// Registers every built-in command (Commands.cpp: one line per command).
void registerCommands(CommandRegistry &registry);

} // namespace tagmoor::cli
