// A copy whose tags a tag library rewrote (MP3, FLAC, the same-format copies)
// is checked before it takes its output's name: a copy whose sound is not the
// source's (cut short, another codec or rate) fails with the reason, leaves no
// output, and an earlier output of that name stands unchanged; an intact one is written.
#include "writers/WriterFixture.h"

#include "writers/Id3TagWriter.h"
#include "writers/FlacWriter.h"
#include "writers/Mp3Writer.h"
#include "writers/NativeTagWriter.h"
#include "writers/OutputCheck.h"
#include "writers/WriteResult.h"

#include <QDir>
#include <QFile>

using namespace tagmoor;
using namespace tagmoor::writers;

namespace {

using RetaggedCheckTest = WriterFixture;

// Cuts path to the given share of its bytes.
bool cut(const QString &path, double share)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.resize(qint64(double(f.size()) * share));
}

// The real id3lib writer, whose finished copy loses its second half before it is checked.
class CuttingId3Writer : public Id3TagWriter
{
public:
    bool writeCopy(const QString &source, const QString &output, const QList<Id3Frame> &frames, bool keepOtherFrames,
                   const CopyCheck &check, QString *error) override
    {
        const CopyCheck cutThenCheck = [&check](const QString &copy) {
            return cut(copy, 0.5) ? check(copy) : QStringLiteral("not cut");
        };
        return m_real.writeCopy(source, output, frames, keepOtherFrames, cutThenCheck, error);
    }

private:
    Id3libTagWriter m_real;
};

// The real TagLib writer, whose edited copy then loses its second half.
class CuttingNativeWriter : public NativeTagWriter
{
public:
    bool applyEdit(const QString &path, const NativeTagEdit &edit, QString *error) override
    {
        return m_real.applyEdit(path, edit, error) && cut(path, 0.5);
    }
    bool stripAll(const QString &path, QString *error) override { return m_real.stripAll(path, error) && cut(path, 0.5); }

private:
    TagLibNativeWriter m_real;
};

// The files in folder besides the given ones (a temporary copy left behind shows here).
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(RetaggedCheckTest, ACopyWhoseSoundIsNotTheSourcesIsRefused)
{
    REQUIRE_CORPUS();
    enum class Damage { None, CutShort, LastBytes, OtherRate };
    struct Case {
        QString source;
        Damage damage;
    };
    const QString mp3 = testsupport::makeTone(work + QStringLiteral("/tone.mp3"), 2.0);
    const QString flac = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 2.0);
    const QString ogg = testsupport::copyCorpus(QStringLiteral("audio/Vorbis.ogg"), work);
    const QString wav = testsupport::makeTone(work + QStringLiteral("/tone.wav"), 2.0);
    const Case cases[] = {
        {mp3, Damage::None}, {mp3, Damage::CutShort}, {mp3, Damage::LastBytes}, {mp3, Damage::OtherRate},
        {flac, Damage::None}, {flac, Damage::CutShort}, {flac, Damage::OtherRate},
        {ogg, Damage::None}, {wav, Damage::CutShort},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " damage " + std::to_string(int(c.damage)));
        ASSERT_FALSE(c.source.isEmpty());
        const QString output = storage + QStringLiteral("/%1-").arg(++n) + QFileInfo(c.source).fileName();
        ASSERT_TRUE(QFile::copy(c.source, output));
        if (c.damage == Damage::CutShort) {
            ASSERT_TRUE(cut(output, 0.4));
        }
        if (c.damage == Damage::LastBytes) {
            QFile f(output);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(f.size() - 200));
            ASSERT_EQ(f.write(QByteArray(100, '\x55')), 100);
        }
        if (c.damage == Damage::OtherRate) {
            QFile::remove(output);
            ASSERT_FALSE(testsupport::makeTone(output, 2.0, {QStringLiteral("-ar"), QStringLiteral("22050")}).isEmpty());
        }
        const std::optional<QString> mismatch = retaggedMismatch(c.source, output);
        if (c.damage == Damage::None) {
            EXPECT_FALSE(mismatch) << mismatch.value_or(QString()).toStdString();
        } else {
            EXPECT_TRUE(mismatch.value_or(QString()).startsWith(QLatin1String("the written file")))
                << mismatch.value_or(QStringLiteral("(none)")).toStdString();
        }
    }
}

TEST_F(RetaggedCheckTest, ACutCopyFailsAndAnEarlierOutputOfItsNameStands)
{
    enum class Path { Mp3, Flac };
    for (const Path path : {Path::Mp3, Path::Flac}) {
        const QString ext = path == Path::Mp3 ? QStringLiteral("mp3") : QStringLiteral("flac");
        SCOPED_TRACE(ext.toStdString());
        const QString source = testsupport::makeTone(work + QStringLiteral("/tone.") + ext, 2.0);
        ASSERT_FALSE(source.isEmpty());
        const QString hash = testsupport::sha256(source);
        const IKImageItemPtr record = import(source);
        show(record);
        type(AudioField::Title, QStringLiteral("New"));
        CuttingId3Writer cuttingId3;
        CuttingNativeWriter cuttingNative;
        const WriterEnvironment &base = standard->env();
        WriterEnvironment env{base.fileDates, base.exporter, cuttingId3, cuttingNative, base.tracker};
        const QString output = storage + QStringLiteral("/tone.") + ext;
        const auto save = [&](WriterEnvironment &with) {
            if (path == Path::Mp3)
                Mp3Writer(with).save(*record, output, inputs, beginWrite(with, source, output));
            else
                FlacWriter(with).save(*record, output, inputs, beginWrite(with, source, output));
            with.tracker.waitForAll();
        };
        const qsizetype failuresBefore = standard->tracker().failures().size();
        const qsizetype outputsBefore = standard->tracker().outputs().size();

        // Without an earlier output: nothing is left under the name.
        save(env);
        QList<WriteFailure> failures = standard->tracker().failures().mid(failuresBefore);
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].reason.startsWith(QLatin1String("the written file"))) << failures[0].reason.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_EQ(standard->tracker().outputs().size(), outputsBefore) << "nothing is revealed";

        // An earlier good output of the same name survives a failed copy unchanged.
        save(standard->env());
        ASSERT_EQ(standard->tracker().failures().size(), failuresBefore + 1);
        ASSERT_TRUE(QFile::exists(output));
        const QString earlier = testsupport::sha256(output);
        save(env);
        failures = standard->tracker().failures().mid(failuresBefore);
        ASSERT_EQ(failures.size(), 2);
        EXPECT_EQ(testsupport::sha256(output), earlier);
        EXPECT_EQ(filesIn(storage), QStringList{QFileInfo(output).fileName()}) << "no temporary copy is left";
        EXPECT_EQ(testsupport::sha256(source), hash);
        QFile::remove(output);
    }
}
