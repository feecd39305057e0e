// The writer interface: every format's writer hands back exactly one result
// per file for each kind of write, written (the output stands) or failed with
// a reason (nothing stands at the output).
#include "writers/WriterFixture.h"

#include "writers/FileFormat.h"

#include <QFile>

#include <future>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

using FormatWriterTest = WriterFixture;

// Runs one write and waits for its result; a second result would break the promise's rule.
WriteResult resultOf(const std::function<void(WriteDone)> &write)
{
    auto promise = std::make_shared<std::promise<WriteResult>>();
    auto calls = std::make_shared<std::atomic_int>(0);
    write([promise, calls](const WriteResult &result) {
        if (calls->fetch_add(1) == 0)
            promise->set_value(result);
        else
            ADD_FAILURE() << "a second result for one file";
    });
    return promise->get_future().get();
}

} // namespace

TEST_F(FormatWriterTest, EveryWriterHandsBackOneResultPerFile)
{
    REQUIRE_CORPUS();
    const QString mxf = makeMxf(work + QStringLiteral("/clip.mxf"));
    ASSERT_FALSE(mxf.isEmpty());
    struct Case {
        QString source;
        bool exportsAnMxf; // a removal or date write exports it: never an ISO file under its ".mxf" name
    };
    const Case cases[] = {
        {testsupport::copyCorpus(QStringLiteral("audio/itunes10.mp3"), work), false},
        {testsupport::copyCorpus(QStringLiteral("audio/FLAC.flac"), work), false},
        {testsupport::copyCorpus(QStringLiteral("audio/RIFF.wav"), work), false},
        {testsupport::makeTone(work + QStringLiteral("/tone.m4a"), 0.5), false},
        {testsupport::copyCorpus(QStringLiteral("video/no-tags.webm"), work), false},
        {testsupport::copyCorpus(QStringLiteral("video/QuickTime.mov"), work), false},
        {mxf, true},
    };
    // A file where the output's folder should be: no write can land there.
    const QString blocked = work + QStringLiteral("/blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    MetadataCommands unused(standard->env(), storage); // the writers below are those it dispatches to
    Mp3Writer mp3(standard->env());
    FlacWriter flac(standard->env());
    AudioWriter audio(standard->env());
    MxfWriter mxfWriter(standard->env());
    VideoWriter video(standard->env());
    const auto writerFor = [&](const FileFormat &format) -> FormatWriter & {
        switch (format.writer) {
        case WriterKind::Mp3: return mp3;
        case WriterKind::Flac: return flac;
        case WriterKind::MxfCopy: return mxfWriter;
        case WriterKind::Video: return video;
        default: return audio;
        }
    };
    for (const auto &[source, exportsAnMxf] : cases) {
        SCOPED_TRACE(source.toStdString());
        ASSERT_FALSE(source.isEmpty());
        const FileFormat *format = formatOf(source);
        ASSERT_NE(format, nullptr);
        FormatWriter &writer = writerFor(*format);
        const IKImageItemPtr record = import(source);
        show(record);
        type(AudioField::Title, QStringLiteral("New"));
        type(VideoField::Title, QStringLiteral("New"));
        const QString name = outputFileName(format->output, record->fileName());
        const QString date = QStringLiteral("2010:10:10 10:10:10");
        for (const QString &folder : {storage, blocked}) {
            const QString saved = folder + QStringLiteral("/saved ") + name;
            const QString removed = folder + QStringLiteral("/removed ") + name;
            const QString dated = folder + QStringLiteral("/dated ") + name;
            const WriteResult results[] = {
                resultOf([&](WriteDone done) { writer.save(*record, saved, inputs, done); }),
                resultOf([&](WriteDone done) { writer.remove(*record, removed, inputs, done); }),
                resultOf([&](WriteDone done) { writer.setDate(*record, dated, date, done); }),
            };
            const QString outputs[] = {saved, removed, dated};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(outputs[i].toStdString());
                if (folder == storage && exportsAnMxf && i > 0) {
                    EXPECT_TRUE(results[i].failure.contains(QLatin1String("cannot be written in their own container"))) << results[i].failure.toStdString();
                    EXPECT_FALSE(QFile::exists(outputs[i]));
                } else if (folder == storage) {
                    EXPECT_TRUE(results[i].written()) << results[i].failure.toStdString();
                    EXPECT_TRUE(QFile::exists(outputs[i]));
                } else {
                    EXPECT_FALSE(results[i].written());
                    EXPECT_FALSE(results[i].failure.isEmpty());
                }
            }
        }
        if (format->container == ContainerKind::Matroska) {
            // A date write keeps a Matroska file Matroska, with the date where the reader finds it.
            const QString dated = storage + QStringLiteral("/dated ") + name;
            EXPECT_EQ(testsupport::ffprobe(dated).value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
                      QStringLiteral("matroska,webm"));
            EXPECT_TRUE(import(dated)->shootDateStr().startsWith(QStringLiteral("2010-10-10")))
                << import(dated)->shootDateStr().toStdString();
        }
        EXPECT_EQ(QDir(work).entryList({QStringLiteral("*.part"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
                  QStringList()) << "no temporary file is left behind";
    }
}
