#pragma once
// The ad-hoc employee condition a user types (kept per user in `ADHOC`),
// turned into a checked filter: column names must be columns of EMPLOYEE or
// EMPSERV, operators and joining words come from a fixed list, and every
// value becomes a bound parameter. Anything else is refused, so a typed
// condition can narrow the employees but never change what the statement
// it joins does.
//
// Accepted: [AND] predicate {AND|OR predicate}, with NOT and brackets;
// a predicate is
//   column (= | <> | != | < | > | <= | >=) value
//   column [NOT] LIKE value
//   column IS [NOT] NULL
//   column [NOT] BETWEEN value AND value
//   column [NOT] IN (value {, value})
// where column is NAME or EMPLOYEE.NAME or EMPSERV.NAME (any case) and a
// value is a quoted text ('' for a quote) or a number. A value for a date
// column is read as yyyy-MM-dd or dd/MM/yyyy.
#include "common/sql/query_condition.h"
#include "common/sql/sql_filter.h"

namespace velto::db {
class Database;
}

namespace velto::common {

// " and (" + the checked condition + ")", or an empty filter for a blank
// text. Raises QueryConditionError "Invalid AD-HOC query condition: ..."
// for anything outside the accepted form.
SqlFilter AdhocConditionFilter(db::Database& company, const QString& text);

} // namespace velto::common
