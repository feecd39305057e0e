/*
 * Drives the writers inside the test process: a file is imported into a record, shown, edited by
 * typing and saved. These steps share one inputs member, so save hands the commands whatever show
 * and type left there. Call finish after save and before reading outputs, because it waits on the
 * tracker. The static helpers run ffmpeg or look up exiftool values.
 */
#include "writers/WriterFixture.h"

#include "model/FileTypes.h"

#include <QDir>

using namespace tagmoor;
using namespace tagmoor::writers;

void WriterFixture::SetUp()
{
    // A failed fatal assertion leaves SetUp here, and GoogleTest then skips the test body, so no
    // test meets a null commands pointer.
    ASSERT_TRUE(tmp.isValid());
    work = tmp.path() + QStringLiteral("/work");
    storage = tmp.path() + QStringLiteral("/storage");
    QDir().mkpath(work);
    QDir().mkpath(storage);
    // Must exist before commands, which is built on its env(); members are destroyed in reverse,
    // so commands goes first.
    standard = std::make_unique<StandardWriterEnvironment>(dates, viewer, storage);
    commands = std::make_unique<MetadataCommands>(standard->env(), storage);
}

IKImageItemPtr WriterFixture::import(const QString &path) const
{
    const library::MediaSources sources = library::MediaSources::withoutIndex();
    if (isAudioFile(path))
        return library::AudioMetadataReader(sources).read(path);
    return library::VideoMetadataReader(sources).read(path, library::ImportMode::SingleFile);
}

void WriterFixture::show(const IKImageItemPtr &record)
{
    showRecord(inputs, *record);
}

void WriterFixture::type(VideoField field, const QString &text)
{
    beginEditing(inputs, field);
    inputs.video[field] = text;
}

void WriterFixture::type(AudioField field, const QString &text)
{
    beginEditing(inputs, field);
    inputs.audio[field] = text;
}

void WriterFixture::save(const QList<IKImageItemPtr> &records)
{
    commands->SaveMeidaFileChangesAction(records, inputs);
}

QStringList WriterFixture::finish()
{
    standard->tracker().waitForAll();
    return standard->tracker().outputs();
}

QString WriterFixture::makeMxf(const QString &path)
{
    const auto r = testsupport::run(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                     QStringLiteral("-i"), QStringLiteral("testsrc=d=0.5:s=64x48"), QStringLiteral("-c:v"),
                                     QStringLiteral("mpeg2video"), QStringLiteral("-f"), QStringLiteral("mxf"),
                                     QStringLiteral("-y"), path});
    return r.exitCode == 0 ? path : QString();
}

QString WriterFixture::exif(const QJsonObject &object, const QString &tag)
{
    // A number becomes text too, so 3 compares as "3".
    return object.value(tag).toVariant().toString();
}

QString WriterFixture::decodeErrors(const QString &path)
{
    const auto r = testsupport::run(QStringLiteral("ffmpeg"),
                                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                     QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // Without this, a silent failure would return an empty string, which callers read as a clean
    // decode.
    if (r.exitCode != 0 && r.err.trimmed().isEmpty())
        return QStringLiteral("ffmpeg failed");
    return QString::fromUtf8(r.err.trimmed());
}
