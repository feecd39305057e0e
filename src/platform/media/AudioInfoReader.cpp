/*
 * Collects the tags, artwork, ID3 size and duration of one audio file into an AudioInfo.
 * readAudioInfo() picks a branch by the chunk form type or the first four bytes, and the helpers
 * append to the same entry list, where duplicates are allowed. The order of the calls is therefore
 * the precedence: native text chunks go in before ID3 frames so that the frames win when the list
 * becomes a map. Native chunks are read through the byte source, while TagLib opens the same path
 * a second time for its tags and audio properties.
 */
#include "platform/media/AudioInfoReader.h"

#include "platform/Log.h"
#include "platform/NativePath.h"
#include "platform/media/CafFile.h"
#include "platform/media/ChunkFile.h"
#include "platform/media/FileByteSource.h"
#include "platform/media/Id3Items.h"
#include "platform/media/RawTextTags.h"
#include "platform/media/ShownPicture.h"
#include "platform/media/TextDecoding.h"
#include "platform/media/VorbisInfoKeys.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <taglib/tfilestream.h>
#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace tagmoor::media {

namespace {
using Entries = QList<QPair<QString, QString>>;

// The returned name may only borrow the buffer's bytes, so they are kept per thread. Use it before
// the next call on the same thread, which overwrites them.
TagLib::FileName fileName(const QString &path)
{
    static thread_local QByteArray native;
    native = encodePath(path);
    return native.constData();
}

// Adds up to two entries: the trimmed date as it stands, and the year if yearOfDate() finds one. A
// blank value adds nothing.
void addDate(Entries &e, const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return;
    e.append({QStringLiteral("recorded date"), v});
    if (const QString year = yearOfDate(v); !year.isEmpty())
        e.append({QStringLiteral("year"), year});
}

// Vorbis comments (or "Name=value" notes) → dictionary entries. DATE is the
// recorded date and YEAR the year; without a YEAR field DATE gives the year too.
void addVorbisFields(Entries &e, const QList<QPair<QString, QString>> &fields)
{
    // A first pass looks for a year field, because it may come after the date in the list.
    bool hasYear = false;
    for (const auto &[name, value] : fields)
        hasYear = hasYear || infoKeyForVorbisName(name) == QLatin1String("year");
    for (const auto &[name, value] : fields) {
        const QString key = infoKeyForVorbisName(name);
        // Dates are trimmed before the empty check, so a blank one is dropped; other values keep
        // their spaces.
        const QString v = key == QLatin1String("recorded date") || key == QLatin1String("year") ? value.trimmed() : value;
        if (key.isEmpty() || v.isEmpty())
            continue;
        // With DATE=2004-05-01 and YEAR=1999, the date is appended alone, so that a year derived
        // from it can't compete with 1999. Without YEAR, addDate() supplies both.
        if (key == QLatin1String("recorded date") && !hasYear)
            addDate(e, v);
        else
            e.append({key, v});
    }
}

// path: the file holding the tag, whose UTF-8 texts TagLib dropped are read from its bytes.
void addId3(Entries &e, const TagLib::ID3v2::Tag &tag, const QString &path, QByteArray *artwork)
{
    MetadataItemList items = id3v2Items(tag);
    // Must run before the loop, which skips frames whose text is empty.
    mendId3Texts(items, path);
    // Both lists grow together, so the index shownPicture() picks from the types also fits the
    // picture bytes.
    QList<QByteArray> pictures;
    QList<int> pictureTypes;
    for (const MetadataItem &it : items) {
        if (it.key == QLatin1String("APIC")) {
            pictures << it.dataValue();
            pictureTypes << pictureTypeOf(it);
            continue;
        }
        // No year is derived here; TYER supplies it through the key table.
        if (it.key == QLatin1String("TRDA")) {
            e.append({QStringLiteral("recorded date"), it.stringValue()});
            continue;
        }
        const QString key = infoKeyForId3Frame(it.key);
        if (!key.isEmpty() && !it.stringValue().isEmpty())
            e.append({key, it.stringValue()});
    }
    // The caller's artwork is left alone when no picture is chosen, and a null pointer means it
    // isn't wanted.
    if (const qsizetype shown = shownPicture(pictureTypes); artwork && shown >= 0)
        *artwork = pictures[shown];
}

// AIFF text chunks are Mac text: bytes that are not UTF-8 are read as Mac
// Roman, as other readers show them (their bytes stay in a saved copy).
QString latin1Text(const QByteArray &b)
{
    // NUL is dealt with before trimming, as trimmed() removes white space only and would stop at a
    // NUL on the end.
    return text::chopNul(text::utf8OrMacRoman(b)).trimmed();
}

void readAiffChunks(const ByteSource &source, const ChunkList &list, Entries &e)
{
    for (const Chunk &c : list.chunks) {
        // Checked before anything is loaded, so sound data or a damaged size above 1 MiB costs no
        // memory.
        if (c.dataSize > 1024 * 1024)
            continue;
        static const QHash<QByteArray, QString> textChunks = {
            {"NAME", "title"}, {"AUTH", "artist"}, {"(c) ", "copyright"}, {"ANNO", "comments"}};
        if (const auto it = textChunks.constFind(c.id); it != textChunks.constEnd()) {
            const QString v = latin1Text(source.bytesAt(c.dataOffset, c.dataSize));
            if (!v.isEmpty())
                e.append({*it, v});
        } else if (c.id == "COMT") {
            // A two-byte count, then the comments: eight bytes each, the last two giving the text
            // length, followed by the text.
            const QByteArray d = source.bytesAt(c.dataOffset, c.dataSize);
            const int count = text::be16(d, 0);
            qsizetype at = 2;
            // The count comes from the file, so the loop also stops when no whole comment header
            // is left. mid() shortens a text that runs past the end.
            for (int i = 0; i < count && at + 8 <= d.size(); ++i) {
                const int len = text::be16(d, at + 6);
                const QString v = latin1Text(d.mid(at + 8, len));
                if (!v.isEmpty())
                    e.append({QStringLiteral("comments"), v});
                // Odd texts are padded to an even length: with length 5 the step is 8 + 5 + 1 =
                // 14, from offset 2 to 16.
                at += 8 + len + (len & 1);
            }
        }
    }
}

void readRiffInfo(const ByteSource &source, const ChunkList &list, Entries &e)
{
    // Some ids share a key, such as IPRT and ITRK; the one later in the file wins in the
    // dictionary.
    static const QHash<QByteArray, QString> fields = {
        {"INAM", "title"}, {"IART", "artist"}, {"IPRD", "album"}, {"ICMT", "comments"},
        {"ICOP", "copyright"}, {"IGNR", "genre"}, {"IPRT", "track number"}, {"ITRK", "track number"},
        {"IMUS", "composer"}, {"ICMS", "composer"}, {"IWRI", "lyricist"}, {"ISFT", "encoding application"},
        {"ISBJ", "subtitle"},
    };
    for (const Chunk &c : list.chunks) {
        // LIST chunks also carry other kinds of data, so the four-byte list type must be INFO.
        if (c.id != "LIST" || source.bytesAt(c.dataOffset, 4) != "INFO")
            continue;
        for (const Chunk &f : readListChunks(source, c)) {
            if (f.dataSize > 1024 * 1024)
                continue;
            // INFO texts as UTF-8, bytes that are not shown as replacement characters.
            const QString v = text::utf8(source.bytesAt(f.dataOffset, f.dataSize)).trimmed();
            if (v.isEmpty())
                continue;
            // The creation date goes through addDate() so that it can give the year as well.
            if (f.id == "ICRD")
                addDate(e, v);
            else if (const auto it = fields.constFind(f.id); it != fields.constEnd())
                e.append({*it, v});
        }
    }
}

// Gives the data size from the first matching chunk's header, without looking at the tag inside.
// Both spellings of the id occur.
std::optional<qint64> id3ChunkSize(const ChunkList &list)
{
    for (const Chunk &c : list.chunks)
        if (c.id == "ID3 " || c.id == "id3 ")
            return c.dataSize;
    return std::nullopt;
}

// CAF information keys as libavformat writes them, under the dictionary's names.
QString cafKey(const QString &key)
{
    static const QHash<QString, QString> keys = {
        {"track", "track number"}, {"comment", "comments"}, {"date", "recorded date"}, {"encoder", "encoding application"}};
    // Lookup ignores case, but a key not in the table passes through with its own spelling.
    return keys.value(key.toLower(), key);
}

void readCafInfo(const ByteSource &source, Entries &e, AudioInfo &info)
{
    const CafFacts caf = readCaf(source);
    for (const auto &[key, value] : caf.info) {
        const QString k = cafKey(key);
        if (k == QLatin1String("recorded date"))
            addDate(e, value);
        else
            e.append({k, value});
    }
    // Packets come first: 431 packets of 1024 frames at 44100 Hz give about 10.01 s. Uncompressed
    // audio without usable packet facts goes by bytes instead: 176400 bytes of 16-bit stereo at
    // 44100 Hz give 1 s. The checks on each factor prevent a division by zero.
    if (caf.format && caf.format->sampleRate > 0 && caf.packetCount > 0 && caf.format->framesPerPacket > 0)
        info.durationSeconds = double(caf.packetCount) * caf.format->framesPerPacket / caf.format->sampleRate;
    else if (caf.format && caf.format->mediaSubType == QLatin1String("lpcm") && caf.audioDataSize > 0
             && caf.format->sampleRate > 0 && caf.format->channelsPerFrame > 0 && caf.format->bitsPerChannel > 0)
        info.durationSeconds = double(caf.audioDataSize)
                               / (caf.format->sampleRate * caf.format->channelsPerFrame * caf.format->bitsPerChannel / 8.0);
}

void readAu(const ByteSource &source, Entries &e, AudioInfo &info)
{
    // The fixed header is 24 bytes of big-endian numbers; a note, if there is one, fills the space
    // from there to the audio data.
    const QByteArray head = source.bytesAt(0, 24);
    const quint32 dataOffset = text::be32(head, 4);
    const quint32 dataSize = text::be32(head, 8);
    const quint32 rate = text::be32(head, 16);
    const quint32 channels = text::be32(head, 20);
    const quint32 encoding = text::be32(head, 12);
    // The upper bound keeps a damaged offset from loading a large part of the file as text.
    if (dataOffset > 24 && dataOffset <= 64 * 1024) {
        // Either free text or "key=value" lines (libavformat writes "Title=...").
        const QString note = latin1Text(source.bytesAt(24, dataOffset - 24));
        const QStringList lines = note.split(QRegularExpression(QStringLiteral("[\\n;\\x00]")), Qt::SkipEmptyParts);
        // Every line must hold '=' for the note to count as fields. "Title=Dawn" does, but one
        // plain line among the pairs turns the whole note into a single comment.
        bool pairs = !lines.isEmpty();
        for (const QString &l : lines)
            pairs = pairs && l.contains(QLatin1Char('='));
        if (pairs) {
            // Only the first '=' separates, so "Comment=a=b" gives the value "a=b".
            QList<QPair<QString, QString>> fields;
            for (const QString &l : lines)
                fields.append({l.section(QLatin1Char('='), 0, 0).trimmed(), l.section(QLatin1Char('='), 1).trimmed()});
            addVorbisFields(e, fields);
        } else if (!note.isEmpty()) {
            e.append({QStringLiteral("comments"), note});
        }
    }
    static const QHash<quint32, int> bytesPerSample = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 8}, {27, 1}};
    // An encoding missing from the table gives no duration, since its bytes per sample are unknown
    // and value() would return 0 as the divisor.
    if (rate && channels && bytesPerSample.contains(encoding)) {
        // All ones means the size was not stored, so the rest of the file after the header and
        // note counts as audio. At 44100 Hz, two channels and encoding 3, 176400 bytes make 1 s.
        const qint64 size = dataSize == 0xFFFFFFFFu ? source.size() - dataOffset : qint64(dataSize);
        info.durationSeconds = double(size) / (double(rate) * channels * bytesPerSample.value(encoding));
    }
}

std::optional<qint64> mp3Id3Size(const ByteSource &source)
{
    const QByteArray h = source.bytesAt(0, 10);
    if (h.size() < 10 || !h.startsWith("ID3"))
        return std::nullopt;
    // Each size byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257.
    const qint64 size = (qint64(h[6] & 0x7F) << 21) | (qint64(h[7] & 0x7F) << 14) | (qint64(h[8] & 0x7F) << 7)
                        | qint64(h[9] & 0x7F);
    // The stored size leaves out the ten-byte header and the optional ten-byte footer, so 257 is
    // reported as 267, or 277 with a footer. The FLAC check relies on this total to find the first
    // byte after the tag.
    return 10 + size + ((h[5] & 0x10) ? 10 : 0);
}
} // namespace

// A frame not listed gives an empty string, which makes addId3() skip it.
QString infoKeyForId3Frame(const QString &frame)
{
    static const QHash<QString, QString> keys = {
        {"TIT2", "title"}, {"TPE1", "artist"}, {"TALB", "album"}, {"TRCK", "track number"},
        {"TYER", "year"}, {"TCOP", "copyright"}, {"TCOM", "composer"}, {"COMM", "comments"},
        {"TEXT", "lyricist"}, {"TIT3", "subtitle"}, {"TCON", "genre"}, {"TRDA", "recorded date"},
        {"TSSE", "encoding application"}, {"TENC", "encoding application"}, {"TBPM", "tempo"},
        {"TKEY", "key signature"}, {"TIME", "time signature"}, {"TPE2", "album artist"}, {"TPUB", "publisher"},
        {"TPOS", "disc"}, {"USLT", "lyrics"},
    };
    return keys.value(frame);
}

AudioInfo readAudioInfo(const QString &path)
{
    AudioInfo info;
    // A file that can't be opened comes back with recognised false, which AudioFile::open() turns
    // into null.
    const std::unique_ptr<FileByteSource> source = FileByteSource::open(path);
    if (!source)
        return info;
    const QByteArray magic = source->bytesAt(0, 4);
    Entries &e = info.entries;
    try {
        const ChunkList chunks = readChunks(*source);
        if (chunks.formType == "AIFF" || chunks.formType == "AIFC") {
            info.recognised = true;
            readAiffChunks(*source, chunks, e);
            info.id3TagSize = id3ChunkSize(chunks);
            // The stream is declared before the TagLib file that uses it, so it is destroyed after
            // it. Keep this order in each branch.
            TagLib::FileStream stream(fileName(path), true); // sources are only read
            TagLib::RIFF::AIFF::File f(&stream, true, TagLib::AudioProperties::Fast);
            if (f.isValid() && f.hasID3v2Tag())
                addId3(e, *f.tag(), path, &info.artwork);
            if (f.isValid() && f.audioProperties())
                info.durationSeconds = f.audioProperties()->lengthInMilliseconds() / 1000.0;
        } else if (chunks.formType == "WAVE") {
            info.recognised = true;
            readRiffInfo(*source, chunks, e);
            info.id3TagSize = id3ChunkSize(chunks);
            TagLib::FileStream stream(fileName(path), true);
            TagLib::RIFF::WAV::File f(&stream, true, TagLib::AudioProperties::Fast);
            if (f.isValid() && f.hasID3v2Tag())
                addId3(e, *f.ID3v2Tag(), path, &info.artwork);
            if (f.isValid() && f.audioProperties())
                info.durationSeconds = f.audioProperties()->lengthInMilliseconds() / 1000.0;
        } else if (magic == "fLaC" || (magic.startsWith("ID3") && source->bytesAt(mp3Id3Size(*source).value_or(0), 4) == "fLaC")) {
            // FLAC data may sit behind an ID3v2 tag. The condition looks at the four bytes
            // following the tag, which keeps such a file out of the MPEG branch.
            TagLib::FileStream stream(fileName(path), true);
            TagLib::FLAC::File f(&stream, TagLib::ID3v2::FrameFactory::instance(), true, TagLib::AudioProperties::Fast);
            if (f.isValid()) {
                info.recognised = true;
                if (f.hasXiphComment()) {
                    // TagLib drops values that are not UTF-8: those fields come from the file's bytes.
                    const RawTextTags raw = readRawTextTags(path);
                    // A name with any invalid value is taken wholly from the raw bytes and left
                    // out of TagLib's fields, so it is not added twice. Names are compared in
                    // upper case.
                    const QList<QByteArray> spoilt = raw.namesWithInvalidValues();
                    QList<QPair<QString, QString>> fields;
                    for (const auto &[key, values] : f.xiphComment()->fieldListMap())
                        if (!spoilt.contains(qstr(key).toUpper().toLatin1()))
                            fields.append({qstr(key), joinedValues(values)});
                    for (const QByteArray &name : spoilt)
                        fields.append({QString::fromLatin1(name), raw.shownValues(name)});
                    addVorbisFields(e, fields);
                }
                const TagLib::List<TagLib::FLAC::Picture *> pictures = f.pictureList();
                QList<int> pictureTypes;
                for (TagLib::FLAC::Picture *p : pictures)
                    pictureTypes << int(p->type());
                if (const qsizetype shown = shownPicture(pictureTypes); shown >= 0) {
                    const TagLib::ByteVector data = pictures[shown]->data();
                    // Copies the bytes, because TagLib's buffer does not outlive this block.
                    info.artwork = QByteArray(data.data(), int(data.size()));
                }
                if (f.hasID3v2Tag())
                    info.id3TagSize = mp3Id3Size(*source);
                if (f.audioProperties())
                    info.durationSeconds = f.audioProperties()->lengthInMilliseconds() / 1000.0;
            }
        } else if (magic == "caff") {
            info.recognised = true;
            readCafInfo(*source, e, info);
        } else if (magic == ".snd") {
            info.recognised = true;
            readAu(*source, e, info);
        } else {
            TagLib::FileStream stream(fileName(path), true);
            TagLib::MPEG::File m(&stream, TagLib::ID3v2::FrameFactory::instance(), true, TagLib::AudioProperties::Fast);
            // A sample rate is required as well, so a file in which TagLib finds no MPEG audio
            // stays unrecognised even if it carries a tag.
            if (m.isValid() && m.audioProperties() && m.audioProperties()->sampleRate() > 0) {
                info.recognised = true;
                info.id3TagSize = mp3Id3Size(*source);
                if (m.hasID3v2Tag())
                    addId3(e, *m.ID3v2Tag(), path, &info.artwork);
                info.durationSeconds = m.audioProperties()->lengthInMilliseconds() / 1000.0;
            }
        }
    } catch (const std::exception &ex) {
        // Whatever was gathered before the exception is still returned. If recognised was already
        // set, the file opens with partial information.
        qCWarning(lcAudio) << "reading" << path << "failed:" << ex.what();
    }
    return info;
}

} // namespace tagmoor::media
