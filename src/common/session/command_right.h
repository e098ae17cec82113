#pragma once
// The right a command or a writing service needs, and the check of it
// against the user's `PASSTBL` rows.
//
// A command carries its right: the command table checks it whenever the
// command runs, and the services that write pay, bank, CPF or leave data
// check it again with the user who asks, so that no caller (a menu, a
// button, a shortcut, the module library, a test) reaches the writing
// without it.

#include "common/session/menu_access.h"
#include "common/session/session_context.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::common {

enum class RightLevel {
    None,     // the command needs no right
    Access,   // the read right of the menu key: what enables the menu entry
    Write,    // "W"
    Delete,   // "D"
};

struct MenuRight {
    QString key;                          // `PASSTBL.MENU`
    RightLevel level = RightLevel::Access;
    // Write and delete: the text before " Write Access Denied!".
    QString title;

    static MenuRight access(const QString& key) { return {key, RightLevel::Access, {}}; }
    static MenuRight write(const QString& key, const QString& title) { return {key, RightLevel::Write, title}; }
    static MenuRight remove(const QString& key, const QString& title) { return {key, RightLevel::Delete, title}; }
};

// Who asks: the rights checks need the user id, the role and the
// installation's maintenance user id.
struct Actor {
    QString userId;
    QString userRole;
    QString maintenanceUserId;

    static Actor of(const UserContext& user, const QString& maintenanceUserId = {})
    {
        return {user.userId, user.userRole, maintenanceUserId};
    }
    // The users the main window gives every entry: roles "SYSCON", "SUSER"
    // and "AUDIT", "MASTER" and the maintenance user id.
    bool unrestricted() const;
};

// The refusal of a command or service whose read right the user lacks; a
// missing write or delete right reads "<title> Write Access Denied!" (or
// " Delete Access Denied!").
inline constexpr char AccessRefusedMessage[] = "Sorry, Access Denied!";

// Whether the user holds the right. The read right as the main window
// applies it: an unrestricted user holds it, else the user's row for the
// key decides and a key without a row keeps it. Write and delete as every
// form asks them (no row, or an empty or "Y" mode, grants; no exception
// for any user).
bool HoldsRight(db::Database& db, const Actor& actor, const MenuRight& right);
// The same, raising AccessDenied with the refusal's message.
void RequireRight(db::Database& db, const Actor& actor, const MenuRight& right);

} // namespace velto::common
