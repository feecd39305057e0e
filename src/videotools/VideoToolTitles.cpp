/*
 * Turns menu titles into tool settings and lists those titles for the menus. Numeric variants live
 * in tables that serve both directions, lookup() for the value and titles() for the menu, so the
 * two cannot drift apart. Containers and qualities are compared with literals instead, and their
 * title lists repeat the same strings.
 */
#include "videotools/VideoToolTitles.h"

#include <array>
#include <utility>

namespace tagmoor::videotools {

namespace {

struct TitledValue {
    const char *title;
    double value;
};

// The order of the entries is the menu order, because titles() lists them as they stand.
constexpr std::array kSpeedTable{
    TitledValue{"0.2X", kFifthFactor}, TitledValue{"0.5X", 0.5}, TitledValue{"1X", 1.0},
    TitledValue{"2X", 2.0},            TitledValue{"4X", 4.0},   TitledValue{"8X", 8.0},
    TitledValue{"20X", 20.0},
};
constexpr std::array kSlowDownTable{
    TitledValue{"0.2X", kFifthFactor},
    TitledValue{"0.5X", 0.5},
};
// The values are seconds between pictures, so five pictures per second is 0.2, not 5.
constexpr std::array kFrameIntervalTable{
    TitledValue{"5 pics per second", kFifthFactor},
    TitledValue{"1 picture per second", 1.0},
    TitledValue{"1 picture every 5 seconds", 5.0},
    TitledValue{"1 picture every 10 seconds", 10.0},
    TitledValue{"1 picture every 30 seconds", 30.0},
};

// The match is exact, including case and spaces: "8X" gives 8.0 in the speed table, "8x" the
// fallback.
template <std::size_t N>
double lookup(const std::array<TitledValue, N> &table, const QString &title, double fallback)
{
    for (const TitledValue &entry : table) {
        if (title == QLatin1String(entry.title))
            return entry.value;
    }
    return fallback;
}

template <std::size_t N>
QStringList titles(const std::array<TitledValue, N> &table)
{
    QStringList list;
    for (const TitledValue &entry : table)
        list << QString::fromLatin1(entry.title);
    return list;
}

} // namespace

ContainerChoice containerForTitle(const QString &title)
{
    if (title == QLatin1String("Convert to MOV"))
        return ContainerChoice::MOV;
    if (title == QLatin1String("Convert to M4V"))
        return ContainerChoice::M4V;
    return ContainerChoice::MP4;
}

QString extensionFor(ContainerChoice choice)
{
    switch (choice) {
    case ContainerChoice::MOV: return QStringLiteral("mov");
    case ContainerChoice::M4V: return QStringLiteral("m4v");
    // MP4 shares the final return with values outside the enum. The extension has no dot; the
    // caller adds it.
    case ContainerChoice::MP4: break;
    }
    return QStringLiteral("mp4");
}

CompressionQuality qualityForTitle(const QString &title)
{
    if (title == QLatin1String("Medium video quality"))
        return CompressionQuality::Medium;
    if (title == QLatin1String("Low video quality"))
        return CompressionQuality::Low;
    return CompressionQuality::High;
}

double speedFactorForTitle(const QString &title) { return lookup(kSpeedTable, title, 1.0); }
// The slow-down table is its own, so "2X" gives 1.0 here although the speed table knows it.
double slowDownFactorForTitle(const QString &title) { return lookup(kSlowDownTable, title, 1.0); }
double frameIntervalForTitle(const QString &title) { return lookup(kFrameIntervalTable, title, 1.0); }

// These strings must stay equal to those in containerForTitle(): a MOV or M4V title changed only
// here would silently convert to MP4.
QStringList conversionTitles()
{
    return {QStringLiteral("Convert to MP4"), QStringLiteral("Convert to MOV"),
            QStringLiteral("Convert to M4V")};
}
// Tied to qualityForTitle() in the same way; a title that no longer matches there means High.
QStringList compressionTitles()
{
    return {QStringLiteral("High video quality"), QStringLiteral("Medium video quality"),
            QStringLiteral("Low video quality")};
}
QStringList speedTitles() { return titles(kSpeedTable); }
QStringList slowDownTitles() { return titles(kSlowDownTable); }
QStringList frameIntervalTitles() { return titles(kFrameIntervalTable); }

} // namespace tagmoor::videotools
