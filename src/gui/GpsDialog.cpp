/*
 * Edits the GPS values of the photo side through the controller, which owns the dialog state. The
 * typed texts go into that state by storeTexts(), a controller command works on them, and
 * refresh() then copies the state back into the fields, the map and the dialog's visibility. That
 * order matters: refresh() overwrites the fields, so texts not stored first would be lost.
 */
#include "gui/GpsDialog.h"

#include "app/AppDelegate.h"
#include "gui/MapArea.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagmoor::gui {

GpsDialog::GpsDialog(AppDelegate &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("GPS"));
    setModal(true);
    auto *row = new QHBoxLayout(this);
    auto *column = new QVBoxLayout();
    auto *form = new QFormLayout();
    auto field = [this, form](const QString &label, const QString &name, const QString &placeholder) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        form->addRow(label, edit);
        return edit;
    };
    m_date = field(tr("Date stamp"), QStringLiteral("dateStamplab"), QStringLiteral("YYYY:MM:DD"));
    m_time = field(tr("Time stamp (UTC)"), QStringLiteral("timeStamplab"), QStringLiteral("HH:MM:SS"));
    m_altitude = field(tr("Altitude (m)"), QStringLiteral("altitudelab"), tr("negative below sea level"));
    m_latitude = field(tr("Latitude"), QStringLiteral("latitudelab"), tr("north positive"));
    m_longitude = field(tr("Longitude"), QStringLiteral("longtitudelab"), tr("east positive"));
    column->addLayout(form);
    column->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *preview = buttons->addButton(tr("Preview"), QDialogButtonBox::ActionRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton *save = buttons->addButton(QDialogButtonBox::Save);
    column->addWidget(buttons);
    row->addLayout(column);
    m_map = new MapArea(this);
    m_map->setMinimumSize(360, 260);
    row->addWidget(m_map, 1);

    // Preview leaves commandRan unsent, while Save sends it after each run, even when the dialog
    // stays up.
    connect(preview, &QPushButton::clicked, this, [this] {
        storeTexts();
        m_app.PreviewCurrentGPSInMap();
        refresh();
    });
    connect(cancel, &QPushButton::clicked, this, &GpsDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        storeTexts();
        m_app.ClickSaveChangeGPSAction();
        refresh();
        emit commandRan();
    });
}

void GpsDialog::storeTexts()
{
    photos::GpsFields &fields = m_app.photoPane().gpsDialog.fields;
    // The values are given by position, longitude before latitude, unlike the rows of the form. A
    // reordering here would swap values without a compile error.
    fields = {m_date->text(), m_time->text(), m_altitude->text(), m_longitude->text(), m_latitude->text()};
}

// QDialog also routes Escape and the window's close button here, so each of them runs the
// controller's cancel command.
void GpsDialog::reject()
{
    m_app.ClickCancleSaveGPSAction();
    refresh();
}

void GpsDialog::refresh()
{
    const photos::GpsDialogState &state = m_app.photoPane().gpsDialog;
    m_date->setText(state.fields.dateStamp);
    m_time->setText(state.fields.timeStamp);
    m_altitude->setText(state.fields.altitude);
    m_latitude->setText(state.fields.latitude);
    m_longitude->setText(state.fields.longitude);
    std::vector<MapArea::Pin> pins;
    for (const photos::MapPin &pin : state.map.pins)
        pins.push_back({pin.latitude, pin.longitude});
    m_map->setRegion(state.map.latitude, state.map.longitude, state.map.latitudeSpan, state.map.longitudeSpan, pins);
    // The state decides, and a dialog that already matches it is left alone. Closing calls
    // QDialog::done directly, because reject() would run the cancel command again.
    if (state.visible && !isVisible())
        open();
    else if (!state.visible && isVisible())
        QDialog::done(QDialog::Accepted);
}

} // namespace tagmoor::gui
