#pragma once
// The MXF writer: a saved or reloaded MXF file is a plain copy (no metadata
// goes in) with the output date rule applied; removals and date writes export
// it as the video writer does.

#include "writers/FormatWriter.h"

namespace tagmoor::writers {

class MxfWriter : public FormatWriter
{
public:
    explicit MxfWriter(WriterEnvironment &env) : m_env(env) {}

    void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output, const SaveInputs &own,
                WriteDone done) override;
    void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) override;

private:
    // An existing output of that name is kept; it then gets the dates.
    void copy(const IKImageItem &record, const QString &output, const QString &createdText, const QString &oldCreated,
              const WriteDone &done);

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
