#pragma once
// No-pay leave, lateness and absence: the rates and amounts of the no-pay
// detail rows (days "NPL Day-x", hours "NPL Hr-x", absence "Absent-x", x
// the kind of day: C this month, L an earlier month, N before this month's
// increment, O this month at the current salary), their totals on the pay
// record, and how approved leave days become quantities of those rows or,
// outside the company's leave cut-off window, pay items of their own.
// Pure rules: the pay run reads the rows and writes the results.

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace velto::payrules {

enum class NoPayTable { NplDay, NplHour, Absent };

// The type texts of the detail rows: "NPL Day-" / "NPL Hr-" / "Absent-"
// followed by the kind letter.
QString NoPayTypeOf(NoPayTable table, const QString& kind);

// What the day rates read beyond the rule context.
struct NoPayRateInputs {
    Money nplRateBase;    // allowances flagged for the no-pay base
    QString code6;        // PAYPARA1 CODE6: "6" keeps six decimals
    // Customer whose group-shift average replaces the base, and that
    // average for this month and the month before (0: not replaced).
    bool groupShiftBase = false;
    Money groupAverageShiftBase;
    Money groupAverageShiftLastBase;
};

struct NoPayDayRate {
    Money rate;       // to the grain, before the row's rounding
    int decimals = 2; // decimals the row's rate is rounded to
};

// The day rate of a no-pay ("NPL") or absence ("ABSENT") day of a type
// from a monthly amount: the rate code of the kind divides the amount plus
// the no-pay base (monthly-rated); a daily-rated employee's rate is his
// day rate plus the base's day rate; an hourly-rated one's is the amount
// times the daily hours. Nullopt for a rate code no routine knows.
std::optional<NoPayDayRate> NoPayDayRateOf(const PayRuleContext& ctx, const QString& kind, Money amount,
                                           const QString& type, const NoPayRateInputs& in);

// What rating one detail row reads.
struct NoPayRowRating {
    Money monthSalary;
    Money lastMonthSalary;
    // Rates of last period's "-C" rows of the same run code (0: none).
    Money prevNplDayRate;
    Money prevNplHourRate;
    Money prevAbsentRate;
    // Hour rates of this and last month's salary, unrounded, and the
    // decimals of hour rates (PAYPARA1 CODE5).
    double hourRateCurrent = 0;
    double hourRateLast = 0;
    int hourDecimals = 2;
    NoPayRateInputs rates;
};

struct NoPayRowRate {
    Money rate;
    int decimals = 2;
    bool known = true; // false: the rate code is unknown, the row keeps its rate
};

// The RATE of a detail row of the type.
NoPayRowRate NoPayRowRateOf(const PayRuleContext& ctx, NoPayTable table, const QString& type,
                            const NoPayRowRating& r);

// rate x frequency x -1 to cents, half away from zero.
Money NoPayAmount(Money rate, Money frequency);

// One detail row as the totals read it.
struct NoPayRow {
    NoPayTable table = NoPayTable::NplDay;
    QString type;
    Money frequency;
    Money amount;
};

struct NoPayTotals {
    Money nplAmount;      // NPL_AMT
    Money latenessAmount; // LATENESS_AMT
    Money absentAmount;   // ABSENT_AMT
    Money totalNpl;       // TOTAL_NPL
    Money nplAbsentDays;
    Money nplDays;
    Money absentDays;
    Money nplCurrentAmount;
    Money nplOtherAmount;
    Money nplOwAmount;
    // What the ordinary, total CPF and MSO wages change by (negative).
    Money wageChange;
    // What the no-pay wage grows by.
    Money nplWageAddition;
};

// Totals of the employee's rows of the run; nplOwSetting is CUSTOM
// PAYROLL/IS_NPL_OW.
NoPayTotals TotalNplAndAbsence(const QList<NoPayRow>& rows, const QString& period, const QString& nplOwSetting);

// One leave day (LEAV_TRX) as the pay run reads it.
struct LeaveDayRow {
    QString leaveCode;
    QDate date;
    Money day;        // DAY, days
    Money hour;       // HOUR
    QString approved; // "Y" approved, "Z" cancelled
    QString clType;   // C_L_TYPE
};

// A leave code's approved leave of the run, by kind of day.
struct LeaveTypeCounters {
    Money cDays, lDays, nDays, oDays;
    Money cHours, lHours, nHours, oHours;
    Money totalDays, totalHours;
};

// Sums the approved ("Y") rows; a row of any other kind counts only in
// the totals.
LeaveTypeCounters SumLeaveByType(const QList<LeaveDayRow>& rows);

// What leave linkage writes for one leave code.
struct LeaveLinkWrite {
    NoPayTable table = NoPayTable::NplDay;
    QString type;
    Money quantity;
    bool insertWhenMissing = false;
};
struct LeaveDetailWrite {
    QString code;
    QString type; // "C" or "L"
    Money days;
    Money hours;
};
struct LeaveLinkPlan {
    QList<LeaveLinkWrite> noPay;
    QList<LeaveDetailWrite> leaveDetail;
    std::optional<Money> annualLeave; // header ANLV_CUR
    std::optional<Money> sickLeave;   // header SICKLV_CUR
};

// The built-in codes "NPL", "ABSENT", "NPLHOUR", "ANNU", "SICK" and the
// codes linked to an item (allowCode) or named "%"/"&"... take part.
bool LeaveCodeTakesPart(const QString& code, const QString& allowCode);

// What the counters of one code give. The counters' C, L and hour values
// change sign for a code linked to an item.
LeaveLinkPlan PlanLeaveLinkage(const QString& code, const QString& allowCode, LeaveTypeCounters counters);

// The kind of day a leave day is deducted as: "L" before the run window;
// with an increment in the salary, "C" from its effective date and "N"
// before it; else "C".
QString LeaveDayKind(QDate date, QDate runStart, bool hasIncrement, QDate salaryEffective);

// Quantity of a leave group: DAY + HOUR for "NPL" and "ABSENT" (HOUR only
// for "NPLHOUR" inside the window), negative for a cancelled day.
Money LeaveGroupQuantity(const QString& leaveCode, Money day, Money hour, const QString& approved, bool insideWindow);

// The leave days of the run that the allowance proration counts: a group
// of a leave code is HOUR / 8 + DAY days.
struct ProrationLeaveKinds {
    bool nsp = false, npl = false, absent = false, annual = false, sick = false;
    QStringList others; // OTH1..OTH5
};
Money SumLeaveDaysByKind(const QList<LeaveDayRow>& groups, const ProrationLeaveKinds& kinds);

} // namespace velto::payrules
