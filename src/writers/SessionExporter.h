#pragma once
// Exporter over the media layer's export session (pass-through preset). The
// session refuses an existing output, and the output may be an older output:
// it exports to a temporary name beside the output and puts that in place once
// complete, without the file system's flush. Never a source: a caller that
// replaces its source exports to a name of its own and moves that over the source.

#include "writers/Exporter.h"

#include <QMutex>

#include <memory>
#include <set>
#include <vector>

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
    // Moves a session whose completion ran to the finished ones.
    void finished(media::ExportSession *session);
    // Destroys the finished sessions (joining their threads); never from a completion.
    void purgeFinished();

    QMutex m_mutex;
    std::set<std::shared_ptr<media::ExportSession>> m_running;
    std::vector<std::shared_ptr<media::ExportSession>> m_finished;
};

} // namespace tagmoor::writers
