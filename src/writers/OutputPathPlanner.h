#pragma once
// Output paths of one command run: storage folder + "/" + the file's name.
// Within one run no two files get the same output, and no output lands on
// a source of the run, its own included: such a file gets the next free name
// ("name 2.ext", "name 3.ext", ...). An older file at the output that is no
// source of the run is replaced.

#include <QSet>
#include <QString>
#include <QStringList>

namespace tagmoor::writers {

class OutputPathPlanner
{
public:
    // batchSources: every source path the run reads (files, and any list it reloads).
    OutputPathPlanner(const QString &storageFolder, const QStringList &batchSources);

    // The output for the file at sourcePath named fileName; remembered for the run.
    QString claim(const QString &sourcePath, const QString &fileName);
    // As claim(), with an explicit wanted path (the mirrored folder-import path).
    QString claimPath(const QString &sourcePath, const QString &wantedPath);

private:
    bool isFree(const QString &key) const;

    QString m_storage;
    QSet<QString> m_sources;  // normalised source paths of the run
    QSet<QString> m_claimed;  // normalised outputs given out
};

// "%@/%@" of folder and name.
QString plainOutputPath(const QString &storageFolder, const QString &fileName);

// "clip 2.mov" for ("clip.mov", 2); "README 2" without an extension.
QString numberedName(const QString &fileName, int number);

// The folder-import mirror: storage folder + the part of filePath below
// importRoot ("%@%@"); the plain output path when filePath is not below it
// (a path never escapes the storage folder).
QString mirroredOutputPath(const QString &storageFolder, const QString &filePath, const QString &importRoot);

// A path made absolute and clean, symlinked folders resolved where they exist.
QString normalisedPath(const QString &path);

} // namespace tagmoor::writers
