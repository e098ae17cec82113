// The pay-record editor's companion windows, offscreen on both engines,
// opened from the editor's own buttons and keys and worked through their
// real widgets: the detail window, the grids' keyboard path and colours,
// the payment window, the remark window, the allowance grid's delete and
// leave-pay keys, and the "Modify Allowance" window.

#include "editor_company.h"

#include "payeditor/forms/TFormDetail.h"
#include "payeditor/forms/TFormPay3.h"
#include "payeditor/forms/TFormPayRemark.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "payeditor/forms/TFormPayTrxOth.h"
#include "payeditor/forms/TLvpayForm.h"
#include "payeditor/forms/pay_trx_grids.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velto::test {
namespace {

using namespace payrun;

class PayTrxWindowsFormTest : public EditorCompanyTest {
protected:
    // Runs the check on the modal window the action opens, then closes it;
    // false when no window of that class opened.
    template <class Window>
    bool onModal(const std::function<void()>& open, const std::function<void(Window*)>& check)
    {
        bool seen = false;
        // A timer of this call only: when no window opens it never fires later.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!w)
                return;
            seen = true;
            check(w);
            if (w->isVisible())
                w->accept();
        });
        timer.start(0);
        open();
        return seen;
    }
    static int rowWith(QTableWidget* grid, int column, const char* text)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, column) && grid->item(r, column)->text() == eq(text))
                return r;
        return -1;
    }
    static void typeInto(QLineEdit* box, const char* text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, eq(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// The "?" button opens the larger window on the same rows: a quantity
// typed there moves the editor's panel; last month's rows are pink.
TEST_P(PayTrxWindowsFormTest, DetailWindowEditsTheRowsOfTheEditor)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXND WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) VALUES "
                            "('202604', 'E', 'E1', 'NPL Day-C', 100, 0, 0), ('202604', 'E', 'E1', 'NPL Day-L', 90, 1, -90)"));
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    auto* grid1 = form.findChild<QTableWidget*>(eq("wwDBGrid1"));
    auto* panel = form.findChild<QLabel*>(eq("pnlNPL"));
    ASSERT_TRUE(grid1 && panel);
    const int lastRow = rowWith(grid1, 0, "NPL Day-L");
    ASSERT_GE(lastRow, 0);
    EXPECT_EQ(grid1->item(lastRow, 3)->background().color(), QColor(255, 183, 255));
    EXPECT_EQ(grid1->item(rowWith(grid1, 0, "NPL Day-C"), 3)->background().style(), Qt::NoBrush);
    const Money before = Money::parseOrThrow(panel->text());

    const bool opened = onModal<TFormDetail>(
        [&] { QTest::mouseClick(form.findChild<QPushButton*>(eq("btnQ1")), Qt::LeftButton); },
        [&](TFormDetail* w) {
            EXPECT_EQ(w->windowTitle(), eq("NPL Data Entry"));
            QTableWidget* g = w->grid();
            EXPECT_EQ(g->horizontalHeaderItem(1)->text(), eq("Rate$"));
            EXPECT_EQ(g->horizontalHeaderItem(3)->text(), eq("Amount$"));
            const int row = rowWith(g, 0, "NPL Day-C");
            ASSERT_GE(row, 0);
            g->item(row, 2)->setText(eq("1.5"));
            EXPECT_EQ(g->item(rowWith(g, 0, "NPL Day-C"), 3)->text(), eq("-150.00"));
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ((before - Money::parseOrThrow(panel->text())).toString(2), eq("150.00"));
    EXPECT_EQ(grid1->item(rowWith(grid1, 0, "NPL Day-C"), 2)->text(), eq("1.50"));
    EXPECT_EQ(form.findChild<QPushButton*>(eq("btn3"))->isEnabled(), true);
}

// Enter and Up walk through the grids as the keyboard path says.
TEST_P(PayTrxWindowsFormTest, KeyboardPathThroughTheGrids)
{
    runApril({e1()}, {eq("E1")});
    for (const char* sql :
         {"DELETE FROM P_DTRXND WHERE EMPCODE='E1'", "DELETE FROM P_DTRXNH WHERE EMPCODE='E1'",
          "DELETE FROM P_DTRXAS WHERE EMPCODE='E1'", "DELETE FROM P_DTRXOT WHERE EMPCODE='E1'",
          "INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) VALUES "
          "('202604', 'E', 'E1', 'NPL Day-L', 90, 0, 0), ('202604', 'E', 'E1', 'NPL Day-C', 100, 0, 0)",
          "INSERT INTO P_DTRXNH (PERIOD, CYCLE, EMPCODE, NPL_HOUR_TYPE, RATE, FREQUENCY, AMOUNT) VALUES "
          "('202604', 'E', 'E1', 'NPL Hr-C', 10, 0, 0)",
          "INSERT INTO P_DTRXAS (PERIOD, CYCLE, EMPCODE, ABSENT_TYPE, RATE, FREQUENCY, AMOUNT) VALUES "
          "('202604', 'E', 'E1', 'Absent-L', 90, 0, 0), ('202604', 'E', 'E1', 'Absent-C', 100, 0, 0)",
          "INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTRATE, OTHRS, OTAMT) VALUES "
          "('202604', 'E', 'E1', 1, 'OT 1.5', 15, 0, 0)"})
        db::Query::run(db(), eq(sql));
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.loadEmployee(eq("E1"));
    auto* grid1 = form.findChild<QTableWidget*>(eq("wwDBGrid1"));
    auto* grid2 = form.findChild<QTableWidget*>(eq("wwDBGrid2"));
    auto* grid3 = form.findChild<QTableWidget*>(eq("wwDBGrid3"));
    auto* grid4 = form.findChild<QTableWidget*>(eq("wwDBGrid4"));

    // Enter on a row other than the current month's goes to the next grid.
    grid1->setFocus();
    grid1->setCurrentCell(rowWith(grid1, 0, "NPL Day-L"), 0);
    QTest::keyClick(grid1, Qt::Key_Return);
    EXPECT_EQ(grid1->currentRow(), grid1->rowCount() - 1);
    EXPECT_EQ(QApplication::focusWidget(), grid2);
    // On the current month's row it goes back to the first row and stays.
    grid1->setFocus();
    grid1->setCurrentCell(rowWith(grid1, 0, "NPL Day-C"), 0);
    QTest::keyClick(grid1, Qt::Key_Return);
    EXPECT_EQ(grid1->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), grid1);
    // Up on the first overtime row: the absent grid's last row.
    grid4->setFocus();
    grid4->setCurrentCell(0, 0);
    grid3->setCurrentCell(0, 0);
    QTest::keyClick(grid4, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), grid3);
    EXPECT_EQ(grid3->currentRow(), grid3->rowCount() - 1);
    // Up on the first NPL-hour row: the NPL-day grid's first row.
    grid2->setFocus();
    grid2->setCurrentCell(0, 0);
    grid1->setCurrentCell(1, 0);
    QTest::keyClick(grid2, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), grid1);
    EXPECT_EQ(grid1->currentRow(), 0);
    // Up on the first NPL-day row focuses the basic pay box of a monthly employee.
    grid1->setFocus();
    grid1->setCurrentCell(0, 0);
    QTest::keyClick(grid1, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form.findChild<QLineEdit*>(eq("wwDBEdit2")));
}

// "Bank " opens the payment page alone; cheque and cash leave the rest to
// the bank, a negative bank part is refused; no year-to-date row, no window.
TEST_P(PayTrxWindowsFormTest, PaymentWindowSplitsTheNettWage)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("UPDATE P_HTRX SET NETT_WAGE=2500, BANKAMT=2500, CHEQAMT=0, CASHAMT=0 WHERE EMPCODE='E1'"));
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    prompt_.clear();
    const bool opened = onModal<TFormPayTrxOth>(
        [&] { QTest::mouseClick(form.findChild<QPushButton*>(eq("btnBANK")), Qt::LeftButton); },
        [&](TFormPayTrxOth* w) {
            EXPECT_EQ(w->windowTitle(), eq("Bank payment details"));
            auto* pages = w->findChild<QTabWidget*>(eq("PageControl1"));
            EXPECT_FALSE(pages->isTabVisible(0));
            EXPECT_TRUE(pages->isTabVisible(1));
            EXPECT_FALSE(pages->isTabVisible(2));
            EXPECT_EQ(pages->tabText(pages->currentIndex()), eq("Bank Payment"));
            typeInto(w->findChild<QLineEdit*>(eq("dbedtCHEQAMT")), "500.00");
            EXPECT_EQ(w->findChild<QLineEdit*>(eq("dbedtBANKAMT"))->text(), eq("2000.00"));
            typeInto(w->findChild<QLineEdit*>(eq("dbedtCASHAMT")), "2100.00");
            EXPECT_EQ(prompt_.last(), eq("Employee# E1 Bank Giro must not negative value!"));
            EXPECT_EQ(w->findChild<QLineEdit*>(eq("dbedtCASHAMT"))->text(), eq("0.00"));
            EXPECT_EQ(w->findChild<QLineEdit*>(eq("dbedtBANKAMT"))->text(), eq("2000.00"));
            // The mode list: "Cash Payment" pays it all in cash.
            auto* mode = w->findChild<QComboBox*>(eq("wwDBComboBox1"));
            EXPECT_EQ(mode->itemText(2), eq("Giro Payment"));
            const int cash = mode->findData(eq("2"));
            mode->setCurrentIndex(cash);
            emit mode->activated(cash);
            EXPECT_EQ(w->findChild<QLineEdit*>(eq("dbedtCASHAMT"))->text(), eq("2500.00"));
            EXPECT_EQ(w->findChild<QLineEdit*>(eq("dbedtBANKAMT"))->text(), eq("0.00"));
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("dbedtCASHAMT"))->text(), eq("2500.00"));
    EXPECT_EQ(ed.paymentMode(), eq("2"));
    // Nothing stored before the save.
    EXPECT_EQ(stored("SELECT CASHAMT FROM P_HTRX WHERE EMPCODE=:E").toString(2), eq("0.00"));

    db::Query::run(db(), eq("DELETE FROM YTDEMPL WHERE EMPCODE='E1'"));
    PayRecordEditor& without = openEditor();
    TFormPayTrx second(without, prompt_);
    second.show();
    second.loadEmployee(eq("E1"));
    prompt_.clear();
    EXPECT_FALSE(onModal<TFormPayTrxOth>([&] { second.btnBANKClick(); }, [](TFormPayTrxOth*) {}));
    EXPECT_EQ(prompt_.last(), eq("Unable to locate YTDEMPL Record!"));
}

// F5 opens the remark window on the record's one remark row; one customer
// sees no amount.
TEST_P(PayTrxWindowsFormTest, RemarkWindowWritesTheRecordsRemark)
{
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    const bool opened = onModal<TFormPayRemark>([&] { QTest::keyClick(&form, Qt::Key_F5); },
                                                [&](TFormPayRemark* w) {
                                                    EXPECT_EQ(w->windowTitle(), eq("Message"));
                                                    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 1);
                                                    EXPECT_TRUE(w->findChild<QLineEdit*>(eq("wwDBEdit2"))->isVisibleTo(w));
                                                    w->findChild<QLineEdit*>(eq("wwDBEdit1"))->setText(eq("Paid late"));
                                                    w->findChild<QLineEdit*>(eq("wwDBEdit2"))->setText(eq("12.50"));
                                                });
    ASSERT_TRUE(opened);
    EXPECT_EQ(db::Query::scalar(db(), eq("SELECT CMSG FROM MVPTRX WHERE EMPCODE='E1'")).asString(), eq("Paid late"));
    EXPECT_EQ(stored("SELECT NMSG FROM MVPTRX WHERE EMPCODE=:E").toString(2), eq("12.50"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 1);

    session_.customer = common::CustomerProfile({.customerId = eq("HOLVANE_DRIMSEK")});
    PayRecordEditor& textOnly = openEditor();
    TFormPayTrx second(textOnly, prompt_);
    second.show();
    second.loadEmployee(eq("E1"));
    EXPECT_TRUE(onModal<TFormPayRemark>([&] { QTest::keyClick(&second, Qt::Key_F5); },
                                        [&](TFormPayRemark* w) {
                                            EXPECT_FALSE(w->findChild<QLineEdit*>(eq("wwDBEdit2"))->isVisibleTo(w));
                                            EXPECT_EQ(w->findChild<QLineEdit*>(eq("wwDBEdit1"))->text(), eq("Paid late"));
                                        }));
}

// F4 asks before a row goes; Enter on a "%" code with a small amount opens
// the leave-pay window, whose Close button sets the amount.
TEST_P(PayTrxWindowsFormTest, AllowanceGridDeletesAndOpensLeavePay)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE, IS_GROSS_RATEPAY) VALUES "
                            "('2026', '%LEAVE', 'Leave pay', 'O', 'T', '5')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.AddAllowance(eq("%LEAVE"), m("3"));
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.refresh();
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->item(rowWith(grid, 0, "TRANS"), 3)->text(), eq("O"));

    grid->setCurrentCell(rowWith(grid, 0, "TRANS"), 0);
    prompt_.answer(ui::Button::Cancel, eq("Delete allowance TRANS"));
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_GE(rowWith(grid, 0, "TRANS"), 0);
    prompt_.answerYes(eq("Delete allowance TRANS"));
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(rowWith(grid, 0, "TRANS"), -1);

    grid->setCurrentCell(rowWith(grid, 0, "%LEAVE"), 2);
    const bool opened = onModal<TLvpayForm>([&] { QTest::keyClick(grid, Qt::Key_Return); },
                                            [&](TLvpayForm* w) {
                                                EXPECT_EQ(w->windowTitle(), eq("GRP Allowance Entry"));
                                                EXPECT_TRUE(w->madeRow());
                                                EXPECT_EQ(w->findChild<QLineEdit*>(eq("wwDBEdit2"))->text(), eq("3.00"));
                                                EXPECT_TRUE(w->findChild<QLineEdit*>(eq("wwDBEdit4"))->isVisibleTo(w));
                                                typeInto(w->findChild<QLineEdit*>(eq("wwDBEdit4")), "100");
                                                EXPECT_EQ(w->findChild<QLineEdit*>(eq("wwDBEdit8"))->text(), eq("300.00"));
                                                w->BitBtn1Click();
                                            });
    ASSERT_TRUE(opened);
    EXPECT_EQ(grid->item(rowWith(grid, 0, "%LEAVE"), 2)->text(), eq("300.00"));
}

// A click on a column title opens "Modify Allowance": a "BONU" amount of
// 2 months on Enter becomes two twelfths of the yearly salary.
TEST_P(PayTrxWindowsFormTest, ModifyAllowanceWindowTakesBonusMonths)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE (YEAR, ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE) VALUES "
                            "('2026', 'BONUS', 'Bonus', 'A', 'T')"));
    PayRecordEditor& ed = openEditor();
    ed.Load(eq("E1"));
    ed.AddAllowance(eq("BONUS"), m("2"));
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.refresh();
    auto* main = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    const bool opened = onModal<TFormPay3>(
        [&] { emit main->horizontalHeader()->sectionClicked(0); },
        [&](TFormPay3* w) {
            EXPECT_EQ(w->windowTitle(), eq("Modify Allowance"));
            QTableWidget* g = w->grid();
            const int row = rowWith(g, 0, "BONUS");
            ASSERT_GE(row, 0);
            EXPECT_EQ(g->item(row, 1)->text(), eq("Bonus"));
            EXPECT_EQ(g->item(row, 5)->text(), eq("A"));
            g->setCurrentCell(row, 4);
            QTest::keyClick(g, Qt::Key_Return);
            EXPECT_EQ(g->item(rowWith(g, 0, "BONUS"), 4)->text(), eq("500.00"));
            // Rate and frequency in this window make the amount.
            const int trans = rowWith(g, 0, "TRANS");
            g->item(trans, 2)->setText(eq("12.5"));
            g->item(rowWith(g, 0, "TRANS"), 3)->setText(eq("8"));
            EXPECT_EQ(g->item(rowWith(g, 0, "TRANS"), 4)->text(), eq("100.00"));
            EXPECT_FALSE(g->item(rowWith(g, 0, "TRANS"), 4)->flags() & Qt::ItemIsEditable);
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(main->item(rowWith(main, 0, "BONUS"), 2)->text(), eq("500.00"));
}

// The quick menu shows what the main window offers (the leave items only
// with its "Leave Application" button) and hands the employee over.
TEST_P(PayTrxWindowsFormTest, QuickMenuRunsTheMainWindowsCommands)
{
    struct RecordingMainWindow : PayTrxMainWindow {
        QStringList offered;
        QStringList calls;
        bool available(const QString& name) override { return offered.contains(name); }
        void runCommand(const QString& name, const QString& empNo) override { calls << name + eq(":") + empNo; }
        void clickButton(const QString& name) override { calls << name; }
    };
    runApril({e1()}, {eq("E1")});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    const auto item = [&](const char* name) { return form.quickMenu()->findChild<QAction*>(eq(name)); };
    RecordingMainWindow main;
    main.offered = {eq("Employee1"), eq("LeaveRecord2"), eq("Reportitem")};
    form.setMainWindow(&main);
    EXPECT_TRUE(item("UpdateEmployee1")->isVisible());
    EXPECT_FALSE(item("LeaveRecord2")->isVisible()) << "no Leave Application button";
    EXPECT_FALSE(item("LeaveEntitlement1")->isVisible());
    EXPECT_TRUE(item("mniReports")->isVisible());
    EXPECT_FALSE(item("mniPayrollSetup1")->isVisible());
    main.offered << eq("LeaveAppl");
    form.setMainWindow(&main);
    EXPECT_TRUE(item("LeaveRecord2")->isVisible());
    item("UpdateEmployee1")->trigger();
    item("LeaveRecord2")->trigger();
    item("mniReports")->trigger();
    EXPECT_EQ(main.calls, (QStringList{eq("Employee1:E1"), eq("LeaveRecord2:E1"), eq("Reportitem")}));
}

// The name box loads the employee of a typed name and refuses an unknown
// one; both boxes follow the record loaded.
// The days-worked customer's double-click on the pay days opens the "Day
// Worked" page alone; its days become the pay days and the basic's share.
TEST_P(PayTrxWindowsFormTest, DoubleClickOnPayDaysOpensTheDaysWorked)
{
    runApril({e1()}, {eq("E1")});
    session_.customer = common::CustomerProfile({.customerId = eq("KVELU")});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    prompt_.clear();
    auto* payDay = form.findChild<QLineEdit*>(eq("wwDBEdit1"));
    ASSERT_TRUE(payDay);
    const bool opened = onModal<TFormPayTrxOth>([&] { QTest::mouseDClick(payDay, Qt::LeftButton); },
                                                [&](TFormPayTrxOth* w) {
                                                    EXPECT_EQ(w->windowTitle(), eq("Working Days"));
                                                    auto* pages = w->findChild<QTabWidget*>(eq("PageControl1"));
                                                    EXPECT_FALSE(pages->isTabVisible(0));
                                                    EXPECT_FALSE(pages->isTabVisible(1));
                                                    EXPECT_TRUE(pages->isTabVisible(2));
                                                    auto* days = w->findChild<QLineEdit*>(eq("wwDBEdit3"));
                                                    EXPECT_FALSE(days->isReadOnly());
                                                    typeInto(days, "11");
                                                });
    ASSERT_TRUE(opened);
    EXPECT_EQ(payDay->text(), eq("11.00"));
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("wwDBEdit2"))->text(), eq("1500.00"));
    EXPECT_TRUE(form.findChild<QPushButton*>(eq("btn3"))->isEnabled());
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(eq("|")).toStdString();
}

TEST_P(PayTrxWindowsFormTest, NameBoxLoadsTheEmployee)
{
    const QList<FixtureEmployee> staff = co().standardEmployees(2);
    runApril(staff, {eq("E1"), eq("E2")});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    auto* name = form.findChild<QComboBox*>(eq("wwDBLookupCombo2"));
    auto* number = form.findChild<QComboBox*>(eq("wwDBLookupCombo1"));
    ASSERT_TRUE(name && number);
    const auto nameOf = [&](const char* code) {
        for (const EditorEmployee& e : ed.employees())
            if (e.empNo == eq(code))
                return e.name;
        ADD_FAILURE() << "no employee " << code;
        return QString();
    };
    ASSERT_NE(nameOf("E1"), nameOf("E2"));
    EXPECT_EQ(name->currentText(), nameOf("E1"));
    prompt_.clear();
    form.loadEmployeeByName(eq("Nobody Of That Name"));
    EXPECT_EQ(prompt_.last(), eq("Invalid Employee Name# Nobody Of That Name"));
    EXPECT_EQ(ed.currentEmployee(), eq("E1"));
    form.loadEmployeeByName(nameOf("E2").toLower());
    EXPECT_EQ(ed.currentEmployee(), eq("E2"));
    EXPECT_EQ(number->currentData().toString(), eq("E2"));
    EXPECT_EQ(name->currentText(), nameOf("E2"));
}

// Loading a record that does not belong in the run asks whether to clear
// it; Yes empties the working copy, which the save then deletes.
TEST_P(PayTrxWindowsFormTest, LoadingOffersToClearARecordOutOfTheRun)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET TERMINATION_DATE=:T, LAST_PAYMENT_DATE=:T WHERE EMP_NO='E1'"),
                   {{eq("T"), QDate(2026, 3, 15)}});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    prompt_.answerNo(eq("Clear Employee record [E1 ]"));
    form.loadEmployee(eq("E1"));
    EXPECT_TRUE(ed.hasRecord());
    EXPECT_FALSE(ed.recordCleared());
    prompt_.answerYes(eq("Clear Employee record [E1 ]"));
    form.loadEmployee(eq("E1"));
    EXPECT_TRUE(ed.recordCleared());
    EXPECT_TRUE(form.findChild<QPushButton*>(eq("btn3"))->isEnabled());
    QTest::mouseClick(form.findChild<QPushButton*>(eq("btn3")), Qt::LeftButton);
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM P_HTRX WHERE EMPCODE='E1'")), 0);
}

} // namespace

VELTO_DB_TEST_SUITE(PayTrxWindowsFormTest);

} // namespace velto::test
