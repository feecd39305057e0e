#pragma once
// What the photo side of the window shows: the browser's selection, the info
// lines and edit fields, the metadata tree, the maps, the edit panel, the GPS
// dialog and the photo date window. Plain state: the commands change it, the
// window draws it.

#include "photos/PhotoFields.h"
#include "photos/PropertyTree.h"

#include <QList>
#include <QString>

#include <vector>

namespace tagmoor::photos {

struct MapPin {
    double latitude = 0;
    double longitude = 0;
};

// A map region: centre, span in degrees and its pins.
struct MapState {
    bool visible = false;
    double latitude = 0;
    double longitude = 0;
    double latitudeSpan = 0.1255;
    double longitudeSpan = 0.234;
    std::vector<MapPin> pins;
    int revision = 0; // counts set-ups, so a view knows to redraw

    // Centres on the position with the standard span and adds a pin there (earlier pins stay).
    void setUp(double lat, double lon)
    {
        visible = true;
        latitude = lat;
        longitude = lon;
        latitudeSpan = 0.1255;
        longitudeSpan = 0.234;
        pins.push_back({lat, lon});
        ++revision;
    }
};

// The GPS dialog's five texts.
struct GpsFields {
    QString dateStamp; // dateStamplab
    QString timeStamp; // timeStamplab
    QString altitude;  // altitudelab
    QString longitude; // longtitudelab
    QString latitude;  // latitudelab
};

struct GpsDialogState {
    GpsFields fields;
    MapState map;
    bool visible = false;
    bool modal = false;
};

struct PhotoDateWindowState {
    QString orignalDatelab;
    QString diginalDatelab;
    bool visible = false;      // the single-photo window
    bool multiVisible = false; // the batch date window, opened for two or more photos
    QString mutSetDatePlaceholder;
};

struct PhotoPaneState {
    QList<int> selection; // positions in the item list
    PhotoFields fields;
    PropertyTree tree;
    QString previewPath;  // the photo shown large; empty for none
    MapState map;         // the small map of the info area
    MapState mapWindow;   // the map window of "Show map"
    bool mapWindowVisible = false;
    bool editPanelOpen = false;
    QList<PhotoField> templateFields; // filled from a template: edited at the next apply
    GpsDialogState gpsDialog;
    PhotoDateWindowState dateWindow;
    int revision = 0;     // counts changes of the pane, so a view knows to redraw
};

} // namespace tagmoor::photos
