// Pass-through exports: streams untouched, metadata exactly the given list, per output type.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ExportSession.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <thread>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

// Drives ExportSession with the pass-through preset: source, output path, type and metadata are
// set, the session runs, and the result is inspected with exiftool, ffprobe and checksums. A
// parameterised test writes one long metadata list to three output types. The others cover brands,
// an empty list, a Matroska source, audio types, a session held by nothing but its own callback,
// and a source the rewriter refuses. Settings are made before the run, and apart from the callback
// case each session is run through runToEnd.
QByteArray pictureBytes(const char *format)
{
    const QString path = clips().folder + QStringLiteral("/art.") + QString::fromLatin1(format);
    testsupport::makePicture(path, 16, 12);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each item has its own value, so one that lands under the wrong tag is noticed. A description,
// for instance, occurs twice: the uiso item is expected as UserData:Description and the comn item
// as Keys:Description.
MetadataItemList everyKeySpace()
{
    return {
        item("itsk", "%A9nam", QStringLiteral("Café – 東京")),
        item("itsk", "%A9ART", QStringLiteral("Artist")),
        item("itsk", "trkn", QStringLiteral("3/12")),
        item("comn", "artwork", pictureBytes("tiff")),
        item("udta", "%A9day", QStringLiteral("2019")),
        item("uiso", "loci", QStringLiteral("+37.33-122.03+10")),
        item("uiso", "dscp", QStringLiteral("3GPP description")),
        item("uiso", "date", QStringLiteral("2019-05-04T10:20:30+0200")),
        item("mdta", "com.apple.quicktime.comment", QByteArray("raw comment"), kDataTypeRawData, "und"),
        item("mdta", "com.apple.quicktime.director", QStringLiteral("Director"), kDataTypeUTF8),
        item("comn", "make", QStringLiteral("Make")),
        item("comn", "model", QStringLiteral("Model")),
        item("comn", "software", QStringLiteral("Software")),
        item("comn", "copyrights", QStringLiteral("© Someone")),
        item("comn", "description", QStringLiteral("Common description")),
        item("comn", "publisher", QStringLiteral("Publisher")),
        item("comn", "subject", QStringLiteral("one, two"), kDataTypeUTF8),
        item("comn", "creationDate", QStringLiteral("2019-05-04 10:20:30")),
    };
}

} // namespace

// The fixture keeps no state; the output type is the parameter, which the test reads with
// GetParam.
class PassthroughByType : public ::testing::TestWithParam<OutputFileType>
{
};

TEST_P(PassthroughByType, WritesEveryKeySpaceAndKeepsStreams)
{
    // The type's number is part of the folder name, so the runs do not share a folder and each
    // listing shows its own output.
    const QString folder = freshFolder(QStringLiteral("pass%1").arg(int(GetParam())));
    const QString out = folder + QStringLiteral("/clip.out");
    ExportSession session(clips().video(), kPresetPassthrough);
    session.setOutputPath(out);
    session.setOutputFileType(GetParam());
    session.setMetadata(everyKeySpace());
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    EXPECT_EQ(session.progress(), 1.0f);
    EXPECT_EQ(filesIn(folder), QStringList{"clip.out"});
    EXPECT_EQ(streamChecksums(clips().video()), streamChecksums(out));

    const QJsonObject tags = testsupport::exiftool(out);
    const QString dump = QString::fromUtf8(QJsonDocument(tags).toJson());
    EXPECT_EQ(tags.value("ItemList:Title").toString(), QStringLiteral("Café – 東京")) << dump.toStdString();
    // With its quotes the pattern matches a complete JSON string; a bare Old could also turn up
    // inside a longer value.
    EXPECT_FALSE(dump.contains(QLatin1String("\"Old\""))) << "the source's title must be gone";
    EXPECT_EQ(tags.value("ItemList:Artist").toString(), "Artist");
    EXPECT_EQ(tags.value("ItemList:TrackNumber").toString(), "3 of 12");
    EXPECT_TRUE(tags.value("ItemList:CoverArt").toString().contains("Binary data"));
    EXPECT_EQ(tags.value("UserData:ContentCreateDate").toVariant().toString(), "2019");
    // The text "+37.33-122.03+10" has to be split into latitude 37.33, longitude -122.03 and
    // altitude 10, because the 3GPP location box stores numbers and not the string.
    EXPECT_TRUE(tags.value("UserData:LocationInformation").toString().contains("Lat=37.33000 Lon=-122.03000 Alt=10.00"));
    EXPECT_EQ(tags.value("UserData:Description").toString(), "3GPP description");
    // exiftool prints dates with colons, so 2019-05-04 becomes 2019:05:04; what matters here is
    // that the +02:00 offset survives.
    EXPECT_EQ(tags.value("UserData:DateTimeOriginal").toString(), "2019:05:04 10:20:30+02:00");
    // The item was given the raw data type, so exiftool reports its length instead of text: "raw
    // comment" is 11 bytes.
    EXPECT_EQ(tags.value("Keys:Comment").toString(), "(Binary data 11 bytes, use -b option to extract)");
    EXPECT_EQ(tags.value("Keys:Keywords").toString(), "one, two");
    EXPECT_EQ(tags.value("Keys:Director").toString(), "Director");
    EXPECT_EQ(tags.value("Keys:Make").toString(), "Make");
    EXPECT_EQ(tags.value("Keys:Model").toString(), "Model");
    EXPECT_EQ(tags.value("Keys:Software").toString(), "Software");
    EXPECT_EQ(tags.value("Keys:Copyright").toString(), "© Someone");
    EXPECT_EQ(tags.value("Keys:Description").toString(), "Common description");
    EXPECT_EQ(tags.value("Keys:Publisher").toString(), "Publisher");
    EXPECT_EQ(tags.value("Keys:CreationDate").toString(), "2019:05:04 10:20:30");
}

// These three types take the video clip; AppleM4A is tested further down with an audio source.
INSTANTIATE_TEST_SUITE_P(Types, PassthroughByType,
                         ::testing::Values(OutputFileType::QuickTimeMovie, OutputFileType::MPEG4, OutputFileType::AppleM4V));

TEST(PassthroughExport, BrandsFollowTheOutputType)
{
    struct Case {
        OutputFileType type;
        QString source;
        const char *brand;
    };
    // A brand is four characters long and shorter names are filled up with spaces, which are part
    // of the comparison.
    const QList<Case> cases{{OutputFileType::QuickTimeMovie, clips().video(), "qt  "},
                            {OutputFileType::MPEG4, clips().video(), "mp42"},
                            {OutputFileType::AppleM4V, clips().video(), "M4V "},
                            {OutputFileType::AppleM4A, clips().audioM4a(), "M4A "}};
    for (const Case &c : cases) {
        const QString folder = freshFolder(QStringLiteral("brand%1").arg(int(c.type)));
        ExportSession session(c.source, kPresetPassthrough);
        session.setOutputPath(folder + "/out");
        session.setOutputFileType(c.type);
        runToEnd(session);
        ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
        QFile f(folder + "/out");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first 12 bytes are the box size, the type ftyp and the major brand. mid(4) drops the
        // size, which varies with the number of compatible brands listed.
        EXPECT_EQ(f.read(12).mid(4), QByteArray("ftyp") + c.brand);
        EXPECT_EQ(streamChecksums(c.source), streamChecksums(folder + "/out"));
    }
}

TEST(PassthroughExport, EmptyListRemovesEveryItemAndNetworkUseMovesTheMovieBoxFirst)
{
    const QString folder = freshFolder("empty");
    // No metadata is set on this session, so its list is empty, and the items of the source must
    // not be carried over in its place.
    ExportSession session(clips().video(), kPresetPassthrough);
    session.setOutputPath(folder + "/out.m4v");
    session.setOutputFileType(OutputFileType::AppleM4V);
    session.setShouldOptimizeForNetworkUse(true);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    const QJsonObject tags = testsupport::exiftool(folder + "/out.m4v");
    EXPECT_FALSE(tags.contains("ItemList:Title"));
    // ffmpeg's muxer adds an encoder item by itself, so that one must be absent as well.
    EXPECT_FALSE(tags.contains("ItemList:Encoder"));
    QFile f(folder + "/out.m4v");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(1 << 20);
    // indexOf returns -1 when it finds nothing, so mdat must be present in this first MiB before
    // the two positions are compared.
    ASSERT_GT(head.indexOf("mdat"), 0);
    EXPECT_LT(head.indexOf("moov"), head.indexOf("mdat"));
    EXPECT_EQ(streamChecksums(clips().video()), streamChecksums(folder + "/out.m4v"));
}

TEST(PassthroughExport, RemuxesOtherContainersAndWritesTheList)
{
    const QString folder = freshFolder("mkv");
    // Matroska is not built from ISO boxes, so the packets have to be moved into a newly written
    // container.
    ExportSession session(clips().mkv(), kPresetPassthrough);
    session.setOutputPath(folder + "/clip.mp4");
    session.setOutputFileType(OutputFileType::MPEG4);
    session.setMetadata({item("itsk", "%A9nam", QStringLiteral("From MKV"))});
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    EXPECT_EQ(filesIn(folder), QStringList{"clip.mp4"});
    EXPECT_EQ(testsupport::exiftool(folder + "/clip.mp4").value("ItemList:Title").toString(), "From MKV");
    const QJsonObject probe = testsupport::ffprobe(folder + "/clip.mp4");
    // A stream dropped or added by the remux would change this count.
    EXPECT_EQ(probe.value("streams").toArray().size(), 2);
}

TEST(PassthroughExport, AudioIntoM4AAndCoreAudioFormat)
{
    const QString folder = freshFolder("audio");
    ExportSession m4a(clips().audioM4a(), kPresetPassthrough);
    m4a.setOutputPath(folder + "/voice.wav"); // the name does not decide the type
    m4a.setOutputFileType(OutputFileType::AppleM4A);
    m4a.setMetadata({item("itsk", "%A9nam", QStringLiteral("Song")), item("comn", "copyrights", QStringLiteral("C"))});
    runToEnd(m4a);
    ASSERT_EQ(m4a.status(), ExportStatus::Completed) << m4a.error().toStdString();
    const QJsonObject tags = testsupport::exiftool(folder + "/voice.wav");
    EXPECT_EQ(tags.value("ItemList:Title").toString(), "Song");
    EXPECT_EQ(tags.value("Keys:Copyright").toString(), "C");

    ExportSession caf(clips().wav(), kPresetPassthrough);
    caf.setOutputPath(folder + "/tone.caf");
    caf.setOutputFileType(OutputFileType::CoreAudioFormat);
    caf.setMetadata({item("itsk", "%A9nam", QStringLiteral("Café"))});
    runToEnd(caf);
    ASSERT_EQ(caf.status(), ExportStatus::Completed) << caf.error().toStdString();
    const QJsonObject probe = testsupport::ffprobe(folder + "/tone.caf");
    EXPECT_EQ(probe.value("format").toObject().value("format_name").toString(), "caf");
    // CAF has no iTunes item list, so the title is expected as the tag that ffprobe reports for
    // the whole file.
    EXPECT_EQ(probe.value("format").toObject().value("tags").toObject().value("title").toString(), QStringLiteral("Café"));
}

TEST(PassthroughExport, ASessionKeptAliveOnlyByItsCompletionEndsCleanly)
{
    const QString folder = freshFolder("owned");
    // Watches the session's lifetime without prolonging it.
    std::weak_ptr<ExportSession> weak;
    // -1 means that the callback has not run. The value is atomic because the callback may run on
    // another thread than the one reading it.
    std::atomic_int status{-1};
    {
        auto session = std::make_shared<ExportSession>(clips().video(), kPresetPassthrough);
        session->setOutputPath(folder + "/out.mov");
        session->setOutputFileType(OutputFileType::QuickTimeMovie);
        weak = session;
        // The callback holds the session by shared pointer, and the local pointer ends with this
        // block, so from then on the session is kept alive through its own completion. It has to
        // let go of the callback after the call, or the two would hold each other forever.
        session->exportAsynchronously([session, &status] { status = int(session->status()); });
    }
    QElapsedTimer timer;
    timer.start();
    // Waits for the session to be destroyed, not merely to finish. The limit of 30 seconds turns a
    // reference cycle or a hang into a failed check instead of a test that never ends.
    while (!weak.expired() && timer.elapsed() < 30000)
        std::this_thread::yield();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(status.load(), int(ExportStatus::Completed));
    EXPECT_EQ(filesIn(folder), QStringList{"out.mov"});
}

TEST(PassthroughExport, AFileTheRewriterRefusesIsRemuxedInstead)
{
    const QString folder = freshFolder("junk");
    // The damaged copy lies outside the folder, whose listing at the end must show the output
    // alone. An old copy is removed first because QFile::copy does not overwrite.
    const QString source = folder + "/../junk.mp4";
    QFile::remove(source);
    ASSERT_TRUE(QFile::copy(clips().video(), source));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Read as a box header, the first four letters "trai" would be a size of about 1.9 GB, far
        // beyond the end of the file. The 20 bytes therefore break the walk over the top-level
        // boxes, while the media data before them stays intact.
        f.write("trailing junk bytes!");
    }
    ExportSession session(source, kPresetPassthrough);
    session.setOutputPath(folder + "/out.mp4");
    session.setOutputFileType(OutputFileType::MPEG4);
    session.setMetadata({item("itsk", "%A9nam", QStringLiteral("Still written"))});
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
    EXPECT_EQ(testsupport::exiftool(folder + "/out.mp4").value("ItemList:Title").toString(), "Still written");
    // Compared with the unaltered clip: going the other way round through a remux must still bring
    // over the same packets.
    EXPECT_EQ(packetHashes(clips().video()), packetHashes(folder + "/out.mp4"));
    EXPECT_EQ(filesIn(folder), QStringList{"out.mp4"});
}
