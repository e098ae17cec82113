#include "common/sql/query_condition.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

#include <QDate>
#include <QLocale>
#include <QSet>

namespace velto::common {

namespace {

bool qcIn(const QString& field, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A column of the catalogue's table, by its checked name.
const db::ColumnDef& qcColumn(const QString& table, const QString& field)
{
    const QString name = field.trimmed();
    const db::TableDef* def = db::Catalogue::instance().find(table);
    const db::ColumnDef* col = (def && db::isSafeIdentifier(name)) ? def->column(name) : nullptr;
    if (!col)
        throw QueryConditionError(QStringLiteral("Invalid query condition: \"%1\" is not a column of %2.")
                                      .arg(field, table));
    return *col;
}

QString qcOperator(const QString& op)
{
    QString o = op.simplified().toUpper();
    if (o == QLatin1String("%"))
        return QStringLiteral("LIKE");
    if (o == QLatin1String("!="))
        return QStringLiteral("<>");
    static const QStringList allowed = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                        QStringLiteral("LIKE"), QStringLiteral("NOT LIKE")};
    if (!allowed.contains(o))
        throw QueryConditionError(QStringLiteral("Invalid query condition: operator \"%1\" is not allowed.").arg(op));
    return o;
}

// The text before a line: opening brackets and NOT only.
QString qcStatusBefore(const QString& status, int& depth)
{
    QString out;
    const QString s = status.toUpper();
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            out += QStringLiteral("( ");
            ++depth;
            ++i;
        } else if (s.mid(i, 3) == QLatin1String("NOT") && (i + 3 >= s.size() || !s.at(i + 3).isLetterOrNumber())) {
            out += QStringLiteral("NOT ");
            i += 3;
        } else {
            throw QueryConditionError(
                QStringLiteral("Invalid query condition: \"%1\" is not allowed before a condition.").arg(status));
        }
    }
    return out;
}

// The text after a line: closing brackets only.
QString qcStatusAfter(const QString& status2, int& depth)
{
    QString out;
    for (const QChar c : status2) {
        if (c.isSpace())
            continue;
        if (c != QLatin1Char(')'))
            throw QueryConditionError(
                QStringLiteral("Invalid query condition: \"%1\" is not allowed after a condition.").arg(status2));
        if (--depth < 0)
            throw QueryConditionError(QStringLiteral("Invalid query condition: a bracket is closed that was not opened."));
        out += QStringLiteral(" )");
    }
    return out;
}

QString qcRelation(const QString& relation)
{
    const QString r = relation.trimmed().toUpper();
    if (r.isEmpty() || r == QLatin1String("AND") || r == QLatin1String("OR"))
        return r;
    throw QueryConditionError(QStringLiteral("Invalid query condition: \"%1\" cannot join two conditions.").arg(relation));
}

QDate qcDate(const QString& value, const QString& format)
{
    const QString v = value.trimmed();
    QDate d = QDate::fromString(v, format);
    if (!d.isValid())
        d = QDate::fromString(v, Qt::ISODate);
    if (!d.isValid())
        throw QueryConditionError(QStringLiteral("'%1' is not a valid date").arg(value));
    return d;
}

bool qcIsNumericType(char t)
{
    return t == '$' || t == 'N' || t == 'Z' || t == 'I' || t == 'S' || t == '+';
}

bool qcIsDateType(char t)
{
    return t == 'D' || t == 'Y';
}

// The value as the column's type wants it bound.
db::Value qcValue(const db::ColumnDef& col, const QString& value, const QueryConditionContext& ctx)
{
    if (qcIsNumericType(col.type)) {
        const QString v = value.trimmed();
        if (col.type == '$') {
            try {
                if (auto m = Money::parse(v))
                    return *m;
            } catch (const MoneyOverflowError&) {
                // An amount no column holds is as unusable as text here.
            }
        } else {
            bool ok = false;
            const double d = QLocale::c().toDouble(v, &ok);
            if (ok) {
                if ((col.type == 'I' || col.type == 'S' || col.type == '+') && d == double(qint64(d)))
                    return qint64(d);
                return d;
            }
        }
        throw QueryConditionError(QStringLiteral("Invalid query condition: \"%1\" is not a number.").arg(value));
    }
    if (qcIsDateType(col.type))
        return qcDate(value, ctx.dateFormat);
    if (col.type == 'L') {
        const QString v = value.trimmed().toUpper();
        return v == QLatin1String("T") || v == QLatin1String("Y") || v == QLatin1String("TRUE") || v == QLatin1String("1");
    }
    return value;
}

// The leading digits of the characters that follow a YEAR(...), MONTH(...)
// or DAY(...) word.
qint64 qcDatePartValue(const QString& value, int from, int count)
{
    const QString part = value.mid(from, count);
    QString digits;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits += c;
    }
    if (digits.isEmpty())
        throw QueryConditionError(QStringLiteral("Invalid query condition: \"%1\" is not a valid date part.").arg(value));
    return digits.toLongLong();
}

struct QcLine {
    QString before;
    QString expr;
    QString after;
    QString relation;
};

// The expression of one line (without its brackets and joining word).
QString qcExpression(db::Database& db, const QueryLine& line, SqlFilter& f, const QueryConditionContext& ctx)
{
    const QString field = line.field.trimmed();
    const QString op = qcOperator(line.op);
    const QString type = line.type.trimmed().toUpper();
    const QString value = line.value;
    const QString employee = QStringLiteral("EMPLOYEE");
    const QString service = QStringLiteral("EMPSERV");

    auto compare = [&](const QString& table) {
        const db::ColumnDef& col = qcColumn(table, field);
        return table + QLatin1Char('.') + col.name + QLatin1Char(' ') + op + QLatin1Char(' ') +
               f.addParam(qcValue(col, value, ctx));
    };

    if (qcIn(field, {"AGE", "LEN_OF_SVS_MTH", "OLD_SALARY", "INCREMENT_SALARY", "NEW_SALARY", "LEN_OF_SVS_YRS"}))
        return compare(service);

    if (qcIn(field, {"COMPANY", "COMPANY_CODE"})) {
        if (value.isEmpty())
            return QStringLiteral("COALESCE(EMPSERV.COMPANY, '') = ''");
        return QStringLiteral("EMPSERV.COMPANY ") + op + QLatin1Char(' ') + f.addParam(value);
    }

    if (qcIn(field, {"CATEGORY", "SHIFT_WORKER", "UNIT", "JOB_GRADE", "JOBLEVEL", "SERVICE_GRADE", "FESTIVAL_ADVANCE",
                     "TENURE_SERV", "EMPSTATUS", "DEPARTMENT", "OCCUPATION", "COST_CENTRE"}))
        return compare(service);

    if (type == QLatin1String("N") || qcIn(field, {"BONUS_FACTOR"}))
        return compare(employee);

    if (type == QLatin1String("D") || type == QLatin1String("A")) {
        const QString table =
            qcIn(field, {"EXPIRY_DATE", "EFFECTIVE_DATE", "END_DATE", "PAYMENT_DATE"}) ? service : employee;
        const db::ColumnDef& col = qcColumn(table, field);
        const QString column = table + QLatin1Char('.') + col.name;
        if (type == QLatin1String("D")) {
            const QString upper = value.toUpper();
            int pos = -1;
            if ((pos = upper.indexOf(QLatin1String("YEAR"))) >= 0)
                return db.dialect().datePart("YEAR", column) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                       f.addParam(qcDatePartValue(value, pos + 5, 4));
            if ((pos = upper.indexOf(QLatin1String("MONTH"))) >= 0)
                return db.dialect().datePart("MONTH", column) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                       f.addParam(qcDatePartValue(value, pos + 6, 2));
            if ((pos = upper.indexOf(QLatin1String("DAY"))) >= 0)
                return db.dialect().datePart("DAY", column) + QLatin1Char(' ') + op + QLatin1Char(' ') +
                       f.addParam(qcDatePartValue(value, pos + 4, 2));
            if (!value.trimmed().isEmpty())
                return column + QLatin1Char(' ') + op + QLatin1Char(' ') + f.addParam(qcDate(value, ctx.dateFormat));
            // Any other operator asks for a date that is there. Written as IS
            // NOT NULL on the line itself: a NOT put in front of the line's
            // opening bracket would negate the whole bracket group.
            if (op != QLatin1String("="))
                return column + QStringLiteral(" IS NOT NULL");
            return column + QStringLiteral(" IS NULL");
        }
        // "A": a text that may be null.
        if (!value.isEmpty() || (op != QLatin1String("=") && op != QLatin1String("<>")))
            return column + QLatin1Char(' ') + op + QLatin1Char(' ') + f.addParam(qcValue(col, value, ctx));
        if (op == QLatin1String("<>"))
            return column + QStringLiteral(" IS NOT NULL");
        if (col.type == 'C' || col.type == 'M')
            return QStringLiteral("COALESCE(") + column + QStringLiteral(", '') = ''");
        return column + QStringLiteral(" IS NULL");
    }

    return compare(employee);
}

SqlFilter qcPeriodCondition(db::Database& db, const QString& code, const QString& period)
{
    db::Query q(db,
                QStringLiteral("SELECT MIN(START_DATE) AS S_DATE, MAX(END_DATE) AS E_DATE FROM PGRP_TRX "
                               "WHERE PERIOD = :PERIOD AND PAY_GROUP IN (SELECT PAY_GROUP FROM PGRP_HDR WHERE "
                               "PAY_GROUP NOT IN ('OVERTIME', 'EAPP', 'ELEAVE', 'LEAVE', 'CLAIM', 'ECLAIM'))"));
    q.bind(QStringLiteral("PERIOD"), period);
    q.open();
    const QDate zero(1899, 12, 30);
    QDate s = q.eof() ? QDate() : q.date(QStringLiteral("S_DATE"));
    QDate e = q.eof() ? QDate() : q.date(QStringLiteral("E_DATE"));
    if (!s.isValid() || !e.isValid())
        s = e = zero;

    SqlFilter f;
    const QString ps = f.addParam(s);
    const QString pe = f.addParam(e);
    if (code == QLatin1String("ACTIVE"))
        f.sql = QStringLiteral(" and ( (EMPLOYEE.HIRED_DATE <= %2 AND EMPLOYEE.LAST_PAYMENT_DATE >= %1)"
                               " OR (EMPLOYEE.HIRED_DATE <= %2 and EMPLOYEE.LAST_PAYMENT_DATE IS NULL ))")
                    .arg(ps, pe);
    else if (code == QLatin1String("TERM"))
        f.sql = QStringLiteral(" and ( (EMPLOYEE.TERMINATION_DATE >= %1) and (EMPLOYEE.TERMINATION_DATE <= %2 ))")
                    .arg(ps, pe);
    else if (code == QLatin1String("HIRE"))
        f.sql = QStringLiteral(" and ( (EMPLOYEE.HIRED_DATE >= %1) and (EMPLOYEE.HIRED_DATE <= %2 ))").arg(ps, pe);
    else
        f.sql = QStringLiteral(" and ( (EMPLOYEE.CONFIRM_DUE_DATE >= %1) and (EMPLOYEE.CONFIRM_DUE_DATE <= %2 ))")
                    .arg(ps, pe);
    return f;
}

} // namespace

QString QtDateFormatOf(const QString& datePattern)
{
    QString out;
    for (const QChar c : datePattern.trimmed()) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('m'))
            out += QLatin1Char('M');
        else if (l == QLatin1Char('d') || l == QLatin1Char('y'))
            out += l;
        else
            out += c;
    }
    return out;
}

QList<QueryLine> LoadQueryLines(db::Database& db, const QString& table, const QString& queryCode)
{
    const db::TableDef* def = db::Catalogue::instance().find(table);
    if (!def || !def->column(QStringLiteral("CODE")))
        throw QueryConditionError(QStringLiteral("Invalid query table : %1").arg(table));
    const QString order = def->column(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("RID");
    db::Query q(db, QStringLiteral("SELECT * FROM %1 WHERE CODE = :CODE ORDER BY %2").arg(def->name(), order));
    q.bind(QStringLiteral("CODE"), queryCode);
    QList<QueryLine> lines;
    for (q.open(); !q.eof(); q.next()) {
        QueryLine l;
        l.code = q.text(QStringLiteral("CODE"));
        l.field = q.text(QStringLiteral("FIELD"));
        l.type = q.text(QStringLiteral("TYPE"));
        l.op = q.text(QStringLiteral("OP"));
        l.value = q.text(QStringLiteral("VALUE"));
        l.status = q.text(QStringLiteral("STATUS"));
        l.status2 = q.text(QStringLiteral("STATUS2"));
        l.relation = q.text(QStringLiteral("RELATION"));
        lines.append(l);
    }
    return lines;
}

SqlFilter BuildUserQueryFilter(db::Database& db, const QList<QueryLine>& lines, const QString& queryCode,
                               const QString& mode, const QueryConditionContext& ctx)
{
    Q_UNUSED(mode);
    if (queryCode == QLatin1String("ALL"))
        return SqlFilter();
    if (queryCode == QLatin1String("#PAYROLL"))
        return SqlFilter::constant(QStringLiteral("AND EMPSERV.EMPSTATUS='A' "));
    if (queryCode == QLatin1String("ACTIVE") || queryCode == QLatin1String("TERM") ||
        queryCode == QLatin1String("HIRE") || queryCode == QLatin1String("CONF"))
        return qcPeriodCondition(db, queryCode, ctx.period);

    SqlFilter f;
    QList<QcLine> built;
    int depth = 0;
    for (const QueryLine& line : lines) {
        // Raised, not shown: the caller decides whether the user sees it,
        // and a half-built condition is never handed on as if complete.
        if (line.code != queryCode)
            throw QueryConditionError(QStringLiteral("ERROR Q1000 Invalid Query String detected! Query ID : ") +
                                      queryCode);
        if (line.field.trimmed().isEmpty())
            continue;
        if (line.value.contains(QLatin1Char(';')))
            throw QueryConditionError(QStringLiteral("Invalid delimiter [;] found!"));
        QcLine b;
        b.before = qcStatusBefore(line.status, depth);
        b.expr = qcExpression(db, line, f, ctx);
        b.after = qcStatusAfter(line.status2, depth);
        b.relation = qcRelation(line.relation);
        built.append(b);
    }
    if (depth != 0)
        throw QueryConditionError(QStringLiteral("Invalid query condition: the brackets of query %1 do not match.")
                                      .arg(queryCode));
    if (built.isEmpty()) {
        f.sql = QStringLiteral(" ");
        return f;
    }
    QString text = QStringLiteral(" and (");
    for (int i = 0; i < built.size(); ++i) {
        const QcLine& b = built.at(i);
        text += QLatin1Char(' ') + b.before + b.expr + b.after;
        if (i + 1 < built.size()) {
            // The last line's joining word has nothing to join and is left out.
            if (b.relation.isEmpty())
                throw QueryConditionError(
                    QStringLiteral("Invalid query condition: line %1 of query %2 has no AND/OR joining it to the next.")
                        .arg(i + 1)
                        .arg(queryCode));
            text += QLatin1Char(' ') + b.relation;
        }
    }
    text += QStringLiteral(" )");
    f.sql = text;
    return f;
}

SqlFilter BuildUserQueryFilter(db::Database& db, const QString& lineTable, const QString& queryCode,
                               const QString& mode, const QueryConditionContext& ctx)
{
    if (queryCode == QLatin1String("ALL") || queryCode == QLatin1String("#PAYROLL") ||
        queryCode == QLatin1String("ACTIVE") || queryCode == QLatin1String("TERM") ||
        queryCode == QLatin1String("HIRE") || queryCode == QLatin1String("CONF"))
        return BuildUserQueryFilter(db, QList<QueryLine>(), queryCode, mode, ctx);
    return BuildUserQueryFilter(db, LoadQueryLines(db, lineTable, queryCode), queryCode, mode, ctx);
}

} // namespace velto::common
