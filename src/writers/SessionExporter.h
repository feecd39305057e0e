#pragma once
// Exporter over the media layer's export session (pass-through preset). The
// session refuses an existing output, and the output may be the source itself
// or an older output: it exports to a fresh name beside the output and renames
// that into place once complete.

#include "writers/Exporter.h"

#include <QMutex>

#include <memory>
#include <set>

namespace tagmoor::media {
class ExportSession;
}

namespace tagmoor::writers {

class SessionExporter : public Exporter
{
public:
    ~SessionExporter() override;
    void start(const ExportRequest &request, Completion completion) override;

private:
    void release(media::ExportSession *session);

    QMutex m_mutex;
    std::set<std::shared_ptr<media::ExportSession>> m_running;
};

} // namespace tagmoor::writers
