#pragma once
// Key tables: which metadata item identifiers fill which record field, walked
// over an asset's items in container order (the last item of a field wins).

#include "model/IKImageItem.h"
#include "platform/media/MetadataItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tagmoor::library {

enum class KeyField {
    Album, Artist, ID3Artwork, CoverArt, Title, Location, Make, Model, Software,
    Publisher, Copyright, Keywords, Description, Director, Performer, Producer,
    ReleasedYear, ShootDate, Comments, SubTitle, Band, Lyricist, Composer, TrackNumber, Genre, Disc, Lyrics,
};

struct KeyTableRow {
    KeyField field;
    QStringList identifiers;
};

class MetadataKeyTable
{
public:
    explicit MetadataKeyTable(QList<KeyTableRow> rows);

    // The single-file video import.
    static const MetadataKeyTable &video();
    // The folder scan's reduced video table.
    static const MetadataKeyTable &videoFolderScan();
    // readSomeMp3AudioFileWithFilePath.
    static const MetadataKeyTable &mp3Audio();
    // readSomeAiffAudioFileWithFilePath.
    static const MetadataKeyTable &aiffAudio();

    const QList<KeyTableRow> &rows() const { return m_rows; }
    // The field of the first row listing identifier (exact, case-sensitive), or nullptr.
    const KeyField *fieldFor(const QString &identifier) const;

    // Visits items in order; each matched row replaces its field(s) in record.
    void apply(const media::MetadataItemList &items, IKImageItem &record) const;

private:
    QList<KeyTableRow> m_rows;
    QHash<QString, KeyField> m_index;
};

// Fills one field from one item with the row's conversion.
void applyKeyField(KeyField field, const media::MetadataItem &item, IKImageItem &record);

} // namespace tagmoor::library
