#include "common/session/menu_access.h"

#include "common/session/cipher.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

#include <QDateTime>

namespace velto::common {

namespace {

std::optional<bool> maReadRight(db::Database& db, const QString& userId, const QString& menuKey)
{
    db::Table t(db, QStringLiteral("PASSTBL"));
    t.setIndex(QStringLiteral("PASSTBL1"));
    t.open();
    if (!t.findKey({userId, menuKey}))
        return std::nullopt;
    return t.boolean(QStringLiteral("ACCESS"));
}

QString maBoolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString maYesNo(const QString& text)
{
    if (text == QLatin1String("True"))
        return QStringLiteral("Y");
    if (text == QLatin1String("False"))
        return QStringLiteral("N");
    return text;
}

} // namespace

bool CheckMenuAccess(db::Database& db, bool raiseOnDenial, const QString& messagePrefix, const QString& menuKey,
                     const QString& mode, const QString& userId)
{
    const bool write = mode == QLatin1String("W");
    const bool del = mode == QLatin1String("D");
    if (!write && !del)
        return true;
    db::Table t(db, QStringLiteral("PASSTBL"));
    t.setIndex(QStringLiteral("PASSTBL1"));
    t.open();
    if (!t.findKey({userId, menuKey}))
        return true;
    const QString right = t.text(write ? QStringLiteral("WRITE_MODE") : QStringLiteral("DELETE_MODE"));
    if (right.isEmpty() || right == QLatin1String("Y"))
        return true;
    if (raiseOnDenial)
        throw AccessDenied(messagePrefix +
                           (write ? QStringLiteral(" Write Access Denied!") : QStringLiteral(" Delete Access Denied!")));
    return false;
}

bool CheckMenuAccess(db::Database& db, const UserContext& user, bool raiseOnDenial, const QString& messagePrefix,
                     const QString& menuKey, const QString& mode)
{
    return CheckMenuAccess(db, raiseOnDenial, messagePrefix, menuKey, mode, user.userId);
}

bool IsBuiltInAllRightsUser(const QString& userId, const QString& maintenanceUserId)
{
    return userId == QLatin1String("MASTER") || (!maintenanceUserId.isEmpty() && userId == maintenanceUserId);
}

std::optional<bool> StoredMenuReadRight(db::Database& db, const QString& userId, const QString& menuKey)
{
    return maReadRight(db, userId, menuKey);
}

bool CheckTableReadRight(db::Database& db, const QString& menuKey, const QString& userId, const QString& raiseFlag,
                         const QString& tableLabel, const QString& maintenanceUserId)
{
    if (IsBuiltInAllRightsUser(userId, maintenanceUserId))
        return true;
    std::optional<bool> right = maReadRight(db, userId, menuKey);
    if (!right && menuKey == QLatin1String("Discipline1"))
        right = maReadRight(db, userId, QStringLiteral("Discipline2"));
    const bool result = right.value_or(false);
    if (!result && raiseFlag == QLatin1String("Y"))
        throw AccessDenied(QStringLiteral("The Table : ") + tableLabel +
                           QStringLiteral(" is not being granted with Read rights!. Menu ID:") + menuKey);
    return result;
}

void AuditAccessRights(db::Table& auditTable, const QString& loggedOnUserId, const QString& changedUserId,
                       const QString& tableLabel, const RightsWorkRow& work, const RightsRow& rights)
{
    auto write = [&](const QString& label, const QString& oldText, const QString& newText) {
        if (oldText == newText)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        // Texts longer than their column are cut to its width.
        auto fit = [&](const char* column, const QString& text) {
            const db::ColumnDef* c = auditTable.definition().column(QLatin1String(column));
            return (c && c->type == 'C' && c->width > 0) ? text.left(c->width) : text;
        };
        auditTable.append();
        auditTable.setValue(QStringLiteral("OPERATION"), rights.inserting ? QStringLiteral("NEW") : QStringLiteral("EDIT"));
        auditTable.setValue(QStringLiteral("USERID"), loggedOnUserId);
        auditTable.setValue(QStringLiteral("TABLE_NAME"), fit("TABLE_NAME", tableLabel));
        auditTable.setValue(QStringLiteral("FIELD_NAME"), fit("FIELD_NAME", label));
        auditTable.setValue(QStringLiteral("EMP_NO"), changedUserId);
        auditTable.setValue(QStringLiteral("OLD_VALUE"), fit("OLD_VALUE", maYesNo(oldText)));
        auditTable.setValue(QStringLiteral("NEW_VALUE"), fit("NEW_VALUE", maYesNo(newText)));
        auditTable.setValue(QStringLiteral("SALARY_FIELD"), QStringLiteral("X"));
        auditTable.setValue(QStringLiteral("HR_CHECKED"), QStringLiteral("F"));
        auditTable.setValue(QStringLiteral("CREATION_DATE"), now.date());
        auditTable.setValue(QStringLiteral("CREATION_TIMES"), now.time());
        auditTable.post();
    };
    write(work.description + QStringLiteral(" [ READ_MODE]"), maBoolText(rights.access), maBoolText(work.access));
    if (work.writeFlag == QLatin1String("Y"))
        write(work.description + QStringLiteral(" [WRITE_MODE]"), rights.writeMode, work.writeMode);
    if (work.deleteFlag == QLatin1String("Y"))
        write(work.description + QStringLiteral(" [DELETE_MODE]"), rights.deleteMode, work.deleteMode);
}

} // namespace velto::common
