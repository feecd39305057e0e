#pragma once
// The XMP import window: a folder, the preview of what each sidecar would
// write into which video, the run (on a worker, with a busy indicator) and
// its summary. The controller plans and writes; the window only shows.

#include "batch/XmpImport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class XmpImportWindow : public QDialog
{
    Q_OBJECT
public:
    explicit XmpImportWindow(AppDelegate &app, QWidget *parent = nullptr);
    ~XmpImportWindow() override;

    // Shows the plan for folder (what "Preview" does after a choice).
    void preview(const QString &folder);
    // Writes the sidecars of the shown folder; returns at once, finished() follows.
    void startImport();
    QTreeWidget *entries() const { return m_entries; }
    QLabel *summary() const { return m_summary; }
    bool isRunning() const { return m_worker != nullptr; }

    // Closing (Escape, the window's close button) waits until the run has ended.
    void reject() override;

signals:
    void finished();

private:
    void chooseFolder();
    void showEntries(const QList<batch::XmpImportEntry> &entries);
    void setRunning(bool running);

    AppDelegate &m_app;
    QLineEdit *m_folder;
    QTreeWidget *m_entries;
    QLabel *m_summary;
    QProgressBar *m_busy;
    QPushButton *m_choose, *m_write, *m_close;
    QThread *m_worker = nullptr;
};

} // namespace tagmoor::gui
