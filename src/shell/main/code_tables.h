#pragma once
// The code-table commands of the main window: which category of `CODE`
// each maintenance and listing item works on, under which title and
// rights key. The maintenance form and the listing dialog are set-up and
// report forms; they are reached through the command table under the
// names "TFormCode" and "TRptParamCode" and read the request from the
// command's arguments ("category", "title", "live"; "category").

#include "common/session/session_context.h"

#include <QString>
#include <optional>
#include <vector>

namespace velto::db {
class Database;
}

namespace velto::shell {

struct CodeMaintenanceItem {
    const char* item;
    const char* caption;
    const char* category;    // "" for the map-code items (by setting)
    const char* title;
    const char* rightsKey;
    const char* menu;        // popup menu of the item
    bool hidden = false;
};
const std::vector<CodeMaintenanceItem>& CodeMaintenanceItems();

struct CodeListingItem {
    const char* item;
    const char* caption;
    const char* category;
    bool hidden = false;
};
const std::vector<CodeListingItem>& CodeListingItems();

// What the maintenance of one item opens.
struct CodeMaintenanceRequest {
    QString category;
    QString caption;         // title + " Code Maintenance"
    QString rightsKey;
    bool live = false;       // the user may change the codes
    bool reopenMenu = false; // the code-table menu opens again afterwards
};
// The request of a maintenance item; nothing for other names. The write
// right of the user is checked on the item's rights key; payrollMapping is the
// `CUSTOM` setting PAYROLL/MAPPING.
std::optional<CodeMaintenanceRequest> CodeMaintenanceFor(const QString& item, db::Database& db,
                                                         const common::UserContext& user,
                                                         const QString& payrollMapping);
bool IsCodeMaintenanceItem(const QString& item);
// The category of a listing item (empty for other names).
QString CodeListingCategory(const QString& item);
// Whether the map-code items are offered for the setting PAYROLL/MAPPING.
bool MapCodesShown(const QString& payrollMapping);

} // namespace velto::shell
