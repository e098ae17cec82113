/*
 * Exercises BuildUserQueryFilter from two sides: the SQL text it gives for a list of query lines,
 * and the employees that text selects from a small database. The fixture stores four employees,
 * build() turns lines into a filter, and select() appends that filter to a fixed join and runs it.
 * Good input is checked by its text, by the selected employee numbers or by both; bad input has to
 * make build() throw. Two tests also depend on stored rows: one takes its query lines from PQUERY,
 * the other its period dates from the pay-group tables.
 */
#include "common/sql/query_condition.h"
#include "platform/ui/scripted_prompt.h"
#include "common/sql/users_fixture.h"

#include <gtest/gtest.h>

using namespace velto::common;
using velto::db::Value;

namespace {

// The four employees differ so that a wrong condition shows up as a wrong list: E1 is FIN, F,
// hired 15 March 2004; E2 is HR, M, 1 July 2010; E3 is FIN, M, 30 November 2004; E4 is IT, F, 15
// March 2012. The expected lists below are worked out from these values, so a change to one
// employee means going through them again.
class QueryCondition : public velto::test::UsersDbTest {
protected:
    void SetUp() override
    {
        UsersDbTest::SetUp();
        Emp e1{QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("FIN")};
        e1.sex = QStringLiteral("F");
        e1.hired = QDate(2004, 3, 15);
        e1.bonusFactor = 2.0;
        Emp e2{QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("HR")};
        e2.hired = QDate(2010, 7, 1);
        // Empty but not null, so addEmployee() stores '' here, while the null company of E3 is
        // stored as NULL. The "null or empty company" case needs one of each.
        e2.company = QString(QLatin1String(""));
        Emp e3{QStringLiteral("E3"), QStringLiteral("Cai"), QStringLiteral("FIN")};
        e3.hired = QDate(2004, 11, 30);
        e3.company = QString();
        Emp e4{QStringLiteral("E4"), QStringLiteral("Dee"), QStringLiteral("IT")};
        e4.sex = QStringLiteral("F");
        e4.hired = QDate(2012, 3, 15);
        e4.bonusFactor = 1.5;
        for (const Emp& e : {e1, e2, e3, e4})
            addEmployee(e, {QStringLiteral("U1")});
    }

    SqlFilter build(const QList<QueryLine>& lines, const QString& code = QStringLiteral("Q1"))
    {
        return BuildUserQueryFilter(db(), lines, code, QStringLiteral("F"), ctx);
    }

    QStringList select(const SqlFilter& condition)
    {
        // The base text ends in a blank because a condition such as "AND EMPSERV.EMPSTATUS='A' "
        // starts without one. It has no parameters of its own, so the condition keeps its SF_
        // names when it is appended.
        SqlFilter f = SqlFilter::constant(QStringLiteral(
            "SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
            "AND EMPSERV.USERID = 'U1' "));
        f.append(condition);
        f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));
        return employeesOf(f);
    }

    static QueryLine line(const char* field, const char* op, const QString& value, const char* type = "",
                          const char* status = "", const char* status2 = "", const char* relation = "")
    {
        QueryLine l;
        l.code = QStringLiteral("Q1");
        l.field = QLatin1String(field);
        l.op = QLatin1String(op);
        l.value = value;
        l.type = QLatin1String(type);
        l.status = QLatin1String(status);
        l.status2 = QLatin1String(status2);
        l.relation = QLatin1String(relation);
        return l;
    }

    QueryConditionContext ctx;
};

TEST_P(QueryCondition, BuiltInCodes)
{
    EXPECT_TRUE(build({}, QStringLiteral("ALL")).sql.isEmpty());
    EXPECT_EQ(build({}, QStringLiteral("#PAYROLL")).sql, QStringLiteral("AND EMPSERV.EMPSTATUS='A' "));
    // Lines without a field give the single blank.
    const SqlFilter blank = build({line("", "=", QStringLiteral("X"))});
    EXPECT_EQ(blank.sql, QStringLiteral(" "));
    // isEmpty() has to be true for the single blank as well, so comparing sql with an empty string
    // is not the same test.
    EXPECT_TRUE(blank.isEmpty());
}

TEST_P(QueryCondition, LinesSelectTheRightEmployees)
{
    struct Case {
        const char* name;
        QList<QueryLine> lines;
        QStringList expected;
    };
    // In "brackets and OR", FIN or IT gives E1, E3 and E4, and SEX = F then drops E3. Without the
    // brackets AND would bind first and E3 would stay, so the case shows that they reach the SQL.
    // YEAR, MONTH and DAY each compare one part only: MONTH(03) finds E1 in 2004 and E4 in 2012.
    // The fixture writes the company only to EMPSERV.COMPANY, and both COMPANY and COMPANY_CODE
    // have to lead there.
    const QList<Case> cases = {
        {"service text", {line("DEPARTMENT", "=", QStringLiteral("FIN"))}, {"E1", "E3"}},
        {"like", {line("EMP_NAME", "%", QStringLiteral("%e%"))}, {"E4"}},
        {"employee number", {line("BONUS_FACTOR", ">=", QStringLiteral("1.5"))}, {"E1", "E4"}},
        {"year of a date", {line("HIRED_DATE", "=", QStringLiteral("YEAR(2004)"), "D")}, {"E1", "E3"}},
        {"month of a date", {line("HIRED_DATE", "=", QStringLiteral("MONTH(03)"), "D")}, {"E1", "E4"}},
        {"day of a date", {line("HIRED_DATE", "=", QStringLiteral("DAY(30)"), "D")}, {"E3"}},
        {"typed date", {line("HIRED_DATE", ">=", QStringLiteral("01/07/2010"), "D")}, {"E2", "E4"}},
        {"no date", {line("LAST_PAYMENT_DATE", "=", QString(), "D")}, {"E1", "E2", "E3", "E4"}},
        {"some date", {line("LAST_PAYMENT_DATE", "<>", QString(), "D")}, {}},
        {"null or empty company", {line("COMPANY", "=", QString())}, {"E2", "E3"}},
        {"company", {line("COMPANY_CODE", "=", QStringLiteral("C1"))}, {"E1", "E4"}},
        {"brackets and OR",
         {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "(", "", "OR"),
          line("DEPARTMENT", "=", QStringLiteral("IT"), "", "", ")", "AND"), line("SEX", "=", QStringLiteral("F"))},
         {"E1", "E4"}},
        {"NOT before a line", {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "NOT")}, {"E2", "E4"}},
        // The last line's joining word has nothing to join.
        {"trailing relation", {line("SEX", "=", QStringLiteral("M"), "", "", "", "AND")}, {"E2", "E3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SqlFilter f = build(c.lines);
        // The condition brings its own joining word and bracket, because select() puts it straight
        // behind an existing WHERE clause.
        EXPECT_TRUE(f.sql.startsWith(QLatin1String(" and (")));
        EXPECT_EQ(select(f), c.expected);
    }
}

TEST_P(QueryCondition, HostileValuesAreOnlyValues)
{
    // Quotes and "or 1=1" in a value select nobody: the value is bound.
    for (const QString& v : {QStringLiteral("FIN' OR '1'='1"), QStringLiteral("x' or 1=1 --"),
                             QStringLiteral("FIN') OR (1=1"), QStringLiteral("' OR EMPLOYEE.EMP_NO <> '")}) {
        SCOPED_TRACE(v.toStdString());
        const SqlFilter f = build({line("DEPARTMENT", "=", v)});
        // The value must be missing from the text altogether; the next check alone would also pass
        // for a value that was pasted in with correct quoting.
        EXPECT_FALSE(f.sql.contains(v));
        EXPECT_EQ(select(f), QStringList());
    }
    // A number field with text in it is refused, not pasted.
    EXPECT_THROW(build({line("BONUS_FACTOR", ">", QStringLiteral("0 OR 1=1"))}), QueryConditionError);
    // A semicolon is refused with the system's message.
    try {
        build({line("DEPARTMENT", "=", QStringLiteral("FIN; DROP TABLE EMPLOYEE"))});
        // FAIL() leaves the test body, so a build that does not throw cannot pass by never
        // reaching the catch.
        FAIL() << "no error";
    } catch (const velto::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid delimiter [;] found!"));
    }
    // The counter-check: with no condition all four employees come back, so the empty lists above
    // are the work of the condition and not of an empty table.
    EXPECT_EQ(select(SqlFilter()).size(), 4);
}

TEST_P(QueryCondition, HostileStructureIsRefused)
{
    // Each entry has its fault in one place: field, operator, opening status, closing status,
    // relation or value. A bracket must be opened and closed within the same list of lines.
    // 31/02/2004 is no calendar day and must not roll over into March.
    const QList<QList<QueryLine>> refused = {
        {line("EMP_NO OR 1=1", "=", QStringLiteral("X"))},            // not a column
        {line("NO_SUCH_COLUMN", "=", QStringLiteral("X"))},
        {line("DEPARTMENT", "= 'FIN' OR 1=1 OR EMPLOYEE.EMP_NO =", QStringLiteral("X"))},
        {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "1=1 OR (")},
        {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "(")},      // never closed
        {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", ")")},  // never opened
        {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", ") OR 1=1 --")},
        {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", "", "OR 1=1 OR")},
        // Two lines with nothing joining them.
        {line("DEPARTMENT", "=", QStringLiteral("FIN")), line("SEX", "=", QStringLiteral("F"))},
        {line("HIRED_DATE", "=", QStringLiteral("31/02/2004"), "D")},
    };
    for (const auto& lines : refused)
        EXPECT_THROW(build(lines), velto::InputError) << lines.first().field.toStdString();
}

TEST_P(QueryCondition, LineOfAnotherQueryIsRaisedNotShown)
{
    velto::ui::ScriptedPrompt prompt;
    QueryLine other = line("SEX", "=", QStringLiteral("F"));
    other.code = QStringLiteral("Q2");
    try {
        // The first line carries AND, so the pair is joined correctly and the foreign code Q2 is
        // the only thing left to refuse.
        build({line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", "", "AND"), other});
        FAIL() << "no error";
    } catch (const QueryConditionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ERROR Q1000 Invalid Query String detected! Query ID : Q1"));
    }
    // The logic shows nothing itself: the caller's boundary does.
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(QueryCondition, NotOfAnEmptyValueStaysOnItsLine)
{
    // E4 has a last payment date, the others none.
    velto::db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = :D WHERE EMP_NO = 'E4'"),
                          {{QStringLiteral("D"), QDate(2020, 1, 31)}});
    struct Case {
        const char* name;
        QList<QueryLine> lines;
        QString sql;
        QStringList expected;
    };
    // In the first case E4 has a date and E1 and E3 are in FIN, so three are expected. A NOT put
    // before the bracket would negate "no date or FIN" as a whole; that holds for E1, E2 and E3,
    // and only E4 would be left. An empty value takes no parameter, which is why DEPARTMENT is
    // :SF_1 even when it comes second.
    const QList<Case> cases = {
        // "has a date" OR "in FIN", in one bracket group: the negation of the
        // first line must not swallow the whole group.
        {"date first in a group",
         {line("LAST_PAYMENT_DATE", "<>", QString(), "D", "(", "", "OR"),
          line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", ")")},
         QStringLiteral(" and ( ( EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL OR EMPSERV.DEPARTMENT = :SF_1 ) )"),
         {"E1", "E3", "E4"}},
        {"nullable text first in a group",
         {line("LAST_PAYMENT_DATE", "<>", QString(), "A", "(", "", "OR"),
          line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", ")")},
         QStringLiteral(" and ( ( EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL OR EMPSERV.DEPARTMENT = :SF_1 ) )"),
         {"E1", "E3", "E4"}},
        {"date last in a group",
         {line("DEPARTMENT", "=", QStringLiteral("HR"), "", "(", "", "OR"),
          line("LAST_PAYMENT_DATE", ">", QString(), "D", "", ")")},
         QStringLiteral(" and ( ( EMPSERV.DEPARTMENT = :SF_1 OR EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL ) )"),
         {"E2", "E4"}},
        {"after AND",
         {line("SEX", "=", QStringLiteral("F"), "", "", "", "AND"), line("LAST_PAYMENT_DATE", "<>", QString(), "A")},
         QStringLiteral(" and ( EMPLOYEE.SEX = :SF_1 AND EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL )"),
         {"E4"}},
        // The user's own NOT before a bracket still negates the group.
        {"user's NOT before the group",
         {line("LAST_PAYMENT_DATE", "<>", QString(), "D", "NOT (", "", "OR"),
          line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "", ")")},
         QStringLiteral(" and ( NOT ( EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL OR EMPSERV.DEPARTMENT = :SF_1 ) )"),
         {"E2"}},
        {"user's NOT on the line", {line("LAST_PAYMENT_DATE", "<>", QString(), "D", "NOT")},
         QStringLiteral(" and ( NOT EMPLOYEE.LAST_PAYMENT_DATE IS NOT NULL )"), {"E1", "E2", "E3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SqlFilter f = build(c.lines);
        EXPECT_EQ(f.sql, c.sql);
        EXPECT_EQ(select(f), c.expected);
    }
}

TEST_P(QueryCondition, RebuildingGivesTheSameText)
{
    // FIN gives E1 and E3, the hire date E2 and E4, so the bracket lets all four through and SEX =
    // F leaves E1 and E4.
    const QList<QueryLine> lines = {line("DEPARTMENT", "=", QStringLiteral("FIN"), "", "(", "", "OR"),
                                    line("HIRED_DATE", ">=", QStringLiteral("01/07/2010"), "D", "", ")", "AND"),
                                    line("SEX", "=", QStringLiteral("F"))};
    const SqlFilter first = build(lines);
    const SqlFilter again = build(lines);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.sql, QStringLiteral(" and ( ( EMPSERV.DEPARTMENT = :SF_1 OR EMPLOYEE.HIRED_DATE >= :SF_2 ) AND "
                                        "EMPLOYEE.SEX = :SF_3 )"));
    EXPECT_EQ(select(first), (QStringList{QStringLiteral("E1"), QStringLiteral("E4")}));
}

// The four escaped characters spell 2004 in full-width digits. QChar::isDigit() is true for them,
// so a check with it alone would let them through.
TEST_P(QueryCondition, DatePartsTakeOnlyAsciiDigits)
{
    // Full-width digits read as 0 would compare the year with 0.
    EXPECT_THROW(build({line("HIRED_DATE", "=", QStringLiteral("YEAR(\uFF12\uFF10\uFF10\uFF14)"), "D")}),
                 QueryConditionError);
    // An amount beyond what money holds is refused like text, not raised as an overflow.
    EXPECT_THROW(build({line("BASE_WAGE", ">", QStringLiteral("930000000000000"), "N")}), QueryConditionError);
}

TEST_P(QueryCondition, ReadsTheProfileTable)
{
    // FIN gives E1 and E3, and SEX = M leaves E3. The second U1 line has no relation because it is
    // the last one. The U2 line must be left out: it asks for F, which E3 does not meet.
    addQueryLine("PQUERY", QStringLiteral("U1"), QStringLiteral("DEPARTMENT"), QStringLiteral("="),
                 QStringLiteral("FIN"), QString(), QString(), QString(), QStringLiteral("AND"));
    addQueryLine("PQUERY", QStringLiteral("U1"), QStringLiteral("SEX"), QStringLiteral("="), QStringLiteral("M"));
    addQueryLine("PQUERY", QStringLiteral("U2"), QStringLiteral("SEX"), QStringLiteral("="), QStringLiteral("F"));
    const SqlFilter f = BuildUserQueryFilter(db(), QStringLiteral("PQUERY"), QStringLiteral("U1"),
                                             QStringLiteral("EMPLOYEE"), ctx);
    EXPECT_EQ(select(f), QStringList{QStringLiteral("E3")});
}

TEST_P(QueryCondition, PeriodCodesUsePayGroupDates)
{
    createPayGroupTables();
    ctx.period = QStringLiteral("201007");
    // No pay group has dates for the period: the zero date.
    SqlFilter none = build({}, QStringLiteral("HIRE"));
    ASSERT_EQ(none.params.size(), 2);
    EXPECT_EQ(none.params[0].second.asDate(), QDate(1899, 12, 30));
    // Nobody was hired on the zero date, so a period without dates selects no one instead of
    // everyone.
    EXPECT_EQ(select(none), QStringList());

    // STD covers July 2010 and LEAVE the years 2004 to 2012. If LEAVE were counted, HIRE would
    // return all four employees. With STD alone it returns E2, hired on the first day of the
    // period, so the start date is inclusive.
    velto::db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, YEAR) VALUES ('STD', 2010), "
                                               "('LEAVE', 2010)"));
    velto::db::Query::run(db(), QStringLiteral(
        "INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) VALUES "
        "('STD', 2010, '201007', '2010-07-01', '2010-07-31'), ('LEAVE', 2010, '201007', '2004-01-01', '2012-12-31')"));
    // The LEAVE pay group is not counted.
    EXPECT_EQ(select(build({}, QStringLiteral("HIRE"))), QStringList{QStringLiteral("E2")});
    EXPECT_EQ(select(build({}, QStringLiteral("ACTIVE"))),
              (QStringList{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3")}));
}

// TEST_P bodies run only once their suite is instantiated, which happens here; a new TEST_P in
// this class needs no line of its own.
VELTO_DB_TEST_SUITE(QueryCondition);

} // namespace
