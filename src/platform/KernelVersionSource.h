#pragma once
// The system version on Linux: the kernel release from uname(2), whose
// leading "X.Y.Z" gives the three parts ("6.1.0-13-amd64" -> 6.1.0; missing
// parts are 0). Linux has no packed version; packedVersion() answers
// (X << 16 | Y << 8 | Z), which always lies past the binary-coded range, so
// the parts are then read one by one. An unreadable release fails both.

#include "platform/SystemVersion.h"

#include <QString>

namespace tagmoor {

class KernelVersionSource : public SystemVersionSource
{
public:
    // Reads the running kernel's release.
    KernelVersionSource();
    // Uses the given release text instead (tests).
    explicit KernelVersionSource(const QString &release);

    std::optional<quint32> packedVersion() const override;
    std::optional<qint32> versionPart(Part part) const override;

    // The three numbers at the start of a release text; nullopt without a leading number.
    static std::optional<SystemVersion> parseRelease(const QString &release);

private:
    std::optional<SystemVersion> m_version;
};

} // namespace tagmoor
