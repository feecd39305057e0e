#pragma once
// Exports on the media layer's export sessions: the source asset with the
// preset, or a composition of its tracks when the sound is dropped or the
// speed changes. Re-encodes share the media layer's encoder pool.

#include "videotools/VideoExporter.h"

namespace tagmoor::videotools {

class SessionVideoExporter : public VideoExporter
{
public:
    std::shared_ptr<ExportJob> start(const VideoExportRequest &request, Completion completion) override;
};

} // namespace tagmoor::videotools
