// The supplementary run forms offscreen on both engines: their buttons
// reach the services, the bonus report (trial) lists and totals the user's
// rows only and is emptied afterwards, and the refusals reach the user.

#include "runforms_company.h"

#include "payrun/bonus_run_service.h"
#include "payrun/forms/TFormAdvance.h"
#include "payrun/forms/TFormInit_Advance.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payrun/forms/TFormInit_LV.h"
#include "payrun/forms/TFormInit_spe.h"
#include "payrun/supplementary_run_service.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace velto::test {
namespace {

using namespace payrun;

class RunFormsTest : public RunFormsCompanyTest {
protected:
    RunFormContext context(bool mayClear = true)
    {
        return RunFormContext{*session_, prompt_, steps_->steps(), mayClear, &progress_,
                              [this](const report::Document& d) { reports_.append(d); }};
    }
    template <class W>
    W* child(QWidget& f, const char* name)
    {
        W* w = f.findChild<W*>(rfq(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QString pdfText(const report::Document& doc)
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(rfq("report.pdf"));
        report::savePdf(doc, path);
        QProcess p;
        p.start(rfq("pdftotext"), {rfq("-layout"), path, rfq("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QList<report::Document> reports_;
};

TEST_P(RunFormsTest, ServiceAwardGridKeepsTheMilestonesBeforeTheRun)
{
    db::Query::run(db(), rfq("INSERT INTO AUTOSET (RPTTYPE, REPCODE, REPDESC, ENABLED, [VALUE]) VALUES "
                             "('SVS', '01', 'FIVE YEARS', :T, 5), ('SVS', '02', 'TEN YEARS', :F, 10), "
                             "('OTH', '17', 'CHANGES IN CPF RATE', :T, 1)"),
                   {{rfq("T"), true}, {rfq("F"), false}});
    TFormInit_LV form(context(), rfq("SVS"));
    form.runLogModal = false;
    form.show();
    auto* grid = child<QTableWidget>(form, "wwDBGrid1");
    // The two rules and a blank row for a new one.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), rfq("FIVE YEARS"));
    EXPECT_EQ(grid->item(0, 1)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->item(1, 2)->text(), rfq("10"));
    grid->item(1, 1)->setCheckState(Qt::Checked);
    grid->item(0, 0)->setText(QString());   // emptied: the rule goes
    grid->item(0, 2)->setText(QString());
    grid->item(2, 0)->setText(rfq("TWENTY YEARS"));
    grid->item(2, 1)->setCheckState(Qt::Checked);
    grid->item(2, 2)->setText(rfq("20"));
    // No award code: the run is refused, the grid's rules are kept.
    QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    const QList<ServiceAwardRule> rules = ReadServiceAwardRules(db());
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules[0].code, rfq("02"));
    EXPECT_TRUE(rules[0].enabled);
    EXPECT_EQ(rules[0].years, 10.0);
    EXPECT_EQ(rules[1].code, rfq("03"));
    EXPECT_EQ(rules[1].description, rfq("TWENTY YEARS"));
    EXPECT_EQ(rules[1].years, 20.0);
    // Other families' rules are not the page's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM AUTOSET WHERE RPTTYPE = 'OTH'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
}

VELTO_DB_TEST_SUITE(RunFormsTest);

TEST_P(RunFormsTest, BonusTrialRunShowsTheUsersRowsAndEmptiesThem)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E4", QDate(2024, 3, 10));
    // Another user's rows of his own trial stay his.
    db::Query::run(db(), rfq("INSERT INTO BONUS (USERID, EMPCODE, NAME, BONUS, CPFER) VALUES ('U2', 'X9', 'OTHER USER ROW', 777, 1)"));
    db::Query::run(db(), rfq("INSERT INTO BOTABLE (CODE, [YEAR], [MONTH], YEAR2, MONTH2, FACTOR, BONUS_PAYMENT, NPUP, "
                             "BONUS_PERIOD, BONUS_CALC_MTH, CLDR_PRD_MTH, ROUNDING) VALUES ('BONUS', 2024, 12, 2024, 12, 1, 1, "
                             "3, 3, 1, 1, 1)"));
    TFormInit_Bonus form(context());
    form.runLogModal = false;
    form.show();
    EXPECT_EQ(form.windowTitle(), rfq("Bonus Run for Period 202412"));
    EXPECT_EQ(child<QLineEdit>(form, "CODE")->text(), rfq("BONUS"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtnTrial"), Qt::LeftButton);
    ASSERT_EQ(form.lastResult().failed, 0) << prompt_.texts().join(rfq("|")).toStdString();
    ASSERT_EQ(reports_.size(), 1) << prompt_.texts().join(rfq("|")).toStdString();
    const report::Document& doc = reports_.first();
    EXPECT_EQ(doc.caption, rfq("Bonus Report"));
    EXPECT_EQ(doc.textsOf(rfq("EMPCODE")), (QStringList{rfq("E1"), rfq("E4")}));
    EXPECT_EQ(doc.textsOf(rfq("BONUS")), (QStringList{rfq("3,000.00"), rfq("2,500.00")}));
    // The employer's 17 % of each bonus, an additional wage.
    EXPECT_EQ(doc.textsOf(rfq("CPFER")), (QStringList{rfq("510.00"), rfq("425.00")}));
    EXPECT_EQ(doc.textsOf(rfq("total_BONUS")), QStringList{rfq("5500.00")});
    EXPECT_EQ(doc.textsOf(rfq("total_CPFER")), QStringList{rfq("935.00")});
    EXPECT_EQ(doc.textsOf(rfq("count")), QStringList{rfq("2")});
    EXPECT_EQ(doc.textsOf(rfq("total_cost")), QStringList{rfq("6,435.00")});
    const QString text = pdfText(doc);
    for (const char* expected : {"Bonus Run for", "1/2024 To 12/2024", "Pay Bonus Based on", "New Base Salary",
                                 "USERID : U1", "3,000.00", "2,500.00", "Total Employees processed :", "6,435.00"})
        EXPECT_TRUE(text.contains(rfq(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(rfq("OTHER USER ROW")));
    // Closing the report emptied U1's rows only.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BONUS WHERE USERID='U1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BONUS WHERE USERID='U2'"), 1);
    // A trial writes no pay record.
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX WHERE CYCLE='B'"), 0);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_P(RunFormsTest, BonusFactorPageGeneratesAndRefusesAFactorBesideAFixedAmount)
{
    addEmployee("E1", QDate(2019, 1, 2));
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET BONUS_FACTOR=1.5"));
    TFormInit_Bonus form(context());
    form.show();
    child<QCheckBox>(form, "chkRetrieveFactor")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(form, "btnGenerate2"), Qt::LeftButton);
    QTableWidget* grid = child<QTableWidget>(form, "gridFactor2");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), rfq("E1"));
    EXPECT_EQ(grid->item(0, 3)->text(), rfq("1.5000"));
    grid->item(0, 4)->setText(rfq("250"));
    EXPECT_EQ(prompt_.texts(), QStringList{rfq("Either Bonus factor or Fixed amount are not zero!")});
    EXPECT_EQ(grid->item(0, 4)->text(), rfq("0.00"));
    grid->item(0, 3)->setText(rfq("0"));
    grid->item(0, 4)->setText(rfq("250"));
    const QList<BonusFactorRow> rows = ReadBonusFactorRows(db(), rfq("U1"), rfq("2"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].fixAmount, m("250"));
    EXPECT_EQ(rows[0].factor, Money());
    QTest::mouseClick(child<QPushButton>(form, "btnClear2"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 0);
}

// F4 in a factor grid deletes the user's row after the question; another
// user's row of the same employee stays.
TEST_P(RunFormsTest, BonusFactorRowGoesWithF4)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E2", QDate(2019, 1, 2));
    TFormInit_Bonus form(context());
    form.show();
    QTest::mouseClick(child<QPushButton>(form, "btnGenerate2"), Qt::LeftButton);
    db::Query::run(db(), rfq("INSERT INTO BONUSTRX (USERID, TYPE, CATEGORY, EMP_NO) VALUES ('U2', '2', '', 'E1')"));
    QTableWidget* grid = child<QTableWidget>(form, "gridFactor2");
    ASSERT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(0, 0);
    prompt_.answerNo(rfq("Are you sure to delete this record ?"));
    QTest::keyClick(grid, Qt::Key_F4);
    EXPECT_EQ(grid->rowCount(), 2);
    prompt_.answerYes(rfq("Are you sure to delete this record ?"));
    QTest::keyClick(grid, Qt::Key_F4);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), rfq("E2"));
    EXPECT_EQ(db::Query::scalar(db(), rfq("SELECT COUNT(*) FROM BONUSTRX WHERE EMP_NO='E1'")).asInt(), 1);
    EXPECT_EQ(db::Query::scalar(db(), rfq("SELECT USERID FROM BONUSTRX WHERE EMP_NO='E1'")).asString(), rfq("U2"));
}

// The leave exclusions reach the run's choices, and hide with the "None"
// calculation method.
TEST_P(RunFormsTest, BonusLeaveExclusionsAreChoices)
{
    TFormInit_Bonus form(context());
    form.show();
    child<QCheckBox>(form, "chkExclude1")->setChecked(true);
    child<QSpinBox>(form, "edtExcludeDays1")->setValue(3);
    child<QCheckBox>(form, "chkExclude5")->setChecked(true);
    child<QSpinBox>(form, "edtExcludeDays5")->setValue(12);
    BonusRunChoices c = form.choices();
    EXPECT_TRUE(c.excludeNpl);
    EXPECT_EQ(c.excludeNplDays, 3);
    EXPECT_FALSE(c.excludeSick);
    EXPECT_TRUE(c.excludeHosp);
    EXPECT_EQ(c.excludeHospDays, 12);
    EXPECT_EQ(child<QSpinBox>(form, "edtExcludeDays2")->maximum(), 99);
    c.excludeAnnual = true;
    c.excludeAnnualDays = 7;
    form.setChoices(c);
    EXPECT_TRUE(child<QCheckBox>(form, "chkExclude3")->isChecked());
    EXPECT_EQ(child<QSpinBox>(form, "edtExcludeDays3")->value(), 7);
    auto* calc = child<QComboBox>(form, "BONUS_CALC_MTH");
    calc->setCurrentIndex(calc->findData(4));
    EXPECT_FALSE(child<QWidget>(form, "grpLeaveExclusion")->isVisible());
    calc->setCurrentIndex(calc->findData(1));
    EXPECT_TRUE(child<QWidget>(form, "grpLeaveExclusion")->isVisible());
}

TEST_P(RunFormsTest, BonusClearButtonFollowsTheDeleteRight)
{
    TFormInit_Bonus without(context(false));
    without.show();
    EXPECT_FALSE(child<QPushButton>(without, "BitBtnClear")->isVisible());
    TFormInit_Bonus with(context(true));
    with.show();
    EXPECT_TRUE(child<QPushButton>(with, "BitBtnClear")->isVisible());
}

TEST_P(RunFormsTest, SpecialClearOfAClaimCycleTellsTheUser)
{
    addEmployee("E1", QDate(2019, 1, 2));
    TFormInit_spe form(context(), true);
    form.runLogModal = false;
    form.show();
    child<QLineEdit>(form, "Code")->setText(rfq("SPX"));
    QComboBox* period = child<QComboBox>(form, "cboPayPeriod");
    EXPECT_EQ(period->count(), 5);
    period->setCurrentText(rfq("1st Claim"));
    EXPECT_FALSE(child<QComboBox>(form, "cboFunds")->isEnabled());
    prompt_.answerYes(rfq("Are you sure to clear SPX Record ?"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtnClear"), Qt::LeftButton);
    EXPECT_TRUE(prompt_.texts().contains(NothingClearedNotice(rfq("the 1st Claim")))) << prompt_.texts().join(rfq("|")).toStdString();
    EXPECT_TRUE(auditOperations().isEmpty());

    // Without the claim command the claim cycles are not offered.
    TFormInit_spe plain(context(), false);
    EXPECT_EQ(child<QComboBox>(plain, "cboPayPeriod")->count(), 3);
}

TEST_P(RunFormsTest, FestivalAdvanceFormRefusesAStoredRepaymentOfSix)
{
    addEmployee("E1", QDate(2019, 1, 2));
    db::Query::run(db(), rfq("UPDATE PAYPARA SET ALWCODE1='ADV', ALWCODE2='ADVREP', FESTIVAL='C', CYCLE='E', REPAYMTH='6', "
                             "PAYMODE='F', PAYAMT=500"));
    TFormInit_LV form(context(), rfq("ADV"));
    form.runLogModal = false;
    form.show();
    EXPECT_EQ(form.windowTitle(), rfq("Festival advance for period 202412"));
    // The calculation basis is fixed to the base salary and stored so.
    EXPECT_FALSE(child<QComboBox>(form, "STYPE")->isEnabled());
    EXPECT_EQ(ReadSupplementaryParameters(db()).baseType, rfq("B"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(prompt_.texts().contains(rfq("Invalid repayment frequency !"))) << prompt_.texts().join(rfq("|")).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST_P(RunFormsTest, AdvanceFormStaysOpenOnARegularCycle)
{
    addEmployee("E1", QDate(2019, 1, 2));
    TFormInit_Advance form(context());
    form.runLogModal = false;
    form.show();
    EXPECT_EQ(form.windowTitle(), rfq("Process Advance Run for Period 202412"));
    child<QLineEdit>(form, "ADVCODE")->setText(rfq("ADV"));
    child<QLineEdit>(form, "ADVANCE_AMOUNT")->setText(rfq("250"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{rfq("Advance payment is not applicable for Mid/end Cycle processing!")});
    EXPECT_TRUE(form.isVisible());
    QTest::mouseClick(child<QPushButton>(form, "BitBtnClear"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts().size(), 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM P_HTRX"), 0);

    session_->EditCycle = rfq("2");
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET PAY_TYPE='SNW', PAY_GROUP='WEEKLY'"));
    TFormInit_Advance weekly(context());
    weekly.runLogModal = false;
    weekly.show();
    child<QLineEdit>(weekly, "ADVCODE")->setText(rfq("ADV"));
    child<QLineEdit>(weekly, "ADVANCE_AMOUNT")->setText(rfq("250"));
    QTest::mouseClick(child<QPushButton>(weekly, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(item("2", "E1", "ADV"), m("250.00"));
    EXPECT_FALSE(weekly.isVisible());
}

TEST_P(RunFormsTest, MidMonthAdvanceFormPrintsTheAmounts)
{
    addEmployee("E1", QDate(2019, 1, 2), "2345");
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET IS_SEMI_MTH='T'"));
    session_->CompanyName = rfq("RUN FORMS PTE LTD");
    TFormAdvance form(context());
    form.show();
    EXPECT_EQ(child<QLineEdit>(form, "edtAllowanceCode")->text(), rfq("ADVS"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{rfq("Invalid Blank Code!")});
    EXPECT_TRUE(reports_.isEmpty());
    child<QLineEdit>(form, "edtDeductionCode")->setText(rfq("ADVD"));
    QTest::mouseClick(child<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(reports_.size(), 1);
    const report::Document& doc = reports_.first();
    EXPECT_EQ(doc.caption, rfq("Mid Month Advance Report"));
    EXPECT_EQ(doc.textsOf(rfq("AMT")), QStringList{rfq("938.00")});
    EXPECT_EQ(doc.textsOf(rfq("total")), QStringList{rfq("938.00")});
    EXPECT_EQ(doc.textsOf(rfq("count")), QStringList{rfq("1")});
    EXPECT_EQ(doc.textsOf(rfq("company")), QStringList{rfq("RUN FORMS PTE LTD")});
}

TEST_P(RunFormsTest, EncashmentAndFestivalReportsListTheUsersRowsOnly)
{
    addEmployee("E1", QDate(2019, 1, 2));
    addEmployee("E4", QDate(2024, 3, 10));
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET EMP_NAME='ANN', COMPANY_CODE='C1' WHERE EMP_NO='E1'"));
    db::Query::run(db(), rfq("UPDATE EMPLOYEE SET EMP_NAME='BEN', COMPANY_CODE='C1' WHERE EMP_NO='E4'"));
    const auto hist = [&](const char* user, const char* emp, const char* jan, const char* feb, const char* mar) {
        db::Query::run(db(), rfq("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, ALW_DESC, JAN, FEB, MAR, APR, MAY) "
                                 "VALUES (:U, :E, 0, '', :E, :J, :F, :M, 0, 0)"),
                       {{rfq("U"), rfq(user)}, {rfq("E"), rfq(emp)}, {rfq("J"), m(jan)}, {rfq("F"), m(feb)}, {rfq("M"), m(mar)}});
    };
    hist("U1", "E1", "10", "5", "500.25");
    hist("U1", "E4", "3", "2", "199.75");
    hist("U2", "E1", "99", "99", "9999");
    SupplementaryParameters p;
    p.encashMethod = rfq("C");
    p.dayEncash = rfq("5");
    p.repayMonths = rfq("3");
    SupplementaryChoices c;
    c.kind = rfq("ENC");
    report::Document enc = report::layout(LeaveEncashmentReport(RunLogonOf(*session_), c, p));
    EXPECT_EQ(enc.textsOf(rfq("EMPCODE")), (QStringList{rfq("E1"), rfq("E4")}));
    EXPECT_EQ(enc.textsOf(rfq("JAN")), (QStringList{rfq("10.00"), rfq("3.00")}));
    EXPECT_EQ(enc.textsOf(rfq("total_FEB")), QStringList{rfq("7.00")});
    EXPECT_EQ(enc.textsOf(rfq("total_MAR")), QStringList{rfq("700.00")});
    EXPECT_EQ(enc.textsOf(rfq("method")), QStringList{rfq("Encashment Method : Current Year BF")});
    EXPECT_EQ(enc.textsOf(rfq("days")), QStringList{rfq("Max Day Encashment :5.00")});
    c.paymentMode = rfq("D");
    report::Document ded = report::layout(LeaveEncashmentReport(RunLogonOf(*session_), c, p));
    EXPECT_EQ(ded.textsOf(rfq("title")), QStringList{rfq("Leave Deduction Report")});
    EXPECT_TRUE(ded.textsOf(rfq("JAN")).isEmpty());
    EXPECT_TRUE(ded.textsOf(rfq("method")).isEmpty());

    c.kind = rfq("ADV");
    c.reportOrder = 1;
    report::Document adv = report::layout(FestivalAdvanceListing(RunLogonOf(*session_), c, p));
    EXPECT_EQ(adv.caption, rfq("Advance Festival Report"));
    EXPECT_EQ(adv.textsOf(rfq("EMP_NO")), (QStringList{rfq("E1"), rfq("E4")}));
    EXPECT_EQ(adv.textsOf(rfq("company_JAN")), QStringList{rfq("13.00")});
    EXPECT_EQ(adv.textsOf(rfq("total_MAR")), QStringList{rfq("700.00")});
    EXPECT_EQ(adv.textsOf(rfq("repayment")), QStringList{rfq("Repayment Period:From Period 202501 to 202503")});
    c.reportOrder = 4;
    report::Document byName = report::layout(FestivalAdvanceListing(RunLogonOf(*session_), c, p));
    EXPECT_TRUE(byName.textsOf(rfq("company_JAN")).isEmpty());
}

} // namespace
} // namespace velto::test
