#pragma once
// The sidecar writer that replaces a user's video: the new file is exported
// beside the source under a private temporary name, checked (it opens, has
// the source's streams and duration, holds the new values), given the
// source's mode, dates and extended attributes, and only then renamed over
// the source. Anything else removes the temporary file and leaves the source
// byte-identical. A QuickTime source stays QuickTime.

#include "batch/XmpImport.h"

namespace tagmoor {
class FileDates;
}

namespace tagmoor::batch {

class VerifiedSidecarWriter : public SidecarVideoWriter
{
public:
    explicit VerifiedSidecarWriter(FileDates &dates) : m_dates(dates) {}
    QString replaceWithValues(const QString &video, const SidecarValues &values, QStringList *notes) override;

    // Checks a written file against its source and the values it must hold;
    // an empty text when it passes.
    static QString verify(const QString &source, const QString &written, const SidecarValues &values);

private:
    FileDates &m_dates;
};

} // namespace tagmoor::batch
