// Bonus, trial, advance and service-award runs of a small company of 2024
// through the engine's pass table, on both engines.

#include "pay_company.h"
#include "support/db_fixture.h"

#include "dbupgrade/tables.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payrun/tables.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "statutory/tables.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

// SQL texts, codes and literals go through this. fromLatin1 turns each byte into one character, so
// a literal outside Latin-1 would not arrive as it was typed.
QString pq(const char* text) { return QString::fromLatin1(text); }

// GoogleTest builds a fresh fixture object for each test and parameter, so customer_, prompt_ and
// company_ never carry over from one test to the next. The usual order in a test is addEmployee(),
// extra rows by SQL, customer_ if the case needs one, run(), then item(), workRows() or count() to
// read back what the run left in the tables.
class BonusRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        payrun::registerTables();
        statutory::registerTables();
        dbupgrade::registerTables();
        // Follows the four registrations, because the call names no tables itself, and comes
        // before PayCompany and the first INSERT, which need the tables to be there.
        db::createMissingTables(db());
        company_ = std::make_unique<PayCompany>(db(), 2024);
        // BONUS and SVS get IS_FUND 'A', the advance and its repayment code 'N'. Items that only
        // one test needs, such as SPEC or MEDBEN, are inserted by that test. :C stands twice in
        // the statement but is bound once, so the description simply repeats the code.
        for (const auto& [code, fund] : {std::pair{"BONUS", "A"}, std::pair{"ADV", "N"}, std::pair{"ADVREP", "N"},
                                         std::pair{"SVS", "A"}})
            db::Query::run(db(), pq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_RECURRING) "
                                    "VALUES ('2024', :C, :C, :F, 'F')"),
                           {{pq("C"), pq(code)}, {pq("F"), pq(fund)}});
    }

    // Most expected amounts rest on the default salary of 3000. A test that passes another salary
    // has its own sum in mind, such as 1200 x 10 / 12 = 1000.00.
    void addEmployee(const char* code, QDate hired, const char* salary = "3000")
    {
        FixtureEmployee e;
        e.code = pq(code);
        e.salary = m(salary);
        e.hired = hired;
        // The employee must be stored before the date of birth is set: the UPDATE finds the row by
        // EMP_NO and would otherwise change nothing.
        company_->addEmployee(e);
        // Aged 40 in 2024: the employer's CPF rate of a citizen up to 55.
        db::Query::run(db(), pq("UPDATE EMPLOYEE SET DOB=:D WHERE EMP_NO=:E"), {{pq("D"), QDate(1984, 6, 1)}, {pq("E"), pq(code)}});
    }

    // The common definition is one month's salary for December 2024. With payment 1 the amount is
    // salary x factor, scaled by months of service for the "Service Month" method, as in 3000 x 1
    // x 10 / 12 = 2500.00. With payment 4 it is definition.bonusAmount times the factor, and the
    // test has to fill in that amount itself.
    static BonusRunOptions bonusOptions(int payment, const char* calc, int rounding)
    {
        BonusRunOptions b;
        b.definition.code = pq("BONUS");
        b.definition.year = 2024;
        b.definition.month = 12;
        b.definition.factor = m("1");
        b.definition.bonusPayment = payment;
        b.definition.rounding = rounding;
        // The value ends in a space and pq() keeps it.
        b.periodMode = pq("By Calendar ");
        b.calcMethod = pq(calc);
        b.addOn = pq("NOT APPLICABLE");
        // Days left in the month of hire are held against this number. Hired on 10 March there are
        // 22 left and March counts; hired on 20 March there are 12 and it does not.
        b.cutOff = 15;
        return b;
    }

    // One complete payroll run with a session and steps of its own. Nothing is kept between calls
    // but the database, prompt_ and customer_, so calling it twice with the same period and run
    // code is a true rerun over the rows of the first. Bonus and advance options are both passed
    // on whatever the kind; the one a test leaves out stays at its defaults.
    PayRunResult run(const char* user, const char* kind, const char* period, const char* runCode, const QStringList& codes,
                     const BonusRunOptions& bonus = {}, const AdvanceRunOptions& advance = {})
    {
        PayRunOptions o;
        o.period = pq(period);
        o.runCode = pq(runCode);
        o.runYear = 2024;
        o.kind = pq(kind);
        o.processDescription = pq(" - [Process : ") + o.kind + pq(" ]");
        o.employeeCodes = codes;
        // Several tests repeat a period and run code. With this off, the rerun goes ahead without
        // an answer from prompt_, for which no test here scripts one.
        o.askBeforeRerun = false;
        o.bonus = bonus;
        o.advance = advance;
        PayRunSession s;
        s.userId = pq(user);
        s.sessionYear = pq("2024");
        s.leaveYear = pq("2024");
        // The profile is read at the moment of the call, so a test must assign customer_ before
        // run() and can switch customers between two runs.
        s.customer = customer_;
        ui::CountingProgress progress;
        // A named local, so that the object behind steps.steps() lives until runPayroll has
        // returned.
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), s, o, steps.steps(), prompt_, progress);
    }

    // Text for the assertion messages, such as "E1: reason | E4: reason". It is empty when nobody
    // failed.
    static QString failures(const PayRunResult& r)
    {
        QStringList out;
        for (const PayRunFailure& f : r.failures)
            out << f.empCode + pq(": ") + f.message;
        return out.join(pq(" | "));
    }

    // Keeps a missing item apart from an item of zero: nullopt means that no row exists, 0.00 that
    // a row was written with nothing on it. Tests rely on the difference, for instance the service
    // award that is not due (nullopt) and the service bonus under one year (0.00). Only the first
    // row found is read, so it suits codes with one row in the run; the union test counts rows by
    // NO instead.
    std::optional<Money> item(const char* period, const char* cycle, const char* emp, const char* code)
    {
        db::Query q(db(), pq("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E AND ALLW_DED_CODE=:K"));
        q.bind(pq("P"), pq(period)).bind(pq("C"), pq(cycle)).bind(pq("E"), pq(emp)).bind(pq("K"), pq(code));
        q.open();
        // The amount is read only if there is a row. The explicit optional is needed because
        // nullopt and a plain Money have no common type for the conditional.
        return q.eof() ? std::nullopt : std::optional<Money>(q.money(pq("AMOUNT")));
    }

    // "USER EMP bonus mth_day wage cpfer total", in key order.
    QStringList workRows()
    {
        // There is no filter on user or period, so the list also shows rows that another user's
        // run left behind. The ORDER BY is what allows tests to address rows by index.
        db::Query q(db(), pq("SELECT USERID, EMPCODE, BONUS, MTH_DAY, WAGE, CPFER, TOTAL FROM BONUS ORDER BY USERID, EMPCODE"));
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QStringList{q.text(pq("USERID")), q.text(pq("EMPCODE")), q.money(pq("BONUS")).toString(2),
                               q.money(pq("MTH_DAY")).toString(2), q.money(pq("WAGE")).toString(2),
                               q.money(pq("CPFER")).toString(2), q.money(pq("TOTAL")).toString(2)}
                       .join(QLatin1Char(' '));
        return out;
    }

    // Takes the whole statement, for checks that item() cannot make, such as rows with a given NO
    // or messages in the log.
    qint64 count(const char* sql) { return db::Query::scalar(db(), pq(sql)).asInt(); }

    ui::ScriptedPrompt prompt_;
    // A pointer, because the company can be built only in SetUp(), once the database is open and
    // its tables exist.
    std::unique_ptr<PayCompany> company_;
    // The default profile stands for an ordinary customer. Tests of customer-specific pay replace
    // it.
    common::CustomerProfile customer_;
};

// Tests written with TEST_P run only for a suite that has been instantiated with parameters.
// GoogleTest accepts the instantiation before or after the tests themselves.
VELTO_DB_TEST_SUITE(BonusRunTest);

// Twelfths of 3,000.00: E1 has the full 12 months, E4 March to December, 10 months and 2,500.00,
// E5 April to December, 9 months and 2,250.00. The two hire dates in March lie on either side of
// the cut-off of 15 days.
TEST_P(BonusRunTest, BonusProratedByServiceMonthsWithCutOff)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E4", QDate(2024, 3, 10)); // 22 days left in March: March counts
    addEmployee("E5", QDate(2024, 3, 20)); // 12 days left: it does not
    const PayRunResult r = run("ANN", "BONUS", "202412", "B", {pq("E1"), pq("E4"), pq("E5")},
                               bonusOptions(1, "Service Month", 1));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("3000.00"));
    EXPECT_EQ(item("202412", "B", "E4", "BONUS"), m("2500.00"));
    EXPECT_EQ(item("202412", "B", "E5", "BONUS"), m("2250.00"));
    const QStringList rows = workRows();
    // An ASSERT, not an EXPECT, since the lines below index three rows and must not run on a
    // shorter list.
    ASSERT_EQ(rows.size(), 3);
    // The work row shows how the item came about: bonus, months counted, wage. The prefix stops
    // before CPFER and TOTAL, which the trial test checks.
    EXPECT_TRUE(rows[0].startsWith(pq("ANN E1 3000.00 12.00 3000.00"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(pq("ANN E4 2500.00 10.00 3000.00"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(pq("ANN E5 2250.00 9.00 3000.00"))) << rows[2].toStdString();
}

// The customer whose bonus item pays a service bonus by years of service
// at the window's end instead.
TEST_P(BonusRunTest, ServiceBonusBySchemeReplacesTheBonus)
{
    addEmployee("E1", QDate(2019, 1, 2));  // 5.99 years
    addEmployee("E2", QDate(2023, 6, 1));  // 1.59 years
    addEmployee("E5", QDate(2024, 3, 20)); // under a year
    // Counted from 2023, E2 would have 1.59 years and fall into the row of 500. The original date
    // lifts him into the range from 3 to 10, so 800.00 proves which date was used.
    db::Query::run(db(), pq("UPDATE EMPLOYEE SET ORIGINAL_HIRED_DATE=:D WHERE EMP_NO='E2'"), {{pq("D"), QDate(2021, 6, 1)}});
    // Two ranges of the scheme in use, and a row of another scheme whose 999 would show up if the
    // scheme code were ignored.
    db::Query::run(db(), pq("INSERT INTO SCHEME (CODE, FROM_RANGE, TO_RANGE, [VALUE]) VALUES ('PBONUS', 0, 3, 500), "
                            "('PBONUS', 3, 10, 800), ('OTHER', 0, 10, 999)"));
    // customId6 names the scheme and customId6Value the item it replaces. The replacement takes
    // place only when that item is the code of the bonus definition, here BONUS.
    customer_ = common::CustomerProfile({.customId3 = pq("KVELO"), .customId6 = pq("PBONUS"), .customId6Value = pq("BONUS")});
    const QStringList codes{pq("E1"), pq("E2"), pq("E5")};
    PayRunResult r = run("ANN", "BONUS", "202412", "B", codes, bonusOptions(1, "Service Month", 1));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("800.00"));
    // From the original hire date: 3.59 years.
    EXPECT_EQ(item("202412", "B", "E2", "BONUS"), m("800.00"));
    // His nine months lie inside the range 0 to 3, yet he gets nothing instead of 500: service of
    // less than a year earns no service bonus. The item row itself is still written, at zero.
    EXPECT_EQ(item("202412", "B", "E5", "BONUS"), m("0.00"));
    // Another bonus item keeps the ordinary bonus.
    customer_ = common::CustomerProfile({.customId3 = pq("KVELO"), .customId6 = pq("PBONUS"), .customId6Value = pq("OTHERBON")});
    // Same period, run code and definition as before, only the profile differs. E1's item goes
    // from 800.00 back to a month's salary, so the rerun also replaces the earlier amount.
    r = run("ANN", "BONUS", "202412", "B", codes, bonusOptions(1, "Service Month", 1));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("3000.00"));
}

TEST_P(BonusRunTest, RoundingFourOnEmployeeFactors)
{
    for (const char* e : {"E1", "E2", "E3"})
        addEmployee(e, QDate(2019, 1, 2));
    // A fixed 100.00 times each employee's own factor.
    for (const auto& [e, factor] : {std::pair{"E1", 1.005}, std::pair{"E2", 1.0051}, std::pair{"E3", 1.0049}})
        db::Query::run(db(), pq("INSERT INTO BONUSTRX (USERID, TYPE, CATEGORY, EMP_NO, FACTOR) VALUES ('ANN', '2', '', :E, :F)"),
                       {{pq("E"), pq(e)}, {pq("F"), factor}});
    // Payment 4 with the method "None" leaves service months out of it, so the result is the fixed
    // amount times the factor and the rounding can be seen by itself.
    BonusRunOptions b = bonusOptions(4, "None", 4);
    b.definition.bonusAmount = m("100");
    const PayRunResult r = run("ANN", "BONUS", "202412", "B", {pq("E1"), pq("E2"), pq("E3")}, b);
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("100.50"));
    EXPECT_EQ(item("202412", "B", "E2", "BONUS"), m("101.00"));
    EXPECT_EQ(item("202412", "B", "E3", "BONUS"), m("100.00"));
}

// The user's factor rows as a run of several employees takes them: an
// employee's own row before his category's, the category's row for the
// others of it, nobody else's rows, and nothing for an employee without
// one. A fixed 100.00 times the factor.
TEST_P(BonusRunTest, FactorRowsOfTheUserByEmployeeBeforeCategory)
{
    // E1 to E3 are put into STAFF and E4 is left out, so that he matches neither an employee row
    // nor a category row.
    for (const char* e : {"E1", "E2", "E3", "E4"})
        addEmployee(e, QDate(2019, 1, 2));
    db::Query::run(db(), pq("UPDATE EMPLOYEE SET CATEGORY_CODE='STAFF' WHERE EMP_NO IN ('E1', 'E2', 'E3')"));
    // Each row that must not be used has a factor that would give it away: BEN's rows would pay E3
    // 400.00 or 500.00, and ANN's row for E2 that also names a category would pay him 600.00.
    const char* const rows[] = {
        "('ANN', '1', 'STAFF', '', 1.5)", "('ANN', '2', '', 'E1', 2)",
        "('BEN', '2', '', 'E3', 4)",      "('BEN', '1', 'STAFF', '', 5)", "('ANN', '2', 'STAFF', 'E2', 6)",
    };
    for (const char* r : rows)
        db::Query::run(db(), pq("INSERT INTO BONUSTRX (USERID, TYPE, CATEGORY, EMP_NO, FACTOR) VALUES ") + pq(r));
    BonusRunOptions b = bonusOptions(4, "None", 4);
    b.definition.bonusAmount = m("100");
    const PayRunResult r = run("ANN", "BONUS", "202412", "B", {pq("E1"), pq("E2"), pq("E3"), pq("E4")}, b);
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    // Both ANN's category row (1.5) and E1's own row (2) fit him. The own row wins: 100.00 x 2.
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("200.00"));
    // His own row names a category too: it is no own row (category '').
    EXPECT_EQ(item("202412", "B", "E2", "BONUS"), m("150.00"));
    // BEN has a row for E3 himself, but the run is ANN's, so her STAFF factor applies: 100.00 x
    // 1.5.
    EXPECT_EQ(item("202412", "B", "E3", "BONUS"), m("150.00"));
    // With no matching row the factor of the definition, 1, stays in force.
    EXPECT_EQ(item("202412", "B", "E4", "BONUS"), m("100.00"));
}

// A trial does the calculation into the work table only. The whole row is compared here: bonus
// 3000.00, 12 months, wage 3000.00, CPF 510.00 and their total 3510.00.
TEST_P(BonusRunTest, TrialFillsCpfAndTotalAndWritesNoItem)
{
    addEmployee("E1", QDate(2019, 1, 2));
    const PayRunResult r = run("ANN", "BONUSTRIAL", "202412", "B", {pq("E1")}, bonusOptions(1, "Service Month", 1));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    // 3,000.00 of additional wage: the employer's 17 %.
    EXPECT_EQ(workRows(), QStringList{pq("ANN E1 3000.00 12.00 3000.00 510.00 3510.00")});
    // Neither an item nor a pay record may exist for the cycle, whatever the period or employee.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAW WHERE CYCLE='B'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='B'"), 0);
}

// Rows of the work table belong to a user. ANN's second run must replace her own row and leave
// BEN's two alone: clearing the table for everybody would leave one row, and adding without
// clearing would leave four.
TEST_P(BonusRunTest, TwoUsersKeepTheirOwnWorkRows)
{
    addEmployee("E1", QDate(2019, 1, 2));
    // Ten months of service from March, so 1200 x 10 / 12 gives the 1000.00 expected in BEN's row.
    addEmployee("E2", QDate(2024, 3, 10), "1200");
    const BonusRunOptions b = bonusOptions(1, "Service Month", 1);
    ASSERT_EQ(run("ANN", "BONUS", "202412", "B", {pq("E1")}, b).failed, 0);
    // BEN runs a trial and ANN real runs, for the same period and run code: what keeps their rows
    // apart is the user, not the kind of run.
    ASSERT_EQ(run("BEN", "BONUSTRIAL", "202412", "B", {pq("E1"), pq("E2")}, b).failed, 0);
    ASSERT_EQ(run("ANN", "BONUS", "202412", "B", {pq("E1")}, b).failed, 0);
    const QStringList rows = workRows();
    ASSERT_EQ(rows.size(), 3) << rows.join(pq(" | ")).toStdString();
    EXPECT_TRUE(rows[0].startsWith(pq("ANN E1 3000.00"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(pq("BEN E1 3000.00"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(pq("BEN E2 1000.00"))) << rows[2].toStdString();
}

// Pay mode "F" takes payAmount as the advance itself, "P" as a percentage of salary. The repayment
// is always set to three months under ADVREP, so a test varies only mode, amount and rounding.
AdvanceRunOptions advanceOptions(const char* payMode, const char* payAmount, int rounding)
{
    AdvanceRunOptions a;
    a.baseType = pq("B");
    a.payMode = pq(payMode);
    a.payAmount = m(payAmount);
    a.advanceCode = pq("ADV");
    a.repaymentCode = pq("ADVREP");
    a.deductionCycle = pq("E");
    a.repaymentMonths = 3;
    a.rounding = rounding;
    return a;
}

// 1,000.00 does not divide by three. Two instalments are 333.33 and the odd cent goes into the
// first, 333.34, so that the three add up to the advance exactly.
TEST_P(BonusRunTest, AdvanceWithThreeInstalmentsFromNovember)
{
    addEmployee("E1", QDate(2019, 1, 2));
    const PayRunResult r = run("ANN", "ADV", "202411", "E", {pq("E1")}, {}, advanceOptions("F", "1000", 0));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202411", "E", "E1", "ADV"), m("1000.00"));
    // The year comes first in the ORDER BY because the instalments cross the turn of the year, and
    // the month alone would not keep December 2024 ahead of January 2025.
    db::Query q(db(), pq("SELECT START_MTH, START_YEAR, END_MTH, END_YEAR, AMT, TAMT, IS_PAY_MONTHLY, IS_PCB, REPAYMENT_TIMES "
                         "FROM EMP_ALW WHERE EMP_NO='E1' AND ALLOW_CODE='ADVREP' ORDER BY START_YEAR, START_MTH"));
    QStringList rows;
    for (q.open(); !q.eof(); q.next())
        rows << QStringList{q.text(pq("START_MTH")) + pq("/") + q.text(pq("START_YEAR")),
                            q.text(pq("END_MTH")) + pq("/") + q.text(pq("END_YEAR")), q.money(pq("AMT")).toString(2),
                            q.money(pq("TAMT")).toString(2), q.text(pq("IS_PAY_MONTHLY")), q.text(pq("IS_PCB")),
                            q.text(pq("REPAYMENT_TIMES"))}
                    .join(QLatin1Char(' '));
    // Repayment starts in the month after the advance. Each instalment is a row of its own with
    // equal start and end month, and the amounts are negative because they are taken off pay.
    EXPECT_EQ(rows, (QStringList{pq("12/2024 12/2024 -333.34 -333.34 T A 1"), pq("1/2025 1/2025 -333.33 -333.33 T A 1"),
                                 pq("2/2025 2/2025 -333.33 -333.33 T A 1")}));
    // The month columns serve as numbered slots here, not as calendar months: JAN holds the
    // advance and the instalments follow from FEB on, although the first one falls in December.
    db::Query h(db(), pq("SELECT JAN, FEB, MAR, APR, MAY FROM P_HIST1 WHERE USERID='ANN' AND EMPCODE='E1'"));
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.money(pq("JAN")), m("1000.00"));
    EXPECT_EQ(h.money(pq("FEB")), m("333.34"));
    EXPECT_EQ(h.money(pq("MAR")), m("333.33"));
    EXPECT_EQ(h.money(pq("APR")), m("333.33"));
    // A zero in the next slot shows that there is no fourth instalment.
    EXPECT_EQ(h.money(pq("MAY")), Money());
}

TEST_P(BonusRunTest, AdvanceRoundedToTens)
{
    addEmployee("E1", QDate(2019, 1, 2), "1234.50"); // 10 %: 123.45
    addEmployee("E2", QDate(2019, 1, 2), "1250");    // 10 %: 125.00
    const PayRunResult r = run("ANN", "ADV", "202411", "E", {pq("E1"), pq("E2")}, {}, advanceOptions("P", "10", 2));
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202411", "E", "E1", "ADV"), m("120.00"));
    EXPECT_EQ(item("202411", "E", "E2", "ADV"), m("130.00"));
}

// Five years are complete on the day before the anniversary, and the award belongs to the month of
// that day. E1 falls in March 2024; E2 completes his on 1 April, one day too late for this run.
TEST_P(BonusRunTest, ServiceAwardInTheAnniversaryMonth)
{
    addEmployee("E1", QDate(2019, 3, 15)); // five years less a day: 14 March 2024
    addEmployee("E2", QDate(2019, 4, 2));  // 1 April 2024
    AdvanceRunOptions a;
    a.serviceAwardCode = pq("SVS");
    // Five years is listed twice, first with the flag off and then with it on, and E1 still gets
    // the award once.
    a.milestones = {{false, 5}, {true, 10}, {true, 5}};
    const PayRunResult r = run("ANN", "SVS", "202403", "E", {pq("E1"), pq("E2")}, {}, a);
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202403", "E", "E1", "SVS"), m("3000.00"));
    // nullopt, not zero: an employee whose award is not due gets no item row.
    EXPECT_EQ(item("202403", "E", "E2", "SVS"), std::nullopt);
    // The work row reuses the month columns: JAN holds the award, FEB the years of service
    // reached.
    db::Query h(db(), pq("SELECT EMPCODE, ID, JAN, FEB FROM P_HIST1 WHERE USERID='ANN' ORDER BY EMPCODE"));
    h.open();
    ASSERT_FALSE(h.eof());
    EXPECT_EQ(h.text(pq("EMPCODE")), pq("E1"));
    EXPECT_EQ(h.integer(pq("ID")), 0);
    EXPECT_EQ(h.money(pq("JAN")), m("3000.00"));
    EXPECT_EQ(h.money(pq("FEB")), m("5.00"));
    // E1's row must be the only one of this user, so E2 leaves no trace in the work table either.
    EXPECT_FALSE(h.next());
}

TEST_P(BonusRunTest, SpecialRunPaysPercentOfSalaryOrFixedAmount)
{
    addEmployee("E1", QDate(2019, 1, 2));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2024', 'SPEC', 'Special', 'A')"));
    // run() has no parameter for the special options, so the test builds its own. It sets no
    // customer, which leaves the default profile.
    const auto special = [&](int payment, const char* amount, bool removeZero) {
        PayRunOptions o;
        o.period = pq("202404");
        o.runCode = pq("S");
        o.runYear = 2024;
        o.kind = pq("SPECIAL");
        o.employeeCodes = {pq("E1")};
        o.askBeforeRerun = false;
        o.special.itemCode = pq("SPEC");
        o.special.bonusPayment = payment;
        o.special.bonusAmount = m(amount);
        o.special.removeZeroValues = removeZero;
        PayRunSession s;
        s.userId = pq("ANN");
        s.sessionYear = s.leaveYear = pq("2024");
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), s, o, steps.steps(), prompt_, progress);
    };
    ASSERT_EQ(special(2, "10", false).failed, 0);
    EXPECT_EQ(item("202404", "S", "E1", "SPEC"), m("300.00")); // 10 % of 3,000.00
    // Payment 3 takes the figure as an amount, payment 2 above as a percentage. The rerun replaces
    // the 300.00 of the call before.
    ASSERT_EQ(special(3, "150", false).failed, 0);
    EXPECT_EQ(item("202404", "S", "E1", "SPEC"), m("150.00"));
    // Removes the 150.00 of the previous call, so that a row found afterwards could come only from
    // the next run.
    db::Query::run(db(), pq("DELETE FROM P_DTRXAW WHERE CYCLE='S'"));
    // With this payment the 150 is not paid, and since zero values are to be removed no row is
    // written either.
    ASSERT_EQ(special(5, "150", true).failed, 0);
    EXPECT_EQ(item("202404", "S", "E1", "SPEC"), std::nullopt);
}

// The customer whose special item is last year's unclaimed medical
// benefit: the entitlement less the year's approved "MEDICAL" claims, and
// nothing for an employee who took sick or hospitalisation leave while some
// of it was left.
TEST_P(BonusRunTest, SpecialRunPaysLastYearsUnclaimedMedicalBenefit)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2));
    addEmployee("E3", QDate(2019, 1, 2));
    addEmployee("E4", QDate(2019, 1, 2));
    // No WHERE clause, so the four employees share one scheme and differ only in their claims,
    // leave and own entitlement.
    db::Query::run(db(), pq("UPDATE EMPLOYEE SET BENEFIT_SCHEME='GEN'"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2024', 'MEDBEN', 'Medical', 'A')"));
    db::Query::run(db(), pq("INSERT INTO MEDSCH (SCHEME_CODE, CLAIM_CODE, SUBCLAIM, CLAIMTYPE, TRNNO) "
                            "VALUES ('GEN', 'MEDICAL', '', '0', 7)"));
    // The number 7 ties these limits to the scheme row above. Hired at the start of 2019, the
    // employees are past three years of service, so the limit is 500 and not 300.
    db::Query::run(db(), pq("INSERT INTO MEDTBL (TRNNO, MAX_CLAIM, [FROM], [TO]) VALUES (7, 300, 0, 3), (7, 500, 3, 99)"));
    // Only approved claims under the code MEDICAL with a 2023 period reduce the benefit. The calls
    // below break one of these conditions at a time.
    const auto claim = [&](const char* emp, const char* code, const char* amount, bool approved, const char* period) {
        db::Query::run(db(), pq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, EMPLOYER_AMOUNT, CLAIM_APPROVED, PERIOD_TO_TRANSFER) "
                                "VALUES (:E, :C, :A, :OK, :P)"),
                       {{pq("E"), pq(emp)}, {pq("C"), pq(code)}, {pq("A"), m(amount)}, {pq("OK"), approved}, {pq("P"), pq(period)}});
    };
    claim("E1", "MEDICAL", "80.00", true, "202303");
    // With the 80.00 above, E1 has claimed 120.50 of his 500.00. December still belongs to the
    // year being settled.
    claim("E1", "MEDICAL", "40.50", true, "202312");
    claim("E1", "MEDICAL", "50.00", false, "202305");  // not approved
    claim("E1", "MEDICAL", "60.00", true, "202401");   // this year's
    claim("E1", "DENTAL", "70.00", true, "202306");    // another claim code
    // E2 has 400.00 left, which he loses through the approved hospital leave entered below.
    claim("E2", "MEDICAL", "100.00", true, "202306");
    claim("E4", "MEDICAL", "500.00", true, "202306");
    // Approval of leave is a letter, 'Y' or 'N', where the claims above use a boolean.
    const auto leave = [&](const char* emp, const char* code, QDate day, const char* approved) {
        db::Query::run(db(), pq("INSERT INTO LEAV_TRX (EMPCODE, LEAVE_CODE, [DATE], [DAY], APPROVED) VALUES (:E, :C, :D, 1, :A)"),
                       {{pq("E"), pq(emp)}, {pq("C"), pq(code)}, {pq("D"), day}, {pq("A"), pq(approved)}});
    };
    leave("E1", "SICK", QDate(2023, 5, 2), "N");    // not approved: does not count
    leave("E1", "SICK", QDate(2024, 1, 6), "Y");    // this year's
    leave("E2", "HOSP", QDate(2023, 8, 1), "Y");
    leave("E4", "SICK", QDate(2023, 8, 1), "Y");    // but nothing is left
    // E3's own entitlement of the year replaces the scheme's.
    db::Query::run(db(), pq("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E3', '2023', 'MEDICAL', 320.25)"));

    // Payment 3 with 150 is filled in for each run, although the benefit replaces it. That figure
    // comes through as soon as the customer's item is a different one, as the last case shows.
    // customer_ is read on each call.
    const auto special = [&]() {
        PayRunOptions o;
        o.period = pq("202404");
        o.runCode = pq("S");
        o.runYear = 2024;
        o.kind = pq("SPECIAL");
        o.employeeCodes = {pq("E1"), pq("E2"), pq("E3"), pq("E4")};
        o.askBeforeRerun = false;
        o.special.itemCode = pq("MEDBEN");
        o.special.bonusPayment = 3;
        o.special.bonusAmount = m("150");
        PayRunSession s;
        s.userId = pq("ANN");
        s.sessionYear = s.leaveYear = pq("2024");
        s.customer = customer_;
        ui::CountingProgress progress;
        ProgramPayRunSteps steps(db(), prompt_);
        return runPayroll(db(), s, o, steps.steps(), prompt_, progress);
    };
    // customId3Value must equal the item code of the run for the benefit to take the place of the
    // fixed amount.
    customer_ = common::CustomerProfile({.customId3 = pq("KVELO"), .customId3Value = pq("MEDBEN")});
    PayRunResult r = special();
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202404", "S", "E1", "MEDBEN"), m("379.50"));  // 500.00 - 80.00 - 40.50
    EXPECT_EQ(item("202404", "S", "E2", "MEDBEN"), m("0.00"));    // hospitalised, 400.00 left
    EXPECT_EQ(item("202404", "S", "E3", "MEDBEN"), m("320.25"));
    EXPECT_EQ(item("202404", "S", "E4", "MEDBEN"), m("0.00"));    // all claimed

    // A company that keeps yearly entitlement rows: E1's row of the year
    // (current and brought forward) is his entitlement.
    db::Query::run(db(), pq("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, BF, [CURRENT]) "
                            "VALUES ('E1', '2023', 'MEDICAL', '', 50, 600)"));
    // The entitlement row now exists but the company setting is still off, so the scheme's 500.00
    // stays the basis.
    r = special();
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202404", "S", "E1", "MEDBEN"), m("379.50"));  // not without the setting
    // Turns the yearly rows on. The entitlement becomes 50 brought forward plus 600 current, and
    // the same 120.50 of claims comes off.
    company_->setCustom(pq("CLAIM"), pq("ENTITLEMENT"), pq("Y"));
    r = special();
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202404", "S", "E1", "MEDBEN"), m("529.50"));  // 650.00 - 120.50

    // Another item code is the ordinary special amount.
    customer_ = common::CustomerProfile({.customId3 = pq("KVELO"), .customId3Value = pq("OTHER")});
    r = special();
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    EXPECT_EQ(item("202404", "S", "E1", "MEDBEN"), m("150.00"));
}

// Runs the same bonus twice, without and with a union code in the definition. The code decides
// between a posted union item and a line in the log.
TEST_P(BonusRunTest, UnionItemTakesTheUnionCodeOfTheBonusDefinition)
{
    addEmployee("E1", QDate(2019, 1, 2));
    db::Query::run(db(), pq("UPDATE EMPLOYEE SET NK_NO='T' WHERE EMP_NO='E1'"));
    // The bonus items of a separate union table (NO -1) of a prorated code
    // are the union item's wage base.
    db::Query::run(db(), pq("UPDATE ALLOWNCE SET IS_PRORATE='T' WHERE ALLOW_CODE='BONUS'"));
    db::Query::run(db(), pq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND) VALUES ('2024', 'UNI2', 'Union', 'N')"));
    const auto unionRows = [&] {
        return count("SELECT COUNT(*) FROM P_DTRXAW WHERE PERIOD='202412' AND CYCLE='B' AND EMPCODE='E1' "
                     "AND ALLW_DED_CODE='UNI2' AND [NO]=-1");
    };
    // The message names both the employee and the union item UNI, so other notices of the run do
    // not count.
    const auto logged = [&] {
        return count("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE '%E1 union item UNI not posted: no union code%'");
    };
    BonusRunOptions b = bonusOptions(1, "Service Month", 1);
    b.definition.unionTable = true;

    // A missing union code does not fail the employee: the bonus is still posted, under NO -1, and
    // one log line tells why the union item is absent.
    ASSERT_EQ(run("ANN", "BONUS", "202412", "B", {pq("E1")}, b).failed, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAW WHERE CYCLE='B' AND ALLW_DED_CODE='BONUS' AND [NO]=-1"), 1);
    EXPECT_EQ(unionRows(), 0);
    EXPECT_EQ(logged(), 1);

    b.definition.unionCode = pq("UNI2");
    ASSERT_EQ(run("ANN", "BONUS", "202412", "B", {pq("E1")}, b).failed, 0);
    EXPECT_EQ(unionRows(), 1);
    // The test does not empty ERRORLOG, so the zero also shows that the line of the first run is
    // gone after the rerun.
    EXPECT_EQ(logged(), 0);
}

// The customer who pays the bonus by appraisal grade: the grade of the
// employee's first appraisal of the year, and the factor and fixed amount
// of his category and grade in the increment set-up.
TEST_P(BonusRunTest, AppraisalGradeGivesTheFactorAndFixedAmount)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2), "2400");
    addEmployee("E3", QDate(2019, 1, 2));   // no appraisal in 2024
    db::Query::run(db(), pq("UPDATE EMP_PROS SET CATEGORY='STAFF'"));
    // The next appraisal date is simply one year on; the cases differ by employee, date and grade.
    const auto appraisal = [&](const char* emp, QDate date, const char* grade) {
        db::Query::run(db(), pq("INSERT INTO APPR (EMP_CODE, APPRAISAL_DATE, NEXT_APPR_DATE, OVERALL_GRADE) VALUES (:E, :D, :N, :G)"),
                       {{pq("E"), pq(emp)}, {pq("D"), date}, {pq("N"), date.addYears(1)}, {pq("G"), pq(grade)}});
    };
    // Entered before the March appraisal on purpose of the check: taking the first row stored
    // would give grade C and a factor of 0.5. The 2023 appraisal would do the same if the year
    // were ignored.
    appraisal("E1", QDate(2024, 9, 1), "C");
    appraisal("E1", QDate(2024, 3, 15), "A");   // the year's first
    appraisal("E1", QDate(2023, 3, 15), "C");
    appraisal("E2", QDate(2024, 5, 2), "B");
    appraisal("E3", QDate(2023, 5, 2), "A");
    // The rows with 9 belong to another year or another category, and using one of them would pay
    // a far larger amount.
    for (const char* row : {"('2024', 'GRP', 'STAFF', 'A', 1.5, 250)", "('2024', 'GRP', 'STAFF', 'B', 1.2525, 0)",
                            "('2024', 'GRP', 'STAFF', 'C', 0.5, 0)", "('2023', 'GRP', 'STAFF', 'A', 9, 9)",
                            "('2024', 'GRP', 'OTHER', 'A', 9, 9)"})
        db::Query::run(db(), pq("INSERT INTO TEMPINCREMENT (USERID, TYPE, CATEGORY, GRADE, BONUS_FACTOR, BONUS_FIXED_AMOUNT) "
                                "VALUES ") + pq(row));
    customer_ = common::CustomerProfile({.customId1 = pq("ZOLBRAK")});
    // "None" keeps service months out, so that only the grade's factor and fixed amount act on the
    // salary.
    BonusRunOptions b = bonusOptions(1, "None", 1);
    b.mapField = pq("GRADE");
    const PayRunResult r = run("ANN", "BONUS", "202412", "B", {pq("E1"), pq("E2"), pq("E3")}, b);
    // E3 has no grade for 2024, yet the run counts no failure. The gap is reported in the log
    // only.
    ASSERT_EQ(r.failed, 0) << failures(r).toStdString();
    // 3,000.00 x 1.5 + 250.00; 2,400.00 x 1.2525.
    EXPECT_EQ(item("202412", "B", "E1", "BONUS"), m("4750.00"));
    EXPECT_EQ(item("202412", "B", "E2", "BONUS"), m("3006.00"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE '%E3 Unable to locate Appraisal Grade%'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRORLOG WHERE MSG LIKE '%E1 Unable to locate Appraisal Grade%'"), 0);
    // Without a grade he still has his work row, with nothing on it, and
    // no bonus item.
    EXPECT_TRUE(workRows().contains(pq("ANN E3 0.00 0.00 0.00 0.00 0.00"))) << workRows().join(pq(" | ")).toStdString();
    // Counts only rows that carry an amount.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_DTRXAW WHERE EMPCODE='E3' AND ALLW_DED_CODE='BONUS' AND AMOUNT<>0"), 0);
}

} // namespace
} // namespace velto::test
