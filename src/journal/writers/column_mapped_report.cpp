#include "journal/writers/column_mapped_report.h"

#include "journal/writers/export_support.h"
#include "journal/writers/standard_journal.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/workbook.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

namespace velto::journal {

namespace column_mapped_report {

QString cm(const char* s) { return QString::fromLatin1(s); }

struct Mapping {
    QString table;           // as the catalogue names it
    QStringList columns;     // likewise, in the mapping's order
    QStringList captions;
    QString employeeColumn;  // the table's employee number; empty: not per employee
};

// The users' own tables (logons, rights, their passwords and audit) and any
// table that keeps a password or pass phrase are no journal data.
bool holdsSecrets(const db::TableDef& def)
{
    static const QStringList userTables{cm("PASS"),    cm("PASSTBL"),   cm("PASSWORK"),     cm("PASSSAVE"),
                                        cm("INTPASS"), cm("USERAUDIT"), cm("USERAUDIT_RPT")};
    if (userTables.contains(def.name(), Qt::CaseInsensitive))
        return true;
    for (const db::ColumnDef& c : def.columns()) {
        const QString n = c.name.toUpper();
        if (n == QLatin1String("PWD") || n.endsWith(QLatin1String("PASSWORD")) || n.contains(QLatin1String("PASSPHRASE")))
            return true;
    }
    return false;
}

QString employeeColumnOf(const db::TableDef& def)
{
    for (const char* c : {"EMP_NO", "EMPCODE"})
        if (const db::ColumnDef* col = def.column(cm(c)))
            return col->name;
    return {};
}

// The group's first table in sorted order and its columns; nullopt without
// a table or captions.
std::optional<Mapping> readMapping(db::Database& db, const QString& group)
{
    db::Query tables(db, cm("SELECT DISTINCT TABLE_NAME FROM COLUMN_TO_XLS_MAP_SETUP WHERE GROUP_CODE = :G"));
    tables.bind(cm("G"), group);
    QStringList names;
    for (tables.open(); !tables.eof(); tables.next())
        names << tables.value(0).asString().trimmed();
    names.removeAll(QString());
    if (names.isEmpty())
        return std::nullopt;
    std::sort(names.begin(), names.end());
    Mapping m;
    m.table = names.first();
    db::Query rows(db, cm("SELECT COLUMN_NAME, EXCEL_COLUMN_NAME FROM COLUMN_TO_XLS_MAP_SETUP WHERE GROUP_CODE = :G "
                          "AND TABLE_NAME = :T ORDER BY COLUMN_ORDER, ID"));
    rows.bind(cm("G"), group).bind(cm("T"), m.table);
    QStringList columns;
    for (rows.open(); !rows.eof(); rows.next()) {
        columns << rows.value(0).asString().trimmed();
        m.captions << rows.value(1).asString().trimmed();
    }
    if (m.captions.isEmpty())
        return std::nullopt;
    // Names from data go into the statement only as the catalogue spells
    // a table the company has and a column of it.
    const db::TableDef* def = db::Catalogue::instance().find(m.table);
    if (!def || !db.tableExists(def->name()))
        throw Error(cm("The mapped table %1 does not exist.").arg(m.table));
    m.table = def->name();
    if (holdsSecrets(*def))
        throw Error(cm("The table %1 keeps users' logons or secrets; a journal export does not list it.").arg(m.table));
    m.employeeColumn = employeeColumnOf(*def);
    for (const QString& c : std::as_const(columns)) {
        const db::ColumnDef* col = def->column(c);
        if (!col)
            throw Error(cm("The mapped column %1 is not a column of %2.").arg(c, m.table));
        m.columns << col->name;
    }
    return m;
}

} // namespace column_mapped_report

bool GenerateExcelReport(db::Database& db, const MappedReportInput& in, ui::Prompt& prompt, ui::Progress& progress)
{
    namespace c = column_mapped_report;
    const std::optional<c::Mapping> m = c::readMapping(db, in.groupCode);
    if (!m)
        throw Error(QStringLiteral("Excel group mapping not found!"));
    RefuseBlankExportName(in.fileName);
    QStringList quoted;
    for (const QString& col : m->columns)
        quoted << QLatin1Char('[') + col + QLatin1Char(']');
    QString from = QStringLiteral(" FROM [") + m->table + QLatin1Char(']');
    // A table of employees' records lists only the employees whose pay the
    // user may see.
    if (!m->employeeColumn.isEmpty())
        from += QStringLiteral(" WHERE [") + m->employeeColumn
                + QStringLiteral("] IN (SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE, EMPSERV WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO "
                                 "AND EMPSERV.USERID = :USERID ")
                + in.employeeScope.sql + QLatin1Char(')');
    auto bindScope = [&](db::Query& q) {
        if (m->employeeColumn.isEmpty())
            return;
        q.bind(QStringLiteral("USERID"), in.userId);
        in.employeeScope.bindTo(q);
    };
    db::Query counted(db, QStringLiteral("SELECT COUNT(*)") + from);
    bindScope(counted);
    counted.open();
    const int count = counted.eof() ? 0 : int(counted.value(0).asInt());

    sheet::Workbook book;
    sheet::Sheet& s = book.addSheet(in.sheetName.trimmed().isEmpty() ? QStringLiteral("Sheet1") : in.sheetName.trimmed());
    // The captions are read as the first row of the table: a table without
    // rows gives a sheet without them.
    if (count > 0)
        for (int col = 0; col < m->captions.size(); ++col)
            PutText(s, 0, col, m->captions[col]);
    db::Query rows(db, QStringLiteral("SELECT ") + quoted.join(QStringLiteral(", ")) + from + QStringLiteral(" ORDER BY ")
                           + quoted.join(QStringLiteral(", ")));
    bindScope(rows);
    {
        ui::ProgressScope scope(progress, count, QStringLiteral("Preparing Excel Report... Please Wait"));
        int row = 1;
        for (rows.open(); !rows.eof(); rows.next(), ++row) {
            if (!progress.step()) {
                prompt.warning(QString::fromLatin1(kExportStoppedMessage));
                return false;
            }
            for (int col = 0; col < m->columns.size(); ++col) {
                const db::Value v = rows.value(col);
                switch (v.kind()) {
                case db::Value::Kind::Null:
                    break;
                case db::Value::Kind::Int:
                    s.set(row, col, sheet::CellValue::num(double(v.asInt())));
                    break;
                case db::Value::Kind::Double:
                    s.set(row, col, sheet::CellValue::num(v.asDouble()));
                    break;
                case db::Value::Kind::Money:
                    s.set(row, col, sheet::CellValue::num(v.asMoney()));
                    break;
                default:
                    PutText(s, row, col, v.asString());
                    break;
                }
            }
        }
    }
    sheet::write(book, in.fileName.trimmed(),
                 in.fileName.trimmed().endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ? sheet::Format::Xlsx
                                                                                           : sheet::Format::Xls);
    if (in.openFile)
        in.openFile(in.fileName.trimmed());
    return true;
}

bool WriteMappedTableReport(db::Database& db, const JournalExportRequest& r, ui::Prompt& prompt, ui::Progress& progress)
{
    MappedReportInput in;
    in.fileName = r.file1;
    in.openFile = r.openFile;
    in.userId = r.userId;
    in.employeeScope = r.employeeScope;
    return GenerateExcelReport(db, in, prompt, progress);
}

} // namespace velto::journal
