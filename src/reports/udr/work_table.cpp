/*
 * Designs, names, creates and drops the temporary table of a report run, and words the ORDER BY
 * that reads it back. BuildWorkTableLayout turns the sort key and the report's columns into a
 * table definition, the sort fields and the list of columns to print; WorkTableOrderClause needs
 * that same layout. WorkTable ties the table's life to an object's scope. Refused input raises
 * InputError, while a column with an unusable width or type leaves a message in the layout.
 */
#include "reports/udr/work_table.h"

#include "platform/db/database.h"

#include <QDateTime>
#include <QRegularExpression>

namespace velto::reports::udr {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Accepts field1 to field999; field0, field01 and field1000 fail. Names that pass go into the
// ORDER BY text as they are.
bool isWorkColumnName(const QString& name)
{
    static const QRegularExpression re(S("^field[1-9][0-9]{0,2}$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

} // namespace

// Only ASCII letters, digits and underscores of the user ID survive, so "a.b_1" contributes
// "AB_1"; the time adds twelve digits.
QString WorkTableName(const QString& userId, const QDateTime& at)
{
    QString user;
    for (const QChar ch : userId)
        if (ch.isLetterOrNumber() && ch.unicode() < 128) user += ch.toUpper();
        else if (ch == QLatin1Char('_')) user += ch;
    return S("#TEMP_") + user + at.toString(S("yyMMddHHmmss"));
}

WorkTableLayout BuildWorkTableLayout(const QString& tableName, int sortKey, const QList<ReportColumn>& columns,
                                     bool mailMerge)
{
    if (sortKey < 1 || sortKey > 15) throw InputError(S("Sort report by cannot be blank !"));
    WorkTableLayout out;
    QList<db::ColumnDef> cols;
    if (sortKey <= 11) {
        static const std::pair<char, int> keyTypes[] = {{'C', 12}, {'C', 40}, {'C', 1}, {'C', 1}, {'C', 8}, {'C', 8},
                                                        {'C', 10}, {'C', 8},  {'C', 8}, {'$', 0}, {'C', 9}};
        // The table is indexed by key minus one: key 2 makes field1 a text of 40, key 10 a money
        // column.
        cols.append(db::ColumnDef(S("field1"), keyTypes[sortKey - 1].first, keyTypes[sortKey - 1].second));
        cols.append(db::ColumnDef(S("ID"), 'I'));
        out.sortFields = {S("field1")};
    } else if (sortKey == 12) {
        cols.append(db::ColumnDef(S("field1"), 'C', 10));
        cols.append(db::ColumnDef(S("field2"), 'C', 10));
        cols.append(db::ColumnDef(S("field3"), 'C', 40));
        cols.append(db::ColumnDef(S("ID"), 'I'));
        out.sortFields = {S("field1"), S("field2"), S("field3")};
    }
    // Keys 13, 14 and 15 sort by the first one, two or three report columns, and ID follows
    // directly after them. For lower keys this is 0, which the count of made columns never equals,
    // so no second ID is added.
    const int idAfter = sortKey >= 13 ? sortKey - 12 : 0;
    int made = 0;
    QStringList seen;
    for (const ReportColumn& c : columns) {
        if (c.database1 == QLatin1String("EMP_LVTX") && c.field == QLatin1String("TX_ALLOCATE")) continue;
        if (!isWorkColumnName(c.field2) || seen.contains(c.field2.toLower()))
            throw InputError(S("Invalid work column name \"%1\" of column %2").arg(c.field2).arg(c.id));
        db::ColumnDef def;
        const QString t = c.type1;
        if (t == QLatin1String("A") || t == QLatin1String("M") || t == QLatin1String("L") ||
            (t == QLatin1String("D") && mailMerge)) {
            // A missing width costs the column only its fixed size: it becomes a memo and stays in
            // the report, whereas an unknown type below leaves the column out altogether.
            if (c.width <= 0) {
                out.messages << S("Invalid Field Width ") + c.field;
                def = db::ColumnDef(c.field2.toLower(), 'M');
            } else {
                def = db::ColumnDef(c.field2.toLower(), 'C', c.width);
            }
        } else if (t == QLatin1String("N")) {
            def = db::ColumnDef(c.field2.toLower(), '$');
        } else if (t == QLatin1String("D")) {
            def = db::ColumnDef(c.field2.toLower(), 'D');
        } else {
            out.messages << S("Invalid Field Type ") + c.field + S(" Data type : ") + c.type1;
            continue;
        }
        seen << c.field2.toLower();
        cols.append(def);
        ReportColumn printed = c;
        printed.field2 = c.field2.toLower();
        out.printed.append(printed);
        if (++made == idAfter) cols.append(db::ColumnDef(S("ID"), 'I'));
    }
    // With key 15 and two usable columns the loop never reached three, so ID goes in here and the
    // sort fields are those two.
    if (idAfter > 0 && made < idAfter) cols.append(db::ColumnDef(S("ID"), 'I'));
    if (sortKey >= 13)
        for (int i = 0; i < idAfter && i < out.printed.size(); ++i) out.sortFields << out.printed[i].field2.toLower();
    cols.append(db::ColumnDef(S("COL1"), 'C', 6));
    cols.append(db::ColumnDef(S("COL2"), 'C', 6));
    cols.append(db::ColumnDef(S("HIDE_WAGE"), 'C', 1));
    cols.append(db::ColumnDef(S("EMP_NAME"), 'C', 40));
    cols.append(db::ColumnDef(S("EMP_NO"), 'C', 12));
    out.def = db::TableDef(tableName, cols,
                           {db::IndexDef(S("PRIMARY"), out.sortFields + QStringList{S("ID")}),
                            db::IndexDef(S("TABLE6"), QStringList{S("EMP_NO"), S("ID")})});
    return out;
}

QString WorkTableOrderClause(int sortKey, bool desc, const QString& column1, const QString& column2,
                             const WorkTableLayout& layout)
{
    // Table columns such as ID or EMP_NAME are refused too, since a sort choice must be a fieldN
    // column.
    const auto checked = [&](const QString& name, const char* message) {
        const db::ColumnDef* c = layout.def.column(name.trimmed());
        if (!c || !isWorkColumnName(c->name)) throw InputError(S(message));
        return c->name;
    };
    QStringList base = layout.sortFields;
    if (base.isEmpty()) base << S("ID");
    QString order;
    for (int i = 0; i < base.size(); ++i) order += (i ? S(",") : QString()) + base[i] + (desc ? S(" desc") : QString());
    const QString c1 = column1.trimmed().isEmpty() ? QString() : checked(column1, "Invalid first column sort !");
    const QString c2 = column2.trimmed().isEmpty() ? QString() : checked(column2, "Invalid second column sort !");
    // Ascending on field1 with only field4 chosen gives "field1,field4,id"; emp_name comes in when
    // neither or both columns are chosen.
    if (c1.isEmpty() && c2.isEmpty())
        order += desc ? S(",emp_name desc") : S(",emp_name,id");
    else if (!c1.isEmpty() && !c2.isEmpty())
        order += desc ? S(",%1 desc,%2 desc,emp_name desc").arg(c1, c2) : S(",%1,%2,emp_name,id").arg(c1, c2);
    else
        order += desc ? S(",%1 desc").arg(c1.isEmpty() ? c2 : c1) : S(",%1,id").arg(c1.isEmpty() ? c2 : c1);
    Q_UNUSED(sortKey);
    return order;
}

WorkTable::WorkTable(db::Database& db, const db::TableDef& def) : db_(db), name_(def.name())
{
    // If this throws, the object was never built and its destructor does not run, so no drop is
    // tried.
    db_.createTempTable(def);
}

WorkTable::~WorkTable()
{
    try {
        drop();
    } catch (const velto::Error&) {
        // A failed drop leaves the table to the end of the connection.
    }
}

void WorkTable::drop()
{
    if (dropped_) return;
    // Set before the drop, so the destructor does not repeat a drop that failed.
    dropped_ = true;
    db_.dropTable(name_);
}

} // namespace velto::reports::udr
