/*
 * Settles a year's additional wages against its ceiling in two steps. YearEndAwCheck works out
 * whether the year is in excess, how much ceiling is open and how much earlier AW is uncharged.
 * RecomputeYearAw takes the same three values, spreads the amount over the earlier months at the
 * rates a PeriodRateSource gives, and leaves trail rows. Its input rows have the shape
 * SumYearByPeriod returns, and ListFundAccountEmployees yields the codes for a sum over one CPF
 * account.
 */
#include "statutory/cpf_year_end.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "statutory/cpf_contribution.h"

namespace velto::statutory {

QString CpfShortfallNotice()
{
    return QStringLiteral("CPF contribution is adjusted due to CPF shortfall, please verify the CPF contributions.");
}

QString CpfExcessNotice()
{
    return QStringLiteral("CPF contribution is adjusted due to CPF excess, please verify the CPF contributions.");
}

YearEndCheckResult YearEndAwCheck(const YearEndCheckInput& in)
{
    YearEndCheckResult r;
    const Money zero;
    r.actualAwPaid = in.actualAwPaid;
    const Money unchargedBefore = in.ytdAwPaid - in.ytdCpfAw;
    Money x = unchargedBefore;
    r.awCeilingBalance = in.cpfMax - in.ytdCpfAw;
    // The month's AW joins x only when an earlier difference exists. With ytdAwPaid equal to
    // ytdCpfAw x stays zero, so the month's AW alone never raises the shortfall notice.
    if (!x.isZero()) x = in.monthAw.mul(qint64(in.wageFactor)) + x;

    if ((r.actualAwPaid >= zero && x > zero) || r.awCeilingBalance < zero) {
        if (r.awCeilingBalance < zero) {
            r.excess = true;
        } else if (r.awCeilingBalance > zero && r.awCeilingBalance < unchargedBefore) {
            // Less room than uncharged AW: the room goes to the earlier months and the month's own
            // AW is charged nothing. With a ceiling of 30,000, 24,000 charged and 32,000 paid,
            // 8,000 is uncharged but only 6,000 is open, so awEarnedUncharged is 6,000 and
            // actualAwPaid 0.
            r.awEarnedUncharged = r.awCeilingBalance;
            r.actualAwPaid = zero;
            r.awChargedInCheck = r.actualAwPaid;
        } else if (r.awCeilingBalance > zero) {
            r.awEarnedUncharged = unchargedBefore;
            if (r.awCeilingBalance == r.awEarnedUncharged) {
                r.awCeilingBalance -= r.actualAwPaid;
                r.awEarnedUncharged -= r.actualAwPaid;
            } else if (r.actualAwPaid >= r.awCeilingBalance) {
                r.actualAwPaid = r.awCeilingBalance;
                r.awCeilingBalance = zero;
            } else {
                // The month's AW takes its room first and the earlier AW gets at most what
                // remains: a balance of 6,000, 5,000 uncharged and 2,000 for the month leave both
                // figures at 4,000.
                r.awCeilingBalance -= r.actualAwPaid;
                if (r.awEarnedUncharged > r.awCeilingBalance) r.awEarnedUncharged = r.awCeilingBalance;
            }
            r.awChargedInCheck = r.actualAwPaid;
        }
    } else {
        r.awCeilingBalance = in.cpfMax - in.ytdCpfAw;
    }

    if (!in.adjustmentMode) {
        if (x > zero && r.awCeilingBalance > zero) r.notice = CpfShortfallNotice();
        else if (r.awCeilingBalance < zero) r.notice = CpfExcessNotice();
        // Filled only together with a notice, so it stays zero in adjustment mode and when there
        // is nothing to settle.
        if (!r.notice.isEmpty()) r.awEarnedPlusCharged = r.awEarnedUncharged + r.actualAwPaid;
    }
    return r;
}

YearRecomputeResult RecomputeYearAw(const YearRecomputeInput& in, PeriodRateSource& rates)
{
    YearRecomputeResult r;
    r.awCeilingBalance = in.awCeilingBalance;
    r.awEarnedUncharged = in.awEarnedUncharged;
    const Money zero;
    Money paid, given;
    for (const YearPeriodAw& row : in.rows) {
        // Periods compare as yyyyMM text. The loop ends at the first row that is not earlier than
        // the run, so the rows must come in period order.
        if (row.period >= in.period) break;
        Money a;
        if (in.excess) {
            // Gives back from the month where the running total passes the ceiling. With a ceiling
            // of 10,000 and 6,000, 5,000 and 2,000 charged, the balance starts at -3,000: the
            // second month yields -1,000, the third -3,000 plus the 1,000 already given, so
            // -2,000, and the balance is back at zero.
            paid += row.actualAwPaid;
            const Money d = in.cpfMax - paid;
            if (d >= zero || r.awCeilingBalance >= zero) continue;
            a = d + given;
            r.awEarnedUncharged = zero;
            r.awCeilingBalance += a.abs();
            given += a.abs();
        } else {
            if (r.awEarnedUncharged <= zero) break;
            // A month can take no more than its own uncharged AW. 4,000 to settle over months with
            // 2,500 and 3,000 open becomes 2,500 and 1,500, and the next row ends the loop.
            const Money h = row.additionalWage - row.actualAwPaid;
            if (h <= zero) continue;
            if (r.awEarnedUncharged > h) {
                a = h;
                r.awEarnedUncharged -= h;
            } else {
                a = r.awEarnedUncharged;
                r.awEarnedUncharged = zero;
            }
        }
        // A month of the oldest table adds its shares but, as then, does not
        // count as charged.
        if (row.period <= QLatin1String("200706")) {
            // A source that keeps the default oldTableSharesAt returns nullopt, and the month then
            // adds no shares. Either way it gets no trail row.
            if (const auto s = rates.oldTableSharesAt(row.period, a, in.halfContribution)) {
                r.excessEmployee += s->employee;
                r.excessEmployer += s->employer;
            }
            continue;
        }
        // The earlier period's AW at that period's rates: only the AW, so
        // the top band's wage is the AW itself.
        const std::optional<CpfBandRates> b = rates.ratesAt(row.period);
        if (!b) continue;
        CpfFormulaInput f;
        f.band = b->band;
        f.wage = a;
        f.cappedWage = a;
        f.employeeRate = b->employee;
        f.employerRate = b->employer;
        f.addEe = b->addEe;
        f.addEr = b->addEr;
        f.minusEe = b->minusEe;
        f.minusEr = b->minusEr;
        f.halfContribution = in.halfContribution;
        const CpfShares s = ComputeContributionNewTables(f);
        r.excessEmployee += s.employee;
        r.excessEmployer += s.employer;
        r.charged += a;
        CpfTrailEntry t;
        t.period = row.period;
        t.band = b->band;
        const PeriodRateSource::Category c = rates.categoryAt(row.period);
        t.category = c.category;
        t.age = c.age;
        t.actualAwPaid = a;
        t.cpfWage = a;
        t.employeeRate = b->employee;
        t.employerRate = b->employer;
        t.employeeCpf = s.employee;
        t.employerCpf = s.employer;
        r.trail.append(t);
    }
    return r;
}

QList<YearPeriodAw> SumYearByPeriod(db::Database& db, const QString& empCode, const QString& period)
{
    return SumYearByPeriod(db, QStringList{empCode}, period);
}

QList<YearPeriodAw> SumYearByPeriod(db::Database& db, const QStringList& empCodes, const QString& period)
{
    QList<YearPeriodAw> rows;
    // An empty list would give "IN ()", which is not valid SQL.
    if (empCodes.isEmpty()) return rows;
    // One bound parameter per code.
    QStringList names;
    // The names must match the E0, E1 and so on bound below. Only these names enter the SQL text;
    // the codes themselves travel as bound values.
    for (int i = 0; i < empCodes.size(); ++i) names << QStringLiteral(":E%1").arg(i);
    // The grouping adds up all cycles and all given codes of a month, and RecomputeYearAw relies
    // on the ORDER BY.
    db::Query q(db, QStringLiteral("SELECT PERIOD, SUM(CPFAWWAGE) AS CPFAWWAGE, SUM(CPFOWWAGE) AS CPFOWWAGE, "
                                   "SUM(ACTUAL_AW_PAID) AS ACTUAL_AW_PAID FROM YTDEMPL WHERE PERIOD >= :P1 AND PERIOD <= :P2 "
                                   "AND EMPCODE IN (%1) GROUP BY PERIOD ORDER BY PERIOD").arg(names.join(QStringLiteral(", "))));
    q.bind(QStringLiteral("P1"), period.left(4) + QStringLiteral("01")).bind(QStringLiteral("P2"), period);
    for (int i = 0; i < empCodes.size(); ++i) q.bind(QStringLiteral("E%1").arg(i), empCodes[i]);
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("PERIOD")), q.money(QStringLiteral("CPFAWWAGE")), q.money(QStringLiteral("CPFOWWAGE")),
                     q.money(QStringLiteral("ACTUAL_AW_PAID"))});
    return rows;
}

QStringList ListFundAccountEmployees(db::Database& db, const QString& empCode, const QString& fundAccount,
                                     const QString& period)
{
    if (fundAccount.trimmed().isEmpty()) return {empCode};
    QStringList codes;
    // YTDEMPL can hold many rows per employee; the grouping returns each code once.
    db::Query q(db, QStringLiteral("SELECT EMPCODE FROM EMPLOYEE, YTDEMPL WHERE EMPCODE = EMP_NO AND FUND_AC_NO = :A "
                                   "AND PERIOD >= :P1 AND PERIOD <= :P2 GROUP BY EMPCODE ORDER BY EMPCODE"));
    q.bind(QStringLiteral("A"), fundAccount).bind(QStringLiteral("P1"), period.left(4) + QStringLiteral("01"));
    q.bind(QStringLiteral("P2"), period);
    for (q.open(); !q.eof(); q.next()) codes << q.text(QStringLiteral("EMPCODE"));
    // The employee's first month has no year-to-date row yet.
    if (!codes.contains(empCode)) codes << empCode;
    return codes;
}

} // namespace velto::statutory
