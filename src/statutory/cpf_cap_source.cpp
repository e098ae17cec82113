#include "statutory/cpf_cap_source.h"

#include "statutory/cpf_limits.h"
#include "statutory/cpf_rates.h"

namespace velto::statutory {

std::optional<Money> CpfTablesCapSource::ordinaryWageCeiling(const QString& period)
{
    const Money m = GetCpfLimit(period, QStringLiteral("OWLIMIT"));
    if (m.isZero()) return std::nullopt;
    return m;
}

std::optional<double> CpfTablesCapSource::employerRate(const QString& period)
{
    const QString table = CpfRateTableForPeriod(period);
    const int key = CpfRateKey(period, period.left(4).toInt());
    // 30 lies in the youngest band of every table (up to 35).
    const std::optional<CpfRateRow> row = FindCpfRateRowFor(db_, table, key, QStringLiteral("S"), 30);
    if (!row || row->s5ErOw.isZero()) return std::nullopt;
    // Stored as a percentage or as a fraction.
    return CpfRate::fromStored(row->s5ErOw).toDouble() * 100.0;
}

Money EmployerCpfCapOfPeriod(db::Database& db, const QString& period)
{
    CpfTablesCapSource source(db);
    return common::MaxEmployerCpfByPeriod(period, &source);
}

} // namespace velto::statutory
