// The installation's companies as the user-profile transfer reaches them:
// by code, or by a typed connect path that must be one of them.
#include "company_fixture.h"

#include "shell/users/user_profile_transfer.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

class InstallationTest : public CompanyDbTest {};

TEST_P(InstallationTest, TransferReachesOnlyTheInstallationsCompanies)
{
    ui::ScriptedPrompt prompt;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"), prompt);
    createCompany(QStringLiteral("BETA"), QStringLiteral("BETA LTD"), prompt);
    const auto companies = shell::InstallationCompanies(location_);
    // An assertion, because the next lines index the list and a shorter one must end the test
    // here.
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0], qMakePair(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD")));
    EXPECT_EQ(companies[1].first, QStringLiteral("BETA"));

    const auto connect = shell::InstallationConnector(location_);
    // Which company a connection reached, by the name it holds.
    const auto name = [](db::Database& d) {
        // Ordering by RID fixes which row comes first, so the answer does not hang on the
        // backend's row order.
        return db::Query::scalar(d, QStringLiteral("SELECT COMPANY FROM PAYPARA1 ORDER BY RID")).asString();
    };
    // The flag is false for a company code and true for a typed path. Lower-case beta must still
    // find BETA.
    auto byCode = connect(QStringLiteral("beta"), false);
    ASSERT_TRUE(byCode);
    EXPECT_EQ(name(*byCode), QStringLiteral("BETA LTD"));
    // The path gets a blank on each side and must still match ACME.
    auto byPath = connect(QStringLiteral(" ") + location_.connectPath(QStringLiteral("ACME")) + QStringLiteral(" "), true);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(name(*byPath), QStringLiteral("ACME PTE LTD"));

    // None of these is a company's path. The third is ACME's own path plus one letter, which would
    // slip through a prefix comparison; the last is empty.
    for (const QString& path : {dir_.filePath(QStringLiteral("elsewhere.db")), QStringLiteral("/etc/passwd"),
                                location_.connectPath(QStringLiteral("ACME")) + QStringLiteral("x"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(connect(path, true), Error);
    }
    // Opening an SQLite file can create it, so this shows that the refusal came before any open.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("elsewhere.db"))));
    EXPECT_THROW(connect(QStringLiteral("NOPE"), false), Error);
}

VELTO_DB_TEST_SUITE(InstallationTest);

} // namespace
} // namespace velto::test
