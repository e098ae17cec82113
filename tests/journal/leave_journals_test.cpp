// The leave and provision journals: the values of the leave ledger at the
// daily rate, the service bands and months, and the lines they post.

#include "journal/journals/dialog_journals.h"
#include "journal/journals/journal_frame.h"
#include "journal/journals/leave_journals.h"

#include "journal_company.h"
#include "support/db_fixture.h"

#include "newyear/cpf_rate_table.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::journal;
using velto::test::m;

namespace {

QString lt(const char* t) { return QString::fromLatin1(t); }

TEST(LeaveJournalValues, DailyRateOfTheWorkingWeek)
{
    EXPECT_EQ(LeaveDailyRate(m("2600.00"), 5), m("120.00"));
    EXPECT_EQ(LeaveDailyRate(m("3000.00"), 5.5), m("125.87"));
    EXPECT_EQ(LeaveDailyRate(m("2600.00"), 0), std::nullopt);
}

TEST(LeaveJournalValues, AnnualLeaveBalanceByServiceBand)
{
    const std::vector<LeaveBand> bands{{0, 2, m("14")}, {2, 5, m("18")}, {5, 99, m("21")}};
    struct Case {
        const char* what;
        QDate hired, changed;
        const char* oldScheme;
        int year, month;
        Money bf, taken;
        Money entitlement;
        int days;
        Money earned, balance;
    };
    const Case cases[] = {
        // Calendar years both counted: hired the last day of last year is
        // in his second year, still the first band.
        {"hired 31 Dec", {2025, 12, 31}, {}, "OLD", 2026, 4, m("2"), m("3"), m("14"), 120, m("4.6027"), m("3.6027")},
        {"third year", {2024, 1, 1}, {}, "OLD", 2026, 4, m("1"), m("0"), m("18"), 120, m("5.9178"), m("6.9178")},
        // In a leap year the entitlement is spread over 366 days.
        {"leap year", {2015, 6, 1}, {}, "OLD", 2028, 2, m("0"), m("0"), m("21"), 60, m("3.4426"), m("3.4426")},
        // Hired this year: from the hire date.
        {"hired this year", {2026, 3, 1}, {}, "OLD", 2026, 4, m("0"), m("1"), m("14"), 61, m("2.3397"), m("1.3397")},
        // A change date without a previous scheme starts the service.
        {"changed", {2010, 1, 1}, {2026, 3, 1}, "", 2026, 4, m("0"), m("0"), m("14"), 61, m("2.3397"), m("2.3397")},
        {"no band", {1900, 1, 1}, {}, "OLD", 2026, 4, m("6"), m("2"), m("0"), 120, m("0"), m("4")},
    };
    for (const Case& c : cases) {
        LeaveBalanceInputs in;
        in.hired = c.hired;
        in.changed = c.changed;
        in.oldScheme = lt(c.oldScheme);
        in.year = c.year;
        in.month = c.month;
        in.bands = bands;
        in.broughtForward = c.bf;
        in.taken = c.taken;
        const LeaveBalance b = AnnualLeaveBalance(in);
        EXPECT_EQ(b.entitlement, c.entitlement) << c.what;
        EXPECT_EQ(b.daysServed, c.days) << c.what;
        EXPECT_EQ(b.earned, c.earned) << c.what;
        EXPECT_EQ(b.days, c.balance) << c.what;
    }
}

TEST(LeaveJournalValues, BonusMonthsServedAndTheAccrual)
{
    struct Case {
        QDate hired;
        int month, m, e;
    };
    const Case cases[] = {{{2026, 3, 10}, 6, 10, 4}, {{2026, 3, 20}, 6, 9, 3}, {{2019, 8, 1}, 6, 12, 6},
                          {{2026, 6, 20}, 6, 6, 0},  {{2026, 1, 15}, 6, 12, 6}};
    for (const Case& c : cases) {
        const BonusService b = BonusServiceMonths(c.hired, 2026, c.month);
        EXPECT_EQ(b.months, c.m) << c.hired.toString().toStdString();
        EXPECT_EQ(b.elapsed, c.e) << c.hired.toString().toStdString();
    }
    EXPECT_EQ(BonusAccrual(m("1.5"), m("3000.00"), {12, 6}), m("2250.00"));
    EXPECT_EQ(BonusAccrual(m("1"), m("3000.00"), {10, 4}), m("1000.00"));
    EXPECT_EQ(BonusAccrual(m("1"), m("2333.33"), {12, 5}), m("972.22"));
    EXPECT_EQ(BonusAccrual(m("1.5"), m("3000.00"), {6, 0}), Money());
}

class LeaveJournalsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::createJournalTables(db());
        for (const char* name : {"LEAV_TRX", "EMP_LVTX", "EMPENT", "ALLOCATE", "LEAVESET", "PGRP_HDR", "CPFNEW2"})
            if (!db().tableExists(lt(name)))
                db().createTable(db::Catalogue::instance().get(lt(name)));
    }

    void run(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        db::Query::run(db(), sql, params);
    }

    // An employee visible to the user: salary, days a week, pay group,
    // category, cost centre (wholly, in April), hire and termination dates.
    void employee(const char* emp, const char* salary, double days, const char* category = "STF", QDate hired = {2020, 1, 1},
                  QDate terminated = {})
    {
        test::addJournalEmployee(db(), lt(emp), lt("GLUSER"), lt("CC1"));
        run(lt("UPDATE EMPLOYEE SET DAY_WORK_PERWEEK = :D, PAY_GROUP = 'MONTHLY', HIRED_DATE = :H, TERMINATION_DATE = :T, "
              "LEAVE_SCHEME = 'LS1', DOB = :B, FUND_LEVY = 'CLASS1' WHERE EMP_NO = :E"),
            {{"D", days}, {"H", hired}, {"T", terminated}, {"B", QDate(1990, 5, 1)}, {"E", lt(emp)}});
        run(lt("UPDATE EMPSERV SET NEW_SALARY = :S, CATEGORY = :C, SECTION = 'ADM' WHERE EMP_NO = :E"),
            {{"S", m(salary)}, {"C", lt(category)}, {"E", lt(emp)}});
    }

    void leaveDay(const char* emp, const char* code, int day, const char* days = "1")
    {
        run(lt("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], DAY, APPROVED, YEAR, MONTH) VALUES (:E, :L, :D, :N, 'Y', 2026, 4)"),
            {{"E", lt(emp)}, {"L", lt(code)}, {"D", QDate(2026, 4, day)}, {"N", m(days)}});
    }

    void ledger(const char* emp, int month, const char* taken, const char* total = "0", const char* bf = "0",
                const char* balance = "0")
    {
        run(lt("INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, YEAR, MONTH, TXTAKE, TXTOTAL, TXBF, TXBALANCE) "
              "VALUES ('2026', :E, 'ANNU', '2026', :M, :T, :TT, :BF, :B)"),
            {{"E", lt(emp)}, {"M", QString::number(month).rightJustified(2, QLatin1Char('0'))}, {"T", m(taken)},
             {"TT", m(total)}, {"BF", m(bf)}, {"B", m(balance)}});
    }

    // A pair of lines: the GL line on both sides, accounts on "NONE".
    void glPair(const char* line, const char* debitAccount = "6000", const char* creditAccount = "2000")
    {
        for (const auto& [side, account] : {std::pair{"D", debitAccount}, std::pair{"C", creditAccount}}) {
            run(lt("INSERT INTO GLLINE (DEBIT_CREDIT, LINE, [DESC]) VALUES (:S, :L, :D)"),
                {{"S", lt(side)}, {"L", lt(line)}, {"D", lt(line) + lt(" line")}});
            run(lt("INSERT INTO GLHEADER (DEBIT_CREDIT, CATEGORY, LINE, GLCODE) VALUES (:S, 'NONE', :L, :G)"),
                {{"S", lt(side)}, {"L", lt(line)}, {"G", lt(account)}});
        }
    }

    void accounts()
    {
        for (const auto& [code, type] : {std::pair{"6000", "P"}, std::pair{"6100", "P"}, std::pair{"2000", "B"}})
            run(lt("INSERT INTO GLCODE (GLCODE, [DESC], GLTYPE) VALUES (:G, :G, :T)"), {{"G", lt(code)}, {"T", lt(type)}});
    }

    JournalResult journal(const char* glId, int reportType)
    {
        JournalDialogChoices c;
        c.glId = lt(glId);
        c.period = lt("202604");
        c.reportType = reportType;
        common::UserContext u;
        u.userId = lt("GLUSER");
        ui::CountingProgress progress;
        return RunDialogJournal(MakeJournalRunContext(db(), c, u), prompt, progress);
    }

    // The amount of the line of (side, GL line, cost centre).
    static Money line(const JournalResult& r, const char* side, const char* glLine, const char* cc = "CC1")
    {
        Money total;
        for (const JournalLine& l : r.lines)
            if (l.side() == QLatin1String(side) && l.glLine() == QLatin1String(glLine) && l.costCentre() == QLatin1String(cc))
                total += l.amount;
        return total;
    }

    ui::ScriptedPrompt prompt;
};

TEST_P(LeaveJournalsTest, LeaveTakenIsTheLedgersDaysAtTheDailyRate)
{
    accounts();
    glPair("ALTAKEN$");
    glPair("ALTAKEHR");
    glPair("MC$");
    glPair("MC");
    employee("E1", "2600.00", 5);
    employee("E2", "3000.00", 5.5);
    // Left before April: his annual leave is still valued, his other leave not.
    employee("E3", "2600.00", 5, "STF", {2020, 1, 1}, {2026, 3, 31});
    employee("E4", "2600.00", 0);
    leaveDay("E1", "ANNU", 6);
    leaveDay("E1", "ANNU", 7);
    leaveDay("E1", "MC", 8);
    leaveDay("E2", "ANNU", 9, "0.5");
    leaveDay("E2", "NPL", 10);
    leaveDay("E3", "ANNU", 1);
    leaveDay("E3", "MC", 2);
    leaveDay("E4", "ANNU", 3);
    // The ledger's year-to-date taken: E1 1 then 3 (2 in April), E2 stale.
    ledger("E1", 3, "1");
    ledger("E1", 4, "3");
    ledger("E2", 3, "0");
    ledger("E2", 4, "0");
    ledger("E3", 3, "0");
    ledger("E3", 4, "1");

    const JournalResult r = journal("GEL", 2);
    // 2 x 120.00 + 0.5 x 125.87 (62.935 -> 62.94) + 1 x 120.00
    EXPECT_EQ(line(r, "D", "ALTAKEN$"), m("422.94"));
    EXPECT_EQ(line(r, "C", "ALTAKEN$", ""), m("422.94"));
    // Hours at 8 a day without a pay-group row: (2 + 0.5 + 1) x 8.
    EXPECT_EQ(line(r, "D", "ALTAKEHR"), m("28.00"));
    EXPECT_EQ(line(r, "D", "MC$"), m("120.00"));
    EXPECT_EQ(line(r, "C", "MC$", ""), m("120.00"));
    EXPECT_EQ(line(r, "D", "MC"), m("8.00"));
    EXPECT_EQ(r.errors, (QStringList{
                            lt("Employee : E2 Annual Leave taken not tally!. Please runs the leave utility to re-calculate the "
                              "leave entitlement."),
                            lt("Employee : E4 Annual Leave taken not tally!. Please runs the leave utility to re-calculate the "
                              "leave entitlement."),
                            lt("Employee : E4 has no working days a week (DAY_WORK_PERWEEK): his leave is not valued.")}));
    EXPECT_EQ(r.debit, r.credit);
}

TEST_P(LeaveJournalsTest, LeaveValueJournalPostsEachLeaveCodeAgainstLeaveTaken)
{
    accounts();
    glPair("MC");
    glPair("NS");
    glPair("LVTAKEN");
    employee("E1", "2600.00", 5);
    leaveDay("E1", "MC", 6);
    leaveDay("E1", "NSP", 7, "0.5");
    leaveDay("E1", "COURSE", 8);
    leaveDay("E1", "ANNU", 9);
    const JournalResult qzw = journal("QZW", 1);
    EXPECT_EQ(line(qzw, "D", "MC"), m("120.00"));
    EXPECT_EQ(line(qzw, "D", "NS"), m("60.00"));
    EXPECT_EQ(line(qzw, "C", "LVTAKEN", ""), m("180.00"));
    EXPECT_TRUE(qzw.balanced());
    // The long list of codes left out is QZW's: another GL ID values COURSE.
    const JournalResult jex = journal("JEX", 1);
    EXPECT_EQ(line(jex, "C", "LVTAKEN", ""), m("300.00"));
    EXPECT_TRUE(jex.errors.contains(lt("Unable to locate GL Line : COURSE")));
}

TEST_P(LeaveJournalsTest, LeaveBalanceOfStaffOnNoticeIsValuedAndOfLeaversNot)
{
    accounts();
    glPair("ANLBAL");
    run(lt("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 0, 2, 14)"));
    run(lt("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT) VALUES ('LS1', 2, 99, 21)"));
    // Hired 31 Dec last year: his second calendar year, the first band.
    employee("E1", "2600.00", 5, "STF", {2025, 12, 31});
    // On notice to June: valued at the end of April.
    employee("E2", "2600.00", 5, "STF", {2020, 1, 1}, {2026, 6, 30});
    // Leaving in April: not.
    employee("E3", "2600.00", 5, "STF", {2020, 1, 1}, {2026, 4, 15});
    ledger("E1", 4, "1", "0", "0");
    // E2's ledger brings forward 3 days and the entitlement row's
    // adjustment of 1, which counts once.
    ledger("E2", 4, "2", "0", "4");
    ledger("E3", 4, "0");
    run(lt("INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, BF, AVAIL) VALUES ('E2', '2026', 'ANNU', 3, 1)"));
    const JournalResult r = journal("GEL", 3);
    // E1: 14 x 120 / 365 = 4.6027 less 1 taken = 3.6027 x 120.00 = 432.32;
    // E2: 21 x 120 / 365 = 6.9041 + 4 - 2 = 8.9041 x 120.00 = 1068.49.
    EXPECT_EQ(line(r, "D", "ANLBAL"), m("1500.81"));
    EXPECT_EQ(line(r, "C", "ANLBAL", ""), m("1500.81"));
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(lt(" | ")).toStdString();
}

// The bands are keyed as the leave ledger keys them: by what the year's
// leave set-up groups the staff by, the leave scheme without a set-up.
TEST_P(LeaveJournalsTest, LeaveBalanceTakesTheBandsOfWhatTheLeaveYearGroupsTheStaffBy)
{
    accounts();
    glPair("ANLBAL");
    for (const auto& [code, days] : {std::pair{"LS1", 14}, std::pair{"STF", 21}, std::pair{"G1", 18}})
        run(lt("INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, LEAVE_CODE) VALUES (:C, 0, 99, :E, '')"),
            {{"C", lt(code)}, {"E", days}});
    employee("E1", "2600.00", 5);
    run(lt("UPDATE EMPLOYEE SET CATEGORY_CODE = 'STF', JOB_GRADE_CODE = 'G1' WHERE EMP_NO = 'E1'"));
    ledger("E1", 4, "0");
    struct Case {
        const char* grouping;   // none: no set-up of the year
        const char* value;
    };
    // 120 days to 30 April at 120.00 a day: 14, 21 or 18 days a year x 120
    // / 365 (4.6027, 6.9041, 5.9178 days).
    const Case cases[] = {{nullptr, "552.32"}, {"L", "552.32"}, {"C", "828.49"}, {"J", "710.14"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouping ? c.grouping : "no set-up");
        run(lt("DELETE FROM LEAVESET"));
        if (c.grouping)
            run(lt("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, CATEGORY) VALUES ('2026', :S, :E, :C)"),
                {{"S", QDate(2026, 1, 1)}, {"E", QDate(2026, 12, 31)}, {"C", lt(c.grouping)}});
        const JournalResult r = journal("GEL", 3);
        EXPECT_EQ(line(r, "D", "ANLBAL"), m(c.value));
        EXPECT_EQ(line(r, "C", "ANLBAL", ""), m(c.value));
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(lt(" | ")).toStdString();
    }
}

TEST_P(LeaveJournalsTest, LeaveProvisionAddsTheEmployersCpfAndCreditsTheWhole)
{
    accounts();
    glPair("ANLV", "6000", "2000");
    glPair("ALCPF", "6100", "2000");
    newyear::LoadCpfRateTable(db(), 2026);
    employee("E1", "2600.00", 5);
    ledger("E1", 4, "0", "0", "0", "7.5");
    run(lt("UPDATE COSTCTR SET PERCENT = 60 WHERE EMPCODE = 'E1'"));
    run(lt("INSERT INTO COSTCTR (EMPCODE, PERIOD, COST_CENTRE, PERCENT) VALUES ('E1', '202604', 'CC2', 40)"));
    const JournalResult r = journal("TANME1", 2);
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(lt(" | ")).toStdString();
    // 120.00 a day x 7.5 = 900.00 split 540.00 / 360.00; employer CPF at
    // 17 % = 153 (324 / 216 ... whole dollars split 91.80 / 61.20).
    EXPECT_EQ(line(r, "D", "ANLV", "CC1"), m("540.00"));
    EXPECT_EQ(line(r, "D", "ANLV", "CC2"), m("360.00"));
    EXPECT_EQ(line(r, "D", "ALCPF", "CC1") + line(r, "D", "ALCPF", "CC2"), m("153.00"));
    Money credit;
    for (const JournalLine& l : r.lines)
        if (l.side() == QLatin1String("C"))
            credit += l.amount;
    EXPECT_EQ(credit, m("1053.00"));
    EXPECT_TRUE(r.balanced());
    // TANME1 keeps no CHAR2 on its lines.
    for (const JournalLine& l : r.lines)
        EXPECT_EQ(l.key.char2, QString());
}

TEST_P(LeaveJournalsTest, BonusAccrualStopsWithoutBonusMonthsOrItsLines)
{
    accounts();
    employee("E1", "3000.00", 5, "MGT", {2019, 8, 1});
    newyear::LoadCpfRateTable(db(), 2026);
    try {
        journal("TANME2", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), lt("Category : MGT  is zero value!. Please update the provisional Bonus month!"));
    }
    run(lt("INSERT INTO CODE (CATEGORY, CODE, DAY) VALUES ('CAT', 'MGT', 1.5)"));
    try {
        journal("TANME2", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), lt("Unable to locate GLLINE [ACCB]  DR/CR : [D]"));
    }
    glPair("ACCB", "6000", "2000");
    glPair("BCPF", "6100", "2000");
    // April: 1.5 x 3,000.00 x 4 / 12 = 1,500.00, CPF 17 % = 255.
    const JournalResult r = journal("TANME2", 1);
    EXPECT_EQ(line(r, "D", "ACCB"), m("1500.00"));
    EXPECT_EQ(line(r, "D", "BCPF"), m("255.00"));
    EXPECT_EQ(line(r, "C", "ACCB", ""), m("1755.00"));
    EXPECT_TRUE(r.balanced());
}

TEST_P(LeaveJournalsTest, AccrualLinesOfAControlAccountTakeTheCentresDepartmentAndTanme2TheCompanysMapCode)
{
    accounts();
    employee("E1", "3000.00", 5, "MGT", {2019, 8, 1});
    newyear::LoadCpfRateTable(db(), 2026);
    run(lt("INSERT INTO CODE (CATEGORY, CODE, DAY) VALUES ('CAT', 'MGT', 1.5)"));
    run(lt("INSERT INTO CODE (CATEGORY, CODE, MAPCODE) VALUES ('DEP', 'D7', '70'), ('COM', 'C01', 'SGP')"));
    run(lt("UPDATE COSTCTR SET DEPARTMENT = 'D7' WHERE EMPCODE = 'E1'"));
    run(lt("UPDATE GLCODE SET CONTROL = 'X' WHERE GLCODE = '6000'"));
    glPair("ACCB", "6000", "2000");
    glPair("BCPF", "6100", "2000");
    // side|cost centre|account|CHAR1|CHAR2|GL line|amount
    auto lines = [](const JournalResult& r) {
        QStringList out;
        for (const JournalLine& l : r.lines)
            out << QStringList{l.side(), l.costCentre(), l.account(), l.key.char1, l.key.char2, l.glLine(), l.amount.toString()}
                       .join(QLatin1Char('|'));
        out.sort();
        return out;
    };
    // April: 1.5 x 3,000.00 x 4 / 12 = 1,500.00, CPF 17 % = 255: the
    // control account's line carries the centre's department map code in
    // place of its tag, the balance-sheet line TANME2's company map code.
    const std::pair<const char*, QStringList> cases[] = {
        {"TANME2", {"C||2000|6000|SGP|ACCB|1755.00", "D|CC1|6000|70|CC1|ACCB|1500.00", "D|CC1|6100|5000|CC1|BCPF|255.00"}},
        {"TANME1", {"C||2000|6000||ACCB|1755.00", "D|CC1|6000|70||ACCB|1500.00", "D|CC1|6100|5000||BCPF|255.00"}},
    };
    for (const auto& [glId, expected] : cases) {
        const JournalResult r = journal(glId, 1);
        EXPECT_EQ(lines(r).join(lt("\n")), expected.join(lt("\n"))) << glId;
        EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(lt(" | ")).toStdString();
        EXPECT_TRUE(r.balanced()) << glId;
    }
}

TEST_P(LeaveJournalsTest, ReportTypesOfAGlIdAndTheJournalsTheyRun)
{
    EXPECT_EQ(ReportTypesOf(Variants::of(lt("GEL"), QString())),
              (QStringList{lt("PY50 - PAY RUN"), lt("PY52 - CASUAL LABOUR RUN"), lt("PY53 - ALL LEAVE TAKEN"),
                           lt("JE16 - ANNUAL LEAVE BALANCE"), lt("PY68 - Accrual OT/Shift Allowance")}));
    EXPECT_EQ(ReportTypesOf(Variants::of(lt("TANME1"), QString())),
              (QStringList{lt("Main Run Report"), lt("Accrued Bonus Report"), lt("Accrued Leave Report")}));
    EXPECT_TRUE(ReportTypesOf(Variants::of(lt("GL1"), QString())).isEmpty());
    EXPECT_EQ(ReportTypesOf(Variants::of(lt("QZW"), QString())).size(), 7);
    EXPECT_EQ(ReportTypesOf(Variants::of(lt("JEX"), QString())).size(), 6);
    // A report type outside the list is refused, not run as another.
    try {
        journal("GEL", 5);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), lt("Choose the report type of the journal."));
    }
}

VELTO_DB_TEST_SUITE(LeaveJournalsTest);

} // namespace
