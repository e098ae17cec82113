#pragma once
// Which commands of the main window the installation, the company and the
// user get: the settings-file, present-file, company-parameter and `CUSTOM`
// rules, and the user's rights with the module editions. All work on the
// MenuModel; the window shows the result.

#include "shell/main/main_menu.h"

#include <QString>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
class SettingsFile;
}

namespace velto::shell {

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
// rules, and the columns that some commands need.
void ApplyCreationRules(MenuModel& m, common::Session& s, const common::SettingsFile& settings,
                        const CreationFacts& facts);

// Show: rules of the year's `PAYPARA1` row (`MVC`, `OEA_IRA`).
void ApplyCompanyParameterRules(MenuModel& m, const QString& mvc, const QString& oeaIra);

// What the rights and editions step needs besides the session.
struct RightsContext {
    QString maintenanceUserId;
    bool payrollModule = false;   // SETTING/CUSTOM "PAYMODULE" (cleared in the HR-only edition)
    bool hrModule = false;        // SETTING/CUSTOM "HRMODULE" or "HRMODULE01"
};
// Whether the user passes every right of the window: role "SYSCON",
// "SUSER" or "AUDIT", the maintenance user id, or "MASTER".
bool IsUnrestrictedUser(const common::Session& s, const QString& maintenanceUserId);
// Applies the user's `PASSTBL` rows (read in one query), the editions and
// the dependent enables.
void ApplyRights(MenuModel& m, db::Database& db, common::Session& s, RightsContext ctx);

// Show, first: the session modes the company's `CUSTOM` rows set: VERSIONID
// "CHINA" (the version id) and CO_VERSION (multi-company mode). A mode
// that the rows do not set keeps its value.
void ApplyCompanyModes(db::Database& db, common::Session& s);

// Show, after the rights: the `CUSTOM` rows (walked in table order through
// the session's customer profile) and the rules that follow them.
struct ShowFacts {
    QString leaveProrateMethod;        // `PRORATE_METHOD` of the period's `LEAVESET` row
    bool lockPayRecordUnavailable = false;   // set at creation (no ISLOCK column)
};
void ApplyCustomRowRules(MenuModel& m, db::Database& db, common::Session& s);
void ApplyShowRules(MenuModel& m, db::Database& db, common::Session& s, const ShowFacts& facts,
                    const QString& maintenanceUserId);

} // namespace velto::shell
