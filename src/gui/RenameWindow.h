#pragma once
// The rename window: custom text or a tag template, the plan of the selected
// rows shown live (before -> after) before anything moves, the run with its
// progress and Stop, and the undo of the last run. Its fields live in the
// controller's rename window state; this only shows and edits them.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class RenameWindow : public QDialog
{
    Q_OBJECT
public:
    // rows: the selected rows of the media table the rename works on.
    RenameWindow(AppDelegate &app, QList<int> rows, QWidget *parent = nullptr);
    ~RenameWindow() override;

private:
    void pullFromState();
    void pushToState();
    void refreshPreview();
    void startRename();
    void undoLastRename();
    void runProgressed();

    AppDelegate &m_app;
    QList<int> m_rows;
    bool m_pulling = false;
    QRadioButton *m_customMode;
    QRadioButton *m_tagMode;
    QLineEdit *m_customText;
    QCheckBox *m_numberCustom;
    QLineEdit *m_template;
    QComboBox *m_tags;
    QComboBox *m_position;
    QCheckBox *m_keepName;
    QCheckBox *m_replaceInvalid;
    QCheckBox *m_numberTemplate;
    QComboBox *m_dateFormat;
    QTableWidget *m_preview;
    QLabel *m_summary;
    QProgressBar *m_progress;
    QPushButton *m_undo;
    QPushButton *m_stop;
    QPushButton *m_rename;
};

} // namespace tagmoor::gui
