// The claim listing as the HR report criteria window runs it in its claim
// mode, on both engines: the pay period of transfer, the lines for claim
// codes without a claim, the masked figures of an employee whose wages the
// user may not see, the sorts and the summary, and the window itself
// driven through its widgets.
#include "claims_fixture.h"

#include "payengine/tables.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "reports/leave/claim_report_run.h"
#include "reports/leave/forms/TFormCarDia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

class ClaimReportRunTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        ClaimsTest::SetUp();
        payengine::registerTables();
        createTables({"ALLOWNCE"});
        code(L("MED"), L("MED1"));
        code(L("MED"), L("TRN"));
        code(L("DEP"), L("D1"));
        scheme(L("GOLD"), L("MED1"), 1, {{0, 1, 100}, {1, 3, 200}, {3, 0, 300}});
        scheme(L("GOLD"), L("TRN"), 2, {{0, 0, 1200}});
        employee(L("E1"), QDate(2015, 1, 5));
        employee(L("E2"), QDate(2015, 1, 5));
        employee(L("E3"), QDate(2015, 1, 5));
        exec(L("UPDATE EMPLOYEE SET DEPARTMENT_CODE = 'D1'"), {});
        exec(L("UPDATE EMPLOYEE SET EMP_NAME = 'Zed' WHERE EMP_NO = 'E1'"), {});
        claimRow(L("E1"), L("MED1"), QDate(2024, 1, 10), 80);
        claimRow(L("E1"), L("MED1"), QDate(2024, 2, 5), 50, false);
        claimRow(L("E2"), L("TRN"), QDate(2024, 3, 1), 100);
        exec(L("UPDATE MEDICAL SET PERIOD_TO_TRANSFER = '202402' WHERE MEDICAL_DATE < :D"), {{L("D"), QDate(2024, 3, 1)}});
        exec(L("UPDATE MEDICAL SET PERIOD_TO_TRANSFER = '202403' WHERE MEDICAL_DATE >= :D"), {{L("D"), QDate(2024, 3, 1)}});
        exec(L("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E3', '2024', 'MED1', 650)"), {});
    }
    reports::ReportCriteria criteria()
    {
        reports::ReportCriteria c;
        c.mode = L("MEDICAL");
        c.codes = {L("MED1"), L("TRN")};
        c.departments = {L("D1"), L("D1")};
        c.employees = {L("E1"), L("E9")};
        c.printByText = L("ALL RECORD");
        c.printByIndex = 0;
        c.group1Index = 0;
        c.printClearLeave = false;
        c.newPageEmployee = false;
        c.dateFrom = QDate(2024, 3, 1);
        c.dateTo = QDate(2024, 3, 31);
        return c;
    }
    static QStringList lineTexts(const ClaimListingReport& r)
    {
        QStringList out;
        for (const ClaimListingLine& l : r.lines())
            out << l.empCode + L(" ") + l.medicalCode + L(" ") + l.medicalDate.toString(Qt::ISODate) + L(" ")
                       + l.employerAmount.toString() + L(" ") + l.maxClaim.toString() + L("/") + l.ytdClaim.toString();
        return out;
    }
    QStringList lines(const reports::ReportCriteria& c)
    {
        ClaimListingReport r(context(), reports::ClaimListingParamsFrom(c, L("ACME"), L("ALL"), L("2024")));
        r.build();
        return lineTexts(r);
    }
    QTemporaryDir dir_;
};

TEST_P(ClaimReportRunTest, CriteriaChooseTheClaims)
{
    struct Case {
        const char* name;
        std::function<void(reports::ReportCriteria&)> set;
        QStringList expected;
    };
    const Case cases[] = {
        {"all records", [](reports::ReportCriteria&) {},
         {L("E1 MED1 2024-01-10 80.00 300.00/80.00"), L("E1 MED1 2024-02-05 50.00 300.00/80.00"),
          L("E2 TRN 2024-03-01 100.00 1200.00/100.00")}},
        {"one pay period of transfer",
         [](reports::ReportCriteria& c) {
             c.printByText = L("PAY PERIOD");
             c.printByIndex = 4;
             c.payPeriod = L("202402");
         },
         {L("E1 MED1 2024-01-10 80.00 300.00/80.00"), L("E1 MED1 2024-02-05 50.00 300.00/80.00")}},
        {"a date range",
         [](reports::ReportCriteria& c) {
             c.printByText = L("DATE RANGE");
             c.printByIndex = 3;
         },
         {L("E2 TRN 2024-03-01 100.00 1200.00/100.00")}},
        {"a ticked code outside the range prints no claims",
         [](reports::ReportCriteria& c) {
             c.codes = {L("MED1"), L("MED1")};
             c.selectedCodes = {L("TRN")};
         },
         {}},
        {"a ticked employee replaces the employee range",
         [](reports::ReportCriteria& c) { c.selectedEmployees = {L("E2")}; },
         {L("E2 TRN 2024-03-01 100.00 1200.00/100.00")}},
        {"employees by name", [](reports::ReportCriteria& c) { c.group1Index = 1; },
         {L("E2 TRN 2024-03-01 100.00 1200.00/100.00"), L("E1 MED1 2024-01-10 80.00 300.00/80.00"),
          L("E1 MED1 2024-02-05 50.00 300.00/80.00")}},
        // Every employee gets a line for each code he has no claim of.
        {"entitlements without a claim",
         [](reports::ReportCriteria& c) { c.printClearLeave = true; },
         {L("E1 MED1 2024-01-10 80.00 300.00/80.00"), L("E1 MED1 2024-02-05 50.00 300.00/80.00"),
          L("E1 TRN  0.00 1200.00/0.00"), L("E2 MED1  0.00 300.00/0.00"), L("E2 TRN 2024-03-01 100.00 1200.00/100.00"),
          L("E3 MED1  0.00 650.00/0.00"), L("E3 TRN  0.00 1200.00/0.00")}},
        {"entitlements by claim code",
         [](reports::ReportCriteria& c) {
             c.printClearLeave = true;
             c.group1Index = 2;
             c.codes = {L("MED1"), L("MED1")};
         },
         {L("E1 MED1 2024-01-10 80.00 300.00/80.00"), L("E1 MED1 2024-02-05 50.00 300.00/80.00"),
          L("E2 MED1  0.00 300.00/0.00"), L("E3 MED1  0.00 650.00/0.00")}},
    };
    for (const Case& c : cases) {
        reports::ReportCriteria crit = criteria();
        c.set(crit);
        EXPECT_EQ(lines(crit), c.expected) << c.name;
    }
}

TEST_P(ClaimReportRunTest, LeaversGetNoLinesWithoutAClaim)
{
    // E2 left before the cut-off (1 January): no lines, no claims of his.
    // E3 left in January, before the pay group's March period began: his
    // claims stay, no line without a claim.
    exec(L("UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'E2'"), {{L("D"), QDate(2023, 12, 31)}});
    exec(L("UPDATE EMPLOYEE SET TERMINATION_DATE = :D WHERE EMP_NO = 'E3'"), {{L("D"), QDate(2024, 1, 31)}});
    exec(L("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES ('MTH', '202403', :S, :E)"),
         {{L("S"), QDate(2024, 3, 1)}, {L("E"), QDate(2024, 3, 31)}});
    claimRow(L("E3"), L("MED1"), QDate(2024, 1, 20), 30);
    reports::ReportCriteria c = criteria();
    c.printClearLeave = true;
    EXPECT_EQ(lines(c), (QStringList{L("E1 MED1 2024-01-10 80.00 300.00/80.00"), L("E1 MED1 2024-02-05 50.00 300.00/80.00"),
                                     L("E1 TRN  0.00 1200.00/0.00"), L("E2 TRN 2024-03-01 100.00 1200.00/100.00"),
                                     L("E3 MED1 2024-01-20 30.00 650.00/30.00")}));
}

TEST_P(ClaimReportRunTest, HiddenWagesAreMaskedAndTotalsEqualTheClaims)
{
    exec(L("UPDATE EMPLOYEE SET HIDE_WAGE = 'T' WHERE EMP_NO = 'E2'"), {});
    user_.hideWage = L("T");
    reports::ReportCriteria c = criteria();
    c.printClearLeave = true;
    const report::Document doc = report::layout(reports::PrepareClaimReport(context(), c));
    // Detail lines of claims only: E1's two, E2's one (masked).
    EXPECT_EQ(doc.textsOf(L("employerAmount")), (QStringList{L("80.00"), L("50.00"), L("*.**")}));
    EXPECT_EQ(doc.textsOf(L("claimAmount")), (QStringList{L("80.00"), L("50.00"), L("*.**")}));
    // Per employee and code: E1 MED1, E1 TRN, E2 MED1, E2 TRN, E3 MED1, E3 TRN.
    EXPECT_EQ(doc.textsOf(L("maxClaim")),
              (QStringList{L("300.00"), L("1200.00"), L("*.**"), L("*.**"), L("650.00"), L("1200.00")}));
    EXPECT_EQ(doc.textsOf(L("balance")),
              (QStringList{L("220.00"), L("1200.00"), L("*.**"), L("*.**"), L("650.00"), L("1200.00")}));
    EXPECT_EQ(doc.textsOf(L("empSubTotalEMPLOYER_AMOUNT")), (QStringList{L("130.00"), L("*.**"), L("0.00")}));
    EXPECT_EQ(doc.textsOf(L("claimHeading")),
              (QStringList{L("Claim : MED1"), L("Claim : TRN"), L("Claim : MED1"), L("Claim : TRN"), L("Claim : MED1"),
                           L("Claim : TRN")}));
    // The grand total holds E2's hidden amount (230.00 less E1's 130.00
    // would show it): masked as a whole.
    for (const char* f : {"EMPLOYER_AMOUNT", "EMPLOYEE_AMOUNT", "CLAIM_AMOUNT"})
        EXPECT_EQ(doc.textsOf(L("grandTotal") + L(f)), QStringList{L("*.**")}) << f;
    EXPECT_EQ(doc.textsOf(L("title")), QStringList{L("Claims Details Report")});
    EXPECT_EQ(doc.textsOf(L("range")), QStringList{L("Claim Code : From MED1 To TRN")});

    // The summary prints the group figures without claim lines.
    c.formatIndex = 1;
    c.group1Index = 2;
    const report::Document summary = report::layout(reports::PrepareClaimReport(context(), c));
    EXPECT_TRUE(summary.textsOf(L("employerAmount")).isEmpty());
    EXPECT_EQ(summary.textsOf(L("sort")), QStringList{L("Sorted By : Medical Code ")});
    EXPECT_EQ(summary.textsOf(L("grandTotalEMPLOYER_AMOUNT")), QStringList{L("*.**")});
    // A user who may see every wage: the report's total is the claim
    // records' own.
    user_.hideWage = L("F");
    const Money sum = scalar(L("SELECT SUM(EMPLOYER_AMOUNT) FROM MEDICAL")).asMoney();
    EXPECT_EQ(sum.toString(2), L("230.00"));
    EXPECT_EQ(report::layout(reports::PrepareClaimReport(context(), c)).textsOf(L("grandTotalEMPLOYER_AMOUNT")),
              QStringList{sum.toString(2)});
    user_.hideWage = L("T");

    // Dates in use and reversed: nothing is read.
    c.printByText = L("DATE RANGE");
    c.dateTo = QDate(2024, 2, 1);
    try {
        reports::PrepareClaimReport(context(), c);
        ADD_FAILURE() << "a reversed date range was accepted";
    } catch (const InputError& e) {
        EXPECT_EQ(e.message(), L("Invalid Date Range"));
    }
}

TEST_P(ClaimReportRunTest, TheCriteriaWindowPrintsTheListing)
{
    reports::LeaveReportContext ctx;
    ctx.userId = L("ADMIN");
    ctx.loginPeriod = L("202403");
    ctx.companyName = L("ACME");
    filter_.queryCode = L("ALL");
    exec(L("INSERT INTO PGRP_TRX (PAY_GROUP, PERIOD, START_DATE, END_DATE) VALUES ('MTH', '202402', :S, :E)"),
         {{L("S"), QDate(2024, 2, 1)}, {L("E"), QDate(2024, 2, 29)}});
    reports::TFormCarDia dialog(db(), ctx, prompt_, L("MEDICAL"));
    std::optional<report::Document> shown;
    dialog.setViewer([&](const report::Document& d) { shown = d; });
    dialog.setRun(L("MEDICAL"), [&](const reports::ReportCriteria& c) {
        report::show(report::layout(reports::PrepareClaimReport(context(), c)), dialog.viewer(), &dialog);
    });
    EXPECT_EQ(dialog.windowTitle(), L("Claim Report dialog"));
    auto* clear = dialog.findChild<QCheckBox*>(L("CheckBoxClear"));
    EXPECT_EQ(clear->text(), L("Print Entitlement with no transaction?"));
    EXPECT_FALSE(clear->isChecked());
    auto* printBy = dialog.findChild<QComboBox*>(L("wwDBComboBox4"));
    QStringList items;
    for (int i = 0; i < printBy->count(); ++i) items << printBy->itemText(i);
    EXPECT_EQ(items, (QStringList{L("ALL RECORD"), L("CURRENT PERIOD"), L("YTD PERIOD"), L("DATE RANGE"), L("PAY PERIOD")}));
    // The pay periods of the pay groups, the login period chosen.
    auto* period = dialog.findChild<QComboBox*>(L("wwDBLookupComboPrd"));
    QStringList periods;
    for (int i = 0; i < period->count(); ++i) periods << period->itemText(i);
    EXPECT_EQ(periods, (QStringList{L("202402"), L("202403")}));
    EXPECT_EQ(period->currentText(), L("202403"));
    EXPECT_FALSE(period->isEnabled());

    auto* preview = dialog.findChild<QPushButton*>(L("BitBtn2"));
    preview->click();
    ASSERT_TRUE(shown.has_value()) << prompt_.texts().join(L("|")).toStdString();
    EXPECT_EQ(shown->textsOf(L("grandTotalEMPLOYER_AMOUNT")), QStringList{L("230.00")});
    // "New Page by Each Employee ?" is ticked: a page for each of the two.
    EXPECT_EQ(shown->textsOf(L("query")), (QStringList{L("Query       : ALL"), L("Query       : ALL")}));
    // As a PDF file.
    const QString pdf = dir_.filePath(L("listing.pdf"));
    report::savePdf(*shown, pdf);
    QProcess p;
    p.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(L("Grand Total"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("230.00"))) << text.toStdString();

    // "PAY PERIOD" with February chosen.
    printBy->setCurrentIndex(4);
    dialog.wwDBComboBox4CloseUp();
    EXPECT_TRUE(period->isEnabled());
    period->setCurrentText(L("202402"));
    shown.reset();
    preview->click();
    ASSERT_TRUE(shown.has_value()) << prompt_.texts().join(L("|")).toStdString();
    EXPECT_EQ(shown->textsOf(L("grandTotalEMPLOYER_AMOUNT")), QStringList{L("130.00")});

    // Ticking the entitlement box adds the lines without a claim.
    clear->setChecked(true);
    shown.reset();
    preview->click();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->textsOf(L("maxClaim")).size(), 6);

    // A reversed code range is refused before anything runs.
    auto* code1 = dialog.findChild<QComboBox*>(L("wwDBLookupCombo1"));
    auto* code2 = dialog.findChild<QComboBox*>(L("wwDBLookupCombo2"));
    code1->setCurrentText(L("TRN"));
    code2->setCurrentText(L("MED1"));
    shown.reset();
    preview->click();
    EXPECT_FALSE(shown.has_value());
    EXPECT_TRUE(prompt_.texts().contains(L("Invalid Leave range !"))) << prompt_.texts().join(L("|")).toStdString();
}

VELTO_DB_TEST_SUITE(ClaimReportRunTest);

} // namespace
} // namespace velto::test
