/*
 * Turns freedesktop icon names into icons. themedIcon() tries the desktop's theme when the desktop
 * is dark, then falls back to bundledIcon(), which maps the name to an SVG resource, recolours it
 * for each icon mode and renders it at fixed sizes. Results of bundledIcon() stay in a static
 * cache for the life of the program, so each name is rendered once.
 */
#include "gui/Icons.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>

// The resources live in the static GUI library: registered before the first icon.
static void registerResources()
{
    // The macro declares a function of its own and must be used outside any namespace, which is
    // why this helper stands at global scope.
    Q_INIT_RESOURCE(tagmoor);
}

namespace tagmoor::gui {

namespace {

// Freedesktop name -> bundled drawing (data/icons).
const QHash<QString, QString> &bundledNames()
{
    // Several names may share one drawing, as edit-clear and edit-clear-all do. Each value is a
    // file name without folder or suffix.
    static const QHash<QString, QString> names{
        {"document-open", "folder-open"},          {"view-refresh", "refresh"},
        {"document-save", "device-floppy"},        {"document-export", "file-export"},
        {"document-import", "file-import"},        {"image-x-generic", "photo"},
        {"preferences-system", "settings"},        {"application-exit", "logout"},
        {"edit-select-all", "select-all"},         {"list-remove", "circle-minus"},
        {"edit-clear", "eraser"},                  {"edit-clear-all", "eraser"},
        {"x-office-calendar", "calendar"},         {"video-x-generic", "transform"},
        {"package-x-generic", "arrows-minimize"},  {"audio-volume-muted", "volume-off"},
        {"audio-x-generic", "music"},              {"media-seek-forward", "player-track-next"},
        {"media-seek-backward", "player-track-prev"}, {"camera-photo", "camera"},
        {"help-contents", "book"},                 {"help-faq", "lifebuoy"},
        {"system-software-update", "cloud-download"}, {"help-about", "info-circle"},
        {"media-playback-stop", "player-stop"},    {"applications-multimedia", "movie"},
        {"edit-delete", "trash"},                  {"go-down", "download"},
        {"document-edit", "edit"},                 {"go-previous", "arrow-back-up"},
        {"text-x-generic-template", "template"},   {"dialog-ok-apply", "check"},
        {"camera-web", "device-mobile"},           {"document-open-remote", "device-mobile"},
        {"document-properties", "info-circle"},    {"edit-copy", "copy"},
        {"edit-rename", "edit"},                   {"edit-undo", "arrow-back-up"},
        {"edit-copy", "copy"},
    };
    return names;
}

// The drawing rendered at each size, its strokes in colour.
void addRendered(QIcon &icon, const QByteArray &svg, const QColor &colour, QIcon::Mode mode)
{
    QByteArray coloured = svg;
    // The drawings must use the word currentColor for their strokes to be recoloured. For example,
    // QColor(228, 225, 222) puts #e4e1de in its place.
    coloured.replace("currentColor", colour.name().toLatin1());
    for (int size : {16, 20, 22, 24, 32, 40, 44, 48, 64}) {
        QBuffer buffer(&coloured);
        buffer.open(QIODevice::ReadOnly);
        // Reading needs Qt's SVG image support. Without it read() gives a null image, the size is
        // skipped and the icon can end up empty.
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image), mode);
    }
}

bool desktopIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    // Lightness runs from 0 for black to 255 for white, so the middle splits dark from light.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

bool hasBundledIcon(const QString &freedesktopName)
{
    return bundledNames().contains(freedesktopName);
}

QIcon bundledIcon(const QString &freedesktopName)
{
    // A static initialiser runs once, on the first call, and so registers the resources before any
    // of them is opened.
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(freedesktopName); it != cache.constEnd())
        return *it;
    const QString file = bundledNames().value(freedesktopName);
    QIcon icon;
    QFile source(QStringLiteral(":/icons/%1.svg").arg(file));
    if (!file.isEmpty() && source.open(QIODevice::ReadOnly)) {
        const QByteArray svg = source.readAll();
        // One drawing serves four modes: light grey at rest, white when active or selected, and a
        // dim grey when disabled.
        addRendered(icon, svg, QColor(228, 225, 222), QIcon::Normal);
        addRendered(icon, svg, QColor(255, 255, 255), QIcon::Active);
        addRendered(icon, svg, QColor(255, 255, 255), QIcon::Selected);
        addRendered(icon, svg, QColor(100, 97, 96), QIcon::Disabled);
    }
    // Unknown names are stored too, as null icons, so they are not looked up again.
    cache.insert(freedesktopName, icon);
    return icon;
}

QIcon themedIcon(const QString &freedesktopName)
{
    if (freedesktopName.isEmpty())
        return {};
    // The window is dark whatever the desktop: a light desktop's icons would vanish on it.
    if (desktopIsDark() && QIcon::hasThemeIcon(freedesktopName))
        return QIcon::fromTheme(freedesktopName);
    return bundledIcon(freedesktopName);
}

} // namespace tagmoor::gui
