// The MSO and SRS checking workbooks on both engines, read back through the
// xlsx reader: the employees of the user's selection without the hidden
// wages, the month's figures to the cent, the SRS templates filled, and the
// dialog through its widgets (offscreen).

#include "support/db_fixture.h"

#include "common/tables.h"
#include "employee/tables.h"
#include "payengine/tables.h"
#include "platform/db/query.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/scripted_prompt.h"
#include "reports/statutory/forms/TFormRep.h"
#include "reports/statutory/retirement_sheets.h"
#include "setup/tables.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace velto::test {
namespace {

// Seeds a small payroll, has the MSO and SRS generators write their workbooks, and reads the files
// back to compare cells by row and column, both counted from 0. SetUp fills the tables and
// session_, whose user, hide-wage flag and period decide which employees and which month come out.
// Two tests call the generators directly, while the third reaches them through TFormRep, with
// hooks answering the file browser and recording the files opened. Workbooks go to the temporary
// folder dir_, and messages gather in prompt_.
QString rq(const char* t) { return QString::fromLatin1(t); }
Money rm(const char* t) { return Money::parseOrThrow(rq(t)); }

class RetirementSheetsTest : public DbTest {
protected:
    void SetUp() override
    {
        common::registerTables();
        setup::registerTables();
        employee::registerTables();
        payengine::registerTables();
        DbTest::SetUp();
        // createTables is handed names only, so the column definitions have to be registered
        // before it runs.
        createTables({"EMPLOYEE", "EMPSERV", "EMPMISC", "PAYPARA1", "CUSTOM", "P_HTRX", "P_DTRXAW", "YTDEMPL", "PGRP_TRX",
                      "EMP_PROS", "OTH_EMP_BNK"});
        // The row is keyed by 2026, the same year as session_.period.periodYear below; the two
        // have to change together.
        db::Query::run(db(), rq("INSERT INTO PAYPARA1 ([YEAR], COMPANY, OEA_IRA, MSOMAX, MSOADDMAX) VALUES ('2026', 'VELTO', '2', 500, 500)"));
        for (int month = 1; month <= 3; ++month) {
            const QDate first(2026, month, 1);
            // The end date is the first day plus the month's length less one: for February 2026, 1
            // February plus 27 days gives the 28th.
            db::Query::run(db(), rq("INSERT INTO PGRP_TRX (PAY_GROUP, [YEAR], PERIOD, START_DATE, END_DATE) VALUES ('G1', 2026, :P, :S, :E)"),
                           {{rq("P"), first.toString(rq("yyyyMM"))}, {rq("S"), first}, {rq("E"), first.addDays(first.daysInMonth() - 1)}});
        }
        // One employee for each case of the selection: M1 and M2 belong to ADMIN and are visible,
        // H1 belongs to ADMIN but has hidden wages, O1 belongs to user U2. Only the first two may
        // appear while hideWage is T.
        employee("M1", "MAY TAN", "F");
        employee("M2", "NG BOON", "F");
        employee("H1", "HIDDEN PAY", "T");
        employee("O1", "OTHER USER", "F", "U2");
        session_.user.userId = rq("ADMIN");
        session_.user.hideWage = rq("T");
        // The edited period is the last of the three seeded months. The MSO listing runs from
        // January up to it, and the SRS title prints it as Mar 2026.
        session_.period.editPeriod = rq("202603");
        session_.period.periodYear = rq("2026");
        session_.companyHeading = rq("VELTO TRADING");
    }

    // Gives each employee the same pay figures, so that only number, name, hide flag and owner
    // tell them apart. The owner goes into EMPSERV, not EMPLOYEE; that row ties an employee to a
    // user's selection.
    void employee(const char* emp, const char* name, const char* hide, const char* user = "ADMIN")
    {
        // NEW_IC is the letter S before the employee number, so M1 gets SM1, which the SRS test
        // looks for in column 5.
        db::Query::run(db(), rq("INSERT INTO EMPLOYEE (EMP_NO, EMP_NAME, FUND_LEVY, FUND_CLASS, PAY_GROUP, HIDE_WAGE, NEW_IC, "
                                "BRANCH_CODE) VALUES (:E, :N, 'CLASS1', 'A', 'G1', :H, :I, 'B1')"),
                       {{rq("E"), rq(emp)}, {rq("N"), rq(name)}, {rq("H"), rq(hide)}, {rq("I"), rq("S") + rq(emp)}});
        db::Query::run(db(), rq("INSERT INTO EMPSERV (EMP_NO, USERID, COST_CENTRE) VALUES (:E, :U, 'C1')"),
                       {{rq("E"), rq(emp)}, {rq("U"), rq(user)}});
        // The salary takes effect in 2020, well before the first reported month, so 3000 holds for
        // the whole listing.
        db::Query::run(db(), rq("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, NEW_SALARY) VALUES (:E, :D, 3000)"),
                       {{rq("E"), rq(emp)}, {rq("D"), QDate(2020, 1, 1)}});
        db::Query::run(db(), rq("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE) VALUES ('202603', 'E', :E)"), {{rq("E"), rq(emp)}});
        for (const char* period : {"202601", "202602", "202603"})
            db::Query::run(db(), rq("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, MSOWAGE, MSOADDWAGE) VALUES (:E, :P, 'E', 3012.40, 0)"),
                           {{rq("E"), rq(emp)}, {rq("P"), rq(period)}});
        // The two SRS amounts carry opposite signs. The report keeps them so in columns 7 and 8
        // but adds their sizes in column 9: 120 + 170.05 = 290.05.
        db::Query::run(db(), rq("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES "
                                "('202603', 'E', :E, 'SRSEE', -120), ('202603', 'E', :E, 'SRSER', 170.05)"),
                       {{rq("E"), rq(emp)}});
    }

    // Reads one column down to the sheet's last row inclusive. An empty cell gives an empty string
    // instead of being skipped, so a comparison also catches gaps and surplus rows at the end.
    static QStringList column(const sheet::Sheet& s, int col, int fromRow)
    {
        QStringList out;
        for (int r = fromRow; r <= s.lastRow(); ++r) out << s.value(r, col).toText();
        return out;
    }

    // Read by the generators and the dialogs alike; a test may change it between two runs, as the
    // MSO test does with hideWage.
    reports::ReportSession session_;
    ui::ScriptedPrompt prompt_;
    QTemporaryDir dir_;
};

TEST_P(RetirementSheetsTest, MsoListingHoldsTheUsersVisibleEmployeesMonthByMonth)
{
    const QString file = dir_.filePath(rq("MSO_REPORT.XLSX"));
    reports::GenerateMsoCheckingSheet(db(), session_, prompt_, file);
    const sheet::Workbook wb = sheet::readXlsx(file);
    const sheet::Sheet& s = wb.sheets().first();
    EXPECT_EQ(s.value(0, 0).toText(), rq("Employee#"));
    EXPECT_EQ(s.value(0, 14).toText(), rq("Ord MSO$"));
    // Three months of M1, an empty row, three of M2: H1's wages are hidden.
    EXPECT_EQ(column(s, 0, 1), (QStringList{rq("M1"), rq("M1"), rq("M1"), QString(), rq("M2"), rq("M2"), rq("M2")}));
    // Row 3 is the third row of M1, hence March: the months run upwards below the heading in row
    // 0.
    EXPECT_EQ(s.value(3, 2).toText(), rq("202603"));
    // The amount is stored as a number, so its text loses the trailing zero of 3012.40.
    EXPECT_EQ(s.value(3, 5).toText(), rq("3012.4"));
    // 2 % of 3,012.40 rounded to the dollar.
    EXPECT_EQ(s.value(3, 14).toText(), rq("60"));
    EXPECT_EQ(s.value(3, 3).toText(), rq("3000"));

    // With the flag off H1 joins the listing. The same file is written again, and its three rows
    // are counted without regard to where they stand.
    session_.user.hideWage = rq("N");
    reports::GenerateMsoCheckingSheet(db(), session_, prompt_, file);
    EXPECT_EQ(column(sheet::readXlsx(file).sheets().first(), 0, 1).count(rq("H1")), 3);
}

TEST_P(RetirementSheetsTest, SrsReportFillsTheChosenTemplate)
{
    // Templates of two sheets; the listing keeps what else they hold.
    for (const char* name : {"pivotDetail.xlsx", "pivotSummary.xlsx"}) {
        sheet::Workbook t;
        // The template's own file name is put in a cell the report leaves alone, so the finished
        // workbook tells which template it was made from.
        t.addSheet(rq("Report")).set(2, 0, sheet::CellValue::str(QString::fromLatin1(name)));
        t.addSheet(rq("Data")).set(3, 0, sheet::CellValue::str(rq("No")));
        sheet::writeXlsx(t, dir_.filePath(QString::fromLatin1(name)));
    }
    // The third case shows that the kind is compared with its capitals: "detail" is not "Detail"
    // and gets the summary template.
    struct Case {
        const char* kind;
        const char* templateName;
    } cases[] = {{"Detail", "pivotDetail.xlsx"}, {"Summary", "pivotSummary.xlsx"}, {"detail", "pivotSummary.xlsx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each round writes over the same file, so the marker read below also proves that the
        // previous round's workbook was replaced.
        const QString file = dir_.filePath(rq("SRS.XLSX"));
        reports::GenerateSrsCheckingSheet(db(), session_, file, rq(c.kind), dir_.path());
        const sheet::Workbook wb = sheet::readXlsx(file);
        // Stops here when a sheet is missing, since the indexing below would run out of range.
        ASSERT_EQ(wb.sheets().size(), 2);
        const sheet::Sheet& title = wb.sheets()[0];
        const sheet::Sheet& data = wb.sheets()[1];
        EXPECT_EQ(title.value(0, 0).toText(), rq("VELTO TRADING"));
        EXPECT_EQ(title.value(1, 0).toText(), rq("SRS Contribution Report for month of Mar 2026"));
        EXPECT_EQ(title.value(2, 0).toText(), QString::fromLatin1(c.templateName));
        EXPECT_EQ(data.value(3, 0).toText(), rq("No"));
        // Data rows start at 4, under the template's heading in row 3. The exact list also proves
        // that the sheet ends with M2.
        EXPECT_EQ(column(data, 1, 4), (QStringList{rq("M1"), rq("M2")}));
        EXPECT_EQ(data.value(4, 0).toText(), rq("1"));
        EXPECT_EQ(data.value(4, 5).toText(), rq("SM1"));
        EXPECT_EQ(data.value(4, 7).toText(), rq("-120"));
        EXPECT_EQ(data.value(4, 8).toText(), rq("170.05"));
        EXPECT_EQ(data.value(4, 9).toText(), rq("290.05"));
    }
    // Without templates the plain workbook of two sheets is written.
    const QString plain = dir_.filePath(rq("PLAIN.XLSX"));
    reports::GenerateSrsCheckingSheet(db(), session_, plain, rq("Detail"), QString());
    const sheet::Workbook wb = sheet::readXlsx(plain);
    ASSERT_EQ(wb.sheets().size(), 2);
    EXPECT_EQ(column(wb.sheets()[1], 1, 4), (QStringList{rq("M1"), rq("M2")}));
}

TEST_P(RetirementSheetsTest, DialogChoosesTheFileAndGeneratesAgain)
{
    QStringList opened;
    QString browseAnswer;
    reports::RetirementFormHooks hooks;
    hooks.outputFolder = dir_.path();
    // Captured by reference, so the test changes the answer between clicks; an empty answer means
    // cancelled. The captured variables are declared before the forms and therefore outlive them.
    hooks.browse = [&](const QString&) { return browseAnswer; };
    hooks.openFile = [&](const QString& path) { opened << path; };
    const auto native = [&](const char* name) { return QDir::toNativeSeparators(dir_.filePath(QString::fromLatin1(name))); };

    reports::TFormRep srs(db(), session_, prompt_, hooks);
    srs.setReportKind(rq("SRS"));
    // A child widget reports itself visible only once its window is shown, so this precedes the
    // isVisible check.
    srs.show();
    auto* box = srs.findChild<QLineEdit*>(rq("edtFilename"));
    auto* list = srs.findChild<QComboBox*>(rq("wwDBComboBox1"));
    ASSERT_TRUE(box && list);
    EXPECT_EQ(srs.windowTitle(), rq("SRS Report Dialog"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentText(), rq("Detail"));
    // The proposed name has DETAIL in capitals but Summary as the list spells it; the comparison
    // minds the case.
    EXPECT_EQ(box->text(), native("SRSREPORT_DETAIL.XLSX"));
    list->setCurrentIndex(1);
    EXPECT_EQ(box->text(), native("SRSREPORT_Summary.XLSX"));
    list->setCurrentIndex(0);
    EXPECT_EQ(box->text(), native("SRSREPORT_DETAIL.XLSX"));
    // Text that matches neither entry leaves the proposed file name as it was.
    list->setEditText(rq("Quarterly"));
    EXPECT_EQ(box->text(), native("SRSREPORT_DETAIL.XLSX"));
    // Browsing: cancelled keeps the name, confirmed replaces it.
    srs.btnBrowseClick();
    EXPECT_EQ(box->text(), native("SRSREPORT_DETAIL.XLSX"));
    browseAnswer = dir_.filePath(rq("first.xlsx"));
    srs.btnBrowseClick();
    EXPECT_EQ(box->text(), browseAnswer);
    auto* generate = srs.findChild<QPushButton*>(rq("btn2"));
    generate->click();
    box->setText(dir_.filePath(rq("second.xlsx")));
    // The second click on the same form proves that the button is enabled again after a run and
    // that the new name is used.
    generate->click();
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_EQ(opened, (QStringList{dir_.filePath(rq("first.xlsx")), dir_.filePath(rq("second.xlsx"))}));
    EXPECT_TRUE(QFile::exists(dir_.filePath(rq("first.xlsx"))));
    EXPECT_TRUE(QFile::exists(dir_.filePath(rq("second.xlsx"))));
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(QLatin1Char('|')).toStdString();

    // A failure is shown, nothing is opened, and the button comes back.
    box->setText(dir_.filePath(rq("no/such/folder/x.xlsx")));
    // The folder does not exist, so writing fails: one message is added and the opened list stays
    // at two.
    generate->click();
    EXPECT_EQ(prompt_.texts().size(), 1);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(generate->isEnabled());

    reports::TFormRep mso(db(), session_, prompt_, hooks);
    mso.setReportKind(rq("MSO"));
    mso.show();
    EXPECT_EQ(mso.windowTitle(), rq("MSO Checking Report"));
    // The list exists on the MSO dialog too, only hidden; findChild finds hidden widgets as well.
    EXPECT_FALSE(mso.findChild<QComboBox*>(rq("wwDBComboBox1"))->isVisible());
    EXPECT_EQ(mso.findChild<QLineEdit*>(rq("edtFilename"))->text(), native("MSO_REPORT.XLSX"));
    mso.findChild<QPushButton*>(rq("btn2"))->click();
    EXPECT_EQ(opened.last(), native("MSO_REPORT.XLSX"));
    EXPECT_EQ(sheet::readXlsx(dir_.filePath(rq("MSO_REPORT.XLSX"))).sheets().first().value(1, 0).toText(), rq("M1"));

    // Any other kind does nothing.
    reports::TFormRep other(db(), session_, prompt_, hooks);
    other.setReportKind(rq("XYZ"));
    other.findChild<QPushButton*>(rq("btn2"))->click();
    // Still the two SRS files and the one MSO file, so the click on the unknown kind opened
    // nothing.
    EXPECT_EQ(opened.size(), 3);
}

// Parameterised tests run only through an instantiation, which this supplies for the suite.
VELTO_DB_TEST_SUITE(RetirementSheetsTest);

} // namespace
} // namespace velto::test
