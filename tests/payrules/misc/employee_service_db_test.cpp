// The service data of an employee (service start, leave scheme by the
// July cut-off), the employees with a pay record of a period among the
// user's visible ones, and the family-care leave entitlement, on both
// engines.

#include "payrules/employee_service.h"

#include "employee/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "support/db_fixture.h"

#include "support/qt_print.h"

#include "misc_values.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrules;

using velto::test::q;

class EmployeeServiceTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        employee::registerTables();
        payrules::registerTables();
        payengine::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "P_HTRX", "FCL_SCHEME"});
    }

    void addEmployee(const char* code, QDate hired, QDate original, QDate change, const char* oldScheme,
                     const char* scheme = "A", const char* section = "S1")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, ORIGINAL_HIRED_DATE, CHANGE_DATE, "
                               "OLD_LVSCHEME, LEAVE_SCHEME, COMPANY_CODE, SECTION_CODE, PAY_GROUP, FUND_CLASS) "
                               "VALUES (:E, :N, :H, :O, :C, :OLD, :S, 'C1', :SEC, 'MTH', 'X')"),
                       {{q("E"), q(code)}, {q("N"), q("Name ") + q(code)}, {q("H"), hired}, {q("O"), original},
                        {q("C"), change}, {q("OLD"), q(oldScheme)}, {q("S"), q(scheme)}, {q("SEC"), q(section)}});
    }

    double fcl(const char* code)
    {
        db::Query e(db(), q("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
        e.bind(q("E"), q(code));
        e.open();
        return FclScheme(db()).FclValue(e);
    }
};

TEST_P(EmployeeServiceTest, ServiceStartAndLeaveScheme)
{
    addEmployee("K1", QDate(2020, 3, 1), QDate(2015, 8, 1), QDate(2022, 7, 1), "OLD");
    addEmployee("K2", QDate(2020, 3, 1), QDate(2015, 8, 1), QDate(2022, 7, 1), "");
    addEmployee("K3", QDate(2020, 6, 30), QDate(), QDate(), "");

    struct Case {
        const char* code;
        bool original;
        const char* mode;
        QDate start;
        const char* scheme;
    } cases[] = {
        // An old scheme recorded: the service base date.
        {"K1", false, "", QDate(2020, 3, 1), "A"},
        {"K1", true, "", QDate(2015, 8, 1), "A"},
        {"K1", true, "CUTOFFJULY", QDate(2015, 8, 1), "A_2"},
        // No old scheme: the change date.
        {"K2", false, "CUTOFFJULY", QDate(2022, 7, 1), "A_2"},
        {"K3", false, "CUTOFFJULY", QDate(2020, 6, 30), "A"},
        // Asked for, an empty original hire date stays empty.
        {"K3", true, "CUTOFFJULY", QDate(), "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.original ? " original" : "") + " " + c.mode);
        EmployeeServiceData data(db());
        data.useOriginalHireDate = c.original;
        data.cutOffMode = q(c.mode);
        ASSERT_TRUE(data.LoadEmployee(q(c.code)));
        EXPECT_EQ(data.ServiceStartDate(), c.start);
        EXPECT_EQ(data.leaveScheme, q(c.scheme));
        EXPECT_EQ(data.employeeName, q("Name ") + q(c.code));
        EXPECT_EQ(data.payGroup, q("MTH"));
    }
    EmployeeServiceData missing(db());
    ASSERT_TRUE(missing.LoadEmployee(q("K1")));
    EXPECT_FALSE(missing.LoadEmployee(q("NOPE")));
    EXPECT_TRUE(missing.employeeCode.isEmpty());
    EXPECT_FALSE(missing.serviceBaseDate.isValid());
}

TEST_P(EmployeeServiceTest, PayEmployeesOfThePeriodAmongTheVisible)
{
    for (const char* e : {"P1", "P2", "P3", "P4"})
        addEmployee(e, QDate(2020, 1, 1), QDate(), QDate(), "", "A", e == std::string("P3") ? "S2" : "S1");
    for (const char* e : {"P2", "P1", "P3"})
        db::Query::run(db(), q("INSERT INTO EMPSERV (USERID, EMP_NO) VALUES ('U1', :E)"), {{q("E"), q(e)}});
    // P1 has two records of the period; P4 is not visible to the user.
    for (const auto& [emp, cycle] : std::vector<std::pair<const char*, const char*>>{
             {"P1", "M"}, {"P1", "E"}, {"P2", "E"}, {"P3", "E"}, {"P4", "E"}})
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202604', :C, :E)"),
                       {{q("C"), q(cycle)}, {q("E"), q(emp)}});
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202603', 'E', 'P2')"));

    EmployeeServiceData data(db());
    EXPECT_EQ(data.PayEmployees(q("202604"), q("U1"), {}, {}), (QStringList{q("P1"), q("P2"), q("P3")}));
    common::SqlFilter section;
    section.appendText(q("AND EMPLOYEE.SECTION_CODE=") + section.addParam(q("S1")));
    EXPECT_EQ(data.PayEmployees(q("202604"), q("U1"), section, {}), (QStringList{q("P1"), q("P2")}));
    common::SqlFilter notP1;
    notP1.appendText(q("AND EMPLOYEE.EMP_NO<>") + notP1.addParam(q("P1")));
    EXPECT_EQ(data.PayEmployees(q("202604"), q("U1"), section, notP1), (QStringList{q("P2")}));
    EXPECT_TRUE(data.PayEmployees(q("202604"), q("U2"), {}, {}).isEmpty());
}

TEST_P(EmployeeServiceTest, FamilyCareLeaveEntitlement)
{
    db::Query::run(db(), q("INSERT INTO FCL_SCHEME (COMPANY_CODE, SECTION_CODE, ELIGIBILTY, [VALUE]) VALUES "
                           "('C1', 'S1', :T, 2), ('C1', 'S2', :F, 3)"),
                   {{q("T"), true}, {q("F"), false}});
    addEmployee("F1", QDate(2007, 1, 1), QDate(), QDate(), "");
    addEmployee("F2", QDate(2006, 12, 31), QDate(), QDate(), "");
    // Rehired after 2007, first hired in 2005.
    addEmployee("F3", QDate(2010, 5, 1), QDate(2005, 3, 1), QDate(), "");
    addEmployee("F4", QDate(2010, 5, 1), QDate(), QDate(), "", "A", "S2");
    addEmployee("F5", QDate(2010, 5, 1), QDate(), QDate(), "", "A", "S9");
    EXPECT_DOUBLE_EQ(fcl("F1"), 2);
    EXPECT_DOUBLE_EQ(fcl("F2"), 0);
    EXPECT_DOUBLE_EQ(fcl("F3"), 0);
    EXPECT_DOUBLE_EQ(fcl("F4"), 0); // not eligible
    EXPECT_DOUBLE_EQ(fcl("F5"), 0); // no row
    EXPECT_TRUE(FclScheme::IsFclCode(q("FCL")));
    EXPECT_FALSE(FclScheme::IsFclCode(q("fcl")));
}

VELTO_DB_TEST_SUITE(EmployeeServiceTest);

} // namespace
} // namespace velto::test
