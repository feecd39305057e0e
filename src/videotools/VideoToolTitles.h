#pragma once
// The variants of the video tools, chosen by the title of the menu item that
// started the command. Unknown titles fall back as each lookup says.

#include <QString>
#include <QStringList>

namespace tagmoor::videotools {

// 0.2 as the menus have always meant it: the single-precision value widened
// to double (0.20000000298023224).
inline constexpr double kFifthFactor = double(0.2f);

enum class ContainerChoice { MP4, MOV, M4V };
enum class CompressionQuality { High, Medium, Low };

// "Convert to MP4" / "Convert to MOV" / "Convert to M4V"; any other title: MP4.
ContainerChoice containerForTitle(const QString &title);
// Output extension of a conversion: "mp4", "mov" or "m4v".
QString extensionFor(ContainerChoice choice);
// "High video quality" / "Medium video quality" / "Low video quality"; any other: High.
CompressionQuality qualityForTitle(const QString &title);
// Speed factor F of the fast/slow command: "0.2X" ... "20X"; any other title 1.
double speedFactorForTitle(const QString &title);
// Speed factor F of the slow-down command: "0.2X", "0.5X"; any other title 1.
double slowDownFactorForTitle(const QString &title);
// Frame interval in seconds: "5 pics per second" 0.2 ... "1 picture every 30 seconds" 30;
// any other title 1.
double frameIntervalForTitle(const QString &title);

// The sender titles of each menu, in menu order.
QStringList conversionTitles();
QStringList compressionTitles();
QStringList speedTitles();
QStringList slowDownTitles();
QStringList frameIntervalTitles();

} // namespace tagmoor::videotools
