#pragma once
// One command of the window: where the menu bar and the button menus show it,
// its shortcut, icon and tooltip, what it needs to be enabled, and what it
// runs on the controller. The commands themselves are listed in CommandTable.cpp.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tagmoor {

class AppDelegate;

// What a command acts on, gathered by the front end when it runs.
struct CommandContext {
    QList<int> mediaRows;   // selected rows of the media table, ascending
    int mediaRowCount = 0;  // rows in the media table
    QStringList photoPaths; // entries selected in the photo browser
    bool deviceOpen = false;
    QString senderTitle;    // the title of the menu item that sent the command
};

// What a command needs before it can run.
enum class CommandNeeds {
    Nothing,
    MediaSelection, // at least one selected media row
    MediaRows,      // at least one row in the media table
    PhotoSelection, // at least one photo selected
    OpenDevice,     // an opened camera device
};

// What a run of a command came to, for the status bar.
struct CommandResult {
    enum class Outcome {
        Done,    // finished; message says what it did
        Started, // runs on (writes, a worker); later reports follow
        Skipped, // nothing to do (nothing selected, a cancelled panel)
        Failed,  // message says why
    };
    Outcome outcome = Outcome::Done;
    QString message;

    static CommandResult done(const QString &message = {}) { return {Outcome::Done, message}; }
    static CommandResult started(const QString &message) { return {Outcome::Started, message}; }
    static CommandResult skipped(const QString &message) { return {Outcome::Skipped, message}; }
    static CommandResult failed(const QString &message) { return {Outcome::Failed, message}; }
    bool operator==(const CommandResult &) const = default;
};

struct Command {
    using Run = std::function<CommandResult(AppDelegate &app, const CommandContext &context)>;

    QString id;        // the controller's entry point ("SaveMeidaFileChangesAction")
    QString menu;      // menu bar menu (menus::file ...); empty: no menu bar item
    QString section;   // consecutive items of one section sit between separators
    QString title;     // the item's text
    QStringList variants; // when given, the item is a submenu of these titles (the sender title)
    QString shortcut;  // portable key text ("Ctrl+S"), or empty
    QString icon;      // freedesktop icon name, or empty
    QString tip;       // tooltip and status tip
    CommandNeeds needs = CommandNeeds::Nothing;
    QString buttonMenu; // the image button menu that also holds it ("extractMetaMenu"), or empty
    Run run;
};

namespace menus {
inline const QString file = QStringLiteral("File");
inline const QString edit = QStringLiteral("Edit");
inline const QString media = QStringLiteral("Media");
inline const QString photo = QStringLiteral("Photo");
inline const QString videoTools = QStringLiteral("Video Tools");
inline const QString help = QStringLiteral("Help");
// The menu bar's menus in order.
inline QStringList all() { return {file, edit, media, photo, videoTools, help}; }
} // namespace menus

// Every command, in menu order.
const QList<Command> &commandTable();
// The command with this id, or null.
const Command *findCommand(const QString &id);
// Whether the context has what the command needs.
bool commandEnabled(const Command &command, const CommandContext &context);

} // namespace tagmoor
