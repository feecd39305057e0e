// What an export could not carry of its source reaches the user whichever
// command wrote it: the field copies and the XMP import print
// "note: written in part: FILE: REASON" and list it with the file, and the
// tracker keeps every note of an output, not only the last.
#include "writers/CliFixture.h"
#include "writers/IsoBoxes.h"

#include "support/TestSupport.h"
#include "writers/WriteTracker.h"

#include "platform/RecordingFileViewer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tagmoor;
using namespace tagmoor::cli;
using namespace writertest;

namespace {

using ExportNotesTest = CliFixture;

const QString kLeftOut = QStringLiteral("a top-level meta box with item locations or an ID3 tag was left out");

// A clip at path with a top-level meta box no save can carry.
QString clipWithLocatedMeta(const QString &path)
{
    if (testsupport::makeClip(path, {.seconds = 1, .extraArgs = {}}).isEmpty() || !appendTo(path, locatedMetaBox()))
        return {};
    return path;
}

} // namespace

TEST_F(ExportNotesTest, AFieldCopyNotesWhatItsOutputLeftOut)
{
    const QString source = clipWithLocatedMeta(work + QStringLiteral("/harbour.mp4"));
    ASSERT_FALSE(source.isEmpty());
    const Result r = run({QStringLiteral("copy"), QStringLiteral("name-to-title"), source});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("note: written in part: %1: %2\n").arg(source, kLeftOut))) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(storage + QStringLiteral("/harbour.mp4")));

    const Result json = run({QStringLiteral("--json"), QStringLiteral("copy"), QStringLiteral("name-to-title"), source},
                            storage + QStringLiteral("/json"));
    ASSERT_EQ(json.code, ExitDone) << json.err.toStdString();
    const QJsonArray steps = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(steps.size(), 1) << json.out.toStdString();
    EXPECT_EQ(steps[0].toObject().value(QStringLiteral("notes")).toArray(), QJsonArray{kLeftOut});
}

TEST_F(ExportNotesTest, AnXmpImportNotesWhatTheReplacedVideoLeftOut)
{
    const QString video = clipWithLocatedMeta(work + QStringLiteral("/walk.mp4"));
    ASSERT_FALSE(video.isEmpty());
    QFile sidecar(work + QStringLiteral("/walk.xmp"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write("<?xml version=\"1.0\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li "
                  "xml:lang=\"x-default\">Walk</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>");
    sidecar.close();
    const Result r = run({QStringLiteral("xmp-import"), QStringLiteral("--yes"), work});
    ASSERT_EQ(r.code, ExitDone) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("note: written in part: %1: %2\n").arg(video, kLeftOut))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(written in part: %1)").arg(kLeftOut))) << r.out.toStdString();
    EXPECT_EQ(testsupport::exiftool(video).value(QStringLiteral("ItemList:Title")).toString(), QStringLiteral("Walk"));
}

// Two boxes left out of one save: both notes are printed and kept for the
// output; a later write into it begins without them.
TEST_F(ExportNotesTest, EveryNoteOfAnOutputIsKept)
{
    const QString source = clipWithLocatedMeta(work + QStringLiteral("/twice.mp4"));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_TRUE(appendTo(source, locatedMetaBox()));
    const Result r = run({QStringLiteral("save"), QStringLiteral("--set"), QStringLiteral("title=New"), source});
    ASSERT_EQ(r.code, ExitDone) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("note: written in part: %1: %2\n").arg(source, kLeftOut)), 2) << r.err.toStdString();

    RecordingFileViewer viewer;
    writers::WriteTracker tracker(viewer, storage);
    const QString output = storage + QStringLiteral("/twice.mp4");
    tracker.begin(output);
    tracker.note(source, output, QStringLiteral("first"));
    tracker.note(source, output, QStringLiteral("second"));
    tracker.note(source, output + QStringLiteral(".other"), QStringLiteral("elsewhere"));
    tracker.finish();
    EXPECT_EQ(tracker.notesFor(output), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    tracker.begin(output);
    EXPECT_TRUE(tracker.notesFor(output).isEmpty());
    tracker.finish();
}
