/*
 * Writes output under a hidden temporary name in the target's folder and moves it to the final
 * name by rename, so that a partly written file does not show up there. TemporaryOutput creates
 * and locks the file, commit() renames it, and the destructor removes it if no commit succeeded. A
 * mutex-guarded set lists this process's temporaries from creation or reservation until commit,
 * destruction or forgetTemporary(). The process id in each name and the lock together let
 * removeStaleTemporaries() tell leftovers from files in use.
 */
#include "platform/export/TemporaryOutput.h"

#include "platform/NativeFile.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tagmoor::media {

namespace {

// Tries for a free random name before giving up, both in reserveTemporaryName() and in the
// constructor.
constexpr int kMaxAttempts = 64;

std::mutex &liveMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hold liveMutex() for each access, reads included.
std::set<QString> &liveSet()
{
    static std::set<QString> paths;
    return paths;
}

void addLive(const QString &path)
{
    const std::lock_guard lock(liveMutex());
    liveSet().insert(path);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString candidateName(const QString &folder)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    // The bound leaves out the alphabet's closing NUL: sizeof gives 37, so the index runs from 0
    // to 35.
    for (int i = 0; i < 8; ++i)
        random += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet) - 1)]);
    return folder + QStringLiteral("/.tagmoor-%1-%2.part").arg(::getpid()).arg(random);
}

// Must keep matching what candidateName() makes, or the cleanup misses files. The captured digits
// are the process id that processRunning() tests.
const QRegularExpression &temporaryPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.tagmoor-([0-9]{1,10})-[a-z0-9]{8}\\.part$"));
    return pattern;
}

// The names of the extended attributes of an open file.
QList<QByteArray> attributeNames(int fd)
{
    // Asks for the size first, then fetches. Names come back NUL-terminated one after another, so
    // the split below yields an empty last piece, which is skipped.
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0)
        return {};
    QByteArray names(size, '\0');
    const ssize_t got = ::flistxattr(fd, names.data(), std::size_t(names.size()));
    if (got <= 0)
        return {};
    names.truncate(got);
    QList<QByteArray> out;
    for (const QByteArray &name : names.split('\0'))
        if (!name.isEmpty())
            out << name;
    return out;
}

// The old file's mode, and its attributes the new file has not set itself.
void passOnModeAndAttributes(const QByteArray &oldPath, const QByteArray &newPath)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO and O_NOFOLLOW refuses a link. The type is
    // checked on the open descriptor, so a change at the path cannot alter the answer.
    const int oldFd = ::open(oldPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (oldFd < 0)
        return;
    struct stat st {};
    if (::fstat(oldFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(oldFd);
        return;
    }
    const int newFd = ::open(newPath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (newFd >= 0) {
        ::fchmod(newFd, st.st_mode & 07777);
        const QList<QByteArray> existing = attributeNames(newFd);
        for (const QByteArray &name : attributeNames(oldFd)) {
            if (existing.contains(name))
                continue;
            const ssize_t size = ::fgetxattr(oldFd, name.constData(), nullptr, 0);
            if (size < 0)
                continue;
            QByteArray value(size, '\0');
            const ssize_t got = ::fgetxattr(oldFd, name.constData(), value.data(), std::size_t(value.size()));
            if (got >= 0)
                ::fsetxattr(newFd, name.constData(), value.constData(), std::size_t(got), 0);
        }
        ::close(newFd);
    }
    ::close(oldFd);
}

bool processRunning(qint64 pid)
{
    // In kill() an id of 0 or below addresses process groups, and the name pattern admits ten
    // digits, such as 9999999999, which do not fit pid_t. Signal 0 merely tests for the process;
    // EPERM means it exists but may not be signalled.
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString reserveTemporaryName(const QString &folder)
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const QString candidate = candidateName(folder);
        struct stat st {};
        // lstat counts a dangling link as taken. An error other than ENOENT does not prove the
        // name free, so it uses up an attempt.
        if (::lstat(encodePath(candidate).constData(), &st) != 0 && errno == ENOENT) {
            addLive(candidate);
            return candidate;
        }
    }
    return {};
}

void forgetTemporary(const QString &path)
{
    const std::lock_guard lock(liveMutex());
    liveSet().erase(path);
}

QStringList liveTemporaries()
{
    const std::lock_guard lock(liveMutex());
    QStringList out;
    // A reserved name may have no file yet, so existence is checked at the time of the call.
    for (const QString &path : liveSet())
        if (pathStatus(path).exists)
            out << path;
    return out;
}

bool isTemporaryName(const QString &fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

TemporaryOutput::TemporaryOutput(const QString &finalPath) : m_final(finalPath)
{
    const QFileInfo info(finalPath);
    if (finalPath.isEmpty() || !pathStatus(info.absolutePath()).isFolder) {
        m_error = QStringLiteral("The output folder does not exist.");
        return;
    }
    // Stays EEXIST when every attempt meets a taken name, so the message below still has a cause
    // to give.
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxAttempts && m_lockFd < 0; ++attempt) {
        const QString candidate = candidateName(info.absolutePath());
        const int fd = ::open(encodePath(candidate).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            lastError = errno;
            // Another name helps just when this one was taken; O_EXCL makes the creation itself
            // that test.
            if (lastError != EEXIST)
                break;
            continue;
        }
        // Held until the object goes: start-up cleanup of other runs leaves it alone.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_lockFd = fd;
        m_path = candidate;
        addLive(m_path);
    }
    if (m_lockFd < 0)
        m_error = QStringLiteral("The output folder is not writable: %1").arg(errnoText(lastError));
}

TemporaryOutput::~TemporaryOutput()
{
    // The file is removed while still listed and locked, and the lock goes last. After a commit
    // m_path still holds the temporary name, so m_committed is what prevents the removal.
    if (!m_committed && !m_path.isEmpty())
        QFile::remove(m_path);
    if (!m_path.isEmpty())
        forgetTemporary(m_path);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool TemporaryOutput::commit(bool replace)
{
    if (m_path.isEmpty())
        return false;
    // Without replace, RENAME_NOREPLACE makes the kernel check and rename in one step, so a file
    // that appears at the last moment is not overwritten.
    if (replace) {
        if (!replaceFile(m_path, m_final, &m_error))
            return false;
    } else if (::renameat2(AT_FDCWD, encodePath(m_path).constData(), AT_FDCWD,
                           encodePath(m_final).constData(), RENAME_NOREPLACE)
               != 0) {
        m_error = errno == EEXIST ? QStringLiteral("A file already exists at the output path.")
                                  : QStringLiteral("The output could not be put in place: %1").arg(errnoText(errno));
        return false;
    }
    m_committed = true;
    forgetTemporary(m_path);
    return true;
}

namespace {

// renameReplacing for encoded names; st: what lstat found at to (exists false: nothing).
bool renameOver(const QByteArray &from, const QByteArray &to, bool exists, const struct stat &st)
{
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && S_ISREG(st.st_mode)
        && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        // The old file now has the other name; its removal is not the output's business.
        ::unlink(from.constData());
        return true;
    }
    // Reached for a link, for a free name, and when the exchange failed, as on a file system
    // without RENAME_EXCHANGE; errno is then the one from this call.
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

bool renameReplacing(const QString &from, const QString &to)
{
    const QByteArray source = encodePath(from), target = encodePath(to);
    struct stat st {};
    const bool exists = ::lstat(target.constData(), &st) == 0;
    return renameOver(source, target, exists, st);
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = encodePath(from), target = encodePath(to);
    struct stat st {};
    const bool exists = ::lstat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        if (error)
            *error = QStringLiteral("A folder is in the way of the output.");
        return false;
    }
    // Done before the rename, so that the file already has its mode and attributes when it appears
    // under the final name.
    if (exists && S_ISREG(st.st_mode))
        passOnModeAndAttributes(target, source);
    if (!renameOver(source, target, exists, st)) {
        if (error)
            *error = QStringLiteral("The output could not be put in place: %1").arg(errnoText(errno));
        return false;
    }
    return true;
}

QStringList removeStaleTemporaries(const QString &folder)
{
    QStringList removed;
    if (folder.isEmpty() || !pathStatus(folder).isFolder)
        return removed;
    // Bounded: a storage folder may be a large tree.
    int visited = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The limit counts each file visited, not just those that match the pattern.
    while (it.hasNext() && ++visited <= 200000) {
        const QString path = it.next();
        const QRegularExpressionMatch match = temporaryPattern().match(it.fileName());
        // This also skips the temporaries of this process, whose own id is running.
        if (!match.hasMatch() || processRunning(match.captured(1).toLongLong()))
            continue;
        const QByteArray name = encodePath(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A lock held elsewhere makes flock fail at once instead of waiting, and the file is then
        // left alone. The unlink happens while this lock is held.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(name.constData()) == 0)
            removed << path;
        ::close(fd);
    }
    return removed;
}

} // namespace tagmoor::media
