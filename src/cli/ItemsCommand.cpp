#include "cli/ItemsCommand.h"

#include "cli/CliContext.h"
#include "cli/ExitCode.h"
#include "cli/JsonText.h"
#include "platform/media/MediaAsset.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

namespace tagmoor::cli {

using namespace tagmoor::media;

namespace {
// Limit in bytes on how much of a data value is shown, shared by the text and the JSON form.
constexpr int kHexPrefix = 16;

// Any valid type without a case of its own is called a number, so a bool or a list also ends up
// there; only an invalid value gives "none".
QString typeName(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return QStringLiteral("text");
    case QMetaType::QByteArray: return QStringLiteral("data");
    case QMetaType::QVariantMap: return QStringLiteral("dictionary");
    case QMetaType::QDateTime: return QStringLiteral("date");
    default: return v.isValid() ? QStringLiteral("number") : QStringLiteral("none");
    }
}

// Three bytes 01 02 ff give "3 bytes 01 02 ff"; 20 bytes give "20 bytes", the first 16 in hex and
// an ellipsis to mark the cut. Empty data gives just "0 bytes".
QString dataText(const QByteArray &data)
{
    QString s = QStringLiteral("%1 bytes").arg(data.size());
    if (!data.isEmpty()) {
        s += QLatin1Char(' ') + QString::fromLatin1(data.left(kHexPrefix).toHex(' '));
        if (data.size() > kHexPrefix)
            s += QStringLiteral(" …");
    }
    return s;
}

// Calls itself for the values of a dictionary, so nested ones come out nested, as in "{a=1,
// b={c=2}}". The entries follow the key order of QVariantMap, not the order in the file.
QString valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return dataText(v.toByteArray());
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            parts.append(it.key() + QLatin1Char('=') + valueText(it.value()));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    // Qt::ISODate has no milliseconds, so fractions of a second are dropped.
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// The JSON twin of valueText: a dictionary becomes an object by recursion, and numbers stay
// numbers instead of turning into strings.
QJsonValue valueJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray d = v.toByteArray();
        // The size is that of the whole value, which lets a reader notice a cut: 20 bytes give
        // size 20 but only 32 hex digits.
        return QJsonObject{{"size", d.size()}, {"hex", QString::fromLatin1(d.left(kHexPrefix).toHex())}};
    }
    case QMetaType::QVariantMap: {
        QJsonObject o;
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            o.insert(it.key(), valueJson(it.value()));
        return o;
    }
    case QMetaType::QString: return v.toString();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    // Floating types need their own cases ahead of the default, because a double also converts to
    // qint64 and would lose its fraction there.
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    // Integers and other types that convert to one become JSON numbers; what does not convert
    // falls back to its string form.
    default: return v.canConvert<qint64>() ? QJsonValue(v.toLongLong()) : QJsonValue(v.toString());
    }
}

QString mediaTypeName(MediaType t)
{
    switch (t) {
    case MediaType::Video: return QStringLiteral("video");
    case MediaType::Audio: return QStringLiteral("audio");
    default: return QStringLiteral("other");
    }
}

QJsonObject trackJson(const MediaTrack &t)
{
    // An invalid duration is written as null, so the key is present for every track.
    QJsonObject o{{"trackID", t.trackID},
                  {"mediaType", mediaTypeName(t.mediaType)},
                  {"naturalWidth", t.naturalSize.width()},
                  {"naturalHeight", t.naturalSize.height()},
                  {"nominalFrameRate", double(t.nominalFrameRate)},
                  {"estimatedDataRate", double(t.estimatedDataRate)},
                  {"durationSeconds", t.timeRange.duration.isValid() ? QJsonValue(t.timeRange.duration.seconds()) : QJsonValue()},
                  {"language", t.languageCode}};
    const QTransform &m = t.preferredTransform;
    // Written even for the identity, which gives 1, 0, 0, 1, 0, 0; the text form leaves that one
    // out.
    o.insert("preferredTransform", QJsonArray{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    QJsonArray formats;
    // Every format description is listed here, while trackText uses only the first. Colour keys
    // appear just for video and audio format keys just for audio, so a track of another type has
    // the sub-type alone.
    for (const FormatDescription &f : t.formatDescriptions) {
        QJsonObject fo{{"mediaSubType", f.mediaSubType}};
        if (t.mediaType == MediaType::Video) {
            fo.insert("colorPrimaries", f.colorPrimaries);
            fo.insert("transferFunction", f.transferFunction);
            fo.insert("yCbCrMatrix", f.yCbCrMatrix);
            fo.insert("bitsPerComponent", f.bitsPerComponent);
        } else if (t.mediaType == MediaType::Audio) {
            fo.insert("sampleRate", f.sampleRate);
            fo.insert("channelsPerFrame", f.channelsPerFrame);
            fo.insert("framesPerPacket", f.framesPerPacket);
            fo.insert("bitsPerChannel", f.bitsPerChannel);
        }
        formats.append(fo);
    }
    o.insert("formatDescriptions", formats);
    return o;
}

QString trackText(const MediaTrack &t)
{
    // value(0) yields a default FormatDescription when the track has none, where indexing an empty
    // list would be invalid.
    const FormatDescription f = t.formatDescriptions.value(0);
    QString s = QStringLiteral("#%1 %2 '%3'").arg(t.trackID).arg(mediaTypeName(t.mediaType), f.mediaSubType);
    if (t.mediaType == MediaType::Video) {
        s += QStringLiteral(" %1x%2 %3 fps").arg(t.naturalSize.width()).arg(t.naturalSize.height())
                 .arg(double(t.nominalFrameRate), 0, 'f', 2);
        const QTransform &m = t.preferredTransform;
        // Only a transform that changes something, such as a rotation, is worth printing.
        if (!m.isIdentity())
            s += QStringLiteral(" transform [%1 %2 %3 %4 %5 %6]").arg(m.m11()).arg(m.m12()).arg(m.m21()).arg(m.m22())
                     .arg(m.dx()).arg(m.dy());
        // One known value is enough to print the group; unknown ones stay empty between the
        // slashes, as in "a//c". The three strings go into a single arg call so that a "%2" inside
        // one of them is not taken for a placeholder.
        if (!f.colorPrimaries.isEmpty() || !f.transferFunction.isEmpty() || !f.yCbCrMatrix.isEmpty())
            s += QStringLiteral(" colour %1/%2/%3").arg(f.colorPrimaries, f.transferFunction, f.yCbCrMatrix);
    } else if (t.mediaType == MediaType::Audio) {
        s += QStringLiteral(" %1 Hz %2 ch %3 frames/packet").arg(f.sampleRate).arg(f.channelsPerFrame).arg(f.framesPerPacket);
    }
    // The rate is divided by 1000 for display: 128000 prints as "128.0 kbit/s". The JSON form
    // keeps the undivided number.
    s += QStringLiteral(" %1 kbit/s").arg(double(t.estimatedDataRate) / 1000.0, 0, 'f', 1);
    if (t.timeRange.duration.isValid())
        s += QStringLiteral(" %1 s").arg(t.timeRange.duration.seconds(), 0, 'f', 3);
    if (!t.languageCode.isEmpty())
        s += QStringLiteral(" lang %1").arg(t.languageCode);
    return s;
}

// Builds the object for one file from an asset that is already open. An unreadable asset still
// gets an object, with readable false, so the array keeps one entry per path.
QJsonObject assetJson(const std::shared_ptr<const MediaAsset> &asset)
{
    const QString path = asset->path();
    QJsonArray items;
    for (const MetadataItem &it : asset->metadata()) {
        QJsonObject o{{"identifier", it.identifier()}, {"keySpace", it.keySpace}, {"key", it.key},
                      {"type", typeName(it.value)}, {"dataType", it.dataType}, {"value", valueJson(it.value)}};
        // Language and description, like error and problems below, are left out when empty; a
        // consumer must treat these keys as optional.
        if (!it.extendedLanguageTag.isEmpty())
            o.insert("language", it.extendedLanguageTag);
        if (!it.description.isEmpty())
            o.insert("description", it.description);
        items.append(o);
    }
    QJsonArray tracks;
    for (const MediaTrack &t : asset->tracks())
        tracks.append(trackJson(t));
    QJsonObject o{{"path", path},
                  {"readable", asset->isReadable()},
                  {"container", asset->containerFamily()},
                  {"durationSeconds", asset->duration().isValid() ? QJsonValue(asset->duration().seconds()) : QJsonValue()},
                  {"items", items},
                  {"tracks", tracks}};
    if (!asset->error().isEmpty())
        o.insert("error", asset->error());
    if (!asset->problems().isEmpty())
        o.insert("problems", QJsonArray::fromStringList(asset->problems()));
    return o;
}
} // namespace

QJsonObject itemsJson(const QString &path)
{
    return assetJson(MediaAsset::open(path));
}

QString ItemsCommand::summary() const
{
    return QStringLiteral("list each file's raw metadata items and tracks");
}

QString ItemsCommand::help() const
{
    return QStringLiteral(
        "usage: tagmoor-cli items PATH...\n"
        "\n"
        "Prints the metadata items of each media file as the readers see them:\n"
        "identifier, key space, key, value type (text, number, date, data or\n"
        "dictionary) and value; data as its size and its first bytes in hex.\n"
        "Then the file's tracks: media sub-type, size, frame rate, transform,\n"
        "colour, audio format, data rate and duration.\n"
        "\n"
        "With --json one array with an object per file.\n"
        "Exit code 2 when a file could not be read.\n"
        "\n"
        "Example: tagmoor-cli items --json clip.mov\n");
}

int ItemsCommand::run(CliContext &context, const QStringList &arguments)
{
    QStringList paths;
    // Starts from the program's own --json option; the loop below also accepts --json after the
    // command name.
    bool json = context.options().json;
    for (const QString &arg : arguments) {
        if (arg == QLatin1String("--json"))
            json = true;
        else if (arg.startsWith(QLatin1String("--")))
            return context.usageError(*this, QStringLiteral("unexpected option \"%1\"").arg(arg));
        else
            paths.append(arg);
    }
    if (paths.isEmpty())
        return context.usageError(*this, QStringLiteral("no file given"));
    // Both streams write into strings, so nothing reaches the console until all files are done,
    // and the listing then comes before the error messages.
    QString out, err;
    QTextStream o(&out), e(&err);
    const int rc = runItemsCommand(paths, json, o, e);
    context.console().out(out);
    if (!err.isEmpty())
        context.console().err(err);
    return rc;
}

int runItemsCommand(const QStringList &paths, bool json, QTextStream &out, QTextStream &err)
{
    if (paths.isEmpty()) {
        err << "usage: tagmoor-cli items [--json] PATH...\n";
        return ExitUsage;
    }
    int rc = ExitDone;
    QJsonArray all;
    for (const QString &path : paths) {
        const std::shared_ptr<const MediaAsset> asset = MediaAsset::open(path);
        if (!asset->isReadable()) {
            err << path << ": " << asset->error() << "\n";
            rc = ExitAlert;
        }
        if (json) {
            all.append(assetJson(asset));
            continue;
        }
        out << path << " (" << asset->containerFamily() << ")\n";
        if (asset->duration().isValid())
            out << "  duration " << QString::number(asset->duration().seconds(), 'f', 3) << " s\n";
        for (const QString &p : asset->problems())
            out << "  problem: " << p << "\n";
        out << "  items (" << asset->metadata().size() << "):\n";
        for (const MetadataItem &it : asset->metadata()) {
            out << "    " << it.identifier() << "  [" << it.keySpace << " | " << it.key << "]  " << typeName(it.value);
            if (!it.extendedLanguageTag.isEmpty())
                out << " (" << it.extendedLanguageTag << ")";
            if (!it.description.isEmpty())
                out << " \"" << it.description << "\"";
            out << "  " << valueText(it.value) << "\n";
        }
        out << "  tracks (" << asset->tracks().size() << "):\n";
        for (const MediaTrack &t : asset->tracks())
            out << "    " << trackText(t) << "\n";
    }
    if (json)
        out << jsonText(all);
    out.flush();
    return rc;
}

} // namespace tagmoor::cli
