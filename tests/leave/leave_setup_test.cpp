/*
 * Checks two lookups against a test database: which leave year covers a period such as 202403, and
 * which budget flag a leave code carries. The fixture creates LEAVESET and CODE, and the tests
 * fill them through year() and code() before they call the lookup. The year lookup is judged by
 * three results together: the returned key, the row it leaves the table on, and what it shows on
 * the prompt. In anniversary mode a scheme leads to its CODE row of category LSC, whose N1CLAIM
 * gives the group to match with LEAVESET.SCHEME.
 */
#include "support/qt_print.h"
#include "leave/leave_setup.h"
#include "common/session/session.h"
#include "common/tables.h"
#include "leave/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

using namespace velto::common;
using velto::db::Query;
using velto::db::Table;

namespace {

class LeaveSetup : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // createTables gets bare table names, so the modules that define those tables register
        // them first.
        velto::leave::registerTables();
        velto::setup::registerTables();
        createTables({"LEAVESET", "CODE"});
    }
    void year(const char* period, QDate start, QDate end, const char* scheme = "")
    {
        Query::run(db(), QStringLiteral("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, SCHEME) VALUES (:P, :S, :E, :G)"),
                   {{QStringLiteral("P"), QString::fromLatin1(period)}, {QStringLiteral("S"), start},
                    {QStringLiteral("E"), end}, {QStringLiteral("G"), QString::fromLatin1(scheme)}});
    }
    void code(const char* category, const char* code, const char* n1claim, const char* varBudget = "")
    {
        Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, N1CLAIM, VAR_BUDGET) VALUES (:C, :K, :N, :V)"),
                   {{QStringLiteral("C"), QString::fromLatin1(category)}, {QStringLiteral("K"), QString::fromLatin1(code)},
                    {QStringLiteral("N"), QString::fromLatin1(n1claim)}, {QStringLiteral("V"), QString::fromLatin1(varBudget)}});
    }
};

TEST_P(LeaveSetup, FindsTheLeaveYearOfAPeriod)
{
    velto::ui::ScriptedPrompt sp;
    year("2024", QDate(2024, 4, 1), QDate(2025, 3, 31));
    year("2023", QDate(2023, 4, 1), QDate(2024, 3, 31));
    Table t(db(), QStringLiteral("LEAVESET"));
    t.setIndex(QStringLiteral("PERIOD"));
    t.open();
    struct Case { const char* period; const char* key; };
    // A period counts by its month, not its year digits: 202403 lies before 1 April 2024 and so
    // belongs to 2023. 202212 and 202504 fall just outside the two stored years, and text that is
    // no period gives an empty key as well.
    const Case cases[] = {{"202401", "2023"}, {"202403", "2023"}, {"202404", "2024"}, {"202503", "2024"},
                          {"202212", ""}, {"202504", ""}, {"bad", ""}};
    for (const Case& c : cases) {
        const QString key = FindLeaveSetup(db(), t, QString::fromLatin1(c.period), QString(), false, sp);
        EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.period;
        // A miss must leave the table at its end, so a caller can test either the key or eof().
        if (key.isEmpty())
            EXPECT_TRUE(t.eof()) << c.period;
        else
            EXPECT_EQ(t.text(QStringLiteral("PERIOD")), key) << c.period;   // stays on the row
    }
    EXPECT_TRUE(sp.shown().isEmpty());
}

TEST_P(LeaveSetup, AnniversaryModeByScheme)
{
    velto::ui::ScriptedPrompt sp;
    // Installed as the program's prompt: the lookup must use the one it is given.
    velto::ui::ScriptedPrompt programPrompt;
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "GRPA");
    year("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "GRPB");
    code("LSC", "S1", "GRPB");
    code("LSC", "S2", "GRPZ");
    code("LSC", "S3", "");
    Session session;
    session.Db = &db();
    session.AnniversaryLeave = true;
    // Hands over the session's own table, so the checks after a call can read which row the lookup
    // stopped on.
    auto lookUp = [&](const QString& period, const QString& scheme) {
        return FindLeaveSetup(session.database(), session.TableLVset(), period, scheme, session.AnniversaryLeave, sp);
    };

    // Both rows cover June 2024. S1 maps to GRPB, so the second one must win over GRPA.
    EXPECT_EQ(lookUp(QStringLiteral("202406"), QStringLiteral("S1")), QStringLiteral("2024"));
    EXPECT_EQ(session.TableLVset().text(QStringLiteral("SCHEME")), QStringLiteral("GRPB"));
    EXPECT_TRUE(sp.shown().isEmpty());

    // A group without a row: the last covering row of another group, and the message.
    EXPECT_EQ(lookUp(QStringLiteral("202406"), QStringLiteral("S2")), QStringLiteral("2024"));
    EXPECT_TRUE(session.TableLVset().eof());
    EXPECT_EQ(sp.last(), QStringLiteral("Leave Scheme : S2 Leave Scheme Group : GRPZ Unable to locate Setup!"));

    // No group, or no scheme row: as outside anniversary mode.
    sp.clear();
    EXPECT_EQ(lookUp(QStringLiteral("202406"), QStringLiteral("S3")), QStringLiteral("2024"));
    EXPECT_EQ(lookUp(QStringLiteral("202406"), QStringLiteral("NOSCHEME")), QStringLiteral("2024"));
    // With no group to match, the first covering row is taken, here GRPA.
    EXPECT_EQ(session.TableLVset().text(QStringLiteral("SCHEME")), QStringLiteral("GRPA"));
    EXPECT_TRUE(sp.shown().isEmpty());
    EXPECT_TRUE(programPrompt.shown().isEmpty());
    session.closeDataSets();
}

TEST_P(LeaveSetup, BudgetFlag)
{
    code("LEA", "AL", "", "C");
    code("LEA", "SL", "", "A");
    code("LEA", "ML", "", "X");
    // Same flag as AL but under category LSC, which proves that the lookup filters on LEA.
    code("LSC", "AL2", "", "C");
    EXPECT_EQ(LeaveVarBudgetFlag(db(), QStringLiteral("AL")), QStringLiteral("C"));
    EXPECT_EQ(LeaveVarBudgetFlag(db(), QStringLiteral("SL")), QStringLiteral("A"));
    // Only C and A come back as they are; another stored value such as X reads as no flag.
    EXPECT_EQ(LeaveVarBudgetFlag(db(), QStringLiteral("ML")), QString());
    EXPECT_EQ(LeaveVarBudgetFlag(db(), QStringLiteral("AL2")), QString());   // not a leave code
    EXPECT_EQ(LeaveVarBudgetFlag(db(), QStringLiteral("NONE")), QString());
}

VELTO_DB_TEST_SUITE(LeaveSetup);

} // namespace
