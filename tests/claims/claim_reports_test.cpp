// The claim listing and the claim export and entitlement summaries over a
// fixture year, on both engines: the maximum claim of a report (open band,
// first-year rule, manual before yearly entitlement), the year to date of
// approved claims, the summary rows with the bonus written back, the claim
// workbook read back, and both dialogs through their widgets.
#include "claims_fixture.h"

#include "claims/claim_listing_report.h"
#include "claims/claim_summaries.h"
#include "claims/forms/TMediRep1.h"
#include "payengine/tables.h"
#include "platform/report/layout.h"
#include "platform/report/output.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::claims;

namespace velto::test {
namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
Money mm(const char* t) { return Money::parseOrThrow(QString::fromLatin1(t)); }

class ClaimReportsTest : public ClaimsTest {
protected:
    void SetUp() override
    {
        ClaimsTest::SetUp();
        payengine::registerTables();
        createTables({"P_HIST1", "ALLOWNCE"});
        exec(L("INSERT INTO CUSTOM (MODULE, PARAMETER, PARAMETER_VALUE) VALUES ('CLAIM', 'ENTITLEMENT', 'Y')"), {});
        code(L("MED"), L("MED1"));
        code(L("MED"), L("TRN"), 1);
        code(L("DEP"), L("D1"));
        // Bands 0-1, 1-3 and 3 upwards.
        scheme(L("GOLD"), L("MED1"), 1, {{0, 1, 100}, {1, 3, 200}, {3, 0, 300}});
        scheme(L("GOLD"), L("TRN"), 2, {{0, 5, 1200}});
        scheme(L("SILVER"), L("MED1"), 3, {{0, 0, 500}});
        employee(L("E1"), QDate(2015, 1, 5));
        employee(L("E2"), QDate(2023, 3, 20));
        employee(L("E3"), QDate(2015, 1, 5));
        employee(L("E4"), QDate(2015, 1, 5), L("SILVER"));
        exec(L("UPDATE EMPSERV SET DEPARTMENT = 'D1'"), {});
        claimRow(L("E1"), L("MED1"), QDate(2023, 12, 20), 40);
        claimRow(L("E1"), L("MED1"), QDate(2024, 1, 10), 80);
        claimRow(L("E1"), L("MED1"), QDate(2024, 2, 5), 50, false);
        claimRow(L("E2"), L("TRN"), QDate(2024, 3, 1), 100);
        claimRow(L("E4"), L("MED1"), QDate(2024, 2, 1), 300);
        // E3: a manual and a yearly entitlement; E4: a yearly one only.
        exec(L("INSERT INTO EMPCLAIM (EMPCODE, [YEAR], MEDICAL_CODE, ENTITLE) VALUES ('E3', '2024', 'MED1', 650)"), {});
        medent(L("E3"), "800", "100");
        medent(L("E4"), "800", "100");
    }
    void medent(const QString& emp, const char* current, const char* bf)
    {
        exec(L("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, [CURRENT], BF) VALUES (:E, '2024', 'MED1', '', :C, :B)"),
             {{L("E"), emp}, {L("C"), mm(current)}, {L("B"), mm(bf)}});
    }
    ClaimEmployee employeeRow(const QString& emp)
    {
        db::Query q(db(), L("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        q.bind(L("E"), emp);
        q.open();
        return ClaimEmployeeOfRow(q, QStringLiteral("HIRED_DATE"));
    }
    ui::CountingProgress progress_;
    QTemporaryDir dir_;
};

TEST(ClaimReportRules, ProrationOfTheReports)
{
    struct Case {
        const char* code;
        double fraction;
        const char* expected;
    };
    const Case cases[] = {{"T", 7.0 / 12, "291.6667"}, {"S", 7.0 / 12, "291.67"}, {"D", 7.0 / 12, "291.67"},
                          {"C", 7.0 / 12, "292"},      {"X", 7.0 / 12, "500"},    {"T", 1.0, "500"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClaimReportFigures::ProrateForReport(mm("500"), c.fraction, L(c.code)), mm(c.expected)) << c.code;
}

TEST_P(ClaimReportsTest, MaximumClaimAndYearToDate)
{
    ClaimReportFigures f(context());
    ASSERT_TRUE(f.entitlementInUse());
    // Nine years of service: the open band above 3 years.
    EXPECT_EQ(f.MaxClaimForReport(employeeRow(L("E1")), L("E1"), L("MED1")), mm("300"));
    EXPECT_EQ(f.firstBandAmount(), mm("100"));
    // Only the approved claim of 2024 counts.
    EXPECT_EQ(f.ClaimWindowYtd(L("E1"), L("MED1")), mm("80"));
    // Started 20 March 2023: the second year gives 9/12 of the band.
    EXPECT_EQ(f.MaxClaimForReport(employeeRow(L("E2")), L("E2"), L("TRN")), mm("900"));
    // The manual entitlement comes before the yearly one.
    EXPECT_EQ(f.MaxClaimForReport(employeeRow(L("E3")), L("E3"), L("MED1")), mm("650"));
    EXPECT_EQ(f.MaxClaimForReport(employeeRow(L("E4")), L("E4"), L("MED1")), mm("900"));
    EXPECT_EQ(f.firstBandAmount(), mm("500"));
    // No scheme row for the code: nothing but what a table gives.
    EXPECT_EQ(f.MaxClaimForReport(employeeRow(L("E4")), L("E4"), L("TRN")), Money());
}

TEST_P(ClaimReportsTest, TheListingMatchesTheClaimRecords)
{
    ClaimListingParams p;
    p.codeFrom = L("A");
    p.codeTo = L("ZZZ");
    ClaimListingReport all(context(), p);
    all.build();
    QStringList got;
    for (const ClaimListingLine& l : all.lines())
        got << l.empCode + L(" ") + l.medicalCode + L(" ") + l.medicalDate.toString(Qt::ISODate) + L(" ")
                   + l.employerAmount.toString() + L(" ") + l.maxClaim.toString() + L("/") + l.ytdClaim.toString() + L("/")
                   + l.balance.toString();
    EXPECT_EQ(got, (QStringList{L("E1 MED1 2023-12-20 40.00 300.00/80.00/220.00"), L("E1 MED1 2024-01-10 80.00 300.00/80.00/220.00"),
                                L("E1 MED1 2024-02-05 50.00 300.00/80.00/220.00"), L("E2 TRN 2024-03-01 100.00 900.00/100.00/800.00"),
                                L("E4 MED1 2024-02-01 300.00 900.00/300.00/600.00")}));
    const report::Document doc = report::layout(all.prepare());
    EXPECT_EQ(doc.caption, L("Claim Report"));
    EXPECT_EQ(doc.textsOf(L("maxClaim")), (QStringList{L("300.00"), L("900.00"), L("900.00")}));
    EXPECT_EQ(doc.textsOf(L("balance")), (QStringList{L("220.00"), L("800.00"), L("600.00")}));
    EXPECT_EQ(doc.textsOf(L("grandTotalEMPLOYER_AMOUNT")), QStringList{L("570.00")});
    EXPECT_EQ(doc.textsOf(L("sort")), QStringList{L("Sorted By : Employee Code")});

    // A date range and a code range narrow the lines.
    p.criteria = L("DATE RANGE");
    p.dateFrom = QDate(2024, 1, 1);
    p.dateTo = QDate(2024, 2, 29);
    p.codeTo = L("MED9");
    p.byClaimCode = true;
    ClaimListingReport some(context(), p);
    some.build();
    QStringList dates;
    for (const ClaimListingLine& l : some.lines())
        dates << l.empCode + L(" ") + l.medicalDate.toString(Qt::ISODate);
    EXPECT_EQ(dates, (QStringList{L("E1 2024-01-10"), L("E1 2024-02-05"), L("E4 2024-02-01")}));
}

TEST_P(ClaimReportsTest, SummaryTwoWritesTheBonusAndSummaryOneWritesNothing)
{
    exec(L("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE) VALUES ('OTHER', 'E1', '1', 'X')"), {});
    exec(L("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE) VALUES ('ADMIN', 'E9', '1', 'OLD')"), {});
    {
        ClaimEntitlementSummary one(context(), ClaimSummaryKind::Summary1, QDate(2024, 1, 1), QDate(2024, 12, 31), progress_);
        one.BuildEntitlementSummary();
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM MEDENT WHERE BONUSAMT <> 0")).asInt(), 0);
        // Four employees by two claim codes; the user's old rows are gone,
        // another user's stay.
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'ADMIN'")).asInt(), 8);
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'OTHER'")).asInt(), 1);
        // Summary 1: the yearly entitlement is the maximum claim.
        EXPECT_EQ(scalar(L("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'ADMIN' AND EMPCODE = 'E4' AND ALW_CODE = 'MED1'")).asMoney(),
                  mm("900"));
    }
    ClaimEntitlementSummary two(context(), ClaimSummaryKind::Summary2, QDate(2024, 1, 1), QDate(2024, 12, 31), progress_);
    two.BuildEntitlementSummary();
    const auto it = std::find_if(two.lines().begin(), two.lines().end(), [](const ClaimSummaryLine& l) {
        return l.empCode == QLatin1String("E4") && l.claimCode == QLatin1String("MED1");
    });
    ASSERT_NE(it, two.lines().end());
    EXPECT_EQ(it->ytd01, mm("800"));
    EXPECT_EQ(it->ytd02, mm("300"));
    EXPECT_EQ(it->ytd03, mm("500"));
    EXPECT_EQ(it->ytd04, mm("300"));
    EXPECT_EQ(it->ytd05, mm("100"));
    EXPECT_EQ(it->ytd06, mm("900"));
    EXPECT_EQ(scalar(L("SELECT BONUSAMT FROM MEDENT WHERE EMP_NO = 'E4'")).asMoney(), mm("300"));
    // A code without a MEDENT row: minus the first band, no carried amounts.
    const auto trn = std::find_if(two.lines().begin(), two.lines().end(), [](const ClaimSummaryLine& l) {
        return l.empCode == QLatin1String("E2") && l.claimCode == QLatin1String("TRN");
    });
    ASSERT_NE(trn, two.lines().end());
    EXPECT_EQ(trn->ytd04, mm("-1200"));
    EXPECT_EQ(trn->ytd05, Money());
    EXPECT_EQ(trn->ytd01, mm("900"));

    const report::Document doc = report::layout(two.prepare());
    EXPECT_EQ(doc.textsOf(L("title")).value(0), L("Claim Report as at 202403"));
    EXPECT_EQ(doc.textsOf(L("range")).value(0), L("Date Range : 01/01/2024 to 31/12/2024"));
    // MED1 first, by name: E1 and E2 minus the first band, E3's bonus
    // from his MEDENT row, E4's; then TRN.
    EXPECT_EQ(doc.textsOf(L("Bonus$")).mid(0, 4), (QStringList{L("-100.00"), L("-100.00"), L("700.00"), L("300.00")}));
    EXPECT_EQ(doc.textsOf(L("Line")).mid(0, 4), (QStringList{L("1"), L("2"), L("3"), L("4")}));
    EXPECT_EQ(doc.textsOf(L("grandTotalYTD Amount")), QStringList{L("480.00")});
}

TEST_P(ClaimReportsTest, TheClaimWorkbookHoldsTheClaimsOfTheRange)
{
    const QString file = dir_.filePath(L("claims.xlsx"));
    EXPECT_EQ(ExportClaims(context(), QDate(2024, 1, 1), QDate(2024, 12, 31), file), 4);
    const sheet::Workbook wb = sheet::readXlsx(file);
    ASSERT_EQ(wb.sheets().size(), 1);
    const sheet::Sheet& s = wb.sheets()[0];
    EXPECT_EQ(s.name(), L("Claim"));
    int amountCol = -1, nameCol = -1;
    for (int c = 0; c <= s.lastCol(); ++c) {
        if (s.value(0, c).toText() == L("EMPLOYER_AMOUNT"))
            amountCol = c;
        if (s.value(0, c).toText() == L("EMP_NAME"))
            nameCol = c;
    }
    ASSERT_GE(amountCol, 0);
    ASSERT_EQ(nameCol, 0);
    double total = 0;
    for (int r = 1; r <= s.lastRow(); ++r)
        total += s.value(r, amountCol).number;
    EXPECT_EQ(s.lastRow(), 4);
    // Approved or not, the range's claims: 80 + 50 + 100 + 300.
    EXPECT_EQ(Money::fromDouble(total), mm("530"));
    EXPECT_EQ(s.value(1, nameCol).toText(), L("Name E1"));
}

TEST_P(ClaimReportsTest, TheClaimReportDialogExportsAndPrintsASummary)
{
    std::optional<report::Document> shown;
    QStringList opened;
    ClaimReportDialogOptions o;
    o.defaultFile = dir_.filePath(L("CLAIM.XLSX"));
    o.viewer = [&](const report::Document& d) { shown = d; };
    o.openFile = [&](const QString& p) { opened << p; };
    TMediRep1 dialog(context(), prompt_, progress_, o);
    EXPECT_EQ(dialog.windowTitle(), L("Claim Report Dialog"));
    EXPECT_EQ(dialog.findChild<QDateEdit*>(L("DateEdit1"))->date(), QDate(2024, 1, 1));
    EXPECT_EQ(dialog.findChild<QDateEdit*>(L("DateEdit2"))->date(), QDate(2024, 1, 31));
    dialog.findChild<QPushButton*>(L("BitBtn2"))->click();
    EXPECT_TRUE(prompt_.texts().contains(L("-export completed-"))) << prompt_.texts().join(L("|")).toStdString();
    EXPECT_EQ(opened, QStringList{o.defaultFile});
    EXPECT_EQ(sheet::readXlsx(o.defaultFile).sheets()[0].lastRow(), 1);

    dialog.findChild<QDateEdit*>(L("DateEdit2"))->setDate(QDate(2024, 12, 31));
    dialog.findChild<QComboBox*>(L("cbb1"))->setCurrentIndex(2);
    dialog.findChild<QPushButton*>(L("BitBtn2"))->click();
    ASSERT_TRUE(shown.has_value()) << prompt_.texts().join(L("|")).toStdString();
    EXPECT_EQ(shown->textsOf(L("grandTotalYTD Amount")), QStringList{L("480.00")});
    EXPECT_EQ(scalar(L("SELECT BONUSAMT FROM MEDENT WHERE EMP_NO = 'E4'")).asMoney(), mm("300"));
}

VELTO_DB_TEST_SUITE(ClaimReportsTest);

} // namespace
} // namespace velto::test
