// The pay-record editor's window over its service, offscreen on both
// engines: a typed amount saved from the grid, F6 and the remark on a
// locked period, and the question before unsaved edits are dropped.

#include "editor_company.h"

#include "payeditor/forms/TFormPayTrx.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QTest>

namespace velto::test {
namespace {

using namespace payrun;

class PayTrxFormTest : public EditorCompanyTest {
protected:
    static QTableWidgetItem* amountCell(QTableWidget* grid, const char* code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == eq(code))
                return grid->item(r, 2);
        return nullptr;
    }
};

TEST_P(PayTrxFormTest, TypedAmountIsSavedFromTheGrid)
{
    runApril({e1()}, {eq("E1")});
    prompt_.clear();
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    EXPECT_EQ(form.windowTitle(), eq("[ Modify Pay Record ] - Current Period : 202604 Cycle: E"));
    form.loadEmployee(eq("E1"));
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    auto* save = form.findChild<QPushButton*>(eq("btn3"));
    auto* nett = form.findChild<QLineEdit*>(eq("dbedtNETT_WAGE"));
    ASSERT_TRUE(grid && save && nett);
    QTableWidgetItem* trans = amountCell(grid, "TRANS");
    ASSERT_TRUE(trans);
    EXPECT_EQ(trans->text(), eq("100.00"));
    EXPECT_EQ(grid->item(trans->row(), 1)->text(), eq("Transport"));
    EXPECT_FALSE(save->isEnabled());
    trans->setText(eq("120.00"));
    EXPECT_TRUE(save->isEnabled());
    // F6 computes the record on screen.
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("dbedtGROSS_WAGE"))->text(), eq("3120.00"));
    // The computation's notices (E1 has no bank account) are shown.
    EXPECT_TRUE(prompt_.anyContains(eq("Bank Percentage"))) << prompt_.texts().join(eq("|")).toStdString();
    prompt_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
    EXPECT_EQ(nett->text(), stored("SELECT NETT_WAGE FROM P_HTRX WHERE EMPCODE=:E").toString(2));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().size() << "[" << prompt_.texts().join(eq("|")).toStdString() << "]";

    // Unsaved edits are dropped only when the user says so.
    amountCell(grid, "TRANS")->setText(eq("130.00"));
    prompt_.answerNo(eq("not saved"));
    form.reject();
    EXPECT_TRUE(form.isVisible());
    prompt_.answerYes(eq("not saved"));
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='TRANS'").toString(2), eq("120.00"));
}

// F7, F8 and the CPF box's tool buttons run their steps on the record on
// screen; the encashment button is there only where leavers' leave is
// encashed.
TEST_P(PayTrxFormTest, SingleStepKeysAndToolButtonsChangeTheRecordOnScreen)
{
    runApril({e1()}, {eq("E1")});
    prompt_.clear();
    db::Query::run(db(), eq("UPDATE EMP_ALW SET AMT = 150 WHERE EMP_NO = 'E1' AND ALLOW_CODE = 'TRANS'"));
    db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND) VALUES ('2026', 'MEDC', 'Medical claim', 'N')"));
    db::Query::run(db(), eq("INSERT INTO MEDICAL (EMPCODE, MEDICAL_CODE, MEDICAL_DATE, ALLW_DED_CODE, CLAIM_APPROVED, "
                            "APPROVED_DATE, IS_ALLOWANCE, EMPLOYER_AMOUNT, EMPLOYEE_AMOUNT, PERIOD_TO_TRANSFER, CYCLE) "
                            "VALUES ('E1', 'OUTP', :D, 'MEDC', :T, :D, :T, 80, 0, '202604', 'E')"),
                   {{eq("D"), QDate(2026, 4, 3)}, {eq("T"), true}});
    co().setCompanyParameter(eq("LINK_CLAIM"), eq("T"));
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    auto* save = form.findChild<QPushButton*>(eq("btn3"));
    auto* basic = form.findChild<QLineEdit*>(eq("wwDBEdit2"));
    auto* prorate = form.findChild<QToolButton*>(eq("TransparentButton2"));
    auto* claims = form.findChild<QToolButton*>(eq("TransparentButton3"));
    auto* encash = form.findChild<QToolButton*>(eq("TransparentButton5"));
    ASSERT_TRUE(grid && save && basic && prorate && claims && encash);
    EXPECT_TRUE(prorate->isVisible());
    EXPECT_EQ(prorate->toolTip(), eq("Prorate  Salary and Transfer Allw/Dedu from Update"));
    EXPECT_TRUE(claims->isVisible());
    EXPECT_EQ(claims->toolTip(), eq("Transfer Medical Claim"));
    EXPECT_FALSE(encash->isVisible());

    QTest::keyClick(&form, Qt::Key_F7);
    ASSERT_TRUE(amountCell(grid, "TRANS"));
    EXPECT_EQ(amountCell(grid, "TRANS")->text(), eq("150.00"));
    EXPECT_EQ(basic->text(), eq("3000.00"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(amountCell(grid, "MEDC"));
    QTest::keyClick(&form, Qt::Key_F8);
    ASSERT_TRUE(amountCell(grid, "MEDC"));
    EXPECT_EQ(amountCell(grid, "MEDC")->text(), eq("80.00"));
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("dbedtGROSS_WAGE"))->text(), eq("3230.00"));
    prompt_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(stored("SELECT AMOUNT FROM P_DTRXAW WHERE EMPCODE=:E AND ALLW_DED_CODE='MEDC'").toString(2), eq("80.00"));
    EXPECT_TRUE(db::Query::scalar(db(), eq("SELECT TRANSFER_TO_PAYROLL FROM MEDICAL")).asBool());

    // The claims button finds nothing more to pay.
    QTest::mouseClick(claims, Qt::LeftButton);
    EXPECT_EQ(amountCell(grid, "MEDC")->text(), eq("80.00"));

    co().setCompanyParameter(eq("CODE10"), eq("T"));
    prompt_.answerYes(eq("not saved"));
    form.loadEmployee(eq("E1"));
    EXPECT_TRUE(encash->isVisible());
}

// An employee whose wages are hidden from the user shows stars in the wage
// boxes and the totals, and offers no bank window.
TEST_P(PayTrxFormTest, HiddenWagesAreMaskedOnTheForm)
{
    runApril({e1()}, {eq("E1")});
    prompt_.clear();
    db::Query::run(db(), eq("UPDATE EMPLOYEE SET HIDE_WAGE='T' WHERE EMP_NO='E1'"));
    EditorOptions o = options();
    o.hideWageMode = eq("T");
    PayRecordEditor& ed = openEditor(o);
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("wwDBEdit2"))->text(), eq("*******"));       // 3000.00
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("dbedtGROSS_WAGE"))->text(), eq("*******")); // 3100.00
    EXPECT_FALSE(form.findChild<QLineEdit*>(eq("dbedtNETT_WAGE"))->text().contains(QRegularExpression(eq("[0-9]"))));
    EXPECT_TRUE(form.findChild<QLineEdit*>(eq("wwDBEdit2"))->isReadOnly());
    EXPECT_FALSE(form.findChild<QPushButton*>(eq("btnBANK"))->isVisible());
}

// A code the year does not have opens the code set-up on it; the code is
// taken once it exists, refused when the set-up added nothing.
TEST_P(PayTrxFormTest, UnknownCodeOpensTheCodeSetup)
{
    runApril({e1()}, {eq("E1")});
    prompt_.clear();
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    QStringList opened;
    bool adds = false;
    form.setAllowanceCodeSetup([&](const QString& code) {
        opened << code;
        if (adds)
            db::Query::run(db(), eq("INSERT INTO ALLOWNCE ([YEAR], ALLOW_CODE, [DESC], IS_FUND, IS_ACTIVE) "
                                    "VALUES ('2026', :C, 'Site allowance', 'Y', 'T')"),
                           {{eq("C"), code}});
    });
    form.show();
    form.loadEmployee(eq("E1"));
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    QTableWidgetItem* trans = amountCell(grid, "TRANS");
    ASSERT_TRUE(trans);
    const int row = trans->row();
    grid->item(row, 0)->setText(eq("site"));
    EXPECT_EQ(opened, QStringList{eq("SITE")});
    EXPECT_TRUE(prompt_.anyContains(eq("Invalid Allowance code !")));
    EXPECT_EQ(grid->item(row, 0)->text(), eq("TRANS"));
    adds = true;
    prompt_.clear();
    grid->item(row, 0)->setText(eq("SITE"));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(eq("|")).toStdString();
    EXPECT_EQ(amountOf(ed, "SITE"), eq("100.00"));
}

TEST_P(PayTrxFormTest, LockedPeriodShowsTheRecordOnly)
{
    runApril({e1()}, {eq("E1")});
    prompt_.clear();
    db::Query::run(db(), eq("UPDATE PAYPARA1 SET LOCK='T', LOCKPERIOD='202604'"));
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    form.loadEmployee(eq("E1"));
    for (const char* name : {"btn3", "btn2", "btn4"})
        EXPECT_FALSE(form.findChild<QPushButton*>(eq(name))->isVisible()) << name;
    auto* grid = form.findChild<QTableWidget*>(eq("wwDBGrid7"));
    EXPECT_FALSE(amountCell(grid, "TRANS")->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(form.findChild<QLineEdit*>(eq("wwDBEdit1"))->isReadOnly());
    const QString gross = form.findChild<QLineEdit*>(eq("dbedtGROSS_WAGE"))->text();
    QTest::keyClick(&form, Qt::Key_F6);
    EXPECT_EQ(form.findChild<QLineEdit*>(eq("dbedtGROSS_WAGE"))->text(), gross);
    // F5 on a locked record writes no remark.
    QTest::keyClick(&form, Qt::Key_F5);
    EXPECT_EQ(prompt_.last(), eq("Pay Period is Locked !"));
    EXPECT_EQ(count(eq("SELECT COUNT(*) FROM MVPTRX")), 0);
}

} // namespace

TEST_P(PayTrxFormTest, SearchButtonLoadsThePickedEmployeeOfTheList)
{
    runApril(co().standardEmployees(2), {eq("E1"), eq("E2")});
    PayRecordEditor& ed = openEditor();
    TFormPayTrx form(ed, prompt_);
    form.show();
    auto* number = form.findChild<QComboBox*>(eq("wwDBLookupCombo1"));
    ASSERT_TRUE(number);
    // The drop-down lists the status and the codes beside the number.
    ASSERT_EQ(number->model()->columnCount(), 5);
    EXPECT_EQ(number->model()->headerData(2, Qt::Horizontal).toString(), eq("STATUS"));
    EXPECT_EQ(number->model()->index(0, 2).data().toString(), eq("Mthly"));

    QString answer = eq("E9");   // not in the list: nothing changes
    form.setEmployeePicker([&answer] { return answer; });
    auto* search = form.findChild<QToolButton*>(eq("SpeedButton4"));
    ASSERT_TRUE(search);
    search->click();
    EXPECT_TRUE(ed.currentEmployee().isEmpty());
    answer = eq("e2");
    search->click();
    EXPECT_EQ(ed.currentEmployee(), eq("E2"));
    EXPECT_EQ(number->currentData().toString(), eq("E2"));
}

TEST_P(PayTrxFormTest, RatesShowTheYearsDecimals)
{
    runApril({e1()}, {eq("E1")});
    db::Query::run(db(), eq("DELETE FROM P_DTRXND WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("DELETE FROM P_DTRXOT WHERE EMPCODE='E1'"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXND (PERIOD, CYCLE, EMPCODE, NPL_DAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                            "VALUES ('202604', 'E', 'E1', 'NPL Day-C', 136.3636, 0, 0)"));
    db::Query::run(db(), eq("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTRATE, OTHRS, OTAMT) "
                            "VALUES ('202604', 'E', 'E1', 1, 'OT 1.5', 15.3061, 0, 0)"));
    struct Case {
        const char* code5;
        const char* code6;
        const char* nplRate;
        const char* otRate;
    };
    const Case cases[] = {
        {"", "", "136.36", "15.31"},
        {"6", "", "136.36", "15.306100"},
        {"", "6", "136.363600", "15.31"},
    };
    for (const Case& c : cases) {
        db::Query::run(db(), eq("UPDATE PAYPARA1 SET CODE5 = :A, CODE6 = :B WHERE [YEAR] = '2026'"),
                       {{eq("A"), eq(c.code5)}, {eq("B"), eq(c.code6)}});
        PayRecordEditor& ed = openEditor();
        TFormPayTrx form(ed, prompt_);
        form.loadEmployee(eq("E1"));
        auto* npl = form.findChild<QTableWidget*>(eq("wwDBGrid1"));
        auto* ot = form.findChild<QTableWidget*>(eq("wwDBGrid4"));
        ASSERT_TRUE(npl && ot && npl->rowCount() == 1 && ot->rowCount() == 1);
        EXPECT_EQ(npl->item(0, 1)->text(), eq(c.nplRate)) << c.code5 << "/" << c.code6;
        EXPECT_EQ(ot->item(0, 1)->text(), eq(c.otRate)) << c.code5 << "/" << c.code6;
    }
}

VELTO_DB_TEST_SUITE(PayTrxFormTest);

} // namespace velto::test
