/*
 * Turns one 'stsd' child box into a FormatDescription. describeEntry first swaps the type of a
 * protected entry for its original format, then the entry's handler type picks the visual or the
 * sound path. Both paths read fixed big-endian offsets counted from the start of the box payload
 * and refine the result from codec boxes among the children. For 'mp4a' the sound path hands the
 * 'esds' payload to mpeg4AudioSubType, which walks its nested descriptors. Nothing is remembered
 * between calls.
 */
#include "platform/media/Mp4SampleEntry.h"

#include "platform/media/BoxLayout.h"
#include "platform/media/ColorNames.h"
#include "platform/media/TextDecoding.h"

#include <QSet>
#include <cstring>

namespace tagmoor::media {

namespace {
using text::be16;
using text::be32;
using text::be64;

// A null box gives an empty array, so callers check only the payload size and need no separate
// test for a missing box.
QByteArray payloadOf(const ByteSource &source, const Box *box, qint64 max = 4096)
{
    return box ? source.bytesAt(box->payloadOffset(), box->payloadSize(), max) : QByteArray();
}

// Depth-first search below entry (sample entries nest 'esds' inside 'wave').
const Box *findBelow(const Box &at, const QByteArray &type, int depth = 0)
{
    for (const Box &c : at.children) {
        if (c.type == type)
            return &c;
        // Direct children are depth 0, so the search reaches four levels below the entry. A
        // child's whole subtree is tried before its next sibling, and the result points into the
        // caller's tree.
        if (depth < 3)
            if (const Box *b = findBelow(c, type, depth + 1))
                return b;
    }
    return nullptr;
}

// MPEG-4 descriptor length: up to four 7-bit groups.
bool descriptor(const QByteArray &p, qsizetype &at, int &tag, qsizetype &length)
{
    if (at >= p.size())
        return false;
    tag = uchar(p[at++]);
    length = 0;
    // A set top bit means another length byte follows. For example 81 00 gives (1 << 7) | 0 = 128,
    // and the padded form 80 80 80 22 gives 34. On return, at stands on the first content byte.
    for (int i = 0; i < 4; ++i) {
        if (at >= p.size())
            return false;
        const uchar b = uchar(p[at++]);
        length = (length << 7) | (b & 0x7F);
        if (!(b & 0x80))
            break;
    }
    // A length that runs past the payload is cut to the bytes left and still counts as success, so
    // a truncated descriptor can be read as far as it goes.
    return at + length <= p.size() || (length = p.size() - at, true);
}

// An empty result means the type is not PCM, which is how describeSound knows to try the
// compressed formats.
QString pcmSubType(const QByteArray &type)
{
    static const QSet<QByteArray> pcm = {"lpcm", "sowt", "twos", "in24", "in32", "fl32", "fl64", "raw ",
                                         "NONE", "ipcm", "fpcm"};
    return pcm.contains(type) ? QStringLiteral("lpcm") : QString();
}

void describeColor(const ByteSource &source, const Box &entry, FormatDescription &fd)
{
    for (const Box &c : entry.children) {
        if (c.type != "colr")
            continue;
        const QByteArray p = payloadOf(source, &c, 64);
        const QByteArray kind = p.left(4);
        // The three codes follow the four-character kind at offsets 4, 6 and 8, hence the minimum
        // of 10 bytes. Other kinds of 'colr' box are passed over, and the first one that fits ends
        // the search.
        if ((kind == "nclx" || kind == "nclc") && p.size() >= 10) {
            fd.colorPrimaries = colorPrimariesName(be16(p, 4));
            fd.transferFunction = transferFunctionName(be16(p, 6));
            fd.yCbCrMatrix = yCbCrMatrixName(be16(p, 8));
            return;
        }
    }
}

void describeVisual(const ByteSource &source, const Box &entry, FormatDescription &fd)
{
    describeColor(source, entry, fd);
    if (const Box *hvcC = entry.child("hvcC")) {
        const QByteArray p = payloadOf(source, hvcC, 32);
        if (p.size() >= 20)
            fd.bitsPerComponent = (uchar(p[19]) & 7) + 8;
    } else if (const Box *av1C = entry.child("av1C")) {
        const QByteArray p = payloadOf(source, av1C, 8);
        // Bit 0x40 marks high bit depth and 0x20 then picks 12 over 10: 0x60 gives 12, 0x40 gives
        // 10, and 0x00 gives 8.
        if (p.size() >= 3)
            fd.bitsPerComponent = (p[2] & 0x40) ? ((p[2] & 0x20) ? 12 : 10) : 8;
    } else if (const Box *vpcC = entry.child("vpcC")) {
        const QByteArray p = payloadOf(source, vpcC, 16);
        // The version and flags take bytes 0 to 3, profile and level bytes 4 and 5. The bit depth
        // is the upper half of byte 6, so 0xA2 gives 10.
        if (p.size() >= 7)
            fd.bitsPerComponent = uchar(p[6]) >> 4;
    } else if (entry.type == "avc1" || entry.type == "avc3") {
        // Eight bits stands unless a high profile's configuration is read through to its depth
        // fields. A missing 'avcC' or one cut short keeps it.
        fd.bitsPerComponent = 8;
        if (const Box *avcC = entry.child("avcC")) {
            const QByteArray p = payloadOf(source, avcC, 1024);
            // High profiles append chroma format and bit depths after the parameter sets.
            const int profile = p.size() > 1 ? uchar(p[1]) : 0;
            if (profile == 100 || profile == 110 || profile == 122 || profile == 244) {
                qsizetype at = 5;
                // The low five bits count the sequence parameter sets. Each set has a 16-bit
                // length before it, so both lists must be stepped over to find the fields behind
                // them. A bad length can carry at past the end, which the size checks catch.
                int sps = at < p.size() ? p[at++] & 0x1F : 0;
                for (int i = 0; i < sps && at + 2 <= p.size(); ++i)
                    at += 2 + be16(p, at);
                int pps = at < p.size() ? uchar(p[at++]) : 0;
                for (int i = 0; i < pps && at + 2 <= p.size(); ++i)
                    at += 2 + be16(p, at);
                // The three bytes are chroma format, luma depth and chroma depth. Depths are
                // stored minus 8, so a luma byte of 0xFA gives 2 + 8 = 10.
                if (at + 3 <= p.size())
                    fd.bitsPerComponent = (uchar(p[at + 1]) & 7) + 8;
            }
        }
    }
}

// Reads the common sound fields first, lets versions 1 and 2 add to or replace them, and then lets
// the codec type correct what the header cannot say. The later steps rely on the header values as
// fallbacks, so the order matters.
void describeSound(const ByteSource &source, const Box &entry, FormatDescription &fd)
{
    const QByteArray p = payloadOf(source, &entry, 64);
    const int version = be16(p, 8);
    fd.channelsPerFrame = be16(p, 16);
    fd.bitsPerChannel = be16(p, 18);
    // The rate is 16.16 fixed point: 0xBB800000 / 65536 = 48000.
    fd.sampleRate = double(be32(p, 24)) / 65536.0;
    if (version == 1) {
        fd.framesPerPacket = int(be32(p, 28));
    } else if (version == 2 && p.size() >= 64) {
        const quint64 bits = be64(p, 32);
        double rate;
        std::memcpy(&rate, &bits, 8);
        // The 64 bits are a big-endian double. The range test also fails for NaN, in which case
        // the 16.16 rate is kept.
        if (rate > 0 && rate < 1e7)
            fd.sampleRate = rate;
        fd.channelsPerFrame = int(be32(p, 40));
        fd.bitsPerChannel = int(be32(p, 48));
        fd.framesPerPacket = int(be32(p, 60));
    }

    const QByteArray &type = entry.type;
    // PCM has one frame per packet whatever the header says. Types that name their own sample
    // width override the header's; the others, such as 'sowt', keep it.
    if (const QString pcm = pcmSubType(type); !pcm.isEmpty()) {
        fd.mediaSubType = pcm;
        fd.framesPerPacket = 1;
        if (type == "in24")
            fd.bitsPerChannel = 24;
        else if (type == "in32" || type == "fl32")
            fd.bitsPerChannel = 32;
        else if (type == "fl64")
            fd.bitsPerChannel = 64;
        return;
    }
    if (type == "mp4a") {
        int frames = 0;
        // A missing 'esds' gives an empty payload and so an empty sub-type, which falls back to
        // "aac ". The channel count is overwritten in place when the config has one; the sample
        // rate stays that of the entry.
        const QString sub = mpeg4AudioSubType(payloadOf(source, findBelow(entry, "esds")), &frames, &fd.channelsPerFrame);
        fd.mediaSubType = sub.isEmpty() ? QStringLiteral("aac ") : sub;
        if (frames)
            fd.framesPerPacket = frames;
        else if (fd.framesPerPacket <= 0)
            fd.framesPerPacket = 1024;
        // Compressed audio has no fixed sample width, so the header's figure is dropped.
        fd.bitsPerChannel = 0;
        return;
    }
    if (type == "alac") {
        fd.mediaSubType = QStringLiteral("alac");
        // The 'alac' cookie box: version/flags, frame length, ..., bit depth at 9, channels at 13.
        for (const Box &c : entry.children)
            if (c.type == "alac") {
                const QByteArray cookie = payloadOf(source, &c, 64);
                if (cookie.size() >= 28) {
                    fd.framesPerPacket = int(be32(cookie, 4));
                    fd.bitsPerChannel = uchar(cookie[9]);
                    fd.channelsPerFrame = uchar(cookie[13]);
                    // The cookie holds the rate as a plain 32-bit integer. The 16.16 field cannot
                    // go above 65535, so a rate such as 96000 needs this one.
                    const quint32 rate = be32(cookie, 24);
                    if (rate)
                        fd.sampleRate = rate;
                }
            }
        if (fd.framesPerPacket <= 0)
            fd.framesPerPacket = 4096;
        return;
    }
    // The frame count is a fallback for entries whose header gave none. Zero leaves
    // framesPerPacket as it is.
    struct Known { const char *type; const char *sub; int frames; };
    static const Known known[] = {
        {".mp3", ".mp3", 1152}, {"ac-3", "ac-3", 1536}, {"ec-3", "ec-3", 1536}, {"Opus", "opus", 960},
        {"fLaC", "flac", 4096}, {"alaw", "alaw", 1}, {"ulaw", "ulaw", 1}, {"samr", "samr", 160},
        {"sawb", "sawb", 320}, {"ima4", "ima4", 64}, {"ac-4", "ac-4", 0}, {"mp3 ", ".mp3", 1152},
    };
    for (const Known &k : known)
        if (type == k.type) {
            fd.mediaSubType = QString::fromLatin1(k.sub);
            if (k.frames && fd.framesPerPacket <= 0)
                fd.framesPerPacket = k.frames;
            if (type == "Opus" || type == "fLaC")
                fd.bitsPerChannel = 0;
            return;
        }
    fd.mediaSubType = QString::fromLatin1(type);
}
} // namespace

QString mpeg4AudioSubType(const QByteArray &p, int *framesPerPacket, int *channels, double *sampleRate)
{
    // Full box header, then ES_Descriptor (3) → DecoderConfigDescriptor (4) → DecoderSpecificInfo (5).
    qsizetype at = 4;
    int tag = 0;
    qsizetype length = 0;
    // ES_Descriptor content starts with a two-byte ID and a flags byte, which say which optional
    // fields to skip before the next descriptor: two bytes for 0x80, a length-prefixed string for
    // 0x40, two bytes for 0x20.
    if (!descriptor(p, at, tag, length) || tag != 3 || at + 3 > p.size())
        return {};
    const uchar flags = uchar(p[at + 2]);
    at += 3;
    if (flags & 0x80)
        at += 2;
    if ((flags & 0x40) && at < p.size())
        at += 1 + uchar(p[at]);
    if (flags & 0x20)
        at += 2;
    if (!descriptor(p, at, tag, length) || tag != 4 || at + 13 > p.size())
        return {};
    const int oti = uchar(p[at]);
    // The end is taken before the 13 fixed bytes are skipped, because length counts from the start
    // of the descriptor's content. The nested config must begin before this point.
    const qsizetype configEnd = at + length;
    at += 13;
    switch (oti) {
    case 0x69: case 0x6B:
        if (framesPerPacket) *framesPerPacket = 1152;
        return QStringLiteral(".mp3");
    case 0xA5:
        if (framesPerPacket) *framesPerPacket = 1536;
        return QStringLiteral("ac-3");
    case 0xA6:
        if (framesPerPacket) *framesPerPacket = 1536;
        return QStringLiteral("ec-3");
    case 0xAD:
        if (framesPerPacket) *framesPerPacket = 960;
        return QStringLiteral("opus");
    // These are the AAC types; only they need the config below to settle the sub-type.
    case 0x40: case 0x66: case 0x67: case 0x68:
        break;
    default:
        return {};
    }
    int objectType = 2;
    if (at < configEnd && descriptor(p, at, tag, length) && tag == 5 && length >= 1) {
        // AudioSpecificConfig: object type (5 bits, escape 31 + 6), frequency index (4, escape 15 + 24), channels (4).
        qsizetype bit = at * 8;
        const qsizetype endBit = std::min(at + length, p.size()) * 8;
        // Reads n bits, highest first, and returns -1 once the config runs out. The checks on rate
        // and channels below reject -1, and as an object type it ends as plain "aac ". For example
        // 12 10 reads as type 2, index 4 (44100) and 2 channels.
        auto bits = [&](int n) -> int {
            int v = 0;
            for (int i = 0; i < n; ++i, ++bit) {
                if (bit >= endBit)
                    return -1;
                v = (v << 1) | ((uchar(p[bit / 8]) >> (7 - bit % 8)) & 1);
            }
            return v;
        };
        objectType = bits(5);
        if (objectType == 31)
            objectType = 32 + bits(6);
        static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
        const int index = bits(4);
        const int rate = index == 15 ? bits(24) : (index >= 0 && index < 13 ? rates[index] : 0);
        const int channelConfig = bits(4);
        if (sampleRate && rate > 0)
            *sampleRate = rate;
        // Configuration 7 means eight channels, hence the table. Zero gives no count here, so the
        // caller's value stays.
        static const int channelCounts[] = {0, 1, 2, 3, 4, 5, 6, 8};
        if (channels && channelConfig > 0 && channelConfig < 8)
            *channels = channelCounts[channelConfig];
    }
    int frames = 1024;
    QString sub = QStringLiteral("aac ");
    switch (objectType) {
    case 5: sub = QStringLiteral("aach"); frames = 2048; break;
    case 29: sub = QStringLiteral("aacp"); frames = 2048; break;
    case 23: sub = QStringLiteral("aacl"); frames = 512; break;
    case 39: sub = QStringLiteral("aace"); frames = 512; break;
    default: break;
    }
    if (framesPerPacket)
        *framesPerPacket = frames;
    return sub;
}

QSizeF sampleEntrySize(const ByteSource &source, const Box &entry)
{
    if (!isVisualSampleEntryHandler(entry.handlerType))
        return {};
    const QByteArray p = payloadOf(source, &entry, 32);
    // Width and height are whole 16-bit pixel counts, not 16.16 values as in 'tkhd'.
    return QSizeF(be16(p, 24), be16(p, 26));
}

FormatDescription describeEntry(const ByteSource &source, const Box &entry)
{
    FormatDescription fd;
    // Protected entries name their original format in sinf/frma.
    Box plain = entry;
    // Only the copy's type changes. Its children stay, so the codec boxes of a protected entry are
    // still found. Without a four-byte 'frma' the protected type itself is reported.
    if (entry.type == "encv" || entry.type == "enca") {
        const QByteArray frma = payloadOf(source, entry.find("sinf/frma"), 4);
        if (frma.size() == 4)
            plain.type = frma;
    }
    fd.mediaSubType = QString::fromLatin1(plain.type);
    if (isVisualSampleEntryHandler(entry.handlerType))
        describeVisual(source, plain, fd);
    else if (isSoundSampleEntryHandler(entry.handlerType))
        describeSound(source, plain, fd);
    return fd;
}

} // namespace tagmoor::media
