#pragma once
// Day rates from a monthly amount by the one-character rate-base codes,
// the choice of code for a kind of rate, and the calendar helpers the
// rules share.
//
//   code  day rate of X               code  day rate of X
//   "A"   X x months paid / year days  "5"   X / days of the run month
//   "B"   X / 20   "C" X / 10          "6"   X x daily hours x 12 / year hours
//   "0"   X / 24   "3" X / 26          "7"   X / 14   "8" X / 30
//   "1"   X / working days (run or pay-group period)  "9" X / 16
//   "2"   X x 12 / (days per week x 52)  "4"  X / 22

#include "payrules/pay_rule_context.h"

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrules {

// The divisor family: a day rate in currency units, 0 when the amount is
// not positive or the divisor is not usable.
double DailyRateByDivisorArg(Money amount, double divisor);
double DailyRateBy26(Money amount);
double DailyRateBy14(Money amount);
double DailyRateBy24(Money amount);
double DailyRateBy16(Money amount);
double DailyRateBy30(Money amount);
double DailyRateBy21_75(Money amount);
double RateByCountField(const PayRuleContext& ctx, Money amount, bool runDays);
double DailyRateByYearWorkingDays(const PayRuleContext& ctx, Money amount);
double DailyRateByWeekDays(const PayRuleContext& ctx, Money amount);
// Divides by the days of the run month, four fewer for the customer
// "SECURITY". The run month is always 01..12; any other month gives 0.
double DailyRateCalendarMonth(const PayRuleContext& ctx, Money amount);
// amount x daily hours x 12 / hours per year, to the grain.
Money DailyRateByYearHours(const PayRuleContext& ctx, Money amount);

// The rate-base code for a kind of rate: "DAILY" the employee's day-rate
// code; "ABSENT" the company PREMIUM ("90": the employee's no-pay code,
// "99": code "A"); any other kind the employee's no-pay code.
QString DayNplRateByFormula(const PayRuleContext& ctx, const QString& kind);

// The day rate of an amount for the employee: the amount itself for a
// daily-rated employee, amount x daily hours for an hourly-rated one, the
// code's rule for a monthly-rated one (0 for an unknown code or pay type).
Money UnitRateByPayType(const PayRuleContext& ctx, const QString& kind, bool runDays, Money amount);

// The day rate of a monthly-rated amount by one code (the code table
// above), to the grain; 0 for an unknown code.
Money DayRateByCode(const PayRuleContext& ctx, const QString& code, bool runDays, Money amount);

// The amount divided by the working days of the employee's calendar over a
// pay-group period (START_DATE..END_DATE), to cents; 0 when the amount is
// not positive, there is no period, or it holds no working day.
Money DailyRateByPeriodWorkDays(const PayRuleContext& ctx, Money amount, QDate periodStart, QDate periodEnd);

// DailyRateByPeriodWorkDays over the employee's pay-group period two months
// before the run's period (PGRP_TRX of the pay group).
Money DailyRateTwoPeriodsBack(db::Database& company, const PayRuleContext& ctx, Money amount);

int DaysInMonth(int month, int year); // 0 for a month outside 1..12
bool IsLeapYear(int year);
// Whole months from the date's month to the period's month / 12, to cents
// (negative when the date lies after the period).
Money YearsToPeriod(const QString& period, QDate date);

} // namespace velto::payrules
