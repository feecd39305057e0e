// The format table's held fields against what really lands: every audio field
// and a new cover edited at once in a file of each writable format; a field the
// table says the format holds reads back (our reader, mutagen), and every other
// edited field is noted for that file instead of vanishing silently.
#include "writers/WriterFixture.h"

#include "writers/FileFormat.h"
#include "writers/WriteTracker.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

class HeldFieldsTest : public WriterFixture
{
protected:
    // Writers with a tracker of their own and an empty storage folder, for the next file.
    void restart()
    {
        commands.reset();
        standard = std::make_unique<StandardWriterEnvironment>(dates, viewer, storage);
        commands = std::make_unique<MetadataCommands>(standard->env(), storage);
        QDir(storage).removeRecursively();
        QDir().mkpath(storage);
    }
};

// A picture of a size no sample's own cover has.
QImage newCover()
{
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

// A distinct value per field, in the form each field is read back in.
QString valueFor(AudioField field)
{
    switch (field) {
    case AudioField::AlbumArtist: return QStringLiteral("4/9");
    case AudioField::RecordDate: return QStringLiteral("2011:02:03 04:05:06");
    case AudioField::ReleaseYear: return QStringLiteral("2012");
    case AudioField::Disc: return QStringLiteral("2/3");
    case AudioField::Genre: return QStringLiteral("Ska");
    default: return QStringLiteral("New ") + fieldName(field);
    }
}

// mutagen's view of a file's main fields, by its easy names ("title",
// "albumartist", "tracknumber"...), whatever tag the format keeps them in.
QJsonObject mutagenFields(const QString &path)
{
    static const QString script = QStringLiteral(R"(
import sys, json, mutagen
from mutagen.id3 import ID3
from mutagen.mp4 import MP4Tags
from mutagen.asf import ASFTags
f = mutagen.File(sys.argv[1])
tags = f.tags if f is not None else None
out = {}
id3 = {'TIT2': 'title', 'TPE1': 'artist', 'TALB': 'album', 'TPE2': 'albumartist', 'TCON': 'genre',
       'TPOS': 'discnumber', 'TRCK': 'tracknumber', 'TCOM': 'composer'}
mp4 = {'©nam': 'title', '©ART': 'artist', '©alb': 'album', 'aART': 'albumartist', '©gen': 'genre',
       '©wrt': 'composer', 'trkn': 'tracknumber', 'disk': 'discnumber'}
asf = {'Title': 'title', 'Author': 'artist', 'WM/AlbumTitle': 'album', 'WM/AlbumArtist': 'albumartist',
       'WM/Genre': 'genre', 'WM/PartOfSet': 'discnumber', 'WM/TrackNumber': 'tracknumber', 'WM/Composer': 'composer'}
if isinstance(tags, ID3):
    out = {name: str(tags[k].text[0]) for k, name in id3.items() if k in tags}
elif isinstance(tags, MP4Tags):
    for k, name in mp4.items():
        if k in tags:
            v = tags[k][0]
            out[name] = '%d/%d' % v if isinstance(v, tuple) else str(v)
elif isinstance(tags, ASFTags):
    out = {name: str(tags[k][0].value) for k, name in asf.items() if k in tags}
elif tags is not None:
    out = {name: tags[name][0] for name in id3.values() if name in tags}
print(json.dumps(out))
)");
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    const testsupport::ProcessResult r = testsupport::run(python, {QStringLiteral("-c"), script, path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
}

} // namespace

TEST_F(HeldFieldsTest, EveryEditedFieldReadsBackOrIsNoted)
{
    REQUIRE_CORPUS();
    struct Case {
        const char *source; // corpus file, or a tone made at test time
        ContainerKind container;
    };
    const Case cases[] = {
        // An ID3v2.4 tag with many frames, written by ffmpeg.
        {"tone.mp3", ContainerKind::Id3Tag},                {"audio/FLAC.flac", ContainerKind::FlacComments},
        {"audio/QuickTime.m4a", ContainerKind::IsoAudio}, {"tone.aac", ContainerKind::IsoAudio},
        {"audio/RIFF.wav", ContainerKind::RiffWave},     {"audio/AIFF.aif", ContainerKind::Aiff},
        {"audio/test.ogg", ContainerKind::OggComments},  {"audio/Opus.opus", ContainerKind::OggComments},
        // Cut short: FFmpeg cannot read its sound, the export fails and the copy of its own kind lands.
        {"audio/Vorbis.ogg", ContainerKind::OtherAudio},
        {"audio/silence-1.wma", ContainerKind::Asf},
    };
    const QStringList tags = {"-metadata", "title=T", "-metadata", "album_artist=AA", "-metadata", "genre=Rock",
                              "-metadata", "disc=1/2", "-metadata", "track=3/9", "-metadata", "TBPM=120"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const QString name = QString::fromLatin1(c.source);
        const QString source = name.contains(QLatin1Char('/')) ? testsupport::copyCorpus(name, work)
                                                                : testsupport::makeTone(work + QLatin1Char('/') + name, 0.5, tags);
        ASSERT_FALSE(source.isEmpty());
        const FileFormat *format = formatOf(source);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->container, c.container);

        restart();
        const IKImageItemPtr record = import(source);
        show(record);
        for (int i = 0; i < kAudioFieldCount; ++i)
            if (AudioField(i) != AudioField::CreatedDate)
                type(AudioField(i), valueFor(AudioField(i)));
        record->setFileImage(newCover());
        inputs.audio.artworkShown = inputs.audio.artworkEdited = true;
        save({record});
        const QStringList outputs = finish();
        ASSERT_EQ(outputs.size(), 1) << standard->tracker().failures().value(0).reason.toStdString();

        SaveInputs back;
        const IKImageItemPtr saved = import(outputs.first());
        showRecord(back, *saved);
        QStringList lost;
        for (int i = 0; i < kAudioFieldCount; ++i) {
            const AudioField field = AudioField(i);
            if (field == AudioField::CreatedDate)
                continue;
            if (back.audio[field] != valueFor(field))
                lost << fieldName(field);
        }
        if (saved->fileImage().size() != newCover().size())
            lost << QStringLiteral("artwork");
        // Another reader sees the held fields too.
        const QJsonObject outside = mutagenFields(outputs.first());
        const QPair<const char *, AudioField> outsideNames[] = {
            {"title", AudioField::Title},         {"artist", AudioField::Artist},
            {"album", AudioField::Album},         {"albumartist", AudioField::Band},
            {"genre", AudioField::Genre},         {"discnumber", AudioField::Disc},
            {"tracknumber", AudioField::AlbumArtist}, {"composer", AudioField::Composer},
        };
        for (const auto &[key, field] : outsideNames) {
            if (format->audioFields.contains(field)) {
                EXPECT_EQ(outside.value(QLatin1String(key)).toString(), valueFor(field)) << key;
            }
        }

        // What did not read back is exactly what the table says the format cannot hold, and the note names it.
        EXPECT_EQ(lost, fieldsNotHeld(*format, AudioFields::all().without({AudioField::CreatedDate}), true));
        const QList<WriteFailure> notes = standard->tracker().notes();
        if (lost.isEmpty()) {
            EXPECT_TRUE(notes.isEmpty()) << notes.value(0).reason.toStdString();
        } else {
            EXPECT_EQ(notes.size(), 1) << lost.join(QStringLiteral(", ")).toStdString();
            EXPECT_EQ(notes.value(0).source, source);
            EXPECT_EQ(notes.value(0).reason, notHeldNote(*format, lost));
        }
    }
}

namespace {

QString valueFor(VideoField field)
{
    switch (field) {
    case VideoField::ShootDate: return QStringLiteral("2011:02:03 04:05:06");
    case VideoField::Latitude: return QStringLiteral("12.5");
    case VideoField::Longitude: return QStringLiteral("45.25");
    case VideoField::Altitude: return QStringLiteral("100");
    default: return QStringLiteral("New ") + fieldName(field);
    }
}

} // namespace

// The video side: a Matroska file notes its device and place fields and the
// new cover, an MXF copy notes that it holds no metadata, an ISO file holds
// every field and the cover.
TEST_F(HeldFieldsTest, VideoFormatsNoteWhatTheirContainerCannotHold)
{
    REQUIRE_CORPUS();
    const QString mxf = makeMxf(work + QStringLiteral("/clip.mxf"));
    ASSERT_FALSE(mxf.isEmpty());
    struct Case {
        QString source;
        ContainerKind container;
        const char *note; // the note's list of fields; null: no note
    };
    const Case cases[] = {
        {testsupport::copyCorpus(QStringLiteral("video/no-tags.webm"), work), ContainerKind::Matroska,
         "Matroska files hold no make, model, software, latitude, longitude, artwork"},
        {testsupport::copyCorpus(QStringLiteral("video/QuickTime.mov"), work), ContainerKind::IsoVideo, nullptr},
        {mxf, ContainerKind::PlainCopy, "MXF files are copied without metadata"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const FileFormat *format = formatOf(c.source);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->container, c.container);
        restart();
        const IKImageItemPtr record = import(c.source);
        show(record);
        for (int i = 0; i < kVideoFieldCount; ++i)
            if (VideoField(i) != VideoField::CreatedDate)
                type(VideoField(i), valueFor(VideoField(i)));
        record->setFileImage(newCover());
        inputs.video.artworkShown = inputs.video.artworkEdited = true;
        save({record});
        const QStringList outputs = finish();
        ASSERT_EQ(outputs.size(), 1) << standard->tracker().failures().value(0).reason.toStdString();

        SaveInputs back;
        const IKImageItemPtr saved = import(outputs.first());
        showRecord(back, *saved);
        for (const VideoField field : {VideoField::Title, VideoField::Artist, VideoField::Copyright})
            EXPECT_EQ(back.video[field] == valueFor(field), format->videoFields.contains(field)) << fieldName(field).toStdString();
        EXPECT_EQ(saved->fileImage().size() == newCover().size(), format->artwork);
        const QList<WriteFailure> notes = standard->tracker().notes();
        if (c.note) {
            ASSERT_EQ(notes.size(), 1);
            EXPECT_EQ(notes.first().reason, QLatin1String(c.note));
        } else {
            EXPECT_TRUE(notes.isEmpty()) << notes.value(0).reason.toStdString();
        }
    }
}

// A reload is reported the same way: a lyricist reloaded into an M4A file is
// noted, one reloaded into an MP3 lands without a note.
TEST_F(HeldFieldsTest, AReloadNotesTheFieldsItsFormatCannotHold)
{
    REQUIRE_CORPUS();
    const QStringList sources = {testsupport::copyCorpus(QStringLiteral("audio/QuickTime.m4a"), work),
                                 testsupport::copyCorpus(QStringLiteral("audio/itunes10.mp3"), work)};
    QList<IKImageItemPtr> records;
    MetadataDocument document;
    for (const QString &source : sources) {
        records << import(source);
        document.set(entryName(records.last()->fileName()),
                     {{{QStringLiteral("Title"), QStringLiteral("Reloaded")}, {QStringLiteral("Lyrics"), QStringLiteral("A lyricist")}}});
    }
    const QString plist = work + QStringLiteral("/metadata.plist");
    ASSERT_TRUE(writeMetadataPlist(plist, document));
    ASSERT_TRUE(commands->ReloadMetaDataPlist(records, plist, inputs));
    ASSERT_EQ(finish().size(), 2);

    const QList<WriteFailure> notes = standard->tracker().notes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().source, sources.first());
    EXPECT_EQ(notes.first().reason, QStringLiteral("M4A files hold no lyricist"));
    const IKImageItemPtr mp3 = import(storage + QStringLiteral("/itunes10.mp3"));
    EXPECT_EQ(mp3->fileLyricist(), QStringLiteral("A lyricist"));
    EXPECT_EQ(mp3->fileTitle(), QStringLiteral("Reloaded"));
}
