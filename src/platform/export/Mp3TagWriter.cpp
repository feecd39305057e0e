/*
 * Builds the tagged copy in a temporary file, so a failure at any step returns before the output
 * path is touched. The source's frames are read first, then id3lib writes the new tag, and
 * carriedFrames selects the raw source frames that mendId3Utf16 receives for the finished tag. The
 * commit comes last.
 */
#include "platform/export/Mp3TagWriter.h"

#include "platform/export/FileOperations.h"
#include "platform/export/Id3Frames.h"
#include "platform/export/Id3Mend.h"

#include <QSet>
#include "platform/export/TemporaryOutput.h"

namespace tagmoor::media {

namespace {

// The source frames a request keeps.
QByteArray carriedFrames(const Id3SourceFrames &source, const Mp3TagRequest &request)
{
    QSet<QByteArray> replaced;
    // Frames with empty text count too, which is how a request removes a source frame without
    // adding one.
    for (const auto &[frame, text] : request.frames)
        replaced.insert(id3FrameId(frame));
    QByteArray out;
    for (const Id3RawFrame &f : source.frames) {
        bool drop = replaced.contains(f.id);
        // These IDs may occur several times, so a source comment or lyric with a description
        // survives a replacement.
        if (f.id == "COMM" || f.id == "USLT")
            drop = drop && f.description().isEmpty();
        // Picture type 3 is the front cover; other pictures stay, and without a new picture the
        // cover stays too.
        if (f.id == "APIC")
            drop = !request.picture.isEmpty() && f.pictureType() == 3;
        if (!drop)
            out += f.bytes;
    }
    return out;
}

} // namespace

Mp3TagResult writeMp3Copy(const QString &source, const QString &output, const Mp3TagRequest &request, bool replace)
{
    Id3SourceFrames sourceFrames;
    if (request.carryOver)
        sourceFrames = id3v23FramesOf(source);
    TemporaryOutput temp(output);
    if (!temp.isValid())
        return {false, temp.error(), {}};
    const FileResult copied = copyFile(source, temp.path(), true);
    if (!copied.ok)
        return {false, copied.error, {}};
    {
        // The enclosing block destroys the tag object before mendId3Utf16 works on the same path.
        Id3TagFile tag(temp.path());
        if (!tag.isLinked())
            return {false, QStringLiteral("The copy could not be opened for tagging."), {}};
        tag.strip();
        tag.clear();
        for (const auto &[frame, text] : request.frames)
            if (!request.carryOver || !text.isEmpty())
                tag.addTextFrame(frame, text);
        if (!request.picture.isEmpty())
            tag.addPictureFrame(request.picture);
        tag.setPadding(false);
        tag.setUnsync(false);
        if (!tag.updateAsId3v2())
            return {false, QStringLiteral("The ID3v2 tag could not be written."), {}};
    }
    QString error;
    if (!mendId3Utf16(temp.path(), &error, carriedFrames(sourceFrames, request)))
        return {false, error, {}};
    if (!temp.commit(replace))
        return {false, temp.error(), {}};
    return {true, {}, sourceFrames.dropped};
}

} // namespace tagmoor::media
