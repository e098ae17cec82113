#pragma once
// The CPF limits and rate rows as the payslip's employer cap asks for them.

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

} // namespace velto::statutory
