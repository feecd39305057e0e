#pragma once
// A launched controller over recording services, a folder "in" for copies of
// sample photos and the storage folder "out"; helpers that judge outputs with
// exiftool and decoded pixels.

#include "app/AppDelegate.h"
#include "app/RecordingServices.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tagmoor {

class PhotoFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(in());
        QDir().mkpath(storage());
        app = std::make_unique<AppDelegate>(services.services());
        app->setStorageOverride(storage());
        app->awakeFromNib();
        app->applicationDidFinishLaunching();
    }
    void TearDown() override { app.reset(); }

    QString in() const { return home.path() + QStringLiteral("/in"); }
    QString storage() const { return home.path() + QStringLiteral("/out"); }
    QString output(const QString &name) const { return storage() + QLatin1Char('/') + name; }

    // A copy of a corpus photo in "in".
    QString sample(const QString &relative) { return testsupport::copyCorpus(relative, in()); }

    // Adds the paths to the photo browser and selects every entry.
    void addAndSelectAll(const QStringList &paths)
    {
        app->photoBrowserAdd(paths);
        QList<int> all;
        for (int i = 0; i < int(app->localPhotoItemArray().size()); ++i)
            all << i;
        app->imageBrowserSelectionDidChange(all);
    }

    // exiftool -a -G1 tags without the file system's and the composite ones.
    static QJsonObject metadataTags(const QString &path, const QStringList &extra = {})
    {
        QJsonObject tags = testsupport::exiftool(path, extra);
        for (const QString &key : tags.keys())
            if (key.startsWith(QLatin1String("System:")) || key.startsWith(QLatin1String("Composite:"))
                || key.startsWith(QLatin1String("File:")) || key.startsWith(QLatin1String("ExifTool:"))
                || key == QLatin1String("SourceFile"))
                tags.remove(key);
        return tags;
    }

    // Keys whose values differ between two tag sets (present in one only, too).
    static QStringList changedTags(const QJsonObject &before, const QJsonObject &after)
    {
        QStringList changed;
        for (const QString &key : before.keys())
            if (!after.contains(key) || after.value(key) != before.value(key))
                changed << key;
        for (const QString &key : after.keys())
            if (!before.contains(key))
                changed << key;
        changed.sort();
        changed.removeDuplicates();
        return changed;
    }

    // A hash of the decoded pixels (Qt's reader; orientation not applied).
    static QByteArray pixelHash(const QString &path)
    {
        QImage image(path);
        if (image.isNull())
            return {};
        image = image.convertToFormat(QImage::Format_RGBA8888);
        return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                        QCryptographicHash::Sha256).toHex();
    }

    QTemporaryDir home;
    RecordingServices services{home.path()};
    std::unique_ptr<AppDelegate> app;
};

} // namespace tagmoor
