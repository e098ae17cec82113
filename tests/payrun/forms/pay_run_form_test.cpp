// The pay-run form offscreen, through its widgets and handlers, on both
// engines: which panel a first run and a rerun show, the options it hands
// to the run, the reprocess question, the voluntary CPF and weekly
// variants, the rights and the clear path.

#include "common/session/session.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "leave/tables.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payrules/tables.h"
#include "payrun/forms/TFormInit.h"
#include "payrun/forms/TFormPrdInit.h"
#include "newyear/cpf_rate_table.h"
#include "payrun/pay_run_clear.h"
#include "payengine/recurring_steps.h"
#include "payrun/time_clock.h"
#include "platform/report/report.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "shell/company/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace pay_run_form_test {

QString q(const char* text) { return QString::fromLatin1(text); }

// The pay-item steps are another area's; the form's run only needs them
// to exist. Each call is recorded, so a test sees the run reach them.
class RecordingItemSteps : public ItemSteps {
public:
    QStringList calls;
    bool ResetComputedAllowanceRows(EmployeeServices&, const EmployeeInputs& in) override { calls << q("Reset ") + in.key.EmpCode; return false; }
    void AllowanceAmount(EmployeeServices&, const EmployeeInputs& in, const RecordMode&, RateState&, OtState&, NplState&,
                         PayTotals&, CpfState&, FundState&, bool) override
    {
        calls << q("AllowanceAmount ") + in.key.EmpCode;
    }
    // The bonus, special, rate-base and loan overrides do nothing and record nothing; only the
    // reset, allowance and assemble steps leave a trace in calls.
    void ProcessBonusRunItems(EmployeeServices&, const EmployeeInputs&, const RecordMode&, RateState&, OtState&, NplState&,
                              PayTotals&, CpfState&, FundState&, StepFlags&, const QString&) override
    {
    }
    void ProcessSpecialRunItems(EmployeeServices&, const EmployeeInputs&, const RecordMode&, RateState&, OtState&, NplState&,
                                PayTotals&, CpfState&, FundState&, StepFlags&, const QString&) override
    {
    }
    void ComputeRateBases(EmployeeServices&, const EmployeeInputs&, RateState&, OtState&, NplState&, PayTotals&, CpfState&,
                          FundState&, const QString&, bool) override
    {
    }
    void PostLoanRepayments(EmployeeServices&, const EmployeeInputs&) override {}
    void AssemblePayRecord(EmployeePay& pay, const QString& kind) override
    {
        calls << q("Assemble ") + pay.key.EmpCode + q(" ") + kind;
    }
};

// The time-clock readers, recording what the form asks of them.
class RecordingTimeClock : public TimeClockFiles {
public:
    QStringList calls;
    // Set by the test and returned as the employees found in the file, in the order given.
    QStringList fileEmployees;
    QStringList LoadTimeClockFile(const QString& fileName) override
    {
        // The brackets make stray blanks around the file name visible in the recorded call.
        calls << q("Load [") + fileName + q("]");
        return fileEmployees;
    }
    void ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period, const QString& runCode,
                             const QStringList& selection, RunWindow& window) override
    {
        // One string holds all the arguments, for example "Import YJZ [SALARY.TXT] 202212 E E1",
        // with the selected staff joined by commas at the end.
        calls << q("Import ") + kind + q(" [") + fileName + q("] ") + period + q(" ") + runCode + q(" ")
                + selection.join(q(","));
        // Writing into the window passed in lets a test check that it is the same one the form
        // later returns from runWindow().
        window.addLine(q("Employee Code [E1 ] ok!"));
    }
};

class PayRunFormTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payrules::registerTables();
        leave::registerTables();
        payengine::registerTables();
        shell::registerTables();
        newyear::registerTables();
        dbupgrade::registerTables();
        // Creates the tables of every module registered above, so a module registered after this
        // line would have none.
        db::createMissingTables(db());
        // Matches the DatabaseVersion of 978 cents set below, that is 9.78. A lower value here
        // makes the form warn and refuse the run.
        db::Query::run(db(), q("INSERT INTO PAYPARA (VERSION) VALUES (9.78)"));
        // Only 2022 has a parameter row. A test that moves to another year must add one, or the
        // form reports the year as not defined and closes.
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], [LOCK], LOCKPERIOD) VALUES ('2022', 'F', '')"));
        // The form checks the CPF rates of 2022 before a run.
        newyear::LoadCpfRateTable(db(), 2022);
        session_ = std::make_unique<common::Session>();
        session_->Db = &db();
        session_->UserId = q("U1");
        session_->EditCycle = q("E");
        session_->QueryCode = q("ALL");
        session_->DatabaseVersion = Money::fromCents(978);
        session_->setPeriod(q("202212"));
    }
    void TearDown() override
    {
        // Released before the base teardown, because the session points at the fixture's database.
        session_.reset();
        DbTest::TearDown();
    }

    // Builds a form without showing it. mayClear grants the delete right, and maintenance names
    // the user who may be offered the group-rate box. Session values and timeClock_ are read here,
    // so changing them afterwards does not reach a form already made.
    std::unique_ptr<TFormPrdInit> form(bool mayClear = false, const QString& maintenance = QString())
    {
        PayRunFormContext ctx{*session_, prompt_, PayRunSteps{recurring_, items_}, maintenance, mayClear,
                              &clearing_, &progress_, timeClock_,
                              [this](const report::Document& d) { listings_.append(d); }};
        auto f = std::make_unique<TFormPrdInit>(ctx);
        // Period and cycle are set on the form itself after it is made; a test that needs another
        // cycle changes EditCycle before calling form().
        f->ProcessPeriod = session_->EditPeriod;
        f->ProcessCycle = session_->EditCycle;
        // A modal run log would wait for someone to close it and hold up the test.
        f->runLogModal = false;
        return f;
    }
    template <class W>
    W* child(QWidget& f, const char* name)
    {
        // An ASSERT needs a function returning void, so a missing widget is reported by name and
        // the null pointer still goes back to the caller.
        W* w = f.findChild<W*>(q(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QStringList auditOperations()
    {
        QStringList out;
        // Sorted by TRNNO so that tests can compare the audit lines as a sequence and use last()
        // for the newest.
        db::Query a(db(), q("SELECT OPERATION FROM AUDITDET ORDER BY TRNNO"));
        for (a.open(); !a.eof(); a.next())
            out << a.text(q("OPERATION"));
        return out;
    }
    // Counts the run rows of period 202212 only, whatever period the session is on. Tests read 0
    // as no run started and 1 as a run done.
    qint64 cycleRows(const char* cycle = "E")
    {
        return db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE WHERE PERIOD='202212' AND CYCLE=:C"), {{q("C"), q(cycle)}})
            .asInt();
    }

    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    RecordingItemSteps items_;
    // Built from items_, as clearing_ is from prompt_. Members are initialised in the order they
    // are declared, so each must stay below the one it uses.
    PayRecurringItemSteps recurring_{items_};
    PayRunClearing clearing_{prompt_};
    std::unique_ptr<common::Session> session_;
    // Null means no time-clock readers are available. A test that has some stores their address
    // here before it calls form().
    TimeClockFiles* timeClock_ = nullptr;
    QList<report::Document> listings_;   // the error listings the forms showed
};

// With no CYCLE row for the period the form shows only the notice panel, its options are disabled,
// and BitBtn2 starts the run directly.
TEST_P(PayRunFormTest, FirstRunConfirmsTheNoticeAndRunsKeepingEntries)
{
    auto f = form();
    f->show();
    EXPECT_EQ(f->windowTitle(), q("Period Initialize for Period 202212"));
    EXPECT_TRUE(child<QWidget>(*f, "pnlPrePInit")->isVisible());
    EXPECT_FALSE(child<QWidget>(*f, "pnlPInit")->isVisible());
    for (const char* r : {"RadioButton1", "RadioButton2", "RadioButton3"})
        EXPECT_FALSE(child<QRadioButton>(*f, r)->isEnabled()) << r;
    EXPECT_FALSE(child<QCheckBox>(*f, "CheckBox1")->isVisible());
    EXPECT_FALSE(child<QPushButton>(*f, "BitBtnClear")->isVisible());

    QTest::mouseClick(child<QPushButton>(*f, "BitBtn2"), Qt::LeftButton);

    EXPECT_FALSE(f->isVisible());
    // An unexpected prompt would fail here, and its text is added to the failure message.
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(q("|")).toStdString();
    const PayRunOptions& o = f->lastOptions();
    EXPECT_EQ(o.period, q("202212"));
    EXPECT_EQ(o.runCode, q("E"));
    EXPECT_EQ(o.runYear, 2022);
    EXPECT_EQ(o.processOption, q("0"));
    EXPECT_EQ(o.kind, QString());
    // The kind stands between the colon and the bracket. It is empty for an ordinary run, which
    // leaves two blanks; a weekly run gives " - [Process : WEEKLY ]".
    EXPECT_EQ(o.processDescription, q(" - [Process :  ]"));
    EXPECT_TRUE(o.employeeCodes.isEmpty());
    // The result reports the state before the run, when there was no row, while the count below
    // shows the one the run added.
    EXPECT_FALSE(f->lastResult().cycleRowExisted);
    EXPECT_EQ(cycleRows(), 1);
    EXPECT_EQ(auditOperations(), QStringList{q("Initilize W/O clearing Pay Record Log [ALL]")});
    ASSERT_TRUE(f->runWindow());
    EXPECT_EQ(f->runWindow()->windowTitle(), q("Process End Month Payroll"));
    EXPECT_EQ(f->runWindow()->lines().last(), q(" - END OF PROCESS - "));
}

TEST_P(PayRunFormTest, RerunShowsTheOptionsAndAsksBeforeReprocessing)
{
    // This row alone turns the form into a rerun; no pay records are needed for it.
    db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202212', 'E')"));
    auto f = form();
    f->show();
    EXPECT_FALSE(child<QWidget>(*f, "pnlPrePInit")->isVisible());
    EXPECT_TRUE(child<QWidget>(*f, "pnlPInit")->isVisible());
    EXPECT_TRUE(child<QRadioButton>(*f, "RadioButton3")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*f, "RadioButton3")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(*f, "RadioButton2")->isVisible());   // no delete right

    // The scripted answer names the question it belongs to. No is given first, to show that the
    // form then closes without running.
    prompt_.answerNo(q("Reprocess Transaction, Do you want to Proceed?"));
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // Answering No leaves no run window and no lines, yet the audit line for the chosen option has
    // been written all the same.
    EXPECT_TRUE(f->lastResult().windowLines.isEmpty());
    EXPECT_FALSE(f->runWindow());
    // OPERATION holds 60 characters of the text.
    EXPECT_EQ(auditOperations(), QStringList{q("Initilize with do not process earlier selected staff Log [ALL]").left(60)});

    // Yes runs with the records of earlier selected staff left alone.
    auto again = form();
    again->show();
    prompt_.answerYes(q("Reprocess Transaction"));
    QTest::mouseClick(child<QPushButton>(*again, "BitBtn1"), Qt::LeftButton);
    // RadioButton3 is the preset choice on a rerun and is handed to the run as option 3.
    // RadioButton1 below gives 0, the same as a first run.
    EXPECT_EQ(again->lastOptions().processOption, q("3"));
    EXPECT_TRUE(again->lastResult().cycleRowExisted);
    // The rerun finds the existing row and adds no second one.
    EXPECT_EQ(cycleRows(), 1);

    // Reprocessing keeping the variable entries.
    auto keep = form();
    keep->show();
    child<QRadioButton>(*keep, "RadioButton1")->setChecked(true);
    prompt_.answerYes();
    QTest::mouseClick(child<QPushButton>(*keep, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(keep->lastOptions().processOption, q("0"));
    EXPECT_EQ(auditOperations().last(), q("Initilize W/O clearing Pay Record Log [ALL]"));
}

// Clearing needs the delete right passed as mayClear. It removes the header, its allowance row and
// the CYCLE row together.
TEST_P(PayRunFormTest, DeleteRightOffersClearingAndTheClearingOption)
{
    db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202212', 'E')"));
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'ANN')"));
    // Puts E1 among the staff of user U1, whose pay records are the ones cleared.
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1')"));
    db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ISLOCK) VALUES ('202212', 'E', 'E1', :F)"),
                   {{q("F"), false}});
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) VALUES ('202212', 'E', 'E1', 'TRANS')"));

    auto f = form(true);
    f->show();
    EXPECT_TRUE(child<QPushButton>(*f, "BitBtnClear")->isVisible());
    EXPECT_TRUE(child<QRadioButton>(*f, "RadioButton2")->isVisible());

    prompt_.answer(ui::Button::Yes, q("Are you sure to Clear record ?"));
    QTest::mouseClick(child<QPushButton>(*f, "BitBtnClear"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_HTRX")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM P_DTRXAW")).asInt(), 0);
    // With the run row gone as well, the period counts as never run.
    EXPECT_EQ(cycleRows(), 0);
    // Two audit lines come from one clearing, so the size of 2 checked at the end shows that
    // answering No added none.
    EXPECT_EQ(auditOperations(), (QStringList{q("Clear Pay record Log in"), q("Pay record deleted")}));
    EXPECT_EQ(f->runWindow()->lines(), (QStringList{q("Employee Code [E1 ] - Clear record "), q("- COMPLETED - ")}));

    // No closes the form with nothing cleared.
    auto no = form(true);
    no->show();
    prompt_.answerNo(q("Are you sure to Clear record ?"));
    QTest::mouseClick(child<QPushButton>(*no, "BitBtnClear"), Qt::LeftButton);
    EXPECT_FALSE(no->isVisible());
    EXPECT_EQ(auditOperations().size(), 2);
}

TEST_P(PayRunFormTest, VoluntaryCpfRunNeverAsksNorOffersOptions)
{
    // An ordinary rerun would ask before reprocessing. The row is here to show that the voluntary
    // run does not.
    db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202212', 'E')"));
    session_->EditCycle = q("M");
    auto f = form(true);
    f->setVoluntaryCpf();
    // setVoluntaryCpf replaces the cycle taken from the session: M was set, and E is what the run
    // gets.
    EXPECT_EQ(f->ProcessCycle, q("E"));
    f->show();
    EXPECT_FALSE(child<QGroupBox>(*f, "GroupBox1")->isVisible());
    // The button stays hidden even though this form was made with the delete right.
    EXPECT_FALSE(child<QPushButton>(*f, "BitBtnClear")->isVisible());
    EXPECT_EQ(child<QLabel>(*f, "Panel1")->text(), q("Process Voluntary CPF Contribution"));
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn1"), Qt::LeftButton);   // no question scripted
    EXPECT_EQ(f->lastOptions().kind, q("VOLCPF"));
    EXPECT_EQ(f->lastOptions().runCode, q("E"));
}

TEST_P(PayRunFormTest, WeeklyRunsAndTheFifthWeek)
{
    // The period is given 4 weeks, so cycle 5 has no week to run and is refused, while cycle 4
    // goes through.
    db::Query::run(db(), q("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, TOTAL) VALUES ('WEEKLY', 2022, '202212', 4)"));
    session_->EditCycle = q("5");
    auto f = form();
    f->show();
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{q("Week 5 not defined!")});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(cycleRows("5"), 0);

    prompt_.clear();
    // The cycle is changed before the next form() call, since the form takes it over when it is
    // made.
    session_->EditCycle = q("4");
    auto week4 = form();
    week4->show();
    QTest::mouseClick(child<QPushButton>(*week4, "BitBtn2"), Qt::LeftButton);
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(q("|")).toStdString();
    // The test never sets a kind; the form derives WEEKLY from the numeric cycle.
    EXPECT_EQ(week4->ProcessKind, q("WEEKLY"));
    EXPECT_EQ(week4->lastOptions().kind, q("WEEKLY"));
    EXPECT_EQ(week4->lastOptions().processDescription, q(" - [Process : WEEKLY ]"));
    EXPECT_EQ(cycleRows("4"), 1);
}

TEST_P(PayRunFormTest, GroupRatesOnlyForTheMaintenanceUser)
{
    // The run row makes this a rerun, so a hidden box comes down to the user and not to the
    // first-run notice, which hides it too.
    db::Query::run(db(), q("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES ('202212', 'M')"));
    session_->EditCycle = q("M");
    auto other = form(false, q("ZMAINT"));
    other->show();
    EXPECT_FALSE(child<QCheckBox>(*other, "CheckBox1")->isVisible());

    // The box appears once the session's user equals the maintenance name given to the form.
    session_->UserId = q("ZMAINT");
    auto f = form(false, q("ZMAINT"));
    f->show();
    auto* box = child<QCheckBox>(*f, "CheckBox1");
    EXPECT_TRUE(box->isVisible());
    box->setChecked(true);
    prompt_.answerYes(q("Reprocess Transaction"));
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(f->lastOptions().kind, q("GRP"));
    // Ticking the box overrides the form's own settings: the run goes to cycle E though the form
    // is on M, with option 0 instead of the rerun's preset 3.
    EXPECT_EQ(f->lastOptions().runCode, q("E"));
    EXPECT_EQ(f->lastOptions().processOption, q("0"));
}

TEST_P(PayRunFormTest, YearWithoutParametersClosesTheForm)
{
    // January 2023 has no parameter row, as the fixture seeds 2022 only.
    session_->setPeriod(q("202301"));
    auto f = form();
    f->show();
    EXPECT_EQ(prompt_.texts(), QStringList{q("Database Year not defined ! ")});
    // The form closes itself only after control is back in the event loop, so the test lets events
    // run for a moment before looking.
    QTest::qWait(20);
    EXPECT_FALSE(f->isVisible());
}

TEST_P(PayRunFormTest, OutdatedDatabaseIsRefusedAfterTheWarning)
{
    // 9.7 is below the 9.78 the session expects.
    db::Query::run(db(), q("UPDATE PAYPARA SET VERSION = 9.7"));
    auto f = form();
    f->show();
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn2"), Qt::LeftButton);
    // Stops the test before first() and last() are read from too short a list. The version warning
    // comes first and the refusal, an error, comes last.
    ASSERT_GE(prompt_.texts().size(), 2);
    EXPECT_EQ(prompt_.texts().first(), q("The application version is 9.78.Please update the database version."));
    EXPECT_EQ(prompt_.shown().last().kind, ui::ScriptedPrompt::Kind::Error);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(cycleRows(), 0);
}

// The form checks the CPF rate rows of its own periods before it starts a
// run: 2022 and 2023 by the additional-wage rate, January 2024 and every
// period from 2025 by the employee's band-2 rate as well; the rest of 2024
// is left to the run's own check.
TEST_P(PayRunFormTest, FormChecksTheCpfRatesOfItsPeriods)
{
    for (int year : {2024, 2025})
        newyear::LoadCpfRateTable(db(), year);
    // Without these rows the form would stop at the missing year and never reach the rate check.
    // 2021 gets parameters but no rates.
    for (const char* year : {"2021", "2024", "2025"})
        db::Query::run(db(), q("INSERT INTO PAYPARA1 ([YEAR], [LOCK], LOCKPERIOD) VALUES (:Y, 'F', '')"), {{q("Y"), q(year)}});
    // Added to each change below, so it touches just the one rate row of the year under test.
    const QString row = q(" WHERE YEAR=:Y AND CPF_CAT='S' AND CPF_AGE_TYPE='5'");
    const QString outdated = q(" is outdated. Please perform Initialize New Year to update the CPF Table.");
    struct Case {
        const char* period;
        const char* change;     // applied to the year's (S, 5) row before the run, undone after
        const char* refusal;    // nullptr: the run starts
    };
    // The same band-2 change is refused for 202401 and passes for 202403, which marks the limit of
    // the form's check within 2024. Moving the row to age type 9 leaves nothing to compare, and
    // that refusal carries no error code.
    const Case cases[] = {
        {"202212", nullptr, nullptr},
        {"202203", "UPDATE CPFNEW2 SET S5_AW_ER=9.5", "Error Code CPF001.The CPF Rates for Year 2022"},
        {"202206", "UPDATE CPFNEW2 SET CPF_AGE_TYPE='9'", "The CPF Rates for Year 2022"},
        // The run does not check 2022: only the form refuses these.
        {"202112", nullptr, nullptr},                               // no 2021 rows at all
        {"202401", "UPDATE CPFNEW2 SET [S2_EE%]=0.3", "Error Code CPF002. The CPF Rates for Year 2024"},
        {"202403", "UPDATE CPFNEW2 SET [S2_EE%]=0.3", nullptr},
        {"202401", "UPDATE CPFNEW2 SET S5_AW_ER=11", "Error Code CPF001.The CPF Rates for Year 2024"},
        {"202507", "UPDATE CPFNEW2 SET [S2_EE%]=0.3", "Error Code CPF002. The CPF Rates for Year 2025"},
        {"202507", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + (c.change ? c.change : ""));
        const QString year = q(c.period).left(4);
        // Never committed, so both the changed rate and the rows written by the run are undone at
        // the end of each round. The form is declared later and is therefore destroyed before the
        // rollback.
        db::Transaction undo(db());
        if (c.change)
            db::Query::run(db(), q(c.change) + row, {{q("Y"), year}});
        prompt_.clear();
        session_->setPeriod(q(c.period));
        auto f = form();
        // Calls the handler directly on a form that is never shown, so neither panels nor buttons
        // play a part.
        f->BitBtn1Click();
        // Queried here because cycleRows() is fixed to 202212 and the cases use other periods.
        const qint64 runs = db::Query::scalar(db(), q("SELECT COUNT(*) FROM CYCLE WHERE PERIOD=:P"), {{q("P"), q(c.period)}}).asInt();
        if (c.refusal) {
            ASSERT_FALSE(prompt_.shown().isEmpty());
            EXPECT_EQ(prompt_.shown().last().kind, ui::ScriptedPrompt::Kind::Error);
            // The refusal is the beginning of the message and the shared ending is appended, for
            // example "The CPF Rates for Year 2022 is outdated." followed by the advice.
            EXPECT_EQ(prompt_.last(), q(c.refusal) + outdated);
            EXPECT_EQ(runs, 0);
        } else {
            // Only messages about CPF count as a failure here; the run may show others.
            EXPECT_FALSE(prompt_.anyContains(q("CPF"))) << prompt_.texts().join(q("|")).toStdString();
            EXPECT_EQ(runs, 1);
        }
        // Nothing of this case stays for the next.
    }
}

TEST_P(PayRunFormTest, TimeClockKindsAreRefusedWithoutTheReaders)
{
    for (const char* kind : {"TIMECLK", "YJZ", "QUARVE"}) {
        SCOPED_TRACE(kind);
        prompt_.clear();
        auto f = form();
        // Set before show(), so that the button states checked below already reflect the kind.
        f->ProcessKind = q(kind);
        f->show();
        EXPECT_FALSE(child<QPushButton>(*f, "BitBtn2")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(*f, "BitBtn1")->isEnabled());
        // The time-clock interface calls the run on the form directly.
        f->BitBtn1Click();
        EXPECT_EQ(prompt_.texts(), QStringList{q("The time-clock file cannot be processed: the time-clock import is not available.")});
        EXPECT_FALSE(f->isVisible());
    }
    // Checked after all three kinds: a refusal leaves neither an audit line nor a run row.
    EXPECT_TRUE(auditOperations().isEmpty());
    EXPECT_EQ(cycleRows(), 0);

    // An ordinary run of the same form is not affected.
    auto f = form();
    f->show();
    EXPECT_TRUE(child<QPushButton>(*f, "BitBtn2")->isEnabled());
}

TEST_P(PayRunFormTest, LayoutDrivenTimeClockRunWalksTheFilesEmployees)
{
    RecordingTimeClock clock;
    // Deliberately not in code order, so a sorted list would fail the comparisons below.
    clock.fileEmployees = {q("E2"), q("E1")};
    timeClock_ = &clock;
    auto f = form();
    f->ProcessKind = q("TIMECLK");
    // The blanks around the name are trimmed before the reader gets it, as the recorded call
    // shows.
    f->TimeClockFileName = q("  /data/SALARY.TXT ");
    f->BitBtn1Click();   // unshown, as the time-clock interface runs it
    // Other messages are allowed; only an error would mean that the run was refused.
    for (const auto& shown : prompt_.shown())
        EXPECT_NE(shown.kind, ui::ScriptedPrompt::Kind::Error) << shown.text.toStdString();
    // This kind only loads the file. The employees it returns are passed on in the run's options,
    // and the importer is not called.
    EXPECT_EQ(clock.calls, QStringList{q("Load [/data/SALARY.TXT]")});
    const PayRunOptions& o = f->lastOptions();
    EXPECT_EQ(o.kind, q("TIMECLK"));
    EXPECT_EQ(o.processOption, q("0"));   // whatever the options say
    EXPECT_EQ(o.timeClock.employees, (QStringList{q("E2"), q("E1")}));
    // Neither is among the selected staff: the run lists them in the file's order.
    ASSERT_TRUE(f->runWindow());
    EXPECT_EQ(f->runWindow()->lines(), (QStringList{q("[TMS Transfer] Employee Code [E2 ] - not found "),
                                                    q("[TMS Transfer] Employee Code [E1 ] - not found "),
                                                    q(" - END OF PROCESS - ")}));
    EXPECT_EQ(cycleRows(), 1);
}

TEST_P(PayRunFormTest, CustomersTimeClockFilesAreAppliedByTheForm)
{
    // E1 exists and belongs to U1, so it is the one employee in the selection passed to the
    // importer.
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E1', 'ANN')"));
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1')"));
    for (const char* kind : {"YJZ", "QUARVE"}) {
        SCOPED_TRACE(kind);
        RecordingTimeClock clock;
        timeClock_ = &clock;
        auto f = form();
        f->ProcessKind = q(kind);
        f->TimeClockFileName = q("SALARY.TXT ");
        f->BitBtn1Click();
        // The recorder is new in each round, so exactly one import is expected, with the name
        // trimmed and period, run code and staff filled in by the form.
        EXPECT_EQ(clock.calls, QStringList{q("Import ") + q(kind) + q(" [SALARY.TXT] 202212 E E1")});
        // No run of its own: no run row, no run caption.
        EXPECT_EQ(cycleRows(), 0);
        ASSERT_TRUE(f->runWindow());
        // The only line is the one the recorder wrote; a run of the form's own would have added
        // its end line.
        EXPECT_EQ(f->runWindow()->lines(), QStringList{q("Employee Code [E1 ] ok!")});
        EXPECT_FALSE(f->isVisible());
    }
}

// The form's runs log into the user's error log, which starts empty when
// the form is made; closing the form lists what the runs logged.
TEST_P(PayRunFormTest, ClosingListsWhatTheRunsLogged)
{
    // Doubled quotes are SQL for a single one, so the stored texts match the strings looked for at
    // the end of the test.
    db::Query::run(db(), q("INSERT INTO ERRORLOG (USERID, MSG) VALUES ('U1', 'an earlier form''s line'), "
                           "('U2', 'another user''s line')"));
    // Hours worked a year of 0 stop the employee.
    db::Query::run(db(), q("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP) VALUES ('E1', 'ANN', 'MTH')"));
    db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'U1')"));

    auto cancelled = form();
    cancelled->show();
    // Making the form has emptied the log for U1 only; the line of U2 is still there.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM ERRORLOG WHERE USERID='U1'")).asInt(), 0);
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM ERRORLOG WHERE USERID='U2'")).asInt(), 1);
    cancelled->reject();
    // Nothing was logged since the form was made, so closing it opens no listing.
    EXPECT_TRUE(listings_.isEmpty());

    auto f = form();
    f->show();
    QTest::mouseClick(child<QPushButton>(*f, "BitBtn2"), Qt::LeftButton);
    // The failure of the one employee does not keep the form open.
    EXPECT_EQ(f->lastResult().failed, 1);
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(listings_.size(), 1);
    const report::Document& doc = listings_.first();
    EXPECT_EQ(doc.caption, q("CHECKING LISTING"));
    const QStringList lines = doc.textsOf(q("msg"));
    // (The listing wraps each message on words, without its outer blanks.)
    EXPECT_EQ(lines.last(), q("Employee : E1 Invalid Hours Worked PerYear"));
    // Each logged message gives one line in the listing. logCount is a Money value, so the number
    // of lines is converted for the comparison.
    EXPECT_EQ(Money::fromUnits(lines.size()), f->lastResult().logCount);
    EXPECT_FALSE(lines.contains(q("another user's line")));
    EXPECT_FALSE(lines.contains(q("an earlier form's line")));
    // Closing again lists nothing more.
    f->reject();
    EXPECT_EQ(listings_.size(), 1);
}

class RecordingProgress : public ui::Progress {
public:
    void start(int maximum, const QString& text) override
    {
        // The starting text goes into the same list as the later ones, so it is the first entry of
        // texts.
        max = maximum;
        texts << text;
    }
    bool step() override
    {
        // Only counts; the answer is true every time.
        ++steps;
        return true;
    }
    void setText(const QString& text) override { texts << text; }
    void end() override { ended = true; }
    int max = 0;
    int steps = 0;
    bool ended = false;
    QStringList texts;
};

// Making the form opens the run's tables, group by group in the progress
// window; a company without one of them is told, and the form closes.
TEST_P(PayRunFormTest, MakingTheFormOpensTheRunsTables)
{
    // Older companies lack these two; that is no fault.
    for (const char* optional : {"YRCODE", "NPVP"})
        db().dropTable(q(optional));
    RecordingProgress opening;
    // Built by hand because form() always passes the fixture's own progress counter. The
    // time-clock reader and the listing callback are left out.
    PayRunFormContext ctx{*session_, prompt_, PayRunSteps{recurring_, items_}, QString(), false, &clearing_, &opening};
    auto f = std::make_unique<TFormPrdInit>(ctx);
    EXPECT_TRUE(prompt_.shown().isEmpty()) << prompt_.texts().join(q("|")).toStdString();
    // Nine texts: the opening one and then one for each of eight table groups.
    EXPECT_EQ(opening.texts, (QStringList{q("Open file...,Please wait !"), q("Open file : TableEmployeeHTRX Please wait !"),
                                          q("Open file : BonusTable Please wait !"), q("Open file : TablePayTrxNPLhour Please wait !"),
                                          q("Open file : TableTrxPros Please wait !"), q("Open file : TableCompanySetup Please wait !"),
                                          q("Open file : TableEmpCalender Please wait !"), q("Open file : TableEmployee2 Please wait !"),
                                          q("Open file : TableSHF Please wait !")}));
    EXPECT_EQ(opening.max, 10);
    // Nine steps are taken of the maximum of 10, so the end is shown by end() and not by a full
    // count.
    EXPECT_EQ(opening.steps, 9);
    EXPECT_TRUE(opening.ended);

    // Unlike the two tables dropped earlier, this one is required.
    db().dropTable(q("P_DTRXRD"));
    RecordingProgress failing;
    // The context is used again with only the progress window replaced, so the dropped table is
    // the cause of what follows.
    ctx.progress = &failing;
    auto broken = std::make_unique<TFormPrdInit>(ctx);
    broken->ProcessPeriod = session_->EditPeriod;
    broken->ProcessCycle = session_->EditCycle;
    // The first form showed nothing, so this single message comes from the second.
    ASSERT_EQ(prompt_.shown().size(), 1);
    EXPECT_EQ(prompt_.shown().first().kind, ui::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt_.last().contains(q("P_DTRXRD"))) << prompt_.last().toStdString();
    // The progress window is ended even when opening the tables fails.
    EXPECT_TRUE(failing.ended);
    broken->show();
    EXPECT_FALSE(child<QPushButton>(*broken, "BitBtn2")->isEnabled());
    // As with an undefined year, the form closes from the event loop and not inside show(); until
    // then its run button is disabled.
    QTest::qWait(20);
    EXPECT_FALSE(broken->isVisible());
    EXPECT_EQ(cycleRows(), 0);
}

// Instantiates the TEST_P cases above for the engines; without it they would be defined but not
// run.
VELTO_DB_TEST_SUITE(PayRunFormTest);

} // namespace pay_run_form_test
