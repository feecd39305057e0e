/*
 * Holds the dark look as Qt style sheet text, in three functions that keep no state. The main
 * window's sheet ends with the menu sheet, so menus below the window and menus styled on their own
 * follow the same rules. The dialog sheet stands alone and does not append the menu rules. Colours
 * are written out in each rule and many recur across the sheets, so a change of tone has to be
 * made in several places.
 */
#include "gui/WindowStyle.h"

namespace tagmoor::gui {

// Rules are picked by widget class, by object name such as mediaButton, or by the dynamic
// properties look and lit, so a widget needs the matching name or property to get its face. Qt
// does not re-evaluate property selectors by itself when a property changes after styling; the
// widget has to be polished again. Among rules of equal weight the later one wins, so :pressed has
// to stay after :hover, and the save look's :disabled after its lit rule: a lit but disabled save
// button gets rgb(45,55,70).
QString windowStyleSheet()
{
    // Some numbers depend on each other. The slider groove is 4px high and the handle's margin of
    // -4px reaches past it on both sides, so the handle is 12px tall. The selected tab and the tab
    // pane share rgb(36,34,33), and the pane's top of -1px lets it overlap the tab row by a pixel.
    // popupMode 2 is QToolButton::InstantPopup; its right padding of 22px instead of 12px leaves
    // room for the menu arrow. Scroll bar arrows are sized to zero, and the 24px minimum keeps the
    // knob large enough to grab in long lists.
    return QStringLiteral(
        "QLabel { color: rgb(225,222,220); }"
        "QLabel#infoLine { color: rgb(200,196,194); font-size: 11px; }"
        "QLabel#fieldLabel { color: rgb(150,146,145); font-size: 11px; }"
        "QLabel#sectionTitle { color: white; font-weight: bold; padding-top: 6px; }"
        "QLabel#playerTime { color: rgb(170,166,165); font-size: 11px; }"
        "QLabel#hint { color: rgb(150,146,145); font-size: 13px; }"
        "QLineEdit { background: rgb(30,28,27); color: white; border: 1px solid rgb(70,66,65);"
        "  border-radius: 4px; padding: 2px 5px; selection-background-color: rgb(60,110,190); }"
        "QLineEdit:focus { border-color: rgb(90,150,230); }"
        "QTableView { background: rgb(22,21,20); alternate-background-color: rgb(30,29,28); color: white;"
        "  border: 1px solid rgb(50,47,46); selection-background-color: rgb(52,96,168); }"
        "QTableView QTableCornerButton::section { background: rgb(28,26,25); border: none; }"
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QStackedWidget { background: rgb(36,34,33); border-radius: 6px; }"
        // Buttons: the same dark face for the toolbar, the footer and the progress bar's Cancel.
        "QToolButton#mediaButton, QPushButton#mediaButton { color: white; background: rgb(52,49,48);"
        "  border: 1px solid rgb(80,76,75); border-radius: 5px; padding: 4px 12px; }"
        "QToolButton#mediaButton[popupMode=\"2\"] { padding-right: 22px; }"
        "QToolButton#mediaButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right;"
        "  right: 7px; }"
        "QToolButton#mediaButton:hover, QPushButton#mediaButton:hover { background: rgb(66,62,61); }"
        "QToolButton#mediaButton:pressed, QPushButton#mediaButton:pressed { background: rgb(40,38,37); }"
        "QToolButton#mediaButton:disabled, QPushButton#mediaButton:disabled { color: rgb(110,106,105);"
        "  border-color: rgb(60,57,56); }"
        // Image buttons: the media look, the save look; a "down" picture lights them.
        "QToolButton[look=\"media\"] { color: white; background: rgb(52,49,48);"
        "  border: 1px solid rgb(80,76,75); border-radius: 5px; padding: 4px 10px; }"
        "QToolButton[look=\"media\"]:hover, QToolButton[look=\"media\"][lit=\"true\"] { background: rgb(66,62,61); }"
        "QToolButton[look=\"media\"]:disabled { color: rgb(110,106,105); border-color: rgb(60,57,56); }"
        "QToolButton[look=\"save\"] { color: white; background: rgb(46,96,170); border: 1px solid rgb(70,125,205);"
        "  border-radius: 5px; padding: 4px 16px; font-weight: 600; }"
        "QToolButton[look=\"save\"]:hover, QToolButton[look=\"save\"][lit=\"true\"] { background: rgb(56,110,190); }"
        "QToolButton[look=\"save\"]:disabled { color: rgb(150,160,175); background: rgb(45,55,70); }"
        "QToolButton#mediaButton { qproperty-iconSize: 16px; }"
        "QMenuBar { background: transparent; color: rgb(215,212,210); font-size: 12px; }"
        "QMenuBar::item { background: transparent; padding: 3px 8px; border-radius: 4px; }"
        "QMenuBar::item:selected, QMenuBar::item:pressed { background: rgb(60,57,56); color: white; }"
        "QPushButton#saveButton { color: white; background: rgb(46,96,170); border: 1px solid rgb(70,125,205);"
        "  border-radius: 5px; padding: 4px 18px; font-weight: 600; }"
        "QPushButton#saveButton:hover { background: rgb(56,110,190); }"
        "QPushButton#saveButton:pressed { background: rgb(38,80,145); }"
        "QPushButton#saveButton:disabled { color: rgb(150,160,175); background: rgb(45,55,70); }"
        "QProgressBar { background: rgb(30,28,27); color: white; border: 1px solid rgb(70,66,65);"
        "  border-radius: 4px; text-align: center; max-height: 16px; font-size: 11px; }"
        "QProgressBar::chunk { background: rgb(52,110,190); border-radius: 3px; }"
        "QSlider::groove:horizontal { height: 4px; background: rgb(70,66,65); border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 10px; margin: -4px 0; border-radius: 5px; background: white; }"
        "QSplitter::handle { background: black; }"
        "QTabWidget::pane { background: rgb(36,34,33); border: 1px solid rgb(70,66,65); border-radius: 4px; top: -1px; }"
        "QTabBar::tab { background: rgb(44,42,41); color: rgb(190,186,184); border: 1px solid rgb(70,66,65);"
        "  border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 3px 12px; }"
        "QTabBar::tab:selected { background: rgb(36,34,33); color: white; }"
        "QTabBar::tab:hover { color: white; }"
        // Scroll bars: a grey track with a lighter knob, never the light default.
        "QScrollBar:vertical { background: rgb(76,76,76); width: 10px; margin: 0; border: none; }"
        "QScrollBar:horizontal { background: rgb(76,76,76); height: 10px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: rgb(140,136,135); border-radius: 4px; min-height: 24px;"
        "  margin: 1px; }"
        "QScrollBar::handle:horizontal { background: rgb(140,136,135); border-radius: 4px; min-width: 24px;"
        "  margin: 1px; }"
        "QScrollBar::handle:hover { background: rgb(175,171,170); }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        + menuStyleSheet();
}

// Qt style sheets reach a widget through its ancestors or the application, so a menu outside the
// window's widget tree needs this text set on it directly. windowStyleSheet() appends the same
// text, so a change here shows in both cases.
QString menuStyleSheet()
{
    return QStringLiteral(
        "QMenu { background: rgb(40,38,37); color: rgb(230,227,225); border: 1px solid rgb(80,76,75);"
        "  padding: 4px 0; }"
        "QMenu::item { padding: 4px 28px 4px 28px; }"
        "QMenu::icon { padding-left: 8px; }"
        "QMenu::item:selected { background: rgb(52,96,168); color: white; }"
        "QMenu::item:disabled { color: rgb(110,106,105); }"
        "QMenu::separator { height: 1px; background: rgb(70,66,65); margin: 4px 8px; }"
        "QToolTip { color: white; background: rgb(40,38,37); border: 1px solid rgb(80,76,75); }");
}

// A dialog with a styled parent also inherits the parent's rules; where both set the same
// property, Qt lets the sheet nearer to the widget win, whatever the weight of the selectors. The
// popup list of a combo box is a view of its own and takes its colours from the QAbstractItemView
// rule, not from the QComboBox one.
QString dialogStyleSheet()
{
    return QStringLiteral(
        "QDialog { background: rgb(48,46,45); border: 1px solid rgb(96,92,91); }"
        "QLabel { color: rgb(225,222,220); }"
        "QPushButton { color: white; background: rgb(52,49,48); border: 1px solid rgb(80,76,75);"
        "  border-radius: 5px; padding: 4px 14px; min-width: 60px; }"
        "QPushButton:hover { background: rgb(66,62,61); }"
        "QPushButton:pressed { background: rgb(40,38,37); }"
        "QPushButton:default { border-color: rgb(90,150,230); }"
        "QPushButton:focus { border-color: rgb(90,150,230); }"
        "QComboBox { color: white; background: rgb(30,28,27); border: 1px solid rgb(70,66,65);"
        "  border-radius: 4px; padding: 3px 8px; }"
        "QLineEdit, QPlainTextEdit { background: rgb(30,28,27); color: white; border: 1px solid rgb(70,66,65);"
        "  border-radius: 4px; padding: 3px 6px; selection-background-color: rgb(60,110,190); }"
        "QLineEdit:focus { border-color: rgb(90,150,230); }"
        "QLineEdit:disabled { color: rgb(120,116,115); }"
        "QCheckBox { color: rgb(225,222,220); }"
        "QComboBox QAbstractItemView { color: white; background: rgb(40,38,37);"
        "  selection-background-color: rgb(52,96,168); border: 1px solid rgb(80,76,75); }");
}

} // namespace tagmoor::gui
