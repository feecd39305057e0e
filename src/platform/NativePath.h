#pragma once
// File names on Linux are bytes; a QString holds UTF-16. A name's bytes that
// are not UTF-8 are carried in a QString path as lone surrogates U+DC80 + byte
// (a "surrogate escape"), so every name the system lists reaches the same file
// again. Every QString path handed to the OS goes through encodePath, every
// name read from the OS (arguments, folder listings, drops) through decodePath.
// Qt's own file classes encode with QFile::encodeName and cannot reach such
// names: see NativeFile.h for the few operations that need them.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QUrl;

namespace tagmoor {

// The name's bytes: UTF-8, each carried byte written back as itself.
QByteArray encodePath(const QString &path);
// The name as a QString path: UTF-8 decoded, each byte that is not part of a
// valid UTF-8 sequence carried as U+DC80 + byte.
QString decodePath(QByteArrayView native);
// The local path of a file URL with its percent-encoded bytes kept (a drop).
QString pathFromUrl(const QUrl &url);
// The file URL of a path (made absolute), its bytes percent-encoded as they are.
QUrl urlFromPath(const QString &path);

// path made absolute against the current folder and cleaned, carried bytes
// kept (QFileInfo::absoluteFilePath of a relative path loses them).
QString absolutePathOf(const QString &path);

// Whether path carries bytes that are not UTF-8.
bool hasCarriedBytes(const QString &path);
// The name for people and for new names: each carried byte as U+FFFD.
QString displayPath(const QString &path);

} // namespace tagmoor
