#pragma once
// Which commands of the main window the installation, the company and the
// user get: the settings-file, present-file, company-parameter and `CUSTOM`
// rules, and the user's rights with the module editions. All work on the
// MenuModel; the window shows the result, and its forms side stores the
// modes and switches the rules return.

#include "common/session/customer_profile.h"
#include "common/session/session_context.h"
#include "shell/main/main_menu.h"

#include <QString>
#include <functional>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::common {
class SettingsFile;
}

namespace velto::shell {

struct Variants;

// What the creation rules read besides the settings file.
struct CreationFacts {
    bool payHistoryHasIsLock = true;       // `P_HTRX` has the column ISLOCK
    bool leaveTxHasEntitle1 = true;        // `EMP_LVTX` has the column TXENTITLE_1
    // Whether a library (by its file name) or a file below the program's
    // folder is present.
    std::function<bool(const QString&)> libraryPresent = [](const QString&) { return false; };
    std::function<bool(const QString&)> programFilePresent = [](const QString&) { return false; };
};

// Creation: settings-file rules, files beside the program, customer code
// rules, and the columns that some commands need. variants are those of the
// settings file's customer code; claimLink is its CLAIM link.
struct CreationOutcome {
    // The seventh custom program's name when the settings give none: the
    // rest-day check library's base name.
    std::optional<QString> customProgram7;
};
CreationOutcome ApplyCreationRules(MenuModel& m, const common::SettingsFile& settings, const Variants& variants,
                                   bool claimLink, const CreationFacts& facts);

// Show: rules of the year's `PAYPARA1` row (`MVC`, `OEA_IRA`).
void ApplyCompanyParameterRules(MenuModel& m, const QString& mvc, const QString& oeaIra);

// What the rights and editions step needs besides the user.
struct RightsContext {
    QString maintenanceUserId;
    bool payrollModule = false;   // SETTING/CUSTOM "PAYMODULE" (cleared in the HR-only edition)
    bool hrModule = false;        // SETTING/CUSTOM "HRMODULE" or "HRMODULE01"
    bool hrOnlyMode = false;      // the HR-only edition
};
// Whether the user passes every right of the window: role "SYSCON",
// "SUSER" or "AUDIT", the maintenance user id, or "MASTER".
bool IsUnrestrictedUser(const common::UserContext& user, const QString& maintenanceUserId);
// Applies the user's `PASSTBL` rows (read in one query), the editions and
// the dependent enables.
struct RightsOutcome {
    bool auditOn = false;   // "MASTER": every action of the user is audited
};
RightsOutcome ApplyRights(MenuModel& m, db::Database& db, const common::UserContext& user, RightsContext ctx);

// Show, first: the modes the company's `CUSTOM` rows set: VERSIONID
// "CHINA" (the version id) and CO_VERSION (multi-company mode). A mode
// that the rows do not set keeps the value it had.
struct CompanyModes {
    bool chinaVersion = false;
    bool multiCompany = false;
};
CompanyModes ReadCompanyModes(db::Database& db);

// Show, after the rights: the `CUSTOM` rows (walked in table order through
// the customer profile, which takes each row) and the rules that follow
// them.
struct CustomRowOutcome {
    common::CustomerProfile customer;   // the profile with every row applied
    bool fundsOption = false;           // a "CFUNDS" row: the funds option "CFUNDS"
    bool hideBankGroup = false;         // a "HIDEBGROUP" row with `DESC` "T"
    bool originalHireDateMode = false;
};
CustomRowOutcome ApplyCustomRowRules(MenuModel& m, db::Database& db, common::CustomerProfile customer);

struct ShowFacts {
    QString leaveProrateMethod;        // `PRORATE_METHOD` of the period's `LEAVESET` row
    bool lockPayRecordUnavailable = false;   // set at creation (no ISLOCK column)
};
struct ShowOutcome {
    bool multiCompanyMode = false;     // the company's, or on in CPF account mode
    bool anniversaryLeave = false;     // LEAVE/ENTITLEMENT is "ANNIVERSARY"
};
ShowOutcome ApplyShowRules(MenuModel& m, db::Database& db, const Variants& variants, const common::UserContext& user,
                           const common::CompanyContext& company, const ShowFacts& facts,
                           const QString& maintenanceUserId);

} // namespace velto::shell
