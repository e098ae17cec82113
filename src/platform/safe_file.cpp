#include "platform/safe_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {

namespace {
QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QString failureText(int err, const QString& path)
{
    return systemText(err) + QStringLiteral(" Filename ") + path;
}
} // namespace

bool WriteAllToDescriptor(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

SafeFile::SafeFile(QString path, DiskRoom* room) : path_(std::move(path)), room_(room)
{
    const QByteArray target = QFile::encodeName(path_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = ::open(tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int err = errno;
        tempName_.clear();
        throw FileWriteError(failureText(err, path_));
    }
}

SafeFile::~SafeFile()
{
    discard();
}

void SafeFile::fail(int err)
{
    discard();
    throw FileWriteError(failureText(err, path_));
}

void SafeFile::write(const char* data, qsizetype size)
{
    if (fd_ < 0)
        throw FileWriteError(failureText(EBADF, path_));
    qsizetype allowed = size;
    if (room_ && room_->bytesLeft < size)
        allowed = qMax<qint64>(room_->bytesLeft, 0);
    if (!WriteAllToDescriptor(fd_, data, allowed))
        fail(errno);
    written_ += allowed;
    if (room_)
        room_->bytesLeft -= allowed;
    if (allowed < size)
        fail(ENOSPC);
}

void SafeFile::commit()
{
    if (fd_ < 0)
        throw FileWriteError(failureText(EBADF, path_));
    if (::fsync(fd_) != 0)
        fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempName_.constData());
        tempName_.clear();
        throw FileWriteError(failureText(err, path_));
    }
    if (::rename(tempName_.constData(), QFile::encodeName(path_).constData()) != 0) {
        const int err = errno;
        ::unlink(tempName_.constData());
        tempName_.clear();
        throw FileWriteError(failureText(err, path_));
    }
    tempName_.clear();
    // The rename itself lives in the folder: sync it too, where the system allows.
    const int dir = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void SafeFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.isEmpty()) {
        ::unlink(tempName_.constData());
        tempName_.clear();
    }
}

QString TemporaryNameBeside(const QString& target)
{
    for (;;) {
        const QString name = target + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate(), 36);
        if (!QFileInfo::exists(name))
            return name;
    }
}

void PlaceWrittenFile(const QString& written, const QString& target)
{
    const QByteArray from = QFile::encodeName(written);
    auto fail = [&](int err) {
        ::unlink(from.constData());
        throw FileWriteError(failureText(err, target));
    };
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        fail(errno);
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void WriteFileSafely(const QString& path, const QByteArray& bytes, DiskRoom* room)
{
    SafeFile f(path, room);
    f.write(bytes);
    f.commit();
}

} // namespace velto
