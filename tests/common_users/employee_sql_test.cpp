#include "common/employee_sql.h"
#include "common/query_condition.h"
#include "common_users/users_fixture.h"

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
        ctx.customId6 = QLatin1String(c.customId6);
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

    EXPECT_EQ(CodeCategoryField(QStringLiteral("DEP")), QStringLiteral("DEPARTMENT_CODE"));
    EXPECT_EQ(CodeCategoryField(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_EQ(CodeFieldTable(QStringLiteral("COST_CENTRE_CODE")), QStringLiteral("COST_CENTRE"));
    EXPECT_EQ(CodeFieldTable(QStringLiteral("XYZ")), QString());
    EXPECT_EQ(SelectedCodesValueColumn(QStringLiteral("EMP_NAME")), QStringLiteral("EMP_NAME"));
}

} // namespace
