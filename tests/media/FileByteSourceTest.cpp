// Reads of a file source, around the first bytes it holds from the opening.
#include "platform/media/FileByteSource.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tagmoor::media;

// Random content makes a read from the wrong offset show up as different bytes.
TEST(FileByteSource, ReadsAnywhereGiveTheFilesBytes)
{
    QTemporaryDir dir;
    constexpr qint64 kHead = 64 * 1024;
    // The sizes lie around the 64 KiB mark: empty, short, one byte less, exact, one byte more, and
    // several times as long.
    for (const qint64 size : {qint64(0), qint64(100), kHead - 1, kHead, kHead + 1, 3 * kHead + 7}) {
        SCOPED_TRACE(size);
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        const QString path = dir.filePath(QStringLiteral("f%1").arg(size));
        ASSERT_TRUE(testsupport::writeBytes(path, bytes));
        const auto source = FileByteSource::open(path);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->size(), size);
        // Inside the held part, across its end, beyond it, across and past the file's end.
        const QList<std::pair<qint64, qint64>> reads{{0, 10},         {0, size},     {5, kHead},     {kHead - 3, 10},
                                                     {kHead, 50},     {size - 4, 4}, {size - 2, 100}, {size, 10},
                                                     {size + 10, 10}, {0, 0}};
        for (const auto &[offset, length] : reads) {
            // Offsets counted back from the end turn negative for the empty file (0 - 4 is -4). A
            // negative offset has its own check below.
            if (offset < 0)
                continue;
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", length " << length);
            QByteArray got(qsizetype(length), '\0');
            const qint64 n = source->readAt(offset, got.data(), length);
            // A read that runs past the end is cut short: for size 100, offset 98 and length 100
            // give 2 bytes. One that starts at or after the end gives 0, which is not an error.
            const QByteArray expected = offset < size ? bytes.mid(qsizetype(offset), qsizetype(length)) : QByteArray();
            ASSERT_EQ(n, expected.size());
            EXPECT_EQ(got.left(qsizetype(n)), expected);
        }
        // A negative offset gives -1, so callers can tell it from the 0 of a read at the end.
        char byte = 0;
        EXPECT_EQ(source->readAt(-1, &byte, 1), -1);
    }
}
