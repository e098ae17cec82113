// The roll-over of a created company into the next year, from "Initialize
// New Year" of the utility menu: the leave year of the session made in
// "Leave Administration" first; leaving "Leave Setup" of the roll-over
// without proceeding keeps nothing of the next year, and proceeding rolls
// the leave year and the pay group into it.
#include "acceptance_payroll.h"

#include "leave/forms/leave_year_setup_form.h"
#include "newyear/forms/TFormNewYear.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QAbstractItemModel>

namespace velto::acceptance {
namespace {

class NewYearTest : public PayrollAcceptanceTest {
protected:
    // "Leave Administration": the leave year `year` from 1 January.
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

    // The periods "Pay Period (Pay Group)" shows for the pay group in `year`.
    int payGroupPeriods(shell::TFormMain& main, int year)
    {
        int rows = -1;
        whenShown<setup::TFormCoPeriod>([&](setup::TFormCoPeriod& form) {
            if (auto* y = widget<QSpinBox>(form, QStringLiteral("SpinYear")))
                y->setValue(year);
            if (auto* grid = widget<QTableView>(form, QStringLiteral("DBGridPeriod")))
                rows = grid->model()->rowCount();
            form.close();
        });
        click(main, QStringLiteral("PayPeriodPayGroup1"));
        return rows;
    }

    // "Initialize New Year", OK, and in "Leave Setup" either proceed or
    // leave; returns the new year's leave-year texts "Leave Setup" showed.
    QString rollOver(shell::TFormMain& main, bool proceed)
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
            press(widget<QPushButton>(form, QStringLiteral("BitBtn2")));
            if (form.isVisible())
                form.reject();
        });
        click(main, QStringLiteral("InitializeNewYear1"));
        return shownYear;
    }
};

TEST_P(NewYearTest, LeavingLeaveSetupKeepsNothingAndProceedingRollsIntoTheNextYear)
{
    createCompany(QStringLiteral("ACME"), QStringLiteral("ACME PTE LTD"));
    ASSERT_TRUE(logOnAsMaster(QStringLiteral("ACME"), QStringLiteral("202612"), [&](shell::TFormMain& main) {
        makePayGroup(main, 2026);
        makeLeaveYear(main, 2026);
        const QString y2026 = QStringLiteral("2026 01/01/2026 - 31/12/2026");
        ASSERT_EQ(leaveYears(main), y2026) << texts().toStdString();

        // Left without proceeding: the next year is shown, nothing of it kept.
        prompt().clear();
        EXPECT_EQ(rollOver(main, false), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        EXPECT_FALSE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
        EXPECT_EQ(leaveYears(main), y2026) << texts().toStdString();
        EXPECT_EQ(payGroupPeriods(main, 2027), 0);

        // Proceeding rolls the leave year and the pay group's periods over.
        prompt().clear();
        EXPECT_EQ(rollOver(main, true), QStringLiteral("2027 31/12/2027")) << texts().toStdString();
        EXPECT_TRUE(prompt().wasShown(QStringLiteral("COMPLETED PROCESS !"))) << texts().toStdString();
        EXPECT_EQ(leaveYears(main), y2026 + QLatin1String(", 2027 01/01/2027 - 31/12/2027")) << texts().toStdString();
        EXPECT_EQ(payGroupPeriods(main, 2027), 12);
    })) << texts().toStdString();
}

VELTO_ACCEPTANCE_SUITE(NewYearTest);

} // namespace
} // namespace velto::acceptance
