#pragma once
// The figures of the payroll registers besides their lines: one totals row
// per group (department or cost centre), the company totals and month
// counters, and the two-column allowance and deduction lists of a group and
// of the company. Amounts are Money (four decimals, exact).

#include "platform/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace velto::reports {

// The per-employee amounts both registers total.
struct PayAmounts {
    Money basic, gross, npl, mso, ot, allowance, deduction, nett, sdf, cpfWage, shift, cpfEe, cpfEr, rest, fwl,
        bonus, nvc, dailyRate;
    PayAmounts& operator+=(const PayAmounts& o);
};

// A group's totals row (PHTRXCST: COST_CENTRE holds the group code).
struct GroupTotals {
    QString code;
    PayAmounts pay;
    Money field1, field2, field3;                      // VDQ employee, employer, total
    Money owCpfEr, awCpfEr, fieldAmt1, fieldAmt2;      // the provision columns
};

struct CompanyTotals {
    PayAmounts pay;
    Money negativeNett;          // the negative NETT_WAGE values only
    Money custom[4];
    int headCount = 0, hired = 0, terminated = 0, lastPayment = 0, hiredTerminated = 0;
};

// "Actual SDF": the SDF total cut towards zero to whole dollars.
inline Money ActualSdf(Money sdf) { return Money::fromUnits(sdf.units()); }

// One printed line of a two-column list; an empty optional is a free slot.
struct ListLine {
    QString code1;
    std::optional<Money> value1;
    QString code2;
    std::optional<Money> value2;
};

// A list filled column by column from the top: an allowance goes to the
// first line whose left slot is free, a deduction to the first whose right
// slot is free, a new line when none is.
class TwoColumnList {
public:
    enum class Side { Left, Right };
    void place(Side side, const QString& code, Money value);
    const QList<ListLine>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    void appendEmpty() { lines_.append(ListLine()); }
    void appendPair(const QString& c1, std::optional<Money> v1, const QString& c2, std::optional<Money> v2);
    Money total(Side side) const;

private:
    QList<ListLine> lines_;
};

} // namespace velto::reports
