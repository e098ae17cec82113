#include "main_fixture.h"

#include "shell/main/employee_data_module.h"

using namespace velto;

namespace {

class EmployeeModuleDb : public test::MainDbTest {
protected:
    void SetUp() override
    {
        test::MainDbTest::SetUp();
        auto emp = [&](const char* no, const char* name, const char* dept, QDate lastPay, const char* group,
                       QStringList users) {
            Emp e{QLatin1String(no), QLatin1String(name), QLatin1String(dept)};
            e.lastPay = lastPay;
            addEmployee(e, users);
            db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET PAY_GROUP = :G WHERE EMP_NO = :N"),
                           {{QStringLiteral("G"), QLatin1String(group)}, {QStringLiteral("N"), QLatin1String(no)}});
        };
        // Pay group G1 starts its 2024 year on 1 January, G2 on 26 December.
        db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES "
                                            "('G1', '202401', :S1, :E1), ('G2', '202401', :S2, :E2)"),
                       {{QStringLiteral("S1"), QDate(2024, 1, 1)}, {QStringLiteral("E1"), QDate(2024, 1, 31)},
                        {QStringLiteral("S2"), QDate(2023, 12, 26)}, {QStringLiteral("E2"), QDate(2024, 1, 25)}});
        emp("E1", "Zed", "D1", QDate(), "G1", {"U1"});
        emp("E2", "Amy", "D2", QDate(), "G1", {"U1"});
        emp("E3", "Bo", "D1", QDate(2023, 12, 31), "G1", {"U1"});   // left before G1's year
        emp("E4", "Cy", "D1", QDate(2023, 12, 31), "G2", {"U1"});   // G2's year starts earlier
        emp("E5", "Di", "D1", QDate(2023, 12, 31), "G9", {"U1"});   // no period row: 1 January
        emp("E6", "Ed", "D1", QDate(2024, 1, 1), "G1", {"U2"});     // not in U1's rows
        session().setPeriod(QStringLiteral("202403"));
    }

    static QStringList numbers(const shell::TDataModuleEmp& m)
    {
        QStringList out;
        for (const auto& e : m.employees())
            out << e.empNo;
        return out;
    }
};

} // namespace

TEST_P(EmployeeModuleDb, WithoutAProfileEveryEmployeeOfTheYear)
{
    shell::TDataModuleEmp m(db(), session().userContext(), session().periodContext(), session().filterContext());
    EXPECT_EQ(numbers(m), QStringList({"E1", "E2", "E4", "E6"}));
    m.SortEmployees(QStringLiteral("EMP_NAME"));
    EXPECT_EQ(numbers(m), QStringList({"E1", "E2", "E4", "E6"}));
    EXPECT_THROW(m.SortEmployees(QStringLiteral("EMP_NAME; DROP TABLE EMPLOYEE")), velto::InputError);
}

TEST_P(EmployeeModuleDb, WithAProfileOnlyThatProfilesEmployees)
{
    common::SqlFilter profile;
    profile.sql = QStringLiteral("AND EMPLOYEE.DEPARTMENT_CODE = ");
    profile.sql += profile.addParam(QStringLiteral("D1"));
    session().QueryProfileFilter = profile;
    shell::TDataModuleEmp m(db(), session().userContext(), session().periodContext(), session().filterContext());
    EXPECT_EQ(numbers(m), QStringList({"E1", "E4"}));
    m.SortEmployees(QStringLiteral("EMP_NAME"));
    EXPECT_EQ(numbers(m), QStringList({"E4", "E1"}));
}

TEST_P(EmployeeModuleDb, YearFilterByPayGroupStart)
{
    shell::TDataModuleEmp m(db(), session().userContext(), session().periodContext(), session().filterContext());
    const QDate dec31(2023, 12, 31);
    EXPECT_FALSE(m.passesYearFilter(QStringLiteral("G1"), dec31));
    EXPECT_EQ(m.YearStartDate, QDate(2024, 1, 1));
    EXPECT_TRUE(m.passesYearFilter(QStringLiteral("G1"), dec31, true));
    EXPECT_EQ(m.YearStartDate, QDate(2023, 1, 1));
    EXPECT_TRUE(m.passesYearFilter(QStringLiteral("G2"), dec31));
    EXPECT_FALSE(m.passesYearFilter(QStringLiteral("G2"), QDate(2023, 12, 25)));
    EXPECT_FALSE(m.passesYearFilter(QStringLiteral("NONE"), dec31));
    EXPECT_TRUE(m.passesYearFilter(QStringLiteral("NONE"), QDate()));
}

VELTO_DB_TEST_SUITE(EmployeeModuleDb);
