#include "dbupgrade/archive.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace velto::test {
namespace {

using dbupgrade::ExtractArchive;

// Writes an archive of (name, bytes) entries, AES-256 encrypted when a
// password is given.
void makeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries, const QByteArray& password)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t idx = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0);
        if (!password.isEmpty()) {
            ASSERT_EQ(zip_file_set_encryption(z, zip_uint64_t(idx), ZIP_EM_AES_256, password.constData()), 0);
        }
    }
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class ArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir tmp_;
    QString archive() const { return tmp_.filePath(QStringLiteral("ZEM8DATA.ZIP")); }
    QString dest() const { return tmp_.filePath(QStringLiteral("COMPANY/ACME")); }
};

TEST_F(ArchiveTest, ExtractsEveryFileWithThePassword)
{
    QByteArray big(200000, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char(i * 7);
    makeZip(archive(), {{"ACME.db", big}, {"REPORTS/readme.txt", "line 1\r\nline 2\r\n"}}, "tmpl-pw-9");
    QList<int> overall;
    QStringList files;
    int lastFilePercent = -1;
    const int n = ExtractArchive(dest(), archive(), QStringLiteral("tmpl-pw-9"),
                                 {[&](int p) { overall << p; },
                                  [&](const QString& f, int p) {
                                      if (files.isEmpty() || files.last() != f) files << f;
                                      lastFilePercent = p;
                                  }});
    EXPECT_EQ(n, 2);
    EXPECT_EQ(readAll(dest() + QStringLiteral("/ACME.db")), big);
    EXPECT_EQ(readAll(dest() + QStringLiteral("/REPORTS/readme.txt")), QByteArray("line 1\r\nline 2\r\n"));
    EXPECT_EQ(overall, (QList<int>{50, 100}));
    EXPECT_EQ(files, (QStringList{QStringLiteral("ACME.db"), QStringLiteral("readme.txt")}));
    EXPECT_EQ(lastFilePercent, 100);
}

TEST_F(ArchiveTest, MissingArchiveNamedAsGiven)
{
    try {
        ExtractArchive(dest(), QStringLiteral("ZEM8DICT.ZIP"), QStringLiteral("x"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Backup file ZEM8DICT.ZIP is not exist in Drive !"));
    }
    EXPECT_FALSE(QDir(dest()).exists());
}

TEST_F(ArchiveTest, WrongPasswordWrapsTheZipMessage)
{
    makeZip(archive(), {{"ACME.db", "data"}}, "tmpl-pw-9");
    for (const QString& pw : {QStringLiteral("wrong"), QString()}) {
        try {
            ExtractArchive(dest(), archive(), pw);
            FAIL() << "extracted with password " << pw.toStdString();
        } catch (const Error& e) {
            const QString head = QStringLiteral("OnError event:  UnZipFile \r\rZip Filename: ") + archive() + QStringLiteral("\rPath: ")
                + dest() + QStringLiteral("\rECode Str: ");
            EXPECT_TRUE(e.message().startsWith(head)) << e.message().toStdString();
            const QString zipText = e.message().mid(head.size());
            EXPECT_TRUE(zipText == QStringLiteral("Wrong password provided") || zipText == QStringLiteral("No password provided"))
                << zipText.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(dest() + QStringLiteral("/ACME.db")));
}

TEST_F(ArchiveTest, EntriesOutsideTheFolderAreRefused)
{
    makeZip(archive(), {{"../../evil.txt", "x"}}, "");
    EXPECT_THROW(ExtractArchive(dest(), archive(), QString()), Error);
    EXPECT_FALSE(QFile::exists(tmp_.filePath(QStringLiteral("evil.txt"))));
    makeZip(archive(), {{"/etc/evil.txt", "x"}}, "");
    EXPECT_THROW(ExtractArchive(dest(), archive(), QString()), Error);
}

TEST_F(ArchiveTest, DestinationsThroughALinkAreRefused)
{
    // A link left in the destination folder would carry a file to wherever
    // it points: the folder that is linked, and the file that is a link.
    const QString outside = tmp_.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(dest()));
    const QString victim = tmp_.filePath(QStringLiteral("victim.db"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::link(outside, dest() + QStringLiteral("/REPORTS")));
    ASSERT_TRUE(QFile::link(victim, dest() + QStringLiteral("/ACME.db")));
    struct LinkedEntry {
        QByteArray name;
        QString shown;
    } entries[] = {
        {"REPORTS/readme.txt", QStringLiteral("REPORTS/readme.txt")},
        {"REPORTS/deeper/readme.txt", QStringLiteral("REPORTS/deeper/readme.txt")},
        {"ACME.db", QStringLiteral("ACME.db")},
    };
    for (const LinkedEntry& e : entries) {
        makeZip(archive(), {{e.name, "new"}}, "");
        try {
            ExtractArchive(dest(), archive(), QString());
            ADD_FAILURE() << e.name.constData();
        } catch (const Error& err) {
            EXPECT_TRUE(err.message().endsWith(QStringLiteral("ECode Str: The destination of %1 is or passes through a symbolic link")
                                                   .arg(e.shown)))
                << err.message().toStdString();
        }
    }
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_EQ(readAll(victim), QByteArray("keep me"));
    // A plain folder of the same shape takes the files.
    makeZip(archive(), {{"DATA/readme.txt", "new"}}, "");
    EXPECT_EQ(ExtractArchive(dest(), archive(), QString()), 1);
    EXPECT_EQ(readAll(dest() + QStringLiteral("/DATA/readme.txt")), QByteArray("new"));
}

TEST_F(ArchiveTest, DamagedArchiveIsReported)
{
    QFile f(archive());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 this is not a zip archive");
    f.close();
    try {
        ExtractArchive(dest(), archive(), QStringLiteral("x"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("OnError event:  UnZipFile \r\rZip Filename: "))) << e.message().toStdString();
        EXPECT_FALSE(e.message().endsWith(QStringLiteral("ECode Str: ")));
    }
}

} // namespace
} // namespace velto::test
