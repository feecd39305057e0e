#pragma once
// The FLAC writer: the fields written as Vorbis comments into a copy of the
// source (never into an older output), on the calling thread. A removal
// strips the copy through the audio writer's path.

#include "writers/FormatWriter.h"
#include "writers/NativeTagWriter.h"

namespace tagmoor::writers {

class FlacWriter : public FormatWriter
{
public:
    explicit FlacWriter(WriterEnvironment &env) : m_env(env) {}

    // Every field whose text differs from its old value (no flags); the source's file dates.
    void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output, const SaveInputs &own,
                WriteDone done) override;
    void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) override;

private:
    void editCopy(const IKImageItem &record, const QString &output, const NativeTagEdit &edit,
                  const FileDatePair &dates, const WriteDone &done);

    WriterEnvironment &m_env;
};

} // namespace tagmoor::writers
