#include "platform/media/BoxLayout.h"

#include <QSet>
#include <QtEndian>

namespace tagmoor::media {

namespace {
const QSet<QByteArray> &plainContainers()
{
    static const QSet<QByteArray> types = {
        "moov", "trak", "mdia", "minf", "stbl", "dinf", "edts", "udta", "mvex", "moof", "traf",
        "mfra", "tref", "sinf", "schi", "ilst", "tapt", "gmhd", "wave", "clip", "matt", "iprp",
        "ipco", "meco", "strk", "strd", "rinf", "trgr",
    };
    return types;
}
} // namespace

bool isVisualSampleEntryHandler(const QByteArray &handler)
{
    return handler == "vide" || handler == "pict" || handler == "auxv";
}

bool isSoundSampleEntryHandler(const QByteArray &handler)
{
    return handler == "soun";
}

int childOffsetOf(const ByteSource &source, const Box &box, const Box *parent)
{
    const QByteArray &type = box.type;
    if (parent && parent->type == "ilst")
        return 0;  // an item ('\xA9nam', '----', a key index) holding 'data', 'mean', 'name'
    if (plainContainers().contains(type))
        return 0;
    if (type == "meta") {
        // ISO 'meta' is a full box; QuickTime's has no version field and starts with 'hdlr'.
        char head[8];
        if (box.payloadSize() >= 8 && source.readExactly(box.payloadOffset(), head, 8)
            && QByteArray(head + 4, 4) == "hdlr")
            return 0;
        return 4;
    }
    if (type == "stsd")
        return 8;  // version/flags, entry count
    if (parent && parent->type == "stsd") {
        if (isVisualSampleEntryHandler(box.handlerType))
            return 78;
        if (isSoundSampleEntryHandler(box.handlerType)) {
            // QuickTime sound description version (0, 1 or 2) decides the fixed part.
            char v[2];
            if (!source.readExactly(box.payloadOffset() + 8, v, 2))
                return -1;
            switch (qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(v))) {
            case 1: return 44;
            case 2: return 64;
            default: return 28;
            }
        }
        if (type == "mp4s" || type == "mebx")
            return 8;
        return -1;
    }
    return -1;
}

} // namespace tagmoor::media
