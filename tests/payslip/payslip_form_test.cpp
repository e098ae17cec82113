// The payslip form: its options reach the run, "Graphical" previews the
// report payslips, and a reversed range stops the run.

#include "slip_fixture.h"

#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/payslip_reports.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::test;

namespace {

class PayslipFormTest : public SlipDbTest {
protected:
    ui::ScriptedPrompt prompt;
    QList<std::pair<report::Document, char>> shown;

    std::unique_ptr<payslip::TRptParamPaySlip> makeForm()
    {
        payslip::PayslipFormContext fc{context(), prompt};
        fc.showReport = [this](const report::PreparedReport& r, char action) { shown.append({report::layout(r), action}); };
        fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
        return std::make_unique<payslip::TRptParamPaySlip>(fc);
    }
};

TEST_P(PayslipFormTest, GraphicalPreviewShowsTheReportPayslips)
{
    addEmployee("E1", "Alice Tan");
    addEmployee("E2", "Bob Lim");
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"), {{QStringLiteral("GROSS_WAGE"), slipM("3000.00")}});
    addPayRecord("E2", "E", slipM("2500.00"), slipM("500.00"), {{QStringLiteral("GROSS_WAGE"), slipM("2500.00")}});
    auto form = makeForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Payslip Parameter"));
    // The login cycle "E" selects "End Month".
    auto* endMonth = form->findChildren<QRadioButton*>().at(1);
    EXPECT_EQ(endMonth->text(), QStringLiteral("End Month"));
    EXPECT_TRUE(endMonth->isChecked());
    form->findChild<QComboBox*>(QStringLiteral("wwDBComboBoxPrinter"))->setCurrentIndex(3);
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp1"))->setEditText(QStringLiteral("E1"));
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp2"))->setEditText(QStringLiteral("E2"));
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Please select the payment date!")));
    ASSERT_TRUE(shown.isEmpty());

    payslip::PayslipRunOptions o = form->options();
    EXPECT_EQ(o.outputType, payslip::PayslipOutputType::Graphical);
    EXPECT_EQ(o.runKind, payslip::PayslipRunKind::EndMonth);
    EXPECT_EQ(o.runCode, QStringLiteral("E"));
    form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->setChecked(true);
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    ASSERT_EQ(shown.size(), 1);
    const report::Document& doc = shown.first().first;
    EXPECT_EQ(shown.first().second, 'V');
    EXPECT_EQ(doc.caption, QStringLiteral("Payslip Statement"));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Alice Tan")));
    EXPECT_EQ(doc.textsOf(QStringLiteral("amt1")), (QStringList{QStringLiteral("3,000.00"), QStringLiteral("2,500.00")}));
    EXPECT_EQ(doc.textsOf(QStringLiteral("nett")), (QStringList{QStringLiteral("2,400.00"), QStringLiteral("2,000.00")}));
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("Bob Lim")));
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
}

// "Checking Report" opens the same form in checking mode: the run builds
// the lines and shows the checking report in place of the payslips, for
// the employees with a year-to-date row of the period.
TEST_P(PayslipFormTest, CheckingModeShowsTheCheckingReport)
{
    addEmployee("E1", "Alice Tan");
    addEmployee("E2", "Bob Lim");
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"), {{QStringLiteral("GROSS_WAGE"), slipM("3000.00")}});
    addPayRecord("E2", "E", slipM("2500.00"), slipM("500.00"), {{QStringLiteral("GROSS_WAGE"), slipM("2500.00")}});
    ASSERT_TRUE(db::Catalogue::instance().find(QStringLiteral("YTDEMPL")));
    db().createTable(db::Catalogue::instance().get(QStringLiteral("YTDEMPL")));
    run(QStringLiteral("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE) VALUES ('E1', '202604', 'E', 3000, 0)"));
    auto form = makeForm();
    form->setCheckingMode(true);
    form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->setChecked(true); // no pay date asked
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp1"))->setEditText(QStringLiteral("E1"));
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp2"))->setEditText(QStringLiteral("E2"));
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    ASSERT_EQ(shown.size(), 1) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    const report::Document& doc = shown.first().first;
    EXPECT_EQ(shown.first().second, 'V');
    EXPECT_EQ(doc.caption, QStringLiteral("Payslip Checking Report"));
    EXPECT_EQ(doc.textsOf(QStringLiteral("empNo")), QStringList{QStringLiteral("E1")});
}

TEST_P(PayslipFormTest, ReversedRangeStopsBeforeAnyLineIsTouched)
{
    addEmployee("E1", "Alice");
    addPayRecord("E1", "E", slipM("1000.00"), Money());
    run(QStringLiteral("INSERT INTO PAYSLIP (USERID, PERIOD, CYCLE, EMP_NO, PRTLINE, DESC1) VALUES ('U1', '202604', 'E', 'E1', 'A00', 'KEPT')"));
    auto form = makeForm();
    form->findChild<QCheckBox*>(QStringLiteral("chkOldFormat"))->setChecked(true);
    form->findChild<QComboBox*>(QStringLiteral("wwDBComboBoxPrinter"))->setCurrentIndex(3);
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp1"))->setEditText(QStringLiteral("E9"));
    form->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboEmp2"))->setEditText(QStringLiteral("E1"));
    form->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("Invalid Range Selection !")));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(lines("E1"), QStringList{QStringLiteral("A00|KEPT|0.00||0.00|")});
}

TEST_P(PayslipFormTest, EPayslipRowsListedAndClearedForTheChosenRun)
{
    addEmployee("E1", "Alice");
    addEmployee("E2", "Bob");
    run(QStringLiteral("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME) VALUES ('E9', 'Other User')"));
    for (const char* row : {"E1|E", "E1|M", "E2|E", "E9|E"}) {
        const QStringList v = QString::fromLatin1(row).split(QLatin1Char('|'));
        run(QStringLiteral("INSERT INTO TPAYSLIP (EMPCODE, PERIOD, CYCLE, USERID, PAYSLIP) VALUES (:E, '202604', :C, 'U1', 'x')"),
            {{QStringLiteral("E"), v[0]}, {QStringLiteral("C"), v[1]}});
    }
    auto form = makeForm();
    form->findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().first.textsOf(QStringLiteral("EMPCODE")),
              (QStringList{QStringLiteral("E1"), QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(shown.first().first.textsOf(QStringLiteral("CYCLE")),
              (QStringList{QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("E")}));

    // "No" keeps every row; "Yes" clears the user's end-of-month rows only.
    prompt.answerNo();
    form->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    EXPECT_EQ(db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM TPAYSLIP")).asInt(), 4);
    prompt.answerYes();
    form->findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    EXPECT_TRUE(prompt.wasShown(QStringLiteral("You have selected the option to clear the Internet Pay Advice.!")));
    QStringList left;
    db::Query q(db(), QStringLiteral("SELECT EMPCODE, CYCLE FROM TPAYSLIP ORDER BY EMPCODE, CYCLE"));
    for (q.open(); !q.eof(); q.next())
        left << q.text(QStringLiteral("EMPCODE")) + q.text(QStringLiteral("CYCLE"));
    EXPECT_EQ(left, (QStringList{QStringLiteral("E1M"), QStringLiteral("E9E")}));
}

VELTO_DB_TEST_SUITE(PayslipFormTest);

} // namespace

// The report payslip's totals sum the pay records of the run codes the
// user's lines of that employee were made from: not the other run codes of
// the period, nor those of another user's lines.
TEST_P(PayslipFormTest, ReportTotalsSumOnlyTheRunCodesOfTheUsersLines)
{
    addEmployee("E1", "Alice Tan");
    addEmployee("E2", "Bob Lim");
    addPayRecord("E1", "M", slipM("1000.00"), slipM("200.00"));
    addPayRecord("E1", "E", slipM("3000.00"), slipM("600.00"));
    addPayRecord("E1", "B", slipM("5000.00"), slipM("1000.00"));
    addPayRecord("E2", "E", slipM("2500.00"), slipM("500.00"));
    addPayRecord("E2", "B", slipM("700.00"), slipM("140.00"));
    struct Line {
        const char* user;
        const char* emp;
        const char* cycle;
        const char* prtLine;
    };
    for (const Line& l : {Line{"U1", "E1", "M", "A00"}, Line{"U1", "E1", "E", "A01"}, Line{"U1", "E2", "E", "A00"},
                          Line{"U2", "E2", "B", "A00"}})
        run(QStringLiteral("INSERT INTO PAYSLIP (USERID, PERIOD, CYCLE, EMP_NO, PRTLINE, DESC1, AMT1) "
                           "VALUES (:U, :P, :C, :E, :L, 'BASIC', 1)"),
            {{QStringLiteral("U"), QLatin1String(l.user)}, {QStringLiteral("P"), period},
             {QStringLiteral("C"), QLatin1String(l.cycle)}, {QStringLiteral("E"), QLatin1String(l.emp)},
             {QStringLiteral("L"), QLatin1String(l.prtLine)}});
    payslip::PayslipRunOptions o;
    o.outputType = payslip::PayslipOutputType::Graphical;
    const report::Document doc = report::layout(payslip::PreparePayslipLineReport(context(), o));
    ASSERT_EQ(doc.pageCount(), 2);
    // E1: M and E (3,200.00), not B; E2: E only (2,000.00), not U2's B.
    EXPECT_EQ(doc.textsOf(QStringLiteral("nett")), (QStringList{QStringLiteral("3,200.00"), QStringLiteral("2,000.00")}));
}
