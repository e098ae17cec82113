// A created company's payroll user keeps his GL accounts and the GL ID's
// options in "GL Table", runs the journal dialog from "Journal Report",
// previews the period and exports it: the standard Excel journal lands in
// the company's reports folder and the user is told where.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <functional>

namespace velto::acceptance {
namespace {

class GlJournalTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    struct MonthTotals {
        qint64 nettWages = 0, totalCpf = 0, wages = 0, employeeCpf = 0, employerCpf = 0, levy = 0;
    };
    // What the month's reports show of the pay records: the nett wages of
    // the bank listing, the CPF return's grand total.
    MonthTotals monthTotals(shell::TFormMain& main)
    {
        const QStringList netPay = this->netPay(main), cpfReturn = this->cpfReturn(main);
        MonthTotals t;
        const QStringList nett = netPay.filter(QStringLiteral("Total Employee: | ")).value(0).split(QStringLiteral(" | "));
        EXPECT_EQ(nett.size(), 8) << netPay.join(QLatin1Char('\n')).toStdString();
        t.nettWages = printedCents(nett.last());
        const QStringList cpf = cpfReturn.filter(QStringLiteral("Grand Total | ")).value(0).split(QStringLiteral(" | "));
        EXPECT_GE(cpf.size(), 8) << cpfReturn.join(QLatin1Char('\n')).toStdString();
        if (cpf.size() < 8)
            return t;
        t.totalCpf = printedCents(cpf[1]);
        t.wages = printedCents(cpf[2]);
        t.employeeCpf = printedCents(cpf[5]);
        t.employerCpf = printedCents(cpf[6]);
        t.levy = printedCents(cpf.last());
        return t;
    }
    // ACME created, the GL set-up turned on in its custom settings, three
    // staff paid for the period: what the month's reports show.
    void paidGlCompany(const QString& period, MonthTotals& t)
    {
        createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
        ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
            keepCustomSettings(main, glSetupSettings());
            paidCompany(main);
            t = monthTotals(main);
        })) << texts().toStdString();
    }
    // The export layout of one row per line: account, its name, debit,
    // credit.
    void keepAccountLayout(QDialog& table)
    {
        keepExportLayout(table, {{QStringLiteral("D10"), QStringLiteral("A"), QStringLiteral("ACT#")},
                                 {QStringLiteral("D11"), QStringLiteral("B"), QStringLiteral("DESC")},
                                 {QStringLiteral("D12"), QStringLiteral("C"), QStringLiteral("DR")},
                                 {QStringLiteral("D13"), QStringLiteral("D"), QStringLiteral("CR")}});
    }
    // The rows of a workbook of that layout, "account name debit/credit"
    // in cents, from row 2 on.
    static QStringList accountLayoutRows(const QMap<QString, QString>& cells)
    {
        QStringList rows;
        for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r)
            rows << cells.value(QStringLiteral("A%1").arg(r)) + QLatin1Char(' ') + cells.value(QStringLiteral("B%1").arg(r)) + QLatin1Char(' ')
                        + QString::number(printedCents(cells.value(QStringLiteral("C%1").arg(r)))) + QLatin1Char('/')
                        + QString::number(printedCents(cells.value(QStringLiteral("D%1").arg(r))));
        return rows;
    }
    // The standard journal of the month as the preview shows it: one line
    // per account and side at the reports' amounts, the credit lines
    // without a category; and its totals line.
    static QStringList monthJournalLines(const MonthTotals& t)
    {
        return {QStringLiteral("C | 2000 | NETT | Nett wages payable | 0.00 | ") + printedAmount(t.nettWages),
                QStringLiteral("C | 2100 | CPF | CPF payable | 0.00 | ") + printedAmount(t.totalCpf),
                QStringLiteral("C | 2200 | SDF | Levy payable | 0.00 | ") + printedAmount(t.levy),
                QStringLiteral("D | 6000 | NONE | SAL | Salaries | ") + printedAmount(t.wages) + QStringLiteral(" | 0.00"),
                QStringLiteral("D | 6100 | NONE | CPFER | Employer CPF | ") + printedAmount(t.employerCpf) + QStringLiteral(" | 0.00"),
                QStringLiteral("D | 6200 | NONE | SDF | Skills development levy | ") + printedAmount(t.levy) + QStringLiteral(" | 0.00")};
    }
    static QString monthJournalTotal(const MonthTotals& t)
    {
        return QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy) + QStringLiteral(" | ")
               + printedAmount(t.nettWages + t.totalCpf + t.levy);
    }
    // The same journal as accountLayoutRows() reads it from the workbook.
    static QStringList monthWorkbookRows(const MonthTotals& t)
    {
        auto row = [](const char* account, const char* name, qint64 dr, qint64 cr) {
            return QLatin1String(account) + QLatin1Char(' ') + QLatin1String(name) + QLatin1Char(' ') + QString::number(dr)
                   + QLatin1Char('/') + QString::number(cr);
        };
        return {row("2000", "Nett wages payable", 0, t.nettWages), row("2100", "CPF payable", 0, t.totalCpf),
                row("2200", "Levy payable", 0, t.levy),           row("6000", "Salaries", t.wages, 0),
                row("6100", "Employer CPF", t.employerCpf, 0),    row("6200", "Skills development levy", t.levy, 0)};
    }
    // A company of a customer's GL ID paid for December; the month's
    // accounts and lines kept in the GL set-up with the GL line mode (none
    // when null), the
    // journal previewed from "Journal Report": the month's totals, the
    // preview's lines and what the library said after Preview.
    void previewCustomerJournal(const char* code, const char* name, const char* glId, const char* lineMode, MonthTotals& t,
                                QStringList& journalPreview, QStringList& said)
    {
        const QString company = QLatin1String(code);
        createCompany(company, QLatin1String(name));
        const QString period = QStringLiteral("202612");
        ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
            QList<CustomSettingRow> settings = glSetupSettings();
            settings << CustomSettingRow{"", "GL ID", "", "GLID", glId};
            keepCustomSettings(main, settings);
            paidCompany(main);
            t = monthTotals(main);
        })) << texts().toStdString();
        ASSERT_GT(t.levy, 0);
        ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
            QStringList seen;
            MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
            keepGlTable(main, monthAccounts(), {}, [&](QDialog& table) {
                if (lineMode)
                    keepGlOptions(table, {{QStringLiteral("GLLINE"), QLatin1String(lineMode)}});
            });
            keepGlLines(main, monthLines(), seen);
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
            said = previewJournal(main, seen);
        })) << texts().toStdString();
    }
};

TEST_P(GlJournalTest, AccountsAndOptionsKeptInGlTableAndTheJournalExportedFromJournalReport)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    const QString period = currentPeriod();
    QString exported;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        // The library speaks through its own message boxes; the
        // preview windows the journal opens are looked at and closed.
        QStringList seen;
        MessageAndPreviewCloser closer(seen);
        // The accounts, and the GL ID's journal format under "GL Parameters".
        const bool accounts = keepGlTable(main, {{"6000", "Salaries", "P"}, {"2000", "Nett wages payable", "B"}});
        EXPECT_TRUE(accounts) << seen.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        // What the user sees when he opens the table again.
        QStringList codes;
        whenShown<QDialog>(
            [&](QDialog& table) {
                auto* grid = widget<QTableView>(table, QStringLiteral("wwDBGrid1"));
                for (int r = 0; grid && r < grid->model()->rowCount(); ++r)
                    codes << grid->model()->index(r, 0).data().toString();
                table.accept();
            },
            QStringLiteral("TFormGLTABLE"));
        click(main, QStringLiteral("GLTable1"));
        EXPECT_EQ(codes, (QStringList{QStringLiteral("2000"), QStringLiteral("6000")}));

        // The journal of the period: previewed, then exported.
        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                EXPECT_EQ(widget<QLineEdit>(d, QStringLiteral("EditPeriod"))->text(), period);
                seen.clear();
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                // Nothing is paid yet: the journal holds no line and no error.
                EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
                seen.clear();
                whenShown<QDialog>(
                    [&](QDialog& x) {
                        EXPECT_EQ(x.windowTitle(), QStringLiteral("Export Program"));
                        EXPECT_EQ(widget<QLineEdit>(x, QStringLiteral("Edit1"))->text(),
                                  QStringLiteral("C:\\BREVANIX\\GLREPORT.XLS"));
                        press(widget<QPushButton>(x, QStringLiteral("Button1")));
                        exported = seen.value(0);
                        x.accept();
                    },
                    QStringLiteral("TFormGLexcel2"));
                press(widget<QPushButton>(d, QStringLiteral("btnExport")));
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();

    // The file is kept in the company's folder of the period under the
    // reports folder.
    const QString said = QStringLiteral("File successfully generated in ");
    ASSERT_TRUE(exported.startsWith(said)) << exported.toStdString();
    const QString file = exported.mid(said.size());
    EXPECT_TRUE(file.endsWith(QStringLiteral("/ACME PTE LTD/") + period + QStringLiteral("/BREVANIX/GLREPORT.XLS")))
        << file.toStdString();
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// A company that books its payroll: the GL set-up turned on in its custom
// settings, three staff paid for December through "Pay Record", the
// accounts, the export layout, the lines with their pay items and the
// lines' accounts typed into the GL set-up forms of the menus, then the
// journal previewed and exported from "Journal Report". The workbook, read
// back by an outside reader, holds every account at what the month's
// reports show of the pay records, to the cent, and balances.
TEST_P(GlJournalTest, PaidMonthSetUpInTheGlFormsIsExportedAtThePayRecordsTotals)
{
    const QString period = QStringLiteral("202612");
    MonthTotals t;
    ASSERT_NO_FATAL_FAILURE(paidGlCompany(period, t));
    const qint64 nettWages = t.nettWages, totalCpf = t.totalCpf, wages = t.wages, employerCpf = t.employerCpf, levy = t.levy;
    EXPECT_EQ(totalCpf, t.employeeCpf + employerCpf);
    EXPECT_EQ(wages - t.employeeCpf, nettWages);
    ASSERT_GT(levy, 0);

    QString exported;
    QStringList journalPreview;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
        for (const char* item : {"LineSetup1", "DetailedGenaralLedgerDrSetup1", "SummaryGeneralLedgerCrSetup1"})
            EXPECT_TRUE(reachable(main, QLatin1String(item))) << item;

        // The accounts, the GL ID's layout and the layout's cells.
        keepGlTable(main, monthAccounts(), {}, [&](QDialog& table) { keepAccountLayout(table); });

        // The lines of each side and the pay items each line books.
        keepGlLines(main, monthLines(), seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        // The journal of the month: previewed, then exported.
        exported = previewAndExportJournal(main, seen, period).value(0);
    })) << texts().toStdString();

    // The preview: one line per account and side at the reports' amounts,
    // the credit lines without a category, and the totals.
    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    const QStringList expected = monthJournalLines(t) << monthJournalTotal(t);
    for (const QString& line : expected)
        EXPECT_TRUE(journalPreview.contains(line)) << line.toStdString() << "\n" << shown;
    EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^[DC] \\| "))).size(), 6) << shown;

    const QString said = QStringLiteral("File successfully generated in ");
    ASSERT_TRUE(exported.startsWith(said)) << exported.toStdString();
    const QMap<QString, QString> cells = journalSheetCells(exported.mid(said.size()));
    // Each row: account, its name, debit, credit.
    QMap<QString, qint64> net;
    qint64 debit = 0, credit = 0;
    QStringList rows;
    for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r) {
        const QString a = cells.value(QStringLiteral("A%1").arg(r));
        const qint64 dr = printedCents(cells.value(QStringLiteral("C%1").arg(r))), cr = printedCents(cells.value(QStringLiteral("D%1").arg(r)));
        rows << a + QLatin1Char(' ') + cells.value(QStringLiteral("B%1").arg(r)) + QLatin1Char(' ') + QString::number(dr) + QLatin1Char('/') + QString::number(cr);
        net[a] += dr - cr;
        debit += dr;
        credit += cr;
    }
    const std::string all = rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows, monthWorkbookRows(t)) << all;
    EXPECT_EQ(net.value(QStringLiteral("6000")), wages) << all;
    EXPECT_EQ(net.value(QStringLiteral("6100")), employerCpf) << all;
    EXPECT_EQ(net.value(QStringLiteral("6200")), levy) << all;
    EXPECT_EQ(net.value(QStringLiteral("2000")), -nettWages) << all;
    EXPECT_EQ(net.value(QStringLiteral("2100")), -totalCpf) << all;
    EXPECT_EQ(net.value(QStringLiteral("2200")), -levy) << all;
    EXPECT_EQ(net.size(), 6) << all;
    EXPECT_EQ(debit, credit) << all;
    EXPECT_EQ(debit, wages + employerCpf + levy) << all;
}

// A company whose GL ID has its own rules for the per-item line builder
// (GL line mode "T" kept under "GL Parameters"): the paid month previewed
// from "Journal Report" books every profit-and-loss line without a cost
// centre and names each line by its account, at the pay records' totals.
TEST_P(GlJournalTest, CustomerGlIdNamesItsLinesByTheAccountFromJournalReport)
{
    MonthTotals t;
    QStringList journalPreview, said;
    previewCustomerJournal("GOLV", "GOLV PTE LTD", "GOLVER", "T", t, journalPreview, said);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();

    // Each line's text is its account; the debits carry no cost centre.
    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^[DC] \\| "))),
              (QStringList{QStringLiteral("C | 2000 | NETT | 2000 | 0.00 | ") + printedAmount(t.nettWages),
                           QStringLiteral("C | 2100 | CPF | 2100 | 0.00 | ") + printedAmount(t.totalCpf),
                           QStringLiteral("C | 2200 | SDF | 2200 | 0.00 | ") + printedAmount(t.levy),
                           QStringLiteral("D | 6000 | SAL | 6000 | ") + printedAmount(t.wages) + QStringLiteral(" | 0.00"),
                           QStringLiteral("D | 6100 | CPFER | 6100 | ") + printedAmount(t.employerCpf) + QStringLiteral(" | 0.00"),
                           QStringLiteral("D | 6200 | SDF | 6200 | ") + printedAmount(t.levy) + QStringLiteral(" | 0.00")}))
        << shown;
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy) + QStringLiteral(" | ")
                                        + printedAmount(t.nettWages + t.totalCpf + t.levy)))
        << shown;
}

// A company whose GL ID has its own analysis rules in the generic line
// poster (GL line mode "NEW" kept under "GL Parameters"): the paid month
// previewed from "Journal Report" books the balance-sheet lines on its
// fixed cost centre "9500", at the pay records' totals, and balances.
TEST_P(GlJournalTest, CustomerGlIdOfTheLinePosterBooksItsBalanceSheetOnItsFixedCentre)
{
    MonthTotals t;
    QStringList journalPreview, said;
    previewCustomerJournal("KWAN", "KWAN PTE LTD", "KWANEW", "NEW", t, journalPreview, said);

    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    const QStringList credits = journalPreview.filter(QRegularExpression(QStringLiteral("^C \\| ")));
    EXPECT_EQ(credits, (QStringList{QStringLiteral("C | 2000 | 9500 | NETT | Nett wages | 0.00 | ") + printedAmount(t.nettWages),
                                    QStringLiteral("C | 2100 | 9500 | CPF | CPF payable | 0.00 | ") + printedAmount(t.totalCpf),
                                    QStringLiteral("C | 2200 | 9500 | SDF | Levy payable | 0.00 | ") + printedAmount(t.levy)}))
        << shown;
    // The profit-and-loss lines, by the employees' departments, add up to
    // the reports' amounts of each account.
    QMap<QString, qint64> debits;
    for (const QString& line : journalPreview.filter(QRegularExpression(QStringLiteral("^D \\| ")))) {
        const QStringList f = line.split(QStringLiteral(" | "));
        debits[f.value(1)] += printedCents(f.value(f.size() - 2));
    }
    EXPECT_EQ(debits, (QMap<QString, qint64>{{QStringLiteral("6000"), t.wages}, {QStringLiteral("6100"), t.employerCpf},
                                             {QStringLiteral("6200"), t.levy}}))
        << shown;
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy) + QStringLiteral(" | ")
                                        + printedAmount(t.nettWages + t.totalCpf + t.levy)))
        << shown;
}

// Companies whose GL IDs write their own line texts (GL line mode "T"):
// the company and tax-code lines put the period before every line's text
// and the account's sequence (0 here) in EMPCODE; the CHAR1-segment
// customer puts the period after it and books no cost centre. Either way
// each account adds up to the pay records' totals and the journal balances.
TEST_P(GlJournalTest, CustomerLineTextsOfTheBuilderAddUpToThePayRecords)
{
    const struct {
        const char *code, *name, *glId;
        std::function<QString(const QString&)> text;   // the GL line's text as the journal shows it
        const char* empCode;                           // EMPCODE as the preview shows it (empty: none)
        bool debitCentre;                              // the debits keep their cost centre
    } cases[] = {
        {"BORV", "BORV PTE LTD", "BORVINTA", [](const QString& d) { return QStringLiteral("202612 ") + d; }, "0", true},
        {"TREN", "TREN PTE LTD", "TRENKO", [](const QString& d) { return d + QStringLiteral(" FOR 12/26"); }, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glId);
        MonthTotals t;
        QStringList journalPreview, said;
        previewCustomerJournal(c.code, c.name, c.glId, "T", t, journalPreview, said);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
        const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
        const QString emp = *c.empCode ? QLatin1String(c.empCode) + QStringLiteral(" | ") : QString();
        EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^C \\| "))),
                  (QStringList{QStringLiteral("C | 2000 | NETT | ") + c.text(QStringLiteral("Nett wages")) + QStringLiteral(" | ") + emp
                                   + QStringLiteral("0.00 | ") + printedAmount(t.nettWages),
                               QStringLiteral("C | 2100 | CPF | ") + c.text(QStringLiteral("CPF payable")) + QStringLiteral(" | ") + emp
                                   + QStringLiteral("0.00 | ") + printedAmount(t.totalCpf),
                               QStringLiteral("C | 2200 | SDF | ") + c.text(QStringLiteral("Levy payable")) + QStringLiteral(" | ")
                                   + emp + QStringLiteral("0.00 | ") + printedAmount(t.levy)}))
            << shown;
        const QMap<QString, QString> lineTexts{{QStringLiteral("SAL"), QStringLiteral("Salaries")},
                                               {QStringLiteral("CPFER"), QStringLiteral("Employer CPF")},
                                               {QStringLiteral("SDF"), QStringLiteral("Levy")}};
        QMap<QString, qint64> debits;
        for (const QString& line : journalPreview.filter(QRegularExpression(QStringLiteral("^D \\| ")))) {
            QStringList f = line.split(QStringLiteral(" | "));
            const qint64 amount = printedCents(f.value(f.size() - 2));
            f = f.mid(0, f.size() - (*c.empCode ? 3 : 2));
            if (*c.empCode)
                EXPECT_EQ(line.split(QStringLiteral(" | ")).value(f.size()), QLatin1String(c.empCode)) << line.toStdString();
            // side, account, cost centre (when kept), line, text
            EXPECT_EQ(f.size(), c.debitCentre ? 5 : 4) << line.toStdString();
            EXPECT_EQ(f.last(), c.text(lineTexts.value(f.value(f.size() - 2)))) << line.toStdString();
            debits[f.value(1)] += amount;
        }
        EXPECT_EQ(debits, (QMap<QString, qint64>{{QStringLiteral("6000"), t.wages}, {QStringLiteral("6100"), t.employerCpf},
                                                 {QStringLiteral("6200"), t.levy}}))
            << shown;
        EXPECT_TRUE(journalPreview.contains(QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy)
                                            + QStringLiteral(" | ") + printedAmount(t.nettWages + t.totalCpf + t.levy)))
            << shown;
    }
}

// A company whose GL ID writes its journal lines by department: the paid
// month previewed from "Journal Report" books every balance-sheet credit
// on the GL line "1000", while each debit keeps its own line, at the pay
// records' totals, and balances.
TEST_P(GlJournalTest, CustomerGlIdOfTheDepartmentJournalBooksEveryCreditOnLine1000)
{
    MonthTotals t;
    QStringList journalPreview, said;
    previewCustomerJournal("YUPH", "YUPH PTE LTD", "YUPH", nullptr, t, journalPreview, said);
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();

    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^C \\| "))),
              (QStringList{QStringLiteral("C | 2000 | 1000 | Nett wages payable | 0.00 | ") + printedAmount(t.nettWages),
                           QStringLiteral("C | 2100 | 1000 | CPF payable | 0.00 | ") + printedAmount(t.totalCpf),
                           QStringLiteral("C | 2200 | 1000 | Levy payable | 0.00 | ") + printedAmount(t.levy)}))
        << shown;
    EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^D \\| "))),
              (QStringList{QStringLiteral("D | 6000 | NONE | SAL | Salaries | ") + printedAmount(t.wages) + QStringLiteral(" | 0.00"),
                           QStringLiteral("D | 6100 | NONE | CPFER | Employer CPF | ") + printedAmount(t.employerCpf) + QStringLiteral(" | 0.00"),
                           QStringLiteral("D | 6200 | NONE | SDF | Skills development levy | ") + printedAmount(t.levy) + QStringLiteral(" | 0.00")}))
        << shown;
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy) + QStringLiteral(" | ")
                                        + printedAmount(t.nettWages + t.totalCpf + t.levy)))
        << shown;
}

// Customer GL IDs whose standard lines carry their own columns: the
// preview of the paid month shows the credit lines on cost centre "000"
// (MUPO), or every line named by its GL line's text (FJX), at the pay
// records' totals and balanced.
TEST_P(GlJournalTest, CustomerGlIdsOfTheStandardLineShowTheirOwnColumnsInThePreview)
{
    const struct {
        const char *code, *name, *glId;
        // The credit lines' cost centre, and each line's text: the GL
        // line's or the account's.
        const char* creditCentre;
        bool lineTexts;
    } cases[] = {{"MUPO", "MUPO PTE LTD", "MUPO", "000 | ", false}, {"FJX", "FJX PTE LTD", "FJX", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glId);
        MonthTotals t;
        QStringList journalPreview, said;
        previewCustomerJournal(c.code, c.name, c.glId, nullptr, t, journalPreview, said);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
        const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
        auto text = [&](const char* line, const char* account) { return QLatin1String(c.lineTexts ? line : account); };
        const QString credit = QStringLiteral("C | %1 | ") + QLatin1String(c.creditCentre) + QStringLiteral("%2 | %3 | 0.00 | %4");
        EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^C \\| "))),
                  (QStringList{credit.arg(QStringLiteral("2000"), QStringLiteral("NETT"), text("Nett wages", "Nett wages payable"),
                                          printedAmount(t.nettWages)),
                               credit.arg(QStringLiteral("2100"), QStringLiteral("CPF"), text("CPF payable", "CPF payable"),
                                          printedAmount(t.totalCpf)),
                               credit.arg(QStringLiteral("2200"), QStringLiteral("SDF"), text("Levy payable", "Levy payable"),
                                          printedAmount(t.levy))}))
            << shown;
        const QString debit = QStringLiteral("D | %1 | NONE | %2 | %3 | %4 | 0.00");
        EXPECT_EQ(journalPreview.filter(QRegularExpression(QStringLiteral("^D \\| "))),
                  (QStringList{debit.arg(QStringLiteral("6000"), QStringLiteral("SAL"), text("Salaries", "Salaries"), printedAmount(t.wages)),
                               debit.arg(QStringLiteral("6100"), QStringLiteral("CPFER"), text("Employer CPF", "Employer CPF"),
                                         printedAmount(t.employerCpf)),
                               debit.arg(QStringLiteral("6200"), QStringLiteral("SDF"), text("Levy", "Skills development levy"),
                                         printedAmount(t.levy))}))
            << shown;
        EXPECT_TRUE(journalPreview.contains(QStringLiteral("Total | ") + printedAmount(t.wages + t.employerCpf + t.levy)
                                            + QStringLiteral(" | ") + printedAmount(t.nettWages + t.totalCpf + t.levy)))
            << shown;
    }
}

// Two users book the same month: a payroll user made in the user screen
// previews his journal, then MASTER previews the month as a trial balance,
// a line per employee. The first user's journal is still his own, line for
// line, when he exports it afterwards, and MASTER's trial lines never
// reach his workbook. The dialog runs the journal before every Preview and
// Export, so his export is the nearest look at his lines after the other
// run.
TEST_P(GlJournalTest, OneUsersTrialRunLeavesAnotherUsersJournalOfTheMonthAlone)
{
    const QString period = QStringLiteral("202612");
    const QString clerk = QStringLiteral("GLCLERK"), clerkPassword = QStringLiteral("Glclk#26"), ownPassword = QStringLiteral("Glown#27");
    MonthTotals t;
    ASSERT_NO_FATAL_FAILURE(paidGlCompany(period, t));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen);
        keepGlTable(main, monthAccounts(), {}, [&](QDialog& table) { keepAccountLayout(table); });
        keepGlLines(main, monthLines(), seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        // Every right the screen offers, the journal's among them.
        makeUser(main, clerk, QStringLiteral("GL CLERK"), clerkPassword, [](QTableWidget& grid) {
            int journalRights = 0;
            for (int r = 0; r < grid.rowCount(); ++r)
                if (grid.item(r, 0) && grid.item(r, 0)->text().contains(QLatin1String("Journal"))) {
                    ++journalRights;
                    EXPECT_EQ(grid.item(r, 1)->checkState(), Qt::Checked) << grid.item(r, 0)->text().toStdString();
                }
            EXPECT_GT(journalRights, 0);
        });
    })) << texts().toStdString();
    ASSERT_GT(t.levy, 0);

    auto clerkLogOn = [&](const std::function<void(shell::TFormMain&)>& body, bool first) {
        return first ? logOn(QStringLiteral("ACME"), clerk, clerkPassword, period, body, ownPassword)
                     : logOn(QStringLiteral("ACME"), clerk, ownPassword, period, body);
    };
    QStringList clerkPreview, said;
    ASSERT_TRUE(clerkLogOn([&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { clerkPreview << previewLines(p); });
        said = previewJournal(main, seen);
    }, true)) << texts().toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    const QString total = monthJournalTotal(t);
    const QStringList clerkLines = clerkPreview.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")));
    EXPECT_EQ(clerkLines, monthJournalLines(t)) << clerkPreview.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clerkPreview.contains(total)) << clerkPreview.join(QLatin1Char('\n')).toStdString();

    // MASTER's trial balance of the same month: each posting kept with its
    // employee, so more lines at the same totals.
    QStringList masterPreview;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { masterPreview << previewLines(p); });
        whenShown<QDialog>(
            [&](QDialog& d) {
                widget<QCheckBox>(d, QStringLiteral("CheckBoxTrial"))->setChecked(true);
                seen.clear();
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                said = seen;
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
    })) << texts().toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    const QStringList masterLines = masterPreview.filter(QRegularExpression(QStringLiteral("^[DC] \\| ")));
    EXPECT_GT(masterLines.size(), clerkLines.size()) << masterPreview.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : masterLines)
        EXPECT_FALSE(clerkLines.contains(line)) << line.toStdString();
    EXPECT_TRUE(masterPreview.contains(total)) << masterPreview.join(QLatin1Char('\n')).toStdString();

    // The clerk's export afterwards: his lines, to the cent, balanced.
    QString exported;
    QStringList clerkAgain;
    ASSERT_TRUE(clerkLogOn([&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { clerkAgain << previewLines(p); });
        exported = previewAndExportJournal(main, seen, period).value(0);
    }, false)) << texts().toStdString();
    EXPECT_EQ(clerkAgain.filter(QRegularExpression(QStringLiteral("^[DC] \\| "))), clerkLines)
        << clerkAgain.join(QLatin1Char('\n')).toStdString();
    const QString generated = QStringLiteral("File successfully generated in ");
    ASSERT_TRUE(exported.startsWith(generated)) << exported.toStdString();
    EXPECT_EQ(accountLayoutRows(journalSheetCells(exported.mid(generated.size()))), monthWorkbookRows(t));
}

VELTO_ACCEPTANCE_SUITE(GlJournalTest);

} // namespace
} // namespace velto::acceptance
