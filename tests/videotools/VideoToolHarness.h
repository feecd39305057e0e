#pragma once
// A command shell over given services with a selection, a storage folder and
// an import root the test sets, and recording alerts and file viewer.

#include "platform/RecordingAlerts.h"
#include "platform/RecordingFileViewer.h"
#include "videotools/VideoTools.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace videotoolfakes {

using namespace tagmoor;
using namespace tagmoor::videotools;

inline IKImageItemPtr record(const QString &path)
{
    IKImageItemPtr item = makeImageItem();
    item->setFilePath(path);
    item->setFileName(QFileInfo(path).fileName());
    return item;
}

struct Harness {
    QTemporaryDir dir;
    QString storage = dir.filePath("store");
    QList<IKImageItemPtr> selection;
    ImportRoot root;
    RecordingAlerts alerts;
    RecordingFileViewer viewer;
    VideoTools tools;

    // services.viewer is replaced by the recording viewer.
    explicit Harness(VideoToolServices services) : tools(environment(services)) { QDir().mkpath(storage); }

    VideoToolsEnvironment environment(VideoToolServices services)
    {
        VideoToolsEnvironment env;
        env.selectedItems = [this] { return selection; };
        env.storageFolder = [this] { return storage; };
        env.importRoot = [this] { return root; };
        env.alerts = &alerts;
        services.viewer = &viewer;
        env.services = services;
        return env;
    }
    void select(const QString &path) { selection << record(path); }
    // Files in the storage folder (not below it), by name.
    QStringList storedNames() const { return QDir(storage).entryList(QDir::Files, QDir::Name); }
    QString stored(const QString &name) const { return storage + QLatin1Char('/') + name; }
};

} // namespace videotoolfakes
