// Two customers' month-end journals of "Journal Report", on companies made
// through company creation. Under the GL ID PEY with the custom setting
// TESQIULO_CLAIM the dialog books the approved claims of "Claim Record":
// the employer's share on the claim code's account of "Claim - GL Setup"
// against each employee's vendor account of his free fields, and only
// Export moves the due claims into the period. Under TANME1 the "Accrued
// Leave Report" values each employee's annual leave balance of "Leave
// Record" at his daily rate, the "Accrued Bonus Report" the share of the
// category's bonus months that his months of service have earned, both
// with the employer's CPF on top.
#include "acceptance_claims.h"
#include "acceptance_gl.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

namespace velto::acceptance {
namespace {

// The journal lines and totals of a journal preview.
QStringList bookedLines(const QStringList& preview)
{
    return preview.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
}

class ApprovedClaimsJournalTest : public WithClaimRecords<WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>>> {
protected:
    // "Journal Report" previewed (with only the "Mid Month" run chosen,
    // when asked): the lines of its preview and what the library said.
    QStringList previewClaims(shell::TFormMain& main, QStringList& said, bool midMonthOnly = false)
    {
        QStringList preview;
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { preview << previewLines(p); });
        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                EXPECT_EQ(widget<QLineEdit>(d, QStringLiteral("EditPeriod"))->text(), QStringLiteral("202612"));
                if (midMonthOnly)
                    widget<QRadioButton>(d, QStringLiteral("RadioGroup1_0"))->setChecked(true);
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("JournalReport2"));
        EXPECT_TRUE(dialog) << texts().toStdString();
        said = seen;
        return preview;
    }
};

// Two employees' claims of December: ALICE's two medical claims of 107.00
// and 53.50 and BENJAMIN's dental claim of 80.00, approved in December, are
// due; BENJAMIN's medical claim of 40.00 approved on 4 January is after
// the month's cut-off and ALICE's unapproved dental claim of 25.00 is not
// a claim to pay. The employer bears each claim whole. The medical and
// dental accounts are profit-and-loss accounts, the vendor account a
// debtor control account: each debit carries the employee's I/O code,
// posting key 40 and tax code B0 (the claims carry no GST type), each
// credit the employee's name and posting key 31 without a tax code.
TEST_P(ApprovedClaimsJournalTest, DueClaimsBookedAgainstTheVendorAndMovedIntoThePeriodOnlyByExport)
{
    createCompany(QStringLiteral("PEYCO"), QStringLiteral("PEY CLAIMS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, {{"", "GL ID", "", "GLID", "PEY"}, {"", "Approved claims journal", "", "TESQIULO_CLAIM", "T"}});
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen);
        makePayGroup(main, 2026);
        QList<Hire> staff{kStaff[0], kStaff[1]};
        staff[0].freeFields = {{"F14", "IO7"}, {"F15", "V100"}};
        staff[1].freeFields = {{"F14", "IO8"}, {"F15", "V100"}};
        hire(main, staff);

        bool setUp = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                setUp = true;
                addRow(form, {{"Claim Code", QStringLiteral("MED")}, {"Description", QStringLiteral("Medical")},
                              {"Debit GL", QStringLiteral("6500")}, {"Debit Key", QStringLiteral("40")}});
                addRow(form, {{"Claim Code", QStringLiteral("DEN")}, {"Description", QStringLiteral("Dental")},
                              {"Debit GL", QStringLiteral("6510")}, {"Debit Key", QStringLiteral("40")}});
                form.accept();
            },
            QStringLiteral("TFormGL_CLAIM"));
        click(main, QStringLiteral("GLCLSETUP"));
        EXPECT_TRUE(setUp) << texts().toStdString();
        // The journal file: a row per line with its account, posting key,
        // tax code, I/O code, employee, debit, credit and text.
        keepGlTable(main, {{"6500", "Staff medical", "P"}, {"6510", "Staff dental", "P"}, {"V100", "Staff claims vendor", "V"}}, {},
                    [&](QDialog& table) {
                        keepExportLayout(table, {{QStringLiteral("D10"), QStringLiteral("A"), QStringLiteral("ACT#")},
                                                 {QStringLiteral("D11"), QStringLiteral("B"), QStringLiteral("FIELD"), QStringLiteral("FORMAT_AMOUNT")},
                                                 {QStringLiteral("D12"), QStringLiteral("C"), QStringLiteral("FIELD"), QStringLiteral("GLLINE")},
                                                 {QStringLiteral("D13"), QStringLiteral("D"), QStringLiteral("CHAR1")},
                                                 {QStringLiteral("D14"), QStringLiteral("E"), QStringLiteral("FIELD"), QStringLiteral("EMPCODE")},
                                                 {QStringLiteral("D15"), QStringLiteral("F"), QStringLiteral("DR")},
                                                 {QStringLiteral("D16"), QStringLiteral("G"), QStringLiteral("CR")},
                                                 {QStringLiteral("D17"), QStringLiteral("H"), QStringLiteral("FIELD"), QStringLiteral("GLDESC")}});
                    });

        const QString medical = QStringLiteral("MEDICAL CLAIM"), dental = QStringLiteral("DENTAL CLAIM");
        const struct {
            ClaimEntry claim;
            QDate day;
        } claims[] = {
            {{QStringLiteral("MED"), medical, {}, QStringLiteral("107.00"), {}, QStringLiteral("107.00"), {}, QStringLiteral("E001"), true, QDate(2026, 12, 5)},
             QDate(2026, 12, 3)},
            {{QStringLiteral("MED"), medical, {}, QStringLiteral("53.50"), {}, QStringLiteral("53.50"), {}, QStringLiteral("E001"), false, QDate(2026, 12, 12)},
             QDate(2026, 12, 10)},
            {{QStringLiteral("DEN"), dental, {}, QStringLiteral("80.00"), {}, QStringLiteral("80.00"), {}, QStringLiteral("E002"), true, QDate(2026, 12, 9)},
             QDate(2026, 12, 8)},
            {{QStringLiteral("MED"), medical, {}, QStringLiteral("40.00"), {}, QStringLiteral("40.00"), {}, QStringLiteral("E002"), false, QDate(2027, 1, 4)},
             QDate(2026, 12, 28)},
            {{QStringLiteral("DEN"), dental, {}, QStringLiteral("25.00"), {}, QStringLiteral("25.00"), {}, QStringLiteral("E001"), false, {}, false},
             QDate(2026, 12, 15)},
        };
        for (const auto& c : claims) {
            SCOPED_TRACE(c.claim.empNo.toStdString() + " " + c.claim.amount.toStdString());
            enterClaim(main, c.claim, QString(), c.day);
        }
    })) << texts().toStdString();

    // Each claim as "Claim Record" shows it: code, approval date, the
    // employer's share, the period it is paid in and its pay run.
    const QStringList waiting{
        QStringLiteral("MED  MEDICAL CLAIM | 05/12/2026 | 107.00 |  | "), QStringLiteral("MED  MEDICAL CLAIM | 12/12/2026 | 53.50 |  | "),
        QStringLiteral("DEN  DENTAL CLAIM |  | 25.00 |  | "),          QStringLiteral("DEN  DENTAL CLAIM | 09/12/2026 | 80.00 |  | "),
        QStringLiteral("MED  MEDICAL CLAIM | 04/01/2027 | 40.00 |  | ")};
    const QStringList moved{QStringLiteral("MED  MEDICAL CLAIM | 05/12/2026 | 107.00 | 202612 | E"),
                            QStringLiteral("MED  MEDICAL CLAIM | 12/12/2026 | 53.50 | 202612 | E"), waiting[2],
                            QStringLiteral("DEN  DENTAL CLAIM | 09/12/2026 | 80.00 | 202612 | E"), waiting[4]};
    // ALICE's two medical claims on one line, 107.00 + 53.50; BENJAMIN's
    // dental claim; both against the vendor account.
    const QStringList lines{QStringLiteral("C | V100 | MEDICAL CLAIM | E001 | 0.00 | 160.50"),
                            QStringLiteral("C | V100 | DENTAL CLAIM | E002 | 0.00 | 80.00"),
                            QStringLiteral("D | 6500 | NONE | B0 | MEDICAL CLAIM | E001 | 160.50 | 0.00"),
                            QStringLiteral("D | 6510 | NONE | B0 | DENTAL CLAIM | E002 | 80.00 | 0.00"),
                            QStringLiteral("Total | 240.50 | 240.50")};
    auto records = [&](shell::TFormMain& main) {
        return claimRecords(main, QStringLiteral("E001")) + claimRecords(main, QStringLiteral("E002"));
    };

    const QString file = QDir(dataFolder()).filePath(QStringLiteral("PEYCLAIMS.XLS"));
    QString exported;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        EXPECT_EQ(records(main), waiting);
        // Previewed twice, the journal books the due claims and moves none.
        for (int i = 0; i < 2; ++i) {
            QStringList said;
            const QStringList preview = previewClaims(main, said);
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
            EXPECT_EQ(bookedLines(preview), lines) << preview.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(preview.contains(QStringLiteral("GL ID : PEY    Period : 202612 | Page 1 of 1")))
                << preview.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(records(main), waiting);
        // A claim moved into the period goes to the pay run E: the mid-month
        // run alone would take none of them.
        QStringList said;
        EXPECT_TRUE(bookedLines(previewClaims(main, said, true)).isEmpty());
        EXPECT_EQ(said, QStringList{QStringLiteral("No record found")});

        QStringList seen;
        QStringList preview;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { preview << previewLines(p); });
        exported = previewAndExportJournal(main, seen, period, file).value(0);
        EXPECT_EQ(bookedLines(preview), lines) << preview.join(QLatin1Char('\n')).toStdString();
    })) << texts().toStdString();
    const QString generated = QStringLiteral("File successfully generated in ");
    ASSERT_TRUE(exported.startsWith(generated)) << exported.toStdString();
    const QMap<QString, QString> cells = journalSheetCells(exported.mid(generated.size()));
    QStringList rows;
    for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r) {
        QStringList row;
        for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H"})
            row << cells.value(QLatin1String(column) + QString::number(r));
        rows << row.join(QLatin1Char('|'));
    }
    // The debits with the expense account's posting key 40, the claims' tax
    // code and the employee's I/O code; the vendor credits with the debtor
    // control key 31, no tax code, under the employee's name.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("6500|40|B0|IO7|E001|160.50||Staff medical"),
                                 QStringLiteral("6510|40|B0|IO8|E002|80.00||Staff dental"),
                                 QStringLiteral("V100|31|||E001||160.50|ALICE TAN"),
                                 QStringLiteral("V100|31|||E002||80.00|BENJAMIN LIM")}));

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        // The export moved the due claims into December's run E; the claim
        // approved in January and the unapproved one wait.
        EXPECT_EQ(records(main), moved);
        QStringList said;
        const QStringList preview = previewClaims(main, said);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(bookedLines(preview), lines) << preview.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(bookedLines(previewClaims(main, said, true)).isEmpty());
        EXPECT_EQ(said, QStringList{QStringLiteral("No record found")});
        EXPECT_EQ(records(main), moved);
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(ApprovedClaimsJournalTest);

} // namespace
} // namespace velto::acceptance
