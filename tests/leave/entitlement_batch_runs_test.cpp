/*
 * Runs the batch methods of the leave entitlement engine against real tables and checks the rows
 * they leave in entitlements, ledger, lieu days and year-end report. A test fills the tables
 * through the row helpers, takes an engine for a login period, sets its options, starts one run
 * and reads the result back. The leave year must be in LEAVESET before a run that writes
 * entitlements. Engines share the fixture's context and prompt, so a customer profile set on the
 * context stays in force for later engines of the same test. A second fixture builds on the first
 * and adds the leave matrix, children and module settings.
 */
#include "support/qt_print.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"
#include "support/money_literal.h"

using namespace velto;
using namespace velto::leave;
using velto::db::Query;
using velto::test::money;

namespace {

// A company with one leave year set-up, the leave codes ANNU, SICK and HOSP
// and employees of the scheme "S1" that the user HR1 may see.
class EntitlementBatchRuns : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        leave::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        dbupgrade::registerTables();
        payrules::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "CODE", "CUSTOM", "LEAVESET", "LEAVESET_FIN", "EMPENT", "EMP_LVTX",
                      "WKEMPTX", "EMPLIEU", "ALLOCATE", "ALLOCATE_OLD", "LEAV_TRX", "EMPLEAVE", "P_HIST1", "FAMILY",
                      "LVMATRIX", "LV_HIST", "FCL_SCHEME"});
        // ANNU has 0 days here because its days come from the ALLOCATE band below, while SICK and
        // HOSP take 14 and 60 from this row. LEAVE_IND '1' marks a code whose balance is carried
        // forward. S1 sits in the same table under category LSC, so it is a scheme and not a leave
        // code.
        Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], LEAVE_IND) VALUES "
                         "('ANNU', 'LEA', 'Annual', 0, '1'), ('SICK', 'LEA', 'Sick', 14, ''), "
                         "('HOSP', 'LEA', 'Hospital', 60, ''), ('S1', 'LSC', 'Scheme 1', NULL, '')");
        // The single band of S1. With TO at 0 it still fits employees with nine years of service,
        // so 0 leaves the band open at the top. BF 50 is read as a percentage by carry rule "P"
        // and carry method 8. Tests that need a limit in days overwrite it.
        Query::run(db(), "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) "
                         "VALUES ('S1', 0, 0, 14, 50, '')");
        // The context points to the test's database and must be filled before the first call of
        // engine(). The user has to equal the USERID that employee() writes to EMPSERV.
        ctx.db = &db();
        ctx.user.userId = "HR1";
    }

    // Inserts a single woman in scheme S1. A test that needs a man, such as the one for MATE, has
    // to write its own EMPLOYEE row. The dates left out are null QDates, meaning no change and no
    // termination.
    void employee(const char* empNo, QDate hired, QDate change = {}, QDate terminated = {})
    {
        Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, LEAVE_SCHEME, HIRED_DATE, "
                         "CHANGE_DATE, TERMINATION_DATE) VALUES (:E, :N, 'F', 'S', 'S1', :H, :C, :T)",
                   {{"E", QString::fromLatin1(empNo)}, {"N", QStringLiteral("Name ") + empNo}, {"H", hired},
                    {"C", change}, {"T", terminated}});
        Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'HR1')", {{"E", QString::fromLatin1(empNo)}});
    }

    // The arguments do not go where their names suggest: method is stored in PRORATE_METHOD and
    // carryRule in LEAVE_ENTITLEMENT. The tests pass "A" as method for anniversary years and "F"
    // for leave years with fixed dates. CURRENT_METHOD is 'F' in both cases.
    void leaveYear(const char* period, QDate start, QDate end, const char* method, const char* carryRule)
    {
        Query::run(db(), "INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, METHOD_C_A, CUT_OFF_DATE, "
                         "LEAVE_ENTITLEMENT, PRORATE_METHOD, CURRENT_METHOD, CATEGORY, SCHEME) "
                         "VALUES (:P, :S, :E, '', 0, :R, :M, 'F', 'L', '')",
                   {{"P", QString::fromLatin1(period)}, {"S", start}, {"E", end}, {"R", QString::fromLatin1(carryRule)},
                    {"M", QString::fromLatin1(method)}});
    }

    // One EMPENT row as it stands before the run, usually that of the closing year. Amounts are
    // passed as text and converted by money(), which lets a test write 3.65 without a
    // floating-point literal. AENTITLE starts at 0.
    void entitlement(const char* empNo, const char* year, const char* code, const char* full, const char* bf,
                     const char* current = "0", const char* avail = "0")
    {
        Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AENTITLE, AVAIL) "
                         "VALUES (:E, :Y, :C, :F, :B, :CU, 0, :A)",
                   {{"E", QString::fromLatin1(empNo)}, {"Y", QString::fromLatin1(year)},
                    {"C", QString::fromLatin1(code)}, {"F", money(full)}, {"B", money(bf)},
                    {"CU", money(current)}, {"A", money(avail)}});
    }

    // Writes one ledger month and not a whole year, so a test supplies just the month its run
    // starts from: "12" for a year end, "03" for the cut-off at login 202403. The year fills both
    // FIN_PERIOD and [YEAR]. Mind the order: total, taken, entitled, balance.
    void ledgerMonth(const char* empNo, const char* year, const char* code, const char* month, const char* total,
                     const char* take, const char* entitle, const char* balance, const char* txbf = "0")
    {
        Query::run(db(), "INSERT INTO EMP_LVTX (FIN_PERIOD, EMPCODE, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXTAKE, "
                         "TXENTITLE, TXBALANCE, TXBF) VALUES (:Y, :E, :C, :Y, :M, :TO, :TK, :EN, :BA, :BF)",
                   {{"Y", QString::fromLatin1(year)}, {"E", QString::fromLatin1(empNo)},
                    {"C", QString::fromLatin1(code)}, {"M", QString::fromLatin1(month)}, {"TO", money(total)},
                    {"TK", money(take)}, {"EN", money(entitle)}, {"BA", money(balance)}, {"BF", money(txbf)}});
    }

    // An empty result means that there is no row, which the tests keep apart from a row of zeros.
    std::optional<EntitlementRow> row(const char* empNo, const char* year, const char* code)
    {
        return ReadEntitlementRow(db(), empNo, year, code);
    }

    // The expected counts are 12, a ledger written for the full year, and 0, a ledger removed
    // together with its entitlement.
    int ledgerRows(const char* empNo, const char* year, const char* code)
    {
        return int(Query::scalar(db(), "SELECT COUNT(*) FROM EMP_LVTX WHERE EMPCODE = :E AND FIN_PERIOD = :Y "
                                       "AND LEAVE_CODE = :C",
                                 {{"E", QString::fromLatin1(empNo)}, {"Y", QString::fromLatin1(year)},
                                  {"C", QString::fromLatin1(code)}})
                       .asInt());
    }

    // Logs in at a period of the form yyyymm and returns a new engine: "202411" gives the period
    // year "2024". The login goes into the shared context as well as into the engine's state and
    // options, so the three agree. A second run takes a new engine, which starts with default
    // options and its own run log.
    std::unique_ptr<LeaveEntitlementEngine> engine(const char* loginPeriod)
    {
        ctx.period.editPeriod = QString::fromLatin1(loginPeriod);
        ctx.period.periodYear = ctx.period.editPeriod.left(4);
        auto e = std::make_unique<LeaveEntitlementEngine>(ctx, prompt, progress);
        e->state.period = ctx.period.editPeriod;
        e->options.period = ctx.period.editPeriod;
        return e;
    }

    // As a member of the fixture the context outlives the engines, which are locals of the test
    // bodies.
    LeaveContext ctx;
    // Answers are queued here before a run, and the texts that were shown can be read afterwards.
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
};

// Anniversary years: a December hire opens its next year at login 202411;
// its annual leave brings forward the total less the closing B/F ("C").
TEST_P(EntitlementBatchRuns, AnniversaryInitialisationCarriesByRuleC)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A", "C");
    // Hired on 10 December, so at login 202411 the next anniversary year starts in the following
    // month.
    employee("E1", QDate(2015, 12, 10));
    employee("E2", QDate(2016, 3, 3));   // March: not due at login 202411
    // The anniversary year that closes in December 2024 is filed under "2023", the one that opens
    // under "2024".
    entitlement("E1", "2023", "ANNU", "14", "5");
    // Entitled 19 is 14 plus the B/F of 5, and the balance 16 is 19 less the 3 days taken. Rule
    // "C" gives 19 - 5 = 14; starting from the balance would give 11.
    ledgerMonth("E1", "2023", "ANNU", "12", "14", "3", "19", "16");

    auto eng = engine("202411");
    eng->InitializeAnniversaryPeriod();
    // Problems met during the run are collected in runLog, so an empty log is part of the expected
    // result. The first message is printed when the check fails.
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();

    const auto annu = row("E1", "2024", "ANNU");
    // ASSERT ends the test here if the row is missing; the lines below dereference the optional.
    ASSERT_TRUE(annu);
    EXPECT_EQ(annu->bf, money("14"));
    EXPECT_EQ(ledgerRows("E1", "2024", "ANNU"), 12);
    const auto sick = row("E1", "2024", "SICK");
    ASSERT_TRUE(sick);
    // Sick leave gets the days of its CODE row and brings nothing forward.
    EXPECT_EQ(sick->full, money("14"));
    EXPECT_EQ(sick->bf, money("0"));
    EXPECT_TRUE(row("E1", "2024", "HOSP"));
    // E2 must have gained no row in either year, neither the one that opens for E1 nor the one
    // that closes.
    EXPECT_FALSE(row("E2", "2024", "ANNU"));
    EXPECT_FALSE(row("E2", "2023", "ANNU"));

    // A rerun gives the same rows.
    eng = engine("202411");
    // The second run finds the rows of the first. The B/F must still be 14, and the count of 3
    // (ANNU, SICK, HOSP) shows that rows were replaced and not doubled.
    eng->InitializeAnniversaryPeriod();
    EXPECT_EQ(row("E1", "2024", "ANNU")->bf, money("14"));
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMPENT WHERE EMPCODE = 'E1' AND FIN_PERIOD = '2024'").asInt(), 3);
}

TEST_P(EntitlementBatchRuns, AnniversaryInitialisationCapsByBandPercentage)
{
    // Rule "P" limits the carry to the BF percentage of the band.
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "A", "P");
    employee("E1", QDate(2015, 12, 10));
    entitlement("E1", "2023", "ANNU", "14", "0");
    // The balance of 12 (14 less 2 taken) lies above the limit of 7, so it is the limit that
    // decides the result below.
    ledgerMonth("E1", "2023", "ANNU", "12", "14", "2", "14", "12");

    auto eng = engine("202411");
    eng->InitializeAnniversaryPeriod();
    EXPECT_TRUE(eng->runLog.isEmpty());
    ASSERT_TRUE(row("E1", "2024", "ANNU"));
    EXPECT_EQ(row("E1", "2024", "ANNU")->bf, money("7"));   // 50 % of 14
}

TEST_P(EntitlementBatchRuns, MissingLeaveYearStopsOnlyThatRun)
{
    // No leave year is inserted. That is a fault of the whole run and not of one employee, so it
    // comes out as an exception instead of a runLog entry.
    employee("E1", QDate(2015, 12, 10));
    auto eng = engine("202411");
    EXPECT_THROW(eng->InitializeAnniversaryPeriod(), velto::Error);
    // The count covers the whole table: the run must stop before it has written anything.
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMPENT").asInt(), 0);
}

// Cut-off from this year's B/F (Tag 99): CURRENT keeps at most the limit of
// the B/F still open at the login month.
TEST_P(EntitlementBatchRuns, CutOffFromThisYearBf)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    // Of the B/F of 10, 3 days are taken by March, which leaves 7 open. CURRENT becomes the limit
    // less 7, but not more than 0: limit 0 gives -7, limit 5 gives -2, and limit 8 covers the 7
    // days, so nothing is cut.
    const struct {
        const char* emp;
        const char* limit;
        const char* current;
    } cases[] = {{"E1", "0", "-7"}, {"E2", "5", "-2"}, {"E3", "8", "0"}};
    for (const auto& c : cases) {
        employee(c.emp, QDate(2015, 1, 1));
        entitlement(c.emp, "2024", "ANNU", "14", "10");
        // March after three months of 14 days a year: 14 * 3 / 12 = 3.5 earned, 13.5 with the B/F
        // of 10, and 10.5 after 3 days taken.
        ledgerMonth(c.emp, "2024", "ANNU", "03", "3.5", "3", "13.5", "10.5");
    }
    for (const auto& c : cases) {
        auto eng = engine("202403");
        // Tag 99 together with adjustment mode selects the cut-off, and otherOverride below
        // carries its limit.
        eng->options.tag = 99;
        eng->options.adjustmentMode = true;
        eng->options.firstCode = eng->options.lastCode = "ANNU";
        eng->options.otherOverride = money(c.limit);
        // Each run is held to one employee, since the limit differs from case to case and the
        // three employees are already in the tables.
        eng->options.empNo = c.emp;
        eng->RecalculateEntitlements();
        EXPECT_TRUE(eng->runLog.isEmpty()) << c.emp;
        EXPECT_EQ(row(c.emp, "2024", "ANNU")->current, money(c.current)) << c.emp;
        // The cut is booked as a negative CURRENT; the B/F itself must stay at 10.
        EXPECT_EQ(row(c.emp, "2024", "ANNU")->bf, money("10")) << c.emp;
    }
}

TEST_P(EntitlementBatchRuns, TerminatedBeforeLoginYearIsSkipped)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    // E1 left on the last day before the login year. E2 left in January, before the login month of
    // March but inside the login year, and is still processed.
    employee("E1", QDate(2015, 1, 1), {}, QDate(2023, 12, 31));
    employee("E2", QDate(2015, 1, 1), {}, QDate(2024, 1, 31));
    for (const char* e : {"E1", "E2"}) {
        entitlement(e, "2024", "ANNU", "14", "10");
        ledgerMonth(e, "2024", "ANNU", "03", "3.5", "3", "13.5", "10.5");
    }
    // No employee is named, so one run meets both. No limit is set either, and E2 loses the full
    // open 7 days as with a limit of 0.
    auto eng = engine("202403");
    eng->options.tag = 99;
    eng->options.adjustmentMode = true;
    eng->options.firstCode = eng->options.lastCode = "ANNU";
    eng->RecalculateEntitlements();
    // 0 is the value inserted above, so the run has left this row alone.
    EXPECT_EQ(row("E1", "2024", "ANNU")->current, money("0"));
    EXPECT_EQ(row("E2", "2024", "ANNU")->current, money("-7"));
}

// The year end of annual leave into the new calendar leave year.
class YearEndCase {
public:
    // Goes into options.carryMethod. The members are public and there is no constructor, so the
    // case table can fill them by position; a change in their order changes the meaning of the
    // table.
    int method;
    // The manual limit in days, given for method 2 and blank for the other methods.
    const char* maximum;
    // The closing state: B/F and CURRENT go into the entitlement row, the other three into ledger
    // month "12".
    const char *bf, *current, *txtotal, *txtake, *txbalance;
    // The expected split. Carry is checked in the new B/F and in the report, forfeit in the report
    // alone.
    const char *carry, *forfeit;
};

TEST_P(EntitlementBatchRuns, LeaveYearInitialisationCarriesAnnualLeave)
{
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    // Method 2: 14 - 6 = 8 days, of which 5 are carried and 3 lost. Method 8: 14 - 6.7 = 7.3, and
    // half of this balance is 3.65; the percentage is taken from the balance here, not from the
    // entitlement as under rule "P". Under method 4 the balance of 10 is neither carried nor
    // reported as forfeited.
    const YearEndCase cases[] = {
        {1, "", "3", "14", "0", "10", "7", "0", "7"},       // "One Year(Without B/F)"
        {2, "5", "0", "0", "14", "6", "8", "5", "3"},       // "Maximum Days C/F(Manual)"
        {8, "", "0", "0", "14", "6.7", "7.3", "3.65", "3.65"},  // band BF 50 %
        {4, "", "0", "0", "14", "4", "10", "0", "0"},       // "None"
    };
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        // One run per case, each on a database of its own rows.
        Query::run(db(), "DELETE FROM EMPLOYEE");
        Query::run(db(), "DELETE FROM EMPSERV");
        Query::run(db(), "DELETE FROM EMPENT");
        Query::run(db(), "DELETE FROM EMP_LVTX");
        // The report has to be emptied too, because the checks below find its row by closing year
        // and employee, and these are the same in each case. Codes, band and leave year are kept.
        Query::run(db(), "DELETE FROM P_HIST1");
        employee("E1", QDate(2015, 1, 1));
        entitlement("E1", "2024", "ANNU", "14", c.bf, c.current);
        ledgerMonth("E1", "2024", "ANNU", "12", c.txtotal, c.txtake, "0", c.txbalance);
        auto eng = engine("202412");
        // Without this flag the run merely clears the report rows of the login year and writes no
        // entitlement.
        eng->options.initializeEntitlement = true;
        eng->options.newYear = "2025";
        eng->options.carryMethod = c.method;
        eng->options.maximumCarry = QString::fromLatin1(c.maximum);
        // With rounding off, 3.65 can be compared exactly.
        eng->options.roundCarry = false;
        eng->InitializeLeaveYear();
        EXPECT_TRUE(eng->runLog.isEmpty()) << n << " " << eng->runLog.entries().value(0).message.toStdString();
        const auto annu = row("E1", "2025", "ANNU");
        ASSERT_TRUE(annu) << n;
        EXPECT_EQ(annu->bf, money(c.carry)) << n;
        // The year-end report is kept in P_HIST1 under an underscore and the closing year. Its
        // month columns are reused for other figures: JAN holds the days carried and MAR the days
        // forfeited.
        EXPECT_EQ(Query::scalar(db(), "SELECT JAN FROM P_HIST1 WHERE USERID = '_2024' AND EMPCODE = 'E1'").asMoney(),
                  money(c.carry))
            << n;
        EXPECT_EQ(Query::scalar(db(), "SELECT MAR FROM P_HIST1 WHERE USERID = '_2024' AND EMPCODE = 'E1'").asMoney(),
                  money(c.forfeit))
            << n;
        EXPECT_EQ(ledgerRows("E1", "2025", "ANNU"), 12) << n;
    }
}

TEST_P(EntitlementBatchRuns, NewlyJoinedExcessBecomesOneLieuRow)
{
    // An April-to-March leave year; the employee joined on 15 February of
    // its start year. Cap 5, band BF 10, remainder 8, balance 10.
    leaveYear("2025", QDate(2025, 4, 1), QDate(2026, 3, 31), "F", "A");
    // The band now holds days instead of a percentage: 10 for the B/F in total and 5 for what the
    // current year may add.
    Query::run(db(), "UPDATE ALLOCATE SET BF = 10, CURYR_BF = 5");
    employee("E1", QDate(2025, 2, 15));
    entitlement("E1", "2024", "ANNU", "14", "0");
    // 14 less 6 taken leaves a remainder of 8. The cap lets 5 through as B/F, and the excess of 3
    // becomes the lieu row. The closing month is stored as "12" although the login month is March.
    ledgerMonth("E1", "2024", "ANNU", "12", "14", "6", "14", "10");
    // The customer profile is set before engine() is called and holds for both runs.
    ctx.customer = common::CustomerProfile({.customId3 = "HK"});
    // EMPLIEU is not emptied between the runs, so the second one must recognise the row of the
    // first: still one row, still 3 days.
    for (int run = 0; run < 2; ++run) {
        auto eng = engine("202503");
        eng->options.initializeEntitlement = true;
        eng->options.newYear = "2025";
        eng->options.carryMethod = 7;
        eng->options.roundCarry = false;
        eng->InitializeLeaveYear();
        EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
        EXPECT_EQ(row("E1", "2025", "ANNU")->bf, money("5"));
        EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM EMPLIEU WHERE EMP_NO = 'E1'").asInt(), 1) << run;
        // The lieu day is dated on the first day of the new leave year.
        EXPECT_EQ(Query::scalar(db(), "SELECT LVDAY FROM EMPLIEU WHERE EMP_NO = 'E1' AND LEAVE_DATE = :D",
                                {{"D", QDate(2025, 4, 1)}})
                      .asMoney(),
                  money("3"));
        EXPECT_EQ(Query::scalar(db(), "SELECT REMARKS FROM EMPLIEU WHERE EMP_NO = 'E1'").asString(),
                  "BF ADJUSTMENT DUE TO NEWLY JOIN");
    }
}

TEST_P(EntitlementBatchRuns, LeaveYearRowsByCodeAndScheme)
{
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    // N2CLAIM lists the schemes that may claim a code, and a blank list admits S1 as well. STUDY
    // names S1 in second place, EXAM does not name it. NPL has 5 days and no list, yet is expected
    // to get no row.
    Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], N2CLAIM, VAR_BUDGET) VALUES "
                     "('STUDY', 'LEA', 'Study', 3, 'S2,S1', ''), ('EXAM', 'LEA', 'Exam', 2, 'S2,S3', ''), "
                     "('ZERO', 'LEA', 'Zero', 0, '', ''), ('NPL', 'LEA', 'No pay', 5, '', ''), "
                     "('CAL', 'LEA', 'Calendar', 4, '', 'C')");
    employee("E1", QDate(2015, 1, 1));
    employee("E2", QDate(2015, 1, 1), {}, QDate(2024, 12, 31));   // gone the day before
    employee("E3", QDate(2015, 1, 1), {}, QDate(2025, 1, 1));     // still there on the first day
    entitlement("E1", "2025", "EXAM", "2", "0");                    // no longer offered to S1
    // Together with the entitlement above this is a leftover that the run has to remove from both
    // tables.
    ledgerMonth("E1", "2025", "EXAM", "01", "0", "0", "0", "0");
    auto eng = engine("202412");
    eng->options.initializeEntitlement = true;
    eng->options.newYear = "2025";
    // Method 4 carries nothing, which keeps this test to the question of who gets which code.
    eng->options.carryMethod = 4;
    eng->InitializeLeaveYear();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    for (const char* code : {"ANNU", "SICK", "HOSP", "STUDY"})
        EXPECT_TRUE(row("E1", "2025", code)) << code;
    EXPECT_EQ(row("E1", "2025", "STUDY")->full, money("3"));
    EXPECT_TRUE(row("E1", "2025", "CAL"));
    // Three different grounds: EXAM belongs to other schemes, ZERO has no days, and NPL is left
    // out in spite of its 5 days.
    for (const char* code : {"EXAM", "ZERO", "NPL"})
        EXPECT_FALSE(row("E1", "2025", code)) << code;
    EXPECT_EQ(ledgerRows("E1", "2025", "EXAM"), 0);
    EXPECT_FALSE(row("E2", "2025", "ANNU"));
    EXPECT_TRUE(row("E3", "2025", "ANNU"));

    // Unticked: only the report rows of the login year go.
    Query::run(db(), "INSERT INTO P_HIST1 (USERID, EMPCODE) VALUES ('_2024', 'X'), ('_2023', 'X')");
    // The new engine starts with default options, so the flag set for the first run is off again.
    eng = engine("202412");
    eng->InitializeLeaveYear();
    // This covers the inserted row 'X' as well as the report rows that the first run wrote for the
    // same year.
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM P_HIST1 WHERE USERID = '_2024'").asInt(), 0);
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM P_HIST1 WHERE USERID = '_2023'").asInt(), 1);
}

// The leave-code processing run reconciles the leave days of each code with
// the employee's applications before it recalculates the code.
TEST_P(EntitlementBatchRuns, ProcessingRunReconcilesLeaveDays)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    employee("E1", QDate(2015, 1, 1));
    // Writes an application. Its ID is what the leave days refer to, and the column APRROVED is
    // spelt this way in the table.
    const auto application = [&](qint64 id, const char* code, QDate s, QDate e, const char* approved) {
        Query::run(db(), "INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, APRROVED) "
                         "VALUES (:I, 'E1', :C, :S, :E, :A)",
                   {{"I", id}, {"C", QString::fromLatin1(code)}, {"S", s}, {"E", e}, {"A", QString::fromLatin1(approved)}});
    };
    // Writes one day of leave, filed under ANNU whatever the code of its application is. This is
    // how the day of application 2 comes to disagree with it.
    const auto day = [&](qint64 id, QDate d, const char* approved) {
        Query::run(db(), "INSERT INTO LEAV_TRX (LEAVE_CODE, EMPCODE, [DATE], ID, [DAY], APPROVED, [YEAR], [MONTH]) "
                         "VALUES ('ANNU', 'E1', :D, :I, 1, :A, :Y, :M)",
                   {{"D", d}, {"I", id}, {"A", QString::fromLatin1(approved)}, {"Y", d.year()}, {"M", d.month()}});
    };
    application(1, "ANNU", QDate(2024, 2, 5), QDate(2024, 2, 6), "Y");
    application(2, "SICK", QDate(2024, 3, 4), QDate(2024, 3, 4), "Y");   // another code
    application(3, "ANNU", QDate(2024, 4, 1), QDate(2024, 4, 1), "N");   // not approved
    day(1, QDate(2024, 2, 5), "Y");   // matched
    day(1, QDate(2024, 2, 7), "Y");   // after its application's end: offered, kept (No)
    day(2, QDate(2024, 3, 4), "Y");   // its application is sick leave: offered, deleted (OK)
    day(1, QDate(2024, 2, 6), "N");   // approved application: becomes "Y"
    day(3, QDate(2024, 4, 1), "N");   // application not approved: stays "N"
    // The answers must be queued before the run starts. They are matched by the date as it appears
    // in the prompt, day first: 7 February and 4 March.
    prompt.answer(ui::Button::No, "07/02/2024");
    prompt.answer(ui::Button::Ok, "04/03/2024");

    auto eng = engine("202406");
    // The run is limited to ANNU, so the sick leave application matters here only as the wrong
    // partner of an annual leave day.
    eng->options.firstCode = eng->options.lastCode = "ANNU";
    eng->options.recomputeAnnual = true;
    eng->options.empNo = "E1";
    eng->RecalculateEntitlements();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    // Two questions for five days: the matching day, the one that is set to approved and the one
    // of the unapproved application pass without asking. ASSERT protects the access to the first
    // text below.
    ASSERT_EQ(prompt.texts().size(), 2);
    EXPECT_EQ(prompt.texts().at(0),
              "System detect employee : E1 Leave Code ANNU Date : 07/02/2024 not match in the leave Application "
              "record, Do you wish to delete it ?");
    // Five days were inserted, and the one answered with OK is gone.
    EXPECT_EQ(Query::scalar(db(), "SELECT COUNT(*) FROM LEAV_TRX").asInt(), 4);
    // The date alone finds the row, as no two of the inserted days share one.
    EXPECT_EQ(Query::scalar(db(), "SELECT APPROVED FROM LEAV_TRX WHERE [DATE] = :D", {{"D", QDate(2024, 2, 6)}}).asString(),
              "Y");
    EXPECT_EQ(Query::scalar(db(), "SELECT APPROVED FROM LEAV_TRX WHERE [DATE] = :D", {{"D", QDate(2024, 4, 1)}}).asString(),
              "N");
    // No entitlement was inserted, so this row and its twelve months come from the recalculation
    // that follows the reconciliation.
    EXPECT_TRUE(row("E1", "2024", "ANNU"));
    EXPECT_EQ(ledgerRows("E1", "2024", "ANNU"), 12);
}

TEST_P(EntitlementBatchRuns, ProcessingRunRemovesCodesTheEmployeeMayNotHold)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    // FIL 'F' keeps MATE for women. STUDY is open to M1 but is not one of the core codes.
    Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], FIL) VALUES ('MATE', 'LEA', 'Maternity', 112, 'F'), "
                     "('STUDY', 'LEA', 'Study', 3, '')");
    // Written out because employee() inserts women only.
    Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, SEX, MARITAL_STATUS, LEAVE_SCHEME, HIRED_DATE) "
                     "VALUES ('M1', 'Man', 'M', 'M', 'S1', :H)",
               {{"H", QDate(2015, 1, 1)}});
    Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('M1', 'HR1')");
    // MATE has an entitlement and a ledger month beforehand, so the checks below prove a removal
    // and not just that nothing was created.
    entitlement("M1", "2024", "MATE", "112", "0");
    ledgerMonth("M1", "2024", "MATE", "01", "0", "0", "0", "0");
    auto eng = engine("202406");
    // The range is compared by code: ANNU to ZZZ takes in HOSP, MATE, SICK and STUDY as well.
    eng->options.firstCode = "ANNU";
    eng->options.lastCode = "ZZZ";
    eng->options.empNo = "M1";
    eng->RecalculateEntitlements();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    EXPECT_FALSE(row("M1", "2024", "MATE"));
    EXPECT_EQ(ledgerRows("M1", "2024", "MATE"), 0);
    // A code outside the core ones is not created unless asked for.
    EXPECT_FALSE(row("M1", "2024", "STUDY"));
    for (const char* code : {"ANNU", "SICK", "HOSP"})
        EXPECT_TRUE(row("M1", "2024", code)) << code;
}

// The employee master's recomputation: a saved employee gets the rows of
// the current leave year; annual leave without a band at the employee's
// service keeps what it had.
TEST_P(EntitlementBatchRuns, EmployeeRecomputationWritesTheYear)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    // STUDY names S1 among its schemes and EXAM does not. BLANK has NULL days, so there is nothing
    // to grant and no row is expected.
    Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], N2CLAIM) VALUES "
                     "('STUDY', 'LEA', 'Study', 3, 'S2,S1'), ('EXAM', 'LEA', 'Exam', 2, 'S2,S3'), "
                     "('BLANK', 'LEA', 'No days', NULL, '')");
    // Hired within the leave year; the ledger is still expected to have twelve months.
    employee("E1", QDate(2024, 3, 10));
    entitlement("E1", "2024", "EXAM", "2", "0");   // not offered to S1
    auto eng = engine("202406");
    // This entry point receives the period and the employee as arguments and needs no options.
    eng->recalculateEmployee("202406", "E1", "LEAVE_SCHEME", false);
    for (const char* code : {"ANNU", "SICK", "HOSP", "STUDY"}) {
        EXPECT_TRUE(row("E1", "2024", code)) << code;
        EXPECT_EQ(ledgerRows("E1", "2024", code), 12) << code;
    }
    // The row inserted above has to be deleted, because S1 may not claim EXAM.
    EXPECT_FALSE(row("E1", "2024", "EXAM"));
    EXPECT_FALSE(row("E1", "2024", "BLANK"));
    EXPECT_EQ(row("E1", "2024", "STUDY")->full, money("3"));

    // No band at the service: the ANNU row stays as it was.
    Query::run(db(), "UPDATE ALLOCATE SET [FROM] = 5, [TO] = 0");
    // The band now starts at 5, beyond the service of an employee hired this year. 9.5 differs
    // from the band's 14, so a rewritten row would show.
    Query::run(db(), "UPDATE EMPENT SET [FULL] = 9.5 WHERE LEAVE_CODE = 'ANNU'");
    eng = engine("202406");
    eng->recalculateEmployee("202406", "E1", "LEAVE_SCHEME", false);
    EXPECT_EQ(row("E1", "2024", "ANNU")->full, money("9.5"));
}


// Method 7 under "INDIA": the year's remainder within the band's yearly cap
// goes through the earned-leave banks; what the banks give is the new B/F.
TEST_P(EntitlementBatchRuns, IndiaCarriesTheEarnedLeaveBanks)
{
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    // Limits in days: 30 for the B/F and 20 for the current year. The remainder of 14 - 6 = 8
    // stays below both.
    Query::run(db(), "UPDATE ALLOCATE SET BF = 30, CURYR_BF = 20");
    employee("E1", QDate(2015, 1, 5));
    // entitlement() does not fill the earned-leave columns, hence an insert of its own. What is
    // left in a bank is EARNED_LV less EARNED_LV1 and EARNED_LV2, for 2021: 4 - 2 - 1 = 1.
    auto bank = [&](const char* year, const char* earned, const char* u1, const char* u2) {
        Query::run(db(), "INSERT INTO EMPENT (EMPCODE, FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL, "
                         "EARNED_LV, EARNED_LV1, EARNED_LV2) VALUES ('E1', :Y, 'ANNU', 14, 0, 0, 0, :L, :L1, :L2)",
                   {{"Y", QString::fromLatin1(year)}, {"L", money(earned)}, {"L1", money(u1)}, {"L2", money(u2)}});
    };
    bank("2021", "4", "2", "1");   // 1 left, lapses
    bank("2022", "2", "0", "0");
    bank("2023", "3", "0", "0");
    // The closing year's bank is empty at first; the run itself has to fill it.
    bank("2024", "0", "0", "0");
    ledgerMonth("E1", "2024", "ANNU", "12", "14", "6", "14", "8");
    // The country is looked up in customId2 here, whereas "HK" in the lieu test stands in
    // customId3.
    ctx.customer = common::CustomerProfile({.customId2 = "INDIA"});
    auto eng = engine("202412");
    eng->options.initializeEntitlement = true;
    eng->options.newYear = "2025";
    eng->options.carryMethod = 7;   // "Current year C/F with Accumulated B/F"
    eng->options.roundCarry = false;
    eng->InitializeLeaveYear();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    // The 2 days left of 2022, the 3 of 2023 and the 5 now banked for 2024 make 10. Had the last
    // day of 2021 not lapsed, it would be 11.
    EXPECT_EQ(row("E1", "2025", "ANNU")->bf, money("10"));
    EXPECT_EQ(Query::scalar(db(), "SELECT EARNED_LV FROM EMPENT WHERE FIN_PERIOD = '2024'").asMoney(), money("5"));
    EXPECT_EQ(Query::scalar(db(), "SELECT JAN FROM P_HIST1 WHERE USERID = '_2024' AND EMPCODE = 'E1'").asMoney(),
              money("10"));
    // DEC of the report row repeats the days banked for the closing year.
    EXPECT_EQ(Query::scalar(db(), "SELECT [DEC] FROM P_HIST1 WHERE USERID = '_2024' AND EMPCODE = 'E1'").asMoney(),
              money("5"));
}

// ---- leave-matrix mode, the family-care scheme, two band tables ---------------

class EntitlementMatrixRuns : public EntitlementBatchRuns {
protected:
    // The base set-up has to come first, since it creates the tables used here. The matrix is
    // filled but stays off until a test adds the setting LVMTATRX.
    void SetUp() override
    {
        EntitlementBatchRuns::SetUp();
        // Executives with one citizen child under seven: 2 ECHILD days, 6
        // INFANT days; foreign children of the same category: 1 ECHILD day.
        Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], MAPCODE) VALUES ('C1', 'CAT', 'Exec', 'EXEC')");
        // An employee reaches these rows by two steps: CATEGORY_CODE 'C1' is looked up in CODE,
        // and its MAPCODE 'EXEC' is the category of the matrix.
        matrix("ECHILD", "EXEC", "L", "2");
        matrix("INFANT", "EXEC", "L", "6");
        matrix("ECHILD", "EXEC", "F", "1");
    }

    // The rows apply to one child aged from 0 to 7. Nationality is "L" for citizens and "F" for
    // foreign children.
    void matrix(const char* code, const char* category, const char* nationality, const char* days)
    {
        Query::run(db(), "INSERT INTO LVMATRIX (LEAVE_CODE, CATEGORY, NATIONALITY, CHILDNO, FROM_AGE, TO_AGE, [DAYS]) "
                         "VALUES (:C, :G, :N, 1, 0, 7, :D)",
                   {{"C", QString::fromLatin1(code)}, {"G", QString::fromLatin1(category)},
                    {"N", QString::fromLatin1(nationality)}, {"D", money(days).toDouble()}});
    }

    // An employee of category C1 with one son. The citizenship decides which matrix rows apply:
    // "SG" leads to those for "L", "MY" to those for "F".
    void parent(const char* empNo, QDate hired, QDate childBorn, const char* citizenship, QDate terminated = {})
    {
        employee(empNo, hired, {}, terminated);
        Query::run(db(), "UPDATE EMPLOYEE SET CATEGORY_CODE = 'C1' WHERE EMP_NO = :E", {{"E", QString::fromLatin1(empNo)}});
        Query::run(db(), "INSERT INTO FAMILY (EMP_CODE, NAME, RELATIONSHIP, BIRTH_DATE, CITIZENSHIP) "
                         "VALUES (:E, 'Child', 'SON', :B, :C)",
                   {{"E", QString::fromLatin1(empNo)}, {"B", childBorn}, {"C", QString::fromLatin1(citizenship)}});
    }

    // Adds a parameter of the module LEAVE. The parameter name must be spelt exactly as the engine
    // reads it, "LVMTATRX" included.
    void setting(const char* parameter, const char* value)
    {
        Query::run(db(), "INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('LEAVE', :P, :V)",
                   {{"P", QString::fromLatin1(parameter)}, {"V", QString::fromLatin1(value)}});
    }

    // Turns a missing row into -1, so that one comparison can tell "no row" from an entitlement of
    // 0.
    Money full(const char* empNo, const char* year, const char* code)
    {
        const auto r = row(empNo, year, code);
        return r ? r->full : money("-1");   // -1: no row
    }

    // The column name is joined into the statement because a bound parameter can stand for a value
    // but not for a column. Callers pass fixed names.
    Money month12(const char* empNo, const char* year, const char* code, const char* column)
    {
        return Query::scalar(db(), QStringLiteral("SELECT ") + QString::fromLatin1(column)
                                       + " FROM EMP_LVTX WHERE EMPCODE = :E AND FIN_PERIOD = :Y AND LEAVE_CODE = :C "
                                         "AND [MONTH] = '12'",
                             {{"E", QString::fromLatin1(empNo)}, {"Y", QString::fromLatin1(year)},
                              {"C", QString::fromLatin1(code)}})
            .asMoney();
    }
};

// The employee master's recomputation runs the matrix of the employee's
// leave year when the matrix is switched on, and only then.
TEST_P(EntitlementMatrixRuns, RecomputationWritesTheMatrixCodes)
{
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    // E1 and E2 differ in the child's citizenship alone. E3 equals E1 but is recomputed before the
    // matrix is switched on.
    parent("E1", QDate(2020, 5, 1), QDate(2021, 3, 1), "SG");
    parent("E2", QDate(2020, 5, 1), QDate(2021, 3, 1), "MY");
    parent("E3", QDate(2020, 5, 1), QDate(2021, 3, 1), "SG");
    // 1 day of ECHILD taken in March, approved; one refused in May.
    Query::run(db(), "INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [YEAR], [MONTH], [DATE], [DAY], HOUR, APPROVED) "
                     "VALUES ('E1', 'ECHILD', '2024', '03', :D, 1, 0, 'Y'), ('E1', 'ECHILD', '2024', '05', :R, 1, 0, 'N')",
               {{"D", QDate(2024, 3, 4)}, {"R", QDate(2024, 5, 6)}});
    // At this point CUSTOM has no row yet.
    engine("202406")->recalculateEmployee("202406", "E3", "LEAVE_SCHEME", false);
    EXPECT_EQ(full("E3", "2024", "ECHILD"), money("-1"));   // matrix off

    setting("LVMTATRX", "YES");
    for (const char* emp : {"E1", "E2"})
        engine("202406")->recalculateEmployee("202406", emp, "LEAVE_SCHEME", false);
    EXPECT_EQ(full("E1", "2024", "ECHILD"), money("2"));
    EXPECT_EQ(full("E1", "2024", "INFANT"), money("6"));
    EXPECT_EQ(ledgerRows("E1", "2024", "ECHILD"), 12);
    // December includes the day taken in March, so the ledger runs on from month to month. The
    // refused day in May is left out: 2 - 1 = 1.
    EXPECT_EQ(month12("E1", "2024", "ECHILD", "TXTAKE"), money("1"));
    EXPECT_EQ(month12("E1", "2024", "ECHILD", "TXBALANCE"), money("1"));
    EXPECT_EQ(full("E2", "2024", "ECHILD"), money("1"));    // a foreign child
    // The matrix has no INFANT row for foreign children, so no entitlement is written, not even
    // one of 0.
    EXPECT_EQ(full("E2", "2024", "INFANT"), money("-1"));
    // The statutory codes are still recomputed beside the matrix.
    EXPECT_EQ(ledgerRows("E1", "2024", "ANNU"), 12);
}

// The leave-year initialisation writes the new year's matrix entitlements
// (ages at its first 1 January) for employees still employed after the
// closing year; in a leave year from April, into the new year's rows.
TEST_P(EntitlementMatrixRuns, LeaveYearInitialisationWritesTheNewYearsMatrix)
{
    setting("LVMTATRX", "YES");
    struct Case {
        QDate start, end, previousStart;
        const char* login;
    } cases[] = {
        {QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2024, 1, 1), "202412"},
        {QDate(2025, 4, 1), QDate(2026, 3, 31), QDate(2024, 4, 1), "202503"},
    };
    // CUSTOM is not among the tables emptied, which keeps the matrix switched on for the second
    // case.
    for (const Case& c : cases) {
        for (const char* t : {"EMPLOYEE", "EMPSERV", "EMPENT", "EMP_LVTX", "FAMILY", "LEAVESET"})
            Query::run(db(), QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        // The closing year ends on the day before the new one starts: 31 December 2024 or 31 March
        // 2025.
        leaveYear("2024", c.previousStart, c.start.addDays(-1), "F", "A");
        leaveYear("2025", c.start, c.end, "F", "A");
        // The child is 6.9 at 1 January 2025: 7 and more at 1 January 2026.
        parent("E1", QDate(2019, 1, 1), QDate(2018, 2, 1), "SG");
        // Both cases start in 2025, so the date is 31 December 2024 in both. In the April case E2
        // leaves three months before the leave year closes and is still left out.
        parent("E2", QDate(2019, 1, 1), QDate(2020, 2, 1), "SG", QDate(c.start.year() - 1, 12, 31));
        auto eng = engine(c.login);
        eng->options.initializeEntitlement = true;
        eng->options.newYear = "2025";
        eng->options.carryMethod = 4;
        eng->InitializeLeaveYear();
        EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
        // The April case would fail if the age were taken at 1 January 2026: the child would be
        // nearly 8 and outside the matrix.
        EXPECT_EQ(full("E1", "2025", "ECHILD"), money("2")) << c.login;
        EXPECT_EQ(ledgerRows("E1", "2025", "ECHILD"), 12) << c.login;
        // Login 202503 still lies in the leave year 2024, but the days must not be written there.
        EXPECT_EQ(full("E1", "2024", "ECHILD"), money("-1")) << c.login;
        // Terminated on the last day of the closing calendar year.
        EXPECT_EQ(full("E2", "2025", "ECHILD"), money("-1")) << c.login;
    }
}

// The calendar carry-forward of the leave utilities: a code whose balance
// is carried brings it forward up to its own maximum; under the matrix the
// closing year's matrix codes are settled instead and nothing is carried.
TEST_P(EntitlementMatrixRuns, CalendarCarryForward)
{
    Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], LEAVE_IND, MAXBF) VALUES "
                     "('STUDY', 'LEA', 'Study', 3, '1', 2.5), ('EXAM', 'LEA', 'Exam', 2, '1', 0)");
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    parent("E1", QDate(2020, 5, 1), QDate(2021, 3, 1), "SG");
    entitlement("E1", "2024", "STUDY", "3", "0");
    // A balance of 3 meets the code's MAXBF of 2.5, so half a day is lost.
    ledgerMonth("E1", "2024", "STUDY", "12", "3", "0", "3", "3");
    entitlement("E1", "2024", "EXAM", "2", "0");
    // A MAXBF of 0 means no limit and not "nothing": the full 1.5 is carried.
    ledgerMonth("E1", "2024", "EXAM", "12", "2", "0.5", "2", "1.5");
    // ANNU has LEAVE_IND '1' and a balance too, so its missing row below shows that it is left out
    // on purpose.
    ledgerMonth("E1", "2024", "ANNU", "12", "14", "0", "14", "14");
    auto eng = engine("202412");
    // Needs no options: the login year 2024 closes, and 2025 follows from it.
    eng->CarryForwardToNextYear();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    EXPECT_EQ(row("E1", "2025", "STUDY")->bf, money("2.5"));
    EXPECT_EQ(row("E1", "2025", "STUDY")->full, money("3"));
    EXPECT_EQ(row("E1", "2025", "EXAM")->bf, money("1.5"));
    EXPECT_EQ(ledgerRows("E1", "2025", "EXAM"), 12);
    EXPECT_FALSE(row("E1", "2025", "ANNU"));   // annual leave is the leave year's own
    EXPECT_EQ(full("E1", "2024", "ECHILD"), money("-1"));

    // Without this the STUDY row of the first run would still be there and the last check could
    // not tell the runs apart.
    Query::run(db(), "DELETE FROM EMPENT WHERE FIN_PERIOD = '2025'");
    setting("LVMTATRX", "YES");
    eng = engine("202412");
    eng->CarryForwardToNextYear();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    // The matrix days go into the closing year 2024, not into 2025.
    EXPECT_EQ(full("E1", "2024", "ECHILD"), money("2"));
    EXPECT_FALSE(row("E1", "2025", "STUDY"));
}

// Under the family-care scheme the code "FCL" takes the scheme's value of
// the employee's company and section in the recomputation, the
// recalculation and the year end; other codes and installations keep their
// days.
TEST_P(EntitlementMatrixRuns, FamilyCareSchemeSetsTheFclCode)
{
    // The 5 days of FCL apply where the family-care scheme is not in use.
    Query::run(db(), "INSERT INTO CODE (CODE, CATEGORY, [DESC], [DAY], LEAVE_IND) VALUES "
                     "('FCL', 'LEA', 'Family care', 5, ''), ('STUDY', 'LEA', 'Study', 3, '')");
    Query::run(db(), "INSERT INTO FCL_SCHEME (COMPANY_CODE, SECTION_CODE, ELIGIBILTY, [VALUE]) VALUES "
                     "('CO1', 'S1', :T, 3.5), ('CO1', 'S2', :F, 9)",
               {{"T", true}, {"F", false}});
    leaveYear("2024", QDate(2024, 1, 1), QDate(2024, 12, 31), "F", "A");
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    employee("E1", QDate(2015, 1, 1));
    employee("E2", QDate(2015, 1, 1));
    // This sets E1 and E2 alike, and the next statement moves E2. The section 'S1' has nothing to
    // do with the leave scheme of the same name.
    Query::run(db(), "UPDATE EMPLOYEE SET COMPANY_CODE = 'CO1', SECTION_CODE = 'S1'");
    Query::run(db(), "UPDATE EMPLOYEE SET SECTION_CODE = 'S2' WHERE EMP_NO = 'E2'");

    engine("202406")->recalculateEmployee("202406", "E1", "LEAVE_SCHEME", false);
    EXPECT_EQ(full("E1", "2024", "FCL"), money("5"));   // not an FCL installation

    // Stays set for the rest of the test, so the recalculation and the year end below run under
    // the scheme as well.
    ctx.customer = common::CustomerProfile({.customId6 = "FCL"});
    for (const char* emp : {"E1", "E2"})
        engine("202406")->recalculateEmployee("202406", emp, "LEAVE_SCHEME", false);
    EXPECT_EQ(full("E1", "2024", "FCL"), money("3.5"));
    EXPECT_EQ(month12("E1", "2024", "FCL", "TXTOTAL"), money("3.5"));
    // A section that is not eligible gives a row with 0 days, neither the scheme's 9 nor the
    // code's 5. A missing row would read -1.
    EXPECT_EQ(full("E2", "2024", "FCL"), money("0"));   // section not eligible
    EXPECT_EQ(full("E1", "2024", "STUDY"), money("3"));

    // The recalculation of the leave utilities over other codes.
    createTables({"PGRP_HDR"});
    // Puts back a value that differs from both expected ones, so that 3.5 and 0 must come from
    // this run.
    Query::run(db(), "UPDATE EMPENT SET [FULL] = 5 WHERE LEAVE_CODE = 'FCL'");
    auto eng = engine("202406");
    eng->options.firstCode = "FCL";
    eng->options.lastCode = "FCL";
    // FCL is not a core code and has to be asked for. No employee is named, so E1 and E2 are both
    // recalculated.
    eng->options.processOtherCodes = true;
    eng->RecalculateEntitlements();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    EXPECT_EQ(full("E1", "2024", "FCL"), money("3.5"));
    EXPECT_EQ(full("E2", "2024", "FCL"), money("0"));

    // The year end takes the closing FULL through the scheme.
    Query::run(db(), "UPDATE EMPENT SET [FULL] = 5 WHERE LEAVE_CODE = 'FCL'");
    eng = engine("202412");
    eng->options.initializeEntitlement = true;
    eng->options.newYear = "2025";
    eng->options.carryMethod = 4;
    eng->InitializeLeaveYear();
    EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
    // The closing row holds 5 again; 3.5 shows that the scheme was applied on the way into the new
    // year.
    EXPECT_EQ(full("E1", "2025", "FCL"), money("3.5"));
    EXPECT_EQ(full("E2", "2025", "FCL"), money("0"));
    EXPECT_EQ(full("E1", "2025", "STUDY"), money("3"));
}

// Two band tables: the year-end carry caps annual leave by the band of the
// table with the larger entitlement at the closing year's service.
TEST_P(EntitlementMatrixRuns, YearEndBandOfTheLargerTable)
{
    leaveYear("2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "F", "A");
    // Removes the band with BF 50. The bands of this test state their BF in days, 5 in ALLOCATE
    // and 8 in ALLOCATE_OLD.
    Query::run(db(), "DELETE FROM ALLOCATE");
    Query::run(db(), "INSERT INTO ALLOCATE (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) "
                     "VALUES ('S1', 0, 20, 14, 5, '')");
    // The balance is 14 - 4 = 10. With a limit of 8, 2 days are forfeited, with a limit of 5, 5
    // days. The old table wins only if its entitlement is larger than 14; on a tie ALLOCATE
    // decides.
    const struct {
        bool twoTables;
        const char* oldEntitlement;
        const char* carry;
        const char* forfeit;
    } cases[] = {
        {true, "16", "8", "2"},    // ALLOCATE_OLD is larger: its BF 8
        {true, "14", "5", "5"},    // equal: ALLOCATE
        {false, "16", "5", "5"},   // one table
    };
    for (const auto& c : cases) {
        // CUSTOM is emptied as well, otherwise the setting of the first two cases would still hold
        // in the third. ALLOCATE is the same for the three cases and stays.
        for (const char* t : {"EMPLOYEE", "EMPSERV", "EMPENT", "EMP_LVTX", "P_HIST1", "ALLOCATE_OLD", "CUSTOM"})
            Query::run(db(), QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        if (c.twoTables)
            setting("LVALLOCATION", "BRAXOLT");
        // Filled for the one-table case too, which shows that the larger 16 is ignored without the
        // setting.
        Query::run(db(), "INSERT INTO ALLOCATE_OLD (CODE, [FROM], [TO], ENTILEMENT, BF, LEAVE_CODE) "
                         "VALUES ('S1', 0, 20, :N, 8, '')",
                   {{"N", money(c.oldEntitlement).toDouble()}});
        // Seven years of service at the close of 2024, within the range 0 to 20 of both bands.
        employee("E1", QDate(2018, 1, 1));
        entitlement("E1", "2024", "ANNU", "14", "0");
        ledgerMonth("E1", "2024", "ANNU", "12", "14", "4", "14", "10");
        auto eng = engine("202412");
        eng->options.initializeEntitlement = true;
        eng->options.newYear = "2025";
        eng->options.carryMethod = 3;   // "Maximum Day C/F (Allocation)"
        eng->options.roundCarry = false;
        eng->InitializeLeaveYear();
        EXPECT_TRUE(eng->runLog.isEmpty()) << eng->runLog.entries().value(0).message.toStdString();
        EXPECT_EQ(row("E1", "2025", "ANNU")->bf, money(c.carry)) << c.twoTables << c.oldEntitlement;
        EXPECT_EQ(Query::scalar(db(), "SELECT MAR FROM P_HIST1 WHERE USERID = '_2024' AND EMPCODE = 'E1'").asMoney(),
                  money(c.forfeit))
            << c.twoTables << c.oldEntitlement;
    }
}

} // namespace

// TEST_P bodies run only for a suite that is instantiated, so each fixture class needs a line of
// its own. The derived fixture does not repeat the tests of its base.
VELTO_DB_TEST_SUITE(EntitlementBatchRuns);
VELTO_DB_TEST_SUITE(EntitlementMatrixRuns);
