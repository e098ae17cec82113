#pragma once
// The quantities an import may write into pay records: pay days within the
// period, hours within a month, amounts that a money column holds. Every
// import checks its lines here, so that a value outside is refused alike
// everywhere, naming the line, the employee and the value as read.

#include "platform/db/value.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velto::common {

// The hours of the longest month: 31 days of 24 hours.
inline constexpr int kImportMonthHours = 744;

// The largest amount, either sign, that an import writes into a record
// (9,999,999,999.9999): a tenth of what a stored amount holds, so that the
// record's totals of it (gross, CPF wages, the year to date) hold too.
inline constexpr Money kImportAmountBound = Money::fromRaw(db::kMaxStoredMoneyRaw / 10);

enum class ImportQuantity {
    PayDays,   // 0 to the days of the period
    Hours,     // 0 to kImportMonthHours
    Amount,    // up to kImportAmountBound, either sign
};

// A line of an import file refused; the message names the line, the
// employee (when the line has one) and the value.
class ImportLineError : public InputError {
public:
    ImportLineError(int line, const QString& empNo, const QString& reason);
    int line() const { return line_; }
    const QString& empNo() const { return empNo_; }
    const QString& reason() const { return reason_; }

private:
    int line_;
    QString empNo_;
    QString reason_;
};

// The value of a line read as a quantity of the kind; nullopt when the text
// is no number at all (the import's own rule for such a line applies). A
// number outside the kind's bounds raises ImportLineError, e.g.
// "Line 4, employee E1: pay days 45 is outside 0 to 30.", and so does a
// number too large for a money column.
// periodDays: the days of the period the import writes (PayDays only).
std::optional<Money> CheckImportQuantity(ImportQuantity kind, const QString& text, int line, const QString& empNo,
                                         int periodDays = 31);

// The dates an import takes: the years of the pay periods the program keeps
// (1900 to 2099); a date outside is a typing error, never a career or pay
// date ("01/01/0001", "31/12/9999").
inline constexpr int kImportFirstYear = 1900;
inline constexpr int kImportLastYear = 2099;
bool IsImportDate(const QDate& date);
// "the pay effective date 01/01/0001 is outside the years 1900 to 2099."
QString ImportDateOutsideText(const QString& what, const QString& shown);

// A NUL character is never part of an import's text: raises
// ImportLineError "Line 3: the line holds a NUL character; the file is not
// a text file of this import.".
void CheckImportText(const QString& text, int line);

} // namespace velto::common
