#pragma once
// Exporter over the ISO base media rewriter: streams copied byte for byte,
// the movie box rebuilt with the request's metadata, written to a temporary
// file beside the output and renamed into place. Sources that are not ISO
// media files fail with an error text. Runs on the global thread pool.

#include "writers/Exporter.h"

namespace tagmoor::writers {

class IsoPassthroughExporter : public Exporter
{
public:
    void start(const ExportRequest &request, Completion completion) override;
    // The same work on the calling thread.
    static ExportOutcome run(const ExportRequest &request);
};

} // namespace tagmoor::writers
