// The year's cost-centre rows of an employee without any, on both engines.
#include "common/records/cost_centre_year.h"
#include "common/session/customer_profile.h"
#include "common/tables.h"
#include "employee/tables.h"
#include "map_record.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

// Each test calls InitEmployeeCostCentreYear for an employee built in memory; no EMPLOYEE row is
// inserted. The table is still created, since the FIELDDESC setting names one of the employee's
// columns.
class CostCentreYearTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        createTables({"COSTCTR", "CUSTOM", "EMPLOYEE"});
    }
    // Inserts without replacing, so a test that changes a setting must delete the old row first.
    void setting(const char* parameter, const char* value)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('COSTCTR', :P, :V)"),
                       {{QStringLiteral("P"), QLatin1String(parameter)}, {QStringLiteral("V"), QLatin1String(value)}});
    }
    // Gives each row as "period|cost centre|department|percent", for example "202501|CC1||100",
    // where the gap is an empty department. The sort by period makes index 0 January and index 5
    // June.
    QStringList rows(const char* emp)
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT PERIOD, COST_CENTRE, DEPARTMENT, PERCENT FROM COSTCTR WHERE EMPCODE = :E ORDER BY PERIOD"));
        q.bind(QStringLiteral("E"), QLatin1String(emp));
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.text(QStringLiteral("PERIOD")), q.text(QStringLiteral("COST_CENTRE")), q.text(QStringLiteral("DEPARTMENT")),
                               QString::number(q.dbl(QStringLiteral("PERCENT")))}
                       .join(QLatin1Char('|'));
        return out;
    }
    // The branch code is longer than the department column on purpose, so that cutting it can be
    // seen.
    static MapRecord employee(const char* no)
    {
        return MapRecord{{QStringLiteral("EMP_NO"), QLatin1String(no)}, {QStringLiteral("COST_CENTRE_CODE"), "CC1"},
                         {QStringLiteral("COMPANY_CODE"), "CO9"}, {QStringLiteral("BRANCH_CODE"), "BRANCH-LONG-NAME"}};
    }
    ui::CountingProgress progress_;
};

TEST_P(CostCentreYearTest, TwelveMonthsOnceWithTheDepartmentRule)
{
    common::CustomerProfile plain, duzu;
    duzu = common::CustomerProfile({.customId1 = QStringLiteral("DUZUDEZOV")});
    EXPECT_EQ(common::InitEmployeeCostCentreYear(db(), employee("E1"), QStringLiteral("2025"), plain, progress_), 12);
    const QStringList e1 = rows("E1");
    ASSERT_EQ(e1.size(), 12);
    // Without a setting or customer rule the department stays empty, and the whole 100 percent
    // goes to the employee's own cost centre.
    EXPECT_EQ(e1.first(), QStringLiteral("202501|CC1||100"));
    EXPECT_EQ(e1.last(), QStringLiteral("202512|CC1||100"));
    EXPECT_EQ(progress_.maximum(), 12);
    EXPECT_EQ(progress_.steps(), 12);
    EXPECT_EQ(progress_.text(), QStringLiteral("Initialize Cost Centre "));
    EXPECT_TRUE(progress_.ended());

    // Any existing row, whatever its month, means nothing is added.
    db::Query::run(db(), QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES ('E2', '201901', 'X', 50)"));
    // E1 has rows for 2025 only, yet asking for 2026 adds nothing either. The customer rule makes
    // no difference to this.
    for (const auto* customer : {&plain, &duzu}) {
        EXPECT_EQ(common::InitEmployeeCostCentreYear(db(), employee("E1"), QStringLiteral("2026"), *customer, progress_), 0);
        EXPECT_EQ(common::InitEmployeeCostCentreYear(db(), employee("E2"), QStringLiteral("2026"), *customer, progress_), 0);
    }
    EXPECT_EQ(rows("E1").size(), 12);
    EXPECT_EQ(rows("E2").size(), 1);

    // A new employee is needed, as E1 and E2 already have rows and would get 0. This customer's
    // rule takes the department from COMPANY_CODE.
    EXPECT_EQ(common::InitEmployeeCostCentreYear(db(), employee("E3"), QStringLiteral("2025"), duzu, progress_), 12);
    EXPECT_EQ(rows("E3").at(5), QStringLiteral("202506|CC1|CO9|100"));

    // The setting's employee column wins over the customer rule, cut to the
    // department's width.
    setting("FIELD", "Y");
    setting("FIELDDESC", "BRANCH_CODE");
    EXPECT_EQ(common::InitEmployeeCostCentreYear(db(), employee("E4"), QStringLiteral("2025"), duzu, progress_), 12);
    // "BRANCH-LONG-NAME" is cut to 8 characters, "BRANCH-L". The customer rule alone would have
    // given CO9.
    EXPECT_EQ(rows("E4").at(0), QStringLiteral("202501|CC1|BRANCH-L|100"));
}

TEST_P(CostCentreYearTest, SettingMustNameAnEmployeeColumn)
{
    setting("FIELD", "Y");
    // An unknown name, a text that merely begins with a real column name, and an empty name must
    // all be refused.
    for (const char* named : {"NO_SUCH_COLUMN", "EMP_NO; DROP TABLE COSTCTR", ""}) {
        db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM WHERE PARAMETER = 'FIELDDESC'"));
        setting("FIELDDESC", named);
        SCOPED_TRACE(named);
        EXPECT_THROW(common::InitEmployeeCostCentreYear(db(), employee("E1"), QStringLiteral("2025"), common::CustomerProfile(), progress_),
                     Error);
        // The error must come before the first insert. Rows left behind would also spoil the next
        // pass, since an employee with rows gets 0 and not an error.
        EXPECT_TRUE(rows("E1").isEmpty());
    }
}

VELTO_DB_TEST_SUITE(CostCentreYearTest);

} // namespace
} // namespace velto::test
