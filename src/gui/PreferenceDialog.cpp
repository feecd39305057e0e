/*
 * Presents the app's preference state for editing and hands the result back when the dialog ends.
 * The constructor builds the controls, lets the app prepare the state and then copies it into them
 * with refresh(). Folder, font and colour have buttons that act on the app at once, while the
 * combo boxes, check boxes and addresses are written to the state in done() when the dialog is
 * accepted. Each way of closing passes through done(), which either asks the app to take the
 * settings or tells it to cancel.
 */
#include "gui/PreferenceDialog.h"

#include "gui/WindowStyle.h"

#include "app/AppDelegate.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tagmoor::gui {

PreferenceDialog::PreferenceDialog(AppDelegate &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(tr("Preferences"));
    setStyleSheet(dialogStyleSheet());
    auto *form = new QFormLayout(this);

    m_path = new QLabel(this);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *change = new QPushButton(tr("Change..."), this);
    auto *pathRow = new QHBoxLayout();
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(change);
    form->addRow(tr("Storage folder:"), pathRow);

    m_font = new QLabel(this);
    auto *fontButton = new QPushButton(tr("Font..."), this);
    m_colour = new QPushButton(this);
    m_colour->setFixedWidth(48);
    auto *fontRow = new QHBoxLayout();
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(fontButton);
    fontRow->addWidget(m_colour);
    form->addRow(tr("Date stamp font:"), fontRow);

    // The entries are filled once, in the order of the state's titles, and refresh() later sets
    // just the current index. Position n in a box is therefore the same n in the state's selected
    // value.
    const PreferenceWindowState &state = m_app.preferenceWindow();
    m_position = new QComboBox(this);
    m_position->addItems(state.position.titles);
    form->addRow(tr("Date stamp position:"), m_position);
    m_dateFormat = new QComboBox(this);
    m_dateFormat->addItems(state.dateFormat.titles);
    form->addRow(tr("Date stamp format:"), m_dateFormat);

    auto *online = new QLabel(tr("Online"), this);
    online->setStyleSheet(QStringLiteral("font-weight: bold; padding-top: 8px;"));
    form->addRow(online);
    m_checkAtStart = new QCheckBox(tr("Check for updates at start"), this);
    form->addRow(QString(), m_checkAtStart);
    m_updateUrl = new QLineEdit(this);
    m_updateUrl->setMinimumWidth(360);
    m_updateUrl->setToolTip(tr("Where the update check asks (https)"));
    form->addRow(tr("Update address:"), m_updateUrl);
    m_mapTiles = new QCheckBox(tr("Show map tiles (fetched from the tile server)"), this);
    form->addRow(QString(), m_mapTiles);
    m_tileUrl = new QLineEdit(this);
    m_tileUrl->setToolTip(tr("A tile server address with {z}, {x} and {y}"));
    form->addRow(tr("Tile server:"), m_tileUrl);
    connect(m_mapTiles, &QCheckBox::toggled, m_tileUrl, &QWidget::setEnabled);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);

    connect(change, &QPushButton::clicked, this, [this] {
        m_app.ChangeStoreLocation();
        refresh();
    });
    connect(fontButton, &QPushButton::clicked, this, &PreferenceDialog::chooseFont);
    connect(m_colour, &QPushButton::clicked, this, &PreferenceDialog::chooseColour);
    // Apply has a role for which the button box emits neither accepted nor rejected, so its click
    // is connected to accept() directly. Cancel does arrive through the box's rejected signal.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The app prepares the state first; in the other order refresh() would show what was there
    // before.
    m_app.ShowPreferenceSetting();
    refresh();
}

void PreferenceDialog::refresh()
{
    const PreferenceWindowState &state = m_app.preferenceWindow();
    m_path->setText(state.pathLabel);
    m_font->setText(state.fontLabel);
    // The button serves as the colour sample. QColor::name() gives the #rrggbb form, so pure red
    // becomes "background: #ff0000;".
    m_colour->setStyleSheet(QStringLiteral("background: %1;").arg(state.colorWell.name()));
    m_position->setCurrentIndex(state.position.selected);
    m_dateFormat->setCurrentIndex(state.dateFormat.selected);
    m_checkAtStart->setChecked(state.online.checkUpdatesAtStart);
    m_updateUrl->setText(state.online.updateUrl);
    m_mapTiles->setChecked(state.online.mapTilesEnabled);
    m_tileUrl->setText(state.online.mapTileUrl);
    // Set here as well as by the toggled signal, which is sent only on a change. If the box starts
    // unchecked and the state says off, no signal comes and the address field would stay enabled.
    m_tileUrl->setEnabled(state.online.mapTilesEnabled);
}

void PreferenceDialog::chooseFont()
{
    // The action runs before the preset is read, so the font dialog opens with the selection it
    // leaves in the state.
    m_app.ShowFontPanelAction();
    const FontChoice &preset = m_app.preferenceWindow().fontPanelSelection;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(preset.name, preset.size), this);
    // The font dialog is modal and has closed by this point, whether a font was picked or not, so
    // the flag is cleared in both cases. The new font is passed to the app just when ok is true.
    m_app.preferenceWindow().fontPanelVisible = false;
    if (ok)
        m_app.changeFont(font.family(), font.pointSizeF());
    refresh();
}

void PreferenceDialog::chooseColour()
{
    const QColor colour = QColorDialog::getColor(m_app.preferenceWindow().colorWell, this);
    // A cancelled colour dialog returns an invalid colour, which leaves the present one in place.
    // A chosen colour enters the state here and does not wait for Apply.
    if (colour.isValid())
        m_app.preferenceWindow().colorWell = colour;
    refresh();
}

// QDialog's accept() and reject() both end in this virtual method, so Apply, Cancel, Escape and
// the close button need no handlers of their own. The base done() is what really closes the
// dialog; returning without calling it keeps the dialog open and a running exec() waiting.
void PreferenceDialog::done(int result)
{
    PreferenceWindowState &state = m_app.preferenceWindow();
    if (result == QDialog::Accepted) {
        // ResetPreferenceSetting() takes no arguments, so the controls are copied into the state
        // before it is called. Spaces around the two addresses are trimmed, as pasted text often
        // carries them. If the call returns false, the state already holds these values and the
        // user can correct them in the open window.
        state.position.selected = m_position->currentIndex();
        state.dateFormat.selected = m_dateFormat->currentIndex();
        state.online.checkUpdatesAtStart = m_checkAtStart->isChecked();
        state.online.updateUrl = m_updateUrl->text().trimmed();
        state.online.mapTilesEnabled = m_mapTiles->isChecked();
        state.online.mapTileUrl = m_tileUrl->text().trimmed();
        if (!m_app.ResetPreferenceSetting())
            return; // the alert said why; the window stays
    } else {
        m_app.CancelPreferenceSetting();
    }
    QDialog::done(result);
}

} // namespace tagmoor::gui
