#pragma once
// The employee's salary as it stood at a moment of the run, from the
// career rows (EMP_PROS), and the basic and pay days of a run that follow
// from it for mid-month and semi-monthly pay.

#include "payrules/pay_rule_context.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velto::payrules {

// One EMP_PROS row.
struct CareerRow {
    qint64 id = 0;
    QDate effectiveDate;   // PAY_EFFECTIVE_DATE
    QDate progressionDate; // PROGRESSION_DATE
    Money oldSalary;
    Money newSalary;
    Money incrementAmount;
    Money nvc;
    Money nvcAccumulated;
    QString salaryType;             // SALTYPE: "Y" yearly
    std::optional<double> percent;  // PERCENT; empty counts as 100
    QString code;
    QString company, department, costCentre, category, grade;
    QString leaveType;
    bool mvp = false;     // MVP_INDICATOR "T"
    bool mvp2000 = false; // MVP2000_INDICATOR "T"
};

// Ends of pay-group periods the as-at dates of some kinds come from; empty
// when the pay group has no such period.
struct PayGroupDates {
    QDate previousPeriodEnd;   // end_date of the period before the run's
    QDate twoBackPeriodStart;  // start_date of the period two months back
    QDate lastDecemberEnd;     // end_date of December of the year before
    QDate januaryEnd;          // end_date of January of the run year
};

// Inputs beside the context: the rows in (effective date, id) order, the
// session switches and the salary adjuster of the pay items.
struct CareerInputs {
    std::vector<CareerRow> rows;
    PayGroupDates payGroup;
    bool nvcTracked = false;            // PAYPARA1 MVC >= "1"
    QString skippedTerminationCode;     // the termination code of skipped career rows, empty: none
    bool multiCurrency = false;         // foreign-currency employees paid at the run's rate
    QString foreignCurrencyCode;        // EMPLOYEE FCURR_CODE
    QString localCurrencyFlag;          // EMPLOYEE LOCAL_CURR_CODE
    double exchangeRate = 1;
    // The increment as the pay items see it (salary type and currency);
    // the plain amount when not set.
    std::function<Money(Money)> adjustSalary;
};

// Pay-object fields the lookup keeps up to date.
struct CareerState {
    bool salaryIsMonthly = true;
    Money periodIncrementTotal;
    Money lastIncrementAmount;
    QDate salaryEffectiveDate;
    QDate salaryProgressionDate;
    QString careerCode, careerCompany, careerDepartment, careerCostCentre, careerCategory, careerGrade;
    QDate endEventDate;
    Money oldSalary;
    QDate startEventDate;
    Money startEventSalary;
    bool mvpIndicator = false;
    bool mvp2000Indicator = false;
    Money nvcAccumulated;
    // Rows whose LEAVE_TYPE the kind "NEW" marks as taken into pay, with
    // the new text; the caller writes them back.
    std::vector<std::pair<qint64, QString>> leaveTypeMarks;
};

// The salary of a kind: "NEW", "OLD", "OLDN", "LAST", "LMTH", "OLD_MVC",
// "L2MTH", "NEW_MVC", "OLDEXIT". 0 for a stopped employee ("C") or one
// without career rows. Raises "Employee <code> Invalid Salary Percentage !"
// for a percentage outside 0..100.
Money GetCareerSalaryAsAt(const PayRuleContext& ctx, const CareerInputs& in, CareerState& state, const QString& kind);

// The employee's first career row effective on or after the run start is
// effective by the mid date, for a semi-monthly employee.
bool IncrementInFirstHalf(const PayRuleContext& ctx, const std::vector<CareerRow>& rows);
// The same row is effective within the run window.
bool IncrementInRunWindow(const PayRuleContext& ctx, const std::vector<CareerRow>& rows);

// The mid-month pay header of the period, when the employee has one.
struct MidMonthRecord {
    Money basic;
    DayCount payDays;
};

// The unprorated basic of the run from salary B ("NEW"): mid-month share,
// the rest of the month, or days (and hours) times the rate.
Money MidMonthPayAmount(const PayRuleContext& ctx, Money salary, const std::optional<MidMonthRecord>& midMonth);
// The days (hours for hourly-rated employees) the run pays; nullopt for
// run codes that leave PayDays as it is.
std::optional<DayCount> ComputeRunPayDays(const PayRuleContext& ctx);

} // namespace velto::payrules
