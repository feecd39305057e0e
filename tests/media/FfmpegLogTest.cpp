// FFmpeg's messages arrive in our log (debug level of tagmoor.media), not on stderr.
#include "platform/media/FfmpegLog.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

namespace {
// A Qt message handler is a plain function and cannot capture, so the list is reached through this
// pointer.
QStringList *g_messages = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_messages && type == QtDebugMsg && QByteArray(context.category) == "tagmoor.media")
        g_messages->append(text);
}
} // namespace

TEST(FfmpegLog, MessagesGoToTheMediaCategory)
{
    QStringList messages;
    g_messages = &messages;
    QLoggingCategory::setFilterRules(QStringLiteral("tagmoor.media.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    tagmoor::media::routeFfmpegLog();
    tagmoor::media::routeFfmpegLog(); // twice is harmless
    av_log(nullptr, AV_LOG_ERROR, "stream %d, missing mandatory atoms\n", 0);
    // Verbose lies above FFmpeg's default log level, so this line is dropped and the list holds
    // one message.
    av_log(nullptr, AV_LOG_VERBOSE, "chatter\n");
    // The old handler returns before the pointer is cleared and the local list goes away.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    g_messages = nullptr;
    EXPECT_EQ(messages, QStringList{QStringLiteral("ffmpeg: stream 0, missing mandatory atoms")});
}
