#pragma once
// Core Audio Format files: the stream description ('desc') and the
// information chunk ('info', key/value texts). Chunk sizes are checked
// against the file; audio data is never read.

#include "platform/media/ByteSource.h"
#include "platform/media/MediaTrack.h"

#include <QList>
#include <QPair>
#include <optional>

namespace tagmoor::media {

struct CafFacts {
    bool isCaf = false;
    std::optional<FormatDescription> format;  // from 'desc'
    QList<QPair<QString, QString>> info;      // in file order, keys as stored
    qint64 audioDataSize = -1;                // bytes of 'data', -1 when unknown
    qint64 packetCount = -1;                  // from 'pakt', -1 when absent
};

CafFacts readCaf(const ByteSource &source);

} // namespace tagmoor::media
