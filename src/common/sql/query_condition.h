#pragma once
// Stored employee queries turned into one SQL condition over EMPLOYEE and
// EMPSERV: the users' query profiles (`PQUERY`), hide-wage profiles
// (`CQUERY`), the stored queries of the query forms, and a few built-in
// query codes.
//
// The condition comes back as an SqlFilter: every column name is checked
// against the schema catalogue, brackets, NOT, operators and joining words
// against short fixed lists, and every value is a bound parameter. A line
// that cannot be written that way is refused with QueryConditionError; its
// text never reaches the SQL.

#include "common/sql/sql_filter.h"
#include "platform/error.h"

#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {

class QueryConditionError : public velto::InputError {
public:
    using InputError::InputError;
};

// One condition line of a query-line table.
struct QueryLine {
    QString code;       // the query's identifier
    QString field;      // column tested; an empty field skips the line
    QString type;       // "N" number, "D" date, "A" text with null handling, else text
    QString op;         // "=", "<>", "<", ">", "<=", ">=", "Like"; "%" stands for Like
    QString value;
    QString status;     // before the line: "(" and/or "NOT"
    QString status2;    // after the line: ")"
    QString relation;   // "AND", "OR" or empty
};

struct QueryConditionContext {
    // The main window's period "YYYYMM" (the built-in period codes use it).
    QString period;
    // The system's short date format (Qt notation) in which typed date
    // values are read; ISO "yyyy-MM-dd" is accepted as well.
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
};

// The Qt notation of a date pattern as the company parameters keep it
// (G_DATEFORMAT: "dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd", letters in any
// case). Empty for an empty pattern.
QString QtDateFormatOf(const QString& datePattern);

// The lines of one query in a query-line table ("PQUERY", "CQUERY", ...),
// in the order of their ID.
QList<QueryLine> LoadQueryLines(db::Database& db, const QString& table, const QString& queryCode);

// The condition of a query:
// - "ALL": empty;
// - "#PAYROLL": active employees ("AND EMPSERV.EMPSTATUS='A' ");
// - "ACTIVE", "TERM", "HIRE", "CONF": by the period's pay-group dates;
// - any other code: " and (" + the lines + ")", or " " when no line gave
//   text.
// A line of another query raises QueryConditionError "ERROR Q1000 Invalid
// Query String detected! Query ID : " + code; the caller shows it (the
// lines before it are not used on their own: a profile cut short would show
// or hide the wrong employees). A value holding ";" raises "Invalid
// delimiter [;] found!". The mode text ("F" or "EMPLOYEE") does not change
// the result.
//
// A date ("D") line without a value and an operator other than "=", and a
// nullable-text ("A") line without a value and "<>", test "IS NOT NULL" on
// their own column: the negation never reaches past the line into a bracket
// group it opens.
SqlFilter BuildUserQueryFilter(db::Database& db, const QList<QueryLine>& lines, const QString& queryCode,
                               const QString& mode, const QueryConditionContext& ctx);
// The same over the rows of a query-line table that carry the code.
SqlFilter BuildUserQueryFilter(db::Database& db, const QString& lineTable, const QString& queryCode,
                               const QString& mode, const QueryConditionContext& ctx);

} // namespace velto::common
