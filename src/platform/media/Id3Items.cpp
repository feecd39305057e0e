/*
 * Converts TagLib's ID3 tags into metadata items. id3v2Items goes through the frames in tag order,
 * brings each name to its four-letter form and picks a conversion by the frame's class. id3v1Items
 * has no frames to go by, so it passes its fixed fields to itemsForTag under generic names, as
 * id3v2Items also does for recording dates.
 */
#include "platform/media/Id3Items.h"

#include "platform/media/TagNameMapping.h"
#include "platform/media/TextDecoding.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

namespace tagmoor::media {

QString qstr(const TagLib::String &s)
{
    return QString::fromStdWString(s.toWString());
}

// Leaves out empty values, unlike joined() below: "a", "", "b" gives "a, b" here but "a//b" there.
QString joinedValues(const TagLib::StringList &values)
{
    QStringList parts;
    for (const TagLib::String &v : values)
        if (!v.isEmpty())
            parts.append(qstr(v));
    return parts.join(QStringLiteral(", "));
}

namespace {

MetadataItem make(const QString &frame, QVariant value, const QString &dataType)
{
    MetadataItem it;
    it.keySpace = kKeySpaceID3;
    it.key = frame;
    it.value = std::move(value);
    it.dataType = dataType;
    return it;
}

QByteArray bytes(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), int(v.size()));
}

QString joined(const TagLib::StringList &list)
{
    QStringList parts;
    for (const TagLib::String &s : list)
        parts.append(qstr(s));
    return parts.join(QLatin1Char('/'));
}

// Looks for the type anywhere in the text, so "image/jpg" and a bare "PNG" both match. An empty or
// unfamiliar MIME type is passed on as raw data.
QString pictureType(const QString &mime)
{
    const QString m = mime.toLower();
    if (m.contains(QLatin1String("png")))
        return kDataTypePNG;
    if (m.contains(QLatin1String("bmp")))
        return kDataTypeBMP;
    if (m.contains(QLatin1String("jpeg")) || m.contains(QLatin1String("jpg")))
        return kDataTypeJPEG;
    return kDataTypeRawData;
}

// "18" or "(18)" → "Rock"; other genre texts stay as they are.
QString genreText(const QString &value)
{
    // The whole text must be one number of up to three digits, so "(18)Rock" does not match and
    // stays as it is.
    static const QRegularExpression numeric(QStringLiteral("^\\(?(\\d{1,3})\\)?$"));
    const QRegularExpressionMatch m = numeric.match(value.trimmed());
    if (!m.hasMatch())
        return value;
    const TagLib::String name = TagLib::ID3v1::genre(m.captured(1).toInt());
    // A number without a genre name is returned unchanged instead of being lost.
    return name.isEmpty() ? value : qstr(name);
}

// An unknown text frame ("TRDA" in v2.3, which TagLib does not know): encoding byte + text.
QString decodeRawText(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const QByteArray body = data.mid(1);
    switch (data[0]) {
    // Without a byte order mark the body gets FF FE in front, which marks it as little-endian.
    case 1: return text::utf16(body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF") ? body : "\xFF\xFE" + body);
    case 2: return text::utf16(body);
    case 3: return text::chopNul(QString::fromUtf8(body));
    default: return text::chopNul(QString::fromLatin1(body));
    }
}
} // namespace

// ID3v2.2 frames TagLib leaves under their three-letter names.
static QString v23NameOf(const QString &id)
{
    static const QHash<QString, QString> names = {
        {"TDA", "TDAT"}, {"TIM", "TIME"}, {"TRD", "TRDA"}, {"TOR", "TORY"}, {"TSI", "TSIZ"}, {"TYE", "TYER"},
        {"RVA", "RVAD"}, {"EQU", "EQUA"}, {"IPL", "IPLS"}, {"CNT", "PCNT"}, {"POP", "POPM"}, {"BUF", "RBUF"},
        {"CRA", "AENC"}, {"ETC", "ETCO"}, {"GEO", "GEOB"}, {"LNK", "LINK"}, {"MCI", "MCDI"}, {"MLL", "MLLT"},
        {"REV", "RVRB"}, {"SLT", "SYLT"}, {"STC", "SYTC"}, {"UFI", "UFID"}, {"TXX", "TXXX"}, {"WXX", "WXXX"},
        {"PIC", "APIC"}, {"COM", "COMM"}, {"ULT", "USLT"}, {"TCP", "TCMP"}, {"TST", "TSOT"}, {"TSA", "TSOA"},
        {"TSP", "TSOP"}, {"TS2", "TSO2"}, {"TSC", "TSOC"},
    };
    // A three-letter name missing from the table is kept, so no frame is dropped for its name.
    return id.size() == 3 ? names.value(id, id) : id;
}

MetadataItemList id3v2Items(const TagLib::ID3v2::Tag &tag)
{
    MetadataItemList out;
    // A tag without a header is treated as version 4, which turns off the conversions for older
    // versions below.
    const int version = tag.header() ? int(tag.header()->majorVersion()) : 4;
    for (TagLib::ID3v2::Frame *frame : tag.frameList()) {
        // Every comparison below relies on this four-letter form, so "TYE" is already "TYER" when
        // the date test sees it.
        const QString id = v23NameOf(QString::fromLatin1(bytes(frame->frameID())));
        if (auto *pic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)) {
            const QString mime = qstr(pic->mimeType());
            QVariantMap dict{{QStringLiteral("data"), bytes(pic->picture())},
                             {QStringLiteral("MIME"), mime},
                             {QStringLiteral("picturetype"), int(pic->type())},
                             {QStringLiteral("description"), qstr(pic->description())}};
            MetadataItem it = make(QStringLiteral("APIC"), dict, pictureType(mime));
            it.description = qstr(pic->description());
            out.append(it);
        } else if (auto *comm = dynamic_cast<TagLib::ID3v2::CommentsFrame *>(frame)) {
            // iTunes keeps private values in described comments (iTunNORM...): not the user's comment.
            const bool internal = qstr(comm->description()).startsWith(QLatin1String("iTun"));
            // A comment described as "iTunNORM" is filed as TXXX, so looking up COMM finds only
            // the comments meant for people.
            MetadataItem it = make(internal ? QStringLiteral("TXXX") : QStringLiteral("COMM"), qstr(comm->text()),
                                   kDataTypeUTF8);
            it.description = qstr(comm->description());
            it.extendedLanguageTag = QString::fromLatin1(bytes(comm->language())).trimmed();
            out.append(it);
        } else if (auto *lyr = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame *>(frame)) {
            MetadataItem it = make(QStringLiteral("USLT"), qstr(lyr->text()), kDataTypeUTF8);
            it.description = qstr(lyr->description());
            it.extendedLanguageTag = QString::fromLatin1(bytes(lyr->language())).trimmed();
            out.append(it);
        } else if (auto *txxx = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame *>(frame)) {
            // This branch has to come before the one for TextIdentificationFrame, the base class
            // of this type, which would otherwise take these frames and put the description into
            // the value. TagLib keeps the description as the first field, so it is removed from
            // the copied list.
            TagLib::StringList values = txxx->fieldList();
            if (!values.isEmpty())
                values.erase(values.begin());  // the description
            MetadataItem it = make(QStringLiteral("TXXX"), joined(values), kDataTypeUTF8);
            it.description = qstr(txxx->description());
            out.append(it);
        } else if (auto *textFrame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(frame)) {
            // Several values become one text: "Rock" and "Pop" give "Rock/Pop".
            const QString value = joined(textFrame->fieldList());
            if (id == QLatin1String("TDRC") || (version < 4 && id == QLatin1String("TYER"))) {
                // TagLib presents v2.3 TYER/TDAT/TIME as TDRC; readers know TYER and TRDA.
                for (MetadataItem &d : itemsForTag(QStringLiteral("DATE"), value, TagTarget::Audio))
                    out.append(d);
            } else if (id == QLatin1String("TCON")) {
                // Works on the joined text, so a number is turned into a name only when it is the
                // sole genre.
                out.append(make(id, genreText(value), kDataTypeUTF8));
            } else if (id == QLatin1String("TDOR") && version < 4) {
                // TORY holds just a year, so "1975-03-01" is cut to "1975".
                out.append(make(QStringLiteral("TORY"), value.left(4), kDataTypeUTF8));
            } else {
                out.append(make(id, value, kDataTypeUTF8));
            }
        } else if (auto *url = dynamic_cast<TagLib::ID3v2::UrlLinkFrame *>(frame)) {
            // WXXX frames arrive here too, since TagLib derives its user URL frame from
            // UrlLinkFrame; the id tells them apart.
            out.append(make(id, qstr(url->url()), kDataTypeUTF8));
        } else if (auto *pop = dynamic_cast<TagLib::ID3v2::PopularimeterFrame *>(frame)) {
            // The rating is stored as the frame has it, without scaling to stars, and the email
            // says whose rating it is.
            MetadataItem it = make(id, qint64(pop->rating()), kDataTypeSInt);
            it.description = qstr(pop->email());
            out.append(it);
        } else if (auto *unknown = dynamic_cast<TagLib::ID3v2::UnknownFrame *>(frame)) {
            // Frame names starting with T are text by the ID3v2 convention, so these are decoded;
            // other unknown frames keep their bytes.
            const QByteArray data = bytes(unknown->data());
            if (id.startsWith(QLatin1Char('T')))
                out.append(make(id, decodeRawText(data), kDataTypeUTF8));
            else
                out.append(make(id, data, kDataTypeRawData));
        } else {
            // Frames kept as their raw field bytes (PRIV, GEOB, UFID, CHAP...).
            const TagLib::ByteVector rendered = frame->render();
            // render() puts a frame header before the fields, ten bytes in version 4, and only
            // what follows is kept. A result no longer than the header gives an empty value.
            const int header = int(TagLib::ID3v2::Frame::headerSize(4));
            out.append(make(id, rendered.size() > uint(header) ? bytes(rendered.mid(header)) : QByteArray(),
                            kDataTypeRawData));
        }
    }
    return out;
}

MetadataItemList id3v1Items(const TagLib::ID3v1::Tag &tag)
{
    MetadataItemList out;
    // Empty fields produce no item, so the calls below need no test of their own for text.
    auto add = [&](const QString &name, const QString &value) {
        if (!value.isEmpty())
            out.append(itemsForTag(name, value, TagTarget::Audio));
    };
    add(QStringLiteral("TITLE"), qstr(tag.title()));
    add(QStringLiteral("ARTIST"), qstr(tag.artist()));
    add(QStringLiteral("ALBUM"), qstr(tag.album()));
    // TagLib gives 0 for a missing year. The text "0" is not empty and would pass the check in
    // add, so the number is tested first; the same goes for the track.
    if (tag.year())
        add(QStringLiteral("DATE"), QString::number(tag.year()));
    add(QStringLiteral("COMMENT"), qstr(tag.comment()));
    if (tag.track())
        add(QStringLiteral("TRACKNUMBER"), QString::number(tag.track()));
    // TagLib has already turned the genre number into its name, so genreText is not needed here.
    add(QStringLiteral("GENRE"), qstr(tag.genre()));
    return out;
}

} // namespace tagmoor::media
