#pragma once
// Names shared by every export: status values, output file types and presets.

#include <QString>

namespace tagmoor::media {

// Export status as callers read it: 0, 1, 2 before the end; 3, 4, 5 at the end.
enum class ExportStatus : int { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

// Output file types of an export.
enum class OutputFileType { None, QuickTimeMovie, MPEG4, AppleM4V, AppleM4A, CoreAudioFormat };

// Preset names (the preset decides copy or re-encode and the encoder settings).
inline const QString kPresetPassthrough = QStringLiteral("AVAssetExportPresetPassthrough");
inline const QString kPresetHighestQuality = QStringLiteral("AVAssetExportPresetHighestQuality");
inline const QString kPresetMediumQuality = QStringLiteral("AVAssetExportPresetMediumQuality");
inline const QString kPresetLowQuality = QStringLiteral("AVAssetExportPresetLowQuality");
inline const QString kPresetAppleM4A = QStringLiteral("AVAssetExportPresetAppleM4A");

// Uniform type identifier of an output type ("com.apple.quicktime-movie", ...); empty for None.
QString outputFileTypeIdentifier(OutputFileType type);
// Inverse of outputFileTypeIdentifier; None for an unknown text.
OutputFileType outputFileTypeFromIdentifier(const QString &identifier);
// Name used in error texts: "QuickTime movie", "MPEG-4", "Apple M4V", "Apple M4A", "Core Audio format".
QString outputFileTypeName(OutputFileType type);
// The name with its article: "an Apple M4A", "a QuickTime movie".
QString outputFileTypeWithArticle(OutputFileType type);
// True for the types written as ISO base media files (all but Core Audio format).
bool isIsoMediaType(OutputFileType type);

} // namespace tagmoor::media
