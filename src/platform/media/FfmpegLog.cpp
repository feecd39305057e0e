/*
 * Sends FFmpeg log messages of warning level or worse to the lcMedia debug log, through a callback
 * installed once per process.
 */
#include "platform/media/FfmpegLog.h"

#include "platform/Log.h"

#include <QString>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace tagmoor::media {

namespace {
void toLog(void *context, int level, const char *format, va_list args)
{
    if (level > AV_LOG_WARNING)
        return;
    // FFmpeg keeps here whether the next message starts a new line, so each thread needs its own.
    thread_local int printPrefix = 1;
    char line[1024];
    av_log_format_line2(context, level, format, args, line, int(sizeof line), &printPrefix);
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty())
        qCDebug(lcMedia).noquote() << "ffmpeg:" << text;
}
} // namespace

void routeFfmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(toLog); });
}

} // namespace tagmoor::media
