/*
 * Computes an employee's monthly MSO amount under several schemes. ComputeMso has one rule for
 * periods from 202201 and another for earlier ones; MsoWithMedisave, MsoPartTimeCapped and
 * MsoAnnualEntitlement are separate calculations on a shared input type. All work on the month's
 * wage over all pay cycles and then take off what other cycles already hold, so a result is this
 * run's remainder and can be negative. No state is kept between calls.
 */
#include "statutory/mso.h"

#include "common/values/rounding.h"
#include "statutory/cpf_arith.h"

namespace velto::statutory {

namespace {

const Money k2500 = Money::fromUnits(2500);
const Money k7000 = Money::fromUnits(7000);
const Money k50 = Money::fromUnits(50);

// 2 % of an amount, to four decimals.
Money twoPercent(Money a) { return a.mul(qint64(2)).div(qint64(100)); }

// Rounds the size and then restores the sign, so an amount and its reversal round to the same
// figure.
Money msoRound(Money x, const QString& oeaIra)
{
    if (x.isZero()) return x;
    const Money a = x.abs();
    const Money r = oeaIra == QLatin1String("1") ? common::RoundUpWhole(a) : common::RoundHalfUpWhole(a);
    return x.isNegative() ? -r : r;
}

Money minOf(Money a, Money b) { return a < b ? a : b; }

} // namespace

MsoResult ComputeMso(const MsoInput& in)
{
    MsoResult r;
    r.msoWage = in.cpfOrdinaryWage;
    r.otherCyclesMsoWage = in.otherCyclesCpfOwWage;
    r.ytdMsoAddWage = in.ytdAwPaid;
    r.otherCyclesMsoAddWage = in.otherCyclesCpfAwWage;
    r.otherCyclesMsoAdd = in.otherCyclesMsoAdd;
    const bool applies = (in.oeaIra == QLatin1String("1") || in.oeaIra == QLatin1String("2"))
                         && (in.employeeFundClass == QLatin1String("T") || in.employeeFundClass == QLatin1String("A"));
    const Money zero;
    const bool from2022 = in.period >= QLatin1String("202201");
    const Money w = r.msoWage + r.otherCyclesMsoWage;
    Money mso;

    if (from2022) {
        if (applies) {
            mso = w > zero ? msoRound(twoPercent(w), in.oeaIra) : zero;
            mso = minOf(mso, in.msoMax);
            // A wage of 1,000 gives 20, raised to 50. The minimum comes after the msoMax cap and
            // holds only for wages up to 2,500.
            if (w <= k2500 && mso > zero && mso < k50) mso = k50;
            r.msoAdd = msoRound(twoPercent(in.cpfAdditionalWage + r.otherCyclesMsoAddWage), in.oeaIra);
            // The month's wage with the basic pay of all cycles replaced by monthSalary; the 2,500
            // test below uses this figure, not w.
            const Money u = w - in.basicAllCycles + in.monthSalary;
            if (u < k2500 && r.msoAdd > zero && r.msoAdd <= k50) r.msoAdd = k50;
            // The yearly room is applied after the minimum of 50, so with 30 left msoAdd ends at
            // 30.
            const Money room = in.msoAddMax - in.ytdMsoAdd;
            if (room > zero) r.msoAdd = minOf(r.msoAdd, room);
            else r.msoAdd = zero;
            if (in.msoAddMax.isZero()) {
                r.msoAdd = zero;
                r.otherCyclesMsoAdd = zero;
                mso = minOf(mso, in.msoMax);
                r.capLogged = true;
            }
            // msoAdd must still be the month's total here; the next line cuts it to this run's
            // part. With 100 on the wage, 40 on AW and other cycles holding 90, of which 15 on AW,
            // mso is 50 and msoAdd 25.
            mso = mso + r.msoAdd - in.otherCyclesMso;
            r.msoAdd = r.msoAdd - r.otherCyclesMsoAdd;
            if (r.msoAdd < zero) r.msoAdd = zero;
        }
        r.anlvBal = mso > zero ? mso.toString(2) : QStringLiteral("0");
        r.mso = mso;
        return r;
    }

    if (!applies) {
        r.msoWage = zero;
    } else {
        mso = w > zero ? msoRound(twoPercent(w), in.oeaIra) : zero;
        mso = minOf(mso, in.msoMax);
        if (mso > zero && mso < k50) mso = k50;
        const Money u = w - in.basicAllCycles + in.monthSalary;
        // 2 % of the wage, or of its share of 7,000 above that.
        auto prorated = [&](Money a) {
            // Above 7,000 the result is scaled back: for a wage of 8,000, 160 * 7,000 / 8,000 =
            // 140, which is 2 % of 7,000.
            if (w <= k7000) return msoRound(twoPercent(a), in.oeaIra);
            return msoRound(twoPercent(a).mul(qint64(7000)).div(w.toDouble()), in.oeaIra);
        };
        if (u < k2500 || u > k7000) {
            mso -= in.otherCyclesMso - in.otherCyclesMsoAdd;
            r.msoAddWage = in.cpfAdditionalWage;
            r.msoAdd = msoRound(prorated(r.msoAddWage), in.oeaIra);
        } else {
            // The lower bound of 2,500 matches the minimum of 50 in mso: for a wage of 2,000
            // without AW, 2 % of 2,500 less 50 leaves msoAdd at zero.
            const Money base = (w > k2500 ? w : k2500) + in.cpfAdditionalWage + r.otherCyclesMsoAddWage;
            // Needs mso as the month's total, so the other cycles' part comes off only on the next
            // line. A wage of 3,000 and AW of 1,000 give 80 - 60 = 20.
            r.msoAdd = msoRound(prorated(base), in.oeaIra) - mso - in.otherCyclesMsoAdd;
            mso -= in.otherCyclesMso - in.otherCyclesMsoAdd;
        }
        if (u < k2500 && !r.msoAdd.isZero() && r.msoAdd < k50) r.msoAdd = k50;
        if (!r.msoAdd.isZero()) {
            // The year's limit is 2 % of five months' wage, at most 7,000 a month: 3,000 gives
            // 300. With 280 used and 50 new, d is -30 and msoAdd drops to 20.
            const Money cap = common::RoundDec(0, minOf(k7000, u).mul(qint64(5)).mul(qint64(2)).div(qint64(100)));
            const Money d = cap - (in.ytdMsoAdd + r.msoAdd + in.otherCyclesMsoAdd);
            if (d < zero) r.msoAdd += d;
        }
    }
    mso = msoRound(mso + r.msoAdd, in.oeaIra);
    r.anlvBal = mso >= zero ? mso.toString(2) : QStringLiteral("0");
    r.mso = mso;
    return r;
}

namespace {

// Everyone else gets the empty result, with mso and excess left at their defaults.
bool takesPart(const MsoSchemeInput& in)
{
    return !in.fundClass.trimmed().isEmpty() && in.fundClass != QLatin1String("F");
}


} // namespace

MsoSchemeResult MsoWithMedisave(const MsoSchemeInput& in)
{
    MsoSchemeResult r;
    if (!takesPart(in)) return r;
    // Blank text means 1,500, but text that does not parse means a ceiling of zero, so the whole
    // amount becomes excess.
    const Money ceiling = in.ceilingText.trimmed().isEmpty() ? Money::fromUnits(1500)
                                                              : Money::parse(in.ceilingText.trimmed()).value_or(Money());
    const Money used = in.ytdMso + in.medisave;
    const Money entitled = ceiling > used ? ceiling - used : Money();
    Money a = twoPercent(in.msoWage + in.otherCyclesMsoWage);
    if (a > Money()) a = in.oeaIra == QLatin1String("1") ? common::RoundUpWhole(a) : common::RoundHalfUpWhole(a);
    const Money due = in.msoMax >= a ? a : in.msoMax;
    if (entitled >= due) {
        r.mso = due - in.otherCyclesMso;
    } else {
        // What the ceiling cannot take is reported as excess: 1,450 used of 1,500 leaves 50, so a
        // due amount of 80 splits into 50 and 30 before the other cycles come off.
        r.excess = due - entitled - in.otherCyclesMsoExcess;
        r.mso = entitled - in.otherCyclesMso;
    }
    return r;
}

MsoSchemeResult MsoPartTimeCapped(const MsoSchemeInput& in)
{
    MsoSchemeResult r;
    if (!takesPart(in)) return r;
    Money a = (in.msoWage + in.otherCyclesMsoWage).div(qint64(100));
    // msoMax serves as the minimum here: with 16, a wage of 1,200 gives 12 and is raised to 16.
    if (a > Money()) a = a <= in.msoMax ? in.msoMax : common::RoundUpWhole(a);
    const Money due = in.msoAddMax >= a ? a : in.msoMax;
    r.mso = common::RoundDec(2, due - in.otherCyclesMso);
    return r;
}

MsoSchemeResult MsoAnnualEntitlement(const MsoSchemeInput& in)
{
    MsoSchemeResult r;
    if (!takesPart(in)) return r;
    // msoMax is read as a percentage here, not as an amount; part-timers pay 1 %.
    const Money rate = in.partTime ? Money::fromUnits(1) : in.msoMax;
    const Money entitled = in.msoAddMax > in.ytdMso ? in.msoAddMax - in.ytdMso : Money();
    Money a = CpfExact::times(in.msoWage + in.otherCyclesMsoWage, CpfRate::fromPercent(rate)).toMoney();
    // Positive amounts are held between 16 and 9,999. At 2 %, a wage of 700 gives 14, so 16; with
    // 10 left for the year, 10 is charged and 6 is excess.
    if (a > Money()) a = a <= Money::fromUnits(16) ? Money::fromUnits(16) : common::RoundUpWhole(a);
    if (a > Money::fromUnits(9999)) a = Money::fromUnits(9999);
    Money mso;
    if (entitled >= a) {
        mso = a - in.otherCyclesMso;
    } else {
        r.excess = a - entitled;
        mso = entitled - in.otherCyclesMso;
    }
    r.mso = common::RoundDec(2, mso);
    return r;
}

} // namespace velto::statutory
