/*
 * Keeps each user's pay-run messages in ERRORLOG; every statement takes its user id through
 * ErrorLogUser, so that writing, checking, listing and clearing meet the same rows.
 */
#include "payrun/run_error_log.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

// Ids that agree in their first eight characters share one log: "ACCOUNTS1" and "ACCOUNTS2" both
// become "ACCOUNTS".
QString ErrorLogUser(const QString& userId) { return userId.left(8); }

void ClearErrorLog(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{QStringLiteral("USERID"), ErrorLogUser(userId)}});
}

void AppendErrorLog(db::Database& db, const QString& userId, const QString& line)
{
    db::Query::run(db, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"),
                   {{QStringLiteral("USERID"), ErrorLogUser(userId)}, {QStringLiteral("MSG"), line}});
}

bool HasErrorLog(db::Database& db, const QString& userId)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM ERRORLOG WHERE USERID=:USERID ORDER BY RID") + db.dialect().limit(1),
                              {{QStringLiteral("USERID"), ErrorLogUser(userId)}})
                .isNull();
}

std::unique_ptr<db::Query> ErrorLogLines(db::Database& db, const QString& userId)
{
    // Returned bound but not opened; the caller opens it while db is still alive.
    auto q = std::make_unique<db::Query>(db, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID=:USERID ORDER BY RID"));
    q->bind(QStringLiteral("USERID"), ErrorLogUser(userId));
    return q;
}

} // namespace velto::payrun
