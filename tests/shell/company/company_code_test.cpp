// Company codes, folders and database names.
#include "common/session/settings_file.h"
#include "shell/company/company_store.h"
#include "shell/logon/forms/logon_sequence.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(CompanyCode, OnlyLettersDigitsUnderscoreAndHyphenUpToEight)
{
    struct Case {
        const char* code;
        bool ok;
        bool okMerged;
    };
    const Case cases[] = {
        {"ACME", true, true},       {"a1_B-2", true, true},   {"12345678", true, true},
        {"123456789", false, false}, {"", false, false},       {"#", false, false},
        {"#ACME", false, true},     {"#1234567", false, true}, {"#12345678", false, false},
        {"A#B", false, false},      {"../X", false, false},    {"A/B", false, false},
        {"A\\B", false, false},     {"..", false, false},      {"A B", false, false},
        {"A.B", false, false},      {"ÄB", false, false},      {"C:", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(shell::IsValidCompanyCode(QString::fromUtf8(c.code)), c.ok);
        EXPECT_EQ(shell::IsValidCompanyCode(QString::fromUtf8(c.code), true), c.okMerged);
    }
    EXPECT_THROW(shell::CheckCompanyCode(QStringLiteral("../X")), InputError);
}

TEST(CompanyLocation, FoldersAndDatabasesOfACompany)
{
    const auto local = shell::CompanyLocation::local(QStringLiteral("/srv/velto"));
    EXPECT_EQ(local.dataFolder(), QStringLiteral("/srv/velto/"));
    EXPECT_EQ(local.companyFolder(QStringLiteral("acme")), QStringLiteral("/srv/velto/COMPANY/ACME"));
    EXPECT_EQ(local.connectPath(QStringLiteral("acme")), QStringLiteral("/srv/velto/COMPANY/ACME/ACME.db"));
    EXPECT_EQ(local.dataFolderConnection().path, QStringLiteral("/srv/velto/MCOMPANY.db"));
    EXPECT_THROW(local.companyFolder(QStringLiteral("../etc")), InputError);

    db::ConnectionSettings server;
    server.host = QStringLiteral("db.example");
    server.user = QStringLiteral("velto");
    const auto remote = shell::CompanyLocation::server(QStringLiteral("/srv/velto/"), server, QStringLiteral("Payroll"));
    EXPECT_EQ(remote.dataFolderConnection().database, QStringLiteral("payroll"));
    EXPECT_EQ(remote.dataFolderConnection().engine, db::Engine::PostgreSQL);
    // "_" and "-" are spelt out, so that no two codes share a database.
    struct Case {
        const char* code;
        const char* database;
    };
    const Case cases[] = {{"ACME", "payroll_acme"},    {"A_B", "payroll_a_ub"}, {"A-B", "payroll_a_hb"},
                          {"A_HB", "payroll_a_uhb"},   {"#M1", "payroll__mm1"}, {"a1", "payroll_a1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(remote.companyDatabaseName(QString::fromUtf8(c.code)), QString::fromUtf8(c.database));
        EXPECT_EQ(remote.companyConnection(QString::fromUtf8(c.code)).host, QStringLiteral("db.example"));
        EXPECT_TRUE(db::isSafeIdentifier(remote.companyDatabaseName(QString::fromUtf8(c.code))));
    }
}

TEST(CompanyLocation, SettingsChooseRootServerAndWorkFolder)
{
    QTemporaryDir dir;
    const auto load = [&](const QByteArray& text) {
        QFile f(dir.filePath(QStringLiteral("VELTO.ini")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        return common::SettingsFile::loadFile(f.fileName(), QStringLiteral("/opt/velto/"));
    };

    auto none = load("");
    auto l = shell::CompanyLocation::fromSettings(none);
    EXPECT_FALSE(l.onServer());
    EXPECT_EQ(l.dataFolder(), QStringLiteral("/opt/velto/"));
    EXPECT_EQ(l.root(), QStringLiteral("/opt/velto/"));
    EXPECT_EQ(shell::SessionWorkFolder(none, l.dataFolder()), QStringLiteral("/opt/velto/VELTOTMP/"));

    // BACKUP without a trailing separator: companies go under it.
    auto backup = load("[PATH]\nDIR=/mnt/share/\nVELTOTMP=/var/tmp/v\n[SETTING]\nBACKUP=/data/local\n");
    l = shell::CompanyLocation::fromSettings(backup);
    EXPECT_EQ(l.dataFolder(), QStringLiteral("/mnt/share/"));
    EXPECT_EQ(l.companyFolder(QStringLiteral("X1")), QStringLiteral("/data/local/COMPANY/X1"));
    EXPECT_EQ(shell::SessionWorkFolder(backup, l.dataFolder()), QStringLiteral("/var/tmp/v/VELTOTMP/"));

    auto remote = load("[SETTING]\nSERVERTYPE=REMOTE\n[SERVER]\nHOST=pg.local\nPORT=6543\nUSER=velto\nDATABASE=Office\n");
    l = shell::CompanyLocation::fromSettings(remote);
    EXPECT_TRUE(l.onServer());
    EXPECT_EQ(l.serverSettings().host, QStringLiteral("pg.local"));
    EXPECT_EQ(l.serverSettings().port, 6543);
    EXPECT_EQ(l.companyConnection(QStringLiteral("ACME")).database, QStringLiteral("office_acme"));

    // Values are compared exactly: "remote" is not the server switch.
    l = shell::CompanyLocation::fromSettings(load("[SETTING]\nSERVERTYPE=remote\n[SERVER]\nHOST=pg.local\n"));
    EXPECT_FALSE(l.onServer());
}

} // namespace
} // namespace velto::test
