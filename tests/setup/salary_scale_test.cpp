/*
 * Checks the schedule, increment and report functions directly against a database, without a form.
 * A schedule is the set of SCALETBL rows for one year and scale, with steps numbered from 1. An
 * increment reads an employee's last EMP_PROS record, looks up the next amount in the schedule and
 * writes a record dated on the paid date. The fixture's helpers seed these rows and read them back
 * as plain values or text. Answers are queued on the scripted prompt before a call, and the
 * progress object both records the run and can stop it.
 */
#include "setup_fixture.h"

#include "common/sql/employee_sql.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/salary_scale.h"

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

// Amounts are given in whole cents to keep comparisons exact: 123456 stands for 1,234.56.
Money cents(qint64 c)
{
    return Money::fromCents(c);
}

class SalaryScale : public test::SetupDbTest {
protected:
    void SetUp() override
    {
        SetupDbTest::SetUp();
        createTables({"PAYPARA1", "CODE", "SCALETBL", "EMP_PROS", "EMPSERV", "PGRP_TRX"});
        // The report takes its company name from this row when its parameters carry none.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY) VALUES ('2024', 'ACME PTE LTD')"));
        addCode("SAL", "S1", "Scale one");
        addCode("SAL", "S2", "Scale two");
        addCode("PRO", "INC", "Increment");
    }
    // Scales are codes in category SAL and progression codes are in category PRO, so adding a SAL
    // code also adds a scale to the initialisation.
    void addCode(const char* category, const char* code, const char* desc)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, :K, :D)"),
                       {{"C", category}, {"K", code}, {"D", desc}});
    }
    // The position in the list gives the step number: {100000, 123456} writes step 1 at 1000.00
    // and step 2 at 1234.56. A 0 still writes a row, which differs from having no step there.
    void addSteps(const QString& year, const QString& scale, const QList<qint64>& amountsInCents)
    {
        for (int i = 0; i < amountsInCents.size(); ++i)
            db::Query::run(db(), QStringLiteral("INSERT INTO SCALETBL (NYEAR, CODE, STEP, VALUE) VALUES (:Y, :C, :S, :V)"),
                           {{"Y", year}, {"C", scale}, {"S", i + 1}, {"V", cents(amountsInCents[i])}});
    }
    QList<ScheduleStep> steps(const QString& year, const QString& scale) { return ScheduleSteps(db(), year, scale); }

    // Holds the values that vary between tests; addCareer fills the other columns with fixed ones.
    struct Career {
        QDate paid;
        QString scale;
        int step = 0;
        qint64 oldCents = 0, newCents = 0;
    };
    // The increment is worked out as new minus old, so 90000 and 100000 cents give 100.00. Code,
    // department, reasons, remarks and review date are fixed and filled in, which lets a test see
    // which of them a new record takes over and which it clears.
    void addCareer(const QString& emp, const Career& c)
    {
        db::Query::run(db(),
                       QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, CODE, PROGRESSION_DATE, OLD_SALARY, "
                                      "INCREMENT_AMT, NEW_SALARY, SALARY_SCALE, STEP, DEPARTMENT, REASONS, REMARKS, "
                                      "INCRE_REVIEW_DATE, SALTYPE) VALUES (:E, :P, 'HIRE', :P, :O, :I, :N, :S, :T, 'OPS', "
                                      "'joined', 'note', :R, 'M')"),
                       {{"E", emp}, {"P", c.paid}, {"O", cents(c.oldCents)}, {"I", cents(c.newCents - c.oldCents)},
                        {"N", cents(c.newCents)}, {"S", c.scale}, {"T", c.step}, {"R", QDate(2024, 12, 1)}});
    }
    // The EMPSERV row ties the employee to the session's user; with visible set to false it is
    // left out and the global run must pass the employee by. Career records are added separately.
    void addEmployee(const QString& emp, const QDate& lastPayment = QDate(), bool visible = true)
    {
        db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP, LAST_PAYMENT_DATE) VALUES (:E, :E, 'G1', :L)"),
                       {{"E", emp}, {"L", lastPayment}});
        if (visible)
            db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"),
                           {{"E", emp}, {"U", session_.UserId}});
    }
    // The effective date ends up in PROGRESSION_DATE and the paid date in PAY_EFFECTIVE_DATE,
    // which also identifies the record to edit or remove. The employee selection matters to the
    // global run; the single-employee tests pass the same parameters without having any EMPLOYEE
    // rows.
    GlobalIncrementParams params(IncrementOption option = IncrementOption::UpdateCareer)
    {
        GlobalIncrementParams p;
        p.option = option;
        p.progressionCode = QStringLiteral("INC");
        p.effectiveDate = QDate(2024, 4, 1);
        p.paidDate = QDate(2024, 4, 30);
        p.scheduleYear = QStringLiteral("2024");
        p.activeYear = QStringLiteral("2024");
        p.employees = GlobalIncrementSelection(common::EmployeeSqlContext::of(session_.UserId, session_.PeriodYear, session_.customer),
                                               session_.companyContext(), session_.filterContext());
        return p;
    }
    // The employee's career records in key order: date, code, old, increment, new, step.
    QStringList careerOf(const QString& emp)
    {
        QStringList out;
        // ID breaks the tie between records of the same date, so the order of the result is fixed.
        db::Query q(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE, ID"));
        q.bind(QStringLiteral("E"), emp);
        // The five texts go in through one arg call and the integer step through a second, which
        // fills the remaining %6.
        for (q.open(); !q.eof(); q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.date(QStringLiteral("PAY_EFFECTIVE_DATE")).toString(Qt::ISODate), q.text(QStringLiteral("CODE")),
                            q.money(QStringLiteral("OLD_SALARY")).toString(), q.money(QStringLiteral("INCREMENT_AMT")).toString(),
                            q.money(QStringLiteral("NEW_SALARY")).toString())
                       .arg(q.integer(QStringLiteral("STEP")));
        return out;
    }
};

// ---- schedules ---------------------------------------------------------------

TEST_P(SalaryScale, NewScheduleTakesLastYearsAmountsStepByStep)
{
    addSteps("2023", "S1", {150000, 160050, 170099});
    addSteps("2023", "S2", {999900});
    ScriptedPrompt prompt;
    prompt.answerYes(QStringLiteral("Create Salary Shedule : S1"));
    // Five steps are asked for and last year has three: steps 1 to 3 take its amounts, steps 4 and
    // 5 are created at zero.
    EXPECT_TRUE(LoadSchedule(db(), "2024", "S1", 5, &prompt));
    const QList<ScheduleStep> want{{1, cents(150000)}, {2, cents(160050)}, {3, cents(170099)}, {4, Money()}, {5, Money()}};
    EXPECT_EQ(steps("2024", "S1"), want);
    // Last year's schedule and the other scale are untouched.
    EXPECT_EQ(steps("2023", "S1").size(), 3);
    // S2 also has a schedule for 2023, but loading S1 must not create one for it.
    EXPECT_TRUE(steps("2024", "S2").isEmpty());
    // A schedule with steps is shown as it is, without a question.
    EXPECT_TRUE(LoadSchedule(db(), "2024", "S1", 8, &prompt));
    // Asking for 8 steps does not extend the five that exist.
    EXPECT_EQ(steps("2024", "S1").size(), 5);
    // One question in the list, although the schedule was loaded twice.
    EXPECT_EQ(prompt.texts(), QStringList{"Create Salary Shedule : S1"});
}

TEST_P(SalaryScale, DecliningTheNewScheduleWritesNothing)
{
    ScriptedPrompt prompt;
    prompt.answerNo(QStringLiteral("Create Salary Shedule : S2"));
    // False tells the caller that there is no schedule to show.
    EXPECT_FALSE(LoadSchedule(db(), "2024", "S2", 25, &prompt));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCALETBL"), 0);
    // Without a question (the initialisation) the default 25 steps come at 0.00.
    EXPECT_TRUE(LoadSchedule(db(), "2024", "S2", kDefaultScheduleSteps, nullptr));
    // A null prompt means create without asking. There is no 2023 schedule for S2, so nothing but
    // zeros can be filled in.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCALETBL WHERE NYEAR = '2024' AND CODE = 'S2' AND VALUE = 0"), 25);
    // With 25 rows, a highest step of 25 rather than 24 shows that numbering starts at 1.
    EXPECT_EQ(count("SELECT MAX(STEP) FROM SCALETBL"), 25);
}

TEST_P(SalaryScale, DeleteRemovesOnlyThatYearsScale)
{
    addSteps("2024", "S1", {100000, 110000});
    addSteps("2024", "S2", {200000});
    addSteps("2023", "S1", {90000});
    ScriptedPrompt prompt;
    prompt.answerNo(QStringLiteral("Delete Salary Shedule code : S1"));
    // The result is the number of steps deleted: 0 after a No, 2 after the Yes below.
    EXPECT_EQ(DeleteSchedule(db(), "2024", "S1", prompt), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCALETBL"), 4);
    prompt.answerYes(QStringLiteral("Delete Salary Shedule code : S1"));
    EXPECT_EQ(DeleteSchedule(db(), "2024", "S1", prompt), 2);
    EXPECT_TRUE(steps("2024", "S1").isEmpty());
    // These two rows share either the year or the scale with the deleted ones, so a delete that
    // left out one of the two conditions would take one of them.
    EXPECT_EQ(steps("2024", "S2").size(), 1);
    EXPECT_EQ(steps("2023", "S1").size(), 1);
}

TEST_P(SalaryScale, InitializeMakesEveryScalesScheduleAndStopsOnEsc)
{
    addSteps("2023", "S2", {123456});
    {
        ScriptedPrompt prompt;
        prompt.answerYes(QStringLiteral("Initialize Salary Shedule for Year : 2024"));
        ui::CountingProgress progress;
        // The result counts scales, not steps. INC is a code too, but in category PRO, so it is
        // not counted.
        EXPECT_EQ(InitializeSchedules(db(), "2024", 3, prompt, progress), 2);
        EXPECT_EQ(progress.steps(), 2);
        // The text left standing is that of S2, so the scales are taken in code order.
        EXPECT_EQ(progress.text(), QStringLiteral("Initialize Shedule : S2"));
        EXPECT_EQ(prompt.last(), QStringLiteral("-- COMPLETED --"));
        EXPECT_EQ(steps("2024", "S1").size(), 3);
        const QList<ScheduleStep> s2{{1, cents(123456)}, {2, Money()}, {3, Money()}};
        // S2 copies its single amount from 2023 and is filled up with zeros to the three steps
        // asked for.
        EXPECT_EQ(steps("2024", "S2"), s2);
    }
    {
        ScriptedPrompt prompt;
        prompt.answerYes();
        ui::CountingProgress progress(1);   // Esc before the second scale
        // The database still holds the rows of the first block, so this one uses 2025, a year
        // without schedules. S1 is finished before the stop and stays written.
        EXPECT_EQ(InitializeSchedules(db(), "2025", 2, prompt, progress), 1);
        EXPECT_EQ(steps("2025", "S1").size(), 2);
        EXPECT_TRUE(steps("2025", "S2").isEmpty());
    }
}

// ---- one employee's increment ----------------------------------------------------

TEST_P(SalaryScale, IncrementMovesToTheNextStepWithAnAmount)
{
    // S1: 1,000.00 1,234.56 1,500.05 1,750.00 2,000.00; S2: two steps, then zeros.
    addSteps("2024", "S1", {100000, 123456, 150005, 175000, 200000});
    addSteps("2024", "S2", {300000, 310000, 0, 0});
    // Each case gives the employee's last career record and the record expected after it, in the
    // text form of careerOf.
    struct Case {
        const char* emp;
        Career last;
        QString want;   // the new record; empty: nothing written
    };
    // The last record's new salary becomes the old salary, and the increment is the difference to
    // the step's amount. For E2, step 2 moves to step 3: 1500.05 - 1234.56 = 265.49. For E5, steps
    // 3 and 4 exist but hold 0, so step 2 with 3100.00 is used again. A scale of NONE or an empty
    // one writes nothing, while the unknown scale S9 of E8 still writes a copy under the new code
    // and dates.
    const QList<Case> cases{
        {"E1", {QDate(2023, 4, 1), "S1", 1, 90000, 100000}, "2024-04-30 INC 1000.00 234.56 1234.56 2"},
        {"E2", {QDate(2023, 4, 1), "S1", 2, 100000, 123456}, "2024-04-30 INC 1234.56 265.49 1500.05 3"},
        // On the top step: the top step's amount again.
        {"E3", {QDate(2023, 4, 1), "S1", 5, 175000, 200000}, "2024-04-30 INC 2000.00 0.00 2000.00 5"},
        // Paid above the scale's top: the increment is negative, to the cent.
        {"E4", {QDate(2023, 4, 1), "S1", 5, 200000, 200001}, "2024-04-30 INC 2000.01 -0.01 2000.00 5"},
        // The next steps hold 0: the highest step with an amount.
        {"E5", {QDate(2023, 4, 1), "S2", 2, 300000, 310000}, "2024-04-30 INC 3100.00 0.00 3100.00 2"},
        {"E6", {QDate(2023, 4, 1), "NONE", 3, 100000, 100000}, ""},
        {"E7", {QDate(2023, 4, 1), "", 3, 100000, 100000}, ""},
        // No schedule for the scale that year: the record is copied as it was.
        {"E8", {QDate(2023, 4, 1), "S9", 3, 100000, 111111}, "2024-04-30 INC 1000.00 111.11 1111.11 3"},
    };
    for (const Case& c : cases) {
        // Names the employee in any failure inside the loop.
        SCOPED_TRACE(c.emp);
        addCareer(c.emp, c.last);
        // The return value must agree with whether a record was written.
        EXPECT_EQ(IncrementEmployee(db(), c.emp, params()), !c.want.isEmpty());
        const QStringList career = careerOf(c.emp);
        // This has to be an ASSERT, because career[1] below needs the second record to exist.
        ASSERT_EQ(career.size(), c.want.isEmpty() ? 1 : 2);
        if (!c.want.isEmpty()) {
            EXPECT_EQ(career[1], c.want);
        }
    }
    // Without a career record there is nothing to start from, so the result is false.
    EXPECT_FALSE(IncrementEmployee(db(), "NOBODY", params()));
}

TEST_P(SalaryScale, NewCareerRecordCopiesTheLastOneExceptItsNotes)
{
    addSteps("2024", "S1", {100000, 123456});
    // The older record has another scale and step, so starting from the wrong one would show in
    // SALARY_SCALE and the salary below.
    addCareer("E1", {QDate(2022, 1, 1), "S2", 9, 50000, 60000});
    addCareer("E1", {QDate(2023, 4, 1), "S1", 1, 90000, 100000});
    ASSERT_TRUE(IncrementEmployee(db(), "E1", params()));
    db::Query q(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = 'E1' AND PAY_EFFECTIVE_DATE = :P"));
    q.bind(QStringLiteral("P"), QDate(2024, 4, 30));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("CODE"), QStringLiteral("INC"));
    EXPECT_EQ(q.date("PROGRESSION_DATE"), QDate(2024, 4, 1));
    EXPECT_EQ(q.text("SALARY_SCALE"), QStringLiteral("S1"));
    // Department and salary type carry over from the last record; reasons, remarks and review date
    // belong to that earlier event and must come out blank.
    EXPECT_EQ(q.text("DEPARTMENT"), QStringLiteral("OPS"));
    EXPECT_EQ(q.text("SALTYPE"), QStringLiteral("M"));
    // An empty and a null QString compare equal, so either form of blank passes here. The review
    // date is checked for null.
    EXPECT_EQ(q.text("REASONS"), QString());
    EXPECT_EQ(q.text("REMARKS"), QString());
    EXPECT_TRUE(q.isNull("INCRE_REVIEW_DATE"));
    EXPECT_EQ(q.money("NEW_SALARY"), cents(123456));
}

TEST_P(SalaryScale, RepeatedRunForThePaidDateEditsItsRecordAndMovesOneStep)
{
    addSteps("2024", "S1", {100000, 123456, 150005});
    addCareer("E1", {QDate(2023, 4, 1), "S1", 1, 90000, 100000});
    ASSERT_TRUE(IncrementEmployee(db(), "E1", params()));
    // The schedule is corrected and the run repeated for the same paid date.
    db::Query::run(db(), QStringLiteral("UPDATE SCALETBL SET VALUE = :V WHERE STEP = 2"), {{"V", cents(124000)}});
    GlobalIncrementParams again = params();
    again.effectiveDate = QDate(2024, 4, 15);
    // The second run must start from the record before the paid date, at step 1 and 1000.00, not
    // from the one the first run wrote. That gives step 2 with 1240.00 and an increment of 240.00;
    // starting from the written record would move on to step 3 at 1500.05.
    ASSERT_TRUE(IncrementEmployee(db(), "E1", again));
    EXPECT_EQ(careerOf("E1"), (QStringList{"2023-04-01 HIRE 900.00 100.00 1000.00 1",
                                           "2024-04-30 INC 1000.00 240.00 1240.00 2"}));
    // The edited record also takes the new effective date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS WHERE PROGRESSION_DATE = :D", {{"D", QDate(2024, 4, 15)}}), 1);
}

// ---- the run over the employees -----------------------------------------------

TEST_P(SalaryScale, GlobalRunWritesEachVisibleActiveEmployeeWithCareer)
{
    addSteps("2024", "S1", {100000, 123456});
    // The first period of pay group G1 starts on 1 January 2024, one day after the last payment
    // date of E3.
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_TRX (PAY_GROUP, YEAR, PERIOD, START_DATE, END_DATE) "
                                        "VALUES ('G1', 2024, '202401', :S, :E)"),
                   {{"S", QDate(2024, 1, 1)}, {"E", QDate(2024, 1, 31)}});
    addEmployee("E1");
    addEmployee("E2");                          // no career record
    addEmployee("E3", QDate(2023, 12, 31));     // last paid before the year
    addEmployee("E4", QDate(), false);          // not the user's
    addEmployee("E5");                          // no scale
    // E3 and E4 have a career that could be incremented, so it is the employee selection alone
    // that keeps them out.
    for (const char* e : {"E1", "E3", "E4"}) addCareer(e, {QDate(2023, 4, 1), "S1", 1, 90000, 100000});
    addCareer("E5", {QDate(2023, 4, 1), "NONE", 0, 90000, 100000});

    ScriptedPrompt prompt;
    prompt.answerYes(QStringLiteral("Global Increment for Year : 2024"));
    ui::CountingProgress progress;
    const GlobalIncrementResult r = RunGlobalIncrement(db(), params(), prompt, progress);
    // One record written, none removed, and the run not stopped. The third count is 1 although
    // both E2 and E5 end without a new record, so it is not simply the selected employees minus
    // the written ones.
    EXPECT_EQ(r, (GlobalIncrementResult{1, 0, 1, false}));
    // The maximum comes from the selection, before it is known who has a career record or a scale.
    EXPECT_EQ(progress.maximum(), 3);   // E1, E2, E5
    EXPECT_EQ(progress.text(), QStringLiteral("Update Career Record Employee# E5"));
    EXPECT_EQ(prompt.last(), QStringLiteral("-- COMPLETED --"));
    // If the second record is missing, value(1) gives an empty string and the comparison fails
    // without an index error.
    EXPECT_EQ(careerOf("E1").value(1), QStringLiteral("2024-04-30 INC 1000.00 234.56 1234.56 2"));
    for (const char* e : {"E3", "E4", "E5"}) EXPECT_EQ(careerOf(e).size(), 1) << e;
    EXPECT_TRUE(careerOf("E2").isEmpty());
}

TEST_P(SalaryScale, GlobalRunAskedNoOrStoppedLeavesTheRestAlone)
{
    addSteps("2024", "S1", {100000, 123456});
    for (const char* e : {"E1", "E2"}) {
        addEmployee(e);
        addCareer(e, {QDate(2023, 4, 1), "S1", 1, 90000, 100000});
    }
    ScriptedPrompt prompt;
    prompt.answerNo();
    ui::CountingProgress progress;
    // After a No the result is the default one, and the two seeded records are still the only
    // ones.
    EXPECT_EQ(RunGlobalIncrement(db(), params(), prompt, progress), GlobalIncrementResult{});
    EXPECT_EQ(count("SELECT COUNT(*) FROM EMP_PROS"), 2);

    prompt.answerYes();
    // Lets one employee through and then stops.
    ui::CountingProgress stop(1);
    // A stop does not undo the work done: the record of E1 stays and is counted, and the last
    // field reports the stop.
    EXPECT_EQ(RunGlobalIncrement(db(), params(), prompt, stop), (GlobalIncrementResult{1, 0, 0, true}));
    EXPECT_EQ(careerOf("E1").size(), 2);
    EXPECT_EQ(careerOf("E2").size(), 1);
}

TEST_P(SalaryScale, RemoveDeletesOnlyTheRecordDatedOnThePaidDate)
{
    for (const char* e : {"E1", "E2"}) addEmployee(e);
    addCareer("E1", {QDate(2023, 4, 1), "S1", 1, 90000, 100000});
    // This is the one to be removed. Its code is HIRE, not the INC of the parameters, so the paid
    // date decides and not the progression code.
    addCareer("E1", {QDate(2024, 4, 30), "S1", 2, 100000, 123456});
    addCareer("E1", {QDate(2024, 5, 1), "S1", 2, 123456, 123456});
    // One day before the paid date, which must not count as a match.
    addCareer("E2", {QDate(2024, 4, 29), "S1", 2, 100000, 123456});
    ScriptedPrompt prompt;
    prompt.answerYes();
    ui::CountingProgress progress;
    const GlobalIncrementResult r = RunGlobalIncrement(db(), params(IncrementOption::RemoveCareer), prompt, progress);
    // The second field counts removed records. E2 is visited, as the progress text shows, but adds
    // to no count.
    EXPECT_EQ(r, (GlobalIncrementResult{0, 1, 0, false}));
    EXPECT_EQ(progress.text(), QStringLiteral("Delete Career Record Employee# E2"));
    // The later record keeps its salaries and step; removing the one before it does not
    // recalculate it.
    EXPECT_EQ(careerOf("E1"), (QStringList{"2023-04-01 HIRE 900.00 100.00 1000.00 1",
                                           "2024-05-01 HIRE 1234.56 0.00 1234.56 2"}));
    EXPECT_EQ(careerOf("E2").size(), 1);
}

// ---- report --------------------------------------------------------------------

TEST_P(SalaryScale, ReportListsTheChosenScalesWithTheirSteps)
{
    addCode("SAL", "S3", "Scale three");
    addSteps("2024", "S1", {100000, 123456});
    addSteps("2024", "S2", {200050});
    addSteps("2024", "S3", {300000});
    // The same scale in another year: if the year were ignored, 0.01 would turn up among the
    // salaries.
    addSteps("2023", "S2", {1});
    ScheduleReportParams p;
    p.year = QStringLiteral("2024");
    p.fromScale = QStringLiteral("S1");
    p.toScale = QStringLiteral("S2");
    // ScheduleReport builds the report from the database and layout turns it into pages, whose
    // texts can then be read by field name.
    const report::Document doc = report::layout(ScheduleReport(db(), p));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.textsOf(QStringLiteral("company")), QStringList{"ACME PTE LTD"});
    EXPECT_EQ(doc.textsOf(QStringLiteral("title")), QStringList{"SALARY SCHEDULE REPORT FOR YEAR   2024"});
    // Both ends of the range are included, and S3 lies outside it.
    EXPECT_EQ(doc.textsOf(QStringLiteral("scale")), (QStringList{"S1 ( Scale one )", "S2 ( Scale two )"}));
    // Step numbers start again at 1 for the second scale.
    EXPECT_EQ(doc.textsOf(QStringLiteral("step")), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("salary")), (QStringList{"1000.00", "1234.56", "2000.50"}));
    // The session's own company name wins.
    p.companyName = QStringLiteral("BRANCH CO");
    // The same parameters with a company name set: it takes precedence over the PAYPARA1 row.
    EXPECT_EQ(report::layout(ScheduleReport(db(), p)).textsOf(QStringLiteral("company")), QStringList{"BRANCH CO"});
}

VELTO_DB_TEST_SUITE(SalaryScale);

} // namespace
