/*
 * Finds the CPF rates that apply to a wage in a given period. The period gives the table name and,
 * with a reference year, the rate year; the rows of that year and category are read in age order,
 * one is picked for the age, and a salary band of that row supplies rates, add and minus terms and
 * wage limits. Band selection works on the row alone and never goes back to the database.
 */
#include "statutory/cpf_rates.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::statutory {

namespace {

// Both ends are included. Comparing as text matches calendar order only because periods are six
// digits with the month zero-padded.
bool in(const QString& p, const char* from, const char* to)
{
    return p >= QLatin1String(from) && p <= QLatin1String(to);
}

void takeBand(CpfBandRates& r, const CpfRateRow& row, int band)
{
    const int i = band - 1;
    r.band = band;
    r.employer = CpfRate::fromStored(row.erRate[i]);
    r.employee = CpfRate::fromStored(row.eeRate[i]);
    r.addEr = row.addEr[i];
    r.addEe = row.addEe[i];
    r.minusEr = row.minusEr[i];
    r.minusEe = row.minusEe[i];
}

// Leaves the add and minus terms as they are, so a caller that has already taken a lower band must
// clear them first.
void takeTopBand(CpfBandRates& r, const CpfRateRow& row)
{
    r.band = 5;
    r.employer = CpfRate::fromStored(row.s5ErOw);
    r.employee = CpfRate::fromStored(row.s5AwEe);
}

// Runs for every outcome, so the limits are filled even when no band was reached; a caller that
// wants them for band 5 only must check the band.
void finish(CpfBandRates& r, const CpfRateRow& row)
{
    r.maxLimit1 = row.s5MaxWageEr;
    r.maxLimit2 = row.s5MaxWageEe;
    r.topBandEmployerRate = row.s5ErOw;
}

} // namespace

QString CpfRateTableForPeriod(const QString& period)
{
    if (period >= QLatin1String("201009")) return QStringLiteral("CPFNEW2");
    if (period < QLatin1String("200707")) return QStringLiteral("CPF");
    return QStringLiteral("CPFNEW");
}

// The ranges do not overlap, so the order of the tests is free. Some periods have a fixed key
// whatever refYear is; others shift it: 201105 with refYear 2011 gives 2012, and 200002 with
// refYear 2000 gives 1999.
int CpfRateKey(const QString& p, int refYear)
{
    if (in(p, "201601", "201612")) return 2017;
    if (in(p, "201501", "201512")) return 2016;
    if (in(p, "201209", "201312")) return 2014;
    if (in(p, "201109", "201112")) return 2013;
    if (in(p, "201201", "201208")) return 2013;
    if (in(p, "201401", "201412")) return refYear + 1;
    if (in(p, "201103", "201108")) return refYear + 1;
    if (in(p, "200001", "200003") || in(p, "200201", "200209") || in(p, "200301", "200309")) return refYear - 1;
    return refYear;
}

// Has no year-back ranges: 200201 gives 2002 here, where CpfRateKey with refYear 2002 gives 2001.
// A period that does not start with four digits gives 0.
int CpfCheckRateKey(const QString& p)
{
    if (in(p, "201103", "201108")) return 2012;
    if (in(p, "201109", "201208")) return 2013;
    if (in(p, "201209", "201312")) return 2014;
    if (in(p, "201401", "201412")) return 2015;
    if (in(p, "201501", "201512")) return 2016;
    if (in(p, "201601", "201712")) return 2017;
    return p.left(4).toInt();
}

QString CpfTableNotFoundMessage(const QString& empCode, const QString& table, int key, const QString& category, Money age)
{
    return QStringLiteral("ERROR 9901. Employee# ") + empCode + QStringLiteral(" CPF Table not found! (table ") + table
           + QStringLiteral(", year ") + QString::number(key) + QStringLiteral(", category ") + category
           + QStringLiteral(", age ") + age.toString(2) + QLatin1Char(')');
}

// The year is the key passed in, not a column read back. Columns are fetched by name through the
// two callbacks, so the source can be an open query or rows held in memory. The two columns
// guarded by hasColumn stay zero when absent.
CpfRateRow CpfRateRowOf(int key, const std::function<db::Value(const QString&)>& value,
                        const std::function<bool(const QString&)>& hasColumn)
{
    const auto money = [&](const QString& c) { return value(c).asMoney(); };
    CpfRateRow r;
    r.year = key;
    r.category = value(QStringLiteral("CPF_CAT")).asString();
    r.ageType = value(QStringLiteral("CPF_AGE_TYPE")).asString();
    r.ageFrom = value(QStringLiteral("AGE_FROM")).asDouble();
    r.ageTo = value(QStringLiteral("AGE_TO")).asDouble();
    for (int i = 0; i < 5; ++i) r.salaryTo[i] = money(QStringLiteral("SALARY_TO%1").arg(i + 1));
    for (int i = 0; i < 4; ++i) {
        const QString s = QStringLiteral("S%1_").arg(i + 1);
        r.erRate[i] = money(s + QStringLiteral("ER%"));
        r.eeRate[i] = money(s + QStringLiteral("EE%"));
        r.addEr[i] = money(s + QStringLiteral("ADD_ER"));
        r.addEe[i] = money(s + QStringLiteral("ADD_EE"));
        r.minusEr[i] = money(s + QStringLiteral("MINUS_ER"));
        r.minusEe[i] = money(s + QStringLiteral("MINUS_EE"));
    }
    r.s5ErOw = money(QStringLiteral("S5_ER_OW"));
    r.s5AwEe = money(QStringLiteral("S5_AW_EE"));
    if (hasColumn(QStringLiteral("S5_EE_OW"))) r.s5EeOw = money(QStringLiteral("S5_EE_OW"));
    if (hasColumn(QStringLiteral("S5_AW_ER"))) r.s5AwEr = money(QStringLiteral("S5_AW_ER"));
    r.s5MaxWageEr = money(QStringLiteral("S5_MAXWAGE_ER"));
    r.s5MaxWageEe = money(QStringLiteral("S5_MAXWAGE_EE"));
    r.fixEr = money(QStringLiteral("EMP_R%1"));
    r.fixEe = money(QStringLiteral("EMP_E%1"));
    return r;
}

QList<CpfRateRow> LoadCpfRateRows(db::Database& db, const QString& table, int key, const QString& category)
{
    QList<CpfRateRow> rows;
    // Only the two CPFNEW layouts are read here; the table name comes from
    // CpfRateTableForPeriod, never from outside input.
    if (table != QLatin1String("CPFNEW2") && table != QLatin1String("CPFNEW")) return rows;
    // A company without the older generation's table has no rates for it.
    if (!db.tableExists(table)) return rows;
    db::Query q(db, QStringLiteral("SELECT * FROM %1 WHERE [YEAR] = :Y AND CPF_CAT = :C ORDER BY CPF_AGE_TYPE, RID").arg(table));
    q.bind(QStringLiteral("Y"), QString::number(key)).bind(QStringLiteral("C"), category);
    // Both lambdas refer to q and read whatever row the cursor stands on, so each row must be
    // converted before q.next().
    const auto value = [&q](const QString& c) { return q.value(c); };
    const auto has = [&q](const QString& c) { return q.hasColumn(c); };
    for (q.open(); !q.eof(); q.next())
        rows.append(CpfRateRowOf(key, value, has));
    return rows;
}

// An edge age goes to the earlier row, since both limits are inclusive; the rows must therefore
// come in the order LoadCpfRateRows gives them.
std::optional<CpfRateRow> PickCpfRateRow(const QList<CpfRateRow>& rows, double age)
{
    for (const CpfRateRow& r : rows) {
        if (age < r.ageFrom) continue;
        if (age > r.ageTo && r.ageTo != 0) continue;
        return r;
    }
    return std::nullopt;
}

std::optional<CpfRateRow> FindCpfRateRowFor(db::Database& db, const QString& table, int key, const QString& category,
                                            double age)
{
    return PickCpfRateRow(LoadCpfRateRows(db, table, key, category), age);
}

// The special cases come before the wage ladder and the first match wins, so a bonus run with flag
// L takes the top band even for an MPF or FIX employee. A wage at or below salaryTo[0] outside
// those cases keeps band 0 and zero rates.
CpfBandRates SelectCpfRates(const CpfRateRow& row, Money w, const CpfBandContext& ctx)
{
    CpfBandRates r;
    const Money zero;
    if (ctx.runCode == QLatin1String("B") && ctx.bonusCycleFlag == QLatin1String("L")) {
        takeTopBand(r, row);
    } else if (ctx.fundClass == QLatin1String("MPF")) {
        takeTopBand(r, row);
        if (w > row.salaryTo[0] && w <= row.salaryTo[1]) r.employee = CpfRate();
        // Nothing is due until the month after the 60th day of service (or
        // the leaving date, when that comes first).
        QDate d = ctx.hiredDate.addDays(60);
        if (ctx.terminationDate.isValid() && ctx.terminationDate < d) d = ctx.terminationDate;
        const QDate first(ctx.periodYear, ctx.periodMonth, 1);
        // The 28th exists in every month and lies after the 1st, so the month of d itself is still
        // free. Hired on 10 January 2011, d is 11 March and April is the first month charged; with
        // a leaving date of 20 February, d moves there and March is charged.
        if (d.isValid() && first < QDate(d.year(), d.month(), 28)) {
            r.employer = CpfRate();
            r.employee = CpfRate();
        }
    } else if (ctx.fundClass == QLatin1String("FIX")) {
        r.band = 5;
        r.employer = CpfRate::fromStored(row.fixEr);
        r.employee = CpfRate::fromStored(row.fixEe);
    } else if (w > row.salaryTo[4]) {
        takeTopBand(r, row);
    } else if (w > row.salaryTo[3] && row.erRate[3] != zero) {
        // A band whose employer rate is zero is passed over and the wage drops to the next lower
        // one. A wage above salaryTo[3] with erRate[3] zero and erRate[2] set takes band 3, at
        // that band's rates and terms.
        takeBand(r, row, 4);
    } else if (w > row.salaryTo[2] && row.erRate[2] != zero) {
        takeBand(r, row, 3);
    } else if (w > row.salaryTo[1] && row.erRate[1] > zero) {
        takeBand(r, row, 2);
    } else if (w > row.salaryTo[0]) {
        takeBand(r, row, 1);
    }
    if (ctx.runCode == QLatin1String("M") && ctx.topBandMidMonthCustomer) {
        // Overrides every choice above, including zeroed MPF rates. Without the reset, a wage that
        // had landed in band 3 would carry that band's terms along with the band 5 rates.
        r.addEr = r.addEe = r.minusEr = r.minusEe = Money();
        takeTopBand(r, row);
    }
    finish(r, row);
    return r;
}

// Differs from the ladder of SelectCpfRates at band 2, which needs no employer rate here: with
// erRate[1] zero, a wage between salaryTo[1] and salaryTo[2] is band 2 here and band 1 there.
CpfBandRates SelectCpfBandForWage(const CpfRateRow& row, Money w)
{
    CpfBandRates r;
    const Money zero;
    if (w > row.salaryTo[4]) takeTopBand(r, row);
    else if (w > row.salaryTo[3] && row.erRate[3] != zero) takeBand(r, row, 4);
    else if (w > row.salaryTo[2] && row.erRate[2] != zero) takeBand(r, row, 3);
    else if (w > row.salaryTo[1]) takeBand(r, row, 2);
    else if (w > row.salaryTo[0]) takeBand(r, row, 1);
    finish(r, row);
    return r;
}

} // namespace velto::statutory
