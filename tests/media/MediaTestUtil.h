#pragma once
// Helpers shared by the media tests.

#include "platform/media/MediaAsset.h"
#include "platform/media/MetadataItem.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace mediatest {

// The first item with that identifier, or null.
inline const tagmoor::media::MetadataItem *findItem(const tagmoor::media::MetadataItemList &items,
                                                    const QString &identifier)
{
    for (const tagmoor::media::MetadataItem &it : items)
        if (it.identifier() == identifier)
            return &it;
    return nullptr;
}

inline QStringList identifiers(const tagmoor::media::MetadataItemList &items)
{
    QStringList out;
    for (const tagmoor::media::MetadataItem &it : items)
        out.append(it.identifier());
    return out;
}

// exiftool's value as text (numbers too).
inline QString exifText(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isArray()) {  // a tag given more than once, as exiftool shows it without -a
        QStringList parts;
        for (const QJsonValue &part : v.toArray())
            parts.append(part.isDouble() ? QString::number(part.toDouble()) : part.toString());
        return parts.join(QStringLiteral(", "));
    }
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

// One corpus file's item against exiftool's tag for the same value.
struct CorpusRow {
    const char *file;
    const char *identifier;
    const char *exifKey;
    int prefix = -1;  // compare only this many leading characters of exiftool's text (years of dates)
};

inline void expectItemsMatchExiftool(const QList<CorpusRow> &rows)
{
    for (const CorpusRow &r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + r.identifier);
        const QString path = testsupport::corpus(r.file);
        const auto asset = tagmoor::media::MediaAsset::open(path);
        ASSERT_TRUE(asset->isReadable()) << asset->error().toStdString();
        const tagmoor::media::MetadataItem *it = findItem(asset->metadata(), r.identifier);
        ASSERT_NE(it, nullptr) << identifiers(asset->metadata()).join(' ').toStdString();
        QString expected = exifText(testsupport::exiftool(path), r.exifKey).trimmed();
        if (r.prefix >= 0)
            expected = expected.left(r.prefix);
        EXPECT_EQ(it->stringValue().trimmed(), expected);
    }
}

} // namespace mediatest
