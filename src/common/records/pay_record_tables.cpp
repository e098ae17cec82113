#include "common/records/pay_record_tables.h"

#include "platform/db/schema.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::common {

namespace {

const QString kRecordKinds[] = {kRecordHeaderKind, kRecordCompanionKind, kRecordDetailKind, kRecordPartKind};

// The table's role in the pay record (a table may have other roles too).
const db::TableRole& recordRole(const db::TableDef& d)
{
    for (const QString& kind : kRecordKinds)
        if (const db::TableRole* r = d.role(kind))
            return *r;
    throw Error(QStringLiteral("Not a table of the pay record: ") + d.name());
}

} // namespace

QList<RecordTable> PayRecordTables()
{
    const db::Catalogue& cat = db::Catalogue::instance();
    QList<const db::TableDef*> defs;
    for (const QString& kind : kRecordKinds)
        defs += cat.withRole(kind);
    std::stable_sort(defs.begin(), defs.end(), [](const db::TableDef* a, const db::TableDef* b) {
        return recordRole(*a).order < recordRole(*b).order;
    });
    // A program without the pay engine (a subsystem's own tests) has no
    // pay record; one with it has its header first.
    if (!defs.isEmpty() && recordRole(*defs.front()).kind != kRecordHeaderKind)
        throw Error(QStringLiteral("The pay record's tables have no header"));
    QList<RecordTable> tables;
    for (const db::TableDef* d : defs) {
        RecordTable t;
        t.name = d->name();
        const db::TableRole& role = recordRole(*d);
        const QString& kind = role.kind;
        t.kind = kind == kRecordHeaderKind      ? RecordTableKind::Header
                 : kind == kRecordCompanionKind ? RecordTableKind::Companion
                 : kind == kRecordDetailKind    ? RecordTableKind::Detail
                                                : RecordTableKind::Part;
        t.typeColumn = role.keyColumn;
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

db::RowKey RecordRowKey(const RecordTable& table)
{
    const QStringList record{QStringLiteral("PERIOD"), QStringLiteral("CYCLE"), QStringLiteral("EMPCODE")};
    switch (table.kind) {
    case RecordTableKind::Header:
    case RecordTableKind::Companion:
        return db::RowKey(record);
    case RecordTableKind::Detail:
        if (!table.typeColumn.isEmpty())
            return db::RowKey(record + QStringList{table.typeColumn});
        break;
    case RecordTableKind::Part:
        break;
    }
    return db::RowKey(QStringList{QStringLiteral("RID")} + record);
}

} // namespace velto::common
