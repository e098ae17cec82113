#pragma once
// The monthly leave allocation of daily-rated employees: the year's
// entitlement by service years spread as one day a month over the months
// served in the leave year, the last month taking the remainder.

#include "platform/money.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

namespace velto::db {
class Database;
}

namespace velto::payrules {

// The ENTILEMENT of the ALLOCATE band of the code for the service years:
// the first band with FROM <= years <= TO, else the last open-ended band
// (TO 0) with FROM <= years; 0 when none.
Money LookupAllocateEntitlement(db::Database& db, const QString& code, Money years);

// year x 12 + month of the date (0 for none); with rule 15 a hire date
// after the 14th counts from the next month and any other date before the
// 15th from the month before.
Money MonthIndexOfDate(const QString& name, int rule, QDate date);

// Leave days rounded by the leave year's CURRENT_METHOD.
Money RoundLeaveByMethod(const QString& method, Money amount);

// The leave year the allocation is for (the LEAVESET row of the period).
struct LeaveIncentiveSetup {
    QDate startDate;
    QDate endDate;
    QString currentMethod;
    QString category; // "L" leave scheme, "C" category, other job grade
};

struct LeaveIncentiveEmployee {
    QString leaveScheme;  // LEAVE_SCHEME
    QString categoryCode; // CATEGORY_CODE
    QString jobGrade;     // JOB_GRADE_CODE
    QString oldScheme;    // OLD_LVSCHEME
    QDate changeDate;     // scheme change
    QDate terminated;
    QDate confirmed;
    QDate hired;
};

struct LeaveIncentiveResult {
    Money days;                  // the allocation of the period's month
    std::array<Money, 12> monthDays; // January .. December
    QString method;              // the setup's CURRENT_METHOD
};

// entitlement(code, years): the band lookup (LookupAllocateEntitlement).
// The twelve slots are never indexed outside: a first slot before January
// starts in January and one after December fills nothing; an employee
// hired in the year without a confirmation date is allocated from his
// first month of service.
LeaveIncentiveResult LeaveIncentiveAllocation(const QString& period, const LeaveIncentiveSetup& setup,
                                              const LeaveIncentiveEmployee& employee,
                                              const std::function<Money(const QString&, Money)>& entitlement);

} // namespace velto::payrules
