#pragma once
// Prorating one allowance amount of one employee and period in two ways:
// by the days between the allowance's own dates within the period (working
// days of the employee calendar, or calendar days), and by a percentage
// that the month's approved leave days look up in a table of ranges.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace velto::payrules {

struct ProrateRecord {
    QString empCode;
    QString allowCode;
    Money fullAmount;
    // "W" working days of the employee calendar ("F" 1, "H" 0.5), "C"
    // calendar days; anything else counts nothing.
    QString calendarKind;
    QDate periodStart;
    QDate periodEnd;
    QDate allowStartDate; // EMP_ALW STARTDATE
    QDate effectiveDate;  // EMP_ALW EFFDATE
    QDate endDate;        // EMP_ALW ENDDATE
    QDate hiredDate;
    QDate terminationDate;
};

// One leave-days range of an allowance code (CUSTOM_ALLOCATE, feature 1),
// in FROM_RANGES order.
struct LeaveDaysRange {
    DayCount from;
    DayCount to;
    Money percentage; // VALUE
};

class ProrateUtility {
public:
    // calendar: the employee's calendar rows over the period (may be null
    // when the kind is not "W").
    ProrateUtility(ProrateRecord record, const EmployeeCalendar* calendar);

    // The amount for the days from the allowance's effective date (or the
    // period start) to its end date (or the period end) out of the days of
    // the period, to cents; nullopt when the period has no day to count,
    // so that the caller keeps the amount and says so.
    std::optional<Money> ProrateByCalendar();

    // The amount after the percentage that the approved leave days of the
    // period find among the code's ranges (the first range holding them; no
    // range: 0 %); nothing for an employee who joins or leaves within the
    // period. To cents.
    Money LeaveDaysPercentage(const std::vector<LeaveDaysRange>& ranges, DayCount approvedLeaveDays);

    // Values of the last computation.
    QDate effectiveStart() const { return effectiveStart_; }
    QDate effectiveEnd() const { return effectiveEnd_; }
    DayCount workedDays() const { return workedDays_; }
    DayCount totalDays() const { return totalDays_; }
    Money percentage() const { return percentage_; }

    // The first range holding days, or 0.
    static Money AllocatedPercentage(const std::vector<LeaveDaysRange>& ranges, DayCount days);

private:
    QDate clampToPeriod(QDate bound, QDate date) const;
    DayCount daysInRange(QDate from, QDate to) const;

    ProrateRecord r_;
    const EmployeeCalendar* calendar_;
    QDate effectiveStart_, effectiveEnd_;
    DayCount workedDays_, totalDays_;
    Money percentage_;
};

} // namespace velto::payrules
