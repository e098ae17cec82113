// Typed ad-hoc conditions become checked, bound filters; everything else
// is refused. Run against real EMPLOYEE/EMPSERV rows on both engines.
#include "common/sql/adhoc_condition.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

class AdhocConditionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The tables are registered before createTables refers to them by name.
        employee::registerTables();
        createTables({"EMPLOYEE", "EMPSERV"});
        struct Row {
            const char* no;
            const char* dept;
            const char* group;
            QDate hired;
            const char* name;
        };
        // E4 is the edge row: an empty department and a null hire date. The quote in O'Neil
        // exercises escaping. DEPENDENT_CHILD comes from the digit in the employee number, so E1
        // to E4 carry 1 to 4.
        for (const Row& r : {Row{"E1", "D1", "M1", QDate(2020, 1, 5), "Ann"}, Row{"E2", "D2", "M1", QDate(2022, 6, 1), "O'Neil"},
                             Row{"E3", "D1", "M2", QDate(2024, 3, 9), "Bob"}, Row{"E4", "", "M2", QDate(), "Cy"}}) {
            db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, DEPARTMENT_CODE, PAY_GROUP, HIRED_DATE, EMP_NAME, DEPENDENT_CHILD) "
                                                "VALUES (:E, :D, :G, :H, :N, :C)"),
                           {{QStringLiteral("E"), QLatin1String(r.no)}, {QStringLiteral("D"), QLatin1String(r.dept)},
                            {QStringLiteral("G"), QLatin1String(r.group)}, {QStringLiteral("H"), r.hired},
                            {QStringLiteral("N"), QLatin1String(r.name)}, {QStringLiteral("C"), int(r.no[1] - '0')}});
            // The status is L for E3 and E for the others. USERID is the same U1 that the join in
            // select() asks for, so without a typed condition all four employees come back.
            db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID, EMP_STATUS) VALUES (:E, 'U1', :S)"),
                           {{QStringLiteral("E"), QLatin1String(r.no)}, {QStringLiteral("S"), r.no[1] == '3' ? "L" : "E"}});
        }
    }
    // Runs a typed condition the way a report query would: the filter is built first, appended to
    // fixed text, and its parameters are bound when the whole is applied to the query. The result
    // is the matching numbers joined with commas, or an empty string when no row matches.
    QString select(const QString& typed)
    {
        const common::SqlFilter f = common::AdhocConditionFilter(db(), typed);
        // The fixed text must already contain a WHERE, because a non-empty filter starts with "
        // and (". Its parentheses keep a typed OR from bypassing the join conditions.
        common::SqlFilter sql = common::SqlFilter::constant(
            QStringLiteral("SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = 'U1' "));
        sql.append(f);
        // The fixed order makes the joined string comparable on either engine.
        sql.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
        db::Query q(db());
        sql.applyTo(q);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.text(QStringLiteral("EMP_NO"));
        return out.join(QLatin1Char(','));
    }
};

TEST_P(AdhocConditionTest, AcceptedConditionsSelectTheirEmployees)
{
    struct Case {
        const char* typed;
        const char* expect;
    };
    // A leading AND is tolerated and names match in any case. Dates may be ISO or day first, as
    // 31/12/2022 shows. E4's empty department counts as a value, so the NOT case selects it,
    // whereas its null hire date drops out of the date comparisons and is found by IS NULL. The
    // DROP TABLE text sits inside quotes, so it is an ordinary name that matches nobody.
    const Case cases[] = {
        {"", "E1,E2,E3,E4"},
        {"DEPARTMENT_CODE = 'D1'", "E1,E3"},
        {"AND employee.department_code='D1' and PAY_GROUP <> 'M1'", "E3"},
        {"EMP_NAME = 'O''Neil'", "E2"},
        {"EMP_NAME LIKE 'A%' OR EMP_NAME LIKE 'B%'", "E1,E3"},
        {"NOT (DEPARTMENT_CODE = 'D1' OR DEPARTMENT_CODE = 'D2')", "E4"},
        {"HIRED_DATE >= '2022-01-01'", "E2,E3"},
        {"HIRED_DATE BETWEEN '01/01/2020' AND '31/12/2022'", "E1,E2"},
        {"HIRED_DATE IS NULL", "E4"},
        {"HIRED_DATE IS NOT NULL AND DEPENDENT_CHILD > 1", "E2,E3"},
        {"DEPENDENT_CHILD IN (1, 4)", "E1,E4"},
        {"EMP_NO NOT IN ('E1','E2')", "E3,E4"},
        {"EMPSERV.EMP_STATUS = 'L'", "E3"},
        {"EMP_STATUS != 'L' AND PAY_GROUP = 'M2'", "E4"},
        {"EMP_NAME = '1; DROP TABLE EMPLOYEE'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(select(QLatin1String(c.typed)), QLatin1String(c.expect));
    }
    // All four rows are still there after the whole list, including the quoted DROP TABLE case.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EMPLOYEE")).asInt(), 4);
}

TEST_P(AdhocConditionTest, EverythingElseIsRefused)
{
    // The list covers a second statement, unknown columns and tables, UNION and subqueries,
    // comparisons without a column on the left or with a column on the right, comments, an
    // unclosed quote or parenthesis, values that don't fit the column's type, and an expression in
    // place of a column.
    const char* refused[] = {
        "DEPARTMENT_CODE = 'D1'; DELETE FROM EMPLOYEE",
        "NO_SUCH_COLUMN = 1",
        "PASS.PASSWORD = 'x'",
        "DEPARTMENT_CODE = 'D1' UNION SELECT PASSWORD FROM PASS",
        "DEPARTMENT_CODE = (SELECT 1)",
        "EMP_NO IN (SELECT EMP_NO FROM PASS)",
        "1 = 1",
        "DEPARTMENT_CODE = DEPARTMENT_CODE",
        "DEPARTMENT_CODE = 'D1' --",
        "DEPARTMENT_CODE = 'open",
        "(DEPARTMENT_CODE = 'D1'",
        "HIRED_DATE > 'yesterday'",
        "DEPENDENT_CHILD = 'two'",
        "EMP_NAME || 'x' = 'Annx'",
    };
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        try {
            // The refusal has to come while the filter is being built, before any SQL is run.
            // Another exception type would escape the catch and fail the test.
            common::AdhocConditionFilter(db(), QLatin1String(typed));
            ADD_FAILURE() << "accepted";
        } catch (const common::QueryConditionError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Invalid AD-HOC query condition: "))) << e.message().toStdString();
        }
    }
}

TEST_P(AdhocConditionTest, ValuesAreBoundNotWritten)
{
    const common::SqlFilter f = common::AdhocConditionFilter(db(), QStringLiteral("EMP_NAME = 'O''Neil' AND HIRED_DATE < '2024-01-01'"));
    // Columns are written out with their table name, and placeholders are numbered in the order
    // the values were typed.
    EXPECT_EQ(f.sql, QStringLiteral(" and (EMPLOYEE.EMP_NAME = :SF_1 AND EMPLOYEE.HIRED_DATE < :SF_2)"));
    // This must be an ASSERT, since the next lines index into the list.
    ASSERT_EQ(f.params.size(), 2);
    // The doubled quote has become a single one, because a bound value needs no escaping. The date
    // is bound as a date, not as its text.
    EXPECT_EQ(f.params[0].second.asString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(f.params[1].second.asDate(), QDate(2024, 1, 1));
}

VELTO_DB_TEST_SUITE(AdhocConditionTest);

} // namespace
} // namespace velto::test
