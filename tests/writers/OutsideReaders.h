#pragma once
// What outside readers see in a written file, for the write-contract tests:
// exiftool's tags, mutagen's texts, and the metadata boxes of an ISO file.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace writertest {

// exiftool's view of the metadata: "Group:Tag" -> value (a repeated tag as
// "Group:Tag#2"...), without the file system's own facts and derived tags; the
// ID3v2 version is no part of a tag's name.
QMap<QString, QString> metadataOf(const QString &path);
// The tags whose values differ (or that only one side has), sorted.
QStringList changedTags(const QMap<QString, QString> &before, const QMap<QString, QString> &after);
// mutagen's text for an easy key ("title", "artist", ...), empty when none.
QString mutagenText(const QString &path, const QString &key);

// The metadata boxes of an ISO base media file (everything in moov/udta and
// moov/meta, top-level meta and uuid boxes), each whole under its path of
// types ("moov/udta/meta/ilst/%A9nam/data"; QuickTime keys entries under their
// key names), in file order.
using BoxList = QList<QPair<QString, QByteArray>>;
BoxList metadataBoxesOf(const QString &path);
// Paths of the boxes only one side holds with those bytes: "-path" before, "+path" after.
QStringList changedBoxes(const BoxList &before, const BoxList &after);

} // namespace writertest
