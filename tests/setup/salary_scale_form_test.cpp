/*
 * Drives the salary scale form through its own widgets, found by object name, and checks what
 * reaches the grid, the database and the prompts. Questions go to a scripted prompt, so an answer
 * has to be queued before the selection or button press that asks for it. One action button serves
 * the tabs, which makes the current page decide what a press does. The tests run from creating,
 * editing and deleting a schedule, through an increment and its report, to a user without the
 * editing right.
 */
#include "setup_fixture.h"

#include "platform/ui/data/record_controller.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/TFormScale.h"
#include "setup/salary_scale.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

class SalaryScaleForm : public test::SetupDbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use its database and
        // session. SCALETBL gets no rows here, so a test starts without a schedule unless it adds
        // one.
        SetupDbTest::SetUp();
        createTables({"PAYPARA1", "CODE", "SCALETBL", "EMP_PROS", "EMPSERV", "PGRP_TRX"});
        // No row is put in PAYPARA1 here, so the company name on the report has to come from the
        // session.
        session_.CompanyName = QStringLiteral("ACME PTE LTD");
        for (const char* c : {"S1", "S2"})
            db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('SAL', :C, :C)"), {{"C", c}});
        db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('PRO', 'INC', 'Increment')"));
    }
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the helper emits it by
    // hand after moving the index. A failed ASSERT leaves this helper alone; the calling test runs
    // on.
    void chooseScale(TFormScale& form, const QString& code)
    {
        auto* combo = form.findChild<QComboBox*>(QStringLiteral("EditScaleCode"));
        ASSERT_TRUE(combo != nullptr);
        const int i = combo->findText(code);
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // The same button is looked up on different pages: its text is &Delete on page 0, &Process on
    // page 2 and &Report on page 3.
    QPushButton* action(TFormScale& form) { return form.findChild<QPushButton*>(QStringLiteral("BtnAction")); }
    QTabWidget* pages(TFormScale& form) { return form.findChild<QTabWidget*>(QStringLiteral("PageControl1")); }
};

TEST_P(SalaryScaleForm, ChoosingAScaleOffersItsScheduleAndTheGridEditsAmounts)
{
    ScriptedPrompt prompt;
    ui::CountingProgress progress;
    TFormScale form(session_, prompt, {true, false}, &progress);
    form.show();
    // The step count must be set before the scale is chosen, since choosing creates the schedule
    // with that many rows.
    form.findChild<QSpinBox*>(QStringLiteral("EditSteps"))->setValue(4);
    prompt.answerYes(QStringLiteral("Create Salary Shedule : S2"));
    chooseScale(form, QStringLiteral("S2"));
    // No answer left over means the creation question was really asked.
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AMOUNT"));

    // An amount typed into the grid is kept to the cent.
    EXPECT_TRUE(form.steps().gotoRow(1));
    // Rows count from 0, so row 1 is step 2, and column 1 is the AMOUNT column checked above.
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(1, 1), QStringLiteral("2345.67"), Qt::EditRole));
    EXPECT_TRUE(form.steps().post());
    // Read back from the database rather than the grid: 2345.67 must arrive as 234567 cents. The
    // value() call gives a default step if the list is too short, so the comparison fails without
    // an index error.
    EXPECT_EQ(ScheduleSteps(db(), "2024", "S2").value(1), (ScheduleStep{2, Money::fromCents(234567)}));

    // The Schedule page's button deletes the schedule after the question.
    EXPECT_EQ(action(form)->text(), QStringLiteral("&Delete"));
    prompt.answerYes(QStringLiteral("Delete Salary Shedule code : S2"));
    test::press(action(form));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCALETBL"), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_P(SalaryScaleForm, IncrementPageRunsTheIncrementAndReportPageReports)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO SCALETBL (NYEAR, CODE, STEP, VALUE) VALUES ('2024', 'S1', 1, 1000), ('2024', 'S1', 2, 1234.56)"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, PAY_GROUP) VALUES ('E1', 'ONE', 'G1')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES ('E1', 'CLERK')"));
    // The increment starts from this record: step 1 of S1 at 1000.00.
    db::Query::run(db(), QStringLiteral("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, CODE, OLD_SALARY, NEW_SALARY, "
                                        "SALARY_SCALE, STEP) VALUES ('E1', :D, 'HIRE', 900, 1000, 'S1', 1)"),
                   {{"D", QDate(2023, 4, 1)}});
    ScriptedPrompt prompt;
    ui::CountingProgress progress;
    TFormScale form(session_, prompt, {true, false}, &progress);
    form.show();
    pages(form)->setCurrentIndex(2);
    EXPECT_EQ(action(form)->text(), QStringLiteral("&Process "));
    auto* option = form.findChild<QComboBox*>(QStringLiteral("ComboOption"));
    // Option 1 switches the effective date off and option 0 switches it on again; the run below
    // needs option 0, which writes records.
    option->setCurrentIndex(1);
    EXPECT_FALSE(form.findChild<QDateEdit*>(QStringLiteral("EditEffectiveDate"))->isEnabled());
    option->setCurrentIndex(0);
    EXPECT_TRUE(form.findChild<QDateEdit*>(QStringLiteral("EditEffectiveDate"))->isEnabled());
    form.findChild<QComboBox*>(QStringLiteral("EditProgressionCode"))->setEditText(QStringLiteral("INC"));
    form.findChild<QDateEdit*>(QStringLiteral("EditEffectiveDate"))->setDate(QDate(2024, 4, 1));
    form.findChild<QDateEdit*>(QStringLiteral("EditPaidDate"))->setDate(QDate(2024, 4, 30));
    prompt.answerYes(QStringLiteral("Global Increment for Year : 2024"));
    test::press(action(form));
    EXPECT_EQ(prompt.last(), QStringLiteral("-- COMPLETED --"));
    // The paid date is stored as PAY_EFFECTIVE_DATE and the form's effective date as
    // PROGRESSION_DATE. The two dates differ here so that a swap would show.
    db::Query q(db(), QStringLiteral("SELECT * FROM EMP_PROS WHERE PAY_EFFECTIVE_DATE = :D"));
    q.bind(QStringLiteral("D"), QDate(2024, 4, 30));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.text("CODE"), QStringLiteral("INC"));
    EXPECT_EQ(q.date("PROGRESSION_DATE"), QDate(2024, 4, 1));
    // Step 2 holds 1234.56 and the old salary is 1000.00, so the increment is 234.56.
    EXPECT_EQ(q.money("INCREMENT_AMT"), Money::fromCents(23456));
    EXPECT_EQ(q.money("NEW_SALARY"), Money::fromCents(123456));
    q.close();

    pages(form)->setCurrentIndex(3);
    EXPECT_EQ(action(form)->text(), QStringLiteral("&Report"));
    form.findChild<QComboBox*>(QStringLiteral("EditFromScaleCode"))->setEditText(QStringLiteral("S1"));
    form.findChild<QComboBox*>(QStringLiteral("EditToScaleCode"))->setEditText(QStringLiteral("S2"));
    QStringList salaries, company;
    // The viewer has to be set before the press. It fills the two lists by reference, so they must
    // still exist when the report is produced.
    form.setReportViewer([&](const report::Document& doc) {
        salaries = doc.textsOf(QStringLiteral("salary"));
        company = doc.textsOf(QStringLiteral("company"));
    });
    test::press(action(form));
    // The range runs to S2, but S2 has no steps, so the two amounts of S1 are all that is listed.
    EXPECT_EQ(salaries, (QStringList{"1000.00", "1234.56"}));
    EXPECT_EQ(company, QStringList{"ACME PTE LTD"});
}

TEST_P(SalaryScaleForm, WithoutTheRightOnlyScheduleAndReportShow)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO SCALETBL (NYEAR, CODE, STEP, VALUE) VALUES ('2024', 'S1', 1, 1000)"));
    ScriptedPrompt prompt;
    // The first flag is the right to edit: true in the tests above, false here.
    TFormScale form(session_, prompt, {false, false}, nullptr);
    form.show();
    EXPECT_TRUE(pages(form)->isTabVisible(0));
    EXPECT_FALSE(pages(form)->isTabVisible(1));
    EXPECT_FALSE(pages(form)->isTabVisible(2));
    EXPECT_TRUE(pages(form)->isTabVisible(3));
    EXPECT_FALSE(action(form)->isEnabled());
    // A scale without steps is not offered for creation to a reader.
    chooseScale(form, QStringLiteral("S2"));
    // No answer was queued, and no question may have been put either.
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCALETBL"), 1);
    chooseScale(form, QStringLiteral("S1"));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // This is the amount column that the first test edits; without the right it can be read but
    // not changed.
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
}

// A TEST_P suite runs nothing until it is instantiated with parameters.
VELTO_DB_TEST_SUITE(SalaryScaleForm);

} // namespace
