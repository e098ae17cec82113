#include "statutory/cpf_contribution.h"
#include "statutory/cpf_old_table.h"

#include "common/values/rounding.h"
#include "statutory/cpf_limits.h"
#include "statutory/fund_classes.h"

namespace velto::statutory {

namespace {

bool isMpfOrFix(const QString& c) { return IsOneOf(c, {"MPF", "FIX"}); }


Money owLimit(const QString& period) { return GetCpfLimit(period, QStringLiteral("OWLIMIT")); }

// The last step of every band: the shares of the run are what the month
// owes less what the other cycles already took.
void settle(CpfShares& s, CpfExact ee, CpfExact er, const CpfFormulaInput& in)
{
    s.employee = ee.halvedIf(in.halfContribution).wholeDown() - in.otherEmployeeCpf;
    s.employer = er.halvedIf(in.halfContribution).wholeNearest() - in.otherEmployerCpf;
}

} // namespace

CpfShares ComputeContributionNewTables(const CpfFormulaInput& in)
{
    CpfShares s;
    Money w = in.wage;
    const CpfRate total = in.employerRate + in.employeeRate;

    auto fixed = [&](Money wage) {
        const Money ee = -CpfExact::times(wage, in.employeeRate).wholeDown();
        const Money er = (CpfExact::times(wage, total) + CpfExact(ee)).wholeNearest();
        settle(s, CpfExact(ee), CpfExact(er), in);
    };

    if (in.fundClass == QLatin1String("FIX")) {
        fixed(w);
    } else if (in.fundClass == QLatin1String("MPF")) {
        if (w > in.owCeilingForRun) w = in.owCeilingForRun;
        fixed(w);
    } else if (in.band == 5) {
        const Money ee = -CpfExact::times(in.cappedWage, in.employeeRate).wholeDown();
        const Money er = (CpfExact::times(in.cappedWage, total) + CpfExact(ee)).wholeNearest();
        settle(s, CpfExact(ee), CpfExact(er), in);
        s.employee += in.otherExcessEmployee;
        s.employer += in.otherExcessEmployer;
    } else if (in.band >= 2 && in.band <= 4) {
        CpfExact ee, er;
        if (!in.employeeRate.isZero() && !w.isZero()) ee = CpfExact::times(w - in.minusEe, in.employeeRate) + CpfExact(in.addEe);
        if (!in.employerRate.isZero() && !w.isZero()) er = CpfExact::times(w - in.minusEr, in.employerRate) + CpfExact(in.addEr);
        if (in.lowWageRule) {
            if (!w.isZero()) {
                // The shares of the capped wage, spread over the wage the
                // additional wage would have made without the ceiling.
                const Money v = in.wageBeforeLowWageRule;
                const Money erTotal = (er + ee).scaled(v, w).wholeNearest();
                const Money eeShare = -ee.scaled(v, w).wholeDown();
                settle(s, CpfExact(eeShare), CpfExact(erTotal + eeShare), in);
            }
        } else {
            const Money erTotal = (er + ee).wholeNearest();
            const Money eeShare = -ee.wholeDown();
            settle(s, CpfExact(eeShare), CpfExact(erTotal + eeShare), in);
        }
    } else if (in.band == 1) {
        CpfExact er;
        if (!in.employerRate.isZero()) {
            const Money w1 = in.lowWageRule ? in.wageBeforeLowWageRule : w;
            er = CpfExact::times(w1 - in.minusEr, in.employerRate);
        }
        s.employer = er.halvedIf(in.halfContribution).wholeNearest() - in.otherEmployerCpf;
        s.employee = -in.otherEmployeeCpf;
    } else {
        s.employee = -in.otherEmployeeCpf;
        s.employer = -in.otherEmployerCpf;
    }
    s.wage = w;
    return s;
}

Money CappedCpfWage(const QString& period, const QString& fundClass, Money ow, Money otherOw, Money actualAwPaid,
                    int wageFactor)
{
    const qint64 wf = wageFactor;
    const Money limit = owLimit(period);
    Money c = WholeDollarsDown(limit.mul(wf));
    if (c < limit) c = limit;
    const Money scaledOw = ow.mul(wf) + otherOw.mul(wf);
    if (isMpfOrFix(fundClass)) return (scaledOw + actualAwPaid).rounded(2);
    const Money x = ow.mul(wf) + otherOw;
    return (c <= x ? c + actualAwPaid : scaledOw + actualAwPaid).rounded(2);
}

namespace {

// What the rate table's generation decides: the band of a wage, whether a
// low mid-month wage is doubled to find it, and the shares of a band.
class RateLayout {
public:
    virtual ~RateLayout() = default;
    virtual bool doublesMidMonthWage(const CpfRunInput& in, Money wage) const = 0;
    // r.rates for the run's wage.
    virtual void selectBand(CpfRunResult& r, Money wage, const CpfBandContext& ctx) = 0;
    // The band taken again on the capped wage of the whole month.
    virtual void reselectBand(CpfRunResult& r, const CpfRunInput& in, Money ow, Money aw, Money runWage, qint64 wf) = 0;
    struct ShareInput {
        Money wage, beforeLowWage, ow, actualAw, otherEe, otherEr, volEr, volEe;
        qint64 wf = 1;
    };
    // The shares; adds the voluntary rates to r.rates.
    virtual CpfShares shares(CpfRunResult& r, const CpfRunInput& in, const ShareInput& s) = 0;
    // The employee and total rates the ordinary-wage part is split by.
    virtual CpfRate splitEmployee(const CpfRunResult& r) const { return r.rates.employee; }
    virtual CpfRate splitTotal(const CpfRunResult& r) const { return r.rates.employer + r.rates.employee; }
};

// What the split of the shares into their ordinary-wage and
// additional-wage parts reads: the run's OW, the AW this cycle charged, the
// CPF wage and the other cycles' shares as the shares were computed with.
struct SplitInput {
    Money ow, chargedAw, wage, otherEe, otherEr;
};

// Ordinary-wage part: the shares of the ordinary wage up to the ceiling;
// the additional-wage part is the rest. The parts always add up to the
// shares, whatever path the shares came by.
void splitShares(const RateLayout& layout, CpfRunResult& r, const CpfRunInput& in, const SplitInput& s)
{
    const CpfOtherCycles& o = in.other;
    const Money limit = owLimit(in.period);
    const CpfRate e = layout.splitEmployee(r);
    const CpfRate t = layout.splitTotal(r);
    const Money wo = o.ordinaryWage + s.ow;
    if (wo >= limit || r.rates.band >= 4) {
        const Money base = wo >= limit ? limit : wo;
        r.owCpfEmployee = -CpfExact::times(base, e).wholeDown();
        const Money totalOw = CpfExact::times(base, t).wholeNearest();
        r.owCpfEmployer = totalOw + r.owCpfEmployee;
        r.owCpfEmployee -= o.owCpfEmployee;
        r.owCpfEmployer -= o.owCpfEmployer;
        r.awCpfEmployee = r.employeeCpf + s.otherEe - r.owCpfEmployee - o.owCpfEmployee - o.awCpfEmployee;
        r.awCpfEmployer = r.employerCpf + s.otherEr - r.owCpfEmployer - o.owCpfEmployer - o.awCpfEmployer;
    } else if (r.rates.band >= 1) {
        if (!s.chargedAw.isZero()) {
            // Share of the additional wage in the CPF wage.
            const bool ratio = !s.wage.isZero() && !s.ow.isZero();
            const CpfExact erBase(r.employerCpf + s.otherEr - o.awCpfEmployer - o.owCpfEmployer);
            const CpfExact eeBase(r.employeeCpf + s.otherEe - o.awCpfEmployee - o.owCpfEmployee);
            r.awCpfEmployer = (ratio ? erBase.scaled(s.chargedAw, s.wage) : erBase).wholeNearest();
            r.awCpfEmployee = (ratio ? eeBase.scaled(s.chargedAw, s.wage) : eeBase).wholeDown();
        }
        r.owCpfEmployer = r.employerCpf - r.awCpfEmployer;
        r.owCpfEmployee = r.employeeCpf - r.awCpfEmployee;
    }

    if (r.owCpfEmployer + r.awCpfEmployer != r.employerCpf)
        r.owCpfEmployer += r.employerCpf - (r.owCpfEmployer + r.awCpfEmployer);
    if (r.owCpfEmployee + r.awCpfEmployee != r.employeeCpf) {
        const Money diff = r.employeeCpf - (r.owCpfEmployee + r.awCpfEmployee);
        if (r.owCpfEmployee.isZero()) r.awCpfEmployee += diff;
        else r.owCpfEmployee += diff;
    }
}

// The additional wage the run may charge: within what the year's ceiling
// leaves in an adjustment run, and within the run's own AW ceiling.
Money cpfChargeableAw(const CpfRunInput& in, CpfRunResult& r, Money actualAw, qint64 wf, bool mpfFix)
{
    const Money zero;
    r.groupAwTotal = in.groupAwTotal;
    if (in.adjustmentMode) {
        // The periods of the adjustment run share the year's ceiling. A
        // ceiling already used up charges nothing rather than a negative AW.
        if (in.groupAwTotal + actualAw > in.cpfMax) {
            Money left = in.cpfMax - in.groupAwTotal;
            if (left < zero) left = zero;
            r.awCeilingRemaining = left;
            actualAw = left;
        }
        r.groupAwTotal = in.groupAwTotal + actualAw;
        r.adjustmentAw = actualAw;
    }
    if (!mpfFix && in.malaysiaPayroll != QLatin1String("N") && (in.annualAwCheck || in.hiredThisYear)
        && actualAw > zero) {
        if (in.awCeilingForRun > zero) {
            const Money cap = in.awCeilingForRun.mul(wf);
            if (actualAw > cap) actualAw = cap;
        } else {
            actualAw = Money();
        }
    }
    return actualAw;
}

// Year-end settling of the year's AW against its ceiling: the AW paid that
// the year still charges.
Money cpfSettleYearEnd(const CpfRunInput& in, CpfRunResult& r, Money actualAw, qint64 wf)
{
    YearEndCheckInput c;
    c.cpfMax = in.cpfMax;
    c.ytdAwPaid = in.ytdAwPaid;
    c.ytdCpfAw = in.ytdCpfAw;
    c.actualAwPaid = actualAw;
    c.monthAw = in.additionalWage + in.other.additionalWage;
    c.wageFactor = int(wf);
    c.adjustmentMode = in.adjustmentMode;
    const YearEndCheckResult y = YearEndAwCheck(c);
    r.excessFlag = y.excess;
    r.awEarnedUncharged = y.awEarnedUncharged;
    r.awCeilingBalance = y.awCeilingBalance;
    r.awChargedInCheck = y.awChargedInCheck;
    r.awEarnedPlusCharged = y.awEarnedPlusCharged;
    r.notice = y.notice;
    return y.actualAwPaid;
}

YearRecomputeInput cpfYearRecomputeInput(const CpfRunInput& in, const CpfRunResult& r)
{
    YearRecomputeInput ri;
    ri.period = in.period;
    ri.excess = r.excessFlag;
    ri.cpfMax = in.cpfMax;
    ri.awCeilingBalance = r.awCeilingBalance;
    ri.awEarnedUncharged = r.awEarnedUncharged;
    ri.halfContribution = r.halfContribution;
    ri.rows = in.yearRows;
    return ri;
}

CpfTrailEntry cpfMonthTrailEntry(const CpfRunInput& in, const CpfRunResult& r, Money actualAw, Money w)
{
    CpfTrailEntry month;
    month.period = in.period;
    month.band = r.rates.band;
    month.category = in.category;
    month.age = in.age;
    month.actualAwPaid = actualAw;
    month.cpfWage = w;
    month.employeeRate = r.rates.employee;
    month.employerRate = r.rates.employer;
    month.employeeCpf = r.employeeCpf;
    month.employerCpf = r.employerCpf;
    return month;
}

CpfRunResult computeCpfForRun(RateLayout& layout, const CpfRunInput& in)
{
    CpfRunResult r;
    const CpfOtherCycles& o = in.other;
    const bool mpfFix = isMpfOrFix(in.fundClass);
    const Money zero;

    // Band of the month's wage. A mid-month wage below 1,500 may be doubled
    // to find the band of a full month, and the shares halved afterwards.
    Money w = in.cpfTotalWage;
    if (layout.doublesMidMonthWage(in, w)) {
        r.halfContribution = true;
        r.wageFactor = 2;
        w = w.mul(qint64(2));
    }
    const qint64 wf = r.wageFactor;
    if (!in.skipOtherCycleLoad) w += (o.ordinaryWage + o.additionalWage).mul(wf);
    CpfBandContext ctx = in.band;
    ctx.runCode = in.runCode;
    ctx.fundClass = in.fundClass;
    layout.selectBand(r, w, ctx);

    r.owCeilingForRun = owLimit(in.period).mul(wf);

    // Additional wage of the month, within what the year's ceiling leaves.
    Money actualAw = (in.additionalWage + o.additionalWage).mul(wf);
    actualAw = cpfChargeableAw(in, r, actualAw, wf, mpfFix);

    // Year-end settling of the year's AW against its ceiling.
    if (in.yearEndCheck && !mpfFix) actualAw = cpfSettleYearEnd(in, r, actualAw, wf);

    Money runWage = in.ordinaryWage + in.additionalWage;
    Money ow = runWage.isZero() ? Money() : in.ordinaryWage;
    const Money aw = runWage.isZero() ? Money() : in.additionalWage;

    // CPF wage: the ordinary wages up to the monthly ceiling plus the
    // additional wage charged (bands 0 and 1 keep the band's wage).
    if (mpfFix) {
        w = (ow + o.ordinaryWage).mul(wf) + actualAw;
    } else {
        const Money s = ow.mul(wf) + o.ordinaryWage;
        if (r.owCeilingForRun > s) {
            if (r.rates.band >= 1) w = ow.mul(wf) + o.ordinaryWage.mul(wf) + actualAw;
        } else if (r.rates.band >= 2) {
            w = r.owCeilingForRun + actualAw;
        }
    }
    w = w.rounded(2);

    layout.reselectBand(r, in, ow, aw, runWage, wf);

    // A low wage with a capped additional wage: the rates come from the
    // wage without the cap.
    Money beforeLowWage;
    if (in.fundClass != QLatin1String("FIX") && in.period >= QLatin1String("200701") && w > zero
        && w < Money::fromUnits(1500) && (aw + o.additionalWage) > zero
        && actualAw != (aw + o.additionalWage).mul(wf)) {
        r.lowWageRule = true;
        beforeLowWage = w;
        w = o.ordinaryWage + ow + aw + o.additionalWage;
    }

    // A leaver paid after the year's ceiling was used up: no more than
    // what the yearly ceiling of OW and AW leaves.
    if (in.fundClass != QLatin1String("FIX") && in.leftBeforePeriodPaidLater && in.cpfMax - (actualAw + in.ytdCpfAw) <= zero) {
        const Money left = GetCpfLimit(in.period, QStringLiteral("OWAW")) - (in.ytdOwCapped + in.ytdCpfAw);
        if (left >= zero && left < w) {
            w = left;
            if (o.ordinaryWage + ow > zero) ow = left;
        }
    }

    if (!(w > zero || !(o.additionalWage + o.ordinaryWage).isZero() || aw > zero || in.ytdAwPaid != in.ytdCpfAw)) {
        r.cpfWage = w;
        r.actualAwPaid = actualAw;
        r.cpfTotalWage = w;
        return r;
    }

    r.cpfWage = w;
    Money otherEe = o.employeeCpf, otherEr = o.employerCpf;
    RateLayout::ShareInput si;
    si.volEr = in.employerVoluntaryPercent;
    si.volEe = in.employeeVoluntaryPercent;
    if (!in.voluntaryPending) {
        si.volEr = si.volEe = Money();
        otherEe = otherEr = Money();
    }
    si.wage = w;
    si.beforeLowWage = beforeLowWage;
    si.ow = ow;
    si.actualAw = actualAw;
    si.otherEe = otherEe;
    si.otherEr = otherEr;
    si.wf = wf;
    const CpfShares shares = layout.shares(r, in, si);
    r.employeeCpf = shares.employee;
    r.employerCpf = shares.employer;
    if (in.fundClass == QLatin1String("MPF")) r.cpfWage = shares.wage;
    r.computed = true;

    const Money monthWage = ow + o.ordinaryWage + actualAw;
    if (in.malaysiaPayroll == QLatin1String("T") && in.ytdOwCapped + in.ytdCpfAw >= Money::fromUnits(102000) && monthWage > zero) {
        r.notice.clear();
        r.log << QStringLiteral("Employee# ") + in.empCode + QStringLiteral(" exceeded the 102000 CPF capping. No CPF Contribution required.");
        r.actualAwPaid = actualAw;
        r.cpfTotalWage = w;
        return r;
    }
    if (r.excessFlag && in.malaysiaPayroll == QLatin1String("T")) {
        r.notice.clear();
        r.log << QStringLiteral("Employee# ") + in.empCode + QStringLiteral(" Excess CPF Contribution! please submit CPF refund application.");
    } else if (in.runCode == QLatin1String("B") && in.bonusYearEndFlag && in.period.mid(4, 2) == QLatin1String("12")) {
        r.notice.clear();
    } else if (!r.notice.isEmpty() && in.periodRates) {
        // Charge (or give back) the AW of the earlier periods at their own
        // rates, on top of this run's shares.
        if (r.awEarnedUncharged < zero) {
            r.log << QStringLiteral("Employee# ") + in.empCode + QStringLiteral(" Invalid Earned AW wages is negative value!");
            r.awEarnedUncharged = zero;
        }
        r.yearRecomputed = true;
        r.cpfWageForRecompute = w;
        const YearRecomputeInput ri = cpfYearRecomputeInput(in, r);
        // The month's own trail row carries the month's shares before the
        // earlier periods are added.
        const CpfTrailEntry month = cpfMonthTrailEntry(in, r, actualAw, w);
        const YearRecomputeResult y = RecomputeYearAw(ri, *in.periodRates);
        r.trail = QList<CpfTrailEntry>{month} + y.trail;
        r.excessEmployeeCpf = y.excessEmployee;
        r.excessEmployerCpf = y.excessEmployer;
        r.awCeilingBalance = y.awCeilingBalance;
        r.awEarnedUncharged = y.awEarnedUncharged;
        const Money savedEe = r.employeeCpf, savedEr = r.employerCpf;
        r.employeeCpf = savedEe + y.excessEmployee - o.excessEmployee;
        r.employerCpf = savedEr + y.excessEmployer - o.excessEmployer;
        if (r.employeeCpf > zero && r.employerCpf < zero) {
            // More to give back than this month holds: the refund is
            // applied for, not netted here.
            r.employeeCpf = savedEe;
            r.employerCpf = savedEr;
            r.notice.clear();
            r.log << QStringLiteral("Employee#") + in.empCode
                         + QStringLiteral(" Refund is greater than current CPF contribution. Please write in for refund.");
            r.actualAwPaid = actualAw;
            r.cpfTotalWage = ow + aw;
            // The month's shares stand, so do their parts.
            splitShares(layout, r, in,
                        {ow, (r.halfContribution ? actualAw.div(qint64(2)) : actualAw) - o.actualAwPaid, w, otherEe, otherEr});
            return r;
        }
        r.trailRefresh = true;
        actualAw = y.charged + actualAw;
        if (actualAw > zero)
            runWage = runWage - aw + (r.halfContribution ? actualAw.div(qint64(2)) : actualAw) - o.actualAwPaid;
    }

    // The additional wage this cycle charged.
    actualAw = (r.halfContribution ? actualAw.div(qint64(2)) : actualAw) - o.actualAwPaid;
    if (!(in.period >= QLatin1String("200401") && in.yearEndRun)) {
        if (actualAw < zero && in.additionalWage > zero)
            r.log << QStringLiteral("Employee#") + in.empCode + QStringLiteral(" Invalid Negative CPF Earned Additional Wages!");
        else if (actualAw > in.additionalWage + in.midMonthAwNotCharged && in.runCode != QLatin1String("Z"))
            r.log << QStringLiteral("Employee#") + in.empCode
                         + QStringLiteral(" CPF contribution being adjusted by the Additional wages of other pay cycle!");
    }
    r.actualAwPaid = actualAw;

    splitShares(layout, r, in, {ow, actualAw, w, otherEe, otherEr});
    r.cpfTotalWage = runWage;
    return r;
}

class NewTableLayout : public RateLayout {
public:
    explicit NewTableLayout(const CpfRateRow& row) : row_(row) {}
    bool doublesMidMonthWage(const CpfRunInput& in, Money w) const override
    {
        return in.runCode == QLatin1String("M") && in.midMonthDoublingAllowed && in.other.employerCpf.isZero()
               && in.other.employeeCpf.isZero() && w < Money::fromUnits(1500);
    }
    void selectBand(CpfRunResult& r, Money w, const CpfBandContext& ctx) override { r.rates = SelectCpfRates(row_, w, ctx); }
    void reselectBand(CpfRunResult& r, const CpfRunInput& in, Money ow, Money aw, Money runWage, qint64 wf) override
    {
        if (in.fundClass == QLatin1String("FIX") || in.period <= QLatin1String("200706")) return;
        const CpfOtherCycles& o = in.other;
        if (in.runCode != QLatin1String("M"))
            r.bandWage = CapOrdinaryWage(in.period, o.ordinaryWage + ow) + o.additionalWage + aw;
        else
            r.bandWage = (runWage + o.additionalWage + o.ordinaryWage).mul(wf);
        r.rates = SelectCpfBandForWage(row_, r.bandWage);
    }
    CpfShares shares(CpfRunResult& r, const CpfRunInput& in, const ShareInput& s) override
    {
        Money volEr = s.volEr, volEe = s.volEe;
        if (in.voluntaryFixed) volEr = volEe = Money();
        r.rates.employer = r.rates.employer + CpfRate::fromPercent(volEr);
        r.rates.employee = r.rates.employee + CpfRate::fromPercent(volEe);
        CpfFormulaInput f;
        f.fundClass = in.fundClass;
        f.band = r.rates.band;
        f.wage = s.wage;
        f.employeeRate = r.rates.employee;
        f.employerRate = r.rates.employer;
        f.addEe = r.rates.addEe;
        f.addEr = r.rates.addEr;
        f.minusEe = r.rates.minusEe;
        f.minusEr = r.rates.minusEr;
        f.lowWageRule = r.lowWageRule;
        f.wageBeforeLowWageRule = s.beforeLowWage;
        f.halfContribution = r.halfContribution;
        f.otherEmployeeCpf = s.otherEe;
        f.otherEmployerCpf = s.otherEr;
        f.otherExcessEmployee = in.other.excessEmployee;
        f.otherExcessEmployer = in.other.excessEmployer;
        f.owCeilingForRun = r.owCeilingForRun;
        if (r.rates.band == 5)
            f.cappedWage = CappedCpfWage(in.period, in.fundClass, s.ow, in.other.ordinaryWage, s.actualAw, int(s.wf));
        return ComputeContributionNewTables(f);
    }

private:
    const CpfRateRow& row_;
};

// The oldest table: rates in percent, the band's rate its total rather
// than the employer's.
class OldTableLayout : public RateLayout {
public:
    OldTableLayout(const OldCpfRateRow& row, const CpfRunInput& in) : row_(row), in_(in) {}
    bool doublesMidMonthWage(const CpfRunInput& in, Money w) const override
    {
        return in.runCode == QLatin1String("M") && in.midMonthDoublingAllowed && !in.band.terminationDate.isValid()
               && w < Money::fromUnits(750);
    }
    void selectBand(CpfRunResult& r, Money w, const CpfBandContext& ctx) override
    {
        b_ = SelectCpfRatesOldTable(row_, w, ctx, in_.bandBefore);
        publish(r);
    }
    void reselectBand(CpfRunResult&, const CpfRunInput&, Money, Money, Money, qint64) override {}
    CpfShares shares(CpfRunResult& r, const CpfRunInput& in, const ShareInput& s) override
    {
        b_.totalPercent = b_.totalPercent + s.volEr + s.volEe;
        b_.employeePercent = b_.employeePercent + s.volEe;
        publish(r);
        OldFormulaInput f;
        f.fundClass = in.fundClass;
        f.rates = b_;
        f.wage = s.wage;
        f.halfContribution = r.halfContribution;
        f.otherEmployeeCpf = s.otherEe;
        f.otherEmployerCpf = s.otherEr;
        f.owCeilingForRun = r.owCeilingForRun;
        if (b_.band == 4) f.cappedWage = CappedCpfWage(in.period, in.fundClass, s.ow, in.other.ordinaryWage, s.actualAw, int(s.wf));
        return ComputeContributionOldTable(f);
    }
    // The ordinary-wage part is split by the fractions of these percentages,
    // the band's rate being the total already.
    CpfRate splitTotal(const CpfRunResult& r) const override { return r.rates.employer; }

private:
    void publish(CpfRunResult& r) const
    {
        r.rates = CpfBandRates();
        r.rates.band = b_.band;
        r.rates.employer = CpfRate::fromPercent(b_.totalPercent);
        r.rates.employee = CpfRate::fromPercent(b_.employeePercent);
        r.rates.maxLimit1 = b_.maxLimit1;
        r.rates.maxLimit2 = b_.maxLimit2;
        r.percentRates = true;
        r.totalPercent = b_.totalPercent;
        r.employeePercent = b_.employeePercent;
        r.fractor1 = b_.fractor1;
        r.fractor2 = b_.fractor2;
        r.fractor1A = b_.fractor1A;
        r.fractor2A = b_.fractor2A;
        r.amount1 = b_.amount1;
        r.amount2 = b_.amount2;
    }

    const OldCpfRateRow& row_;
    const CpfRunInput& in_;
    OldCpfBandRates b_;
};

} // namespace

CpfRunResult ComputeCpfForRun(const CpfRateRow& row, const CpfRunInput& in)
{
    NewTableLayout layout(row);
    return computeCpfForRun(layout, in);
}

CpfRunResult ComputeCpfForRunOldTable(const OldCpfRateRow& row, const CpfRunInput& in)
{
    OldTableLayout layout(row, in);
    return computeCpfForRun(layout, in);
}

CpfCategoryChoice CpfCategoryForFundClass(const QString& fundClass, bool treatAsPr, Money prYears, const QString& empCode)
{
    CpfCategoryChoice c;
    if (IsCpfFundClass(fundClass)) {
        c.category = fundClass == QLatin1String("CLASS1") ? QStringLiteral("S") : fundClass;
        return c;
    }
    const bool employerFull = fundClass == QLatin1String("PR_ER");
    if (!employerFull && fundClass != QLatin1String("PR") && !treatAsPr) return c;
    c.forceBand4 = true;
    const Money one = Money::fromUnits(1), two = Money::fromUnits(2);
    if (prYears < Money()) {
        c.category = QStringLiteral("NONE");
        c.log = QStringLiteral("Employee#") + empCode
                + QStringLiteral(" invalid negative PR year!. System defaults to [NONE] Levy scheme. ");
    } else if (prYears <= one) {
        c.category = employerFull ? QStringLiteral("PR1_ER") : QStringLiteral("PR1");
    } else if (prYears <= two) {
        c.category = employerFull ? QStringLiteral("PR2_ER") : QStringLiteral("PR2");
    } else {
        c.category = QStringLiteral("PR3");
    }
    return c;
}


QString CpfCategoryAtEarlierPeriod(const QString& fundClass, bool treatAsPr, Money prYears, const QString& runCategory)
{
    if (IsCpfFundClass(fundClass)) return fundClass == QLatin1String("CLASS1") ? QStringLiteral("S") : fundClass;
    const Money one = Money::fromUnits(1), two = Money::fromUnits(2);
    if (fundClass == QLatin1String("PR") || fundClass == QLatin1String("PR_ER")) {
        const bool er = fundClass == QLatin1String("PR_ER");
        return prYears <= one ? (er ? QStringLiteral("PR1_ER") : QStringLiteral("PR1"))
               : prYears > two ? QStringLiteral("PR3")
                               : (er ? QStringLiteral("PR2_ER") : QStringLiteral("PR2"));
    }
    if (treatAsPr)
        return prYears <= one ? QStringLiteral("PR1") : prYears > two ? QStringLiteral("S") : QStringLiteral("PR2");
    return runCategory;
}

namespace {

// The day count origin: an empty date counts as this day.
const QDate kEmptyDate(1899, 12, 30);

QString yyyymm(QDate d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString(); }

// A rate as the pay record holds it: a fraction in ten-thousandths.
Money storedFraction(CpfRate r) { return Money::fromRaw(roundedDivide(r.micro(), 100, Rounding::HalfAwayFromZero)); }

} // namespace

CpfYearChecks DecideCpfYearChecks(const CpfYearCheckInput& in)
{
    CpfYearChecks c;
    const int month = in.period.mid(4, 2).toInt();
    const int year = in.period.left(4).toInt();
    const bool before2004 = in.period < QLatin1String("200401");
    const QDate& left = in.terminationDate;
    c.hiredThisYear = in.hiredDate.isValid() && in.hiredDate.year() == year;
    c.transition2011 = in.ytdAwPaid != in.ytdCpfAw && !(in.additionalWage + in.otherCyclesAw).isZero()
                       && in.period >= QLatin1String("201109") && in.period <= QLatin1String("201112");
    if (before2004) {
        c.annualAwCheck = in.annualAwCheckBefore2004;
    } else {
        // Hired this year and not paid before the period: the year's check
        // waits for December.
        c.annualAwCheck = !(yyyymm(in.lastPaymentDate) < in.period && c.hiredThisYear && !c.transition2011 && month != 12)
                          && in.malaysiaPayroll != QLatin1String("N");
    }
    c.midMonthDoublingAllowed = in.incPrefix == QLatin1String("2") && in.terminationCode != QLatin1String("M")
                                && (!left.isValid() || left > in.runEndDate);
    const bool leavesInWindow = left.isValid() && in.runStartDate <= left && left <= in.runEndDate;
    c.yearEndRun = (month == 12 && !left.isValid()) || leavesInWindow;
    // The year-end check: December, the month of leaving, the 2011
    // transition, or a last payment after an earlier leaving date.
    const bool mpfFix = isMpfOrFix(in.fundClass);
    const bool lateLastPayment = in.lastPaymentDate.isValid() && in.lastPaymentDate >= in.runStartDate
                                 && (left.isValid() ? left : kEmptyDate) < in.runStartDate;
    c.yearEndCheck = c.annualAwCheck && in.annualAwCheckDone != 'Y' && !mpfFix
                     && (c.transition2011 || month == 12 || leavesInWindow || lateLastPayment);
    c.leftBeforePeriodPaidLater = left.isValid() && in.lastPaymentDate.isValid() && left < in.lastPaymentDate
                                  && yyyymm(left) < in.period;
    return c;
}

CpfRunFigures CpfRunFiguresOf(const CpfRunResult& r)
{
    CpfRunFigures f;
    if (r.percentRates) {
        f.employerRate = r.totalPercent;
        f.employeeRate = r.employeePercent;
    } else {
        f.employerRate = storedFraction(r.rates.employer);
        f.employeeRate = storedFraction(r.rates.employee);
    }
    f.wageFactor = Money::fromUnits(r.wageFactor);
    f.contributionFactor = r.halfContribution ? Money::fromCents(50) : Money::fromUnits(1);
    f.employerOwCeilingForRun = WholeDollarsDown(r.owCeilingForRun);
    f.wageBeforeLowWageRule = r.lowWageRule ? r.cpfWage : Money();
    return f;
}

CpfBandRates WithVoluntaryRates(CpfBandRates rates, Money employerPercent, Money employeePercent)
{
    rates.employer = rates.employer + CpfRate::fromPercent(employerPercent);
    rates.employee = rates.employee + CpfRate::fromPercent(employeePercent);
    return rates;
}

} // namespace velto::statutory
