#pragma once
// The employee, leave code and leave years that the leave-record services
// share, and the small helpers on them: the leave year covering a date,
// whether a code follows the employee's anniversary year, the date from
// which service counts, the length of service, and hours as days.

#include "leave/leave_context.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto::leave {

// The columns of an employee that leave records read.
struct LeaveEmployee {
    QString empNo;
    QString empName;           // EMP_NAME, as the audit rows carry it
    QString payGroup;
    QString isSemiMonthly;     // IS_SEMI_MTH "T"
    QString svsDispYr;         // IS_SVS_DISPY_YR: copy of the shift-worker indicator
    QString leaveScheme;
    QString oldLeaveScheme;    // OLD_LVSCHEME
    QString sex;
    QDate hiredDate;
    QDate changeDate;          // last change of leave scheme; null = none
    QDate terminationDate;
    bool hasEmployment = false;   // an EMPLOYMT row exists
    QString shiftWorker;       // EMPLOYMT.SHIFT_WORKER
    QString state;             // EMPLOYMT.STATE
    Money hoursPerDay = Money::fromUnits(8);   // PGRP_HDR.HOURWORK of the logon year, 8 when 0

    bool shiftWorkerForLeave() const
    {
        return svsDispYr == QLatin1String("T") || shiftWorker == QLatin1String("T");
    }

    // Raises velto::Error "Employee# <no> not found" when there is no row.
    static LeaveEmployee load(const LeaveContext& ctx, const QString& empNo);
    // The rows of several employees in one read, by employee number; an
    // employee without a row is left out.
    static QHash<QString, LeaveEmployee> loadMany(const LeaveContext& ctx, const QStringList& empNos);
};

// A leave code's `CODE` row (category "LEA").
struct LeaveCode {
    QString code;
    QString method;       // "C" calendar days, "W" working days, "H" hours, empty: not counted
    int satNum = 0;       // half-day Saturdays per leave year that count half
    QString selected;     // "Y" a half-day Saturday counts full, "N" half
    QString varBudget;    // "C" calendar year, "A" anniversary year
    QString n1Claim;      // group code
    Money day;            // DAY
    bool exists = false;

    bool hours() const { return IsHourMethod(method); }
    // An unknown code reads as a code without settings (exists false).
    static LeaveCode load(const LeaveContext& ctx, const QString& code);

private:
    static LeaveCode readRow(const LeaveContext& ctx, const QString& code);
};

// One `LEAVESET` row.
struct LeaveYearRow {
    QString period;
    QString scheme;
    QDate startDate;
    QDate endDate;
    int cutOffDate = 0;
    QString prorateMethod;
    QString alternate;    // "Y": a Saturday counts as a full day
};

// Where a leave-year lookup left things.
struct LeaveYearPosition {
    bool found = false;
    QString period;               // PERIOD of the covering row, empty when none
    LeaveYearRow row;             // the row the lookup stands on
    int startYear = 1899, startMonth = 12, startDay = 30;
    int endYear = 1899, endMonth = 12;
    QString prorateMethod;
};

// The leave years of the company, read once.
class LeaveYears {
public:
    explicit LeaveYears(const LeaveContext& ctx);

    // The leave year covering the date: the latest PERIOD first; in
    // anniversary mode with a scheme switch, the row of the employee's
    // scheme group (a covering row of another group still counts as found,
    // and the lookup then stands on the first row). A calendar-year code
    // (`VAR_BUDGET` "C") starts in January of the date's year and ends in
    // its December.
    LeaveYearPosition locate(const LeaveEmployee& employee, const LeaveCode& code, bool schemeSwitch,
                             QDate date) const;
    const QList<LeaveYearRow>& rows() const { return rows_; }

private:
    const LeaveContext& ctx_;
    QList<LeaveYearRow> rows_;   // PERIOD order
    mutable QHash<QString, QString> schemeGroups_;   // leave scheme -> its LEAVESET SCHEME
};

// The code follows the employee's anniversary year: the leave year's method
// is "A", "Z" or "B", or the code's `VAR_BUDGET` "A"; `VAR_BUDGET` "C" never.
bool IsAnniversaryLeave(const QString& prorateMethod, const LeaveCode& code);

// The date from which service counts.
QDate ServiceStartDate(const LeaveContext& ctx, const LeaveEmployee& employee, const QString& which,
                       bool useOldScheme);

// The date from which the current leave scheme counts, with the caption of
// the date shown beside it ("Effve Date" or "Hired Date").
struct SchemeStart {
    QDate date;
    QString caption;
};
SchemeStart SchemeStartDate(const LeaveEmployee& employee);

// Length of service. Mode "SET": whole months up to the leave year's end
// (months); other modes: years up to the period, with the caption
// "[ 2 years 6 months ]".
struct ServiceLength {
    Money value;
    QString caption;
    int endYear = 0, endMonth = 0;   // "SET" mode: the leave year's end
};
ServiceLength ServiceLengthOf(const LeaveContext& ctx, const LeaveEmployee& employee, const LeaveYearRow& year,
                              const QString& mode);
// "[ 2 years 6 months ]" / "[ 11 months ]" of a whole number of months
// (after the cut-off rule).
QString ServiceLengthCaption(int months);

// Hours as days: unchanged for an hours code, for "NPLHOUR" and for 0;
// otherwise hours / hours per day to 6 decimals, held to the four decimals
// of a leave amount.
Money HoursToDays(Money hours, const LeaveCode& code, const QString& leaveCode, Money hoursPerDay);

// The service year (calendar year of the anniversary on or before the date)
// and service month (1..13) of the date counted from the start date; a
// start on a month's last day counts months from month ends. Nothing when
// the date lies outside the first 13 service months.
struct ServiceYearMonth {
    int year = 0;
    int month = 0;
};
std::optional<ServiceYearMonth> ServiceYearMonthOf(QDate date, QDate start);

} // namespace velto::leave
