#pragma once
// The employee's context of a run: run window of the pay group, pay-type
// flags and daily hours, working days of the halves, career salaries, day
// and hour rates and the fund class. A function of the rows the run has
// read for the employee (one employee row, the calendar, the career rows)
// and of the run's set-up, so it runs without the set-up tables.

#include "payrules/career_salary.h"
#include "payrules/pay_rule_context.h"

#include <optional>

namespace velto::payengine {

using payrules::DayCount;

// The EMPLOYEE values the context needs.
struct EmployeeRecord {
    QString empNo;
    QString payGroup;
    QString payType;
    QString isSemiMonthly;        // IS_SEMI_MTH
    Money hoursWorkedPerYear;     // HRS_WORK_PERYEAR
    Money daysWorkedPerWeek;      // DAY_WORK_PERWEEK
    QString nplRateCode;          // NPLRATE_FMLR_CODE
    QString dayRateCode;          // DAYRATE_FMLR_CODE
    QString workCode;             // IS_CP22A_OLD
    QDate hiredDate;
    QDate terminationDate;
    QString fundInitial;          // FUND_INITIAL: paid months a year
    QString fundLevy;             // Fund_levy
    QDate prApproveDate;          // PR_APPROVE_DATE
    double midMonthPercent = 0;
    Money midMonthAmount;
    QString stopIndicator;
    QString benefitScheme;
};

struct PayGroupPeriod {
    QDate start;
    QDate mid;
    QDate end;
};

// Company set-up of the run year and the pay group's periods, read once
// per run by the caller.
struct EmployeeContextInputs {
    QString period;  // "YYYYMM"
    QString runCode;
    EmployeeRecord employee;
    std::optional<PayGroupPeriod> window;          // PGRP_TRX of (pay group, period, run)
    std::optional<PayGroupPeriod> previousWindow;  // PGRP_TRX of (pay group, previous period)
    std::optional<Money> dailyHours;               // PPARA_DR daily_hour of the pay-type key
    std::optional<Money> yearWorkingDays;          // YRCODE value of the work code
    QString leaveYear;                             // the session's leave year, for the notice
    QString rateBaseRule;                          // PAYPARA1 CODE1
    payrules::RuleCompany company;
    payrules::RuleSettings settings;
    const payrules::EmployeeCalendar* calendar = nullptr;
    payrules::CareerInputs career;
    // Whether the day counts of the run window's halves note a missing
    // calendar (off for one customer: a missing calendar then counts as
    // half a month).
    bool calendarWarnings = true;
};

struct EmployeeContext {
    payrules::PayRuleContext rules;
    payrules::CareerState career;
    QString previousPeriod;
    Money rateBaseSalary;
    Money dailyRate;   // to cents
    Money hourlyRate;  // to cents
    QString fundClass;
    bool noRecentSalaryChange = false;
    int monthsPerYear = 12;
};

// The pay-type key of the daily hours: weekly types share their base
// type's row.
QString dailyHoursKey(const QString& payType);

// Raises " Employee : <no> Invalid Hours Worked PerYear ", " Employee :
// <no> Invalid Days Worked Per Week", "Invalid Blank Cycle!" and "Invalid
// Blank Period!"; logs the missing hours, work-code and pay-group notices.
EmployeeContext LoadEmployeeContext(const EmployeeContextInputs& in, payrules::PayLog* log);

} // namespace velto::payengine
