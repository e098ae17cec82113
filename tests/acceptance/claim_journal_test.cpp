// A created company's payroll user keeps a claim code's accounts in "Claim
// - GL Setup" and the claim journal's format in "GL Table", and runs the
// claim journal from "Claim - GL interface": the claim GL interface dialog
// previews the period's approved claims; of the claims entered in "Claim
// Record" it books those whose code is mapped to "CLAIM".
#include "acceptance_gl.h"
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

class ClaimRecordJournalTest : public WithGlSetupForms<WithCustomSettings<PayrollAcceptanceTest>> {};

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

        // A claim to be paid in this period: its code, new, kept in the
        // code set-up the claim window opens for it (with its map code
        // when given).
        auto enterClaim = [&](const QString& code, const QString& description, const QString& mapCode,
                              const QString& amount) {
            bool recorded = false;
            whenShown<QDialog>(
                [&](QDialog& form) {
                    recorded = true;
                    press(widget<QPushButton>(form, QStringLiteral("btnNew")));
                    whenShown<QDialog>(
                        [&](QDialog& codes) {
                            auto* grid = widget<QTableView>(codes, QStringLiteral("DBGrid1"));
                            typeGridCell(grid, "Description", description);
                            if (!mapCode.isEmpty())
                                typeGridCell(grid, "Parameter", mapCode);
                            prompt().answerYes(QStringLiteral("Save record ?"));
                            codes.close();
                        },
                        QStringLiteral("FormCode"));
                    auto* box = widget<QComboBox>(form, QStringLiteral("cbMedicalCode"));
                    ASSERT_NE(box, nullptr);
                    box->lineEdit()->setText(code);
                    emit box->lineEdit()->editingFinished();
                    EXPECT_EQ(box->currentData().toString(), code) << texts().toStdString();
                    auto* transfer = widget<QComboBox>(form, QStringLiteral("cbPeriodToTransfer"));
                    ASSERT_NE(transfer, nullptr);
                    transfer->setCurrentIndex(transfer->findData(period));
                    ASSERT_GE(transfer->currentIndex(), 0) << transfer->count();
                    emit transfer->activated(transfer->currentIndex());
                    type(widget<QLineEdit>(form, QStringLiteral("edClaimAmount")), amount);
                    type(widget<QLineEdit>(form, QStringLiteral("edClaimDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                    type(widget<QLineEdit>(form, QStringLiteral("edVisitDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                    press(widget<QPushButton>(form, QStringLiteral("btnSave")));
                    auto* claims = widget<QTableWidget>(form, QStringLiteral("gridClaims"));
                    ASSERT_NE(claims, nullptr);
                    QStringList rows;
                    for (int r = 0; r < claims->rowCount(); ++r)
                        for (int c = 0; c < claims->columnCount(); ++c)
                            if (claims->item(r, c))
                                rows << claims->item(r, c)->text();
                    EXPECT_TRUE(rows.contains(amount)) << rows.join(QLatin1Char('|')).toStdString() << texts().toStdString();
                    EXPECT_FALSE(widget<QPushButton>(form, QStringLiteral("btnNew"))->isHidden()) << texts().toStdString();
                    form.close();
                },
                QStringLiteral("FormMedical"));
            click(main, QStringLiteral("MedicalRecord1"));
            EXPECT_TRUE(recorded) << texts().toStdString();
        };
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

        enterClaim(QStringLiteral("TRV"), QStringLiteral("TRAVEL"), QString(), QStringLiteral("150.00"));
        preview();
        EXPECT_EQ(seen, QStringList{QStringLiteral("No record found")});
        EXPECT_TRUE(journalPreview.isEmpty()) << journalPreview.join(QLatin1Char('\n')).toStdString();

        enterClaim(QStringLiteral("MEAL"), QStringLiteral("MEALS"), QStringLiteral("CLAIM"), QStringLiteral("80.00"));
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

VELTO_ACCEPTANCE_SUITE(ClaimRecordJournalTest);



} // namespace
} // namespace velto::acceptance
