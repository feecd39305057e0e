#pragma once
// The metadata property list ("metadata.plist"): one dictionary per exported
// file, keyed by its name without extension, holding the file's fields as
// texts ("Title", "Camera Date", ...) and, for videos, the artwork as TIFF
// data ("Artwork Data"). XML on write; XML or binary on read.

#include "model/IKImageItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace tagmoor::writers {

// One file's entry: fields in written order; values are QString or QByteArray.
struct MetadataEntry {
    QList<QPair<QString, QVariant>> fields;

    bool has(const QString &key) const;
    // The text under key; nullopt when the key is missing or holds no text.
    std::optional<QString> text(const QString &key) const;
    // The text under key, or the empty text.
    QString textOrEmpty(const QString &key) const { return text(key).value_or(QString()); }
};

// The root dictionary in order of first appearance; filled through set().
struct MetadataDocument {
    QList<QPair<QString, MetadataEntry>> entries;

    // Adds or replaces (keeping the first position) the entry named name.
    void set(const QString &name, const MetadataEntry &entry);
    const MetadataEntry *find(const QString &name) const;

private:
    QHash<QString, qsizetype> m_index; // name -> position in entries, kept by set()
};

// The file name without its (last) extension: "clip" for "clip.mov".
QString entryName(const QString &fileName);

// A record's entry: the video or audio key table by its path's extension;
// nullopt for other files and for records with no field to export.
std::optional<MetadataEntry> entryForRecord(const IKImageItem &record);

// Entries of the records in order (a later record with the same name wins).
MetadataDocument documentForRecords(const QList<IKImageItemPtr> &records);

// The document as XML property list bytes.
QByteArray toPlistXml(const MetadataDocument &document);
// Parses XML or binary property list bytes; nullopt unless the root is a
// dictionary. Entries that are not dictionaries and values that are neither
// text, number nor data are skipped.
std::optional<MetadataDocument> fromPlistBytes(const QByteArray &bytes);

// Writes atomically (temporary file, renamed into place); false on failure.
bool writeMetadataPlist(const QString &path, const MetadataDocument &document);
// Reads a file (at most 256 MiB); nullopt when unreadable or not a dictionary.
std::optional<MetadataDocument> readMetadataPlist(const QString &path);

} // namespace tagmoor::writers
