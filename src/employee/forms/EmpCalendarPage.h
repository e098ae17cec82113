#pragma once
// The "Calendar" page: the employee's weekly set-up of the login year
// (EMP_OTH), the working calendar's days of a chosen pay period (EMP_CLD)
// with their working-day total, and the recalculation of the calendar.

#include "employee/forms/employee_page.h"
#include "employee/pay_group_calendar.h"
#include "employee/pay_setup_context.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace velto::db {
class Table;
}
namespace velto::ui {
class FieldBinder;
class RecordController;
}

namespace velto::employee {

class CalendarDayRules;

class EmpCalendarPage : public EmployeePage {
    Q_OBJECT
public:
    EmpCalendarPage(EmployeePageHost& host, PaySetupContext ctx);
    ~EmpCalendarPage() override;

    QString tabName() const override { return QStringLiteral("TabSheet6"); }
    int saveOrder() const override { return 50; }
    void loadEmployee() override;
    bool isModified() const override;
    void save(const QString& empNo) override;
    void cancel() override;
    void setWritable(bool writable) override;

    ui::RecordController& days() { return *days_; }
    // "Calculate Working Day" and "Recalculate Calendar".
    void btnCalcWorkDayClick();
    void btnRecalcClick();
    // Choosing a pay period of the login year ("YYYYMM").
    void choosePeriod(const QString& period);
    // The days worked per week changed to at least 4: the offer to rebuild
    // the weekly set-up of the login year and regenerate the calendar.
    // Returns whether it was rebuilt (No: the caller shows the old value).
    bool ConfirmWeeklyRebuild(double daysPerWeek);
    // Leaving the "Weekly Setup" group after a change: recalculate, or drop
    // the change.
    void weeklyGroupExit();
    // A pay group chosen for the employee (by the pay-group lookup, once
    // the choice is made, not per keystroke): the offers to take over its
    // formulas and to rebuild the calendar from it.
    void payGroupChanged();
    void employeeFieldChosen(const QString& column) override;
    double total() const { return total_; }

private:
    void recalculate(bool fromGroup, bool logLine);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWeekly();
    void postWeekly();
    void fillPeriods();

    PaySetupContext ctx_;
    SetupPayGroupCalendar source_;
    std::unique_ptr<db::Table> weekly_;
    std::unique_ptr<ui::FieldBinder> weeklyFields_;
    std::unique_ptr<db::Table> dayTable_;
    std::unique_ptr<CalendarDayRules> dayRules_;
    std::unique_ptr<ui::RecordController> days_;
    QString empNo_;
    QDate start_;
    QDate end_;
    double total_ = 0;
    bool writable_ = true;
    bool weeklyChanged_ = false;

    QWidget* GroupBoxWeekly;
    QCheckBox* DBCheckBoxAltSat;
    QCheckBox* DBCheckBoxAdvSetting;
    QCheckBox* CheckBoxGroupSetup;
    QComboBox* wwDBLookupComboPeriod;
    QPushButton* btnCalcWorkDay;
    QPushButton* btnRecalc;
    QLabel* lblTotal;
    QTableView* wwDBGridCalendar;
    QList<QComboBox*> dayCombos_;
};

} // namespace velto::employee
