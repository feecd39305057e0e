/*
 * Translates an export plan into the argument list of one ffmpeg run. For a planned track it
 * registers the inputs its segments need, then either maps the stream for copying or builds a
 * filter chain per segment, joins the chains and picks an encoder. Inputs, filters, maps and codec
 * options are collected separately and put together at the end, because ffmpeg expects input
 * options before their -i and output options before the output path. Metadata is passed on the
 * command line only for Core Audio format output.
 */
#include "platform/export/FfmpegCommand.h"

#include "platform/export/CommonKeys.h"
#include "platform/export/ItemValue.h"
#include "platform/export/OutputFormat.h"

#include <QFile>
#include <QHash>
#include <cmath>

namespace tagmoor::media {

namespace {

QString num(double v)
{
    // Fixed notation with a decimal point whatever the locale, and no exponent; times are thus
    // rounded to a microsecond.
    return QString::number(v, 'f', 6);
}

QString fileUrl(const QString &path)
{
    // The explicit protocol keeps ffmpeg from reading a colon in the path as a protocol name or a
    // leading dash as an option.
    return QStringLiteral("file:") + path;
}

QString volumeFilter(const QList<QPair<double, float>> &steps)
{
    // Step function: 1 before the first step, then each step's volume from its time on.
    QString expr = QStringLiteral("1");
    for (auto it = steps.crbegin(); it != steps.crend(); ++it)
        expr = QStringLiteral("if(gte(t,%1),%2,%3)").arg(num(it->first), num(it->second), expr);
    return QStringLiteral("volume='%1':eval=frame").arg(expr);
}

} // namespace

QStringList atempoChain(double tempo)
{
    QStringList out;
    // A speed of 1 needs no filter. Zero, negative and NaN values also give an empty chain.
    if (!(tempo > 0) || std::abs(tempo - 1.0) < 1e-9)
        return out;
    // One atempo filter takes 0.5 to 100, so factors outside that are split into a product. A
    // tempo of 0.2 becomes 0.5, 0.5 and 0.8; 250 becomes 100 and 2.5.
    while (tempo < 0.5) {
        out << QStringLiteral("atempo=0.5");
        tempo /= 0.5;
    }
    while (tempo > 100.0) {
        out << QStringLiteral("atempo=100");
        tempo /= 100.0;
    }
    out << QStringLiteral("atempo=%1").arg(num(tempo));
    return out;
}

QList<QPair<QString, QString>> cafMetadata(const MetadataItemList &items)
{
    static const QHash<QString, QString> itunes{
        {"%A9nam", "title"},    {"%A9ART", "artist"},   {"%A9alb", "album"},     {"%A9day", "year"},
        {"%A9cmt", "comments"}, {"%A9wrt", "composer"}, {"cprt", "copyright"},   {"%A9gen", "genre"},
        {"trkn", "track number"}, {"%A9lyr", "lyricist"}, {"%A9st3", "subtitle"}};
    QList<QPair<QString, QString>> out;
    for (const MetadataItem &original : items) {
        QString name;
        MetadataItem item = original;
        // These items carry their name percent-encoded in the key: "info-track%20number" gives
        // "track number". Other items are first resolved to native ones, of which only the first
        // is used.
        if (item.keySpace == kKeySpaceAudioFile && item.key.startsWith(QLatin1String("info-"))) {
            name = QString::fromUtf8(QByteArray::fromPercentEncoding(item.key.mid(5).toUtf8()));
        } else if (auto native = resolveToNativeItems({item}); !native.isEmpty()) {
            item = native.first();
            if (item.keySpace == kKeySpaceiTunes)
                name = itunes.value(item.key);
            else if (item.keySpace == kKeySpaceQuickTimeMetadata && item.key == QLatin1String("com.apple.quicktime.creationdate"))
                name = QStringLiteral("recorded date");
            else if (item.keySpace == kKeySpaceQuickTimeMetadata && item.key.startsWith(QLatin1String("com.apple.quicktime.")))
                name = item.key.mid(20);
        }
        // Items without a known name, without a value or with binary data are left out.
        if (name.isEmpty() || itemIsEmpty(item) || item.value.typeId() == QMetaType::QByteArray)
            continue;
        out.append({name, itemText(item)});
    }
    return out;
}

QStringList ffmpegArguments(const ExportPlan &plan, const ExportRequest &r, const QString &outputPath, int threads,
                            const MetadataItemList &metadata)
{
    QStringList args{"-nostdin", "-hide_banner", "-v", "error", "-nostats", "-progress", "pipe:1", "-y"};
    QStringList filters, maps, codecs;
    // Inputs in order, each with its options. Copied streams of one file and range share an input.
    struct Input {
        QString path;
        QStringList options;
    };
    QList<Input> inputs;
    QHash<QString, int> shared;
    // Returns the input's position in the list, which is also its number on the command line
    // because inputs are written in this order. Encoded segments get an input of their own; only
    // copied ones look for a shared one.
    auto inputFor = [&](const PlannedSegment &seg, bool share) {
        const QString key = seg.path + QLatin1Char('|') + num(seg.scale) + QLatin1Char('|')
            + (seg.wholeStream ? QStringLiteral("whole") : num(seg.start) + QLatin1Char('+') + num(seg.duration));
        if (share && shared.contains(key))
            return shared.value(key);
        QStringList opts;
        if (!seg.wholeStream) {
            opts << "-ss" << num(seg.start);
            // A copied stream is cut after -itsscale has rescaled its timestamps.
            if (seg.duration > 0)
                opts << "-t" << num(share ? seg.duration * seg.scale : seg.duration);
        }
        inputs.append({seg.path, opts});
        if (share)
            shared.insert(key, int(inputs.size() - 1));
        return int(inputs.size() - 1);
    };
    for (int o = 0; o < plan.tracks.size(); ++o) {
        const PlannedTrack &t = plan.tracks[o];
        const bool video = t.type == MediaType::Video;
        QStringList segmentLabels;
        for (int s = 0; s < t.segments.size(); ++s) {
            const PlannedSegment &seg = t.segments[s];
            const int input = inputFor(seg, t.copy);
            if (t.copy && std::abs(seg.scale - 1.0) > 1e-9)
                inputs[input].options << QStringLiteral("-itsscale:%1").arg(seg.streamIndex) << num(seg.scale);
            // Has ffmpeg decode frames as stored instead of turning them by the source's display
            // matrix.
            if (video && !t.copy)
                inputs[input].options << "-noautorotate";
            if (t.copy) {
                // A copied track has exactly one segment, as planExport() ensures, so it adds one
                // map.
                maps << "-map" << QStringLiteral("%1:%2").arg(input).arg(seg.streamIndex);
                continue;
            }
            QStringList chain;
            if (video) {
                // Timestamps are moved to start at 0 before scaling, as concat expects of its
                // parts. Scale 2 doubles the video timestamps; for audio it means half the speed,
                // hence the inverse, atempo=0.5.
                chain << QStringLiteral("setpts=(PTS-STARTPTS)*%1").arg(num(seg.scale));
            } else {
                chain << QStringLiteral("asetpts=PTS-STARTPTS") << atempoChain(1.0 / seg.scale);
            }
            const QString label = QStringLiteral("s%1_%2").arg(o).arg(s);
            filters << QStringLiteral("[%1:%2]%3[%4]").arg(input).arg(seg.streamIndex).arg(chain.join(QLatin1Char(','))).arg(label);
            segmentLabels << QStringLiteral("[%1]").arg(label);
        }
        // The track index doubles as the output stream number in the codec options. This holds
        // because a track adds exactly one -map, in track order.
        const QString os = QString::number(o);
        if (t.copy) {
            codecs << QStringLiteral("-c:%1").arg(os) << "copy";
            // Keeps a duration the packet already has and fills in the frame count where it is 0.
            // The commas are escaped because ffmpeg splits a list of bitstream filters at commas.
            if (const int frames = t.segments.first().packetFrames; frames > 0)
                codecs << QStringLiteral("-bsf:%1").arg(os)
                       << QStringLiteral("setts=duration=if(DURATION\\,DURATION\\,%1)").arg(frames);
            continue;
        }
        QStringList post;
        if (segmentLabels.size() > 1)
            post << QStringLiteral("concat=n=%1:v=%2:a=%3").arg(segmentLabels.size()).arg(video ? 1 : 0).arg(video ? 0 : 1);
        else
            post << (video ? QStringLiteral("null") : QStringLiteral("anull"));
        const ExportPreset &p = r.preset;
        if (video) {
            // Taking the smaller of box and source prevents enlarging: in a 1280x720 box,
            // 3840x2160 becomes 1280x720 and 640x360 stays. Both branches produce even sizes,
            // which yuv420p needs for H.264; without a box 1921x1081 becomes 1920x1080.
            if (p.maxWidth > 0 && p.maxHeight > 0)
                post << QStringLiteral("scale=w='min(%1,iw)':h='min(%2,ih)':force_original_aspect_ratio=decrease:force_divisible_by=2")
                            .arg(p.maxWidth).arg(p.maxHeight);
            else
                post << QStringLiteral("scale=w='trunc(iw/2)*2':h='trunc(ih/2)*2'");
            post << QStringLiteral("format=yuv420p");
        } else {
            if (!t.volumes.isEmpty())
                post << volumeFilter(t.volumes);
            // Fills gaps in the timestamps with silence and makes the audio begin at 0, so it
            // stays in step with the video.
            post << QStringLiteral("aresample=async=1:first_pts=0");
        }
        const QString out = QStringLiteral("o%1").arg(o);
        filters << segmentLabels.join(QString()) + post.join(QLatin1Char(',')) + QStringLiteral("[%1]").arg(out);
        maps << "-map" << QStringLiteral("[%1]").arg(out);
        if (video) {
            // Video that could not be copied under passthrough uses CRF 18 instead of the preset's
            // value. The passthrough frame mode keeps frame times, so none are dropped or doubled
            // to reach a constant rate.
            codecs << QStringLiteral("-c:%1").arg(os) << "libx264" << QStringLiteral("-preset:%1").arg(os) << p.x264Preset
                   << QStringLiteral("-crf:%1").arg(os) << QString::number(p.passthrough ? 18 : p.crf)
                   << QStringLiteral("-profile:%1").arg(os) << p.profile << QStringLiteral("-fps_mode:%1").arg(os) << "passthrough";
            // The rate buffer holds two seconds at the peak rate: a cap of 4000 gives 4000k and
            // 8000k.
            if (p.maxRateKbps > 0)
                codecs << QStringLiteral("-maxrate:%1").arg(os) << QStringLiteral("%1k").arg(p.maxRateKbps)
                       << QStringLiteral("-bufsize:%1").arg(os) << QStringLiteral("%1k").arg(2 * p.maxRateKbps);
        } else {
            codecs << QStringLiteral("-c:%1").arg(os) << "aac" << QStringLiteral("-b:%1").arg(os)
                   << QStringLiteral("%1k").arg(p.audioBitrateKbps);
        }
    }
    for (const Input &in : inputs)
        args << in.options << "-i" << fileUrl(in.path);
    if (!filters.isEmpty())
        args << "-filter_complex" << filters.join(QLatin1Char(';'));
    // At least 1, since ffmpeg reads 0 as "choose the number itself".
    args << maps << codecs << "-threads" << QString::number(std::max(1, threads));
    // Stops ffmpeg from copying the source's tags and chapters on its own.
    args << "-map_metadata" << "-1" << "-map_chapters" << "-1";
    if (r.type == OutputFileType::CoreAudioFormat)
        for (const auto &kv : cafMetadata(metadata))
            args << "-metadata" << kv.first + QLatin1Char('=') + kv.second;
    args << "-f" << QString::fromLatin1(muxerFor(r.type)) << fileUrl(outputPath);
    return args;
}

} // namespace tagmoor::media
