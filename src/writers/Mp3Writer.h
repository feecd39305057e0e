#pragma once
// The MP3 writers: a copy of the source whose tags become one ID3v2.3 tag
// holding the source's frames with the edited ones replaced, built on a
// temporary file beside the output and renamed into place. They run on the
// calling thread.

#include "writers/FormatWriter.h"
#include "writers/Id3TagWriter.h"

namespace tagmoor::writers {

class Mp3Writer : public FormatWriter
{
public:
    explicit Mp3Writer(WriterEnvironment &env) : m_env(env) {}

    // The fields that pass the change test and a dropped picture; dates by the rule.
    void SaveChangedMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                                    const ChangeFlags &flags);
    // The recorded date from dateText (also for the file dates); every other frame kept.
    void SetMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                            const QString &dateText);
    // The entry's texts that differ from the file's own (own: its pane as filled
    // from the record), no picture; dates by the entry's "Created Date".
    void ReloadMp3MetadateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                               const AudioPane &own);
    // No tag at all; the download-origin attributes removed from the copy.
    void RemoveMp3metadataItem(const IKImageItem &item, const QString &output, const AudioPane &pane);

    void save(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void remove(const IKImageItem &record, const QString &output, const SaveInputs &inputs, WriteDone done) override;
    void reload(const IKImageItem &record, const MetadataEntry &entry, const QString &output, const SaveInputs &own,
                WriteDone done) override;
    void setDate(const IKImageItem &record, const QString &output, const QString &dateText, WriteDone done) override;

private:
    enum class Tags { Edit, Strip };
    // Copy and retag; the result carries the dates by the rule.
    void write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames, Tags tags,
               const QString &createdText, const QString &oldCreated, const WriteDone &done);

    WriterEnvironment &m_env;
};

// Removes the download-origin attributes ("user.xdg.origin.url",
// "user.xdg.referrer.url") from the file; a failure is logged
// ("Error removing attribute ...") and changes nothing else.
void removeWhereFromMetadata(const QString &path);

} // namespace tagmoor::writers
