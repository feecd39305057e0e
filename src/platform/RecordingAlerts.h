#pragma once
// Alerts and open panels answered from a script, for tests: each alert is
// recorded and answered with the next queued button index (0 when none is
// queued); each panel with the next queued list of paths (cancel when none).

#include "platform/Alerts.h"
#include "platform/OpenPanel.h"

#include <QList>

namespace tagmoor {

class RecordingAlerts : public Alerts, public OpenPanel
{
public:
    int show(const AlertRequest &request) override
    {
        m_alerts << request;
        return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
    }
    QStringList choose(const OpenPanelRequest &request) override
    {
        m_panels << request;
        return m_choices.isEmpty() ? QStringList() : m_choices.takeFirst();
    }

    void queueAnswer(int button) { m_answers << button; }
    void queueChoice(const QStringList &paths) { m_choices << paths; }
    const QList<AlertRequest> &alerts() const { return m_alerts; }
    const QList<OpenPanelRequest> &panels() const { return m_panels; }

private:
    QList<AlertRequest> m_alerts;
    QList<OpenPanelRequest> m_panels;
    QList<int> m_answers;
    QList<QStringList> m_choices;
};

} // namespace tagmoor
