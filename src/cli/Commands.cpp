// The built-in commands of tagmoor-cli. To add one: a CliCommand subclass in
// its own file, and one line here.
#include "cli/CommandRegistry.h"
#include "cli/InfoCommand.h"
#include "cli/SettingsCommand.h"

namespace tagmoor::cli {

void registerCommands(CommandRegistry &registry)
{
    registry.add<SettingsCommand>();
    registry.add<InfoCommand>();
}

} // namespace tagmoor::cli
