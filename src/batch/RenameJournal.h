#pragma once
// The journal of the last rename run: one JSON file in the user's state
// folder ($XDG_STATE_HOME/tagmoor/last-rename.json) listing each move with
// the identity of the moved file, from which the run can be undone file by
// file. A file that changed since (other content, another file at its place,
// or something now at its old path) is refused and stays where it is.

#include <QList>
#include <QString>

namespace tagmoor::batch {

struct JournalEntry {
    QString from;
    QString to;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedMs = 0; // modification time in milliseconds since the epoch
};

struct UndoStep {
    QString from; // where the file is now (the rename's target)
    QString to;   // where it goes back
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class RenameJournal
{
public:
    // The journal at its standard place in the user's state folder.
    RenameJournal();
    explicit RenameJournal(QString path) : m_path(std::move(path)) {}

    QString path() const { return m_path; }

    // The entry describing the file now at to (moved from from); false when it cannot be examined.
    static bool describe(const QString &from, const QString &to, JournalEntry *entry);

    // Replaces the journal with these moves (an empty list removes it); false when it could not be written.
    bool record(const QList<JournalEntry> &moves, QString *error = nullptr) const;
    // The moves of the last run; empty when there is none.
    QList<JournalEntry> load() const;

    // Moves back every file of the last run that is unchanged, last move first;
    // the journal then keeps only the refused moves.
    QList<UndoStep> undo() const;

private:
    QString m_path;
};

} // namespace tagmoor::batch
