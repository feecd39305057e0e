#pragma once
// The multi-date window: set one date (optionally stepped) or shift each
// file's own date, for the selected media rows or the selected photos (with
// the sample-photo shift and the option to change the photos' own EXIF
// dates). The plan is shown as before -> after while typing; Save writes the
// copies and lists what each file got.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tagmoor {
class AppDelegate;
}

namespace tagmoor::gui {

class MultiDateWindow : public QDialog
{
    Q_OBJECT
public:
    // rows: the selected media rows (ignored when the window is for photos).
    MultiDateWindow(AppDelegate &app, QList<int> rows, bool forPhotos, QWidget *parent = nullptr);

private:
    void pushToState();
    void refreshPreview();
    void chooseSample();
    void save();

    AppDelegate &m_app;
    QList<int> m_rows;
    bool m_forPhotos;
    QLineEdit *m_setText;
    QCheckBox *m_step;
    QLineEdit *m_stepSize;
    QComboBox *m_unit;
    QRadioButton *m_add;
    QRadioButton *m_subtract;
    QList<QLineEdit *> m_amounts;
    QLabel *m_sample = nullptr;
    QLineEdit *m_afterOriginal = nullptr;
    QCheckBox *m_exifDates = nullptr;
    QTableWidget *m_preview;
    QLabel *m_summary;
};

} // namespace tagmoor::gui
