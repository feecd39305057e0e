#pragma once
// What an update check came to, and what the update windows show of it.

#include <QString>

namespace tagmoor {

struct UpdateOutcome {
    enum class Kind { UpdateAvailable, UpToDate, Failed };
    Kind kind = Kind::Failed;
    QString latestVersion;
    QString currentVersion;
    QString releaseNotes; // plain text lines
    QString error;        // why the check failed
    bool userAsked = false;
};

// What the update windows show.
struct UpdateWindowState {
    bool updateVisible = false;
    bool noUpdateVisible = false;
    bool failureVisible = false;
    QString newVersionLine;     // "Brisvane Tagmoor %@ is available."
    QString currentVersionLine; // "You are using %@ version. Would you like to download it now?"
    QString releaseNotes;
    QString failureText;

    // Shows outcome: the update window, the no-update window (only when the
    // user asked) or the failure (only when the user asked).
    void show(const UpdateOutcome &outcome);
};

} // namespace tagmoor
