// The logon step that brings an older company's report work tables to the
// catalogue: missing tables made, missing columns added, rows kept.

#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "reports/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

using namespace velto;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

class ReportWorkTablesTest : public test::DbTest {};

TEST_P(ReportWorkTablesTest, AnOlderCompanyGetsTheTablesAndColumns)
{
    reports::registerTables();
    // An older company's history rows: no pay code nor fund class, and no
    // group lists at all.
    db().execScript(L("CREATE TABLE P_HIST1 (RID INTEGER, USERID VARCHAR(8), EMPCODE VARCHAR(12), ID INTEGER, "
                      "ALW_CODE VARCHAR(8), YTD01 NUMERIC(19,4))"));
    db::Query::run(db(), L("INSERT INTO P_HIST1 (RID, USERID, EMPCODE, ID, ALW_CODE, YTD01) VALUES (1, 'U1', 'E1', 1, ' 1', 12.5)"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    dbupgrade::UpgradeContext ctx{db(), prompt, progress};
    EXPECT_TRUE(dbupgrade::ReportWorkTables(ctx));
    for (const QString& t : reports::WorkTableNames()) EXPECT_TRUE(db().tableExists(t)) << t.toStdString();
    for (const char* c : {"PAY_CODE", "IS_FUND", "DESC12", "YTD12", "YTD19", "DEC"})
        EXPECT_TRUE(db().columnExists(L("P_HIST1"), L(c))) << c;
    for (const char* c : {"FIELD1", "OWCPFEMPER", "FIELDAMT2", "BONUS"})
        EXPECT_TRUE(db().columnExists(L("PHTRXCST"), L(c))) << c;
    EXPECT_TRUE(db().columnExists(L("P_HIST4"), L("DESCR2")));
    EXPECT_EQ(db::Query::scalar(db(), L("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'U1'")).asMoney().toString(2), L("12.50"));
    // A current company: nothing to do.
    EXPECT_FALSE(dbupgrade::ReportWorkTables(ctx));
}

VELTO_DB_TEST_SUITE(ReportWorkTablesTest);

} // namespace
