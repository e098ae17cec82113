#include "journal/writers/export_support.h"

#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"

namespace velto::journal {

std::optional<QString> ExportGlParam(db::Database& db, const QString& code, const QString& key)
{
    db::Query q(db, QStringLiteral("SELECT PARAMETER FROM GLPARA WHERE CODE = :CODE AND [KEY] = :KEY"));
    q.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("KEY"), key);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.value(0).asString();
}

QString JournalLineColumns(db::Database& db, const QStringList& fixed, const QStringList& named)
{
    const db::TableDef& lines = db::Catalogue::instance().get(QStringLiteral("GLCOST"));
    QStringList out;
    for (const QString& name : fixed + named)
        if (const db::ColumnDef* c = lines.column(name.trimmed()); c && db.columnExists(lines.name(), c->name)) {
            const QString quoted = QLatin1Char('[') + c->name + QLatin1Char(']');
            if (!out.contains(quoted))
                out << quoted;
        }
    return out.join(QStringLiteral(", "));
}

void RefuseBlankExportName(const QString& file)
{
    if (file.trimmed().isEmpty())
        throw InputError(QStringLiteral("File path cannot blank"));
}

void PutText(sheet::Sheet& s, int row, int col, const QString& text)
{
    if (!text.isEmpty())
        s.set(row, col, sheet::CellValue::str(text));
}

void AutoFitColumns(sheet::Sheet& s, int firstCol, int lastCol)
{
    QMap<int, qsizetype> widest;
    for (auto it = s.cells().cbegin(); it != s.cells().cend(); ++it) {
        const int c = it.key().col;
        if (c < firstCol || c > lastCol)
            continue;
        const sheet::CellValue& v = it.value().value;
        const QString& pattern = it.value().format.numFormat;
        QString shown;
        if (v.type == sheet::CellValue::Type::Date)
            shown = QStringLiteral("dd/mm/yyyy");
        else if ((v.type == sheet::CellValue::Type::Number || v.type == sheet::CellValue::Type::Formula)
                 && !pattern.isEmpty())
            shown = common::formatFloat(pattern, v.number);
        else if (v.type == sheet::CellValue::Type::Formula)
            shown = QString::number(v.number);
        else
            shown = v.toText();
        widest[c] = std::max(widest.value(c), shown.size());
    }
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
        if (it.value() > 0)
            s.setColumnWidth(it.key(), std::min(255.0, double(it.value()) + 2));
}

QString CostCentreColumn(int n)
{
    return sheet::columnLetters(2 + n);
}

ExportLookups::Row ExportLookups::read(const QString& sql, const QString& category, const QString& code)
{
    db::Query q(db_, sql);
    q.bind(QStringLiteral("CODE"), code);
    if (!category.isNull())
        q.bind(QStringLiteral("CATEGORY"), category);
    q.open();
    if (q.eof())
        return std::nullopt;
    QHash<QString, QString> row;
    const QStringList names = q.columnNames();
    for (int i = 0; i < names.size(); ++i)
        row.insert(names[i].toUpper(), q.value(i).asString());
    return row;
}

const QHash<QString, QString>* ExportLookups::account(const QString& code)
{
    auto it = accounts_.find(code);
    if (it == accounts_.end())
        it = accounts_.insert(code, read(QStringLiteral("SELECT * FROM GLCODE WHERE GLCODE = :CODE"), QString(), code));
    return it->has_value() ? &**it : nullptr;
}

std::optional<QString> ExportLookups::codeField(const QString& category, const QString& code, const QString& column)
{
    const QString key = category + QChar(0x1f) + code;
    auto it = codes_.find(key);
    if (it == codes_.end())
        it = codes_.insert(key, read(QStringLiteral("SELECT * FROM CODE WHERE CATEGORY = :CATEGORY AND CODE = :CODE"),
                                     category, code));
    if (!it->has_value())
        return std::nullopt;
    return (*it)->value(column.toUpper());
}

} // namespace velto::journal
