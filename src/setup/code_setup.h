#pragma once
// Code tables by category (CODE): the rules of a category's rows, the
// in-use check before a deletion and the audit of every change.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "common/sql/search_dialog.h"
#include "setup/customer_variants.h"
#include "platform/ui/grid_column.h"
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

bool IsReservedLeaveCode(const QString& code);

// The search over the tax authority's nationality codes (IRAS_NAT_2007)
// that picks a nationality code's IRAS code: searched by country or code,
// returning the code.
common::SearchSpec IrasNationalitySearch();

// The table a category's codes live in: "BATCH" for "BAT", else "CODE".
QString CodeTableOf(const QString& category);

// What the code grid's columns depend on besides the category.
struct CodeColumnSettings {
    common::CustomerProfile customer;
    QString payrollMapping;   // CUSTOM module "PAYROLL", parameter "MAPPING"
    QString payrollGl;        // CUSTOM module "PAYROLL", parameter "GL"
    QString glMapping;        // CUSTOM module "GL", parameter "MAPPING"
    bool anniversaryLeave = false;
};
CodeColumnSettings CodeColumnSettingsFor(db::Database& db, const common::CompanyContext& company,
                                         const common::CustomerProfile& customer);
// The grid columns of a category: the first rule matching the category and
// the settings. With a database, the code pick lists are filled and columns
// the table lacks are left out.
QList<ui::GridColumn> CodeColumns(const QString& category, const CodeColumnSettings& settings = {},
                                  db::Database* db = nullptr);
// The HR code set-up's columns for a chosen category.
QList<ui::GridColumn> HrSetupColumns(const QString& category);
struct SetCodeChoice {
    QString code;
    QString description;
};
// The categories the HR code set-up offers, by description.
QList<SetCodeChoice> SetCodeChoices(db::Database& db);
// A holiday table row of the customer that grades holidays: its LEVEL is a
// code of category "EDL" and its SCHEME one of "SHE".
void CheckHolidayLevelAndScheme(db::Database& db, const db::Record& row);

// A code typed on a new row: no apostrophe (except category "HO1"), not
// already in the category.
void CheckNewCode(db::Database& db, const QString& category, const QString& code);
// The cross references and limits of a leave code ("LEA").
void CheckLeaveCodeFields(db::Database& db, const db::Record& row);
// A leave code's payroll deduction code begins with "%" or "&".
void CheckLeaveDeductionCode(const QString& allowCode);
// Every check a row passes before it is posted.
// The longest code a category takes: 8, 12 for departments and cost
// centres where the code column is wide, the employee's section width for
// sections there.
int CodeLengthOf(db::Database& db, const QString& category);
void CheckCodeBeforePost(db::Database& db, const QString& category, const db::Record& row, bool inserting);
// Refuses reserved leave codes and codes still used by the tables that
// CHECKCODE lists for the category (seeded for "PRO" and "LEA").
void CheckCodeBeforeDelete(db::Database& db, const QString& category, const QString& code);
// "BIC": a bank id still in PAY_BANK cannot go.
void CheckBicCodeDeletion(db::Database& db, const QString& code);

// The HR code set-up's categories "CO1" and "ILL", added when missing.
void EnsureSetCodeRows(db::Database& db);
// Category "GST" mirrors the claim codes ("MED"): added or re-described.
void SyncGstCodes(db::Database& db);

// Recomputes leave entitlements of one leave code for every employee; the
// leave-entitlement subsystem registers the real one.
class LeaveEntitlementRecalc {
public:
    virtual ~LeaveEntitlementRecalc() = default;
    virtual void recalculate(const QString& leaveCode) = 0;
};

// The code form's rules on the record controller.
class CodeRules : public ui::RecordRules {
public:
    // user: whose audit rows the changes leave (none: no audit rows).
    CodeRules(db::Database& db, QString category, std::optional<common::UserContext> user, Variants variants,
              ui::Prompt& prompt, LeaveEntitlementRecalc* leave = nullptr)
        : db_(db), category_(std::move(category)), user_(std::move(user)), variants_(variants), prompt_(prompt),
          leave_(leave) {}
    void newRecord(db::Table& t) override;
    void beforePost(db::Table& t) override;
    void beforeDelete(db::Table& t) override;
    void afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;
    // The leave question after a post; the form calls it once the row is
    // written.
    void afterWrite(const QString& code, bool daysChanged);
    // Whether the last post changed the entitled days.
    bool lastPostChangedDays() const { return daysChanged_; }

private:
    void audit(const QString& code, const QString& operation, const QList<ui::FieldChange>& changes);
    db::Database& db_;
    QString category_;
    std::optional<common::UserContext> user_;
    Variants variants_;
    ui::Prompt& prompt_;
    LeaveEntitlementRecalc* leave_;
    bool daysChanged_ = false;
};

} // namespace velto::setup
