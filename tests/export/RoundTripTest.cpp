// What an export writes, the reading layer reads back with the same identifier and value.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "platform/export/ExportSession.h"
#include "platform/export/MetadataBoxes.h"
#include "platform/media/MediaAsset.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagmoor::media;
using namespace exporttest;

namespace {

// Pairs an item given to the exporter with the identifier under which the reader must return it;
// the two differ for common items, such as comn make, which comes back as
// mdta/com.apple.quicktime.make.
struct Expected {
    MetadataItem written;
    QString identifier;  // where the reader finds it (native place of common items)
};

QByteArray png()
{
    const QString path = clips().folder + QStringLiteral("/rt.png");
    testsupport::makePicture(path, 8, 8);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A trailing 2 on an identifier is a marker for the test, not part of the name: it puts the item
// into the second export because its real identifier is already used in the first. A new case
// whose real identifier ends in 2 would therefore be misread.
QList<Expected> cases()
{
    // One picture serves both the itsk covr case and the comn artwork case, which end up under the
    // same identifier.
    const QByteArray picture = png();
    return {
        {item("itsk", "%A9nam", QStringLiteral("Café – 東京")), "itsk/%A9nam"},
        {item("itsk", "%A9day", QStringLiteral("2019")), "itsk/%A9day"},
        {item("itsk", "trkn", QStringLiteral("3/12")), "itsk/trkn"},
        {item("itsk", "gnre", QStringLiteral("Ska")), "itsk/gnre"},
        {item("itsk", "tmpo", qint64(120)), "itsk/tmpo"},
        {item("itsk", "covr", picture), "itsk/covr"},
        {item("itsk", "replaygain_track_gain", QStringLiteral("-6.5 dB")), "itsk/replaygain_track_gain"},
        {item("udta", "%A9xyz", QStringLiteral("+48.8577+002.2950/")), "udta/%A9xyz"},
        {item("udta", "%A9cmt", QStringLiteral("Kommentar äöü")), "udta/%A9cmt"},
        {item("uiso", "titl", QStringLiteral("3GPP Titel")), "uiso/titl"},
        {item("uiso", "kywd", QStringLiteral("one, two")), "uiso/kywd"},
        {item("uiso", "yrrc", qint64(2001)), "uiso/yrrc"},
        {item("uiso", "date", QStringLiteral("2019-05-04T10:20:30+0200")), "uiso/date"},
        {item("uiso", "loci", QStringLiteral("+37.33-122.03+10")), "uiso/loci"},
        {item("mdta", "com.apple.quicktime.keywords", QByteArray("a,b"), kDataTypeRawData, "und"),
         "mdta/com.apple.quicktime.keywords"},
        {item("mdta", "com.apple.quicktime.director", QStringLiteral("Director"), kDataTypeUTF8),
         "mdta/com.apple.quicktime.director"},
        {item("mdta", "com.example.rating", qint64(-7), kDataTypeSInt), "mdta/com.example.rating"},
        {item("comn", "make", QStringLiteral("Make")), "mdta/com.apple.quicktime.make"},
        {item("comn", "model", QStringLiteral("Model")), "mdta/com.apple.quicktime.model"},
        {item("comn", "software", QStringLiteral("Software")), "mdta/com.apple.quicktime.software"},
        {item("comn", "publisher", QStringLiteral("Publisher")), "mdta/com.apple.quicktime.publisher"},
        {item("comn", "copyrights", QStringLiteral("© 2019")), "mdta/com.apple.quicktime.copyright"},
        {item("comn", "subject", QStringLiteral("k1 k2"), kDataTypeUTF8), "mdta/com.apple.quicktime.keywords2"},
        {item("comn", "description", QStringLiteral("Beschreibung")), "mdta/com.apple.quicktime.description"},
        {item("comn", "creationDate", QStringLiteral("2019-05-04T10:20:30+0200")),
         "mdta/com.apple.quicktime.creationdate"},
        {item("comn", "artwork", picture), "itsk/covr2"},
    };
}

// The written item decides how the two are compared. A failed ASSERT in here only leaves this
// helper, so the caller goes on with its next item.
void expectSameValue(const MetadataItem &written, const MetadataItem &read)
{
    // Coordinates are compared as three numbers to within 0.001, since their text may be formatted
    // differently after the trip; +37.33-122.03+10 is split into 37.33, -122.03 and 10.
    if (written.key == QLatin1String("loci")) {
        double a[3], b[3];
        ASSERT_TRUE(parseIso6709(written.stringValue(), &a[0], &a[1], &a[2]));
        ASSERT_TRUE(parseIso6709(read.stringValue(), &b[0], &b[1], &b[2])) << read.stringValue().toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-3);
    } else if (written.value.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(read.dataValue(), written.dataValue());
    } else {
        // Integers take this path as well, so the test checks their text and does not fix the type
        // in which the reader returns them.
        EXPECT_EQ(read.stringValue(), written.stringValue());
    }
}

} // namespace

// Holds no state; the parameter is the output file type, and the whole test runs once for each
// type listed at the end.
class RoundTrip : public ::testing::TestWithParam<OutputFileType>
{
};

TEST_P(RoundTrip, EveryKeySpaceReadsBackThroughTheAsset)
{
    // Items of one identifier collide (keywords, artwork), so the common ones go into a second export.
    QList<Expected> first, second;
    // For example, itsk/%A9nam goes to the first list and itsk/covr2 to the second.
    for (const Expected &e : cases())
        (e.identifier.endsWith('2') ? second : first).append(e);
    // Each group is a copy, which lets the loop below edit its identifiers.
    for (QList<Expected> group : {first, second}) {
        const QString folder = freshFolder(QStringLiteral("rt%1").arg(int(GetParam())));
        const bool audio = GetParam() == OutputFileType::AppleM4A;
        MetadataItemList list;
        for (Expected &e : group) {
            // The marker has done its work once the groups are split; itsk/covr2 must become
            // itsk/covr before it is compared with what the reader reports.
            if (e.identifier.endsWith('2'))
                e.identifier.chop(1);
            list.append(e.written);
        }
        // The M4A run starts from a sound-only clip, the other types from a video, and passthrough
        // is used for all of them.
        ExportSession session(audio ? clips().audioM4a() : clips().video(), kPresetPassthrough);
        // The name has no extension, so the container is stated only by the file type set next.
        session.setOutputPath(folder + "/out");
        session.setOutputFileType(GetParam());
        session.setMetadata(list);
        runToEnd(session);
        ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();
        // An item the exporter could not write is reported here by name, before the lookup below
        // fails for it.
        EXPECT_TRUE(session.skippedMetadata().isEmpty()) << session.skippedMetadata().join('\n').toStdString();

        const auto asset = MediaAsset::open(folder + "/out");
        ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
        for (const Expected &e : group) {
            SCOPED_TRACE(e.identifier.toStdString());
            const MetadataItem *found = nullptr;
            // The scan does not stop at the first hit, so with duplicates the last one is
            // compared; the size check after the loop is what reveals them.
            for (const MetadataItem &m : asset->metadata())
                if (m.identifier() == e.identifier)
                    found = &m;
            ASSERT_NE(found, nullptr);
            expectSameValue(e.written, *found);
        }
        // With every expected item found, equal sizes mean that the reader returned no duplicates
        // and nothing that was not written.
        EXPECT_EQ(asset->metadata().size(), group.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RoundTrip,
                         ::testing::Values(OutputFileType::QuickTimeMovie, OutputFileType::MPEG4,
                                           OutputFileType::AppleM4V, OutputFileType::AppleM4A));
