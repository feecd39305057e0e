// A copy whose tags a tag library rewrote (MP3, FLAC, the same-format copies)
// is checked when its result takes effect: a copy whose sound is not the
// source's (cut short, another codec or rate) fails with the reason and is
// removed; an intact one stands.
#include "writers/WriterFixture.h"

#include "writers/Id3TagWriter.h"
#include "writers/Mp3Writer.h"
#include "writers/WriteResult.h"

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

// The real id3lib writer, whose copy then loses its second half.
class CuttingId3Writer : public Id3TagWriter
{
public:
    bool writeCopy(const QString &source, const QString &output, const QList<Id3Frame> &frames, bool keepOtherFrames,
                   QString *error) override
    {
        return m_real.writeCopy(source, output, frames, keepOtherFrames, error) && cut(output, 0.5);
    }

private:
    Id3libTagWriter m_real;
};

} // namespace

TEST_F(RetaggedCheckTest, ACopyWhoseSoundIsNotTheSourcesFailsAndIsRemoved)
{
    REQUIRE_CORPUS();
    enum class Damage { None, CutShort, OtherRate };
    struct Case {
        QString source;
        Damage damage;
    };
    const QString mp3 = testsupport::makeTone(work + QStringLiteral("/tone.mp3"), 2.0);
    const QString flac = testsupport::makeTone(work + QStringLiteral("/tone.flac"), 2.0);
    const QString ogg = testsupport::copyCorpus(QStringLiteral("audio/Vorbis.ogg"), work);
    const QString wav = testsupport::makeTone(work + QStringLiteral("/tone.wav"), 2.0);
    const Case cases[] = {
        {mp3, Damage::None}, {mp3, Damage::CutShort}, {mp3, Damage::OtherRate},
        {flac, Damage::None}, {flac, Damage::CutShort}, {flac, Damage::OtherRate},
        {ogg, Damage::None}, {wav, Damage::CutShort},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " damage " + std::to_string(int(c.damage)));
        ASSERT_FALSE(c.source.isEmpty());
        const QString output = storage + QStringLiteral("/%1-").arg(++n) + QFileInfo(c.source).fileName();
        ASSERT_TRUE(QFile::copy(c.source, output));
        if (c.damage == Damage::CutShort)
            ASSERT_TRUE(cut(output, 0.4));
        if (c.damage == Damage::OtherRate) {
            QFile::remove(output);
            ASSERT_FALSE(testsupport::makeTone(output, 2.0, {QStringLiteral("-ar"), QStringLiteral("22050")}).isEmpty());
        }
        const qsizetype failuresBefore = standard->tracker().failures().size();
        beginWrite(standard->env(), c.source, output)(WriteResult::retaggedWith({}));
        const QList<WriteFailure> failures = standard->tracker().failures().mid(failuresBefore);
        if (c.damage == Damage::None) {
            EXPECT_TRUE(failures.isEmpty()) << failures.value(0).reason.toStdString();
            EXPECT_TRUE(QFile::exists(output));
        } else {
            ASSERT_EQ(failures.size(), 1);
            EXPECT_TRUE(failures[0].reason.startsWith(QLatin1String("the written file"))) << failures[0].reason.toStdString();
            EXPECT_FALSE(QFile::exists(output));
        }
    }
}

TEST_F(RetaggedCheckTest, TheMp3WritersCopyIsCheckedBeforeItIsReported)
{
    const QString source = testsupport::makeTone(work + QStringLiteral("/tone.mp3"), 2.0);
    ASSERT_FALSE(source.isEmpty());
    const QString hash = testsupport::sha256(source);
    const IKImageItemPtr record = import(source);
    show(record);
    type(AudioField::Title, QStringLiteral("New"));
    CuttingId3Writer cutting;
    const WriterEnvironment &base = standard->env();
    WriterEnvironment env{base.fileDates, base.exporter, cutting, base.nativeTags, base.tracker};
    const QString output = storage + QStringLiteral("/tone.mp3");
    Mp3Writer(env).save(*record, output, inputs, beginWrite(env, source, output));
    ASSERT_EQ(standard->tracker().failures().size(), 1);
    EXPECT_TRUE(standard->tracker().failures()[0].reason.contains(QLatin1String("MPEG frames")))
        << standard->tracker().failures()[0].reason.toStdString();
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(standard->tracker().outputs().isEmpty()) << "nothing is revealed";
    EXPECT_EQ(testsupport::sha256(source), hash);
}
