/*
 * Answers the controller's alerts and open panels without a user: alerts become stderr lines plus
 * a stop flag, and panels take path lists queued beforehand.
 */
#include "cli/CliAlerts.h"

namespace tagmoor::cli {

namespace {
QString line(const char *prefix, const AlertRequest &request)
{
    return QStringLiteral("%1: %2: %3\n")
        .arg(QLatin1String(prefix), request.title, request.informativeText);
}
} // namespace

int CliAlerts::show(const AlertRequest &request)
{
    switch (request.role) {
    case AlertRole::Notice:
        m_console.err(line("note", request));
        return 0;
    case AlertRole::Confirmation:
        if (m_yes)
            return 0;
        m_console.err(line("alert", request));
        m_stopped = true;
        // The last button's index is the "no" answer: two buttons give 1, and a request without
        // buttons gives 0 instead of -1.
        return int(qMax<qsizetype>(request.buttons.size() - 1, 0));
    case AlertRole::Failure:
        break;
    }
    m_console.err(line("alert", request));
    m_stopped = true;
    return 0;
}

QStringList CliAlerts::choose(const OpenPanelRequest &)
{
    return m_choices.isEmpty() ? QStringList() : m_choices.takeFirst();
}

} // namespace tagmoor::cli
