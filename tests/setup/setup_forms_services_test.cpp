/*
 * Drives the set-up forms the way a user does and then reads the tables to see what was stored,
 * refused or audited. SetupForms seeds a small company, and each test adds the rows it needs
 * before it builds a form. Answers are queued in a ScriptedPrompt before the action that asks,
 * because the question comes up inside that action. Modal forms get their steps through whenShown
 * ahead of the opening call. Rights and the customer profile are likewise settled before the form
 * that depends on them is built.
 */
#include "setup_fixture.h"

#include "platform/db/schema.h"
#include "platform/db/table.h"
#include "platform/ui/scripted_prompt.h"
#include "common/forms/TFormSearch2.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCode.h"
#include "setup/TFormCoPeriod.h"
#include "setup/TFormCopyTables.h"
#include "setup/TFormPayGroup.h"
#include "setup/TFormPayParam.h"
#include "setup/TFormScale.h"
#include "setup/company_parameters.h"
#include "setup/forms/setup_commands.h"
#include "setup/supervisor_setup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTableWidget>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace velto;
using namespace velto::setup;
using ui::ScriptedPrompt;

namespace {

// Seeds one parameter row for 2024 and one bank with a single branch, 7171/001. The tests count on
// these being the only rows: several read PAYPARA1 without a WHERE, and the bank check relies on
// branch 009 being absent.
class SetupForms : public test::SetupDbTest {
protected:
    void SetUp() override
    {
        SetupDbTest::SetUp();
        createTables({"PAYPARA1", "PAYPARA", "CUSTOM", "CODE", "CHECKCODE", "SETCODE", "ALLOWNCE", "RTABLE", "TRNNO", "PPARA_OT",
                      "PPARA_SF", "PPARA_RD", "PPARA_DR", "PPARA_PR", "OTCEILING", "ADVANCE", "PGRP_HDR", "PGRP_TRX", "GRPDAY",
                      "TEMPPAYGROUP", "PUBLIC"});
        // The day-rate formula 3 set here is the value the period test expects to find in a new
        // pay group.
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, DAYRATE_FMLR_CODE, HRS_WRK_PERYR) VALUES ('2024', 'ACME', '3', 2288)"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA (CHILDCARE_MTH) VALUES ('Y')"));
        db::Query::run(db(), QStringLiteral("INSERT INTO PAY_BANK (BANK_ID, BANK_BRANCH) VALUES ('7171', '001')"));
    }
    QString scalarText(const QString& sql) { return db::Query::scalar(db(), sql).asString(); }
};

TEST_P(SetupForms, CodeFormRefusesReservedDeletionAndAddsAPresetCode)
{
    // ANNU carries FIL 'B' and is refused as reserved below. FIN in the next insert has no FIL
    // value and can be deleted later in this test.
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC], FIL) VALUES ('LEA', 'ANNU', 'Annual', 'B')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'FIN', 'Finance')"));
    ScriptedPrompt prompt;
    {
        TFormCode form(db(), &session_, prompt, QStringLiteral("LEA"), QStringLiteral("Leave"), ui::RecordRights());
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Leave Code Maintenance"));
        ASSERT_EQ(form.controller().rowCount(), 1);   // the leave codes only
        auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Saturday\n Full"));
        grid->setFocus();
        // F4 and F8 word their question differently: F8 puts a space before the question mark. The
        // text given here has to follow the key used.
        prompt.answerYes(QStringLiteral("Are you sure to delete this code?"));
        QTest::keyClick(grid, Qt::Key_F4);
        EXPECT_EQ(prompt.last(), QStringLiteral("Cannot delete reserved code !"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CODE = 'ANNU'")), 1);
        // The master user's F8 goes through the same checks.
        form.setMasterUserId(session_.UserId);
        prompt.answerYes(QStringLiteral("Are you sure to delete this code ?"));
        QTest::keyClick(grid, Qt::Key_F8);
        EXPECT_EQ(prompt.last(), QStringLiteral("Cannot delete reserved code !"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CODE = 'ANNU'")), 1);
        form.close();
    }
    // A code added on the spot from another form.
    test::whenShown<TFormCode>([&](TFormCode& d) {
        // The opener below passes "ops"; the new row already holds the code in capitals.
        EXPECT_EQ(d.table().text("CODE"), QStringLiteral("OPS"));
        auto* grid = d.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        // Writing through the model with EditRole is what a cell editor does on commit. Column 1
        // is the description, which the query below reads back from [DESC].
        EXPECT_TRUE(grid->model()->setData(grid->model()->index(d.controller().currentRow(), 1), QStringLiteral("Operations"), Qt::EditRole));
        // The new row is still unposted when the form closes, so closing asks about it. A Yes
        // posts it, and OpenCodeSetup then returns true.
        prompt.answerYes(QStringLiteral("Save record ?"));
        d.close();
    });
    EXPECT_TRUE(OpenCodeSetup(session_, prompt, QStringLiteral("DEP"), QStringLiteral("Department"), QStringLiteral("ops")));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = 'DEP' AND CODE = 'OPS'")), QStringLiteral("Operations"));
    // The audit names a field by code and column together, here "OPS [DESC]", so a single code's
    // history can be picked out.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'NEW' AND FIELD_NAME = 'OPS [DESC]'")), 1);

    // F8 of the master user deletes an unused code with its audit rows.
    {
        TFormCode form(db(), &session_, prompt, QStringLiteral("DEP"), QStringLiteral("Department"), ui::RecordRights());
        form.setMasterUserId(session_.UserId);
        form.show();
        // Department now holds FIN and OPS. Row 0 is checked to be FIN before the delete, so that
        // a change of sort order cannot make the test remove the wrong code.
        ASSERT_TRUE(form.controller().gotoRow(0));
        ASSERT_EQ(form.table().text("CODE"), QStringLiteral("FIN"));
        auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        grid->setFocus();
        prompt.answerYes(QStringLiteral("Are you sure to delete this code ?"));
        QTest::keyClick(grid, Qt::Key_F8);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'DEP' AND CODE = 'FIN'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'DELETE' AND FIELD_NAME = 'FIN [DESC]' AND OLD_VALUE = 'Finance'")), 1);
        // Another user's F8 does nothing.
        form.setMasterUserId(QStringLiteral("SOMEONE"));
        ASSERT_TRUE(form.controller().gotoRow(0));
        QTest::keyClick(grid, Qt::Key_F8);
        // OPS is the one code left after FIN went, so a count of 1 shows that this F8 removed
        // nothing.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'DEP'")), 1);
        form.close();
    }

    // The denial is a row in PASSTBL, which stays for the rest of this test; that is why this case
    // comes last.
    denyRight(QStringLiteral("OthersCodeTable1"), "write_mode");
    EXPECT_FALSE(OpenCodeSetup(session_, prompt, QStringLiteral("DEP"), QStringLiteral("Department"), QStringLiteral("NEW")));
    EXPECT_EQ(prompt.last(), QStringLiteral("Code Write Access Denied!"));
}

TEST_P(SetupForms, AllowanceFormStoresANewCodeAndTheGrossSetting)
{
    ScriptedPrompt prompt;
    test::whenShown<TFormAllowCode>([&](TFormAllowCode& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Allowance / Deduction Code Maintenance"));
        auto* grid = d.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        // The code itself was preset from "meal", so only the description is filled in here.
        EXPECT_TRUE(grid->model()->setData(grid->model()->index(d.controller().currentRow(), 1), QStringLiteral("Meal"), Qt::EditRole));
        // The new code is saved first with the navigator. The gross setting is changed afterwards,
        // so there is still an unsaved change for closing to ask about.
        test::press(d.findChild<ui::RecordNavigator*>()->saveButton());
        auto* gross = d.findChild<QComboBox*>(QStringLiteral("ComboGrossWage"));
        // Looks the entry up by its stored value and not by its caption, so rewording the list
        // does not affect the test.
        gross->setCurrentIndex(gross->findData(QStringLiteral("G")));
        prompt.answerYes(QStringLiteral("Code Table Changed, Save ?"));
        d.close();
    });
    EXPECT_TRUE(ShowAllowanceCodeSetup(session_, prompt, QStringLiteral("meal"))) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The table was empty, so the first code gets number 1. The report row checked next carries
    // the same number in NO, with the code as FIELD and the description as HEADING.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ALLOWNCE WHERE YEAR = '2024' AND ALLOW_CODE = 'MEAL' AND TRNNO = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RTABLE WHERE NO = 1 AND FIELD = 'MEAL' AND HEADING = 'Meal'")), 1);
    // The gross choice is kept in CODE2 of the company's year row, while the audit records it
    // under the name GROSS_INDICATOR.
    EXPECT_EQ(scalarText(QStringLiteral("SELECT CODE2 FROM PAYPARA1")), QStringLiteral("G"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE FIELD_NAME = 'GROSS_INDICATOR'")), 1);
}

TEST_P(SetupForms, HrCodeSetupShowsTheChosenCategory)
{
    // Two categories are seeded so that switching between them shows both the rows and the columns
    // changing.
    db::Query::run(db(), QStringLiteral("INSERT INTO SETCODE (CODE, DESCRIPTION) VALUES ('MED', 'CLAIM CODES'), ('EDU', 'EDUCATION')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('MED', 'DENT', 'Dental'), ('MED', 'GP', 'Clinic'), "
                                        "('EDU', 'DEG', 'Degree')"));
    ScriptedPrompt prompt;
    TFormCode form(db(), &session_, prompt, QStringLiteral("HR"), QStringLiteral("HR Code Setup"), ui::RecordRights());
    form.show();
    auto* chooser = form.findChild<QComboBox*>(QStringLiteral("ComboSetupCode"));
    ASSERT_TRUE(chooser != nullptr);
    QStringList offered;
    for (int i = 0; i < chooser->count(); ++i) offered << chooser->itemText(i);
    // Only the first two entries come from the SETCODE rows above; the form offers the other two
    // without a row there.
    EXPECT_EQ(offered, (QStringList{"CLAIM CODES", "EDUCATION", "MEDICAL ILLNESS", "PAST JOB-HISTORY -COMPANY"}));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const auto headers = [grid] {
        QStringList h;
        for (int c = 0; c < grid->model()->columnCount(); ++c) h << grid->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    };
    chooser->setCurrentIndex(0);
    // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to make the form switch.
    emit chooser->activated(0);
    EXPECT_EQ(form.category(), QStringLiteral("MED"));
    // The columns depend on the category: the MED codes show five, the EDU codes further down only
    // two.
    EXPECT_EQ(headers(), (QStringList{"Code", "Description", "Allow Code", "METHOD1", "METHOD2"}));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // A code added now belongs to the chosen category.
    ASSERT_TRUE(form.controller().append());
    // Only code and description are set. The query below still finds the row under MED, so the
    // category comes from the form's current choice.
    form.table().setValue(QStringLiteral("CODE"), QStringLiteral("SPEC"));
    form.table().setValue(QStringLiteral("DESC"), QStringLiteral("Specialist"));
    ASSERT_TRUE(form.controller().post());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE WHERE CATEGORY = 'MED' AND CODE = 'SPEC'")), 1);
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    EXPECT_EQ(headers(), (QStringList{"Code", "Description"}));
    // Row 0 is now the EDU code, so the rows followed the chooser as well as the headers.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Degree"));
}

TEST_P(SetupForms, CodeFormSearchesByDescriptionAndPicksTheIrasNationality)
{
    createTables({"IRAS_NAT_2007"});
    db::Query::run(db(), QStringLiteral("INSERT INTO IRAS_NAT_2007 (IRAS_NAT_CODE, NATIONALITY, COUNTRY) VALUES "
                                        "('301', 'SINGAPORE CITIZEN', 'SINGAPORE'), ('302', 'MALAYSIAN', 'MALAYSIA')"));
    // The codes are inserted in an order that is neither by code nor by description, so finding MY
    // below depends on the search and not on where it was inserted.
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('NAT', 'SG', 'Singaporean'), "
                                        "('NAT', 'AU', 'Australian'), ('NAT', 'MY', 'Malaysian')"));
    ScriptedPrompt prompt;
    TFormCode form(db(), &session_, prompt, QStringLiteral("NAT"), QStringLiteral("Nationality"), ui::RecordRights());
    form.show();
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    auto* index = form.findChild<QComboBox*>(QStringLiteral("ComboIndex"));
    // Entry 1 searches by description, which also changes the label checked below. "Mal" would
    // match none of the three codes, but it is the start of Malaysian.
    index->setCurrentIndex(1);
    EXPECT_EQ(form.findChild<QLabel*>()->buddy(), form.findChild<QLineEdit*>(QStringLiteral("EditSearch")));
    bool descLabel = false;
    for (QLabel* l : form.findChildren<QLabel*>()) descLabel = descLabel || l->text() == QStringLiteral("Search Desc :");
    EXPECT_TRUE(descLabel);
    test::typeText(form.findChild<QLineEdit*>(QStringLiteral("EditSearch")), QStringLiteral("Mal"));
    ASSERT_EQ(form.table().text(QStringLiteral("CODE")), QStringLiteral("MY"));

    // The picked nationality code is stored in N1CLAIM. The column is looked up by field name, so
    // the test does not depend on its position.
    const int iras = form.controller().model().columnOf(QStringLiteral("N1CLAIM"));
    // visualRect gives viewport coordinates, so the clicks below are sent to the viewport and not
    // to the grid itself.
    const QRect cell = grid->visualRect(grid->model()->index(form.controller().currentRow(), iras));
    test::whenShown<common::TFormSearch2>([](common::TFormSearch2& d) {
        d.searchBy()->setCurrentIndex(d.searchBy()->findText(QStringLiteral("COUNTRY")));
        // Lower case "malay" matches MALAYSIA in the country column. SINGAPORE does not match,
        // which leaves the one row asserted below.
        d.searchText()->setText(QStringLiteral("malay"));
        d.search();
        ASSERT_EQ(d.grid()->rowCount(), 1);
        d.grid()->setCurrentCell(0, 0);
        d.accept();
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The double click opens the search form and blocks until it is accepted, so its steps are
    // queued beforehand. The choice only reaches the table with the post that follows.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(form.controller().post());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY = 'NAT' AND CODE = 'MY'")), QStringLiteral("302"));

    // Frozen columns: the first ones move to a view of their own that does
    // not scroll sideways; the same rows and current row in both.
    auto* frozen = form.findChild<QTableView*>(QStringLiteral("DBGridFrozen"));
    form.findChild<QSpinBox*>(QStringLiteral("SpinFrozen"))->setValue(2);
    EXPECT_FALSE(frozen->isHidden());
    EXPECT_EQ(frozen->model(), grid->model());
    // Sharing the selection model is what keeps the current row the same in both views.
    EXPECT_EQ(frozen->selectionModel(), grid->selectionModel());
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // With 2 frozen, columns 0 and 1 show only in the frozen view and the rest only in the
        // main grid, so no column appears twice or goes missing.
        EXPECT_EQ(frozen->isColumnHidden(c), c >= 2) << c;
        EXPECT_EQ(grid->isColumnHidden(c), c < 2) << c;
    }
    // Zero must give the main grid its hidden columns back as well as hide the frozen view.
    form.findChild<QSpinBox*>(QStringLiteral("SpinFrozen"))->setValue(0);
    EXPECT_TRUE(frozen->isHidden());
    for (int c = 0; c < grid->model()->columnCount(); ++c) EXPECT_FALSE(grid->isColumnHidden(c)) << c;
}

TEST_P(SetupForms, BatchCodesLiveInTheirOwnTable)
{
    // A company whose batch codes have their table: the layout of CODE.
    db().createTable(db::Catalogue::instance().find(QStringLiteral("CODE"))->renamed(QStringLiteral("BATCH")));
    ScriptedPrompt prompt;
    // The last argument presets the code, so the form starts on a new row. It is given with a
    // small b and stored as B2024-000001.
    TFormCode form(db(), &session_, prompt, QStringLiteral("BAT"), QStringLiteral("Batch"), ui::RecordRights(), QStringLiteral("b2024-000001"));
    form.show();
    form.table().setValue(QStringLiteral("DESC"), QStringLiteral("January batch"));
    ASSERT_TRUE(form.controller().post());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BATCH WHERE CATEGORY = 'BAT' AND CODE = 'B2024-000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE")), 0);
    // A second batch of the same code is a duplicate there.
    ASSERT_TRUE(form.controller().append());
    form.table().setValue(QStringLiteral("CODE"), QStringLiteral("B2024-000001"));
    EXPECT_FALSE(form.controller().post());
    EXPECT_EQ(prompt.last(), QStringLiteral("Duplicate code B2024-000001"));
    // The refused row is still being inserted; cancelling it keeps the form from being taken down
    // with an unposted record.
    form.controller().cancel();
}

TEST_P(SetupForms, WorkingHoursPerWorkCodeForShiftCustomers)
{
    createTables({"lv_paygrp_shift"});
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, YEAR) VALUES ('MTH', 2024)"));
    // The row of group OTHER is there to prove the filter: with MTH current, the grid must show
    // one row and not two.
    db::Query::run(db(), QStringLiteral("INSERT INTO lv_paygrp_shift (PAY_GROUP, SHIFT, SHIFT_DESCR, HOUR, AM_PM) VALUES "
                                        "('MTH', 'N1', 'Night', 8, 'PM'), ('OTHER', 'D1', 'Day', 9, 'AM')"));
    ScriptedPrompt prompt;
    {
        // Under the session's default profile the form has neither the data set nor the page for
        // working hours.
        TFormCoPeriod plain(session_, prompt, ui::RecordRights());
        EXPECT_EQ(plain.shiftHours(), nullptr);
        EXPECT_EQ(plain.findChild<QWidget*>(QStringLiteral("TabWorkingHour")), nullptr);
    }
    // The profile is set before the next form is built, and that form then has the page the one
    // above lacked.
    session_.customer = common::CustomerProfile({.customerId = QStringLiteral("TESQUILO")});
    TFormCoPeriod form(session_, prompt, ui::RecordRights());
    form.show();
    ASSERT_NE(form.shiftHours(), nullptr);
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    QWidget* page = form.findChild<QWidget*>(QStringLiteral("TabWorkingHour"));
    ASSERT_TRUE(page != nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(page)), QStringLiteral("Working Hour Setup"));
    pages->setCurrentWidget(page);
    // The grid's contents follow the current pay group, so the test first makes sure that MTH is
    // the one shown.
    ASSERT_EQ(form.header().cursor().text("PAY_GROUP"), QStringLiteral("MTH"));
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGridWorkingHour"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Night"));
    // A new row belongs to the group shown.
    grid->setFocus();
    // The key goes to the grid that has the focus, and starts a new row in the shift table rather
    // than a new pay group.
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_TRUE(form.shiftHours()->isInserting());
    const int row = form.shiftHours()->currentRow();
    // The shift code is typed as "e2" and stored as E2. The pay group is never typed; the query
    // below finds the row under MTH, so the form fills it in.
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(row, 0), QStringLiteral("e2"), Qt::EditRole));
    EXPECT_TRUE(grid->model()->setData(grid->model()->index(row, 2), QStringLiteral("7.5"), Qt::EditRole));
    ASSERT_TRUE(form.shiftHours()->post());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM lv_paygrp_shift WHERE PAY_GROUP = 'MTH' AND SHIFT = 'E2' AND HOUR = 7.5")), 1);
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

TEST_P(SetupForms, AllowanceGlAccountIsPickedFromTheAccounts)
{
    // The general-ledger module's account table, as a company with it has.
    db().createTable(db::TableDef(QStringLiteral("GLCODE"), {{"GLCODE", 'C', 30}, {"DESC", 'C', 40}}));
    // Inserted out of order on purpose: the list below must come out by account number, 5000
    // before 6000.
    db::Query::run(db(), QStringLiteral("INSERT INTO GLCODE (GLCODE, [DESC]) VALUES ('6000', 'Bonus'), ('5000', 'Salaries')"));
    db::Query::run(db(), QStringLiteral("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, TRNNO) VALUES ('2024', 'MEAL', 'Meal', 'N', 1)"));
    ScriptedPrompt prompt;
    // Declared ahead of the form so that it is destroyed after it.
    PayDetailUsage usage(db());
    TFormAllowCode form(session_, prompt, usage, ui::RecordRights(), false, QString());
    form.show();
    auto* grid = form.findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const int glCol = form.controller().model().columnOf(QStringLiteral("GLCODE"));
    ASSERT_GE(glCol, 0);
    const QModelIndex cell = grid->model()->index(0, glCol);
    grid->setCurrentIndex(cell);
    // Opening the cell makes the column's delegate create its combo box inside the grid, which is
    // why the box can only be found after this call.
    grid->edit(cell);
    auto* box = grid->findChild<QComboBox*>(QStringLiteral("ComboGlAccount"));
    ASSERT_TRUE(box != nullptr);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{"5000  Salaries", "6000  Bonus"}));
    box->setCurrentIndex(1);
    // Commits the editor through its delegate without relying on a change of focus. The entry
    // reads "6000  Bonus", but only the account number is stored.
    grid->itemDelegateForColumn(glCol)->setModelData(box, grid->model(), cell);
    ASSERT_TRUE(form.controller().post());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT GLCODE FROM ALLOWNCE WHERE ALLOW_CODE = 'MEAL'")), QStringLiteral("6000"));
    EXPECT_FALSE(prompt.wasShown(QStringLiteral("GL Account# not defined !")));

    // An account typed by hand goes in as typed; one the table lacks is told.
    grid->edit(cell);
    box = grid->findChild<QComboBox*>(QStringLiteral("ComboGlAccount"));
    ASSERT_TRUE(box != nullptr);
    box->setEditText(QStringLiteral("7000"));
    grid->itemDelegateForColumn(glCol)->setModelData(box, grid->model(), cell);
    ASSERT_TRUE(form.controller().post());
    // The message about an unknown account is a warning and no refusal: the post succeeds and 7000
    // is stored as typed.
    EXPECT_EQ(scalarText(QStringLiteral("SELECT GLCODE FROM ALLOWNCE WHERE ALLOW_CODE = 'MEAL'")), QStringLiteral("7000"));
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("GL Account# not defined !")));
}

TEST_P(SetupForms, PeriodFormMakesAPayGroupThroughItsButtons)
{
    ScriptedPrompt prompt;
    TFormCoPeriod form(session_, prompt, ui::RecordRights());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Payroll Period Maintenance"));
    // The weekly group's 60 rows are made once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'WEEKLY'")), 60);
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnNew")));
    auto* code = form.findChild<QLineEdit*>(QStringLiteral("EditPayGroup"));
    EXPECT_FALSE(code->isReadOnly());
    test::typeText(code, QStringLiteral("mth"));
    auto* start = form.findChild<QDateEdit*>(QStringLiteral("DateStart"));
    // A year starting on 26 December 2023 ends on 25 December 2024, which the check on END_DATE
    // confirms. It crosses a calendar year on purpose, so period 202401 begins in the December
    // before.
    start->setDate(QDate(2023, 12, 26));
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnSave")));
    // Any message during the save fails the test, and its text is printed.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join('|').toStdString();
    // The code can be typed only while the group is new; once saved it is the key of the periods
    // and calendar rows and is locked.
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT DAILR_RATE_FORMULA FROM PGRP_HDR WHERE PAY_GROUP = 'MTH'")), QStringLiteral("3"));
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT END_DATE FROM PGRP_HDR WHERE PAY_GROUP = 'MTH'")).asDate(), QDate(2024, 12, 25));
    EXPECT_DOUBLE_EQ(db::Query::scalar(db(), QStringLiteral("SELECT DAY_WORKPERWEEK FROM PGRP_HDR WHERE PAY_GROUP = 'MTH'")).asDouble(), 6.0);
    EXPECT_EQ(form.periods().rowCount(), 12);
    // The first period starts on 26 December, and 14 days later is 9 January.
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT MID_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'MTH' AND PERIOD = '202401'")).asDate(),
              QDate(2024, 1, 9));
    // One row for each day from 26 December 2023 to 25 December 2024. That span includes 29
    // February 2024, hence 366 and not 365.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'MTH'")), 366);

    // The month grid, filled from the calendar; the weekly pattern then hides.
    EXPECT_TRUE(form.findChild<QGroupBox*>(QStringLiteral("GroupWeekly"))->isVisible());
    // Queued before the calendar button is pressed below, since that press does not return until
    // this form closes.
    test::whenShown<TFormPayGroup>([&](TFormPayGroup& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Employee's Calendar"));
        test::press(d.findChild<QPushButton*>(QStringLiteral("BtnReGenerate")));
        // The group's year touches thirteen calendar months, December 2023 to December 2024. Row 0
        // is therefore December 2023 and row 1 January 2024.
        EXPECT_EQ(d.controller().rowCount(), 13);
        auto* grid = d.findChild<QTableView*>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("2024 Jan"));
        // The day columns take the weekday and day of the current row's month;
        // days February 2024 lacks keep January's captions.
        const auto captions = [grid](std::initializer_list<int> days) {
            QStringList out;
            for (int c : days) out << grid->model()->headerData(c, Qt::Horizontal).toString();
            return out;
        };
        ASSERT_TRUE(d.controller().gotoRow(1));
        // Column 0 holds the month, so column n is day n. 1 January 2024 was a Monday, which puts
        // day 29 on a Monday and day 31 on a Wednesday.
        EXPECT_EQ(captions({1, 2, 29, 31}), (QStringList{"Mon\n1", "Tue\n2", "Mon\n29", "Wed\n31"}));
        // Moves by a real click this time, so the captions are shown to follow the grid's current
        // row as well as gotoRow. Row 2 is February, which starts on a Thursday.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        EXPECT_EQ(d.controller().currentRow(), 2);
        EXPECT_EQ(captions({1, 7, 29, 30, 31}), (QStringList{"Thu\n1", "Wed\n7", "Thu\n29", "Tue\n30", "Wed\n31"}));
        d.close();
    });
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnWorkingCalendar")));
    // 1 January 2024 is a Monday and 7 January a Sunday, so the two days carry different marks.
    // The columns are named after the day numbers and need the brackets.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TEMPPAYGROUP WHERE PAYGROUP = 'MTH' AND YEAR = '2024' AND [MONTH] = 1 AND [1] = 'F' AND [7] = 'O'")), 1);
    EXPECT_FALSE(form.findChild<QGroupBox*>(QStringLiteral("GroupWeekly"))->isVisible());

    // "STD" cannot go; another group goes with its periods and calendar.
    db::Query::run(db(), QStringLiteral("INSERT INTO PGRP_HDR (PAY_GROUP, YEAR) VALUES ('STD', 2024)"));
    // STD was inserted behind the form's back; setting the year again brings it into the list,
    // after MTH.
    form.setYear(2024);
    ASSERT_TRUE(form.header().gotoRow(1));
    ASSERT_EQ(form.header().cursor().text("PAY_GROUP"), QStringLiteral("STD"));
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnDelete")));
    EXPECT_EQ(prompt.last(), QStringLiteral("This is the reserved code, deletion denied."));
    ASSERT_TRUE(form.header().gotoRow(0));
    // Only the second delete gets an answer queued. For STD the refusal is the last message and
    // the group stays.
    prompt.answerYes(QStringLiteral("Are you sure to delete Pay Group "));
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnDelete")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PGRP_TRX WHERE PAY_GROUP = 'MTH'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRPDAY WHERE PAYGROUP = 'MTH'")), 0);
    form.close();

    // A view-only user sees no action buttons.
    session_.ViewOnly = QStringLiteral("T");
    TFormCoPeriod readOnly(session_, prompt, PayPeriodRights(session_));
    readOnly.show();
    EXPECT_FALSE(readOnly.findChild<QPushButton*>(QStringLiteral("BtnNew"))->isVisible());
    EXPECT_FALSE(readOnly.findChild<QPushButton*>(QStringLiteral("BtnReGenerate"))->isVisible());
}

TEST_P(SetupForms, YearRowCheckAndPublicHolidayFlagTouchOnlyTheirYear)
{
    // A second year with the flag already on. It lets each call be checked for leaving the other
    // year alone.
    db::Query::run(db(), QStringLiteral("INSERT INTO PAYPARA1 (YEAR, COMPANY, SATURDAY_FULL) VALUES ('2023', 'ACME', 'T')"));
    EXPECT_TRUE(setup::CompanyYearDefined(db(), QStringLiteral("2024")));
    EXPECT_FALSE(setup::CompanyYearDefined(db(), QStringLiteral("2025")));

    EXPECT_FALSE(setup::PublicHolidaysOff(db(), QStringLiteral("2024")));
    EXPECT_FALSE(setup::PublicHolidaysOff(db(), QStringLiteral("2025")));  // no row: not off
    // The flag is kept in SATURDAY_FULL as T or F. The 2024 row starts without a value and counts
    // as not off; this call makes it T, and the next one turns 2023 from T to F. An update without
    // the year would leave both rows alike.
    setup::SetPublicHolidaysOff(db(), QStringLiteral("2024"), true);
    EXPECT_TRUE(setup::PublicHolidaysOff(db(), QStringLiteral("2024")));
    setup::SetPublicHolidaysOff(db(), QStringLiteral("2023"), false);
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE YEAR = '2023'")), QStringLiteral("F"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE YEAR = '2024'")), QStringLiteral("T"));
}

TEST_P(SetupForms, ParameterFormChecksTheAccountAndTheBankAndSavesOnClose)
{
    ScriptedPrompt prompt;
    auto form = std::make_unique<TFormPayParam>(session_, prompt, ui::RecordRights(), PayParamUsers{});
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Company Parameter"));
    // The seeded row leaves CODE12 unset, yet it reads 2 as soon as the form is up, before
    // anything is edited or saved.
    EXPECT_EQ(scalarText(QStringLiteral("SELECT CODE12 FROM PAYPARA1")), QStringLiteral("2"));
    auto* cpf = form->findChild<QLineEdit*>(QStringLiteral("FieldCFUND_NO"));
    ASSERT_TRUE(cpf);
    // The hyphen is outside the allowed characters, and the message comes while typing, without a
    // save.
    test::typeText(cpf, QStringLiteral("200-"));
    EXPECT_EQ(prompt.last(), QStringLiteral("CPF Account No. only accept 0-9 / A-Z / SPACE !"));
    test::typeText(cpf, QStringLiteral("200 1234A"));
    test::typeText(form->findChild<QLineEdit*>(QStringLiteral("FieldCBANK_CODE")), QStringLiteral("7171"));
    // Bank 7171 is on file only with branch 001, so 7171 with 009 is refused and the form stays
    // open.
    test::typeText(form->findChild<QLineEdit*>(QStringLiteral("FieldCBANK_BRANCH")), QStringLiteral("009"));
    // Drops the earlier account message, so the one checked below can only come from closing.
    prompt.clear();
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompt.last(), QStringLiteral("Invalid Bank Code !"));
    // Code 9999 is not in PAY_BANK at all, and the same branch 009 now passes. The check thus
    // concerns the branches of a bank on file; a bank the table does not know is accepted.
    test::typeText(form->findChild<QLineEdit*>(QStringLiteral("FieldCBANK_CODE")), QStringLiteral("9999"));
    // Queued only for the second close, because the first is stopped by the bank check.
    prompt.answerYes(QStringLiteral("Data Change ,Save?"));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(scalarText(QStringLiteral("SELECT CFUND_NO FROM PAYPARA1")), QStringLiteral("200 1234A"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT CBANK_BRANCH FROM PAYPARA1")), QStringLiteral("009"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE OPERATION = 'CHANGE' AND NEW_VALUE = '9999'")), 1);
    // The custom settings stay read-only for an ordinary user, F7 or not.
    auto* custom = form->controller(QStringLiteral("CUSTOM"));
    EXPECT_FALSE(custom->rights().write);
    // Sends F7 to the form itself, then looks at the rights again: they must be unchanged.
    QTest::keyClick(form.get(), Qt::Key_F7);
    EXPECT_FALSE(custom->rights().write);
    // The first form is destroyed before the second one is built on the same session.
    form.reset();

    // Without the write right every field is read-only.
    denyRight(QStringLiteral("Profiles"), "write_mode");
    // The rights are worked out here from the session, so the denial has to be in PASSTBL by now.
    TFormPayParam locked(session_, prompt, CompanyParameterFormRights(session_), PayParamUsers{});
    locked.show();
    EXPECT_FALSE(locked.findChild<QLineEdit*>(QStringLiteral("FieldCOMPANY"))->isEnabled());
    EXPECT_FALSE(locked.controller(QStringLiteral("PPARA_RD"))->rights().write);
    EXPECT_FALSE(locked.controller(QStringLiteral("PAYPARA"))->rights().write);
}

// A directory of one company, SRC, for the copy form. Each opening builds a new database on the
// engine under test with a single department code, SRC, so a copied row can be told from the
// target's own MINE.
class OneCompany : public CompanyDirectory {
public:
    explicit OneCompany(db::Engine e) : engine_(e) {}
    QList<Company> companies() override { return {{QStringLiteral("SRC"), QStringLiteral("Source Pte Ltd")}}; }
    std::unique_ptr<db::Database> openCompany(const QString&) override
    {
        auto d = test::openTestDatabase(engine_);
        // The definitions come from the catalogue, which the fixture's SetUp has filled by then.
        for (const char* t : {"ALLOWNCE", "CODE", "RTABLE"}) d->createTable(db::Catalogue::instance().get(QLatin1String(t)));
        db::Query::run(*d, QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'SRC', 'Source')"));
        // Only a plain pointer is kept. The caller owns the database, so an entry is good only as
        // long as the caller holds on to it.
        opened.push_back(d.get());
        return d;
    }
    std::vector<db::Database*> opened;

private:
    db::Engine engine_;
};

TEST_P(SetupForms, CopyTablesFormCopiesOnlyWhatIsTicked)
{
    db::Query::run(db(), QStringLiteral("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'MINE', 'Mine')"));
    OneCompany companies(GetParam());
    ScriptedPrompt prompt;
    TFormCopyTables form(session_, companies, prompt);
    form.show();
    // The form asks two questions in turn, and both need a Yes before it copies.
    prompt.answerYes(QStringLiteral("Perform this function will refresh all the data?"));
    prompt.answerYes(QStringLiteral("Confirm to perform this function?"));
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnCopy")));
    // With nothing ticked the run still asks and reports completion, but the target's code MINE
    // must be untouched.
    EXPECT_EQ(prompt.last(), QStringLiteral(" Copy Tables completed!"));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT MAX(CODE) FROM CODE")), QStringLiteral("MINE"));

    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("TreeTables"));
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Without a text the answer is not tied to a particular wording; two are queued for the two
    // questions.
    prompt.answerYes();
    prompt.answerYes();
    test::press(form.findChild<QPushButton*>(QStringLiteral("BtnCopy")));
    EXPECT_EQ(scalarText(QStringLiteral("SELECT MAX(CODE) FROM CODE")), QStringLiteral("SRC"));
    // SRC also sorts after MINE, so the MAX above would give SRC even if both were there. The
    // count of 1 shows that the copy replaces the target's rows and does not add to them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE")), 1);
    // The first question answered No: nothing happens.
    prompt.answerNo();
    EXPECT_FALSE(form.copy());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CODE")), 1);
}

// Checks the list of menu keys only, so it needs no database and is a plain TEST. Running a
// command is left to the tests below.
TEST(SetupCommandList, EveryMenuKeyOpensItsForm)
{
    const auto& c = SetupCommands();
    for (const char* key : {"Profiles", "PayPeriodPayGroup1", "AllowanceDeductionTable1", "CopyTablesUtility1", "LeaveCode1",
                            "IBGCodeSetup1", "TenureofService1", "Schedule"})
        EXPECT_TRUE(c.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(c.contains(QStringLiteral("BankCodes1")));
    // The list is the code table commands plus six others. A new command outside the code tables
    // means raising this number, and a key used in both lists would make the total fall short.
    EXPECT_EQ(c.size(), CodeTableCommands().size() + 6);
}

TEST_P(SetupForms, SalaryScheduleCommandKeepsALockedPeriodReadOnly)
{
    createTables({"SCALETBL"});
    ScriptedPrompt prompt;
    // Runs both ways, so the test shows that the lock makes the difference and not some other
    // right.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        // Set by the steps in the dialog. If the command opened no form, none of the checks inside
        // would run, and only this flag would tell.
        bool shown = false;
        test::whenShown<TFormScale>([&](TFormScale& d) {
            shown = true;
            auto* pages = d.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Salary Scale Table"));
            // A locked period hides pages 1 and 2 and takes the write right from the steps; the
            // form itself still opens.
            EXPECT_EQ(pages->isTabVisible(1), !locked);
            EXPECT_EQ(pages->isTabVisible(2), !locked);
            EXPECT_EQ(d.steps().rights().write, !locked);
            // Ends the modal form so that the command, and with it this pass of the loop, can go
            // on.
            d.reject();
        });
        SetupCommandContext ctx{session_, prompt, nullptr, nullptr, locked};
        SetupCommands().value(QStringLiteral("Schedule"))(ctx);
        EXPECT_TRUE(shown);
    }
}

TEST_P(SetupForms, AllowanceCommandKeepsALockedPeriodsCodes)
{
    ScriptedPrompt prompt;
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        bool shown = false;
        test::whenShown<TFormAllowCode>([&](TFormAllowCode& d) {
            shown = true;
            // Only the right to delete is checked here: it must be gone in a locked period and
            // present otherwise.
            EXPECT_EQ(d.controller().rights().remove, !locked);
            d.reject();
        });
        // The last member carries the lock; this test has no use for the two pointers before it.
        SetupCommandContext ctx{session_, prompt, nullptr, nullptr, locked};
        SetupCommands().value(QStringLiteral("AllowanceDeductionTable1"))(ctx);
        EXPECT_TRUE(shown);
    }
}

// The TEST_P cases run only once the suite is given its parameters. The parameter is the database
// engine, which CopyTablesFormCopiesOnlyWhatIsTicked passes on so that source and target use the
// same one.
VELTO_DB_TEST_SUITE(SetupForms);

} // namespace
