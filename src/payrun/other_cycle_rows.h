#pragma once
// Whether the employee being computed has any row of the run's period in a
// cycle other than the run's own. Several steps sum or read the other
// cycles' headers, items and year-to-date rows (twice, with the second
// computation pass); in an ordinary run almost nobody has such a row, and
// on a database server each of those reads is a round trip. One statement
// answers the question for the next employees of the loop at once, and the
// reads are made only for an employee who has rows to read.

#include "payrun/employee_window.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class PayComputation;

class OtherCycleRows {
public:
    enum class Table { Header, Items, Ytd }; // P_HTRX, P_DTRXAW, YTDEMPL

    explicit OtherCycleRows(db::Database& db);

    // False only when the employee of pc is known to have no row of the
    // table in pc.Period whose cycle is not pc.RunCode. An employee the
    // loop's window does not serve (a single computation, the time-clock
    // loop) always may.
    bool mayHave(const PayComputation& pc, Table table);

    // The run wrote a row of another cycle than its own (the run's own
    // cycle does not count: the answer is about the other ones). What was
    // known is read again when next asked.
    void noteOtherCycleWrite() { rows_.forget(); }

private:
    WindowedRows rows_;
};

} // namespace velto::payrun
