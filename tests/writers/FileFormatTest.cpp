// The format table: a file's row by its extension and bytes, the output
// names its rules give, and the invariant the extension-only lookups rely on.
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
    };
    const Case cases[] = {
        {testsupport::corpus(QStringLiteral("audio/itunes10.mp3")), ContainerKind::Id3Tag, "x.mp3", "x.mp3"},
        {testsupport::corpus(QStringLiteral("audio/FLAC.flac")), ContainerKind::FlacComments, "x.flac", "x.flac"},
        {testsupport::corpus(QStringLiteral("audio/no-tags.m4a")), ContainerKind::IsoAudio, "x.m4a", "x.m4a"},
        // ADTS sound goes into M4A, under its own extension.
        {aac, ContainerKind::IsoAudio, "x.m4a", "x.m4a"},
        {testsupport::corpus(QStringLiteral("audio/RIFF.wav")), ContainerKind::RiffWave, "x.wav", "x.wav"},
        {testsupport::corpus(QStringLiteral("audio/Opus.opus")), ContainerKind::OggComments, "x.opus", "x.opus"},
        {testsupport::corpus(QStringLiteral("audio/real_example.wma")), ContainerKind::Asf, "x.wma", "x.wma"},
        {testsupport::corpus(QStringLiteral("video/no-tags.webm")), ContainerKind::Matroska, "x.webm", "x.webm"},
        {testsupport::corpus(QStringLiteral("video/keyed.mp4")), ContainerKind::IsoVideo, "x.mp4", "x.mp4"},
        // An AVI stream becomes an ISO file and cannot keep its extension.
        {testsupport::corpus(QStringLiteral("video/RIFF.avi")), ContainerKind::IsoVideo, "x.m4v", "x.m4v"},
        // Not read: an MXF name is copied on a save, exported on a removal.
        {QStringLiteral("/nowhere/clip.mxf"), ContainerKind::PlainCopy, "x.mxf", "x.m4v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileFormat *format = formatOf(c.path);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->container, c.container);
        const QString name = QStringLiteral("x.") + QFileInfo(c.path).suffix();
        EXPECT_EQ(outputFileName(format->saved, name), QLatin1String(c.savedAs));
        EXPECT_EQ(outputFileName(format->removed, name), QLatin1String(c.removedAs));
    }
}
