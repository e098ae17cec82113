// The CPF wage dialog, the maintenance screen and the CPF payment advice,
// offscreen on both engines: what each shows, what a user's edit stores or
// refuses, and the reports' page model and PDF text.

#include "cpf/forms/TCPFMAXVarianceCheckingRpt.h"
#include "cpf/forms/TCPFPAL_DIALOG.h"
#include "cpf/forms/TFormSQLView.h"
#include "cpf/forms/TRptParamPeriod2.h"
#include "cpf/forms/cpf_pal_command.h"
#include "cpf/forms/cpf_payment_advice_report.h"
#include "cpf_edi_test_support.h"

#include "common/session/session.h"
#include "common/session/settings_file.h"
#include "platform/error.h"
#include "platform/db/query.h"
#include "platform/report/output.h"
#include "platform/ui/data/query_grid_model.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"
#include "support/db_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velto;
using velto::test::m;

namespace cpf_wage_forms_test {

QString q(const char* s) { return QString::fromLatin1(s); }

template <class W>
W* child(QWidget& form, const char* name)
{
    W* w = form.findChild<W*>(q(name));
    EXPECT_TRUE(w) << name;
    return w;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(q("pdftotext"), {q("-layout"), path, q("-")});
    if (!p.waitForFinished(30000))
        return {};
    // The PDF's ligatures ("ff", "ffi") read back as single characters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

class CpfWageFormsTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        company = std::make_unique<test::CpfEdiCompany>(db());
        for (const char* t : {"USERAUDIT", "AUDITDET", "AUDITDTL", "P_HIST1", "CPFMAX", "CODE"})
            if (!db().tableExists(q(t)))
                db().createTable(db::Catalogue::instance().get(q(t)));
        session.Db = &db();
        session.UserId = q("MASTER");
        session.CompanyCode = q("ACME");
        session.CompanyName = q("VELTO TRADING PTE LTD");
        session.setPeriod(q("202603"));
    }

    void ytdRow(const char* emp, const char* period, const char* cycle, const char* ow, const char* aw, const char* earned,
                const char* ee, const char* er)
    {
        db::Query::run(db(), q("INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, CPFOWWAGE, CPFAWWAGE, ACTUAL_AW_PAID, EMPLOYEECPF, "
                               "EMPLOYERCPF) VALUES (:E, :P, :C, :O, :A, :R, :EE, :ER)"),
                       {{q("E"), q(emp)}, {q("P"), q(period)}, {q("C"), q(cycle)}, {q("O"), m(ow)}, {q("A"), m(aw)},
                        {q("R"), m(earned)}, {q("EE"), m(ee)}, {q("ER"), m(er)}});
    }
    // 9,000.00 a month and a March bonus of 10,000.00 of which 4,000.00
    // were charged; CPF wages of the year 102,000.00.
    void ceilingEmployee(const char* emp, const char* name)
    {
        company->addEmployee({emp, name, "S7"});
        db::Query::run(db(), q("INSERT INTO EMP_PROS (EMP_CODE, PAY_EFFECTIVE_DATE, PROGRESSION_DATE, CODE, NEW_SALARY) "
                               "VALUES (:E, :D, :D, 'NEW', 9000)"),
                       {{q("E"), q(emp)}, {q("D"), QDate(2020, 1, 6)}});
        for (const auto& [period, wage] : {std::pair{"202601", "9000"}, std::pair{"202602", "9000"}, std::pair{"202603", "84000"}})
            db::Query::run(db(), q("INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, CPF_WAGE) VALUES (:P, 'E', :E, :W)"),
                           {{q("P"), q(period)}, {q("E"), q(emp)}, {q("W"), m(wage)}});
        ytdRow(emp, "202601", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202602", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202603", "E", "9000", "0", "0", "-1600", "1360");
        ytdRow(emp, "202603", "B", "0", "10000", "4000", "-2000", "1700");
    }

    std::unique_ptr<test::CpfEdiCompany> company;
    common::Session session;
    ui::ScriptedPrompt prompt;
};

QStringList figureTexts(QWidget& form)
{
    QStringList out;
    for (const char* name : {"EditCpfMax", "EditLessAw", "EditCpfMaxBalance", "EditEffectiveOw", "EditEffectiveAw", "EditYtdOw",
                             "EditYtdAw"})
        out << child<QLineEdit>(form, name)->text();
    return out;
}

TEST_P(CpfWageFormsTest, WageDialogShowsTheRowsAndFiguresAndGuardsTheEarnedWages)
{
    ceilingEmployee("W002", "Bravo Second");
    ceilingEmployee("W001", "Alpha First");
    cpf::TCPFMAXVarianceCheckingRpt form(db(), session, prompt, [](const report::Document&) {});
    EXPECT_EQ(form.windowTitle(), q("CPF Wages and Contributions Dialog"));
    auto* emp = child<QComboBox>(form, "wwDBLookupComboDlgEMP_NO");
    auto* name = child<QComboBox>(form, "wwDBLookupComboDlgNAME");
    auto* grid = child<QTableWidget>(form, "wwDBGrid1");
    ASSERT_EQ(emp->count(), 2);
    EXPECT_EQ(emp->currentText(), q("W001"));
    EXPECT_EQ(name->currentText(), q("Alpha First"));
    name->setCurrentIndex(name->findText(q("Bravo Second")));
    EXPECT_EQ(emp->currentText(), q("W002"));

    form.Button1Click();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(2, 0)->text() + grid->item(2, 1)->text(), q("202603B"));
    EXPECT_EQ(grid->item(2, 5)->text(), q("10,000.00"));
    EXPECT_EQ(grid->item(2, 6)->text(), q("4,000.00"));
    EXPECT_FALSE(grid->item(2, 5)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->item(2, 6)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(figureTexts(form), (QStringList{q("6,000.00"), q("4,000.00"), q("2,000.00"), q("96,000.00"), q("4,000.00"),
                                              q("27,000.00"), q("10,000.00")}));

    // One cent above the additional wages is refused and the cell shows
    // the stored amount again; the full amount is kept and the figures
    // follow.
    grid->item(2, 6)->setText(q("10000.01"));
    EXPECT_EQ(prompt.texts().last(), q("Earned AW Wages must be equal to less than CPF Additional Wages!"));
    EXPECT_EQ(grid->item(2, 6)->text(), q("4,000.00"));
    grid->item(2, 6)->setText(q("10,000.00"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT ACTUAL_AW_PAID FROM YTDEMPL WHERE EMPCODE = 'W002' AND CYCLE = 'B'")).asMoney(),
              m("10000"));
    EXPECT_EQ(figureTexts(form)[2], q("-4,000.00"));
    EXPECT_EQ(db::Query::scalar(db(), q("SELECT COUNT(*) FROM USERAUDIT")).asInt(), 2);

    // A typed number that is not the list's employee.
    emp->setEditText(q("NOBODY"));
    form.Button1Click();
    EXPECT_EQ(prompt.texts().last(), q("Unable to locate Employee# NOBODY"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(figureTexts(form), QStringList(7, q("0.00")));
}

TEST_P(CpfWageFormsTest, WagesCheckingReportOneEmployeeAPage)
{
    ceilingEmployee("W001", "Alpha First");
    ceilingEmployee("W002", "Bravo Second");
    report::Document shown;
    cpf::TCPFMAXVarianceCheckingRpt form(db(), session, prompt, [&](const report::Document& d) { shown = d; });
    form.PreviewClick();
    EXPECT_TRUE(child<QComboBox>(form, "wwDBLookupComboDlgEMP_NO")->currentText().isEmpty());
    ASSERT_EQ(shown.pageCount(), 2);
    EXPECT_EQ(shown.caption, q("CPF Wages Checking Report"));
    EXPECT_EQ(shown.pages[0].textsOf(q("EMP_NO")), QStringList{q("W001")});
    EXPECT_EQ(shown.pages[1].textsOf(q("EMP_NO")), QStringList{q("W002")});
    EXPECT_EQ(shown.textsOf(q("YTD01")), (QStringList{q("6,000.00"), q("6,000.00")}));
    EXPECT_EQ(shown.textsOf(q("YTD03")), (QStringList{q("2,000.00"), q("2,000.00")}));
    EXPECT_EQ(shown.pages[0].textsOf(q("PERIOD")), (QStringList{q("202601"), q("202602"), q("202603"), q("202603")}));
    EXPECT_EQ(shown.pages[0].textsOf(q("total_CPFOWWAGE")), QStringList{q("27,000.00")});
    EXPECT_EQ(shown.pages[0].textsOf(q("total_EMPLOYEECPF")), QStringList{q("-6,800.00")});
    EXPECT_EQ(shown.pages[0].textsOf(q("total_ACTUAL_AW_PAID")), QStringList{q("4,000.00")});
    EXPECT_TRUE(shown.pages[0].contains(q("VELTO TRADING PTE LTD")));

    QTemporaryDir dir;
    const QString path = dir.filePath(q("wages.pdf"));
    report::savePdf(shown, path);
    const QString text = pdfText(path);
    for (const char* expected : {"CPF Wages Checking Report", "Effective YTD Ordinary Wages :", "96,000.00", "Alpha First",
                                 "Bravo Second", "Effective Additional Wages", "27,000.00"})
        EXPECT_TRUE(text.contains(q(expected))) << expected;
}

TEST_P(CpfWageFormsTest, MaintenanceScreenConsoleAndChecks)
{
    company->addPay("K001", {.employee = "-100", .employer = "150", .ow = "1000"});
    db::Query::run(db(), q("UPDATE YTDEMPL SET OWCPFEMPEE = -90, EMPLOYEECPF = -100, OWCPFEMPER = 150 WHERE EMPCODE = 'K001'"));
    QTemporaryDir dir;
    cpf::TFormSQLView form(db(), session, prompt, dir.filePath(q("EXPORT.XLS")));
    EXPECT_EQ(child<QLineEdit>(form, "edt1")->text(), dir.filePath(q("EXPORT.XLS")));
    child<QPlainTextEdit>(form, "MEMO1")->setPlainText(q("SELECT EMPCODE, CPFOWWAGE FROM YTDEMPL"));
    form.OpenClick();
    ASSERT_TRUE(form.gridModel());
    EXPECT_EQ(form.gridModel()->rowCount(), 1);
    EXPECT_EQ(form.gridModel()->valueAt(0, q("EMPCODE")).asString(), q("K001"));
    form.ExportClick();
    EXPECT_TRUE(QFile::exists(dir.filePath(q("EXPORT.XLS"))));
    EXPECT_EQ(prompt.texts().last(), q("-Export completed-"));

    child<QPlainTextEdit>(form, "MEMO1")->setPlainText(q("SELECT * FROM NO_SUCH_TABLE"));
    const int before = int(prompt.texts().size());
    form.OpenClick();
    EXPECT_EQ(prompt.texts().size(), before + 1);   // the database's error, shown
    EXPECT_EQ(form.gridModel()->rowCount(), 1);      // the grid keeps the last rows

    QList<cpf::CpfConsistencyChecks::SplitDifference> listed;
    form.showLookup = [&](const auto& rows) { listed = rows; };
    form.CheckOwAwClick();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].empCode, q("K001"));
    form.CheckTablesClick();
    EXPECT_EQ(prompt.texts().last(), q("-COMPLETE-"));
}

TEST_P(CpfWageFormsTest, PaymentAdviceCommandPreviewsAndFilesThePdf)
{
    company->addEmployee({"P001", "Paid Employee", "S1234567D"});
    company->addEmployee({"P002", "Levy Worker", "G1234567X", "FWLCLS"});
    company->addPay("P001", {.total = "1500", .employee = "-600", .employer = "900", .sdf = "11.25"});
    company->addPay("P002", {.fwl = "450"});
    company->addFund("P001", "CDAC", "-3");
    company->addFund("P001", "COMC", "-1");
    QTemporaryDir root;
    report::Document shown;
    cpf::CpfPaymentAdviceReport advice(db(), session, prompt, root.path(), [&](const report::Document& d) { shown = d; });
    advice.setPrintedAt(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    cpf::CpfPalCommandHooks hooks;
    hooks.advice = &advice;
    bool fileControlsHidden = false;
    hooks.execDialog = [&](cpf::TCPFPAL_DIALOG& d) {
        d.show();
        fileControlsHidden = !child<QLineEdit>(d, "FilenameEdit1")->isVisible() && !child<QComboBox>(d, "wwDBComboBoxFORMAT")->isVisible();
        child<QCheckBox>(d, "CheckBoxFWL")->setChecked(false);
        child<QLineEdit>(d, "Edit1")->setText(q("2.00"));
        child<QLineEdit>(d, "EditCPFInterest")->setText(q("12.30"));
        d.BitBtn2Click();
        return d.result() == QDialog::Accepted;
    };
    ASSERT_TRUE(cpf::RunCpfPaymentAdviceCommand(session, prompt, nullptr, hooks));
    EXPECT_TRUE(fileControlsHidden);
    ASSERT_EQ(shown.pageCount(), 2);
    EXPECT_EQ(shown.caption, q("CPF Advise Report"));
    EXPECT_EQ(shown.textsOf(q("reference")), QStringList{q("200012345MAB001")});
    EXPECT_EQ(shown.textsOf(q("submissionMode")), QStringList{q("DISKETTE")});
    EXPECT_EQ(shown.textsOf(q("cpf")), QStringList{q("1,500.00")});
    EXPECT_EQ(shown.textsOf(q("fwl")), QStringList{q("450.00")});
    EXPECT_EQ(shown.textsOf(q("sdl")), QStringList{q("11.00")});
    EXPECT_EQ(shown.textsOf(q("p2_sdlNote")), QStringList{q("(Was 11.25 )")});
    EXPECT_EQ(shown.textsOf(q("comc")), QStringList{q("2.00")});
    EXPECT_EQ(shown.textsOf(q("cdac")), QStringList{q("3.00")});
    EXPECT_EQ(shown.textsOf(q("cpfInterest")), QStringList{q("12.30")});
    // 11 + 1,500 + 450 + 12.30 + 2 + 3
    EXPECT_EQ(shown.textsOf(q("totalDue")), QStringList{q("1,978.30")});
    EXPECT_EQ(shown.textsOf(q("p2_totalDue")), QStringList{q("1,978.30")});
    EXPECT_EQ(shown.textsOf(q("p2_employees")), QStringList{q("1 Employees ")});
    EXPECT_TRUE(shown.textsOf(q("mso")).isEmpty());
    // The Board's office and call centre as published, unless set.
    EXPECT_EQ(shown.textsOf(q("boardAddress1")), QStringList{q("238B Thomson Road, #08-00 Tower B Novena Square, ")});
    EXPECT_EQ(shown.textsOf(q("boardAddress2")), QStringList{q("Singapore 307685")});
    EXPECT_EQ(shown.textsOf(q("boardPhone")), QStringList{q("Tel: 1800-227-1188")});

    ASSERT_FALSE(advice.pdfPath().isEmpty());
    EXPECT_TRUE(advice.pdfPath().endsWith(q("/202603/CPF_ADVISE.pdf"))) << advice.pdfPath().toStdString();
    const QString text = pdfText(advice.pdfPath());
    for (const char* expected : {"PAYMENT ADVICE", "PART 1 : PAYMENT DETAILS FOR MARCH 2026", "1,978.30", "DISKETTE",
                                 "CPF RETURN VIA 3-1/2\" DISKETTE", "(Was 11.25 )"})
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(expected).simplified())) << expected;

    // The settings move the Board's address and number.
    {
        QFile ini(root.filePath(q("VELTO.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[CPF]\r\nBOARD_ADDRESS1=1 New Street,\r\nBOARD_PHONE=6222 1188\r\n");
    }
    const cpf::CpfBoardContact board =
        cpf::CpfBoardContact::from(common::SettingsFile::loadFile(root.filePath(q("VELTO.ini")), root.path()));
    EXPECT_EQ(board.address1, q("1 New Street,"));
    EXPECT_EQ(board.address2, q("Singapore 307685"));
    advice.setBoardContact(board);
    ASSERT_TRUE(cpf::RunCpfPaymentAdviceCommand(session, prompt, nullptr, hooks));
    EXPECT_EQ(shown.textsOf(q("boardAddress1")), QStringList{q("1 New Street,")});
    EXPECT_EQ(shown.textsOf(q("boardPhone")), QStringList{q("Tel: 6222 1188")});

    // Closed without "&Generate": no advice.
    shown = {};
    hooks.execDialog = [](cpf::TCPFPAL_DIALOG&) { return false; };
    EXPECT_FALSE(cpf::RunCpfPaymentAdviceCommand(session, prompt, nullptr, hooks));
    EXPECT_EQ(shown.pageCount(), 0);
}

// The landscape listing: grouped by department with the code's
// description, the contribution less voluntary CPF on the line but with it
// in the totals, the wages falling back to OW + AW, and an employee with
// nothing to list left out.
TEST_P(CpfWageFormsTest, LandscapeListingGroupsTotalsAndFilesThePdf)
{
    company->addEmployee({"L001", "Zed Sales", "S1000001A"});
    company->addEmployee({"L002", "Amy Sales", "S2000002B"});
    company->addEmployee({"L003", "Bob Office", "S3000003C"});
    company->addEmployee({"L004", "Nil Everything", "S4000004D"});
    company->addEmployee({"L005", "Sdl Only", "S5000005E"});
    company->addPay("L001", {.total = "1000", .employee = "-400", .employer = "600", .ow = "5000", .aw = "0", .volEr = "30", .volEe = "20"});
    company->addPay("L002", {.total = "500", .employee = "-200", .employer = "300", .ow = "2500", .aw = "500", .sdf = "6.25"});
    company->addPay("L003", {.total = "300", .employee = "-100", .employer = "200", .ow = "1500"});
    company->addPay("L004", {});
    company->addPay("L005", {.sdf = "2.5"});
    company->addFund("L002", "CDAC", "-1");
    company->addFund("L002", "CDAC", "-0.5", "B");
    db::Query::run(db(), q("UPDATE P_HTRX SET CPF_WAGE = 5000 WHERE EMPCODE = 'L001'"));
    for (const auto& [emp, dep] : {std::pair{"L001", "SAL"}, std::pair{"L002", "SAL"}, std::pair{"L003", "OFF"},
                                   std::pair{"L004", "OFF"}, std::pair{"L005", "OFF"}})
        db::Query::run(db(), q("UPDATE EMPSERV SET DEPARTMENT = :D WHERE EMP_NO = :E"), {{q("D"), q(dep)}, {q("E"), q(emp)}});
    db::Query::run(db(), q("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('DEP', 'SAL', 'Sales'), ('DEP', 'OFF', 'Office')"));

    QTemporaryDir root;
    ui::CountingProgress progress;
    cpf::CpfListingDialogHooks hooks;
    int refreshed = 0;
    hooks.refreshStatus = [&] { ++refreshed; };
    report::Document shown;
    hooks.showPreview = [&](const report::Document& d) { shown = d; };
    hooks.reportRoot = root.path();
    hooks.printedAt = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    session.QueryCode = q("ALL");
    // Rows another report left for the user go; another user's stay.
    db::Query::run(db(), q("INSERT INTO P_HIST1 (USERID, EMPCODE, ID, ALW_CODE, DESC01, YTD01) VALUES "
                           "('MASTER', 'L001', 1, ' 1', 'D1', 99), ('OTHER', 'L001', 1, ' 1', 'CPF_LSP', 77)"));
    cpf::TRptParamPeriod2 dialog(db(), session, prompt, progress, hooks);
    EXPECT_EQ(dialog.windowTitle(), q("CPF RETURN FOR PERIOD 202603"));
    auto* first = child<QComboBox>(dialog, "wwDBComboBox3");
    auto* second = child<QComboBox>(dialog, "wwDBComboBox2");
    EXPECT_EQ(first->currentText(), q("Category"));
    EXPECT_EQ(second->currentText(), q("Department"));
    EXPECT_EQ(second->itemText(0), q("company"));
    first->setCurrentIndex(first->findText(q("Department")));
    second->setCurrentIndex(second->findText(q("NA")));
    dialog.GenerateClick();
    EXPECT_EQ(dialog.outcome(), q("V"));
    EXPECT_EQ(refreshed, 1);
    // The user's work rows, one per listed employee: YTD01 the total CPF,
    // YTD02 .. YTD06 the wages and shares, YTD07 .. YTD11 the funds, YTD12
    // the voluntary CPF, DEC the signed levy.
    {
        QStringList rows;
        db::Query r(db(), q("SELECT * FROM P_HIST1 WHERE USERID = 'MASTER' ORDER BY EMPCODE"));
        for (r.open(); !r.eof(); r.next()) {
            QStringList f{r.text(q("DESC01")), r.text(q("EMPCODE")), r.text(q("ALW_DESC")), r.text(q("ALW_CODE")), r.text(q("DESC02"))};
            for (const char* c : {"YTD01", "YTD02", "YTD03", "YTD04", "YTD05", "YTD06", "YTD07", "YTD11", "YTD12", "DEC"})
                f << r.money(q(c)).toString(2);
            rows << f.join(q("|"));
        }
        EXPECT_EQ(rows, (QStringList{
                            q("CPF_LSP|L001|Zed Sales|S1000001A|SAL|1000.00|5000.00|5000.00|0.00|400.00|600.00|0.00|0.00|50.00|0.00"),
                            q("CPF_LSP|L002|Amy Sales|S2000002B|SAL|500.00|0.00|2500.00|500.00|200.00|300.00|1.50|0.00|0.00|6.25"),
                            q("CPF_LSP|L003|Bob Office|S3000003C|OFF|300.00|0.00|1500.00|0.00|100.00|200.00|0.00|0.00|0.00|0.00"),
                            q("CPF_LSP|L005|Sdl Only|S5000005E|OFF|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|2.50"),
                        }));
        EXPECT_EQ(db::Query::scalar(db(), q("SELECT YTD01 FROM P_HIST1 WHERE USERID = 'OTHER'")).asMoney(), Money::fromUnits(77));
    }
    ASSERT_GT(shown.pageCount(), 0);
    EXPECT_EQ(shown.textsOf(q("EMP_NAME")), (QStringList{q("Bob Office"), q("Sdl Only"), q("Amy Sales"), q("Zed Sales")}));
    EXPECT_EQ(shown.textsOf(q("g1_heading")), (QStringList{q("OFF  Office"), q("SAL  Sales")}));
    EXPECT_EQ(shown.textsOf(q("CONTRIBUTION")), (QStringList{q("300.00"), q("0.00"), q("500.00"), q("950.00")}));
    EXPECT_EQ(shown.textsOf(q("TOTAL_WAGES")), (QStringList{q("1,500.00"), q("0.00"), q("3,000.00"), q("5,000.00")}));
    EXPECT_EQ(shown.textsOf(q("YTD07")), (QStringList{q("0.00"), q("0.00"), q("1.50"), q("0.00")}));
    // The totals are those of the lines: Zed's 50.00 of voluntary CPF is
    // neither in his line nor in the totals (nor in the payment advice's
    // CPF line), and Amy's wages fall back to OW + AW in both.
    EXPECT_EQ(shown.textsOf(q("g1_CONTRIBUTION")), (QStringList{q("300.00"), q("1450.00")}));
    EXPECT_EQ(shown.textsOf(q("total_CONTRIBUTION")), QStringList{q("1750.00")});
    EXPECT_EQ(shown.textsOf(q("g1_TOTAL_WAGES")), (QStringList{q("1500.00"), q("8000.00")}));
    EXPECT_EQ(shown.textsOf(q("total_TOTAL_WAGES")), QStringList{q("9500.00")});
    EXPECT_EQ(shown.textsOf(q("total_DEC")), QStringList{q("8.75")});
    EXPECT_EQ(shown.textsOf(q("employerRef")), QStringList{q("200012345MAB001")});
    EXPECT_TRUE(shown.textsOf(q("title")).value(0).startsWith(q("CPF RETURN FOR THE MONTH OF MAR 2026 -  LANDSCAPE FORMAT")));

    ASSERT_FALSE(dialog.pdfPath().isEmpty());
    EXPECT_TRUE(dialog.pdfPath().endsWith(q("/202603/CPFRETURN.pdf")));
    const QString text = pdfText(dialog.pdfPath());
    for (const char* expected : {"LANDSCAPE FORMAT", "Grand Total", "Amy Sales", "Office", "1750.00"})
        EXPECT_TRUE(text.contains(q(expected))) << expected;

    // "&Print" prints the listing of the choices shown; a printer that
    // fails is told and leaves the dialog open for another try.
    QList<report::Document> printed;
    bool printerFails = true;
    hooks.print = [&](const report::Document& d) {
        if (printerFails) throw Error(q("The printer is not ready"));
        printed << d;
    };
    cpf::TRptParamPeriod2 print(db(), session, prompt, progress, hooks);
    child<QComboBox>(print, "wwDBComboBox3")->setCurrentIndex(child<QComboBox>(print, "wwDBComboBox3")->findText(q("Department")));
    child<QComboBox>(print, "wwDBComboBox2")->setCurrentIndex(child<QComboBox>(print, "wwDBComboBox2")->findText(q("NA")));
    print.show();
    const int told = int(prompt.texts().size());
    child<QPushButton>(print, "BitBtnPrint")->click();
    EXPECT_EQ(prompt.texts().size(), told + 1);
    EXPECT_TRUE(print.isVisible());
    EXPECT_NE(print.result(), int(QDialog::Accepted));
    printerFails = false;
    child<QPushButton>(print, "BitBtnPrint")->click();
    EXPECT_EQ(print.outcome(), q("P"));
    EXPECT_EQ(print.result(), int(QDialog::Accepted));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].textsOf(q("EMP_NAME")), shown.textsOf(q("EMP_NAME")));
    EXPECT_EQ(printed[0].textsOf(q("total_CONTRIBUTION")), QStringList{q("1750.00")});
}

VELTO_DB_TEST_SUITE(CpfWageFormsTest);

} // namespace cpf_wage_forms_test
