// Detail panes: information lines, editable fields, old-value strings, map, player.
#include "LibraryTestHelpers.h"

#include "app/EditState.h"
#include "library/PaneFill.h"

#include <gtest/gtest.h>

using namespace tagmoor;
using namespace tagmoor::library;

namespace {

// A record with a different text in nearly each field, so that a pane line or old value taken from
// the wrong field is noticed. Coordinates are stored as positive magnitudes with their signs in
// the format fields.
IKImageItemPtr fullVideo()
{
    auto r = makeImageItem();
    r->setFilePath(QStringLiteral("/v/clip.mov"));
    r->setFileName(QStringLiteral("clip.mov"));
    r->setFileSize(QStringLiteral("1.00 MB"));
    r->setShootDateStr(QStringLiteral("2019-05-04 10:20:30"));
    r->setFilePixWidth(1920);
    r->setFilepixHeigh(1080);
    r->setVideoResolutionStr(QStringLiteral("1920 X 1080"));
    r->setFileVideoDataRate(QStringLiteral("8.00 Mbit/s"));
    r->setFileVideoEncodeFormat(QStringLiteral("H.264"));
    r->setAudioCodecIDStr(QStringLiteral("aac "));
    r->setFileChannels(QStringLiteral("2"));
    r->setFileMake(QStringLiteral("make"));
    r->setFileModel(QStringLiteral("model"));
    r->setFileSoftware(QStringLiteral("software"));
    r->setFileTitle(QStringLiteral("title"));
    r->setFileAblumName(QStringLiteral("album"));
    r->setFileArist(QStringLiteral("artist"));
    r->setFileDirector(QStringLiteral("director"));
    r->setFileActor(QStringLiteral("performer"));
    r->setFileproducer(QStringLiteral("producer"));
    r->setFileCreateDate(QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
    r->setFileCreateDateStr(QStringLiteral("2020:02:03 04:05:06"));
    r->setFilePublisher(QStringLiteral("publisher"));
    r->setFileCopyright(QStringLiteral("copyright"));
    r->setFileKeyWords(QStringLiteral("keywords"));
    r->setFileDescription(QStringLiteral("description"));
    r->setLatitudeFormat(QStringLiteral("+"));
    r->setFilelatitude(48.8577);
    r->setLongtitudeFormat(QStringLiteral("-"));
    r->setFilelongtitude(2.295);
    r->setAtitudeFormat(QStringLiteral("-"));
    r->setFileAtitude(10);
    return r;
}

TEST(VideoPane, FillsLinesFieldsAndOldValues)
{
    // The record is a temporary that lasts for this statement, so all later checks read the
    // returned state.
    const VideoPaneState p = ShowVideoViewWithItem(*fullVideo());
    EXPECT_EQ(p.recordDateLine, QStringLiteral("Record Date:         2019-05-04 10:20:30"));
    // Two similar lines have different sources: this one is put together from width and height
    // with a small x, while the resolution line repeats the record's own text with its capital X.
    EXPECT_EQ(p.pixelSizeLine, QStringLiteral("1920 x 1080"));
    EXPECT_EQ(p.resolutionLine, QStringLiteral("Resolution:           1920 X 1080"));
    // Lines without a label still start with a space when there is a value. The empty record below
    // shows that an absent value gives no space either.
    EXPECT_EQ(p.dataRateLine, QStringLiteral(" 8.00 Mbit/s"));
    EXPECT_EQ(p.videoFormatLine, QStringLiteral("Video Format:        H.264"));
    EXPECT_EQ(p.audioCodecLine, QStringLiteral(" aac "));
    EXPECT_EQ(p.channelsLine, QStringLiteral(" 2"));
    EXPECT_EQ(p.createdDateLine, QStringLiteral("Created Date:        2020:02:03 04:05:06"));
    EXPECT_EQ(p.createdDate, QStringLiteral("2020:02:03 04:05:06"));
    EXPECT_EQ(p.artworkPlaceholder, QStringLiteral("videoartwork"));

    // The fixed pairings of fields with old-value strings of other names.
    EditState edit;
    // The old values are copied from the pane state, not from the record, so they match what the
    // fields showed when the record was selected.
    copyVideoOldValues(p, edit);
    EXPECT_EQ(edit.oldMovieAlbumArtist, QStringLiteral("album"));
    // The make and model strings hold the director and the performer; the camera's make and model
    // go to the DeviceMake and DeviceModel strings. Code that compares edits must follow the same
    // pairing.
    EXPECT_EQ(edit.oldMovieMake, QStringLiteral("director"));
    EXPECT_EQ(edit.oldMovieModel, QStringLiteral("performer"));
    EXPECT_EQ(edit.oldMovieDeviceMake, QStringLiteral("make"));
    EXPECT_EQ(edit.oldMovieDeviceModel, QStringLiteral("model"));
    EXPECT_EQ(edit.oldMovieDeviceSoftware, QStringLiteral("software"));
    EXPECT_EQ(edit.oldMovieTitle, QStringLiteral("title"));
    EXPECT_EQ(edit.oldMovieArtist, QStringLiteral("artist"));
    EXPECT_EQ(edit.oldMovieProducer, QStringLiteral("producer"));
    EXPECT_EQ(edit.oldMovieCreatedDate, QStringLiteral("2020:02:03 04:05:06"));
    EXPECT_EQ(edit.oldMovieShootDate, QStringLiteral("2019-05-04 10:20:30"));
    EXPECT_EQ(edit.oldMoviePublisher, QStringLiteral("publisher"));
    EXPECT_EQ(edit.oldMovieCopyright, QStringLiteral("copyright"));
    EXPECT_EQ(edit.oldMovieKeywords, QStringLiteral("keywords"));
    EXPECT_EQ(edit.oldMovieDescription, QStringLiteral("description"));

    // Coordinates are shown with six decimals. A "+" format adds no sign, so 48.8577 becomes
    // "48.857700", while "-" with 2.295 becomes "-2.295000".
    EXPECT_EQ(p.latitude, QStringLiteral("48.857700"));
    EXPECT_EQ(p.longitude, QStringLiteral("-2.295000"));
    EXPECT_EQ(p.altitude, QStringLiteral("-10.000000"));
    EXPECT_TRUE(p.map.visible);
    EXPECT_DOUBLE_EQ(p.map.latitude, 48.8577);
    EXPECT_DOUBLE_EQ(p.map.longitude, -2.295);
    EXPECT_EQ(p.map.pinCount, 1);
}

// Without values the label stands alone and its padding mostly goes too. The record date is the
// exception and keeps three spaces after the colon, so the exact text matters.
TEST(VideoPane, EmptyRecordShowsBareLabelsAndNoMap)
{
    auto r = makeImageItem();
    r->setLatitudeFormat(QStringLiteral("+"));
    r->setFilelatitude(10);  // a latitude alone shows no map
    const VideoPaneState p = ShowVideoViewWithItem(*r);
    EXPECT_EQ(p.recordDateLine, QStringLiteral("Record Date:   "));
    EXPECT_EQ(p.resolutionLine, QStringLiteral("Resolution:"));
    EXPECT_EQ(p.videoFormatLine, QStringLiteral("Video Format:"));
    EXPECT_EQ(p.createdDateLine, QStringLiteral("Created Date:"));
    // In this pane a missing creation date leaves the field empty, whereas the audio pane puts its
    // label there.
    EXPECT_EQ(p.createdDate, QString(""));
    EXPECT_EQ(p.pixelSizeLine, QString(""));
    EXPECT_EQ(p.dataRateLine, QString(""));
    EXPECT_EQ(p.longitude, QString(""));
    EXPECT_EQ(p.latitude, QStringLiteral("10.000000"));
    EXPECT_FALSE(p.map.visible);
    EXPECT_FALSE(p.oldMovieTitle.isNull());  // captured from the field: the empty text
}

TEST(AudioPane, FillsLinesFieldsAndOldValues)
{
    auto r = makeImageItem();
    r->setFileName(QStringLiteral("song.mp3"));
    r->setFilePath(QStringLiteral("/m/song.mp3"));
    r->setFileType(QStringLiteral("MP3 audio"));
    r->setFileduratStr(QStringLiteral("3m:5s"));
    r->setFileBitRate(QStringLiteral("128000 bps"));
    r->setFileTitle(QStringLiteral("title"));
    r->setFileAlbumArist(QStringLiteral("3/12"));
    r->setFileComposer(QStringLiteral("composer"));
    r->setFileLyricist(QStringLiteral("lyricist"));
    r->setShootDateStr(QStringLiteral("2020-01-02 03:04:05"));

    const AudioPaneState p = ShowAudioViewWithItem(*r);
    // Audio lines use a single space after the colon, without the column padding of the video
    // lines, and drop that space when the value is absent.
    EXPECT_EQ(p.fileNameLine, QStringLiteral("File Name: song.mp3"));
    EXPECT_EQ(p.modifiedDateLine, QStringLiteral("Modified Date:"));
    EXPECT_EQ(p.fileSizeLine, QStringLiteral("File Size:"));
    EXPECT_EQ(p.locationLine, QStringLiteral("Location: /m/song.mp3"));
    EXPECT_EQ(p.kindLine, QStringLiteral("Kind: MP3 audio"));
    EXPECT_EQ(p.channelsLine, QStringLiteral("Channels:"));
    EXPECT_EQ(p.durationLine, QStringLiteral("Duration: 3m:5s"));
    EXPECT_EQ(p.bitrateLine, QStringLiteral("Bitrate: 128000 bps"));
    EXPECT_EQ(p.sampleRateLine, QStringLiteral("Sample Rate:"));
    EXPECT_EQ(p.albumArtist, QStringLiteral("3/12"));
    EXPECT_EQ(p.artworkPlaceholder, QStringLiteral("artworkimage"));
    // Without a creation date the editable field shows the label text itself.
    EXPECT_EQ(p.createdDateLine, QStringLiteral("Created Date:"));
    EXPECT_EQ(p.createdDate, QStringLiteral("Created Date:"));

    EditState edit;
    copyAudioOldValues(p, edit);
    EXPECT_EQ(edit.oldTitleStr, QStringLiteral("title"));
    EXPECT_EQ(edit.oldAlbumArtistStr, QStringLiteral("3/12"));
    // The old value takes over the label text as well, so an untouched date field still equals its
    // old value.
    EXPECT_EQ(edit.oldCreateDateStr, QStringLiteral("Created Date:"));
    EXPECT_EQ(edit.oldRecordDateStr, QStringLiteral("2020-01-02 03:04:05"));
    // The old lyric string comes from the lyricist field, not from the lyrics.
    EXPECT_EQ(edit.oldLyricStr, QStringLiteral("lyricist"));
    // Fields shown from an absent value capture the empty text...
    EXPECT_EQ(edit.oldSubtitleStr, QString(""));
    // Needed beside the comparison above, because QString treats a null and an empty string as
    // equal.
    EXPECT_FALSE(edit.oldSubtitleStr.isNull());
    // ...but comments and composer keep the record's own values, absent included.
    EXPECT_TRUE(edit.oldCommentStr.isNull());
    EXPECT_EQ(p.comments, QString(""));
    EXPECT_EQ(edit.oldComposerStr, QStringLiteral("composer"));
}

// The first record attached to a player is left untouched. From the second on, the player asks its
// callback for the length, but only where the record has no duration text yet.
TEST(PanePlayer, FillsTheDurationFromTheSecondRecordOn)
{
    int asked = 0;
    // The counter records how often the length is asked for, which the return values alone would
    // not show.
    PanePlayer player([&](const QString &) { ++asked; return std::optional<double>(65.7); });
    auto first = makeImageItem();
    EXPECT_FALSE(player.attach(*first));
    EXPECT_TRUE(first->fileduratStr().isNull());

    auto second = makeImageItem();
    EXPECT_TRUE(player.attach(*second));
    // 65.7 seconds are 1 minute and 5.7 seconds, and the text cuts the fraction off instead of
    // rounding to 6. The number in the record keeps it.
    EXPECT_EQ(second->fileduratStr(), QStringLiteral("1m:5s"));
    // Both sides are compared as floats, so a length held in single precision passes too.
    EXPECT_FLOAT_EQ(float(second->fileduration()), 65.7f);
    EXPECT_EQ(durationLine(*second), QStringLiteral("Duration: 1m:5s"));

    auto known = makeImageItem();
    known->setFileduratStr(QStringLiteral("9s"));
    EXPECT_FALSE(player.attach(*known));
    EXPECT_EQ(known->fileduratStr(), QStringLiteral("9s"));
    // Of three attach() calls only the second asked: the first record was skipped as the first,
    // and the third already had "9s".
    EXPECT_EQ(asked, 1);
}

// Only the path is set on the record, so the choice rests on the extension, whose case is ignored:
// FLAC and Mov both match. An extension of neither kind, such as jpg, gives None.
TEST(PaneChoice, ByExtension)
{
    auto r = makeImageItem();
    r->setFilePath(QStringLiteral("/a/x.FLAC"));
    EXPECT_EQ(paneForRecord(*r), PaneKind::Audio);
    r->setFilePath(QStringLiteral("/a/x.Mov"));
    EXPECT_EQ(paneForRecord(*r), PaneKind::Video);
    r->setFilePath(QStringLiteral("/a/x.jpg"));
    EXPECT_EQ(paneForRecord(*r), PaneKind::None);
}

} // namespace
