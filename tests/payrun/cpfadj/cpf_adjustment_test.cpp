// The CPF adjustment run's steps over stored pay records, on both engines,
// to the cent: the wages collected by their CPF classification, the AW
// ceiling left for a period, the year's OW+AW limit, the proration after
// permanent residence, the category, the recomputation, and the cycle "C"
// records it writes and clears beside the claim run's records of the same
// cycle.

#include "support/db_fixture.h"
#include "support/statutory_calls.h"
#include "support/pay_run_period.h"

#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payrun/cpf_adjustment.h"
#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"
#include "platform/db/query.h"
#include "setup/tables.h"
#include "statutory/tables.h"

namespace velto::test {
namespace {

using payrun::CpfAdjustmentPeriod;
using payrun::CpfAdjustmentSteps;
using payrun::StatutorySteps;
using payrun::EmployeePay;

Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString q(const char* text) { return QString::fromLatin1(text); }

class LogList : public payrules::PayLog {
public:
    void logMessage(const QString& message) override { lines.append(message); }
    QStringList lines;
};

class CpfAdjustmentTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        newyear::registerTables();
        dbupgrade::registerTables();
        statutory::registerTables();
        createTables({"EMPLOYEE", "EMPMISC", "EMP_ALW", "PAYPARA1", "ALLOWNCE", "CUSTOM", "P_HTRX", "P_DTRXAW", "P_DTRXOT",
                      "P_DTRXSF", "P_DTRXRD", "PPARA_OT", "PPARA_SF", "YTDEMPL", "CYCLE", "CPFNEW2", "CPFMAX", "CPFTRX",
                      "EMPLOYMT", "CPF", "FW_LEVY", "CFUND_NEW", "PGRP_TRX", "EMP_PROS"});
        newyear::LoadCpfRateTable(db(), 2026);
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], DEDUCT_MID_CPF, ISINCPREFIXS, RESTDAY_FUND) VALUES ('2026', 'T', '2', 'A')"));
    }

    void employee(const char* code, const char* fundLevy = "CLASS1")
    {
        db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, FUND_LEVY, DOB, HIRED_DATE, PAY_TYPE, PAY_GROUP) "
                               "VALUES (:E, :F, :D, :H, 'SM', 'G1')"),
                       {{q("E"), q(code)}, {q("F"), q(fundLevy)}, {q("D"), QDate(1985, 1, 1)}, {q("H"), QDate(2015, 1, 1)}});
    }

    void header(const char* emp, const char* period, const char* cycle, const char* basic, const char* npl = "0")
    {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, TOTAL_NPL, NETT_WAGE) VALUES (:P, :C, :E, :B, :N, :B)"),
                       {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}, {q("B"), m(basic)}, {q("N"), m(npl)}});
    }

    void item(const char* emp, const char* period, const char* cycle, const char* code, const char* amount)
    {
        db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, :C, :E, :A, :M)"),
                       {{q("P"), q(period)}, {q("C"), q(cycle)}, {q("E"), q(emp)}, {q("A"), q(code)}, {q("M"), m(amount)}});
    }

    void allowanceCode(const char* code, const char* isFund)
    {
        db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2026', :C, :F)"),
                       {{q("C"), q(code)}, {q("F"), q(isFund)}});
    }

    void ytd(const char* emp, const char* period, const char* cycle, const char* ow, const char* paid)
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, ACTUAL_AW_PAID) VALUES (:E, :P, :C, :O, :X)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("O"), m(ow)}, {q("X"), m(paid)}});
    }

    std::unique_ptr<EmployeePay> computation(const char* emp, const char* period, const char* fundClass = "CLASS1")
    {
        auto pay = std::make_unique<EmployeePay>(db(), setup_);
        pay->logSink = &log_;
        test::SetRunMonth(runs_, *pay, q(emp), q(period), q("C"));
        pay->cpf.FundClass = q(fundClass);
        pay->load().employee.TerminationCode = q("N");
        return pay;
    }

    db::Value cell(const char* sql, const char* emp, const char* period)
    {
        return db::Query::scalar(db(), q(sql), {{q("E"), q(emp)}, {q("P"), q(period)}});
    }
    int count(const char* table, const char* emp, const char* period)
    {
        return db::Query::scalar(db(), q("SELECT COUNT(*) FROM ") + q(table) + q(" WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'"),
                                 {{q("E"), q(emp)}, {q("P"), q(period)}})
            .asInt();
    }

    payrun::RunSetup setup_;
    test::TestRuns runs_;
    LogList log_;
};

// Each record's wages go to OW or AW by the IS_FUND of its rows' codes: a
// negative OW item lowers the OW, a negative AW item is left out, and
// cycle "C" (claims, adjustments) is not a stored run of the period.
TEST_P(CpfAdjustmentTest, CollectsStoredWagesByTheirCpfClass)
{
    employee("A1");
    header("A1", "202606", "E", "3000", "-100");
    header("A1", "202606", "M", "1000");
    header("A1", "202606", "5", "0");
    header("A1", "202606", "C", "777");
    header("A1", "202605", "E", "9999");
    db::Query::run(db(), q("INSERT INTO PPARA_OT ([YEAR], OTTYPE, OT_DESC, IS_FUND) VALUES ('2026', 1, 'OT1', 'O'), "
                           "('2026', 2, 'OT2', 'A'), ('2026', 3, 'OT3', 'N'), ('2025', 1, 'OT1', 'A')"));
    db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTAMT) VALUES ('202606', 'E', 'A1', 1, 200), "
                           "('202606', 'E', 'A1', 2, 50), ('202606', 'E', 'A1', 3, 70)"));
    db::Query::run(db(), q("INSERT INTO PPARA_SF ([YEAR], SHIFT_STATUS, SHIFT_DESC, IS_FUND) VALUES ('2026', 1, 'S1', 'O')"));
    db::Query::run(db(), q("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFTAMT) VALUES ('202606', 'M', 'A1', 1, 30)"));
    db::Query::run(db(), q("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, AMOUNT) VALUES ('202606', '5', 'A1', 'RD', 40)"));
    allowanceCode("OWITEM", "O");
    allowanceCode("AWITEM", "A");
    allowanceCode("BONUS", "A");
    allowanceCode("NOCPF", "N");
    item("A1", "202606", "E", "OWITEM", "-50");
    item("A1", "202606", "E", "AWITEM", "-50");
    item("A1", "202606", "E", "BONUS", "500");
    item("A1", "202606", "E", "NOCPF", "999");
    item("A1", "202606", "C", "BONUS", "8888");

    StatutorySteps cpf(db(), q("202606"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    auto pay = computation("A1", "202606");
    steps.CollectStoredWages(pay->key, pay->cpf);
    // OW: 3,000 - 100 + 1,000 + 0 + 200 + 30 - 50; AW: 50 + 40 + 500.
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, m("4080"));
    EXPECT_EQ(pay->cpf.CpfAdditionalWage, m("590"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, m("4670"));

    // One cycle adds to what is there; a cycle without a record adds nothing.
    steps.CollectStoredCycleWages(pay->key, pay->cpf, q("M"));
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, m("5110"));
    steps.CollectStoredCycleWages(pay->key, pay->cpf, q("B"));
    EXPECT_EQ(pay->cpf.CpfTotalWage, m("5700"));
}

// The AW ceiling left for a period: the year's OW+AW limit less the year's
// capped OW and AW paid, plus the period's own AW paid, at most the AW the
// period's records hold.
TEST_P(CpfAdjustmentTest, AwCeilingLeftForThePeriod)
{
    employee("A2");
    for (int month = 1; month <= 12; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        // 9,000 a month is capped at 8,000 in 2026.
        header("A2", p.constData(), "E", month == 3 ? "9000" : "5000");
    }
    allowanceCode("BONUS", "A");
    item("A2", "202612", "E", "BONUS", "30000");
    item("A2", "202609", "E", "BONUS", "40000");
    ytd("A2", "202606", "E", "5000", "10000");
    ytd("A2", "202612", "E", "5000", "25000");
    ytd("A2", "202609", "E", "5000", "0");
    ytd("A2", "202512", "E", "5000", "99999");

    StatutorySteps cpf(db(), q("202612"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    struct Case {
        const char* period;
        const char* remaining;
        const char* periodAw;
        const char* periodPaid;
    } cases[] = {
        // 102,000 - 63,000 - 35,000 + 25,000 = 29,000, less than the 30,000 of
        // the period: all of it is left.
        {"202612", "29000", "30000", "25000"},
        // No AW in the period's records: the ceiling as computed.
        {"202606", "14000", "0", "10000"},
        // 102,000 - 63,000 - 35,000 = 4,000 is less than the 40,000 held.
        {"202609", "4000", "40000", "0"},
        // Neither AW held nor paid: nothing left.
        {"202603", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        auto pay = computation("A2", c.period);
        steps.ComputeAdjustmentAwCeiling(pay->key, pay->cpf, pay->otherCycles);
        EXPECT_EQ(pay->cpf.AwCeilingRemaining, m(c.remaining)) << c.period;
        EXPECT_EQ(pay->key.Period, q(c.period));
        EXPECT_EQ(pay->cpf.YtdOwCapped, m("63000")) << c.period;
        EXPECT_EQ(pay->cpf.YtdAwPaid, m("35000")) << c.period;
        EXPECT_EQ(pay->otherCycles.OtherCyclesActualAwPaid, m(c.periodAw)) << c.period;
        EXPECT_EQ(pay->otherCycles.OtherCyclesCpfAwWage, m(c.periodPaid)) << c.period;
    }
}

// 2011 takes September's limit for every month: 79,333, or 76,500 for a
// leaver paid last before September.
TEST_P(CpfAdjustmentTest, AwCeilingOf2011ByTheLastPayment)
{
    employee("L1");
    employee("L2");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET TERMINATION_DATE = :T, LAST_PAYMENT_DATE = :L WHERE EMP_NO = 'L1'"),
                   {{q("T"), QDate(2011, 8, 15)}, {q("L"), QDate(2011, 8, 31)}});
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, IS_FUND) VALUES ('2011', 'BONUS', 'A')"));
    for (const char* e : {"L1", "L2"}) {
        header(e, "201103", "E", "0");
        item(e, "201103", "E", "BONUS", "90000");
        ytd(e, "201103", "E", "0", "1000");
    }
    // A leaver whose last pay came in September keeps the year's limit.
    employee("L3");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET TERMINATION_DATE = :T, LAST_PAYMENT_DATE = :L WHERE EMP_NO = 'L3'"),
                   {{q("T"), QDate(2011, 9, 15)}, {q("L"), QDate(2011, 9, 30)}});
    header("L3", "201103", "E", "0");
    item("L3", "201103", "E", "BONUS", "90000");
    ytd("L3", "201103", "E", "0", "1000");
    StatutorySteps cpf(db(), q("201103"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    struct Case {
        const char* emp;
        const char* remaining;
    } cases[] = {{"L1", "76500"}, {"L2", "79333"}, {"L3", "79333"}};
    for (const Case& c : cases) {
        auto pay = computation(c.emp, "201103");
        steps.ComputeAdjustmentAwCeiling(pay->key, pay->cpf, pay->otherCycles);
        EXPECT_EQ(pay->cpf.AwCeilingRemaining, m(c.remaining)) << c.emp;
    }
}

TEST_P(CpfAdjustmentTest, YearReachedTheOwAwLimit)
{
    employee("A3");
    employee("A4");
    for (int month = 1; month <= 12; ++month) {
        const QByteArray p = QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0')).toLatin1();
        ytd("A3", p.constData(), "E", "9000", month == 12 ? "6000" : "0");
        ytd("A4", p.constData(), "E", "9000", month == 12 ? "5999.99" : "0");
    }
    ytd("A4", "202501", "E", "0", "50000");
    StatutorySteps cpf(db(), q("202606"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    // 12 x 8,000 (the capped OW) + 6,000 = 102,000: the limit.
    auto pay = computation("A3", "202606");
    EXPECT_TRUE(steps.YearReachedOwAwLimit(pay->key));
    pay = computation("A4", "202606");
    EXPECT_FALSE(steps.YearReachedOwAwLimit(pay->key));
}

// The OW of the month permanent residence was approved counts from the
// approval date on, by working days of the employee's calendar; a leaver's
// basic of the month's runs stays whole.
TEST_P(CpfAdjustmentTest, OrdinaryWageFromPermanentResidence)
{
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('G1', 2026, '202606', :S, :E)"),
                   {{q("S"), QDate(2026, 6, 1)}, {q("E"), QDate(2026, 6, 30)}});
    employee("P1");
    employee("P2");
    employee("P3");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D"), {{q("D"), QDate(2026, 6, 15)}});
    db::Query::run(db(), q("UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'P2'"), {{q("D"), QDate(2026, 6, 24)}});
    db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D WHERE EMP_NO = 'P3'"), {{q("D"), QDate(2026, 7, 1)}});
    header("P2", "202606", "M", "1000");
    header("P2", "202606", "E", "3000");

    // Weekdays of June 2026 work: 22 days, 12 of them from the 15th on.
    std::vector<payrules::CalendarDay> days;
    for (QDate d(2026, 6, 1); d <= QDate(2026, 6, 30); d = d.addDays(1))
        days.push_back({d, d.dayOfWeek() <= 5 ? q("F") : q("O")});
    std::vector<payrules::CalendarDay> noWorkDays;
    for (QDate d(2026, 6, 1); d <= QDate(2026, 6, 30); d = d.addDays(1)) noWorkDays.push_back({d, q("O")});

    StatutorySteps cpf(db(), q("202606"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    struct Case {
        const char* name;
        const char* emp;
        bool workDays;
        const char* ow;
        const char* collected;
    } cases[] = {
        {"12 of 22 days", "P1", true, "2400.00", "2400.00"},
        // (4,400 - 4,000) x 8 / 22 = 145.4545; the runs' basic added back.
        {"leaver", "P2", true, "145.45", "4145.45"},
        {"residence from next month", "P3", true, "4400.00", "4400.00"},
        // No working day in the window: nothing to prorate by, the
        // month's wage counts whole.
        {"no working days", "P1", false, "4400.00", "4400.00"},
    };
    for (const Case& c : cases) {
        auto pay = computation(c.emp, "202606");
        pay->employeeCalendar = payrules::EmployeeCalendar(c.workDays ? days : noWorkDays);
        pay->cpf.CpfOrdinaryWage = m("4400");
        CpfAdjustmentPeriod v;
        v.collectedOw = pay->cpf.CpfOrdinaryWage;   // as the run hands it over
        const int logged = log_.lines.size();
        steps.AdjustmentPayGroupDates(*pay, pay->load(), pay->cpf, v);
        EXPECT_EQ(pay->window.RunStartDate, QDate(2026, 6, 1)) << c.name;
        EXPECT_EQ(pay->window.RunEndDate, QDate(2026, 6, 30)) << c.name;
        EXPECT_EQ(pay->window.SecondHalfWorkDays, c.workDays ? m("22") : Money()) << c.name;
        EXPECT_EQ(pay->cpf.CpfOrdinaryWage, m(c.ow)) << c.name;
        EXPECT_EQ(v.collectedOw, m(c.collected)) << c.name;
        EXPECT_EQ(log_.lines.size() - logged, c.workDays ? 0 : 1) << c.name;
    }
    // Without a pay-group period the calendar month is the window.
    auto pay = computation("P1", "202607");
    pay->load().window.RunStartDate = pay->load().window.RunEndDate = QDate();
    CpfAdjustmentPeriod v;
    steps.AdjustmentPayGroupDates(*pay, pay->load(), pay->cpf, v);
    EXPECT_EQ(pay->window.RunStartDate, QDate(2026, 7, 1));
    EXPECT_EQ(pay->window.RunEndDate, QDate(2026, 7, 31));
}

TEST_P(CpfAdjustmentTest, CategoryByFundClass)
{
    employee("K1");
    struct Case {
        const char* fundClass;
        bool treatAsPr;
        QDate prDate;
        const char* category;
        int band;
    } cases[] = {
        {"PR", false, QDate(2025, 12, 1), "PR1", 4},
        {"PR", false, QDate(2024, 6, 1), "PR2", 4},
        {"PR", false, QDate(2023, 1, 1), "PR3", 4},
        {"PR", false, QDate(2026, 9, 1), "before", 4},
        {"PR_ER", false, QDate(2025, 12, 1), "PR1_ER", 4},
        {"PR_ER", false, QDate(2024, 6, 1), "PR2_ER", 4},
        {"PR_ER", false, QDate(2020, 6, 1), "PR3", 4},
        {"CLASS1", true, QDate(2025, 12, 1), "PR1", 4},
        {"CLASS1", false, QDate(), "S", 0},
        {"T", false, QDate(), "T", 0},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), q("UPDATE EMPLOYEE SET PR_APPROVE_DATE = :D"), {{q("D"), c.prDate}});
        StatutorySteps fresh(db(), q("202606"), q("C"));
        CpfAdjustmentSteps s(db(), fresh);
        auto pay = computation("K1", "202606", c.fundClass);
        pay->cpf.TreatAsPr = c.treatAsPr;
        pay->cpf.CpfCategory = q("before");
        s.AdjustmentCpfCategory(pay->key, pay->cpf);
        EXPECT_EQ(pay->cpf.CpfCategory, q(c.category)) << c.fundClass << " " << c.prDate.toString().toStdString();
        EXPECT_EQ(pay->cpf.CpfBand, c.band) << c.fundClass;
    }
}

// The period's CPF on its collected wages, the differences to the stored
// CPF, and the cycle "C" records that keep them.
TEST_P(CpfAdjustmentTest, RecomputesAndRecordsTheDifferences)
{
    employee("R1");
    StatutorySteps cpf(db(), q("202606"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);

    // No rate row for the category: nothing changes.
    auto pay = computation("R1", "202606");
    pay->cpf.AgeYears = m("41");
    pay->cpf.EmployeeCpf = m("-1");
    CpfAdjustmentPeriod v;
    v.collectedOw = m("5000");
    EXPECT_FALSE(steps.RecomputeCpfForAdjustment(*pay, pay->in(), pay->cpf, pay->funds, pay->otherCycles, q("NOSUCH"), v));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1"));
    EXPECT_EQ(v.employeeDifference, Money());

    // 9,000 of OW is capped at 8,000; with 1,000 of AW: 20 % and 17 % of 9,000.
    pay = computation("R1", "202606");
    pay->cpf.AgeYears = m("41");
    pay->cpf.CpfAdditionalWage = m("1000");
    v = CpfAdjustmentPeriod();
    v.collectedOw = m("9000");
    v.collectedAw = m("1000");
    v.storedOw = m("8000");
    v.storedAw = m("0");
    v.storedEmployeeCpf = m("-1600");
    v.storedEmployerCpf = m("1360");
    ASSERT_TRUE(steps.RecomputeCpfForAdjustment(*pay, pay->in(), pay->cpf, pay->funds, pay->otherCycles, q("S"), v));
    EXPECT_EQ(pay->cpf.CpfOrdinaryWage, m("8000"));
    EXPECT_EQ(pay->cpf.EmployeeCpf, m("-1800"));
    EXPECT_EQ(pay->cpf.EmployerCpf, m("1530"));
    EXPECT_EQ(v.employeeDifference, m("-200"));
    EXPECT_EQ(v.employerDifference, m("170"));
    EXPECT_EQ(v.awToRecord, m("1000"));

    ASSERT_TRUE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    EXPECT_EQ(v.awToRecord, Money());
    db::Query h(db(), q("SELECT * FROM P_HTRX WHERE PERIOD = '202606' AND CYCLE = 'C' AND EMPCODE = 'R1'"));
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_TRUE(h.boolean(q("CPFADJ")));
    EXPECT_EQ(h.money(q("CPF_WAGE")), m("1000"));
    EXPECT_EQ(h.money(q("CPFEMPEE")), m("-200"));
    EXPECT_EQ(h.money(q("CPFEMPER")), m("170"));
    EXPECT_EQ(h.money(q("TOTAL_CPF")), m("370"));
    EXPECT_EQ(h.money(q("NETT_WAGE")), m("-200"));
    EXPECT_EQ(h.money(q("BANKAMT")), m("-200"));
    EXPECT_EQ(h.money(q("BASIC")), Money());
    h.close();
}

// The cycle "C" records of the adjustment: written fresh, edited on a
// rerun (the AW paid kept when the rerun charges none), and never written
// over a claim record or a locked adjustment record.
TEST_P(CpfAdjustmentTest, WritesAdjustmentRecordsBesideClaimRecords)
{
    for (const char* e : {"W1", "W2", "W3"}) employee(e);
    StatutorySteps cpf(db(), q("202606"), q("C"));
    CpfAdjustmentSteps steps(db(), cpf);
    auto values = [](const char* ee, const char* er, const char* aw) {
        CpfAdjustmentPeriod v;
        v.storedOw = m("5000");
        v.storedAw = m("1000");
        v.storedActualAwPaid = m("800");
        v.collectedOw = m("5000");
        v.collectedAw = m("2000");
        v.awToRecord = m(aw);
        v.employeeDifference = m(ee);
        v.employerDifference = m(er);
        return v;
    };
    auto ytdValue = [&](const char* emp, const char* column) {
        return db::Query::scalar(db(), q("SELECT ") + q(column) + q(" FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = '202606' AND CYCLE = 'C'"),
                                 {{q("E"), q(emp)}})
            .asMoney();
    };

    auto pay = computation("W1", "202606");
    pay->cpf.CpfTotalWage = m("7000");
    CpfAdjustmentPeriod v = values("-200", "170", "2000");
    ASSERT_TRUE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    EXPECT_EQ(cell("SELECT CPF_WAGE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "W1", "202606").asMoney(), m("1000"));
    EXPECT_EQ(ytdValue("W1", "EMPLOYEECPF"), m("-200"));
    EXPECT_EQ(ytdValue("W1", "EMPLOYERCPF"), m("170"));
    EXPECT_EQ(ytdValue("W1", "ACTUAL_AW_PAID"), m("1200"));
    EXPECT_EQ(ytdValue("W1", "CPFOWWAGE"), Money());
    EXPECT_EQ(ytdValue("W1", "CPFAWWAGE"), m("1000"));
    EXPECT_TRUE(cell("SELECT CPFADJ FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "W1", "202606").asBool());

    // A rerun edits the same rows; without AW charged the AW paid stays.
    pay = computation("W1", "202606");
    pay->cpf.CpfTotalWage = m("6500");
    v = values("-50", "40.50", "0");
    ASSERT_TRUE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    EXPECT_EQ(count("P_HTRX", "W1", "202606"), 1);
    EXPECT_EQ(count("YTDEMPL", "W1", "202606"), 1);
    EXPECT_EQ(cell("SELECT CPF_WAGE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "W1", "202606").asMoney(), m("500"));
    EXPECT_EQ(cell("SELECT TOTAL_CPF FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "W1", "202606").asMoney(), m("90.50"));
    EXPECT_EQ(ytdValue("W1", "EMPLOYERCPF"), m("40.50"));
    EXPECT_EQ(ytdValue("W1", "ACTUAL_AW_PAID"), m("1200"));

    // A claim record of cycle "C": logged, and left as the claim run wrote it.
    header("W2", "202606", "C", "300");
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, ACTUAL_AW_PAID) VALUES ('W2', '202606', 'C', -60, 5)"));
    pay = computation("W2", "202606");
    pay->cpf.CpfTotalWage = m("7000");
    v = values("-200", "170", "2000");
    log_.lines.clear();
    EXPECT_FALSE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    ASSERT_EQ(log_.lines.size(), 1);
    EXPECT_TRUE(log_.lines.first().contains(q("W2"))) << log_.lines.first().toStdString();
    db::Query h(db(), q("SELECT BASIC, NETT_WAGE, CPFEMPEE, CPF_WAGE, CPFADJ FROM P_HTRX WHERE EMPCODE = 'W2'"));
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.money(q("BASIC")), m("300"));
    EXPECT_EQ(h.money(q("NETT_WAGE")), m("300"));
    EXPECT_EQ(h.money(q("CPFEMPEE")), Money());
    EXPECT_EQ(h.money(q("CPF_WAGE")), Money());
    EXPECT_FALSE(h.boolean(q("CPFADJ")));
    h.close();
    EXPECT_EQ(ytdValue("W2", "EMPLOYEECPF"), m("-60"));
    EXPECT_EQ(ytdValue("W2", "ACTUAL_AW_PAID"), m("5"));
    EXPECT_EQ(count("YTDEMPL", "W2", "202606"), 1);

    // A claim run's year-to-date row alone (its header cleared) is not taken either.
    db::Query::run(db(), q("DELETE FROM P_HTRX WHERE EMPCODE = 'W2'"));
    EXPECT_FALSE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    EXPECT_EQ(count("P_HTRX", "W2", "202606"), 0);
    EXPECT_EQ(ytdValue("W2", "EMPLOYEECPF"), m("-60"));

    // A locked adjustment record stays as it is.
    pay = computation("W3", "202606");
    pay->cpf.CpfTotalWage = m("7000");
    v = values("-200", "170", "2000");
    ASSERT_TRUE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    db::Query::run(db(), q("UPDATE P_HTRX SET ISLOCK = :T WHERE EMPCODE = 'W3'"), {{q("T"), true}});
    v = values("-1", "1", "0");
    EXPECT_FALSE(steps.WriteAdjustmentRecords(*pay->ruleLog(), pay->key, pay->cpf, v));
    EXPECT_EQ(cell("SELECT CPFEMPEE FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "W3", "202606").asMoney(), m("-200"));
    EXPECT_EQ(ytdValue("W3", "EMPLOYEECPF"), m("-200"));
}

// Clearing the adjustment of a period removes only the adjustment's rows of
// the chosen employees: claim records, locked records, other periods and
// other employees stay.
TEST_P(CpfAdjustmentTest, ClearKeepsClaimAndLockedRows)
{
    auto adjustment = [&](const char* emp, const char* period, bool locked) {
        db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPFEMPEE, CPFADJ, ISLOCK) VALUES (:P, 'C', :E, -10, :T, :L)"),
                       {{q("P"), q(period)}, {q("E"), q(emp)}, {q("T"), true}, {q("L"), locked}});
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, CPFADJ) VALUES (:E, :P, 'C', -10, :T)"),
                       {{q("P"), q(period)}, {q("E"), q(emp)}, {q("T"), true}});
    };
    adjustment("C1", "202606", false);
    adjustment("C3", "202606", true);
    adjustment("C4", "202605", false);
    adjustment("C5", "202606", false);
    header("C2", "202606", "C", "300");
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF) VALUES ('C2', '202606', 'C', -60)"));
    header("C1", "202606", "E", "5000");
    ytd("C1", "202606", "E", "5000", "0");

    const CpfAdjustmentSteps::ClearResult r
        = CpfAdjustmentSteps::ClearAdjustmentRecords(db(), q("202606"), {q("C1"), q("C2"), q("C3"), q("C4")});
    EXPECT_EQ(r.cleared, 1);
    EXPECT_EQ(r.locked, QStringList{q("C3")});
    struct Case {
        const char* emp;
        const char* period;
        int rows;
    } cases[] = {{"C1", "202606", 0}, {"C2", "202606", 1}, {"C3", "202606", 1}, {"C4", "202605", 1}, {"C5", "202606", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(count("P_HTRX", c.emp, c.period), c.rows) << c.emp;
        EXPECT_EQ(count("YTDEMPL", c.emp, c.period), c.rows) << c.emp;
    }
    EXPECT_EQ(cell("SELECT BASIC FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "C2", "202606").asMoney(), m("300"));
    // The month's own run is no adjustment.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'", "C1", "202606").asInt(), 1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'", "C1", "202606").asInt(), 1);
}

// The CPF computation in adjustment mode keeps the AW counted in the
// adjustment's year-to-date row, never in a claim run's row of cycle "C".
TEST_P(CpfAdjustmentTest, CountedAwNeverGoesIntoAClaimRow)
{
    employee("G1");
    db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, GRP_TOTAL, EMPLOYEECPF) VALUES ('G1', '202606', 'C', 0, -60)"));
    StatutorySteps cpf(db(), q("202606"), q("C"));
    auto pay = computation("G1", "202606");
    pay->cpf.CpfOrdinaryWage = m("5000");
    pay->cpf.CpfAdditionalWage = m("1000");
    pay->cpf.CpfTotalWage = m("6000");
    pay->cpf.AgeYears = m("41");
    log_.lines.clear();
    ComputeCpfForCategory(cpf, *pay, q("S"), payrun::CpfMode::Adjustment);
    EXPECT_EQ(cell("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "G1", "202606").asMoney(), Money());
    EXPECT_EQ(count("YTDEMPL", "G1", "202606"), 1);
    EXPECT_EQ(cell("SELECT EMPLOYEECPF FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "G1", "202606").asMoney(), m("-60"));
    EXPECT_EQ(log_.lines.filter(q("claim record")).size(), 1) << log_.lines.join(q("\n")).toStdString();
}

// The adjustment run's SDF step writes the MSO to its own record of cycle
// "C" only, never to the claim run's record of the same key.
TEST_P(CpfAdjustmentTest, MsoOfTheAdjustmentNeverGoesIntoAClaimRecord)
{
    employee("S1");
    employee("S2");
    db::Query::run(db(), q("UPDATE EMPLOYEE SET FUND_CLASS = 'T'"));
    db::Query::run(db(), q("UPDATE PAYPARA1 SET OEA_IRA = '2', MSOMAX = 100"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_BAL, CPFADJ) VALUES ('202606', 'C', 'S1', 5, :F), "
                           "('202606', 'C', 'S2', 5, :T)"),
                   {{q("F"), false}, {q("T"), true}});
    StatutorySteps cpf(db(), q("202606"), q("C"));
    for (const char* e : {"S1", "S2"}) {
        auto pay = computation(e, "202606");
        pay->cpf.CpfOrdinaryWage = pay->cpf.CpfTotalWage = pay->totals.RunBasic = pay->load().career.MonthSalary = m("3000");
        pay->funds.SdfWageCeiling = m("4500");
        pay->funds.SdfRate = m("0.25");
        pay->funds.SdfMinimum = m("2");
        ComputeSdf(cpf, *pay, payrun::CpfMode::Adjustment);
    }
    // 2 % of 3,000 on the adjustment's record; the claim record keeps its 5.
    EXPECT_EQ(cell("SELECT ANLV_BAL FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "S1", "202606").asMoney(), m("5"));
    EXPECT_EQ(cell("SELECT ANLV_BAL FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'", "S2", "202606").asMoney(), m("60"));
}

VELTO_DB_TEST_SUITE(CpfAdjustmentTest);

} // namespace
} // namespace velto::test
