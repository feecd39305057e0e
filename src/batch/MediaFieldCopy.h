#pragma once
// The four field copies of media files: title into file name, file name into
// title, camera date into the file dates, file creation date into camera date.
// Each writes a new file into the storage folder (mirrored below it after a
// folder import, except the camera-date command) and never writes over a
// source or an existing output of another file. A plan shows what each file
// would get (the dry run) before anything is written.

#include "model/IKImageItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagmoor {
class FileDates;
}

namespace tagmoor::batch {

enum class MediaCopy { TitleToName, NameToTitle, CameraDateToFileDates, CreatedDateToCameraDate };

// "title-to-name", ... as the command line names them; nullopt for another word.
std::optional<MediaCopy> mediaCopyNamed(const QString &name);
QString mediaCopyName(MediaCopy copy);

struct FieldCopyContext {
    QString storageFolder;
    QString importRoot; // the folder-import root; empty without a folder import
    FileDates *dates = nullptr;
};

struct FieldCopyStep {
    IKImageItemPtr record;
    QString output; // empty when skipped
    QString value;  // what is written: the new name, title or date
    QString replaced; // the value it takes the place of (the old title or camera date), when known
    QString error;  // why the file is skipped or failed
    QStringList notes; // a written output: what of the source's metadata it could not carry
    bool written = false;
};

QList<FieldCopyStep> planMediaCopy(MediaCopy copy, const QList<IKImageItemPtr> &records,
                                   const FieldCopyContext &context);
// Writes every step without an error; a failure sets its error.
void runMediaCopy(MediaCopy copy, QList<FieldCopyStep> &steps, const FieldCopyContext &context);

// Copies source to output in pieces (never the whole file in memory) through a
// private temporary file in output's folder; with replace false an existing
// output is left alone (an error). The empty text when done.
QString streamCopy(const QString &source, const QString &output, bool replace);

} // namespace tagmoor::batch
