#pragma once
// Alerts passed on to the front end's alerts, counting the failures shown, so
// that a command that ended at a failure alert is reported as failed.

#include "platform/Alerts.h"

namespace tagmoor {

class AlertLog : public Alerts
{
public:
    explicit AlertLog(Alerts &shown) : m_shown(shown) {}
    int show(const AlertRequest &request) override
    {
        if (request.role == AlertRole::Failure) {
            ++m_failures;
            m_lastFailure = request;
        }
        return m_shown.show(request);
    }
    int failureCount() const { return m_failures; }
    const AlertRequest &lastFailure() const { return m_lastFailure; }

private:
    Alerts &m_shown;
    int m_failures = 0;
    AlertRequest m_lastFailure;
};

} // namespace tagmoor
