#pragma once
// Clips shared by the export tests, each made on first use in a temporary folder.

#include "platform/export/ExportSession.h"

#include <QString>

namespace exporttest {

struct Clips {
    QString video() const;      // 1 s H.264 + AAC MP4, moov at the end, title "Old"
    QString audioM4a() const;   // 1 s AAC M4A
    QString wav() const;        // 1 s PCM WAV
    QString six() const;        // 6 s H.264 160x120, no sound
    QString fourSound() const;  // 4 s H.264 160x120 + AAC
    QString mkv() const;        // 1 s H.264 + AAC Matroska
    QString folder;             // where tests put their outputs (one subfolder each)
};
// The shared clips (a clip ffmpeg could not make fails the test that asks for it).
const Clips &clips();
// A fresh empty folder for one test's outputs.
QString freshFolder(const QString &name);

tagmoor::media::MetadataItem item(const QString &space, const QString &key, const QVariant &value,
                                  const QString &dataType = {}, const QString &language = {});
// Starts the export and waits for its end (60 s at most).
void runToEnd(tagmoor::media::ExportSession &session);
// Names of the files in folder, hidden ones included.
QStringList filesIn(const QString &folder);

} // namespace exporttest
