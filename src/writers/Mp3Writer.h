#pragma once
// The MP3 writers: a copy of the source with all its tags replaced by one
// ID3v2.3 tag, built on a temporary file beside the output and renamed into
// place. They run on the calling thread.

#include "model/IKImageItem.h"
#include "writers/Id3TagWriter.h"
#include "writers/MetadataPlist.h"
#include "writers/WriterEnvironment.h"

namespace tagmoor::writers {

class Mp3Writer
{
public:
    explicit Mp3Writer(WriterEnvironment &env) : m_env(env) {}

    // Every non-empty pane field and the artwork; dates by the rule.
    void SaveChangedMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane);
    // As the save writer, the recorded date taken from dateText (also for the dates).
    void SetMp3MetadateItem(const IKImageItem &item, const QString &output, const AudioPane &pane,
                            const QString &dateText);
    // The entry's texts, no picture; dates by the entry's "Created Date".
    void ReloadMp3MetadateItem(const IKImageItem &item, const MetadataEntry &entry, const QString &output,
                               const AudioPane &pane);
    // No tag at all; the download-origin attributes removed from the copy.
    void RemoveMp3metadataItem(const IKImageItem &item, const QString &output, const AudioPane &pane);

private:
    // Copy, retag, date rule, then reveal; true when the output was written.
    bool write(const IKImageItem &item, const QString &output, const QList<Id3Frame> &frames,
               const QString &createdText, const QString &oldCreated, bool removeOrigin);

    WriterEnvironment &m_env;
};

// Removes the download-origin attributes ("user.xdg.origin.url",
// "user.xdg.referrer.url") from the file; a failure is logged
// ("Error removing attribute ...") and changes nothing else.
void removeWhereFromMetadata(const QString &path);

} // namespace tagmoor::writers
