#include "platform/export/XmpPacket.h"

#include "platform/image/ExivSupport.h"

#include <QStringList>

namespace tagmoor::media {

namespace {

struct XmpText {
    const char *key;     // Exiv2 key of the property
    QStringList sources; // items of the list that hold the same text, first found wins
    bool langAlt;
};

const XmpText kTexts[] = {
    {"Xmp.dc.title",
     {"comn/title", "mdta/com.apple.quicktime.title", "itsk/%A9nam", "udta/%A9nam"},
     true},
    {"Xmp.dc.creator",
     {"comn/artist", "comn/creator", "mdta/com.apple.quicktime.artist", "itsk/%A9ART", "udta/%A9ART"},
     false},
    {"Xmp.dc.description",
     {"comn/description", "mdta/com.apple.quicktime.description", "itsk/desc", "udta/%A9des"},
     true},
    {"Xmp.dc.rights", {"comn/copyrights", "mdta/com.apple.quicktime.copyright", "itsk/cprt", "udta/%A9cpy"}, true},
};

// The list's text for the property: the first non-empty one, else empty when
// the list clears it; nullopt when the list does not name it.
std::optional<QString> listValue(const MetadataItemList &items, const QStringList &sources)
{
    std::optional<QString> cleared;
    for (const QString &id : sources)
        for (const MetadataItem &item : items)
            if (item.identifier() == id) {
                if (!item.stringValue().isEmpty())
                    return item.stringValue();
                cleared = QString();
            }
    return cleared;
}

// The property's text: the default language of a language alternative, the first entry of an array.
QString propertyText(const Exiv2::Xmpdatum &datum)
{
    if (datum.typeId() == Exiv2::langAlt) {
        const auto &alt = static_cast<const Exiv2::LangAltValue &>(datum.value());
        const auto it = alt.value_.find("x-default");
        return QString::fromStdString(it != alt.value_.end() ? it->second
                                                             : (alt.value_.empty() ? std::string() : alt.value_.begin()->second));
    }
    return QString::fromStdString(datum.toString(0));
}

} // namespace

std::optional<QByteArray> updatedXmpPacket(const QByteArray &packet, const MetadataItemList &items)
{
    image::ensureExiv2();
    try {
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, packet.toStdString()) != 0)
            return std::nullopt;
        bool changed = false;
        for (const XmpText &t : kTexts) {
            const auto it = xmp.findKey(Exiv2::XmpKey(t.key));
            if (it == xmp.end())
                continue; // a property the packet did not hold is not added
            const std::optional<QString> wanted = listValue(items, t.sources);
            if (!wanted || propertyText(*it) == *wanted)
                continue;
            xmp.erase(it);
            if (!wanted->isEmpty()) {
                const std::string text = wanted->toStdString();
                if (t.langAlt) {
                    xmp[t.key] = "lang=x-default " + text;
                } else {
                    Exiv2::XmpArrayValue value(Exiv2::xmpSeq);
                    value.read(text);
                    xmp.add(Exiv2::XmpKey(t.key), &value);
                }
            }
            changed = true;
        }
        if (!changed)
            return packet;
        std::string out;
        if (Exiv2::XmpParser::encode(out, xmp, Exiv2::XmpParser::useCompactFormat) != 0)
            return std::nullopt;
        return QByteArray::fromStdString(out);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace tagmoor::media
