// FLAC copies written in one pass: the same bytes as TagLib's save of a copy
// (blocks kept and ordered, padding sized as TagLib sizes it), ID3 tags around
// the stream carried as they are, and the check that a copy holds the
// source's STREAMINFO and audio frames, refusing damaged copies and sources
// whose metadata blocks cannot be read.
#include "writers/WriterFixture.h"

#include "writers/FlacWriter.h"
#include "writers/NativeTagWriter.h"
#include "writers/OutputCheck.h"
#include "writers/OutsideReaders.h"
#include "writers/WriteResult.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <functional>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

using FlacCopyTest = WriterFixture;

// The type codes of the FLAC format, held in the low seven bits of a block header's first byte;
// the top bit marks the last block. Unscoped, so that a code converts to Block::type without a
// cast.
enum BlockType : quint8 { StreamInfo = 0, Padding = 1, Application = 2, SeekTable = 3, Comments = 4, CueSheet = 5,
                          Picture = 6 };

// A metadata block without its 4-byte header, which flacFile() adds from the type and the size of
// the data.
struct Block {
    quint8 type;
    QByteArray data;
};

// Big-endian, as FLAC block headers, picture blocks and ID3v2.3 frame sizes store their numbers.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Little-endian: the lengths inside a Vorbis comment block are the exception in a FLAC file.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A FLAC file: before (an ID3v2 tag), the mark, the blocks (the last flagged
// unless lastFlag is false), the audio frames and after (an ID3v1 tag).
QByteArray flacFile(const QList<Block> &blocks, const QByteArray &audio, const QByteArray &before = {},
                    const QByteArray &after = {}, bool lastFlag = true)
{
    QByteArray out = before + "fLaC";
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // The header is one type byte and a 24-bit length. Writing the size as 32 bits leaves the
        // top byte zero for data under 16 MiB, and the next line puts the type there: a STREAMINFO
        // of 34 bytes gives 00 00 00 22, or 80 00 00 22 when it is the last block.
        QByteArray header = be32(quint32(blocks[i].data.size()));
        header[0] = char(blocks[i].type | (lastFlag && i == blocks.size() - 1 ? 0x80 : 0));
        out += header + blocks[i].data;
    }
    return out + audio + after;
}

// The STREAMINFO and audio frames of a FLAC file ffmpeg wrote.
struct Stream {
    // The block's data without its header, so it can be put straight into a Block.
    QByteArray streamInfo;
    QByteArray audio;
};

// Walks the block headers up to the one flagged as last and takes the rest of the file as audio.
// The walk starts right after a mark at byte 0, so a file with an ID3v2 tag in front must be
// passed without it, and an ID3v1 tag at the end would count as audio.
Stream streamOf(const QByteArray &file)
{
    Stream s;
    qsizetype at = 4;
    for (bool last = false; !last && at + 4 <= file.size();) {
        last = quint8(file[at]) & 0x80;
        const qsizetype length = (quint8(file[at + 1]) << 16) | (quint8(file[at + 2]) << 8) | quint8(file[at + 3]);
        if ((quint8(file[at]) & 0x7F) == StreamInfo)
            s.streamInfo = file.mid(at + 4, length);
        // Steps over the header and the data; after the last block, at is the offset of the first
        // audio frame.
        at += 4 + length;
    }
    s.audio = file.mid(at);
    return s;
}

// A VORBIS_COMMENT block of raw "NAME=value" fields.
QByteArray comments(const QList<QByteArray> &fields)
{
    // The vendor string comes first ("test", 4 bytes), then the number of fields. Each field
    // follows with its own length, so a value may hold any bytes, valid UTF-8 or not.
    QByteArray out = le32(4) + "test" + le32(quint32(fields.size()));
    for (const QByteArray &f : fields)
        out += le32(quint32(f.size())) + f;
    return out;
}

QByteArray pictureBlock(const QByteArray &jpeg)
{
    // Picture type 3 is the front cover. Each text follows its length: 10 for image/jpeg, 5 for
    // Front. Then come width, height, colour depth, a palette size of 0 for an image without one,
    // and the length of the JPEG data.
    return be32(3) + be32(10) + "image/jpeg" + be32(5) + "Front" + be32(64) + be32(48) + be32(24) + be32(0)
           + be32(quint32(jpeg.size())) + jpeg;
}

// One seek point: sample 0 at frame offset 0, 4096 samples.
QByteArray seekTable()
{
    return QByteArray(8, '\0') + QByteArray(8, '\0') + QByteArray::fromHex("1000");
}

// A CD-DA cue sheet with only its lead-out track.
QByteArray cueSheet()
{
    // The part before the tracks takes 128 + 8 + 1 + 258 bytes and the track count one more, 396
    // in all. The single track adds 8 + 1 + 12 + 1 + 13 + 1 = 36, so the block holds 432 bytes.
    QByteArray out = QByteArray("1234567890123").leftJustified(128, '\0');
    out += QByteArray::fromHex("0000000000015888") + QByteArray(1, char(0x80)) + QByteArray(258, '\0');
    out += QByteArray(1, char(1));
    out += QByteArray::fromHex("00000000000ac440") + QByteArray(1, char(170)) + QByteArray(12, '\0')
           + QByteArray(1, '\0') + QByteArray(13, '\0') + QByteArray(1, '\0');
    return out;
}

// An ID3v2.3 tag with a title and an album, and an ID3v1 tag.
QByteArray id3v2Tag()
{
    // A frame is a name, a size, two flag bytes and the content, which starts with a text encoding
    // byte. The three zeros are the flags and the encoding, and the size counts the encoding byte:
    // 1 + 6 for "Old v2", 1 + 9 for "Old album".
    const QByteArray frames = "TIT2" + be32(7) + QByteArray(3, '\0') + "Old v2" + "TALB" + be32(10) + QByteArray(3, '\0')
                              + "Old album";
    // The tag size leaves out the 10-byte header but counts the 20 bytes of padding: 17 + 20 for
    // the frames, plus 20, is 57.
    const quint32 size = quint32(frames.size() + 20);
    QByteArray header = QByteArray("ID3\x03\x00\x00", 6);
    // ID3v2 stores the tag size with seven bits to a byte, highest first, so that no size byte has
    // its top bit set. 57 fits in the last byte: 00 00 00 39.
    for (int shift = 21; shift >= 0; shift -= 7)
        header += char((size >> shift) & 0x7F);
    return header + frames + QByteArray(20, '\0');
}

QByteArray id3v1Tag()
{
    // An ID3v1 tag is always 128 bytes: 127 here and the genre byte. The comparison that cuts 128
    // bytes off the end relies on this size.
    return (QByteArray("TAG") + QByteArray("Old v1").leftJustified(30, '\0')).leftJustified(127, '\0') + char(12);
}

// Touches two fields only, so the tests can demand that exactly these two differ between source
// and copy and that the album stays.
NativeTagEdit titleAndArtist()
{
    NativeTagEdit edit;
    edit.texts = {{AudioField::Title, QStringLiteral("New title")}, {AudioField::Artist, QStringLiteral("New artist")}};
    return edit;
}

// The copy written in one pass, into an empty file as a temporary output is.
bool onePassCopy(const QString &source, const QString &copy, const NativeTagEdit &edit, QString *error)
{
    // When the empty file cannot be made, the writer is not called and error is left as it was.
    return testsupport::writeBytes(copy, {}) && TagLibNativeWriter().writeEditedCopy(source, copy, edit, error);
}

// What ffmpeg reports while decoding the whole file with the frames' checksums checked.
QString crcErrors(const QString &path)
{
    // Decodes everything and throws the result away; only errors are printed, so an empty string
    // means ffmpeg had nothing to report.
    const testsupport::ProcessResult r = testsupport::run(
        QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-err_detect"),
                                   QStringLiteral("crccheck"), QStringLiteral("-i"), path, QStringLiteral("-f"),
                                   QStringLiteral("null"), QStringLiteral("-")});
    return QString::fromUtf8(r.err.trimmed());
}

// What ffprobe makes of a file's length ("" when it cannot read it).
QString probedDuration(const QString &path)
{
    return testsupport::ffprobe(path).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString();
}

} // namespace

TEST_F(FlacCopyTest, OnePassCopyHasTheBytesOfTagLibsSave)
{
    REQUIRE_CORPUS();
    const QString tone = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 1.0);
    const QString jpegPath = testsupport::makePicture(work + QStringLiteral("/cover.jpg"));
    ASSERT_FALSE(tone.isEmpty());
    ASSERT_FALSE(jpegPath.isEmpty());
    const Stream stream = streamOf(testsupport::fileBytes(tone));
    // A STREAMINFO is 34 bytes long in every FLAC file; another size here would mean that
    // streamOf() misread the tone.
    ASSERT_EQ(stream.streamInfo.size(), 34);
    const QByteArray jpeg = testsupport::fileBytes(jpegPath);
    const QByteArray latin1Comment = QByteArray("COMMENT=caf") + char(0xE9); // no UTF-8: TagLib drops it
    const Block info{StreamInfo, stream.streamInfo};
    const Block tags{Comments, comments({"TITLE=Song", "ARTIST=Someone", "ALBUM=Album", latin1Comment})};

    struct Source {
        const char *name;
        QByteArray bytes; // empty: the corpus file of that name
    };
    // The corpus files are joined by built ones for single cases: each block type once, a picture
    // before the comments with two paddings, and no comments at all. For files of these sizes
    // TagLib keeps leftover padding up to the larger of 4096 bytes and 1% of the file, and
    // otherwise writes 4096. So 300000 bytes are too many, while what is left of 4500 can stay in
    // a file of over 454500 bytes, whose 1% is at least 4545.
    const Source sources[] = {
        {"audio/FLAC.flac", {}},
        {"audio/silence-44-s.flac", {}},
        {"audio/zero-sized-padding.flac", {}},
        {"audio/multiple-vc.flac", {}},
        {"every-block.flac",
         flacFile({info, {SeekTable, seekTable()}, tags, {Application, "TESTsome data"}, {CueSheet, cueSheet()},
                   {Picture, pictureBlock(jpeg)}, {Padding, QByteArray(1000, '\0')}},
                  stream.audio)},
        {"picture-first-too-much-padding.flac",
         flacFile({info, {Picture, pictureBlock(jpeg)}, {Padding, QByteArray(300000, '\0')}, tags,
                   {Padding, QByteArray(10, '\0')}},
                  stream.audio)},
        {"padding-kept.flac",
         flacFile({info, tags, {Application, "BIG!" + QByteArray(450000, 'x')}, {Padding, QByteArray(4500, '\0')}},
                  stream.audio)},
        {"no-comments.flac", flacFile({info, {Padding, QByteArray(100, '\0')}}, stream.audio)},
    };
    // The empty title takes the field out, while the genre and the cover add data, so one edit
    // covers removing, adding and a new picture block.
    NativeTagEdit removalAndCover;
    removalAndCover.texts = {{AudioField::Title, QString()}, {AudioField::Genre, QStringLiteral("Bebop")}};
    removalAndCover.artwork = EncodedArtwork{jpeg, QStringLiteral("image/jpeg"), QStringLiteral("jpg")};
    const NativeTagEdit edits[] = {titleAndArtist(), removalAndCover};

    // Counts source and edit pairs, two for each source in the order of the table. The first edit
    // of the fifth source, every-block.flac, is therefore number 9, the file looked at after the
    // loop; adding a source before it shifts that number.
    int n = 0;
    for (const Source &s : sources) {
        QString source = work + QLatin1Char('/') + QFileInfo(QString::fromLatin1(s.name)).fileName();
        if (s.bytes.isEmpty()) {
            source = testsupport::copyCorpus(QString::fromLatin1(s.name), work);
        } else {
            ASSERT_TRUE(testsupport::writeBytes(source, s.bytes));
        }
        for (const NativeTagEdit &edit : edits) {
            SCOPED_TRACE(std::string(s.name) + (edit.artwork ? " with a cover" : ""));
            const QString ours = storage + QStringLiteral("/ours%1.flac").arg(++n);
            const QString taglib = storage + QStringLiteral("/taglib%1.flac").arg(n);
            QString error;
            ASSERT_TRUE(onePassCopy(source, ours, edit, &error)) << error.toStdString();
            // The reference is made the long way: a plain copy of the source, then TagLib's edit
            // in place. Both results must agree byte for byte, padding included.
            ASSERT_TRUE(QFile::copy(source, taglib));
            ASSERT_TRUE(TagLibNativeWriter().applyEdit(taglib, edit, &error)) << error.toStdString();
            // Compared inside EXPECT_TRUE, so a failure does not print two whole files.
            EXPECT_TRUE(testsupport::fileBytes(ours) == testsupport::fileBytes(taglib));
            EXPECT_FALSE(retaggedMismatch(source, ours));
        }
    }
    // The value TagLib cannot read is carried byte for byte.
    EXPECT_TRUE(testsupport::fileBytes(storage + QStringLiteral("/ours9.flac")).contains(latin1Comment));
}

TEST_F(FlacCopyTest, IdThreeTagsAroundTheStreamAreCarriedAsTheyAre)
{
    const QString tone = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 1.0,
                                               {QStringLiteral("-metadata"), QStringLiteral("album=Album")});
    ASSERT_FALSE(tone.isEmpty());
    const QByteArray plain = testsupport::fileBytes(tone);
    const QString source = work + QStringLiteral("/id3.flac");
    // The ID3 tags carry other values than the Vorbis comments (Old album against Album), so a
    // mix-up of the two shows in the checks below.
    ASSERT_TRUE(testsupport::writeBytes(source, id3v2Tag() + plain + id3v1Tag()));
    const QString output = storage + QStringLiteral("/id3.flac");
    QString error;
    ASSERT_TRUE(onePassCopy(source, output, titleAndArtist(), &error)) << error.toStdString();
    const QByteArray written = testsupport::fileBytes(output);
    EXPECT_TRUE(written.startsWith(id3v2Tag() + "fLaC"));
    // Taken from plain and not from the source, because streamOf() needs the mark at byte 0.
    EXPECT_TRUE(written.endsWith(streamOf(plain).audio + id3v1Tag()));
    EXPECT_EQ(writertest::changedTags(writertest::metadataOf(source), writertest::metadataOf(output)),
              (QStringList{QStringLiteral("Vorbis:Artist"), QStringLiteral("Vorbis:Title")}));
    EXPECT_EQ(writertest::mutagenText(output, QStringLiteral("title")), QStringLiteral("New title"));
    // The album comes from the Vorbis comments; the Old album of the ID3v2 tag must not replace
    // it.
    EXPECT_EQ(writertest::mutagenText(output, QStringLiteral("album")), QStringLiteral("Album"));
    EXPECT_FALSE(retaggedMismatch(source, output));

    // Without Vorbis comments the new ones start from the ID3 fields, as TagLib's save starts them.
    const Stream stream = streamOf(plain);
    // The same two ID3 tags around a stream that has only a STREAMINFO and padding.
    const QString bare = work + QStringLiteral("/id3-only.flac");
    ASSERT_TRUE(testsupport::writeBytes(
        bare, id3v2Tag() + flacFile({{StreamInfo, stream.streamInfo}, {Padding, QByteArray(100, '\0')}}, stream.audio)
                  + id3v1Tag()));
    const QString ours = storage + QStringLiteral("/ours.flac");
    const QString taglib = storage + QStringLiteral("/taglib.flac");
    ASSERT_TRUE(onePassCopy(bare, ours, titleAndArtist(), &error)) << error.toStdString();
    ASSERT_TRUE(QFile::copy(bare, taglib));
    ASSERT_TRUE(TagLibNativeWriter().applyEdit(taglib, titleAndArtist(), &error)) << error.toStdString();
    // Compares from the mark up to the ID3v1 tag, whose 128 bytes are cut off. The ID3v2 tag in
    // front is left out as well.
    const auto fromMark = [](const QString &path) {
        const QByteArray bytes = testsupport::fileBytes(path);
        return bytes.mid(bytes.indexOf("fLaC")).chopped(128); // TagLib renders the ID3 tags anew
    };
    EXPECT_TRUE(fromMark(ours) == fromMark(taglib));
    EXPECT_TRUE(testsupport::fileBytes(ours).startsWith(id3v2Tag() + "fLaC"));
    // The edit sets no album, so this value can only have come from the ID3v2 tag, while the title
    // of the edit wins over the tag's Old v2.
    EXPECT_EQ(writertest::mutagenText(ours, QStringLiteral("album")), QStringLiteral("Old album"));
    EXPECT_EQ(writertest::mutagenText(ours, QStringLiteral("title")), QStringLiteral("New title"));
    EXPECT_FALSE(retaggedMismatch(bare, ours));
}

TEST_F(FlacCopyTest, CheckRefusesDamagedCopiesAndSourcesWhoseBlocksCannotBeRead)
{
    const QString tone = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 2.0,
                                               {QStringLiteral("-metadata"), QStringLiteral("album=Album")});
    ASSERT_FALSE(tone.isEmpty());
    const QByteArray good = testsupport::fileBytes(tone);
    const Stream stream = streamOf(good);
    const Block info{StreamInfo, stream.streamInfo};
    const Block tags{Comments, comments({"TITLE=Song"})};
    QByteArray otherInfo = stream.streamInfo;
    // Byte 16 holds bits 8 to 15 of the sample count, so flipping 0x40 changes the count by 0x4000
    // = 16384 samples and leaves the block's size alone.
    otherInfo[16] = char(otherInfo[16] ^ 0x40); // the total sample count: the length readers show
    // The comment block holds 4 + 4 + 4 + 4 + 10 = 26 bytes. With no audio behind it, cutting 3
    // bytes leaves 23, so its header promises more than the file has.
    QByteArray runsPast = flacFile({info, tags}, {});
    runsPast.chop(3);

    // Names the outside tool that must notice the damage too: ffprobe by another duration, ffmpeg
    // by decoding errors. None asks for no second opinion.
    enum class Judge { None, LengthDiffers, DecodeFails };
    // A case sets either a source of its own, which both the writer and the check must refuse, or
    // a damage done to a finished copy of the tone, or neither for the copy that passes.
    struct Case {
        const char *what;
        QByteArray source; // empty: the tone
        std::function<QByteArray(const QByteArray &copy)> damage; // null: the clean copy
        const char *reason; // empty: the copy passes
        Judge judge;
    };
    // Reasons are beginnings of messages, and blocks are counted from 1. Without a last flag the
    // walk goes on into the audio, where a frame starts with the byte FF: read as a block header,
    // its low seven bits give type 127, and with two blocks before it this is block 3. If the
    // audio is missing as well, the file simply ends. The 5000 empty paddings are well formed and
    // are refused for their number alone.
    const Case cases[] = {
        {"a clean retag", {}, nullptr, "", Judge::None},
        {"a changed audio byte", {},
         [](QByteArray c) {
             // Half of the audio counted back from the end is the middle of the frames. Flipping
             // one bit there keeps the file's length, so only a comparison of the frames can find
             // it.
             const qsizetype at = c.size() - streamOf(c).audio.size() / 2;
             c[at] = char(c[at] ^ 0x01);
             return c;
         },
         "the written file's FLAC frames are not the source's", Judge::DecodeFails},
        {"a truncated copy", {}, [](QByteArray c) { return c.left(c.size() - 1000); },
         "the written file holds", Judge::None},
        {"an added byte", {}, [](QByteArray c) { return c + 'x'; }, "the written file holds", Judge::None},
        {"a changed STREAMINFO", {},
         [&](QByteArray c) { return c.replace(stream.streamInfo, otherInfo); },
         "the written file's STREAMINFO is not the source's", Judge::LengthDiffers},
        {"a copy whose block runs past its end", {},
         [](const QByteArray &c) { return c.left(c.indexOf("New title") + 2); },
         "the written file's FLAC metadata cannot be read: metadata block 2", Judge::None},
        {"a copy without the mark", {}, [](QByteArray c) { return c.replace(0, 4, "RIFF"); },
         "the written file's FLAC metadata cannot be read: it has no fLaC mark", Judge::None},
        {"a source whose block runs past its end", runsPast, nullptr,
         "the source's FLAC metadata cannot be read: metadata block 2 (26 bytes) runs past the end of the file",
         Judge::None},
        {"a source whose blocks never end", flacFile({info, tags}, {}, {}, {}, false), nullptr,
         "the source's FLAC metadata cannot be read: the file ends before the last metadata block", Judge::None},
        {"a source whose blocks run into its frames", flacFile({info, tags}, stream.audio, {}, {}, false), nullptr,
         "the source's FLAC metadata cannot be read: metadata block 3 has the invalid type 127",
         Judge::None},
        {"a source without a STREAMINFO first", flacFile({tags, info}, stream.audio), nullptr,
         "the source's FLAC metadata cannot be read: the first metadata block is not a STREAMINFO",
         Judge::None},
        {"a source with a short STREAMINFO", flacFile({{StreamInfo, stream.streamInfo.left(20)}, tags}, stream.audio),
         nullptr, "the source's FLAC metadata cannot be read: the STREAMINFO block holds 20 bytes instead of 34",
         Judge::None},
        {"a source of 5000 blocks", flacFile(QList<Block>{info} + QList<Block>(5000, {Padding, {}}), stream.audio),
         nullptr, "the source's FLAC metadata cannot be read: there are more than 4096 metadata blocks",
         Judge::None},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString source = tone;
        if (!c.source.isEmpty()) {
            source = work + QStringLiteral("/source%1.flac").arg(++n);
            ASSERT_TRUE(testsupport::writeBytes(source, c.source));
        }
        const QString output = storage + QStringLiteral("/copy%1.flac").arg(++n);
        QString error;
        const bool written = onePassCopy(source, output, titleAndArtist(), &error);
        if (!c.source.isEmpty()) {
            // The writer refuses the source for the same reason, before it writes a byte.
            EXPECT_FALSE(written);
            EXPECT_TRUE(error.startsWith(QLatin1String(c.reason))) << error.toStdString();
            // A good file takes the place of the refused copy, so the mismatch reported below can
            // only be about the source.
            ASSERT_TRUE(testsupport::writeBytes(output, good));
        } else {
            ASSERT_TRUE(written) << error.toStdString();
        }
        if (c.damage) {
            // The damage is done to the copy the writer really made, after its success was
            // checked.
            ASSERT_TRUE(testsupport::writeBytes(output, c.damage(testsupport::fileBytes(output))));
        }
        const std::optional<QString> mismatch = retaggedMismatch(source, output);
        if (!*c.reason) {
            // The message is evaluated only when the check fails, that is when mismatch holds a
            // value, so reading it there is valid.
            EXPECT_FALSE(mismatch) << mismatch->toStdString();
            EXPECT_EQ(writertest::changedTags(writertest::metadataOf(source), writertest::metadataOf(output)),
                      (QStringList{QStringLiteral("Vorbis:Artist"), QStringLiteral("Vorbis:Title")}));
            EXPECT_EQ(writertest::mutagenText(output, QStringLiteral("album")), QStringLiteral("Album"));
            EXPECT_EQ(crcErrors(output), QString());
        } else {
            // A missing mismatch turns into an empty string, which starts with none of the
            // reasons, so damage that goes unnoticed fails here.
            EXPECT_TRUE(mismatch.value_or(QString()).startsWith(QLatin1String(c.reason)))
                << mismatch.value_or(QStringLiteral("(none)")).toStdString();
        }
        if (c.judge == Judge::DecodeFails) {
            EXPECT_NE(crcErrors(output), QString()) << "ffmpeg sees the damage too";
        }
        if (c.judge == Judge::LengthDiffers) {
            EXPECT_NE(probedDuration(output), probedDuration(source)) << "ffprobe sees the damage too";
        }
    }
}

TEST_F(FlacCopyTest, SaveOfASourceWhoseBlocksCannotBeReadFailsWithTheReason)
{
    const QString tone = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 1.0);
    ASSERT_FALSE(tone.isEmpty());
    // The import must come first, while the file is still intact, so that the damage is met by the
    // save.
    const IKImageItemPtr record = import(tone);
    ASSERT_TRUE(record);
    show(record);
    type(AudioField::Title, QStringLiteral("New"));
    // The file changes after the import: its STREAMINFO claims more bytes than the file holds.
    QByteArray bytes = testsupport::fileBytes(tone);
    // Byte 5 is the highest of the three length bytes of the first block, after the mark and the
    // type. The length 00 00 22 becomes 7F 00 22, which is 127 * 65536 + 34 = 8323106, the number
    // in the expected reason.
    bytes[5] = char(0x7F);
    ASSERT_TRUE(testsupport::writeBytes(tone, bytes));
    const QString output = storage + QStringLiteral("/tone.flac");
    FlacWriter(standard->env()).save(*record, output, inputs, beginWrite(standard->env(), tone, output));
    // The failures are read only after all writes have ended.
    standard->tracker().waitForAll();
    const QList<WriteFailure> failures = standard->tracker().failures();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].reason,
              QStringLiteral("the source's FLAC metadata cannot be read: the STREAMINFO block holds 8323106 bytes "
                             "instead of 34"));
    // Hidden files are listed too, so a temporary output left behind by the failed save would be
    // found as well as a half-written tone.flac.
    EXPECT_TRUE(QDir(storage).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
