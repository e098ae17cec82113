// Changing many employees at once: increments to the cent, the field rules,
// the selection, the run's closing message, and the bulk tools (renames from
// a workbook, the allowance-code move, photos).

#include "employee/global_change.h"
#include "employee/global_change_utilities.h"
#include "employee/forms/employee_session_contexts.h"

#include "common/session/session.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/employee_rules.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"
#include "support/group_rows.h"

#include <QFile>
#include <QTemporaryDir>
#include <tuple>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

// Decodes the literal byte by byte as Latin-1. The exception texts it is compared with are decoded
// as UTF-8, and the two agree because the literals in these tests are plain ASCII.
QString gq(const char* s) { return QString::fromLatin1(s); }

// GoogleTest builds a new fixture object for each test, so the session and the rows below start
// afresh every time. A test that needs another table calls createTables again for it.
class GlobalChangeTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because everything after it works through db(). The tables
        // are then registered by their modules before createTables asks for them by name.
        DbTest::SetUp();
        common::registerTables();
        employee::registerTables();
        setup::registerTables();
        shell::registerTables();
        payengine::registerTables();
        createTables({"EMPLOYEE", "EMPSERV", "EMPLOYMT", "EMPMISC", "EMP_PROS", "EMP_ALW", "EMP_BNK", "EMP_CLD", "GTABLE",
                      "GLOCHG", "GDTL", "CHGALW", "WKEMPL", "CODE", "PAY_BANK", "PAYPARA1", "PGRP_TRX", "PGRP_HDR",
                      "ALLOWNCE", "AUDITDET", "AUDITDTL", "PASSTBL", "CUSTOM", "P_HTRX", "P_DTRXAW", "QUERY", "CQUERY"});
        // The session holds a plain pointer to the fixture's database, so it must let go of its
        // data sets before that database is torn down.
        session.Db = &db();
        session.UserId = gq("ADMIN");
        session.EditCycle = gq("E");
        // March 2026 is the session period, which makes 2026 the year used by the staff selection
        // and the value lookups. Rows dated 2025 or 2027 in the tests are there to fall outside
        // it.
        session.setPeriod(gq("202603"));
        SeedGlobalChangeCatalogue(db());
        // Twelve monthly periods for pay group MTH. The end date is the first of the next month
        // less one day, so February runs from 1 to 28 February. Together they set the bounds of
        // the year, 1 January to 31 December 2026, against which hire and termination dates are
        // tested.
        for (int m = 1; m <= 12; ++m)
            db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('MTH', 2026, :P, :S, :E)",
                           {{"P", QStringLiteral("2026%1").arg(m, 2, 10, QLatin1Char('0'))},
                            {"S", QDate(2026, m, 1)}, {"E", QDate(2026, m, 1).addMonths(1).addDays(-1)}});
        // INC is the progression code the increment definitions use, and FIN below is the
        // department addEmployee gives to everyone.
        db::Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('PRO', 'INC', 'Increment')");
        db::Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'FIN', 'Finance')");
        // The parameter row has to exist from the start: the locked-period test only updates
        // PAYPARA1, and an UPDATE on an empty table would set no lock.
        db::Query::run(db(), "INSERT INTO PAYPARA1 ([YEAR], MVC, NVCROUND) VALUES ('2026', '', '')");
    }
    void TearDown() override
    {
        // Closed before the base class takes the database away, because the session's data sets
        // were opened on it.
        session.closeDataSets();
        DbTest::TearDown();
    }

    // Adds an employee with the rows the run expects around him. A null salary leaves out the
    // career row, which suits tests that count career rows or do not touch pay. The default hire
    // date lies well before 2026, so such an employee is selected for the year.
    void addEmployee(const char* no, const char* salary, QDate hired = QDate(2020, 1, 31), QDate terminated = QDate())
    {
        // The number also serves as the name. An invalid QDate is turned into an empty database
        // value, so an employee without a termination date has NULL there and not some odd date.
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, HIRED_DATE, TERMINATION_DATE, DEPARTMENT_CODE) "
                             "VALUES (:E, :E, 'MTH', :H, :T, 'FIN')",
                       {{"E", gq(no)}, {"H", hired}, {"T", terminated.isValid() ? db::Value(terminated) : db::Value()}});
        // This row ties the employee to user ADMIN. An employee inserted without it is not
        // selected for the run, which the selection test relies on for B1.
        db::Query::run(db(), "INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'ADMIN')", {{"E", gq(no)}});
        db::Query::run(db(), "INSERT INTO EMPLOYMT (EMP_NO) VALUES (:E)", {{"E", gq(no)}});
        // The test is on the pointer, so the text "0" would still add a row. The row is dated
        // before every increment in these tests and carries no DEPARTMENT, so a department found
        // on a later row did not come from here.
        if (salary)
            db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, OLD_SALARY, "
                                 "INCREMENT_AMT, NEW_SALARY, [PERCENT], SALTYPE) VALUES (:E, '2025-01-01', '2025-01-01', 'FJOIN', 0, 0, :S, 100, 'M')",
                           {{"E", gq(no)}, {"S", Money::parseOrThrow(QString::fromLatin1(salary))}});
    }
    // Reads a single value and trims it, so padding in a character column does not upset a
    // comparison. Counts come back as text too. The queries have no ORDER BY, so a query that is
    // not a count should match one row only.
    QString text(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return db::Query::scalar(db(), sql, p).asString().trimmed();
    }
    // Compares amounts as text with two decimals, so a difference of one cent shows and no
    // floating-point value is involved.
    QString money(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> p = {})
    {
        return db::Query::scalar(db(), sql, p).asMoney().toString(2);
    }
    // Leaves the rounding choice at its default, which rounds the increment up to a half or a
    // whole: 10 % of 1234.56 gives 123.50 and not 123.46. Tests that want plain cents must switch
    // roundToHalf off.
    GlobalChangeDefinition incrementPage()
    {
        GlobalChangeDefinition def;
        def.page = GlobalChangePage::GlobalIncrement;
        def.progressionCode = gq("INC");
        def.effectiveDate = QDate(2026, 4, 1);
        def.paidDate = QDate(2026, 4, 1);
        return def;
    }
    // The value is passed as typed text, and the run converts it according to the field. As the
    // tests show, 2 is the last career row, 3 an increment amount, 4 an increment percentage, 13
    // the pay type, 14 the probation months, 15 the retire age, 16 the termination date, 17 the
    // hide-wage flag and 27 the point amount.
    GlobalChangeDefinition fieldChange(int no, const char* value, const char* op = "Change")
    {
        GlobalChangeDefinition def;
        def.page = GlobalChangePage::ChangeField;
        def.fieldNo = no;
        def.value = gq(value);
        def.operation = gq(op);
        return def;
    }
    // Answers the two questions asked before a whole run, each matched by a fragment of its text.
    // Tests that call applyToEmployee directly do not need it, since that path works on one
    // employee without these questions.
    void answerRun(ui::ScriptedPrompt& prompt)
    {
        prompt.answerYes(gq("backup"));
        prompt.answerYes(gq("Confirm"));
    }

    // Whatever a run should see, such as the customer, is set here before GlobalChangeContextOf is
    // called for that run.
    common::Session session;
};

// The increment before the new salary: a percentage of the base rounded once
// to the cent, the quantum, then (by default) to the next half or whole.
TEST(GlobalChangeIncrement, PercentIncrementRoundsToCentsThenHalves)
{
    // The percentage, the rounding choice and the quantum vary together, so that each row shows
    // one step of the calculation.
    struct Case {
        const char* base;
        const char* percent;
        bool toHalf;
        const char* quantum;
        const char* expected;
    } cases[] = {
        {"1234.56", "10", true, "0", "123.50"},    // 123.456 -> 123.46 -> 123.5
        {"1234.56", "10", false, "0", "123.46"},   // "Round up to 2 decimal place"
        {"2490.00", "5", true, "0", "124.50"},     // exactly .50 stays
        {"2490.20", "5", true, "0", "125.00"},     // 124.51: above .5 gives the next whole
        {"1000.00", "3.33", true, "0", "33.50"},   // 33.30: any fraction up to .5 gives .5
        {"3000.00", "5", true, "0", "150.00"},     // no fraction: unchanged
        {"1000.00", "10", true, "0.30", "100.50"}, // the quantum joins before the rounding
        {"1000.00", "-2.55", true, "0", "-25.50"}, // negative: whole part toward zero, sign kept
        {"1000.00", "-2.57", true, "0", "-26.00"},
    };
    for (const Case& c : cases) {
        // No database is needed, so this is a plain TEST. For the last case, 1000.00 at -2.57 % is
        // -25.70. The whole part is 25 and the fraction .70 is above one half, so the amount goes
        // to 26 and takes its sign back: -26.00.
        const Money got = GlobalChangeRun::PercentIncrement(Money::parseOrThrow(gq(c.base)), Money::parseOrThrow(gq(c.percent)), c.toHalf,
                                                            Money::parseOrThrow(gq(c.quantum)));
        EXPECT_EQ(got.toString(2), gq(c.expected)) << c.base << " x " << c.percent << "% half=" << c.toHalf;
    }
}

// Two-digit years on an allowance line are this century; the period option
// gives the end month and the total.
TEST(GlobalChangeAllowanceLine, YearsMonthsAndPaymentsFollowTheLineRules)
{
    // Zero means that no year was entered and must stay zero, not become 2000. A year already
    // written with four digits passes through unchanged.
    for (const auto& [typed, year] : {std::pair{25, 2025}, std::pair{0, 0}, std::pair{99, 2099}, std::pair{2024, 2024}})
        EXPECT_EQ(NormaliseLineYear(typed), year) << typed;

    GlobalAllowanceLine line;
    line.allowCode = gq("trans");
    line.amt = Money::parseOrThrow(gq("120.50"));
    line.startMonth = 11;
    line.startYear = 25;
    line.repaymentTimes = 4;
    // The year is widened before the end month is worked out. Four payments from November 2025
    // fall in November, December, January and February, so the end is month 2 of 2026, and the
    // total is 4 x 120.50 = 482.00.
    line.startYear = NormaliseLineYear(line.startYear);
    ApplyRepaymentTimes(line);
    EXPECT_EQ(line.endMonth, 2);
    EXPECT_EQ(line.endYear, 2026);
    EXPECT_EQ(line.totalAmt.toString(2), gq("482.00"));

    line.endYear = 26;   // typed again as two digits: the same year
    // The check also corrects the line in place: it puts the code in upper case and widens
    // two-digit years. A caller must therefore go on with the checked line, not with a copy taken
    // before it. The number of payments and the total come out as they were.
    CheckLineBeforePost(line);
    EXPECT_EQ(line.allowCode, gq("TRANS"));
    EXPECT_EQ(line.startYear, 2025);
    EXPECT_EQ(line.repaymentTimes, 4);
    EXPECT_EQ(line.totalAmt.toString(2), gq("482.00"));

    struct Bad {
        GlobalAllowanceLine line;
        const char* message;
    };
    // Each refused line is made from one that has just passed the check, with a single thing
    // spoilt, so the message shows which rule refused it.
    GlobalAllowanceLine month13 = line;
    month13.endMonth = 13;
    GlobalAllowanceLine dates = line;
    // The period fields are cleared because a line may use either dates or a period. Left in
    // place, they would bring in the rule about both options and hide the date rule meant here.
    dates.startMonth = dates.startYear = dates.endMonth = dates.endYear = 0;
    dates.startDate = QDate(2026, 5, 1);
    dates.effDate = QDate(2026, 4, 1);
    GlobalAllowanceLine endDate = dates;
    // The start date is removed so that the line gets past the first date rule, and the end date
    // of 1 March is then compared with the effective date of 1 April.
    endDate.startDate = QDate();
    endDate.endDate = QDate(2026, 3, 1);
    // Keeps the period fields of the good line and adds an effective date, which is enough to
    // count as using both options.
    GlobalAllowanceLine both = line;
    both.effDate = QDate(2026, 4, 1);
    GlobalAllowanceLine blank = dates;
    blank.startDate = QDate();
    blank.allowCode.clear();
    const Bad bad[] = {
        {month13, "13 is not valid Month "},
        {dates, "Start Date must be smaller than or equal to effective date!"},
        {endDate, "End Date must be greater than or equal to effective date!"},
        {both, "System does not support both options,select either Date Option or Period option"},
        {blank, "Invalid Blank Allowance Code!"},
    };
    // Taken by value on purpose: CheckLineBeforePost changes the line it is given, and the
    // elements of the array are const.
    for (Bad b : bad) {
        try {
            CheckLineBeforePost(b.line);
            // Records a failure without leaving the test, so the remaining lines are still checked
            // when one is wrongly accepted.
            ADD_FAILURE() << "accepted: " << b.message;
        } catch (const EmployeeError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), gq(b.message));
        }
    }
    // A negative number of payments is refused when it is applied, before any end month could be
    // worked out backwards from it.
    GlobalAllowanceLine negative = line;
    negative.repaymentTimes = -1;
    EXPECT_THROW(ApplyRepaymentTimes(negative), EmployeeError);
}

} // namespace

// The work list: 10 % of 1234.56 gives 123.5, a line of zeros writes nothing,
// an amount line adds its amount and quantum; each new career row carries the
// salaries, the percentage and the quantum remark.
TEST_P(GlobalChangeTest, WorkListIncrementWritesCareerRowsToTheCent)
{
    addEmployee("E1", "1234.56");
    addEmployee("E2", "2000.00");
    addEmployee("E3", "3000.00");
    GlobalChangeRun run(GlobalChangeContextOf(session));
    // The middle figure of the three is the percentage. The return value counts the lines added,
    // so the second call gives 0 because all three employees already have theirs.
    EXPECT_EQ(run.createWorkList({Money(), Money::fromUnits(10), Money()}, false), 3);
    EXPECT_EQ(run.createWorkList({Money(), Money::fromUnits(10), Money()}, false), 0);   // lines kept
    // AMT1 holds the percentage, so setting it to zero switches the percentage off. E2 is left
    // with no percentage, amount or quantum at all, while E3 below gets a fixed amount and a
    // quantum.
    db::Query::run(db(), "UPDATE WKEMPL SET AMT1 = 0, INCREMENT_AMT = 0, QUANTUM = 0 WHERE EMP_NO = 'E2'");
    db::Query::run(db(), "UPDATE WKEMPL SET AMT1 = 0, INCREMENT_AMT = 150, QUANTUM = 20.25 WHERE EMP_NO = 'E3'");

    ui::ScriptedPrompt prompt;
    answerRun(prompt);
    ui::CountingProgress progress;
    GlobalChangeDefinition def = incrementPage();
    // Expected again in NVCPERCENT of each new row, as 1.50.
    def.mvcPercentage = Money::parseOrThrow(gq("1.5"));
    const GlobalChangeResult r = run.process(def, prompt, progress);
    // The count is of employees gone through, not of rows written. E2 is included although his
    // line of zeros adds no career row.
    EXPECT_EQ(r.processed, 3);
    EXPECT_EQ(prompt.last(), gq("Global Change Completed !"));

    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'E2'"), gq("1"));
    struct Row {
        const char* emp;
        const char* oldSalary;
        const char* increment;
        const char* newSalary;
        const char* aiPercent;
        const char* remarks;
        qint64 id;   // numbered after the three employees' first rows, in run order
    } rows[] = {
        {"E1", "1234.56", "123.50", "1358.06", "10.00", "", 4},
        {"E3", "3000.00", "170.25", "3170.25", "5.68", "Increment Quantum : 20.25", 5},
    };
    // E2 uses up no row number, which is why E3 follows E1 directly with 5.
    for (const Row& w : rows) {
        db::Query q(db(), "SELECT * FROM EMP_PROS WHERE EMP_CODE = :E AND PAY_EFFECTIVE_DATE = '2026-04-01'");
        q.bind("E", gq(w.emp));
        q.open();
        // Stops the test when the row is missing, because the reads below need a current row.
        ASSERT_FALSE(q.eof()) << w.emp;
        EXPECT_EQ(q.money("OLD_SALARY").toString(2), gq(w.oldSalary)) << w.emp;
        EXPECT_EQ(q.money("INCREMENT_AMT").toString(2), gq(w.increment)) << w.emp;
        EXPECT_EQ(q.money("NEW_SALARY").toString(2), gq(w.newSalary)) << w.emp;
        // The yearly increment includes the quantum, so for E3 it is 170.25 and not 150.00.
        EXPECT_EQ(q.money("ANNUALINC").toString(2), gq(w.increment)) << w.emp;
        EXPECT_EQ(q.money("AIPERCENT").toString(2), gq(w.aiPercent)) << w.emp;
        EXPECT_EQ(q.money("NVCPERCENT").toString(2), gq("1.50")) << w.emp;
        EXPECT_EQ(q.text("CODE").trimmed(), gq("INC")) << w.emp;
        EXPECT_EQ(q.text("REMARKS").trimmed(), gq(w.remarks)) << w.emp;
        // The first career row has no department, so FIN must have been taken from the employee
        // row.
        EXPECT_EQ(q.text("DEPARTMENT").trimmed(), gq("FIN")) << w.emp;
        EXPECT_EQ(q.date("PROGRESSION_DATE"), QDate(2026, 4, 1)) << w.emp;
        EXPECT_EQ(q.integer("ID"), w.id) << w.emp;
    }
    run.clearWorkList();
    EXPECT_EQ(text("SELECT COUNT(*) FROM WKEMPL"), gq("0"));
}

// The field variants: an increment amount of 0 still adds a row with equal
// salaries; a percentage goes through the chosen rounding.
TEST_P(GlobalChangeTest, FieldIncrementVariants)
{
    addEmployee("E1", "1234.56");
    GlobalChangeRun run(GlobalChangeContextOf(session));
    ui::ScriptedPrompt prompt;
    GlobalChangeDefinition pct = fieldChange(4, "10", "Insert");
    pct.progressionCode = gq("INC");
    pct.effectiveDate = pct.paidDate = QDate(2026, 4, 1);
    // Without the step to a half, 123.456 becomes 123.46, and the new salary is 1234.56 + 123.46 =
    // 1358.02. With it, the salary would be 1358.06, as in the work list test.
    pct.roundToHalf = false;
    run.applyToEmployee(pct, gq("E1"), prompt);
    EXPECT_EQ(money("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E1' AND PAY_EFFECTIVE_DATE = '2026-04-01'"), gq("1358.02"));

    GlobalChangeDefinition zero = fieldChange(3, "0", "Insert");
    zero.progressionCode = gq("INC");
    // Dated a month after the percentage row, so the old salary has to come from that row,
    // 1358.02, and not from the first one.
    zero.effectiveDate = zero.paidDate = QDate(2026, 5, 1);
    run.applyToEmployee(zero, gq("E1"), prompt);
    EXPECT_EQ(money("SELECT OLD_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E1' AND PAY_EFFECTIVE_DATE = '2026-05-01'"), gq("1358.02"));
    EXPECT_EQ(money("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E1' AND PAY_EFFECTIVE_DATE = '2026-05-01'"), gq("1358.02"));

    // Deleting the last career row twice leaves the first; the delete
    // operation brings the employee's codes back to the row now last.
    db::Query::run(db(), "UPDATE EMP_PROS SET DEPARTMENT = 'OPS' WHERE EMP_CODE = 'E1' AND PAY_EFFECTIVE_DATE = '2025-01-01'");
    // The employee now has rows for January 2025, April 2026 and May 2026. The first call removes
    // May and the second April. Only the January row says OPS, so finding OPS on the employee
    // afterwards shows that the code was read back from the row that was left.
    run.applyToEmployee(fieldChange(2, "", "Delete"), gq("E1"), prompt);
    run.applyToEmployee(fieldChange(2, "", "Delete"), gq("E1"), prompt);
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'E1'"), gq("1"));
    EXPECT_EQ(text("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E1'"), gq("OPS"));
    // The first of these calls removes the only row left, and the second finds none and must do
    // nothing. With no career row to read from, the employee keeps the department he had.
    run.applyToEmployee(fieldChange(2, "", "Delete"), gq("E1"), prompt);
    run.applyToEmployee(fieldChange(2, "", "Delete"), gq("E1"), prompt);
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'E1'"), gq("0"));
    EXPECT_EQ(text("SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E1'"), gq("OPS"));
}

// Employee fields with their own rules, and the audit of a plain change.
TEST_P(GlobalChangeTest, EmployeeFieldRules)
{
    // Hired on the last day of a long month, so that adding months has to land in a shorter one.
    addEmployee("E1", nullptr, QDate(2026, 1, 31));
    db::Query::run(db(), "UPDATE EMPLOYEE SET TERMINATION_DATE = '2026-06-30', LAST_PAYMENT_DATE = '2026-06-30', "
                         "TERMINATION_STATUS = 'T', DOB = '1966-02-28' WHERE EMP_NO = 'E1'");
    GlobalChangeRun run(GlobalChangeContextOf(session));
    ui::ScriptedPrompt prompt;

    run.applyToEmployee(fieldChange(14, "3"), gq("E1"), prompt);   // probation 3 months from 31 January
    // 31 January plus three months has no 31 April and becomes 30 April. The due date checked
    // below is the day before it, 29 April.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT CONFIRM_ON_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").asDate(), QDate(2026, 4, 30));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT CONFIRM_DUE_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").asDate(), QDate(2026, 4, 29));

    run.applyToEmployee(fieldChange(16, ""), gq("E1"), prompt);    // termination date emptied
    // An empty value is a valid entry for this field. It clears the date, and the last payment
    // date and the status have to follow, or the employee would still look like a leaver.
    EXPECT_TRUE(db::Query::scalar(db(), "SELECT TERMINATION_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").isNull());
    EXPECT_TRUE(db::Query::scalar(db(), "SELECT LAST_PAYMENT_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").isNull());
    EXPECT_EQ(text("SELECT TERMINATION_STATUS FROM EMPLOYEE WHERE EMP_NO = 'E1'"), gq("F"));
    // The audit keeps the old value as day/month/year text, not in the database's date form.
    EXPECT_EQ(text("SELECT OLD_VALUE FROM AUDITDTL WHERE FIELD = 'TERMINATION_DATE'"), gq("30/06/2026"));

    run.applyToEmployee(fieldChange(15, "62"), gq("E1"), prompt);  // retire age: the day before the 62nd birthday
    // Born on 28 February 1966, he turns 62 on 28 February 2028, and the stored date is one day
    // earlier.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT RETIRE_AGE_DATE FROM EMPLOYEE WHERE EMP_NO = 'E1'").asDate(), QDate(2028, 2, 27));

    // Applied to one employee, a wrong flag is passed over without an exception. A whole run
    // refuses it earlier, with its own message, as the next test shows for "Y".
    run.applyToEmployee(fieldChange(17, "X"), gq("E1"), prompt);   // a flag other than T/F leaves it
    run.applyToEmployee(fieldChange(17, "T"), gq("E1"), prompt);
    EXPECT_EQ(text("SELECT HIDE_WAGE FROM EMPLOYEE WHERE EMP_NO = 'E1'"), gq("T"));

    // The changes above have already left audit rows, so the test compares with a starting count
    // and not with a fixed number.
    const QString before = text("SELECT COUNT(*) FROM AUDITDET");
    run.applyToEmployee(fieldChange(13, "MONTHLY"), gq("E1"), prompt);
    run.applyToEmployee(fieldChange(13, "MONTHLY"), gq("E1"), prompt);   // unchanged: no second audit
    EXPECT_EQ(text("SELECT COUNT(*) FROM AUDITDET") .toInt(), before.toInt() + 1);
    EXPECT_EQ(text("SELECT NEW_VALUE FROM AUDITDTL WHERE FIELD = 'PAY_TYPE'"), gq("MONTHLY"));

    // A value the column cannot take is refused.
    EXPECT_THROW(run.applyToEmployee(fieldChange(16, "31/02/2026"), gq("E1"), prompt), EmployeeError);
}

// The checks before a run, each with the user's message.
TEST_P(GlobalChangeTest, ChecksRefuseABadDefinitionBeforeWriting)
{
    // The salary gives E1 exactly one career row, which the count at the end of the test expects
    // to find alone.
    addEmployee("E1", "1000");
    GlobalChangeRun run(GlobalChangeContextOf(session));
    struct Case {
        GlobalChangeDefinition def;
        const char* message;
    };
    GlobalChangeDefinition noDate = fieldChange(4, "10", "Insert");
    // With the progression code filled in, the missing effective date is what remains to be
    // refused.
    noDate.progressionCode = gq("INC");
    GlobalChangeDefinition increment = incrementPage();
    increment.paidDate = QDate();
    // This test adds no row to PAY_BANK, so bank 7171 with branch 001 is unknown here. The same
    // pair is accepted in the allowance and bank test, which inserts it first.
    GlobalChangeDefinition bank;
    bank.page = GlobalChangePage::Bank;
    bank.bankId = gq("7171");
    bank.bankBranch = gq("001");
    // The operation is checked against the field: 13 refuses Insert, 2 refuses Change and 4
    // refuses Change. The messages are compared whole, trailing spaces included.
    const Case cases[] = {
        {fieldChange(999, "X"), "Invalid Selection No# !"},
        {fieldChange(13, "X", "Insert"), "Insert function not allowed on this field !"},
        {fieldChange(2, "", "Change"), "Invalid function Selection !"},
        {fieldChange(17, "Y"), "Press Key \"T\" or \"F\" "},
        {fieldChange(38, "Z"), "invalid working code "},
        {fieldChange(34, "XYZ"), "Invalid Fund Code !"},
        {fieldChange(4, "10", "Change"), "Change function not allowed on increment field !"},
        {noDate, "Invalid Increment Effective Date !"},
        {increment, "Invalid Increment Paid Date !"},
        {fieldChange(1, "NOGROUP"), "Invalid Pay Group !"},
        {bank, "Invalid Bank code !"},
    };
    for (const Case& c : cases) {
        ui::ScriptedPrompt prompt;
        try {
            // The checks belong to process, so the cases go through it and not through
            // applyToEmployee. The progress object is a temporary that lives until the end of this
            // statement, which covers the whole call.
            run.process(c.def, prompt, *std::make_unique<ui::CountingProgress>());
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const velto::Error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), gq(c.message));
        }
    }
    // Neither an audit row nor a career row may appear, so the refusals must come before the first
    // write.
    EXPECT_EQ(text("SELECT COUNT(*) FROM AUDITDET"), gq("0"));
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS"), gq("1"));
}

// Who is selected: the user's employees, not gone before the year's first
// period nor hired after its last.
TEST_P(GlobalChangeTest, SelectionKeepsTheYearsStaff)
{
    addEmployee("A1", nullptr);
    addEmployee("A2", nullptr, QDate(2020, 1, 1), QDate(2025, 12, 31));   // left before the year
    addEmployee("A3", nullptr, QDate(2020, 1, 1), QDate(2026, 1, 1));     // left in it
    addEmployee("A4", nullptr, QDate(2027, 1, 1));                         // joins next year
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, PAY_GROUP) VALUES ('B1', 'MTH')");   // not the user's
    GlobalChangeRun run(GlobalChangeContextOf(session));
    GlobalChangeDefinition def;
    // The limits are exact to the day. A2 left on 31 December 2025, the day before the first
    // period, and is out. A3 left on 1 January 2026, its first day, and is in. A4 joins the day
    // after the last period ends and is out.
    EXPECT_EQ(run.selectEmployees(def), (QStringList{gq("A1"), gq("A3")}));
}

// A cancelled run and a run with a failing employee never report completion;
// the failing employee keeps nothing of the change, the others keep theirs.
TEST_P(GlobalChangeTest, RunEndsWithTheTruth)
{
    for (const char* e : {"C1", "C2", "C3"})
        addEmployee(e, nullptr);
    GlobalChangeRun run(GlobalChangeContextOf(session));
    {
        ui::ScriptedPrompt prompt;
        answerRun(prompt);
        // This progress object asks for a stop once one employee is done, so the run ends with two
        // of the three untouched.
        ui::CountingProgress stopsAfterOne(1);
        const GlobalChangeResult r = run.process(fieldChange(13, "HOURLY"), prompt, stopsAfterOne);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.processed, 1);
        EXPECT_FALSE(prompt.anyContains(gq("Completed")));
        EXPECT_EQ(prompt.last(), gq("Global Change Cancelled ! 1 of 3 employees changed."));
        // Cancelling does not take back what is finished: the one employee already changed keeps
        // the new pay type.
        EXPECT_EQ(text("SELECT COUNT(*) FROM EMPLOYEE WHERE PAY_TYPE = 'HOURLY'"), gq("1"));
    }
    {
        // C2's service total overflows: his change, audit row included, is
        // rolled back; C1 and C3 are changed and the message says C2 failed.
        db::Query::run(db(), "UPDATE EMPLOYEE SET SERVICE_POINT = 2 WHERE EMP_NO <> 'C2'");
        // The total is the points times the amount. For C1 and C3 it is 2 x 99,999,999.99 =
        // 199,999,999.98, which fits. For C2 it would be near 10 to the power of 19.
        db::Query::run(db(), "UPDATE EMPLOYEE SET SERVICE_POINT = 99999999999 WHERE EMP_NO = 'C2'");
        // The cancelled run above has left an audit row of its own, so the later count is taken
        // against this one.
        const QString auditsBefore = text("SELECT COUNT(*) FROM AUDITDET");
        ui::ScriptedPrompt prompt;
        answerRun(prompt);
        ui::CountingProgress progress;
        const GlobalChangeResult r = run.process(fieldChange(27, "99999999.99"), prompt, progress);
        EXPECT_EQ(r.processed, 2);
        // An assertion that ends the test, because the next line reads the first failure and must
        // not do so on an empty list.
        ASSERT_EQ(r.failures.size(), 1);
        EXPECT_TRUE(r.failures.first().startsWith(gq("C2: ")));
        EXPECT_FALSE(prompt.anyContains(gq("Completed")));
        EXPECT_TRUE(prompt.last().startsWith(gq("Global Change not completed for 1 employee(s) :\nC2: ")));
        EXPECT_EQ(money("SELECT TOTAL_SERVAMT FROM EMPLOYEE WHERE EMP_NO = 'C1'"), gq("199999999.98"));
        EXPECT_EQ(money("SELECT POINT_AMT FROM EMPLOYEE WHERE EMP_NO = 'C3'"), gq("99999999.99"));
        // The amount itself would have fitted. It is still zero because the failed total undoes
        // the whole change for C2, not just the field that overflowed.
        EXPECT_EQ(money("SELECT POINT_AMT FROM EMPLOYEE WHERE EMP_NO = 'C2'"), gq("0.00"));
        EXPECT_EQ(text("SELECT COUNT(*) FROM AUDITDET WHERE EMPCODE = 'C2'"), gq("0"));
        EXPECT_EQ(text("SELECT COUNT(*) FROM AUDITDET").toInt(), auditsBefore.toInt() + 2);
    }
    {
        ui::ScriptedPrompt prompt;
        prompt.answerYes(gq("backup"));
        // Saying no to the second question is an ordinary outcome: the result has started set to
        // false, nothing is thrown and no row is changed.
        prompt.answerNo(gq("Confirm"));
        ui::CountingProgress progress;
        EXPECT_FALSE(run.process(fieldChange(13, "DAILY"), prompt, progress).started);
        EXPECT_EQ(text("SELECT COUNT(*) FROM EMPLOYEE WHERE PAY_TYPE = 'DAILY'"), gq("0"));
    }
}

// The allowance, bank and calendar pages.
// The run holds a block of employees in one transaction, each in a
// savepoint of his own: every career and service row it writes is the row
// the same change writes one employee at a time.
TEST_P(GlobalChangeTest, BlocksOfTheRunWriteTheRowsOfOneEmployeeAtATime)
{
    constexpr int kEach = 230;   // past one block
    // Builds a letter and four digits, so group A and number 7 give A0007. The zero padding keeps
    // the numbers in order when they are sorted as text.
    const auto code = [](char group, int i) { return QStringLiteral("%1%2").arg(QLatin1Char(group)).arg(i, 4, 10, QLatin1Char('0')); };
    {
        db::Transaction t(db());
        for (int i = 0; i < kEach; ++i)
            for (char group : {'A', 'B'}) {
                // Employees with the same number in both groups get the same salary, 1000.00 plus
                // 7.13 for each step; number 211 gets 1000.00 + 1504.43 = 2504.43. The byte arrays
                // are named variables because addEmployee takes plain pointers into them.
                const QByteArray no = code(group, i).toLatin1(), salary = Money::fromCents(100000 + i * 713).toString(2).toLatin1();
                addEmployee(no.constData(), salary.constData());
            }
        t.commit();
    }
    GlobalChangeRun run(GlobalChangeContextOf(session));
    ASSERT_EQ(run.createWorkList({Money(), Money::fromUnits(10), Money()}, false), 2 * kEach);
    // The same two numbers get the quantum in both groups, or the groups could not be compared.
    // For number 7 the salary is 1049.91: 104.99 + 12.25 = 117.24, which goes up to 117.50.
    db::Query::run(db(), "UPDATE WKEMPL SET QUANTUM = 12.25 WHERE EMP_NO IN ('A0007', 'B0007', 'A0211', 'B0211')");

    ui::ScriptedPrompt prompt;
    for (int i = 0; i < kEach; ++i) {
        // Group B is the yardstick: one employee, one transaction, with the same definition and
        // the same work list figures that group A gets later.
        db::Transaction t(db());
        run.applyToEmployee(incrementPage(), code('B', i), prompt);
        t.commit();
    }
    // The run takes group A alone.
    GlobalChangeDefinition def = incrementPage();
    def.queryCode = gq("AD-HOC");
    // The work list holds both groups, and B has had its increment. Without this filter the run
    // would take B as well and raise it a second time.
    def.adhocSelection = common::SqlFilter::constant(gq(" AND EMPLOYEE.EMP_NO LIKE 'A%'"));
    answerRun(prompt);
    ui::CountingProgress progress;
    const GlobalChangeResult r = run.process(def, prompt, progress);
    // Half of the 460 work list lines, which shows that the filter held.
    EXPECT_EQ(r.processed, kEach);
    EXPECT_TRUE(r.failures.isEmpty());

    for (const auto& [table, column] : {std::pair{"EMP_PROS", "EMP_CODE"}, std::pair{"EMPSERV", "EMP_NO"}}) {
        const QStringList a = test::GroupRows(db(), gq(table), gq(column), u'A'),
                          b = test::GroupRows(db(), gq(table), gq(column), u'B');
        // Two empty lists would be equal, so the comparison below means something only when rows
        // were found.
        EXPECT_FALSE(a.isEmpty()) << table;
        EXPECT_TRUE(a == b) << table << ": " << a.join(gq("\n")).toStdString() << "\nagainst\n" << b.join(gq("\n")).toStdString();
    }
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE LIKE 'A%' AND PAY_EFFECTIVE_DATE = '2026-04-01'"),
              QString::number(kEach));
    // 2,504.43 with 10 % (250.44) and the quantum 12.25 (262.69), rounded up
    // to the next whole: 263.00.
    EXPECT_EQ(money("SELECT NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'A0211' AND PAY_EFFECTIVE_DATE = '2026-04-01'"),
              gq("2767.43"));
}

// The steps share one run and build on each other: allowance lines are posted, applied, deleted
// and closed, then the bank is set, and the calendar made by the shift pattern is the source for
// the copy. Moving a step changes what the later ones find.
TEST_P(GlobalChangeTest, AllowanceBankAndCalendarPages)
{
    addEmployee("E1", nullptr);
    addEmployee("E2", nullptr);
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2026', 'TRANS', 'Transport')");
    // E1 already has this allowance at 50 and E2 has none, so the same update has to overwrite one
    // row and add the other.
    db::Query::run(db(), "INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT) VALUES ('E1', 'TRANS', 50)");
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS')");
    GlobalChangeRun run(GlobalChangeContextOf(session));
    ui::ScriptedPrompt prompt;

    GlobalAllowanceLine line;
    line.allowCode = gq("trans");
    line.amt = Money::parseOrThrow(gq("80.25"));
    line.startMonth = 4;
    line.startYear = 26;
    line.repaymentTimes = 3;
    // Three payments from April end in June, and the total is 3 x 80.25 = 240.75. The year is
    // still the typed 26 at this point; it is stored as 2026 after the line has been posted.
    ApplyRepaymentTimes(line);
    run.postAllowanceLine(line, true);
    // The code is compared after it has been put in upper case, so posting the same line again is
    // refused as a duplicate.
    EXPECT_THROW(run.postAllowanceLine(line, true), EmployeeError);   // duplicated code
    GlobalAllowanceLine unknown;
    // NOPE has no row in ALLOWNCE for the year, so the line is refused even though nothing else is
    // filled in.
    unknown.allowCode = gq("NOPE");
    EXPECT_THROW(run.postAllowanceLine(unknown, true), EmployeeError);
    GlobalChangeDefinition upd;
    upd.page = GlobalChangePage::UpdateAllowance;
    upd.allowanceOperation = AllowanceOperation::Update;
    for (const char* e : {"E1", "E2"})
        run.applyToEmployee(upd, gq(e), prompt);
    for (const char* e : {"E1", "E2"}) {
        db::Query q(db(), "SELECT * FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = 'TRANS'");
        q.bind("E", gq(e));
        q.open();
        ASSERT_FALSE(q.eof()) << e;
        EXPECT_EQ(q.money("AMT").toString(2), gq("80.25")) << e;
        EXPECT_EQ(q.money("TAMT").toString(2), gq("240.75")) << e;
        EXPECT_EQ(q.integer("START_YEAR"), 2026) << e;
        EXPECT_EQ(q.integer("END_MTH"), 6) << e;
    }
    // Deletes by the codes still posted on the run, so the lines must not be closed before this
    // step. Only E1 is passed, and E2 keeps his allowance.
    upd.allowanceOperation = AllowanceOperation::Delete;
    run.applyToEmployee(upd, gq("E1"), prompt);
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_ALW WHERE EMP_NO = 'E1'"), gq("0"));
    // Closing the definition empties the posted lines, so they cannot carry over into the next
    // change made with the same run.
    run.closeDefinition();
    EXPECT_TRUE(run.allowanceLines().isEmpty());

    GlobalChangeDefinition bank;
    bank.page = GlobalChangePage::Bank;
    bank.bankId = gq("7171");
    bank.bankBranch = gq("001");
    // Two places are written: the bank on the employee row and a row in EMP_BNK. That row takes
    // the employee number as its BANK_CODE and 100 per cent of the pay.
    run.applyToEmployee(bank, gq("E1"), prompt);
    EXPECT_EQ(text("SELECT BANK_ID || '/' || BANK_BRANCH_CODE FROM EMPLOYEE WHERE EMP_NO = 'E1'"), gq("7171/001"));
    EXPECT_EQ(text("SELECT BANK_ID || '/' || BANK_BRANCH || '/' || BANK_CODE FROM EMP_BNK WHERE EMP_CODE = 'E1'"), gq("7171/001/E1"));
    EXPECT_EQ(money("SELECT [PERCENT] FROM EMP_BNK WHERE EMP_CODE = 'E1'"), gq("100.00"));

    // Shift pattern over the rows that exist; the copy never adds days.
    for (int d = 1; d <= 10; ++d)
        if (d != 3)
            db::Query::run(db(), "INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E1', :D, 'F')", {{"D", QDate(2026, 1, d)}});
    // E2 gets two days only, the 2nd and the 9th, both of which E1 has too.
    db::Query::run(db(), "INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E2', :D, 'F')", {{"D", QDate(2026, 1, 2)}});
    db::Query::run(db(), "INSERT INTO EMP_CLD (EMP_NO, [DATE], WORKCODE) VALUES ('E2', :D, 'F')", {{"D", QDate(2026, 1, 9)}});
    GlobalChangeDefinition shift;
    shift.page = GlobalChangePage::ShiftPattern;
    // The pattern moves on by one for each row, not for each date. The 3rd is missing, so the 4th
    // is the third row and gets H. The 9th is the eighth row and gets O, and the 10th starts the
    // pattern again with F.
    shift.shiftPattern = {gq("F"), gq("F"), gq("H"), gq("O"), gq("F"), gq("F"), gq("O"), gq("O")};
    run.applyToEmployee(shift, gq("E1"), prompt);
    QString codes;
    db::Query c(db(), "SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = 'E1' ORDER BY [DATE]");
    for (c.open(); !c.eof(); c.next())
        codes += c.text("WORKCODE");
    EXPECT_EQ(codes, gq("FFHOFFOOF"));   // nine rows, the cycle restarting on the ninth

    GlobalChangeDefinition copy;
    copy.page = GlobalChangePage::GlobalCalendar;
    // Given in lower case to show that the source employee is still found.
    copy.sourceEmployee = gq("e1");
    copy.effectiveDate = QDate(2026, 1, 2);
    run.applyToEmployee(copy, gq("E2"), prompt);
    EXPECT_EQ(text("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = 'E2' AND [DATE] = '2026-01-02'"), gq("F"));
    // This day was F before the copy, so O can only have come from E1's new pattern.
    EXPECT_EQ(text("SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = 'E2' AND [DATE] = '2026-01-09'"), gq("O"));
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E2'"), gq("2"));
}

// Renames from a workbook: each row in one transaction; a new number in use
// or an old number that names nobody is skipped and listed.
TEST_P(GlobalChangeTest, WorkbookRenameRefusesNumbersInUse)
{
    // The rename also needs these two tables, which the common set-up does not create.
    createTables({"EMP_OTH", "EMPMISC3"});
    for (const char* e : {"R1", "R2", "R3"})
        addEmployee(e, "1000");
    QTemporaryDir dir;
    sheet::Workbook wb;
    sheet::Sheet& s = wb.addSheet(gq("Sheet1"));
    // The blank old number in the fifth row ends the reading. R1 is already N1 by then, so the
    // sixth row, if read, would be a third skipped row, and two are expected. The fourth row shows
    // that numbers are trimmed and put in upper case.
    const char* rows[][2] = {{"R1", "N1"}, {"R2", "R3"}, {"XX", "N9"}, {" R3 ", "n3"}, {"", "N5"}, {"R1", "N6"}};
    // The sheet has no heading: row 0 is already a rename.
    for (int i = 0; i < 6; ++i) {
        // For an empty old number the cell is left out altogether, not written as empty text.
        if (*rows[i][0])
            s.set(i, 0, sheet::CellValue::str(gq(rows[i][0])));
        s.set(i, 1, sheet::CellValue::str(gq(rows[i][1])));
    }
    const QString path = dir.filePath(gq("rename.xlsx"));
    sheet::writeXlsx(wb, path);

    EmployeeFormContext ctx;
    ctx.user.userId = gq("ADMIN");
    ctx.period.editPeriod = gq("202603");
    EmployeeSession store;
    store.userId = gq("ADMIN");
    store.loginPeriod = gq("202603");
    QStringList supervisorMoves;
    // Called for each rename that went through, with the old and new numbers as stored, so refused
    // rows must not appear in this list.
    GlobalChangeUtilities tools(db(), ctx, store, nullptr,
                                [&](const QString& o, const QString& n) { supervisorMoves << o + gq(">") + n; });
    ui::ScriptedPrompt prompt;
    answerRun(prompt);
    ui::CountingProgress progress;
    // The path is passed in double quotation marks, which the tool has to remove before it opens
    // the workbook.
    const GlobalRenameResult r = tools.renameFromWorkbook(gq("\"") + path + gq("\""), prompt, progress);
    EXPECT_EQ(r.renamed, 2);
    EXPECT_EQ(r.skipped.size(), 2);
    // The rows are worked in sheet order and judged as things stand at that moment. R2 -> R3 is
    // refused because R3 is still in use, although the fourth row later frees that number.
    EXPECT_EQ(supervisorMoves, (QStringList{gq("R1>N1"), gq("R3>N3")}));
    QStringList emps;
    db::Query q(db(), "SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO");
    for (q.open(); !q.eof(); q.next())
        emps << q.text("EMP_NO").trimmed();
    EXPECT_EQ(emps, (QStringList{gq("N1"), gq("N3"), gq("R2")}));
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'R2'"), gq("1"));   // the refused row kept everything
    EXPECT_EQ(text("SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'N1'"), gq("1"));
    EXPECT_TRUE(prompt.last().startsWith(gq("Global Rename function completed!\nRows not renamed :\nR2 -> R3: ")));
}

// The allowance-code move: refused over a locked period; otherwise lines move
// and header totals are summed again without bonus lines.
TEST_P(GlobalChangeTest, AllowanceCodeRenameRespectsLockedPeriods)
{
    auto line = [&](const char* period, const char* emp, const char* code, const char* amount) {
        db::Query::run(db(), "INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, 'E', :E, :C, :A)",
                       {{"P", gq(period)}, {"E", gq(emp)}, {"C", gq(code)}, {"A", Money::parseOrThrow(gq(amount))}});
    };
    // The totals start at 9, a figure no sum here can give, so a header that was added up again
    // can be told from one left alone.
    for (const char* p : {"202602", "202603", "202604"})
        db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, TOTAL_ALLOWANCE, TOTAL_DEDUCTION) VALUES (:P, 'E', 'E1', 9, 9)",
                       {{"P", gq(p)}});
    line("202603", "E1", "OLDC", "100.10");
    line("202603", "E1", "MEAL", "20.05");
    // The sign decides the total: positive lines go to the allowances, negative ones to the
    // deductions, which keep their minus sign.
    line("202603", "E1", "UNION", "-12.50");
    line("202603", "E1", "BONUS", "500.00");
    line("202604", "E1", "BONU2", "300.00");
    line("202602", "E1", "OLDC", "70.00");

    EmployeeFormContext ctx;
    EmployeeSession store;
    GlobalChangeUtilities tools(db(), ctx, store);
    // The lock reaches 202603, the first period of the range to be changed, and that is enough to
    // refuse the whole move.
    db::Query::run(db(), "UPDATE PAYPARA1 SET [LOCK] = 'T', LOCKPERIOD = '202603'");
    {
        ui::ScriptedPrompt prompt;
        answerRun(prompt);
        bool asked = false;
        EXPECT_THROW(tools.renameAllowanceCode(gq("OLDC"), gq("NEWC"), gq("202603"), gq("202604"), prompt,
                                               [&] { asked = true; return true; }),
                     EmployeeError);
        // The lock is checked before the last confirmation, so the user is not asked about a move
        // that cannot take place.
        EXPECT_FALSE(asked);
        EXPECT_EQ(text("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE = 'NEWC'"), gq("0"));
    }
    // With the lock one period earlier, the range from 202603 to 202604 lies wholly after it.
    db::Query::run(db(), "UPDATE PAYPARA1 SET LOCKPERIOD = '202602'");
    {
        ui::ScriptedPrompt prompt;
        answerRun(prompt);
        // A no from the last confirmation returns false without an exception, and no line has
        // moved by then.
        EXPECT_FALSE(tools.renameAllowanceCode(gq("OLDC"), gq("NEWC"), gq("202603"), gq("202604"), prompt, [] { return false; }));
        EXPECT_EQ(text("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE = 'NEWC'"), gq("0"));
    }
    {
        ui::ScriptedPrompt prompt;
        answerRun(prompt);
        // Codes typed in lower case have to match the stored ones and be written in upper case.
        EXPECT_TRUE(tools.renameAllowanceCode(gq("oldc"), gq("newc"), gq("202603"), gq("202604"), prompt, [] { return true; }));
        EXPECT_EQ(prompt.last(), gq("Update completed-"));
    }
    EXPECT_EQ(text("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE = 'NEWC'"), gq("1"));
    EXPECT_EQ(text("SELECT PERIOD FROM P_DTRXAW WHERE ALLW_DED_CODE = 'OLDC'"), gq("202602"));
    // 100.10 from the moved line plus 20.05 for the meal. The bonus of 500.00 in the same period
    // is left out.
    EXPECT_EQ(money("SELECT TOTAL_ALLOWANCE FROM P_HTRX WHERE PERIOD = '202603'"), gq("120.15"));
    EXPECT_EQ(money("SELECT TOTAL_DEDUCTION FROM P_HTRX WHERE PERIOD = '202603'"), gq("-12.50"));
    // This period has no line with the old code, yet its header is added up again because it lies
    // inside the range: the 9 has become 0.
    EXPECT_EQ(money("SELECT TOTAL_ALLOWANCE FROM P_HTRX WHERE PERIOD = '202604'"), gq("0.00"));   // bonus lines only
    EXPECT_EQ(money("SELECT TOTAL_DEDUCTION FROM P_HTRX WHERE PERIOD = '202604'"), gq("0.00"));
    EXPECT_EQ(money("SELECT TOTAL_ALLOWANCE FROM P_HTRX WHERE PERIOD = '202602'"), gq("9.00"));   // outside the range
}

// Photos: a lower-case file name finds its employee; a file naming nobody
// stops the upload with the photos before it kept.
TEST_P(GlobalChangeTest, PhotoUploadByFileName)
{
    addEmployee("P1", nullptr);
    addEmployee("P2", nullptr);
    QTemporaryDir dir;
    // The file object closes at the end of each call, so the bytes are on disk before the upload
    // reads them. The assertion inside leaves only this helper, not the test.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(gq(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("p1.jpg", QByteArray("\xFF\xD8one", 5));
    write("P2.JPG", QByteArray("\xFF\xD8two", 5));
    // Not a photo, so it must be passed over. Treated as one, it would name no employee and stop
    // the upload.
    write("notes.txt", "x");
    EmployeeFormContext ctx;
    EmployeeSession store;
    GlobalChangeUtilities tools(db(), ctx, store);
    ui::ScriptedPrompt prompt;
    EXPECT_EQ(tools.uploadPhotos(dir.path(), prompt), 2);
    EXPECT_EQ(prompt.last(), gq("-Upload Photo completed. No of photo uploaded :2"));
    // The bytes must come back exactly as they were in the file.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT PHOTO_ID FROM EMPLOYEE WHERE EMP_NO = 'P1'").asBlob(), QByteArray("\xFF\xD8one", 5));
    // The two good photos are still in the folder, so the second upload meets them again along
    // with this one. The message names the file without its extension.
    write("ZZ.JPG", "z");
    try {
        tools.uploadPhotos(dir.path(), prompt);
        ADD_FAILURE() << "ZZ names nobody";
    } catch (const EmployeeError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), gq("System unable to locate record : ZZ"));
    }
}

// The value cell's lookups: lists by field name for the session year, the
// calendar for the date fields, nothing for a typed value; the employee list
// keeps only the year's staff unless resigned staff are included.
TEST_P(GlobalChangeTest, ValueLookupsListTheFieldsChoices)
{
    // Registered here because createTables on the next line needs to know FW_LEVY, and the common
    // set-up does not register its module.
    dbupgrade::registerTables();   // the levy table's owner
    createTables({"FW_LEVY"});
    addEmployee("E1", nullptr);
    addEmployee("E0", nullptr, QDate(2010, 1, 1), QDate(2025, 6, 30));   // last paid before the year
    // The last payment falls before the year as well, so E0 is clearly not one of the year's
    // staff.
    db::Query::run(db(), "UPDATE EMPLOYEE SET LAST_PAYMENT_DATE = '2025-06-30' WHERE EMP_NO = 'E0'");
    db::Query::run(db(), "UPDATE EMPLOYEE SET EMP_NAME = 'ANN' WHERE EMP_NO = 'E1'");
    // MTH has twelve period rows and these two groups one each, yet each group is expected once,
    // in alphabetical order.
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD) VALUES ('WKLY', 2026, '202601')");
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD) VALUES ('ADM', 2026, '202601')");
    // Inserted out of order on purpose. The list is expected by class and then by category, so SP1
    // with category A comes before SP1 with B, and the 2025 row is left out.
    for (const auto& [year, cls, cat, desc] :
         {std::tuple{"2026", "WP2", "S", "Work permit tier 2"}, std::tuple{"2026", "SP1", "B", "S Pass"},
          std::tuple{"2026", "SP1", "A", "S Pass basic"}, std::tuple{"2025", "OLD", "A", "Last year"}})
        db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, [DESC]) VALUES (:Y, :C, :K, :D)",
                       {{"Y", gq(year)}, {"C", gq(cls)}, {"K", gq(cat)}, {"D", gq(desc)}});
    db::Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'ADM', 'Admin')");
    db::Query::run(db(), "INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('JOB', 'J1', 'Grade one')");
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2026', 'SVC', 'Service charge')");
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2025', 'OLD', 'Last year')");
    GlobalChangeRun run(GlobalChangeContextOf(session));

    using Kind = GlobalValueLookup::Kind;
    struct Case {
        const char* field;
        Kind kind;
        // Tells which column of a chosen row goes into the value cell. It is set even when the
        // list is empty, as PAY_TYPE shows with column 1.
        int valueColumn;
        QStringList rows;   // "a|b" per row
    } cases[] = {
        {"PAY_GROUP", Kind::List, 0, {gq("ADM"), gq("MTH"), gq("WKLY")}},
        {"FUND_LEVY", Kind::List, 0, {gq("SP1|S Pass basic"), gq("SP1|S Pass"), gq("WP2|Work permit tier 2")}},
        {"DEPARTMENT", Kind::List, 0, {gq("ADM|Admin"), gq("FIN|Finance")}},
        {"JOBGRADE", Kind::List, 0, {gq("J1|Grade one")}},
        {"JOB_GRADE_CODE", Kind::List, 0, {gq("J1|Grade one")}},
        {"SERVICE_CODE", Kind::List, 0, {gq("SVC|Service charge")}},
        {"SUPERVISOR_CODE", Kind::List, 0, {gq("E1|ANN")}},
        {"PAY_TYPE", Kind::List, 1, {}},            // the fixed-value list this database lacks
        {"TERMINATION_DATE", Kind::Calendar, 0, {}},
        {"NEXT_APPR_DATE", Kind::Calendar, 0, {}},
        {"HRS_WORK_PERYEAR", Kind::Typed, 0, {}},
    };
    for (const Case& c : cases) {
        const GlobalValueLookup l = run.valueLookup(gq(c.field), false);
        // Compared as numbers so that a failure prints readable values for the enum.
        EXPECT_EQ(int(l.kind), int(c.kind)) << c.field;
        EXPECT_EQ(l.valueColumn, c.valueColumn) << c.field;
        QStringList rows;
        for (const QStringList& r : l.rows)
            rows << r.join(QLatin1Char('|'));
        EXPECT_EQ(rows, c.rows) << c.field;
    }
    QStringList everyone;
    // With resigned staff included, E0 comes back although he left before the year.
    for (const QStringList& r : run.valueLookup(gq("SUPERVISOR_CODE"), true).rows)
        everyone << r.value(0);
    EXPECT_EQ(everyone, (QStringList{gq("E0"), gq("E1")}));
}

// For the customer that keeps last-update records, the run leaves one for
// each changed field of the employee, career and allowance rows it writes;
// for any other customer none.
TEST_P(GlobalChangeTest, RunLeavesLastUpdateRecordsForTheCustomerThatKeepsThem)
{
    createTables({"LASTUPDREC"});
    addEmployee("E1", "1000.00");
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2026', 'TRANS', 'Transport')");
    ui::ScriptedPrompt prompt;
    // Looks at four fields only, since a new row leaves records for its other fields too. A record
    // without an effective date gives an empty text after the last bar.
    const auto records = [&] {
        QStringList out;
        db::Query q(db(), "SELECT TABLE_NAME, FIELD_NAME, LASTVALUE, FGACT, EFF_DATE FROM LASTUPDREC WHERE EMP_NO = 'E1' "
                          "AND FIELD_NAME IN ('PAY_TYPE', 'NEW_SALARY', 'AMT', 'ALLOW_CODE') ORDER BY TABLE_NAME, FIELD_NAME");
        for (q.open(); !q.eof(); q.next())
            out << q.text("TABLE_NAME") + "." + q.text("FIELD_NAME") + "=" + q.text("LASTVALUE") + "|" + q.text("FGACT") + "|"
                       + q.date("EFF_DATE").toString(Qt::ISODate);
        return out;
    };
    {
        // The first run uses the default customer and has to leave no record. It also sets DAILY,
        // so the later change to MONTHLY is a real one.
        GlobalChangeRun plain(GlobalChangeContextOf(session));
        plain.applyToEmployee(fieldChange(13, "DAILY"), gq("E1"), prompt);
    }
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM LASTUPDREC").asInt(), 0);

    session.customer = common::CustomerProfile({.customId1 = gq("ZUNWELOR")});
    // A second run is created after the customer has been set, with a context taken from the
    // changed session.
    GlobalChangeRun run(GlobalChangeContextOf(session));
    run.applyToEmployee(fieldChange(13, "MONTHLY"), gq("E1"), prompt);
    run.applyToEmployee(fieldChange(13, "MONTHLY"), gq("E1"), prompt);   // unchanged: nothing more
    // An amount is added as typed, with no step to a half: 1000.00 + 100.55 = 1100.55.
    GlobalChangeDefinition inc = fieldChange(3, "100.55", "Insert");
    inc.effectiveDate = QDate(2026, 4, 1);
    inc.paidDate = QDate(2026, 4, 1);
    run.applyToEmployee(inc, gq("E1"), prompt);
    GlobalAllowanceLine line;
    line.allowCode = gq("TRANS");
    line.amt = Money::parseOrThrow(gq("80.25"));
    run.postAllowanceLine(line, true);
    GlobalChangeDefinition upd;
    upd.page = GlobalChangePage::UpdateAllowance;
    upd.allowanceOperation = AllowanceOperation::Update;
    run.applyToEmployee(upd, gq("E1"), prompt);
    // The change to an existing employee row is marked EDIT, while the new allowance and career
    // rows have no mark. Only the career record carries an effective date, that of the increment.
    EXPECT_EQ(records(), (QStringList{gq("EMPLOYEE.PAY_TYPE=MONTHLY|EDIT|"), gq("EMP_ALW.ALLOW_CODE=TRANS||"),
                                      gq("EMP_ALW.AMT=80.25||"), gq("EMP_PROS.NEW_SALARY=1100.55||2026-04-01")}));
    // The allowance row's record names the row's number.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT IDALW FROM LASTUPDREC WHERE TABLE_NAME = 'EMP_ALW' AND FIELD_NAME = 'AMT'").asInt(),
              db::Query::scalar(db(), "SELECT ID FROM EMP_ALW WHERE EMP_NO = 'E1'").asInt());
}

// The TEST_P cases above need their suite set up with parameters before they can run. This has to
// stay in the same source file, because the fixture is in an unnamed namespace.
VELTO_DB_TEST_SUITE(GlobalChangeTest);
