/*
 * Pins down the extension tables and the functions that search them. A lookup returns the position
 * of the extension in its table, or -1, ignoring ASCII case; the path predicates and
 * mediaKindOfPath go by the path's extension. Because positions are results, inserting or
 * reordering entries changes the expected numbers here.
 */
#include "model/FileTypes.h"

#include <gtest/gtest.h>

#include <set>

using namespace tagmoor;

// Fixed sizes catch an added or lost entry, which would shift the positions after it. Only ASCII a
// to z is refused, so digits and hyphens may appear.
TEST(FileTypes, TablesHaveTheirSizesAndUpperCaseEntries)
{
    EXPECT_EQ(rawImageExtensions().size(), 9u);
    EXPECT_EQ(imageExtensions().size(), 142u);
    EXPECT_EQ(audioExtensions().size(), 43u);
    EXPECT_EQ(videoExtensions().size(), 57u);
    for (auto table : {rawImageExtensions(), imageExtensions(), audioExtensions(), videoExtensions()})
        for (std::string_view e : table)
            for (char c : e)
                EXPECT_FALSE(c >= 'a' && c <= 'z') << e;
}

TEST(FileTypes, NoExtensionIsBothAudioAndVideo)
{
    // begin() and end() come from separate calls, so audioExtensions() has to hand out the same
    // storage each time.
    const std::set<std::string_view> audio(audioExtensions().begin(), audioExtensions().end());
    for (std::string_view v : videoExtensions())
        EXPECT_EQ(audio.count(v), 0u) << v;
}

TEST(FileTypes, Lookups)
{
    using Lookup = int (*)(const char*);
    // The pointer type Lookup selects the const char* overload of each function; the next test
    // covers the QString one.
    struct Case {
        const char* name;
        Lookup lookup;
        const char* extension;
        int expected;
    };
    // Some expected values are table ends: 42, 56, 141 and 8 are the last places of tables with
    // 43, 57, 142 and 9 entries. The final rows show that a match needs the whole text: no
    // trimming, no leading dot, no prefix.
    const Case cases[] = {
        {"audio", GetAudioType, "mp3", 38},
        {"audio", GetAudioType, "OPUS", 0},
        {"audio", GetAudioType, "PTF", 41},
        {"audio", GetAudioType, "oga", 42},
        {"audio", GetAudioType, "mp4", -1},
        {"audio", GetAudioType, "FlAc", 30},
        {"video", GetViedoType, "mp4", 30},
        {"video", GetViedoType, "HEVC", 0},
        {"video", GetViedoType, "MOV", 29},
        {"video", GetViedoType, "mov", 29},
        {"video", GetViedoType, "Mov", 29},
        {"video", GetViedoType, "dvr-ms", 15},
        {"video", GetViedoType, "YUV", 55},
        {"video", GetViedoType, "WebM", 56},
        {"video", GetViedoType, "mp3", -1},
        {"image", GetDragImageType, "dcr", 31}, // first of the two DCR entries
        {"image", GetDragImageType, "CDR", 17}, // first of the two CDR entries
        {"image", GetDragImageType, "heic", 0},
        {"image", GetDragImageType, "jpg", 66},
        {"image", GetDragImageType, "PictClipping", 96},
        {"image", GetDragImageType, "XPS", 141},
        {"image", GetDragImageType, "mov", -1},
        {"raw", GetImageType, "dng", 0},
        {"raw", GetImageType, "ORF", 8},
        {"raw", GetImageType, "nef", -1}, // a photo, but not in the raw table
        {"raw", GetImageType, "", -1},
        {"raw", GetImageType, nullptr, -1},
        {"audio", GetAudioType, "mp3 ", -1},
        {"audio", GetAudioType, ".mp3", -1},
        {"audio", GetAudioType, "mp", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lookup(c.extension), c.expected) << c.name << " " << (c.extension ? c.extension : "(null)");
}

TEST(FileTypes, TextLookupsMatchByteLookups)
{
    EXPECT_EQ(GetAudioType(QStringLiteral("Mp3")), 38);
    EXPECT_EQ(GetViedoType(QStringLiteral("mp4")), 30);
    EXPECT_EQ(GetDragImageType(QStringLiteral("dcr")), 31);
    EXPECT_EQ(GetImageType(QStringLiteral("CR2")), 1);
    EXPECT_EQ(GetAudioType(QString()), -1);
    EXPECT_EQ(GetAudioType(QStringLiteral("")), -1);
    // Only ASCII letters fold: a dotless i or a full-width letter is no match.
    EXPECT_EQ(GetViedoType(QStringLiteral("m\u0131v")), -1);
    EXPECT_EQ(GetAudioType(QStringLiteral("mp\uFF13")), -1);
}

TEST(FileTypes, PathExtension)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only a dot in the last path component counts, and neither a leading nor a trailing one
    // starts an extension. A trailing slash is ignored and the letter case is kept.
    const Case cases[] = {
        {"/media/clip.MOV", "MOV"},
        {"clip.tar.gz", "gz"},
        {"/media/clip", ""},
        {"/media.d/clip", ""},
        {"/media/.profile", ""},
        {"/media/clip.", ""},
        {"/media/clip.mp4/", "mp4"},
        {"", ""},
        {"/", ""},
        {"/media/Clip.Mov", "Mov"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(FileTypes, PathClassification)
{
    EXPECT_EQ(mediaKindOfPath(QStringLiteral("/a/song.MP3")), MediaKind::Audio);
    EXPECT_EQ(mediaKindOfPath(QStringLiteral("/a/clip.mov")), MediaKind::Video);
    // Photos are Other here; isImageFile is the call that recognises them. The next path has no
    // dot, so its name mp3 is not an extension.
    EXPECT_EQ(mediaKindOfPath(QStringLiteral("/a/photo.jpg")), MediaKind::Other);
    EXPECT_EQ(mediaKindOfPath(QStringLiteral("/a/mp3")), MediaKind::Other);
    EXPECT_TRUE(isImageFile(QStringLiteral("/a/IMG_0001.HEIC")));
    EXPECT_TRUE(isRawImageFile(QStringLiteral("/a/IMG_0001.cr2")));
    EXPECT_FALSE(isRawImageFile(QStringLiteral("/a/IMG_0001.jpg")));
    EXPECT_TRUE(isAudioFile(QStringLiteral("/a/b.m4a")));
    EXPECT_TRUE(isVideoFile(QStringLiteral("/a/b.m4v")));
    EXPECT_FALSE(isVideoFile(QStringLiteral("/a/b.m4a")));
}
