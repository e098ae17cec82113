// A company whose GL ID keeps its vacation and PTO accrual in a workbook:
// the payroll user names the workbook, its accounts and rows under "GL
// Parameters", previews the paid month from "Journal Report", and the
// journal holds the worksheet's accrual and reversal beside the pay lines,
// balanced.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QDir>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace velto::acceptance {
namespace {

class GlVacationAccrualTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {
protected:
    // The accrual workbook as the customer keeps it: the fourth worksheet
    // holds a cost centre in column A and its amount in L.
    static void writeAccrualWorkbook(const QString& path)
    {
        static const char* script = R"(import json, sys
import openpyxl
wb = openpyxl.Workbook()
wb.active.title = 'Summary'
for name in ('Staff', 'Notes'):
    wb.create_sheet(name)
ws = wb.create_sheet('Accrual')
ws['A1'] = 'Cost centre'
ws['L1'] = 'Accrued'
ws['A2'] = 'CC1'
ws['L2'] = 300.0
ws['A3'] = 'CC2'
ws['L3'] = -45.5
ws['A5'] = 'CC1'
ws['L5'] = 120.4
wb.save(sys.argv[1])
print(json.dumps({}))
)";
        pythonRead(script, {path});
    }
};

TEST_P(GlVacationAccrualTest, TheWorkbooksAccrualAndReversalAreBookedWithThePaidMonth)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString workbook = QDir(dir.path()).filePath(QStringLiteral("vacation.xlsx"));
    writeAccrualWorkbook(workbook);
    ASSERT_TRUE(QFile::exists(workbook));

    const QString company = QStringLiteral("ZUNTCO");
    createCompany(company, QStringLiteral("ZUNTCO PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QList<CustomSettingRow> settings = glSetupSettings();
        settings << CustomSettingRow{"", "GL ID", "", "GLID", "ZUNT"};
        keepCustomSettings(main, settings);
        paidCompany(main);
    })) << texts().toStdString();

    QStringList journal, said;
    ASSERT_TRUE(logOnAsMaster(company, period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journal << previewLines(p); });
        QList<GlAccount> accounts = monthAccounts();
        accounts << GlAccount{"7100", "Vacation cost", "P"} << GlAccount{"2150", "Vacation accrued", "B"};
        keepGlTable(main, accounts, {}, [&](QDialog& table) {
            keepGlOptions(table, {{QStringLiteral("PARA1"), QStringLiteral("7100")},
                                  {QStringLiteral("PARA2"), QStringLiteral("2150")},
                                  {QStringLiteral("PARA3"), workbook},
                                  {QStringLiteral("PARA4"), QStringLiteral("2")},
                                  {QStringLiteral("PARA5"), QStringLiteral("3")},
                                  {QStringLiteral("PARA6"), QStringLiteral("5")},
                                  {QStringLiteral("PARA7"), QStringLiteral("5")}});
        });
        keepGlLines(main, monthLines(), seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        said = previewJournal(main, seen);
    })) << texts().toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
    const std::string shown = journal.join(QLatin1Char('\n')).toStdString();

    // CC2's negative accrual is a debit of its size; the offsets carry no
    // cost centre; the reversal books the other way.
    EXPECT_EQ(journal.filter(QRegularExpression(QStringLiteral("Dec26 "))),
              (QStringList{QStringLiteral("C | 2150 | Dec26 Accrued VAC & PTO | 0.00 | 120.40"),
                           QStringLiteral("C | 7100 | CC1 | Dec26 Vacation and PTO Accrued | 0.00 | 300.00"),
                           QStringLiteral("D | 2150 | Dec26 Accrued VAC & PTO | 254.50 | 0.00"),
                           QStringLiteral("D | 7100 | CC1 | Dec26 Vacation and PTO Accrued | 120.40 | 0.00"),
                           QStringLiteral("D | 7100 | CC2 | Dec26 Vacation and PTO Accrued | 45.50 | 0.00")}))
        << shown;
    const QStringList total = journal.filter(QRegularExpression(QStringLiteral("^Total \\| "))).value(0).split(QStringLiteral(" | "));
    ASSERT_EQ(total.size(), 3) << shown;
    EXPECT_EQ(total[1], total[2]) << shown;
    EXPECT_GT(printedCents(total[1]), 42040) << shown;
}

VELTO_ACCEPTANCE_SUITE(GlVacationAccrualTest);

} // namespace
} // namespace velto::acceptance
