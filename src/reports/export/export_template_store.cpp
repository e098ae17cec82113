#include "reports/export/export_template_store.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"

#include <QSet>
#include <algorithm>

namespace velto::reports {

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

[[noreturn]] void refuseRow(const QString& where, const QString& why)
{
    throw InputError(where + S(": ") + why);
}

// A text within the width its column holds.
void checkWidth(const QString& where, const char* table, const char* column, const QString& value)
{
    const db::TableDef* def = db::Catalogue::instance().find(QLatin1String(table));
    const db::ColumnDef* c = def ? def->column(QLatin1String(column)) : nullptr;
    if (c && c->type == 'C' && c->width > 0 && value.size() > c->width)
        refuseRow(where, S("%1 \"%2\" is longer than the %3 characters it holds.").arg(QLatin1String(column), value).arg(c->width));
}

} // namespace

QStringList ExportTemplateQueries(const QList<ExportParameter>& parameters)
{
    QList<ExportParameter> ordered = parameters;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ExportParameter& a, const ExportParameter& b) { return a.seqNo < b.seqNo; });
    QStringList select, filters, orders;
    QString groupBy;
    bool hasGroupBy = false;
    for (const ExportParameter& p : std::as_const(ordered)) {
        if (p.parameter == QLatin1String("SELECT"))
            select << p.value;
        else if (p.parameter == QLatin1String("FILTERS"))
            filters << (p.value.trimmed() == QLatin1String("SYSTEM_QUERY") ? QString() : p.value);
        else if (p.parameter == QLatin1String("GROUPBY") && !hasGroupBy) {
            groupBy = p.value;
            hasGroupBy = true;
        } else if (p.parameter == QLatin1String("ORDERBY"))
            orders << p.value;
    }
    if (select.isEmpty())
        return {};
    QString base = select.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (const QString& f : std::as_const(filters))
        base += QLatin1Char(' ') + f;
    if (hasGroupBy)
        base += QLatin1Char('\n') + groupBy;
    if (orders.isEmpty())
        return {base};
    QStringList out;
    for (const QString& o : std::as_const(orders))
        out << base + QLatin1Char('\n') + o;
    return out;
}

ExportTemplateStore::ExportTemplateStore(db::Database& db, bool mayWrite) : db_(db), write_(mayWrite)
{
    registerExportTables();
}

void ExportTemplateStore::requireWrite() const
{
    if (!write_)
        throw InputError(S("Sorry, Access Denied!"));
}

QStringList ExportTemplateStore::ids() const
{
    QSet<QString> seen;
    QStringList out;
    const auto read = [&](const char* sql, const char* column) {
        db::Query q(db_, QLatin1String(sql));
        for (q.open(); !q.eof(); q.next()) {
            const QString id = q.text(QLatin1String(column)).trimmed();
            if (!id.isEmpty() && !seen.contains(id)) {
                seen.insert(id);
                out << id;
            }
        }
    };
    if (db_.tableExists(S("EXPORT_PARAMETERS")))
        read("SELECT DISTINCT TABLEID FROM EXPORT_PARAMETERS", "TABLEID");
    if (db_.tableExists(S("EXPORT")))
        read("SELECT DISTINCT SECTION FROM EXPORT", "SECTION");
    std::sort(out.begin(), out.end());
    return out;
}

ExportTemplate ExportTemplateStore::load(const QString& id) const
{
    ExportTemplate t;
    t.id = id.trimmed();
    t.parameters = LoadExportParameters(db_, t.id);
    t.columns = LoadExportColumns(db_, t.id);
    return t;
}

void ExportTemplateStore::check(const ExportTemplate& t) const
{
    const QString id = t.id.trimmed();
    if (id.isEmpty())
        throw InputError(S("The template needs an id."));
    checkWidth(S("The template"), "EXPORT_PARAMETERS", "TABLEID", id);
    checkWidth(S("The template"), "EXPORT", "SECTION", id);
    for (int i = 0; i < t.parameters.size(); ++i) {
        const ExportParameter& p = t.parameters[i];
        const QString where = S("Parameter row %1").arg(i + 1);
        if (p.parameter.trimmed().isEmpty())
            refuseRow(where, S("PARAMETER is empty."));
        checkWidth(where, "EXPORT_PARAMETERS", "ID", p.id);
        checkWidth(where, "EXPORT_PARAMETERS", "PARAMETER", p.parameter);
        checkWidth(where, "EXPORT_PARAMETERS", "DESC", p.desc);
        checkWidth(where, "EXPORT_PARAMETERS", "DBTYPE", p.dbType);
        if (p.id.trimmed() == QLatin1String("HEADER") && !sheet::parseReference(p.parameter.trimmed().toUpper()))
            refuseRow(where, S("\"%1\" is not a cell such as A1.").arg(p.parameter));
        if (p.parameter.trimmed() == QLatin1String("TEMPLATE")) {
            const QString name = p.value.trimmed();
            if (!IsTemplateFileName(name))
                refuseRow(where, name + S(" is not a file name of the template folder."));
        }
    }
    QSet<int> numbers;
    for (int i = 0; i < t.columns.size(); ++i) {
        const ExportColumn& c = t.columns[i];
        const QString where = S("Column row %1").arg(i + 1);
        if (sheet::columnIndex(c.column.trimmed().toUpper()) < 0)
            refuseRow(where, S("\"%1\" is not a sheet column such as A or AB.").arg(c.column));
        if (c.fieldName.trimmed().isEmpty())
            refuseRow(where, S("FIELD_NAME is empty."));
        if (numbers.contains(c.no))
            refuseRow(where, S("NO %1 is used twice.").arg(c.no));
        numbers.insert(c.no);
        checkWidth(where, "EXPORT", "COLUMN", c.column.trimmed());
        checkWidth(where, "EXPORT", "DESCRIPTION", c.description);
        checkWidth(where, "EXPORT", "FIELD_NAME", c.fieldName);
        checkWidth(where, "EXPORT", "TYPE", c.type);
        checkWidth(where, "EXPORT", "FORMAT", c.format);
        checkWidth(where, "EXPORT", "FUNCTION", c.function);
        checkWidth(where, "EXPORT", "CATEGORY", c.category);
        if (c.fieldName.trimmed().toUpper() == QLatin1String("SQL2") && c.type.trimmed() == QLatin1String("C")) {
            try {
                CheckSingleSelect(c.formula);
            } catch (const InputError& e) {
                refuseRow(where, e.message());
            }
        }
    }
    // The query the export will run, under the export's own check.
    for (const QString& sql : ExportTemplateQueries(t.parameters)) {
        try {
            CheckSingleSelect(sql);
        } catch (const InputError& e) {
            throw InputError(S("The template's query: ") + e.message());
        }
    }
}

void ExportTemplateStore::save(const ExportTemplate& t)
{
    requireWrite();
    check(t);
    const QString id = t.id.trimmed();
    db::Transaction tx(db_);
    db::Query::run(db_, S("DELETE FROM EXPORT_PARAMETERS WHERE TABLEID = :T"), {{S("T"), id}});
    db::Query::run(db_, S("DELETE FROM EXPORT WHERE SECTION = :T"), {{S("T"), id}});
    db::Query p(db_, S("INSERT INTO EXPORT_PARAMETERS (TABLEID, ID, PARAMETER, PARAMETER_VALUE, SEQNO, [DESC], DBTYPE) "
                       "VALUES (:T, :I, :P, :V, :S, :D, :Y)"));
    for (const ExportParameter& r : t.parameters) {
        p.bind(S("T"), id)
            .bind(S("I"), r.id.trimmed())
            .bind(S("P"), r.parameter.trimmed())
            .bind(S("V"), r.value)
            .bind(S("S"), r.seqNo)
            .bind(S("D"), r.desc)
            .bind(S("Y"), r.dbType.trimmed());
        p.exec();
    }
    db::Query c(db_, S("INSERT INTO EXPORT (SECTION, NO, [COLUMN], DESCRIPTION, FIELD_NAME, [TYPE], [FORMAT], FORMULA, "
                       "[FUNCTION], CATEGORY) VALUES (:T, :N, :C, :D, :F, :Y, :M, :R, :U, :K)"));
    for (const ExportColumn& r : t.columns) {
        c.bind(S("T"), id)
            .bind(S("N"), r.no)
            .bind(S("C"), r.column.trimmed().toUpper())
            .bind(S("D"), r.description)
            .bind(S("F"), r.fieldName.trimmed())
            .bind(S("Y"), r.type.trimmed())
            .bind(S("M"), r.format)
            .bind(S("R"), r.formula)
            .bind(S("U"), r.function.trimmed())
            .bind(S("K"), r.category.trimmed());
        c.exec();
    }
    tx.commit();
}

void ExportTemplateStore::remove(const QString& id)
{
    requireWrite();
    db::Transaction tx(db_);
    db::Query::run(db_, S("DELETE FROM EXPORT_PARAMETERS WHERE TABLEID = :T"), {{S("T"), id.trimmed()}});
    db::Query::run(db_, S("DELETE FROM EXPORT WHERE SECTION = :T"), {{S("T"), id.trimmed()}});
    tx.commit();
}

} // namespace velto::reports
