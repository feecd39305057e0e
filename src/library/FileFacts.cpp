/*
 * Moves what the file system and the metadata index know about a file into its record, turning
 * numbers and dates into display text on the way. The apply functions write a field only when its
 * source has a value, so an unknown value leaves what the record held, and a later source
 * overwrites an earlier one.
 */
#include "library/FileFacts.h"

#include "model/DateText.h"
#include "model/ValueFormat.h"
#include "platform/NativeFile.h"

#include <cmath>
#include <limits>

namespace tagmoor::library {

FileSystemFacts readFileSystemFacts(const QString &path, const MediaSources &sources)
{
    FileSystemFacts facts;
    const PathStatus status = pathStatus(path);
    // The empty result has no size and an invalid date, and applyFileSystemFacts takes both as
    // "leave the record alone".
    if (!status.exists)
        return facts;
    facts.size = status.size;
    if (sources.creationDate)
        facts.created = sources.creationDate(path).value_or(QDateTime());
    return facts;
}

void applyFileSystemFacts(const FileSystemFacts &facts, IKImageItem &record)
{
    // The test is for presence, so an empty file still gets its size text. A negative size is
    // raised to 0 first, since -1 cast to uint64_t would become 18446744073709551615.
    if (facts.size)
        record.setFileSize(size_to_unit(uint64_t(std::max<qint64>(*facts.size, 0))));
    if (facts.created.isValid()) {
        record.setFileCreateDate(facts.created);
        record.setFileCreateDateStr(formatDateText(facts.created));
    }
}

void setDuration(IKImageItem &record, double seconds)
{
    record.setFileduration(seconds);
    // Cut towards zero; values outside int (or not numbers) give no sensible text.
    int whole = 0;
    // Converting a double outside int's range is undefined behaviour, so NaN, infinities and huge
    // values keep 0 for the text: 215.9 gives 215, 1e12 gives 0. The number stored above stays
    // uncut.
    if (std::isfinite(seconds) && std::fabs(seconds) < double(std::numeric_limits<int>::max()))
        whole = int(seconds);
    record.setFileduratStr(getMediaDuration(whole));
}

void applyIndexFacts(const media::MetadataIndexItem &item, IndexUse use, IKImageItem &record)
{
    if (item.durationSeconds)
        setDuration(record, *item.durationSeconds);
    if (item.kind)
        record.setFileType(*item.kind);
    if (item.audioBitRate) {
        const QString text = bpsText(indexNumberText(double(*item.audioBitRate)));
        record.setFileBitRate(text);
        if (use == IndexUse::SingleVideo)
            record.setAudioDataRateStr(text);
    }
    if (item.audioSampleRate)
        record.setFileSampleRate(hzText(indexNumberText(double(*item.audioSampleRate))));
    if (item.audioChannelCount)
        record.setFileChannels(QString::number(*item.audioChannelCount));
    if (use == IndexUse::Audio)
        return;
    if (item.pixelHeight)
        record.setFilepixHeigh(*item.pixelHeight);
    if (item.pixelWidth)
        record.setFilePixWidth(*item.pixelWidth);
}

void applyIndexFallback(const media::MetadataIndexItem &item, IKImageItem &record)
{
    if (item.durationSeconds)
        record.setFileduration(*item.durationSeconds);
    if (item.displayName)
        record.setFileName(*item.displayName);
    if (item.fsSize)
        record.setFileSize(size_to_unit(uint64_t(std::max<qint64>(*item.fsSize, 0))));
    if (item.album)
        record.setFileAblumName(*item.album);
    if (item.recordingYear)
        record.setFileReleasedYear(QString::number(*item.recordingYear));
    if (item.contentCreationDate)
        record.setFileCreateDate(*item.contentCreationDate);
}

} // namespace tagmoor::library
