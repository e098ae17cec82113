#include "shell/reminders.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

namespace velto::shell {

bool EnsureUserReminders(db::Database& db, const QString& userId)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM REMINDER WHERE USERID = :U"),
                          {{QStringLiteral("U"), userId}})
            .asInt()
        > 0)
        return false;
    db::Transaction tx(db);
    db::Table t(db, QStringLiteral("REMINDER"));
    t.open();
    for (int m = 1; m <= 12; ++m) {
        t.append();
        t.setValue(QStringLiteral("USERID"), userId);
        t.setValue(QStringLiteral("PERIOD_MONTH"), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        t.post();
    }
    tx.commit();
    return true;
}

std::vector<Reminder> LoadReminders(db::Database& db, const QString& userId)
{
    std::vector<Reminder> out;
    db::Query q(db, QStringLiteral("SELECT PERIOD_MONTH, DESCRIPTION, ENABLE, RECURRING, YEAR_ENABLE FROM REMINDER "
                                   "WHERE USERID = :U ORDER BY PERIOD_MONTH"));
    q.bind(QStringLiteral("U"), userId);
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.text(QStringLiteral("PERIOD_MONTH")), q.text(QStringLiteral("DESCRIPTION")),
                       q.text(QStringLiteral("ENABLE")), q.text(QStringLiteral("RECURRING")),
                       q.text(QStringLiteral("YEAR_ENABLE"))});
    return out;
}

void SaveReminder(db::Database& db, const QString& userId, const Reminder& r, const QString& periodYear)
{
    db::Table t(db, QStringLiteral("REMINDER"));
    t.setIndex(QStringLiteral("PRIMARY"));
    t.open();
    if (!t.findKey({db::Value(userId), db::Value(r.month)}))
        return;
    const QString storedEnable = t.text(QStringLiteral("ENABLE"));
    t.edit();
    t.setValue(QStringLiteral("DESCRIPTION"), r.description);
    t.setValue(QStringLiteral("ENABLE"), r.enable);
    t.setValue(QStringLiteral("RECURRING"), r.recurring);
    if (r.enable != storedEnable)
        t.setValue(QStringLiteral("YEAR_ENABLE"), periodYear);
    t.post();
}

ReminderReport RemindersForPeriod(db::Database& db, const QString& userId, const QString& period)
{
    ReminderReport r;
    r.userId = userId;
    r.period = period;
    db::Query q(db, QStringLiteral("SELECT DESCRIPTION FROM REMINDER WHERE PERIOD_MONTH=:PERIOD_MONTH AND "
                                   "((ENABLE=:ENABLE AND YEAR_ENABLE=:YEAR_ENABLE) OR (ENABLE=:ENABLE AND "
                                   "RECURRING=:RECURRING)) ORDER BY USERID, PERIOD_MONTH"));
    q.bind(QStringLiteral("PERIOD_MONTH"), period.mid(4, 2));
    q.bind(QStringLiteral("ENABLE"), QStringLiteral("Y"));
    q.bind(QStringLiteral("YEAR_ENABLE"), period.left(4));
    q.bind(QStringLiteral("RECURRING"), QStringLiteral("Y"));
    for (q.open(); !q.eof(); q.next())
        r.descriptions << q.text(QStringLiteral("DESCRIPTION"));
    return r;
}

} // namespace velto::shell
