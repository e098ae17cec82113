// The roll-over of a company made by the program's own company creation and
// given its 2026 payroll by the program's set-up routines, into 2027; the
// interrupted roll-over that goes on from the step that failed; the
// leave-year copy; the pending-leave check and the year-end reports; the
// form through its widgets. Both engines.

#include "demo_company.h"
#include "demo_costs.h"
#include "demo_leave_entitlement.h"
#include "demo_leave_records.h"
#include "program_start.h"
#include "new_year_commands.h"
#include "shell/company/company_fixture.h"

#include "common/commands/forms/command_table.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "leave/forms/leave_year_setup_form.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"
#include "leave/leave_year_setup.h"
#include "newyear/cpf_rate_table.h"
#include "newyear/forms/TFormNewYear.h"
#include "newyear/new_year_leave_reports.h"
#include "newyear/new_year_rollover.h"
#include "newyear/year_reference_rows.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace velto::test {
namespace {

using newyear::NewYearOptions;
using newyear::NewYearResult;
using newyear::NewYearRollover;

QString q(const char* text) { return QString::fromLatin1(text); }
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

// The shown reports, by archive name, with their rows.
class RecordingOutput : public newyear::NewYearReportOutput {
public:
    void show(const report::PreparedReport& r, const QString& archiveName) override
    {
        names << archiveName;
        rows << int(r.rows.size());
    }
    QStringList names;
    QList<int> rows;
};

newyear::NewYearContext contextOf(db::Database& db, const QString& period)
{
    newyear::NewYearContext c;
    c.db = &db;
    c.user.userId = q("MASTER");
    c.period.editPeriod = period;
    c.period.editCycle = q("E");
    c.period.periodYear = period.left(4);
    c.period.periodMonth = period.mid(4, 2).toInt();
    c.period.yearStart = QDate(period.left(4).toInt(), 1, 1);
    c.period.yearEnd = QDate(period.left(4).toInt(), 12, 31);
    c.period.companyName = q("ACME PTE LTD");
    return c;
}

qint64 count(db::Database& db, const char* sql, std::initializer_list<std::pair<QString, db::Value>> binds = {})
{
    return db::Query::scalar(db, QString::fromLatin1(sql), binds).asInt();
}

// Runs the action on the leave-year set-up window once the roll-over has
// opened it (modally, from inside OK).
void whenLeaveYearShown(std::function<void(leave::TFormlvSETUP&)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (auto* f = qobject_cast<leave::TFormlvSETUP*>(QApplication::activeModalWidget()))
            action(*f);
        else if (triesLeft > 0)
            whenLeaveYearShown(action, triesLeft - 1);
    });
}

void proceedInLeaveYear()
{
    whenLeaveYearShown([](leave::TFormlvSETUP& f) {
        QTest::mouseClick(f.findChild<QPushButton*>(q("BitBtnSave")), Qt::LeftButton);
    });
}

bool builtInHolidaysOf(int year)
{
    for (const auto& h : newyear::BuiltInHolidays())
        if (h.mode != QLatin1Char('D') && h.date.year() == year)
            return true;
    return false;
}

class NewYearRolloverTest : public CompanyDbTest {
protected:
    // A company of the program's creation with its 2026 payroll: the pay
    // group and periods, CPF rates and levy rows of 2026, three employees
    // paid for November, the leave year 2026 with the year's entitlements
    // and leave (D003's sick day of December still waits for approval),
    // and cost-centre allocations.
    std::unique_ptr<db::Database> company2026(const QString& code)
    {
        ui::ScriptedPrompt quiet;
        createCompany(code, q("ACME PTE LTD"), quiet);
        auto company = openCompany(code);
        const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
        app::AddDemoPayroll(*company, months, q("MASTER"));
        app::SeedDemoLeaveRecords(*company, months, q("MASTER"));
        app::SeedDemoCostAllocations(*company, months);
        // D001 closes the year with 3 days brought forward, 14 of the year
        // and 10 taken: 7 left.
        db::Query::run(*company, q("UPDATE EMPENT SET BF = 3, [CURRENT] = 14 WHERE EMPCODE = 'D001' AND FIN_PERIOD = '2026' "
                                   "AND LEAVE_CODE = 'ANNU'"));
        db::Query::run(*company, q("UPDATE EMP_LVTX SET TXBF = 3, TXTOTAL = 14, TXTAKE = 10, TXBALANCE = 7 WHERE EMPCODE = 'D001' "
                                   "AND FIN_PERIOD = '2026' AND LEAVE_CODE = 'ANNU' AND [MONTH] = '12'"));
        return company;
    }

    // The questions of a roll-over of the fixture: the pending sick day,
    // and the holidays when 2027 has none built in.
    void answerQuestions(ui::ScriptedPrompt& prompt)
    {
        prompt.answerYes(q("There are pending leave(s) not yet approved as at 31/Dec/2026 ,Do you wish to proceed"));
        if (!builtInHolidaysOf(2027))
            prompt.answerYes(q("No public holidays are held for the year 2027"));
    }

    // Every table's rows, without what differs between two runs of the
    // same work: the surrogate keys and self-numbering columns (a rolled
    // back insert uses up numbers on PostgreSQL), time stamps, and the
    // action log, which records every attempt.
    std::map<QString, QStringList> snapshot(db::Database& db)
    {
        std::map<QString, QStringList> tables;
        for (const db::TableDef* def : db::Catalogue::instance().all()) {
            const QString name = def->name();
            if (!db.tableExists(name) || name == q("AUDITDET") || name == q("AUDITDTL"))
                continue;
            QStringList columns;
            for (const db::ColumnInfo& c : db.columnInfo(name))
                if (c.type != '+' && c.type != 'Y' && c.type != 'T')
                    columns << c.name;
            db::Query r(db, q("SELECT * FROM ") + db.dialect().quote(name));
            QStringList rows;
            for (r.open(); !r.eof(); r.next()) {
                QStringList cells;
                // The master password's hash: each company salts its own.
                for (const QString& c : columns)
                    cells << (r.value(c).asString().startsWith(q("$argon2")) ? QString() : r.value(c).asString());
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            tables[name] = rows;
        }
        return tables;
    }
};

TEST_P(NewYearRolloverTest, CompanyOf2026RollsInto2027)
{
    auto company = company2026(q("ACME"));
    ui::ScriptedPrompt prompt;
    answerQuestions(prompt);
    ui::CountingProgress progress;
    RecordingOutput output;
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress, &output);
    EXPECT_EQ(rollover.currentLeavePeriod(), q("2026"));
    EXPECT_EQ(rollover.newLeavePeriod(), q("2027"));
    EXPECT_EQ(rollover.asAtDate(), QDate(2026, 12, 31));
    EXPECT_FALSE(rollover.parametersExist());

    NewYearOptions options = rollover.defaultOptions();
    EXPECT_TRUE(options.initialiseCostCentres);
    EXPECT_EQ(options.carryMethod, 1);   // "One Year(Without B/F)"
    const NewYearResult r = rollover.run(options);
    ASSERT_TRUE(r.completed) << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    EXPECT_TRUE(prompt.wasShown(q("COMPLETED PROCESS !")));

    // The steps in order, each marked done with its rows.
    QStringList names;
    for (const auto& s : r.steps) {
        names << s.name;
        EXPECT_TRUE(s.done) << s.name.toStdString();
        EXPECT_FALSE(s.earlier);
    }
    EXPECT_EQ(names, (QStringList{q("PARAMETERS"), q("HOLIDAYS"), q("PAY_PERIODS"), q("CALENDARS"), q("CPF_RATES"),
                                  q("LEVY_ROWS"), q("COST_CENTRES"), q("LEAVE_YEAR"), q("REPORTS")}));
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = '2027'"), 9);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Initialise New Year Period :202612'"), 1);

    // Company parameters, the pay group's year with its twelve periods and
    // its day calendar.
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = '2027'"), 1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PGRP_HDR WHERE PAY_GROUP = 'STD' AND [YEAR] = 2027"), 1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'STD' AND [YEAR] = 2027"),
              count(*company, "SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'STD' AND [YEAR] = 2026"));
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT START_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'STD' AND PERIOD = '202702'")).asDate(),
              QDate(2027, 2, 1));
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'STD' AND PERIOD = '202702'")).asDate(),
              QDate(2027, 2, 28));
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'STD' AND [YEAR] = '2027'"), 365);
    // Every employee's week pattern and calendar of 2027.
    for (const QString& e : app::DemoEmployeeCodes()) {
        EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMP_OTH WHERE EMP_NO = :E AND [YEAR] = '2027'", {{q("E"), e}}), 1);
        EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :L",
                        {{q("E"), e}, {q("F"), QDate(2027, 1, 1)}, {q("L"), QDate(2027, 12, 31)}}),
                  365)
            << e.toStdString();
    }
    // The 2027 CPF rate set, the levy rows of 2026 carried into 2027.
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'"), newyear::BuiltInCpfRateRows(2027).size());
    EXPECT_GT(count(*company, "SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2027'"),
              count(*company, "SELECT COUNT(*) FROM (SELECT DISTINCT [CLASS], CATEGORY, PERIOD_PART FROM FW_LEVY WHERE [YEAR] = '2026') d"));
    // December's cost-centre split in every month of 2027: D002 40/60.
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM COSTCTR WHERE PERIOD >= '202701' AND PERIOD <= '202712'"), 12 * 4);
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT [PERCENT] FROM COSTCTR WHERE EMPCODE = 'D002' AND PERIOD = '202709' "
                                            "AND COST_CENTRE = 'SALES'")).asDouble(),
              60.0);

    // The leave year 2027 and D001's annual leave: "One Year" carries
    // nothing of her 7 days and forfeits them.
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT START_DATE FROM LEAVESET WHERE PERIOD = '2027'")).asDate(), QDate(2027, 1, 1));
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT END_DATE FROM LEAVESET WHERE PERIOD = '2027'")).asDate(), QDate(2027, 12, 31));
    EXPECT_EQ(db::Query::scalar(*company, q("SELECT BF FROM EMPENT WHERE EMPCODE = 'D001' AND FIN_PERIOD = '2027' AND LEAVE_CODE = 'ANNU'")).asMoney(),
              m("0.0000"));
    db::Query cf(*company, q("SELECT JAN, MAR, APR, MAY FROM P_HIST1 WHERE USERID = '_2026' AND EMPCODE = 'D001'"));
    cf.open();
    ASSERT_FALSE(cf.eof());
    EXPECT_EQ(cf.money(q("JAN")), m("0.0000"));   // carried
    EXPECT_EQ(cf.money(q("MAR")), m("7.0000"));   // forfeited
    EXPECT_EQ(cf.money(q("APR")), m("10.0000"));  // taken
    EXPECT_EQ(cf.money(q("MAY")), m("17.0000"));  // brought forward and of the year
    cf.close();

    // The carried-forward report and the pending-leave report, shown with
    // their archive names.
    EXPECT_EQ(output.names, (QStringList{q("LEAVE CF REPORT FOR THE YEAR_2027.PDF"), q("LEAVE PENDING REPORT for THE YEAR_2027.PDF")}));
    EXPECT_EQ(output.rows.value(0), int(count(*company, "SELECT COUNT(*) FROM P_HIST1 WHERE USERID = '_2026'")));
    EXPECT_EQ(output.rows.value(1), 1);

    // The closing lines name every step with its rows.
    const QString summary = newyear::NewYearSummaryText(r);
    EXPECT_TRUE(summary.contains(q("Pay groups and periods : "))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(q("Cost centre allocation : 48 rows"))) << summary.toStdString();

    // A second roll-over into 2027 is refused and writes nothing.
    ui::ScriptedPrompt again;
    NewYearRollover second(contextOf(*company, q("202612")), again, progress, &output);
    EXPECT_TRUE(second.completedBefore());
    try {
        second.run(options);
        ADD_FAILURE() << "a second roll-over ran";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), q("The company has been initialised for the year 2027 already."));
    }
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Initialise New Year Period :202612'"), 1);
}

// A failure at a step rolls back exactly that step; the next attempt passes
// over the steps done and ends with the company an uninterrupted roll-over
// gives, table by table.
TEST_P(NewYearRolloverTest, FailedStepGoesOnFromItselfAndEndsAsAnUninterruptedRollOver)
{
    std::map<QString, QStringList> reference;
    {
        auto company = company2026(q("REF"));
        ui::ScriptedPrompt prompt;
        answerQuestions(prompt);
        ui::CountingProgress progress;
        NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
        ASSERT_TRUE(rollover.run(rollover.defaultOptions()).completed);
        reference = snapshot(*company);
    }
    int n = 0;
    for (const char* failing : {"CALENDARS", "LEAVE_YEAR"}) {
        SCOPED_TRACE(failing);
        auto company = company2026(q("CUT%1").arg(n++));
        const std::map<QString, QStringList> before = snapshot(*company);
        {
            ui::ScriptedPrompt prompt;
            answerQuestions(prompt);
            ui::CountingProgress progress;
            NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
            QStringList ran;
            for (auto& step : rollover.steps()) {
                // The step does its work, then fails before it is marked.
                auto work = step.run;
                const QString name = step.name;
                step.run = [work, name, failing, &ran](NewYearRollover::StepRun& s) {
                    work(s);
                    ran << name;
                    if (name == QLatin1String(failing))
                        throw Error(q("disk full"));
                };
            }
            try {
                rollover.run(rollover.defaultOptions());
                ADD_FAILURE() << "the failure did not stop the roll-over";
            } catch (const newyear::NewYearStepError& e) {
                EXPECT_EQ(e.stepName(), QLatin1String(failing));
                EXPECT_TRUE(e.message().contains(q("disk full")));
            }
            EXPECT_EQ(ran.last(), QLatin1String(failing));
            EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE STEP = :S", {{q("S"), QLatin1String(failing)}}), 0);
            EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP"), ran.size() - 1);
        }
        // Nothing of the failed step stayed.
        const std::map<QString, QStringList> afterFailure = snapshot(*company);
        if (QLatin1String(failing) == QLatin1String("CALENDARS")) {
            EXPECT_EQ(afterFailure.at(q("EMP_CLD")), before.at(q("EMP_CLD")));
            EXPECT_EQ(afterFailure.at(q("EMP_OTH")), before.at(q("EMP_OTH")));
        } else {
            EXPECT_EQ(afterFailure.at(q("LEAVESET")), before.at(q("LEAVESET")));
            EXPECT_EQ(afterFailure.at(q("EMPENT")), before.at(q("EMPENT")));
            EXPECT_EQ(afterFailure.at(q("P_HIST1")), before.at(q("P_HIST1")));
        }

        ui::ScriptedPrompt prompt;
        answerQuestions(prompt);
        ui::CountingProgress progress;
        NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
        QStringList ranAgain;
        for (auto& step : rollover.steps()) {
            auto work = step.run;
            const QString name = step.name;
            step.run = [work, name, &ranAgain](NewYearRollover::StepRun& s) {
                ranAgain << name;
                work(s);
            };
        }
        const NewYearResult r = rollover.run(rollover.defaultOptions());
        ASSERT_TRUE(r.completed);
        EXPECT_EQ(ranAgain.first(), QLatin1String(failing));
        for (const auto& s : r.steps)
            EXPECT_EQ(s.earlier, !ranAgain.contains(s.name)) << s.name.toStdString();

        const std::map<QString, QStringList> after = snapshot(*company);
        ASSERT_EQ(after.size(), reference.size());
        for (const auto& [table, rows] : reference)
            EXPECT_EQ(after.at(table), rows) << table.toStdString();
    }
}

// The user may stop between two steps; what is done stays done.
TEST_P(NewYearRolloverTest, StopBetweenStepsKeepsTheDoneSteps)
{
    auto company = company2026(q("STOP"));
    ui::ScriptedPrompt prompt;
    answerQuestions(prompt);
    ui::CountingProgress progress(3);   // the fourth step() is refused
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
    const NewYearResult r = rollover.run(rollover.defaultOptions());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = '2027'"), 3);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMP_OTH WHERE [YEAR] = '2027'"), 0);
    EXPECT_FALSE(prompt.wasShown(q("COMPLETED PROCESS !")));
    EXPECT_TRUE(newyear::NewYearSummaryText(r).contains(q("Employee calendars : not done")));
}

// Checks before anything is written: declined questions and refusals leave
// the company as it was (the audit line excepted, which is written before
// the maximum and the rights are checked).
TEST_P(NewYearRolloverTest, ChecksStopBeforeAnythingIsWritten)
{
    auto company = company2026(q("CHK"));
    const auto steps = [&] { return count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP"); };
    const auto audit = [&] { return count(*company, "SELECT COUNT(*) FROM AUDITDET WHERE OPERATION = 'Initialise New Year Period :202612'"); };
    ui::CountingProgress progress;
    {
        ui::ScriptedPrompt prompt;
        prompt.answerNo(q("There are pending leave(s) not yet approved as at 31/Dec/2026"));
        NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
        EXPECT_FALSE(rollover.run(rollover.defaultOptions()).started);
    }
    {
        ui::ScriptedPrompt prompt;
        NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
        NewYearOptions o = rollover.defaultOptions();
        o.initialiseParameters = false;
        try {
            rollover.run(o);
            ADD_FAILURE();
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), q("Please check Initialize Pay Group,Allowance,Shift,Overtime setting!"));
        }
    }
    EXPECT_EQ(audit(), 0);
    struct Case {
        const char* maximum;
        bool refused;
    };
    for (const Case& c : {Case{"180.01", true}, Case{"181", true}}) {
        ui::ScriptedPrompt prompt;
        answerQuestions(prompt);
        NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
        NewYearOptions o = rollover.defaultOptions();
        o.carryMethod = 2;
        o.maximumCarry = QLatin1String(c.maximum);
        try {
            rollover.run(o);
            ADD_FAILURE() << c.maximum;
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), q("Exceed Max Days !"));
        }
    }
    EXPECT_EQ(audit(), 2);
    {
        ui::ScriptedPrompt prompt;
        answerQuestions(prompt);
        newyear::NewYearContext ctx = contextOf(*company, q("202612"));
        ctx.leaveSetupWrite = false;
        NewYearRollover rollover(ctx, prompt, progress);
        try {
            rollover.run(rollover.defaultOptions());
            ADD_FAILURE();
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), QLatin1String(leave::NewYearRightsMessage));
        }
    }
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = '2027'"), 0);
}

// The leave-year copy: a year's start one year on (29 February becoming 28
// February), and a row the user set up for the new year keeps its dates.
TEST_P(NewYearRolloverTest, LeaveYearCopy)
{
    ui::ScriptedPrompt quiet;
    createCompany(q("LVY"), q("ACME PTE LTD"), quiet);
    auto company = openCompany(q("LVY"));
    struct Case {
        QDate start, end;
        QDate newStart, newEnd;
    };
    for (const Case& c : {Case{QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2025, 4, 1), QDate(2026, 3, 31)},
                          Case{QDate(2024, 2, 29), QDate(2025, 1, 31), QDate(2025, 2, 28), QDate()}}) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        db::Query::run(*company, q("DELETE FROM LEAVESET"));
        db::Query::run(*company, q("DELETE FROM NEWYEAR_STEP"));
        db::Query::run(*company, q("INSERT INTO LEAVESET (PERIOD, START_DATE, END_DATE, PRORATE_METHOD, CATEGORY, CUT_OFF_DATE) "
                                   "VALUES ('2024', :S, :E, 'F', 'C', 15)"),
                       {{q("S"), c.start}, {q("E"), c.end}});
        ui::ScriptedPrompt prompt;
        prompt.answerYes(q("No public holidays are held for the year 2025"));
        ui::CountingProgress progress;
        NewYearRollover rollover(contextOf(*company, q("202412")), prompt, progress);
        ASSERT_EQ(rollover.currentLeavePeriod(), q("2024"));
        EXPECT_EQ(rollover.asAtDate(), c.end);
        for (auto& step : rollover.steps())
            if (step.name != q("LEAVE_YEAR"))
                step.applies = [](const NewYearOptions&) { return false; };
        NewYearOptions o;
        o.initialiseHolidays = false;
        o.initialiseEntitlement = false;
        ASSERT_TRUE(rollover.run(o).completed) << prompt.texts().join(q(" | ")).toStdString();
        db::Query r(*company, q("SELECT START_DATE, END_DATE, CUT_OFF_DATE, CATEGORY FROM LEAVESET WHERE PERIOD = '2025'"));
        r.open();
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.date(q("START_DATE")), c.newStart);
        if (c.newEnd.isValid()) {
            EXPECT_EQ(r.date(q("END_DATE")), c.newEnd);
        }
        EXPECT_EQ(r.integer(q("CUT_OFF_DATE")), 15);
        EXPECT_EQ(r.text(q("CATEGORY")), q("C"));
        r.next();
        EXPECT_TRUE(r.eof());
    }
}

// The pending-leave check of a leave year ending 31 December 2024: its
// window starts 30 September; an application from before it is listed too,
// marked, and approved ones and other users' employees are not.
TEST_P(NewYearRolloverTest, PendingLeaveCheck)
{
    auto company = company2026(q("PND"));
    EXPECT_EQ(newyear::PendingLeaveWindowStart(QDate(2024, 12, 31)), QDate(2024, 9, 30));
    db::Query::run(*company, q("DELETE FROM EMPLEAVE"));
    struct App {
        const char* emp;
        const char* code;
        QDate start, end;
        db::Value approved;
    };
    int id = 0;
    for (const App& a : {App{"D001", "ANNU", QDate(2024, 9, 29), QDate(2024, 10, 2), db::Value()},
                         App{"D002", "ANNU", QDate(2024, 9, 30), QDate(2024, 9, 30), q("")},
                         App{"D003", "ANNU", QDate(2024, 11, 4), QDate(2024, 11, 4), q("Y")},
                         App{"D003", "SICK", QDate(2024, 12, 30), QDate(2025, 1, 2), q("")},
                         App{"D002", "SICK", QDate(2025, 1, 6), QDate(2025, 1, 6), q("")}})
        db::Query::run(*company, q("INSERT INTO EMPLEAVE (ID, EMPCODE, LEAVE_CODE, START_DATE, END_DATE, [DAY], [HOUR], APRROVED) "
                                   "VALUES (:ID, :E, :C, :S, :F, 1.5, 0, :A)"),
                       {{q("ID"), ++id}, {q("E"), QLatin1String(a.emp)}, {q("C"), QLatin1String(a.code)}, {q("S"), a.start},
                        {q("F"), a.end}, {q("A"), a.approved}});
    const auto rows = newyear::PendingLeaveApplications(*company, q("MASTER"), {}, QDate(2024, 12, 31));
    QStringList listed;
    for (const auto& p : rows)
        listed << p.empNo + q(" ") + p.leaveCode + q(" ") + p.startDate.toString(Qt::ISODate) + (p.beforeWindow ? q(" before") : QString());
    EXPECT_EQ(listed, (QStringList{q("D001 ANNU 2024-09-29 before"), q("D002 ANNU 2024-09-30"), q("D003 SICK 2024-12-30")}));
    EXPECT_EQ(rows.value(0).day, m("1.5"));
    EXPECT_TRUE(newyear::PendingLeaveApplications(*company, q("NOBODY"), {}, QDate(2024, 12, 31)).isEmpty());

    const report::PreparedReport r = newyear::PendingLeaveReport(rows, q("2024"), QDate(2024, 9, 30));
    EXPECT_EQ(r.report.page.orientation, report::Orientation::Landscape);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0].last().asString(), q("Started before 30/09/2024"));
    EXPECT_EQ(r.rows[1].last().asString(), QString());
    bool titled = false;
    for (const auto& e : r.report.title.elements)
        titled = titled || e.text == q("Leave Pending Report as at 31 Dec 2024");
    EXPECT_TRUE(titled);
}

TEST(CarryForwardReportColumns, HeadingsByCustomer)
{
    const auto headings = [](const common::CustomerProfile& c) {
        QStringList h;
        for (const auto& col : newyear::CarryForwardColumns(q("2009"), q("2010"), c))
            h << col.heading + q("=") + col.column;
        return h;
    };
    common::CustomerProfile standard;
    EXPECT_EQ(headings(standard), (QStringList{q("Employee#=EMPCODE"), q("Name=ALW_DESC"), q("BF From 08=MAY"), q("ENT in09=FEB"),
                                               q("Adjust in 09=JUN"), q("Taken in 09=APR"), q("Forfeit =MAR"), q("CF To 10=JAN")}));
    common::CustomerProfile korea({.customId1 = q("KOREA")});
    EXPECT_EQ(headings(korea), (QStringList{q("Employee#=EMPCODE"), q("Name=ALW_DESC"), q("ENT in09=FEB"), q("Adjust in 09=JUN"),
                                            q("Taken in 09=APR"), q("Forfeit =MAR"), q("Encash in09=JAN"), q("Overtaken in 09=JUL")}));
    common::CustomerProfile hk({.customId3 = q("HK")});
    EXPECT_EQ(headings(hk).last(), q("CF Adjustment=AUG"));
    common::CustomerProfile india({.customerId = q("INDIA")});
    const QStringList i = headings(india);
    ASSERT_EQ(i.size(), 14);
    EXPECT_EQ(i[2], q("Bal 06=NOV"));
    EXPECT_EQ(i[5], q("BF 09=MAY"));
    EXPECT_EQ(i[13], q("CF From 09=DEC"));
    EXPECT_EQ(newyear::CarryForwardArchiveName(q("2025")), q("LEAVE CF REPORT FOR THE YEAR_2025.PDF"));
    EXPECT_EQ(newyear::PendingLeaveArchiveName(q("2025")), q("LEAVE PENDING REPORT for THE YEAR_2025.PDF"));
}

// The form: its boxes as it opens, F10, the manual maximum, and OK rolling
// the company over with both reports archived as PDF files.
TEST_P(NewYearRolloverTest, FormRollsTheCompanyOverThroughItsWidgets)
{
    auto company = company2026(q("FRM"));
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    int shown = 0;
    app::NewYearReportViewer viewer(reports.path(), q("ACME PTE LTD"), q("202612"), nullptr,
                                    [&shown](const report::Document&) { ++shown; });
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress, &viewer);
    newyear::TFormNewYear form(rollover, prompt);
    form.show();
    auto* year = form.findChild<QLineEdit*>(q("EditYr"));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->text(), q("2027"));
    EXPECT_TRUE(year->isReadOnly());
    EXPECT_EQ(form.findChild<QLineEdit*>(q("EditYear"))->text(), q("2027"));
    auto* method = form.findChild<QComboBox*>(q("wwDBComboBoxCF"));
    EXPECT_EQ(method->currentIndex(), 1);
    EXPECT_EQ(method->currentText(), q("One Year(Without B/F)"));
    EXPECT_EQ(form.findChild<QComboBox*>(q("wwDBComboBoxCFround"))->currentText(), q("Not Round"));
    auto* maximum = form.findChild<QLineEdit*>(q("wwDBEditDay"));
    EXPECT_FALSE(maximum->isVisible());
    auto* lower = form.findChild<QGroupBox*>(q("GroupBox2"));
    EXPECT_FALSE(lower->isVisible());
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtLIEUCODE"))->text(), q("LIEU_2"));
    EXPECT_EQ(form.findChild<QLineEdit*>(q("edtDay"))->text(), q("0"));
    for (const char* name : {"CheckBoxCalendar", "CheckBoxCPF", "CheckBoxPayGroup", "chkPH", "chkENT", "CheckBoxCOSTCTR"})
        EXPECT_TRUE(form.findChild<QCheckBox*>(QLatin1String(name))->isChecked()) << name;
    EXPECT_FALSE(form.findChild<QCheckBox*>(q("chkLIEU"))->isChecked());

    // Method 2 shows its maximum; 180.01 is refused once OK is pressed.
    method->setCurrentIndex(2);
    EXPECT_TRUE(maximum->isVisible());
    QTest::keyClicks(maximum, q("180.01"));
    answerQuestions(prompt);
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    EXPECT_EQ(prompt.last(), q("Exceed Max Days !"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP"), 0);

    method->setCurrentIndex(1);
    EXPECT_FALSE(maximum->isVisible());
    answerQuestions(prompt);
    proceedInLeaveYear();
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    EXPECT_TRUE(form.result().completed) << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.last().startsWith(q("Initialize New Year 2027\nCompany parameters : ")));
    EXPECT_EQ(shown, 2);
    const QString folder = reports.filePath(q("ACME PTE LTD/202612/"));
    for (const char* file : {"LEAVE CF REPORT FOR THE YEAR_2027.PDF", "LEAVE PENDING REPORT for THE YEAR_2027.PDF"}) {
        QFileInfo pdf(folder + QLatin1String(file));
        EXPECT_TRUE(pdf.exists()) << file;
        EXPECT_GT(pdf.size(), 0) << file;
    }
    EXPECT_EQ(viewer.archived().size(), 2);

    // "B/F Leave Report" shows the report without archiving it again.
    prompt.clear();
    QTest::mouseClick(form.findChild<QPushButton*>(q("btn1")), Qt::LeftButton);
    EXPECT_EQ(prompt.texts().value(0), q("Please runs the New Year function to view the report!"));
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(viewer.archived().size(), 2);
}

// OK opens the leave-year set-up window on the coming year, as the copy
// made it, before anything of the year is written. Leaving the window ends
// the roll-over with nothing of the new year kept; OK again shows it again,
// and "Proceed to initialise" runs every step and saves the year with a
// holiday typed in it.
TEST_P(NewYearRolloverTest, LeaveYearWindowConfirmsTheComingYear)
{
    auto company = company2026(q("LYW"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    RecordingOutput output;
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress, &output);
    newyear::TFormNewYear form(rollover, prompt);
    form.show();
    const qint64 holidays2027 = count(*company, "SELECT COUNT(*) FROM PUBLIC WHERE [DATE] >= '2027-01-01' AND [DATE] <= '2027-12-31'");
    // The company holds the built-in rate and levy rows of the coming year
    // from its creation; the roll-over would write them again.
    const qint64 cpf2027 = count(*company, "SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'");
    const qint64 levy2027 = count(*company, "SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2027'");

    bool shown = false;
    whenLeaveYearShown([&](leave::TFormlvSETUP& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), q("Leave Setup"));
        auto* period = w.findChild<QComboBox*>(q("cboPeriod"));
        EXPECT_EQ(period->currentText(), q("2027"));
        EXPECT_FALSE(period->isEnabled());
        EXPECT_EQ(w.findChild<QDateEdit*>(q("dtpStart"))->date(), QDate(2027, 1, 1));
        EXPECT_EQ(w.findChild<QLineEdit*>(q("edtEnd"))->text(), q("31/12/2027"));
        EXPECT_EQ(w.findChild<QPushButton*>(q("BitBtnSave"))->text(), q("Proceed to initialise"));
        EXPECT_FALSE(w.findChild<QPushButton*>(q("BitBtn1"))->isVisible());
        EXPECT_FALSE(w.findChild<QGroupBox*>(q("GroupBoxMethods"))->isVisible());
        EXPECT_FALSE(w.findChild<QTabWidget*>(q("PageControl1"))->isTabVisible(1));
        // The holidays the company holds for the coming year: the window
        // comes before the holiday step.
        EXPECT_EQ(w.findChild<QTableWidget*>(q("gridHoliday"))->rowCount(), holidays2027);
        // Leaving it unchanged asks nothing.
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    answerQuestions(prompt);
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    ASSERT_TRUE(shown);
    const NewYearResult declined = form.result();
    EXPECT_TRUE(declined.started);
    EXPECT_TRUE(declined.leaveYearDeclined);
    EXPECT_FALSE(declined.completed);
    ASSERT_EQ(declined.steps.size(), 9);
    for (const auto& s : declined.steps)
        EXPECT_FALSE(s.done) << s.name.toStdString();
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP"), 0);
    // Nothing of the new year: no parameters, holidays, pay periods,
    // calendars, CPF or levy rows, cost centres, leave year or entitlements.
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PUBLIC WHERE [DATE] >= '2027-01-01' AND [DATE] <= '2027-12-31'"),
              holidays2027);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PGRP_TRX WHERE [YEAR] = 2027"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMP_OTH WHERE [YEAR] = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'"), cpf2027);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM FW_LEVY WHERE [YEAR] = '2027'"), levy2027);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM COSTCTR WHERE PERIOD >= '202701' AND PERIOD <= '202712'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMPENT WHERE FIN_PERIOD = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM P_HIST1 WHERE USERID = '_2026'"), 0);
    EXPECT_FALSE(prompt.wasShown(q("COMPLETED PROCESS !")));
    EXPECT_TRUE(prompt.last().contains(q("Leave year : not done"))) << prompt.last().toStdString();
    EXPECT_TRUE(prompt.last().contains(q("The new leave year was not initialised"))) << prompt.last().toStdString();
    // The application still waiting is shown all the same; the form stays.
    EXPECT_EQ(output.names, QStringList{q("LEAVE PENDING REPORT for THE YEAR_2027.PDF")});
    EXPECT_TRUE(form.isVisible());

    shown = false;
    whenLeaveYearShown([&](leave::TFormlvSETUP& w) {
        shown = true;
        EXPECT_EQ(w.findChild<QDateEdit*>(q("dtpStart"))->date(), QDate(2027, 1, 1));
        // The company's own day off, typed into the holiday grid.
        auto* grid = w.findChild<QTableWidget*>(q("gridHoliday"));
        grid->setCurrentCell(-1, -1);
        QTest::keyClick(grid, Qt::Key_Insert);
        const int row = grid->currentRow();
        ASSERT_GE(row, 0);
        grid->item(row, 0)->setText(q("24/12/2027"));
        grid->item(row, 1)->setText(q("COMPANY DAY"));
        QTest::mouseClick(w.findChild<QPushButton*>(q("BitBtnSave")), Qt::LeftButton);
    });
    answerQuestions(prompt);
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    ASSERT_TRUE(shown);
    const NewYearResult done = form.result();
    ASSERT_TRUE(done.completed) << prompt.texts().join(q(" | ")).toStdString();
    for (const auto& s : done.steps)
        EXPECT_FALSE(s.earlier) << s.name.toStdString();
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = '2027'"), 9);
    EXPECT_GT(count(*company, "SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = '2027'"), 0);
    EXPECT_GT(count(*company, "SELECT COUNT(*) FROM CPFNEW2 WHERE [YEAR] = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027' AND START_DATE = '2027-01-01' "
                              "AND END_DATE = '2027-12-31'"),
              1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PUBLIC WHERE FINPERIOD = '2027' AND [DATE] = '2027-12-24' "
                              "AND [DESC] = 'COMPANY DAY'"),
              1);
    const auto annu = leave::ReadEntitlementRow(*company, q("D001"), q("2027"), q("ANNU"));
    ASSERT_TRUE(annu);
    EXPECT_EQ(annu->bf, m("0"));   // "One Year(Without B/F)"
    EXPECT_TRUE(prompt.wasShown(q("COMPLETED PROCESS !")));
    EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
}

// A failure of the initialisation behind "Proceed to initialise" stops the
// roll-over at the leave-year step with the step named, and keeps nothing
// of it.
TEST_P(NewYearRolloverTest, LeaveYearWindowFailureStopsTheRollOver)
{
    auto company = company2026(q("LYF"));
    // The initialisation writes the new year's ledger months: without their
    // table it fails.
    company->execScript(q("DROP TABLE EMP_LVTX"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
    newyear::TFormNewYear form(rollover, prompt);
    form.show();
    proceedInLeaveYear();
    answerQuestions(prompt);
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    EXPECT_TRUE(prompt.last().startsWith(q("Initialize New Year stopped at the step \"Leave year\": The new leave year was not "
                                           "initialised.")))
        << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_FALSE(prompt.wasShown(q("COMPLETED PROCESS !")));
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE STEP = 'LEAVE_YEAR'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 0);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM EMPENT WHERE FIN_PERIOD = '2027'"), 0);
    EXPECT_TRUE(form.isVisible());
}

// While the leave-year window is open the roll-over holds no transaction:
// another user's write to the company goes through at once, and the
// window's look at the coming year leaves no row of it behind.
TEST_P(NewYearRolloverTest, LeaveYearWindowIsShownWithNoTransactionOpen)
{
    auto company = company2026(q("LYT"));
    auto other = openCompany(q("LYT"));
    ui::ScriptedPrompt prompt;
    ui::CountingProgress progress;
    NewYearRollover rollover(contextOf(*company, q("202612")), prompt, progress);
    newyear::TFormNewYear form(rollover, prompt);
    form.show();
    bool shown = false;
    whenLeaveYearShown([&](leave::TFormlvSETUP& w) {
        shown = true;
        EXPECT_EQ(company->transactionDepth(), 0);
        EXPECT_EQ(count(*other, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 0);
        EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 0);
        db::Query::run(*other, q("UPDATE LEAVESET SET PERIOD = PERIOD WHERE PERIOD = '2026'"));
        other->execScript(q("CREATE TABLE WINDOW_PROBE (N INTEGER)"));
        db::Query::run(*other, q("INSERT INTO WINDOW_PROBE (N) VALUES (1)"));
        QTest::mouseClick(w.findChild<QPushButton*>(q("BitBtnSave")), Qt::LeftButton);
    });
    answerQuestions(prompt);
    QTest::mouseClick(form.findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(form.result().completed) << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM WINDOW_PROBE"), 1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE STEP = 'LEAVE_YEAR'"), 1);
}

// The demo company reaches "Initialize New Year" through the main window's
// command and rolls into the next year; the reports open in the preview.
// A user whose write right on the command is taken away is refused.
TEST_P(NewYearRolloverTest, DemoCompanyRollsOverThroughTheMenuCommand)
{
    ui::ScriptedPrompt quiet;
    createCompany(q("DEMO"), q("DEMO COMPANY PTE LTD"), quiet);
    auto company = openCompany(q("DEMO"));
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 12, 15));
    app::AddDemoPayroll(*company, months, q("MASTER"));
    app::SeedDemoLeaveRecords(*company, months, q("MASTER"));
    app::SeedDemoCostAllocations(*company, months);
    app::SeedDemoLeaveEntitlement(*company, months, q("MASTER"));

    common::Session session;
    session.Db = company.get();
    session.UserId = q("MASTER");
    session.EditCycle = q("E");
    session.QueryCode = q("ALL");
    session.CompanyName = q("DEMO COMPANY PTE LTD");
    session.setPeriod(months.demoPeriod);
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    ASSERT_TRUE(commands.has(q("InitializeNewYear1")));

    ui::ScriptedPrompt prompt;
    answerQuestions(prompt);
    int previews = 0;
    bool formSeen = false;
    bool leaveYearSeen = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            ++previews;
            preview->reject();
        } else if (auto* setup = qobject_cast<leave::TFormlvSETUP*>(modal); setup && !leaveYearSeen) {
            leaveYearSeen = true;
            QTimer::singleShot(0, setup, [setup] {
                QTest::mouseClick(setup->findChild<QPushButton*>(q("BitBtnSave")), Qt::LeftButton);
            });
        } else if (auto* form = qobject_cast<newyear::TFormNewYear*>(modal); form && !formSeen) {
            formSeen = true;
            // Clicked from a slot of its own: the driver must fire again
            // while the roll-over's previews run their loops.
            QTimer::singleShot(0, form, [form] { QTest::mouseClick(form->findChild<QPushButton*>(q("BitBtn2")), Qt::LeftButton); });
        }
    });
    driver.start(20);
    shell::CommandContext cc{session, *company, prompt, nullptr, q("InitializeNewYear1"), {}};
    EXPECT_TRUE(commands.run(q("InitializeNewYear1"), cc));
    driver.stop();
    EXPECT_TRUE(formSeen);
    EXPECT_TRUE(leaveYearSeen);
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(prompt.wasShown(q("COMPLETED PROCESS !"))) << prompt.texts().join(q(" | ")).toStdString();
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM NEWYEAR_STEP WHERE [YEAR] = '2027'"), 9);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM PAYPARA1 WHERE [YEAR] = '2027'"), 1);
    EXPECT_EQ(count(*company, "SELECT COUNT(*) FROM LEAVESET WHERE PERIOD = '2027'"), 1);

    // The clerk sees the item (its read right) but may not write.
    db::Query::run(*company, q("INSERT INTO PASSTBL (ID, MENU, ACCESS, WRITE_MODE) VALUES ('CLERK', 'InitializeNewYear1', :A, 'N')"),
                   {{q("A"), true}});
    session.UserId = q("CLERK");
    ui::ScriptedPrompt refused;
    shell::CommandContext clerk{session, *company, refused, nullptr, q("InitializeNewYear1"), {}};
    try {
        commands.run(q("InitializeNewYear1"), clerk);
        ADD_FAILURE() << "the command ran without its right";
    } catch (const common::AccessDenied& e) {
        EXPECT_EQ(e.message(), q("Initialize New Year Write Access Denied!"));
    }
}

VELTO_DB_TEST_SUITE(NewYearRolloverTest);

} // namespace
} // namespace velto::test
