#pragma once
// Alerts and open panels on the command line. A failure alert prints
// "alert: TITLE: TEXT" on stderr and marks the command stopped (exit 2). A
// confirmation is answered yes with --yes; without it, it prints like a
// failure, answers no and stops the command. A notice prints
// "note: TITLE: TEXT". Open panels take the paths a command provided.

#include "cli/Console.h"
#include "platform/Alerts.h"
#include "platform/OpenPanel.h"

#include <QList>

namespace tagmoor::cli {

class CliAlerts : public Alerts, public OpenPanel
{
public:
    CliAlerts(Console &console, bool yes) : m_console(console), m_yes(yes) {}

    int show(const AlertRequest &request) override;
    QStringList choose(const OpenPanelRequest &request) override;

    // Paths the next open panel answers with (from the command's arguments).
    void provideChoice(const QStringList &paths) { m_choices << paths; }
    // True once an alert stopped the command.
    bool stopped() const { return m_stopped; }

private:
    Console &m_console;
    bool m_yes;
    bool m_stopped = false;
    QList<QStringList> m_choices;
};

} // namespace tagmoor::cli
