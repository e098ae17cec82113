#include "reports/report_form_settings.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::reports {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
}

QStringList CodesOfCategory(db::Database& db, const QString& category)
{
    QStringList list;
    db::Query q(db, L("SELECT CODE FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
    q.bind(L("C"), category);
    for (q.open(); !q.eof(); q.next())
        list << q.value(0).asString();
    return list;
}

std::optional<int> RememberedRegisterFormat(db::Database& db)
{
    if (!db.columnExists(L("PAYPARA"), L("NUMERIC4")))
        return std::nullopt;
    const db::Value v = db::Query::scalar(db, L("SELECT NUMERIC4 FROM PAYPARA"));
    if (v.isNull() || v.asString().trimmed().isEmpty())
        return std::nullopt;
    return int(v.asInt());
}

void RememberRegisterFormat(db::Database& db, int format)
{
    if (db.columnExists(L("PAYPARA"), L("NUMERIC4")))
        db::Query::run(db, L("UPDATE PAYPARA SET NUMERIC4 = :F"), {{L("F"), format}});
}

} // namespace velto::reports
