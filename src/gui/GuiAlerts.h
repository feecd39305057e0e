#pragma once
// Alerts as modal message boxes and open panels as file dialogs, on the main window.

#include "platform/Alerts.h"
#include "platform/OpenPanel.h"

#include <QPointer>
#include <QWidget>

namespace tagmoor::gui {

class GuiAlerts : public Alerts, public OpenPanel
{
public:
    // Dialogs are modal to parent (set later when the window exists).
    void setParent(QWidget *parent) { m_parent = parent; }

    int show(const AlertRequest &request) override;
    QStringList choose(const OpenPanelRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace tagmoor::gui
