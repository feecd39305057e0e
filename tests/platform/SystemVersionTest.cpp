/*
 * Checks how a system version is worked out from a source that may fail. resolveSystemVersion
 * first asks for one packed number; below 0x1040 it decodes that number, and from there on it asks
 * for the three parts separately. A failed query gives 10.0.0 as a whole. KernelVersionSource
 * feeds the same path from a kernel release string.
 */
#include "platform/KernelVersionSource.h"
#include "platform/SystemVersion.h"

#include <gtest/gtest.h>

#include <map>

using namespace tagmoor;

namespace {

// Answers with whatever a test has put in its fields. An unset packed value or a missing part
// stands for a failed query, so failures can be set up one at a time.
class ScriptedSource : public SystemVersionSource
{
public:
    std::optional<quint32> packed;
    std::map<Part, qint32> parts;
    std::optional<quint32> packedVersion() const override { return packed; }
    std::optional<qint32> versionPart(Part part) const override
    {
        const auto it = parts.find(part);
        return it == parts.end() ? std::nullopt : std::optional<qint32>(it->second);
    }
};

} // namespace

TEST(SystemVersion, DecodesBinaryCodedPackedValues)
{
    struct Case {
        quint32 packed;
        SystemVersion expected;
    };
    // The high byte is read as two decimal digits and each low nibble as one part: 0x1039 gives
    // 10, 3 and 9.
    const Case cases[] = {
        {0x1039, {10, 3, 9}},
        {0x1000, {10, 0, 0}},
        {0x1028, {10, 2, 8}},
        {0x0925, {9, 2, 5}},
        {0x103F, {10, 3, 15}}, // the parts are nibbles, not checked digits
        {0x0000, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        const auto decoded = decodePackedVersion(c.packed);
        ASSERT_TRUE(decoded) << std::hex << c.packed;
        EXPECT_EQ(*decoded, c.expected) << std::hex << c.packed;
    }
    // From 0x1040 on the packed form is refused, even where the nibbles could be read.
    EXPECT_FALSE(decodePackedVersion(0x1040));
    EXPECT_FALSE(decodePackedVersion(0x10A0));
}

TEST(SystemVersion, ResolvesWithFallbackOnAnyFailure)
{
    using Part = SystemVersionSource::Part;
    ScriptedSource source;
    EXPECT_EQ(resolveSystemVersion(source), (SystemVersion{10, 0, 0})) << "packed query failed";

    source.packed = 0x1039;
    // Parts of 99 would show in the result if they were consulted.
    source.parts = {{Part::Major, 99}, {Part::Minor, 99}, {Part::BugFix, 99}};
    EXPECT_EQ(resolveSystemVersion(source), (SystemVersion{10, 3, 9})) << "below 0x1040 the parts are not asked";

    source.packed = 0x1040;
    source.parts = {{Part::Major, 10}, {Part::Minor, 14}, {Part::BugFix, 6}};
    EXPECT_EQ(resolveSystemVersion(source), (SystemVersion{10, 14, 6}));

    // Major and minor are still available, but 10.14 is not kept: a partial answer counts as none.
    source.parts.erase(Part::BugFix);
    EXPECT_EQ(resolveSystemVersion(source), (SystemVersion{10, 0, 0})) << "one part failed";
}

TEST(SystemVersion, KernelReleaseGivesTheParts)
{
    struct Case {
        const char *release;
        std::optional<SystemVersion> expected;
    };
    // Reading stops at the first text that is not part of the number, so "-13-amd64" is dropped,
    // and missing parts become 0. A release that does not start with a number gives nothing.
    const Case cases[] = {
        {"6.1.0-13-amd64", SystemVersion{6, 1, 0}},
        {"5.10.209", SystemVersion{5, 10, 209}},
        {"6.18", SystemVersion{6, 18, 0}},
        {"4", SystemVersion{4, 0, 0}},
        {"", std::nullopt},
        {"linux-6.1", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KernelVersionSource::parseRelease(QString::fromLatin1(c.release)), c.expected) << c.release;

    const KernelVersionSource kernel(QStringLiteral("6.1.0-13-amd64"));
    EXPECT_EQ(resolveSystemVersion(kernel), (SystemVersion{6, 1, 0}));
    const KernelVersionSource old(QStringLiteral("0.9.1"));
    EXPECT_EQ(resolveSystemVersion(old), (SystemVersion{0, 9, 1})) << "never read as binary-coded";
    // An unreadable release counts as a failed query and ends in the fallback.
    const KernelVersionSource broken(QStringLiteral("unknown"));
    EXPECT_EQ(resolveSystemVersion(broken), (SystemVersion{10, 0, 0}));

    const SystemVersion running = resolveSystemVersion(KernelVersionSource());
    EXPECT_GE(running.major, 3) << "the running kernel's release is read";
}
