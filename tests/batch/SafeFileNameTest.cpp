/*
 * Checks how a stem and an extension become one file name: which characters turn into underscores,
 * which inputs are refused, and where a long name is cut. One test runs a table of cases with and
 * without the stricter share character set, the next measures cut names in UTF-8 bytes, and the
 * last passes in bytes that are not UTF-8.
 */
#include "batch/SafeFileName.h"
#include "platform/NativePath.h"

#include <gtest/gtest.h>

using namespace tagmoor::batch;

TEST(SafeFileName, ReplacesRefusesAndCuts)
{
    struct Case {
        const char *stem;
        const char *extension;
        bool share;
        const char *name; // null: refused
    };
    const Case cases[] = {
        {"Trip", "mov", false, "Trip.mov"},
        {"../x", "mov", false, ".._x.mov"},
        {"a/b/c", "", false, "a_b_c"},
        {"tab\there\nnew\x7f", "mp3", false, "tab_here_new_.mp3"},
        {"a:b*c?\"d\"<e>|f\\g", "mov", false, "a:b*c?\"d\"<e>|f\\g.mov"},
        {"a:b*c?\"d\"<e>|f\\g", "mov", true, "a_b_c__d__e__f_g.mov"},
        {" leading space", "mov", false, " leading space.mov"},
        {"", "mov", false, nullptr},
        {".", "", false, nullptr},
        {"..", "", false, nullptr},
        {"..", "mov", false, "...mov"},
    };
    for (const Case &c : cases) {
        const SafeName safe = safeFileName(QString::fromUtf8(c.stem), QString::fromUtf8(c.extension),
                                           {.shareCharacters = c.share});
        if (c.name) {
            EXPECT_TRUE(safe.ok()) << c.stem << ": " << safe.error.toStdString();
            EXPECT_EQ(safe.name, QString::fromUtf8(c.name)) << c.stem;
        } else {
            EXPECT_FALSE(safe.ok()) << c.stem;
            EXPECT_TRUE(safe.name.isEmpty()) << c.stem;
        }
    }
}

TEST(SafeFileName, CutsAt255BytesOnACharacterBoundary)
{
    // "é" is two bytes, "😀" four (a surrogate pair in UTF-16): no cut splits one.
    const QString stems[] = {QString(300, u'a'), QString(200, QChar(0xe9)), QString::fromUtf8("😀").repeated(80),
                             QStringLiteral("a") + QString::fromUtf8("😀").repeated(80)};
    for (const QString &stem : stems) {
        const SafeName safe = safeFileName(stem, QStringLiteral("mov"));
        ASSERT_TRUE(safe.ok());
        const QByteArray bytes = safe.name.toUtf8();
        EXPECT_LE(bytes.size(), kMaxFileNameBytes);
        // ".mov" leaves 251 bytes for the stem: 62 emoji take 248, so that name ends at 252, the
        // shortest of the four.
        EXPECT_GT(bytes.size(), kMaxFileNameBytes - 4) << "cut no more than one character";
        EXPECT_TRUE(safe.name.endsWith(QLatin1String(".mov")));
        EXPECT_EQ(QString::fromUtf8(bytes), safe.name) << "valid UTF-8";
        EXPECT_TRUE(stem.startsWith(safe.name.chopped(4)));
    }
}

TEST(SafeFileName, BytesOfANameThatAreNotUtf8BecomeReplacementCharacters)
{
    // Neither 0xE9 at the end nor 0xFF is valid UTF-8, so each gives one U+FFFD, in the stem and
    // in the extension alike.
    const SafeName safe = safeFileName(tagmoor::decodePath("caf\xe9"), tagmoor::decodePath("m\xff"));
    ASSERT_TRUE(safe.ok());
    EXPECT_EQ(safe.name, QStringLiteral("caf\uFFFD.m\uFFFD"));
}
