/*
 * Turns a wage into employee and employer CPF shares from a table of percentage rates. Rows are
 * loaded for a year and category, the first that covers the age is picked, a band with its
 * percentages is chosen from it, and those percentages feed that band's formula. The rate formulas
 * give the employee's figure as a negative amount; in bands 3 and 4 the employer bears what the
 * employee's rounding drops.
 */
#include "statutory/cpf_old_table.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::statutory {

namespace {

void band4(OldCpfBandRates& r, const OldCpfRateRow& row)
{
    r.band = 4;
    r.totalPercent = row.empR[3];
    r.employeePercent = row.empE4;
    r.maxLimit1 = row.maxCpf1_4;
    r.maxLimit2 = row.maxCpf2_4;
}

void band3(OldCpfBandRates& r, const OldCpfRateRow& row)
{
    r.band = 3;
    r.totalPercent = row.empR[2];
    r.employeePercent = row.empE3;
    r.fractor1 = row.fractor1;
    r.fractor2 = row.fractor2;
    r.fractor1A = row.fractor1A;
    r.fractor2A = row.fractor2A;
    r.amount1 = row.amount1;
    r.amount2 = row.amount2;
}

// Tests from the top band down. An upper edge belongs to the lower band: with salaryTo2 at 500, a
// wage of 500 is band 2 and 500.01 is band 3. Band 2 sets only the total, so the employee pays
// nothing there. A wage in a gap, such as between salaryTo3 and salaryFrom4, leaves r untouched.
bool ladder(OldCpfBandRates& r, const OldCpfRateRow& row, Money w)
{
    if (w > row.salaryFrom4) band4(r, row);
    else if (w > row.salaryTo2 && w <= row.salaryTo3) band3(r, row);
    else if (w > row.salaryTo1 && w <= row.salaryTo2) {
        r.band = 2;
        r.totalPercent = row.empR[1];
    } else if (w >= row.salaryFrom1 && w <= row.salaryTo1) {
        r.band = 1;
    } else {
        return false;
    }
    return true;
}

// x % of an amount, exact.
CpfExact percentOf(Money amount, Money percent) { return CpfExact::times(amount, CpfRate::fromPercent(percent)); }


} // namespace

// The bonus test comes first, so such a run takes the band 4 rates for MPF and FIX too, whatever
// the wage. Where the ladder finds no range, the result carries currentBand with zero rates.
OldCpfBandRates SelectCpfRatesOldTable(const OldCpfRateRow& row, Money w, const CpfBandContext& ctx, int currentBand)
{
    OldCpfBandRates r;
    r.band = currentBand;
    if (ctx.runCode == QLatin1String("B") && ctx.bonusCycleFlag == QLatin1String("L")) {
        band4(r, row);
    } else if (ctx.fundClass == QLatin1String("MPF")) {
        if (w > row.salaryTo1 && w <= row.salaryTo2) {
            r.totalPercent = row.empR[1];
        } else {
            band4(r, row);
        }
        r.band = 5;
        // The leaving date does not shorten the 60 days here.
        const QDate d = ctx.hiredDate.addDays(60);
        // Every month has a 28th, so the whole month in which the 60 days end stays free. Hired on
        // 10 January 2006, they end on 11 March: March gets zero rates, April is charged. Without
        // a valid hire date the rates stand.
        if (d.isValid() && QDate(ctx.periodYear, ctx.periodMonth, 1) < QDate(d.year(), d.month(), 28))
            r.totalPercent = r.employeePercent = Money();
    } else if (ctx.fundClass == QLatin1String("FIX")) {
        r.band = 5;
        r.totalPercent = row.empR[0];
        r.employeePercent = row.empE1;
    } else {
        ladder(r, row, w);
    }
    return r;
}

OldCpfBandRates SelectOldCpfBandForWage(const OldCpfRateRow& row, Money w, int currentBand)
{
    OldCpfBandRates r;
    r.band = currentBand;
    ladder(r, row, w);
    return r;
}

CpfShares ComputeContributionOldTable(const OldFormulaInput& in)
{
    CpfShares s;
    const OldCpfBandRates& b = in.rates;
    Money w = in.wage;
    const bool half = in.halfContribution;
    const Money oe = in.otherEmployeeCpf, oR = in.otherEmployerCpf;
    auto cf = [&](Money x) { return half ? x.div(qint64(2)) : x; };

    // The fund class must be tested before the band: both classes arrive with band 5 from
    // SelectCpfRatesOldTable and would otherwise fall into the next branch, which neither caps an
    // MPF wage nor keeps its cents. Halving follows the rounding here, so a FIX figure of 25
    // becomes 12.50.
    if (in.fundClass == QLatin1String("FIX") || in.fundClass == QLatin1String("MPF")) {
        const bool mpf = in.fundClass == QLatin1String("MPF");
        if (mpf && w > in.owCeilingForRun) w = in.owCeilingForRun;
        const int decimals = mpf ? 2 : 0;
        const Money ee = -percentOf(w, b.employeePercent).toMoney().rounded(decimals);
        const Money er = percentOf(w, b.totalPercent - b.employeePercent).toMoney().rounded(decimals);
        s.employee = cf(ee) - oe;
        s.employer = cf(er) - oR;
    } else if (b.band == 5) {
        const Money ee = -percentOf(w, b.employeePercent).wholeDown();
        const Money er = percentOf(w, b.totalPercent - b.employeePercent).wholeNearest();
        s.employee = cf(ee) - oe;
        s.employer = cf(er) - oR;
    } else if (b.band == 4) {
        const Money ee = -percentOf(in.cappedWage, b.employeePercent).wholeDown();
        // ee is negative, so adding it takes the employee's whole dollars off the total. A capped
        // wage of 4,501 at 33 and 20 percent gives 900.20, cut to 900, and a total of 1,485.33;
        // the employer pays 585.
        const Money er = (percentOf(in.cappedWage, b.totalPercent) + CpfExact(ee)).wholeNearest();
        s.employee = CpfExact(ee).halvedIf(half).wholeDown() - oe;
        s.employer = CpfExact(er).halvedIf(half).wholeNearest() - oR;
    } else if (b.band == 3) {
        CpfExact ee = b.employeePercent.isZero() ? CpfExact(in.employeeCpf) : -percentOf(w, b.employeePercent);
        // Charges a fraction of the wage above amount1; a zero divisor skips it. With a wage of
        // 600, amount1 500, fractors 48 and 100 and no other employee charge, ee is -(100 x 48 /
        // 100) = -48.
        if (!b.fractor2.isZero()) ee = ee - CpfExact(w - b.amount1).scaled(b.fractor1, b.fractor2);
        const Money eeWhole = ee.wholeDown();
        CpfExact er = percentOf(w, b.totalPercent);
        // A second fraction without its divisor adds nothing.
        if (!b.amount2.isZero() && !b.fractor2A.isZero()) er = er + CpfExact(w - b.amount2).scaled(b.fractor1A, b.fractor2A);
        const Money erTotal = (er + CpfExact(eeWhole)).wholeNearest();
        s.employee = CpfExact(eeWhole).halvedIf(half).wholeDown() - oe;
        s.employer = CpfExact(erTotal).halvedIf(half).wholeNearest() - oR;
    } else if (b.band == 2) {
        s.employer = percentOf(w, b.totalPercent).halvedIf(half).wholeNearest() - oR;
        s.employee = -oe;
    } else if (b.band == 1) {
        s.employee = -oe;
        s.employer = -oR;
    } else {
        // Without a band the amounts handed in come back as they are, neither halved nor reduced
        // by the other amounts.
        s.employee = in.employeeCpf;
        s.employer = in.employerCpf;
    }
    s.wage = w;
    return s;
}

QList<OldCpfRateRow> LoadOldCpfRateRows(db::Database& db, int key, const QString& category)
{
    QList<OldCpfRateRow> rows;
    if (!db.tableExists(QStringLiteral("CPF"))) return rows;
    db::Query q(db, QStringLiteral("SELECT * FROM CPF WHERE [YEAR] = :Y AND CPF_CAT = :C ORDER BY CPF_AGE_TYPE, RID"));
    q.bind(QStringLiteral("Y"), QString::number(key)).bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next()) {
        OldCpfRateRow r;
        r.category = q.text(QStringLiteral("CPF_CAT"));
        r.ageFrom = q.dbl(QStringLiteral("AGE_FROM"));
        r.ageTo = q.dbl(QStringLiteral("AGE_TO"));
        r.salaryFrom1 = q.money(QStringLiteral("SALARY_FROM1"));
        r.salaryTo1 = q.money(QStringLiteral("SALARY_TO1"));
        r.salaryTo2 = q.money(QStringLiteral("SALARY_TO2"));
        r.salaryTo3 = q.money(QStringLiteral("SALARY_TO3"));
        r.salaryFrom4 = q.money(QStringLiteral("SALARY_FROM4"));
        // arg replaces only the %1 and leaves the first percent sign, so i = 0 reads the column
        // EMP_R%1. The EMP_E names below go without arg: their %1 is literal.
        for (int i = 0; i < 4; ++i) r.empR[i] = q.money(QStringLiteral("EMP_R%%1").arg(i + 1));
        r.empE1 = q.money(QStringLiteral("EMP_E%1"));
        r.empE3 = q.money(QStringLiteral("EMP_E%3"));
        r.empE4 = q.money(QStringLiteral("EMP_E%4"));
        r.maxCpf1_4 = q.money(QStringLiteral("MAX_CPF1_4"));
        r.maxCpf2_4 = q.money(QStringLiteral("MAX_CPF2_4"));
        r.fractor1 = q.money(QStringLiteral("FRACTOR1_3"));
        r.fractor2 = q.money(QStringLiteral("FRACTOR2_3"));
        r.fractor1A = q.money(QStringLiteral("FRACTOR1A_3"));
        r.fractor2A = q.money(QStringLiteral("FRACTOR2A_3"));
        r.amount1 = q.money(QStringLiteral("AMT1_3"));
        r.amount2 = q.money(QStringLiteral("AMT2_3"));
        rows.append(r);
    }
    return rows;
}

// Both age limits are inclusive and the first match wins, so the load order settles an edge age:
// with rows 0 to 50 and 50 to 55, age 50 takes the first.
std::optional<OldCpfRateRow> PickOldCpfRateRow(const QList<OldCpfRateRow>& rows, double age)
{
    for (const OldCpfRateRow& r : rows) {
        if (age < r.ageFrom) continue;
        if (age > r.ageTo && r.ageTo != 0) continue;
        return r;
    }
    return std::nullopt;
}


CpfShares OldTableSharesOfAw(const OldCpfRateRow& row, const QString& fundClass, Money employerVoluntaryPercent,
                             Money employeeVoluntaryPercent, Money aw, bool halfContribution)
{
    OldFormulaInput f;
    f.fundClass = fundClass;
    f.rates = SelectOldCpfBandForWage(row, Money::fromUnits(5000), 0);
    // The employee's voluntary rate goes into both percentages because the formulas take the
    // employer's rate as total less employee. 33 and 20 percent with 1 employer and 2 employee
    // voluntary become 36 and 22, leaving the employer 14.
    f.rates.totalPercent = f.rates.totalPercent + employerVoluntaryPercent + employeeVoluntaryPercent;
    f.rates.employeePercent = f.rates.employeePercent + employeeVoluntaryPercent;
    f.wage = aw;
    f.cappedWage = aw;
    f.halfContribution = halfContribution;
    return ComputeContributionOldTable(f);
}

} // namespace velto::statutory
