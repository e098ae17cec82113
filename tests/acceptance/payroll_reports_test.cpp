// The month's payroll reports on a created company, each reached from the
// report menu after the month was paid through "Pay Record": the net pay
// summary by payment channel, the CPF return listing beside the CPF
// payment advice, and the payroll summary spreadsheet.
#include "acceptance_payroll.h"

#include "cpf/forms/TRptParamPeriod2.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "reports/summary/forms/TQRprnForm2.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QDialog>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>


namespace velto::acceptance {
namespace {

class PayrollReportsTest : public PayrollAcceptanceTest {
protected:
    // A printed amount ("1,234.50") in cents, and back.
    static qint64 cents(QString text)
    {
        text.remove(QLatin1Char(','));
        const bool negative = text.startsWith(QLatin1Char('-'));
        const QStringList parts = text.remove(QLatin1Char('-')).split(QLatin1Char('.'));
        const qint64 c = parts.value(0).toLongLong() * 100 + parts.value(1).leftJustified(2, QLatin1Char('0')).toLongLong();
        return negative ? -c : c;
    }
    static QString amount(qint64 c, bool thousands)
    {
        const QString units = thousands ? QLocale(QLocale::English).toString(c / 100) : QString::number(c / 100);
        return units + QLatin1Char('.') + QStringLiteral("%1").arg(c % 100, 2, 10, QLatin1Char('0'));
    }
    // The cells of a workbook's first sheet as the spreadsheet program
    // shows them: texts, numbers, and formulas with their "=".
    static QMap<QString, QString> sheetCells(const QString& path)
    {
        auto part = [&](const char* name) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QLatin1String(name)});
            unzip.waitForFinished();
            return QString::fromUtf8(unzip.readAllStandardOutput());
        };
        QStringList shared;
        static const QRegularExpression si(QStringLiteral("<si>(?:<t[^>]*>([^<]*)</t>)?</si>"));
        for (auto it = si.globalMatch(part("xl/sharedStrings.xml")); it.hasNext();)
            shared << it.next().captured(1);
        QMap<QString, QString> cells;
        static const QRegularExpression c(
            QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>(?:<f>([^<]*)</f>)?(?:<v>([^<]*)</v>)?(?:<is><t>([^<]*)</t></is>)?</c>)"));
        for (auto it = c.globalMatch(part("xl/worksheets/sheet1.xml")); it.hasNext();) {
            const auto m = it.next();
            QString value;
            if (!m.captured(3).isEmpty())
                value = QLatin1Char('=') + m.captured(3);
            else if (m.captured(2).contains(QLatin1String("t=\"s\"")))
                value = shared.value(m.captured(4).toInt());
            else if (!m.captured(5).isEmpty())
                value = m.captured(5);
            else
                value = m.captured(4);
            if (!value.isEmpty())
                cells.insert(m.captured(1), value);
        }
        return cells;
    }

};

TEST_P(PayrollReportsTest, NetPaySummaryListsEachEmployeesNettByChannel)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        paidCompany(main);
        const QStringList lines = netPay(main);
        // Nobody has a bank account yet: each is paid his nett in cash,
        // 4,000.00 less his CPF; no department or cost centre is coded.
        const QStringList expected = {
            QStringLiteral("ACME PTE LTD"),
            QStringLiteral("Net Pay Summary For December 2026"),
            QStringLiteral("End Month"),
            QStringLiteral("Line No | Employee | Bank | Cash | Cheque | TT | Negative | Total | Remarks"),
            QStringLiteral("1 | E001 | ALICE TAN | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00"),
            QStringLiteral("2 | E002 | BENJAMIN LIM | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00"),
            QStringLiteral("3 | E003 | CHERYL ONG | 0.00 | 3280.00 | 0.00 | 0.00 | 0.00 | 3280.00"),
            QStringLiteral("Total Employee: | 3 | 0.00 | 9680.00 | 0.00 | 0.00 | 0.00 | 9680.00"),
            QStringLiteral("Total Employee Count : | 0 | 3 | 0 | 0 | 0 | 3"),
        };
        for (const QString& line : expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
    })) << texts().toStdString();
}

TEST_P(PayrollReportsTest, CpfReturnListingTotalsItsLinesAndTheAdvice)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        paidCompany(main);
        const QStringList lines = cpfReturn(main);
        // Each employee's line: 4,000.00 of ordinary wage; under 55 37 %
        // (1,480.00: 800.00 his, 680.00 the employer's), the 57-year-old
        // 34 % (1,360.00: 720.00 and 640.00); no fund is deducted.
        const QStringList employees = {
            QStringLiteral("1 | E001 | ALICE TAN | S8012345.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | 680.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"),
            QStringLiteral("2 | E002 | BENJAMIN LIM | S9054321.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | 680.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"),
            QStringLiteral("3 | E003 | CHERYL ONG | S7512340.- | 1360.00 | 4,000.00 | 4,000.00 | 0.00 | 720.00 | 640.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00"),
        };
        const QString all = lines.join(QLatin1Char('\n'));
        qint64 sdl = 0;   // cents
        for (const QString& e : employees) {
            const QStringList hit = lines.filter(e + QLatin1String(" | "));
            ASSERT_EQ(hit.size(), 1) << e.toStdString() << "\n" << all.toStdString();
            sdl += cents(hit[0].section(QLatin1String(" | "), -1));
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("CPF RETURN FOR THE MONTH OF DEC 2026 -  LANDSCAPE FORMAT | Date : | ")
                                   + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1String(" | ")
                                   + lines.filter(QStringLiteral("CPF RETURN FOR THE MONTH")).value(0).section(QLatin1String(" | "), -1)))
            << all.toStdString();
        // The skills development levy of 0.25 % of each one's 4,000.00 (the
        // company's levy rate as created): 10.00 each.
        EXPECT_EQ(sdl, 3000) << all.toStdString();
        // The grand total is the sum of the lines, their levy too.
        const QString sums = QStringLiteral("4320.00 | 12000.00 | 12000.00 | 0.00 | 2320.00 | 2000.00 | 0.00 | 0.00 | 0.00 | "
                                            "0.00 | 0.00 | ") + amount(sdl, false);
        EXPECT_TRUE(lines.contains(QStringLiteral("Grand Total | ") + sums)) << all.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Total | ") + sums)) << all.toStdString();
        // The advice previews once its dialog's "&Generate" closed it.
        const QStringList advice = previewOf([&] {
            whenShown<QDialog>([&](QDialog& form) { press(widget<QPushButton>(form, QStringLiteral("BitBtn2"))); },
                               QStringLiteral("TCPFPAL_DIALOG"));
            click(main, QStringLiteral("CPFPaymentAdvice1"));
        });
        // The payment advice of the month: the same CPF and levy.
        const QString told = advice.join(QLatin1Char('\n'));
        // Its first page, the advice, and its second, the return's cover.
        EXPECT_TRUE(advice.contains(QStringLiteral("CPF CONTRIBUTION | 4,320.00 | 3"))) << told.toStdString();
        EXPECT_TRUE(advice.contains(QStringLiteral("Total CPF | 4,320.00 | 3"))) << told.toStdString();
        // What is due: the CPF and the levy.
        const QString due = amount(432000 + sdl, true);
        EXPECT_TRUE(advice.contains(QStringLiteral("TOTAL | ") + due)) << told.toStdString();
        EXPECT_TRUE(advice.contains(QStringLiteral("Total Due | ") + due)) << told.toStdString();
        const QString levy = amount(sdl, true);
        EXPECT_TRUE(advice.contains(QStringLiteral("Skill Development Levy (SDL) | ") + levy + QLatin1String(" | 3")))
            << told.toStdString();
        EXPECT_TRUE(advice.contains(QStringLiteral("Skill Development Levy (SDL) | (Was ") + levy + QLatin1String(" ) | ") + levy
                                    + QLatin1String(" | 3")))
            << told.toStdString();
    })) << texts().toStdString();
}

// The spreadsheet of the landscape payroll summary, by cost centre with
// its grand total: nobody's cost centre is coded, and all stay in it.
TEST_P(PayrollReportsTest, PayrollSummarySpreadsheetByCostCentreKeepsUncodedEmployees)
{
    QTemporaryDir out;
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        paidCompany(main);
        whenShown<reports::TQRprnForm2>([&](reports::TQRprnForm2& form) {
            widget<QCheckBox>(form, QStringLiteral("CheckBox2"))->click();
            type(widget<QLineEdit>(form, QStringLiteral("Edit1")), out.path());
            widget<QRadioButton>(form, QStringLiteral("RadioGroup1_2"))->click();
            widget<QCheckBox>(form, QStringLiteral("chkGrandTotalBox"))->click();
            press(widget<QPushButton>(form, QStringLiteral("Preview")));
            form.reject();
        });
        click(main, QStringLiteral("PayrollSummaryReportLandscape1"));
    })) << texts().toStdString();
    const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << texts().toStdString();
    const QMap<QString, QString> cells = sheetCells(QDir(out.path()).filePath(files.first()));
    // Titles, the headings' first three, then one row of the uncoded cost
    // centre with the three employees' sums: basic and gross 12,000.00,
    // their CPF 2,320.00 and 2,000.00 (4,320.00), nett 9,680.00, and the
    // grand total's formulas over it.
    const std::pair<const char*, const char*> expected[] = {
        {"A1", "ACME PTE LTD"}, {"A2", "PAYROLL SUMMARY REPORT BY COST CENTRE FOR PERIOD 202612"},
        {"A3", "Month:"}, {"B3", "12"}, {"A7", "COST CENTRE"}, {"B7", "DESCRIPTION"}, {"C7", "BASIC PAY"},
        {"A8", "NONE"}, {"C8", "12000"}, {"J8", "12000"}, {"N8", "-2320"}, {"O8", "9680"}, {"P8", "2000"},
        {"Q8", "4320"}, {"R8", "12000"}, {"B9", "GRAND TOTAL :"}, {"C9", "=SUM(C8:C8)"}, {"O9", "=SUM(O8:O8)"},
        {"U9", "=SUM(U8:U8)"},
    };
    for (const auto& [cell, value] : expected)
        EXPECT_EQ(cells.value(QLatin1String(cell)), QLatin1String(value)) << cell;
    // Nothing below the grand total: one cost-centre row only.
    EXPECT_FALSE(cells.contains(QStringLiteral("A10")));
}

VELTO_ACCEPTANCE_SUITE(PayrollReportsTest);

} // namespace
} // namespace velto::acceptance
