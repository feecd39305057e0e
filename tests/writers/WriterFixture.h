#pragma once
// A storage folder, real file dates, a recording file viewer and the
// standard writers, plus helpers to read outputs back.

#include "library/AudioMetadataReader.h"
#include "library/VideoMetadataReader.h"
#include "platform/PosixFileDates.h"
#include "platform/RecordingFileViewer.h"
#include "writers/MetadataCommands.h"
#include "writers/PaneEditing.h"
#include "writers/StandardWriterEnvironment.h"

#include "support/TestSupport.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class WriterFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // Imports path the way the media library does.
    tagmoor::IKImageItemPtr import(const QString &path) const;
    // Shows the record in its pane (fill and old values, flags cleared).
    void show(const tagmoor::IKImageItemPtr &record);
    // Begins editing a field and types text into it.
    void type(tagmoor::writers::VideoField field, const QString &text);
    void type(tagmoor::writers::AudioField field, const QString &text);

    void save(const QList<tagmoor::IKImageItemPtr> &records);
    // Waits for every export; returns the outputs revealed.
    QStringList finish();

    // Half a second of MPEG-2 video in an MXF file made by ffmpeg at path; empty when it failed.
    static QString makeMxf(const QString &path);
    // A value exiftool shows under a tag (e.g. "ItemList:Title"), empty when none.
    static QString exif(const QJsonObject &object, const QString &tag);
    // What ffmpeg says while decoding the whole file (empty when clean).
    static QString decodeErrors(const QString &path);

    QString work;    // scratch folder for sources
    QString storage; // storage folder
    QTemporaryDir tmp;
    tagmoor::PosixFileDates dates;
    tagmoor::RecordingFileViewer viewer;
    std::unique_ptr<tagmoor::writers::StandardWriterEnvironment> standard;
    std::unique_ptr<tagmoor::writers::MetadataCommands> commands;
    tagmoor::writers::SaveInputs inputs;
};
