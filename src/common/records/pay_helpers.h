#pragma once
// Small pay, text and label helpers: identity-letter codes, names for the
// CPF files and work tables, leave-report month labels, pay-item grouping,
// the payslip's employer CPF cap, the permanent-resident fund class and the
// cycle names.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace velto::common {

// "A".."I" -> "1".."9", "J" -> "0", "Z" -> "-", else "".
QString CodeLetterToDigit(const QString& letter);
// The text before its first "@"; without one, before its first "(".
QString StripAfterAtOrParen(const QString& text);
// "T" before a leading digit, then "#", " ", "-", "_", "&", "(", ")", "[",
// "]" removed (texts of 0 or 1 character stay as they are).
QString SanitizeCodeName(const QString& text);
// "Mar/2024": the month's first three letters, "/", the session year.
QString MonthPeriodLabel(const QString& monthNumber, const QString& sessionPeriod);
QString BuildMonthDescFilter(const QString& firstMonth, const QString& lastMonth, const QString& sessionPeriod);
// "O" for the no-pay and absence items, "A" for any other.
QString NplAbsenceGroup(const QString& payItem);

// The CPF limit and rate tables, as far as the employer cap needs them; the
// CPF subsystem provides them.
class CpfCapSource {
public:
    virtual ~CpfCapSource() = default;
    // The monthly ordinary-wage ceiling in force for the period.
    virtual std::optional<Money> ordinaryWageCeiling(const QString& period) = 0;
    // The employer's contribution rate (percent) for the period's standard
    // class at the ceiling.
    virtual std::optional<double> employerRate(const QString& period) = 0;
};
// 675.00 before 201103, 698.00 from 201103 to 201108; after that the
// ceiling times the employer rate of the period, to the cent (800.00 when
// the tables have no figure for the period).
Money MaxEmployerCpfByPeriod(const QString& period, CpfCapSource* source);

// Months from the date's month to the session's month, in years, to 2
// decimals.
double YearsSinceDate(QDate date, const QString& sessionPeriod);

// The CPF class of a permanent resident by years since approval.
QString ResolvePrFundClass(const QString& fundLevy, QDate prApproveDate, const QString& period,
                           const QString& sessionPeriod);

// "Mid", "Week1".."Week6", "End".
QString CycleCodeName(const QString& cycle);

} // namespace velto::common
