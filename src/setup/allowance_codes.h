#pragma once
// Allowance and deduction codes (ALLOWNCE) of a year: the consistency of
// their flags, the report column (RTABLE) each code owns, numbered from
// the TRNNO counter, and the use check before a deletion.

#include "common/session/session_context.h"
#include "platform/ui/record_rules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velto::db {
class Database;
class Record;
class Table;
}

namespace velto::common {
class CustomerProfile;
}

namespace velto::ui {
class Prompt;
}

namespace velto::setup {

// What the rules read of the company and the session.
struct AllowanceContext {
    QString year;                  // the login year
    QString grossSetting;          // PAYPARA1.CODE2 of the year: "", "1", "G"
    bool silenceNonPayrollFund = false;   // CUSTOM PAYROLL/IS_FUND_NONPY "YES"
    bool msoFollowsFundClass = false;     // MSO follows the fund class (a customer's variant)
};
AllowanceContext ReadAllowanceContext(db::Database& db, const QString& loginYear, const common::CustomerProfile& customer);

// The community-fund codes that cannot be deleted.
bool IsReservedAllowanceCode(const QString& code);
// Whether ALLOWNCE holds the code (in capitals) for the year.
bool AllowanceCodeExists(db::Database& db, const QString& year, const QString& code);

// Every check before a post, in the order the form applies them; errors
// raise, notices are returned for the caller to show.
QStringList CheckAllowanceBeforePost(db::Database& db, db::Table& row, bool inserting, const AllowanceContext& ctx);
// A back-pay, deduction or retro-deduction code must be a code of the year.
void CheckAllowanceReference(db::Database& db, const QString& year, const QString& field, const QString& value);

// Whether the pay records use a code within a period range ("YYYYMM").
// The pay subsystem keeps the pay records; until it registers its own
// answer, PayDetailUsage reads P_DTRXAW where the table exists.
class AllowanceUsage {
public:
    virtual ~AllowanceUsage() = default;
    virtual bool used(const QString& code, const QString& fromPeriod, const QString& toPeriod) = 0;
};
class PayDetailUsage : public AllowanceUsage {
public:
    explicit PayDetailUsage(db::Database& db) : db_(db) {}
    bool used(const QString& code, const QString& fromPeriod, const QString& toPeriod) override;

private:
    db::Database& db_;
};

// The number the counter hands out next, without taking it.
qint64 PeekNextReportColumn(db::Database& db);
// The next report-column number (the counter row made when missing).
qint64 TakeNextReportColumn(db::Database& db);
// Moves the counter on to the peeked number; false when another user took
// it meanwhile.
bool ClaimReportColumn(db::Database& db, qint64 no);
// The report column of a new code.
void AddAllowanceReportColumn(db::Database& db, qint64 no, const QString& code, const QString& heading);

// The company's "GrossWage" setting, with its audit row.
void SetCompanyGrossSetting(db::Database& db, const common::UserContext& user, const QString& year, const QString& value);

class AllowanceRules : public ui::RecordRules {
public:
    // user: whose delete right and audit rows count (none: no right
    // check, no audit).
    AllowanceRules(db::Database& db, AllowanceContext ctx, AllowanceUsage& usage, ui::Prompt& prompt,
                   std::optional<common::UserContext> user)
        : db_(db), ctx_(std::move(ctx)), usage_(usage), prompt_(prompt), user_(std::move(user)) {}
    void newRecord(db::Table& t) override;
    void beforePost(db::Table& t) override;
    void beforeDelete(db::Table& t) override;
    void afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted) override;
    void afterDelete(const QList<ui::FieldChange>& changes) override;

private:
    void audit(const QString& operation, const QList<ui::FieldChange>& changes);
    db::Database& db_;
    AllowanceContext ctx_;
    AllowanceUsage& usage_;
    ui::Prompt& prompt_;
    std::optional<common::UserContext> user_;
    QString deletingCode_;
    qint64 deletingTrnno_ = 0;
};

} // namespace velto::setup
