#pragma once
// The quantities an import may write into pay records: pay days within the
// period, hours within a month, amounts that a money column holds. Every
// import checks its lines here, so that a value outside is refused alike
// everywhere, naming the line, the employee and the value as read.

#include "platform/error.h"
#include "platform/money.h"

#include <QString>

#include <optional>

namespace velto::common {

// The hours of the longest month: 31 days of 24 hours.
inline constexpr int kImportMonthHours = 744;

enum class ImportQuantity {
    PayDays,   // 0 to the days of the period
    Hours,     // 0 to kImportMonthHours
    Amount,    // what a money column (NUMERIC(19,4)) holds, either sign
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

// A NUL character is never part of an import's text: raises
// ImportLineError "Line 3: the line holds a NUL character; the file is not
// a text file of this import.".
void CheckImportText(const QString& text, int line);

} // namespace velto::common
