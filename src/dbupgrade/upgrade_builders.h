#pragma once
// Builders of tables an older company database may lack, and the seed-row
// writers of the lookup lists (`LIST`) and the report field catalogue
// (`RTABLE`) that the version steps share.

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Prompt;
}

namespace velto::dbupgrade {

// The claim allocation tables `RPPAYCODE` and `COSTCTR_ALW` and the column
// `CODE`.`MAP_COLUMN`, for a company whose setting CLMALLOCATION is "YES"
// and whose `CODE` lacks that column; each object only when missing.
void CreateClaimAllocationTables(db::Database& db);

// The per-user work tables. With rebuild an existing table is dropped and
// created empty; without it an existing table and its rows stay.
void CreateYtdEmplTable(db::Database& db, bool rebuild);
// Errors are shown and end the call.
void CreateAudit1Table(db::Database& db, ui::Prompt& prompt, bool rebuild);
// The table and its indexes are made sure of also when it exists. A failed
// creation is shown ("Table ADHOC Could Not Be Created"). progressLine, when
// given, receives "Reindex file : ADHOC".
void CreateAdhocTable(db::Database& db, ui::Prompt& prompt, bool rebuild,
                      const std::function<void(const QString&)>& progressLine = {});

// Adds the `LIST` row (type, id) when there is none; an existing row stays.
void AddListRow(db::Database& db, const QString& type, const QString& id, const QString& desc, const QString& value);

// Writes the `RTABLE` row of the number: an existing row gets all eight
// values, a missing one is added. A failure is shown with the field and
// number and does not reach the caller.
void PostReportFieldRow(db::Database& db, ui::Prompt& prompt, const QString& no, const QString& no2,
                        const QString& hideWage, const QString& type1, const QString& width, const QString& code,
                        const QString& field, const QString& database1, const QString& heading);

} // namespace velto::dbupgrade
