// A created company goes live with a medical claim scheme and a staff
// category of its own, through the windows: the claim's pay item in the
// "Allowance/Deduction Table", the scheme and its claim code in "Claim
// Table" (their codes made in the code maintenance it opens), the STAFF
// category with its one band of 14 days in "Leave Allocation", three staff
// hired into it, a clinic bill in "Claim Record" paid with December's pay
// and not again in January. And the rows the company is created with, as
// the set-up windows show them before and after the roll-over into 2027.
#include "acceptance_gl.h"
#include "acceptance_library.h"
#include "acceptance_payroll.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace velto::acceptance {
namespace {

class GoLiveAcceptanceTest : public WithLibraryForms<WithGlSetupForms<PayrollAcceptanceTest>> {
protected:
    static constexpr const char* Company = "GO LIVE PTE LTD";

    // Fails for each "title=text" of `cells` that is no cell of the row.
    static void expectCells(const QString& row, const QStringList& cells)
    {
        const QStringList has = row.split(QLatin1String(" | "));
        for (const QString& c : cells)
            EXPECT_TRUE(has.contains(c)) << c.toStdString() << "\n" << row.toStdString();
    }

    // "Allowance/Deduction Table": a new pay item of the year, saved with
    // the navigator; returns its row as the grid shows it then.
    QString addPayItem(shell::TFormMain& main, const QString& code, const QString& description)
    {
        return addCodeRow(main, QStringLiteral("AllowanceDeductionTable1"), QStringLiteral("FormAllowCode"), code,
                          description, [&](QDialog& form) {
                              auto* nav = form.findChild<QWidget*>(QStringLiteral("navigator"));
                              ASSERT_NE(nav, nullptr);
                              press(widget<QPushButton>(*nav, QStringLiteral("btnSave")));
                          });
    }

    // "Claim Table": the scheme STDMED of the claim code GP, each code made
    // in the code maintenance the form opens for it as it is typed (the
    // claim code paid into the pay item MEDCLM). The employee bears 20 % of
    // an out-patient bill, a visit is paid up to 300.00 and the year's
    // claims up to 500.00. Returns the scheme's row as the form's list
    // shows it after the save; `codeForms` gets the titles of the code
    // forms that opened.
    QString makeClaimScheme(shell::TFormMain& main, QStringList& codeForms)
    {
        QString row;
        LibraryMessages messages;
        test::Repeating codes([&] {
            QDialog* d = test::shownTopLevel<QDialog>(QStringLiteral("FormCode"));
            if (!d || QApplication::activeModalWidget() != d)
                return;
            codeForms << Owned(d->windowTitle());
            auto* grid = widget<QTableView>(*d, QStringLiteral("DBGrid1"));
            const bool scheme = d->windowTitle().startsWith(QLatin1String("Benefit"));
            typeCell(grid, "Description", scheme ? QStringLiteral("STANDARD MEDICAL") : QStringLiteral("GP VISIT"));
            if (!scheme)
                typeCell(grid, "Allow Code", QStringLiteral("MEDCLM"));
            press(widget<QPushButton>(*d, QStringLiteral("BtnClose")));
        });
        inLibraryForm(main, QStringLiteral("MedicalClaimTable2"), QStringLiteral("THClaimSetup"), [&](QDialog& form) {
            auto typeCode = [&](const char* box, const char* code) {
                auto* b = widget<QComboBox>(form, QLatin1String(box));
                b->setEditText(QLatin1String(code));
                emit b->lineEdit()->editingFinished();
            };
            auto* prorate = widget<QComboBox>(form, QStringLiteral("cbProrate"));
            prorate->setCurrentIndex(prorate->findText(QStringLiteral("None")));
            emit prorate->activated(prorate->currentIndex());
            press(widget<QPushButton>(form, QStringLiteral("btnNew")));
            typeCode("cbScheme", "STDMED");
            typeCode("cbClaimCode", "GP");
            widget<QSpinBox>(form, QStringLiteral("spOutEe"))->setValue(20);
            type(widget<QLineEdit>(form, QStringLiteral("edLimitPte")), QStringLiteral("300.00"));
            auto* pages = widget<QTabWidget>(form, QStringLiteral("PageControl1"));
            pages->setCurrentWidget(widget<QWidget>(form, QStringLiteral("TabAllocation")));
            auto* allocation = widget<QTableWidget>(form, QStringLiteral("gridAllocation"));
            ASSERT_EQ(allocation->rowCount(), 20);
            allocation->setCurrentCell(0, 0);
            allocation->item(0, 0)->setText(QStringLiteral("500.00"));
            press(widget<QPushButton>(form, QStringLiteral("btnSave")));
            EXPECT_FALSE(widget<QPushButton>(form, QStringLiteral("btnNew"))->isHidden()) << messages.all().toStdString();
            if (auto* list = widget<QTableWidget>(form, QStringLiteral("gridClaims")))
                row = gridRowOf(*list, QStringLiteral("Scheme=STDMED"));
            press(widget<QPushButton>(form, QStringLiteral("btnClose")));
        });
        // Each code form asks before it keeps its new code; nothing else is
        // said.
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Save record ?"), QStringLiteral("Save record ?")}))
            << messages.all().toStdString();
        return row;
    }

    // "Leave Allocation": the band rows ("from | to | days") of the
    // category chosen in the form's lookup; `bands` are typed into its
    // empty rows first, when given, and kept as the form closes with the
    // employees' leave recalculated (and nothing recalculated when none
    // are given).
    QStringList categoryBands(shell::TFormMain& main, const QString& category, const QList<QStringList>& bands = {})
    {
        QStringList rows;
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                auto* lookup = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
                auto* grid = widget<QTableWidget>(form, QStringLiteral("wwDBGridAllocate"));
                ASSERT_TRUE(lookup && grid);
                const int i = lookup->findText(category);
                ASSERT_GE(i, 0) << "no " << category.toStdString() << " in the lookup";
                lookup->setCurrentIndex(i);
                emit lookup->activated(i);
                for (int r = 0; r < bands.size(); ++r) {
                    ASSERT_LT(r, grid->rowCount());
                    for (int c = 0; c < bands[r].size(); ++c) {
                        grid->setCurrentCell(r, c);
                        grid->item(r, c)->setText(bands[r][c]);
                    }
                }
                for (int r = 0; r < grid->rowCount(); ++r)
                    if (!grid->item(r, 2)->text().trimmed().isEmpty() && grid->item(r, 2)->text() != QLatin1String("0"))
                        rows << grid->item(r, 0)->text() + QStringLiteral(" | ") + grid->item(r, 1)->text()
                                    + QStringLiteral(" | ") + grid->item(r, 2)->text();
                const QString recalculate = QStringLiteral("Do you want to recalculate the leave entitlement ?");
                if (bands.isEmpty()) {
                    prompt().answerNo(recalculate);
                } else {
                    prompt().answerYes(QStringLiteral("Data Change ,Save?"));
                    prompt().answerYes(recalculate);
                }
                press(widget<QPushButton>(form, QStringLiteral("BitBtn1")));
            },
            QStringLiteral("FormAllocate"));
        click(main, QStringLiteral("LeaveAllocation1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return rows;
    }

    // "Claim Record": E002's clinic bill of 150.00 on 3 December under GP,
    // to be paid with December's pay.
    void recordClinicBill(shell::TFormMain& main)
    {
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                auto* emp = widget<QComboBox>(form, QStringLiteral("cbEmpNo"));
                ASSERT_NE(emp, nullptr);
                emp->setCurrentIndex(emp->findData(QStringLiteral("E002")));
                ASSERT_GE(emp->currentIndex(), 0);
                emit emp->activated(emp->currentIndex());
                press(widget<QPushButton>(form, QStringLiteral("btnNew")));
                type(widget<QLineEdit>(form, QStringLiteral("edClaimAmount")), QStringLiteral("150.00"));
                auto* code = widget<QComboBox>(form, QStringLiteral("cbMedicalCode"));
                code->setCurrentIndex(code->findData(QStringLiteral("GP")));
                ASSERT_GE(code->currentIndex(), 0);
                emit code->activated(code->currentIndex());
                // The scheme pays 80 %, 120.00, well within the year's
                // 500.00 and the visit's 300.00; he bears 30.00.
                EXPECT_EQ(widget<QLabel>(form, QStringLiteral("lblBalance"))->text(), QStringLiteral("500.00"));
                EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edEmployerAmount"))->text(), QStringLiteral("120.00"));
                EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edEmployeeAmount"))->text(), QStringLiteral("30.00"));
                type(widget<QLineEdit>(form, QStringLiteral("edClaimDate")), QStringLiteral("03/12/2026"));
                type(widget<QLineEdit>(form, QStringLiteral("edVisitDate")), QStringLiteral("03/12/2026"));
                // Entered in the December session: paid with December's pay.
                EXPECT_EQ(widget<QComboBox>(form, QStringLiteral("cbPeriodToTransfer"))->currentData().toString(),
                          QStringLiteral("202612"));
                press(widget<QPushButton>(form, QStringLiteral("btnSave")));
                EXPECT_FALSE(widget<QPushButton>(form, QStringLiteral("btnNew"))->isHidden()) << texts().toStdString();
                EXPECT_EQ(widget<QLabel>(form, QStringLiteral("lblBalance"))->text(), QStringLiteral("380.00"));
                form.close();
            },
            QStringLiteral("FormMedical"));
        click(main, QStringLiteral("MedicalRecord1"));
        EXPECT_TRUE(shown) << texts().toStdString();
    }

    // The three staff of 4,000.00, in the STAFF category, E002 in the medical
    // scheme STDMED.
    static QList<Hire> staffOfTheScheme()
    {
        QList<Hire> staff{std::begin(kStaff), std::end(kStaff)};
        for (Hire& h : staff)
            h.category = "STAFF";
        staff[1].benefitScheme = "STDMED";
        return staff;
    }

    // "Community Funds/SDF": the levy's rate, cap and floor of the
    // session's year ("rate | cap | floor").
    QString levy(shell::TFormMain& main)
    {
        QString shown;
        LibraryMessages messages;
        inLibraryForm(main, QStringLiteral("CommunityFund1"), QStringLiteral("TFormCFTable"), [&](QDialog& form) {
            QStringList parts;
            for (const char* edit : {"wwDBEditSDF", "wwDBEditSDFMax", "wwDBEditSDFMin"})
                if (auto* e = widget<QLineEdit>(form, QLatin1String(edit)))
                    parts << Owned(e->text());
            shown = parts.join(QLatin1String(" | "));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnClose")));
        });
        EXPECT_EQ(messages.texts(), QStringList()) << messages.all().toStdString();
        return shown;
    }

    // "CPF Tables": each rate row of the session's year the editor steps
    // through ("code | age from - to | employer % | employee %" of the
    // wage above the top band).
    QStringList cpfRates(shell::TFormMain& main)
    {
        QStringList rows;
        LibraryMessages messages;
        inLibraryForm(main, QStringLiteral("CPF1"), QStringLiteral("TFormSCPF2016"), [&](QDialog& form) {
            QComboBox* lookup = nullptr;
            for (QComboBox* b : form.findChildren<QComboBox*>())
                if (b->parentWidget() && b->parentWidget()->objectName() == QLatin1String("TabSheet1"))
                    lookup = b;
            ASSERT_NE(lookup, nullptr);
            auto text = [&](const char* column) {
                auto* e = widget<QLineEdit>(form, QStringLiteral("DBEdit") + QLatin1String(column));
                return e ? Owned(e->text().trimmed()) : QString();
            };
            for (int i = 0; i < lookup->count(); ++i) {
                lookup->setCurrentIndex(i);
                emit lookup->activated(i);
                rows << Owned(lookup->itemText(i)) + QStringLiteral(" | ") + text("AGE_FROM") + QStringLiteral(" - ")
                            + text("AGE_TO") + QStringLiteral(" | ") + text("S5_ER_OW") + QStringLiteral(" | ")
                            + text("S5_EE_OW");
            }
            press(widget<QPushButton>(form, QStringLiteral("BtnClose")));
        });
        EXPECT_EQ(messages.texts(), QStringList()) << messages.all().toStdString();
        return rows;
    }

    // The code table the item opens: its row of the code, as the grid
    // shows it.
    QString codeRow(shell::TFormMain& main, const QString& item, const QString& code)
    {
        QString row;
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog& form) {
                shown = true;
                if (auto* grid = widget<QTableView>(form, QStringLiteral("DBGrid1")))
                    row = gridRowOf(*grid, QStringLiteral("Code=") + code);
                form.close();
            },
            QStringLiteral("FormCode"));
        click(main, item);
        EXPECT_TRUE(shown) << texts().toStdString();
        return row;
    }
};

TEST_P(GoLiveAcceptanceTest, AClaimIsPaidWithDecemberAndTheStaffCategorysBandGivesEachFourteenDays)
{
    createCompany(QStringLiteral("GOLIVE"), QLatin1String(Company));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        // A reimbursed medical bill is no wage for CPF: a new item is none.
        expectCells(addPayItem(main, QStringLiteral("MEDCLM"), QStringLiteral("MEDICAL CLAIM")),
                    {QStringLiteral("Code=MEDCLM"), QStringLiteral("Description=MEDICAL CLAIM"), QStringLiteral("CPF?=N")});
        QStringList codeForms;
        expectCells(makeClaimScheme(main, codeForms),
                    {QStringLiteral("Scheme=STDMED"), QStringLiteral("Claim Code=GP"), QStringLiteral("Limit Per Visit=300.00"),
                     QStringLiteral("Employee Out patient%=20")});
        EXPECT_EQ(codeForms, (QStringList{QStringLiteral("Benefit Table Code Maintenance"),
                                          QStringLiteral("Claim Table Code Maintenance")}));
        addCode(main, QStringLiteral("Category1"), QStringLiteral("STAFF"), QStringLiteral("STAFF"));
        hire(main, staffOfTheScheme());
        setUpLeaveYear(main, 2026);
        // The company's own band for the category: 14 days whatever the
        // years of service, in place of the created bands of the others.
        prompt().clear();
        EXPECT_EQ(categoryBands(main, QStringLiteral("STAFF"), {{QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("14")}}),
                  QStringList{QStringLiteral("0 | 99 | 14")});
        EXPECT_EQ(prompt().pendingAnswers(), 0) << texts().toStdString();
        EXPECT_EQ(categoryBands(main, QStringLiteral("STAFF")), QStringList{QStringLiteral("0 | 99 | 14")});

        // A day over Deepavali (Monday 9 November, a holiday the company
        // was made with): one day of her 14 taken.
        takeLeave(main, QStringLiteral("E001"),
                  {{"DBDateEdit1", QStringLiteral("09/11/2026")}, {"wwDBEditEndDate", QStringLiteral("10/11/2026")}},
                  [&](QDialog& form) {
                      EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("wwDBEdit2"))->text(), QStringLiteral("1.00"));
                  },
                  [&](QDialog& form) {
                      EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtYrEntitle"))->text(), QStringLiteral("14.00"));
                      EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtBalance"))->text(), QStringLiteral("13.00"));
                  });

        recordClinicBill(main);
        payMonth(main);
        // E002's claim comes in as the pay item MEDCLM of 120.00, the
        // scheme's share of his bill. The company's gross rule (none
        // chosen) adds every positive item: his gross is 4,000.00 + 120.00
        // = 4,120.00. The item is no CPF wage, so his CPF wage stays
        // 4,000.00 with the CPF and levy of E001 (20 % and 17 %: 800.00 +
        // 680.00; 10.00); his nett is 4,120.00 - 800.00 = 3,320.00.
        expectLines(cpfReturn(main),
                    {QStringLiteral("2 | E002 | BENJAMIN LIM | S9054321.0 | 1480.00 | 4,000.00 | 4,000.00 | 0.00 | 800.00 | "
                                    "680.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00")});
        expectLines(netPay(main), {QStringLiteral("1 | E001 | ALICE TAN | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00"),
                                   QStringLiteral("2 | E002 | BENJAMIN LIM | 0.00 | 3320.00 | 0.00 | 0.00 | 0.00 | 3320.00")});
        const QString slips = payslips(main, QDate(2026, 12, 31));
        const QStringList e002 = payslipOf(slips, QLatin1String(Company), QStringLiteral("E002"));
        ASSERT_FALSE(e002.isEmpty()) << slips.toStdString();
        expectLines(e002, {QStringLiteral("BASIC ( 4000.00 ) 4000.00 O EMPLOYEE CPF -800.00"),
                           QStringLiteral("MEDICAL CLAIM 120.00 N"),
                           QStringLiteral("SGD TOTAL EARNINGS 4120.00 SGD TOTAL DEDUCTIONS -800.00"),
                           QStringLiteral("NETT WAGE 3320.00"), QStringLiteral("GROSS WAGE 4120.00"),
                           QStringLiteral("CPF-WAGE 4000.00"), QStringLiteral("CPF / FWL 1480.00")});
        const QStringList e001 = payslipOf(slips, QLatin1String(Company), QStringLiteral("E001"));
        ASSERT_FALSE(e001.isEmpty()) << slips.toStdString();
        EXPECT_TRUE(e001.filter(QStringLiteral("MEDICAL CLAIM")).isEmpty()) << e001.join(QLatin1Char('\n')).toStdString();

        // Every one of the category carries his year's 14 days whole; E001
        // her 13 left.
        prompt().clear();
        QStringList carried;
        EXPECT_EQ(rollOver(main, true, &carried), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        expectLines(carried, {QStringLiteral("E001 | ALICE TAN | 0.00 | 14.00 | 0.00 | 1.00 | 0.00 | 13.00"),
                              QStringLiteral("E002 | BENJAMIN LIM | 0.00 | 14.00 | 0.00 | 0.00 | 0.00 | 14.00"),
                              QStringLiteral("E003 | CHERYL ONG | 0.00 | 14.00 | 0.00 | 0.00 | 0.00 | 14.00")});
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
    })) << texts().toStdString();

    // The claim was taken into December's pay: January pays his salary
    // alone.
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202701"), [&](shell::TFormMain& main) {
        payMonth(main);
        expectLines(netPay(main), {QStringLiteral("Net Pay Summary For January 2027"),
                                   QStringLiteral("2 | E002 | BENJAMIN LIM | 0.00 | 3200.00 | 0.00 | 0.00 | 0.00 | 3200.00")});
        const QStringList e002 = payslipOf(payslips(main, QDate(2027, 1, 31)), QLatin1String(Company), QStringLiteral("E002"));
        ASSERT_FALSE(e002.isEmpty());
        expectLines(e002, {QStringLiteral("SGD TOTAL EARNINGS 4000.00 SGD TOTAL DEDUCTIONS -800.00"),
                           QStringLiteral("NETT WAGE 3200.00"), QStringLiteral("CPF-WAGE 4000.00")});
        EXPECT_TRUE(e002.filter(QStringLiteral("MEDICAL CLAIM")).isEmpty()) << e002.join(QLatin1Char('\n')).toStdString();
    })) << texts().toStdString();
}

// What the company is made with, as its set-up windows show it: the pay
// group's November ending on the 30th, the statutory annual leave code
// ANNU of 7 days counted by working days, the levy of 0.25 % capped at a
// wage of 4,500.00 and at least 2.00, each carried into 2027 by the
// roll-over with the 2027 CPF rates.
TEST_P(GoLiveAcceptanceTest, TheCreatedRowsShowInTheSetUpWindowsAndTheLevyAndCpfRatesReachTheNewYear)
{
    createCompany(QStringLiteral("GOLIVE"), QLatin1String(Company));
    const QString levyRates = QStringLiteral("0.25 | 4500.00 | 2.00");
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        const QStringList periods = payGroupPeriodRows(main, 2026);
        ASSERT_EQ(periods.size(), 12);
        EXPECT_TRUE(periods[10].startsWith(QLatin1String("202611 | 01/11/2026 | "))) << periods[10].toStdString();
        EXPECT_TRUE(periods[10].contains(QLatin1String(" | 30/11/2026 | "))) << periods[10].toStdString();
        expectCells(codeRow(main, QStringLiteral("LeaveCode1"), QStringLiteral("ANNU")),
                    {QStringLiteral("Method=W"), QStringLiteral("Entitle Days=7.00")});
        EXPECT_EQ(levy(main), levyRates);
        // The CPF rates of 2026: from 55 to 60 the employer pays 16 % and
        // the employee 18 % of the wage above the top band.
        expectLines(cpfRates(main), {QStringLiteral("PR3 | 50 - 55 | 17.0000 | 20.0000"),
                                     QStringLiteral("PR3 | 55 - 60 | 16.0000 | 18.0000")});
        makeLeaveYear(main, 2026);
        prompt().clear();
        rollOver(main, true);
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
    })) << texts().toStdString();
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("GOLIVE"), QStringLiteral("202701"), [&](shell::TFormMain& main) {
        EXPECT_EQ(levy(main), levyRates);
        // The year's own rates: 16.5 % and 19 % from 55 to 60.
        expectLines(cpfRates(main), {QStringLiteral("PR3 | 50 - 55 | 17.0000 | 20.0000"),
                                     QStringLiteral("PR3 | 55 - 60 | 16.5000 | 19.0000")});
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(GoLiveAcceptanceTest);

} // namespace
} // namespace velto::acceptance
