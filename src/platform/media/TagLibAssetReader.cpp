/*
 * Reads an audio file through TagLib and turns its tags, pictures and audio properties into the
 * common item form. readAudioTags opens a stream, finds the concrete file class and hands its tags
 * to the helper for that kind of tag; the helpers append to one list, so call order is item order.
 * Each stream must outlive the TagLib file reading from it. describeAudio comes last because it
 * needs the family chosen before it. A standard exception is logged, and whatever was gathered
 * until then is returned.
 */
#include "platform/media/TagLibAssetReader.h"

#include "platform/Log.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/media/AudioInfoReader.h"
#include "platform/media/ByteSourceStream.h"
#include "platform/media/Id3Items.h"
#include "platform/media/RawTextTags.h"
#include "platform/media/TagNameMapping.h"

#include <QFile>
#include <QUrl>
#include <QVariantMap>
#include <optional>
#include <taglib/tfilestream.h>
#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

namespace tagmoor::media {

namespace {
QByteArray bytes(const TagLib::ByteVector &v)
{
    // The length is passed along, so zero bytes inside a picture survive, and the copy does not
    // depend on the TagLib vector's lifetime.
    return QByteArray(v.data(), int(v.size()));
}

MetadataItem pictureItem(const QByteArray &data, const QString &mime, int type, const QString &description)
{
    MetadataItem it;
    it.keySpace = kKeySpaceID3;
    it.key = QStringLiteral("APIC");
    it.value = QVariantMap{{QStringLiteral("data"), data},
                           {QStringLiteral("MIME"), mime},
                           {QStringLiteral("picturetype"), type},
                           {QStringLiteral("description"), description}};
    // Any MIME text without "png", an empty one included, is labelled JPEG.
    it.dataType = mime.contains(QLatin1String("png")) ? kDataTypePNG : kDataTypeJPEG;
    it.description = description;
    return it;
}

// Values that join to an empty text give no item, and one tag may append several items, as
// itemsForTag returns a list.
void addProperties(const TagLib::PropertyMap &map, MetadataItemList &out)
{
    // One item per tag: several values (two ARTIST fields) join into one text.
    for (const auto &[key, values] : map)
        if (const QString value = joinedValues(values); !value.isEmpty())
            out.append(itemsForTag(qstr(key), value, TagTarget::Audio));
}

// Goes through UTF-8 with the encoding named, since TagLib takes a plain char string as Latin-1 by
// default and would garble other letters.
TagLib::String tstr(const QString &s) { return TagLib::String(s.toUtf8().constData(), TagLib::String::UTF8); }

// TagLib drops values that are not UTF-8: the fields holding one are read
// from the file's bytes, their invalid bytes as replacement characters.
void addXiph(TagLib::Ogg::XiphComment *xiph, MetadataItemList &out, const RawTextTags &raw)
{
    if (!xiph)
        return;
    // A copy of the properties, patched before conversion so that each field is turned into items
    // once.
    TagLib::PropertyMap map = xiph->properties();
    for (const QByteArray &name : raw.namesWithInvalidValues()) {
        TagLib::StringList values;
        for (const QString &value : raw.shownValueList(name))
            values.append(tstr(value));
        // Puts the raw list in place of whatever values TagLib kept under this name, rather than
        // adding to them.
        map.replace(TagLib::String(name.constData(), TagLib::String::Latin1), values);
    }
    addProperties(map, out);
    for (TagLib::FLAC::Picture *p : xiph->pictureList())
        out.append(pictureItem(bytes(p->data()), qstr(p->mimeType()), int(p->type()), qstr(p->description())));
}

void addApe(TagLib::APE::Tag *ape, MetadataItemList &out)
{
    if (!ape)
        return;
    addProperties(ape->properties(), out);
    for (const auto &[key, item] : ape->itemListMap()) {
        // Covers are binary items. TagLib keeps APE keys in upper case, which is why the
        // upper-case prefix is enough.
        if (item.type() != TagLib::APE::Item::Binary || !qstr(key).startsWith(QLatin1String("COVER ART")))
            continue;
        // "<file name>\0<picture bytes>"
        const QByteArray v = bytes(item.binaryData());
        const qsizetype nul = v.indexOf('\0');
        // For "a.jpg", a zero and the picture, the zero is at index 5 and the data starts at 6.
        // Without a zero the whole value is taken as the picture.
        const QByteArray data = nul >= 0 ? v.mid(nul + 1) : v;
        // The value carries no MIME type, so the PNG signature decides and everything else counts
        // as JPEG. A key with FRONT gets type 3, the front cover; other covers get 0.
        out.append(pictureItem(data, data.startsWith("\x89PNG") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                               qstr(key).contains(QLatin1String("FRONT"), Qt::CaseInsensitive) ? 3 : 0, QString()));
    }
}

void addAsf(TagLib::ASF::Tag *asf, MetadataItemList &out)
{
    if (!asf)
        return;
    addProperties(asf->properties(), out);
    const TagLib::ASF::AttributeListMap &map = asf->attributeListMap();
    // The subscript expects the key to be present, so contains() has to come first.
    if (map.contains("WM/Picture"))
        for (const TagLib::ASF::Attribute &a : map["WM/Picture"]) {
            const TagLib::ASF::Picture p = a.toPicture();
            // An attribute that does not parse as a picture comes back invalid and is skipped.
            if (p.isValid())
                out.append(pictureItem(bytes(p.picture()), qstr(p.mimeType()), int(p.type()), qstr(p.description())));
        }
}

QString subTypeOfFamily(const QString &family, TagLib::File *file)
{
    if (family == QLatin1String("id3"))
        return QStringLiteral(".mp3");
    if (family == QLatin1String("aiff") || family == QLatin1String("wav"))
        return QStringLiteral("lpcm");
    if (family == QLatin1String("flac"))
        return QStringLiteral("flac");
    if (dynamic_cast<TagLib::Ogg::Opus::File *>(file))
        return QStringLiteral("opus");
    if (dynamic_cast<TagLib::Ogg::Vorbis::File *>(file))
        return QStringLiteral("vorb");
    if (family == QLatin1String("ape"))
        return QStringLiteral("APE ");
    if (family == QLatin1String("wavpack"))
        return QStringLiteral("wvpk");
    if (family == QLatin1String("tta"))
        return QStringLiteral("TTA1");
    if (family == QLatin1String("asf"))
        return QStringLiteral("WMA2");
    return QStringLiteral("????");
}

void describeAudio(TagLib::File *file, TagReadResult &r)
{
    const TagLib::AudioProperties *p = file->audioProperties();
    // Without properties or a sample rate the result keeps no audio track at all, instead of one
    // with empty fields.
    if (!p || p->sampleRate() <= 0)
        return;
    MediaTrack t;
    t.trackID = 1;
    t.mediaType = MediaType::Audio;
    FormatDescription fd;
    fd.mediaSubType = subTypeOfFamily(r.family, file);
    fd.sampleRate = p->sampleRate();
    fd.channelsPerFrame = p->channels();
    fd.framesPerPacket = fd.mediaSubType == QLatin1String(".mp3") ? 1152 : (fd.mediaSubType == QLatin1String("lpcm") ? 1 : 0);
    t.formatDescriptions.append(fd);
    // TagLib gives kilobits per second and the track wants bits: 320 becomes 320000.
    t.estimatedDataRate = float(p->bitrate()) * 1000.0f;
    // Milliseconds over a scale of 1000: 215400 stands for 215.4 seconds. With no positive length,
    // r.duration stays invalid.
    if (p->lengthInMilliseconds() > 0) {
        t.timeRange.duration = MediaTime{p->lengthInMilliseconds(), 1000};
        r.duration = t.timeRange.duration;
    }
    r.audioTrack = t;
}

// The items of an ID3v2 tag of the file at path (at its start or in a chunk),
// the UTF-8 texts TagLib dropped read from the file's bytes.
MetadataItemList mendedId3v2Items(const TagLib::ID3v2::Tag &tag, const QString &path)
{
    // The items are built first and then corrected in place from the file at path.
    MetadataItemList items = id3v2Items(tag);
    mendId3Texts(items, path);
    return items;
}

// Best tag of a file with several: ID3v2, then APE, then ID3v1.
void addId3Family(TagLib::ID3v2::Tag *v2, TagLib::APE::Tag *ape, TagLib::ID3v1::Tag *v1, MetadataItemList &out,
                  const QString &path = {})
{
    // Exactly one tag is used and tags are never merged. A tag that exists but is empty falls
    // through, so an empty ID3v2 tag lets a filled APE tag answer. An empty path means the ID3v2
    // items are taken without mending.
    if (v2 && !v2->isEmpty())
        out.append(path.isEmpty() ? id3v2Items(*v2) : mendedId3v2Items(*v2, path));
    else if (ape && !ape->isEmpty())
        addApe(ape, out);
    else if (v1 && !v1->isEmpty())
        out.append(id3v1Items(*v1));
}
} // namespace

MetadataItem audioInfoItem(const QString &key, const QString &value)
{
    MetadataItem it;
    it.keySpace = kKeySpaceAudioFile;
    // Percent-encoding leaves plain ASCII, so reading it back as Latin-1 loses nothing.
    it.key = QStringLiteral("info-") + QString::fromLatin1(QUrl::toPercentEncoding(key));
    it.value = value;
    it.dataType = kDataTypeUTF8;
    return it;
}

// recognised stays false when neither attempt yields a valid file. After an exception it may be
// true with only part of the items, so it says that the format is known, not that reading was
// complete.
TagReadResult readAudioTags(const QString &path, const ByteSource *source)
{
    TagReadResult r;
    const QByteArray native = encodePath(path);
    try {
        // Sources are only read: opened read-only, so no bug here can change them.
        auto openStream = [&]() -> std::unique_ptr<TagLib::IOStream> {
            if (source)
                return std::make_unique<ByteSourceStream>(*source, native);
            return std::make_unique<TagLib::FileStream>(native.constData(), true);
        };
        // Declared before ref and so destroyed after it: FileRef does not own a stream passed in,
        // yet its file reads from it.
        const std::unique_ptr<TagLib::IOStream> stream = openStream();
        TagLib::FileRef ref(stream.get(), true, TagLib::AudioProperties::Fast);
        // Declared outside the block below, and before mpeg, so that both live as long as file
        // points at the MPEG file and the stream goes last.
        std::unique_ptr<TagLib::IOStream> mpegStream;
        TagLib::File *file = ref.file();
        // A bare ID3 tag (".id3") or an MP3 with an unusual extension.
        std::unique_ptr<TagLib::MPEG::File> mpeg;
        if (!file || !file->isValid()) {
            QFile probe;
            // Only a file that starts with "ID3" is tried again as MPEG; one shorter than three
            // bytes cannot match and returns unrecognised.
            if (!openFile(probe, path, QIODevice::ReadOnly) || !probe.read(3).startsWith("ID3"))
                return r;
            // A second stream, since the first is still in use by ref.
            mpegStream = openStream();
            mpeg = std::make_unique<TagLib::MPEG::File>(mpegStream.get(), TagLib::ID3v2::FrameFactory::instance(), true,
                                                        TagLib::AudioProperties::Fast);
            file = mpeg.get();
            if (!file->isValid())
                return r;
        }
        r.recognised = true;
        MetadataItemList &out = r.items;
        // None of the classes tested here derives from another, so the order of the tests does not
        // affect the outcome.
        if (auto *f = dynamic_cast<TagLib::MPEG::File *>(file)) {
            r.family = QStringLiteral("id3");
            addId3Family(f->ID3v2Tag(), f->APETag(), f->ID3v1Tag(), out, path);
        } else if (auto *f = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
            r.family = QStringLiteral("aiff");
            // Added before the ID3v2 items, so a reader that takes the first match meets the chunk
            // text first.
            for (const auto &[key, value] : readAudioInfo(path).entries)
                out.append(audioInfoItem(key, value));
            // tag() returns an object even when the file has no ID3v2 chunk, so its presence is
            // asked for separately.
            if (f->hasID3v2Tag())
                out.append(mendedId3v2Items(*f->tag(), path));
        } else if (auto *f = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
            r.family = QStringLiteral("wav");
            for (const auto &[key, value] : readAudioInfo(path).entries)
                out.append(audioInfoItem(key, value));
            if (f->hasID3v2Tag())
                out.append(mendedId3v2Items(*f->ID3v2Tag(), path));
        } else if (auto *f = dynamic_cast<TagLib::FLAC::File *>(file)) {
            r.family = QStringLiteral("flac");
            if (f->hasID3v2Tag())
                out.append(id3v2Items(*f->ID3v2Tag()));
            // FLAC can hold pictures in two places: inside the comment, which addXiph covers, and
            // in metadata blocks of their own, added by the loop after it.
            addXiph(f->xiphComment(), out, readRawTextTags(path));
            for (TagLib::FLAC::Picture *p : f->pictureList())
                out.append(pictureItem(bytes(p->data()), qstr(p->mimeType()), int(p->type()), qstr(p->description())));
        } else if (auto *f = dynamic_cast<TagLib::Ogg::Vorbis::File *>(file)) {
            r.family = QStringLiteral("ogg");
            addXiph(f->tag(), out, readRawTextTags(path));
        } else if (auto *f = dynamic_cast<TagLib::Ogg::Opus::File *>(file)) {
            r.family = QStringLiteral("ogg");
            addXiph(f->tag(), out, readRawTextTags(path));
        } else if (auto *f = dynamic_cast<TagLib::Ogg::FLAC::File *>(file)) {
            r.family = QStringLiteral("ogg");
            addXiph(f->tag(), out, readRawTextTags(path));
        } else if (auto *f = dynamic_cast<TagLib::Ogg::Speex::File *>(file)) {
            r.family = QStringLiteral("ogg");
            addXiph(f->tag(), out, readRawTextTags(path));
        } else if (auto *f = dynamic_cast<TagLib::ASF::File *>(file)) {
            r.family = QStringLiteral("asf");
            addAsf(f->tag(), out);
        } else if (auto *f = dynamic_cast<TagLib::APE::File *>(file)) {
            r.family = QStringLiteral("ape");
            // No ID3v2 tag is offered for this format, so the APE tag comes first and ID3v1 is the
            // fallback.
            addId3Family(nullptr, f->APETag(), f->ID3v1Tag(), out);
        } else if (auto *f = dynamic_cast<TagLib::WavPack::File *>(file)) {
            r.family = QStringLiteral("wavpack");
            addId3Family(nullptr, f->APETag(), f->ID3v1Tag(), out);
        } else if (auto *f = dynamic_cast<TagLib::MPC::File *>(file)) {
            r.family = QStringLiteral("mpc");
            addId3Family(nullptr, f->APETag(), f->ID3v1Tag(), out);
        } else if (auto *f = dynamic_cast<TagLib::TrueAudio::File *>(file)) {
            r.family = QStringLiteral("tta");
            // Here the APE place is empty: ID3v2, then ID3v1.
            addId3Family(f->ID3v2Tag(), nullptr, f->ID3v1Tag(), out);
        } else {
            r.family = QStringLiteral("other");
            // Any other format TagLib opens gives its text properties only, without pictures.
            addProperties(file->properties(), out);
        }
        // Must follow the chain above, as the sample format is derived from r.family.
        describeAudio(file, r);
    } catch (const std::exception &e) {
        qCWarning(lcAudio) << "TagLib failed on" << path << ":" << e.what();
    }
    return r;
}

} // namespace tagmoor::media
