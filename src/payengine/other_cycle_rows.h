#pragma once
// Whether the employee being computed has any row of the run's period in a
// cycle other than the run's own. Several steps sum or read the other
// cycles' headers, items and year-to-date rows (twice, with the second
// computation pass); in an ordinary run almost nobody has such a row, and
// on a database server each of those reads is a round trip. One statement
// answers the question for the next employees of the loop at once, and the
// reads are made only for an employee who has rows to read. A run of
// another cycle of a period already paid (a bonus run after the month's)
// finds rows for everyone: the same statement brings the columns of the
// other cycles' headers and items those steps sum, so that they are read
// once for the window too.

#include "payengine/employee_window.h"
#include "payengine/held_employee.h"

#include "platform/money.h"

#include <QList>
#include <QString>

#include <optional>

namespace velto::db {
class Database;
}

namespace velto::payrun {

class OtherCycleRows {
public:
    enum class Table { Header, Items, Ytd }; // P_HTRX, P_DTRXAW, YTDEMPL

    explicit OtherCycleRows(db::Database& db);

    // False only when the record's employee is known to have no row of the
    // table in its period whose cycle is not its run code (and, when given,
    // is `cycle`). An employee the loop's window does not serve (a single
    // computation, the time-clock loop) always may.
    bool mayHave(const RunRecord& record, Table table, const QString& cycle = QString());

    // One row of another cycle: a header's SDF, BASIC and TOTAL_NPL
    // (a, b, c), an item's code, NO and AMOUNT (a), a year-to-date row's
    // cycle alone.
    struct Row {
        Table table = Table::Header;
        QString cycle;
        QString code;
        std::optional<qint64> no;   // none: NULL
        Money a, b, c;
    };
    // The employee's rows of the other cycles, the items in the order of
    // their cycle, code and RID; nullptr when the window does not serve
    // him (the caller reads them itself).
    const QList<Row>* rowsOf(const RunRecord& record);

    // The run wrote a row of another cycle than its own (the run's own
    // cycle does not count: the answer is about the other ones). What was
    // known is read again when next asked.
    void noteOtherCycleWrite() { rows_.forget(); }

private:
    WindowedReader<Row> rows_;
};

} // namespace velto::payrun
