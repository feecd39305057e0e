#pragma once
// The pass-through export the writers start: the source's streams copied
// unchanged into an output of the given type whose whole metadata is the
// given list. The output appears at its path only when complete (temporary
// file in the output's folder, renamed into place); the completion runs on a
// worker thread.

#include "platform/export/ExportTypes.h"
#include "platform/media/MetadataItem.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tagmoor::writers {

struct ExportRequest {
    QString source;
    QString output;
    media::MetadataItemList metadata;
    media::OutputFileType type = media::OutputFileType::QuickTimeMovie;
    bool keepXmp = true; // a save carries the XMP packet; a removal drops it
};

struct ExportOutcome {
    media::ExportStatus status = media::ExportStatus::Unknown;
    QString error;
    QStringList notes; // a completed output: what of the source's metadata it could not carry
    bool completed() const { return status == media::ExportStatus::Completed; }
};

// The reason to report for an export that did not complete.
QString failureReason(const ExportOutcome &outcome);

class Exporter
{
public:
    using Completion = std::function<void(const ExportOutcome &)>;
    virtual ~Exporter() = default;
    // Starts the export and returns at once; completion is called exactly once.
    virtual void start(const ExportRequest &request, Completion completion) = 0;
};

} // namespace tagmoor::writers
