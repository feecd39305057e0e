/*
 * Turns a list of files and folders into one entry per sidecar, then has a writer put the values
 * of the usable ones into their videos. Planning comes first and changes no file: it finds the
 * sidecars, matches each to a video, reads it and settles which entries are skipped. The run then
 * walks the same list, writes what is still planned and records the result in the entry itself.
 * That list is the only state passed between the two steps, so an entry can be counted, or shown
 * as text or JSON, before or after the run.
 */
#include "batch/XmpImport.h"

#include "platform/NativeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

namespace tagmoor::batch {

namespace {

// The order is a priority: with both clip.mov and clip.mp4 beside clip.xmp, the .mov is taken. A
// spelling not listed, such as "mOv", is not tried.
const char *const kVideoExtensions[] = {"mov", "MOV", "mp4", "MP4", "Mov", "Mp4"};

// Only the part after the last dot is tested, so "clip.mov.xmp" counts and "clip.xmp.bak" does
// not.
bool isSidecarName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("xmp") || suffix == QLatin1String("XMP");
}

// Appends to sidecars and recurses into subfolders. seenFolders is shared by all start folders of
// one plan, so a folder named twice, or named along with its parent, gives its sidecars once.
void scanFolder(const QString &folder, QSet<QString> &seenFolders, QStringList &sidecars)
{
    // The canonical path is the same whichever link led here. A folder that resolves to nothing is
    // passed over without an entry.
    const QString real = canonicalPath(folder);
    if (real.isEmpty() || seenFolders.contains(real))
        return;
    // Marked before descending: a link further down that leads back here then returns at once
    // instead of recursing without end.
    seenFolders.insert(real);
    for (const FolderEntry &entry : folderEntries(folder)) {
        // Built on the folder as it was given, not on its canonical path, so entries show paths
        // the user recognises.
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (entry.isFolder)
            scanFolder(path, seenFolders, sidecars);
        else if (isSidecarName(entry.name) && pathStatus(path).isFile)
            sidecars << path;
    }
}

QString outcomeText(const XmpImportEntry &entry)
{
    switch (entry.outcome) {
    case XmpImportEntry::Outcome::Planned: return QStringLiteral("would write");
    case XmpImportEntry::Outcome::Written:
        // Notes list metadata that was lost, so a written entry with notes is reported as partial,
        // though it still counts as written.
        return entry.notes.isEmpty() ? QStringLiteral("written")
                                     : QStringLiteral("written in part: ") + entry.notes.join(QStringLiteral("; "));
    case XmpImportEntry::Outcome::Skipped: return QStringLiteral("skipped: ") + entry.reason;
    case XmpImportEntry::Outcome::Failed: return QStringLiteral("failed: ") + entry.reason;
    }
    return {};
}

} // namespace

// Six decimals with a decimal point whatever the system locale: -27.34043833 becomes "-27.340438".
QString coordinateText(double value)
{
    return QString::asprintf("%.6f", value);
}

QString sidecarDateText(const SidecarDate &date)
{
    // The time of a date-only value is a filler midnight and must not appear in the text.
    if (date.dateOnly)
        return date.when.date().toString(Qt::ISODate);
    // This format has no fraction, so 12:30:45.12 is written as 12:30:45. An offset appears only
    // when the sidecar gave one.
    return date.when.toString(Qt::ISODate);
}

QString videoForSidecar(const QString &sidecarPath)
{
    const QFileInfo sidecar(sidecarPath);
    // "clip.mov.xmp": the name without ".xmp" is the video's own name.
    const QString base = sidecar.path() + QLatin1Char('/') + sidecar.completeBaseName();
    // The full-name reading goes first: for "clip.mov.xmp" an existing clip.mov wins before any
    // extension is appended.
    const QString innerSuffix = QFileInfo(base).suffix();
    for (const char *extension : kVideoExtensions)
        if (innerSuffix == QLatin1String(extension) && pathStatus(base).isFile)
            return base;
    // Otherwise the extensions are appended in turn: "clip.xmp" tries clip.mov, clip.MOV, clip.mp4
    // and so on until a file exists.
    for (const char *extension : kVideoExtensions) {
        const QString candidate = base + QLatin1Char('.') + QLatin1String(extension);
        if (pathStatus(candidate).isFile)
            return candidate;
    }
    return {};
}

QList<XmpImportEntry> planXmpImport(const QStringList &paths)
{
    QStringList sidecars;
    QSet<QString> seenFolders;
    for (const QString &path : paths) {
        // A path that is neither a folder nor a sidecar file is dropped here and gets no entry.
        const PathStatus status = pathStatus(path);
        if (status.isFolder)
            scanFolder(path, seenFolders, sidecars);
        else if (status.isFile && isSidecarName(path))
            sidecars << path;
    }
    QList<XmpImportEntry> entries;
    // Keyed by the canonical path, so two links to one video count as the same video and it is
    // written only once.
    QHash<QString, QString> claimed; // real video path -> the sidecar that gives its values
    for (const QString &sidecar : std::as_const(sidecars)) {
        XmpImportEntry entry;
        entry.sidecar = sidecar;
        entry.video = videoForSidecar(sidecar);
        const QString real = canonicalPath(entry.video);
        if (entry.video.isEmpty()) {
            entry.outcome = XmpImportEntry::Outcome::Skipped;
            entry.reason = QStringLiteral("no video of the same name beside it");
        } else if (claimed.contains(real)) {
            entry.outcome = XmpImportEntry::Outcome::Skipped;
            entry.reason = QStringLiteral("%1 already gives this video its values").arg(QFileInfo(claimed[real]).fileName());
        } else {
            // Read before the video is claimed: if clip.mov.xmp turns out unreadable or empty, a
            // later clip.xmp can still supply the values.
            const SidecarRead read = readXmpSidecarFile(sidecar);
            // Kept even when the read failed, so a skipped entry can show what was read before the
            // error.
            entry.values = read.values;
            if (!read.ok()) {
                entry.outcome = XmpImportEntry::Outcome::Skipped;
                entry.reason = read.error;
            } else if (read.values.isEmpty()) {
                entry.outcome = XmpImportEntry::Outcome::Skipped;
                // When an unusable date was all the sidecar held, its note explains more than the
                // general text.
                entry.reason = read.values.dateNote.isEmpty() ? QStringLiteral("no title, position or date in it")
                                                              : read.values.dateNote;
            } else {
                // The outcome stays at its default, Planned, which is what makes the run write
                // this entry.
                claimed.insert(real, sidecar);
            }
        }
        entries << entry;
    }
    return entries;
}

// Planned entries fall under none of the three counts, so before a run the sum can be less than
// the number of entries.
XmpImportSummary summarize(const QList<XmpImportEntry> &entries)
{
    XmpImportSummary summary;
    for (const XmpImportEntry &entry : entries) {
        summary.written += entry.outcome == XmpImportEntry::Outcome::Written;
        summary.skipped += entry.outcome == XmpImportEntry::Outcome::Skipped;
        summary.failed += entry.outcome == XmpImportEntry::Outcome::Failed;
    }
    return summary;
}

QString XmpImportSummary::text() const
{
    return QStringLiteral("%1 written, %2 skipped, %3 failed").arg(written).arg(skipped).arg(failed);
}

XmpImportSummary runXmpImport(QList<XmpImportEntry> &entries, SidecarVideoWriter &writer,
                              const std::function<void(const XmpImportEntry &)> &report)
{
    for (XmpImportEntry &entry : entries) {
        // Skipped entries are not written but still reported. As written and failed ones are no
        // longer Planned, a second run over the same list writes nothing again.
        if (entry.outcome == XmpImportEntry::Outcome::Planned) {
            // The writer answers with an empty text on success, so the reason also decides the
            // outcome. A failure does not stop the entries after it.
            entry.reason = writer.replaceWithValues(entry.video, entry.values, &entry.notes);
            entry.outcome = entry.reason.isEmpty() ? XmpImportEntry::Outcome::Written : XmpImportEntry::Outcome::Failed;
        }
        // The callback is optional, and calling an empty std::function would throw.
        if (report)
            report(entry);
    }
    return summarize(entries);
}

QString describeEntry(const XmpImportEntry &entry)
{
    QStringList values;
    const SidecarValues &v = entry.values;
    if (!v.title.isNull())
        values << QStringLiteral("title=") + v.title;
    if (v.hasPosition())
        values << QStringLiteral("lat=") + coordinateText(*v.latitude) << QStringLiteral("lon=") + coordinateText(*v.longitude);
    if (v.altitude)
        values << QStringLiteral("alt=") + QString::number(*v.altitude, 'f', 2);
    if (v.date)
        values << QStringLiteral("date=") + sidecarDateText(*v.date);
    const QString video = entry.video.isEmpty() ? QStringLiteral("(no video)") : entry.video;
    // All four texts go into one arg call: a "%1" inside a file name or title is then left as it
    // is, not taken for a placeholder.
    return QStringLiteral("%1 -> %2: %3 (%4)")
        .arg(entry.sidecar, video, values.isEmpty() ? QStringLiteral("no values") : values.join(QStringLiteral(", ")),
             outcomeText(entry));
}

// Values that are missing leave their key out instead of giving null. Coordinates are stored as
// numbers, without the rounding to six decimals of the text form.
QJsonObject entryToJson(const XmpImportEntry &entry)
{
    QJsonObject object{{QStringLiteral("sidecar"), entry.sidecar}};
    if (!entry.video.isEmpty())
        object.insert(QStringLiteral("video"), entry.video);
    const SidecarValues &v = entry.values;
    if (!v.title.isNull())
        object.insert(QStringLiteral("title"), v.title);
    if (v.hasPosition()) {
        object.insert(QStringLiteral("latitude"), *v.latitude);
        object.insert(QStringLiteral("longitude"), *v.longitude);
    }
    if (v.altitude)
        object.insert(QStringLiteral("altitude"), *v.altitude);
    if (v.date)
        object.insert(QStringLiteral("date"), sidecarDateText(*v.date));
    // Indexed by the enum's value, so the order must follow Outcome: Planned, Written, Skipped,
    // Failed. A new enumerator needs its word at the same place.
    static const char *const kOutcomes[] = {"planned", "written", "skipped", "failed"};
    object.insert(QStringLiteral("outcome"), QLatin1String(kOutcomes[int(entry.outcome)]));
    if (!entry.reason.isEmpty())
        object.insert(QStringLiteral("reason"), entry.reason);
    if (!entry.notes.isEmpty())
        object.insert(QStringLiteral("notes"), QJsonArray::fromStringList(entry.notes));
    return object;
}

} // namespace tagmoor::batch
