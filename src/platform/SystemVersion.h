#pragma once
// The operating-system version as three numbers, and how it is derived from
// a packed version query.

#include <QtGlobal>

#include <optional>

namespace tagmoor {

struct SystemVersion {
    qint32 major = 10;
    qint32 minor = 0;
    qint32 bugFix = 0;
    friend bool operator==(const SystemVersion &, const SystemVersion &) = default;
};

// Where the version comes from: a packed value, and the three parts asked for
// one at a time. Each answer is nullopt when the query fails.
class SystemVersionSource
{
public:
    enum class Part { Major, Minor, BugFix };
    virtual ~SystemVersionSource() = default;
    virtual std::optional<quint32> packedVersion() const = 0;
    virtual std::optional<qint32> versionPart(Part part) const = 0;
};

// The fallback when any query fails: 10.0.0.
inline constexpr SystemVersion kFallbackSystemVersion{10, 0, 0};

// Packed values below this are binary-coded decimal; from here on the parts
// are asked for separately.
inline constexpr quint32 kFirstUnpackedVersion = 0x1040;

// Decodes a packed value below 0x1040 (0x1039 -> 10.3.9); nullopt from 0x1040 on.
std::optional<SystemVersion> decodePackedVersion(quint32 packed);

// The version by the source's answers: packed failure -> 10.0.0; below 0x1040
// the packed decoding; otherwise the three parts, 10.0.0 if any of them fails.
SystemVersion resolveSystemVersion(const SystemVersionSource &source);

} // namespace tagmoor
