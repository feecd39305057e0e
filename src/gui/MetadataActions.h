#pragma once
// The media view's footer buttons: the metadata export menu, the metadata
// removal menu and Save. They are image buttons (the controller's button
// table picks their commands and menus). Where each write went is reported
// through outputWritten, and each write's report (the core's text) through
// reported, on the GUI thread.

#include "app/Command.h"

#include <QWidget>

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PRButton;

class MetadataActions : public QWidget
{
    Q_OBJECT
public:
    explicit MetadataActions(AppDelegate &app, QWidget *parent = nullptr);
    ~MetadataActions() override;

    PRButton *saveButton() const { return m_save; }
    PRButton *exportButton() const { return m_export; }
    PRButton *removeButton() const { return m_remove; }

signals:
    void outputWritten(const QString &path);
    // A file's write landed (where, and what of the edit it lacks) or failed (why).
    void reported(const tagmoor::CommandResult &result);

private:
    AppDelegate &m_app;
    PRButton *m_export;
    PRButton *m_remove;
    PRButton *m_save;
};

} // namespace tagmoor::gui
