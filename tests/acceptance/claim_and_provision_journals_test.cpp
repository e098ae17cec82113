// Two customers' month-end journals of "Journal Report", on companies made
// through company creation. Under the GL ID PEY with the custom setting
// TESQIULO_CLAIM the dialog books the approved claims of "Claim Record":
// the employer's share on the claim code's account of "Claim - GL Setup"
// against each employee's vendor account of his free fields, and only
// Export moves the due claims into the period. Under TANME1 and TANME2 the
// "Accrued Leave Report" values each employee's annual leave balance of
// "Leave Record" at his daily rate, the "Accrued Bonus Report" the share of
// the category's bonus months that his months of service have earned, both
// with the employer's CPF on top, spread over his cost centres.
#include "acceptance_claims.h"
#include "acceptance_gl.h"
#include "acceptance_hours.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace velto::acceptance {
namespace {

// The journal lines and totals of a journal preview.
QStringList bookedLines(const QStringList& preview)
{
    return preview.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
}

// The rows of the journal workbook the export said it wrote ("File
// successfully generated in " and its name), from row 2: the cells of the
// columns A onwards, joined by "|".
QStringList workbookRows(const QString& exported, int columns)
{
    const QString generated = QStringLiteral("File successfully generated in ");
    EXPECT_TRUE(exported.startsWith(generated)) << exported.toStdString();
    if (!exported.startsWith(generated))
        return {};
    const QMap<QString, QString> cells = journalSheetCells(exported.mid(generated.size()));
    QStringList rows;
    for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << cells.value(QChar(QLatin1Char('A').unicode() + c) + QString::number(r));
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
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
// and 53.50 and BENJAMIN's dental claim of 80.00, approved by 12 December,
// are due; BENJAMIN's medical claim of 40.00 approved on 22 December is
// after the month's cut-off, the 20th, which the period of the pseudo pay
// group EAPP ends on, and ALICE's unapproved dental claim of 25.00 is not a
// claim to pay. The employer bears each claim whole. The medical and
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
        // The claims' cut-off of December: the end of the pseudo pay group
        // EAPP's period, brought forward to the 20th (the form warns that
        // it no longer ends with the month, and keeps it).
        makePayGroup(main, 2026, {}, QStringLiteral("EAPP"), [&](setup::TFormCoPeriod& form) {
            auto* periods = widget<QTableView>(form, QStringLiteral("DBGridPeriod"));
            ASSERT_NE(periods, nullptr);
            ASSERT_EQ(periods->model()->rowCount(), 12);
            const QModelIndex december = periods->model()->index(11, 0);
            ASSERT_EQ(december.data().toString(), QStringLiteral("202612"));
            periods->setCurrentIndex(december);
            typeGridCell(periods, "End Date", QStringLiteral("20/12/2026"));
            press(widget<QPushButton>(form, QStringLiteral("BtnSave")));
        });
        EXPECT_EQ(payGroupPeriodRows(main, 2026).value(11).section(QLatin1String(" | "), 0, 3),
                  QStringLiteral("202612 | 01/12/2026 | 15/12/2026 | 20/12/2026"));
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
            {{QStringLiteral("MED"), medical, {}, QStringLiteral("40.00"), {}, QStringLiteral("40.00"), {}, QStringLiteral("E002"), false, QDate(2026, 12, 22)},
             QDate(2026, 12, 21)},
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
        QStringLiteral("MED  MEDICAL CLAIM | 22/12/2026 | 40.00 |  | ")};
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
    // Claims entered within one second may list in either order (the
    // window lists them by their transaction stamp), so the claims are
    // compared as a set, sorted.
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    auto records = [&](shell::TFormMain& main) {
        return sorted(claimRecords(main, QStringLiteral("E001")) + claimRecords(main, QStringLiteral("E002")));
    };

    const QString file = QStringLiteral("PEYCLAIMS.XLS");
    QString exported;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        EXPECT_EQ(records(main), sorted(waiting));
        // Previewed twice, the journal books the due claims and moves none.
        for (int i = 0; i < 2; ++i) {
            QStringList said;
            const QStringList preview = previewClaims(main, said);
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
            EXPECT_EQ(bookedLines(preview), lines) << preview.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(preview.contains(QStringLiteral("GL ID : PEY    Period : 202612 | Page 1 of 1")))
                << preview.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(records(main), sorted(waiting));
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
    const QStringList rows = workbookRows(exported, 8);
    // The debits with the expense account's posting key 40, the claims' tax
    // code and the employee's I/O code; the vendor credits with the debtor
    // control key 31, no tax code, under the employee's name.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("6500|40|B0|IO7|E001|160.50||Staff medical"),
                                 QStringLiteral("6510|40|B0|IO8|E002|80.00||Staff dental"),
                                 QStringLiteral("V100|31|||E001||160.50|ALICE TAN"),
                                 QStringLiteral("V100|31|||E002||80.00|BENJAMIN LIM")}));

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("PEYCO"), period, [&](shell::TFormMain& main) {
        // The export moved the due claims into December's run E; the claim
        // approved after the cut-off and the unapproved one wait.
        EXPECT_EQ(records(main), sorted(moved));
        QStringList said;
        const QStringList preview = previewClaims(main, said);
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(bookedLines(preview), lines) << preview.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(bookedLines(previewClaims(main, said, true)).isEmpty());
        EXPECT_EQ(said, QStringList{QStringLiteral("No record found")});
        EXPECT_EQ(records(main), sorted(moved));
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(ApprovedClaimsJournalTest);

class ProvisionJournalsTest : public HoursJournalTest {
protected:
    // "Journal Report"'s "Accrued Leave Report" previewed and exported into
    // the file: the rows of its workbook.
    QStringList exportedLeaveProvision(shell::TFormMain& main, const QString& fileName)
    {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [](QPrintPreviewDialog&) {});
        const QString said = previewAndExportJournal(main, seen, QStringLiteral("202612"), fileName, [&](QDialog& d) {
            auto* types = widget<QComboBox>(d, QStringLiteral("cboJournalType"));
            types->setCurrentIndex(types->findText(QStringLiteral("Accrued Leave Report")));
        }).value(0);
        return workbookRows(said, 6);
    }
};

// TANME1's and TANME2's month-end provisions of December for four staff on
// six working days a week: the managers E001 (2,600.00, daily rate
// 31,200.00 / 312 = 100.00), E002 (3,000.00, 115.38) and E003 (4,000.00,
// 153.85, aged 57) with 14 days of annual leave for the year, of which E001
// took 2 and E002 1; E004 (2,400.00) of the rank and file, hired on 20
// March, holds no annual leave. The bonus months of a category are its
// "Bonus Factor" in the category codes, which the company shows under its
// customer setting TANMERIC: 1.5 for the managers, 1 for the rank and file.
// Employer CPF at 17 %, 16 % for E003, in whole dollars.
TEST_P(ProvisionJournalsTest, LeaveBalancesAndTheEarnedBonusProvidedForWithTheEmployersCpf)
{
    createCompany(QStringLiteral("TNCO"), QStringLiteral("TANME PROVISIONS PTE LTD"));
    const QString period = QStringLiteral("202612");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("TNCO"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, {{"CUSTOMID1", "Category bonus factor", "TANMERIC", "TANMERIC", ""},
                                  {"", "GL ID", "", "GLID", "TANME1"}});
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("TNCO"), period, [&](shell::TFormMain& main) {
        for (const auto& [code, description, factor] :
             {std::tuple{"MGT", "MANAGEMENT", "1.5"}, std::tuple{"R&F", "RANK AND FILE", "1"}}) {
            const QString row = addCodeRow(main, QStringLiteral("Category1"), QStringLiteral("FormCode"), QLatin1String(code),
                                           QLatin1String(description), [&](QDialog& form) {
                                               typeGridCell(widget<QTableView>(form, QStringLiteral("DBGrid1")), "Bonus Factor",
                                                            QLatin1String(factor));
                                               prompt().answerYes(QStringLiteral("Save record ?"));
                                           });
            EXPECT_TRUE(row.contains(QStringLiteral("Bonus Factor=") + QLatin1String(factor))) << row.toStdString();
        }
        // The GL set-up menus from here on.
        keepCustomSettings(main, glSetupSettings());
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("TNCO"), period, [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        addCode(main, QStringLiteral("CostCentre1"), QStringLiteral("C02"), QStringLiteral("CONTAINER YARD"));
        QList<Hire> staff{kStaff[0], kStaff[1], kStaff[2],
                          {"E004", "DANIEL KOH", "S9512345G", "M", QDate(1995, 2, 10), QDate(2026, 3, 20), "2400.00"}};
        for (Hire& h : staff)
            h.category = "MGT";
        staff[0].salary = "2600.00";
        staff[1].salary = "3000.00";
        staff[3].category = "R&F";
        hire(main, staff);
        setUpLeaveYear(main, 2026);
        allocateAnnualLeave(main, QStringLiteral("MGT"));
        leave(main, "E001", "ANNU", "14/12/2026", "2", "15/12/2026");
        leave(main, "E002", "ANNU", "14/12/2026", "1", "14/12/2026");
        // E003 works for December 60 % in his own cost centre, 40 % in the
        // container yard C02.
        shareCostCentres(main, QStringLiteral("E003"), {{"NONE", "60"}, {"C02", "40"}});
        EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
    })) << texts().toStdString();

    ASSERT_TRUE(logOnAsMaster(QStringLiteral("TNCO"), period, [&](shell::TFormMain& main) {
        // The balances the leave journal values: 12, 13 and 14 days.
        const std::pair<const char*, QStringList> ledgers[] = {
            {"E001", {QStringLiteral("14.00"), QStringLiteral("2.00"), QStringLiteral("12.00")}},
            {"E002", {QStringLiteral("14.00"), QStringLiteral("1.00"), QStringLiteral("13.00")}},
            {"E003", {QStringLiteral("14.00"), QStringLiteral("0.00"), QStringLiteral("14.00")}}};
        for (const auto& [empNo, figures] : ledgers)
            EXPECT_EQ(ledger(main, QLatin1String(empNo), QStringLiteral("ANNU")), figures) << empNo;

        QStringList seen;
        // The journal file: a row per line with its account, its codes
        // CHAR1 and CHAR2, cost centre, debit and credit.
        keepGlTable(main,
                    {{"6300", "Leave provision expense", "P"},
                     {"6310", "CPF on leave provision", "P"},
                     {"2300", "Leave provision", "B"},
                     {"6400", "Bonus accrual expense", "P"},
                     {"6410", "CPF on bonus accrual", "P"},
                     {"2400", "Accrued bonus", "B"}},
                    {}, [&](QDialog& table) {
                        keepExportLayout(table, {{QStringLiteral("D10"), QStringLiteral("A"), QStringLiteral("ACT#")},
                                                 {QStringLiteral("D11"), QStringLiteral("B"), QStringLiteral("CHAR1")},
                                                 {QStringLiteral("D12"), QStringLiteral("C"), QStringLiteral("FIELD"), QStringLiteral("CHAR2")},
                                                 {QStringLiteral("D13"), QStringLiteral("D"), QStringLiteral("FIELD"), QStringLiteral("COST_CENTRE")},
                                                 {QStringLiteral("D14"), QStringLiteral("E"), QStringLiteral("DR")},
                                                 {QStringLiteral("D15"), QStringLiteral("F"), QStringLiteral("CR")}});
                    });
        keepGlLines(main,
                    {{"D", "ANLV", "Leave provision", "6300", {}},
                     {"D", "ALCPF", "CPF on leave", "6310", {}},
                     {"C", "ANLV", "Leave provided", "2300", {}},
                     {"D", "ACCB", "Bonus accrual", "6400", {}},
                     {"D", "BCPF", "CPF on bonus", "6410", {}},
                     {"C", "ACCB", "Bonus accrued", "2400", {}}},
                    seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        const QList<Case> provisions{
            // 12 × 100.00 + 13 × 115.38 + 14 × 153.85 = 1,200.00 + 1,499.94
            // + 2,153.90; CPF 204 + 255 (254.99) + 345 (344.62) = 804.
            // E003's 2,153.90 and 345 split 40 % to C02: 861.56 and 138.00.
            // The provision account takes the 5,657.84 on one line.
            {"Accrued Leave Report",
             {QStringLiteral("C | 2300 | ANLV | Leave provided | 0.00 | 5,657.84"),
              QStringLiteral("D | 6300 | C02 | ANLV | C02  Leave provision | 861.56 | 0.00"),
              QStringLiteral("D | 6310 | C02 | ALCPF | C02  CPF on leave | 138.00 | 0.00"),
              QStringLiteral("D | 6300 | NONE | ANLV | NONE  Leave provision | 3,992.28 | 0.00"),
              QStringLiteral("D | 6310 | NONE | ALCPF | NONE  CPF on leave | 666.00 | 0.00"),
              QStringLiteral("Total | 5,657.84 | 5,657.84")}},
            // Served the whole year, the managers have earned 12 / 12 of
            // 1.5 months: 3,900.00, 4,500.00 and 6,000.00 (2,400.00 of it
            // in C02), CPF 663, 765 and 960 (384 in C02). Hired after the
            // 15th of March, E004 serves 9 months and has earned 9 of them:
            // 1 × 2,400.00 × 9 / 12 = 1,800.00, CPF 306.
            {"Accrued Bonus Report",
             {QStringLiteral("C | 2400 | ACCB | Bonus accrued | 0.00 | 18,894.00"),
              QStringLiteral("D | 6400 | C02 | ACCB | C02  Bonus accrual | 2,400.00 | 0.00"),
              QStringLiteral("D | 6410 | C02 | BCPF | C02  CPF on bonus | 384.00 | 0.00"),
              QStringLiteral("D | 6400 | NONE | ACCB | NONE  Bonus accrual | 13,800.00 | 0.00"),
              QStringLiteral("D | 6410 | NONE | BCPF | NONE  CPF on bonus | 2,310.00 | 0.00"),
              QStringLiteral("Total | 18,894.00 | 18,894.00")}},
        };
        expectJournals(main, "TANME1", provisions);
        const QStringList tanme1 = exportedLeaveProvision(main, QStringLiteral("TANME1.XLS"));
        // The other GL ID of the customer, its journal format kept under
        // it, books the same provisions.
        keepCustomSettings(main, {{"", "GL ID", "", "GLID", "TANME2"}});
        keepGlTable(main, {}, QStringLiteral("TANME2"));
        expectJournals(main, "TANME2", provisions);
        const QStringList tanme2 = exportedLeaveProvision(main, QStringLiteral("TANME2.XLS"));
        // The lines' tags: 4000 the expense, 5000 its CPF, 6000 the
        // provision. TANME1's lines end without CHAR2; TANME2's debits
        // keep their cost centre in it.
        const QStringList credit{QStringLiteral("2300|6000||||5657.84")};
        EXPECT_EQ(tanme1, (credit + QStringList{QStringLiteral("6300|4000||NONE|3992.28|"), QStringLiteral("6300|4000||C02|861.56|"),
                                               QStringLiteral("6310|5000||NONE|666.00|"), QStringLiteral("6310|5000||C02|138.00|")}));
        EXPECT_EQ(tanme2, (credit + QStringList{QStringLiteral("6300|4000|NONE|NONE|3992.28|"), QStringLiteral("6300|4000|C02|C02|861.56|"),
                                               QStringLiteral("6310|5000|NONE|NONE|666.00|"),
                                               QStringLiteral("6310|5000|C02|C02|138.00|")}));
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(ProvisionJournalsTest);

} // namespace
} // namespace velto::acceptance
