#include "admin_fixture.h"
#include "support/qt_print.h"
#include "platform/ui/progress.h"
#include "shell/users/user_profile_transfer.h"

#include <QTemporaryDir>

using namespace velto;
using namespace velto::shell;

namespace {

class UserProfileTransferTest : public test::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The connector opens a second connection to the target, so an
        // SQLite target lives in a file.
        target_ = isPg() ? test::openTestDatabase(GetParam())
                         : db::Database::openSqlite(dir_.filePath(QStringLiteral("TARGET.db")));
        for (const char* t : {"PASS", "PASSTBL", "CQUERY", "PQUERYHD", "PQUERY", "PAYPARA1"})
            target_->createTable(db::Catalogue::instance().get(QLatin1String(t)));
        // Two years; only the latest year's master password counts.
        db::Query::run(*target_, "INSERT INTO PAYPARA1 ([YEAR], MASTER) VALUES ('2023', :A), ('2024', :B)",
                       {{"A", HashPassword("old-master")}, {"B", HashPassword("new-master")}});
        // The source user.
        db::Query::run(db(), "INSERT INTO PASS (ID, PASSWORD, PASS_NAME, HIDEWAGE) VALUES ('TANU', :P, 'Tan', 'Q')",
                       {{"P", HashPassword("user-pw")}});
        addRight("TANU", "EMPLOYEE", true, "Y", "N");
        addRight("TANU", "PAYRPT", false, "N", "N");
        addQueryLine("PQUERY", "TANU", "EMP_NO", "=", "E1");
        addQueryLine("CQUERY", "TANU", "EMP_NO", "=", "E2");
        db::Query::run(db(), "INSERT INTO PQUERYHD (CODE, DESCRIPTION) VALUES ('TANU', 'mine')");
        // What the target already holds under the id, and another user there.
        db::Query::run(*target_, "INSERT INTO PASS (ID, PASS_NAME) VALUES ('TANU', 'Stale'), ('KEEP', 'Other')");
        db::Query::run(*target_, "INSERT INTO PASSTBL (ID, CATEGORY, ITEMNO, MENU) VALUES ('TANU', '9', 9, 'STALE')");
        db::Query::run(*target_, "INSERT INTO PQUERY (CODE, FIELD) VALUES ('X', 'A'), ('X', 'B'), ('X', 'C')");
    }

    void TearDown() override
    {
        if (isPg())
            test::closeTestDatabase(target_);
        target_.reset();
        AdminDbTest::TearDown();
    }

    UserProfileTransfer transfer()
    {
        return UserProfileTransfer(db(), prompt(), progress, [this](const QString& company, bool isPath) {
            lastTarget = company;
            lastIsPath = isPath;
            if (company == "NOWHERE")
                throw velto::Error("Cannot connect to NOWHERE");
            return std::unique_ptr<db::Database>(new db::Database(target_->settings()));
        });
    }

    qint64 targetCount(const char* sql) { return db::Query::scalar(*target_, QLatin1String(sql)).asInt(); }

    QTemporaryDir dir_;
    std::unique_ptr<db::Database> target_;
    ui::CountingProgress progress;
    QString lastTarget;
    bool lastIsPath = false;
};

TEST_P(UserProfileTransferTest, CopiesTheUsersRowsAndReplacesTheTargets)
{
    prompt().answerYes("Do you want to continue?");
    ASSERT_TRUE(transfer().start({"ACME", false, "TANU", "new-master"}));
    EXPECT_EQ(prompt().shown().last().text, QStringLiteral("- COMPLETED -"));
    EXPECT_EQ(lastTarget, QStringLiteral("ACME"));
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASS WHERE ID = 'TANU' AND PASS_NAME = 'Tan' AND HIDEWAGE = 'Q'"), 1);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASS WHERE ID = 'KEEP'"), 1);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'TANU'"), 2);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASSTBL WHERE MENU = 'STALE'"), 0);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM CQUERY WHERE CODE = 'TANU'"), 1);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PQUERYHD WHERE CODE = 'TANU'"), 1);
    // The stored password travels unchanged, so the user logs on with it.
    const QString stored = db::Query::scalar(*target_, "SELECT PASSWORD FROM PASS WHERE ID = 'TANU'").asString();
    EXPECT_TRUE(VerifyStoredPassword(stored, "user-pw", QString()));
    // Numbered rows take the target's next numbers.
    EXPECT_EQ(targetCount("SELECT ID FROM PQUERY WHERE CODE = 'TANU'"), 4);
    EXPECT_TRUE(progress.text().startsWith("Transfer Record #TANU onto Table "));
    EXPECT_TRUE(progress.ended());
}

TEST_P(UserProfileTransferTest, RefusalsChangeNothing)
{
    struct Case { const char* company; const char* password; const char* message; };
    for (const Case& c : {Case{"", "new-master", "Please select the valid company !"},
                          Case{"ACME", "", "Blank Target Master Password not allowed !"},
                          Case{"ACME", "old-master", "Invalid Master Password!"},
                          Case{"NOWHERE", "new-master", "Cannot connect to NOWHERE"}}) {
        EXPECT_FALSE(transfer().start({QLatin1String(c.company), false, "TANU", QLatin1String(c.password)}));
        EXPECT_EQ(prompt().shown().last().text, QLatin1String(c.message));
    }
    prompt().answerNo("Do you want to continue?");
    EXPECT_FALSE(transfer().start({"/data/COMPANY/ACME/ACME.db", true, "TANU", "new-master"}));
    EXPECT_TRUE(lastIsPath);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASS WHERE ID = 'TANU' AND PASS_NAME = 'Stale'"), 1);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASSTBL WHERE MENU = 'STALE'"), 1);
}

TEST_P(UserProfileTransferTest, AnIdTheCompanyLacksIsRemovedFromTheTarget)
{
    db::Query::run(db(), "DELETE FROM PASS WHERE ID = 'TANU'");
    db::Query::run(db(), "DELETE FROM PASSTBL WHERE ID = 'TANU'");
    prompt().answerYes();
    ASSERT_TRUE(transfer().start({"ACME", false, "TANU", "new-master"}));
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASS WHERE ID = 'TANU'"), 0);
    EXPECT_EQ(targetCount("SELECT COUNT(*) FROM PASSTBL WHERE ID = 'TANU'"), 0);
}

VELTO_DB_TEST_SUITE(UserProfileTransferTest);

} // namespace
