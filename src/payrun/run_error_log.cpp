#include "payrun/run_error_log.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

QString ErrorLogUser(const QString& userId) { return userId.left(8); }

void ClearErrorLog(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{QStringLiteral("USERID"), ErrorLogUser(userId)}});
}

bool HasErrorLog(db::Database& db, const QString& userId)
{
    return !db::Query::scalar(db, QStringLiteral("SELECT RID FROM ERRORLOG WHERE USERID=:USERID ORDER BY RID") + db.dialect().limit(1),
                              {{QStringLiteral("USERID"), ErrorLogUser(userId)}})
                .isNull();
}

} // namespace velto::payrun
