#pragma once
// What every pay rule reads about the employee being computed: the run
// window, the employee's pay-type values, the company switches of the run
// year, the session's customer settings, the employee's working calendar
// and the place where notices go. The pay engine fills one per employee;
// tests build it directly. The rules never look anything up themselves.

#include "common/session/customer_profile.h"
#include "payrules/customer_variants.h"
#include "platform/money.h"

#include <QDate>
#include <QString>

#include <vector>

namespace velto::payrules {

// Days (or hours) scaled by 10000 like money, so that half and quarter
// days stay exact.
using DayCount = Money;

inline DayCount days(qint64 whole) { return Money::fromUnits(whole); }

// One day of an employee's working calendar: "F" full, "H" half day,
// anything else a day off.
struct CalendarDay {
    QDate date;
    QString workCode;
};

// The employee's calendar rows, kept in date order for the forward walks
// of the day counts.
class EmployeeCalendar {
public:
    EmployeeCalendar() = default;
    explicit EmployeeCalendar(std::vector<CalendarDay> rows);

    // Index of the row of exactly that date, or -1.
    qsizetype indexOf(QDate date) const;
    const std::vector<CalendarDay>& rows() const { return rows_; }

private:
    std::vector<CalendarDay> rows_;
};

// Where processing notices of the rules go (the run's error log).
class PayLog {
public:
    virtual ~PayLog() = default;
    virtual void logMessage(const QString& message) = 0;
    // The employee being computed met an error that did not stop him (a
    // formula that failed): the run counts him among those with errors.
    virtual void noteEmployeeError() {}
};

// The EMPLOYEE columns the rules read.
struct RuleEmployee {
    QString empCode;
    QString payType;            // first letter: S monthly, D daily, H hourly
    bool isSemiMonthly = false; // IS_SEMI_MTH "T"
    QDate hiredDate;            // null: none
    QDate terminationDate;      // null: not terminated
    QString payGroup;
    double midMonthPercent = 0; // MID_MTH_PERCENT
    Money midMonthAmount;       // MID_MTH_AMT
    QString dayRateCode;        // DAYRATE_FMLR_CODE
    QString nplRateCode;        // NPLRATE_FMLR_CODE
    QString stopIndicator;      // STOP_IND
    QString benefitScheme;      // BENEFIT_SCHEME
};

// PAYPARA1 switches of the run year.
struct RuleCompany {
    QString isHireTerminationProrate; // IS_HIRE_TRMT_PRORATE "T"
    QString hireTerminationFlatDay;   // HIRE_TRMT_FLATDAY "1"
    QString hireTerminateProrate;     // HIRE_TERMINATE_PRORATE: a rate-base code
    QString premium;                  // PREMIUM
};

// Customer settings of the session that change the rules.
struct RuleSettings {
    common::CustomerProfile customer;
    Variants variants;   // what the customer changes in the rules, asked once

    // The customer's profile and its variants together.
    void takeCustomer(const common::CustomerProfile& c)
    {
        customer = c;
        variants = Variants::of(c);
    }
};

struct PayRuleContext {
    QString period;  // "YYYYMM"
    QString runCode; // "M", "E", "S", ...
    QDate runStartDate;
    QDate runMidDate;
    QDate runEndDate;

    DayCount firstHalfWorkDays;
    DayCount secondHalfWorkDays;
    DayCount payGroupWorkDays;
    DayCount yearWorkingDays;
    DayCount daysPerWeek;
    DayCount dailyHours;
    DayCount hoursPerYear;
    int paidMonthsPerYear = 12;

    Money monthSalary;     // career salary "NEW" (day or hour rate for D and H)
    Money lastMonthSalary; // career salary "LMTH"
    QDate salaryEffectiveDate;
    QDate salaryProgressionDate;

    bool calendarWarnings = false;

    RuleEmployee employee;
    RuleCompany company;
    RuleSettings settings;
    const EmployeeCalendar* calendar = nullptr;
    PayLog* log = nullptr;

    int periodYear() const;
    int periodMonth() const;
    QChar payTypeLetter() const;
    bool isDailyRated() const { return payTypeLetter() == QLatin1Char('D'); }
    bool isHourlyRated() const { return payTypeLetter() == QLatin1Char('H'); }
    bool isMonthlyRated() const { return payTypeLetter() == QLatin1Char('S'); }
    void logMessage(const QString& message) const;
};

// A binary value in currency units taken to the money grain, ties to even.
Money grainFromDouble(double units);
// num / den of raw scaled values, to the grain, ties to even; den must not
// be 0. Products of scaled values are formed by the caller with one
// division by 10000 per extra scaled factor folded into den.
Money scaledQuotient(__int128 num, __int128 den);

// The share of an amount paid under the pension scheme "$PEN" (80 %), to
// cents; any other scheme keeps the amount, to cents.
Money PensionSchemeAmount(const RuleEmployee& employee, Money amount);

// True when a date is set and lies within [from, to].
bool dateIn(QDate date, QDate from, QDate to);

} // namespace velto::payrules
