#pragma once
// Rights checks by menu key, shared by every form that adds, changes or
// deletes data, and the audit rows of a change of rights.
//
// The rights live in PASSTBL (one row per user and menu key). A user with no
// row for a key is not restricted on it; built-in users and system-control
// users have no rows and so pass the write and delete checks.

#include "common/session/session_context.h"
#include "platform/error.h"

#include <QString>
#include <optional>

namespace velto::db {
class Database;
class Table;
}

namespace velto::common {


// A refused right, raised when the caller asked for an error.
class AccessDenied : public velto::Error {
public:
    using Error::Error;
};

// Whether the user may use the mode ("W" add/change, "D" delete; any other
// mode passes) on the menu key. "Y" or an empty WRITE_MODE/DELETE_MODE
// grants the right, any other text refuses it. With raiseOnDenial a refusal
// raises AccessDenied with prefix + " Write Access Denied!" (or " Delete
// Access Denied!").
bool CheckMenuAccess(db::Database& db, bool raiseOnDenial, const QString& messagePrefix, const QString& menuKey,
                     const QString& mode, const QString& userId);
// The same for the logged-on user.
bool CheckMenuAccess(db::Database& db, const UserContext& user, bool raiseOnDenial, const QString& messagePrefix,
                     const QString& menuKey, const QString& mode);

// Whether the user holds the read right (ACCESS) on the menu key. "MASTER"
// and the installation's maintenance user id hold every read right; a user
// with no row holds none, except that a missing "Discipline1" row is
// answered by the user's "Discipline2" row. With raiseFlag "Y" a refusal
// raises AccessDenied naming the table label.
bool CheckTableReadRight(db::Database& db, const QString& menuKey, const QString& userId, const QString& raiseFlag,
                         const QString& tableLabel, const QString& maintenanceUserId);
// The ACCESS flag of the user's own row for the menu key; nullopt when he
// has no row (no built-in user is answered here).
std::optional<bool> StoredMenuReadRight(db::Database& db, const QString& userId, const QString& menuKey);

// True for the built-in user ids that hold every right: "MASTER" and the
// maintenance user id of the installation (never an empty id).
bool IsBuiltInAllRightsUser(const QString& userId, const QString& maintenanceUserId);

// The rights of one menu as the maintenance screen edits them (a PASSWORK row).
struct RightsWorkRow {
    QString description;
    // ACCESS of the work row, or (work tables without that column) OPTION.
    bool access = false;
    QString writeMode;
    QString deleteMode;
    QString writeFlag;    // "Y": the menu has a write right at all
    QString deleteFlag;   // "Y": the menu has a delete right at all
};

// The PASSTBL row before the new rights are posted.
struct RightsRow {
    bool inserting = false;   // a new row ("NEW") or an edited one ("EDIT")
    bool access = false;
    QString writeMode;
    QString deleteMode;
};

// Writes one USERAUDIT row (on the open audit table) for each right of the
// menu that changed: the read right always, the write and delete rights
// only when the menu has them. Each row is posted at once.
void AuditAccessRights(db::Table& auditTable, const QString& loggedOnUserId, const QString& changedUserId,
                       const QString& tableLabel, const RightsWorkRow& work, const RightsRow& rights);

} // namespace velto::common
