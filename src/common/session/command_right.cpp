#include "common/session/command_right.h"

#include "common/session/menu_access.h"
#include "platform/db/database.h"

namespace velto::common {

bool Actor::unrestricted() const
{
    return userRole == QLatin1String("SYSCON") || userRole == QLatin1String("SUSER")
           || userRole == QLatin1String("AUDIT") || IsBuiltInAllRightsUser(userId, maintenanceUserId);
}

namespace {

// A database without the rights table holds no row for anybody, and a
// user without rows keeps every right (as in a work database a service
// is handed without the company's user tables).
bool hasRightsTable(db::Database& db)
{
    return db.tableExists(QStringLiteral("PASSTBL"));
}

} // namespace

bool HoldsRight(db::Database& db, const Actor& actor, const MenuRight& right)
{
    if (right.level != RightLevel::None && !hasRightsTable(db))
        return true;
    switch (right.level) {
    case RightLevel::None:
        return true;
    case RightLevel::Access:
        if (right.key.isEmpty() || actor.unrestricted())
            return true;
        return StoredMenuReadRight(db, actor.userId, right.key).value_or(true);
    case RightLevel::Write:
        return CheckMenuAccess(db, false, right.title, right.key, QStringLiteral("W"), actor.userId);
    case RightLevel::Delete:
        return CheckMenuAccess(db, false, right.title, right.key, QStringLiteral("D"), actor.userId);
    }
    return false;
}

void RequireRight(db::Database& db, const Actor& actor, const MenuRight& right)
{
    if (right.level != RightLevel::None && !hasRightsTable(db))
        return;
    switch (right.level) {
    case RightLevel::None:
        return;
    case RightLevel::Access:
        if (!HoldsRight(db, actor, right))
            throw AccessDenied(QString::fromLatin1(AccessRefusedMessage));
        return;
    case RightLevel::Write:
        CheckMenuAccess(db, true, right.title, right.key, QStringLiteral("W"), actor.userId);
        return;
    case RightLevel::Delete:
        CheckMenuAccess(db, true, right.title, right.key, QStringLiteral("D"), actor.userId);
        return;
    }
}

} // namespace velto::common
