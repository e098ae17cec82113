#include "shell/logon/period_lock.h"

#include "common/audit/audit.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::shell {

bool IsPeriodLocked(const QString& lock, const QString& lockPeriod, const QString& period)
{
    if (lock != QLatin1String("T"))
        return false;
    bool ok = false;
    const qint64 locked = lockPeriod.trimmed().toLongLong(&ok);
    return (ok ? locked : 0) >= period.trimmed().toLongLong();
}

QString LockStatusText(const QString& lock, const QString& lockPeriod, const QString& period)
{
    return IsPeriodLocked(lock, lockPeriod, period) ? QStringLiteral("Status: Locked") : QStringLiteral("Status: Unlock");
}

bool IsSessionPeriodLocked(db::Table& coSetup, const QString& period)
{
    if (coSetup.eof())
        return false;
    return IsPeriodLocked(coSetup.text(QStringLiteral("LOCK")), coSetup.text(QStringLiteral("LOCKPERIOD")), period);
}

QString LockStatusText(db::Table& coSetup, const QString& period)
{
    return IsSessionPeriodLocked(coSetup, period) ? QStringLiteral("Status: Locked") : QStringLiteral("Status: Unlock");
}

QString PriorPeriod(const QString& period)
{
    const int year = period.left(4).toInt();
    const int month = period.mid(4, 2).toInt();
    if (month <= 1)
        return QString::number(year - 1) + QStringLiteral("12");
    return QString::number(year) + QStringLiteral("%1").arg(month - 1, 2, 10, QLatin1Char('0'));
}

bool LockPriorPeriod(db::Database& db, db::Table& coSetup, const common::AuditTablesSource& audit,
                     const common::UserContext& user, const common::PeriodContext& period)
{
    if (coSetup.eof() || coSetup.text(QStringLiteral("LOCK")) != QLatin1String("T"))
        return false;
    const QString prior = PriorPeriod(period.editPeriod);
    const QString old = coSetup.text(QStringLiteral("LOCKPERIOD"));

    db::Transaction tx(db);
    common::AuditTables& tables = audit();
    common::AppendAuditDet(tables.TableAuditHD, user, period, QStringLiteral("Lock Period Log in"), QStringLiteral("SYSTEM"));
    common::AppendAuditDtl(tables.TableAuditDet, tables.TableAuditHD, QStringLiteral("LOCK_PERIOD"), old, prior);
    // One statement for every year's row: the lock period is the company's.
    db::Query::run(db, QStringLiteral("update PAYPARA1 set LOCKPERIOD=:LOCKPERIOD"), {{QStringLiteral("LOCKPERIOD"), prior}});
    tx.commit();
    return true;
}

} // namespace velto::shell
