#pragma once
// Clips shared by the export tests, made once per test program in a temporary folder.

#include "platform/export/ExportSession.h"

#include <QString>

namespace exporttest {

struct Clips {
    QString video;      // 1 s H.264 + AAC MP4, moov at the end, title "Old"
    QString audioM4a;   // 1 s AAC M4A
    QString wav;        // 1 s PCM WAV
    QString six;        // 6 s H.264, no sound
    QString fourSound;  // 4 s H.264 + AAC
    QString mkv;        // 1 s H.264 + AAC Matroska
    QString folder;     // where tests put their outputs (one subfolder each)
};
// The shared clips; fails the test when ffmpeg could not make them.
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
