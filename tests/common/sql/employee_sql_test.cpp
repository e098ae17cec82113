#include "common/sql/employee_sql.h"
#include "common/customer_variants.h"
#include "common/sql/query_condition.h"
#include "common/sql/users_fixture.h"

#include <gtest/gtest.h>

using namespace velto::common;

namespace {

class EmployeeSql : public velto::test::UsersDbTest {
protected:
    void SetUp() override
    {
        UsersDbTest::SetUp();
        ctx.userId = QStringLiteral("U1");
        ctx.periodYear = QStringLiteral("2024");
    }

    SqlFilter ordered(SqlFilter f)
    {
        f.appendText(QStringLiteral(" order by employee.emp_no "));
        return f;
    }

    EmployeeSqlContext ctx;
};

TEST_P(EmployeeSql, SelectsTheUsersEmployeesStillPaid)
{
    Emp a{QStringLiteral("A1"), QStringLiteral("Paid"), QStringLiteral("FIN")};
    Emp b{QStringLiteral("A2"), QStringLiteral("Left at cut"), QStringLiteral("FIN")};
    b.lastPay = QDate(2023, 6, 1);
    Emp c{QStringLiteral("A3"), QStringLiteral("Left before"), QStringLiteral("FIN")};
    c.lastPay = QDate(2023, 5, 31);
    Emp d{QStringLiteral("A4"), QStringLiteral("Other user"), QStringLiteral("FIN")};
    addEmployee(a, {QStringLiteral("U1"), QStringLiteral("U2")});
    addEmployee(b, {QStringLiteral("U1")});
    addEmployee(c, {QStringLiteral("U1")});
    addEmployee(d, {QStringLiteral("U2")});

    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false))), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    ctx.userId = QStringLiteral("U3");
    EXPECT_EQ(employeesOf(BuildEmployeeSql(ctx, false)), QStringList());
}

TEST_P(EmployeeSql, UserIdWithApostrophe)
{
    addEmployee({QStringLiteral("B1"), QStringLiteral("Mine"), QStringLiteral("FIN")}, {QStringLiteral("O'NEIL")});
    addEmployee({QStringLiteral("B2"), QStringLiteral("Theirs"), QStringLiteral("FIN")}, {QStringLiteral("O")});
    ctx.userId = QStringLiteral("O'NEIL");
    EXPECT_EQ(employeesOf(BuildEmployeeSql(ctx, false)), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(employeesOf(BuildEmployeePasswordSql(ctx)), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(employeesOf(UserEmployeeSql(QStringLiteral("O'NEIL"))), QStringList{QStringLiteral("B1")});
    EXPECT_EQ(employeesOf(UserEmployeeSql(QStringLiteral("O' OR '1'='1"))), QStringList());
}

TEST_P(EmployeeSql, HireDateColumnFollowsTheMode)
{
    Emp e{QStringLiteral("C1"), QStringLiteral("Hired twice"), QStringLiteral("FIN")};
    e.hired = QDate(2020, 1, 1);
    e.originalHired = QDate(2010, 5, 5);
    e.serviceStart = QDate(2018, 8, 8);
    addEmployee(e, {QStringLiteral("U1")});

    struct Case {
        const char* customId6;
        bool original;
        QDate expected;
    };
    for (const Case& c : {Case{"", false, QDate(2020, 1, 1)}, Case{"", true, QDate(2010, 5, 5)},
                          Case{"DAVUVEVI", false, QDate(2018, 8, 8)}, Case{"DAVUVEVI", true, QDate(2018, 8, 8)}}) {
        CustomerProfile customer({.customId6 = QLatin1String(c.customId6)});
        ctx.datesFromServiceRow = Variants::of(customer).datesFromServiceRow;
        velto::db::Query q(db());
        BuildEmployeeSql(ctx, c.original).applyTo(q);
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.date(QStringLiteral("HIRED_DATE")), c.expected) << c.customId6 << c.original;
    }
}

TEST_P(EmployeeSql, QueryProfileAndHideWageNarrowTheSelection)
{
    Emp fin1{QStringLiteral("D1"), QStringLiteral("Fin one"), QStringLiteral("FIN")};
    Emp fin2{QStringLiteral("D2"), QStringLiteral("Fin hidden"), QStringLiteral("FIN")};
    fin2.hideWage = QStringLiteral("T");
    Emp fin3{QStringLiteral("D3"), QStringLiteral("Fin no flag"), QStringLiteral("FIN")};
    fin3.hideWage = QString();
    Emp hr{QStringLiteral("D4"), QStringLiteral("Hr"), QStringLiteral("HR")};
    for (const Emp& e : {fin1, fin2, fin3, hr})
        addEmployee(e, {QStringLiteral("U1")});
    addQueryLine("PQUERY", QStringLiteral("U1"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), QStringLiteral("FIN"));

    const SqlFilter profile =
        BuildUserQueryFilter(db(), QStringLiteral("PQUERY"), QStringLiteral("U1"), QStringLiteral("EMPLOYEE"), {}).trimmed();
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false) + profile)),
              (QStringList{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")}));
    // Hide-wage mode "T" leaves out only the employees flagged "T".
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false) + profile + HideWageFilter(QStringLiteral("T")))),
              (QStringList{QStringLiteral("D1"), QStringLiteral("D3")}));
    EXPECT_TRUE(HideWageFilter(QStringLiteral("N")).isEmpty());
    EXPECT_TRUE(HideWageFilter(QString(), profile).isEmpty());
    EXPECT_EQ(HideWageFilter(QStringLiteral("Q"), profile), profile);
}

TEST_P(EmployeeSql, NegationSplitsTheEmployeesExactly)
{
    Emp a{QStringLiteral("N1"), QStringLiteral("Fin"), QStringLiteral("FIN")};
    Emp b{QStringLiteral("N2"), QStringLiteral("Hr"), QStringLiteral("HR")};
    Emp c{QStringLiteral("N3"), QStringLiteral("No dept"), QString()};
    for (const Emp& e : {a, b, c})
        addEmployee(e, {QStringLiteral("U1")});
    addQueryLine("CQUERY", QStringLiteral("U1"), QStringLiteral("DEPARTMENT"), QStringLiteral("="), QStringLiteral("FIN"));
    const SqlFilter hidden =
        BuildUserQueryFilter(db(), QStringLiteral("CQUERY"), QStringLiteral("U1"), QStringLiteral("F"), {}).trimmed();
    const SqlFilter shown = NegatedFilterClause(hidden);
    EXPECT_TRUE(shown.sql.startsWith(QLatin1String("AND NOT (")));
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false) + hidden)), QStringList{QStringLiteral("N1")});
    // The employee without a department is not hidden, so it is shown.
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false) + shown)),
              (QStringList{QStringLiteral("N2"), QStringLiteral("N3")}));
    EXPECT_THROW(NegatedFilterClause(SqlFilter::constant(QStringLiteral("AND "))), velto::InputError);

    HiddenWageCheck check(db(), hidden);
    // Mode "Q" with no employee number: false, and nothing is read.
    EXPECT_FALSE(check.WageHiddenFromUser(QString(), QStringLiteral("U1"), QStringLiteral("Q"), QStringLiteral("T")));
    EXPECT_FALSE(check.isLoaded());
    EXPECT_TRUE(check.WageHiddenFromUser(QStringLiteral("n1"), QStringLiteral("U1"), QStringLiteral("Q"), QString()));
    EXPECT_FALSE(check.WageHiddenFromUser(QStringLiteral("N3"), QStringLiteral("U1"), QStringLiteral("Q"), QString()));
    EXPECT_TRUE(check.WageHiddenFromUser(QStringLiteral("N2"), QStringLiteral("U1"), QStringLiteral("T"), QStringLiteral("T")));
    EXPECT_FALSE(check.WageHiddenFromUser(QStringLiteral("N1"), QStringLiteral("U1"), QStringLiteral("T"), QStringLiteral("F")));
    EXPECT_FALSE(check.WageHiddenFromUser(QStringLiteral("N1"), QStringLiteral("U1"), QStringLiteral("N"), QStringLiteral("T")));
}

TEST_P(EmployeeSql, SelectedCodesAreBound)
{
    addEmployee({QStringLiteral("S1"), QStringLiteral("Quote"), QStringLiteral("R&D'X")}, {QStringLiteral("U1")});
    addEmployee({QStringLiteral("S2"), QStringLiteral("Fin"), QStringLiteral("FIN")}, {QStringLiteral("U1")});
    addEmployee({QStringLiteral("S3"), QStringLiteral("Hr"), QStringLiteral("HR")}, {QStringLiteral("U1")});
    const SqlFilter codes =
        AppendSelectedCodesFilter({QStringLiteral("R&D'X"), QStringLiteral("FIN")}, QStringLiteral("DEP"), QStringLiteral("and"));
    EXPECT_TRUE(codes.sql.startsWith(QLatin1String("and EMPLOYEE.DEPARTMENT_CODE in (")));
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false) + codes)), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    EXPECT_EQ(employeesOf(BuildEmployeeSql(ctx, false) + AppendSelectedCodesFilter({}, QStringLiteral("DEP"), QStringLiteral("AND"))),
              QStringList());
    EXPECT_THROW(AppendSelectedCodesFilter({QStringLiteral("X")}, QStringLiteral("XYZ"), QStringLiteral("AND")), velto::InputError);
    EXPECT_THROW(AppendSelectedCodesFilter({QStringLiteral("X")}, QStringLiteral("DEP"), QStringLiteral("OR 1=1 OR")), velto::InputError);
}

TEST_P(EmployeeSql, YearWithoutADateIsRefused)
{
    Emp a{QStringLiteral("Y1"), QStringLiteral("Paid"), QStringLiteral("FIN")};
    Emp b{QStringLiteral("Y2"), QStringLiteral("Left long ago"), QStringLiteral("FIN")};
    b.lastPay = QDate(2001, 1, 31);
    addEmployee(a, {QStringLiteral("U1")});
    addEmployee(b, {QStringLiteral("U1")});
    // Bound as an empty date these failed on PostgreSQL and selected every
    // employee on SQLite.
    for (const char* year : {"", "0000", "0001", "abcd", "20a4", "202", "20245", " 2024", "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94"}) {
        ctx.periodYear = QString::fromUtf8(year);
        EXPECT_THROW(BuildEmployeeSql(ctx, false), velto::InputError) << year;
    }
    ctx.periodYear = QStringLiteral("0002");
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false))), (QStringList{QStringLiteral("Y1"), QStringLiteral("Y2")}));
    ctx.periodYear = QStringLiteral("2001");
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false))), (QStringList{QStringLiteral("Y1"), QStringLiteral("Y2")}));
    ctx.periodYear = QStringLiteral("2002");
    EXPECT_EQ(employeesOf(ordered(BuildEmployeeSql(ctx, false))), QStringList{QStringLiteral("Y1")});
}

TEST_P(EmployeeSql, SortClausesRunOnBothEngines)
{
    Emp a{QStringLiteral("O1"), QStringLiteral("Zed"), QStringLiteral("HR")};
    Emp b{QStringLiteral("O2"), QStringLiteral("Amy"), QStringLiteral("FIN")};
    Emp c{QStringLiteral("O3"), QStringLiteral("Amy"), QStringLiteral("HR")};
    for (const Emp& e : {a, b, c})
        addEmployee(e, {QStringLiteral("U1")});
    const QString e = QStringLiteral("EMPLOYEE.");
    const QString na = QStringLiteral("NA");
    struct Case {
        const char* name;
        QString key1, key2, key3, trailing;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"last key left out", QStringLiteral("DEPARTMENT"), QStringLiteral("EMP_NAME"), na, QString(),
         {"O2", "O3", "O1"}},
        {"only the first key", QStringLiteral("EMP_NAME"), na, na, QString(), {"O2", "O3", "O1"}},
        {"descending trailing list", QStringLiteral("EMP_NAME"), na, na, QStringLiteral("EMPLOYEE.EMP_NO DESC"),
         {"O3", "O2", "O1"}},
        {"trailing text alone", na, na, na, QStringLiteral(" EMPLOYEE.EMP_NAME , EMPLOYEE.EMP_NO desc"),
         {"O3", "O2", "O1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString clause = BuildSortOrderClause(e, e, e, k.key1, k.key2, k.key3, k.trailing);
        EXPECT_FALSE(clause.endsWith(QLatin1Char(',')));
        EXPECT_EQ(employeesOf(BuildEmployeeSql(ctx, false) + SqlFilter::constant(clause)), k.expected);
    }
    // Nothing to sort by: no clause, and the query still runs.
    EXPECT_EQ(BuildSortOrderClause(e, e, e, na, na, na, QString()), QString());
    EXPECT_EQ(employeesOf(BuildEmployeeSql(ctx, false) + SqlFilter::constant(BuildSortOrderClause(e, e, e, na, na, na, QString())))
                  .size(),
              3);
}

VELTO_DB_TEST_SUITE(EmployeeSql);

TEST(EmployeeSqlText, SortOrderAndCodeMaps)
{
    const QString e = QStringLiteral("EMPLOYEE.");
    EXPECT_EQ(BuildSortOrderClause(e, e, e, QStringLiteral("NA"), QStringLiteral("DEPARTMENT"), QStringLiteral("COMPANY"), QString()),
              QStringLiteral("ORDER BY EMPSERV.DEPARTMENT,EMPSERV.COMPANY"));
    EXPECT_EQ(BuildSortOrderClause(e, e, e, QStringLiteral("SECTION_CODE"), QStringLiteral("NA"), QStringLiteral("EMP_NO"),
                                   QStringLiteral("PERIOD")),
              QStringLiteral("ORDER BY EMPLOYEE.SECTION_CODE,EMPLOYEE.EMP_NO,PERIOD"));
    EXPECT_EQ(BuildSortOrderClause(e, e, e, QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("EMP_NAME"),
                                   QStringLiteral("EMPLEAVE.\"START_DATE\"")),
              QStringLiteral("ORDER BY EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLEAVE.\"START_DATE\""));
    EXPECT_THROW(BuildSortOrderClause(e, e, e, QStringLiteral("EMP_NO; DELETE FROM PASS"), QStringLiteral("NA"),
                                      QStringLiteral("NA"), QString()),
                 velto::InputError);

    // Commas only between items: none after a last key, none before nothing.
    const QString na = QStringLiteral("NA");
    const struct {
        const char *k1, *k2, *k3, *trailing, *want;
    } joined[] = {
        {"EMP_NO", "NA", "NA", "", "ORDER BY EMPLOYEE.EMP_NO"},
        {"EMP_NO", "EMP_NAME", "NA", "", "ORDER BY EMPLOYEE.EMP_NO,EMPLOYEE.EMP_NAME"},
        {"NA", "NA", "NA", "", ""},
        {"NA", "NA", "NA", "PERIOD", "ORDER BY PERIOD"},
        {"EMP_NO", "NA", "NA", "PERIOD DESC,EMPLEAVE.\"START_DATE\" asc", "ORDER BY EMPLOYEE.EMP_NO,PERIOD DESC,EMPLEAVE.\"START_DATE\" asc"},
        {"NA", "NA", "EMP_NAME", " EMPLEAVE.\"START_DATE\" ", "ORDER BY EMPLOYEE.EMP_NAME,EMPLOYEE.EMP_NO,EMPLEAVE.\"START_DATE\""},
    };
    for (const auto& c : joined)
        EXPECT_EQ(BuildSortOrderClause(e, e, e, QLatin1String(c.k1), QLatin1String(c.k2), QLatin1String(c.k3),
                                       QLatin1String(c.trailing)),
                  QLatin1String(c.want))
            << c.k1 << c.k2 << c.k3 << c.trailing;

    // The trailing text is checked like the keys: SQLite ignored whatever
    // followed a semicolon.
    for (const char* bad : {"PERIOD; DROP TABLE EMPLOYEE", "PERIOD,", ",PERIOD", "PERIOD,,EMP_NO", "1=1",
                            "EMP_NO DESC NULLS", "(SELECT 1)", "EMPLOYEE.EMP_NO -- x", "\"A\"\"B\"", "EMP_NO ASC DESC",
                            "A.B.C", "EMPLEAVE.\"START_DATE\"; DELETE FROM PASS"}) {
        EXPECT_THROW(BuildSortOrderClause(e, e, e, QStringLiteral("EMP_NO"), na, na, QLatin1String(bad)), velto::InputError)
            << bad;
        EXPECT_THROW(BuildSortOrderClause(e, e, e, na, na, QStringLiteral("EMP_NAME"), QLatin1String(bad)), velto::InputError)
            << bad;
    }

    EXPECT_EQ(CodeCategoryField(QStringLiteral("DEP")), QStringLiteral("DEPARTMENT_CODE"));
    EXPECT_EQ(CodeCategoryField(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_EQ(CodeFieldTable(QStringLiteral("COST_CENTRE_CODE")), QStringLiteral("COST_CENTRE"));
    EXPECT_EQ(CodeFieldTable(QStringLiteral("XYZ")), QString());
    EXPECT_EQ(SelectedCodesValueColumn(QStringLiteral("EMP_NAME")), QStringLiteral("EMP_NAME"));
}

} // namespace
