/*
 * Builds the complete ID3v2 tag in memory first, then writes it and the source's audio span to a
 * temporary output, which takes the final name only at the end. The order matters: a source that
 * cannot be read or a tag that cannot be rendered ends the call before any output is created, and
 * the caller's check sees the finished copy before the commit.
 */
#include "platform/export/Mp3TagWriter.h"

#include "platform/NativePath.h"
#include "platform/SourceFile.h"
#include "platform/export/FileCopy.h"
#include "platform/export/Id3AudioSpan.h"
#include "platform/export/Id3Frames.h"
#include "platform/export/Id3Mend.h"
#include "platform/export/TemporaryOutput.h"

#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagmoor::media {

namespace {

// The source frames a request keeps.
QByteArray carriedFrames(const Id3SourceFrames &source, const Mp3TagRequest &request)
{
    // Frames with an empty text count as well, which is how a request removes a source frame
    // without adding a new one.
    QSet<QByteArray> replaced;
    for (const auto &[frame, text] : request.frames)
        replaced.insert(id3FrameId(frame));
    QByteArray out;
    for (const Id3RawFrame &f : source.frames) {
        bool drop = replaced.contains(f.id);
        // These frames may occur several times, told apart by description. A new COMM drops the
        // source's COMM without description but keeps one described as "notes".
        if (f.id == "COMM" || f.id == "USLT")
            drop = drop && f.description().isEmpty();
        // Overrides the ID test: only a new picture displaces a source picture, and only one of
        // type 3, the front cover.
        if (f.id == "APIC")
            drop = !request.picture.isEmpty() && f.pictureType() == 3;
        if (!drop)
            out += f.bytes;
    }
    return out;
}

// Reads errno, so it is only meaningful before another call changes it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Mp3TagResult writeMp3Copy(const QString &source, const QString &output, const Mp3TagRequest &request, bool replace,
                          const Mp3CopyCheck &check)
{
    if (const QString problem = sourceFileProblem(source); !problem.isEmpty())
        return {false, QStringLiteral("%1 cannot be read as a source: %2").arg(source, problem), {}};
    Id3SourceFrames sourceFrames;
    if (request.carryOver) {
        sourceFrames = id3v23FramesOf(source);
        if (!sourceFrames.error.isEmpty())
            return {false, QStringLiteral("%1 was not copied: %2.").arg(source, sourceFrames.error), {}};
    }
    Id3TagBuilder builder;
    // With carry-over an empty text adds nothing, as carriedFrames has its source frame dropped;
    // without it the empty text goes to the builder.
    for (const auto &[frame, text] : request.frames)
        if (!request.carryOver || !text.isEmpty())
            builder.addTextFrame(frame, text);
    if (!request.picture.isEmpty())
        builder.addPictureFrame(request.picture);
    QByteArray rendered;
    if (!builder.render(&rendered))
        return {false, QStringLiteral("The ID3v2 tag could not be written."), {}};
    const QByteArray tag = mendedId3Tag(rendered, carriedFrames(sourceFrames, request));

    const int in = ::open(encodePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return {false, QStringLiteral("The file %1 could not be opened: %2").arg(source, errnoText()), {}};
    // Checks the opened descriptor rather than the path, so type and size belong to the very file
    // being copied.
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return {false, QStringLiteral("%1 is not a file.").arg(source), {}};
    }
    const Id3AudioSpan audio = id3AudioSpan(in, quint64(st.st_size));
    TemporaryOutput temp(output);
    if (!temp.isValid()) {
        ::close(in);
        return {false, temp.error(), {}};
    }
    FileCopier copier(in, temp.fd());
    // The tag has to come first in the file; if writing it fails, the audio is not attempted.
    const bool written = copier.write(tag) && copier.copyRange(audio.start, audio.length);
    ::close(in);
    if (!written)
        return {false, QStringLiteral("Copying %1 failed: %2").arg(source, copier.error()), {}};
    // Runs on the temporary path before commit, so a refusal leaves an existing output untouched.
    if (const QString refused = check ? check(temp.path()) : QString(); !refused.isEmpty())
        return {false, refused, {}};
    if (!temp.commit(replace))
        return {false, temp.error(), {}};
    return {true, {}, sourceFrames.dropped};
}

} // namespace tagmoor::media
