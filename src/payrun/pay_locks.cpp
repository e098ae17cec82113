#include "payrun/pay_locks.h"

#include "common/audit/audit.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/error.h"

namespace velto::payrun {

PeriodLock ReadPeriodLock(db::Table& t)
{
    if (t.eof())
        return {};
    return {t.text(QStringLiteral("LOCK")), t.text(QStringLiteral("LOCKPERIOD"))};
}

QStringList LockPeriodChoices(const QString& loginPeriod)
{
    const QString year = loginPeriod.left(4);
    QStringList choices;
    for (int n = 1; n <= 12; ++n) {
        const QString period = year + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        choices << period + QLatin1Char('\t') + period;
    }
    return choices;
}

void CheckPeriodLock(const PeriodLock& lock)
{
    if (lock.lock == QLatin1String("T") && lock.lockPeriod.trimmed().isEmpty())
        throw InputError(QStringLiteral("Invalid blank Lock Period!"));
}

void AuditPeriodLockChange(const common::AuditTablesSource& auditTables, const common::UserContext& user,
                           const common::PeriodContext& period, const PeriodLock& before, const PeriodLock& now)
{
    if (before == now)
        return;
    auto& audit = auditTables();
    common::AppendAuditDet(audit.TableAuditHD, user, period, QStringLiteral("Lock Period Log in"), user.userId);
    common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("LOCK_PERIOD"), before.lockPeriod,
                           now.lockPeriod);
    common::AppendAuditDtl(audit.TableAuditDet, audit.TableAuditHD, QStringLiteral("LOCK"), before.lock, now.lock);
}

bool HasRecordLocks(db::Database& db)
{
    return db.columnExists(QStringLiteral("P_HTRX"), QStringLiteral("ISLOCK"));
}

bool SetPeriodRecordLocks(db::Database& db, const PeriodLock& lock)
{
    if (!HasRecordLocks(db))
        return false;
    db::Query::run(db, QStringLiteral("UPDATE P_HTRX SET ISLOCK=:LOCK WHERE PERIOD=:PERIOD"),
                   {{QStringLiteral("LOCK"), lock.lock == QLatin1String("T")},
                    {QStringLiteral("PERIOD"), lock.lockPeriod}});
    return true;
}

void SavePeriodLock(db::Database& db, db::Table& t, const PeriodLock& now)
{
    CheckPeriodLock(now);
    db::Transaction tx(db);
    SetPeriodRecordLocks(db, now);
    if (!t.eof()) {
        t.edit();
        t.setValue(QStringLiteral("LOCKPERIOD"), now.lockPeriod);
        t.setValue(QStringLiteral("LOCK"), now.lock);
        t.post();
    }
    // The lock is the company's: every year's row carries the same pair.
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA1 SET LOCKPERIOD=:PERIOD, [LOCK]=:LOCK"),
                   {{QStringLiteral("PERIOD"), now.lockPeriod}, {QStringLiteral("LOCK"), now.lock}});
    tx.commit();
}

const QList<RecordLockCycle>& RecordLockCycles()
{
    static const QList<RecordLockCycle> cycles = {
        {QStringLiteral("Mid Month"), QStringLiteral("M")},   {QStringLiteral("End Month"), QStringLiteral("E")},
        {QStringLiteral("Special Run"), QStringLiteral("S")}, {QStringLiteral("Bonus Run"), QStringLiteral("B")},
        {QStringLiteral("Week1"), QStringLiteral("1")},       {QStringLiteral("Week2"), QStringLiteral("2")},
        {QStringLiteral("Week3"), QStringLiteral("3")},       {QStringLiteral("Week4"), QStringLiteral("4")},
        {QStringLiteral("Week5"), QStringLiteral("5")},
    };
    return cycles;
}

std::vector<RecordLockRow> RecordLockList(db::Database& db, const common::UserContext& user,
                                          const common::FilterContext& filters, const QString& period,
                                          const QString& cycle)
{
    common::SqlFilter f = common::SqlFilter::constant(QStringLiteral(
        "SELECT EMPLOYEE.EMP_NO,EMP_NAME,P_HTRX.DEPARTMENT,ISLOCK FROM EMPLOYEE,P_HTRX,EMPSERV "
        "WHERE EMPLOYEE.EMP_NO=P_HTRX.EMPCODE and P_HTRX.PERIOD=:PERIOD and P_HTRX.CYCLE=:CYCLE and "
        "EMPSERV.EMP_NO=EMPLOYEE.EMP_NO and EMPSERV.USERID=:USERID"));
    f.appendText(QStringLiteral(" "));
    f.append(filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(filters.employeeFilter);
    f.appendText(QStringLiteral(" ORDER BY EMP_NAME, EMPLOYEE.EMP_NO"));
    db::Query q(db);
    f.applyTo(q);
    q.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("USERID"), user.userId);
    std::vector<RecordLockRow> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")),
                        q.text(QStringLiteral("DEPARTMENT")), q.boolean(QStringLiteral("ISLOCK"))});
    return rows;
}

void SaveRecordLocks(db::Database& db, const QString& period, const QString& cycle, const QStringList& listed,
                     const QStringList& selected)
{
    db::Transaction tx(db);
    db::Query set(db, QStringLiteral("UPDATE P_HTRX SET ISLOCK=:LOCK WHERE EMPCODE=:EMP AND PERIOD=:PERIOD AND CYCLE=:CYCLE"));
    set.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle);
    const auto stamp = [&](const QStringList& employees, bool lock) {
        set.bind(QStringLiteral("LOCK"), lock);
        for (const QString& emp : employees) {
            set.bind(QStringLiteral("EMP"), emp);
            set.exec();
        }
    };
    stamp(listed, false);
    stamp(selected, true);
    tx.commit();
}

} // namespace velto::payrun
