// A command that replaces or moves an imported file reads its record again in
// place: the XMP import's replaced videos and the rename's moved files show
// their new values in the same row, the pane follows the shown record, and
// unsaved edits (of that record or of another) are never overwritten.
#include "CommandFixture.h"

#include "support/ScopedTimeZone.h"

#include <QFile>
#include <QJsonObject>

using namespace tagmoor;

namespace {

const char kSidecar[] = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about=""
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harbour at dusk</rdf:li></rdf:Alt></dc:title>
   <exif:GPSLatitude>27,20.4263S</exif:GPSLatitude>
   <exif:GPSLongitude>153,1.5E</exif:GPSLongitude>
   <photoshop:DateCreated>2021-06-07T08:09:10</photoshop:DateCreated>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";

class RecordReloadTest : public CommandFixture
{
protected:
    // home/sidecars with harbour.mov (and its sidecar) and other.mov (none).
    void SetUp() override
    {
        CommandFixture::SetUp();
        QDir().mkpath(folder());
        // A phone's video: its QuickTime creation date is where the new date goes.
        ASSERT_TRUE(QFile::copy(testsupport::corpus(QStringLiteral("video/with-gps.mov")), harbour()));
        ASSERT_TRUE(QFile::copy(clip, other()));
        QFile sidecar(folder() + QStringLiteral("/harbour.xmp"));
        ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
        sidecar.write(kSidecar);
    }
    QString folder() const { return home.path() + QStringLiteral("/sidecars"); }
    QString harbour() const { return folder() + QStringLiteral("/harbour.mov"); }
    QString other() const { return folder() + QStringLiteral("/other.mov"); }

    static IKImageItemPtr recordOf(AppDelegate &app, const QString &path)
    {
        const int row = rowOf(app, path);
        return row < 0 ? nullptr : app.media().model().recordAt(row);
    }
    // Selects the row of path as the table does.
    static void select(AppDelegate &app, const QString &path)
    {
        const int row = rowOf(app, path);
        ASSERT_GE(row, 0);
        ASSERT_TRUE(app.mediaSelectionDidChange({row}, row));
    }
    // The user types title into the shown video pane.
    static void type(AppDelegate &app, const QString &title)
    {
        app.editState().basicInfoChange = true;
        app.media().videoPane().title = title;
    }
    static QList<batch::XmpImportEntry> importSidecars(AppDelegate &app, const QString &folder)
    {
        return app.ScnXmpPhotosItemThreader({folder});
    }
};

TEST_F(RecordReloadTest, ReplacedVideoShowsItsNewValuesInTheSameRowAndPane)
{
    const testsupport::ScopedTimeZone zone("Europe/Berlin");
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {harbour(), other()});
    const IKImageItemPtr before = recordOf(*app, harbour());
    ASSERT_TRUE(before);
    const int row = rowOf(*app, harbour());
    const QString otherTitle = recordOf(*app, other())->fileTitle();
    select(*app, harbour());
    EXPECT_NE(app->media().videoPane().title, QStringLiteral("Harbour at dusk"));

    const QList<batch::XmpImportEntry> entries = importSidecars(*app, folder());
    ASSERT_EQ(entries.size(), 1);
    ASSERT_EQ(entries[0].outcome, batch::XmpImportEntry::Outcome::Written) << entries[0].reason.toStdString();

    // The same record object in the same row, holding what the file now holds.
    EXPECT_EQ(rowOf(*app, harbour()), row);
    EXPECT_EQ(app->media().model().recordAt(row), before);
    EXPECT_EQ(before->fileTitle(), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(before->latitudeFormat(), QStringLiteral("-"));
    EXPECT_NEAR(before->filelatitude(), 27.340438, 1e-4);
    EXPECT_EQ(before->longtitudeFormat(), QStringLiteral("+"));
    EXPECT_NEAR(before->filelongtitude(), 153.025, 1e-4);
    EXPECT_EQ(before->shootDate(), QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
    EXPECT_EQ(before->shootDateStr(), QStringLiteral("2021-06-07 08:09:10"));
    const QJsonObject tool = testsupport::exiftool(harbour());
    EXPECT_EQ(tool.value(QStringLiteral("Keys:CreationDate")).toString(), QStringLiteral("2021:06:07 08:09:10+02:00"));
    EXPECT_EQ(tool.value(QStringLiteral("ItemList:Title")).toString(), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(app->media().model().data(app->media().model().index(row, 0)).toString(), before->fileName());
    // The pane showed it: it is filled again, and the new texts are its reference.
    EXPECT_EQ(app->media().videoPane().title, QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(app->editState().oldMovieTitle, QStringLiteral("Harbour at dusk"));
    EXPECT_FALSE(app->hasUnsavedEdits());
    // The video without a sidecar is left alone.
    EXPECT_EQ(recordOf(*app, other())->fileTitle(), otherTitle);
}

TEST_F(RecordReloadTest, EditsOfAnotherRowStayUntouched)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {harbour(), other()});
    select(*app, other());
    type(*app, QStringLiteral("My own title"));
    // Edits of a video the run does not replace need no answer.
    EXPECT_TRUE(app->resolveUnsavedEditsBeforeXmpImport(app->previewXmpImport({folder()})));
    EXPECT_TRUE(askedTitles().isEmpty());

    importSidecars(*app, folder());
    EXPECT_EQ(recordOf(*app, harbour())->fileTitle(), QStringLiteral("Harbour at dusk"));
    EXPECT_EQ(app->media().videoPane().title, QStringLiteral("My own title"));
    EXPECT_TRUE(app->hasUnsavedEdits());
    EXPECT_EQ(app->editedRows(), QList<int>{rowOf(*app, other())});
}

TEST_F(RecordReloadTest, EditsOfAReplacedVideoAreSettledFirstOrKept)
{
    // Cancel at "Save changes?": the run must not start, the edits stay.
    {
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {harbour()});
        select(*app, harbour());
        type(*app, QStringLiteral("Typed title"));
        services.alerts.queueAnswer(int(UnsavedEditsChoice::Cancel));
        EXPECT_FALSE(app->resolveUnsavedEditsBeforeXmpImport(app->previewXmpImport({folder()})));
        EXPECT_EQ(askedTitles(), QStringList{QStringLiteral("Save changes?")});
        EXPECT_TRUE(app->hasUnsavedEdits());
    }
    // Discard: the run may start, and the pane then shows the new values.
    {
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {harbour()});
        select(*app, harbour());
        type(*app, QStringLiteral("Typed title"));
        services.alerts.queueAnswer(int(UnsavedEditsChoice::Discard));
        EXPECT_TRUE(app->resolveUnsavedEditsBeforeXmpImport(app->previewXmpImport({folder()})));
        importSidecars(*app, folder());
        EXPECT_EQ(app->media().videoPane().title, QStringLiteral("Harbour at dusk"));
        EXPECT_FALSE(app->hasUnsavedEdits());
    }
    // Save: the typed title lands in a copy before the run replaces the video.
    {
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {harbour()});
        select(*app, harbour());
        type(*app, QStringLiteral("Typed title"));
        services.alerts.queueAnswer(int(UnsavedEditsChoice::Save));
        EXPECT_TRUE(app->resolveUnsavedEditsBeforeXmpImport(app->previewXmpImport({folder()})));
        EXPECT_FALSE(app->isWriting());
        importSidecars(*app, folder());
        EXPECT_EQ(testsupport::exiftool(storage() + QStringLiteral("/harbour.mov")).value(QStringLiteral("ItemList:Title")).toString(),
                  QStringLiteral("Typed title"));
        EXPECT_EQ(app->media().videoPane().title, QStringLiteral("Harbour at dusk"));
    }
    // A run started without asking (the command line has no pane) keeps the
    // typed text as an unsaved edit; the record and the pane's lines follow the file.
    {
        std::unique_ptr<AppDelegate> app = launch();
        importAll(*app, {harbour()});
        select(*app, harbour());
        type(*app, QStringLiteral("Typed title"));
        importSidecars(*app, folder());
        EXPECT_EQ(recordOf(*app, harbour())->fileTitle(), QStringLiteral("Harbour at dusk"));
        EXPECT_EQ(app->media().videoPane().title, QStringLiteral("Typed title"));
        EXPECT_TRUE(app->hasUnsavedEdits());
        EXPECT_EQ(app->media().videoPane().pathLine, harbour());
    }
}

TEST_F(RecordReloadTest, RenamedShownRecordMovesItsPaneAndPlayer)
{
    std::unique_ptr<AppDelegate> app = launch();
    importAll(*app, {harbour(), other()});
    const IKImageItemPtr record = recordOf(*app, harbour());
    select(*app, harbour());
    app->ShowRenameWindowAction();
    app->renameWindow().customNamelab = QStringLiteral("Renamed");
    ASSERT_TRUE(app->SaveChangesRenameWindowAction({rowOf(*app, harbour())}));
    app->waitForRename();

    const QString moved = folder() + QStringLiteral("/Renamed.mov");
    ASSERT_TRUE(QFileInfo::exists(moved));
    EXPECT_EQ(recordOf(*app, moved), record);
    EXPECT_EQ(record->fileName(), QStringLiteral("Renamed.mov"));
    EXPECT_EQ(app->media().videoPane().pathLine, moved);
    EXPECT_EQ(app->media().videoPane().playerPath, moved);
}

} // namespace
