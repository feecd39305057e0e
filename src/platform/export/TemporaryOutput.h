#pragma once
// A temporary file beside an output path, renamed into place only when the
// work is complete; removed on destruction otherwise.
//
// Temporary names are short and never derived from the output's name:
// ".tagmoor-<pid>-<random>.part". The file is held under an advisory lock
// (flock) while it lives, and every live temporary is listed so that the
// termination handler can remove it; removeStaleTemporaries() clears the ones
// a killed run left behind and no running process holds.

#include <QString>
#include <QStringList>

namespace tagmoor::media {

class TemporaryOutput
{
public:
    // Creates an empty hidden file in finalPath's folder; isValid() false (with error) when that fails.
    explicit TemporaryOutput(const QString &finalPath);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput &) = delete;
    TemporaryOutput &operator=(const TemporaryOutput &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString error() const { return m_error; }
    // The temporary file, open for reading and writing; closed with the object.
    int fd() const { return m_lockFd; }
    // Renames the temporary file to the final path. With replace false an existing
    // file there makes it fail; with replace true it is replaced in one step (see
    // replaceFile), a link at the final path replaced, never followed.
    bool commit(bool replace = false);

private:
    QString m_final;
    QString m_path;
    QString m_error;
    int m_lockFd = -1;
    bool m_committed = false;
};

// Puts the finished file from over the file at to in one step. A regular file
// that was there passes on its mode and the extended attributes the new file
// does not set itself. Where the file system can, the two names are exchanged
// and the old file then removed (no flush-on-rename-over); otherwise a plain
// rename. A folder at to is never replaced. False (reason in *error) on failure.
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);

// Renames from over to in one step: a regular file at to is exchanged with from
// and then removed, so that the name is always present and ext4 does not flush
// the new file as it does for a rename over a file; anything else at to (a link,
// nothing) is replaced by a plain rename, a folder makes it fail. On failure
// errno tells why. Without that flush a crash soon after may leave the new
// file short: for outputs whose source stays, not for a file replacing its source.
bool renameReplacing(const QString &from, const QString &to);

// A free temporary name in folder with the pattern above, listed as live
// until forgetTemporary(); the file itself is not made.
QString reserveTemporaryName(const QString &folder);
void forgetTemporary(const QString &path);
// The temporaries of this process that exist now.
QStringList liveTemporaries();

// True for a name with the temporary pattern.
bool isTemporaryName(const QString &fileName);
// Removes, in folder and below (links not followed), the files with the
// temporary pattern that no running process holds: unlocked, and named after a
// process that is no longer running. Returns the removed paths.
QStringList removeStaleTemporaries(const QString &folder);

} // namespace tagmoor::media
