#pragma once
// The movie box held in memory as a tree of the boxes an edit touches
// (trak, mdia, minf, stbl, edts, mvex...); every other box stays raw bytes.
// Serialising it maps chunk offsets and can switch stco to co64.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTransform>
#include <functional>
#include <optional>

namespace tagmoor::media {

struct MovieNode {
    QByteArray type;
    QByteArray payload;          // leaves
    QList<MovieNode> children;   // containers
    bool container = false;
};

class MovieBox
{
public:
    // Parses the payload of a moov box; nullopt with error on a malformed child.
    static std::optional<MovieBox> parse(const QByteArray &moovPayload, QString *error);

    // The movie-level metadata (udta and meta children of moov), whole boxes in their order.
    QList<QByteArray> metadataBoxes() const;
    // Drops the movie-level metadata (udta and meta children of moov).
    void removeMetadata();
    // Appends complete boxes (new udta, new meta) as children of moov.
    void appendRawChild(const QByteArray &box);
    // Sets the display matrix of the first video track.
    void setVideoTransform(const QTransform &transform);

    // Largest chunk offset, to decide on co64.
    quint64 maxChunkOffset() const;
    // The whole moov box. mapOffset maps an old file offset to the new one (nullopt: unmappable);
    // useCo64 writes every stco as co64. False with error when an offset cannot be mapped.
    std::optional<QByteArray> serialize(const std::function<std::optional<quint64>(quint64)> &mapOffset,
                                        bool useCo64, QString *error) const;
    // Size of serialize()'s result.
    quint64 serializedSize(bool useCo64) const;

private:
    MovieNode m_root;
};

} // namespace tagmoor::media
