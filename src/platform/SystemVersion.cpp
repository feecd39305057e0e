/*
 * Works out the system version from a packed number when that can hold it, and otherwise from
 * three separate queries.
 */
#include "platform/SystemVersion.h"

namespace tagmoor {

std::optional<SystemVersion> decodePackedVersion(quint32 packed)
{
    if (packed >= kFirstUnpackedVersion)
        return std::nullopt;
    SystemVersion v;
    // The top two digits form a decimal major: 0x0865 gives 0 * 10 + 8, so 8.6.5.
    v.major = qint32((packed >> 12) & 0xF) * 10 + qint32((packed >> 8) & 0xF);
    v.minor = qint32((packed >> 4) & 0xF);
    v.bugFix = qint32(packed & 0xF);
    return v;
}

SystemVersion resolveSystemVersion(const SystemVersionSource &source)
{
    const std::optional<quint32> packed = source.packedVersion();
    if (!packed)
        return kFallbackSystemVersion;
    if (auto decoded = decodePackedVersion(*packed))
        return *decoded;
    using Part = SystemVersionSource::Part;
    const auto major = source.versionPart(Part::Major);
    const auto minor = source.versionPart(Part::Minor);
    const auto bugFix = source.versionPart(Part::BugFix);
    // One failed part discards the other two, so the result does not mix real and fallback
    // numbers.
    if (!major || !minor || !bugFix)
        return kFallbackSystemVersion;
    return {*major, *minor, *bugFix};
}

} // namespace tagmoor
