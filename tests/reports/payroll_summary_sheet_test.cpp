// The payroll summary spreadsheet over the register fixture month on both
// engines, read back through the xlsx reader: the titles and headings, one
// row per employee with the summary's own figures to the cent, the groups
// by department summed, the grand-total formulas and the employee count,
// the zero filter and an empty month.

#include "register_fixture.h"

#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/statutory/payroll_summary_sheet.h"
#include "reports/summary/landscape_summary.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velto::test {
namespace {

QString pq(const char* t) { return QString::fromLatin1(t); }

class PayrollSummarySheetTest : public RegisterDbTest {
protected:
    void SetUp() override
    {
        RegisterDbTest::SetUp();
        createTables({"P_HIST1"});
        session_.user.userId = pq("ADMIN");
        session_.user.hideWage = pq("T");
        session_.companyHeading = pq(" VELTO DEMO PTE LTD ");
        session_.filters.queryCode = pq("ALL");
        options_.period = pq("202003");
        options_.cycle.index = 1;
        options_.cycle.itemText = pq("End Month");
    }

    sheet::Sheet write(const reports::LandscapeSummaryOptions& o)
    {
        ui::CountingProgress progress;
        path_ = reports::WritePayrollSummarySheet(db(), session_, prompt_, progress, o, dir_.path(),
                                                  QDateTime(QDate(2020, 4, 2), QTime(9, 5, 7)));
        const sheet::Workbook wb = sheet::readXlsx(path_);
        EXPECT_EQ(wb.sheets().size(), 1);
        EXPECT_EQ(wb.sheets().first().name(), o.period);
        return wb.sheets().first();
    }
    static QStringList column(const sheet::Sheet& s, int col, int from, int to)
    {
        QStringList out;
        for (int r = from; r <= to; ++r) out << s.value(r, col).toText();
        return out;
    }
    static QString money(Money m) { return sheet::CellValue::num(m).toText(); }

    reports::ReportSession session_;
    reports::LandscapeSummaryOptions options_;
    ui::ScriptedPrompt prompt_;
    QTemporaryDir dir_;
    QString path_;
};

TEST_P(PayrollSummarySheetTest, ByEmployeeWithGrandTotal)
{
    addMonth();
    options_.grandTotal = true;
    const sheet::Sheet s = write(options_);
    EXPECT_TRUE(path_.endsWith(pq("/PSummXls_020420090507.xlsx"))) << path_.toStdString();
    EXPECT_EQ(s.value(0, 0).toText(), pq("VELTO DEMO PTE LTD"));
    EXPECT_EQ(s.value(1, 0).toText(), pq("PAYROLL SUMMARY REPORT BY EMPLOYEE FOR PERIOD 202003"));
    EXPECT_EQ(s.value(2, 1).toText(), pq("03"));
    EXPECT_EQ(s.value(3, 1).toText(), pq("ALL"));
    EXPECT_EQ(column(s, 0, 6, 6) + column(s, 1, 6, 6) + column(s, 20, 6, 6),
              (QStringList{pq("EMP NO"), pq("EMP NAME"), pq("MSO")}));
    EXPECT_EQ(s.value(6, 17).toText(), pq("CPF WAGE (OW + AW)"));

    // The summary's own employees and figures, column by column.
    ui::CountingProgress progress;
    reports::LandscapeSummary summary(db(), session_, options_, progress);
    summary.build();
    ASSERT_EQ(summary.rows().size(), 4);   // E005's wages are hidden
    EXPECT_EQ(column(s, 0, 7, 10), (QStringList{pq("E001"), pq("E002"), pq("E003"), pq("E004")}));
    for (int i = 0; i < 4; ++i) {
        const reports::LandscapeSummaryRow& r = summary.rows()[i];
        SCOPED_TRACE(r.empNo.toStdString());
        EXPECT_EQ(s.value(7 + i, 1).toText(), r.empName);
        EXPECT_EQ(s.value(7 + i, 2).toText(), money(r.pay.basic));
        EXPECT_EQ(s.value(7 + i, 3).toText(), money(r.pay.npl));
        EXPECT_EQ(s.value(7 + i, 6).toText(), money(r.bonus));
        EXPECT_EQ(s.value(7 + i, 9).toText(), money(r.calcGross));
        EXPECT_EQ(s.value(7 + i, 14).toText(), money(r.pay.nett));
        EXPECT_EQ(s.value(7 + i, 16).toText(), money(r.totalCpf));
        EXPECT_EQ(s.value(7 + i, 19).toText(), money(r.pay.sdf));
    }
    // Grand total on row 12, the count two rows below the next free row.
    EXPECT_EQ(s.value(11, 1).toText(), pq("GRAND TOTAL :"));
    EXPECT_EQ(s.value(11, 2), sheet::CellValue::formula(pq("SUM(C8:C11)")));
    EXPECT_EQ(s.value(11, 20), sheet::CellValue::formula(pq("SUM(U8:U11)")));
    EXPECT_EQ(s.value(14, 1).toText(), pq("Employee(s) Total :"));
    EXPECT_EQ(s.value(14, 2).toText(), pq("4"));
    Money nett;
    for (const auto& r : summary.rows()) nett += r.pay.nett;
    EXPECT_EQ(nett, mm("4650.40"));
}

// The figures pass through the user's "PSUM_XLS" work rows: one per
// employee with the service codes and the nineteen figures; a second run
// replaces them and leaves the user's other rows and other users' alone.
TEST_P(PayrollSummarySheetTest, TheUsersWorkRowsToTheCent)
{
    addMonth();
    setCostCentre(pq("E002"), pq("CC9"));
    db::Query::run(db(), pq("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, DESC01, YTD01) VALUES "
                            "('ADMIN', 'E001', 1, ' 1', 'CPF_LSP', 11), ('OTHER', 'E001', 1, '', 'PSUM_XLS', 22), "
                            "('ADMIN', 'E009', 1, '', 'PSUM_XLS', 33)"));
    write(options_);
    ui::CountingProgress progress;
    reports::LandscapeSummary summary(db(), session_, options_, progress);
    summary.build();
    ASSERT_EQ(summary.rows().size(), 4);
    db::Query r(db(), pq("SELECT * FROM P_HIST1 WHERE USERID = 'ADMIN' AND DESC01 = 'PSUM_XLS' ORDER BY EMPCODE"));
    int n = 0;
    for (r.open(); !r.eof(); r.next(), ++n) {
        ASSERT_LT(n, summary.rows().size());
        const reports::LandscapeSummaryRow& e = summary.rows()[n];
        SCOPED_TRACE(e.empNo.toStdString());
        EXPECT_EQ(r.text(pq("EMPCODE")), e.empNo);
        EXPECT_EQ(r.text(pq("ALW_DESC")), e.empName);
        EXPECT_EQ(r.text(pq("DESC02")), e.codes.value(pq("DEPARTMENT")));
        EXPECT_EQ(r.text(pq("DESC03")), e.codes.value(pq("COST_CENTRE")));
        EXPECT_EQ(r.text(pq("DESC07")), e.codes.value(pq("CATEGORY")));
        const Money want[] = {e.pay.basic, e.pay.ot, e.bonus, e.allowanceCpf, e.deductionCpf, e.calcGross, e.allowanceNcpf,
                              e.deductionNcpf, e.statDed, e.pay.cpfEe, e.pay.nett, e.pay.cpfEr, e.totalCpf, e.cpfWage,
                              e.pay.fwl, e.pay.sdf, e.pay.npl, e.pay.rest, e.pay.mso};
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(r.money(QStringLiteral("YTD%1").arg(i + 1, 2, 10, QLatin1Char('0'))), want[i]) << i + 1;
    }
    EXPECT_EQ(n, 4);
    // The month's figures as the fixture pays them.
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT SUM(YTD11) FROM P_HIST1 WHERE USERID = 'ADMIN' AND DESC01 = 'PSUM_XLS'")).asMoney(),
              mm("4650.40"));
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT DESC03 FROM P_HIST1 WHERE USERID = 'ADMIN' AND DESC01 = 'PSUM_XLS' "
                                         "AND EMPCODE = 'E002'")).asString(),
              pq("CC9"));
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'ADMIN' AND DESC01 = 'CPF_LSP'")).asMoney(),
              Money::fromUnits(11));
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'OTHER'")).asMoney(), Money::fromUnits(22));
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT COUNT(*) FROM P_HIST1 WHERE EMPCODE = 'E009'")).asInt(), 0);
    // Rewritten, not added to.
    write(options_);
    EXPECT_EQ(db::Query::scalar(db(), pq("SELECT COUNT(*) FROM P_HIST1 WHERE USERID = 'ADMIN' AND DESC01 = 'PSUM_XLS'")).asInt(), 4);
}

TEST_P(PayrollSummarySheetTest, ByDepartmentSumsTheKnownCodes)
{
    addMonth();
    addEmployee(pq("E007"), pq("NO DEPT"), pq("ZZ"), pq("7171"), pq("777"));
    RegisterPay p;
    p.emp = pq("E007");
    p.basic = "10.00";
    p.nett = "10.00";
    addPay(p);
    options_.printBy = int(reports::SummarySheetPrintBy::Department);
    const sheet::Sheet s = write(options_);
    EXPECT_EQ(s.value(1, 0).toText(), pq("PAYROLL SUMMARY REPORT BY DEPARTMENT FOR PERIOD 202003"));
    EXPECT_EQ(column(s, 0, 6, 6) + column(s, 1, 6, 6), (QStringList{pq("DEPARTMENT"), pq("DESCRIPTION")}));
    // ZZ is no department of the code table: left out.
    EXPECT_EQ(column(s, 0, 7, 8), (QStringList{pq("D1"), pq("D2")}));
    EXPECT_EQ(column(s, 1, 7, 8), (QStringList{pq("FINANCE"), pq("OPERATIONS")}));
    EXPECT_EQ(column(s, 14, 7, 8), (QStringList{pq("3850.4"), pq("800")}));
    EXPECT_TRUE(s.value(9, 1).isEmpty());   // no grand total, no count by department
    EXPECT_EQ(s.lastRow(), 8);
}

// By cost centre, company, occupation and job grade an employee whose code
// the code table lacks ("NONE") keeps his row without a description, so
// that each sheet adds up to the month's nett pay.
TEST_P(PayrollSummarySheetTest, UncodedEmployeesStayBesideTheCodedGroups)
{
    addMonth();
    const sheet::Sheet byEmployee = write(options_);
    Money nett;
    for (int r = 7; !byEmployee.value(r, 0).isEmpty(); ++r)
        nett += *Money::parse(byEmployee.value(r, 14).toText());
    ASSERT_FALSE(nett.isZero());
    struct Case {
        reports::SummarySheetPrintBy by;
        const char *column, *category, *heading;
    };
    const Case cases[] = {
        {reports::SummarySheetPrintBy::CostCentre, "COST_CENTRE", "CST", "COST CENTRE"},
        {reports::SummarySheetPrintBy::Company, "COMPANY", "COM", "COMPANY"},
        {reports::SummarySheetPrintBy::Occupation, "OCCUPATION", "OCU", "OCCUPATION"},
        {reports::SummarySheetPrintBy::JobGrade, "JOB_GRADE", "JOB", "JOBGRADE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        db::Query::run(db(), pq("DELETE FROM CODE WHERE CATEGORY = :C"), {{pq("C"), pq(c.category)}});
        db::Query::run(db(), pq("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES (:C, 'K1', 'KNOWN')"), {{pq("C"), pq(c.category)}});
        db::Query::run(db(), pq("UPDATE EMPSERV SET %1 = 'K1'").arg(pq(c.column)));
        db::Query::run(db(), pq("UPDATE EMPSERV SET %1 = 'NONE' WHERE EMP_NO = 'E002'").arg(pq(c.column)));
        options_.printBy = int(c.by);
        const sheet::Sheet s = write(options_);
        EXPECT_EQ(s.value(6, 0).toText(), pq(c.heading));
        EXPECT_EQ(column(s, 0, 7, 8), (QStringList{pq("K1"), pq("NONE")}));
        EXPECT_EQ(column(s, 1, 7, 8), (QStringList{pq("KNOWN"), QString()}));
        EXPECT_EQ(s.lastRow(), 8);
        EXPECT_EQ(*Money::parse(s.value(7, 14).toText()) + *Money::parse(s.value(8, 14).toText()), nett);
    }
}

TEST_P(PayrollSummarySheetTest, ZeroFilterAndAnEmptyMonth)
{
    addMonth();
    addEmployee(pq("E006"), pq("FAY ZERO"), pq("D1"), pq("7171"), pq("666"));
    RegisterPay zero;
    zero.emp = pq("E006");
    zero.fwl = "300.00";
    addPay(zero);
    EXPECT_TRUE(column(write(options_), 0, 7, 12).contains(pq("E006")));
    options_.excludeZero = true;
    EXPECT_FALSE(column(write(options_), 0, 7, 12).contains(pq("E006")));

    options_.period = pq("202011");
    options_.grandTotal = true;
    const sheet::Sheet empty = write(options_);
    EXPECT_EQ(empty.value(7, 1).toText(), pq("GRAND TOTAL :"));
    EXPECT_EQ(empty.value(7, 2), sheet::CellValue::formula(pq("SUM(C8:C7)")));
    EXPECT_EQ(empty.value(10, 1).toText(), pq("Employee(s) Total :"));
    EXPECT_EQ(empty.value(10, 2).toText(), pq("0"));
}

VELTO_DB_TEST_SUITE(PayrollSummarySheetTest);

} // namespace
} // namespace velto::test
