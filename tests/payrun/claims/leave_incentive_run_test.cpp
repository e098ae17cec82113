// The monthly leave allocation of daily-rated staff in the month-end run of
// the customer who credits it: the month's days on the item's leave-day row
// and as the item's amount; nobody else gets the item.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "leave/tables.h"
#include "payrun/pay_run.h"
#include "payrun/program_steps.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

QString li(const char* text) { return QString::fromLatin1(text); }

class LeaveIncentiveRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        leave::registerTables();
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2026);
        db::Query::run(db(), li("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'LVINC', 'Leave incentive', 'N')"));
        for (const char* code : {"D1", "S1"}) {
            FixtureEmployee e;
            e.code = li(code);
            e.payType = li(code).left(1);
            e.salary = e.payType == li("D") ? m("100") : m("2600");
            e.hired = QDate(2015, 5, 4);
            company_->addEmployee(e);
        }
        db::Query::run(db(), li("UPDATE EMPLOYEE SET LEAVE_SCHEME='LS1'"));
        db::Query::run(db(), li("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, CURRENT_METHOD, CATEGORY) "
                                "VALUES ('2026', :S, :E, 'F', 'L')"),
                       {{li("S"), QDate(2026, 1, 1)}, {li("E"), QDate(2026, 12, 31)}});
        // 14 days a year from ten years' service.
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 0, 10, 12)"));
        db::Query::run(db(), li("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 10, 0, 14)"));
        session_.customer.CustomerId = li("CUSTOMLV");
        session_.customer.CustomerIdValue = li("LVINC");
    }

    void run(int month, const char* runCode = "E", int employees = 2)
    {
        PayRunOptions o;
        o.period = company_->period(month);
        o.runCode = li(runCode);
        o.runYear = 2026;
        o.employeeCodes = {li("D1"), li("S1")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        const PayRunResult r = runPayroll(db(), session_, o, steps.steps(), prompt_, progress);
        ASSERT_EQ(r.processed, employees);
    }

    // "DAY TYPE|AMOUNT" of the employee's leave-day row and item of the run.
    QString posted(const char* emp, int month, const char* runCode = "E")
    {
        const std::initializer_list<std::pair<QString, db::Value>> key = {
            {li("EMP"), li(emp)}, {li("PERIOD"), company_->period(month)}, {li("CYCLE"), li(runCode)}};
        db::Query day(db(), li("SELECT [DAY], [TYPE] FROM P_DTRXLV WHERE EMPCODE=:EMP AND PERIOD=:PERIOD AND CYCLE=:CYCLE "
                               "AND ALLW_DED_CODE='LVINC'"));
        for (const auto& [n, v] : key)
            day.bind(n, v);
        day.open();
        const QString d = day.eof() ? li("-") : Money::fromDouble(day.dbl(li("DAY"))).toString(2) + li(" ") + day.text(li("TYPE"));
        const db::Value amount = db::Query::scalar(db(), li("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMP AND PERIOD=:PERIOD "
                                                            "AND CYCLE=:CYCLE AND ALLW_DED_CODE='LVINC'"),
                                                   key);
        return d + li("|") + (amount.isNull() ? li("-") : amount.asMoney().toString(2));
    }

    ui::ScriptedPrompt prompt_;
    std::unique_ptr<PayCompany> company_;
    PayRunSession session_ = [] {
        PayRunSession s;
        s.userId = li("PAYROLL");
        s.sessionYear = s.leaveYear = li("2026");
        return s;
    }();
};

TEST_P(LeaveIncentiveRunTest, DailyRatedStaffGetTheMonthsAllocationInTheMonthEndRun)
{
    // 14 days over the year: one a month, December the remaining three.
    run(4);
    EXPECT_EQ(posted("D1", 4), li("1.00 C|1.00"));
    EXPECT_EQ(posted("S1", 4), li("-|-"));
    run(12);
    EXPECT_EQ(posted("D1", 12), li("3.00 C|3.00"));
    // A second run of the month keeps one row.
    run(12);
    EXPECT_EQ(db::Query::scalar(db(), li("SELECT COUNT(*) FROM P_DTRXLV WHERE EMPCODE='D1' AND PERIOD='202612' "
                                         "AND ALLW_DED_CODE='LVINC'")).asInt(),
              1);
}

TEST_P(LeaveIncentiveRunTest, OnlyTheCustomersMonthEndRunAndANamedItem)
{
    // The mid-month run of a semi-monthly employee.
    db::Query::run(db(), li("UPDATE EMPLOYEE SET IS_SEMI_MTH='T' WHERE EMP_NO='D1'"));
    run(4, "M", 1);
    EXPECT_EQ(posted("D1", 4, "M"), li("-|-"));
    db::Query::run(db(), li("UPDATE EMPLOYEE SET IS_SEMI_MTH='F'"));
    session_.customer.CustomerIdValue.clear();
    run(5);
    EXPECT_EQ(posted("D1", 5), li("-|-"));
    session_.customer.CustomerId = li("OTHER");
    session_.customer.CustomerIdValue = li("LVINC");
    run(6);
    EXPECT_EQ(posted("D1", 6), li("-|-"));
}

TEST_P(LeaveIncentiveRunTest, ATerminationInTheMonthEndsTheAllocation)
{
    // Leaving on 10 June: January to May one day each, nothing after.
    db::Query::run(db(), li("UPDATE EMPLOYEE SET TERMINATION_DATE=:T WHERE EMP_NO='D1'"), {{li("T"), QDate(2026, 6, 10)}});
    run(5);
    EXPECT_EQ(posted("D1", 5), li("1.00 C|1.00"));
    run(6);
    EXPECT_EQ(posted("D1", 6), li("-|-"));
}

VELTO_DB_TEST_SUITE(LeaveIncentiveRunTest);

} // namespace
} // namespace velto::test
