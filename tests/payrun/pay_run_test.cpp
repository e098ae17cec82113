/*
 * Runs complete payrolls against a test database and checks what they leave behind: counters and
 * window lines in the result, rows in the payroll tables, log entries, and the sequence of
 * calculation steps recorded per employee. A test adds employees, builds the options, calls run
 * and reads the outcome back through the fixture's query helpers. Options take their employee list
 * from the table at the moment they are built, so employees have to be added first. The database,
 * the scripted answers and the step recorder are shared by all runs within one test, so a later
 * run sees the rows, answers and calls of the earlier ones unless the test clears them.
 */
#include "payrun/pay_run.h"

#include "pay_company.h"
#include "recording_steps.h"
#include "payengine/customer_variants.h"
#include "payengine/employee_passes.h"
#include "support/db_fixture.h"

#include "newyear/cpf_rate_table.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace velto;
using namespace velto::payrun;
using velto::test::m;

namespace {


// googletest builds a new fixture object for every test, so nothing in these members passes from
// one test to the next. Within a test they do carry over: a failure set in the recorder stays set
// for the following runs, and recorded calls pile up until they are cleared.
class PayRunTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The company is built on db(), so it comes after the base class's SetUp. Its year agrees
        // with the session years below and with the run year in options; the periods of the tests,
        // written as 2026 and a month, rely on that, apart from the CPF rate cases that go back to
        // earlier years.
        co = std::make_unique<test::PayCompany>(db(), 2026);
        session.userId = QStringLiteral("TESTER");
        session.sessionYear = QStringLiteral("2026");
        session.leaveYear = QStringLiteral("2026");
    }

    // Builds the options of a run for every employee now in the table, in the order of their
    // numbers. The window lines are later compared as whole lists, so this order is part of what
    // the tests expect. An employee added after the call is not in the list.
    PayRunOptions options(const QString& period, const QString& runCode = QStringLiteral("E"), const QString& kind = QString())
    {
        PayRunOptions o;
        o.period = period;
        o.runCode = runCode;
        o.kind = kind;
        o.runYear = 2026;
        // The kind goes into the description even when it is empty, which leaves two spaces before
        // the bracket: " - [Process :  ]". The audit check of the monthly run looks for exactly
        // that text, so a change to the spacing here has to be made there too.
        o.processDescription = QStringLiteral(" - [Process : ") + kind + QStringLiteral(" ]");
        db::Query q(db(), QStringLiteral("SELECT EMP_NO FROM EMPLOYEE ORDER BY EMP_NO"));
        for (q.open(); !q.eof(); q.next())
            o.employeeCodes << q.text(QStringLiteral("EMP_NO"));
        return o;
    }

    PayRunResult run(const PayRunOptions& o) { return runPayroll(db(), session, o, steps.steps(), prompt, progress); }

    qint64 count(const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params = {})
    {
        return db::Query::scalar(db(), sql, params).asInt();
    }
    // The table name is put into the text because SQL parameters can stand for values but not for
    // names. The count covers every period and cycle of the employee, so it tells the rows of one
    // run only where the test has run a single period and cycle.
    qint64 rowsOf(const char* table, const QString& emp)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPCODE=:E").arg(QLatin1String(table)), {{QStringLiteral("E"), emp}});
    }
    // Reads one column of the employee's header in cycle E. The cycle is fixed in the query, so
    // headers written by runs of another code cannot be read with this helper.
    db::Value headerValue(const char* column, const QString& emp, const QString& period = QStringLiteral("202604"))
    {
        return db::Query::scalar(db(), QStringLiteral("SELECT %1 FROM P_HTRX WHERE EMPCODE=:E AND PERIOD=:P AND CYCLE='E'")
                                           .arg(QLatin1String(column)),
                                 {{QStringLiteral("E"), emp}, {QStringLiteral("P"), period}});
    }
    // Returns the messages logged for TESTER, the user set in the session, in the order of their
    // RID. Tests can therefore compare the whole list and so check the order of the messages as
    // well as their text.
    QStringList errorLog()
    {
        QStringList out;
        db::Query q(db(), QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID='TESTER' ORDER BY RID"));
        for (q.open(); !q.eof(); q.next())
            out << q.text(QStringLiteral("MSG"));
        return out;
    }

    // Held by pointer because the company needs the open database and the year, and so is made in
    // SetUp rather than together with the fixture object.
    std::unique_ptr<test::PayCompany> co;
    PayRunSession session;
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    test::RecordingSteps steps;
};

TEST_P(PayRunTest, MonthlyRunComputesEveryEmployeeInOrder)
{
    // The argument is not the number of employees: with 4 the run below finds five, E1 to E5,
    // which is where the 5 in the counts of this and the following tests comes from.
    co->addStandardEmployees(4);
    const PayRunResult r = run(options(QStringLiteral("202604")));

    EXPECT_EQ(r.processed, 5);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.succeeded());
    EXPECT_FALSE(r.cycleRowExisted);
    EXPECT_EQ(r.caption, QStringLiteral("Process End Month Payroll"));
    EXPECT_EQ(r.windowLines, (QStringList{"Employee Code [E1 ] ok!", "Employee Code [E2 ] ok!", "Employee Code [E3 ] ok!",
                                          "Employee Code [E4 ] ok!", "Employee Code [E5 ] ok!", " - END OF PROCESS - "}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE WHERE PERIOD='202604' AND CYCLE='E'")), 1);

    // Monthly-rated: the basic of the run; a hire on the 15th and a leaver
    // on the 10th are paid their working days of the 22 in April 2026.
    EXPECT_EQ(steps.assembled["E1"].runBasic, m("3000.00"));
    EXPECT_EQ(steps.assembled["E1"].payDays, m("22"));
    // The amounts are rounded to the nearest cent, not cut: 2600 x 12 / 22 is 1418.1818 and gives
    // 1418.18, while 4000 x 8 / 22 for E5 is 1454.5454 and gives 1454.55.
    EXPECT_EQ(steps.assembled["E4"].runBasic, m("1418.18"));   // 2600 x 12 / 22
    // From Wednesday 15 April to Thursday 30 April there are 3 + 5 + 4 = 12 weekdays. The leaver
    // below has 3 + 5 = 8 from 1 to 10 April, and the full month has 22.
    EXPECT_EQ(steps.assembled["E4"].payDays, m("12"));
    // The code tells why the month is not a full one: C for the hire within the month here, M for
    // the leaver within it below. The skip rule test has a third one, NT, for somebody who left
    // before the month but is still paid in it.
    EXPECT_EQ(steps.assembled["E4"].terminationCode, QStringLiteral("C"));
    EXPECT_EQ(steps.assembled["E5"].runBasic, m("1454.55"));   // 4000 x 8 / 22
    EXPECT_EQ(steps.assembled["E5"].payDays, m("8"));
    EXPECT_EQ(steps.assembled["E5"].terminationCode, QStringLiteral("M"));
    // Daily and hourly rated employees keep the basic entered in the header.
    EXPECT_EQ(steps.assembled["E2"].runBasic, Money());
    EXPECT_EQ(steps.assembled["E3"].runBasic, Money());

    // Header rates to the cent: 3000 / 26 a day, 3000 x 12 / 2080 an hour.
    EXPECT_EQ(headerValue("DAILY_RATE", "E1").asMoney(), m("115.38"));
    // 3000 x 12 / 2080 is 17.3077 and gives 17.31; the daily rate above is 3000 / 26 = 115.3846
    // and gives 115.38. Both start from the full monthly salary, not from the pay days.
    EXPECT_EQ(headerValue("HOURLY_RATE", "E1").asMoney(), m("17.31"));
    EXPECT_EQ(headerValue("PAYDAY", "E1").asMoney(), m("22"));
    EXPECT_EQ(headerValue("PAYDAY", "E4").asMoney(), m("12"));
    EXPECT_EQ(headerValue("BASIC", "E5").asMoney(), m("1454.55"));
    // The rerun and the rollback tests expect the same two rows for E1. If the number of rows
    // posted for this employee changes, all three places change together.
    EXPECT_EQ(rowsOf("P_DTRXAW", "E1"), 2);

    // One audit line per computed record.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AUDITDET WHERE OPERATION='Pay record Processed  - [Process :  ]' "
                                   "AND PERIOD='202604' AND CYCLE='E'")),
              5);
    // The log is written to the test output when it is not empty, so a failure shows the messages
    // themselves and not just that there were some.
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompt.shown().isEmpty());   // nothing logged, nothing to point to
}

// The list is compared as a whole, so a call that is added, lost or moved fails the test. The rate
// bases are worked out twice, the second time for OTNPL, and the loan repayments are posted before
// the record is assembled.
TEST_P(PayRunTest, PeriodRunCallsTheStepsInTheirOrder)
{
    co->addStandardEmployees(4);
    run(options(QStringLiteral("202604")));
    EXPECT_EQ(steps.callsOf(QStringLiteral("E1")),
              (QStringList{"PostRecurringAllowances", "ResetComputedAllowanceRows", "AllowanceAmount", "ComputeRateBases",
                           "ComputeRateBases(OTNPL)", "PostLoanRepayments", "AssemblePayRecord"}));
}

// A new rule is one line of the per-employee table: a levy-like pass of
// the month's runs takes part in those and in no other, for every
// employee, and what it writes is kept with the employee's record.
TEST_P(PayRunTest, PassAddedToTheTableRunsOnlyForItsRunCodes)
{
    co->addStandardEmployees(4);
    // This is a copy of the standard table. The pass added to it exists for the runs of this test
    // alone and does not reach the table other runs use.
    PayPassTable table = employeePasses();
    // The run codes given first limit the pass to E and M. Since it is added at the end of the
    // table it runs after the pay record has been assembled, and the check on the last recorded
    // call below depends on that. It writes through db(), so its row belongs to the employee's own
    // work.
    table.push_back(passFor({{"E", "M"}}, [this](const RunContext& run, const EmployeeInputs& in, const PassServices&, EmployeePay& pay) {
        steps.calls << in.key.EmpCode + QStringLiteral(":LEVY");
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, NO, AMOUNT) "
                                      "VALUES (:P, :C, :E, 'LEVY', 1, :A)"),
                       {{QStringLiteral("P"), run.period}, {QStringLiteral("C"), run.runCode}, {QStringLiteral("E"), pay.key.EmpCode},
                        {QStringLiteral("A"), m("-2.55")}});
    }));
    PayRunSteps withLevy = steps.steps();
    // The steps hold a pointer to the local table, not a copy of it, so the table has to stay
    // alive and in place until the last run of the loop has ended.
    withLevy.passes = &table;
    // Counts by cycle, because the rows of the first run stay in the table. Without the cycle the
    // five rows written under E would be counted again for B and S, where none are expected.
    const auto levyRows = [this](const char* cycle) {
        return count(QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='LEVY' AND AMOUNT=-2.55 AND CYCLE=:C"),
                     {{QStringLiteral("C"), QString::fromLatin1(cycle)}});
    };
    struct LevyRunCase {
        const char* runCode;
        qint64 levyRows;
    };
    for (const LevyRunCase& c : {LevyRunCase{"E", 5}, LevyRunCase{"B", 0}, LevyRunCase{"S", 0}}) {
        SCOPED_TRACE(c.runCode);
        // Calls of the previous run code would otherwise still be in the recorder, and E1 would
        // appear to have had the LEVY call in the B and S runs too.
        steps.calls.clear();
        PayRunOptions o = options(QStringLiteral("202604"), QString::fromLatin1(c.runCode));
        o.askBeforeRerun = false;
        const PayRunResult r = runPayroll(db(), session, o, withLevy, prompt, progress);
        EXPECT_EQ(r.processed, 5) << r.windowLines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(levyRows(c.runCode), c.levyRows);
        const QStringList e1 = steps.callsOf(QStringLiteral("E1"));
        ASSERT_FALSE(e1.isEmpty());
        // Where the pass takes part it has to be the last call, as it is the last line of the
        // table. Where it does not, the sequence ends with the assembly, as it does with the
        // standard table.
        EXPECT_EQ(e1.last(), c.levyRows ? QStringLiteral("LEVY") : QStringLiteral("AssemblePayRecord"));
        EXPECT_EQ(e1.count(QStringLiteral("LEVY")), c.levyRows ? 1 : 0);
    }
}

// Which passes take part is decided by the run code and kind: the run
// kinds of the period, the off-cycle runs and the claims run with its
// company link each call their own steps in their own order.
TEST_P(PayRunTest, RunCodeAndKindChooseThePasses)
{
    co->addStandardEmployees(4);
    co->setCompanyParameter(QStringLiteral("LINK_CLAIM"), QStringLiteral("T"));
    // The parts that several kinds share are named once, so the table of cases shows what differs:
    // which items are posted, and whether the computed rows are reset before or after them.
    const QStringList ratePass{"AllowanceAmount", "ComputeRateBases", "ComputeRateBases(OTNPL)"};
    const QStringList tail{"PostLoanRepayments", "AssemblePayRecord"};
    struct KindPassCase {
        const char* runCode;
        const char* kind;
        QStringList calls;
    };
    // Code and kind work together. SPECIAL under S posts the recurring items first and resets the
    // computed rows last, while under E it resets first and posts the recurring items after the
    // special ones. The claims run with kind MED has the rate pass before the reset, and without a
    // kind it has no rate pass at all.
    const KindPassCase cases[] = {
        {"S", "SPECIAL", QStringList{"PostRecurringAllowances", "ProcessSpecialRunItems", "ResetComputedAllowanceRows"} + tail},
        {"E", "SPECIAL", QStringList{"ResetComputedAllowanceRows", "ProcessSpecialRunItems", "PostRecurringAllowances"} + tail},
        {"E", "BONUS", QStringList{"ResetComputedAllowanceRows", "ProcessBonusRunItems"} + tail},
        {"E", "WEEKLY", QStringList{"PostRecurringAllowances", "ResetComputedAllowanceRows"} + ratePass + tail},
        {"E", "ENC", QStringList{"ResetComputedAllowanceRows"} + ratePass + tail},
        {"C", "MED", ratePass + QStringList{"ResetComputedAllowanceRows"} + tail},
        {"C", "", QStringList{"ResetComputedAllowanceRows"} + tail},
    };
    for (const KindPassCase& c : cases) {
        SCOPED_TRACE(std::string(c.runCode) + " " + c.kind);
        steps.calls.clear();
        PayRunOptions o = options(QStringLiteral("202604"), QString::fromLatin1(c.runCode), QString::fromLatin1(c.kind));
        // Four of the cases run cycle E and two run cycle C, all in the same period. From the
        // second of each on, the cycle row is already there and the run would ask before going
        // ahead, so the question is switched off.
        o.askBeforeRerun = false;
        const PayRunResult r = run(o);
        EXPECT_GT(r.processed, 0) << r.windowLines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(steps.callsOf(QStringLiteral("E1")), c.calls);
    }
}

TEST_P(PayRunTest, BonusRunCallsItsOwnSteps)
{
    co->addStandardEmployees(4);
    steps.calls.clear();
    PayRunOptions bonusCode = options(QStringLiteral("202604"), QStringLiteral("B"));
    bonusCode.askBeforeRerun = false;
    const PayRunResult r = run(bonusCode);
    EXPECT_GT(r.processed, 0) << r.windowLines.join(QLatin1Char('|')).toStdString() << errorLog().join(QLatin1Char('|')).toStdString();
    // Run code B alone does not bring in the bonus items: without the kind BONUS there is just the
    // reset, the loans and the assembly. With the kind, in the second half, the items are
    // processed before the reset, whereas the E run with kind BONUS processes them after it.
    EXPECT_EQ(steps.callsOf(QStringLiteral("E1")),
              (QStringList{"ResetComputedAllowanceRows", "PostLoanRepayments", "AssemblePayRecord"}));
    steps.calls.clear();
    PayRunOptions o = options(QStringLiteral("202604"), QStringLiteral("B"), QStringLiteral("BONUS"));
    o.askBeforeRerun = false;
    run(o);
    EXPECT_EQ(steps.callsOf(QStringLiteral("E1")),
              (QStringList{"ProcessBonusRunItems", "ResetComputedAllowanceRows", "PostLoanRepayments", "AssemblePayRecord"}));
}

TEST_P(PayRunTest, LockedRecordIsLeftAlone)
{
    co->addStandardEmployees(4);
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, ISLOCK) VALUES ('202604', 'E', 'E2', 777, :L)"),
                   {{QStringLiteral("L"), true}});
    // The locked header was put in before the run with a basic of 777, an amount that stands out
    // from anything computed here. That it is still 777 afterwards, and that no step was called
    // for E2, shows that the lock is tested before any work on the employee starts.
    const PayRunResult r = run(options(QStringLiteral("202604")));
    EXPECT_TRUE(r.windowLines.contains(QStringLiteral("Employee Code [E2 ] - Record locked. ")));
    EXPECT_FALSE(r.windowLines.contains(QStringLiteral("Employee Code [E2 ] ok!")));
    // A locked record counts as skipped, not as failed, so the run as a whole is still a
    // successful one: 1 skipped and 4 processed make up the five employees.
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.processed, 4);
    EXPECT_EQ(headerValue("BASIC", "E2").asMoney(), m("777"));
    EXPECT_TRUE(steps.callsOf(QStringLiteral("E2")).isEmpty());

    // A company lock up to the period locks every record of it.
    co->setCompanyParameter(QStringLiteral("LOCK"), QStringLiteral("T"));
    // The lock period equals the period of the run, so this also checks the limit itself: the
    // period named in LOCKPERIOD is locked too, not just those before it.
    co->setCompanyParameter(QStringLiteral("LOCKPERIOD"), QStringLiteral("202604"));
    // The first run has written the cycle row of 202604, so the second one asks first and needs a
    // yes to get as far as the locks. All five employees are then skipped, including the four that
    // had been computed a moment ago.
    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    const PayRunResult locked = run(options(QStringLiteral("202604")));
    EXPECT_EQ(locked.skipped, 5);
    EXPECT_EQ(locked.windowLines.first(), QStringLiteral("Employee Code [E1 ] - Record locked. "));
}

TEST_P(PayRunTest, RerunAsksFirstAndAppendsNoSecondCycleRow)
{
    co->addStandardEmployees(4);
    run(options(QStringLiteral("202604")));

    // The scripted answer is found by the beginning of the question. The full wording is checked
    // separately through the last prompt shown, after the run has been declined and has called no
    // step.
    prompt.answerNo(QStringLiteral("Reprocess Transaction"));
    steps.calls.clear();
    const PayRunResult declined = run(options(QStringLiteral("202604")));
    EXPECT_TRUE(declined.declined);
    EXPECT_TRUE(steps.calls.isEmpty());
    EXPECT_EQ(prompt.last(), QStringLiteral("Reprocess Transaction, Do you want to Proceed?"));

    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    PayRunOptions o = options(QStringLiteral("202604"));
    // Option 2 clears the employee's records and computes them again. The detail rows and the
    // year-to-date row must therefore come out at the same numbers as after a single run, and the
    // cycle row must not be written twice.
    o.processOption = QStringLiteral("2");
    const PayRunResult again = run(o);
    EXPECT_TRUE(again.cycleRowExisted);
    EXPECT_EQ(again.processed, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE WHERE PERIOD='202604' AND CYCLE='E'")), 1);
    // Cleared and computed again: one set of rows, not two.
    EXPECT_EQ(rowsOf("P_DTRXAW", "E1"), 2);
    EXPECT_EQ(rowsOf("YTDEMPL", "E1"), 1);

    // "Do not reprocess": the records stay, without a line.
    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    // The same options are used again with just the process option changed to 3. An employee who
    // already has a record is then passed over silently: no line, no step, no count, and the
    // closing line is all that is left in the window.
    o.processOption = QStringLiteral("3");
    steps.calls.clear();
    const PayRunResult kept = run(o);
    EXPECT_EQ(kept.processed, 0);
    EXPECT_EQ(kept.windowLines, QStringList{" - END OF PROCESS - "});
    EXPECT_TRUE(steps.calls.isEmpty());
}

TEST_P(PayRunTest, OutdatedDatabaseIsRefusedBeforeAnythingIsWritten)
{
    co->addStandardEmployees(4);
    // One step below the 9.78 named in the message, so the smallest difference is enough to refuse
    // the run. The message is compared letter for letter and has to follow the text in the
    // program.
    co->setVersion(m("9.77"));
    try {
        run(options(QStringLiteral("202604")));
        FAIL() << "the run started";
    } catch (const PayRunRefused& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The application version 9.78 is outdated. Please contact Velto software for asssitance!"));
    }
    // Both tables are empty after the refusal, which shows that the version is checked before the
    // cycle row is written and before any employee is touched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_HTRX")), 0);
}

TEST_P(PayRunTest, CpfRateRowsMustCarryTheYearsRates)
{
    co->addStandardEmployees(4);
    // A case first loads the rates built in for a year and then writes over one or both of the two
    // values the run checks. A null pointer leaves the value as loaded, so the cases without
    // either show that the built-in rates pass.
    struct Case {
        const char* period;
        int loadYear;          // built-in rate set written first (0: none)
        const char* awEr;      // S5_AW_ER written over it (nullptr: as loaded)
        const char* ee2;       // S2_EE% written over it
        const char* expected;  // message, or nullptr when the run starts
    };
    const QString outdated = QStringLiteral(" is outdated. Please perform Initialize New Year to update the CPF Table.");
    // The codes tell which value was wrong. For 2026, S5_AW_ER at 12.00 gives CPF001 even when
    // S2_EE% is wrong as well, and S2_EE% alone gives CPF002. For 2025 the same 12.00 gets past
    // the first check, so the error is CPF002. With no rows at all for 2023 the message has no
    // code, and 2022 starts without any rates.
    const Case cases[] = {
        {"202406", 2024, "11.00", nullptr, "Error Code CPF001.The CPF Rates for Year 2024"},
        {"202406", 2024, nullptr, nullptr, nullptr},
        {"202503", 2025, "12.00", "0.34", "Error Code CPF002. The CPF Rates for Year 2025"},
        {"202503", 2025, nullptr, nullptr, nullptr},
        {"202606", 2026, nullptr, nullptr, nullptr},       // 12.5 and 0.375
        {"202606", 2026, "12.00", "0.345", "Error Code CPF001.The CPF Rates for Year 2026"},
        {"202606", 2026, nullptr, "0.345", "Error Code CPF002. The CPF Rates for Year 2026"},
        {"202312", 0, nullptr, nullptr, "The CPF Rates for Year 2023"},
        {"202212", 0, nullptr, nullptr, nullptr},          // not checked at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + (c.awEr ? c.awEr : "-") + " " + (c.ee2 ? c.ee2 : "-"));
        // The rates of the previous case would otherwise still be there, and the two years without
        // a loaded set must find no rows. Removing the cycle rows as well makes the count at the
        // end of each case 0 or 1, and keeps a repeated period such as 202606 from being taken for
        // a rerun.
        db::Query::run(db(), QStringLiteral("DELETE FROM CPFNEW2"));
        db::Query::run(db(), QStringLiteral("DELETE FROM CYCLE"));
        if (c.loadYear)
            newyear::LoadCpfRateTable(db(), c.loadYear);
        // The rate rows are keyed by the year alone, which is the first four characters of the
        // period: 202406 gives 2024.
        const QString year = QString::fromLatin1(c.period).left(4);
        if (c.awEr)
            db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET S5_AW_ER=:V WHERE YEAR=:Y AND CPF_CAT='S' AND CPF_AGE_TYPE='5'"),
                           {{QStringLiteral("V"), m(c.awEr)}, {QStringLiteral("Y"), year}});
        // The column name contains a percent sign and so has to be quoted in the statement. Like
        // the update above, this one changes the single combination of category S and age type 5,
        // and all other rates stay as loaded.
        if (c.ee2)
            db::Query::run(db(), QStringLiteral("UPDATE CPFNEW2 SET [S2_EE%]=:V WHERE YEAR=:Y AND CPF_CAT='S' AND CPF_AGE_TYPE='5'"),
                           {{QStringLiteral("V"), m(c.ee2)}, {QStringLiteral("Y"), year}});
        PayRunOptions o = options(QString::fromLatin1(c.period));
        // The rates are checked once for the run and not per employee, so the cases need nobody to
        // pay. A run that is accepted still writes its cycle row with an empty list, and this is
        // how the test sees that it started.
        o.employeeCodes.clear();
        if (c.expected) {
            try {
                run(o);
                // Records the failure and goes on, so the remaining cases are still tried. FAIL,
                // as used in the version test, would leave the function at this point.
                ADD_FAILURE() << "the run started";
            } catch (const PayRunRefused& e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.expected) + outdated);
            }
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE")), 0);
        } else {
            EXPECT_NO_THROW(run(o));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CYCLE")), 1);
        }
    }
}

TEST_P(PayRunTest, FailureRollsBackTheWholeEmployeeAndIsReported)
{
    co->addStandardEmployees(4);
    run(options(QStringLiteral("202604")));
    // The basic of the first, good run is kept to compare with after the failed one. The rerun
    // clears the record before it computes, so an equal value at the end can come only from
    // undoing the clearing.
    const Money basicBefore = headerValue("BASIC", "E1").asMoney();

    // Recomputed with clearing: the failure must bring back the old record,
    // not leave it cleared or half written.
    steps.failEmployee = QStringLiteral("E1");
    // In a period run AllowanceAmount comes after the recurring items have been posted and the
    // computed rows reset. The failure therefore strikes in the middle, when there is already work
    // of this employee to take back.
    steps.failStep = QStringLiteral("AllowanceAmount");
    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    PayRunOptions o = options(QStringLiteral("202604"));
    o.processOption = QStringLiteral("2");
    const PayRunResult r = run(o);

    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.processed, 4);
    // ASSERT and not EXPECT, since the next lines read the first entry of the list and must not do
    // so when it is empty.
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].empCode, QStringLiteral("E1"));
    EXPECT_EQ(r.failures[0].message, QStringLiteral("Shift table unreadable for E1"));
    // The message is in the log although everything else of the employee was rolled back, so the
    // entry does not share the fate of the employee's rows.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Shift table unreadable for E1")));
    EXPECT_EQ(r.logCount, m("1"));
    EXPECT_EQ(prompt.last(), QStringLiteral("Please view the Log Report for details\n\rRecord count : 1."));

    EXPECT_EQ(headerValue("BASIC", "E1").asMoney(), basicBefore);
    EXPECT_EQ(rowsOf("P_HTRX", "E1"), 1);
    EXPECT_EQ(rowsOf("P_DTRXAW", "E1"), 2);
    EXPECT_EQ(rowsOf("YTDEMPL", "E1"), 1);
    // The next employee was computed after the failure.
    EXPECT_TRUE(steps.callsOf(QStringLiteral("E2")).contains(QStringLiteral("AssemblePayRecord")));

    // A first run that fails leaves nothing of the employee.
    db::Query::run(db(), QStringLiteral("DELETE FROM CYCLE"));
    db::Query::run(db(), QStringLiteral("DELETE FROM P_HTRX"));
    db::Query::run(db(), QStringLiteral("DELETE FROM P_DTRXAW"));
    db::Query::run(db(), QStringLiteral("DELETE FROM YTDEMPL"));
    // The recorder is still told to fail E1, and the deletes above have removed all that the
    // earlier runs wrote. This time there is no old record to bring back, so the rollback has to
    // leave E1 with no rows at all, while E2 gets its header as usual.
    const PayRunResult first = run(options(QStringLiteral("202604")));
    EXPECT_EQ(first.failed, 1);
    EXPECT_EQ(rowsOf("P_HTRX", "E1"), 0);
    EXPECT_EQ(rowsOf("P_DTRXAW", "E1"), 0);
    EXPECT_EQ(rowsOf("YTDEMPL", "E1"), 0);
    EXPECT_EQ(rowsOf("P_HTRX", "E2"), 1);
}

// A write refused late (the refusal comes with a later statement of the
// employee) fails that employee alone, and the employee's notices stay in
// the log.
TEST_P(PayRunTest, WriteRefusedAtTheEmployeesCommitFailsThatEmployeeAlone)
{
    co->addStandardEmployees(3);
    steps.failEmployee = QStringLiteral("E2");
    // Unlike failStep in the test before, this makes a write of the step fail. The step's own call
    // may end normally, and the run has to notice the refusal later and still give it to the right
    // employee.
    steps.failWriteStep = QStringLiteral("AllowanceAmount");
    const PayRunResult r = run(options(QStringLiteral("202604")));
    EXPECT_EQ(r.failed, 1);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].empCode, QStringLiteral("E2"));
    const QStringList log = errorLog();
    // The notice was logged while E2 was being computed and survives the rollback of E2's header
    // and allowance rows, which are checked below. Losing it would hide what the employee's
    // calculation had to say before it failed.
    EXPECT_TRUE(log.contains(QStringLiteral("Notice of E2"))) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log.contains(r.failures[0].message));
    EXPECT_EQ(rowsOf("P_HTRX", "E2"), 0);
    EXPECT_EQ(rowsOf("P_DTRXAW", "E2"), 0);
    // E1 comes before and E3 after the failing employee. Both keep their headers, so the rollback
    // reaches neither back into finished work nor forward into the rest of the run.
    EXPECT_EQ(rowsOf("P_HTRX", "E1"), 1);
    EXPECT_EQ(rowsOf("P_HTRX", "E3"), 1);
}

TEST_P(PayRunTest, FundClassNoneTurnsPrTheMonthAfterTheApproval)
{
    test::FixtureEmployee e;
    e.code = QStringLiteral("P1");
    e.salary = m("3500");
    e.hired = QDate(2024, 1, 2);
    e.fundLevy = QStringLiteral("NONE");
    // Approved on 15 March 2026: the March run still computes with NONE, and the April run is the
    // first to use PR.
    e.prApproved = QDate(2026, 3, 15);
    co->addEmployee(e);
    auto fundLevy = [&] {
        return db::Query::scalar(db(), QStringLiteral("SELECT FUND_LEVY FROM EMPLOYEE WHERE EMP_NO='P1'")).asString();
    };

    // March has to be run first, because the April run changes the class in the employee's own
    // row. Both the class used for the calculation and the stored one are checked each time, so a
    // change made in just one of them would show.
    run(options(QStringLiteral("202603")));
    EXPECT_EQ(steps.assembled["P1"].fundClass, QStringLiteral("NONE"));
    EXPECT_EQ(fundLevy(), QStringLiteral("NONE"));

    run(options(QStringLiteral("202604")));
    EXPECT_EQ(steps.assembled["P1"].fundClass, QStringLiteral("PR"));
    EXPECT_EQ(fundLevy(), QStringLiteral("PR"));
}

TEST_P(PayRunTest, SkipRulesWriteOneLineEach)
{
    test::FixtureEmployee base;
    base.salary = m("2000");
    base.hired = QDate(2020, 1, 2);
    // Every employee is a copy of the same base with one thing changed, so the line each one gets
    // can be put down to that change. The change is applied last and may therefore overwrite
    // anything, the code included.
    auto add = [&](const char* code, auto change) {
        test::FixtureEmployee e = base;
        e.code = QString::fromLatin1(code);
        change(e);
        co->addEmployee(e);
    };
    add("A1", [](test::FixtureEmployee& e) { e.payType = QStringLiteral("HRW"); });
    add("A2", [](test::FixtureEmployee& e) { e.terminated = e.lastPayment = QDate(2026, 3, 20); });
    add("A3", [](test::FixtureEmployee& e) { e.hired = QDate(2026, 5, 4); });
    // Left in March like A2, but the last payment is due on 30 April. The date of the last payment
    // decides, not the date of leaving, so A4 is paid in April and gets the code NT.
    add("A4", [](test::FixtureEmployee& e) { e.terminated = QDate(2026, 3, 20); e.lastPayment = QDate(2026, 4, 30); });
    // Hired in the window, first salary from May: paid from May.
    add("A5", [](test::FixtureEmployee& e) { e.hired = QDate(2026, 4, 20); });
    db::Query::run(db(), QStringLiteral("UPDATE EMP_PROS SET PAY_EFFECTIVE_DATE=:D WHERE EMP_CODE='A5'"),
                   {{QStringLiteral("D"), QDate(2026, 5, 1)}});

    const PayRunResult r = run(options(QStringLiteral("202604")));
    // Dates are shown as day, month and year. A5 is left out because of the effective date of 1
    // May, but its line shows the hire date of 20 April.
    EXPECT_EQ(r.windowLines, (QStringList{"Employee Code [A1 ] - Skipped  [PayType] : HRW",
                                          "Employee Code [A2 ] - Terminated 20/03/2026",
                                          "Employee Code [A3 ] - not hired 04/05/2026",
                                          "Employee Code [A4 ] ok!",
                                          "Employee Code [A5 ] - No payment 20/04/2026",
                                          " - END OF PROCESS - "}));
    EXPECT_EQ(r.skipped, 4);
    EXPECT_EQ(r.processed, 1);
    EXPECT_EQ(steps.assembled["A4"].terminationCode, QStringLiteral("NT"));
    // A skipped employee gets a window line but no header. The single row belongs to A4, the one
    // employee who was computed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM P_HTRX")), 1);

    // The selection leaves out stopped payments and those who left before
    // the year, without a line; a run told to keep stopped ones takes them.
    add("A6", [](test::FixtureEmployee& e) { e.code = QStringLiteral("A6"); });
    db::Query::run(db(), QStringLiteral("UPDATE EMPLOYEE SET STOP_IND='E' WHERE EMP_NO='A6'"));
    add("A7", [](test::FixtureEmployee& e) { e.terminated = e.lastPayment = QDate(2025, 11, 30); });
    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    // Built after A6 and A7 were added, so the list holds all seven employees. The run still
    // handles five, skipped and processed together, which shows that the run itself drops the
    // other two rather than relying on the list it is given.
    PayRunOptions o = options(QStringLiteral("202604"));
    const PayRunResult selected = run(o);
    EXPECT_EQ(selected.skipped + selected.processed, 5);
    EXPECT_FALSE(selected.windowLines.join(QLatin1Char('|')).contains(QStringLiteral("A6")));
    EXPECT_FALSE(selected.windowLines.join(QLatin1Char('|')).contains(QStringLiteral("A7")));
    prompt.answerYes(QStringLiteral("Reprocess Transaction"));
    o.skipStoppedEmployees = false;
    EXPECT_TRUE(run(o).windowLines.contains(QStringLiteral("Employee Code [A6 ] ok!")));

    // A mid-month run leaves out employees not paid half-monthly.
    const PayRunResult mid = run(options(QStringLiteral("202604"), QStringLiteral("M")));
    // A4 was paid in the end-of-month run a moment ago and is passed over under run code M, so
    // here the run code makes the difference and not the employee's dates.
    EXPECT_TRUE(mid.windowLines.contains(QStringLiteral("Employee Code [A4 ] - Monthly skip ")));
    EXPECT_EQ(mid.caption, QStringLiteral("Process Mid Month Payroll"));
}

// The time-clock loop applies the same hire and termination rules to the
// records the clock adds to, in its own words for the hire; in a mid-month
// run it pays a monthly-rated employee whose status is not plain service.
TEST_P(PayRunTest, TimeClockRunSkipsByTheSameRules)
{
    test::FixtureEmployee base;
    base.salary = m("2000");
    base.hired = QDate(2020, 1, 2);
    auto add = [&](const char* code, auto change) {
        test::FixtureEmployee e = base;
        e.code = QString::fromLatin1(code);
        change(e);
        co->addEmployee(e);
    };
    add("A2", [](test::FixtureEmployee& e) { e.terminated = e.lastPayment = QDate(2026, 3, 20); });
    add("A3", [](test::FixtureEmployee& e) { e.hired = QDate(2026, 5, 4); });
    add("A4", [](test::FixtureEmployee& e) { e.terminated = QDate(2026, 3, 20); e.lastPayment = QDate(2026, 4, 30); });
    add("A5", [](test::FixtureEmployee& e) { e.hired = QDate(2026, 4, 20); });
    add("A8", [](test::FixtureEmployee&) {});
    db::Query::run(db(), QStringLiteral("UPDATE EMP_PROS SET PAY_EFFECTIVE_DATE=:D WHERE EMP_CODE='A5'"),
                   {{QStringLiteral("D"), QDate(2026, 5, 1)}});
    const QStringList clock = {QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                               QStringLiteral("A8")};
    // A time-clock run works on headers that are already there; without one an employee is
    // reported as not found, as the test of the file's employees shows. Both cycles get their
    // headers now because the second run below uses run code M.
    for (const char* cycle : {"E", "M"})
        for (const QString& e : clock)
            db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, PAYDAY) VALUES ('202604', :C, :E, 10)"),
                           {{QStringLiteral("C"), QString::fromLatin1(cycle)}, {QStringLiteral("E"), e}});

    PayRunOptions o = options(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("TIMECLK"));
    o.employeeCodes = clock;
    o.timeClock.employees = clock;
    const PayRunResult end = run(o);
    // The line for A5 has a capital P in "No Payment", unlike the one of the ordinary run. The two
    // loops have their own texts, so making them alike in one place breaks the test of the other.
    EXPECT_EQ(end.windowLines, (QStringList{"Employee Code [A2 ] - Terminated 20/03/2026",
                                            "Employee Code [A3 ] - not hired 04/05/2026", "Employee Code [A4 ] ok!",
                                            "Employee Code [A5 ] - No Payment 20/04/2026", "Employee Code [A8 ] ok!",
                                            " - END OF PROCESS - "}));
    EXPECT_EQ(end.processed, 2);
    EXPECT_EQ(end.skipped, 3);

    // Only the run code changes between the two runs. A2 is now reported with a plain "skip"
    // instead of its termination date, A8 is left out as monthly, and A4, who has left but is
    // still due a payment, is paid in both.
    o.runCode = QStringLiteral("M");
    const PayRunResult mid = run(o);
    EXPECT_EQ(mid.windowLines, (QStringList{"Employee Code [A2 ] - skip", "Employee Code [A3 ] - not hired 04/05/2026",
                                            "Employee Code [A4 ] ok!", "Employee Code [A5 ] - No Payment 20/04/2026",
                                            "Employee Code [A8 ] - Monthly skip ", " - END OF PROCESS - "}));
}

// Each CUSTOM row the run asks lands in its typed switch; the first row of
// a key counts, and only the exact value turns a switch on.
TEST_P(PayRunTest, RunSetupTypesTheCompanySwitches)
{
    // The reader returns a string for either type of switch, so flags and text values fit in one
    // table and are compared in the same way.
    struct Case {
        const char* module;
        const char* parameter;
        const char* value;
        std::function<QString(const RunSwitches&)> read;
        const char* expected;
    };
    // Turns a pointer to a flag of RunSwitches into a reader for it. A case names its field
    // directly, so a renamed field stops the compilation instead of quietly testing something
    // else.
    const auto yes = [](bool RunSwitches::*field) {
        return [field](const RunSwitches& s) { return QString::fromLatin1(s.*field ? "on" : "off"); };
    };
    const auto text = [](QString RunSwitches::*field) { return [field](const RunSwitches& s) { return s.*field; }; };
    // Not every switch is turned on by YES. AUTONPL/AUTONPL and WEEKLY/WEEKLY expect their own
    // name, while PAYROLL/WEEKLY takes YES for the same flag, and for CFUNDS a row with an empty
    // value is enough. Text values are taken over as written, except that the guaranteed overtime
    // code loses the spaces around it.
    const std::vector<Case> cases = {
        {"LEAVE", "PROCESS_CANCEL", "YES", yes(&RunSwitches::leaveProcessCancel), "on"},
        {"PAYROLL", "PRORATE_ALLW", "PRORATEALLW", text(&RunSwitches::prorateAllowanceMode), "PRORATEALLW"},
        {"PAYROLL", "GUARENTEEDOT", "YES", yes(&RunSwitches::guaranteedOt), "on"},
        {"PAYROLL", "GUARENTEEDCD", " GOT ", text(&RunSwitches::guaranteedOtCode), "GOT"},
        {"PAYROLL", "FIXED_AMT", "YES", yes(&RunSwitches::fixedAmount), "on"},
        {"PAYROLL", "SDF", "YES", yes(&RunSwitches::sdf), "on"},
        {"PAYROLL", "SDF", "yes", yes(&RunSwitches::sdf), "off"},
        {"PAYROLL", "SDF", "Y", yes(&RunSwitches::sdf), "off"},
        {"PAYROLL", "CPFALLOW", "YES", yes(&RunSwitches::cpfOnAllowances), "on"},
        {"AUTONPL", "AUTONPL", "AUTONPL", yes(&RunSwitches::autoNpl), "on"},
        {"AUTONPL", "AUTONPL", "YES", yes(&RunSwitches::autoNpl), "off"},
        {"ECLAIM", "CYCLE", "E", text(&RunSwitches::eClaimCycle), "E"},
        {"PAYROLL", "SERVICE_POINT_RD", "YES", yes(&RunSwitches::servicePointRestDay), "on"},
        {"ECLAIM", "ECLAIM", "YES", yes(&RunSwitches::eClaim), "on"},
        {"PAYROLL", "IS_FUND_NONPY", "YES", yes(&RunSwitches::fundNonPayable), "on"},
        {"PAYROLL", "INSURANCE_PLAN", "INS", text(&RunSwitches::insurancePlan), "INS"},
        {"PAYROLL", "CAPPING", "1200.50", text(&RunSwitches::benefitCapping), "1200.50"},
        {"PAYROLL", "OTRATE", "OT1", text(&RunSwitches::otRate), "OT1"},
        {"PAYROLL", "PAYCODE", "PC1", text(&RunSwitches::payCode), "PC1"},
        {"PAYROLL", "IS_NPL_OW", "YES", text(&RunSwitches::nplOw), "YES"},
        {"PAYROLL", "WEEKLY", "YES", yes(&RunSwitches::weekly), "on"},
        {"WEEKLY", "WEEKLY", "WEEKLY", yes(&RunSwitches::weekly), "on"},
        {"WEEKLY", "WEEKLY", "YES", yes(&RunSwitches::weekly), "off"},
        {"CFUNDS", "ANY", "", yes(&RunSwitches::communityFunds), "on"},
        {"PAYROLL", "GETCPFMAX", "YES", yes(&RunSwitches::cpfMaxOverAccount), "on"},
        {"PAYROLL", "GETCPFMAX", "NO", yes(&RunSwitches::cpfMaxOverAccount), "off"},
        // Another module's row of the same name is not the switch.
        {"LEAVE", "SDF", "YES", yes(&RunSwitches::sdf), "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "/" + c.parameter + "=" + c.value);
        // Each case stands alone in the table. A YES left over from an earlier case, such as that
        // of SDF, would be found first and turn the switch on where off is expected.
        db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM"));
        db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES (:M, :P, :V)"),
                       {{QStringLiteral("M"), QString::fromLatin1(c.module)}, {QStringLiteral("P"), QString::fromLatin1(c.parameter)},
                        {QStringLiteral("V"), QString::fromLatin1(c.value)}});
        EXPECT_EQ(c.read(loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E")).switches), QString::fromLatin1(c.expected));
    }

    // Nothing set: everything off.
    db::Query::run(db(), QStringLiteral("DELETE FROM CUSTOM"));
    const RunSwitches none = loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E")).switches;
    EXPECT_FALSE(none.sdf || none.weekly || none.cpfOnAllowances || none.communityFunds || none.autoNpl);
    EXPECT_TRUE(none.insurancePlan.isEmpty());

    // The first row of a key counts.
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES "
                                        "('PAYROLL', 'SDF', 'NO'), ('PAYROLL', 'SDF', 'YES')"));
    EXPECT_FALSE(loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E")).switches.sdf);

    // The session's customer codes come with the set-up; the CPF-on-
    // allowance switch gives the run a customer code of its own.
    common::CustomerProfile customer({.customerId = QStringLiteral("ESPP"), .customerIdValue = QStringLiteral("500"), .customId6 = QStringLiteral("KESTRAN")});
    RunSetup plain = loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E"), customer);
    EXPECT_TRUE(payrun::Variants::of(plain.customer).capsEsppContributions);
    EXPECT_FALSE(payrun::Variants::of(plain.customer).cpfOnAllowanceItems);
    EXPECT_FALSE(plain.switches.cpfOnAllowanceItems);
    // The code $CPFALLO turns the switch on through the customer alone: at this point the table
    // holds just the two SDF rows and none for CPFALLOW.
    common::CustomerProfile ownCode({.customerId = QStringLiteral("$CPFALLO")});
    EXPECT_TRUE(loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E"), ownCode).switches.cpfOnAllowanceItems);
    db::Query::run(db(), QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'CPFALLOW', 'YES')"));
    // The same customer as before, now with the CPFALLOW row. The run's own code takes the place
    // of the customer's, so the ESPP cap that held in the plain set-up is gone, and the nett
    // carried forward comes with the new code.
    RunSetup allowance = loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E"), customer);
    EXPECT_TRUE(payrun::Variants::of(allowance.customer).cpfOnAllowanceItems);
    EXPECT_TRUE(allowance.switches.cpfOnAllowanceItems);
    EXPECT_FALSE(payrun::Variants::of(allowance.customer).capsEsppContributions);
    EXPECT_TRUE(payrun::Variants::of(allowance.customer).carriesNettForward);
}

// Calls back before each employee of the run (1 for the first).
class SteppingProgress : public ui::Progress {
public:
    // May be left empty, in which case the run goes through without interruption and no employees
    // are counted.
    std::function<void(int)> beforeEmployee;
    void start(int, const QString&) override {}
    // Returning true lets the run go on. The number is raised before it is handed over, so the
    // first employee gets 1, and change in the next test waits for exactly that value.
    bool step() override
    {
        if (beforeEmployee)
            beforeEmployee(++steps_);
        return true;
    }
    void setText(const QString&) override {}
    void end() override {}

private:
    int steps_ = 0;
};

// The company switches and the customer codes are read once, when the run
// starts: a change after that reaches no employee of the run. A weekly run
// shows it: it pays every pay type only under PAYROLL/WEEKLY or an advance
// customer, and says "Skipped [PayType]" for each employee otherwise.
TEST_P(PayRunTest, SwitchesAndCustomerCodesAreReadOnceWhenTheRunStarts)
{
    co->addStandardEmployees(4);
    const QString weeklyRow = QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'WEEKLY', 'YES')");
    const QString noWeeklyRow = QStringLiteral("DELETE FROM CUSTOM WHERE MODULE='PAYROLL' AND PARAMETER='WEEKLY'");
    // Makes one weekly run, code 1, and counts the employees turned away for their pay type. The
    // count stands for the setting the run worked with: 0 when every pay type is paid, and the
    // full number when none of these is.
    const auto payTypeSkips = [&](const std::function<void(int)>& beforeEmployee, const PayRunSession& s) {
        SteppingProgress p;
        p.beforeEmployee = beforeEmployee;
        PayRunOptions o = options(QStringLiteral("202604"), QStringLiteral("1"));
        o.askBeforeRerun = false;
        const PayRunResult r = runPayroll(db(), s, o, steps.steps(), prompt, p);
        return r.windowLines.filter(QStringLiteral("Skipped  [PayType]")).size();
    };
    const auto change = [&](const QString& sql) {
        // The statement is captured by value because the returned function is called later, during
        // the run, when the argument of change no longer exists. It acts before the first employee
        // only, so the setting is altered once, after the run has read its set-up.
        return [this, sql](int employee) {
            if (employee == 1)
                db::Query::run(db(), sql);
        };
    };

    // Without the switch no employee of these pay types is paid in a weekly run.
    const qsizetype all = payTypeSkips({}, session);
    // If nobody were turned away without the switch, the comparisons with this number below would
    // hold whatever the run did, so the test stops here in that case.
    ASSERT_GT(all, 0);

    // The switch on at the start, off before the first employee: still on.
    db::Query::run(db(), weeklyRow);
    EXPECT_EQ(payTypeSkips({}, session), 0);
    // Each run here leaves the table as the next one needs it. This one removes the row while it
    // is running and still pays everybody; the next therefore starts without the switch, puts the
    // row back in and still turns everybody away.
    EXPECT_EQ(payTypeSkips(change(noWeeklyRow), session), 0);
    // Off at the start, on before the first employee: still off.
    EXPECT_EQ(payTypeSkips(change(weeklyRow), session), all);
    // The run before this has put the row in again. It has to go, or the advance customer's runs
    // would pay every pay type because of the switch and not because of the customer.
    db::Query::run(db(), noWeeklyRow);

    // An advance customer's weekly runs pay every pay type too; under the
    // CPF-on-allowance switch the run has a customer code of its own.
    PayRunSession advance = session;
    advance.customer = common::CustomerProfile({.customerId = QStringLiteral("ZQJ")});
    EXPECT_EQ(payTypeSkips({}, advance), 0);
    const QString cpfAllow = QStringLiteral("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('PAYROLL', 'CPFALLOW', 'YES')");
    db::Query::run(db(), cpfAllow);
    // The CPFALLOW row gives the run another customer code, and with it the advance customer's
    // right to pay every pay type is lost. The next line deletes that row during the run, which
    // changes nothing for that run, and the run after it is back to 0.
    EXPECT_EQ(payTypeSkips({}, advance), all);
    EXPECT_EQ(payTypeSkips(change(QStringLiteral("DELETE FROM CUSTOM WHERE PARAMETER='CPFALLOW'")), advance), all);
    EXPECT_EQ(payTypeSkips({}, advance), 0);
    EXPECT_EQ(payTypeSkips(change(cpfAllow), advance), 0);
}

TEST_P(PayRunTest, EscapeAsksBeforeStopping)
{
    co->addStandardEmployees(4);
    progress = ui::CountingProgress(2);   // Esc after the second employee
    // The answers are used in turn. After the second employee the question is answered with no, so
    // the third is still computed; then it comes again, is answered with yes, and the run ends
    // with three processed.
    prompt.answerNo(QStringLiteral("Abort Payroll process ?"));
    prompt.answerYes(QStringLiteral("Abort Payroll process ?"));
    const PayRunResult r = run(options(QStringLiteral("202604")));
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.processed, 3);
    // An aborted run closes the window text with the same line as a complete one, so the line
    // alone does not tell that everybody was computed. The aborted flag does.
    EXPECT_EQ(r.windowLines.last(), QStringLiteral(" - END OF PROCESS - "));
    EXPECT_EQ(rowsOf("P_HTRX", "E4"), 0);
}

TEST_P(PayRunTest, YearToDateRowIsCheckedAgainstTheHeader)
{
    co->addStandardEmployees(4);
    PayRunOptions o = options(QStringLiteral("202604"));
    o.employeeCodes = {QStringLiteral("E1")};
    o.askBeforeRerun = false;
    // The four cases compute the same employee in the same period, so every one of them has to
    // clear the record of the case before it and write it again.
    o.processOption = QStringLiteral("2");
    const QString missing = QStringLiteral("Employee# E1 Unable to locate YTDEMPL record!. Re-process the payroll for the affected employee.");
    const QString differs = QStringLiteral("Employee# E1 YTDEMPL record not consistent!. Re-process the payroll for the affected employee.");
    struct Case {
        bool writeYtd;
        const char* headerCpf;
        QStringList expected;
    };
    // A missing year-to-date row is compared as if it held nothing: with 125.40 in the header it
    // gives both notices, the missing row first, and with 0 in the header just the one.
    for (const Case& c : {Case{true, "0", {}}, Case{true, "125.40", {differs}}, Case{false, "0", {missing}},
                          Case{false, "125.40", {missing, differs}}}) {
        SCOPED_TRACE(std::string(c.writeYtd ? "ytd " : "no ytd ") + c.headerCpf);
        steps.writeYearToDate = c.writeYtd;
        steps.headerEmployeeCpf = m(c.headerCpf);
        const PayRunResult r = run(o);
        // The whole log is compared although the cases share one database. The third case expects
        // its own single message and not the one of the second, so the log holds the notices of
        // the latest run alone.
        EXPECT_EQ(errorLog(), c.expected);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(prompt.last(), QStringLiteral("Please view the Log Report for details\n\rRecord count : ")
                                         + QString::number(c.expected.size()) + QStringLiteral("."));
        }
        EXPECT_EQ(r.logCount, Money::fromUnits(c.expected.size()));
        EXPECT_EQ(r.processed, 1);   // notices, not failures
    }
}

TEST_P(PayRunTest, TimeClockRunWalksTheFilesEmployees)
{
    co->addStandardEmployees(4);
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY) VALUES ('202604', 'E', 'E1', 3000, 22)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY) VALUES ('202604', 'E', 'E2', 0, 20)"));
    PayRunOptions o = options(QStringLiteral("202604"), QStringLiteral("E"), QStringLiteral("TIMECLK"));
    // Four different situations in the order of the file: E2 has a header, e1 is written in small
    // letters, X9 is no employee, and E3 is an employee without a header. The lines come in this
    // order too, and just X9 gets the one that names the transfer.
    o.timeClock.employees = {QStringLiteral("E2"), QStringLiteral("e1"), QStringLiteral("X9"), QStringLiteral("E3")};
    const PayRunResult r = run(o);
    EXPECT_EQ(r.windowLines, (QStringList{"Employee Code [E2 ] ok!", "Employee Code [e1 ] - not found ",
                                          "[TMS Transfer] Employee Code [X9 ] - not found ", "Employee Code [E3 ] - not found ",
                                          " - END OF PROCESS - "}));
    EXPECT_EQ(r.processed, 1);
    const QStringList e2 = steps.callsOf(QStringLiteral("E2"));
    ASSERT_FALSE(e2.isEmpty());
    // The time clock posts no recurring items; the pay days are the
    // header's as the clock's transfer left them.
    EXPECT_EQ(e2, (QStringList{"ResetComputedAllowanceRows", "AllowanceAmount", "ComputeRateBases", "ComputeRateBases(OTNPL)",
                               "PostLoanRepayments", "AssemblePayRecord"}));
    // The header had 20 pay days, and these are kept instead of the month's 22. E1's header with
    // 22 is not used at all, since the file's e1 was not matched to it.
    EXPECT_EQ(steps.assembled["E2"].payDays, m("20"));
    EXPECT_TRUE(steps.callsOf(QStringLiteral("E1")).isEmpty());
}

// An employee last paid before his group's first period of the year, or
// hired after its last, is left out of the run. The group's first row of
// such a period (by RID) decides, whatever YEAR the row says.
TEST_P(PayRunTest, TheGroupsFirstAndLastPeriodsOfTheYearLeaveEmployeesOut)
{
    const auto employee = [&](const char* code, QDate hired, QDate lastPayment) {
        co->addEmployee({.code = QString::fromLatin1(code), .salary = m("3000"), .hired = hired, .lastPayment = lastPayment}, false);
    };
    employee("P1", QDate(2020, 1, 1), QDate(2025, 12, 20)); // paid last before January: out
    employee("P2", QDate(2020, 1, 1), QDate(2026, 1, 5));   // within January's first row
    // The last payment on 5 January lies after the start of January's first row on 1 January.
    // Measured against the later row, which starts on 10 January, it would be too early and P2
    // would be left out like P1.
    employee("P3", QDate(2026, 4, 10), QDate());            // hired after December's row: out
    // Hired before 31 March, the date on which December's changed row ends, and so kept. P3, hired
    // on 10 April, comes after it and is out, even though the hire falls within the April period
    // being run.
    employee("P4", QDate(2026, 3, 10), QDate());
    // A later row of January would leave P2 out: the first one decides.
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, TOTAL, START_DATE, MID_DATE, END_DATE) "
                                        "VALUES ('MTH', 2026, '202601', 0, :S, :S, :E)"),
                   {{QStringLiteral("S"), QDate(2026, 1, 10)}, {QStringLiteral("E"), QDate(2026, 2, 9)}});
    // December's row says no year and ends on 31 March.
    db::Query::run(db(), QStringLiteral("UPDATE PGRP_TRX SET YEAR = 0, END_DATE = :E WHERE PAY_GROUP = 'MTH' AND PERIOD = '202612'"),
                   {{QStringLiteral("E"), QDate(2026, 3, 31)}});
    PayRunOptions o = options(QStringLiteral("202604"));
    o.employeeCodes = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")};
    run(o);
    QStringList computed;
    // Goes by the recorded steps and not by the window lines, since being left out here means that
    // nothing at all was computed for the employee.
    for (const QString& code : std::as_const(o.employeeCodes))
        if (!steps.callsOf(code).isEmpty())
            computed << code;
    EXPECT_EQ(computed, (QStringList{QStringLiteral("P2"), QStringLiteral("P4")}));
}

// The set-up answers for a group's rows of the run's period, the one
// before and the year's first and last only while the connection asking
// has not written PGRP_TRX since the set-up was read (another connection:
// at all); for other periods it leaves the asking to the table.
TEST_P(PayRunTest, TheSetUpAnswersForAGroupsPeriodUntilTheTableIsWritten)
{
    // Read once, before any write, and asked again throughout the test. What changes later is not
    // this set-up but whether it still gives an answer from what it has read.
    const RunSetup s = loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E"));
    // Tells three outcomes apart. "ask" means that the set-up does not know and the table has to
    // be read, "none" that it knows there is no such row, and a date is the start of the period it
    // has kept. Taking the first for the second would lose a period that exists.
    const auto startOf = [&](db::Database& on, const char* group, const char* period) -> QString {
        const auto w = s.keyedPeriodWindow(on, QString::fromLatin1(group), QString::fromLatin1(period));
        return !w ? QStringLiteral("ask") : *w ? (*w)->start.toString(Qt::ISODate) : QStringLiteral("none");
    };
    const auto write = [](db::Database& on) {
        db::Query::run(on, QStringLiteral("UPDATE PGRP_TRX SET START_DATE = :S WHERE PAY_GROUP = 'MTH' AND PERIOD = '202601'"),
                       {{QStringLiteral("S"), QDate(2026, 1, 2)}});
    };
    // A second connection is opened on PostgreSQL only. On another engine the pointer stays empty
    // and the checks that need it are left out.
    std::unique_ptr<db::Database> other;
    if (db().engine() == db::Engine::PostgreSQL)
        other = std::make_unique<db::Database>(db().settings());
    // For the run of 202604 the first four cases are the first, the last, the current and the
    // previous period. NOGROUP has no rows, and the set-up can say so without asking, whereas
    // 202606 is none of these periods and has to be asked for.
    const struct {
        const char* group;
        const char* period;
        const char* start;
    } cases[] = {{"MTH", "202601", "2026-01-01"}, {"MTH", "202612", "2026-12-01"}, {"MTH", "202604", "2026-04-01"},
                 {"MTH", "202603", "2026-03-01"}, {"NOGROUP", "202601", "none"}, {"MTH", "202606", "ask"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(startOf(db(), c.group, c.period), QString::fromLatin1(c.start)) << c.group;
        if (other) {
            EXPECT_EQ(startOf(*other, c.group, c.period), QString::fromLatin1(c.start)) << c.group;
        }
    }
    write(db());
    EXPECT_EQ(startOf(db(), "MTH", "202601"), QStringLiteral("ask"));
    if (other) {
        write(*other);
        // The write changed January's row, but the question is about December. A write anywhere in
        // the table ends the answers for the connection that made it, not just those for the row
        // concerned.
        EXPECT_EQ(startOf(*other, "MTH", "202612"), QStringLiteral("ask"));
    }
}

VELTO_DB_TEST_SUITE(PayRunTest);

} // namespace
