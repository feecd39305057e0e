/*
 * Turns a list of frames named by four-letter ids into one request for the media layer, which
 * writes the tagged copy. Text frames are translated through a fixed table, the picture travels
 * apart from them, and the layer's result supplies both the return value and the error text.
 */
#include "writers/Id3TagWriter.h"

#include "platform/Log.h"
#include "platform/export/Mp3TagWriter.h"

#include <optional>

namespace tagmoor::writers {

namespace {

std::optional<media::Id3Frame> frameOf(const QByteArray &id)
{
    using F = media::Id3Frame;
    static const QList<QPair<QByteArray, F>> table = {
        {"TIT2", F::Title},     {"TIT3", F::Subtitle},  {"TPE1", F::Artist},    {"TALB", F::Album},
        {"TRCK", F::TrackNumber}, {"TCOM", F::Composer}, {"TRDA", F::RecordingDates}, {"TYER", F::Year},
        {"TCOP", F::Copyright}, {"TPUB", F::Publisher}, {"TPE2", F::Band},      {"COMM", F::Comment},
        {"TEXT", F::Lyricist},  {"TCON", F::Genre},     {"TPOS", F::PartOfSet}, {"USLT", F::Lyrics},
    };
    for (const auto &[name, frame] : table)
        if (name == id)
            return frame;
    return std::nullopt;
}

} // namespace

bool Id3libTagWriter::writeCopy(const QString &source, const QString &output, const QList<Id3Frame> &frames,
                                bool keepOtherFrames, const CopyCheck &check, QString *error)
{
    media::Mp3TagRequest request;
    request.carryOver = keepOtherFrames;
    for (const Id3Frame &f : frames) {
        // The request has one picture slot, so with two APIC frames in the list the last one wins.
        if (f.id == "APIC") {
            request.picture = f.picture;
            continue;
        }
        // An id outside the table is logged and left out; the copy is still written with the
        // remaining frames.
        if (const auto frame = frameOf(f.id))
            request.frames.append({*frame, f.text});
        else
            qCWarning(lcWriter) << "no ID3 frame" << f.id;
    }
    const media::Mp3TagResult result = media::writeMp3Copy(source, output, request, true, check);
    if (!result.droppedFrames.isEmpty())
        qCInfo(lcWriter) << "frames with no ID3v2.3 form left out of" << output << result.droppedFrames;
    // A caller that passes a null error still gets the result from the return value.
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

} // namespace tagmoor::writers
