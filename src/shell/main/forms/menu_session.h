#pragma once
// The menu rules of the main window (menu_rules.h) on the logon's session:
// each step hands the rules the session's user, company and customer, and
// stores back the modes and switches they return.

#include "shell/main/menu_rules.h"

namespace velto::common {
class Session;
class SettingsFile;
}

namespace velto::shell {

// Creation: the settings file is applied to the session first, so the
// rules see its customer code and claim link.
void ApplyCreationRules(MenuModel& m, common::Session& s, const common::SettingsFile& settings,
                        const CreationFacts& facts);

// The user's rights and editions; "MASTER" gets the audit flag "T".
void ApplyRights(MenuModel& m, db::Database& db, common::Session& s, RightsContext ctx);

// The version id and multi-company mode of the company's `CUSTOM` rows.
void ApplyCompanyModes(db::Database& db, common::Session& s);

// The `CUSTOM` rows: the session's customer profile takes each row.
void ApplyCustomRowRules(MenuModel& m, db::Database& db, common::Session& s);

void ApplyShowRules(MenuModel& m, db::Database& db, common::Session& s, const ShowFacts& facts,
                    const QString& maintenanceUserId);

} // namespace velto::shell
