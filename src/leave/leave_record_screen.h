#pragma once
// The leave record window's rules: the employees the user may see, the
// employee's top panel, the window of applications of the current leave
// year, the leave codes the employee may take, the summary panel of a leave
// code, the day rows of an application with their detail edits, the sick
// leave cycle, and the hint of a day in the leave-day calendar. Saving,
// approving and removing go through LeaveService.

#include "common/sql/sql_filter.h"
#include "leave/leave_context.h"
#include "leave/leave_entry.h"
#include "leave/leave_service.h"
#include "leave/leave_year.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace velto::leave {

// One employee of the window's list and its top panel.
struct LeaveRecordEmployee {
    QString empNo;
    QString name;
    QString department;       // DEPARTMENT_CODE
    QString category;         // CATEGORY_CODE
    QString jobGrade;         // JOB_GRADE_CODE
    QString leaveScheme;
    QString payGroup;
    QDate hiredDate;
    QDate terminationDate;
    QDate confirmDueDate;     // CONFIRM_DUE_DATE
    QDate lastPaymentDate;
};

// The summary panel of one leave code (empty optionals show empty boxes).
struct LeaveSummary {
    QString leaveYear;        // the selected leave year (FIN_PERIOD)
    QString ledgerYear;       // EMP_LVTX.YEAR
    QString ledgerMonth;      // "01".."12", "0" outside the leave year
    std::optional<Money> yrEntitle, bf, adjust, forfeit;   // EMPENT
    std::optional<Money> ytdEntitle, totalEntitle, balance; // the ledger month's row
    QString taken;            // "  Taken", as shown
    QString yearEndLine;      // "<code> Leave Taken at as Prd 12 : ..."
};

// The approval column of the grid.
QString ApprovalText(const QString& approved);

// The sick-leave cycle (counted from the hire date) that the period lies in.
struct SickLeaveCycle {
    QDate first, last;
};
SickLeaveCycle SickLeaveCycleOf(QDate hired, const QString& logonPeriod);

// One day row as the breakdown shows it.
struct LeaveDayRow {
    qint64 rid = 0;
    QString leaveCode, empCode;
    QDate date;
    Money day, hour;
    QString approved, period, cycle, currentMonthType;   // C_L_TYPE
    int year = 0, month = 0;
};

class LeaveRecordScreen {
public:
    struct Rights {
        bool write = true;      // "W" on "LeaveRecord2"
        bool remove = true;     // "D"
        bool viewOnly = false;  // the user's VIEWDATA "T"
    };

    // engine: the entitlement recomputation the company-leave adjustment
    // of a save asks for (none in a company without it).
    LeaveRecordScreen(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt, Rights rights,
                      common::SqlFilter employeeFilter = {}, LeaveEntitlementHook* engine = nullptr);

    LeaveService& service() { return service_; }
    LeaveEntry& entry() { return entry_; }
    const LeaveContext& context() const { return ctx_; }

    // Rights: read-only without the write right or with view-only access.
    bool readOnly() const { return !rights_.write || rights_.viewOnly; }
    bool removeShown() const { return !readOnly() && rights_.remove; }
    QString caption() const { return QStringLiteral("Leave Record - ") + ctx_.period.editPeriod; }

    // Showing the window: the employees, the leave year of the period, the
    // category box's column, and the employee remembered last (or the first).
    void open(const QString& lastEmployee);

    const std::vector<LeaveRecordEmployee>& employees() const { return employees_; }
    int employeeIndex() const { return index_; }
    const LeaveRecordEmployee* employee() const;
    const LeaveEmployee& leaveEmployee() const { return leaveEmployee_; }
    // Finds the number (without case) and loads it; "Unable to locate
    // Employee#" + number when the list has none.
    void chooseEmployee(const QString& empNo);
    void moveTo(int index);

    // The category box: its caption and the employee's value and description.
    QString categoryCaption() const { return categoryCaption_; }
    QString categoryValue(const LeaveRecordEmployee& e) const;
    QString categoryDescription(const LeaveRecordEmployee& e) const;
    QString departmentDescription(const LeaveRecordEmployee& e) const;
    QString serviceCaption() const { return serviceCaption_; }
    QString hireDateCaption() const { return hireCaption_; }
    QDate hireDateShown() const { return hireShown_; }

    // The window of the application list: on opening, the dates of the
    // leave-year row with the first employee's year; after choosing an
    // employee, the employee's own (anniversary) window.
    QDate windowStart() const { return windowStart_; }
    QDate windowEnd() const { return windowEnd_; }
    QString windowYear() const { return windowYear_; }
    // The employee's applications in the window, filtered by the quick
    // filter's code; "Invalid Code!" for a quick filter that is no code.
    const QList<LeaveApplication>& applications() const { return applications_; }
    void setQuickFilter(const QString& code);
    QString quickFilter() const { return quickFilter_; }
    void reloadApplications();

    // The leave codes (CODE, DESC) the employee may take.
    QList<std::pair<QString, QString>> leaveCodes() const;
    bool isLeaveCode(const QString& code) const;

    // The summary panel of the code for the current employee.
    LeaveSummary summary(const QString& leaveCode) const;
    // Approved days from month 1 to month, "0.00".
    QString takenToMonth(const QString& leaveCode, int month, const QString& year) const;

    // "Detailed Record": the application's day rows ("Access Record is
    // denied by access control !" for the user's own record; nothing for a
    // cancelled "C" application).
    std::optional<std::vector<LeaveDayRow>> dayRowsOf(const LeaveApplication& app) const;
    // Stores the editable columns of the breakdown's rows (pay period, cycle,
    // month type, and the day where the customer edits it), then recounts
    // and recomputes the ledger as the customer's rules want, in one
    // transaction.
    void storeDayRows(LeaveApplication& app, const std::vector<LeaveDayRow>& rows);
    bool dayEditable() const { return ctx_.variants().dayEditable; }
    // The hours of an hour code's days are corrected at "TESQUILO" and
    // "DORVIK", from the shift hours of the employee's pay group.
    bool hourEditable(const LeaveApplication& app) const;
    // "HOUR  SHIFT  DESCRIPTION" of the pay group's shifts.
    QStringList shiftHours() const;
    // "Period  Start Date  Mid date  End Date" of the pay group's periods of
    // the logon year.
    QStringList payPeriods() const;

    // "Sick Leave": shown at the "HK" location only.
    bool sickLeaveShown() const { return ctx_.variants().hongKongLocation; }
    SickLeaveCycle sickLeaveCycle() const;
    std::vector<LeaveDayRow> sickLeaveRows() const;

    // The calendar's hint for a day of the employee: the leave recorded on
    // it and the public holiday.
    QString calendarHint(int year, int month, int day) const;

    // The NRIC numbers of the employee's sons and daughters.
    QStringList dependantNrics() const;

    // "SICK": the employee's panel clinics (code, description).
    QList<std::pair<QString, QString>> panelClinics() const;

private:
    void refreshEmployee();
    void setWindow();

    LeaveContext ctx_;
    ui::Prompt& prompt_;
    LeaveRecordSteps& steps_;
    Rights rights_;
    common::SqlFilter employeeFilter_;
    LeaveService service_;
    LeaveYears years_;
    LeaveEntry entry_;
    std::vector<LeaveRecordEmployee> employees_;
    int index_ = -1;
    LeaveEmployee leaveEmployee_;
    QString categoryColumn_ = QStringLiteral("CATEGORY_CODE");
    QString categoryCaption_ = QStringLiteral("Category");
    QString serviceCaption_;
    QString hireCaption_ = QStringLiteral("Hired Date");
    QDate hireShown_;
    QDate windowStart_, windowEnd_;
    // The leave-year row the window was taken from.
    QDate leaveYearStart_, leaveYearEnd_;
    QString windowYear_;
    QString quickFilter_;
    QList<LeaveApplication> applications_;
};

} // namespace velto::leave
