#pragma once
// The one shape of every format's writer (writers/FileFormat.h names which
// writes a file): a save, a removal, a reload of a property-list entry and a
// date write, each of one file into one output, ending with the file's result
// handed to done exactly once (written, or failed with a reason).

#include "model/IKImageItem.h"
#include "writers/MetadataPlist.h"
#include "writers/WriteResult.h"
#include "writers/WriterEnvironment.h"

#include <QString>

namespace tagmoor::writers {

class FormatWriter
{
public:
    virtual ~FormatWriter() = default;
    // The fields of the panes that pass the change test; dates by the output date rule.
    virtual void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) = 0;
    // The output without descriptive metadata.
    virtual void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) = 0;
    // The entry's texts that differ from the record's own (own: its panes as the record fills them).
    virtual void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output,
                        const SaveInputs &own, WriteDone done) = 0;
    // Only the recorded date changes, to dateText, which also gives the output's file dates.
    virtual void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) = 0;
};

} // namespace tagmoor::writers
