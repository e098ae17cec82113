#pragma once
// The yearly rate tables beside the company parameters: overtime, shift,
// rest-day and daily-hour types, allowance proration and overtime capping,
// with the report headings their descriptions name.

#include "common/session/session_context.h"
#include "platform/ui/record_rules.h"

#include <QString>
#include <optional>

namespace velto::db {
class Database;
class Record;
class Table;
}

namespace velto::ui {
class Prompt;
}

namespace velto::setup {

// "OT10", "OT15", "OT20" or empty.
void CheckOtGroup(const QString& group);
// The report headings of an overtime type; false when its "OTHRS" row is
// missing (the other two are renamed when present).
bool RenameOvertimeColumns(db::Database& db, qint64 otType, const QString& desc);
void RenameShiftColumns(db::Database& db, qint64 shiftStatus, const QString& desc);
void RenameRestDayColumns(db::Database& db, const QString& restDayType, const QString& desc);
// RESTDAY_FUND "N"/"O"/"A" and RESTDAY_SALARY_TYPE "G"/"B".
void CheckRestDay(const db::Record& row);
// A proration code: an allowance code of the year without "%" or "&".
void CheckProrateCode(db::Database& db, const QString& year, const QString& code);
// OTH1..OTH5 may not name the leaves that have their own boxes.
void CheckProrateOtherLeaves(const db::Record& row);
// An allowance formula's code is an allowance code of the year.
void CheckFormulaCode(db::Database& db, const QString& year, const QString& code);
// The text "Load Formula" gives a new formula.
QString NewFormulaText();

// One rules object for each grid of the rate tables.
class RateTableRules : public ui::RecordRules {
public:
    // auditUser: whose audit rows the changes leave (none: no audit rows).
    RateTableRules(db::Database& db, QString table, QString year, ui::Prompt& prompt,
                   std::optional<common::UserContext> auditUser)
        : db_(db), table_(std::move(table)), year_(std::move(year)), prompt_(prompt), auditUser_(std::move(auditUser)) {}
    void newRecord(db::Table& t) override;
    void beforePost(db::Table& t) override;
    void afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted) override;

private:
    db::Database& db_;
    QString table_;
    QString year_;
    ui::Prompt& prompt_;
    std::optional<common::UserContext> auditUser_;
};

} // namespace velto::setup
