#include "reports/export/export_template.h"

#include "common/records/owned_tables.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/error.h"
#include "platform/sheet/xlsx_patcher.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace velto::reports {

namespace {

QString exportText(const char* s) { return QString::fromLatin1(s); }

const QString kExportProgressText = QStringLiteral("Function in progress!");

bool isXlsxFileName(const QString& file) { return file.toUpper().contains(QLatin1String(".XLSX")); }

// 1-based sheet row and column letters to a position.
sheet::CellPos templateCell(const QString& columnLetters, int row)
{
    const int col = sheet::columnIndex(columnLetters.trimmed().toUpper());
    if (col < 0)
        throw InputError(QStringLiteral("Invalid column ") + columnLetters + QStringLiteral(" in the export template."));
    return sheet::CellPos{row - 1, col};
}

// The width a cell's text takes, numbers as "#,##0.00" shows them.
int templateTextWidth(const sheet::CellValue& v)
{
    if (v.type != sheet::CellValue::Type::Number)
        return int(v.toText().size());
    double a = std::fabs(v.number);
    int digits = 1;
    while (a >= 10 && digits < 20) {
        a /= 10;
        ++digits;
    }
    return digits + (digits - 1) / 3 + 3 + (v.number < 0 ? 1 : 0);
}

sheet::CellFormat templateBorders()
{
    sheet::CellFormat f;
    for (int i = 0; i < 4; ++i) {
        f.border[i] = sheet::BorderStyle::Thin;
        f.borderColour[i] = 8;
    }
    return f;
}

} // namespace

void registerExportTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("EXPORT_PARAMETERS")))
        return;
    cat.add(db::TableDef(QStringLiteral("EXPORT_PARAMETERS"),
        {{"TABLEID", 'C', 20}, {"ID", 'C', 10}, {"PARAMETER", 'C', 40}, {"PARAMETER_VALUE", 'M'}, {"SEQNO", 'I'},
         {"DESC", 'C', 60}, {"DBTYPE", 'C', 1}},
        {db::IndexDef("TABLEID", "TABLEID;SEQNO"), db::IndexDef("PARAMETER", "TABLEID;PARAMETER")}));
    // The sheet columns of a template; the field-name column holds no blank
    // in its name, which neither engine's plain identifiers allow.
    cat.add(db::TableDef(QStringLiteral("EXPORT"),
        {{"SECTION", 'C', 20}, {"NO", 'I'}, {"COLUMN", 'C', 3}, {"DESCRIPTION", 'C', 60}, {"FIELD_NAME", 'C', 40},
         {"TYPE", 'C', 1}, {"FORMAT", 'C', 30}, {"FORMULA", 'M'}, {"FUNCTION", 'C', 20}, {"CATEGORY", 'C', 8},
         {"TABLE", 'C', 20}},
        {db::IndexDef("SECTION", "SECTION;NO")}));
}

QList<ExportParameter> LoadExportParameters(db::Database& db, const QString& templateId)
{
    // A company without export templates has nothing to offer.
    if (!db.tableExists(QStringLiteral("EXPORT_PARAMETERS")))
        return {};
    const bool hasType = db.columnExists(QStringLiteral("EXPORT_PARAMETERS"), QStringLiteral("DBTYPE"));
    db::Query q(db, QStringLiteral("SELECT * FROM EXPORT_PARAMETERS WHERE TABLEID = :T ORDER BY SEQNO, RID"));
    q.bind(QStringLiteral("T"), templateId);
    QList<ExportParameter> out;
    for (q.open(); !q.eof(); q.next()) {
        ExportParameter p;
        p.id = q.text(QStringLiteral("ID")).trimmed();
        p.parameter = q.text(QStringLiteral("PARAMETER")).trimmed();
        p.value = q.text(QStringLiteral("PARAMETER_VALUE"));
        p.seqNo = int(q.integer(QStringLiteral("SEQNO")));
        p.desc = q.text(QStringLiteral("DESC"));
        p.hasDbType = hasType;
        if (hasType)
            p.dbType = q.text(QStringLiteral("DBTYPE")).trimmed();
        out.append(p);
    }
    return out;
}

QList<ExportColumn> LoadExportColumns(db::Database& db, const QString& section)
{
    if (!db.tableExists(QStringLiteral("EXPORT")))
        return {};
    db::Query q(db, QStringLiteral("SELECT * FROM EXPORT WHERE SECTION = :S ORDER BY NO, RID"));
    q.bind(QStringLiteral("S"), section);
    QList<ExportColumn> out;
    for (q.open(); !q.eof(); q.next()) {
        ExportColumn c;
        c.no = int(q.integer(QStringLiteral("NO")));
        c.column = q.text(QStringLiteral("COLUMN")).trimmed();
        c.description = q.text(QStringLiteral("DESCRIPTION"));
        c.fieldName = q.text(QStringLiteral("FIELD_NAME")).trimmed();
        c.type = q.text(QStringLiteral("TYPE")).trimmed();
        c.format = q.text(QStringLiteral("FORMAT")).trimmed();
        c.formula = q.text(QStringLiteral("FORMULA"));
        c.function = q.text(QStringLiteral("FUNCTION")).trimmed();
        c.category = q.text(QStringLiteral("CATEGORY")).trimmed();
        out.append(c);
    }
    return out;
}

ExportParamValue ExportParameterToken(const QString& name, const QString& token, QDate today, const QString& loginPeriod,
                                      const QString& userId)
{
    ExportParamValue v;
    const QString t = token.trimmed();
    const QString n = name.trimmed().toUpper();
    if (t == QLatin1String("PERIOD")) {
        v.text = loginPeriod;
    } else if (t == QLatin1String("USERID")) {
        v.text = userId;
    } else if (t == QLatin1String("NOW")) {
        v.text = common::formatDate(QStringLiteral("mm-dd-yyyy"), today);
    } else if (n == QLatin1String("NOW")) {
        v.isDate = true;
        v.date = today.addDays(t.toInt());
    } else if (n == QLatin1String("TERMDATE")) {
        v.isDate = true;
        v.date = common::MonthEndDate(today).addDays(t.toInt());
    } else if (t == QLatin1String("NEXT_MONTH")) {
        v.isDate = true;
        v.date = common::MonthEndDate(QDate(today.year(), today.month(), 1).addMonths(1));
    } else if (t == QLatin1String("LAST_MONTH")) {
        v.isDate = true;
        v.date = QDate(today.year(), today.month(), 1).addMonths(-1);
    }
    return v;
}

std::array<QString, 12> ExportMonthCaptions(const QString& firstPeriod)
{
    std::array<QString, 12> out;
    bool ok = false;
    const int first = firstPeriod.mid(4, 2).toInt(&ok);
    for (int i = 0; i < 12; ++i) {
        const int month = ok && first >= 1 && first <= 12 ? (first - 1 + i) % 12 + 1 : i + 1;
        out[size_t(i)] = common::MonthName(month).left(3);
    }
    return out;
}

QString ExportHeading(const QString& description, const std::array<QString, 12>& captions)
{
    for (int m = 1; m <= 12; ++m)
        if (description == common::MonthName(m).left(3))
            return captions[size_t(m - 1)];
    return description;
}

namespace {

[[noreturn]] void refuseStoredSql(const char* why)
{
    throw InputError(QStringLiteral("The export's stored query was refused: ") + QString::fromLatin1(why));
}

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

QSet<QString> wordSet(std::initializer_list<const char*> words)
{
    QSet<QString> out;
    for (const char* w : words)
        out.insert(QLatin1String(w));
    return out;
}

// The functions a stored query may call: aggregates and plain value
// functions of both engines. Anything else (sequence setters, server
// files, sleeps, settings) is refused by name.
const QSet<QString>& allowedFunctions()
{
    static const QSet<QString> f = wordSet({
        "COUNT", "SUM", "MIN", "MAX", "AVG", "COALESCE", "NULLIF", "IFNULL", "UPPER", "LOWER", "TRIM", "LTRIM",
        "RTRIM", "SUBSTR", "SUBSTRING", "LENGTH", "ROUND", "ABS", "CAST", "REPLACE", "VARCHAR", "CHAR", "NUMERIC",
        "DECIMAL"});
    return f;
}

// Words of the statement itself that a parenthesis may follow.
const QSet<QString>& keywordsBeforeParenthesis()
{
    static const QSet<QString> k = wordSet({
        "SELECT", "FROM", "JOIN", "ON", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "ANY", "ALL", "SOME", "AS",
        "WHEN", "THEN", "ELSE", "CASE", "END", "BY", "HAVING", "UNION", "INTERSECT", "EXCEPT", "DISTINCT", "USING",
        "BETWEEN", "IS", "LIKE", "ESCAPE", "NULL", "DESC", "ASC", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS"});
    return k;
}

// FOR: a SELECT ... FOR UPDATE locks rows; INTO makes a table.
const QSet<QString>& writingWords()
{
    static const QSet<QString> w = wordSet({
        "INSERT", "UPDATE", "DELETE", "DROP", "ALTER", "CREATE", "ATTACH", "DETACH", "PRAGMA", "GRANT", "REVOKE",
        "TRUNCATE", "COPY", "INTO", "VACUUM", "MERGE", "CALL", "EXECUTE", "EXEC", "LOCK", "REINDEX", "COMMIT",
        "ROLLBACK", "BEGIN", "SAVEPOINT", "RELEASE", "LISTEN", "NOTIFY", "SET", "RESET", "DO", "FOR", "RETURNING"});
    return w;
}

} // namespace

void CheckSingleSelect(const QString& sql, const QSet<QString>& schemas)
{
    // The text as both engines read it: quoted texts of every kind
    // ('...' with '' inside, E'...' with backslash escapes, $tag$...$tag$,
    // "..." and [...] names) are blanked, so that only the statement's own
    // words, signs and statement ends are judged.
    QString bare;
    bare.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const bool escapeString = (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < n
                                  && sql[i + 1] == QLatin1Char('\'') && (i == 0 || !isWordChar(sql[i - 1]));
        if (c == QLatin1Char('\'') || escapeString) {
            qsizetype j = escapeString ? i + 2 : i + 1;
            bool closed = false;
            while (j < n) {
                if (escapeString && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed)
                refuseStoredSql("a quoted text is not closed.");
            bare += QString(j - i, QLatin1Char(' '));
            i = j;
            continue;
        }
        if (c == QLatin1Char('$') && (i == 0 || !isWordChar(sql[i - 1]))) {
            // $tag$ ... $tag$ (a tag of letters, digits and _ or none); a
            // $1-style sign is no quote but no stored query holds one.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            if (j >= n || sql[j] != QLatin1Char('$'))
                refuseStoredSql("it holds a \"$\" sign outside a quoted text.");
            const QString tag = sql.mid(i, j - i + 1);
            const qsizetype close = sql.indexOf(tag, j + 1);
            if (close < 0)
                refuseStoredSql("a quoted text is not closed.");
            const qsizetype end = close + tag.size();
            bare += QString(end - i, QLatin1Char(' '));
            i = end;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar closeChar = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (sql[j] == closeChar) {
                    if (closeChar != QLatin1Char(']') && j + 1 < n && sql[j + 1] == closeChar) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!closed)
                refuseStoredSql("a quoted text is not closed.");
            // A quoted name stays a name: it is judged as a word.
            const QString name = sql.mid(i + 1, j - i - 2).replace(QString(2, closeChar), QString(closeChar));
            bool plain = !name.isEmpty() && isWordStart(name[0]);
            for (QChar ch : name)
                plain = plain && (ch.isLetterOrNumber() || ch == QLatin1Char('_'));
            if (!plain)
                refuseStoredSql("it holds a quoted name that is not a plain name.");
            bare += QLatin1Char(' ') + name + QString(j - i - 1 - name.size(), QLatin1Char(' '));
            i = j;
            continue;
        }
        bare += c;
        ++i;
    }
    QString body = bare.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    if (body.contains(QLatin1Char(';')))
        refuseStoredSql("it holds more than one statement.");
    if (body.contains(QLatin1String("--")) || body.contains(QLatin1String("/*")) || body.contains(QLatin1Char('#')))
        refuseStoredSql("it holds a comment.");
    if (body.contains(QLatin1Char('\\')))
        refuseStoredSql("it holds a backslash outside a quoted text.");

    static const QSet<QString> defaultSchemas = {QStringLiteral("MAIN"), QStringLiteral("TEMP"),
                                                 QStringLiteral("TEMPORARY"), QStringLiteral("PUBLIC"),
                                                 QStringLiteral("INFORMATION_SCHEMA")};
    bool first = true;
    const qsizetype m = body.size();
    for (qsizetype i = 0; i < m;) {
        // Words only: a letter after a digit is part of a number ("1e3").
        if (!isWordStart(body[i]) || (i > 0 && (body[i - 1].isLetterOrNumber() || body[i - 1] == QLatin1Char('_')))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < m && (body[j].isLetterOrNumber() || body[j] == QLatin1Char('_') || body[j] == QLatin1Char('$')))
            ++j;
        const QString w = body.mid(i, j - i).toUpper();
        qsizetype k = j;
        while (k < m && body[k].isSpace())
            ++k;
        const QChar next = k < m ? body[k] : QChar();
        i = j;
        if (first) {
            if (w != QLatin1String("SELECT"))
                refuseStoredSql("it is not a SELECT.");
            first = false;
            continue;
        }
        if (writingWords().contains(w))
            refuseStoredSql("it names a word that changes the database.");
        if (w.startsWith(QLatin1String("PG_")) || w.startsWith(QLatin1String("SQLITE_")) || w.contains(QLatin1Char('$')))
            refuseStoredSql("it names the database's own tables or functions.");
        if (next == QLatin1Char('.') && (defaultSchemas.contains(w) || schemas.contains(w)))
            refuseStoredSql("it names a table by its schema.");
        if (next == QLatin1Char('(') && !keywordsBeforeParenthesis().contains(w) && !allowedFunctions().contains(w))
            refuseStoredSql("it calls a function that a report does not use.");
    }
    if (first)
        refuseStoredSql("it is empty.");
}

bool IsTemplateFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."))
           && !QDir::isAbsolutePath(name);
}

Money ExportAge(QDate dob, QDate today)
{
    if (!dob.isValid())
        return Money();
    const int months = (today.year() * 12 + today.month()) - (dob.year() * 12 + dob.month()) + 1;
    return Money::fromRaw(qint64(months) * Money::Scale).div(qint64(12), 4).rounded(2);
}

// The place in which the stored SQL of an export runs: a read-only
// transaction (PostgreSQL: READ ONLY; SQLite: query_only) in which each
// table of an employee's rows, and each user's work table, is seen through
// a temporary view of the same name holding only the rows of the employees
// the user may see (and only his own work rows). The views come first in
// both engines' name look-up, and CheckSingleSelect refuses names given
// with their schema, so a stored query reads no other employee's rows
// whatever it selects or names its columns.
class StoredSqlScope {
public:
    StoredSqlScope(db::Database& db, const QString& userId, const common::SqlFilter& visibleEmployees) : db_(db)
    {
        try {
            build(userId, visibleEmployees);
        } catch (...) {
            undo();
            throw;
        }
    }
    ~StoredSqlScope()
    {
        try {
            undo();
        } catch (const Error&) {
            // The connection is going away with its views.
        }
    }
    StoredSqlScope(const StoredSqlScope&) = delete;
    StoredSqlScope& operator=(const StoredSqlScope&) = delete;

private:
    static QString visibleTable() { return QStringLiteral("#EXPVISIBLE"); }
    static QString userTable() { return QStringLiteral("#EXPUSER"); }

    void build(const QString& userId, const common::SqlFilter& visibleEmployees)
    {
        const bool pg = db_.engine() == db::Engine::PostgreSQL;
        for (const QString& t : {visibleTable(), userTable()})
            db_.dropTable(t);
        tempMade_ = true;
        db_.createTempTable(db::TableDef(visibleTable(), {{"EMP_NO", 'C', 20}}, {db::IndexDef("EMP_NO", "EMP_NO")}));
        db_.createTempTable(db::TableDef(userTable(), {{"USERID", 'C', 20}}));
        const QString visible = db_.dialect().tempName(visibleTable());
        const QString user = db_.dialect().tempName(userTable());
        common::SqlFilter fill = common::SqlFilter::constant(
            QStringLiteral("INSERT INTO ") + visible
            + QStringLiteral(" (EMP_NO) SELECT EMPLOYEE.EMP_NO FROM EMPLOYEE EMPLOYEE JOIN EMPSERV EMPSERV "
                             "ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO WHERE EMPSERV.USERID = "));
        fill.appendText(fill.addParam(userId));
        if (!visibleEmployees.isEmpty()) {
            fill.appendText(QStringLiteral(" "));
            fill.append(visibleEmployees);
        }
        db::Query ins(db_);
        fill.applyTo(ins);
        ins.exec();
        db::Query::run(db_, QStringLiteral("INSERT INTO ") + user + QStringLiteral(" (USERID) VALUES (:U)"),
                       {{QStringLiteral("U"), userId}});

        // Each table with the conditions on its rows.
        QMap<QString, QStringList> conditions;
        const QString inVisible = QStringLiteral(" IN (SELECT EMP_NO FROM ") + visible + QLatin1Char(')');
        conditions[QStringLiteral("EMPLOYEE")] << QStringLiteral("EMP_NO") + inVisible;
        for (const common::KeyedTable& t : common::EmployeeOwnedTables())
            conditions[t.table.toUpper()] << t.column + inVisible;
        for (const common::KeyedTable& t : common::UserWorkTables())
            conditions[t.table.toUpper()] << t.column + QStringLiteral(" IN (SELECT USERID FROM ") + user + QLatin1Char(')');
        const QString schema = pg ? db::Query::scalar(db_, QStringLiteral("SELECT current_schema()")).asString()
                                  : QStringLiteral("main");
        const QString from = db_.dialect().quote(schema) + QLatin1Char('.');
        for (auto it = conditions.cbegin(); it != conditions.cend(); ++it) {
            bool safe = db::isSafeIdentifier(it.key());
            for (const QString& c : it.value())
                safe = safe && db::isSafeIdentifier(c.section(QLatin1Char(' '), 0, 0));
            if (!safe || !db_.tableExists(it.key()))
                continue;
            const QString name = db_.dialect().quote(it.key());
            db_.execScript(QStringLiteral("CREATE TEMP VIEW ") + name + QStringLiteral(" AS SELECT * FROM ") + from + name
                           + QStringLiteral(" WHERE ") + it.value().join(QStringLiteral(" AND ")));
            views_ << name;
        }
        db_.clearStatementCache();
        transaction_ = std::make_unique<db::Transaction>(db_, db::Transaction::Local{});
        if (pg) {
            db_.execScript(QStringLiteral("SET TRANSACTION READ ONLY"));
        } else {
            db_.execScript(QStringLiteral("PRAGMA query_only = 1"));
            queryOnly_ = true;
        }
    }

    void undo()
    {
        transaction_.reset();
        if (queryOnly_) {
            queryOnly_ = false;
            db_.execScript(QStringLiteral("PRAGMA query_only = 0"));
        }
        for (const QString& v : std::as_const(views_))
            db_.execScript(QStringLiteral("DROP VIEW IF EXISTS ") + v);
        views_.clear();
        if (tempMade_) {
            tempMade_ = false;
            for (const QString& t : {visibleTable(), userTable()})
                db_.dropTable(t);
        }
        db_.clearStatementCache();
    }

    db::Database& db_;
    QStringList views_;
    std::unique_ptr<db::Transaction> transaction_;
    bool queryOnly_ = false;
    bool tempMade_ = false;
};

ReportExporter::ReportExporter(db::Database& db, ExportContext ctx, ui::Progress& progress)
    : db_(db), ctx_(std::move(ctx)), progress_(progress)
{
    registerExportTables();
}

ReportExporter::~ReportExporter() = default;

bool ReportExporter::openScope()
{
    if (scope_)
        return false;
    scope_ = std::make_unique<StoredSqlScope>(db_, ctx_.userId, ctx_.visibleEmployees);
    return true;
}

void ReportExporter::closeScope() { scope_.reset(); }

const QSet<QString>& ReportExporter::schemas()
{
    // The connection's schema names, which a stored query may not put
    // before a table's name.
    if (!schemasRead_) {
        schemasRead_ = true;
        if (db_.engine() == db::Engine::PostgreSQL) {
            db::Query q(db_, QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace"));
            for (q.open(); !q.eof(); q.next())
                schemas_.insert(q.value(0).asString().toUpper());
        }
    }
    return schemas_;
}

QDate ReportExporter::today() const { return ctx_.today.isValid() ? ctx_.today : QDate::currentDate(); }

void ReportExporter::checkStoredSql(const QString& sql)
{
    if (!ctx_.storedSqlAllowed)
        throw InputError(QStringLiteral("The export's stored query runs only for users with the right to set up exports."));
    CheckSingleSelect(sql, schemas());
}

common::SqlFilter ReportExporter::BuildQuery(const QString& templateId)
{
    params_ = LoadExportParameters(db_, templateId);
    QStringList lines;
    for (const ExportParameter& p : std::as_const(params_))
        if (p.parameter == QLatin1String("SELECT"))
            lines << p.value;
    common::SqlFilter q = common::SqlFilter::constant(lines.join(QLatin1Char('\n')));
    q.appendText(QStringLiteral("\n"));
    for (const ExportParameter& p : std::as_const(params_)) {
        if (p.parameter != QLatin1String("FILTERS"))
            continue;
        if (p.value.trimmed() == QLatin1String("SYSTEM_QUERY")) {
            q.appendText(QStringLiteral(" "));
            q.append(ctx_.companySelectionFilter);
            q.appendText(QStringLiteral(" "));
            q.append(ctx_.employeeQueryFilter);
        } else {
            q.appendText(QLatin1Char(' ') + p.value);
        }
    }
    for (const ExportParameter& p : std::as_const(params_))
        if (p.parameter == QLatin1String("GROUPBY")) {
            q.appendText(QStringLiteral("\n") + p.value);
            break;
        }
    const bool hasOrder = std::any_of(params_.begin(), params_.end(),
                                      [](const ExportParameter& p) { return p.parameter == QLatin1String("ORDERBY"); });
    if (hasOrder && !ctx_.sortOrder.trimmed().isEmpty())
        q.appendText(QStringLiteral("\n") + ctx_.sortOrder);
    // The stored text with the program's own filters: the stored parts are
    // checked as one statement.
    checkStoredSql(q.sql);
    for (const ExportParameter& p : std::as_const(params_)) {
        if (p.id != QLatin1String("PARAM"))
            continue;
        const QString type = p.hasDbType ? p.dbType : QStringLiteral("C");
        if (type != QLatin1String("C") && type != QLatin1String("D"))
            continue;   // left unset
        if (!q.sql.contains(QLatin1Char(':') + p.parameter, Qt::CaseInsensitive))
            continue;
        const ExportParamValue v = ExportParameterToken(p.parameter, p.value, today(), ctx_.loginPeriod, ctx_.userId);
        db::Value value;
        if (type == QLatin1String("D"))
            value = v.isDate ? db::Value(v.date) : db::Value(QDate());
        else
            value = v.isDate ? db::Value(common::formatDate(QStringLiteral("mm-dd-yyyy"), v.date)) : db::Value(v.text);
        q.params.append({p.parameter, value});
    }
    return q;
}

ExportRows ReportExporter::ReadRows(const common::SqlFilter& query)
{
    // The query sees only the rows of the employees the user may see,
    // whatever it selects: the rows are not told apart afterwards by a
    // column the query itself names.
    const bool opened = openScope();
    const ScopeCloser closer(*this, opened);
    ExportRows out;
    db::Query q(db_);
    query.applyTo(q);
    try {
        q.open();
    } catch (const db::DbError& e) {
        // The user's log is written once the read-only place is left.
        q.close();
        closeScope();
        if (ctx_.logFailedSql)
            ctx_.logFailedSql(e.driverMessage(), query.sql);
        throw Error(e.driverMessage() + QStringLiteral(" SQL :") + query.sql);
    }
    for (const QString& f : q.columnNames())
        out.fields << f.toUpper();
    const int n = int(out.fields.size());
    for (; !q.eof(); q.next()) {
        QList<db::Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        out.rows.append(std::move(row));
    }
    return out;
}

void ReportExporter::Export(const QString& templateWorkbook, const QString& templateId, const QString& outputFile)
{
    QString templatePath;
    if (!templateWorkbook.trimmed().isEmpty()) {
        const QString name = templateWorkbook.trimmed();
        // A name from the company's tables: a file of the template folder.
        if (!IsTemplateFileName(name))
            throw InputError(name + QStringLiteral(" is not a file name of the template folder."));
        templatePath = QDir(ctx_.templateFolder).filePath(name);
        if (!QFileInfo::exists(templatePath))
            throw InputError(templatePath + QStringLiteral(" file not found!"));
    }
    loadCodes();
    columns_ = LoadExportColumns(db_, templateId);
    const common::SqlFilter query = BuildQuery(templateId);
    // The stored lookups of the rows run in the same read-only place.
    const ScopeCloser closer(*this, openScope());
    const ExportRows rows = ReadRows(query);
    ui::ProgressScope scope(progress_, int(rows.rows.size()), kExportProgressText);

    if (!templatePath.isEmpty()) {
        if (!isXlsxFileName(outputFile) || !templatePath.toUpper().endsWith(QLatin1String(".XLSX")))
            throw InputError(QStringLiteral("A template workbook is filled as .xlsx: the template and the output file "
                                            "must both end in .xlsx."));
        // The template's second sheet receives the headings and the rows.
        const sheet::Workbook tpl = sheet::readXlsx(templatePath);
        if (tpl.sheets().size() < 2)
            throw InputError(templatePath + QStringLiteral(" has no second sheet to fill."));
        const QString sheetName = tpl.sheets()[1].name();
        sheet::XlsxPatcher patcher(templatePath);
        auto put = [&](sheet::CellPos p, const sheet::CellValue& v, const sheet::CellFormat*) { patcher.set(sheetName, p, v); };
        currentRow_ = dataStart_ = 1;
        WriteColumnHeaders(put);
        WriteRows(rows, put);
        patcher.saveAs(outputFile);
        return;
    }
    sheet::Workbook wb;
    sheet::Sheet& sh = wb.addSheet(QStringLiteral("Sheet1"));
    auto put = [&](sheet::CellPos p, const sheet::CellValue& v, const sheet::CellFormat* f) {
        sh.set(p, v);
        if (f)
            sh.format(p) = *f;
        autoFit(sh, p.col, templateTextWidth(v));
    };
    currentRow_ = dataStart_ = 6;
    WriteHeaderCells(sh);
    WriteColumnHeaders(put);
    WriteRows(rows, put);
    WriteGrandTotal(sh, isXlsxFileName(outputFile));
    sheet::write(wb, outputFile, isXlsxFileName(outputFile) ? sheet::Format::Xlsx : sheet::Format::Xls);
}

void ReportExporter::ExportSectionToExcel(const QString& section, const QString& templateId, const ExportRows& rows,
                                          const QString& outputFile)
{
    loadCodes();
    params_ = LoadExportParameters(db_, templateId);
    columns_ = LoadExportColumns(db_, section);
    const ScopeCloser closer(*this, openScope());
    ui::ProgressScope scope(progress_, int(rows.rows.size()), kExportProgressText);
    sheet::Workbook wb;
    sheet::Sheet& sh = wb.addSheet(QStringLiteral("Sheet1"));
    auto put = [&](sheet::CellPos p, const sheet::CellValue& v, const sheet::CellFormat* f) {
        sh.set(p, v);
        if (f)
            sh.format(p) = *f;
        autoFit(sh, p.col, templateTextWidth(v));
    };
    currentRow_ = dataStart_ = 6;
    WriteHeaderCells(sh);
    WriteRows(rows, put);
    const bool xlsx = QFileInfo(outputFile).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0;
    sheet::write(wb, outputFile, xlsx ? sheet::Format::Xlsx : sheet::Format::Xls);
}

void ReportExporter::loadCodes()
{
    codes_.clear();
    db::Query q(db_, QStringLiteral("SELECT CATEGORY, CODE, [DESC] FROM CODE"));
    for (q.open(); !q.eof(); q.next())
        codes_.insert(q.text(QStringLiteral("CATEGORY")).trimmed() + QChar(0x1f) + q.text(QStringLiteral("CODE")).trimmed(),
                      q.text(QStringLiteral("DESC")));
}

void ReportExporter::autoFit(sheet::Sheet& sheet, int col, int textWidth)
{
    const double width = std::min(255.0, double(textWidth) + 2);
    if (sheet.columnWidth(col) < width)
        sheet.setColumnWidth(col, width);
}

void ReportExporter::WriteHeaderCells(sheet::Sheet& sheet)
{
    for (const ExportParameter& p : std::as_const(params_)) {
        if (p.id != QLatin1String("HEADER"))
            continue;
        const std::optional<sheet::CellPos> pos = sheet::parseReference(p.parameter.toUpper());
        if (!pos)
            throw InputError(QStringLiteral("Invalid cell ") + p.parameter + QStringLiteral(" in the export template."));
        // Tags <#NAME> of the value, names compared without case.
        static const QRegularExpression tag(QStringLiteral("<#([A-Za-z_0-9]+)[^>]*>"));
        QString text;
        qsizetype last = 0;
        for (auto it = tag.globalMatch(p.value); it.hasNext();) {
            const auto m = it.next();
            text += p.value.mid(last, m.capturedStart() - last);
            const QString name = m.captured(1).toUpper();
            if (name == QLatin1String("PERIODRANGE"))
                text += QStringLiteral("From Period : ") + ctx_.firstPeriod + QStringLiteral(" To Period : ") + ctx_.lastPeriod;
            else if (name == QLatin1String("PERIOD"))
                text += ctx_.loginPeriod;
            else if (name == QLatin1String("COMPANY"))
                text += ctx_.companyHeading;
            last = m.capturedEnd();
        }
        text += p.value.mid(last);
        sheet.set(*pos, sheet::CellValue::str(text));
        autoFit(sheet, pos->col, int(text.size()));
    }
}

void ReportExporter::WriteColumnHeaders(
    const std::function<void(sheet::CellPos, const sheet::CellValue&, const sheet::CellFormat*)>& put)
{
    const std::array<QString, 12> captions = ExportMonthCaptions(ctx_.firstPeriod.isEmpty() ? QString() : ctx_.firstPeriod);
    const sheet::CellFormat borders = templateBorders();
    if (!columns_.isEmpty())
        firstHeadingCell_ = columns_.first().column + QString::number(currentRow_);
    for (const ExportColumn& c : std::as_const(columns_)) {
        put(templateCell(c.column, currentRow_), sheet::CellValue::str(ExportHeading(c.description, captions)), &borders);
        lastColumn_ = c.column;
    }
}

QString ReportExporter::codeDescription(const ExportColumn& c, const QString& value) const
{
    if (c.category.isEmpty())
        return value;
    auto it = codes_.constFind(c.category + QChar(0x1f) + value.trimmed());
    return it == codes_.constEnd() ? value : *it;
}

QString ReportExporter::lookupSql(const ExportColumn& c, const QString& empNo)
{
    checkStoredSql(c.formula);
    db::Query q(db_, c.formula);
    if (c.formula.contains(QLatin1String(":EMP_NO"), Qt::CaseInsensitive))
        q.bind(QStringLiteral("EMP_NO"), empNo);
    try {
        q.open();
    } catch (const db::DbError& e) {
        throw Error(e.driverMessage() + QStringLiteral("SQL ") + c.formula);
    }
    return q.eof() ? QString() : codeDescription(c, q.text(QStringLiteral("RESULT")));
}

double ReportExporter::formulaValue(const QString& sql, const QString& empNo)
{
    checkStoredSql(sql);
    db::Query q(db_, sql);
    if (sql.contains(QLatin1String(":EMPCODE"), Qt::CaseInsensitive))
        q.bind(QStringLiteral("EMPCODE"), empNo);
    if (sql.contains(QLatin1String(":PERIOD1"), Qt::CaseInsensitive))
        q.bind(QStringLiteral("PERIOD1"), ctx_.loginPeriod.left(4) + QStringLiteral("01"));
    if (sql.contains(QLatin1String(":PERIOD2"), Qt::CaseInsensitive))
        q.bind(QStringLiteral("PERIOD2"), ctx_.loginPeriod);
    q.open();
    return q.eof() ? 0.0 : q.dbl(QStringLiteral("RESULT"));
}

void ReportExporter::WriteRows(const ExportRows& rows,
                               const std::function<void(sheet::CellPos, const sheet::CellValue&, const sheet::CellFormat*)>& put)
{
    // Each column's source field, found once.
    QList<int> fieldOf;
    for (const ExportColumn& c : std::as_const(columns_)) {
        const QString f = c.fieldName.toUpper();
        const bool special = (c.type == QLatin1String("C") && (f == QLatin1String("SQL2") || f == QLatin1String("FUNCTION")))
                             || (c.type == QLatin1String("N") && (f == QLatin1String("AGE") || f == QLatin1String("SQL")));
        const int i = rows.indexOf(f);
        if (!special && i < 0)
            throw InputError(QStringLiteral("Field ") + c.fieldName + QStringLiteral(" not found in the export's query."));
        fieldOf.append(i);
    }
    QList<int> colOf;
    for (const ExportColumn& c : std::as_const(columns_))
        colOf.append(templateCell(c.column, 1).col);
    const int emp = rows.indexOf(QStringLiteral("EMP_NO"));
    auto field = [&](const QList<db::Value>& row, const QString& name) {
        const int i = rows.indexOf(name);
        return i < 0 ? db::Value() : row.value(i);
    };
    sheet::CellFormat number;
    number.numFormat = QStringLiteral("#,##0.00");
    sheet::CellFormat whole;
    whole.numFormat = QStringLiteral("0");
    columnTotals_.clear();
    for (const QList<db::Value>& row : rows.rows) {
        if (!progress_.step())
            break;
        ++currentRow_;
        const QString empNo = emp >= 0 ? row.value(emp).asString() : QString();
        for (int k = 0; k < columns_.size(); ++k) {
            const ExportColumn& c = columns_[k];
            const sheet::CellPos pos{currentRow_ - 1, colOf[k]};
            const db::Value v = fieldOf[k] >= 0 ? row.value(fieldOf[k]) : db::Value();
            const QString f = c.fieldName.toUpper();
            if (c.type == QLatin1String("C")) {
                QString text;
                if (f == QLatin1String("SQL2")) {
                    text = lookupSql(c, empNo);
                } else if (f == QLatin1String("FUNCTION")) {
                    if (c.function == QLatin1String("CURMTH")) {
                        const QString period = field(row, QStringLiteral("PERIOD")).asString();
                        const QDate d(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
                        text = d.isValid() ? common::formatDate(QStringLiteral("dd/mm/yyyy"), d) : QString();
                    } else if (c.function == QLatin1String("DESC_FUND")) {
                        const QString fund = field(row, QStringLiteral("IS_FUND")).asString();
                        text = field(row, QStringLiteral("PAY_CODE")).asString()
                               + (fund.isEmpty() ? QString() : QStringLiteral(" ( ") + fund + QStringLiteral(" )"));
                    }
                } else {
                    text = codeDescription(c, v.asString());
                }
                put(pos, sheet::CellValue::str(text), nullptr);
            } else if (c.type == QLatin1String("D") || c.type == QLatin1String("T")) {
                const QDate d = v.asDate();
                if (!d.isValid() || d.year() < 1900) {
                    put(pos, sheet::CellValue::str(QString()), nullptr);
                } else if (c.format.isEmpty() && c.type == QLatin1String("D")) {
                    put(pos, sheet::CellValue::date(d), nullptr);
                } else {
                    put(pos, sheet::CellValue::str(common::formatDate(c.format, d)), nullptr);
                }
            } else if (c.type == QLatin1String("N")) {
                double value = 0;
                if (f == QLatin1String("AGE"))
                    value = ExportAge(field(row, QStringLiteral("DOB")).asDate(), today()).toDouble();
                else if (f == QLatin1String("SQL"))
                    value = formulaValue(field(row, QStringLiteral("FORMULA")).asString(), empNo);
                else
                    value = v.asDouble();
                columnTotals_[c.column] += value;
                put(pos, sheet::CellValue::num(value), &number);
            } else if (c.type == QLatin1String("I")) {
                put(pos, sheet::CellValue::num(double(v.asInt())), &whole);
            } else {
                put(pos, sheet::CellValue::str(v.asString()), nullptr);
            }
        }
    }
}

void ReportExporter::WriteGrandTotal(sheet::Sheet& sheet, bool formulas)
{
    lastDataRow_ = currentRow_;
    ++currentRow_;
    sheet.set(templateCell(QStringLiteral("A"), currentRow_), sheet::CellValue::str(QStringLiteral("Grand Total")));
    for (const ExportColumn& c : std::as_const(columns_)) {
        const sheet::CellPos pos = templateCell(c.column, currentRow_);
        sheet::CellFormat& f = sheet.format(pos);
        // Top and bottom rules.
        f.border[1] = f.border[3] = sheet::BorderStyle::Medium;
        f.borderColour[1] = f.borderColour[3] = 8;
        if (c.type == QLatin1String("N") && !formulas) {
            // An Excel 97 file holds no formula here: the column's sum.
            sheet.set(pos, sheet::CellValue::num(columnTotals_.value(c.column)));
            f.numFormat = QStringLiteral("#,##0.00");
        } else if (c.type == QLatin1String("N")) {
            sheet.set(pos, sheet::CellValue::formula(QStringLiteral("SUM(") + c.column + QString::number(dataStart_)
                                                     + QLatin1Char(':') + c.column + QString::number(lastDataRow_)
                                                     + QLatin1Char(')')));
            f.numFormat = QStringLiteral("#,##0.00");
        }
    }
}

} // namespace velto::reports
