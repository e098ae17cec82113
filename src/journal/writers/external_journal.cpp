#include "journal/writers/external_journal.h"

#include "common/values/format.h"
#include "common/values/text_routines.h"
#include "journal/gl_setup.h"
#include "journal/text_tags.h"
#include "journal/writers/cell_template.h"
#include "journal/writers/customer_variants.h"
#include "journal/writers/export_support.h"
#include "journal/writers/hash_total.h"
#include "module/library_helpers.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velto::journal {

namespace {

QString xj(const char* s) { return QString::fromLatin1(s); }

// One connection for one click, removed with it.
class ExternalConnection {
public:
    explicit ExternalConnection(const ExternalConnectionSettings& s)
    {
        static QAtomicInt serial;
        name_ = xj("velto-external-journal-%1").arg(serial.fetchAndAddRelaxed(1));
        if (!QSqlDatabase::isDriverAvailable(s.driver)) {
            name_.clear();
            throw Error(xj("There was an error connecting to the database. Error:\nThe database driver %1 is not "
                           "installed.")
                            .arg(s.driver));
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(s.driver, name_);
        db.setHostName(s.host.trimmed());
        if (s.port > 0)
            db.setPort(s.port);
        db.setDatabaseName(s.database.trimmed());
        db.setUserName(s.user.trimmed());
        db.setPassword(s.password.trimmed());
        if (!db.open())
            error_ = db.lastError().text();
    }
    ~ExternalConnection()
    {
        if (name_.isEmpty())
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    ExternalConnection(const ExternalConnection&) = delete;
    ExternalConnection& operator=(const ExternalConnection&) = delete;
    bool open() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    QString error_;
};

struct ExternalColumn {
    QString name;        // as the target table spells it
    QString code, value, format;
    int colFrom = 0, colTo = 0;
};

// A value in plain decimal form: no thousands separators, no trailing zeros.
QString plain(Money m) { return common::floatToStr(m); }

class ExternalValues {
public:
    ExternalValues(db::Database& db, const JournalExportRequest& r) : db_(db), r_(r)
    {
        const QDate first(r.year, r.month, 1);
        end_ = first.addDays(first.daysInMonth() - 1);
    }
    void setHash(QString hash) { hash_ = std::move(hash); }

    // The value of one column for the current line; isNumber: bind as a number.
    QString value(const ExternalColumn& c, const db::Query& line, bool& isNumber)
    {
        const QString& code = c.code;
        auto is = [&](const char* k) { return code == QLatin1String(k); };
        auto field = [&](const char* f) { return line.value(xj(f)).asString(); };
        auto param = [&](const QString& key) { return glParam(key); };
        auto multiplier = [&] { return c.value.isEmpty() ? qint64(1) : qint64(common::strToInt(c.value)); };
        const QString side = field("DEBIT_CREDIT");
        const bool debit = side == QLatin1String("D");
        const bool credit = side == QLatin1String("C");
        const QString glCode = field("GLCODE");
        auto money = [&](const char* f) { return line.hasColumn(xj(f)) ? line.value(xj(f)).asMoney() : Money(); };
        const QDateTime now = r_.now.isValid() ? r_.now : QDateTime::currentDateTime();
        isNumber = false;
        if (is("NOW"))
            return common::formatDateTime(c.value, now);
        if (is("BATCH"))
            return param(c.value.trimmed());
        if (is("HASHV"))
            return hash_;
        if (is("REFD")) {
            const QString p = param(xj("REFD"));
            return c.value.trimmed() == QLatin1String("MM/YYYY") ? common::formatDate(xj("MM/YYYY"), ShortDateOf(p)) : p;
        }
        if (is("DOC")) {
            const QString p = param(xj("DOC"));
            return c.value.isEmpty() ? p : common::formatDate(c.value, ShortDateOf(p));
        }
        if (is("PCTR")) {
            const auto a = account(glCode);
            return a && a->value(xj("GLTYPE")) == QLatin1String("B") ? param(xj("PCTR")) : c.value;
        }
        if (is("MM"))
            return QString::number(r_.month).rightJustified(2, QLatin1Char('0'));
        if (is("SPC"))
            return common::BlankString(qMax(0, c.colTo - c.colFrom + 1));
        if (is("JDE") || is("JDE2"))
            return module::JulianDateText(param(code));
        if (is("YMD")) {
            isNumber = true;
            return common::formatDate(c.value, end_);
        }
        if (is("FDESC")) {
            LineTagContext ctx;
            ctx.glId = r_.glId;
            ctx.year = r_.year;
            ctx.month = r_.month;
            ctx.companyId = r_.companyId;
            ctx.today = now.date();
            ctx.now = now.time();
            for (const char* k : {"REFD", "COMID"})
                ctx.glOptions.insert(xj(k), param(xj(k)));
            return ExpandLineTags(c.value, ctx, setup_);
        }
        if (is("LSDAT"))
            return common::formatDate(xj("DD/MM/YYYY"), end_);
        if (is("TODAT"))
            return common::formatDate(xj("DD/MM/YYYY"), now.date());
        if (is("JNDES"))
            return common::formatDate(xj("MMM YYYY"), QDate(r_.year, r_.month, 1)) + xj("-GL PAYROLL");
        if (is("LNNO")) {
            ++counter_;
            return c.value.isEmpty() ? QString() : QString::number(counter_ * multiplier());
        }
        if (is("TRN")) {
            ++counter_;
            const QString n = QString::number(counter_ * 20);
            const QString f = c.format.trimmed();
            if (f == QLatin1String("R") || f == QLatin1String("L"))
                return common::FixedWidthField(n, common::strToInt(c.value), f == QLatin1String("R") ? 'R' : 'L');
            return n;
        }
        if (is("LINE"))
            return QString::number(++counter_);
        if (is("JDTNM"))
            return QString::number(counter_++);
        if (is("EXCEL"))
            return QString();
        if (is("COID"))
            return codeField(xj("COM"), r_.companyId, xj("MAPCODE")).value_or(xj("NO FOUND!"));
        if (is("COMID"))
            return r_.companyId;
        if (is("FIELD"))
            return line.value(c.value.trimmed()).asString();
        if (is("GST"))
            return plain(money("GST"));
        if (is("ACT#"))
            return glCode;
        if (is("ACCTY")) {
            const auto a = account(glCode);
            return !a ? QString() : a->value(xj("CONTROL")) == QLatin1String("C") ? xj("Customer") : xj("Vendor");
        }
        if (is("YR"))
            return QString::number(r_.year);
        if (is("ACTCS"))
            return glCode + field("COST_CENTRE")
                   + (ExportVariants::of(r_.glId, r_.layoutId).accountCostCentreChar1 ? field("CHAR1") : QString());
        if (is("ACT1")) {
            const qsizetype dot = glCode.indexOf(QLatin1Char('.'));
            return dot < 0 ? QString() : glCode.left(dot);
        }
        if (is("ACT2")) {
            const qsizetype dot = glCode.indexOf(QLatin1Char('.'));
            return dot < 0 ? glCode : glCode.mid(dot + 1);
        }
        if (is("PYDES")) {
            QString s = common::formatDate(xj("MMM YYYY"), QDate(r_.year, r_.month, 1)) + xj("-") + field("GLDESC");
            const QString cc = field("COST_CENTRE");
            if (!cc.isEmpty())
                if (const auto d = codeField(xj("CST"), cc, xj("DESC")))
                    s += xj("-") + *d;
            return s;
        }
        if (is("DEP"))
            return field("DEPARTMENT");
        if (is("CST"))
            return field("COST_CENTRE");
        const Money amount = money("AMOUNT");
        const QString zero = xj("0.00");
        if (is("AMT-")) {
            const Money m = amount.mul(multiplier());
            return plain(credit ? -m : m);
        }
        if (is("DR"))
            return debit ? plain(amount) : zero;
        if (is("CR"))
            return credit ? plain(amount) : zero;
        if (is("CR-"))
            return credit ? plain(-amount.abs()) : zero;
        if (is("DR_F"))
            return debit ? plain(money("AMOUNT_FOREIGN")) : zero;
        if (is("CR_F"))
            return credit ? plain(money("AMOUNT_FOREIGN")) : zero;
        if (is("AMT"))
            return plain(amount.mul(multiplier()));
        if (is("JNDT") || is("JN") || is("REFT") || is("REFN") || is("REF1") || is("REF2") || is("REFC"))
            return param(code);
        if (is("CHAR1") || is("CHAR2") || is("EMP_NAME") || is("EMPCODE"))
            return line.value(code).asString();
        if (is("FIX"))
            return c.value;
        if (is("DR_CR")) {
            const ExportVariants v = ExportVariants::of(r_.glId, r_.layoutId);
            if (v.sideAsShH)
                return debit ? xj("S") : xj("H");
            const QString kind = c.value.trimmed();
            if (kind == QLatin1String("SAP_GL")) {
                const auto a = account(glCode);
                return a ? a->value(credit ? xj("CR_KEY") : xj("DR_KEY")) : QString();
            }
            if (kind == QLatin1String("SAP_AP") || v.sideAsPostingKey)
                return credit ? xj("50") : xj("40");
            return side;
        }
        if (is("DRCRSH"))
            return debit ? xj("S") : xj("H");
        if (is("SAPDR"))
            return credit ? xj("50") : xj("40");
        if (is("GLDES"))
            return field("GLDESC");
        if (is("TXTFD"))
            return c.value.trimmed() == QLatin1String("GLEDIT1")   ? r_.edit1Text
                   : c.value.trimmed() == QLatin1String("GLEDIT2") ? r_.edit2Text
                                                                   : QString();
        return xj("ERRR");
    }

private:
    QString glParam(const QString& key)
    {
        if (const auto it = params_.constFind(key); it != params_.cend())
            return *it;
        const QString v = ExportGlParam(db_, r_.glId, key).value_or(QString());
        params_.insert(key, v);
        return v;
    }
    const QHash<QString, QString>* account(const QString& code) { return lookups_.account(code); }
    std::optional<QString> codeField(const QString& category, const QString& code, const QString& column)
    {
        return lookups_.codeField(category, code, column);
    }

    db::Database& db_;
    const JournalExportRequest& r_;
    GlSetup setup_;
    ExportLookups lookups_{db_};
    QDate end_;
    QString hash_;
    qint64 counter_ = 0;
    QHash<QString, QString> params_;
};

// The target table's columns by their upper-case names, as it spells them.
QHash<QString, QString> targetColumns(const QSqlDatabase& ext, const QString& table, QString& tableName)
{
    for (const QString& t : ext.tables())
        if (t.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            tableName = t;
    if (tableName.isEmpty())
        throw Error(xj("The external database has no table %1.").arg(table.trimmed()));
    QHash<QString, QString> out;
    const QSqlRecord rec = ext.record(tableName);
    for (int i = 0; i < rec.count(); ++i)
        out.insert(rec.fieldName(i).toUpper(), rec.fieldName(i));
    return out;
}

QString quoted(const QSqlDatabase& ext, const QString& name)
{
    return ext.driver()->escapeIdentifier(name, QSqlDriver::TableName);
}

} // namespace

ExternalEntryControls ReadExternalEntryControls(db::Database& db)
{
    ExternalEntryControls c;
    db::Query q(db, xj("SELECT [KEY], PARAMETER FROM GLPARA WHERE CODE = 'GLSETUP'"));
    QHash<QString, QString> rows;
    for (q.open(); !q.eof(); q.next())
        rows.insert(q.value(0).asString().trimmed().toUpper(), q.value(1).asString());
    c.any = !rows.isEmpty();
    auto shown = [&](const char* key) { return rows.value(xj(key)).trimmed().toUpper() == QLatin1String("TRUE"); };
    c.label1 = shown("GLLABEL1_SHOW");
    c.edit1 = shown("GLEDIT1_SHOW");
    c.label2 = shown("GLLABEL2_SHOW");
    c.edit2 = shown("GLEDIT2_SHOW");
    c.button = shown("GLBUTTON1_SHOW");
    c.label1Text = rows.value(xj("GLLABEL1_VALUE"));
    c.edit1Text = rows.value(xj("GLEDIT1_VALUE"));
    c.label2Text = rows.value(xj("GLLABEL2_VALUE"));
    c.edit2Text = rows.value(xj("GLEDIT2_VALUE"));
    if (rows.contains(xj("GLBUTTON1_VALUE")))
        c.buttonText = rows.value(xj("GLBUTTON1_VALUE"));
    return c;
}

ExternalConnectionSettings ReadExternalConnectionSettings(db::Database& db, const JournalExportRequest& r)
{
    auto gl = [&](const char* key) { return ExportGlParam(db, r.glId, xj(key)).value_or(QString()).trimmed(); };
    auto ora = [&](const char* key) { return ExportGlParam(db, xj("GLORA"), xj(key)).value_or(QString()); };
    ExternalConnectionSettings s;
    s.driver = gl("EXT_DRIVER");
    if (s.driver.isEmpty())
        s.driver = xj("QOCI");
    s.host = gl("EXT_HOST");
    if (const QString port = gl("EXT_PORT"); !port.isEmpty())
        s.port = common::strToInt(port);
    s.database = gl("EXT_DATABASE");
    if (s.database.isEmpty())
        s.database = ora("DATASOURCE").trimmed();
    s.user = gl("EXT_USER");
    if (s.user.isEmpty())
        s.user = ora("DBUSERID").trimmed();
    const QString stored = ora("DBPASSWORD");
    if (r.openSecret)
        s.password = r.openSecret(stored);
    else if (stored.startsWith(xj("$SB1$")))
        throw Error(xj("The external database password is sealed and cannot be opened here."));
    else
        s.password = stored;
    return s;
}

namespace {

// Every column of the batch's rows of the package's own staging table that
// it has not processed (VNEDSP "0").
ExternalRows unprocessedRows(const QSqlDatabase& ext, const QString& batch)
{
    QString tableName;
    const QHash<QString, QString> columns = targetColumns(ext, xj("F0911Z1"), tableName);
    for (const char* c : {"VNEDBT", "VNEDSP"})
        if (!columns.contains(xj(c)))
            throw Error(xj("The table %1 of the external database has no column %2.").arg(tableName, xj(c)));
    QSqlQuery q(ext);
    q.prepare(xj("SELECT * FROM ") + quoted(ext, tableName) + xj(" WHERE ") + quoted(ext, columns.value(xj("VNEDBT")))
              + xj(" = :B AND ") + quoted(ext, columns.value(xj("VNEDSP"))) + xj(" = '0'"));
    q.bindValue(xj(":B"), batch);
    if (!q.exec())
        throw Error(xj("SQL ") + q.lastQuery() + xj("\n") + q.lastError().text());
    ExternalRows out;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.columns << rec.fieldName(i);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i).toString();
        out.rows << row;
    }
    return out;
}

} // namespace

ExternalInsertResult RunExternalJournal(db::Database& db, const JournalExportRequest& r,
                                        const ExternalEntryControls& controls, ui::Prompt& prompt)
{
    ExternalInsertResult result;
    const bool sends = ExportVariants::of(r.glId, r.layoutId).externalJournalInsert;
    if (sends) {
        if (r.edit1Text.isEmpty()) {
            prompt.warning(xj("Please enter value to ") + controls.label1Text);
            return result;
        }
        if (r.edit2Text.isEmpty()) {
            prompt.warning(xj("Please enter value to ") + controls.label2Text);
            return result;
        }
    }
    const ExternalConnectionSettings settings = ReadExternalConnectionSettings(db, r);
    ExternalConnection connection(settings);
    if (!connection.open()) {
        prompt.error(xj("There was an error connecting to the database. Error:\n") + connection.error());
        return result;
    }
    result.connected = true;
    if (!sends) {
        if (r.maintenanceUser)
            result.unprocessed = unprocessedRows(connection.db(), r.edit2Text);
        return result;
    }

    QSqlDatabase ext = connection.db();
    QString tableName;
    const QHash<QString, QString> columns =
        targetColumns(ext, ExportGlParam(db, r.glId, xj("JN_TABLE")).value_or(QString()), tableName);
    for (const char* c : {"VNEDBT", "VNEDSP"})
        if (!columns.contains(xj(c)))
            throw Error(xj("The table %1 of the external database has no column %2.").arg(tableName, xj(c)));
    QList<ExternalColumn> layout;
    {
        db::Query q(db, xj("SELECT [DESC], FORMULA_CODE, [VALUE], [FORMAT], COL_FROM, COL_TO FROM OUTGL_D WHERE CODE = :CODE "
                           "AND FIELDTYPE >= 'D10' AND FIELDTYPE <= 'D99' ORDER BY FIELDTYPE"));
        q.bind(xj("CODE"), r.layoutId);
        for (q.open(); !q.eof(); q.next()) {
            const QString name = q.value(0).asString().trimmed();
            const auto it = columns.constFind(name.toUpper());
            if (it == columns.cend())
                throw Error(xj("The table %1 of the external database has no column %2.").arg(tableName, name));
            layout.append({*it, q.value(1).asString().trimmed(), q.value(2).asString(), q.value(3).asString(),
                           int(q.value(4).asInt()), int(q.value(5).asInt())});
        }
    }
    if (layout.isEmpty())
        throw Error(xj("The journal layout %1 names no column of the table %2.").arg(r.layoutId, tableName));

    const QString table = quoted(ext, tableName);
    const QString batchCondition = xj(" WHERE ") + quoted(ext, columns.value(xj("VNEDBT"))) + xj(" = :B AND ")
                                   + quoted(ext, columns.value(xj("VNEDSP"))) + xj(" = '0'");
    int waiting = 0;
    {
        QSqlQuery count(ext);
        count.prepare(xj("SELECT COUNT(*) FROM ") + table + batchCondition);
        count.bindValue(xj(":B"), r.edit2Text);
        if (!count.exec() || !count.next())
            throw Error(xj("SQL ") + count.lastQuery() + xj("\n") + count.lastError().text());
        waiting = count.value(0).toInt();
    }
    const qint64 lineCount = db::Query::scalar(db, xj("SELECT COUNT(*) FROM GLCOST WHERE USERID = :U"), {{xj("U"), r.userId}}).asInt();
    const QString question = xj("count : %1\nThe %1 unprocessed rows of batch %2 in %3 are replaced by the journal's %4 lines. "
                                "Go on ?")
                                 .arg(waiting)
                                 .arg(r.edit2Text, tableName)
                                 .arg(lineCount);
    if (!prompt.confirm(question))
        return result;
    result.confirmed = true;

    // The journal's hash total, for a HASHV column.
    HashTotalFactors hash;
    {
        const QDate first(r.year, r.month, 1);
        hash.periodEnd = first.addDays(first.daysInMonth() - 1);
        hash.records = lineCount;
        hash.debitSum = db::Query::scalar(db, xj("SELECT SUM(DEBIT) FROM GLCOST WHERE USERID = :U"), {{xj("U"), r.userId}}).asMoney();
        hash.hashKey = HashKeyOf(db, r.layoutId);
    }
    ExternalValues values(db, r);
    values.setHash(JournalHashTotal(hash));

    QStringList names, marks;
    for (int i = 0; i < layout.size(); ++i) {
        names << quoted(ext, layout[i].name);
        marks << xj(":V%1").arg(i);
    }
    const QString insertSql = xj("INSERT INTO ") + table + xj(" (") + names.join(xj(", ")) + xj(") VALUES (")
                              + marks.join(xj(", ")) + xj(")");
    if (!ext.transaction())
        throw Error(xj("The external database cannot start a transaction: ") + ext.lastError().text());
    try {
        QSqlQuery del(ext);
        del.prepare(xj("DELETE FROM ") + table + batchCondition);
        del.bindValue(xj(":B"), r.edit2Text);
        if (!del.exec())
            throw Error(xj("SQL ") + del.lastQuery() + xj("\n") + del.lastError().text());
        result.deleted = del.numRowsAffected();
        QSqlQuery ins(ext);
        if (!ins.prepare(insertSql))
            throw Error(xj("SQL ") + insertSql + xj("\n") + ins.lastError().text());
        db::Query lines(db, xj("SELECT * FROM GLCOST WHERE USERID = :U ORDER BY DEBIT_CREDIT, GLCODE, ID"));
        lines.bind(xj("U"), r.userId);
        for (lines.open(); !lines.eof(); lines.next()) {
            for (int i = 0; i < layout.size(); ++i) {
                const ExternalColumn& c = layout[i];
                bool isNumber = false;
                QString v = values.value(c, lines, isNumber);
                if (isNumber) {
                    ins.bindValue(marks[i], v.toLongLong());
                    continue;
                }
                const int width = c.colTo - c.colFrom + 1;
                v = width <= 0 ? QString() : v.left(width);
                ins.bindValue(marks[i], v);
            }
            if (r.maintenanceUser)
                prompt.info(xj("SQL ") + insertSql);
            if (!ins.exec())
                throw Error(xj("SQL ") + insertSql + xj("\n") + ins.lastError().text());
            ++result.inserted;
        }
        if (!ext.commit())
            throw Error(xj("The external database refused the journal: ") + ext.lastError().text());
    } catch (...) {
        ext.rollback();
        throw;
    }
    if (result.deleted > 0)
        prompt.info(xj("Delete GL records success!"));
    prompt.info(xj("Completed!"));
    return result;
}

} // namespace velto::journal
