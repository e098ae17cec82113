// The employee form's pay set-up pages, offscreen through their own widgets,
// on a host that stands for the form's frame: the employee record with its
// bound fields.

#include "employee/forms/EmpAllowancePage.h"
#include "employee/forms/EmpBankPage.h"
#include "employee/forms/EmpCalendarPage.h"
#include "employee/forms/EmpCareerPage.h"
#include "employee/forms/EmpFundPage.h"
#include "employee/forms/TFormCheckBank.h"

#include "common/audit/audit.h"
#include "common/tables.h"
#include "dbupgrade/tables.h"
#include "employee/tables.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/data/field_binder.h"
#include "platform/ui/data/record_controller.h"
#include "platform/ui/scripted_prompt.h"
#include "setup/tables.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

// The frame's part: one EMPLOYEE row on display with its bound fields.
class TestHost : public EmployeePageHost {
public:
    TestHost(db::Database& db, ui::Prompt& prompt) : db_(db), prompt_(prompt), table_(db, "EMPLOYEE"), binder_(db, table_)
    {
        ctx.user.userId = "ADMIN";
        // This period has to agree with periodStart() and periodEnd() below and with the 202406
        // pay group rows that the calendar tests insert. Moving one without the others changes the
        // expected day counts.
        ctx.period.editPeriod = "202406";
        ctx.period.editCycle = "E";
        ctx.period.companyCode = "ACME";
        table_.setIndex("EMPLOYEE");
        table_.open();
        binder_.setPrompt(&prompt_);
        // Lets a bound control start an edit on demand. The Browse test keeps an edit already
        // under way from being started a second time, and the answer is always true, so a refusal
        // seen in a test comes from elsewhere than this gate.
        binder_.setEditGate([this] {
            if (table_.state() == db::Table::State::Browse)
                table_.edit();
            return true;
        });
    }
    void show(const QString& empNo)
    {
        // Any range is dropped before the search so that it cannot hide the wanted row. The binder
        // loads last, once the table stands on that row, because it fills the controls from the
        // current record.
        table_.cancelRange();
        EXPECT_TRUE(table_.findKey({empNo}));
        current = empNo;
        binder_.load();
    }
    // Does nothing in Browse state, so a test can call it whether or not an edit is pending.
    void post()
    {
        if (table_.state() != db::Table::State::Browse)
            table_.post();
    }

    EmployeeFormContext ctx;
    QString current;
    // Stays false throughout these tests; the test for hidden wages works through the user's
    // hideWage flag in ctx instead.
    bool masked = false;

    db::Database& database() override { return db_; }
    ui::Prompt& prompt() override { return prompt_; }
    const EmployeeFormContext& context() const override { return ctx; }
    db::Table& employeeRecord() override { return table_; }
    ui::FieldBinder& employeeFields() override { return binder_; }
    QString currentEmployeeNo() const override { return current; }
    bool isNewRecord() const override { return false; }
    db::Value employeeValue(const QString& column) const override { return table_.value(column); }
    // Changes the record as another part of the form would: it opens an edit if there is none,
    // sets the column and reloads the bound controls. It does not post, so the new value is
    // visible through employeeValue() but a test that reads it back by SQL has to call post()
    // first.
    void setEmployeeValue(const QString& column, const db::Value& v) override
    {
        if (table_.state() == db::Table::State::Browse)
            table_.edit();
        table_.setValue(column, v);
        binder_.load();
    }
    bool wagesMasked() const override { return masked; }
    // The period is fixed to the whole of June 2024, which starts on a Saturday and has 20
    // weekdays, five Saturdays and five Sundays. The expected totals of the calendar tests rest on
    // those counts.
    QDate periodStart() const override { return QDate(2024, 6, 1); }
    QDate periodEnd() const override { return QDate(2024, 6, 30); }
    void refreshDescriptions() override { ++refreshed; }
    // The pay set-up pages use no companion record, hook or tab of the frame.
    DetailRecord& detail(const QString& table) override { throw velto::Error("no companion record " + table); }
    EmployeeCommandHooks* hooks() override { return nullptr; }
    void showTab(const QString& tabName) override { shownTab = tabName; }
    bool tabShown(const QString&) const override { return true; }
    int refreshed = 0;
    QString shownTab;

private:
    // The order of these members matters. The constructor opens table_ through the database and
    // hands table_ to binder_, so table_ must be declared before binder_, and it is then also
    // destroyed after it.
    db::Database& db_;
    ui::Prompt& prompt_;
    db::Table table_;
    ui::FieldBinder binder_;
};

// Gives each test its own tables, one employee E1 and a host standing in for the form. Tests
// usually insert their set-up rows, call host->show(), build a page, load the employee and then
// work the page's widgets by object name. They check both the stored rows and the messages
// collected by prompt.
class PayPagesTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // createTables() below receives only names, so the modules register their table
        // definitions first.
        common::registerTables();
        registerTables();
        setup::registerTables();
        dbupgrade::registerTables();
        createTables({"EMPLOYEE", "EMPLOYMT", "EMPSERV", "EMP_PROS", "EMP_ALW", "EMP_BNK", "OTH_EMP_BNK", "EMP_OTH",
                      "EMP_CLD", "USERAUDIT", "ALLOWNCE", "PAY_BANK", "FW_LEVY", "CODE", "PGRP_HDR", "PGRP_TRX",
                      "PAYPARA1", "PUBLIC", "TEMPPAYGROUP"});
        // Later tests lean on these values: the hire date of 6 January 2020, race CHIN for the
        // community fund, bank 7171/001 with account 111, class CLASS1 and the semi-monthly flag
        // F. HIDE_WAGE is T, yet wages show as long as the user's own flag allows it.
        db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, HIRED_DATE, PAY_GROUP, HIDE_WAGE, FUND_LEVY, "
                             "NATIONAL_CODE, RACE_CODE, BANK_ID, BANK_BRANCH_CODE, BANK_AC_NO, IS_SEMI_MTH) "
                             "VALUES ('E1', 'TAN AH KOW', :H, 'STD', 'T', 'CLASS1', 'SING', 'CHIN', '7171', '001', '111', 'F')",
                       {{"H", QDate(2020, 1, 6)}});
        // Comes after the tables and the E1 row exist, because the host's constructor opens
        // EMPLOYEE.
        host = std::make_unique<TestHost>(db(), prompt);
    }
    void TearDown() override
    {
        // The host's table and binder work on the fixture's database, so they have to go before
        // the base class tears it down.
        host.reset();
        DbTest::TearDown();
    }

    // Taken from the host whenever a page is built. Tests that alter host->ctx do so before
    // building the page that must see the change, and build a new page for each new setting.
    PaySetupContext context() { return PaySetupContextOf(*host); }

    // Stores a career row by SQL, past the page's own checks. Amounts are in cents, so 200000 is
    // 2000.00. The new salary is computed as old plus increment, which means the row always adds
    // up, and both dates are the same day. Scale S1 and grade B are there to be carried into a new
    // row.
    void careerRow(const char* code, QDate paid, qint64 oldCents, qint64 incCents)
    {
        db::Query::run(db(), "INSERT INTO EMP_PROS (EMP_CODE, CODE, PROGRESSION_DATE, PAY_EFFECTIVE_DATE, OLD_SALARY, "
                             "INCREMENT_AMT, NEW_SALARY, SALTYPE, [PERCENT], SALARY_SCALE, COMPANY, GRADE, NVCACCUM) "
                             "VALUES ('E1', :C, :D, :D, :O, :I, :N, 'M', 100, 'S1', 'NONE', 'B', 0)",
                       {{"C", code}, {"D", paid}, {"O", Money::fromCents(oldCents)}, {"I", Money::fromCents(incCents)},
                        {"N", Money::fromCents(oldCents + incCents)}});
    }

    // Looks a widget up by its object name, which makes those names part of what the tests depend
    // on: renaming one on a page fails here and prints the name.
    template <class W> W* child(QWidget* page, const char* name)
    {
        W* w = page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types into an edit and leaves it, as the user does.
    void typeInto(QLineEdit* e, const QString& text)
    {
        // The focus event is also sent by hand because an offscreen window may never become
        // active, and then setFocus() alone delivers none. Handlers that remember the old value on
        // entry would otherwise not run.
        e->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(e, &focusIn);
        // With everything selected the typed keys replace the old text instead of being inserted
        // into it. An empty text sends no keys and leaves the field as it was.
        e->selectAll();
        QTest::keyClicks(e, text);
        // No real focus change follows, so the signal that marks leaving the field is emitted
        // directly.
        emit e->editingFinished();
    }

    // Declared before host, which keeps a reference to it, so it outlives the host.
    ui::ScriptedPrompt prompt;
    std::unique_ptr<TestHost> host;
};

} // namespace

// ---- career ------------------------------------------------------------------

TEST_P(PayPagesTest, CareerSalaryShowsStarsToAUserWhoMayNotSeeWages)
{
    careerRow("FJOIN", QDate(2020, 1, 6), 300000, 0);
    careerRow("INC", QDate(2021, 1, 1), 300000, 20000);
    // E1 keeps HIDE_WAGE T through the whole test. Only the user's flag changes between the two
    // halves, and that alone turns the stars into figures.
    host->ctx.user.hideWage = "T";
    host->show("E1");
    EmpCareerPage page(*host, context());
    page.loadEmployee();
    page.show();
    // Visits the later row first and then goes back, so the stars have to survive moves between
    // records and not just the first load.
    for (int row : {1, 0}) {
        page.controller().gotoRow(row);
        for (const char* name : {"wwDBEditCareerOldSalary", "wwDBEditCareerIncrement", "wwDBEditCareerNewSalary"})
            EXPECT_EQ(child<QLineEdit>(&page, name)->text(), "**********") << name << " row " << row;
    }
    QAbstractItemModel* m = child<QTableView>(&page, "wwDBGrid1")->model();
    // Column 8 holds a salary and must be masked in the grid as well as in the edits. Column 0,
    // the code, stays readable, which shows that the mask covers wages and not the whole row.
    EXPECT_EQ(m->index(0, 8).data().toString(), "**********");
    EXPECT_EQ(m->index(0, 0).data().toString(), "FJOIN");

    // A user who may see wages sees the figures.
    host->ctx.user.hideWage = "F";
    EmpCareerPage open(*host, context());
    open.loadEmployee();
    // 3000.00 is the joining row's salary; the second row would show 3200.00. A freshly loaded
    // page therefore stands on the first row.
    EXPECT_EQ(child<QLineEdit>(&open, "wwDBEditCareerNewSalary")->text(), "3000.00");
    EXPECT_EQ(child<QTableView>(&open, "wwDBGrid1")->model()->index(0, 8).data().toString(), "3000.00");
}

TEST_P(PayPagesTest, CareerIncrementComputesTheMvcAndSaves)
{
    // The parameters are for 2024, the year of the host's edit period. The cap is 0 here and the
    // amounts expected below are not reduced by it.
    db::Query::run(db(), "INSERT INTO PAYPARA1 ([YEAR], MVC, NVCROUND, CODE9, NVCCAP, DEF_MVCP) VALUES ('2024', '1', '2', '', 0, 0)");
    careerRow("FJOIN", QDate(2020, 1, 6), 200000, 0);
    host->show("E1");
    EmpCareerPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    child<QPushButton>(&page, "btnCareerNew")->click();
    ASSERT_TRUE(page.controller().isInserting());
    db::Table& row = page.controller().cursor();
    // A new row starts as a copy of the situation after the last one: its old salary is the
    // previous new salary, 2000.00, and with no increment yet the new salary is the same.
    EXPECT_EQ(row.text("CODE"), "NONE");
    EXPECT_EQ(row.money("OLD_SALARY"), Money::fromCents(200000));
    EXPECT_EQ(row.money("NEW_SALARY"), Money::fromCents(200000));
    EXPECT_EQ(row.text("SALARY_SCALE"), "S1");   // carried from the previous row
    EXPECT_EQ(row.text("GRADE"), "B");
    EXPECT_EQ(child<QLabel>(&page, "lblIncDate")->text(), "Increment Effective Date");

    // The code goes straight into the cursor, while the two figures are typed, because leaving
    // those edits is what triggers the calculation. The 2 percent is entered first so that it is
    // known when the increment of 100 is left.
    row.setValue("CODE", "INC");
    typeInto(child<QLineEdit>(&page, "wwDBeditCareerAI2"), "2");
    typeInto(child<QLineEdit>(&page, "wwDBEditCareerIncrement"), "100");
    // Percentages are kept in money fields, so 500 cents means 5.00 percent: 100.00 over the old
    // salary of 2000.00.
    EXPECT_EQ(row.money("AIPERCENT"), Money::fromCents(500));
    EXPECT_EQ(row.money("ANNUALINC"), Money::fromCents(10000));
    // The 2 percent is taken of the old salary here, 2000.00 x 2% = 40.00. The accumulated amount
    // checked after saving uses the new salary and comes to 42.00.
    EXPECT_EQ(row.money("NVC"), Money::fromCents(4000));
    EXPECT_EQ(row.money("NEW_SALARY"), Money::fromCents(210000));
    EXPECT_EQ(child<QLineEdit>(&page, "wwDBEditCareerNewSalary")->text(), "2100.00");

    child<QPushButton>(&page, "btnCareerSave")->click();
    // A refused save leaves the controller editing and explains itself only through the prompt, so
    // the collected texts are printed on failure.
    EXPECT_FALSE(page.controller().isEditing()) << prompt.texts().join("|").toStdString();
    db::Query q(db(), "SELECT * FROM EMP_PROS WHERE EMP_CODE = 'E1' AND CODE = 'INC'");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.money("OLD_SALARY"), Money::fromCents(200000));
    EXPECT_EQ(q.money("INCREMENT_AMT"), Money::fromCents(10000));
    EXPECT_EQ(q.money("NEW_SALARY"), Money::fromCents(210000));
    EXPECT_EQ(q.money("NVC"), Money::fromCents(4000));
    // This is the 2 that was typed, stored as 2.00 in the same money form as the other
    // percentages.
    EXPECT_EQ(q.money("NVCPERCENT"), Money::fromCents(200));
    // The chain ran over both rows: scheme 1 accumulates the percentages
    // (0 + 2) and takes them of the new salary, 2% of 2100.00.
    EXPECT_EQ(q.money("NVCACCUM"), Money::fromCents(4200));
    EXPECT_EQ(q.money("NVCMAX"), Money::fromCents(200));
    // The change audit of the new row.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT NEW_VALUE FROM USERAUDIT WHERE FIELD_NAME = 'NEW_SALARY'").asString(), "2100");
}

TEST_P(PayPagesTest, CareerRowThatDoesNotAddUpIsRefusedAndTheLastRowStays)
{
    careerRow("FJOIN", QDate(2020, 1, 6), 100000, 0);
    host->show("E1");
    EmpCareerPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    child<QPushButton>(&page, "btnCareerEdit")->click();
    // Both amounts are written to the cursor directly, so no field handler recomputes the total.
    // 1000.00 + 100.00 is 1100.00, and the row claims 1100.01: one cent is enough for a refusal.
    page.controller().cursor().setValue("INCREMENT_AMT", Money::fromCents(10000));
    page.controller().cursor().setValue("NEW_SALARY", Money::fromCents(110001));
    child<QPushButton>(&page, "btnCareerSave")->click();
    // The refused row stays in edit with its values, so the user can correct it.
    EXPECT_TRUE(page.controller().isEditing());
    EXPECT_EQ(prompt.last(), "Old Salary$ + Increment$ must equal to Total Salary$!\n\r[Old Salary$]     1000.00\r\n"
                             "[Increment$]       100.00\r\n[Total Salary$]   1100.01\r\n");
    // Ends the refused edit, so that the deletion that follows starts from the stored row.
    child<QPushButton>(&page, "btnCareerCancel")->click();

    prompt.answerYes("Delete record ");
    child<QPushButton>(&page, "btnCareerDel")->click();
    // Even with Yes prepared for the question, the only career row of an employee is not deleted.
    // The count below confirms that it is still stored.
    EXPECT_EQ(prompt.last(), "Record deletion is denied!");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_PROS WHERE EMP_CODE = 'E1'").asInt(), 1);
}

// ---- allowances ----------------------------------------------------------------

TEST_P(PayPagesTest, AllowanceEndingBeforeItsPaymentDateIsRefused)
{
    // The allowance code is defined for 2024, the year of the session's period, and its
    // description is what the grid shows later.
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2024', 'TRANS', 'Transport')");
    host->show("E1");
    EmpAllowancePage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    child<QPushButton>(&page, "btnINS")->click();
    db::Table& row = page.controller().cursor();
    EXPECT_EQ(row.text("IS_PCB"), "A");
    EXPECT_EQ(row.text("IS_PAY_MONTHLY"), "T");   // session cycle "E"
    QAbstractItemModel* m = page.grid()->model();
    // Enters a value through the grid's model, as an in-place edit would, so the column's
    // conversion and checks run. The column is found by field name and the row is read anew at
    // each call. An ASSERT inside the lambda leaves only the lambda, not the test.
    auto set = [&](const char* field, const QVariant& v) {
        const int col = page.controller().model().columnOf(QLatin1String(field));
        ASSERT_GE(col, 0) << field;
        ASSERT_TRUE(m->setData(m->index(page.controller().currentRow(), col), v, Qt::EditRole)) << field;
    };
    set("ALLOW_CODE", "trans");
    set("AMT", "150.50");
    set("STARTDATE", "01/03/2024");
    set("EFFDATE", "31/03/2024");
    set("ENDDATE", "15/03/2024");
    child<QPushButton>(&page, "btnSave")->click();
    // 15 March lies after the start date of 1 March but before the effective date of 31 March, so
    // it is the effective date that sets the limit.
    EXPECT_EQ(prompt.last(), "End Date must be greater than or equal to effective date!");
    EXPECT_TRUE(page.controller().isEditing());
    // The refusal comes before anything is written, so the table is still empty while the row
    // stays open for correction.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt(), 0);

    // Corrected, the row is stored with its description shown.
    set("ENDDATE", "31/03/2024");
    // The end date now equals the effective date, which is allowed: the limit is inclusive.
    child<QPushButton>(&page, "btnSave")->click();
    EXPECT_FALSE(page.controller().isEditing());
    db::Query q(db(), "SELECT * FROM EMP_ALW WHERE EMP_NO = 'E1'");
    q.open();
    ASSERT_FALSE(q.eof());
    // The code was typed in lower case and is stored in capitals.
    EXPECT_EQ(q.text("ALLOW_CODE"), "TRANS");
    EXPECT_EQ(q.money("AMT"), Money::fromCents(15050));
    EXPECT_EQ(m->index(0, 1).data().toString(), "Transport");
}

TEST_P(PayPagesTest, AllowancePeriodByTimesAndAnUnknownCode)
{
    // Only LOAN is defined, so NOPE below is an unknown code.
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2024', 'LOAN', 'Loan')");
    host->show("E1");
    EmpAllowancePage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    child<QPushButton>(&page, "btnINS")->click();
    QAbstractItemModel* m = page.grid()->model();
    // Writes through the grid model like a user's edit. It asserts that setData() answers true,
    // which holds for the unknown code too: that refusal shows in the prompt and in the emptied
    // field, not in the return value.
    auto set = [&](const char* field, const QVariant& v) {
        const int col = page.controller().model().columnOf(QLatin1String(field));
        ASSERT_TRUE(m->setData(m->index(page.controller().currentRow(), col), v, Qt::EditRole)) << field;
    };
    set("ALLOW_CODE", "NOPE");
    EXPECT_EQ(prompt.last(), "Invalid Allowance code !");
    EXPECT_EQ(page.controller().cursor().text("ALLOW_CODE"), "");
    set("ALLOW_CODE", "LOAN");
    set("AMT", "10.456");
    set("START_MTH", "11");
    set("START_YEAR", "24");
    set("REPAYMENT_TIMES", "5");
    child<QPushButton>(&page, "btnSave")->click();
    db::Query q(db(), "SELECT * FROM EMP_ALW WHERE EMP_NO = 'E1'");
    q.open();
    ASSERT_FALSE(q.eof()) << prompt.texts().join("|").toStdString();
    // The two-digit year 24 is stored in full as 2024.
    EXPECT_EQ(q.integer("START_YEAR"), 2024);
    // Five payments starting in November 2024 fall in November, December, January, February and
    // March, so the end is month 3 of 2025 and the year has to roll over.
    EXPECT_EQ(q.integer("END_MTH"), 3);
    EXPECT_EQ(q.integer("END_YEAR"), 2025);
    EXPECT_EQ(q.integer("REPAYMENT_TIMES"), 5);
    // 10.456 is rounded to 10.46 before the total is taken: 5 x 10.46 = 52.30, while the unrounded
    // amount would give 52.28.
    EXPECT_EQ(q.money("AMT"), Money::fromCents(1046));
    EXPECT_EQ(q.money("TAMT"), Money::fromCents(5230));
}

// ---- bank --------------------------------------------------------------------------

TEST_P(PayPagesTest, OtherBanksSyncsTheMasterAccountAndTheEmployeeFollowsIt)
{
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS')");
    host->show("E1");
    EmpBankPage page(*host, context());
    // The page is prepared first and the employee shown again afterwards, so that the binder's
    // load reaches the controls bound by then. The page's own load follows last.
    page.prepare();
    page.setWritable(true);
    host->show("E1");
    page.loadEmployee();
    EXPECT_EQ(child<QLineEdit>(&page, "wwDBEditAccount")->text(), "111");
    EXPECT_EQ(child<QLabel>(&page, "lblBankName")->text(), "DBS");
    QStringList opened;
    // Replaces the split window by a callback that records its arguments and edits the table.
    // EMP_BNK starts empty, so the update only finds a row if the page stored the master account
    // before opening the window. That row carries the employee's number in BANK_CODE.
    page.setBankWindow([&](const QString& table, const QString& empNo, bool readOnly) {
        opened << table + ":" + empNo + (readOnly ? ":ro" : ":rw");
        // The user changes the master account's number in the split.
        db::Query::run(db(), "UPDATE EMP_BNK SET BANK_AC_NO = '999' WHERE EMP_CODE = 'E1' AND BANK_CODE = 'E1'");
    });
    child<QPushButton>(&page, "BitBtn1")->click();
    EXPECT_EQ(opened, QStringList{"EMP_BNK:E1:rw"});
    // With a single account, the master takes the whole of the pay.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT [PERCENT] FROM EMP_BNK WHERE EMP_CODE = 'E1' AND BANK_CODE = 'E1'").asDouble(), 100);
    // The edit shows the number changed in the split, so the page has read the master account back
    // after the window closed.
    EXPECT_EQ(child<QLineEdit>(&page, "wwDBEditAccount")->text(), "999");

    // An unknown bank never opens the split.
    host->setEmployeeValue("BANK_ID", "1234");
    child<QPushButton>(&page, "BitBtn1")->click();
    // Only the bank was changed, so the message names the new bank with the old branch 001. Bank
    // and branch are looked up as a pair.
    EXPECT_EQ(prompt.last(), "Invalid Bank code 1234 Branch : 001");
    host->setEmployeeValue("BANK_ID", "");
    child<QPushButton>(&page, "BitBtn1")->click();
    // An empty bank gets its own message and does not count as an unknown code.
    EXPECT_EQ(prompt.last(), "Your Master Bank Account is empty,please enter account first");
    // Neither refused click added an entry; the one from the first click is still alone.
    EXPECT_EQ(opened.size(), 1);
}

TEST_P(PayPagesTest, BankCodeTheTableLacksGoesToTheBankCodeMaintenance)
{
    // Cash is a bank row like the others but with an empty branch, which matters for the last
    // step.
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7171', '001', 'DBS'), "
                         "('CASH', '', 'Cash')");
    host->show("E1");
    EmpBankPage page(*host, context());
    page.prepare();
    page.setWritable(true);
    host->show("E1");
    page.loadEmployee();
    QStringList asked;
    // Stands for the bank maintenance window. It receives the wanted pair by reference, stores a
    // new bank, writes the chosen pair back into the same variables and answers true to have it
    // taken over.
    page.setAddBank([&](QString& bank, QString& branch) {
        asked << bank + "/" + branch;
        db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '501', 'OCBC')");
        bank = "7339";
        branch = "501";
        return true;
    });
    page.checkBankCode();   // 7171/001 is known
    EXPECT_TRUE(asked.isEmpty());
    host->setEmployeeValue("BANK_ID", "7339");
    page.checkBankCode();
    // The bank 7339 was put with the old branch 001, and that pair is unknown, so the window is
    // asked with both parts. The record then takes branch 501 from the answer.
    EXPECT_EQ(asked, QStringList{"7339/001"});
    EXPECT_EQ(host->employeeValue("BANK_BRANCH_CODE").asString(), "501");
    EXPECT_EQ(child<QLabel>(&page, "lblBankName")->text(), "OCBC");
    // Cash clears the branch and passes as the reserved bank row.
    host->setEmployeeValue("BANK_ID", "CASH");
    page.checkBankCode();
    // The branch is 501 from the step before. Unless it is cleared, the pair CASH/501 would match
    // no row and the window would be asked a second time.
    EXPECT_EQ(host->employeeValue("BANK_BRANCH_CODE").asString(), "");
    EXPECT_EQ(asked.size(), 1);
}

// ---- statutory settings ---------------------------------------------------------------

TEST_P(PayPagesTest, FundClassMidMonthAndIdentityNumber)
{
    // The two classes for 2024 are the whole content of the combo box, hence the count of 2 below.
    db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH) VALUES "
                         "('2024', 'CLASS1', 'CPF', '1', 'Citizen', 0), ('2024', 'PR', 'CPF', '1', 'PR', 0)");
    host->show("E1");
    EmpFundPage page(*host, context());
    page.prepare();
    page.setWritable(true);
    host->show("E1");
    page.loadEmployee();
    page.show();
    auto* cls = child<QComboBox>(&page, "wwDBComboFundLevy");
    EXPECT_EQ(cls->count(), 2);
    // Choosing by the item's data and not its position keeps the test independent of the list's
    // order.
    cls->setCurrentIndex(cls->findData("PR"));
    EXPECT_EQ(host->employeeValue("FUND_LEVY").asString(), "PR");
    EXPECT_EQ(host->employeeValue("RFUND_CODE1").asString(), "CDAC");   // Chinese PR

    // A real click is sent because setChecked() does not emit clicked(), so handlers on that
    // signal would not run. Turning the option on fills in 50 percent and enables its edit.
    QTest::mouseClick(child<QCheckBox>(&page, "DBCheckBoxSemiMth"), Qt::LeftButton);
    EXPECT_EQ(host->employeeValue("IS_SEMI_MTH").asString(), "T");
    EXPECT_EQ(host->employeeValue("MID_MTH_PERCENT").asDouble(), 50);
    EXPECT_TRUE(child<QLineEdit>(&page, "DBEditMidPercent")->isEnabled());

    // One hundredth above 100, the smallest step over the limit at two decimals. The refused value
    // must not replace the 50 on the record.
    typeInto(child<QLineEdit>(&page, "DBEditMidPercent"), "100.01");
    EXPECT_EQ(prompt.last(), "Invalid Mid Month Percent%");
    EXPECT_EQ(host->employeeValue("MID_MTH_PERCENT").asDouble(), 50);

    // The number is typed without its last letter. The exit handler, called here directly,
    // completes it with D and fills the two account numbers from it. The fund account ends in .4
    // where the others have the letter, D being the fourth letter of the alphabet.
    typeInto(child<QLineEdit>(&page, "DBEditIC"), "S1234567");
    page.DBEditICExit();
    EXPECT_EQ(host->employeeValue("NEW_IC").asString(), "S1234567D");
    EXPECT_EQ(host->employeeValue("FUND_AC_NO").asString(), "S1234567.4");
    EXPECT_EQ(host->employeeValue("INCOME_TAX_AC_NO").asString(), "S1234567D");

    // A class the list lacks, put in as if typed, is refused and the
    // field keeps the class it had.
    QLineEdit typed;
    // A plain edit bound to the same field lets the test enter a class that the combo box does not
    // offer.
    host->employeeFields().bind(&typed, "FUND_LEVY");
    host->employeeFields().load();
    typed.setText("XX");
    // setText() does not emit textEdited(), which Qt keeps for changes made by the user, so the
    // signal is sent by hand to make the text count as typed.
    emit typed.textEdited("XX");
    EXPECT_EQ(prompt.last(), "Invalid fund/Levy code !");
    EXPECT_EQ(host->employeeValue("FUND_LEVY").asString(), "PR");
}

TEST_P(PayPagesTest, ForeignWorkerLeavingGetsTheIr21ReminderOnce)
{
    db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH) VALUES "
                         "('2024', 'WPS1', 'FWL', '1', 'Work permit', 650)");
    // The class is changed by SQL before show(), so the record the page loads already has the
    // foreign worker class.
    db::Query::run(db(), "UPDATE EMPLOYEE SET FUND_LEVY = 'WPS1' WHERE EMP_NO = 'E1'");
    host->show("E1");
    EmpFundPage page(*host, context());
    page.prepare();
    host->show("E1");
    page.loadEmployee();
    const QString ir21 = "Form IR21 has to be prepared and submitted to IRAS when a foreign employee ceases employment.";
    // Repeats the form's order on saving: the page checks while the change is still pending, the
    // record is posted, and then the page does its own save.
    auto saveRecord = [&] {
        page.checkBeforeSave();
        host->post();
        page.save("E1");
    };
    host->setEmployeeValue("TERMINATION_DATE", QDate(2024, 6, 30));
    saveRecord();
    // Comparing the whole list proves both that the reminder appeared and that nothing else was
    // said.
    EXPECT_EQ(prompt.texts(), QStringList{ir21});
    // Saved again with the same date: no second reminder.
    host->setEmployeeValue("REMARK1", "x");
    // Changing the remark makes a second save with something to post while the termination date
    // stays the same, so the list of messages must not grow.
    saveRecord();
    EXPECT_EQ(prompt.texts(), QStringList{ir21});
}

// ---- calendar ------------------------------------------------------------------------

TEST_P(PayPagesTest, CalendarRecalculatesFromTheWeeklySetupAndCountsWorkingDays)
{
    // STD is E1's pay group. Its June row gives the first and last day for which the calendar is
    // built.
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202406', :S, :M, :E)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)}});
    // Monday to Friday full, Saturday and Sunday off; Saturdays alternate
    // full and off.
    db::Query::run(db(), "INSERT INTO EMP_OTH (EMP_NO, [YEAR], MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                         "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                         "('E1', '2024', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'F', 'F', 'F', 'F', 'F', 'H', 'O', 'T', 'F')");
    // The week stored above has SAT_1 off and SAT_2 half, and IS_ALT_WEEK_SAME is T, so the second
    // week really differs from the first only in its Saturday.
    host->show("E1");
    EmpCalendarPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    EXPECT_EQ(child<QLabel>(&page, "lblTotal")->text(), "Total Working's Day : 15.00");   // no day rows yet
    child<QPushButton>(&page, "btnRecalc")->click();
    // June 2024: 20 weekdays; Saturdays 1, 8, 15, 22, 29 take SAT_1, SAT_2 in
    // turn: O, H, O, H, O.
    EXPECT_EQ(child<QLabel>(&page, "lblTotal")->text(), "Total Working's Day : 21.00");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT WORKCODE FROM EMP_CLD WHERE EMP_NO = 'E1' AND [DATE] = :D",
                                {{"D", QDate(2024, 6, 8)}}).asString(), "H");
    // Days off get a row too, so the count is the 30 days of June and not the working days.
    EXPECT_EQ(page.days().rowCount(), 30);

    // A day typed in the grid: a code other than F, H or O is refused.
    QAbstractItemModel* m = child<QTableView>(&page, "wwDBGridCalendar")->model();
    // Row 2 is 3 June and column 1 the working code. The model accepts the text as it is; the
    // check runs when the row is posted.
    ASSERT_TRUE(m->setData(m->index(2, 1), "X", Qt::EditRole));
    EXPECT_FALSE(page.days().post());
    EXPECT_EQ(prompt.last(), "Invalid Working code : X");
    // The refused edit has to be dropped before the same cell is tried again.
    page.days().cancel();
    ASSERT_TRUE(m->setData(m->index(2, 1), "O", Qt::EditRole));   // Monday 3 June off
    EXPECT_TRUE(page.days().post());
    // The Monday was a full day, so turning it off takes exactly one from the 21.00.
    EXPECT_EQ(child<QLabel>(&page, "lblTotal")->text(), "Total Working's Day : 20.00");
    // The audit line is filed under EMPCLD, without the underscore of the real table, and its
    // field name carries the day that was changed.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT FIELD_NAME FROM USERAUDIT WHERE TABLE_NAME = 'EMPCLD'").asString(),
              "WK-03/06/24");
    // The line names the employee and the codes before and after.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT EMP_NO || '/' || EMP_NAME || '/' || OLD_VALUE || '/' || NEW_VALUE "
                                      "FROM USERAUDIT WHERE TABLE_NAME = 'EMPCLD'").asString(),
              "E1/TAN AH KOW/F/O");
}

TEST_P(PayPagesTest, RecalculationWritesItsLineUnderTheCurrentActionRow)
{
    // The action log tables are needed here but not by most other tests, so the fixture leaves
    // them out.
    createTables({"AUDITDET", "AUDITDTL"});
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202406', :S, :M, :E)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)}});
    db::Query::run(db(), "INSERT INTO EMP_OTH (EMP_NO, [YEAR], MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                         "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                         "('E1', '2024', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'F', 'F')");
    common::AuditTables audit(db());
    // An earlier action row, then the one current when the user recalculates.
    common::AppendAuditDet(audit.TableAuditHD, host->ctx.user, host->ctx.period, "Login", "");
    common::AppendAuditDet(audit.TableAuditHD, host->ctx.user, host->ctx.period, "Employee", "");
    // Read before any recalculation, so the expected number is that of the second row, Employee,
    // and a line filed under the Login row would be noticed.
    const qint64 current = audit.TableAuditHD.currentTrnNo();

    struct Case {
        bool withLog;
        bool writable;
        int lines;
    };
    // The cases build on each other because the table is not emptied between them, so the order
    // matters. Without a log, or on a page that may not write, nothing is added; the last two each
    // add one line, giving 1 and then 2.
    const Case cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}, {true, true, 2}};
    for (const Case& c : cases) {
        // The log is set on the host before the page is built, and a null pointer means that the
        // session keeps none.
        host->ctx.actionLog = c.withLog ? &audit : nullptr;
        host->show("E1");
        EmpCalendarPage page(*host, context());
        page.setWritable(c.writable);
        page.loadEmployee();
        child<QPushButton>(&page, "btnRecalc")->click();
        EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDTL").asInt(), c.lines);
    }
    db::Query q(db(), "SELECT TRNNO, FIELD, OLD_VALUE, NEW_VALUE FROM AUDITDTL");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.integer("TRNNO"), current);
    EXPECT_EQ(q.text("FIELD"), "ReCalculate Calendar");
    // Trimmed, so a blank filled with spaces passes as empty.
    EXPECT_EQ(q.text("OLD_VALUE").trimmed(), "");
    EXPECT_EQ(q.text("NEW_VALUE"), "2024");
    // Several recalculations have run by now and there are still only the 20 weekdays, so each one
    // replaces the days of the period instead of adding to them.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E1' AND WORKCODE = 'F'").asInt(), 20);
    // The recalculation writes only detail lines; the two action rows are the ones appended at the
    // start.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET").asInt(), 2);
}

TEST_P(PayPagesTest, SavingAMiddleRowRechainsTheLaterOnesAndMovesTheCodes)
{
    careerRow("FJOIN", QDate(2020, 1, 6), 200000, 0);
    careerRow("INC", QDate(2021, 1, 1), 200000, 10000);
    careerRow("INC", QDate(2022, 1, 1), 210000, 5000);
    // Only the last row has a department, so finding OPS on the employee later shows that the
    // codes came from that row and not from the one being edited.
    db::Query::run(db(), "UPDATE EMP_PROS SET DEPARTMENT = 'OPS' WHERE PAY_EFFECTIVE_DATE = :D", {{"D", QDate(2022, 1, 1)}});
    host->show("E1");
    EmpCareerPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    // Row 1 is the 2021 increment, with one row before it and one after.
    page.controller().gotoRow(1);
    child<QPushButton>(&page, "btnCareerEdit")->click();
    // The increment goes from 100.00 to 200.00 and the total is changed with it, because a row
    // that does not add up would be refused before any rechaining.
    page.controller().cursor().setValue("INCREMENT_AMT", Money::fromCents(20000));
    page.controller().cursor().setValue("NEW_SALARY", Money::fromCents(220000));
    // The question comes up during the save, so its answer has to be in place before the click.
    prompt.answerYes("Do you wish to update other Career Record ?");
    child<QPushButton>(&page, "btnCareerSave")->click();
    EXPECT_TRUE(prompt.wasShown("Please verify the Career data as system has performed the data reconciliation function!"));
    QStringList chain;
    db::Query q(db(), "SELECT OLD_SALARY, INCREMENT_AMT, NEW_SALARY FROM EMP_PROS WHERE EMP_CODE = 'E1' "
                      "ORDER BY PAY_EFFECTIVE_DATE");
    // Reads the rows in pay date order and writes each as old+increment=new, so the whole chain
    // can be compared at once.
    for (q.open(); !q.eof(); q.next())
        chain << q.money("OLD_SALARY").toString(2) + "+" + q.money("INCREMENT_AMT").toString(2) + "="
                     + q.money("NEW_SALARY").toString(2);
    // The first row is untouched. The last keeps its own increment of 50.00 but starts from the
    // new 2200.00, so its salary moves from 2150.00 to 2250.00.
    EXPECT_EQ(chain, (QStringList{"2000.00+0.00=2000.00", "2000.00+200.00=2200.00", "2200.00+50.00=2250.00"}));
    // The employee takes the last row's codes.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT DEPARTMENT_CODE FROM EMPLOYEE WHERE EMP_NO = 'E1'").asString(), "OPS");
    // The record on display must agree with the stored row, or a later post of the form could
    // bring the old department back.
    EXPECT_EQ(host->employeeValue("DEPARTMENT_CODE").asString(), "OPS");
}

TEST_P(PayPagesTest, JoiningRowDatedAwayFromTheHireDateOffersToMoveIt)
{
    careerRow("FJOIN", QDate(2020, 1, 6), 200000, 0);
    host->show("E1");
    EmpCareerPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    child<QPushButton>(&page, "btnCareerEdit")->click();
    // Only the progression date moves, from 6 January to 3 February. The amounts stay as they are,
    // so the row still adds up and the save gets as far as the question.
    page.controller().cursor().setValue("PROGRESSION_DATE", QDate(2020, 2, 3));
    prompt.answerYes("Increment date changed, do you wish to update the date of hire ?");
    child<QPushButton>(&page, "btnCareerSave")->click();
    EXPECT_FALSE(page.controller().isEditing()) << prompt.texts().join("|").toStdString();
    // Yes carries the date over to the employee record held by the host.
    EXPECT_EQ(host->employeeValue("HIRED_DATE").asDate(), QDate(2020, 2, 3));
    // Both captions depend on the row's code: on a joining row the dates are the hire and first
    // payment dates, while a new increment row shows Increment Effective Date in the same label.
    EXPECT_EQ(child<QLabel>(&page, "lblIncDate")->text(), "Hired Date");
    EXPECT_EQ(child<QLabel>(&page, "lblPaidDate")->text(), "First Paid Date");
}

TEST_P(PayPagesTest, AllowanceRowsOfTheAccessLockedEmployeeAndTheDeleteQuestion)
{
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2024', 'TRANS', 'Transport')");
    db::Query::run(db(), "INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY) VALUES ('E1', 'TRANS', 50, 'T')");
    // The lock holds the number of the employee it applies to, here E1 itself.
    host->ctx.user.accessLock = "E1";
    host->show("E1");
    {
        // The inner block destroys this page before the next one is built on the same host.
        EmpAllowancePage locked(*host, context());
        locked.setWritable(true);
        locked.loadEmployee();
        child<QPushButton>(&locked, "btnINS")->click();
        // The page was made writable, yet the lock still stops the insert, and no edit is left
        // open.
        EXPECT_EQ(prompt.last(), "Modify Record is denied by access control !");
        EXPECT_FALSE(locked.controller().isEditing());
    }
    // No longer E1's number, so the same user may change this employee's rows again.
    host->ctx.user.accessLock = "@!$";
    EmpAllowancePage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    page.controller().gotoRow(0);
    // The deletion is tried twice with the same question, first by F4 on the grid with No prepared
    // and then by the button with Yes. The row must outlast the first and be gone after the
    // second.
    prompt.answerNo("Are you sure to delete this code? TRANS ?");
    QTest::keyClick(page.grid(), Qt::Key_F4);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt(), 1);
    prompt.answerYes("Are you sure to delete this code? TRANS ?");
    child<QPushButton>(&page, "btnDelete")->click();
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt(), 0);

    // A view-only user changes nothing.
    host->ctx.user.viewOnly = "T";
    EmpAllowancePage viewer(*host, context());
    viewer.setWritable(true);
    // View-only outranks the writable flag: the page was allowed to write, but its buttons stay
    // disabled.
    EXPECT_FALSE(child<QPushButton>(&viewer, "btnINS")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&viewer, "btnDelete")->isEnabled());
}

TEST_P(PayPagesTest, AllowanceRowsLeaveTheirTransactionAuditAndLastUpdateRows)
{
    createTables({"AUDITDET", "AUDITDTL", "LASTUPDREC"});
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC]) VALUES ('2024', 'TRANS', 'Transport')");
    // The audit flag and the customer profile are set together here, before the page is built, and
    // are both put back for the last part of the test.
    host->ctx.user.auditFlag = "T";
    host->ctx.customer = common::CustomerProfile({.customId1 = "ZUNWELOR"});
    host->show("E1");
    EmpAllowancePage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    QAbstractItemModel* m = page.grid()->model();
    auto set = [&](const char* field, const QVariant& v) {
        const int col = page.controller().model().columnOf(QLatin1String(field));
        ASSERT_TRUE(m->setData(m->index(page.controller().currentRow(), col), v, Qt::EditRole)) << field;
    };
    // Returns each audit line as operation|field|old>new and then empties both tables, so a call
    // reports only what happened since the last one. Call it once per step and keep the result,
    // since a second call would find nothing.
    auto detail = [&] {
        QStringList out;
        db::Query q(db(), "SELECT D.OPERATION, L.FIELD, L.OLD_VALUE, L.NEW_VALUE FROM AUDITDTL L "
                          "JOIN AUDITDET D ON D.TRNNO = L.TRNNO ORDER BY L.TRNNO, L.ID");
        for (q.open(); !q.eof(); q.next())
            out << q.text("OPERATION") + "|" + q.text("FIELD") + "|" + q.text("OLD_VALUE") + ">" + q.text("NEW_VALUE");
        db::Query::run(db(), "DELETE FROM AUDITDTL");
        db::Query::run(db(), "DELETE FROM AUDITDET");
        return out;
    };
    // Unlike detail(), this only reads. The rows stay, so lists from different steps can be
    // compared with each other. The number after # ties a value to its allowance row.
    auto lastUpdates = [&] {
        QStringList out;
        db::Query q(db(), "SELECT FIELD_NAME, LASTVALUE, IDALW FROM LASTUPDREC WHERE TABLE_NAME = 'EMP_ALW' "
                          "AND EMP_NO = 'E1' ORDER BY FIELD_NAME");
        for (q.open(); !q.eof(); q.next())
            out << q.text("FIELD_NAME") + "=" + q.text("LASTVALUE") + "#" + QString::number(q.integer("IDALW"));
        return out;
    };

    child<QPushButton>(&page, "btnINS")->click();
    set("ALLOW_CODE", "TRANS");
    set("AMT", "150.5");
    child<QPushButton>(&page, "btnSave")->click();
    ASSERT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt(), 1) << prompt.texts().join("|").toStdString();
    // The key of the stored allowance, which the last-update rows are expected to carry.
    const qint64 id = db::Query::scalar(db(), "SELECT ID FROM EMP_ALW").asInt();
    const QStringList added = detail();
    // For a new row the old side is empty, and the code and the amount each get a line of their
    // own.
    EXPECT_TRUE(added.contains("Update Allowance|CHANGE CODE|>TRANS")) << added.join("\n").toStdString();
    EXPECT_TRUE(added.contains("Update Allowance|TRANS : AMT|>150.50")) << added.join("\n").toStdString();
    const QStringList afterAdd = lastUpdates();
    // The same amount is written differently in the two places: 150.5 here and 150.50 in the audit
    // line.
    EXPECT_TRUE(afterAdd.contains("AMT=150.5#" + QString::number(id))) << afterAdd.join("\n").toStdString();
    EXPECT_TRUE(afterAdd.contains("ALLOW_CODE=TRANS#" + QString::number(id))) << afterAdd.join("\n").toStdString();

    // No edit button is pressed: writing to the cell of the current row is enough to start the
    // edit.
    page.controller().gotoRow(0);
    set("AMT", "175");
    child<QPushButton>(&page, "btnSave")->click();
    const QStringList changed = detail();
    EXPECT_TRUE(changed.contains("Update Allowance|TRANS : AMT|150.50>175.00")) << changed.join("\n").toStdString();
    // A field that did not change leaves no line, so editing the amount says nothing about the
    // code.
    EXPECT_FALSE(changed.contains("Update Allowance|CHANGE CODE|TRANS>TRANS"));
    const QStringList afterEdit = lastUpdates();
    EXPECT_TRUE(afterEdit.contains("AMT=175#" + QString::number(id))) << afterEdit.join("\n").toStdString();
    // The edit overwrites the stored last values instead of adding rows, so the number of rows
    // stays the same.
    EXPECT_EQ(afterEdit.size(), afterAdd.size());

    page.controller().gotoRow(0);
    prompt.answerYes("Are you sure to delete this code? TRANS ?");
    child<QPushButton>(&page, "btnDelete")->click();
    const QStringList removed = detail();
    // On deletion the old amount is kept and the new side is empty, with DELETE in front of the
    // code.
    EXPECT_TRUE(removed.contains("Update Allowance|DELETE TRANS : AMT|175.00>")) << removed.join("\n").toStdString();

    // Without the session's audit flag no transaction audit is written.
    host->ctx.user.auditFlag = "F";
    host->ctx.customer = common::CustomerProfile();
    EmpAllowancePage quiet(*host, context());
    quiet.setWritable(true);
    quiet.loadEmployee();
    quiet.show();
    QAbstractItemModel* qm = quiet.grid()->model();
    child<QPushButton>(&quiet, "btnINS")->click();
    // The set helper above is tied to the first page, so this page's column is looked up
    // separately.
    const int codeCol = quiet.controller().model().columnOf("ALLOW_CODE");
    ASSERT_TRUE(qm->setData(qm->index(quiet.controller().currentRow(), codeCol), "TRANS", Qt::EditRole));
    child<QPushButton>(&quiet, "btnSave")->click();
    // The first row was deleted, so this one is the new row: the save itself works without the
    // audit.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_ALW").asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM AUDITDET").asInt(), 0);
    // Still the list from the edit, which means that neither the deletion nor this unaudited
    // insert touched the last-update rows.
    EXPECT_EQ(lastUpdates(), afterEdit);
}

TEST_P(PayPagesTest, ChangedWeeklySetupAsksForARecalculationOnLeaving)
{
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202406', :S, :M, :E)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)}});
    db::Query::run(db(), "INSERT INTO EMP_OTH (EMP_NO, [YEAR], MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                         "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                         "('E1', '2024', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'F', 'F', 'F', 'F', 'F', 'O', 'O', 'F', 'F')");
    host->show("E1");
    EmpCalendarPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    auto* sat1 = child<QComboBox>(&page, "wwDBComboSAT_1");
    // ADV_SETTING is F in the stored week, and the boxes of a third week are then not shown.
    EXPECT_FALSE(child<QComboBox>(&page, "wwDBComboMON_3")->isVisible());
    // Declined: the change is dropped.
    sat1->setCurrentIndex(sat1->findData("H"));
    prompt.answerNo("Weekly Setup has been changed,do recalculation? ");
    // Called directly in place of the user moving out of the weekly group.
    page.weeklyGroupExit();
    // Both the box and the table have to be back at O, or the next exit would find a difference
    // again.
    EXPECT_EQ(sat1->currentData().toString(), "O");
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SAT_1 FROM EMP_OTH WHERE EMP_NO = 'E1'").asString(), "O");
    // Accepted: stored and the calendar follows.
    sat1->setCurrentIndex(sat1->findData("F"));
    prompt.answerYes("Weekly Setup has been changed,do recalculation? ");
    page.weeklyGroupExit();
    // The change is written to the weekly set-up as well as used for the calendar, whose total
    // becomes 20 + 3 = 23.00.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SAT_1 FROM EMP_OTH WHERE EMP_NO = 'E1'").asString(), "F");
    // Week 1 and week 2 alternate: Saturdays 1, 15, 29 full.
    EXPECT_EQ(child<QLabel>(&page, "lblTotal")->text(), "Total Working's Day : 23.00");
    // Nothing changed since: no question.
    prompt.clear();
    // The texts were cleared just before, so an empty list afterwards shows that no question was
    // asked, not even one that was answered.
    page.weeklyGroupExit();
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(PayPagesTest, DaysPerWeekRebuildsTheWeeklySetupAndTheCalendar)
{
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('STD', 2024, '202406', :S, :M, :E)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)}});
    // E1 has no weekly set-up in this test, so the accepted rebuild has to create the row.
    host->show("E1");
    EmpCalendarPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    EXPECT_FALSE(page.ConfirmWeeklyRebuild(3));   // under 4: no question
    EXPECT_TRUE(prompt.texts().isEmpty());
    prompt.answerNo("Do you want to update Employee's Calendar ?");
    // Declining returns false and stores nothing, as the count that follows shows.
    EXPECT_FALSE(page.ConfirmWeeklyRebuild(5.5));
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_OTH").asInt(), 0);
    prompt.answerYes("Do you want to update Employee's Calendar ?");
    EXPECT_TRUE(page.ConfirmWeeklyRebuild(5.5));
    db::Query w(db(), "SELECT * FROM EMP_OTH WHERE EMP_NO = 'E1' AND [YEAR] = '2024'");
    w.open();
    ASSERT_FALSE(w.eof());
    QStringList week;
    // Samples both weeks at the places where they could differ: the ends of the working week and
    // the weekend.
    for (const char* d : {"MON_1", "FRI_1", "SAT_1", "SUN_1", "SAT_2", "SUN_2"})
        week << w.text(d);
    // 5.5 days make five full days, a half Saturday and a free Sunday, the same in both weeks.
    EXPECT_EQ(week, (QStringList{"F", "F", "H", "O", "H", "O"}));
    EXPECT_EQ(w.text("IS_ALT_WEEK_SAME"), "T");
    // 20 weekdays and five half Saturdays.
    EXPECT_DOUBLE_EQ(page.total(), 22.5);
    EXPECT_EQ(child<QLabel>(&page, "lblTotal")->text(), "Total Working's Day : 22.50");
}

TEST_P(PayPagesTest, CommunityFundFollowsTheRaceChosenOnAnotherPage)
{
    db::Query::run(db(), "INSERT INTO FW_LEVY ([YEAR], CLASS, CATEGORY, PERIOD_PART, [DESC], MAX_PER_MTH) VALUES "
                         "('2024', 'CLASS1', 'CPF', '1', 'Citizen', 0)");
    host->show("E1");
    EmpFundPage page(*host, context());
    page.prepare();
    host->show("E1");
    page.loadEmployee();
    // The race lookup of the personal page, bound to the same record.
    QComboBox race;
    race.addItem("CHIN", "CHIN");
    race.addItem("MALA", "MALA");
    // The control belongs to no page under test and shares only the record, so the fund page can
    // learn of the change through the record alone.
    host->employeeFields().bind(&race, "RACE_CODE");
    host->employeeFields().load();
    // The load has put CHIN on display, so index 1 is a real change; a combo box does not signal
    // when the same index is set again.
    race.setCurrentIndex(1);
    EXPECT_EQ(host->employeeValue("RACE_CODE").asString(), "MALA");
    // Nothing on the fund page was touched, yet its fund follows the race chosen elsewhere.
    EXPECT_EQ(host->employeeValue("RFUND_CODE1").asString(), "MOSQ");
}

TEST_P(PayPagesTest, NricAndAccountCheckBeforeANewEmployeeFillsTheRecord)
{
    // Gives E1 an NRIC that the first case repeats. The second case repeats the account 111 that
    // the fixture gave E1.
    db::Query::run(db(), "UPDATE EMPLOYEE SET NEW_IC = 'S1234567A' WHERE EMP_NO = 'E1'");
    db::Query::run(db(), "INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH, BANK_NAME) VALUES ('7339', '501', 'OCBC')");
    db::Query::run(db(), "INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('N1', 'NEW HIRE')");
    host->show("N1");
    EmpBankPage page(*host, context());
    page.prepare();
    page.setWritable(true);
    host->show("N1");
    page.loadEmployee();

    struct Case {
        const char* nric;
        const char* account;
        int answer;   // -1 no question, 0 No, 1 Yes
        const char* listed;
        bool proceed;
    };
    // A repeated NRIC answered No stops the entry, a repeated account answered Yes lets it
    // through, and a number nobody has raises no question and lists nothing.
    const Case cases[] = {
        {"S1234567A", "", 0, "NEW_IC:E1", false},
        {"", "111", 1, "BANK_AC_NO:E1", true},
        {"S7654321B", "", -1, "", true},
    };
    for (const Case& c : cases) {
        // An answer is prepared only where a question is expected. The check for pending answers
        // further down then fails if the question never came.
        if (c.answer >= 0)
            prompt.answer(c.answer ? ui::Button::Yes : ui::Button::No,
                          "Do you wish to proceed to populate the value onto the record?");
        QStringList listed;
        // Only records that the dialog was opened. The form lives inside the callback, so this
        // pointer must be compared with null and never followed afterwards.
        TFormCheckBank* opened = nullptr;
        // Set again in each round because it captures variables that are local to the round.
        page.setCheckWindow([&](BankIdentityEntry& entry) {
            // The dialog as the user fills it in: the bank button looks the
            // bank up, Save runs the check.
            TFormCheckBank form(host->database(), host->prompt());
            opened = &form;
            EXPECT_EQ(form.windowTitle(), "Bank Account & NRIC ");
            EXPECT_EQ(form.checkResult(), TFormCheckBank::Result::Undecided);
            form.setShowDuplicates([&](const IdentityDuplicates& d) {
                for (const IdentityMatch& m : d.rows)
                    listed << d.column + ":" + m.empNo;
            });
            // Stands for the bank selection behind the button; it fills both parts by reference
            // and answers true for a choice made.
            form.setBankLookup([](QString& bank, QString& branch) {
                bank = "7339";
                branch = "501";
                return true;
            });
            typeInto(child<QLineEdit>(&form, "EditNric"), c.nric);
            typeInto(child<QLineEdit>(&form, "EditAccount"), c.account);
            child<QPushButton>(&form, "BtnBank")->click();
            EXPECT_EQ(child<QLineEdit>(&form, "EditBank")->text(), "7339");
            child<QPushButton>(&form, "BtnSave")->click();
            // The entry travels back through the reference, while the return value says whether to
            // go on with it.
            entry = form.entry();
            return form.checkResult() == TFormCheckBank::Result::Proceed;
        });
        const auto entry = page.checkBankAndNric();
        EXPECT_NE(opened, nullptr);
        EXPECT_EQ(listed.join(","), c.listed) << c.nric << c.account;
        // A stopped check gives back no entry at all, so the caller has nothing to apply.
        EXPECT_EQ(entry.has_value(), c.proceed) << c.nric << c.account;
        EXPECT_EQ(prompt.pendingAnswers(), 0);
        if (entry) {
            EXPECT_EQ(entry->nric, c.nric);
            EXPECT_EQ(entry->account, c.account);
            EXPECT_EQ(entry->branch, "501");
        }
    }

    // Only the values entered go onto the new record.
    host->setEmployeeValue("BANK_AC_NO", "555");
    // The account is left empty here, so the 555 set before must stay, while the other three
    // values replace what the record had.
    page.applyIdentityEntry({"S7654321B", "", "7339", "501"});
    EXPECT_EQ(host->employeeValue("NEW_IC").asString(), "S7654321B");
    EXPECT_EQ(host->employeeValue("BANK_AC_NO").asString(), "555");
    EXPECT_EQ(host->employeeValue("BANK_ID").asString(), "7339");
    EXPECT_EQ(host->employeeValue("BANK_BRANCH_CODE").asString(), "501");
    EXPECT_EQ(child<QLabel>(&page, "lblBankName")->text(), "OCBC");
}

TEST_P(PayPagesTest, AllowanceGridColoursFormulaProrationTimesAndLastPaymentRows)
{
    createTables({"PPARA_PR"});
    // AFORM and EBOTH have a formula for 2024. CPLAIN has null and DPLAIN an empty text, and both
    // must count as no formula. FOLD had one in 2023 only.
    db::Query::run(db(), "INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], FORMULA_CODE) VALUES "
                         "('2024', 'AFORM', 'Formula', 'BASIC*0.1'), ('2024', 'BPRO', 'Prorated', ''), "
                         "('2024', 'CPLAIN', 'Plain', NULL), ('2024', 'DPLAIN', 'Plain', ''), "
                         "('2024', 'EBOTH', 'Both', 'BASIC'), ('2023', 'FOLD', 'Last year', 'BASIC'), "
                         "('2024', 'FOLD', 'This year', '')");
    // BPRO and EBOTH are prorated, so EBOTH has both properties and shows which colour wins.
    db::Query::run(db(), "INSERT INTO PPARA_PR (PRORATE_CODE) VALUES ('BPRO'), ('EBOTH')");
    const char* rows[][3] = {{"AFORM", "3", "F"}, {"BPRO", "0", "T"}, {"CPLAIN", "2", "T"},
                             {"DPLAIN", "0", "F"}, {"EBOTH", "1", "F"}, {"FOLD", "1", "F"}};
    // Each entry is the code, the number of payments left as text, and the IS_NSP flag.
    for (const auto& r : rows)
        db::Query::run(db(), "INSERT INTO EMP_ALW (EMP_NO, ALLOW_CODE, AMT, IS_PAY_MONTHLY, REPAYMENT_TIMES, IS_NSP) "
                             "VALUES ('E1', :C, 10, 'T', :T, :N)",
                       {{"C", r[0]}, {"T", QString(r[1]).toInt()}, {"N", r[2]}});
    host->show("E1");
    EmpAllowancePage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    page.show();
    QAbstractItemModel* m = page.grid()->model();
    // Finds a column by its exact title, including the blanks in "M/E " and " Amount". A title
    // that is not found is reported as a failure and the test goes on with column 0.
    auto columnOf = [&](const QString& title) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title)
                return c;
        ADD_FAILURE() << title.toStdString();
        return 0;
    };
    const int code = columnOf("Code");
    const int run = columnOf("M/E ");
    const int amount = columnOf(" Amount");
    // Gives the background as #rrggbb in small letters, or a dash when the cell has no colour of
    // its own.
    auto colour = [&](int row, int col) {
        const QVariant v = m->data(m->index(row, col), Qt::BackgroundRole);
        return v.isValid() ? v.value<QColor>().name() : QString("-");
    };
    struct Case {
        const char* code;
        const char* codeCell;
        const char* runCell;
        const char* otherCell;
        bool blackText;
    };
    // A formula colours the code cell #00ffff and wins over proration, which gives #ffff00. Zero
    // times turns the run cell #ff0000. IS_NSP T makes the row #00ff00 with black text, but the
    // cell colours go on top: BPRO shows all three at once.
    const Case cases[] = {
        {"AFORM", "#00ffff", "-", "-", false},
        {"BPRO", "#ffff00", "#ff0000", "#00ff00", true},
        {"CPLAIN", "#00ff00", "#00ff00", "#00ff00", true},
        {"DPLAIN", "-", "#ff0000", "-", false},
        {"EBOTH", "#00ffff", "-", "-", false},
        {"FOLD", "-", "-", "-", false},   // only last year's code had a formula
    };
    // The cases are matched to the grid by position, so the row count and then each code are
    // asserted before any colour is judged.
    ASSERT_EQ(m->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        const Case& c = cases[r];
        ASSERT_EQ(m->data(m->index(r, code), Qt::DisplayRole).toString(), c.code);
        EXPECT_EQ(colour(r, code), c.codeCell) << c.code;
        EXPECT_EQ(colour(r, run), c.runCell) << c.code;
        EXPECT_EQ(colour(r, amount), c.otherCell) << c.code;
        const QVariant fg = m->data(m->index(r, amount), Qt::ForegroundRole);
        EXPECT_EQ(fg.isValid() && fg.value<QColor>() == QColor(Qt::black), c.blackText) << c.code;
    }

    // Giving a row its times takes the warning off its run cell.
    page.controller().gotoRow(3);
    // Row 3 is DPLAIN, whose times were 0. The cell loses its colour while the edit is still
    // unsaved, so the grid colours from the values on display.
    ASSERT_TRUE(m->setData(m->index(3, columnOf("Times")), "2", Qt::EditRole));
    EXPECT_EQ(colour(3, run), "-");
}

TEST_P(PayPagesTest, ChosenPayGroupOffersItsFormulasAndItsCalendar)
{
    db::Query::run(db(), "INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, MID_DATE, END_DATE) VALUES "
                         "('WK6', 2024, '202406', :S, :M, :E)",
                   {{"S", QDate(2024, 6, 1)}, {"M", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 30)}});
    // Six days a week: Monday to Saturday full.
    db::Query::run(db(), "INSERT INTO PGRP_HDR (PAY_GROUP, [YEAR], DAILR_RATE_FORMULA, NPL_FORMULA, OT_FORMULA, "
                         "DAY_WORKPERWEEK, HOUR_WORKPERYEAR, MON_1, TUE_1, WED_1, THU_1, FRI_1, SAT_1, SUN_1, "
                         "MON_2, TUE_2, WED_2, THU_2, FRI_2, SAT_2, SUN_2, IS_ALT_WEEK_SAME, ADV_SETTING) VALUES "
                         "('WK6', 2024, '6', '3', '1', 6, 2200, 'F', 'F', 'F', 'F', 'F', 'F', 'O', "
                         "'F', 'F', 'F', 'F', 'F', 'F', 'O', 'F', 'F')");
    // The starting values differ from the group's on purpose, so that taking over 6, 3 and 6 days
    // can be seen.
    db::Query::run(db(), "UPDATE EMPLOYEE SET DAYRATE_FMLR_CODE = '1', NPLRATE_FMLR_CODE = '1', "
                         "DAY_WORK_PERWEEK = 5, HRS_WORK_PERYEAR = 1000 WHERE EMP_NO = 'E1'");
    struct Case {
        const char* otFormula;
        int hours;
    };
    // Formula 1 takes the group's own 2200 hours, while 2, 3 and 4 each set a fixed figure. An
    // unknown or empty formula leaves the employee's 1000 alone.
    const Case cases[] = {{"1", 2200}, {"2", 2288}, {"3", 2496}, {"4", 2080}, {"9", 1000}, {"", 1000}};
    for (const Case& c : cases) {
        db::Query::run(db(), "UPDATE PGRP_HDR SET OT_FORMULA = :O", {{"O", c.otFormula}});
        // The round before has posted its hours, so they are put back to 1000; otherwise the cases
        // that keep the old figure would check the wrong one.
        db::Query::run(db(), "UPDATE EMPLOYEE SET HRS_WORK_PERYEAR = 1000 WHERE EMP_NO = 'E1'");
        host->show("E1");
        EmpCalendarPage page(*host, context());
        page.setWritable(true);
        page.loadEmployee();
        host->setEmployeeValue("PAY_GROUP", "WK6");
        prompt.answerYes("Change NPL,Daily formula ?");
        prompt.answerNo("Change Working Calendar ?");
        page.payGroupChanged();
        // None left over means that both questions were asked.
        EXPECT_EQ(prompt.pendingAnswers(), 0);
        EXPECT_EQ(host->employeeValue("HRS_WORK_PERYEAR").asInt(), c.hours) << c.otFormula;
        EXPECT_EQ(host->employeeValue("DAYRATE_FMLR_CODE").asString(), "6");
        EXPECT_EQ(host->employeeValue("NPLRATE_FMLR_CODE").asString(), "3");
        EXPECT_EQ(host->employeeValue("DAY_WORK_PERWEEK").asDouble(), 6);
        // Posts the pending edit on the shared host, so the next round's SQL changes are read
        // afresh by show().
        host->post();
    }
    // The calendar was declined in all the rounds, so no day has been written.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD").asInt(), 0);

    // Declining the formulas keeps them; the calendar follows the group.
    db::Query::run(db(), "UPDATE EMPLOYEE SET DAYRATE_FMLR_CODE = '1' WHERE EMP_NO = 'E1'");
    host->show("E1");
    EmpCalendarPage page(*host, context());
    page.setWritable(true);
    page.loadEmployee();
    // The answers are the other way round this time, which shows that each question controls only
    // its own part.
    prompt.answerNo("Change NPL,Daily formula ?");
    prompt.answerYes("Change Working Calendar ?");
    page.payGroupChanged();
    EXPECT_EQ(prompt.pendingAnswers(), 0);
    // Still the 1 set just above, although the group has 6.
    EXPECT_EQ(host->employeeValue("DAYRATE_FMLR_CODE").asString(), "1");
    // The employee had no weekly set-up before; it is created from the group's, with its full
    // Saturday.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT SAT_1 FROM EMP_OTH WHERE EMP_NO = 'E1' AND [YEAR] = '2024'").asString(), "F");
    // June 2024: 30 days less its five Sundays.
    EXPECT_EQ(db::Query::scalar(db(), "SELECT COUNT(*) FROM EMP_CLD WHERE EMP_NO = 'E1' AND WORKCODE = 'F'").asInt(), 25);

    // A group without the login year's set-up asks nothing.
    host->setEmployeeValue("PAY_GROUP", "NOPE");
    prompt.clear();
    page.payGroupChanged();
    // The message stands alone in the list, so an unknown group asks neither of the two questions.
    EXPECT_EQ(prompt.texts(), QStringList{"Invalid Pay Group Code !"});
}

// Tests written with TEST_P run only once their suite is instantiated, so the tests above depend
// on this line.
VELTO_DB_TEST_SUITE(PayPagesTest);
