/*
 * Saves the moves of a rename run as JSON and plays them back in reverse. Each entry pairs the two
 * paths with the inode, size and modification time that describe reads once the file is at its new
 * path. The entries reach undo through the journal file, since the object itself holds just that
 * file's path. Undo loads them, describes each file afresh, moves back those that still match, and
 * finally rewrites the journal through record.
 */
#include "batch/RenameJournal.h"

#include "batch/NoReplaceMove.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <sys/stat.h>

namespace tagmoor::batch {

namespace {

QString stateFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored, as the XDG base directory rules ask, so the journal's place
    // does not depend on the working directory.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

// lstat looks at a symbolic link itself, so a dangling link still counts as something standing at
// the path.
bool lstatOf(const QString &path, struct stat *st) { return ::lstat(encodePath(path).constData(), st) == 0; }

} // namespace

RenameJournal::RenameJournal() : m_path(stateFolder() + QStringLiteral("/tagmoor/last-rename.json")) {}

bool RenameJournal::describe(const QString &from, const QString &to, JournalEntry *entry)
{
    // Call this after the move, because the file is read at its new path. The time is cut to whole
    // milliseconds: 12 s and 345678901 ns give 12345.
    struct stat st;
    if (!lstatOf(to, &st))
        return false;
    *entry = {from, to, qint64(st.st_ino), qint64(st.st_size),
              qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
    return true;
}

bool RenameJournal::record(const QList<JournalEntry> &moves, QString *error) const
{
    // After an undo that refused nothing, this leaves no journal, so a second undo has no steps.
    if (moves.isEmpty()) {
        QFile::remove(m_path);
        return true;
    }
    QJsonArray list;
    for (const JournalEntry &e : moves)
        list.append(QJsonObject{{QStringLiteral("from"), e.from},
                                {QStringLiteral("to"), e.to},
                                {QStringLiteral("inode"), double(e.inode)},
                                {QStringLiteral("size"), double(e.size)},
                                {QStringLiteral("modified"), double(e.modifiedMs)}});
    makePath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the earlier journal as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(QJsonObject{{QStringLiteral("moves"), list}}).toJson()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QList<JournalEntry> RenameJournal::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<JournalEntry> moves;
    // Text that is not valid JSON ends as an empty array here, and so as no moves.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("moves")).toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        JournalEntry e{o.value(QStringLiteral("from")).toString(), o.value(QStringLiteral("to")).toString(),
                       qint64(o.value(QStringLiteral("inode")).toDouble()),
                       qint64(o.value(QStringLiteral("size")).toDouble()),
                       qint64(o.value(QStringLiteral("modified")).toDouble())};
        // A missing path reads as an empty string, which is not absolute, so such an entry is
        // dropped too.
        if (QDir::isAbsolutePath(e.from) && QDir::isAbsolutePath(e.to))
            moves << e;
    }
    return moves;
}

QList<UndoStep> RenameJournal::undo() const
{
    const QList<JournalEntry> moves = load();
    QList<UndoStep> steps;
    QList<JournalEntry> refused;
    // With A to B and then C to A, going backwards frees A before B returns to it.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        UndoStep step{it->to, it->from, {}};
        JournalEntry now;
        struct stat st;
        if (!describe(it->from, it->to, &now))
            step.error = QStringLiteral("the file is no longer there");
        else if (now.inode != it->inode || now.size != it->size || now.modifiedMs != it->modifiedMs)
            step.error = QStringLiteral("the file has changed since the rename");
        else if (lstatOf(it->from, &st))
            step.error = QStringLiteral("a file now stands at the old name");
        else if (const MoveOutcome moved = moveWithoutReplacing(it->to, it->from); !moved.moved())
            step.error = moved.error;
        // The loop runs backwards, so prepending restores the run's order and a later undo again
        // starts with the last move.
        if (!step.ok())
            refused.prepend(*it);
        steps << step;
    }
    record(refused);
    return steps;
}

} // namespace tagmoor::batch
