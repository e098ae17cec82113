#include "employee/career_calc.h"

#include "common/values/rounding.h"

namespace velto::employee {

namespace {

// a / b x 100 rounded to the decimals; a zero divisor gives 0 instead of a
// division fault (a row without an old salary has no percentage).
Money percentOf(Money a, Money b, int decimals)
{
    if (b.isZero())
        return Money();
    // Exact to 4 decimals first, then the system's rounder.
    const double ratio = double(a.raw()) / double(b.raw()) * 100.0;
    return common::RoundDec(decimals > 4 ? 4 : decimals, Money::fromDouble(common::RoundDec(decimals, ratio)));
}

Money pctTimes(Money percent, Money amount)
{
    // percent / 100 x amount to 4 decimals, half away from zero.
    return amount.mul(percent.toDouble() / 100.0, 4);
}

bool schemeIs(const MvcSettings& s, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (s.scheme == QLatin1String(c))
            return true;
    return false;
}

} // namespace

bool MvcSettings::applicable() const
{
    return !scheme.trimmed().isEmpty() && scheme != QLatin1String("0");
}

Money MvcRoundByCode(const QString& roundCode, Money x)
{
    if (roundCode == QLatin1String("1"))
        return common::RoundUpToHalf(x);
    if (roundCode == QLatin1String("3"))
        return common::RoundHalfUpMinOne(x);
    if (roundCode == QLatin1String("4"))
        return common::RoundUpWhole(x);
    if (roundCode == QLatin1String("5"))
        return common::RoundToHalf(x);
    return common::RoundDec(2, x);
}

Money MvcRoundPercentOf(const QString& roundCode, Money amount, Money percent)
{
    return common::RoundDec(2, MvcRoundByCode(roundCode, pctTimes(percent, amount)));
}

void computeMvcAmount(CareerFigures& r, const MvcSettings& s)
{
    if (s.scheme == QLatin1String("6")) {
        const Money divisor = r.nvcPercent + Money::fromUnits(100);
        if (divisor.isZero()) {
            r.nvc = Money();
            return;
        }
        r.nvc = r.newSalary - MvcRoundByCode(s.rounding, r.newSalary.mul(100.0 / divisor.toDouble(), 4));
        return;
    }
    if (s.scheme == QLatin1String("2") || (!s.scheme.isEmpty() && s.scheme >= QLatin1String("4"))) {
        r.nvc = MvcRoundByCode(s.rounding, pctTimes(r.nvcPercent, s.base(r)));
        return;
    }
    if (schemeIs(s, {"1", "3"})) {
        const Money on = r.incrementAmt.isNegative() ? s.base(r) : r.newSalary;
        r.nvc = MvcRoundByCode(s.rounding, pctTimes(r.nvcPercent, on));
    }
}

void applyIncrementAmount(CareerFigures& r, const MvcSettings& s)
{
    r.newSalary = r.oldSalary + r.incrementAmt;
    if (!s.applicable()) {
        r.aiPercent = r.annualInc = r.nvcPercent = Money();
        return;
    }
    r.aiPercent = percentOf(r.incrementAmt, r.oldSalary, 2);
    r.annualInc = r.incrementAmt;
    if (r.aiPercent.isNegative())
        r.nvcPercent = Money();
    if (s.scheme == QLatin1String("6")) {
        computeMvcAmount(r, s);
        return;
    }
    const Money on = schemeIs(s, {"1", "3", "5"}) ? s.base(r) : r.newSalary;
    r.nvc = pctTimes(r.nvcPercent, on);
}

void applyNewSalary(CareerFigures& r, const MvcSettings& s)
{
    r.incrementAmt = r.newSalary - r.oldSalary;
    if (!s.applicable()) {
        r.aiPercent = r.annualInc = r.nvcPercent = Money();
        return;
    }
    r.aiPercent = percentOf(r.incrementAmt, r.oldSalary, 2);
    r.annualInc = r.incrementAmt;
    if (r.aiPercent.isNegative())
        r.nvcPercent = Money();
    const Money on = s.scheme == QLatin1String("2") ? s.base(r) : r.newSalary;
    r.nvc = pctTimes(r.nvcPercent, on);
}

void applyMvcPercent(CareerFigures& r, const MvcSettings& s)
{
    if (r.aiPercent.isZero())
        r.annualInc = Money();
    computeMvcAmount(r, s);
}

void applyAnnualPercent(CareerFigures& r, const MvcSettings& s)
{
    if (r.aiPercent.isZero()) {
        r.annualInc = Money();
        return;
    }
    if (r.aiPercent.isNegative())
        r.nvcPercent = Money();
    r.incrementAmt = MvcRoundByCode(s.rounding, pctTimes(r.aiPercent, r.oldSalary));
    r.annualInc = r.incrementAmt;
    r.newSalary = r.oldSalary + r.incrementAmt;
    computeMvcAmount(r, s);
    if (s.basis == QLatin1String("T"))
        recalcFlatIncrement(r, s);
}

void applyMvcAmount(CareerFigures& r, const MvcSettings& s)
{
    if (schemeIs(s, {"5", "2", "4"}))
        r.nvcPercent = percentOf(r.nvc, s.base(r), 6);
    else if (schemeIs(s, {"1", "3"}))
        r.nvcPercent = percentOf(r.nvc, r.incrementAmt.isNegative() ? s.base(r) : r.newSalary, 6);
    if (s.basis == QLatin1String("T")) {
        r.nvcPercent = percentOf(r.nvc, r.oldSalary, 6);
        r.aiPercent = percentOf(r.nvc + r.annualInc, r.oldSalary, 6) - r.nvcPercent;
        if (r.code != QLatin1String("REHIRE") && r.code != QLatin1String("FJOIN") && r.code != QLatin1String("FSTART")) {
            r.incrementAmt = r.nvc + r.annualInc;
            r.newSalary = r.oldSalary + r.incrementAmt;
        }
    }
}

void recalcFlatIncrement(CareerFigures& r, const MvcSettings& s)
{
    r.incrementAmt = MvcRoundPercentOf(s.rounding, r.oldSalary, r.aiPercent + r.nvcPercent);
    r.annualInc = MvcRoundPercentOf(s.rounding, r.oldSalary, r.aiPercent);
    r.nvc = r.incrementAmt - r.annualInc;
    r.newSalary = r.oldSalary + r.incrementAmt;
}

QStringList mvcPercentWarnings(const CareerFigures& r, const MvcSettings& s)
{
    QStringList out;
    if (r.nvcPercent.isZero() || r.aiPercent.isZero())
        return out;
    if (!s.cap.isZero() && r.nvcPercent > s.cap)
        out << r.nvcPercent.toString(2) + QStringLiteral(" Accumulated MVC percentage exceed MVC capping !");
    if (r.nvcPercent.abs() > r.aiPercent.abs())
        out << QStringLiteral("MVC increment percentage exceed annual increment percentage !");
    if (r.nvcPercent.isNegative() != r.aiPercent.isNegative())
        out << QStringLiteral("Both MVC and annual increment percentage must be either positive value or negative value ! ");
    return out;
}

void checkCareerRow(const CareerFigures& r, const CareerRowCheck& c)
{
    if (!c.employeeBeingCreated && (!c.hasProgressionDate || !c.hasPayEffectiveDate))
        throw EmployeeError(QStringLiteral("Invalid Blank progression date or pay effective date!"));
    if (c.salType.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Salary Type!"));
    if (!c.hasPercent)
        throw EmployeeError(QStringLiteral("Invalid Blank Salary Percentage!"));
    if (r.oldSalary + r.incrementAmt != r.newSalary) {
        QString msg = QStringLiteral("Old Salary$ + Increment$ must equal to Total Salary$!");
        if (!c.wagesHidden) {
            auto f = [](Money m) { return m.toString(2).rightJustified(8, QLatin1Char(' ')); };
            msg += QStringLiteral("\n\r[Old Salary$]    ") + f(r.oldSalary) + QStringLiteral("\r\n[Increment$]     ")
                   + f(r.incrementAmt) + QStringLiteral("\r\n[Total Salary$]  ") + f(r.newSalary) + QStringLiteral("\r\n");
        }
        throw EmployeeError(msg);
    }
}

} // namespace velto::employee

namespace velto::employee {

namespace {

// The NVCROUND rounding where code "5" counts as plain 2 decimals.
Money roundWithoutQuarterly(const QString& code, Money x)
{
    return code == QLatin1String("5") ? common::RoundDec(2, x) : MvcRoundByCode(code, x);
}

} // namespace

QStringList RecalculateMvcAccumulation(QList<MvcRow>& rows, const MvcSettings& s, const QString& empNo,
                                       bool& capShown)
{
    QStringList warnings;
    if (s.scheme.size() != 1 || s.scheme < QLatin1String("1") || s.scheme > QLatin1String("6"))
        return warnings;
    Money a, p;
    const bool flat = s.rounding == QLatin1String("1") || s.rounding == QLatin1String("3") || s.basis == QLatin1String("T");
    for (MvcRow& row : rows) {
        CareerFigures& r = row.f;
        if (r.newSalary.isZero())
            continue;
        if (s.scheme == QLatin1String("6")) {
            const Money divisor = r.nvcPercent + Money::fromUnits(100);
            row.nvcAccum = divisor.isZero()
                               ? Money()
                               : r.newSalary - roundWithoutQuarterly(s.rounding, r.newSalary.mul(100.0 / divisor.toDouble(), 4));
            r.nvc = row.nvcAccum;
        } else if (flat) {
            a += r.nvc;
            p += r.nvcPercent;
            row.nvcAccum = a;
        } else {
            p += r.nvcPercent;
            const bool amounts = schemeIs(s, {"2", "4", "5"});
            a += amounts ? r.nvc : r.nvcPercent;
            if (schemeIs(s, {"1", "3"})) {
                const Money on = r.incrementAmt.isNegative() ? s.base(r) : r.newSalary;
                row.nvcAccum = roundWithoutQuarterly(s.rounding, on.mul(a.toDouble() / 100.0, 4));
            } else {
                row.nvcAccum = a;
            }
        }
        row.nvcMax = p;
        if (s.basis == QLatin1String("M") && !row.nvcAccum.isZero() && !r.newSalary.isZero())
            row.nvcMax = Money::fromDouble(common::RoundDec(2, row.nvcAccum.toDouble() / r.newSalary.toDouble() * 100.0));
        if (s.basis == QLatin1String("T")) {
            row.nvcAccum = MvcRoundByCode(s.rounding, a);
            row.nvcMax = s.defaultPercent;
            const Money cap = common::RoundDec(2, r.newSalary.mul(s.defaultPercent.toDouble() / 100.0, 4));
            if (!capShown && cap < a) {
                warnings << QStringLiteral("Employee# ") + empNo + QStringLiteral(" Accumulated MVC exceed the Maximum capping!");
                capShown = true;
            }
        }
        if (s.basis == QLatin1String("F")) {
            r.nvcPercent = s.defaultPercent;
            row.nvcMax = s.defaultPercent;
            row.nvcAccum = MvcRoundByCode(s.rounding, common::RoundDec(2, r.newSalary.mul(row.nvcMax.toDouble() / 100.0, 4)));
        }
    }
    return warnings;
}

} // namespace velto::employee
