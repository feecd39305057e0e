#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace tagmoor {

// The four extension tables: upper-case extensions without the dot, in lookup
// order. Duplicate entries are kept (the first one wins a lookup).
std::span<const std::string_view> rawImageExtensions(); // 9 entries
std::span<const std::string_view> imageExtensions();    // 142 entries
std::span<const std::string_view> audioExtensions();    // 42 entries
std::span<const std::string_view> videoExtensions();    // 56 entries

// Index of the extension (no dot) in its table, compared ignoring ASCII case;
// -1 for none, for an empty extension and for a null pointer / null text.
int GetImageType(const char* extension);     // raw photos
int GetDragImageType(const char* extension); // photos
int GetAudioType(const char* extension);
int GetViedoType(const char* extension);
int GetImageType(const QString& extension);
int GetDragImageType(const QString& extension);
int GetAudioType(const QString& extension);
int GetViedoType(const QString& extension);

// The extension of a path's last component, without the dot; empty when the
// name has no dot, ends with one, or only starts with one (".profile").
// Trailing slashes are ignored.
QString pathExtension(const QString& path);

// Whether the path's extension is in the raw, image, audio or video table.
bool isRawImageFile(const QString& path);
bool isImageFile(const QString& path);
bool isAudioFile(const QString& path);
bool isVideoFile(const QString& path);

enum class MediaKind { Audio, Video, Other };

// The media kind of a path: the audio table is asked first, then the video table.
MediaKind mediaKindOfPath(const QString& path);

} // namespace tagmoor
