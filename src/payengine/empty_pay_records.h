#pragma once
// The zero pay records of a leaver whose last pay came in the previous
// period: the CPF status routine asks for them so that the period's CPF
// file and reports find the employee with nothing paid.
#include "common/records/pay_group_period.h"

namespace velto::db {
class Database;
}

namespace velto::payengine {

class ZeroPayRecords : public common::EmptyPayRecords {
public:
    // A P_HTRX row of the period and cycle "E" with every amount 0, and a
    // YTDEMPL row likewise, each only when the employee has none yet.
    void write(db::Database& company, const QString& empNo, const QString& period) override;
};

} // namespace velto::payengine
