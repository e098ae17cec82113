#pragma once
// The logged-on user's employee lists (employees joined through the user's
// EMPSERV rows, limited to those paid recently) and the yearly count update
// of the miscellaneous fields.

#include <QDate>
#include "platform/db/value.h"

#include <QHash>
#include <QString>

namespace velto::db {
class Database;
class Query;
}
namespace velto::ui {
class Prompt;
class Progress;
}
namespace velto::common {
class EmptyPayRecords;
}

namespace velto::employee {

// The earliest last payment date the lists keep: 1 June of the year before
// the session's for the long list; for the year list 1 January of the
// session's year, or 1 October of the year before in January and February.
QDate SinceJuneCutDate(const QString& sessionPeriod);
QDate YearListCutDate(const QString& sessionPeriod);

// The list statements, with the user and the cut date bound (:USERID,
// :CUTDATE) rather than written into the text.
QString EmployeeSqlSinceJune();
QString BuildYearEmployeeSql();
// Prepares the query with one of the statements and binds both values.
void PrepareEmployeeList(db::Query& query, const QString& sql, const QString& userId, QDate cutDate);

// EMPMISC.NUMERIC1 and NUMERIC2: years from DATE1 and DATE2 to the year,
// counting both ends.
void RecalcEmpMiscYearCounts(db::Database& db, int year);

// For each employee paid in the period (P_HTRX): the user's EMPSERV row,
// appended when missing, with emp_status the employee's CPF status letter
// of the period; emptyRecords writes the zero pay records that the letter
// of a leaver of the previous period asks for. Cancelling the progress
// window stops after the current employee; what was refreshed stays.
// Returns the employees refreshed.
int RefreshEmpServStatus(db::Database& db, const QString& period, const QString& userId, ui::Prompt& prompt,
                         common::EmptyPayRecords& emptyRecords, ui::Progress* progress = nullptr);

// The stored employee queries (CQUERY, PQUERY, QUERY) that name the old
// number in an "EMP_NO" condition name the new one; tables the company
// lacks are passed over.
void RenameEmpNoInQueries(db::Database& db, const QString& oldNo, const QString& newNo);

// An employee whose exported data changed is marked for the next export:
// true when the table's stored row is missing (a new employee) or a field
// of the export list (EXPORT, section "EMPRPT") differs between the stored
// row and the edited values. For a table other than EMPLOYEE the employee
// is marked at once (MODIFY_DATE now, EXPORT_DATE cleared); for EMPLOYEE the
// caller sets both in the record it posts. The table must hold EMP_NO.
bool MarkEmployeeForExport(db::Database& db, const QString& empNo, const QHash<QString, db::Value>& edited,
                           const QString& table);

} // namespace velto::employee
