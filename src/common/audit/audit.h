#pragma once
// The audit trail: the action log (`AUDITDET` rows with their field rows in
// `AUDITDTL`, tied by `TRNNO`), the field-change log `USERAUDIT`, and the
// last-update record `LASTUPDREC`.
//
// A field row takes the `TRNNO` of the action row that was appended last
// through the same AuditActionTable, so callers append the action row
// first and its field rows right after, on the same objects. Field rows are
// written only when the trimmed old and new texts differ.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QDateTime>
#include <QString>
#include <map>
#include <memory>

namespace velto::db {
class Database;
class Record;
}

namespace velto::common {

// An audit row that could not be written, with the field or table it was
// for ("... Field : <label>", "... Table Name : <table>").
class AuditError : public velto::Error {
public:
    using Error::Error;
};

// An `AUDITDET` cursor (index `USERID;DATE;TIME;TRNNO`) with the
// detail-written mark: cleared when an action row is appended, set when a
// field row is appended for it.
class AuditActionTable {
public:
    explicit AuditActionTable(db::Database& db);
    db::Database& database() const { return db_; }
    db::Table& table() { return table_; }
    bool detailWritten() const { return detailWritten_; }
    void setDetailWritten(bool v) { detailWritten_ = v; }
    // `TRNNO` of the current (last appended) action row.
    qint64 currentTrnNo() const;

private:
    db::Database& db_;
    db::Table table_;
    bool detailWritten_ = false;
};

// The session's own audit tables, open for the whole session.
struct AuditTables {
    explicit AuditTables(db::Database& db);
    AuditActionTable TableAuditHD;      // AUDITDET
    db::Table TableAuditDet;            // AUDITDTL, index TRNNO;ID
};

// A record as a form edits it: for every field its name, display label,
// type letter, value before the edit and current value, and the per-field
// marks that the record writers honour. Forms fill it from their data
// sets; capture() takes the current row of a cursor as the stored state.
struct AuditField {
    QString name;                 // column name
    QString label;                // display label; empty = the name
    char type = 'C';              // type letter of the column
    db::Value oldValue;           // before the edit (NULL when inserting)
    db::Value newValue;           // current value
    bool calculated = false;
    bool hiddenFromAudit = false;
    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

class EditedRecord {
public:
    enum class State { Browse, Insert, Edit };

    State state = State::Browse;
    QList<AuditField> fields;

    bool inserting() const { return state == State::Insert; }
    bool editing() const { return state == State::Edit; }
    const AuditField* field(const QString& name) const;   // case-insensitive
    AuditField* field(const QString& name);
    db::Value value(const QString& name) const;           // current value (NULL when no such field)
    db::Value oldValue(const QString& name) const;
    // Sets the current value of a field (added when missing).
    void set(const QString& name, const db::Value& v);

    // The current row of the cursor as the stored state (old = new), with
    // the column types of the database. State Edit.
    static EditedRecord capture(db::Database& db, db::Table& table);
    // A new record with the table's columns, all NULL. State Insert.
    static EditedRecord blank(db::Database& db, const QString& table);
};

// Text of a value as the audit rows store it: NULL empty, dates
// "DD/MM/YYYY", times "HH:MM:SS", money plain, logical "TRUE"/"FALSE".
QString AuditValueText(const db::Value& v);

// ---- action and field rows ---------------------------------------------

// Appends one `AUDITDET` row; an empty period, cycle or user id is replaced
// by the logged-on user's and the current period and cycle. Clears the
// detail-written mark. Database errors pass on.
void AppendAuditDet(AuditActionTable& action, const UserContext& user, const PeriodContext& period,
                    const QString& operation, const QString& employee, const QString& periodText = QString(),
                    const QString& cycle = QString(), const QString& userId = QString());
// The user with the period and cycle exactly as given; leaves the mark
// alone.
void AppendAuditDetForUser(AuditActionTable& action, const UserContext& user, const QString& operation,
                           const QString& employee, const QString& period, const QString& cycle);
// One `AUDITDTL` row for the current action row when the trimmed texts
// differ; sets the mark. An error cancels the row and raises AuditError
// with " Field : " and the label.
void AppendAuditDtl(db::Table& detail, AuditActionTable& action, const QString& field,
                    const QString& oldValue, const QString& newValue);
// As AppendAuditDtl without the mark, with `HIDEWAGE` = the wage flag when
// `AUDITDTL` has that column.
void AppendAuditDtlWithHide(db::Table& detail, AuditActionTable& action, const QString& field,
                            const QString& oldValue, const QString& newValue, const QString& wageFlag);
// The same rows as AppendAuditDtl (wageFlag null) and AppendAuditDtlWithHide
// (wageFlag given, which sets no mark), written by a plain INSERT that reads
// nothing back: for a run over many employees, where the detail cursor is
// not read and the write goes with the next exchange. An error of the row
// is raised by that exchange, at the latest by the commit.
void WriteAuditDtl(AuditActionTable& action, const QString& field, const QString& oldValue, const QString& newValue,
                   const QString* wageFlag = nullptr);

// An action row on the audit tables with one field row, when the values
// differ (date fields as "DD/MM/YYYY"). Errors are ignored, those of
// opening the tables too: what was written of it is rolled back to a
// savepoint of db.
void AuditFieldChange(db::Database& db, const AuditTablesSource& tables, const UserContext& user,
                      const PeriodContext& period, const QString& operation, const QString& fieldName,
                      const QString& employee, const db::Value& oldValue, const db::Value& newValue,
                      bool dateField = false);

// ---- field-change log -----------------------------------------------------

// `SALARY_FIELD` kind of a `USERAUDIT` row by table label and operation.
QString UserAuditKind(const QString& tableLabel, const QString& operation);

// One `USERAUDIT` row, unless the trimmed values are equal and the
// operation is neither "RENAME" nor "NEW". `EMP_NAME` and `EMP_NO` come from
// the employee record when given. An error raises AuditError with
// " Field : " and the field.
void WriteUserAudit(const QString& user, const QString& operation, const QString& tableLabel,
                    const QString& fieldName, const db::Value& oldValue, const db::Value& newValue,
                    db::Table& audit, const db::Record* employee = nullptr);

// The same rows gathered and written together by one INSERT that reads
// nothing back: for the writers of many records in a row (a run over many
// employees). The employee's number and name are given, not read. The rows
// of one flush carry one CREATION_DATE and CREATION_TIMES; a writer may be
// kept for many flushes.
class UserAuditWriter {
public:
    explicit UserAuditWriter(db::Database& db);
    ~UserAuditWriter();
    UserAuditWriter(const UserAuditWriter&) = delete;
    UserAuditWriter& operator=(const UserAuditWriter&) = delete;
    // empNo null: the row names no employee.
    void write(const QString& user, const QString& operation, const QString& tableLabel, const QString& fieldName,
               const db::Value& oldValue, const db::Value& newValue, const QString* empNo, const QString* empName);
    // Writes the rows gathered since the last flush; an error raises
    // AuditError with " Field : " and the first field.
    void flush();
    // Drops the rows gathered since the last flush (a change that failed).
    void discard()
    {
        pending_.clear();
        stamp_ = QDateTime();
    }
    // A writer that gathers the rows of many changes for one flush (the
    // changes of a block of a run): the rows gathered so far, where a
    // change begins; the end of a change, so that the next takes its own
    // time; and the rows of a change that failed dropped from where it
    // began.
    qsizetype gathered() const { return pending_.size(); }
    void endChange() { stamp_ = QDateTime(); }
    void discardFrom(qsizetype first)
    {
        if (first < pending_.size())
            pending_.resize(first);
        stamp_ = QDateTime();
    }

private:
    struct Pending {
        QString field;
        QList<db::Value> values;
    };
    // The insert of so many rows, made once for the writer's life: its
    // query is kept bound, so a flush rebinds values in place.
    struct Statement {
        QStringList params;
        std::unique_ptr<db::Query> query;
    };
    db::Database& db_;
    QList<Pending> pending_;
    QDateTime stamp_;                       // CREATION_DATE and CREATION_TIMES of the pending rows
    std::map<int, Statement> statements_;   // by the number of rows
};

// One `USERAUDIT` row per changed field of a user-profile record (`PASS`,
// `SYSCONT`); a password is written as asterisks only. A field that cannot
// be written is passed over (rolled back to its savepoint).
// The savepoints are taken on db, the log's database.
void AuditChangedFields(db::Database& db, const UserContext& user, const QString& operation, const QString& tableLabel,
                        db::Table& audit, const EditedRecord& record);

// ---- record writers ---------------------------------------------------------

// What the record writers take from the logon: the database, user, period
// and cycle, and customer codes (the session hands them out as
// auditContext()).
struct AuditContext {
    db::Database& db;
    UserContext user;
    PeriodContext period;
    CustomerProfile customer;
};

// The whole record of an employee table ("EMPLOYEE", "EMPLOYMT", "EMP_ALW",
// "EMP_PROS") as field rows under one action row; mode "N", "E" or other
// (delete).
void AuditEmployeeRecord(const AuditContext& context, const QString& employee, const EditedRecord& edited,
                         const QString& table, const QString& mode);

// The changes of a claim, leave, allowance, career, employee, employment or
// miscellaneous record, before it is posted or deleted. Errors raise
// AuditError (" Table Name : " and the table); AuditEmployeeRecord's read
// " [LOGAUDIT]  Table Name : ". The caller's boundary shows them.
void AuditTransactionRecord(const AuditContext& context, const QString& employee, const EditedRecord& edited,
                            const QString& table, const QString& mode);

// `LASTUPDREC` rows for the changed fields of a record being posted; only
// for the customer that keeps them. A field that cannot be recorded is
// passed over (rolled back to its savepoint).
void RecordLastUpdate(const AuditContext& context, const EditedRecord& record, const QString& table,
                      const QString& employeeColumn);

} // namespace velto::common
