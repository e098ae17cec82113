#include "qt_print.h"
#include "common/general_routines.h"
#include "common/settings_file.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto::common;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ReplaceInTextFile, EveryOccurrenceOnEachLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank.txt"));
    writeAll(path, "AAAxAA\r\naa AAA\r\nA\r\n\xE9\xE9 AA\r\n");
    ReplaceInTextFile(path, QStringLiteral("AA"), QStringLiteral("B"));
    // Left to right, non-overlapping, case-sensitive; line breaks and
    // 8-bit characters stay as they were.
    EXPECT_EQ(readAll(path), QByteArray("BAxB\r\naa BA\r\nA\r\n\xE9\xE9 B\r\n"));

    writeAll(path, "ab\nab");
    ReplaceInTextFile(path, QStringLiteral("b\na"), QStringLiteral("X"));   // never across lines
    EXPECT_EQ(readAll(path), QByteArray("ab\nab"));

    EXPECT_THROW(ReplaceInTextFile(dir.filePath(QStringLiteral("missing.txt")), QStringLiteral("a"), QStringLiteral("b")),
                 velto::Error);
}

TEST(CopyFileStream, CopiesWholeFile)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src.bin"));
    const QString dst = dir.filePath(QStringLiteral("dst.bin"));
    QByteArray big(200000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    writeAll(src, big);
    writeAll(dst, "old content that is longer than nothing");
    EXPECT_TRUE(CopyFileStream(src, dst));
    EXPECT_EQ(readAll(dst), big);

    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    writeAll(empty, QByteArray());
    EXPECT_FALSE(CopyFileStream(empty, dst));
    EXPECT_TRUE(QFileInfo::exists(dst));
    EXPECT_EQ(QFileInfo(dst).size(), 0);

    EXPECT_THROW(CopyFileStream(dir.filePath(QStringLiteral("none")), dst), velto::Error);
}

TEST(GeneralRoutines, DumpFilesArePrivateAndInTheTempFolder)
{
    QTemporaryDir dir;
    SettingsFile s;
    s.tempFolder = dir.filePath(QStringLiteral("velto-tmp/"));
    EXPECT_EQ(ErrorSqlDumpPath(s), dir.filePath(QStringLiteral("velto-tmp/ERROR.SQL")));
    EXPECT_EQ(SqlTxtDumpPath(s), dir.filePath(QStringLiteral("velto-tmp/SQL.txt")));
    WritePrivateFile(ErrorSqlDumpPath(s), "SELECT 1");
    EXPECT_EQ(readAll(ErrorSqlDumpPath(s)), QByteArray("SELECT 1"));
    const auto perms = QFileInfo(ErrorSqlDumpPath(s)).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    const auto dirPerms = QFileInfo(dir.filePath(QStringLiteral("velto-tmp"))).permissions();
    EXPECT_FALSE(dirPerms & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup));

    // A dump file name taken over by a link (say, by another user of a
    // shared temp folder) never writes through the link.
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    writeAll(victim, "keep me");
    ASSERT_TRUE(QFile::remove(SqlTxtDumpPath(s)) || !QFileInfo::exists(SqlTxtDumpPath(s)));
    ASSERT_TRUE(QFile::link(victim, SqlTxtDumpPath(s)));
    WritePrivateFile(SqlTxtDumpPath(s), "SELECT 2");
    EXPECT_EQ(readAll(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(SqlTxtDumpPath(s)).isSymLink());
    EXPECT_EQ(readAll(SqlTxtDumpPath(s)), QByteArray("SELECT 2"));
    EXPECT_FALSE(QFileInfo(SqlTxtDumpPath(s)).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(GeneralRoutines, DumpsWithoutATempSettingGoToTheUsersFolderUnderTheData)
{
    QTemporaryDir dir;
    SettingsFile s = SettingsFile::loadFile(dir.filePath(QStringLiteral("none.ini")), dir.path());
    const QString folder = SettingsFile::userWorkFolder(dir.path());
    ASSERT_TRUE(folder.startsWith(dir.path() + QStringLiteral("/VELTOTMP/")));
    EXPECT_EQ(ErrorSqlDumpPath(s), folder + QStringLiteral("ERROR.SQL"));
    WritePrivateFile(ErrorSqlDumpPath(s), "SELECT 1");
    EXPECT_EQ(readAll(folder + QStringLiteral("ERROR.SQL")), QByteArray("SELECT 1"));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST(GeneralRoutines, APrivateFolderIsNeverALink)
{
    QTemporaryDir dir;
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(theirs));
    ASSERT_TRUE(QFile::link(theirs, dir.filePath(QStringLiteral("dumps"))));
    EXPECT_THROW(EnsurePrivateFolder(dir.filePath(QStringLiteral("dumps"))), velto::Error);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("dangling"))));
    EXPECT_THROW(EnsurePrivateFolder(dir.filePath(QStringLiteral("dangling"))), velto::Error);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    // A missing folder is made with its parents, the folder itself private.
    EnsurePrivateFolder(dir.filePath(QStringLiteral("mine/deeper")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("mine/deeper"))).isDir());
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("mine/deeper"))).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // One that exists and is the user's is taken as it is.
    EnsurePrivateFolder(dir.filePath(QStringLiteral("mine")));
}

TEST(GeneralRoutines, IfThenVariantAndDrives)
{
    EXPECT_EQ(IfThenVariant(true, velto::db::Value(1), velto::db::Value("x")).asInt(), 1);
    EXPECT_EQ(IfThenVariant(false, velto::db::Value(1), velto::db::Value("x")).asString(), QStringLiteral("x"));
#ifndef Q_OS_WIN
    const QString before = QDir::currentPath();
    EXPECT_FALSE(DriveExists(QLatin1Char('Q')));
    EXPECT_EQ(QDir::currentPath(), before);
#endif
}
