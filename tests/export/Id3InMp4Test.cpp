// ID3 frames given to an MPEG-4 export land where readers of MPEG-4 files look:
// the iTunes list item of the same meaning, unless another item holds that place.

#include "export/ExportFixtures.h"
#include "export/ExportTestSupport.h"
#include "library/MetadataKeyTable.h"
#include "platform/export/ExportSession.h"
#include "platform/media/MediaAsset.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::media;
using namespace exporttest;

namespace {

// Exports an M4A clip with a mix of itsk and id3 items and checks where they ended up from three
// sides: the asset reader, exiftool and the key table that fills a record. Frames are expected
// under the item of the same meaning, for example TPE2 under aART, while a frame whose place is
// taken must not displace the native item. lastItem returns the last match or null; its pointer
// refers into the list passed in, so that list has to outlive it.
const MetadataItem *lastItem(const MetadataItemList &items, const QString &identifier)
{
    const MetadataItem *found = nullptr;
    for (const MetadataItem &m : items)
        if (m.identifier() == identifier)
            found = &m;
    return found;
}

} // namespace

TEST(Id3InMp4, FramesBecomeITunesItemsThatReaderAndExiftoolAgreeOn)
{
    MetadataItem itunNorm = item("id3", "COMM", QStringLiteral(" 00000123 00000456"));
    // The description is what tells this COMM frame from the real comment. It also comes later in
    // the list, so if it were mapped as well, it could replace "Kommentar" under %A9cmt.
    itunNorm.description = QStringLiteral("iTunNORM");
    const MetadataItemList written{
        item("itsk", "%A9nam", QStringLiteral("Native title")),
        item("id3", "TIT2", QStringLiteral("Frame title")),  // place taken: stays an ID3 frame
        item("id3", "TPE2", QStringLiteral("Die Band")),
        item("id3", "TCOM", QStringLiteral("Komponist")),
        item("id3", "TRCK", QStringLiteral("3/12")),
        item("id3", "COMM", QStringLiteral("Kommentar")),
        itunNorm,                                            // some program's data, no comment
    };
    const QString folder = freshFolder(QStringLiteral("id3mp4"));
    ExportSession session(clips().audioM4a(), kPresetPassthrough);
    session.setOutputPath(folder + "/out.m4a");
    session.setOutputFileType(OutputFileType::AppleM4A);
    session.setMetadata(written);
    runToEnd(session);
    ASSERT_EQ(session.status(), ExportStatus::Completed) << session.error().toStdString();

    const auto asset = MediaAsset::open(folder + "/out.m4a");
    ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
    const MetadataItemList items = asset->metadata();
    struct Row { const char *identifier, *value, *exiftoolTag; };
    const Row rows[] = {
        {"itsk/%A9nam", "Native title", "ItemList:Title"},
        {"itsk/aART", "Die Band", "ItemList:AlbumArtist"},
        {"itsk/%A9wrt", "Komponist", "ItemList:Composer"},
        {"itsk/trkn", "3/12", "ItemList:TrackNumber"},
        {"itsk/%A9cmt", "Kommentar", "ItemList:Comment"},
    };
    const QJsonObject tool = testsupport::exiftool(folder + "/out.m4a");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.identifier);
        // Taking the last match exposes a duplicate: had TIT2 been written as a second %A9nam
        // behind the native one, "Frame title" would be found here.
        const MetadataItem *found = lastItem(items, QString::fromLatin1(r.identifier));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->stringValue(), QString::fromUtf8(r.value));
        // exiftool prints the track pair as "3 of 12" where the reader gives "3/12"; the
        // replacement lets one expected value serve both.
        EXPECT_EQ(exifValue(tool, QString::fromLatin1(r.exiftoolTag)).replace(QStringLiteral(" of "), QStringLiteral("/")),
                  QString::fromUtf8(r.value));
    }

    // The audio reader fills the band from it, and the native title is not overwritten.
    IKImageItem record;
    library::MetadataKeyTable::mp3Audio().apply(items, record);
    EXPECT_EQ(record.fileBand(), QStringLiteral("Die Band"));
    EXPECT_EQ(record.fileTitle(), QStringLiteral("Native title"));
    EXPECT_EQ(record.fileComposer(), QStringLiteral("Komponist"));
    EXPECT_EQ(record.fileComments(), QStringLiteral("Kommentar"));
}
