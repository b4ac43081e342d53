#include "platform/text/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace text {
namespace {

constexpr char kTemporaryMark[] = ".tappograph-save-";
constexpr int kTemporaryLetters = 6;
// Room for the mark, the dot and the letters within the 255 bytes of a file name.
constexpr qsizetype kLongestPrefixedName = 200;

// The file a symbolic link names (through chains of links); the path itself otherwise.
QString finalTarget(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// What stands at `path`, for a write: nothing, an ordinary file, or a problem.
FileProblem refusalToReplace(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return {};
    if (info.isDir()) return {FileFailure::IsFolder, path, {}};
    if (!info.isFile()) return {FileFailure::NotRegular, path, {}};
    return {};
}

bool isTemporaryName(const QString& name, const QString& prefix) {
    if (name.size() != prefix.size() + kTemporaryLetters || !name.startsWith(prefix)) return false;
    for (const QChar c : QStringView(name).sliced(prefix.size())) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

// ".NAME.tappograph-save-XXXXXX", for any NAME.
bool isAnyTemporaryName(const QString& name) {
    const qsizetype mark = name.lastIndexOf(QLatin1String(kTemporaryMark));
    return name.startsWith(u'.') && mark > 0 && isTemporaryName(name, name.left(mark + qsizetype(sizeof kTemporaryMark) - 1));
}

QString randomLetters() {
    static constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString letters;
    for (int i = 0; i < kTemporaryLetters; ++i) letters += QChar(kLetters[QRandomGenerator::global()->bounded(62)]);
    return letters;
}

#ifdef Q_OS_UNIX

class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

int openWithoutWaiting(const QString& path, int flags) {
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A temporary file of ours that no write holds any more (the one that made it was killed or
// crashed) is removed. A write holds a lock on its temporary file for as long as it runs.
template <typename Matches>
int removeStaleTemporariesWhere(const QString& folder, const Matches& matches) {
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString& name : names) {
        if (!matches(name)) continue;
        const QString path = dir.filePath(name);
        FileHandle fd(openWithoutWaiting(path, O_RDONLY | O_NOFOLLOW));
        struct stat status {};
        if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::unlink(QFile::encodeName(path).constData()) == 0) ++removed;
    }
    return removed;
}

void removeStaleTemporaries(const QString& folder, const QString& prefix) {
    removeStaleTemporariesWhere(folder, [&](const QString& name) { return isTemporaryName(name, prefix); });
}

bool sameFile(int fd, const QString& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Creates and locks a new temporary file beside the target. A file that a cleaner removed
// between its creation and the lock is given up for another.
FileProblem createTemporary(const QString& target, const QString& prefix, QString& path, FileHandle& fd) {
    const QDir folder = QFileInfo(target).dir();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder.filePath(prefix + randomLetters());
        fd.reset(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return {FileFailure::CannotWrite, target, systemReason(errno)};
        }
        int locked;
        do {
            locked = ::flock(fd.get(), LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0 && sameFile(fd.get(), path)) return {};
        fd.reset();
    }
    return {FileFailure::CannotWrite, target, systemReason(EEXIST)};
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool syncFile(int fd) {
    int synced;
    do {
        synced = ::fsync(fd);
    } while (synced != 0 && errno == EINTR);
    return synced == 0;
}

#endif

}  // namespace

QString FileProblem::message() const {
    switch (failure) {
    case FileFailure::None: return {};
    case FileFailure::NotFound: return QStringLiteral("File not found: %1").arg(path);
    case FileFailure::IsFolder: return QStringLiteral("%1 is a folder, not a file").arg(path);
    case FileFailure::NotRegular: return QStringLiteral("%1 is not an ordinary file").arg(path);
    case FileFailure::CannotOpen: return QStringLiteral("Cannot open %1: %2").arg(path, reason);
    case FileFailure::CannotRead: return QStringLiteral("Cannot read %1: %2").arg(path, reason);
    case FileFailure::CannotWrite: return QStringLiteral("Cannot write %1: %2").arg(path, reason);
    }
    return {};
}

QString systemReason(int errorNumber) {
    return QString::fromLocal8Bit(std::generic_category().message(errorNumber).c_str());
}

QString temporaryPrefixFor(const QString& fileName) {
    QString name = fileName;
    while (QFile::encodeName(name).size() > kLongestPrefixedName) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    }
    return u'.' + name + QLatin1String(kTemporaryMark);
}

FileProblem openForReading(const QString& path, QFile& file) {
    if (path.isEmpty()) return {FileFailure::NotFound, path, {}};
#ifdef Q_OS_UNIX
    // Only a name that is not there is "not found": a folder that may not be searched is no
    // proof that the file is missing, and a caller could take the name for a new file.
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) {
        const int error = errno;
        return {error == ENOENT ? FileFailure::NotFound : FileFailure::CannotOpen, path,
                error == ENOENT ? QString() : systemReason(error)};
    }
    if (S_ISDIR(named.st_mode)) return {FileFailure::IsFolder, path, {}};
    if (!S_ISREG(named.st_mode)) return {FileFailure::NotRegular, path, {}};
    // Opened without waiting, so that a pipe put there meanwhile cannot block the open either.
    FileHandle fd(openWithoutWaiting(path, O_RDONLY));
    if (fd.get() < 0) return {FileFailure::CannotOpen, path, systemReason(errno)};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return {FileFailure::CannotOpen, path, systemReason(errno)};
    if (!S_ISREG(status.st_mode)) return {S_ISDIR(status.st_mode) ? FileFailure::IsFolder : FileFailure::NotRegular, path, {}};
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        return {FileFailure::CannotOpen, path, file.errorString()};
    }
    fd.release();
#else
    const QFileInfo info(path);
    if (!info.exists()) return {FileFailure::NotFound, path, {}};
    if (info.isDir()) return {FileFailure::IsFolder, path, {}};
    if (!info.isFile()) return {FileFailure::NotRegular, path, {}};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) return {FileFailure::CannotOpen, path, file.errorString()};
#endif
    return {};
}

FileProblem writeAtomically(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return {FileFailure::NotFound, path, {}};
    const QString target = finalTarget(path);
    if (FileProblem refused = refusalToReplace(target)) {
        refused.path = path;
        return refused;
    }
#ifdef Q_OS_UNIX
    AtomicFile file;
    if (FileProblem failed = file.open(path)) return failed;
    if (!writeAll(file.handle(), bytes)) {
        const int error = errno;
        file.cancel();
        return {FileFailure::CannotWrite, path, systemReason(error)};
    }
    return file.commit();
#else
    QSaveFile file(target);
    // Unbuffered: a write that fails when a buffer is flushed at commit would go unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {FileFailure::CannotWrite, path, reason};
    }
    if (!file.commit()) return {FileFailure::CannotWrite, path, file.errorString()};
    return {};
#endif
}

#ifdef Q_OS_UNIX

AtomicFile::~AtomicFile() { cancel(); }

FileProblem AtomicFile::open(const QString& path) {
    cancel();
    path_ = path;
    if (path.isEmpty()) return {FileFailure::NotFound, path, {}};
    target_ = finalTarget(path);
    if (FileProblem refused = refusalToReplace(target_)) {
        refused.path = path;
        return refused;
    }
    // A file that may not be written is not replaced either, though its folder would allow it.
    if (QFileInfo::exists(target_) && ::access(QFile::encodeName(target_).constData(), W_OK) != 0) {
        return {FileFailure::CannotWrite, path, systemReason(errno)};
    }
    const QString prefix = temporaryPrefixFor(QFileInfo(target_).fileName());
    removeStaleTemporaries(QFileInfo(target_).absolutePath(), prefix);
    FileHandle fd;
    if (FileProblem failed = createTemporary(target_, prefix, temporary_, fd)) {
        failed.path = path;
        temporary_.clear();
        return failed;
    }
    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) ::fchmod(fd.get(), old.st_mode & 07777);
    fd_ = fd.release();
    return {};
}

FileProblem AtomicFile::commit() {
    if (fd_ < 0) return {FileFailure::CannotWrite, path_, systemReason(EBADF)};
    if (!syncFile(fd_) ||
        ::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0) {
        const int error = errno;
        cancel();
        return {FileFailure::CannotWrite, path_, systemReason(error)};
    }
    ::close(fd_);  // the lock goes with it, once the temporary file is in place
    fd_ = -1;
    temporary_.clear();
    syncFolderOf(target_);
    return {};
}

void AtomicFile::cancel() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(temporary_).constData());
    ::close(fd_);
    fd_ = -1;
    temporary_.clear();
}

int removeAbandonedTemporaries(const QString& folder) {
    return removeStaleTemporariesWhere(folder, isAnyTemporaryName);
}

#endif

qint64 standardOutputFileStart() {
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0 && (flags & O_APPEND)) return qint64(status.st_size);
    return qint64(::lseek(STDOUT_FILENO, 0, SEEK_CUR));
#else
    return -1;
#endif
}

void cutStandardOutputBackTo(qint64 start) {
#ifdef Q_OS_UNIX
    if (start < 0) return;
    if (::ftruncate(STDOUT_FILENO, off_t(start)) == 0) ::lseek(STDOUT_FILENO, off_t(start), SEEK_SET);
#else
    Q_UNUSED(start);
#endif
}

void syncFolderOf(const QString& path) {
#ifdef Q_OS_UNIX
    // A file system that cannot flush a folder has nothing more to flush: failures are left.
    const FileHandle folder(openWithoutWaiting(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY));
    if (folder.get() >= 0) syncFile(folder.get());
#else
    Q_UNUSED(path);
#endif
}

}  // namespace text
