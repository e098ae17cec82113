// The levy report over a small company month, on both engines: which
// employees each choice lists, the SDL paid in whole dollars against the
// total, the national-service pay item, hidden wages masked, the customer's
// NRIC layout, and the dialog through its widgets (offscreen).

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/statutory/forms/TQRFormSDF_FWL.h"
#include "reports/statutory/levy_report.h"
#include "setup/tables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace velto::test {
namespace {

QString lq(const char* t) { return QString::fromLatin1(t); }
Money lm(const char* t) { return Money::parseOrThrow(lq(t)); }

class LevyReportTest : public DbTest {
protected:
    void SetUp() override
    {
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        DbTest::SetUp();
        createTables({"PAYPARA1", "EMPLOYEE", "EMPSERV", "P_HTRX", "P_DTRXAW", "YTDEMPL"});
        db::Query::run(db(), lq("INSERT INTO PAYPARA1 ([YEAR], COMPANY, CP38_CODE) VALUES ('2026', 'VELTO TRADING', '')"));
        session_.user.userId = lq("ADMIN");
        session_.period.editPeriod = lq("202603");
        session_.period.editCycle = lq("E");
        session_.period.periodYear = lq("2026");
        session_.period.companyCode = lq("VELTO");
        session_.companyHeading = lq("VELTO TRADING");
        session_.filters.queryCode = lq("ALL");
    }

    void employee(const char* emp, const char* name, const char* hide = "F", const char* user = "ADMIN")
    {
        db::Query::run(db(), lq("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, NEW_IC, EMP_PASS_AC_NO, HIDE_WAGE) "
                                "VALUES (:E, :N, :I, :W, :H)"),
                       {{lq("E"), lq(emp)}, {lq("N"), lq(name)}, {lq("I"), lq("S") + lq(emp)}, {lq("W"), lq("WP") + lq(emp)},
                        {lq("H"), lq(hide)}});
        db::Query::run(db(), lq("INSERT INTO EMPSERV (EMP_NO, USERID) VALUES (:E, :U)"),
                       {{lq("E"), lq(emp)}, {lq("U"), lq(user)}});
    }
    void pay(const char* emp, const char* sdf, const char* fwl, const char* wage, const char* shift = "0",
             const char* cycle = "E")
    {
        db::Query::run(db(), lq("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, SDF, FWL, NETT_WAGE, GROSS_WAGE) "
                                "VALUES ('202603', :C, :E, :S, :F, 100, 100)"),
                       {{lq("C"), lq(cycle)}, {lq("E"), lq(emp)}, {lq("S"), lm(sdf)}, {lq("F"), lm(fwl)}});
        db::Query::run(db(), lq("INSERT INTO YTDEMPL (PERIOD, CYCLE, EMPCODE, NSPOT, NSPSHIFT) VALUES ('202603', :C, :E, :W, :X)"),
                       {{lq("C"), lq(cycle)}, {lq("E"), lq(emp)}, {lq("W"), lm(wage)}, {lq("X"), lm(shift)}});
    }
    void item(const char* emp, const char* code, const char* amount)
    {
        db::Query::run(db(), lq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES ('202603', 'E', :E, :C, :A)"),
                       {{lq("E"), lq(emp)}, {lq("C"), lq(code)}, {lq("A"), lm(amount)}});
    }
    // A1 and A2 pay SDF, W1 a levy only, N1 national-service pay only,
    // Z1 nothing; O1 is another user's.
    void month()
    {
        employee("A1", "ALICE TAN");
        employee("A2", "BEN LIM");
        employee("W1", "ARJUN KUMAR");
        employee("N1", "CHEN WEI");
        employee("Z1", "ZARA ONG");
        employee("O1", "OTHER USER", "F", "U2");
        pay("A1", "10.60", "0", "3000", "240");
        pay("A2", "15.00", "0", "5000");
        pay("A2", "5.70", "0", "2000", "0", "B");
        pay("W1", "0", "450", "0");
        pay("N1", "0", "0", "0");
        pay("Z1", "0", "0", "0");
        pay("O1", "99", "99", "99");
        item("N1", "NSP", "300");
        item("A1", "NSP", "0");
    }

    reports::LevyReport build(reports::LevyPrintBy by, reports::LevySortBy sort = reports::LevySortBy::EmployeeName)
    {
        return reports::BuildLevyReport(db(), session_, {by, sort});
    }
    static QStringList employeesOf(const reports::LevyReport& r)
    {
        QStringList out;
        for (const auto& row : r.rows) out << row.empNo;
        return out;
    }

    reports::ReportSession session_;
};

TEST_P(LevyReportTest, EachChoiceListsItsEmployeesAndPaysTheSdlInWholeDollars)
{
    month();
    struct Case {
        reports::LevyPrintBy by;
        reports::LevySortBy sort;
        QStringList employees;
        const char* sdf;
        const char* sdl;
        const char* fwl;
        const char* title;
    };
    const Case cases[] = {
        {reports::LevyPrintBy::Sdf, reports::LevySortBy::EmployeeName, {lq("A1"), lq("A2")}, "31.30", "31", "0",
         "SDF REPORT FOR THE MONTH OF   MARCH 2026 /END"},
        {reports::LevyPrintBy::Fwl, reports::LevySortBy::EmployeeName, {lq("W1")}, "0", "0", "450",
         "FWL REPORT FOR THE MONTH OF   MARCH 2026 /END"},
        {reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeName, {lq("A1"), lq("W1"), lq("A2"), lq("N1")}, "31.30",
         "31", "450", "SDF /FWL REPORT FOR THE MONTH OF   MARCH 2026 /END"},
        {reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeNo, {lq("A1"), lq("A2"), lq("N1"), lq("W1")}, "31.30",
         "31", "450", "SDF /FWL REPORT FOR THE MONTH OF   MARCH 2026 /END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const reports::LevyReport r = build(c.by, c.sort);
        EXPECT_EQ(employeesOf(r), c.employees);
        EXPECT_EQ(r.sdfTotal(), lm(c.sdf));
        EXPECT_EQ(r.sdlToPay(), lm(c.sdl));
        EXPECT_EQ(r.fwlTotal(), lm(c.fwl));
        EXPECT_EQ(r.title, lq(c.title));
    }
    // Both runs of A2 summed; the wage rests on the two year-to-date columns.
    const reports::LevyReport both = build(reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeNo);
    EXPECT_EQ(both.rows[1].sdf, lm("20.70"));
    EXPECT_EQ(both.rows[1].sdfWage, lm("7000"));
    EXPECT_EQ(both.rows[0].sdfWage, lm("3240"));
    EXPECT_EQ(both.rows[2].nsp, lm("300"));
    EXPECT_EQ(both.rows[2].cpfNsp(), lm("300"));
}

TEST_P(LevyReportTest, PrintedTotalsAndAmountsToPay)
{
    month();
    const reports::LevyReport r = build(reports::LevyPrintBy::Both);
    const report::Document doc = report::layout(reports::LevyReportDefinition(r, QDateTime(QDate(2026, 4, 2), QTime(9, 0))));
    EXPECT_EQ(doc.textsOf(lq("totalSdf")), QStringList{lq("31.30")});
    EXPECT_EQ(doc.textsOf(lq("toPaySdl")), QStringList{lq("31.00")});
    EXPECT_EQ(doc.textsOf(lq("totalFwl")), QStringList{lq("450.00")});
    EXPECT_EQ(doc.textsOf(lq("toPayFwl")), QStringList{lq("450.00")});
    EXPECT_EQ(doc.textsOf(lq("totalEmployees")), QStringList{lq("4")});
    EXPECT_EQ(doc.textsOf(lq("SDFWAGE")), (QStringList{lq("3,240.00"), lq("0.00"), lq("7,000.00"), lq("0.00")}));
    EXPECT_EQ(doc.textsOf(lq("CPFNSP")), (QStringList{lq("3,240.00"), lq("0.00"), lq("7,000.00"), lq("300.00")}));
    EXPECT_EQ(doc.textsOf(lq("heading")), QStringList{lq("VELTO TRADING")});
    EXPECT_TRUE(doc.pages.first().contains(lq("Emp-No")));
    EXPECT_TRUE(doc.pages.first().contains(lq("SDF Wages")));

    // "FWL" leaves out the SDF columns and the SDL to pay.
    const report::Document fwl = report::layout(reports::LevyReportDefinition(build(reports::LevyPrintBy::Fwl)));
    EXPECT_TRUE(fwl.textsOf(lq("SDF")).isEmpty());
    EXPECT_TRUE(fwl.textsOf(lq("toPaySdl")).isEmpty());
    EXPECT_FALSE(fwl.pages.first().contains(lq("SDF Wages")));
    EXPECT_EQ(fwl.textsOf(lq("FWL")), QStringList{lq("450.00")});
    // "SDF" leaves out the levy column.
    const report::Document sdf = report::layout(reports::LevyReportDefinition(build(reports::LevyPrintBy::Sdf)));
    EXPECT_TRUE(sdf.textsOf(lq("FWL")).isEmpty());
    EXPECT_TRUE(sdf.textsOf(lq("totalFwl")).isEmpty());
}

TEST_P(LevyReportTest, HiddenWagesAreMaskedButStillCounted)
{
    month();
    employee("H1", "HIDDEN PAY", "T");
    pay("H1", "12.50", "0", "5000");
    item("H1", "NSP", "100");
    session_.user.hideWage = lq("T");
    const reports::LevyReport r = build(reports::LevyPrintBy::Sdf, reports::LevySortBy::EmployeeNo);
    ASSERT_EQ(employeesOf(r), (QStringList{lq("A1"), lq("A2"), lq("H1")}));
    EXPECT_TRUE(r.rows[2].wageHidden);
    EXPECT_FALSE(r.rows[0].wageHidden);
    EXPECT_EQ(r.sdfTotal(), lm("43.80"));
    EXPECT_EQ(r.sdlToPay(), lm("43"));
    const report::Document doc = report::layout(reports::LevyReportDefinition(r));
    // The levy of 0.25 % gives the wage away as well as the wage columns.
    for (const char* column : {"SDFWAGE", "CPFNSP", "SDF", "NSP"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(doc.textsOf(lq(column)).last(), lq("*.**"));
        EXPECT_NE(doc.textsOf(lq(column)).first(), lq("*.**"));
    }
    EXPECT_EQ(doc.textsOf(lq("totalSdf")), QStringList{lq("43.80")});
    EXPECT_EQ(doc.textsOf(lq("totalEmployees")), QStringList{lq("3")});

    // Without the hide-wage mode nothing is masked.
    session_.user.hideWage = lq("N");
    EXPECT_FALSE(build(reports::LevyPrintBy::Sdf).rows.last().wageHidden);
}

TEST_P(LevyReportTest, NationalServiceCodeCpfReferenceAndNricLayout)
{
    month();
    EXPECT_EQ(reports::LevyNationalServiceCode(db(), lq("2026")), lq("NSP"));
    EXPECT_EQ(reports::LevyNationalServiceCode(db(), lq("2030")), lq("NSP"));
    db::Query::run(db(), lq("UPDATE PAYPARA1 SET CP38_CODE = 'NSMAKE'"));
    EXPECT_EQ(reports::LevyNationalServiceCode(db(), lq("2026")), lq("NSMAKE"));
    // N1's pay is under "NSP": with the year's own code he has nothing.
    EXPECT_EQ(employeesOf(build(reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeNo)),
              (QStringList{lq("A1"), lq("A2"), lq("W1")}));
    item("N1", "NSMAKE", "75.25");
    const reports::LevyReport r = build(reports::LevyPrintBy::Both, reports::LevySortBy::EmployeeNo);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[2].nsp, lm("75.25"));

    session_.filters.selectedCpfNo = lq("200012345M");
    session_.customer = common::CustomerProfile({.customId2 = lq("ZJK")});
    const reports::LevyReport nric = build(reports::LevyPrintBy::Sdf, reports::LevySortBy::EmployeeNo);
    EXPECT_EQ(nric.heading, lq("VELTO TRADING CPF Ref#(200012345M)"));
    const report::Document doc = report::layout(reports::LevyReportDefinition(nric));
    EXPECT_EQ(doc.textsOf(lq("EMP_ID")), (QStringList{lq("SA1"), lq("SA2")}));
    EXPECT_TRUE(doc.pages.first().contains(lq("Nric")));
    EXPECT_TRUE(doc.pages.first().contains(lq("Total Wages")));
}

TEST_P(LevyReportTest, DialogRunsOneReportAfterAnotherAndFilesThePdf)
{
    month();
    QTemporaryDir root;
    ui::ScriptedPrompt prompt;
    reports::LevyFormHooks hooks;
    hooks.reportRoot = root.path();
    int previews = 0;
    hooks.showPreview = [&](const report::Document&) { ++previews; };
    reports::TQRFormSDF_FWL form(db(), session_, prompt, hooks);
    EXPECT_EQ(form.windowTitle(), lq("FWL & SDF Report"));
    auto* printBy = form.findChild<QComboBox*>(lq("wwDBComboBox1"));
    auto* sortBy = form.findChild<QComboBox*>(lq("wwDBComboBoxCPFSort"));
    ASSERT_TRUE(printBy && sortBy);
    EXPECT_EQ(printBy->currentText(), lq("SDF & FWL"));
    EXPECT_EQ(sortBy->currentText(), lq("Employee Name#"));
    printBy->setCurrentIndex(printBy->findText(lq("SDF")));
    form.findChild<QPushButton*>(lq("BitBtnReport"))->click();
    EXPECT_EQ(form.lastReport().title, lq("SDF REPORT FOR THE MONTH OF   MARCH 2026 /END"));
    printBy->setCurrentIndex(printBy->findText(lq("SDF & FWL")));
    sortBy->setCurrentIndex(sortBy->findText(lq("Employee#")));
    form.findChild<QPushButton*>(lq("BitBtnReport"))->click();
    EXPECT_EQ(form.lastReport().title, lq("SDF /FWL REPORT FOR THE MONTH OF   MARCH 2026 /END"));
    EXPECT_EQ(employeesOf(form.lastReport()), (QStringList{lq("A1"), lq("A2"), lq("N1"), lq("W1")}));
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(form.pdfPath().isEmpty());
    EXPECT_TRUE(form.pdfPath().endsWith(lq("/202603/LEVYREPORT.pdf"))) << form.pdfPath().toStdString();
    EXPECT_TRUE(QFile::exists(form.pdfPath()));

    // A failing run is shown and leaves the dialog as it was.
    db::Query::run(db(), lq("DROP TABLE YTDEMPL"));
    form.findChild<QPushButton*>(lq("BitBtnReport"))->click();
    EXPECT_EQ(prompt.texts().size(), 1);
    EXPECT_EQ(previews, 2);
}

VELTO_DB_TEST_SUITE(LevyReportTest);

} // namespace
} // namespace velto::test
