// Writer choice, the change test, output paths and the output date rule.
#include "writers/ChangeTest.h"
#include "writers/OutputDateRule.h"
#include "writers/OutputPathPlanner.h"
#include "writers/PaneEditing.h"
#include "writers/PaneEdits.h"
#include "writers/WriterChoice.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagmoor::writers;

// Pins the decisions made around a write: which writer takes a file, which pane fields count as
// changed, where the output goes and which dates it gets. Most cases call a rule with literal
// values and compare the result. fieldChanged builds on groupOf and the change flags, so a field
// needs both its group's flag and a differing text. OutputPathPlanner is the one with memory: each
// claim affects later ones, so the order of the calls in its tests matters.
TEST(WriterChoice, ByExtensionIgnoringCase)
{
    // Mixed case is spread over the kinds on purpose. Unknown extensions and names without one
    // both give None, so such files get no writer.
    const struct { const char *path; WriterKind kind; } cases[] = {
        {"/x/clip.MP3", WriterKind::Mp3},        {"/x/song.Flac", WriterKind::Flac},
        {"/x/voice.wav", WriterKind::AudioExport}, {"/x/a.aiff", WriterKind::AudioExport},
        {"/x/b.caf", WriterKind::AudioExport},   {"/x/c.m4a", WriterKind::AudioExport},
        {"/x/x.mxf", WriterKind::MxfCopy},       {"/x/X.MXF", WriterKind::MxfCopy},
        {"/x/clip.mov", WriterKind::Video},      {"/x/clip.MP4", WriterKind::Video},
        {"/x/notes.txt", WriterKind::None},      {"/x/noext", WriterKind::None},
    };
    // The path is added to the failure message, as all rows share this one assertion.
    for (const auto &c : cases)
        EXPECT_EQ(writerFor(QString::fromLatin1(c.path)), c.kind) << c.path;
    // Removal is grouped differently from writing: FLAC has a writer of its own but is removed as
    // Audio, and MXF is copied on writing but removed as Video.
    EXPECT_EQ(removalFor(QStringLiteral("/x/song.flac")), RemovalKind::Audio);
    EXPECT_EQ(removalFor(QStringLiteral("/x/s.mP3")), RemovalKind::Mp3);
    EXPECT_EQ(removalFor(QStringLiteral("/x/x.mxf")), RemovalKind::Video);
    EXPECT_EQ(removalFor(QStringLiteral("/x/a.txt")), RemovalKind::None);
}

// The arguments are the group's flag, the new text and the old text. The flag comes first: when it
// is off, even differing texts are no change.
TEST(ChangeTest, FlagAndExactTextAndAbsentOld)
{
    EXPECT_FALSE(passesChangeTest(false, QStringLiteral("new"), QStringLiteral("old")));
    EXPECT_FALSE(passesChangeTest(true, QStringLiteral("same"), QStringLiteral("same")));
    // The comparison neither folds case nor trims, so correcting only a capital letter or a
    // trailing space still gets written.
    EXPECT_TRUE(passesChangeTest(true, QStringLiteral("Same"), QStringLiteral("same")));
    EXPECT_TRUE(passesChangeTest(true, QStringLiteral("a "), QStringLiteral("a")));
    // An absent old value differs even from the empty text (QString would call them equal).
    EXPECT_TRUE(passesChangeTest(true, QString(""), QString()));
    // QString("") is empty but not null, so here an old value exists and equals the new one.
    EXPECT_FALSE(passesChangeTest(true, QString(""), QString("")));
}

TEST(ChangeTest, GroupsOfPaneFields)
{
    VideoPane pane;
    for (int i = 0; i < kVideoFieldCount; ++i)
        pane.setOld(VideoField(i), QStringLiteral("old"));
    pane[VideoField::Title] = QStringLiteral("new");
    pane[VideoField::Copyright] = QStringLiteral("new");
    ChangeFlags flags;
    flags.basicInfoChange = true;
    EXPECT_TRUE(fieldChanged(pane, flags, VideoField::Title));
    EXPECT_FALSE(fieldChanged(pane, flags, VideoField::Copyright));
    // Clears the basic flag before the camera flag is set; otherwise Title would still pass.
    flags = {};
    flags.cameraInfoChange = true;
    EXPECT_FALSE(fieldChanged(pane, flags, VideoField::Title));
    EXPECT_TRUE(fieldChanged(pane, flags, VideoField::Copyright));

    // The grouping is not always what a name suggests: RecordDate and Keywords follow the camera
    // flag, DeviceSoftware the basic one. Moving a field to another group changes which flag lets
    // it be written.
    EXPECT_EQ(groupOf(AudioField::Composer), FieldGroup::Basic);
    EXPECT_EQ(groupOf(AudioField::RecordDate), FieldGroup::Camera);
    EXPECT_EQ(groupOf(VideoField::DeviceSoftware), FieldGroup::Basic);
    EXPECT_EQ(groupOf(VideoField::Keywords), FieldGroup::Camera);
    EXPECT_EQ(groupOf(VideoField::Longitude), FieldGroup::Gps);
}

// A field the shown record lacks is shown empty; in a batch it must not empty
// that field in the other files when only another field of its group was typed.
TEST(ChangeTest, AFieldTheShownRecordLacksIsNotWrittenToTheBatch)
{
    tagmoor::library::AudioPaneState state;
    state.title = QStringLiteral("New");
    state.oldTitleStr = QStringLiteral("Old");
    state.composer = QString();        // the record has no composer
    state.oldComposerStr = QString();
    // Composer shares the basic group with Title, so its flag is on, and its old text is null.
    // With a non-null empty new text passesChangeTest would report a change, and the batch would
    // lose its composers. Going through audioPaneFrom must not produce that result.
    const AudioPane pane = audioPaneFrom(state);
    ChangeFlags flags;
    flags.basicInfoChange = true;
    EXPECT_TRUE(fieldChanged(pane, flags, AudioField::Title));
    EXPECT_FALSE(fieldChanged(pane, flags, AudioField::Composer));
}

// Walks all indices up to the field counts, so a field without a name, or two fields sharing one,
// breaks the round trip.
TEST(PaneEdits, FieldNamesRoundTrip)
{
    for (int i = 0; i < kAudioFieldCount; ++i)
        EXPECT_EQ(audioFieldNamed(fieldName(AudioField(i))), AudioField(i));
    for (int i = 0; i < kVideoFieldCount; ++i)
        EXPECT_EQ(videoFieldNamed(fieldName(VideoField(i))), VideoField(i));
    // The name "track" leads to AlbumArtist, a link the enumerator's own name does not reveal.
    EXPECT_EQ(audioFieldNamed(QStringLiteral("track")), AudioField::AlbumArtist);
    // An unmatched name gives an empty result, so callers have to test it before using the field.
    EXPECT_FALSE(audioFieldNamed(QStringLiteral("director")));
    EXPECT_FALSE(videoFieldNamed(QStringLiteral("lyrics")));
}

// The number goes before the last dot only, so a.b.mp3 becomes "a.b 3.mp3". A name without a dot
// gets it at the end.
TEST(OutputPaths, NumberedNames)
{
    EXPECT_EQ(numberedName(QStringLiteral("clip.mov"), 2), QStringLiteral("clip 2.mov"));
    EXPECT_EQ(numberedName(QStringLiteral("a.b.mp3"), 3), QStringLiteral("a.b 3.mp3"));
    EXPECT_EQ(numberedName(QStringLiteral("README"), 2), QStringLiteral("README 2"));
}

TEST(OutputPaths, SameNameInOneRunGetsFreeName)
{
    QTemporaryDir tmp;
    const QString storage = tmp.path() + QStringLiteral("/store");
    QDir().mkpath(storage);
    // All three sources lie outside the storage folder, so none of them occupies a name there.
    OutputPathPlanner planner(storage, {QStringLiteral("/a/clip.mov"), QStringLiteral("/b/clip.mov"),
                                        QStringLiteral("/c/clip.mov")});
    // No file is created between the claims, so the planner itself must remember what it has
    // handed out. The first claim keeps the plain name and numbering starts at 2.
    EXPECT_EQ(planner.claim(QStringLiteral("/a/clip.mov"), QStringLiteral("clip.mov")), storage + QStringLiteral("/clip.mov"));
    EXPECT_EQ(planner.claim(QStringLiteral("/b/clip.mov"), QStringLiteral("clip.mov")), storage + QStringLiteral("/clip 2.mov"));
    EXPECT_EQ(planner.claim(QStringLiteral("/c/clip.mov"), QStringLiteral("clip.mov")), storage + QStringLiteral("/clip 3.mov"));
}

TEST(OutputPaths, NoOutputLandsOnASourceOfTheRunItsOwnIncluded)
{
    QTemporaryDir tmp;
    const QString storage = tmp.path();
    const QString inStore = storage + QStringLiteral("/song.mp3");
    const QString inStore2 = storage + QStringLiteral("/song 2.mp3");
    // Two of the listed sources already sit in the storage folder, so "song.mp3" and "song 2.mp3"
    // are taken before the first claim.
    OutputPathPlanner planner(storage, {QStringLiteral("/music/song.mp3"), inStore, inStore2});
    // The file in the storage folder does not write over itself nor over the other source there.
    EXPECT_EQ(planner.claim(inStore, QStringLiteral("song.mp3")), storage + QStringLiteral("/song 3.mp3"));
    // 2 belongs to a source and 3 went to the claim before, which leaves 4.
    EXPECT_EQ(planner.claim(QStringLiteral("/music/song.mp3"), QStringLiteral("song.mp3")),
              storage + QStringLiteral("/song 4.mp3"));
    // The number is added to the whole requested name, so "song 2.mp3" turns into "song 2 2.mp3"
    // and does not count on to "song 5.mp3".
    EXPECT_EQ(planner.claim(inStore2, QStringLiteral("song 2.mp3")), storage + QStringLiteral("/song 2 2.mp3"));
    // A source left out of the list is still protected from its own output.
    OutputPathPlanner unlisted(storage, {});
    // With an empty list only the claiming file itself is off limits. "song 2.mp3" is free here
    // because this planner was never told of the other source.
    EXPECT_EQ(unlisted.claim(inStore, QStringLiteral("song.mp3")), storage + QStringLiteral("/song 2.mp3"));
}

// The part of the path below the input root is repeated under the storage folder. A source outside
// the root keeps only its file name.
TEST(OutputPaths, MirroredPathStaysInsideStorage)
{
    EXPECT_EQ(mirroredOutputPath(QStringLiteral("/s"), QStringLiteral("/in/sub/clip.mov"), QStringLiteral("/in")),
              QStringLiteral("/s/sub/clip.mov"));
    EXPECT_EQ(mirroredOutputPath(QStringLiteral("/s"), QStringLiteral("/other/clip.mov"), QStringLiteral("/in")),
              QStringLiteral("/s/clip.mov"));
    // The path begins with /in/ as text but resolves to /etc/clip.mov. Taken literally, the ".."
    // would carry the output out of the storage folder.
    EXPECT_EQ(mirroredOutputPath(QStringLiteral("/s"), QStringLiteral("/in/../etc/clip.mov"), QStringLiteral("/in")),
              QStringLiteral("/s/clip.mov"));
    // The root must match as a whole folder name; /input merely starts with the same letters as
    // /in.
    EXPECT_EQ(mirroredOutputPath(QStringLiteral("/s"), QStringLiteral("/input/clip.mov"), QStringLiteral("/in")),
              QStringLiteral("/s/clip.mov"));
}

TEST(OutputDateRule, Cases)
{
    // Creation and modification differ, so swapping them or using one for both would show up.
    const FileDatePair source{QDateTime(QDate(2010, 1, 1), QTime(1, 0, 0)), QDateTime(QDate(2011, 2, 2), QTime(2, 0, 0))};
    const QDateTime typed(QDate(2020, 1, 2), QTime(3, 4, 5)); // local time
    // A typed date applies when it differs from the old text and can be parsed, with colons or
    // dashes in the date part. In all other rows the source's dates stay.
    const struct { const char *text; const char *old; bool typedDates; } cases[] = {
        {"2020:01:02 03:04:05", "2019:01:01 00:00:00", true},
        {"2020-01-02 03:04:05", "2019:01:01 00:00:00", true},
        {"not a date", "2019:01:01 00:00:00", false},
        {"2020:01:02 03:04:05", "2020:01:02 03:04:05", false}, // unchanged: source's dates
        {"", "", false},
    };
    for (const auto &c : cases) {
        const FileDatePair out = outputDates(QString::fromLatin1(c.text), QString::fromLatin1(c.old), source);
        if (c.typedDates) {
            // One typed date sets both file dates, the modification date included.
            EXPECT_EQ(out.creation, typed) << c.text;
            EXPECT_EQ(out.modification, typed) << c.text;
        } else {
            EXPECT_EQ(out.creation, source.creation) << c.text;
            EXPECT_EQ(out.modification, source.modification) << c.text;
        }
    }
    // A null old value counts as changed: the typed date applies.
    EXPECT_EQ(outputDates(QStringLiteral("2020:01:02 03:04:05"), QString(), source).creation, typed);
}
