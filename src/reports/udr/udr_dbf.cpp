/*
 * Copies the run's filled work table into a DBF file. The table definition drives every step: its
 * columns give the DBF fields, the SELECT list and the type each value is converted by, so the
 * three stay aligned by index. Records gather in the writer, and the finished bytes go to disk in
 * one step after the query is closed.
 */
#include "reports/udr/udr_dbf.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/sheet/dbf_writer.h"

#include <QDate>
#include <QVariant>

#include <algorithm>

namespace velto::reports::udr {

namespace {

// The DBF field of a work column: text as wide as the column (a memo as
// wide as a DBF text may be), money with its four decimals, whole numbers
// and dates as they are.
sheet::DbfField fieldOf(const db::ColumnDef& c)
{
    sheet::DbfField f;
    f.name = c.name;
    switch (c.type) {
    case 'C': f.type = 'C'; f.width = std::clamp(c.width, 1, 254); break;
    case 'M': f.type = 'C'; f.width = 254; break;
    case '$': f.type = 'N'; f.width = 20; f.decimals = 4; break;
    // A width of 6 with 5 decimals becomes 4 decimals: two places stay free for the point and one
    // digit, as in 1.2345. Widths 1 and 2 get no decimals.
    case 'N': f.type = 'N'; f.width = std::clamp(c.width, 1, 20); f.decimals = std::min(c.decimals, std::max(0, f.width - 2)); break;
    case 'I': case 'S': case '+': f.type = 'N'; f.width = 11; break;
    case 'Z': f.type = 'N'; f.width = 20; f.decimals = 6; break;
    case 'L': f.type = 'L'; break;
    case 'D': case 'Y': f.type = 'D'; break;
    default: f.type = 'C'; f.width = 254; break;
    }
    return f;
}

QVariant valueOf(const db::Value& v, const sheet::DbfField& f, char columnType)
{
    if (v.isNull())
        return {};
    switch (f.type) {
    // Money travels as Money instead of passing through a double, which cannot hold most decimal
    // fractions exactly.
    case 'N': return columnType == '$' ? QVariant::fromValue(v.asMoney()) : QVariant(v.asDouble());
    case 'D': return v.asDate();
    case 'L': return v.asBool();
    default: return v.asString();
    }
}

} // namespace

void WriteWorkTableDbf(db::Database& db, const db::TableDef& def, const QString& table, const QString& path)
{
    try {
        QList<sheet::DbfField> fields;
        QStringList names;
        for (const db::ColumnDef& c : def.columns()) {
            fields << fieldOf(c);
            names << c.name;
        }
        sheet::DbfWriter writer(fields);
        db::Query q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY RID").arg(names.join(QStringLiteral(", ")), table));
        for (q.open(); !q.eof(); q.next()) {
            QList<QVariant> record;
            record.reserve(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                record << valueOf(q.value(i), fields[i], def.columns()[i].type);
            writer.addRecord(record);
        }
        q.close();
        // The path is first touched here, so a failed read of the table writes nothing.
        WriteFileSafely(path, writer.bytes(QDate::currentDate()));
    } catch (const Error& e) {
        throw Error(e.message() + QStringLiteral(" Tablename ") + table);
    }
}

} // namespace velto::reports::udr
