#pragma once
// Thumbnail files of camera items: TIFF pictures in a private folder made for
// this run (mode 0700, random name, "<index>.tiff" inside), removed with this
// object. Pictures are decoded and scaled on a worker pool; each answer comes
// back on the owner's thread.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>

namespace tagmoor {

class CameraThumbnails : public QObject
{
    Q_OBJECT
public:
    // The longer side of a thumbnail in pixels.
    static constexpr int kSide = 170;

    explicit CameraThumbnails(QObject *parent = nullptr);
    // Waits for the pictures being made, then removes the folder.
    ~CameraThumbnails() override;

    bool isValid() const { return m_folder.isValid(); }
    QString folder() const { return m_folder.path(); }
    // The shared picture of items that have no thumbnail yet (written on first use).
    QString placeholderPath(bool movie);
    QImage placeholder(bool movie) const;
    // A file for the item's own data when the thumbnail is made from it.
    QString dataPath(int index) const;

    using Done = std::function<void(const QImage &image, const QString &path)>;
    // From a device's picture bytes; a null image (and no path) when they do not decode.
    void makeFromPicture(int index, const QByteArray &bytes, Done done);
    // From the item's file at dataPath (the first frame of a movie), which is removed afterwards.
    void makeFromFile(int index, const QString &dataPath, bool movie, Done done);
    // Blocks until every started picture is made (its answer is still queued).
    void waitForDone() { m_pool.waitForDone(); }

private:
    QString thumbnailPath(int index) const;
    void finish(int index, QImage image, Done done);

    QTemporaryDir m_folder;
    QThreadPool m_pool;
    QString m_placeholder[2];
};

} // namespace tagmoor
