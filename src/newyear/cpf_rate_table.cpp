#include "newyear/cpf_rate_table.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "statutory/cpf_rates.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <map>

namespace velto::newyear {

namespace {

const char kRateSets[] =
#include "newyear/cpf_rate_sets.csv.inc"
    ;

struct BuiltInRow {
    QString category, band, ageCode;
    int ageFrom = 0, ageTo = 0;
    Money er, ee, from2, from3, from4;
    bool band12RateAsPercent = false;
};

struct RateSets {
    std::map<int, QList<BuiltInRow>> rows;
    std::map<int, Money> ceilings;
};

const RateSets& rateSets()
{
    static const RateSets sets = [] {
        RateSets s;
        const QStringList lines = QString::fromLatin1(kRateSets).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1Char('#'))) continue;
            const QStringList f = line.split(QLatin1Char(','));
            if (f.first() == QLatin1String("ceiling") && f.size() == 3) {
                s.ceilings[f[1].toInt()] = Money::parseOrThrow(f[2]);
                continue;
            }
            if (f.size() != 12) throw Error(QStringLiteral("CPF rate set: bad line ") + line);
            BuiltInRow r{f[1], f[2], f[3], f[4].toInt(), f[5].toInt(), Money::parseOrThrow(f[6]), Money::parseOrThrow(f[7]),
                         Money::parseOrThrow(f[8]), Money::parseOrThrow(f[9]), Money::parseOrThrow(f[10]), f[11] == QLatin1String("1")};
            s.rows[f[0].toInt()].append(r);
        }
        return s;
    }();
    return sets;
}

const QHash<QString, QString>& categoryLabels()
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("S"), QStringLiteral("Singaporean")},
        {QStringLiteral("PR3"), QStringLiteral("PR 3RD YEAR")},
        {QStringLiteral("COWEC"), QStringLiteral("COWEC")},
        {QStringLiteral("CSM"), QStringLiteral("CONTRACT SERVICE MAN")},
        {QStringLiteral("NPE"), QStringLiteral("NON PENSION")},
        {QStringLiteral("PEN"), QStringLiteral("PENSION PS.EMP.")},
        {QStringLiteral("VOL1"), QStringLiteral("Voluntary Scheme 1")},
        {QStringLiteral("VOL2"), QStringLiteral("Voluntary Scheme 2")},
        {QStringLiteral("VOL3"), QStringLiteral("Voluntary Scheme 3")},
        {QStringLiteral("VOL4"), QStringLiteral("Voluntary Scheme 4")},
        {QStringLiteral("VOL5"), QStringLiteral("Voluntary Scheme 5")},
        {QStringLiteral("VOL6"), QStringLiteral("Voluntary Scheme 6")},
        {QStringLiteral("PR1"), QStringLiteral("PR 1ST YEAR")},
        {QStringLiteral("PR2"), QStringLiteral("PR 2ND YEAR")},
        {QStringLiteral("PR1_ER"), QStringLiteral("PR 1ST YEAR FULL EMPLOYER")},
        {QStringLiteral("PR2_ER"), QStringLiteral("PR 2ND YEAR FULL EMPLOYER")},
    };
    return labels;
}

Money percentOf(Money rate, Money base)
{
    // rate (percent) x base / 100, exact at four decimals
    return Money::fromRaw(roundedDivide(rate.raw() * base.raw(), Money::Scale * 100, Rounding::HalfAwayFromZero));
}

CpfRateValues valuesOf(int year, const BuiltInRow& r, Money ceiling)
{
    const Money zero;
    const Money hundred = Money::fromUnits(100);
    // Groups 1 and 2 are stored as fractions, group 5 as percentages.
    const Money erFraction = r.band12RateAsPercent ? r.er : Money::fromRaw(roundedDivide(r.er.raw() * Money::Scale, hundred.raw(), Rounding::HalfAwayFromZero));
    const Money ee3Fraction = Money::fromRaw(roundedDivide(r.ee.raw() * 3 * Money::Scale, hundred.raw(), Rounding::HalfAwayFromZero));
    const QString desc = (categoryLabels().value(r.category) + QStringLiteral(" : (") + r.band + QStringLiteral(") Age from :")
                          + QString::number(r.ageFrom) + QStringLiteral(" To:") + QString::number(r.ageTo)).left(50);
    CpfRateValues v;
    v << QString::number(year) << r.category << r.band << r.ageCode << desc << double(r.ageFrom) << double(r.ageTo);
    // SALARY_FROM1..TO5
    v << zero << Money::fromUnits(50) << r.from2 << Money::fromUnits(500) << r.from3 << Money::fromUnits(750) << r.from4
      << zero << zero << Money::fromUnits(750);
    v << r.ee << r.er;                                   // S5_AW_EE, S5_AW_ER
    v << erFraction << zero << zero << zero << zero;     // S1_ER%, S1_MINUS_EE/ER, S1_ADD_EE/ER
    v << erFraction << Money::fromUnits(500) << zero << zero << zero; // S2_ER%, S2_MINUS_EE ...
    v << zero << ee3Fraction << zero << zero << zero;    // S1_EE%, S2_EE%, S3_EE%, S4_EE%, S3_ER%
    v << r.ee << r.er << zero;                           // S5_EE_OW, S5_ER_OW, S4_ER%
    for (int i = 0; i < 8; ++i) v << zero;               // S3/S4 MINUS and ADD
    v << percentOf(r.ee, ceiling) << percentOf(r.er, ceiling); // S5_MAXWAGE_EE, S5_MAXWAGE_ER
    v << zero << zero;                                   // EMP_R%1, EMP_E%1
    return v;
}

QString placeholders(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i) p << QStringLiteral(":P%1").arg(i);
    return p.join(QStringLiteral(", "));
}

} // namespace

const QStringList& CpfRateColumns()
{
    static const QStringList cols = {
        "YEAR", "CPF_CAT", "CPF_AGE_TYPE", "AGE_CODE", "DESC", "AGE_FROM", "AGE_TO",
        "SALARY_FROM1", "SALARY_TO1", "SALARY_FROM2", "SALARY_TO2", "SALARY_FROM3", "SALARY_TO3",
        "SALARY_FROM4", "SALARY_TO4", "SALARY_FROM5", "SALARY_TO5", "S5_AW_EE", "S5_AW_ER",
        "S1_ER%", "S1_MINUS_EE", "S1_MINUS_ER", "S1_ADD_EE", "S1_ADD_ER",
        "S2_ER%", "S2_MINUS_EE", "S2_MINUS_ER", "S2_ADD_EE", "S2_ADD_ER",
        "S1_EE%", "S2_EE%", "S3_EE%", "S4_EE%", "S3_ER%", "S5_EE_OW", "S5_ER_OW", "S4_ER%",
        "S3_MINUS_EE", "S4_MINUS_EE", "S3_MINUS_ER", "S4_MINUS_ER", "S3_ADD_EE", "S4_ADD_EE", "S3_ADD_ER", "S4_ADD_ER",
        "S5_MAXWAGE_EE", "S5_MAXWAGE_ER", "EMP_R%1", "EMP_E%1"};
    return cols;
}

QList<int> BuiltInCpfRateYears()
{
    QList<int> r;
    for (const auto& [year, rows] : rateSets().rows) r << year;
    return r;
}

Money CpfOrdinaryWageCeiling(int year)
{
    const auto it = rateSets().ceilings.find(year);
    return it == rateSets().ceilings.end() ? Money() : it->second;
}

QList<CpfRateValues> BuiltInCpfRateRows(int year)
{
    QList<CpfRateValues> r;
    const auto it = rateSets().rows.find(year);
    if (it == rateSets().rows.end()) return r;
    const Money ceiling = CpfOrdinaryWageCeiling(year);
    for (const BuiltInRow& row : it->second) r << valuesOf(year, row, ceiling);
    return r;
}

int CpfRateSetYearFor(int newYear)
{
    int best = 0;
    for (const auto& [year, rows] : rateSets().rows)
        if (year <= newYear) best = year;
    return best;
}

void StoreCpfRateRow(db::Database& db, const CpfRateValues& values)
{
    const QStringList& cols = CpfRateColumns();
    if (values.size() != cols.size()) throw Error(QStringLiteral("CPF rate row: %1 values").arg(values.size()));
    db::Query find(db, QStringLiteral("SELECT RID FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C AND CPF_AGE_TYPE = :A"));
    find.bind(QStringLiteral("Y"), values[0]).bind(QStringLiteral("C"), values[1]).bind(QStringLiteral("A"), values[2]);
    find.open();
    const db::Value rid = find.eof() ? db::Value() : find.value(0);
    find.close();
    QStringList quoted;
    for (const QString& c : cols) quoted << QLatin1Char('[') + c + QLatin1Char(']');
    db::Query write(db);
    if (rid.isNull()) {
        write.setSql(QStringLiteral("INSERT INTO CPFNEW2 (%1) VALUES (%2)").arg(quoted.join(QStringLiteral(", ")), placeholders(cols.size())));
    } else {
        QStringList sets;
        for (int i = 3; i < cols.size(); ++i) sets << quoted[i] + QStringLiteral(" = :P%1").arg(i);
        write.setSql(QStringLiteral("UPDATE CPFNEW2 SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", "))));
        write.bind(QStringLiteral("RID"), rid);
    }
    for (int i = rid.isNull() ? 0 : 3; i < cols.size(); ++i) write.bind(QStringLiteral("P%1").arg(i), values[i]);
    write.exec();
}

QString CpfRatesOutdatedMessage(int year)
{
    return QStringLiteral("The CPF Rates for Year ") + QString::number(year)
        + QStringLiteral(" is outdated. Please perform Initialize New Year to update the CPF Table.");
}

void LoadCpfRateTable(db::Database& db, int year)
{
    const QList<CpfRateValues> rows = BuiltInCpfRateRows(year);
    if (rows.isEmpty())
        throw Error(CpfRatesOutdatedMessage(year));
    const QString y = QString::number(year);
    // Bands of a built-in category that the set no longer has would still be
    // found by the age lookup; other categories are the user's own.
    QHash<QString, QSet<QString>> bands;
    for (const CpfRateValues& v : rows) bands[v[1].asString()].insert(v[2].asString());
    db::Transaction tx(db);
    QList<db::Value> stale;
    {
        db::Query q(db, QStringLiteral("SELECT RID, CPF_CAT, CPF_AGE_TYPE FROM CPFNEW2 WHERE [YEAR] = :Y"));
        q.bind(QStringLiteral("Y"), y);
        for (q.open(); !q.eof(); q.next()) {
            const auto it = bands.constFind(q.value(1).asString());
            if (it != bands.constEnd() && !it->contains(q.value(2).asString()))
                stale << q.value(0);
        }
    }
    for (const db::Value& rid : stale)
        db::Query::run(db, QStringLiteral("DELETE FROM CPFNEW2 WHERE RID = :R"), {{QStringLiteral("R"), rid}});
    for (const CpfRateValues& v : rows) StoreCpfRateRow(db, v);
    tx.commit();
}

int AddMissingCpfRateRows(db::Database& db)
{
    // Read once: at every logon of a current company nothing is missing.
    const int first = BuiltInCpfRateYears().value(0);
    QSet<QString> held;
    {
        db::Query q(db, QStringLiteral("SELECT [YEAR], CPF_CAT, CPF_AGE_TYPE FROM CPFNEW2 WHERE [YEAR] >= :Y"));
        q.bind(QStringLiteral("Y"), QString::number(first));
        for (q.open(); !q.eof(); q.next())
            held.insert(q.value(0).asString() + QLatin1Char('|') + q.value(1).asString() + QLatin1Char('|') + q.value(2).asString());
    }
    QList<CpfRateValues> missing;
    for (int year : BuiltInCpfRateYears())
        for (const CpfRateValues& v : BuiltInCpfRateRows(year))
            if (!held.contains(v[0].asString() + QLatin1Char('|') + v[1].asString() + QLatin1Char('|') + v[2].asString()))
                missing << v;
    if (missing.isEmpty())
        return 0;
    db::Transaction tx(db);
    for (const CpfRateValues& v : missing) StoreCpfRateRow(db, v);
    tx.commit();
    return int(missing.size());
}

int CorrectEarlierEmployerRates(db::Database& db, int year, int earlierYear, const QStringList& categories)
{
    const auto rowsOf = [](int y) {
        const auto it = rateSets().rows.find(y);
        return it == rateSets().rows.end() ? QList<BuiltInRow>() : it->second;
    };
    const QList<BuiltInRow> current = rowsOf(year), earlier = rowsOf(earlierYear);
    const Money ceiling = CpfOrdinaryWageCeiling(year);
    // The columns the employer rate decides: S5_AW_ER, S1_ER%, S2_ER%,
    // S5_ER_OW, S5_MAXWAGE_ER.
    const int employerColumns[] = {18, 19, 24, 35, 46};
    const QStringList& cols = CpfRateColumns();
    db::Transaction tx(db);
    int corrected = 0;
    for (const BuiltInRow& row : current) {
        if (!categories.contains(row.category))
            continue;
        const auto was = std::find_if(earlier.begin(), earlier.end(), [&](const BuiltInRow& e) {
            return e.category == row.category && e.band == row.band && e.ageFrom == row.ageFrom && e.ageTo == row.ageTo;
        });
        if (was == earlier.end() || was->er == row.er)
            continue;
        BuiltInRow stale = row;
        stale.er = was->er;
        const CpfRateValues wrong = valuesOf(year, stale, ceiling), right = valuesOf(year, row, ceiling);
        QStringList names;
        for (int c : employerColumns) names << QLatin1Char('[') + cols[c] + QLatin1Char(']');
        db::Query find(db, QStringLiteral("SELECT RID, %1 FROM CPFNEW2 WHERE [YEAR] = :Y AND CPF_CAT = :C AND CPF_AGE_TYPE = :A")
                               .arg(names.join(QStringLiteral(", "))));
        find.bind(QStringLiteral("Y"), QString::number(year)).bind(QStringLiteral("C"), row.category).bind(QStringLiteral("A"), row.band);
        QList<db::Value> stalerows;
        for (find.open(); !find.eof(); find.next()) {
            bool asWritten = true;
            for (int i = 0; i < int(std::size(employerColumns)); ++i)
                asWritten = asWritten && !find.value(i + 1).isNull() && find.value(i + 1).asMoney() == wrong[employerColumns[i]].asMoney();
            if (asWritten)
                stalerows << find.value(0);
        }
        find.close();
        for (const db::Value& rid : stalerows) {
            QStringList sets;
            for (int i = 0; i < int(std::size(employerColumns)); ++i)
                sets << names[i] + QStringLiteral(" = :V%1").arg(i);
            db::Query write(db, QStringLiteral("UPDATE CPFNEW2 SET %1 WHERE RID = :RID").arg(sets.join(QStringLiteral(", "))));
            for (int i = 0; i < int(std::size(employerColumns)); ++i)
                write.bind(QStringLiteral("V%1").arg(i), right[employerColumns[i]]);
            write.bind(QStringLiteral("RID"), rid);
            write.exec();
            ++corrected;
        }
    }
    tx.commit();
    return corrected;
}

std::optional<CpfRateRecord> FindCpfRateRow(db::Database& db, const QString& year, const QString& category, double age)
{
    // The pay run's reader, so that both find the same row.
    const std::optional<statutory::CpfRateRow> row
        = statutory::FindCpfRateRowFor(db, QStringLiteral("CPFNEW2"), year.toInt(), category, age);
    if (!row)
        return std::nullopt;
    CpfRateRecord r;
    r.category = row->category;
    r.ageType = row->ageType;
    r.ageFrom = row->ageFrom;
    r.ageTo = row->ageTo;
    for (int g = 0; g < 5; ++g)
        r.salaryTo[g] = row->salaryTo[g];
    for (int g = 0; g < 4; ++g) {
        r.eeRate[g] = row->eeRate[g];
        r.erRate[g] = row->erRate[g];
        r.minusEe[g] = row->minusEe[g];
        r.minusEr[g] = row->minusEr[g];
        r.addEe[g] = row->addEe[g];
        r.addEr[g] = row->addEr[g];
    }
    r.owEe = row->s5EeOw;
    r.owEr = row->s5ErOw;
    r.awEe = row->s5AwEe;
    r.awEr = row->s5AwEr;
    return r;
}

Money ApplyCpfRate(Money amount, Money rate)
{
    const qint64 divisor = rate > Money::fromUnits(1) ? Money::Scale * 100 : Money::Scale;
    return Money::fromRaw(roundedDivide(amount.raw() * rate.raw(), divisor, Rounding::HalfAwayFromZero));
}

CpfShares CpfContribution(const CpfRateRecord& row, Money totalWages, Money ordinaryWages, Money additionalWages,
                          Money ordinaryWageCeiling)
{
    CpfShares s;
    if (totalWages > row.salaryTo[4]) {
        s.group = 5;
        const Money ow = ordinaryWages > ordinaryWageCeiling ? ordinaryWageCeiling : ordinaryWages;
        s.employee = ApplyCpfRate(ow, row.owEe) + ApplyCpfRate(additionalWages, row.awEe);
        s.employer = ApplyCpfRate(ow, row.owEr) + ApplyCpfRate(additionalWages, row.awEr);
        return s;
    }
    const Money zero;
    if (totalWages > row.salaryTo[3] && row.erRate[3] != zero) s.group = 4;
    else if (totalWages > row.salaryTo[2] && row.erRate[2] != zero) s.group = 3;
    else if (totalWages > row.salaryTo[1] && row.erRate[1] > zero) s.group = 2;
    else if (totalWages > row.salaryTo[0]) s.group = 1;
    else return s;
    const int g = s.group - 1;
    s.employee = ApplyCpfRate(totalWages - row.minusEe[g], row.eeRate[g]) + row.addEe[g];
    s.employer = ApplyCpfRate(totalWages - row.minusEr[g], row.erRate[g]) + row.addEr[g];
    return s;
}

} // namespace velto::newyear
