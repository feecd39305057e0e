#pragma once
// The photo last selected or double-clicked.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tagmoor {

struct Coordinates {
    double latitude = 0;  // signed degrees, north positive
    double longitude = 0; // signed degrees, east positive
};

struct PhotoState {
    std::optional<QString> currentChooseFilePath; // absent until a photo is chosen
    QString currentFileName;
    QVariantMap currentExifDictionary;
    Coordinates currentCoords;
    bool bMapPreview = false;
};

} // namespace tagmoor
