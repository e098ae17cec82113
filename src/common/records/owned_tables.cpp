#include "common/records/owned_tables.h"

#include "common/records/pay_record_tables.h"
#include "platform/db/schema.h"

#include <algorithm>

namespace velto::common {

namespace {

QList<KeyedTable> tablesOfKind(const QString& kind)
{
    QList<KeyedTable> out;
    for (const db::TableDef* d : db::Catalogue::instance().withRole(kind))
        out.append({d->name(), d->role(kind)->keyColumn, d->role(kind)->order});
    return out;
}

} // namespace

QList<KeyedTable> EmployeeOwnedTables()
{
    QList<KeyedTable> out;
    for (const QString& t : PayRecordTableNames())
        out.append({t, QStringLiteral("EMPCODE"), kEmployeeHistoryOrder - 1});
    return out + tablesOfKind(kEmployeeOwnedKind);
}

QList<KeyedTable> UserWorkTables()
{
    QList<KeyedTable> out = tablesOfKind(kUserWorkTableKind);
    std::sort(out.begin(), out.end(), [](const KeyedTable& a, const KeyedTable& b) { return a.table < b.table; });
    return out;
}

} // namespace velto::common
