#pragma once
// The leave-year set-up row that covers a period, and the budget flag of a
// leave code.

#include <QString>

namespace velto::db {
class Database;
class Table;
}

namespace velto::ui {
class Prompt;
}

namespace velto::common {

// Walks the leave set-up table (`LEAVESET`) from its first row and returns
// the `PERIOD` key of the row whose `START_DATE` <= first day of the period
// <= `END_DATE`; the table stays on that row. In anniversary mode with a
// leave scheme whose `CODE` "LSC" row names a group (`N1CLAIM`), only a
// row of that `SCHEME` stops the walk; when there is none, the key of the
// last covering row of another group is returned, the table stands after
// its last row, and "Leave Scheme : ... Unable to locate Setup!" is shown
// through the prompt (the walk goes on: it is a notice, not an error).
// No covering row: empty key, table after its last row.
QString FindLeaveSetup(db::Database& db, db::Table& leaveSetup, const QString& period,
                       const QString& scheme, bool anniversaryMode, ui::Prompt& prompt);

// "C" or "A" when the leave code's (`CODE` "LEA") `VAR_BUDGET` is one of
// them, else empty.
QString LeaveVarBudgetFlag(db::Database& db, const QString& leaveCode);

} // namespace velto::common
