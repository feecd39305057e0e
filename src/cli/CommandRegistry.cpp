/*
 * Owns the commands in order of registration and finds them by exact, case-sensitive name.
 */
#include "cli/CommandRegistry.h"

#include "platform/Log.h"

namespace tagmoor::cli {

void CommandRegistry::add(std::unique_ptr<CliCommand> command)
{
    if (!command)
        return;
    // The first command of a name stays; the refused one is destroyed with its pointer when add
    // returns.
    if (find(command->name())) {
        qCWarning(lcApp) << "command registered twice:" << command->name();
        return;
    }
    m_commands.push_back(std::move(command));
}

CliCommand *CommandRegistry::find(const QString &name) const
{
    for (const auto &command : m_commands)
        if (command->name() == name)
            return command.get();
    return nullptr;
}

} // namespace tagmoor::cli
