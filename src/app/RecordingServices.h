#pragma once
// Services for headless tests: defaults in memory, real file dates, a file
// viewer and alerts that record what they are asked, a fixed system version
// and a home folder of the test's choosing. quit() only counts.

#include "app/Services.h"
#include "platform/MemoryDefaultsStore.h"
#include "platform/PosixFileDates.h"
#include "platform/RecordingAlerts.h"
#include "platform/RecordingFileViewer.h"

namespace tagmoor {

class FixedVersionSource : public SystemVersionSource
{
public:
    explicit FixedVersionSource(std::optional<quint32> packed = 0x1039) : m_packed(packed) {}
    std::optional<quint32> packedVersion() const override { return m_packed; }
    std::optional<qint32> versionPart(Part) const override { return std::nullopt; }

private:
    std::optional<quint32> m_packed;
};

class RecordingServices
{
public:
    explicit RecordingServices(const QString &homeDir) : m_homeDir(homeDir) {}
    Services services()
    {
        return Services{defaults, fileDates, viewer, alerts, alerts, version, m_homeDir,
                        [this] { ++quitCount; }};
    }

    MemoryDefaultsStore defaults;
    PosixFileDates fileDates;
    RecordingFileViewer viewer;
    RecordingAlerts alerts;
    FixedVersionSource version;
    int quitCount = 0;

private:
    QString m_homeDir;
};

} // namespace tagmoor
