/*
 * Reads the kernel release once at construction, keeps its parsed parts and answers both version
 * queries from them; if uname fails or the text has no leading number, both return nullopt.
 */
#include "platform/KernelVersionSource.h"

#include <QRegularExpression>

#include <sys/utsname.h>

namespace tagmoor {

KernelVersionSource::KernelVersionSource()
{
    struct utsname name;
    if (::uname(&name) == 0)
        m_version = parseRelease(QString::fromLocal8Bit(name.release));
}

KernelVersionSource::KernelVersionSource(const QString &release) : m_version(parseRelease(release)) {}

std::optional<SystemVersion> KernelVersionSource::parseRelease(const QString &release)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})(?:\\.(\\d{1,4}))?(?:\\.(\\d{1,4}))?"));
    const QRegularExpressionMatch m = pattern.match(release.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // A group that did not match captures an empty string, which toInt turns into 0, so "6.1-rc2"
    // gives 6.1.0.
    return SystemVersion{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

std::optional<quint32> KernelVersionSource::packedVersion() const
{
    if (!m_version)
        return std::nullopt;
    // Each part gets one byte, and clamping stops a large one from spilling into its neighbour:
    // 5.4.300 packs as 0x0504FF.
    const auto clamp = [](qint32 v) { return quint32(qBound(0, v, 255)); };
    const quint32 packed = clamp(m_version->major) << 16 | clamp(m_version->minor) << 8
                           | clamp(m_version->bugFix);
    return qMax(packed, kFirstUnpackedVersion);
}

std::optional<qint32> KernelVersionSource::versionPart(Part part) const
{
    if (!m_version)
        return std::nullopt;
    switch (part) {
    case Part::Major: return m_version->major;
    case Part::Minor: return m_version->minor;
    case Part::BugFix: return m_version->bugFix;
    }
    return std::nullopt;
}

} // namespace tagmoor
