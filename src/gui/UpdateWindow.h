#pragma once
// The update windows: the update window (new-version line, current-version
// line, the release notes as plain text, Download and Not Now), the
// no-update window and the failed-check window (each with OK). They show the
// controller's update window state and send its button commands.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class UpdateWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Update, NoUpdate, Failure };
    UpdateWindow(AppDelegate &app, Kind kind, QWidget *parent = nullptr);

    QLabel *headline() const { return m_headline; }
    QLabel *detail() const { return m_detail; }
    QPlainTextEdit *notes() const { return m_notes; }
    QPushButton *defaultButton() const { return m_default; }

    void done(int result) override;

private:
    AppDelegate &m_app;
    Kind m_kind;
    QLabel *m_headline;
    QLabel *m_detail;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_default;
};

} // namespace tagmoor::gui
