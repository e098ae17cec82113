// Overtime hours of approved claims paid as the record's claim overtime
// items, on both engines.

#include "recalc_company.h"

#include "payengine/claim_overtime_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/run_setup.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;


class ClaimOvertimeTest : public RecalcCompanyTest {
protected:
    void SetUp() override
    {
        RecalcCompanyTest::SetUp();
        // The claims table of the catalogue (the pay company's fixture
        // creates the leave and claim tables).
        ASSERT_TRUE(db().tableExists(q("MEDICAL")));
        co().addEmployee(co().standardEmployees(4).first());   // E1: 3,000.00 from 2 January 2023
        db::Query::run(db(), q("UPDATE EMPLOYEE SET HRS_WORK_PERYEAR=2080 WHERE EMP_NO='E1'"));
        setup_ = std::make_unique<RunSetup>(loadRunSetup(db(), q("202604"), q("E")));
        pay_ = std::make_unique<EmployeePay>(db(), *setup_);
        pay_->load().key.Period = q("202604");
        pay_->load().key.RunCode = q("E");
        pay_->load().key.EmpCode = q("E1");
        pay_->load().window.RunStartDate = QDate(2026, 4, 1);
        pay_->load().window.RunEndDate = QDate(2026, 4, 30);
        db::Query e(db(), q("SELECT * FROM EMPLOYEE WHERE EMP_NO='E1'"));
        e.open();
        pay_->employeeRow = SetupRow::fromRecord(e, e.columnNames());
    }

    void claim(QDate date, const char* ot1, const char* ot15, const char* ot20, bool approved = true, const char* cycle = "E")
    {
        db::Query::run(db(), q("INSERT INTO MEDICAL (EMPCODE, MEDICAL_DATE, PERIOD_TO_TRANSFER, CYCLE, CLAIM_APPROVED, OT_1, OT_2, "
                               "OT_3) VALUES ('E1', :D, '202604', :C, :A, :O1, :O2, :O3)"),
                       {{q("D"), date}, {q("C"), q(cycle)}, {q("A"), approved}, {q("O1"), Money::parseOrThrow(q(ot1))},
                        {q("O2"), Money::parseOrThrow(q(ot15))}, {q("O3"), Money::parseOrThrow(q(ot20))}});
    }

    // "code NO frequency rate amount" of the record's items.
    QStringList items()
    {
        QStringList out;
        db::Query d(db(), q("SELECT ALLW_DED_CODE, [NO], FREQUENCY, RATE, AMOUNT FROM P_DTRXAW WHERE PERIOD='202604' "
                            "AND CYCLE='E' AND EMPCODE='E1' ORDER BY ALLW_DED_CODE, [NO]"));
        for (d.open(); !d.eof(); d.next())
            out << d.text(q("ALLW_DED_CODE")) + q(" ") + d.text(q("NO")) + q(" ") + d.money(q("FREQUENCY")).toString(2) + q(" ")
                    + d.money(q("RATE")).toString(4) + q(" ") + d.money(q("AMOUNT")).toString(2);
        return out;
    }

    std::unique_ptr<RunSetup> setup_;
    std::unique_ptr<EmployeePay> pay_;
};

// 3,000.00 x 12 / 2,080 hours = 17.307692 an hour; at 1.5 25.961538, at 2
// 34.615385. Each claim's hours are valued to the cent before they add up.
TEST_P(ClaimOvertimeTest, ClaimsOfTheMonthMakeOneItemPerCode)
{
    claim(QDate(2026, 4, 6), "0", "2", "0");
    claim(QDate(2026, 4, 13), "0", "2", "1.5");
    claim(QDate(2026, 3, 30), "3", "0", "0");            // before the run's window
    claim(QDate(2026, 4, 20), "0", "5", "0", false);     // not approved
    claim(QDate(2026, 4, 21), "0", "7", "0", true, "M"); // another run
    PostClaimOvertimeItems(*pay_, pay_->in());
    // 2 x 25.961538 = 51.923076 -> 51.92, twice: 103.84.
    // 1.5 x 34.615385 = 51.9230775 -> 51.92. 3 x 17.307692 = 51.923076 -> 51.92.
    EXPECT_EQ(items(), (QStringList{q("OT10L -9999 3.00 17.3077 51.92"), q("OT15C -9999 4.00 25.9615 103.84"),
                                    q("OT20C -9999 1.50 34.6154 51.92")}));

    // Computed again, the items are replaced, not added to.
    PostClaimOvertimeItems(*pay_, pay_->in());
    EXPECT_EQ(items().size(), 3);
    EXPECT_EQ(items()[1], q("OT15C -9999 4.00 25.9615 103.84"));
}

// A salary change between two claims: both values are paid under the one
// item of the code, at the average rate of its hours.
TEST_P(ClaimOvertimeTest, HoursAtTwoRatesOfOneCodeAreAllPaid)
{
    db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, CODE, NEW_SALARY) VALUES ('E1', :D, 'INC', 3120)"),
                   {{q("D"), QDate(2026, 4, 15)}});
    claim(QDate(2026, 4, 6), "0", "2", "0");     // at 25.961538: 51.92
    claim(QDate(2026, 4, 16), "0", "2", "0");    // 3,120.00 x 12 / 2,080 x 1.5 = 27.000000: 54.00
    PostClaimOvertimeItems(*pay_, pay_->in());
    EXPECT_EQ(items(), QStringList{q("OT15C -9999 4.00 26.4800 105.92")});
    EXPECT_EQ(SalaryAsAt(pay_->database(), pay_->key, QDate(2026, 4, 14)), Money::fromUnits(3000));
    EXPECT_EQ(SalaryAsAt(pay_->database(), pay_->key, QDate(2026, 4, 15)), Money::fromUnits(3120));
    EXPECT_EQ(SalaryAsAt(pay_->database(), pay_->key, QDate(2020, 1, 1)), Money());
}

TEST_P(ClaimOvertimeTest, NoWorkingHoursAYearPaysNothingAndSaysSo)
{
    db::Query::run(db(), q("UPDATE EMPLOYEE SET HRS_WORK_PERYEAR=0 WHERE EMP_NO='E1'"));
    db::Query e(db(), q("SELECT * FROM EMPLOYEE WHERE EMP_NO='E1'"));
    e.open();
    pay_->employeeRow = SetupRow::fromRecord(e, e.columnNames());
    claim(QDate(2026, 4, 6), "0", "2", "0");
    PostClaimOvertimeItems(*pay_, pay_->in());
    EXPECT_EQ(items(), QStringList{q("OT15C -9999 2.00 0.0000 0.00")});
    EXPECT_EQ(pay_->log.LogCount, Money::fromUnits(1));
}

VELTO_DB_TEST_SUITE(ClaimOvertimeTest);

} // namespace
} // namespace velto::test
