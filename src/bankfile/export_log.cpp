/*
 * Keeps one user's messages as rows of ERRORLOG; statements run straight on the database with the
 * user id as a bound value, and nothing is cached, so count and messages see what the table holds
 * at that moment.
 */
#include "bankfile/export_log.h"

#include "platform/db/query.h"

namespace velto::bankfile {

ExportErrorLog::ExportErrorLog(db::Database& db, QString userId)
    : db_(db), userId_(std::move(userId))
{
}

void ExportErrorLog::clear()
{
    db::Query::run(db_, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID = :USERID"), {{QStringLiteral("USERID"), userId_}});
}

void ExportErrorLog::append(const QString& message)
{
    db::Query::run(db_, QStringLiteral("INSERT INTO ERRORLOG (USERID, MSG) VALUES (:USERID, :MSG)"),
                   {{QStringLiteral("USERID"), userId_}, {QStringLiteral("MSG"), message}});
}

int ExportErrorLog::count() const
{
    return int(db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ERRORLOG WHERE USERID = :USERID"),
                                 {{QStringLiteral("USERID"), userId_}})
                   .asInt());
}

QStringList ExportErrorLog::messages() const
{
    // Append does not fill RID, so the order of writing relies on the table numbering its rows as
    // they are inserted.
    db::Query q(db_, QStringLiteral("SELECT MSG FROM ERRORLOG WHERE USERID = :USERID ORDER BY RID"));
    q.bind(QStringLiteral("USERID"), userId_);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text(QStringLiteral("MSG"));
    return out;
}

} // namespace velto::bankfile
