#pragma once
// Shared helpers for tests: sample files, temporary folders, outside tools.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// Folder of the read-only sample corpus (TAGMOOR_CORPUS or the build default).
QString corpusDir();
// Absolute path of a corpus file, e.g. corpus("video/with-gps.mov"); empty if missing.
QString corpus(const QString &relative);
// Fails the current test when the corpus is not available: it ships with the tree.
#define REQUIRE_CORPUS()                                                                   \
    do {                                                                                   \
        if (::testsupport::corpusDir().isEmpty())                                          \
            GTEST_FAIL() << "sample corpus missing (tests/corpus or TAGMOOR_CORPUS)";      \
    } while (0)

// Copies a corpus file into dir and returns the copy's path (corpus files stay unchanged).
QString copyCorpus(const QString &relative, const QString &dir);

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program (no shell) and waits for it (timeout in ms).
ProcessResult run(const QString &program, const QStringList &args, int timeoutMs = 120000);

// exiftool -j -a -G1 [extra] PATH, the first object of the array ({} on failure).
QJsonObject exiftool(const QString &path, const QStringList &extra = {});
// ffprobe -show_format -show_streams as JSON ({} on failure).
QJsonObject ffprobe(const QString &path, const QStringList &extra = {});
// A file's bytes (empty if unreadable); writes bytes as the whole file (true on success).
QByteArray fileBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
// SHA-256 of a file's bytes, hex; empty if unreadable.
QString sha256(const QString &path);

// Fixtures made with the ffmpeg CLI. Each returns the path, or empty on failure.
struct ClipOptions {
    double seconds = 2.0;
    int width = 320;
    int height = 240;
    int fps = 25;
    bool audio = true;
    QString videoCodec = QStringLiteral("libx264");
    QString audioCodec = QStringLiteral("aac");
    QStringList extraArgs; // inserted before the output path (e.g. -metadata title=x)
};
QString makeClip(const QString &path, const ClipOptions &options = {});
// A tone of the given length; codec chosen by the ffmpeg muxer for the extension.
QString makeTone(const QString &path, double seconds = 1.0, const QStringList &extraArgs = {});
// A JPEG/PNG/TIFF test picture of the given size (format by extension).
QString makePicture(const QString &path, int width = 64, int height = 48);
// Runs exiftool with the given writing arguments on path in place; true on success.
bool exiftoolWrite(const QString &path, const QStringList &args);

} // namespace testsupport
