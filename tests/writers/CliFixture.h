#pragma once
// tagmoor-cli run in-process over a scratch home: a folder for sources and a
// storage folder, the commands' exit code and what they printed.
#include "app/RecordingServices.h"
#include "cli/CliRunner.h"
#include "cli/ExitCode.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

class CliFixture : public ::testing::Test
{
protected:
    CliFixture()
    {
        tagmoor::cli::registerCommands(registry);
        work = home.path() + QStringLiteral("/in");
        QDir().mkpath(work);
        storage = home.path() + QStringLiteral("/out");
    }

    struct Result {
        int code;
        QString out;
        QString err;
    };
    // Runs the command line with --storage (the fixture's storage folder unless given).
    Result run(QStringList arguments, const QString &storageFolder = {})
    {
        arguments.prepend(storageFolder.isEmpty() ? storage : storageFolder);
        arguments.prepend(QStringLiteral("--storage"));
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        tagmoor::cli::Console console(outStream, errStream);
        const tagmoor::cli::CliPlatform platform{defaults, fileDates, version, home.path()};
        const int code = tagmoor::cli::CliRunner(registry, console).run(arguments, platform);
        outStream.flush();
        errStream.flush();
        return {code, out, err};
    }

    QTemporaryDir home;
    QString storage;
    QString work;
    tagmoor::MemoryDefaultsStore defaults;
    tagmoor::PosixFileDates fileDates;
    tagmoor::FixedVersionSource version;
    tagmoor::cli::CommandRegistry registry;
};
