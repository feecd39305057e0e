#pragma once
// A temporary file beside an output path, renamed into place only when the
// work is complete; removed on destruction otherwise. The rename never
// replaces a file that appeared at the output path meanwhile.

#include <QString>

namespace tagmoor::media {

class TemporaryOutput
{
public:
    // Creates an empty hidden file in finalPath's folder; isValid() false (with error) when that fails.
    explicit TemporaryOutput(const QString &finalPath);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput &) = delete;
    TemporaryOutput &operator=(const TemporaryOutput &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString error() const { return m_error; }
    // Renames the temporary file to the final path. With replace false an existing
    // file there makes it fail; with replace true it is replaced atomically.
    bool commit(bool replace = false);

private:
    QString m_final;
    QString m_path;
    QString m_error;
    bool m_committed = false;
};

} // namespace tagmoor::media
