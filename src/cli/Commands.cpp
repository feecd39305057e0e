// The built-in commands of tagmoor-cli. To add one: a CliCommand subclass in
// its own file, and one line here.
#include "cli/CameraCommand.h"
#include "cli/CommandRegistry.h"
#include "cli/CopyCommand.h"
#include "cli/DatesCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ItemsCommand.h"
#include "cli/MetadataCommand.h"
#include "cli/SaveCommand.h"
#include "cli/PhotoPropertiesCommand.h"
#include "cli/RenameCommand.h"
#include "cli/PhotoCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/UpdateCommand.h"
#include "cli/VideoCommand.h"
#include "cli/XmpImportCommand.h"

namespace tagmoor::cli {

// The order of these calls is the order of the help text, since add appends and helpText walks the
// list from the front.
void registerCommands(CommandRegistry &registry)
{
    registry.add<SettingsCommand>();
    registry.add<InfoCommand>();
    registry.add<ItemsCommand>();
    registry.add<SaveCommand>();
    using Metadata = MetadataCommand::Kind;
    // One class serves five commands, told apart by the kind given to its constructor. The
    // template add passes no constructor arguments, so these use the overload that takes a
    // finished command. Each kind must report its own name, as a repeated one would be refused.
    for (Metadata kind : {Metadata::RemoveMetadata, Metadata::ExportMetadata, Metadata::ExportArtwork,
                          Metadata::ReloadMetadata, Metadata::WriteCreationDate})
        registry.add(std::make_unique<MetadataCommand>(kind));
    registry.add<PhotoCommand>();
    registry.add<VideoCommand>();
    registry.add<RenameCommand>();
    registry.add<DatesCommand>();
    // Implemented beside DatesCommand in DatesCommand.cpp.
    registry.add<DatesFromNamesCommand>();
    registry.add<UpdateCommand>();
    registry.add<CameraCommand>();
    registry.add<XmpImportCommand>();
    registry.add<CopyCommand>();
}

} // namespace tagmoor::cli
