#pragma once
// Ad-hoc selection lists: the codes or employees of one employee field that
// a user ticks in a list, turned into an in-list condition. The condition
// is built from the field's fixed column and the picked values (bound);
// its text, as the user's `ADHOC` row keeps it, is written from the same
// pick.

#include "common/sql/sql_filter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
}

namespace velto::employee {

// One entry of the "Query Field" list.
struct AdhocField {
    QString text;      // as listed
    QString value;     // "EMP_NO", "DEP", ...
    QString title1, title2;
    QString column;    // the condition's column, e.g. " EMPLOYEE.EMP_NO in ("
};
const QList<AdhocField>& AdhocFields();
// The entry of a value; the first entry for an unknown one.
const AdhocField& AdhocFieldOf(const QString& value);

struct AdhocListContext {
    QString userId;
    QString loginYear;                       // "YYYY"
    common::SqlFilter loginEmployeeFilter;   // the user's query profile
};

struct AdhocListRow {
    QString code1, code2;
};
// The rows the list shows for a field value.
QList<AdhocListRow> AdhocListRows(db::Database& db, const AdhocListContext& ctx, const QString& fieldValue);

struct AdhocPick {
    QString condition;          // "and " / "and not " + column + the quoted values + ")"
    common::SqlFilter filter;   // the same with the values bound
    bool isEmpty() const { return condition.isEmpty(); }
};
// The condition of the ticked rows, in the order given: their Code2 for
// "EMP_NAME" (the employee numbers), else their Code1. Empty without rows.
AdhocPick BuildAdhocPick(const QString& fieldValue, const QList<AdhocListRow>& picked, bool exclusion);

// The user's `ADHOC` row takes the condition text (the row is added when
// missing).
void StoreAdhocCondition(db::Database& db, const QString& userId, const QString& condition);

} // namespace velto::employee
