// The cost breakdown of stored pay records by cost centre and department,
// and the month's split of a transferred employee.

#include "costing_fixture.h"

#include "platform/error.h"
#include "platform/ui/progress.h"
#include "setup/cost_breakdown.h"

using namespace velto;
using namespace velto::setup;

namespace {

class CostBreakdown : public test::CostingDbTest {
protected:
    CostReportParams params(const char* first = "202403", const char* last = "202403")
    {
        CostReportParams p;
        p.firstPeriod = QString::fromLatin1(first);
        p.lastPeriod = QString::fromLatin1(last);
        p.reportKey = QStringLiteral("MTH-CostBrk-Detail");
        return p;
    }
    QStringList run(const CostReportParams& p)
    {
        CostBreakdownRun r(db(), session_.UserId, QStringLiteral("2024"));
        ui::CountingProgress progress;
        return r.build(p, progress);
    }
    QStringList items(const char* table)
    {
        db::Query q(db(), QStringLiteral("SELECT COST_CENTRE, ALLW_DED_CODE, ALLW_DESC, TYPE, AMOUNT FROM %1 WHERE USERID = :U "
                                         "ORDER BY COST_CENTRE, ALLW_DED_CODE")
                              .arg(QLatin1String(table)));
        q.bind(QStringLiteral("U"), session_.UserId);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QStringLiteral("%1/%2 %3 %4:%5")
                       .arg(q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                            q.value(4).asMoney().toString(2));
        return out;
    }
};

TEST_P(CostBreakdown, SharesPayFieldsOverTheAllocationToTheCent)
{
    addEmployee("E1", "ALICE");
    addPay("E1", "202403", "E", {.gross = "100.01", .basic = "1000.01", .cpfEr = "17.00", .nett = "80.00"});
    allocate("E1", "202403", {{"CC1", 33.33}, {"CC2", 33.33}, {"CC3", 33.34}});

    EXPECT_TRUE(run(params()).isEmpty());

    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), (QStringList{"CC1/CAT1:33.33", "CC2/CAT1:33.33", "CC3/CAT1:33.35"}));
    EXPECT_EQ(breakdown("BASIC", "E1"), (QStringList{"CC1/CAT1:333.30", "CC2/CAT1:333.30", "CC3/CAT1:333.41"}));
    EXPECT_EQ(breakdown("CPFEMPER", "E1"), (QStringList{"CC1/CAT1:5.67", "CC2/CAT1:5.67", "CC3/CAT1:5.66"}));
    EXPECT_EQ(breakdown("PERCENT", "E1"), (QStringList{"CC1/CAT1:33.33", "CC2/CAT1:33.33", "CC3/CAT1:33.34"}));
}

TEST_P(CostBreakdown, AllowancesDeductionsFundsAndBonusGoWhereTheyBelong)
{
    addAllowanceCode("TRANS", "Transport", "N");
    addAllowanceCode("MEAL", "Meal", "Y");
    addAllowanceCode("LOAN", "Loan", "N");
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    for (const char* e : {"E1", "E2"}) {
        addPay(e, "202403", "E", {.gross = "1000.00", .nett = "900.00"});
        allocate(e, "202403", {{"CC1", 60}, {"CC2", 40}});
        addItem(e, "202403", "E", "TRANS", "50.00");
        addItem(e, "202403", "E", "MEAL", "20.00");
        addItem(e, "202403", "E", "LOAN", "-10.01");
        addItem(e, "202403", "E", "BONUS1", "300.00");
        addItem(e, "202403", "E", "CDAC", "-1.00");
    }

    run(params());

    // Allowance rows of both employees add up per cost centre and code.
    EXPECT_EQ(items("PAWCST"), (QStringList{"CC1/BONUS1  :360.00", "CC1/MEAL Meal Y:24.00", "CC1/TRANS Transport N:60.00",
                                            "CC2/BONUS1  :240.00", "CC2/MEAL Meal Y:16.00", "CC2/TRANS Transport N:40.00"}));
    EXPECT_EQ(items("PAWCST2"), (QStringList{"CC1/CDAC  :-1.20", "CC1/LOAN Loan N:-12.02", "CC2/CDAC  :-0.80",
                                             "CC2/LOAN Loan N:-8.00"}));
    EXPECT_EQ(breakdown("BONUS", "E1"), (QStringList{"CC1/CAT1:180.00", "CC2/CAT1:120.00"}));
    EXPECT_EQ(breakdown("CDAC", "E1"), (QStringList{"CC1/CAT1:-0.60", "CC2/CAT1:-0.40"}));
    // Positive items that are not CPF wage: TRANS only (the loan is negative).
    EXPECT_EQ(breakdown("NONCPFWAGE", "E2"), (QStringList{"CC1/CAT1:30.00", "CC2/CAT1:20.00"}));
}

TEST_P(CostBreakdown, AnIncompleteAllocationStopsTheRunAndKeepsWhatWentBefore)
{
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    addEmployee("E3", "CAROL");
    addPay("E1", "202403", "E", {.gross = "100.00"});
    addPay("E2", "202403", "E", {.gross = "100.00"});
    addPay("E3", "202403", "E", {.gross = "100.00"});
    allocate("E1", "202403", {{"CC1", 100}});
    allocate("E2", "202403", {{"CC1", 60}, {"CC2", 30}});
    allocate("E3", "202403", {{"CC1", 100}});
    const QStringList before = allocation("E2", "202403");

    try {
        run(params());
        FAIL() << "the run went through";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cost Centre Allocation must be allocated 100% for Employee : E2"));
    }
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), QStringList{"CC1/CAT1:100.00"});
    EXPECT_TRUE(breakdown("GROSS_WAGE", "E3").isEmpty());
    // The breakdown never rewrites the allocation.
    EXPECT_EQ(allocation("E2", "202403"), before);

    // Without any allocation the paid employee stops the run as well.
    db::Query::run(db(), QStringLiteral("DELETE FROM COSTCTR WHERE EMPCODE = 'E1'"));
    EXPECT_THROW(run(params()), InputError);
}

TEST_P(CostBreakdown, EachMonthSharesByItsOwnAllocation)
{
    addAllowanceCode("MEAL", "Meal", "Y");
    addEmployee("E1", "ALICE");
    for (const char* period : {"202402", "202403", "202404"}) {
        addPay("E1", period, "E", {.gross = "100.00", .nett = "100.00"});
        addItem("E1", period, "E", "MEAL", "10.01");
    }
    allocate("E1", "202402", {{"CC1", 100}});
    allocate("E1", "202403", {{"CC1", 50}, {"CC2", 50}});
    allocate("E1", "202404", {{"CC1", 50}, {"CC2", 50}});

    EXPECT_TRUE(run(params("202402", "202404")).isEmpty());
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), (QStringList{"CC1/CAT1:200.00", "CC2/CAT1:100.00"}));
    EXPECT_EQ(breakdown("PERCENT", "E1"), (QStringList{"CC1/CAT1:100.00", "CC2/CAT1:50.00"}));
    // 10.01 at 50 %: 5.01 and the 5.00 left, in March and again in April.
    EXPECT_EQ(items("PAWCST"), (QStringList{"CC1/MEAL Meal Y:20.03", "CC2/MEAL Meal Y:10.00"}));

    // A month that no longer adds up after months that did stops the run.
    addPay("E1", "202405", "E", {.gross = "100.00"});
    allocate("E1", "202405", {{"CC1", 50}, {"CC2", 40}});
    try {
        run(params("202402", "202405"));
        FAIL() << "the run went through";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cost Centre Allocation must be allocated 100% for Employee : E1"));
    }
}

TEST_P(CostBreakdown, ItemTotalsAddUpOverBatchesAndAStopKeepsThem)
{
    // 201 employees: the item rows written with the first 200 are added to
    // by the last one.
    addAllowanceCode("TRANS", "Transport", "N");
    {
        db::Transaction tx(db());
        for (int i = 1; i <= 201; ++i) {
            const QString e = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
            addEmployee(e, e);
            addPay(e, "202403", "E", {.gross = "100.00"});
            allocate(e, "202403", {{"CC1", 60}, {"CC2", 40}});
            addItem(e, "202403", "E", "TRANS", "10.00");
            addItem(e, "202403", "E", "LOAN", "-1.00");
        }
        tx.commit();
    }
    const QStringList allowances = {"CC1/TRANS Transport N:1206.00", "CC2/TRANS Transport N:804.00"};
    const QStringList deductions = {"CC1/LOAN  :-120.60", "CC2/LOAN  :-80.40"};
    run(params());
    EXPECT_EQ(items("PAWCST"), allowances);
    EXPECT_EQ(items("PAWCST2"), deductions);

    // One more employee whose allocation does not add up: the totals of
    // those before him stay.
    addEmployee("E202", "E202");
    addPay("E202", "202403", "E", {.gross = "100.00"});
    allocate("E202", "202403", {{"CC1", 60}});
    addItem("E202", "202403", "E", "TRANS", "10.00");
    EXPECT_THROW(run(params()), InputError);
    EXPECT_EQ(items("PAWCST"), allowances);
    EXPECT_EQ(items("PAWCST2"), deductions);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PHTRXCST WHERE USERID = :U AND EMPCODE <> 'E202'"),
                    {{"U", session_.UserId}}),
              402);
}

TEST_P(CostBreakdown, OnlyPaidPeriodsOfTheRangeAndTheirCyclesCount)
{
    addEmployee("E1", "ALICE");
    addPay("E1", "202402", "E", {.gross = "200.00"});
    addPay("E1", "202403", "2", {.gross = "10.00"});
    addPay("E1", "202403", "E", {.gross = "1000.00"});
    addItem("E1", "202403", "E", "TRANS", "50.00");
    addItem("E1", "202403", "2", "TRANS", "5.00");
    allocate("E1", "202402", {{"CC9", 100}});
    allocate("E1", "202403", {{"CC1", 100}});
    // No allocation for April: he was not paid then, so that is no fault.

    run(params("202402", "202404"));
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), (QStringList{"CC1/CAT1:1010.00", "CC9/CAT1:200.00"}));
    // PERCENT is that of the period that made the row.
    EXPECT_EQ(breakdown("PERCENT", "E1"), (QStringList{"CC1/CAT1:100.00", "CC9/CAT1:100.00"}));

    // A weekly choice: the pay sums of week 2 only, the items of every cycle.
    CostReportParams week = params("202403", "202403");
    week.cycle = CostCycleChoice::Week;
    week.week = 2;
    run(week);
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), QStringList{"CC1/CAT1:10.00"});
    EXPECT_EQ(items("PAWCST"), QStringList{"CC1/TRANS  :55.00"});

    // The rerun replaced the user's rows; another user's stay.
    db::Query::run(db(), QStringLiteral("INSERT INTO PHTRXCST (USERID, COST_CENTRE, SECTION_CODE, EMPCODE, GROSS_WAGE) "
                                        "VALUES ('OTHER', 'X', 'Y', 'E1', 1)"));
    run(params("202403", "202403"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PHTRXCST WHERE USERID = 'OTHER'")), 1);
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), QStringList{"CC1/CAT1:1010.00"});
}

TEST_P(CostBreakdown, RowsWithoutAnyTestedAmountAreDropped)
{
    addEmployee("E1", "ALICE");
    // Basic only: none of the tested amounts (nett, gross, totals, NPL,
    // levies, CPF) is set, so no row stays.
    addPay("E1", "202403", "E", {.basic = "500.00"});
    allocate("E1", "202403", {{"CC1", 100}});
    run(params());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PHTRXCST")), 0);
}

TEST_P(CostBreakdown, DeptAndCostCentreKeysAndBlankNotices)
{
    addEmployee("E1", "ALICE");
    addPay("E1", "202403", "E", {.gross = "100.00"});
    db::Query::run(db(), QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT, DEPARTMENT) VALUES "
                                        "('E1', '202403', 'CC1', 50, 'D1')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT, DEPARTMENT) VALUES "
                                        "('E1', '202403', 'CC2', 50, '')"));
    CostReportParams p = params();
    p.byDeptAndCostCentre = true;
    const QStringList notices = run(p);
    EXPECT_EQ(notices, QStringList{"Employee#E1 Allocated department is blank!"});
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), (QStringList{"/CC2:50.00", "D1/CC1:50.00"}));
}

TEST_P(CostBreakdown, DepartmentsShareByWorkingDays)
{
    addEmployee("E1", "ALICE");
    addPeriod("202403", QDate(2024, 3, 1), QDate(2024, 3, 31));
    addCalendar("E1", QDate(2024, 3, 1), QDate(2024, 3, 31));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, DEPARTMENT) VALUES ('E1', :D, 'OPS')"),
                   {{"D", QDate(2023, 1, 1)}});
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, DEPARTMENT) VALUES ('E1', :D, 'HR')"),
                   {{"D", QDate(2024, 3, 16)}});
    addPay("E1", "202403", "E", {.gross = "1000.00"});

    CostReportParams p = params();
    p.reportKey = QStringLiteral("MTH-DeptBrk-Summary");
    run(p);
    // 15 of 31 days in OPS: 48.39 %; HR the rest.
    EXPECT_EQ(breakdown("GROSS_WAGE", "E1"), (QStringList{"HR/CAT1:516.10", "OPS/CAT1:483.90"}));
    EXPECT_EQ(breakdown("PERCENT", "E1"), (QStringList{"HR/CAT1:51.61", "OPS/CAT1:48.39"}));
    // The day ranges are kept per user.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WKWORK WHERE USERID = :U"), {{"U", session_.UserId}}), 2);
}

TEST_P(CostBreakdown, WorkingDaysOfAPeriod)
{
    addEmployee("E1", "ALICE");
    addCalendar("E1", QDate(2024, 3, 1), QDate(2024, 3, 10), QStringLiteral("F"));
    addCalendar("E1", QDate(2024, 3, 11), QDate(2024, 3, 12), QStringLiteral("H"));
    addCalendar("E1", QDate(2024, 3, 13), QDate(2024, 3, 31), QStringLiteral("O"));
    addCalendar("E1", QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("O"));
    CostBreakdownRun r(db(), session_.UserId, QStringLiteral("2024"));
    const QDate start(2024, 3, 1);
    EXPECT_EQ(r.workDays("E1", start, QDate(2024, 3, 31), start, 0), 11.0);
    // No calendar row on the first day: the given count.
    EXPECT_EQ(r.workDays("E2", start, QDate(2024, 3, 31), start, 0), 0.0);
    EXPECT_EQ(r.workDays("E2", start, QDate(2024, 3, 31), start, 15), 15.0);
    // Days but no working day: 15.
    EXPECT_EQ(r.workDays("E1", QDate(2024, 4, 1), QDate(2024, 4, 30), QDate(2024, 4, 1), 0), 15.0);
}

TEST_P(CostBreakdown, TransferDaysRebuildTheMonthsAllocation)
{
    addEmployee("E1", "ALICE");
    addEmployee("E2", "BOB");
    addPeriod("202403", QDate(2024, 3, 1), QDate(2024, 3, 31));
    addCalendar("E1", QDate(2024, 3, 1), QDate(2024, 3, 31));
    for (const auto& [date, cc] : {std::pair{QDate(2023, 6, 1), "CC1"}, std::pair{QDate(2024, 3, 11), "CC2"},
                                   std::pair{QDate(2024, 4, 1), "CC3"}})
        db::Query::run(db(), QStringLiteral("INSERT INTO TRANSFER (EMP_NO, EFFECTIVE_DATE, COST_CENTRE) VALUES ('E1', :D, :C)"),
                       {{"D", date}, {"C", QString::fromLatin1(cc)}});
    allocate("E1", "202403", {{"OLD", 100}});
    allocate("E2", "202403", {{"KEEP", 100}});

    CostBreakdownRun r(db(), session_.UserId, QStringLiteral("2024"));
    const QList<CostDayRange> ranges = r.buildTransferCostDays("E1", "G1", "202403");
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[1].date, QDate(2024, 3, 11));
    // 10 of 31 days in CC1: 32.26 %; CC2 the rest. April's move is not in.
    EXPECT_EQ(allocation("E1", "202403"), (QStringList{"CC1/:32.26", "CC2/:67.74"}));

    // Without transfers the allocation he has stays.
    EXPECT_TRUE(r.buildTransferCostDays("E2", "G1", "202403").isEmpty());
    EXPECT_EQ(allocation("E2", "202403"), QStringList{"KEEP/:100.00"});
}

VELTO_DB_TEST_SUITE(CostBreakdown);

} // namespace
