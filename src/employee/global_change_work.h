#pragma once
// The working state of one global change run, and the small routines its
// parts share: the checks and the run (global_change.cpp), the catalogue
// and what the pages offer (global_change_catalogue.cpp), the user's
// definition rows (global_change_definition.cpp), the per-employee changes
// (global_change_apply.cpp) and the increment with its career rows
// (global_change_increment.cpp). Not for outside callers.

#include "employee/customer_variants.h"
#include "employee/global_change.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velto::employee {

using GcRow = QHash<QString, db::Value>;   // upper-case column -> value

// The career row's organisation columns (EMP_PROS), each beside the
// employee's "<name>_CODE" column.
const QStringList& gcOrganisationFields();
// Code fields checked against CODE, by the category they take.
const QList<std::pair<const char*, const char*>>& gcCodeCategories();

GcRow gcReadRow(db::Query& q);
std::optional<GcRow> gcFetch(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params);
// Text of a value as the audit writes it: dates "DD/MM/YYYY", nulls empty.
QString gcAuditText(const db::Value& v, bool isDate);
// A result the money columns cannot hold is refused, never wrapped.
void gcCheckRange(__int128 raw);
// 2-decimal result of amount x percent / 100, rounded half away from zero
// once, from the exact product.
Money gcPercentOf(Money amount, Money percent);

// One run of a definition over the selected employees: what it read once
// and the statements it prepared once.
struct GlobalChangeRun::Impl {
    using Row = GcRow;

    GlobalChangeRun& run;
    const GlobalChangeDefinition& def;
    ui::Prompt& prompt;
    db::Database& db;
    const GlobalChangeContext& s;
    QString year;
    std::optional<GlobalChangeField> entry;
    const Variants variants;   // the customer's, asked once for the run

    Impl(GlobalChangeRun& r, const GlobalChangeDefinition& d, ui::Prompt& p);

    // ----- Columns, audit and writes (global_change_apply.cpp)
    const db::ColumnInfo& columnOf(const QString& table, const QString& column);
    char columnType(const QString& table, const QString& column);
    // The typed value in the column's own type; a value the column cannot
    // take raises the conversion error.
    db::Value typed(const QString& table, const QString& column, const QString& text);
    bool isDate(const QString& table, const QString& column);
    // AuditGlobalChange: one action row and one field row, only for a change.
    void audit(const QString& table, const QString& field, const db::Value& newValue, const db::Value& oldValue,
               const QString& empNo);
    // The employee row as the run may write it: unless resigned staff are
    // included, only an employee active in the session year.
    std::optional<Row> employeeRow(const QString& empNo);
    // The customer that keeps last-update records has them for every
    // employee, employment, career and allowance row the run writes: the
    // fields whose value the write changes (all the set ones of a new row).
    // Called before the write, as the record writer expects.
    bool keepsLastUpdate(const QString& table) const;
    void recordLastUpdate(const QString& table, const Row& before, const Row& values, bool inserting);
    void lastUpdateBefore(const QString& table, const QString& where, const db::Value& key, const Row& values);
    void setColumns(const QString& table, const QString& keyColumn, const QString& key, const Row& values);
    void setById(const QString& table, qint64 rid, const Row& values);
    // The employee's last career row in key order.
    std::optional<Row> lastCareer(const QString& empNo);

    // ----- The changes of one employee (global_change_apply.cpp)
    // The dispatcher (ApplyGlobalChangeToEmployee).
    void apply(const QString& empNo);
    void changeEmployeeField(const QString& empNo, const QString& suffix);
    void changeRowField(const QString& table, const QString& empNo);
    void changeAppraisalField(const QString& empNo);
    void changeCareerField(const QString& empNo);
    void changePayGroup(const QString& empNo);
    void changeCalendarDay(const QString& empNo);
    void changeBank(const QString& empNo);
    void copyCalendarFromEmployee(const QString& empNo);
    void updateShiftWorkerCalendar(const QString& empNo);
    void applyAllowanceChanges(const QString& empNo);

    // ----- Career rows, MVC and the increment (global_change_increment.cpp)
    void syncEmployeeCodesFromCareer(const QString& empNo);
    // The company's MVC scheme and rounding of the year, read once a run.
    std::optional<std::pair<QString, QString>> mvcCache;
    std::pair<QString, QString> mvcSettings();
    // The user's work list, read once a run: every line is needed.
    std::optional<QHash<QString, Row>> workLines;
    std::optional<Row> workLine(const QString& empNo);
    static Money roundNvc(const QString& code, Money x, bool wholeAllowed);
    void computeCareerNvc(Row& r);
    // amount x percent / 100 at four decimals.
    static Money exactPercent(Money amount, Money percent);
    void recalcMvcAccumulation(const QString& empNo);
    void deleteLastCareerRecord(const QString& empNo);
    Money incrementAllowanceAmount(const QString& empNo);

    // The statements of the increment, prepared once a run. The new career
    // row's insert is one statement for each set of columns it fills (most
    // runs have one or two).
    struct IncrementStatements {
        std::unique_ptr<db::Query> lastCareer, employed, employee, newCareer, serviceRow;
        QList<db::ColumnInfo> columns;       // EMP_PROS but RID and ID
        QStringList params;                  // "V_<column>", beside columns
        // On SQLite the insert gives the row its ID itself, the number the
        // numbering trigger would give after it (the highest plus one), so
        // the row is written once.
        bool numbersId = false;
        std::map<std::vector<bool>, std::unique_ptr<db::Query>> inserts;
    } increment_;

    void insertCareer(const Row& r);
    void applyIncrement(const QString& empNo, bool workList);
};

} // namespace velto::employee
