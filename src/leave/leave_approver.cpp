#include "leave/leave_approver.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::common {

QString GetLeaveApprover(db::Database& company, const QString& empNo, const QString& kind, QString level)
{
    const bool alternate = kind.startsWith(QLatin1String("STIN"));
    const bool wantName = kind.startsWith(QLatin1String("STINNAME")) || kind == QLatin1String("EMP_NAME");
    if (alternate && level.isEmpty())
        level = QStringLiteral("1");

    const QString sql = alternate
        ? QStringLiteral("SELECT SUP_NO FROM CFG_APPROVAL WHERE EMP_NO=:EMP_NO AND MODULE=:MODULE AND LEVEL=:LEVEL "
                         "AND STANDIN_LEVEL=:STANDIN_LEVEL AND (CATEGORY IS NULL OR CATEGORY='') ORDER BY RID")
        : QStringLiteral("SELECT SUP_NO FROM CFG_APPROVAL WHERE EMP_NO=:EMP_NO AND MODULE=:MODULE AND LEVEL=:LEVEL "
                         "AND STANDIN_LEVEL IS NULL AND (CATEGORY IS NULL OR CATEGORY='') ORDER BY RID");
    db::Query q(company, sql + company.dialect().limit(1));
    q.bind(QStringLiteral("EMP_NO"), empNo);
    q.bind(QStringLiteral("MODULE"), QStringLiteral("Leave"));
    // The level is a number: a text that is not one matches no row.
    bool numeric = false;
    const int levelNo = level.trimmed().toInt(&numeric);
    q.bind(QStringLiteral("LEVEL"), numeric ? db::Value(levelNo) : db::Value());
    if (alternate)
        q.bind(QStringLiteral("STANDIN_LEVEL"), 1);
    q.open();
    const QString number = q.eof() ? QString() : q.text(QStringLiteral("SUP_NO"));
    q.close();
    if (!wantName || number.trimmed().isEmpty())
        return number;
    const db::Value name = db::Query::scalar(company, QStringLiteral("SELECT EMP_NAME FROM EMPLOYEE WHERE EMP_NO = :E"),
                                             {{QStringLiteral("E"), number.trimmed()}});
    return name.isNull() ? number : name.asString();
}

} // namespace velto::common
