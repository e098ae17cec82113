// A created company's payroll user keeps a claim code's accounts in "Claim
// - GL Setup" and the claim journal's format in "GL Table", and runs the
// claim journal from "Claim - GL interface": the claim GL interface dialog
// previews the period's approved claims; a claim entered in "Claim Record"
// under a code of the standard code set-up is not one it books.
#include "acceptance_gl.h"
#include "acceptance_payroll.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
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

class ClaimRecordJournalTest : public WithGlSetupForms<PayrollAcceptanceTest> {};

TEST_P(ClaimRecordJournalTest, AClaimOfACodeNotMappedToClaimIsLeftOutOfTheWbsClaimsJournal)
{
    createCompany(QStringLiteral("CLMREC"), QStringLiteral("CLAIM RECORD PTE LTD"));
    const QString period = currentPeriod();
    const QDate day(period.left(4).toInt(), period.mid(4).toInt(), 3);
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("CLMREC"), period, [&](shell::TFormMain& main) {
        makePayGroup(main, day.year());
        hire(main, {kStaff[0]});
        QStringList seen;
        MessageAndPreviewCloser closer(seen);
        whenShown<QDialog>(
            [&](QDialog& form) {
                addRow(form, {{"Claim Code", QStringLiteral("TRV")}, {"Description", QStringLiteral("Travel")},
                              {"Debit GL", QStringLiteral("6500")}, {"Debit Key", QStringLiteral("40")},
                              {"Credit GL", QStringLiteral("2500")}, {"Credit Key", QStringLiteral("50")}});
                form.accept();
            },
            QStringLiteral("TFormGL_CLAIM"));
        click(main, QStringLiteral("GLCLSETUP"));
        keepGlTable(main, {{"6500", "Staff claims", "P"}, {"2500", "Claims payable", "B"}}, QStringLiteral("POZ2"));

        // The travel claim of 150.00, to be paid in this period: its code,
        // new, kept in the code set-up the claim window opens for it.
        bool recorded = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                recorded = true;
                press(widget<QPushButton>(form, QStringLiteral("btnNew")));
                whenShown<QDialog>(
                    [&](QDialog& codes) {
                        typeGridCell(widget<QTableView>(codes, QStringLiteral("DBGrid1")), "Description", QStringLiteral("TRAVEL"));
                        prompt().answerYes(QStringLiteral("Save record ?"));
                        codes.close();
                    },
                    QStringLiteral("FormCode"));
                auto* code = widget<QComboBox>(form, QStringLiteral("cbMedicalCode"));
                ASSERT_NE(code, nullptr);
                code->lineEdit()->setText(QStringLiteral("TRV"));
                emit code->lineEdit()->editingFinished();
                EXPECT_EQ(code->currentData().toString(), QStringLiteral("TRV")) << texts().toStdString();
                // To be paid in this period's run.
                auto* transfer = widget<QComboBox>(form, QStringLiteral("cbPeriodToTransfer"));
                ASSERT_NE(transfer, nullptr);
                transfer->setCurrentIndex(transfer->findData(period));
                ASSERT_GE(transfer->currentIndex(), 0) << transfer->count();
                emit transfer->activated(transfer->currentIndex());
                type(widget<QLineEdit>(form, QStringLiteral("edClaimAmount")), QStringLiteral("150.00"));
                type(widget<QLineEdit>(form, QStringLiteral("edClaimDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                type(widget<QLineEdit>(form, QStringLiteral("edVisitDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                press(widget<QPushButton>(form, QStringLiteral("btnSave")));
                auto* claims = widget<QTableWidget>(form, QStringLiteral("gridClaims"));
                ASSERT_NE(claims, nullptr);
                ASSERT_EQ(claims->rowCount(), 1) << seen.join(QLatin1String(" | ")).toStdString() << texts().toStdString();
                QStringList row;
                for (int c = 0; c < claims->columnCount(); ++c)
                    if (claims->item(0, c))
                        row << claims->item(0, c)->text();
                EXPECT_TRUE(row.contains(QStringLiteral("150.00"))) << row.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(widget<QPushButton>(form, QStringLiteral("btnNew"))->isHidden()) << texts().toStdString();
                form.close();
            },
            QStringLiteral("FormMedical"));
        click(main, QStringLiteral("MedicalRecord1"));
        EXPECT_TRUE(recorded) << texts().toStdString();

        // The claim is approved and to be paid in the period, but its code,
        // made in the standard code set-up, is not one of the codes mapped
        // to "CLAIM" that the WBS claims journal books: two previews find
        // nothing and say so.
        bool dialog = false;
        whenShown<QDialog>(
            [&](QDialog& d) {
                dialog = true;
                for (int i = 0; i < 2; ++i) {
                    seen.clear();
                    press(widget<QPushButton>(d, QStringLiteral("btnPreview")));
                    EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
                }
                d.accept();
            },
            QStringLiteral("TQRJNDia"));
        click(main, QStringLiteral("CLAIMINTERFACE"));
        EXPECT_TRUE(dialog) << texts().toStdString();
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(ClaimRecordJournalTest);



} // namespace
} // namespace velto::acceptance
