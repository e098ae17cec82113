#include "reports/register_totals.h"

namespace velto::reports {

PayAmounts& PayAmounts::operator+=(const PayAmounts& o)
{
    basic += o.basic;
    gross += o.gross;
    npl += o.npl;
    mso += o.mso;
    ot += o.ot;
    allowance += o.allowance;
    deduction += o.deduction;
    nett += o.nett;
    sdf += o.sdf;
    cpfWage += o.cpfWage;
    shift += o.shift;
    cpfEe += o.cpfEe;
    cpfEr += o.cpfEr;
    rest += o.rest;
    fwl += o.fwl;
    bonus += o.bonus;
    nvc += o.nvc;
    dailyRate += o.dailyRate;
    return *this;
}

void TwoColumnList::place(Side side, const QString& code, Money value)
{
    for (ListLine& l : lines_) {
        if (side == Side::Left && !l.value1) {
            l.code1 = code;
            l.value1 = value;
            return;
        }
        if (side == Side::Right && !l.value2) {
            l.code2 = code;
            l.value2 = value;
            return;
        }
    }
    ListLine l;
    if (side == Side::Left) {
        l.code1 = code;
        l.value1 = value;
    } else {
        l.code2 = code;
        l.value2 = value;
    }
    lines_.append(l);
}

void TwoColumnList::appendPair(const QString& c1, std::optional<Money> v1, const QString& c2, std::optional<Money> v2)
{
    lines_.append({c1, v1, c2, v2});
}

Money TwoColumnList::total(Side side) const
{
    Money t;
    for (const ListLine& l : lines_)
        t += side == Side::Left ? l.value1.value_or(Money()) : l.value2.value_or(Money());
    return t;
}

} // namespace velto::reports
