#pragma once
// The export service the video tools drive: one asynchronous export of a
// source file into an output file, with a preset, an output type, optional
// removal of the sound and an optional change of speed.

#include "videotools/VideoOutputRules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tagmoor::videotools {

enum class ExportPreset { Passthrough, HighestQuality, MediumQuality, LowQuality, AppleM4A };

// Numbered as the platform's export status (0 ... 5).
enum class ExportStatus { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

struct VideoExportRequest {
    QString sourcePath;
    QString outputPath;        // written through a temporary file in its folder
    ExportPreset preset = ExportPreset::Passthrough;
    OutputFileType fileType = OutputFileType::None; // None: chosen by the output's extension
    bool optimizeForNetworkUse = false;
    bool dropAudio = false;    // only the first video track goes into the output
    double timeScale = 1.0;    // output duration = source duration * timeScale, sound stretched
    bool keepMetadata = true;  // the source's descriptive metadata goes into the output
};

struct ExportOutcome {
    ExportStatus status = ExportStatus::Unknown;
    QString error;
    QStringList notes; // a completed output: what of the source's metadata it could not carry
};

// A running export.
class ExportJob
{
public:
    virtual ~ExportJob() = default;
    // 0 ... 1
    virtual double progress() const = 0;
    // Asks the export to stop; its completion then reports Cancelled.
    virtual void cancel() = 0;
};

class VideoExporter
{
public:
    using Completion = std::function<void(const ExportOutcome &)>;
    virtual ~VideoExporter() = default;
    // Starts the export and returns at once; completion runs exactly once, on a
    // thread of the exporter, when the export has ended. Never null.
    virtual std::shared_ptr<ExportJob> start(const VideoExportRequest &request, Completion completion) = 0;
};

} // namespace tagmoor::videotools
