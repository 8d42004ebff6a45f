#include "singleinstanceguard.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace kelvo {

namespace {

QString lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& name, const QString& folder)
    : path_(QDir(folder.isEmpty() ? lockFolder() : folder).filePath(name + QStringLiteral(".lock")))
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

bool SingleInstanceGuard::acquire()
{
    if (fd_ >= 0)
        return true;
    // O_CLOEXEC: programs we start (the PDF viewer of the help) must not inherit the lock.
    const QByteArray encoded = QFile::encodeName(path_);
    int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    fd_ = fd;
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The content is informative only: a failed write changes nothing.
    if (::ftruncate(fd_, 0) == 0 && ::write(fd_, pid.data(), pid.size()) < 0)
        return true;
    return true;
}

} // namespace kelvo
