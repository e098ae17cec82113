#include "platform/safe_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using velto::DiskRoom;
using velto::FileWriteError;
using velto::SafeFile;
using velto::WriteFileSafely;

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray lines(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "EMPLOYEE " + QByteArray::number(i).rightJustified(5, '0') + " 0000012345\r\n";
    return out;
}
} // namespace

TEST(SafeFile, PutsTheWholeFileInPlaceAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBS.TXT"));
    {
        SafeFile f(path);
        f.write(QByteArray("H1\r\n"));
        EXPECT_FALSE(QFile::exists(path)) << "the target appears only at commit";
        f.write(QByteArray("D1\r\n"));
        f.commit();
    }
    EXPECT_EQ(readAll(path), QByteArray("H1\r\nD1\r\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("DBS.TXT")});

    // A file replaced whole, and one dropped before commit leaves the old one.
    WriteFileSafely(path, QByteArray("NEW"));
    EXPECT_EQ(readAll(path), QByteArray("NEW"));
    {
        SafeFile f(path);
        f.write(QByteArray("HALF"));
    }
    EXPECT_EQ(readAll(path), QByteArray("NEW"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("DBS.TXT")});
}

TEST(SafeFile, AFullDiskIsAFailureThatLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CPF.TXT"));
    const QByteArray bytes = lines(40);
    for (const qint64 room : {qint64(0), qint64(1), bytes.size() / 2, bytes.size() - 1}) {
        DiskRoom left{room};
        try {
            SafeFile f(path, &left);
            f.write(bytes.left(100));
            f.write(bytes.mid(100));
            f.commit();
            FAIL() << "a write past the room left succeeded, room " << room;
        } catch (const FileWriteError& e) {
            EXPECT_EQ(e.message(), QString::fromLocal8Bit(strerror(ENOSPC)) + QStringLiteral(" Filename ") + path);
        }
        EXPECT_TRUE(entries(dir.path()).isEmpty()) << "room " << room;
    }
    DiskRoom exact{bytes.size()};
    WriteFileSafely(path, bytes, &exact);
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(exact.bytesLeft, 0);
}

TEST(SafeFile, AFolderThatCannotTakeTheFileFailsAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/UOB.TXT"));
    EXPECT_THROW(SafeFile{path}, FileWriteError);
    EXPECT_THROW(WriteFileSafely(path, "x"), FileWriteError);
}

TEST(SafeFile, TheSystemsRefusalIsSeenOnDevFull)
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const QByteArray bytes = lines(10);
    errno = 0;
    EXPECT_FALSE(velto::WriteAllToDescriptor(fd, bytes.constData(), bytes.size()));
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

// A real full disk: a small private tmpfs, where the system allows a mount.
TEST(SafeFile, ARealFullDiskLeavesNoFile)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "a private tmpfs cannot be mounted here: " << strerror(errno);
    }
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount(at.constData()); }
    } unmount{mountPoint};
    const QString path = dir.filePath(QStringLiteral("EDI.TXT"));
    const QByteArray bytes = lines(4000);   // far more than 64 KB
    try {
        WriteFileSafely(path, bytes);
        ADD_FAILURE() << "a file larger than the disk was reported written";
    } catch (const FileWriteError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromLocal8Bit(strerror(ENOSPC)))) << e.what();
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty());
    WriteFileSafely(path, bytes.left(4000));
    EXPECT_EQ(readAll(path), bytes.left(4000));
    QFile::remove(path);
}
