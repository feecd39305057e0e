#pragma once
// The XMP sidecar import: sidecars found in folders, each matched to the video
// it belongs to, read, and written into that video by a sidecar writer, with
// one line of outcome per sidecar and a summary.
//
// A sidecar "clip.xmp" or "clip.mov.xmp" belongs to the clip.mov beside it
// (extensions tried in the order mov, MOV, mp4, MP4, Mov, Mp4); only ".xmp"
// and ".XMP" files count. Folders are scanned depth first in name order, each
// real folder once (a symlink loop is entered once).

#include "batch/XmpSidecar.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>

namespace tagmoor::batch {

struct XmpImportEntry {
    enum class Outcome { Planned, Written, Skipped, Failed };
    QString sidecar;
    QString video; // empty when no video matched
    SidecarValues values;
    Outcome outcome = Outcome::Planned;
    QString reason; // why it was skipped or failed
    QStringList notes; // written: what of the video's metadata the new file could not carry
};

// The video a sidecar belongs to; empty when none lies beside it.
QString videoForSidecar(const QString &sidecarPath);

// The sidecars of paths (folders scanned, sidecar files taken as they are),
// matched and read. An entry that cannot be imported is already Skipped.
QList<XmpImportEntry> planXmpImport(const QStringList &paths);

// Writes values into video in its place; an empty text when done (notes then
// says what of the video's metadata the new file could not carry), else why
// not (the video is then left as it was).
class SidecarVideoWriter
{
public:
    virtual ~SidecarVideoWriter() = default;
    virtual QString replaceWithValues(const QString &video, const SidecarValues &values, QStringList *notes) = 0;
};

struct XmpImportSummary {
    int written = 0, skipped = 0, failed = 0;
    QString text() const; // "2 written, 1 skipped, 0 failed"
};

// Writes every Planned entry; each entry is reported once it is settled.
XmpImportSummary runXmpImport(QList<XmpImportEntry> &entries, SidecarVideoWriter &writer,
                              const std::function<void(const XmpImportEntry &)> &report = {});
XmpImportSummary summarize(const QList<XmpImportEntry> &entries);

// "SIDECAR -> VIDEO: title=…, lat=…, lon=…, date=… (written|skipped: reason)".
QString describeEntry(const XmpImportEntry &entry);
QJsonObject entryToJson(const XmpImportEntry &entry);
// The signed decimal text the writers take ("-27.340438").
QString coordinateText(double value);
// The date as it is written ("2019-05-04T12:30:45+08:00", "2019-05-04").
QString sidecarDateText(const SidecarDate &date);

} // namespace tagmoor::batch
