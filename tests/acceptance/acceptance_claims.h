#pragma once
// The claims of the company's staff as its payroll user keeps them in
// "Claim Record": a claim typed into the window and saved, and the claims
// the window lists for an employee.
#include "acceptance_gl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace velto::acceptance {

struct ClaimEntry {
    QString code, description, mapCode, amount;
    // The code's pay item; the employer's share, typed in the share boxes
    // F10 opens; the claim's GST.
    QString allowCode = {}, employerAmount = {}, gst = {};
    // The employee chosen in the window (the one it shows first when
    // empty); whether the code is new, kept in the code set-up the window
    // opens for it; the approval: its date typed when given, the "Approved"
    // box cleared when not approved.
    QString empNo = {};
    bool newCode = true;
    QDate approvedOn = {};
    bool approved = true;
};

template <class Base> class WithClaimRecords : public Base {
protected:
    // "Claim Record": a claim of the employee dated `day`, to be paid in
    // the period (none chosen when empty: the claim waits to be moved into
    // a period).
    void enterClaim(shell::TFormMain& main, const ClaimEntry& claim, const QString& period, const QDate& day)
    {
        bool recorded = false;
        this->template whenShown<QDialog>(
            [&](QDialog& form) {
                recorded = true;
                if (!claim.empNo.isEmpty())
                    chooseEmployee(form, claim.empNo);
                this->press(this->template widget<QPushButton>(form, QStringLiteral("btnNew")));
                if (claim.newCode)
                    this->template whenShown<QDialog>(
                        [&](QDialog& codes) {
                            auto* grid = this->template widget<QTableView>(codes, QStringLiteral("DBGrid1"));
                            typeGridCell(grid, "Description", claim.description);
                            if (!claim.mapCode.isEmpty())
                                typeGridCell(grid, "Parameter", claim.mapCode);
                            if (!claim.allowCode.isEmpty())
                                typeGridCell(grid, "Allow Code", claim.allowCode);
                            this->prompt().answerYes(QStringLiteral("Save record ?"));
                            codes.close();
                        },
                        QStringLiteral("FormCode"));
                auto* box = this->template widget<QComboBox>(form, QStringLiteral("cbMedicalCode"));
                ASSERT_NE(box, nullptr);
                box->lineEdit()->setText(claim.code);
                emit box->lineEdit()->editingFinished();
                EXPECT_EQ(box->currentData().toString(), claim.code) << this->texts().toStdString();
                auto* transfer = this->template widget<QComboBox>(form, QStringLiteral("cbPeriodToTransfer"));
                ASSERT_NE(transfer, nullptr);
                transfer->setCurrentIndex(period.isEmpty() ? 0 : transfer->findData(period));
                ASSERT_GE(transfer->currentIndex(), 0) << transfer->count();
                ASSERT_EQ(transfer->currentText(), period);
                emit transfer->activated(transfer->currentIndex());
                if (!claim.employerAmount.isEmpty())
                    QTest::keyClick(&form, Qt::Key_F10);
                this->type(this->template widget<QLineEdit>(form, QStringLiteral("edClaimAmount")), claim.amount);
                if (!claim.employerAmount.isEmpty()) {
                    auto* employer = this->template widget<QLineEdit>(form, QStringLiteral("edEmployerAmount"));
                    this->type(employer, claim.employerAmount);
                    emit employer->editingFinished();
                }
                if (!claim.gst.isEmpty())
                    this->type(this->template widget<QLineEdit>(form, QStringLiteral("edGstAmount")), claim.gst);
                this->type(this->template widget<QLineEdit>(form, QStringLiteral("edClaimDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                this->type(this->template widget<QLineEdit>(form, QStringLiteral("edVisitDate")), day.toString(QStringLiteral("dd/MM/yyyy")));
                if (claim.approvedOn.isValid())
                    this->type(this->template widget<QLineEdit>(form, QStringLiteral("edApprovedDate")),
                               claim.approvedOn.toString(QStringLiteral("dd/MM/yyyy")));
                if (!claim.approved)
                    this->template widget<QCheckBox>(form, QStringLiteral("chkApproved"))->setChecked(false);
                this->press(this->template widget<QPushButton>(form, QStringLiteral("btnSave")));
                auto* claims = this->template widget<QTableWidget>(form, QStringLiteral("gridClaims"));
                ASSERT_NE(claims, nullptr);
                QStringList rows;
                for (int r = 0; r < claims->rowCount(); ++r)
                    for (int c = 0; c < claims->columnCount(); ++c)
                        if (claims->item(r, c))
                            rows << claims->item(r, c)->text();
                EXPECT_TRUE(rows.contains(claim.amount)) << rows.join(QLatin1Char('|')).toStdString() << this->texts().toStdString();
                EXPECT_FALSE(this->template widget<QPushButton>(form, QStringLiteral("btnNew"))->isHidden()) << this->texts().toStdString();
                form.close();
            },
            QStringLiteral("FormMedical"));
        this->click(main, QStringLiteral("MedicalRecord1"));
        EXPECT_TRUE(recorded) << this->texts().toStdString();
    }

    // "Claim Record" of the employee: each claim the window lists, as the
    // user sees it on choosing its row: its code, approval date, employer's
    // share, period to transfer and pay run, joined by " | ".
    QStringList claimRecords(shell::TFormMain& main, const QString& empNo)
    {
        QStringList out;
        bool shown = false;
        this->template whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                chooseEmployee(form, empNo);
                auto* claims = this->template widget<QTableWidget>(form, QStringLiteral("gridClaims"));
                ASSERT_NE(claims, nullptr);
                for (int r = 0; r < claims->rowCount(); ++r) {
                    claims->selectRow(r);
                    QStringList cells;
                    for (const char* box : {"cbMedicalCode", "edApprovedDate", "edEmployerAmount", "cbPeriodToTransfer", "cbCycle"}) {
                        QWidget* w = this->template widget<QWidget>(form, QLatin1String(box));
                        if (auto* c = qobject_cast<QComboBox*>(w))
                            cells << c->currentText().trimmed();
                        else if (auto* e = qobject_cast<QLineEdit*>(w))
                            cells << e->text().trimmed();
                    }
                    out << cells.join(QLatin1String(" | "));
                }
                form.close();
            },
            QStringLiteral("FormMedical"));
        this->click(main, QStringLiteral("MedicalRecord1"));
        EXPECT_TRUE(shown) << this->texts().toStdString();
        return out;
    }

private:
    // Picks the employee from the window's employee list.
    void chooseEmployee(QDialog& form, const QString& empNo)
    {
        auto* emp = this->template widget<QComboBox>(form, QStringLiteral("cbEmpNo"));
        ASSERT_NE(emp, nullptr);
        const int at = emp->findData(empNo);
        ASSERT_GE(at, 0) << empNo.toStdString();
        emp->setCurrentIndex(at);
        emit emp->activated(at);
    }
};

} // namespace velto::acceptance
