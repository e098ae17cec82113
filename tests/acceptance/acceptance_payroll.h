#pragma once
// A created company's first month, made as its user makes it: the pay group
// in "Pay Period (Pay Group)", the employees in "Employee Record" and the
// month paid through "Pay Record". The tests of the month's reports start
// from it.

#include "acceptance.h"
#include "acceptance_preview.h"

#include "common/forms/TFormViewer.h"
#include "cpf/forms/TRptParamPeriod2.h"
#include "employee/forms/TFormEmployee.h"
#include "leave/forms/leave_year_setup_form.h"
#include "newyear/forms/TFormNewYear.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "platform/ui/data/lookup.h"
#include "reports/bank/forms/net_pay_summary_form.h"
#include "setup/TFormCoPeriod.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QList>
#include <QPrintPreviewDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <functional>
#include <utility>

namespace velto::acceptance {

struct Hire {
    const char* no;
    const char* name;
    const char* nric;
    const char* sex;
    QDate dob, hired;
    const char* salary;
    // The race code typed into the form (its community fund follows it),
    // and the bank, branch and account of the bank page; none when null.
    const char* race = nullptr;
    const char* bank = nullptr;
    const char* branch = nullptr;
    const char* account = nullptr;
    // The category and benefit scheme codes typed into the form's
    // organisation page; the form's own when null.
    const char* category = nullptr;
    const char* benefitScheme = nullptr;
    // The leave scheme typed into the organisation page (its lookup offers
    // the codes the leave year groups the staff by); the shift-worker mark
    // of the employment page ticked.
    const char* leaveScheme = nullptr;
    bool shiftWorker = false;
    // Texts typed into the free-field page's boxes, by box ("F14").
    QList<std::pair<const char*, const char*>> freeFields = {};
    // The company code typed into the organisation page; "NONE" when null.
    const char* company = nullptr;
};

// Three monthly staff of 4,000.00 each, all under 55 but the last (57).
inline const Hire kStaff[] = {
    {"E001", "ALICE TAN", "S8012345J", "F", QDate(1980, 3, 1), QDate(2020, 1, 6), "4000.00"},
    {"E002", "BENJAMIN LIM", "S9054321J", "M", QDate(1990, 7, 15), QDate(2023, 5, 2), "4000.00"},
    {"E003", "CHERYL ONG", "S7512340Z", "F", QDate(1969, 6, 20), QDate(2018, 9, 3), "4000.00"},
};

class PayrollAcceptanceTest : public AcceptanceTest {
protected:
    QString texts() { return prompt().texts().join(QLatin1String(" | ")); }

    // "Pay Period (Pay Group)": the pay group MTH of the year, one period a
    // month from 1 January, with its working hours a day when given.
    // Another group's code in place of MTH when given; `more` works the
    // form on the saved group before it is closed.
    void makePayGroup(shell::TFormMain& main, int year, const QString& hoursADay = {},
                      const QString& group = QStringLiteral("MTH"),
                      const std::function<void(setup::TFormCoPeriod&)>& more = {})
    {
        bool shown = false;
        whenShown<setup::TFormCoPeriod>([&](setup::TFormCoPeriod& form) {
            shown = true;
            press(widget<QPushButton>(form, QStringLiteral("BtnNew")));
            type(widget<QLineEdit>(form, QStringLiteral("EditPayGroup")), group);
            widget<QDateEdit>(form, QStringLiteral("DateStart"))->setDate(QDate(year, 1, 1));
            if (!hoursADay.isEmpty())
                type(widget<QLineEdit>(form, QStringLiteral("EditHourWork")), hoursADay);
            press(widget<QPushButton>(form, QStringLiteral("BtnSave")));
            if (more)
                more(form);
            form.close();
        });
        click(main, QStringLiteral("PayPeriodPayGroup1"));
        EXPECT_TRUE(shown) << texts().toStdString();
    }

    // "Employee Record": each employee typed into the form and saved.
    void hire(shell::TFormMain& main, const QList<Hire>& people)
    {
        bool shown = false;
        whenShown<employee::TFormEmployee>([&](employee::TFormEmployee& form) {
            shown = true;
            for (const Hire& h : people) {
                SCOPED_TRACE(h.no);
                press(widget<QPushButton>(form, QStringLiteral("Button1")));   // "&New"
                type(widget<QLineEdit>(form, QStringLiteral("DBEditEmpNo")), QLatin1String(h.no));
                type(widget<QLineEdit>(form, QStringLiteral("DBEditName")), QLatin1String(h.name));
                if (auto* nric = widget<QLineEdit>(form, QStringLiteral("DBEditNRIC"))) {
                    type(nric, QLatin1String(h.nric));
                    // Left as the user leaves it: the CPF account follows.
                    emit nric->editingFinished();
                }
                if (auto* sex = widget<QComboBox>(form, QStringLiteral("wwDBComboBox5")))
                    sex->setCurrentIndex(sex->findData(QLatin1String(h.sex)));
                if (auto* dob = widget<QDateEdit>(form, QStringLiteral("DBDateDOB")))
                    dob->setDate(h.dob);
                if (auto* hired = widget<QDateEdit>(form, QStringLiteral("DBDateHired")))
                    hired->setDate(h.hired);
                type(widget<QLineEdit>(form, QStringLiteral("DBEditPayGroup")), QStringLiteral("MTH"));
                // The pay group's formulas, week and calendar: yes.
                prompt().answerYes(QStringLiteral("Change NPL,Daily formula ?"));
                if (auto* g = widget<QLineEdit>(form, QStringLiteral("DBEditPayGroup")))
                    emit g->editingFinished();
                EXPECT_EQ(prompt().pendingAnswers(), 0);
                type(widget<QLineEdit>(form, QStringLiteral("DBEditDayRate")), QStringLiteral("3"));
                type(widget<QLineEdit>(form, QStringLiteral("DBEditNplRate")), QStringLiteral("3"));
                type(widget<QLineEdit>(form, QStringLiteral("DBEditHoursPerYear")), QStringLiteral("2288"));
                if (auto* salary = widget<QLineEdit>(form, QStringLiteral("DBEditOldSalary"))) {
                    salary->setFocus();
                    salary->selectAll();
                    QTest::keyClicks(salary, QLatin1String(h.salary));
                }
                if (h.race)
                    typeCode(form, QStringLiteral("wwDBLookupCombo1"), QLatin1String(h.race));
                if (h.category)
                    typeCode(form, QStringLiteral("wwDBLookupComboCate"), QLatin1String(h.category));
                if (h.benefitScheme)
                    typeCode(form, QStringLiteral("wwDBLookupComboBENEFIT"), QLatin1String(h.benefitScheme));
                if (h.company)
                    typeCode(form, QStringLiteral("wwDBLookupCombCom"), QLatin1String(h.company));
                if (h.leaveScheme)
                    typeCode(form, QStringLiteral("wwDBLookupComboLEAVE"), QLatin1String(h.leaveScheme));
                if (h.shiftWorker) {
                    auto* shift = widget<QAbstractButton>(form, QStringLiteral("chkShiftWorker"));
                    EXPECT_FALSE(shift->isChecked());
                    shift->click();
                }
                for (const auto& [box, text] : h.freeFields) {
                    auto* field = widget<QComboBox>(form, QLatin1String(box));
                    if (!field)
                        continue;
                    EXPECT_FALSE(field->isHidden()) << box;
                    field->lineEdit()->selectAll();
                    QTest::keyClicks(field->lineEdit(), QLatin1String(text));
                    emit field->lineEdit()->editingFinished();
                }
                if (h.bank) {
                    for (const auto& [name, text] : {std::pair{"wwDBEditBankID", h.bank}, std::pair{"wwDBEditBranch", h.branch},
                                                     std::pair{"wwDBEditAccount", h.account}}) {
                        auto* edit = widget<QLineEdit>(form, QLatin1String(name));
                        type(edit, QLatin1String(text ? text : ""));
                        emit edit->editingFinished();
                    }
                }
                press(widget<QPushButton>(form, QStringLiteral("Button3")));   // "&Save"
                EXPECT_EQ(form.currentEmployeeNo(), QLatin1String(h.no)) << texts().toStdString();
                EXPECT_FALSE(form.isEditing()) << texts().toStdString();
            }
            form.close();
        });
        click(main, QStringLiteral("Employee1"));
        EXPECT_TRUE(shown) << texts().toStdString();
    }

    // Types a code into a code lookup of a form and leaves it, as the user
    // does.
    static void typeCode(QWidget& form, const QString& lookup, const QString& code)
    {
        auto* box = widget<ui::LookupBox>(form, lookup);
        if (!box)
            return;
        QComboBox* combo = box->comboBox();
        combo->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(combo, &focusIn);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), code);
        emit combo->lineEdit()->editingFinished();
    }

    // "Cost Centre Table": the employee's cost-centre shares of the period
    // the window opens on typed over the one it proposes (his own cost
    // centre, wholly) and saved, the shares not allocated further.
    void shareCostCentres(shell::TFormMain& main, const QString& empNo, const QList<std::pair<const char*, const char*>>& shares)
    {
        bool saved = false;
        whenShown<QDialog>([&](QDialog& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Cost Centre Allocation"));
            auto* employee = form.findChild<QComboBox*>();
            auto* grid = form.findChild<QTableWidget*>();
            ASSERT_TRUE(employee && grid);
            const int at = employee->findData(empNo);
            ASSERT_GE(at, 0) << empNo.toStdString();
            employee->setCurrentIndex(at);
            emit employee->activated(at);
            ASSERT_EQ(grid->rowCount(), 1);
            EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("100.00"));
            for (int r = 0; r < shares.size(); ++r) {
                if (r >= grid->rowCount()) {
                    grid->setFocus();
                    QTest::keyClick(&form, Qt::Key_Insert);
                }
                ASSERT_EQ(grid->rowCount(), r + 1);
                grid->item(r, 0)->setText(QLatin1String(shares[r].first));
                grid->item(r, 3)->setText(QLatin1String(shares[r].second));
            }
            prompt().answerNo(QStringLiteral("Do you wish to allocate Cost Centre?"));
            for (QPushButton* b : form.findChildren<QPushButton*>())
                if (b->text() == QLatin1String("&Save"))
                    press(b);
            saved = prompt().pendingAnswers() == 0;
            form.reject();
        });
        click(main, QStringLiteral("CostCentreTable1"));
        EXPECT_TRUE(saved) << texts().toStdString();
    }

    // "Pay Record": the month's run of every employee, "&Process".
    void payMonth(shell::TFormMain& main, int employees = 3)
    {
        bool shown = false;
        whenShown<payrun::TFormPrdInit>([&](payrun::TFormPrdInit& form) {
            shown = true;
            form.runLogModal = false;
            // A run that finds faults shows its checking listing (looked
            // for only while the run goes).
            test::Repeating log([&] {
                if (auto* preview = test::shownTopLevel<QPrintPreviewDialog>()) {
                    runLog_ = previewLines(*preview);
                    preview->reject();
                }
            });
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            runLines_ = form.lastResult().windowLines;
            processed_ = form.lastResult().processed;
            form.close();
        });
        click(main, QStringLiteral("Payrecord1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        // The only lines the run's checking listing may hold are the
        // warnings that a pay type's daily hours are not set (a created
        // company's pay types carry none yet): no fault.
        for (const QString& line : runLog_.mid(3))
            EXPECT_TRUE(line.endsWith(QLatin1String("Hour not found !"))) << runLog_.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(processed_, employees) << runLines_.join(QLatin1String(" | ")).toStdString() << " / " << texts().toStdString();
    }

    // The company of the three staff with the month paid.
    void paidCompany(shell::TFormMain& main)
    {
        const QString period = QStringLiteral("202612");
        makePayGroup(main, period.left(4).toInt());
        hire(main, {std::begin(kStaff), std::end(kStaff)});
        payMonth(main);
    }

    // "Leave Administration": the calendar leave year from 1 January, with
    // the further methods chosen (box and code).
    void setUpLeaveYear(shell::TFormMain& main, int year, const QList<std::pair<const char*, const char*>>& moreMethods = {})
    {
        bool saved = false;
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            widget<QComboBox>(form, QStringLiteral("cboPeriod"))->setEditText(QString::number(year));
            auto* start = widget<QDateEdit>(form, QStringLiteral("dtpStart"));
            start->setDate(QDate(year, 1, 1));
            emit start->editingFinished();
            // Annual leave by months of service, accrued month by month.
            for (const auto& [box, method] : QList<std::pair<const char*, const char*>>{{"cboProrate", "M"}, {"cboCurrent", "P"}} + moreMethods) {
                auto* methods = widget<QComboBox>(form, QLatin1String(box));
                methods->setCurrentIndex(methods->findData(QLatin1String(method)));
            }
            // The staff are on the payroll: their entitlements are
            // calculated for the year.
            prompt().answerYes(QStringLiteral("recalculate"));
            prompt().answerYes(QStringLiteral("Do you wish to proceed with the Annual Leave calculation?"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnSave")));
            saved = true;
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        EXPECT_TRUE(saved);
    }

    // "Leave Administration": the leave year `year` from 1 January, made
    // before anyone is hired.
    void makeLeaveYear(shell::TFormMain& main, int year)
    {
        bool shown = false;
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            shown = true;
            auto* period = widget<QComboBox>(form, QStringLiteral("cboPeriod"));
            period->setEditText(QString::number(year));
            auto* start = widget<QDateEdit>(form, QStringLiteral("dtpStart"));
            // A calendar leave year: the administrator types its start
            // while the year holds no leave.
            EXPECT_TRUE(start->isEnabled());
            start->setDate(QDate(year, 1, 1));
            emit start->editingFinished();
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("edtEnd"))->text(), QStringLiteral("31/12/%1").arg(year));
            // Nobody has leave yet: nothing to recalculate.
            prompt().answerNo(QStringLiteral("recalculate"));
            press(widget<QPushButton>(form, QStringLiteral("BitBtnSave")));
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        EXPECT_TRUE(shown) << texts().toStdString();
    }

    // "Leave Record": annual leave (the code the form proposes) or the
    // leave code typed over it for the employee, its boxes typed in order
    // (each left with Return, the last also with Tab before "&Save"),
    // looked at by typed before the save and by saved after it, before the
    // form is closed.
    void takeLeave(shell::TFormMain& main, const QString& empNo, const QList<std::pair<const char*, QString>>& boxes,
                   const std::function<void(QDialog&)>& typed, const std::function<void(QDialog&)>& saved,
                   const QString& leaveCode = QStringLiteral("ANNU"))
    {
        bool shown = false;
        whenShown<QDialog>([&](QDialog& form) {
            shown = true;
            auto* emp = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo1"));
            emp->setEditText(empNo);
            emit emp->lineEdit()->editingFinished();
            press(widget<QPushButton>(form, QStringLiteral("BitBtnInsert")));
            auto* code = widget<QComboBox>(form, QStringLiteral("wwDBLookupCombo3"));
            EXPECT_EQ(code->currentText(), QStringLiteral("ANNU"));
            if (leaveCode != code->currentText()) {
                code->setEditText(leaveCode);
                emit code->lineEdit()->editingFinished();
            }
            QLineEdit* last = nullptr;
            for (const auto& [name, text] : boxes) {
                last = widget<QLineEdit>(form, QLatin1String(name));
                type(last, text);
                QTest::keyClick(last, Qt::Key_Return);
            }
            if (last)
                QTest::keyClick(last, Qt::Key_Tab);
            if (typed)
                typed(form);
            press(widget<QPushButton>(form, QStringLiteral("BitBtnSave")));
            if (saved)
                saved(form);
            form.reject();
        }, QStringLiteral("FormLVrecord"));
        click(main, QStringLiteral("LeaveRecord2"));
        EXPECT_TRUE(shown) << texts().toStdString();
    }

    // A day of annual leave on the day (dd/mm/yyyy): the day box is left
    // before "&Save".
    void takeLeaveDay(shell::TFormMain& main, const QString& empNo, const QString& day,
                      const std::function<void(QDialog&)>& saved = {})
    {
        takeLeave(main, empNo, {{"DBDateEdit1", day}, {"wwDBEdit2", QStringLiteral("1")}},
                  [&](QDialog& form) {
                      EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("wwDBEditEndDate"))->text(), day);
                  },
                  saved);
    }

    // Runs `open` (a click or a press) and returns the lines of the preview
    // window it shows, which is closed then.
    QStringList previewOf(const std::function<void()>& open)
    {
        QStringList lines;
        bool shown = false;
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            shown = true;
            lines = previewLines(preview);
            preview.reject();
        });
        open();
        EXPECT_TRUE(shown) << "no preview: " << texts().toStdString();
        return lines;
    }

    // The month's CPF return listing (its preview's lines).
    QStringList cpfReturn(shell::TFormMain& main)
    {
        QStringList lines;
        whenShown<cpf::TRptParamPeriod2>([&](cpf::TRptParamPeriod2& form) {
            lines = previewOf([&] { press(widget<QPushButton>(form, QStringLiteral("BitBtnGenerate"))); });
        });
        click(main, QStringLiteral("CPFRETURNLANDSCAPE1"));
        return lines;
    }
    // The month's net pay summary (its preview's lines).
    QStringList netPay(shell::TFormMain& main)
    {
        QStringList lines;
        whenShown<reports::TFormBankReport>([&](reports::TFormBankReport& form) {
            lines = previewOf([&] { press(widget<QPushButton>(form, QStringLiteral("Button1"))); });
            form.reject();
        });
        click(main, QStringLiteral("BankChequeCashListing1"));
        return lines;
    }
    // Fails for each expected line the lines do not hold.
    static void expectLines(const QStringList& shown, const QStringList& expected)
    {
        for (const QString& line : expected)
            EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.join(QLatin1Char('\n')).toStdString();
    }

    // The leave years "Leave Administration" lists ("2026   01/01/2026 -
    // 31/12/2026"), joined by ", ".
    QString leaveYears(shell::TFormMain& main)
    {
        QStringList years;
        whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& form) {
            auto* period = widget<QComboBox>(form, QStringLiteral("cboPeriod"));
            for (int i = 0; i < period->count(); ++i)
                years << period->itemText(i).simplified();
            form.reject();
        });
        click(main, QStringLiteral("LeaveSetup1"));
        return years.join(QLatin1String(", "));
    }

    // The periods "Pay Period (Pay Group)" shows for the pay group in
    // `year`, a row each: the texts of the grid's cells joined by " | ".
    QStringList payGroupPeriodRows(shell::TFormMain& main, int year)
    {
        QStringList rows;
        bool shown = false;
        whenShown<setup::TFormCoPeriod>([&](setup::TFormCoPeriod& form) {
            shown = true;
            if (auto* y = widget<QSpinBox>(form, QStringLiteral("SpinYear")))
                y->setValue(year);
            if (auto* grid = widget<QTableView>(form, QStringLiteral("DBGridPeriod")))
                for (int r = 0; r < grid->model()->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < grid->model()->columnCount(); ++c)
                        cells << grid->model()->index(r, c).data().toString();
                    rows << cells.join(QLatin1String(" | "));
                }
            form.close();
        });
        click(main, QStringLiteral("PayPeriodPayGroup1"));
        EXPECT_TRUE(shown) << texts().toStdString();
        return rows;
    }
    int payGroupPeriods(shell::TFormMain& main, int year) { return int(payGroupPeriodRows(main, year).size()); }

    // "Initialize New Year", OK, and in "Leave Setup" either proceed or
    // leave; returns the new year's leave-year texts "Leave Setup" showed.
    // With employees, the roll-over previews the leave it carries forward
    // (its lines into `carried`).
    QString rollOver(shell::TFormMain& main, bool proceed, QStringList* carried = nullptr)
    {
        QString shownYear;
        whenShown<newyear::TFormNewYear>([&](newyear::TFormNewYear& form) {
            EXPECT_EQ(widget<QLineEdit>(form, QStringLiteral("EditYr"))->text(), QStringLiteral("2027"));
            whenShown<leave::TFormlvSETUP>([&](leave::TFormlvSETUP& setup) {
                shownYear = widget<QComboBox>(setup, QStringLiteral("cboPeriod"))->currentText().trimmed() + QLatin1Char(' ')
                            + widget<QLineEdit>(setup, QStringLiteral("edtEnd"))->text();
                auto* go = widget<QPushButton>(setup, QStringLiteral("BitBtnSave"));
                EXPECT_EQ(go->text(), QStringLiteral("Proceed to initialise"));
                if (proceed)
                    press(go);
                else
                    setup.reject();
            });
            // The program holds no holidays of 2027 yet: go on all the same.
            prompt().answerYes(QStringLiteral("No public holidays are held for the year 2027."));
            if (carried)
                whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
                    *carried = previewLines(preview);
                    preview.reject();
                });
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            if (form.isVisible())
                form.reject();
        });
        click(main, QStringLiteral("InitializeNewYear1"));
        return shownYear;
    }

    // "Pay Slip" of the month, paid on the day: the text of the report
    // viewer it shows.
    QString payslips(shell::TFormMain& main, const QDate& payDate)
    {
        QString text;
        int viewers = 0;
        whenShown<payslip::TRptParamPaySlip>([&](payslip::TRptParamPaySlip& form) {
            test::Repeating read([&] {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (auto* viewer = qobject_cast<common::TFormViewer*>(t); viewer && viewer->isVisible()) {
                        ++viewers;
                        text = viewer->editor()->toPlainText();
                        viewer->reject();
                    }
            });
            widget<QDateEdit>(form, QStringLiteral("wwDBDateTimePicker1"))->setDate(payDate);
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            form.reject();
        });
        click(main, QStringLiteral("PaySlip1"));
        EXPECT_EQ(viewers, 1) << texts().toStdString();
        return text;
    }
    // The slip of the employee in the payslips' text of the company, its
    // lines with their spaces closed up (none when he has no slip).
    static QStringList payslipOf(const QString& payslips, const QString& companyName, const QString& empNo)
    {
        for (const QString& slip : payslips.split(companyName, Qt::SkipEmptyParts))
            if (slip.contains(QStringLiteral("EMP #: ") + empNo + QLatin1Char(' '))) {
                QStringList lines;
                for (const QString& line : slip.split(QLatin1Char('\n')))
                    if (!line.simplified().isEmpty())
                        lines << line.simplified();
                return lines;
            }
        return {};
    }

    QStringList runLines_, runLog_;
    int processed_ = -1;
};

} // namespace velto::acceptance
