#pragma once
// The text chunks of AIFF files (NAME, AUTH, "(c) ", ANNO, COMT) that TagLib
// neither reads nor writes. Readers show them beside the ID3 chunk, so a
// field written to ID3 or a removal must not leave the old text in them.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tagmoor::writers {

// Every text chunk type.
QList<QByteArray> allAiffTextChunks();
// The chunks that hold the same field as an edited title, artist, copyright or comment.
QList<QByteArray> aiffTextChunksOf(const QList<QByteArray> &id3Frames);

// Rewrites the AIFF or AIFF-C file at path without chunks of the given types
// (through a temporary file beside it). Other files, files without such
// chunks and files with a damaged chunk list (logged) are left untouched;
// false (error set) when reading or writing fails, the file then being as it was.
bool dropAiffTextChunks(const QString &path, const QList<QByteArray> &types, QString *error);

} // namespace tagmoor::writers
