#include "common/records/pay_record_tables.h"

#include "platform/db/schema.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::common {

QList<RecordTable> PayRecordTables()
{
    const db::Catalogue& cat = db::Catalogue::instance();
    QList<const db::TableDef*> defs;
    for (const QString& kind : {kRecordHeaderKind, kRecordCompanionKind, kRecordDetailKind, kRecordPartKind})
        defs += cat.withRole(kind);
    std::stable_sort(defs.begin(), defs.end(),
                     [](const db::TableDef* a, const db::TableDef* b) { return a->role()->order < b->role()->order; });
    // A program without the pay engine (a subsystem's own tests) has no
    // pay record; one with it has its header first.
    if (!defs.isEmpty() && defs.front()->role()->kind != kRecordHeaderKind)
        throw Error(QStringLiteral("The pay record's tables have no header"));
    QList<RecordTable> tables;
    for (const db::TableDef* d : defs) {
        RecordTable t;
        t.name = d->name();
        const QString& kind = d->role()->kind;
        t.kind = kind == kRecordHeaderKind      ? RecordTableKind::Header
                 : kind == kRecordCompanionKind ? RecordTableKind::Companion
                 : kind == kRecordDetailKind    ? RecordTableKind::Detail
                                                : RecordTableKind::Part;
        t.typeColumn = d->role()->keyColumn;
        tables.append(t);
    }
    return tables;
}

QStringList PayRecordTableNames()
{
    QStringList names;
    for (const RecordTable& t : PayRecordTables())
        names.append(t.name);
    return names;
}

} // namespace velto::common
