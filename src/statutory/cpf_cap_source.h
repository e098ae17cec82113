#pragma once
// The CPF limits and rate rows as the employer CPF cap (MaxEmployerCpfByPeriod)
// asks for them: the ordinary-wage ceiling of the period and the employer's
// rate of the standard category "S" at the youngest age band, from the rate
// rows the company keeps.

#include "common/records/pay_helpers.h"

namespace velto::db {
class Database;
}

namespace velto::statutory {

class CpfTablesCapSource : public common::CpfCapSource {
public:
    explicit CpfTablesCapSource(db::Database& db) : db_(db) {}
    // The period's OWLIMIT; nullopt for a period without one.
    std::optional<Money> ordinaryWageCeiling(const QString& period) override;
    // The top-band employer rate (percent) of the period's rate row for a
    // citizen of the youngest age band; nullopt when the table has none.
    std::optional<double> employerRate(const QString& period) override;

private:
    db::Database& db_;
};

// The employer CPF cap of the period from the company's CPF tables.
Money EmployerCpfCapOfPeriod(db::Database& db, const QString& period);

} // namespace velto::statutory
