// A company made in the program goes into its first month: its
// administrator sets up the first leave year in "Leave Administration"
// (the start date is his to type while the year holds no leave), and the
// window shows the year when it opens again; the report writer's "Report
// Generator" and "Custom Report" are open to him. Then the month itself,
// paid, printed, banked and filed with the CPF Board through the windows.
#include "acceptance_payroll.h"

#include "common/forms/TFormViewer.h"
#include "cpf/forms/TRptParamPeriod2.h"
#include "leave/forms/leave_year_setup_form.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "reports/summary/forms/TQRprnForm2.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

namespace velto::acceptance {
namespace {

class FirstMonthAcceptanceTest : public AcceptanceTest {};

TEST_P(FirstMonthAcceptanceTest, MasterSetsUpTheFirstLeaveYear)
{
    createCompany(QStringLiteral("FIRST"), QStringLiteral("FIRST MONTH PTE LTD"));
    const QString period = currentPeriod();
    const QString year = period.left(4);
    bool saved = false, shownAgain = false;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("FIRST"), period, [&](shell::TFormMain& main) {
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            auto* start = widget<QDateEdit>(form, QStringLiteral("dtpStart"));
            ASSERT_NE(start, nullptr);
            EXPECT_TRUE(start->isEnabled());
            auto* periodBox = widget<QComboBox>(form, QStringLiteral("cboPeriod"));
            ASSERT_NE(periodBox, nullptr);
            periodBox->setEditText(year);
            start->setDate(QDate(year.toInt(), 1, 1));
            emit start->editingFinished();
            auto* prorate = widget<QComboBox>(form, QStringLiteral("cboProrate"));
            prorate->setCurrentIndex(prorate->findData(QStringLiteral("F")));
            prompt().answerNo(QStringLiteral("recalculate"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnSave")));
            saved = true;
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            shownAgain = true;
            EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("cboPeriod"))->currentText(), year);
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtEnd"))->text(), QStringLiteral("31/12/") + year);
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        for (const char* item : {"ReportGenerator1", "CustomReport1"}) {
            QString why;
            EXPECT_TRUE(reachable(main, QLatin1String(item), &why)) << item << ": " << why.toStdString();
        }
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(shownAgain);
    EXPECT_FALSE(prompt().anyContains(QStringLiteral("Access Denied")) || prompt().anyContains(QStringLiteral("Error")))
        << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

// Four monthly staff, one of each race with a self-help fund, each paid
// into his bank account.
const Hire kRaces[] = {
    {"C001", "TAN WEI MING", "S9612345J", "M", QDate(1996, 4, 2), QDate(2024, 2, 5), "5000.00", "CHIN", "7171", "", "0011234567"},
    {"I001", "RAJESH KUMAR", "S8523456J", "M", QDate(1985, 8, 9), QDate(2021, 6, 1), "4000.00", "INDI", "7171", "", "0035012345"},
    {"M001", "NUR AISYAH", "S9134567F", "F", QDate(1991, 11, 23), QDate(2022, 3, 14), "3000.00", "MALA", "7375", "", "3201234567"},
    {"U001", "DEREK DE SOUZA", "S0045678J", "M", QDate(2000, 1, 30), QDate(2026, 7, 1), "700.00", "EURA", "7171", "", "0027654321"},
};

class FirstMonthPaidTest : public PayrollAcceptanceTest {
protected:
    // What the windows a step opens one after another show: the report
    // viewer's text and the print previews' lines, each window closed once
    // read.
    struct Shown {
        QStringList viewers;
        QList<QStringList> previews;
    };
    static std::unique_ptr<test::Repeating> reading(Shown& shown)
    {
        return std::make_unique<test::Repeating>([&shown] {
            for (QWidget* t : QApplication::topLevelWidgets()) {
                if (!t->isVisible())
                    continue;
                if (auto* viewer = qobject_cast<common::TFormViewer*>(t)) {
                    shown.viewers << viewer->editor()->toPlainText();
                    viewer->reject();
                } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(t)) {
                    shown.previews << previewLines(*preview);
                    preview->reject();
                }
            }
        });
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    // "Company Setup": the company's CPF submission number and the bank
    // account it pays from, on the page "Company Profile".
    void setUpCompanyAccounts(shell::TFormMain& main)
    {
        bool shown = false;
        whenShown<QDialog>([&](QDialog& form) {
            shown = true;
            type(widget<QLineEdit>(form, QStringLiteral("FieldCFUND_NO")), QStringLiteral("201912345KPTE01"));
            type(widget<QLineEdit>(form, QStringLiteral("FieldCBANK_CODE")), QStringLiteral("7171"));
            type(widget<QLineEdit>(form, QStringLiteral("FieldCBANK_ACCOUNT_NO")), QStringLiteral("0720123456"));
            prompt().answerYes(QStringLiteral("Data Change ,Save?"));
            form.close();
        }, QStringLiteral("FormPayParam"));
        click(main, QStringLiteral("Profiles"));
        EXPECT_TRUE(shown);
    }
};

// A fixed-width record: blanks with each text at its column (from 0).
QByteArray record(int width, std::initializer_list<std::pair<int, const char*>> fields)
{
    QByteArray line(width, ' ');
    for (const auto& [at, text] : fields)
        line.replace(at, int(qstrlen(text)), text);
    return line + "\r\n";
}

// A company made in the company window pays its first month through the
// windows alone: its administrator keeps the company's CPF submission
// number and bank account in "Company Setup", adds the pay group and four
// employees of each race (the employee form gives each his self-help
// fund), sets up the leave year and pays the month. The CPF return
// listing shows each one's CPF, fund and levy, the payslips print, the
// DBS file lands in the company's reports folder, the CPF submission file
// holds its header, summary, detail and trailer records, and a day of
// annual leave shows in the leave record's ledger.
TEST_P(FirstMonthPaidTest, ACreatedCompanyPaysItsFirstMonthThroughTheWindows)
{
    createCompany(QStringLiteral("FIRST"), QStringLiteral("FIRST MONTH PTE LTD"));
    const QString period = QStringLiteral("202612");
    const QString reports = dataFolder() + QStringLiteral("REPORTS/");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("FIRST"), period, [&](shell::TFormMain& main) {
        setUpCompanyAccounts(main);
        makePayGroup(main, 2026);
        hire(main, {std::begin(kRaces), std::end(kRaces)});
        setUpLeaveYear(main, 2026);
        payMonth(main, 4);

        // The CPF return listing: each one's CPF (37 % of his wage, the
        // part-timer's 17 % and 60 % of the wage above 500.00), his fund
        // (CDAC 1.50, the mosque fund 6.50, SINDA 7.00, the Eurasian fund
        // 2.00) and the levy: 0.25 % of the wage, at least 2.00 and at most
        // 11.25.
        QStringList lines;
        whenShown<cpf::TRptParamPeriod2>([&](cpf::TRptParamPeriod2& form) {
            lines = previewOf([&] { press(widget<QPushButton>(form, QStringLiteral("BitBtnGenerate"))); });
        });
        click(main, QStringLiteral("CPFRETURNLANDSCAPE1"));
        const QString listing = lines.join(QLatin1Char('\n'));
        for (const char* line : {
                 "NO | EMPLOYEE ID | EMPLOYEE NAME | CPF A/C NO | TOTAL CONT- | TOTAL | ORDINARY | ADDITIO- | EMPLOYEE | "
                 "EMPLOYER | CDAC | MOSQ | SINDA | EUCF | COMC | SDL",
                 "1 | U001 | DEREK DE SOUZA | S0045678.0 | 239.00 | 700.00 | 700.00 | 0.00 | 120.00 | 119.00 | 0.00 | 0.00 | "
                 "0.00 | 2.00 | 0.00 | 2.00",
                 "2 | M001 | NUR AISYAH | S9134567.6 | 1110.00 | 3,000.00 | 3,000.00 | 0.00 | 600.00 | 510.00 | 0.00 | 6.50 | "
                 "0.00 | 0.00 | 0.00 | 7.50",
                 "3 | I001 | RAJESH KUMAR | S8523456.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | 680.00 | 0.00 | "
                 "0.00 | 7.00 | 0.00 | 0.00 | 10.00",
                 "4 | C001 | TAN WEI MING | S9612345.0 | 1850.00 | 5,000.00 | 5,000.00 | 0.00 | 1000.00 | 850.00 | 1.50 | "
                 "0.00 | 0.00 | 0.00 | 0.00 | 11.25",
                 "Grand Total | 4679.00 | 12700.00 | 12700.00 | 0.00 | 2520.00 | 2159.00 | 1.50 | 6.50 | 7.00 | 2.00 | 0.00 | "
                 "30.75",
             })
            EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << listing.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("QUERY: | USERID : MASTER | EMPLOYER REF NO: | 201912345KPTE01")))
            << listing.toStdString();

        // The payslips of the month, in the report viewer.
        Shown slips;
        whenShown<payslip::TRptParamPaySlip>([&](payslip::TRptParamPaySlip& form) {
            const auto read = reading(slips);
            widget<QDateEdit>(form, QStringLiteral("wwDBDateTimePicker1"))->setDate(QDate(2026, 12, 31));
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            form.reject();
        });
        click(main, QStringLiteral("PaySlip1"));
        ASSERT_EQ(slips.viewers.size(), 1) << texts().toStdString();
        const struct {
            const char* emp;
            const char* name;
            QStringList lines;
        } payslips[] = {
            {"C001", "TAN WEI MING",
             {"BASIC ( 5000.00 ) 5000.00 O EMPLOYEE CPF -1000.00", "CDAC FUND -1.50 N",
              "SGD TOTAL EARNINGS 5000.00 SGD TOTAL DEDUCTIONS -1001.50", "NETT WAGE 3998.50", "CPF / FWL 1850.00"}},
            {"I001", "RAJESH KUMAR",
             {"BASIC ( 4000.00 ) 4000.00 O EMPLOYEE CPF -800.00", "SINDA FUND -7.00 N",
              "SGD TOTAL EARNINGS 4000.00 SGD TOTAL DEDUCTIONS -807.00", "NETT WAGE 3193.00", "CPF / FWL 1480.00"}},
            {"M001", "NUR AISYAH",
             {"BASIC ( 3000.00 ) 3000.00 O EMPLOYEE CPF -600.00", "MOSQUE BUILDING & MENDAKI FUND -6.50 N",
              "SGD TOTAL EARNINGS 3000.00 SGD TOTAL DEDUCTIONS -606.50", "NETT WAGE 2393.50", "CPF / FWL 1110.00"}},
            {"U001", "DEREK DE SOUZA",
             {"BASIC ( 700.00 ) 700.00 O EMPLOYEE CPF -120.00", "EURASIAN COMMUNITY FUND -2.00 N",
              "SGD TOTAL EARNINGS 700.00 SGD TOTAL DEDUCTIONS -122.00", "NETT WAGE 578.00", "CPF / FWL 239.00"}},
        };
        for (const auto& p : payslips) {
            SCOPED_TRACE(p.emp);
            const QStringList slip =
                payslipOf(slips.viewers.first(), QStringLiteral("FIRST MONTH PTE LTD"), QLatin1String(p.emp));
            ASSERT_FALSE(slip.isEmpty()) << slips.viewers.first().toStdString();
            EXPECT_EQ(slip.value(1), QStringLiteral("NAME: ") + QLatin1String(p.name) + QStringLiteral(" EMP #: ")
                                         + QLatin1String(p.emp) + QStringLiteral(" PAY DATE 31/DEC/2026"));
            for (const QString& line : p.lines)
                EXPECT_TRUE(slip.contains(line)) << line.toStdString() << "\n" << slip.join(QLatin1Char('\n')).toStdString();
        }

        // The bank file of DBS's format, proposed in the company's reports
        // folder: the file, then its bank listing, are shown.
        Shown bank;
        QString bankFile;
        QTime before, after;
        whenShown<QDialog>([&](QDialog& form) {
            auto* list = widget<QListWidget>(form, QStringLiteral("DBLookupListBox1"));
            const QList<QListWidgetItem*> dbs = list->findItems(QStringLiteral("DBS(G3)"), Qt::MatchExactly);
            ASSERT_EQ(dbs.size(), 1);
            list->scrollToItem(dbs.first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(dbs.first()).center());
            bankFile = widget<QLineEdit>(form, QStringLiteral("EditFileName"))->text();
            const auto read = reading(bank);
            before = QTime::currentTime();
            press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            after = QTime::currentTime();
            form.reject();
        }, QStringLiteral("FormOutDisk"));
        click(main, QStringLiteral("BankDiskette1"));
        EXPECT_EQ(bankFile, reports + QStringLiteral("FIRST MONTH PTE LTD/202612/DBS.TXT"));
        EXPECT_TRUE(prompt().texts().contains(QStringLiteral("Bank Filename : ") + bankFile + QStringLiteral(" is generated!")))
            << texts().toStdString();
        const QByteArray bankBytes = fileBytes(bankFile);
        // The header: the day and time the file was made, the value date,
        // the company's account and name; a record of each employee's
        // bank, account, name and nett wage in cents; the trailer with
        // the count, the total and the account hash.
        const QByteArray made = bankBytes.mid(8, 6);
        const QTime madeAt = QTime::fromString(QString::fromLatin1(made), QStringLiteral("HHmmss"));
        EXPECT_TRUE(madeAt.isValid() && madeAt >= before.addSecs(-1) && madeAt <= after) << made.constData();
        const QByteArray today = QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toLatin1();
        const QByteArray header = today + made;
        const QByteArray expectedBank =
            record(1000, {{0, header.constData()}, {22, (today + "0720123456").constData()}, {64, "FIRST MONTH PTE LTD"},
                          {238, "00001"}, {278, "C"}, {998, "01"}})
            + record(1000, {{0, "22"}, {37, "DBSSSGSGXXX"}, {72, "0011234567"}, {106, "TAN WEI MING"},
                            {246, "SALASGD00000399850"}, {439, "N"}, {998, "10"}})
            + record(1000, {{0, "22"}, {37, "DBSSSGSGXXX"}, {72, "0027654321"}, {106, "DEREK DE SOUZA"},
                            {246, "SALASGD00000057800"}, {439, "N"}, {998, "10"}})
            + record(1000, {{0, "22"}, {37, "DBSSSGSGXXX"}, {72, "0035012345"}, {106, "RAJESH KUMAR"},
                            {246, "SALASGD00000319300"}, {439, "N"}, {998, "10"}})
            + record(1000, {{0, "22"}, {37, "UOVBSGSGXXX"}, {72, "3201234567"}, {106, "NUR AISYAH"},
                            {246, "SALASGD00000239350"}, {439, "N"}, {998, "10"}})
            + record(1000, {{0, "0000000000400000000000101630000000000000000000000000000000"}, {84, "45675802460"},
                            {998, "20"}});
        EXPECT_EQ(bankBytes, expectedBank);
        ASSERT_EQ(bank.viewers.size(), 1);
        EXPECT_EQ(bank.viewers.first().toLatin1(), QByteArray(expectedBank).replace("\r\n", "\n").chopped(1));
        ASSERT_EQ(bank.previews.size(), 1);
        for (const char* line : {"ORIGINATOR NAME   :FIRST MONTH PTE LTD",
                                 "1 | 7171 | 0011234567 | TAN WEI MING | 3,998.50 | PAY | C001",
                                 "2 | 7171 | 0027654321 | DEREK DE SOUZA | 578.00 | PAY | U001",
                                 "3 | 7171 | 0035012345 | RAJESH KUMAR | 3,193.00 | PAY | I001",
                                 "4 | 7375 | 3201234567 | NUR AISYAH | 2,393.50 | PAY | M001", "Grand Total : | 10,163.00"})
            EXPECT_TRUE(bank.previews.first().contains(QLatin1String(line)))
                << line << "\n" << bank.previews.first().join(QLatin1Char('\n')).toStdString();

        // The CPF submission file of the month, then its payment advice.
        Shown cpfShown;
        QString cpfPath;
        whenShown<QDialog>([&](QDialog& form) {
            cpfPath = widget<QLineEdit>(form, QStringLiteral("FilenameEdit1"))->text();
            before = QTime::currentTime();
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
        }, QStringLiteral("TCPFPAL_DIALOG"));
        {
            const auto read = reading(cpfShown);
            click(main, QStringLiteral("CPFPAL"));
            after = QTime::currentTime();
        }
        EXPECT_EQ(cpfPath, reports + QStringLiteral("FIRST/202612/201912345KPTE01DEC202601.DTL"));
        const QByteArray cpfBytes = fileBytes(cpfPath);
        const QByteArray cpfMade = cpfBytes.mid(33, 6);
        const QTime cpfAt = QTime::fromString(QString::fromLatin1(cpfMade), QStringLiteral("HHmmss"));
        EXPECT_TRUE(cpfAt.isValid() && cpfAt >= before.addSecs(-1) && cpfAt <= after) << cpfMade.constData();
        // Lines of 150 characters: the submission number widens the
        // employer's field to 15. The summary: CPF 4,679.00, each fund with
        // its one donor, the levy; a detail record of each employee's CPF
        // and wage and one of his fund; the trailer's count of 16 records
        // and their total of 4,726.00.
        const QByteArray ref = "201912345KPTE01PTE01 01";
        QByteArray expectedCpf = record(150, {{0, "H"}, {2, (ref + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                                                  .toLatin1() + cpfMade + "CPFPAL.DTL").constData()}});
        for (const char* summary : {"202612010000004679000000000", "202612020000000006500000001", "202612030000000007000000001",
                                    "202612040000000001500000001", "202612050000000002000000001", "202612110000000030000000000"})
            expectedCpf += record(150, {{0, "S"}, {2, (ref + summary).constData()}});
        for (const char* detail : {
                 "20261201S0045678000000002390000000700000000000000EDEREK DE SOUZA",
                 "20261205S0045678000000000020000000000000000000000 DEREK DE SOUZA",
                 "20261201S8523456000000014800000004000000000000000ERAJESH KUMAR",
                 "20261203S8523456000000000070000000000000000000000 RAJESH KUMAR",
                 "20261201S9134567600000011100000003000000000000000ENUR AISYAH",
                 "20261202S9134567600000000065000000000000000000000 NUR AISYAH",
                 "20261201S9612345000000018500000005000000000000000ETAN WEI MING",
                 "20261204S9612345000000000015000000000000000000000 TAN WEI MING"})
            expectedCpf += record(150, {{0, "D"}, {2, (ref + detail).constData()}});
        expectedCpf += record(150, {{0, "T"}, {2, (ref + "0000016000000000472600").constData()}});
        EXPECT_EQ(cpfBytes, expectedCpf);
        ASSERT_EQ(cpfShown.viewers.size(), 1) << texts().toStdString();
        EXPECT_TRUE(cpfShown.viewers.first().startsWith(QString::fromLatin1(expectedCpf.left(150))));
        ASSERT_EQ(cpfShown.previews.size(), 1) << texts().toStdString();
        const QStringList& advice = cpfShown.previews.first();
        // The advice's page, then the return's cover page.
        for (const char* line : {"CPF CONTRIBUTION | 4,679.00 | 4", "Total CPF | 4,679.00 | 4", "Total Due | 4,726.00",
                                 "Mosque Building & Mendaki Fund (MBMF) | 6.50 | 1", "SINDA Fund | 7.00 | 1",
                                 "CDAC Fund | 1.50 | 1", "Eurasian Community Fund ( ECF) | 2.00 | 1",
                                 "Skill Development Levy (SDL) | 30.00 | 4", "TOTAL | 4,726.00"})
            EXPECT_TRUE(advice.contains(QLatin1String(line))) << line << "\n" << advice.join(QLatin1Char('\n')).toStdString();

        // The payroll register of the month, as the report menu offers it.
        QStringList register_;
        whenShown<reports::TQRprnForm2>([&](reports::TQRprnForm2& form) {
            register_ = previewOf([&] { press(widget<QPushButton>(form, QStringLiteral("Preview"))); });
            form.reject();
        });
        click(main, QStringLiteral("PayrollSummaryReportLandscape1"));
        // Each employee's line under his name, by department NONE: basic,
        // NPL, overtime, rest day, bonus, allowance and deduction with CPF,
        // gross, allowance and deduction without, the fund, his CPF (whole
        // dollars), nett, employer CPF, total CPF, CPF wage, levy, SDL;
        // then the department's, the category's and the grand totals.
        const QString registerText = register_.join(QLatin1Char('\n'));
        EXPECT_TRUE(register_.contains(QStringLiteral("PAYROLL SUMMARY REPORT FOR 202612"))) << registerText.toStdString();
        const std::pair<const char*, const char*> registerLines[] = {
            {"Employee : | ( U001 ) | DEREK DE SOUZA",
             "700.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 700.00 | 0.00 | 0.00 | -2.00 | -120 | 578.00 | 119 | 239 | "
             "700.00 | 0.00 | 2.00"},
            {"Employee : | ( M001 ) | NUR AISYAH",
             "3,000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 3,000.00 | 0.00 | 0.00 | -6.50 | -600 | 2,393.50 | 510 | "
             "1,110 | 3,000.00 | 0.00 | 7.50"},
            {"Employee : | ( I001 ) | RAJESH KUMAR",
             "4,000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 4,000.00 | 0.00 | 0.00 | -7.00 | -800 | 3,193.00 | 680 | "
             "1,480 | 4,000.00 | 0.00 | 10.00"},
            {"Employee : | ( C001 ) | TAN WEI MING",
             "5,000.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 5,000.00 | 0.00 | 0.00 | -1.50 | -1,000 | 3,998.50 | 850 | "
             "1,850 | 5,000.00 | 0.00 | 11.25"},
            {"Department NONE Subtotal",
             "Total Employee# 4 | 12,700.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 12,700.00 | 0.00 | 0.00 | -17.00 | "
             "-2,520 | 10,163.00 | 2,159 | 4,679 | 12700.00 | 0.00 | 30.75"},
            {"Category NONE Total",
             "Total Employee# 4 | 12,700.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 12,700.00 | 0.00 | 0.00 | -17.00 | "
             "-2,520 | 10,163.00 | 2,159 | 4,679 | 12700.00 | 0.00 | 30.75"},
            {"Grand Total",
             "Total Employee# 4 | 12,700.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 12,700.00 | 0.00 | 0.00 | -17.00 | "
             "-2,520 | 10,163.00 | 2,159 | 4,679 | 12,700.00 | 0.00 | 30.75"},
        };
        for (const auto& [heading, figures] : registerLines) {
            const qsizetype at = register_.indexOf(QLatin1String(heading));
            ASSERT_GE(at, 0) << heading << "\n" << registerText.toStdString();
            EXPECT_EQ(register_.value(at + 1), QLatin1String(figures)) << heading;
        }

        // A day of annual leave for C001 on Monday 14 December, approved:
        // the leave record's ledger of the year shows it taken from the
        // days the leave year's annual leave calculation worked out from the
        // created company's bands, so no question of no-pay leave comes up.
        takeLeaveDay(main, QStringLiteral("C001"), QStringLiteral("14/12/2026"), [&](QDialog& form) {
            auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGrid1"));
            ASSERT_EQ(grid->rowCount(), 1) << texts().toStdString();
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("ANNU"));
            EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("14/12/2026"));
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtTaken"))->text(), QStringLiteral("1.00"));
            // The year's entitlement, all accrued by December: January in
            // his second year of service (8 days), from his anniversary on
            // 5 February his third (9), (1 x 8 + 11 x 9) / 12 = 8.92.
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtYrEntitle"))->text(), QStringLiteral("8.92"));
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtEntitle"))->text(), QStringLiteral("8.92"));
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtBalance"))->text(), QStringLiteral("7.92"));
            EXPECT_EQ(widget<QLabel>(form, QStringLiteral("lblYearEnd"))->text(),
                      QStringLiteral("ANNU Leave Taken at as Prd 12 : 1.00 Bal : 7.92"));
        });
    })) << texts().toStdString();
    EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(FirstMonthAcceptanceTest);
VELTO_ACCEPTANCE_SUITE(FirstMonthPaidTest);

} // namespace
} // namespace velto::acceptance
