#pragma once
// The module library's small routines over periods, service, rounding and
// texts. Where the program has the routine, the library's name stands for
// the program's own (RoundDecimals is common::RoundDec, YearsOfServiceAt is
// common::ServiceYearsAtPeriod, ServiceYearOfPeriod is
// common::LeaveYearForDate); the rest are the library's.

#include "common/values/rounding.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Prompt;
}

namespace velto::module {

// Half away from zero to n decimals, with no second rounding of a value
// already held to more places (1.005 gives 1.01, 0.004999 gives 0.00).
inline Money RoundDecimals(int decimals, Money x) { return common::RoundDec(decimals, x); }
inline double RoundDecimals(int decimals, double x) { return common::RoundDec(decimals, x); }

// The library's rounders of non-negative amounts: the program's own.
inline Money LibRoundToHalf(Money x) { return common::RoundToHalf(x); }
inline Money LibRoundUpToHalf(Money x) { return common::RoundUpToHalf(x); }
inline Money LibRoundUpWhole(Money x) { return common::RoundUpWhole(x); }
inline Money LibRoundHalfUpMinOne(Money x) { return common::RoundHalfUpMinOne(x); }

// The part of the amount above its last step of 5 cents: cents digit 1-4
// and 6-9 give 0.01-0.04, 5 gives 0.05, 0 gives 0.
Money FiveCentRemainder(Money amount);

// "YYYYMM" of a year and month; the month before it.
QString PeriodText(int year, int month);
QString PrevPeriodText(int year, int month);
// The first day of the period's month.
QDate PeriodStartDate(const QString& period);
// Years of service at the period since the date, to 2 decimals.
Money YearsOfServiceAt(const QString& period, QDate date);

// The share of the login year worked, in whole percent: from the hire month
// (the next one when hired after the 15th; January when hired in another
// year) to the end date's month, or to December; halved in 2004.
Money ProRatedYearPercent(int loginYear, QDate hired, QDate end);

// One leave period of a leave scheme (the leave-period rows).
struct LeavePeriodRow {
    QDate start, end;
    QString period;
    QString scheme;
};
// The period of the first row, from the top, that holds the first day of
// the month; `out` unchanged when none does.
void LeavePeriodOfMonth(const QList<LeavePeriodRow>& rows, const QString& period, QString& out);
// The same for the leave scheme of a scheme code (`CODE` "LSC" N1CLAIM),
// scanning from the last row: the row of that scheme, else the topmost row
// that holds the day; `out` unchanged when none does.
void SchemePeriodOfMonth(db::Database& db, const QList<LeavePeriodRow>& rows, const QString& period,
                         const QString& schemeCode, QString& out);
// Leave taken in the month from the leave ledger (`EMP_LVTX`); in mode "C"
// the ledger's figures are cumulative and the month before is taken off.
Money LeaveTakenOfMonth(db::Database& db, const QString& year, const QString& month, const QString& leaveCode,
                        const QString& employee, const QString& mode);

// The leave year of the period for leave years that run from the hire or
// change anniversary: its year, first month and year text (the year + 1000
// in the first anniversary year after a change).
struct AnniversaryYear {
    QString yearText;
    int year = 0;
    int month = 0;
};
AnniversaryYear LeaveYearByAnniversary(int cutOffCode, QDate hired, QDate changed, const QString& period, QDate today);

// (year - 1900) and the day of the year in three digits: 31/12/2023 gives
// "123365". The text is a date in the company's short format (dd/MM/yyyy,
// or MM/dd/yyyy when dateFormat is "MM/DD/CCYY"); empty when it is none.
QString JulianDateText(const QString& dateText, const QString& dateFormat = QStringLiteral("DD/MM/CCYY"));

// Letters, digits, blanks and the characters of "-\_:/.,!@#$%^&*()[]" only.
QString KeepPrintableChars(const QString& text);
// The last n characters.
QString RightText(const QString& text, int n);
// The text for the format "DD-DD MMM YYYY", else empty.
QString DateRangeText(const QString& text, const QString& dateFormat);

// The condition of the user's hide-wage flag: "T" keeps the employees whose
// wages are not hidden, "Q" takes the host's clause, anything else none.
QString HideWageClause(const QString& hideWageFlag, const QString& queryClause);

// Runs the text (open: a query that returns rows, else a statement); a
// failure is shown as an error and answered false, the query left closed.
bool RunSqlOrShowError(db::Query& query, const QString& sql, bool open, ui::Prompt& prompt);

// The employees whose `EMPSERV` row names the user, with the columns the
// library's reports read; the user is bound, the query not opened.
void BuildEmployeeQuery(db::Query& query, const QString& userId);

// COMPANY of the year's `PAYPARA1` row; `name` unchanged when there is none.
void CompanyNameOfYear(db::Database& db, const QString& year, QString& name);
// Whether `GLPARA` has the row (code, key) and its PARAMETER is the value.
bool GlParamEquals(db::Database& db, const QString& code, const QString& key, const QString& value);

} // namespace velto::module
