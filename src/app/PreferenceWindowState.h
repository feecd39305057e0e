#pragma once
// What the preference window shows; the window binds to it, the command line sets it.

#include "app/ChoiceList.h"
#include "app/ChoiceLists.h"
#include "app/OnlineSettings.h"

#include <QColor>
#include <QString>

namespace tagmoor {

struct FontChoice {
    QString name;
    qint32 size = 0;
};

struct PreferenceWindowState {
    bool visible = false;
    QString pathLabel;
    QString fontLabel;
    QColor colorWell = Qt::white;
    ChoiceList position = choices::stampPosition();
    ChoiceList dateFormat = choices::stampDateFormat();
    bool fontPanelVisible = false;
    FontChoice fontPanelSelection; // preselected when the font panel opens
    OnlineSettings online;         // update check and map tiles, stored on apply as well
};

} // namespace tagmoor
