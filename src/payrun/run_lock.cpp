#include "payrun/run_lock.h"
#include "payengine/run_columns.h"

#include "payrun/pay_run.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>

namespace velto::payrun {


QString RunLock::lockName(const QString& period, const QString& runCode)
{
    return QStringLiteral("PAYRUN ") + period + QLatin1Char(' ') + runCode;
}

QString RunLock::refusal(const QString& period, const QString& runCode, const QString& holder)
{
    return QStringLiteral("Payroll for period %1 run %2 is being processed by user %3. "
                          "Please try again when that run has finished.")
        .arg(period, runCode, holder.isEmpty() ? QStringLiteral("(unknown)") : holder);
}

RunLock::RunLock(db::Database& db, const QString& period, const QString& runCode, const QString& userId)
    : db_(db)
    , name_(lockName(period, runCode))
    , period_(period)
    , runCode_(runCode)
{
    if (!db_.tryLock(name_)) {
        // The holder writes its row right after taking the lock; a refusal
        // in between names no one.
        const QString holder = db::Query::scalar(db_, QStringLiteral("SELECT USERID FROM RUNLOCK WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                                                 {{kPeriod, period}, {kCycle, runCode}})
                                   .asString()
                                   .trimmed();
        throw PayRunRefused(refusal(period, runCode, holder));
    }
    try {
        // A row still there is of a run whose connection ended without
        // removing it: the lock just taken says that run is over.
        db::Transaction t(db_);
        db::Query::run(db_, QStringLiteral("DELETE FROM RUNLOCK WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                       {{kPeriod, period}, {kCycle, runCode}});
        db::Query::run(db_, QStringLiteral("INSERT INTO RUNLOCK (PERIOD, CYCLE, USERID, STARTED) VALUES (:PERIOD, :CYCLE, :USERID, :STARTED)"),
                       {{kPeriod, period}, {kCycle, runCode}, {QStringLiteral("USERID"), userId.left(8)},
                        {QStringLiteral("STARTED"), QDateTime::currentDateTime()}});
        t.commit();
    } catch (...) {
        db_.unlock(name_);
        throw;
    }
}

RunLock::~RunLock()
{
    try {
        db::Query::run(db_, QStringLiteral("DELETE FROM RUNLOCK WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                       {{kPeriod, period_}, {kCycle, runCode_}});
    } catch (const std::exception&) {
        // The next run replaces the row.
    }
    try {
        db_.unlock(name_);
    } catch (const std::exception&) {
        // Ends with the connection.
    }
}

} // namespace velto::payrun
