/*
 * Holds the fixed facts about each output type as switch tables and recognises the type of
 * existing files from their first bytes. Writing goes from type to identifier, brands and muxer;
 * reading goes from a file's first box to its major brand and on to a type. OutputFileType::None
 * stands for "not recognised", and most lookups answer it with an empty or negative result. A new
 * type needs a case in each switch, and also an entry in the list that the identifier lookup
 * walks.
 */
#include "platform/export/OutputFormat.h"

#include "platform/NativeFile.h"

#include <QFile>

#include <QSet>

namespace tagmoor::media {

// Empty for None, so callers can tell that there is no identifier.
QString outputFileTypeIdentifier(OutputFileType type)
{
    switch (type) {
    case OutputFileType::QuickTimeMovie: return QStringLiteral("com.apple.quicktime-movie");
    case OutputFileType::MPEG4: return QStringLiteral("public.mpeg-4");
    case OutputFileType::AppleM4V: return QStringLiteral("com.apple.m4v-video");
    case OutputFileType::AppleM4A: return QStringLiteral("com.apple.m4a-audio");
    case OutputFileType::CoreAudioFormat: return QStringLiteral("com.apple.coreaudio-format");
    case OutputFileType::None: break;
    }
    return {};
}

// Inverts outputFileTypeIdentifier by trying each type, so the strings live in one place. The
// match is exact and case-sensitive; an unknown or empty identifier gives None.
OutputFileType outputFileTypeFromIdentifier(const QString &identifier)
{
    for (OutputFileType t : {OutputFileType::QuickTimeMovie, OutputFileType::MPEG4, OutputFileType::AppleM4V,
                             OutputFileType::AppleM4A, OutputFileType::CoreAudioFormat})
        if (outputFileTypeIdentifier(t) == identifier)
            return t;
    return OutputFileType::None;
}

QString outputFileTypeName(OutputFileType type)
{
    switch (type) {
    case OutputFileType::QuickTimeMovie: return QStringLiteral("QuickTime movie");
    case OutputFileType::MPEG4: return QStringLiteral("MPEG-4");
    case OutputFileType::AppleM4V: return QStringLiteral("Apple M4V");
    case OutputFileType::AppleM4A: return QStringLiteral("Apple M4A");
    case OutputFileType::CoreAudioFormat: return QStringLiteral("Core Audio format");
    case OutputFileType::None: break;
    }
    return QStringLiteral("unknown type");
}

// The article follows the sound of the name: "an MPEG-4" but "a QuickTime movie".
QString outputFileTypeWithArticle(OutputFileType type)
{
    const bool an = type == OutputFileType::MPEG4 || type == OutputFileType::AppleM4V || type == OutputFileType::AppleM4A;
    return (an ? QStringLiteral("an ") : QStringLiteral("a ")) + outputFileTypeName(type);
}

// QuickTime counts here too, since it shares the box structure; Core Audio format does not.
bool isIsoMediaType(OutputFileType type)
{
    return type == OutputFileType::QuickTimeMovie || type == OutputFileType::MPEG4
        || type == OutputFileType::AppleM4V || type == OutputFileType::AppleM4A;
}

bool isAudioOnly(OutputFileType type)
{
    return type == OutputFileType::AppleM4A || type == OutputFileType::CoreAudioFormat;
}

// Brands are exactly four bytes, so the trailing spaces in "qt  " and "M4V " are part of the
// value. The major brand is repeated in its own compatible list.
FileTypeBrands brandsFor(OutputFileType type)
{
    switch (type) {
    case OutputFileType::QuickTimeMovie: return {"qt  ", 0, {"qt  "}};
    case OutputFileType::MPEG4: return {"mp42", 1, {"isom", "mp41", "mp42"}};
    case OutputFileType::AppleM4V: return {"M4V ", 1, {"M4V ", "M4A ", "mp42", "isom"}};
    case OutputFileType::AppleM4A: return {"M4A ", 0, {"M4A ", "mp42", "isom"}};
    case OutputFileType::CoreAudioFormat:
    case OutputFileType::None: break;
    }
    return {};
}

// M4V is matched by prefix, so "M4VH" counts as Apple M4V, while the audio brands must match with
// their trailing space. Other brands such as "isom" fall through to MPEG-4.
OutputFileType fileTypeOfBrand(const QByteArray &major)
{
    if (major.isEmpty() || major == "qt  ")
        return OutputFileType::QuickTimeMovie;
    if (major.startsWith("M4V"))
        return OutputFileType::AppleM4V;
    if (major == "M4A " || major == "M4B " || major == "M4P ")
        return OutputFileType::AppleM4A;
    return OutputFileType::MPEG4;
}

OutputFileType isoFileTypeOf(const QString &path)
{
    QFile file;
    if (!openFile(file, path, QIODevice::ReadOnly))
        return OutputFileType::None;
    // Twelve bytes cover the box size (0 to 3), the box type (4 to 7) and, for ftyp, the major
    // brand (8 to 11). Shorter files give None.
    const QByteArray head = file.read(12);
    if (head.size() < 12)
        return OutputFileType::None;
    const QByteArray type = head.mid(4, 4);
    if (type == "ftyp")
        return fileTypeOfBrand(head.mid(8, 4));
    // Older QuickTime files have no ftyp and begin directly with one of these boxes.
    static const QList<QByteArray> quickTimeBoxes = {"moov", "mdat", "wide", "free", "skip", "pnot"};
    return quickTimeBoxes.contains(type) ? OutputFileType::QuickTimeMovie : OutputFileType::None;
}

// The strings are literals, so the pointer stays valid and must not be freed. None falls back to
// "mov".
const char *muxerFor(OutputFileType type)
{
    switch (type) {
    case OutputFileType::QuickTimeMovie: return "mov";
    case OutputFileType::MPEG4:
    case OutputFileType::AppleM4V: return "mp4";
    case OutputFileType::AppleM4A: return "ipod";
    case OutputFileType::CoreAudioFormat: return "caf";
    case OutputFileType::None: break;
    }
    return "mov";
}

// Names are compared exactly and isVideo chooses the list: "vp9" as video is accepted for MPEG-4
// but refused for M4V.
bool canHoldCodec(OutputFileType type, const QString &codec, bool isVideo)
{
    // What the muxers and common players accept for each type (checked with ffprobe and exiftool).
    static const QSet<QString> mp4Video{"h264", "hevc", "mpeg4", "av1", "vp9", "mjpeg", "mpeg2video"};
    static const QSet<QString> mp4Audio{"aac", "alac", "mp3", "ac3", "eac3", "opus", "mp2"};
    static const QSet<QString> m4vVideo{"h264", "hevc", "mpeg4"};
    static const QSet<QString> m4vAudio{"aac", "alac", "ac3", "eac3", "mp3"};
    static const QSet<QString> m4aAudio{"aac", "alac"};
    switch (type) {
    // No restriction for QuickTime, whatever the codec name.
    case OutputFileType::QuickTimeMovie:
        return true;
    case OutputFileType::MPEG4:
        return isVideo ? mp4Video.contains(codec) : mp4Audio.contains(codec);
    case OutputFileType::AppleM4V:
        return isVideo ? m4vVideo.contains(codec) : m4vAudio.contains(codec);
    // The audio-only types refuse every video stream before looking at the codec.
    case OutputFileType::AppleM4A:
        return !isVideo && m4aAudio.contains(codec);
    case OutputFileType::CoreAudioFormat:
        // Works as an exclusion list, unlike the cases above: an audio codec not named here is
        // accepted.
        return !isVideo && codec != QLatin1String("vorbis") && codec != QLatin1String("wmav2");
    case OutputFileType::None:
        break;
    }
    return false;
}

} // namespace tagmoor::media
