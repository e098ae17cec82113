// The program's logon chain carries the bank file template refresh: a new
// company holds the whole catalogue, and a later logon keeps a current
// template as it stands and drops the withdrawn OCBCPN.

#include "program_start.h"

#include "common/session/settings_file.h"
#include "platform/db/query.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/company_creation.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace bank_templates_test {

class ProgramBankTemplatesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app::registerAllTables();
        upgrader_ = app::makeUpgrader(common::settings());
        shell::BuildCompanyDatabase(db(), *upgrader_, QStringLiteral("BANK TEMPLATES PTE LTD"), 2026);
    }
    qint64 count(const char* sql) { return db::Query::scalar(db(), QString::fromLatin1(sql)).asInt(); }

    std::unique_ptr<shell::CompanyUpgrader> upgrader_;
};

TEST_P(ProgramBankTemplatesTest, NewCompanyHoldsTheCatalogueAndALogonKeepsItCurrent)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM OUTDSK_H"), 60);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OUTDSK_D"), 3582);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OUTDSK_D WHERE CODE = 'S2B-IP'"), 228);

    db::Query::run(db(), QStringLiteral("UPDATE OUTDSK_D SET [DESC] = 'MINE' WHERE CODE = 'DBSG3' AND FIELDTYPE = 'D10'"));
    db::Query::run(db(), QStringLiteral("INSERT INTO OUTDSK_H (CODE, [DESC], VERSION) VALUES ('OCBCPN', 'OLD', 1)"));
    ui::ScriptedPrompt prompt;
    upgrader_->upgrade(db(), prompt);
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT [DESC] FROM OUTDSK_D WHERE CODE = 'DBSG3' AND FIELDTYPE = 'D10'")).asString(),
              QStringLiteral("MINE"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM OUTDSK_H WHERE CODE = 'OCBCPN'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OUTDSK_H"), 60);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
}

VELTO_DB_TEST_SUITE(ProgramBankTemplatesTest);

} // namespace bank_templates_test
