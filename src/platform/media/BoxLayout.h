#pragma once
// Which boxes hold child boxes, and where their children start.

#include "platform/media/Box.h"
#include "platform/media/ByteSource.h"

namespace tagmoor::media {

// Bytes between the payload start of box and its first child, or -1 for a
// leaf. parent is the enclosing box (null at the top level); box.handlerType
// must already be set (sample entries are laid out by their track's handler).
int childOffsetOf(const ByteSource &source, const Box &box, const Box *parent);

// Sample-entry layouts by track handler.
bool isVisualSampleEntryHandler(const QByteArray &handler);
bool isSoundSampleEntryHandler(const QByteArray &handler);

} // namespace tagmoor::media
