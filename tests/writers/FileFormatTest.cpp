// The format table: a file's row by its extension and bytes, the output
// names its rules give, and the invariant the extension-only lookups rely on.
#include "writers/AudioWriter.h"
#include "writers/FileFormat.h"

#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::writers;

TEST(FileFormat, EveryRowAnExtensionReachesHasTheSameReaderAndWriter)
{
    for (const auto table : {audioExtensions(), videoExtensions()}) {
        for (const std::string_view e : table) {
            const QString extension = QString::fromLatin1(e.data(), qsizetype(e.size()));
            const FileFormat *first = nullptr;
            for (const FileFormat &format : fileFormats()) {
                if (!format.matchesExtension(extension))
                    continue;
                if (!first)
                    first = &format;
                EXPECT_EQ(format.writer, first->writer) << e;
                EXPECT_EQ(format.reader, first->reader) << e;
                EXPECT_EQ(format.remover, first->remover) << e;
                EXPECT_EQ(format.dater, first->dater) << e;
                if (format.content == Content::Any)
                    break; // no later row is reached
            }
            EXPECT_NE(first, nullptr) << e;
        }
    }
    EXPECT_EQ(formatOf(QStringLiteral("/a/photo.jpg")), nullptr);
    EXPECT_EQ(formatOf(QStringLiteral("/a/mp3")), nullptr);
}

TEST(FileFormat, AFileIsRecognisedByItsExtensionThenItsBytes)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString aac = testsupport::makeTone(dir.filePath(QStringLiteral("tone.aac")), 0.3);
    struct Case {
        QString path;
        ContainerKind container;
        const char *savedAs;
        const char *removedAs;
        const char *datedAs;
    };
    const Case cases[] = {
        {testsupport::corpus(QStringLiteral("audio/itunes10.mp3")), ContainerKind::Id3Tag, "x.mp3", "x.mp3", "x.mp3"},
        {testsupport::corpus(QStringLiteral("audio/FLAC.flac")), ContainerKind::FlacComments, "x.flac", "x.flac", "x.flac"},
        {testsupport::corpus(QStringLiteral("audio/no-tags.m4a")), ContainerKind::IsoAudio, "x.m4a", "x.m4a", "x.m4a"},
        // ADTS sound goes into M4A, under its own extension.
        {aac, ContainerKind::IsoAudio, "x.m4a", "x.m4a", "x.m4a"},
        {testsupport::corpus(QStringLiteral("audio/RIFF.wav")), ContainerKind::RiffWave, "x.wav", "x.wav", "x.wav"},
        {testsupport::corpus(QStringLiteral("audio/Opus.opus")), ContainerKind::OggComments, "x.opus", "x.opus", "x.opus"},
        {testsupport::corpus(QStringLiteral("audio/real_example.wma")), ContainerKind::Asf, "x.wma", "x.wma", "x.wma"},
        {testsupport::corpus(QStringLiteral("video/no-tags.webm")), ContainerKind::Matroska, "x.webm", "x.webm", "x.webm"},
        {testsupport::corpus(QStringLiteral("video/keyed.mp4")), ContainerKind::IsoVideo, "x.mp4", "x.mp4", "x.mp4"},
        // An AVI stream becomes an ISO file and cannot keep its extension.
        {testsupport::corpus(QStringLiteral("video/RIFF.avi")), ContainerKind::IsoVideo, "x.m4v", "x.m4v", "x.m4v"},
        // An MXF name is copied on a save, exported on a removal or date write (it need not exist for either).
        {QStringLiteral("/nowhere/clip.mxf"), ContainerKind::PlainCopy, "x.mxf", "x.m4v", "x.m4v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileFormat *format = formatOf(c.path);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->container, c.container);
        const QString name = QStringLiteral("x.") + QFileInfo(c.path).suffix();
        EXPECT_EQ(outputFileName(format->output, name), QLatin1String(c.savedAs));
        const FileFormat *removal = formatOf(c.path, format->remover);
        ASSERT_NE(removal, nullptr);
        EXPECT_EQ(outputFileName(removal->output, name), QLatin1String(c.removedAs));
        const FileFormat *dating = dateFormatOf(c.path);
        ASSERT_NE(dating, nullptr);
        EXPECT_EQ(outputFileName(dating->output, name), QLatin1String(c.datedAs));
    }
}

// The creation-date command writes every audio file through the export
// writer, whose rows go by the sound: AAC sound lands in M4A and the name
// follows, even under an ".mp3" name; MP3 and FLAC sound stay in their kind; a
// video keeps its name.
TEST(FileFormat, TheExportWritersNameFollowsTheContainerItWrites)
{
    REQUIRE_CORPUS();
    QTemporaryDir dir;
    const QString aacNamedMp3 =
        testsupport::makeTone(dir.filePath(QStringLiteral("aac.mp3")), 0.3, {"-c:a", "aac", "-f", "adts"});
    const struct {
        QString source;
        const char *output;
    } cases[] = {
        {aacNamedMp3, "aac.m4a"},
        {testsupport::corpus(QStringLiteral("audio/itunes10.mp3")), "itunes10.mp3"},
        {testsupport::corpus(QStringLiteral("audio/FLAC.flac")), "FLAC.flac"},
        {testsupport::corpus(QStringLiteral("video/keyed.mp4")), "keyed.mp4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(audioOutputName(c.source, QFileInfo(c.source).fileName()), QLatin1String(c.output)) << c.output;
}
