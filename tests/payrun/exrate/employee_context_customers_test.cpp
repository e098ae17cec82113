// The customers' steps of the employee context: the category's claim value,
// quiet calendars, the EMPMISC check and the group-shift rate bases.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "payengine/employee_loading.h"
#include "payengine/run_setup.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <gtest/gtest.h>

namespace velto::test::customer_context_test {

using namespace payrun;

QString q(const char* text) { return QString::fromLatin1(text); }

class LogList : public payrules::PayLog {
public:
    void logMessage(const QString& message) override { lines << message; }
    QStringList lines;
};

class CustomerContextTest : public DbTest {
protected:
    // The statements go before the database they run on.
    void TearDown() override
    {
        rows_.reset();
        DbTest::TearDown();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        co = std::make_unique<PayCompany>(db(), 2026);
        for (const char* t : {"CODE", "EMPMISC"})
            if (!db().tableExists(q(t)))
                db().createTable(db::Catalogue::instance().get(q(t)));
        FixtureEmployee e;
        e.code = q("Q1");
        e.salary = m("3000");
        e.hired = QDate(2020, 1, 6);
        co->addEmployee(e);
        FixtureEmployee bare = e;
        bare.code = q("N1");
        co->addEmployee(bare, false);   // no working calendar
    }

    // customise: the customer codes of the run, set before its pay is made;
    // before: what the pay holds before the employee is loaded.
    std::unique_ptr<EmployeePay> load(const QString& emp,
                                      const std::function<void(common::CustomerProfile&)>& customise = {},
                                      const std::function<void(EmployeePay&)>& before = {})
    {
        setup = loadRunSetup(db(), q("202604"), q("E"));
        if (customise)
            customise(setup.customer);
        auto pay = std::make_unique<EmployeePay>(db(), setup);
        pay->logSink = &log;
        pay->load().key.Period = q("202604");
        pay->load().key.RunCode = q("E");
        pay->sessionYear = q("2026");
        db::Query r(db(), q("SELECT * FROM EMPLOYEE WHERE EMP_NO=:E"));
        r.bind(q("E"), emp);
        r.open();
        pay->employeeRow = SetupRow::fromRecord(r, r.columnNames());
        pay->load().key.EmpCode = emp;
        if (before)
            before(*pay);
        LoadEmployeeContext(*pay, rows());
        return pay;
    }
    EmployeeRows& rows()
    {
        if (!rows_)
            rows_ = std::make_unique<EmployeeRows>(db());
        return *rows_;
    }

    std::unique_ptr<PayCompany> co;
    RunSetup setup;
    LogList log;
    std::unique_ptr<EmployeeRows> rows_;
};

TEST_P(CustomerContextTest, CategoryClaimValueOfOneCustomer)
{
    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC], N1CLAIM) VALUES ('CAT', 'WKR', 'Workers', 'PRO50'), "
                           "('DEP', 'WKR', 'A department', 'WRONG')"));
    db::Query::run(db(), q("UPDATE EMPLOYEE SET CATEGORY_CODE='WKR' WHERE EMP_NO='Q1'"));
    auto oxvu = [](common::CustomerProfile& customer) { customer = common::CustomerProfile({.customId4 = q("OXVU")}); };
    EXPECT_EQ(load(q("Q1"), oxvu)->employee.CategoryN1Claim, q("PRO50"));
    EXPECT_EQ(load(q("Q1"))->employee.CategoryN1Claim, QString());

    // A category without its row reads empty.
    db::Query::run(db(), q("UPDATE EMPLOYEE SET CATEGORY_CODE='MGR' WHERE EMP_NO='Q1'"));
    EXPECT_EQ(load(q("Q1"), oxvu)->employee.CategoryN1Claim, QString());
}

// One customer's calendars leave days out on purpose: a window without
// calendar rows counts as half a month each, with no notice, and the rest
// of the run keeps the notices off.
TEST_P(CustomerContextTest, QuietCalendarsOfOneCustomer)
{
    auto pay = load(q("N1"));
    EXPECT_EQ(pay->window.FirstHalfWorkDays, Money());
    EXPECT_EQ(pay->window.SecondHalfWorkDays, Money());
    EXPECT_TRUE(pay->window.CalendarWarnings);
    EXPECT_TRUE(pay->ruleContext().calendarWarnings);
    EXPECT_EQ(log.lines.filter(q("Working Calendar is not defined! Employee : N1")).size(), 2) << log.lines.join(q("|")).toStdString();

    log.lines.clear();
    pay = load(q("N1"), [](common::CustomerProfile& customer) { customer = common::CustomerProfile({.customId1 = q("TRENVO")}); });
    EXPECT_EQ(pay->window.FirstHalfWorkDays, m("15"));
    EXPECT_EQ(pay->window.SecondHalfWorkDays, m("15"));
    EXPECT_EQ(pay->window.PayGroupWorkDays, m("15"));
    EXPECT_FALSE(pay->window.CalendarWarnings);
    EXPECT_FALSE(pay->ruleContext().calendarWarnings);
    EXPECT_TRUE(log.lines.filter(q("Working Calendar")).isEmpty()) << log.lines.join(q("|")).toStdString();

    // With a calendar the count is the calendar's, for this customer too.
    pay = load(q("Q1"), [](common::CustomerProfile& customer) { customer = common::CustomerProfile({.customId1 = q("TRENVO")}); });
    EXPECT_EQ(pay->window.FirstHalfWorkDays, m("11"));
    EXPECT_EQ(pay->window.SecondHalfWorkDays, m("11"));
}

TEST_P(CustomerContextTest, EmployeeWithoutMiscRowIsNotedForOneCustomer)
{
    auto brelloxan = [](common::CustomerProfile& customer) { customer = common::CustomerProfile({.customerId = q("BRELLOXAN")}); };
    load(q("Q1"), brelloxan);
    EXPECT_EQ(log.lines, QStringList{q("Unable to locate Employee# Q1 in EmpMisc Table!")});

    log.lines.clear();
    db::Query::run(db(), q("INSERT INTO EMPMISC (EMP_NO) VALUES ('Q1')"));
    load(q("Q1"), brelloxan);
    load(q("Q1"));
    db::Query::run(db(), q("DELETE FROM EMPMISC"));
    load(q("Q1"));   // other customers do not look
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(q("|")).toStdString();
}

// The group-shift average of up to six months before the run month:
// GRP_AVG_SHIFT of the year-to-date rows and the pay items of group codes.
TEST_P(CustomerContextTest, GroupShiftBasesOfOneCustomer)
{
    db::Query::run(db(), q("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_GRP) VALUES ('2026', 'SHIFTA', 'Shift', 'T')"));
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_AVG_SHIFT) VALUES "
                           "('Q1', '202511', 'E', 888.00), ('Q1', '202512', 'E', 100.00), ('Q1', '202601', 'M', 50.00), "
                           "('Q1', '202603', 'E', 120.10), ('Q1', '202604', 'E', 999.00), ('E1', '202603', 'E', 777.00)"));
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) VALUES "
                           "('202602', 'E', 'Q1', 'SHIFTA', 0, 75.25), ('202602', 'E', 'Q1', 'TRANS', 0, 200.00), "
                           "('202604', 'E', 'Q1', 'SHIFTA', 0, 500.00)"));
    struct Case {
        QDate hired;
        const char* grade;
        const char* customer;
        const char* average;   // nullptr: no bases
    };
    const Case cases[] = {
        // December to March, 4 months: (100.00 + 50.00 + 120.10 + 75.25) / 4
        // = 86.3375 -> 86.34.
        {QDate(2025, 12, 15), "PE1", "QZT", "86.34"},
        // Six months at most, from October: 888.00 joins, 1,233.35 / 6 =
        // 205.5583 -> 205.56.
        {QDate(2020, 1, 6), "PF2", "QZT", "205.56"},
        // A hire date after the run month counts as six months too.
        {QDate(2026, 6, 1), "PE1", "QZT", "205.56"},
        // Hired in the run month: no months before it.
        {QDate(2026, 4, 1), "PE1", "QZT", "0"},
        {QDate(2025, 12, 15), "MGR", "QZT", nullptr},
        {QDate(2025, 12, 15), "PE1", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + c.customer + c.hired.toString().toStdString());
        db::Query::run(db(), q("UPDATE EMPLOYEE SET HIRED_DATE=:H, JOB_GRADE_CODE=:G WHERE EMP_NO='Q1'"),
                       {{q("H"), c.hired}, {q("G"), q(c.grade)}});
        auto pay = load(
            q("Q1"), [&](common::CustomerProfile& customer) { customer = common::CustomerProfile({.customerId = q(c.customer)}); },
            [](EmployeePay& p) { p.rates.GroupAverageShiftBase = m("1.11"); });   // left by the previous employee
        if (!c.average) {
            EXPECT_EQ(pay->rates.GroupAverageShiftBase, Money());
            continue;
        }
        EXPECT_EQ(pay->career.MonthSalary, m("3000"));
        EXPECT_EQ(pay->rates.GroupAverageShiftBase, m("3000") + m(c.average));
        EXPECT_EQ(pay->rates.GroupAverageShiftLastBase, pay->career.LastMonthSalary + m(c.average));
        EXPECT_EQ(GroupShiftAverage(pay->setup(), pay->key, pay->employeeRow, rows()), m(c.average));
    }
}

VELTO_DB_TEST_SUITE(CustomerContextTest);

} // namespace velto::test::customer_context_test
