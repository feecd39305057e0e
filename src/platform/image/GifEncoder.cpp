/*
 * Writes an animated GIF from a list of images with libavfilter, libavcodec and libavformat. Every
 * frame is scaled to one size, timed in hundredths of a second and sent through a filter graph
 * that computes one palette for the whole animation, then through the GIF encoder and muxer. The
 * palette needs all frames, so the steps run strictly in order: feed, end the source, drain the
 * graph, flush the encoder, write the trailer. Output goes to a temporary file that is renamed
 * over the target once everything succeeded; an empty list gives a minimal GIF without images.
 */
#include "platform/image/GifEncoder.h"

#include "platform/Log.h"
#include "platform/image/AvfilterLibrary.h"
#include "platform/NativePath.h"
#include "platform/image/ImageEncoders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <cstdio>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace tagmoor::image {

namespace {

QString averror(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// A GIF89a without images: screen descriptor, loop extension, trailer.
QByteArray emptyGif(QSize size, int loopCount)
{
    QByteArray gif("GIF89a");
    // Only the first four bytes are set; the zeros after them say that there is no global colour
    // table.
    QByteArray screen(7, '\0');
    qToLittleEndian<quint16>(quint16(qBound(1, size.width(), 65535)), screen.data());
    qToLittleEndian<quint16>(quint16(qBound(1, size.height(), 65535)), screen.data() + 2);
    gif += screen;
    gif += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    QByteArray loop(2, '\0');
    qToLittleEndian<quint16>(quint16(qBound(0, loopCount, 65535)), loop.data());
    gif += loop;
    // The length is given because the first byte is a NUL, which would otherwise end the literal
    // at once.
    gif += QByteArray("\x00\x3B", 2);
    return gif;
}

// Owns the libav objects of one run, so that any early return releases whatever was created so
// far. source and sink belong to graph, and stream to muxer; they are not freed separately.
// filters must be set before graph, since the destructor calls through it.
struct Pipeline {
    const AvfilterLibrary *filters = nullptr;
    AVFilterGraph *graph = nullptr;
    AVFilterContext *source = nullptr;
    AVFilterContext *sink = nullptr;
    AVCodecContext *encoder = nullptr;
    AVFormatContext *muxer = nullptr;
    AVStream *stream = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    ~Pipeline()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (muxer) {
            // Freeing the muxer does not close its file, so the output is closed first, which also
            // flushes its buffer.
            if (muxer->pb)
                avio_closep(&muxer->pb);
            avformat_free_context(muxer);
        }
        if (graph)
            filters->graph_free(&graph);
    }
};

// Builds source, palette filters and sink. On failure the partly built graph stays in p for the
// destructor.
int buildGraph(Pipeline &p, QSize size)
{
    const AvfilterLibrary &f = *p.filters;
    p.graph = f.graph_alloc();
    if (!p.graph)
        return AVERROR(ENOMEM);
    const QByteArray args = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/100:pixel_aspect=1/1")
                                .arg(size.width()).arg(size.height()).arg(int(AV_PIX_FMT_BGRA)).toLatin1();
    int rc = f.graph_create_filter(&p.source, f.get_by_name("buffer"), "in", args.constData(), nullptr, p.graph);
    if (rc < 0)
        return rc;
    rc = f.graph_create_filter(&p.sink, f.get_by_name("buffersink"), "out", nullptr, nullptr, p.graph);
    if (rc < 0)
        return rc;
    // The names are seen from the parsed text: its input "in" is fed by the open output of the
    // source, and its output "out" leads to the open input of the sink. Hence outputs holds the
    // source and inputs the sink.
    AVFilterInOut *outputs = f.inout_alloc();
    AVFilterInOut *inputs = f.inout_alloc();
    outputs->name = av_strdup("in");
    outputs->filter_ctx = p.source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = p.sink;
    // split sends each frame two ways: palettegen gathers colours from all of them and emits its
    // palette at the end of the stream, and paletteuse waits for that palette before it maps the
    // other copy.
    rc = f.graph_parse_ptr(p.graph, "split[a][b];[a]palettegen=stats_mode=full[pal];[b][pal]paletteuse=dither=sierra2_4a",
                           &inputs, &outputs, nullptr);
    f.inout_free(&inputs);
    f.inout_free(&outputs);
    if (rc < 0)
        return rc;
    return f.graph_config(p.graph, nullptr);
}

// Sends one frame, or null to flush the encoder, and writes every packet that is ready. The
// encoder may return none or several packets per frame. "Needs more input" and "end of stream"
// both end the loop as success.
int encodeAndWrite(Pipeline &p, AVFrame *frame)
{
    int rc = avcodec_send_frame(p.encoder, frame);
    if (rc < 0)
        return rc;
    while ((rc = avcodec_receive_packet(p.encoder, p.packet)) >= 0) {
        // The muxer may choose another time base when the header is written, so timestamps are
        // converted from the encoder's.
        av_packet_rescale_ts(p.packet, p.encoder->time_base, p.stream->time_base);
        p.packet->stream_index = p.stream->index;
        rc = av_interleaved_write_frame(p.muxer, p.packet);
        av_packet_unref(p.packet);
        if (rc < 0)
            return rc;
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
}

// The order matters: the muxer exists first because its format decides an encoder flag that must
// be set before the encoder is opened, the stream copies its parameters from the opened encoder,
// and the header needs both the stream and the open file.
int openOutput(Pipeline &p, const QByteArray &path, QSize size, int loopCount)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    p.encoder = avcodec_alloc_context3(codec);
    p.encoder->width = size.width();
    p.encoder->height = size.height();
    p.encoder->pix_fmt = AV_PIX_FMT_PAL8;
    p.encoder->time_base = AVRational{1, 100};
    int rc = avformat_alloc_output_context2(&p.muxer, nullptr, "gif", path.constData());
    if (rc < 0)
        return rc;
    if (p.muxer->oformat->flags & AVFMT_GLOBALHEADER)
        p.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(p.encoder, codec, nullptr)) < 0)
        return rc;
    p.stream = avformat_new_stream(p.muxer, nullptr);
    if (!p.stream)
        return AVERROR(ENOMEM);
    p.stream->time_base = p.encoder->time_base;
    if ((rc = avcodec_parameters_from_context(p.stream->codecpar, p.encoder)) < 0)
        return rc;
    if ((rc = avio_open(&p.muxer->pb, path.constData(), AVIO_FLAG_WRITE)) < 0)
        return rc;
    AVDictionary *options = nullptr;
    av_dict_set_int(&options, "loop", loopCount, 0);
    rc = avformat_write_header(p.muxer, &options);
    av_dict_free(&options);
    return rc;
}

// Moves all frames the graph has ready to the encoder. While the palette is still being gathered
// the sink has none, which counts as success.
int drain(Pipeline &p)
{
    int rc = 0;
    while ((rc = p.filters->buffersink_get_frame(p.sink, p.frame)) >= 0) {
        rc = encodeAndWrite(p, p.frame);
        av_frame_unref(p.frame);
        if (rc < 0)
            return rc;
    }
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
}

// Returns an empty string on success and a message otherwise. The Pipeline is destroyed on return,
// so the file is closed before the caller renames it.
QString runPipeline(const QByteArray &path, const std::vector<QImage> &frames, const GifOptions &options, QSize size)
{
    Pipeline p;
    QString unavailable;
    p.filters = avfilterLibrary(&unavailable);
    if (!p.filters)
        return unavailable;
    p.frame = av_frame_alloc();
    p.packet = av_packet_alloc();
    if (!p.frame || !p.packet)
        return QStringLiteral("out of memory");
    int rc = buildGraph(p, size);
    if (rc < 0)
        return QStringLiteral("palette filters: %1").arg(averror(rc));
    if ((rc = openOutput(p, path, size, options.loopCount)) < 0)
        return QStringLiteral("gif output: %1").arg(averror(rc));
    // The delay in seconds is rounded to hundredths and is at least one: 0.125 gives 13, and 0.004
    // gives 1.
    const int step = qMax(1, int(options.frameDelay * 100 + 0.5));
    std::int64_t pts = 0;
    for (const QImage &input : frames) {
        QImage drawn = input.size() == size ? input : input.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // On a little-endian machine ARGB32 pixels lie in memory as B, G, R, A, the layout of
        // AV_PIX_FMT_BGRA that the graph was built for.
        drawn = drawn.convertToFormat(QImage::Format_ARGB32);
        AVFrame *in = av_frame_alloc();
        in->format = AV_PIX_FMT_BGRA;
        in->width = size.width();
        in->height = size.height();
        in->pts = pts;
        pts += step;
        if ((rc = av_frame_get_buffer(in, 0)) >= 0) {
            // Copied row by row because the frame's lines may be padded beyond width * 4 bytes.
            for (int y = 0; y < size.height(); ++y)
                memcpy(in->data[0] + std::size_t(y) * in->linesize[0], drawn.constScanLine(y), std::size_t(size.width()) * 4);
            // KEEP_REF makes the graph take its own reference, so the frame is still ours to free
            // below, whether or not the call succeeded.
            rc = p.filters->buffersrc_add_frame_flags(p.source, in, AV_BUFFERSRC_FLAG_KEEP_REF);
        }
        av_frame_free(&in);
        if (rc < 0 || (rc = drain(p)) < 0)
            return QStringLiteral("gif frame: %1").arg(averror(rc));
    }
    // The null frame marks the end of the input. It lets palettegen emit its palette, so this
    // drain is where the held-back frames come out.
    if ((rc = p.filters->buffersrc_add_frame(p.source, nullptr)) < 0 || (rc = drain(p)) < 0)
        return QStringLiteral("gif frames: %1").arg(averror(rc));
    if ((rc = encodeAndWrite(p, nullptr)) < 0)
        return QStringLiteral("gif encoder: %1").arg(averror(rc));
    if ((rc = av_write_trailer(p.muxer)) < 0)
        return QStringLiteral("gif trailer: %1").arg(averror(rc));
    return {};
}

} // namespace

GifResult writeAnimatedGif(const QString &path, const std::vector<QImage> &frames, const GifOptions &options)
{
    QSize size = options.frameSize;
    if (!size.isValid() && !frames.empty())
        size = frames.front().size();
    if (frames.empty()) {
        QString error;
        const bool ok = writeFileAtomically(path, emptyGif(size, options.loopCount), &error);
        return {ok, error};
    }
    if (!size.isValid() || size.width() > 65535 || size.height() > 65535)
        return {false, QStringLiteral("invalid frame size")};

    // Created in the target's directory so that the rename stays within one file system and
    // replaces the target in one step. Until auto-removal is switched off, each early return
    // deletes the temporary file.
    QTemporaryFile temp(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".gif-XXXXXX")));
    if (!temp.open())
        return {false, QStringLiteral("cannot create a temporary file: %1").arg(temp.errorString())};
    // Only the name is needed from here on, as libavformat opens the path itself; closing does not
    // remove the file.
    temp.close();
    const QByteArray tempPath = encodePath(temp.fileName());
    const QString error = runPipeline(tempPath, frames, options, size);
    if (!error.isEmpty()) {
        qCWarning(lcImage).noquote() << error;
        return {false, error};
    }
    if (std::rename(tempPath.constData(), encodePath(path).constData()) != 0)
        return {false, QStringLiteral("cannot move the GIF into place")};
    temp.setAutoRemove(false);
    return {true, {}};
}

} // namespace tagmoor::image
