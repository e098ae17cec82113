// The time-clock interface and the data import forms offscreen, on both
// engines: what they show, the run code and kind they hand over, the
// confirmation before an import, the count at the end, and the file name
// kept even when the run fails.

#include "pay_company.h"
#include "support/db_fixture.h"
#include "support/qt_print.h"

#include "common/session/session.h"
#include "dbupgrade/tables.h"
#include "payimport/forms/TFormClk.h"
#include "payimport/forms/TFormConfirm.h"
#include "payrun/forms/TFormInit.h"
#include "payimport/forms/TFormInit_speTorvo.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
#include "payrun/pay_run.h"
#include "payimport/time_clock_import.h"
#include "payimport/time_clock_transfer.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/report.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velto::test::import_forms_test {

using namespace payrun;

QString q(const char* s) { return QString::fromLatin1(s); }

// The common ground of the form tests: a database with a finished April E run for a monthly and a
// daily employee, and the session, prompt, progress and steps that the forms are given. The forms
// borrow these objects, so a test's form has to be gone before TearDown.
class ImportFormsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        registerPayRunTables();
        statutory::registerTables();
        shell::registerTables();
        dbupgrade::registerTables();
        db::createMissingTables(db());
        PayCompany co(db(), 2026);
        // One record is filled twice: E2 changes the code, the pay type and the salary and keeps
        // E1's hire date.
        FixtureEmployee e;
        e.code = q("E1");
        e.salary = m("3000");
        e.hired = QDate(2025, 1, 1);
        co.addEmployee(e);
        e.code = q("E2");
        e.payType = q("D");
        e.salary = m("120");
        co.addEmployee(e);
        for (const char* emp : {"E1", "E2"})
            db::Query::run(db(), q("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, 'U1')"), {{q("E"), q(emp)}});
        session_.Db = &db();
        session_.UserId = q("U1");
        session_.EditCycle = q("E");
        session_.QueryCode = q("ALL");
        session_.DatabaseVersion = Money::fromCents(978);
        session_.setPeriod(q("202604"));
        // Kept as a member because the forms are handed a reference to its steps, which has to
        // stay valid for as long as a form can run them.
        steps_ = std::make_unique<ProgramPayRunSteps>(db(), prompt_);
        PayRunOptions o;
        o.period = q("202604");
        o.runCode = q("E");
        o.runYear = 2026;
        o.employeeCodes = {q("E1"), q("E2")};
        o.askBeforeRerun = false;
        ui::CountingProgress progress;
        // The run gets the default customer; tests for a certain customer set session_.customer
        // afterwards and build a run session of their own.
        ASSERT_EQ(runPayroll(db(), runSession(), o, steps_->steps(), prompt_, progress).failed, 0);
        // An overtime row of type 2 with no hours yet. The clock file's OT15 line later puts its 3
        // hours into it.
        db::Query::run(db(), q("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OTHRS, OTFACTOR) "
                               "VALUES ('202604', 'E', 'E1', 2, 0, 1.5)"));
        // What the set-up run said is not the forms' business.
        prompt_.clear();
        ASSERT_TRUE(dir_.isValid());
    }
    // The steps and the session both use the connection, so they let go of it before the base
    // closes the database.
    void TearDown() override
    {
        steps_.reset();
        // The session's data sets hold statements of the connection.
        session_.closeDataSets();
        DbTest::TearDown();
    }

    // The file is closed as f goes out of scope, so the form finds the complete text under the
    // returned path.
    QString file(const char* name, const QByteArray& text)
    {
        const QString path = dir_.filePath(q(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }
    // Looks through the form and its nested children for a widget of this class and object name. A
    // miss is reported with the name before the null pointer goes back to the caller, which uses
    // it unchecked.
    template <class W>
    W* child(QWidget& f, const char* name)
    {
        W* w = f.findChild<W*>(q(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString scalar(const char* sql) { return db::Query::scalar(db(), q(sql)).asString(); }

    // Builds the form over the fixture's shared objects. The context keeps a pointer to files, so
    // the caller declares it before the form. The report callback does nothing, and runLogModal is
    // turned off so that a click returns without waiting for someone to close the log.
    std::unique_ptr<TFormClk> clockForm(TimeClockFiles& files)
    {
        PayRunFormContext ctx{session_, prompt_, steps_->steps(), QString(), false, nullptr, &progress_, &files,
                              [](const report::Document&) {}};
        auto f = std::make_unique<TFormClk>(ctx);
        f->runLogModal = false;
        return f;
    }

    // The run session for a time-clock transfer. The customer is passed in so that it can be the
    // same one the form sees in session_.
    static PayRunSession runSession(const common::CustomerProfile& customer = {})
    {
        PayRunSession rs;
        rs.userId = q("U1");
        rs.customer = customer;
        rs.sessionYear = rs.leaveYear = q("2026");
        return rs;
    }

    QTemporaryDir dir_;
    ui::ScriptedPrompt prompt_;
    ui::CountingProgress progress_;
    common::Session session_;
    std::unique_ptr<ProgramPayRunSteps> steps_;
};

TEST_P(ImportFormsTest, TimeClockInterfaceShowsTheStoredFileAndTheRunsOfThePeriod)
{
    // Declared outside the inner block because both forms of this test use it.
    TimeClockTransfer files(db(), q("U1"), {}, prompt_);
    {
        auto f = clockForm(files);
        f->show();
        EXPECT_EQ(f->windowTitle(), q("Time Clock Interface"));
        // The name shown before this test has stored one of its own.
        EXPECT_EQ(child<QLineEdit>(*f, "Editfile")->text(), q("C:\\BREVANIX\\LV5\\SALARY.TXT"));
        QStringList items;
        // The checked button gets a star, so that one list shows the captions, their order and the
        // choice. End Month is chosen because the session's EditCycle is E.
        for (QRadioButton* b : child<QGroupBox>(*f, "RadioGroup1")->findChildren<QRadioButton*>())
            items << b->text() + (b->isChecked() ? q("*") : QString());
        EXPECT_EQ(items, (QStringList{q("Mid Month"), q("End Month*"), q("Special Month"), q("Bonus"), q("Week1"),
                                      q("Week2"), q("Week3"), q("Week4"), q("Week5")}));
        EXPECT_EQ(f->selectedRunCode(), q("E"));
        // Pairs of button index and run code. Index 1 is left out because E was checked just
        // above; the weeks begin at index 4 with code 1.
        const QList<std::pair<int, const char*>> codes{{0, "M"}, {2, "S"}, {3, "B"}, {4, "1"}, {8, "5"}};
        for (const auto& [index, code] : codes) {
            // The buttons are named by group and index, for example RadioGroup1_4 for Week1.
            // Checking one releases the one before, so the form has a single code at a time.
            child<QRadioButton>(*f, QStringLiteral("RadioGroup1_%1").arg(index).toLatin1().constData())->setChecked(true);
            EXPECT_EQ(f->selectedRunCode(), q(code));
        }
    }
    // The name and the cycle are changed while no form is open, and a new form then has to pick up
    // both.
    StoreTimeClockFileName(db(), q("/data/APRIL.TXT"));
    session_.EditCycle = q("M");
    auto f = clockForm(files);
    f->show();
    EXPECT_EQ(child<QLineEdit>(*f, "Editfile")->text(), q("/data/APRIL.TXT"));
    EXPECT_EQ(f->selectedRunCode(), q("M"));
}

// The comma-delimited customer: "Process" runs the pay-run form unshown,
// which applies the file and recalculates; the name typed is stored.
TEST_P(ImportFormsTest, TimeClockInterfaceRunsTheFileThroughThePayRunForm)
{
    session_.customer = common::CustomerProfile({.customerId = q("YJZ")});
    // The transfer gets the same customer as the session, since the form and the transfer each
    // hold their own copy of that setting.
    TimeClockTransfer files(db(), q("U1"), session_.customer, prompt_,
                            {runSession(session_.customer), steps_->steps(), progress_});
    const QString path = file("CLOCK.TXT", "E1,OT15,3\n");
    auto f = clockForm(files);
    f->show();
    child<QLineEdit>(*f, "Editfile")->setText(path);
    // The answer is tied to the wording of the question it is meant for.
    prompt_.answer(ui::Button::Yes, q("Reprocess Transaction"));
    // The click returns when the run is over, so the results can be read in the next line.
    child<QPushButton>(*f, "BitBtn2")->click();
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT OTHRS FROM P_DTRXOT WHERE EMPCODE='E1' AND OTTYPE=2")).asMoney().toString(2),
              q("3.00"));
    // The file names E1 alone, and E1 alone is recalculated; E2 gets no line.
    EXPECT_EQ(f->lastRunLines(),
              (QStringList{q("Time-clock file: 1 line(s) read, 1 imported."), q("Employee Code [E1 ] ok!")}));
    EXPECT_EQ(scalar("SELECT TIMECLKFILE FROM PAYPARA"), path);
    EXPECT_FALSE(f->isVisible());
    // Errors shown on the way would not change the figures above, so the prompt is searched for
    // them separately.
    for (const auto& shown : prompt_.shown())
        EXPECT_NE(shown.kind, ui::ScriptedPrompt::Kind::Error) << shown.text.toStdString();
}

TEST_P(ImportFormsTest, TheFileNameIsStoredWhenTheRunFails)
{
    session_.customer = common::CustomerProfile({.customerId = q("YJZ")});
    TimeClockTransfer files(db(), q("U1"), session_.customer, prompt_,
                            {runSession(session_.customer), steps_->steps(), progress_});
    // A path in the test's own folder that is not created, so the run is sure to fail at the file.
    const QString missing = dir_.filePath(q("MISSING.TXT"));
    auto f = clockForm(files);
    f->show();
    child<QLineEdit>(*f, "Editfile")->setText(missing);
    prompt_.answer(ui::Button::Yes, q("Reprocess Transaction"));
    child<QPushButton>(*f, "BitBtn2")->click();
    EXPECT_TRUE(prompt_.anyContains(q("MISSING.TXT")));
    // The typed name is kept despite the failure, so the next form opens with it and the user need
    // not type it again.
    EXPECT_EQ(scalar("SELECT TIMECLKFILE FROM PAYPARA"), missing);
    EXPECT_FALSE(f->isVisible());
}

// Adds the data import form and the clearing it needs to the set-up of the base.
class ImportFormFixture : public ImportFormsTest {
protected:
    // The callback takes the place of showing the confirmation dialog: it receives the dialog, may
    // work its controls, and its result decides whether the import goes on. Tests that do not
    // start an import pass an empty one.
    std::unique_ptr<TFormInit_speTorvo> importForm(std::function<bool(TFormConfirm&)> confirm)
    {
        ImportFormContext ctx{session_, prompt_, steps_->steps(), &clearing_, &progress_, std::move(confirm)};
        auto f = std::make_unique<TFormInit_speTorvo>(ctx);
        f->runLogModal = false;
        return f;
    }
    // Uses prompt_ of the base class, which is constructed before the members of this class.
    PayRunClearing clearing_{prompt_};
};

TEST_P(ImportFormFixture, ImportFormShowsItsChoices)
{
    // An inactive code, which has to be missing from the list compared below.
    db::Query::run(db(), q("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_ACTIVE) VALUES ('2026', 'OLD', 'X', 'F')"));
    auto f = importForm({});
    f->show();
    EXPECT_EQ(f->windowTitle(), q("Process Special Run for Period 202604"));
    QComboBox* code = child<QComboBox>(*f, "ComboCode");
    QStringList codes;
    for (int i = 0; i < code->count(); ++i)
        codes << code->itemText(i);
    EXPECT_EQ(codes, (QStringList{q("MEAL"), q("TRANS"), q("UNION")}));
    QLineEdit* fileName = child<QLineEdit>(*f, "EditFile");
    EXPECT_EQ(fileName->text(), q("C:\\Brevanix\\LV8\\BONUS.CSV"));
    QGroupBox* excel = child<QGroupBox>(*f, "GroupBox2");
    // The column settings matter only to workbooks, so they stay hidden while the name ends in
    // .CSV.
    EXPECT_FALSE(excel->isVisible());
    for (const char* name : {"/d/a.xlsx", "/d/a.XLS"}) {
        // Setting the text is enough to switch the group; the file need not exist. isVisible() is
        // true only inside a shown window, which is why the form is shown first.
        fileName->setText(q(name));
        EXPECT_TRUE(excel->isVisible()) << name;
    }
    EXPECT_TRUE(child<QLineEdit>(*f, "EditCurrencyColumn")->isVisible());
    QGroupBox* funds = child<QGroupBox>(*f, "RadioGroup2");
    EXPECT_FALSE(funds->isVisible());
    EXPECT_EQ(f->options().runCode, q("E"));
    // In this form button 2 is the bonus cycle, B, while in the time-clock form the same index
    // gives S. The choice of funds appears together with it.
    child<QRadioButton>(*f, "RadioGroup1_2")->setChecked(true);
    EXPECT_TRUE(funds->isVisible());
    child<QRadioButton>(*f, "RadioGroup2_1")->setChecked(true);
    child<QCheckBox>(*f, "CheckBox1")->setChecked(true);
    child<QLineEdit>(*f, "EditEmpColumn")->setText(q("D"));
    // BASIC is not among the listed codes. The box is editable, so a code typed by hand is handed
    // over as it stands.
    code->setCurrentText(q("BASIC"));
    const ImportOptions o = f->options();
    EXPECT_EQ(o.runCode, q("B"));
    EXPECT_FALSE(o.contributeFunds);
    EXPECT_TRUE(o.excludeResigned);
    EXPECT_EQ(o.employeeColumn, q("D"));
    EXPECT_EQ(o.code, q("BASIC"));
    EXPECT_EQ(o.fileName, q("/d/a.XLS"));
    child<QRadioButton>(*f, "RadioGroup1_7")->setChecked(true);
    EXPECT_EQ(f->options().runCode, q("4"));
}

TEST_P(ImportFormFixture, ImportRunsOnlyAfterTheConfirmationAndCountsTheRows)
{
    const QString path = file("BONUS.CSV", "E1,40\nE2,30\nX1,5\n");
    QStringList confirmTexts;
    // Switches the callback from refusing to confirming, so that one form can be taken through
    // both answers.
    bool tick = false;
    auto f = importForm([&](TFormConfirm& d) {
        confirmTexts << d.windowTitle() << d.confirmBox()->text();
        // Checked at both calls, so the tick has to start empty each time and a confirmation
        // cannot carry over to the next import.
        EXPECT_FALSE(d.confirmBox()->isChecked());
        EXPECT_FALSE(d.importButton()->isEnabled());
        if (!tick)
            return false;
        d.confirmBox()->setChecked(true);
        EXPECT_TRUE(d.importButton()->isEnabled());
        // The button is clicked rather than true returned directly, which also shows that the
        // click accepts the dialog.
        d.importButton()->click();
        return d.result() == QDialog::Accepted;
    });
    f->show();
    child<QLineEdit>(*f, "EditFile")->setText(path);
    child<QComboBox>(*f, "ComboCode")->setCurrentText(q("MEAL"));
    // Not confirmed: nothing happens and the form stays.
    child<QPushButton>(*f, "BtnProcess")->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='MEAL'"), q("0"));
    tick = true;
    prompt_.answer(ui::Button::Yes, q("Reprocess Transaction"));
    child<QPushButton>(*f, "BtnProcess")->click();
    // Two clicks on Process give two dialogs with the same two texts each, as the chosen cycle did
    // not change in between.
    EXPECT_EQ(confirmTexts,
              (QStringList{q("Confirmation Dialog"),
                           q("End Month Pay Cycle is selected. Please check the confirm box to proceed with the import data"),
                           q("Confirmation Dialog"),
                           q("End Month Pay Cycle is selected. Please check the confirm box to proceed with the import data")}));
    // 40.00 + 30.00 = 70.00; the row of the unknown X1 adds nothing here or to the count of 2
    // below.
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT SUM(AMOUNT) FROM P_DTRXAW WHERE ALLW_DED_CODE='MEAL'")).asMoney().toString(2),
              q("70.00"));
    EXPECT_EQ(prompt_.last(), q("Total Records processed : 2"));
    EXPECT_FALSE(f->isVisible());
}

TEST_P(ImportFormFixture, AnInvalidCodeKeepsTheFormOpen)
{
    // The import is confirmed, so what stops it is the code and not the dialog.
    auto f = importForm([](TFormConfirm& d) {
        d.confirmBox()->setChecked(true);
        d.importButton()->click();
        return true;
    });
    f->show();
    child<QComboBox>(*f, "ComboCode")->setCurrentText(q("NOPE"));
    child<QPushButton>(*f, "BtnProcess")->click();
    EXPECT_EQ(prompt_.texts(), QStringList{q("Sorry,Invalid Code selected !")});
    EXPECT_TRUE(f->isVisible());
    // Clearing with the same unknown code must leave the form open as well, so that the user can
    // choose another.
    child<QPushButton>(*f, "BtnClear")->click();
    EXPECT_TRUE(f->isVisible());
}

TEST_P(ImportFormFixture, ClearRecordTakesTheCodeOut)
{
    // The item is written straight into the table, since this test needs something to clear and no
    // import.
    db::Query::run(db(), q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                           "VALUES ('202604', 'E', 'E1', 'MEAL', 40)"));
    auto f = importForm({});
    f->show();
    child<QComboBox>(*f, "ComboCode")->setCurrentText(q("MEAL"));
    prompt_.answer(ui::Button::Yes, q("Are you sure to clear MEAL Record ?"));
    child<QPushButton>(*f, "BtnClear")->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM P_DTRXAW WHERE ALLW_DED_CODE='MEAL'"), q("0"));
    // The log window has to exist before its lines are read through the pointer.
    ASSERT_TRUE(f->runWindow());
    EXPECT_EQ(f->runWindow()->lines(), (QStringList{q("Employee Code [E1 ] - Clear record "), q("- COMPLETED - ")}));
    EXPECT_FALSE(f->isVisible());
}

// Each of the two fixtures has its own TEST_P tests and therefore needs its own instantiation;
// that of the base does not cover the derived one.
VELTO_DB_TEST_SUITE(ImportFormsTest);
VELTO_DB_TEST_SUITE(ImportFormFixture);

} // namespace velto::test::import_forms_test
