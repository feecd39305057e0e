#pragma once
// The metadata commands of the media view over imported paths:
//   remove-metadata [--all] PATH...        copies without descriptive metadata
//   export-metadata [--all] PATH...        "metadata.plist" in the storage folder
//   export-artwork [--all] PATH...         each record's artwork as a picture file
//   reload-metadata --plist FILE PATH...   the property list's values into copies
//   write-creation-date PATH...            each file's creation date into its date items
// Without --all they act on the imported rows (all selected); with --all on
// the whole item list. Each prints the files it wrote.

#include "cli/CliCommand.h"

namespace tagmoor::cli {

class MetadataCommand : public CliCommand
{
public:
    enum class Kind { RemoveMetadata, ExportMetadata, ExportArtwork, ReloadMetadata, WriteCreationDate };
    explicit MetadataCommand(Kind kind) : m_kind(kind) {}

    QString name() const override;
    QString summary() const override;
    QString usage() const override;
    QString help() const override;
    int run(CliContext &context, const QStringList &arguments) override;

private:
    Kind m_kind;
};

} // namespace tagmoor::cli
