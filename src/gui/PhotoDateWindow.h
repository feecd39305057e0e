#pragma once
// The photo date window: the original and digitized dates of the selected photo;
// Save writes them (and the TIFF date) into copies, Save Created Date only dates
// plain copies, Cancel closes.

#include <QDialog>

class QLineEdit;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class PhotoDateWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PhotoDateWindow(AppDelegate &app, QWidget *parent = nullptr);
    void refresh();

    // Cancel.
    void reject() override;

signals:
    void commandRan();

private:
    void storeTexts();
    AppDelegate &m_app;
    QLineEdit *m_original, *m_digitized;
};

} // namespace tagmoor::gui
