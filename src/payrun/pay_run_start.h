#pragma once
// What the pay-run form decides before it hands a run to runPayroll: the
// year parameters and version checks, the audit line, the employee
// selection of the session, the existing-record mode and the weekly
// checks. The form only moves these between its widgets and the run.

#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace velto::db {
class Database;
class Table;
}

namespace velto::payrun {

struct RunLogon;

// Whether the year has its PAYPARA1 row (the row read afresh through
// yearParameters, the logon's cursor on the year).
bool HasYearParameters(db::Table& yearParameters, const QString& year);

// The warning on a database version other than the program's: "The
// application version is 9.78.Please update the database version." when
// the program is newer, "The database version is [9.80]. Please use the
// latest application version." when the database is; empty when equal.
QString VersionWarning(Money databaseVersion, Money programVersion);
// PAYPARA VERSION (0 without a row).
Money StoredDatabaseVersion(db::Database& db);

// The existing-record choice of the form.
enum class ExistingRecords { KeepEntries, ClearEntries, LeaveAlone };
// "0", "2" or "3" as the run reads it.
QString ExistingRecordMode(ExistingRecords choice);
// The audit operation of the run with the session's employee query code.
QString InitAuditText(ExistingRecords choice, const QString& queryCode);

// The session's employees for a run, by EMP_NO: the standard selection,
// the query and profile conditions, and the hidden wages unless the
// time-clock kinds ("YJZ", "QUARVE", "TIMECLK") run it.
QStringList SelectRunEmployees(const RunLogon& s, const QString& kind);

// "WEEKLY" for the week run codes "1" to "5" of an ordinary run; the kind
// as given otherwise.
QString RunKindFor(const QString& kind, const QString& runCode);
// Raises "Week 5 not defined!" when run code "5" finds no week 5 of the
// "WEEKLY" pay group in the period.
void CheckWeekFive(db::Database& db, const QString& period, const QString& runCode);

// The form's check of the CPF rate table before it starts a run (the run
// checks again by its own rule): the CPFNEW2 row (year, "S", "5") of the
// period's year must exist and carry the year's S5_AW_ER, and in January
// 2024 and from 2025 on the year's S2_EE% as well; the rest of 2024 and
// periods before 2022 are not checked here. The year's values are those of
// the rate set the new-year roll-over loads for it. Raises PayRunRefused
// with "The CPF Rates for Year <year> is outdated. ..." (missing row),
// "Error Code CPF001...." or "Error Code CPF002. ...".
void CheckFormCpfRates(db::Database& db, const QString& period);

// The check both the form and the run make for a period they check: the
// year's CPFNEW2 row (year, "S", "5") exists and carries the year's
// S5_AW_ER and, when employeeRateChecked, S2_EE%.
void CheckYearCpfRates(db::Database& db, const QString& period, bool employeeRateChecked);

// The run kinds that come from a time-clock file: "TIMECLK" (the layout-
// driven file the run walks), "YJZ" (comma-delimited) and "QUARVE" (fixed
// columns), the last two applied to the records by the form itself.
bool IsTimeClockKind(const QString& kind);

} // namespace velto::payrun
