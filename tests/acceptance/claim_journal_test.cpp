// A created company's payroll user keeps a claim code's accounts in "Claim
// - GL Setup" and the claim journal's format in "GL Table", and runs the
// claim journal from "Claim - GL interface": the claim GL interface dialog
// previews the period's approved claims; of the claims entered in "Claim
// Record" it books those whose code is mapped to "CLAIM".
#include "acceptance_claims.h"
#include "acceptance_gl.h"
#include "acceptance_library.h"
#include "acceptance_payroll.h"
#include "acceptance_settings.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace velto::acceptance {
namespace {

class ClaimJournalTest : public GlSetupAcceptanceTest {};

TEST_P(ClaimJournalTest, ClaimAccountsKeptInClaimGlSetupAndTheClaimJournalPreviewedFromClaimGlInterface)
{
    createCompany(QStringLiteral("CLMCO"), QStringLiteral("CLAIMS PTE LTD"));
    const QString period = currentPeriod();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMCO"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen);

        // The claim code's accounts and posting keys.
        bool setUp = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                setUp = true;
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Claim - GL Setup"));
                addRow(form, {{"Claim Code", QStringLiteral("TRV")}, {"Description", QStringLiteral("Travel")},
                              {"Debit GL", QStringLiteral("6500")}, {"Debit Key", QStringLiteral("40")},
                              {"Credit GL", QStringLiteral("2500")}, {"Credit Key", QStringLiteral("50")}});
                form.accept();
            },
            QStringLiteral("TFormGL_CLAIM"));
        click(main, QStringLiteral("GLCLSETUP"));
        EXPECT_TRUE(setUp) << seen.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();

        // Opened again, the form shows what was kept.
        QStringList kept;
        whenShown<QDialog>(
            [&](QDialog& form) {
                auto* grid = widget<QTableView>(form, QStringLiteral("wwDBGrid1"));
                for (int r = 0; grid && r < grid->model()->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < grid->model()->columnCount(); ++c)
                        cells << grid->model()->index(r, c).data().toString();
                    kept << cells.join(QLatin1Char('|'));
                }
                form.accept();
            },
            QStringLiteral("TFormGL_CLAIM"));
        click(main, QStringLiteral("GLCLSETUP"));
        EXPECT_EQ(kept, QStringList{QStringLiteral("TRV|Travel|6500|40|2500|50")});

        // The claim journal of the company's GL ID is the WBS claims
        // journal: its accounts and format.
        keepGlTable(main, {{"6500", "Staff claims", "P"}, {"2500", "Claims payable", "B"}}, QStringLiteral("POZ2"));

        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Claim GL interface Dialog"));
                EXPECT_EQ(widget<QLineEdit>(d, QStringLiteral("EditPeriod"))->text(), period);
                // The claim journal runs whatever report type is chosen.
                auto* types = widget<QComboBox>(d, QStringLiteral("cboJournalType"));
                ASSERT_NE(types, nullptr);
                EXPECT_EQ(types->count(), 2);
                seen.clear();
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                // No claim is approved in the period yet: no line and no error.
                EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
                seen.clear();
                press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("CLAIMINTERFACE"));
        EXPECT_TRUE(dialog) << prompt().texts().join(QLatin1String(" | ")).toStdString();
    })) << prompt().texts().join(QLatin1String(" | ")).toStdString();
}

VELTO_ACCEPTANCE_SUITE(ClaimJournalTest);

class ClaimRecordJournalTest : public WithClaimRecords<WithAllowanceTable<WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>>>> {};

// The WBS claims journal books only the claims whose code is mapped to
// "CLAIM". The code set-up shows a claim code's map code (its "Parameter")
// only under the customer setting CUSTOMID4 FLEXI, so the company keeps it:
// a travel claim of 150.00 under a code left unmapped finds nothing, then a
// meal claim of 80.00 under a code mapped to "CLAIM" in the code set-up the
// claim window opens is booked on its accounts, and the travel claim is
// still left out.
TEST_P(ClaimRecordJournalTest, AClaimOfACodeNotMappedToClaimIsLeftOutOfTheWbsClaimsJournal)
{
    createCompany(QStringLiteral("CLMREC"), QStringLiteral("CLAIM RECORD PTE LTD"));
    const QString period = currentPeriod();
    const QDate day(period.left(4).toInt(), period.mid(4).toInt(), 3);
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMREC"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, {{"CUSTOMID4", "Claim code parameters", "FLEXI", "FLEXI", ""}});
    })) << texts().toStdString();
    QStringList journalPreview;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMREC"), period, [&](shell::TFormMain& main) {
        makePayGroup(main, day.year());
        hire(main, {kStaff[0]});
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
        whenShown<QDialog>(
            [&](QDialog& form) {
                addRow(form, {{"Claim Code", QStringLiteral("TRV")}, {"Description", QStringLiteral("Travel")},
                              {"Debit GL", QStringLiteral("6500")}, {"Debit Key", QStringLiteral("40")},
                              {"Credit GL", QStringLiteral("2500")}, {"Credit Key", QStringLiteral("50")}});
                addRow(form, {{"Claim Code", QStringLiteral("MEAL")}, {"Description", QStringLiteral("Meals")},
                              {"Debit GL", QStringLiteral("6510")}, {"Debit Key", QStringLiteral("40")},
                              {"Credit GL", QStringLiteral("2500")}, {"Credit Key", QStringLiteral("50")}});
                form.accept();
            },
            QStringLiteral("TFormGL_CLAIM"));
        click(main, QStringLiteral("GLCLSETUP"));
        keepGlTable(main, {{"6500", "Staff claims", "P"}, {"6510", "Staff meals", "P"}, {"2500", "Claims payable", "B"}},
                    QStringLiteral("POZ2"));

        auto preview = [&] {
            bool dialog = false;
            whenShown<QDialog>(
                [&](QDialog& d) {
                    dialog = true;
                    seen.clear();
                    journalPreview.clear();
                    press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                    d.accept();
                },
                QStringLiteral("TQRJNDia"));
            click(main, QStringLiteral("CLAIMINTERFACE"));
            EXPECT_TRUE(dialog) << texts().toStdString();
        };

        enterClaim(main, {QStringLiteral("TRV"), QStringLiteral("TRAVEL"), QString(), QStringLiteral("150.00")}, period, day);
        preview();
        EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
        EXPECT_TRUE(journalPreview.isEmpty()) << journalPreview.join(QLatin1Char('\n')).toStdString();

        enterClaim(main, {QStringLiteral("MEAL"), QStringLiteral("MEALS"), QStringLiteral("CLAIM"), QStringLiteral("80.00")}, period,
                   day);
        preview();
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
    })) << texts().toStdString();
    // The meal claim alone, on its code's accounts; the travel claim of
    // 150.00 nowhere.
    const QStringList lines = journalPreview.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("C | 2500 | MEALS | E001 | 0.00 | 80.00"),
                                  QStringLiteral("D | 6510 | MEALS | E001 | 80.00 | 0.00"), QStringLiteral("Total | 80.00 | 80.00")}))
        << journalPreview.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(journalPreview.contains(QStringLiteral("GL ID : POZ2    Period : ") + period + QStringLiteral(" | Page 1 of 1")))
        << journalPreview.join(QLatin1Char('\n')).toStdString();
}

// A medical claim of 107.00 holding 7.00 GST, entered in "Claim Record"
// under a code whose pay item is MEDCL, is paid with the December pay
// through "Pay Record"; the GL ID's options say its claims are booked from
// the claim records (IS_CLAIM) with their GST on account 2300. The
// pay-period journal of "Journal Report" books the claim's 100.00 on the
// claim line's account and its 7.00 on the GST account in place of the
// pay item's 107.00, and balances against the nett wages the pay record
// paid, claim included.
TEST_P(ClaimRecordJournalTest, AClaimPaidWithTheMonthIsBookedByThePayPeriodJournalWithItsGst)
{
    createCompany(QStringLiteral("CLMPAY"), QStringLiteral("CLAIM PAY PTE LTD"));
    const QString period = QStringLiteral("202612");
    const QDate day(2026, 12, 3);
    QStringList netPay, cpfReturn;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMPAY"), period, [&](shell::TFormMain& main) {
        keepCustomSettings(main, glSetupSettings());
        makePayGroup(main, day.year());
        hire(main, {kStaff[0]});
        enterAllowance(main, QStringLiteral("MEDCL"), QStringLiteral("MEDICAL CLAIMS"));
        {
            QStringList seen;
            MessageAndPreviewCloser closer(seen);
            enterClaim(main,
                       {QStringLiteral("MED"), QStringLiteral("MEDICAL"), QString(), QStringLiteral("107.00"),
                        QStringLiteral("MEDCL"), QStringLiteral("107.00"), QStringLiteral("7.00")},
                       period, day);
            EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        }
        payMonth(main, 1);
        netPay = this->netPay(main);
        cpfReturn = this->cpfReturn(main);
    })) << texts().toStdString();
    // What the pay records paid: the nett wage (claim included) and the CPF.
    const QStringList nett = netPay.filter(QStringLiteral("Total Employee: | ")).value(0).split(QStringLiteral(" | "));
    ASSERT_EQ(nett.size(), 8) << netPay.join(QLatin1Char('\n')).toStdString();
    const QStringList cpf = cpfReturn.filter(QStringLiteral("Grand Total | ")).value(0).split(QStringLiteral(" | "));
    ASSERT_GE(cpf.size(), 8) << cpfReturn.join(QLatin1Char('\n')).toStdString();
    const qint64 nettWages = printedCents(nett.last()), totalCpf = printedCents(cpf[1]), employerCpf = printedCents(cpf[6]),
                 levy = printedCents(cpf.last());
    // 4,000.00 of salary less the employee's CPF, and the claim's 107.00.
    EXPECT_EQ(nettWages, 400000 - printedCents(cpf[5]) + 10700) << netPay.join(QLatin1Char('\n')).toStdString();

    QStringList journalPreview, said;
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMPAY"), period, [&](shell::TFormMain& main) {
        QStringList seen;
        MessageAndPreviewCloser closer(seen, [&](QPrintPreviewDialog& p) { journalPreview << previewLines(p); });
        QList<GlAccount> accounts = monthAccounts();
        accounts << GlAccount{"6500", "Medical claims", "P"} << GlAccount{"2300", "GST input tax", "B"};
        keepGlTable(main, accounts, {}, [&](QDialog& table) {
            keepGlOptions(table, {{QStringLiteral("IS_CLAIM"), QStringLiteral("YES")}, {QStringLiteral("GSTCODE"), QStringLiteral("2300")}});
        });
        QList<GlLine> lines = monthLines();
        lines << GlLine{"D", "CLM", "Medical claims", "6500", {QStringLiteral("MEDCL")}};
        keepGlLines(main, lines, seen);
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1String(" | ")).toStdString();
        said = previewJournal(main, seen);
    })) << texts().toStdString();
    const std::string shown = journalPreview.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1String(" | ")).toStdString() << "\n" << shown;
    // Each line's debit and credit in cents, by its side, account, category,
    // GL line and text.
    QMap<QString, std::pair<qint64, qint64>> booked;
    for (const QString& line : journalPreview.filter(QRegularExpression(QStringLiteral("^([DC]|Total) \\| ")))) {
        const QStringList f = line.split(QStringLiteral(" | "));
        booked.insert(f.mid(0, f.size() - 2).join(QStringLiteral(" | ")), {printedCents(f[f.size() - 2]), printedCents(f.last())});
    }
    const qint64 debits = 400000 + employerCpf + levy + 10700;
    const QMap<QString, std::pair<qint64, qint64>> expected{
        {QStringLiteral("C | 2000 | NETT | Nett wages payable"), {0, nettWages}},
        {QStringLiteral("C | 2100 | CPF | CPF payable"), {0, totalCpf}},
        {QStringLiteral("C | 2200 | SDF | Levy payable"), {0, levy}},
        // The claim's GST on the GST account, its 100.00 on the claim line.
        {QStringLiteral("D | 2300 | GST | GST Input Tax"), {700, 0}},
        {QStringLiteral("D | 6000 | NONE | SAL | Salaries"), {400000, 0}},
        {QStringLiteral("D | 6100 | NONE | CPFER | Employer CPF"), {employerCpf, 0}},
        {QStringLiteral("D | 6200 | NONE | SDF | Skills development levy"), {levy, 0}},
        {QStringLiteral("D | 6500 | NONE | CLM | Medical claims"), {10000, 0}},
        {QStringLiteral("Total"), {debits, debits}}};
    EXPECT_EQ(booked, expected) << shown;
    EXPECT_EQ(debits, nettWages + totalCpf + levy) << shown;
}

VELTO_ACCEPTANCE_SUITE(ClaimRecordJournalTest);



} // namespace
} // namespace velto::acceptance
