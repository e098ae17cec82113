#pragma once
// The pay record's tables, from the catalogue: the header, its detail
// tables (each with the column that types its rows, if any), the
// year-to-date row kept one to one beside the header, and the rows that go
// with a record (leave pay, bank allotments). The
// run, the pay-record editor, the record clearing and the employee
// deletion and renumbering all take this one list, so a table added to the
// record is declared with its role once and every one of them follows.

#include "platform/db/row_identity.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::common {

// The catalogue kinds of the record's tables.
inline const QString kRecordHeaderKind = QStringLiteral("PAY_RECORD_HEADER");
inline const QString kRecordDetailKind = QStringLiteral("PAY_RECORD_DETAIL");
inline const QString kRecordCompanionKind = QStringLiteral("PAY_RECORD_COMPANION");
inline const QString kRecordPartKind = QStringLiteral("PAY_RECORD_PART");

// Header and Companion: one row per record, by its key. Detail: rows of
// the record, one per type where the table has a type column. Part: rows
// that go with the record and are replaced with it.
enum class RecordTableKind { Header, Companion, Detail, Part };

struct RecordTable {
    QString name;
    RecordTableKind kind = RecordTableKind::Part;
    QString typeColumn; // a detail table's: its rows are one per type
};

// The record's tables in their working order, the header first; none
// before the pay engine's tables are registered.
QList<RecordTable> PayRecordTables();
QStringList PayRecordTableNames();

// What tells one row of the table from another: the record's key (PERIOD,
// CYCLE, EMPCODE) for a one-row table, with the type column for a typed
// detail table; for the others, whose rows go as a whole, the row's own id
// (RID) within the record.
db::RowKey RecordRowKey(const RecordTable& table);

} // namespace velto::common
