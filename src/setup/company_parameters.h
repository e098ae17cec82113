#pragma once
// Company parameters (PAYPARA1, one row per year), the system-wide
// settings of PAYPARA and the CUSTOM settings: the rules their form keeps.

#include "common/session/session_context.h"
#include "platform/ui/record_rules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
class Record;
class Table;
}

namespace velto::setup {

// The company bank id that stands for "no bank" and needs no PAY_BANK row.
inline constexpr const char* kNoCompanyBank = "9999";

// Whether PAYPARA1 holds a row for the year.
bool CompanyYearDefined(db::Database& db, const QString& year);
// PAYPARA1.SATURDAY_FULL of the year: public holidays count as off days.
bool PublicHolidaysOff(db::Database& db, const QString& year);
void SetPublicHolidaysOff(db::Database& db, const QString& year, bool on);

// Only the login year's row may be posted.
void CheckParameterYear(const QString& year, const QString& loginYear);
// Digits, upper-case letters and blanks only.
void CheckCpfAccountNo(const QString& accountNo);
// "9999", or both empty, or a key of PAY_BANK.
bool IsValidCompanyBank(db::Database& db, const QString& bankCode, const QString& branch);
// PRORATE_ALLW_DAY after a prorate formula is picked: kept for "5", else 0.
int ProrateDaysAfterFormula(const QString& formula, int days);
// The PAYPARA1 columns that follow a choice on the parameter form, written
// into the row once beginEdit (the form's record controller) has put it in
// edit; false from beginEdit leaves the row as it is.
// PRORATE_ALLW_DAY after the prorate formula is picked (an edit only when
// the days change); true when written.
bool FollowProrateFormula(db::Table& para1, const QString& formula, const std::function<bool()>& beginEdit);
// ISINCPREFIXS: "2" when the mid-month CPF wage is doubled, else "1".
bool SetMidMonthFactor(db::Table& para1, bool doubled, const std::function<bool()>& beginEdit);
// "Y", "D" or "M".
void CheckChildCareMethod(const QString& method);
void CheckCustomDescription(const QString& desc);
// The MSO or PMBS captions of the three fields that OEA_IRA renames.
struct SchemeCaptions {
    QString max, addMax, account;
};
SchemeCaptions SchemeCaptionsFor(const QString& oeaIra);

// Stands the login year's row ready: an empty CODE12 becomes "2". False
// when the year has no row.
bool PrepareParameterYear(db::Database& db, const QString& loginYear);

// The rights of the form: none with the view-only right, else the write
// right on menu key "Profiles".
ui::RecordRights CompanyParameterRights(db::Database& db, const common::UserContext& user);
// CUSTOM rows are editable only for the master and maintenance users.
bool CustomSettingsEditable(const common::UserContext& user, const QString& masterUserId, const QString& maintenanceUserId);

// The rows of a code lookup of the form: column titles, then one row of
// texts per code, the code first.
struct LookupRows {
    QStringList headers;
    QList<QStringList> rows;
};
// The company bank lookup: BANK_ID, BANK_BRANCH, BANK_NAME in key order.
LookupRows CompanyBankLookup(db::Database& db);
// The allowance codes of the year with their descriptions; withFlags adds
// the TAX, CPF, OT, NPL and GRP columns (the NSP code's lookup).
LookupRows AllowanceCodeLookup(db::Database& db, const QString& year, bool withFlags);

// The field-change audit of the parameter tables: "CHANGE" rows under the
// given table name.
void AuditParameterChanges(db::Database& db, const common::UserContext& user, const QString& table, const QList<ui::FieldChange>& changes);

class PayPara1Rules : public ui::RecordRules {
public:
    // auditUser: whose audit rows the changes leave (none: no audit rows).
    PayPara1Rules(db::Database& db, QString loginYear, std::optional<common::UserContext> auditUser)
        : db_(db), loginYear_(std::move(loginYear)), auditUser_(std::move(auditUser)) {}
    void beforePost(db::Table& t) override;
    void afterPost(db::Table& t, const QList<ui::FieldChange>& changes, bool inserted) override;

private:
    db::Database& db_;
    QString loginYear_;
    std::optional<common::UserContext> auditUser_;
};

class PayParaRules : public ui::RecordRules {
public:
    void beforePost(db::Table& t) override;
};

class CustomRules : public ui::RecordRules {
public:
    void beforePost(db::Table& t) override;
};

} // namespace velto::setup
