#include "payrun/time_clock_transfer.h"

#include "common/values/import_bounds.h"
#include "common/values/rounding.h"
#include "payrules/time_clock_line.h"
#include "payrun/employee_pay.h"
#include "payrun/pay_posting.h"
#include "payrun/time_clock_import.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "platform/ui/scripted_prompt.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <optional>

namespace velto::payrun {

namespace {

const QString kNotAvailable =
    QStringLiteral("The time-clock file cannot be processed: the time-clock import is not available.");

// The layout is walked by ID2 alone when the file's fields are keyed by
// their id.
bool layoutById(const common::CustomerProfile& customer) { return Variants::of(customer).timeClockLayoutById; }

QString layoutSql(const common::CustomerProfile& customer)
{
    return QStringLiteral("SELECT RID, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH FROM TCLKDTL ORDER BY %1")
        .arg(layoutById(customer) ? QStringLiteral("ID2, RID") : QStringLiteral("CATEGORY, ID2, RID"));
}

struct LayoutField {
    qint64 rid = 0;
    QString table;
    QString code;
    QString type;
    int width = 0;
};

std::vector<LayoutField> readLayout(db::Database& db, const common::CustomerProfile& customer)
{
    std::vector<LayoutField> out;
    db::Query q(db, layoutSql(customer));
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("TABLE")).trimmed(),
                       q.text(QStringLiteral("ALLOW_DED_CODE")).trimmed(), q.text(QStringLiteral("TYPE")).trimmed(),
                       int(q.integer(QStringLiteral("WIDTH")))});
    return out;
}

QString moneyText(Money m) { return m.toString(2); }

// The detail tables a field may aim at, with the column that keys the
// employee's row and the description of the change.
struct DetailTable {
    const char* table;
    const char* typeColumn;
    bool integerType;
    const char* describe;       // prefix of the audit description
    const char* describeColumn; // column whose text follows it
};

const DetailTable kDetailTables[] = {
    {"P_DTRXOT", "OTTYPE", true, "[TMS] OVERTIME-", "OT_DESC"},
    {"P_DTRXSF", "SHIFT_STATUS", true, "[TMS] SHIFT-", "SHIFT_DESC"},
    {"P_DTRXRD", "RESTDAY_TYPE", false, "[TMS] RD-", "RESTDAY_TYPE"},
    {"P_DTRXND", "NPL_DAY_TYPE", false, "[TMS] NPLDay -", "NPL_DAY_TYPE"},
    {"P_DTRXNH", "NPL_HOUR_TYPE", false, "[TMS] NPLHOUR-", "NPL_HOUR_TYPE"},
    {"P_DTRXAS", "ABSENT_TYPE", false, "[TMS] ABSENT-", "ABSENT_TYPE"},
};

const DetailTable* detailTable(const QString& name)
{
    for (const DetailTable& t : kDetailTables)
        if (name == QLatin1String(t.table))
            return &t;
    return nullptr;
}

// The quantity a layout field carries, by the table and code it aims at:
// days of a month, hours of a month, or an amount.
common::ImportQuantity quantityOf(const LayoutField& f)
{
    if (f.code == QLatin1String("PAYDAY"))
        return common::ImportQuantity::PayDays;
    if (f.table == QLatin1String("P_DTRXOT") || f.table == QLatin1String("P_DTRXSF") || f.table == QLatin1String("P_DTRXNH"))
        return common::ImportQuantity::Hours;
    if (f.table == QLatin1String("P_DTRXND") || f.table == QLatin1String("P_DTRXAS") || f.table == QLatin1String("P_DTRXRD"))
        return common::ImportQuantity::PayDays;
    if (f.table == QLatin1String("P_DTRXAW") && (f.code.startsWith(QLatin1Char('&')) || f.code.startsWith(QLatin1Char('%'))))
        return common::ImportQuantity::Hours;
    return common::ImportQuantity::Amount;
}

// Every value of a loaded line within its bounds before the file is taken
// (the days of the longest month: the load knows no period); a text that
// is no number is left to the run, which reports it.
void checkLineQuantities(const std::vector<LayoutField>& layout, const QString& line, int lineNo, const QString& empCode)
{
    QList<int> widths;
    for (const LayoutField& f : layout)
        widths << f.width;
    const QStringList fields = payrules::CutTimeClockLine(line, widths);
    for (size_t i = 0; i < layout.size(); ++i) {
        const LayoutField& f = layout[i];
        const QString text = fields.value(qsizetype(i)).trimmed();
        if (f.width < 1 || text.isEmpty() || f.code == QLatin1String("DUMMY") || f.code == QLatin1String("EMPCODE")
            || f.code == QLatin1String("DUMM~"))
            continue;
        Money value;
        try {
            value = payrules::TimeClockFieldValue(text);
        } catch (const Error&) {
            continue;
        }
        common::CheckImportQuantity(quantityOf(f), value.toString(2), lineNo, empCode);
    }
}

class LineWriter {
public:
    explicit LineWriter(EmployeePay& pay)
        : pay_(pay), db_(pay.database())
    {
    }

    void apply(const QString& line, const std::vector<LayoutField>& layout)
    {
        QList<int> widths;
        for (const LayoutField& f : layout)
            widths << f.width;
        const QStringList fields = payrules::CutTimeClockLine(line, widths);
        for (size_t i = 0; i < layout.size(); ++i) {
            const LayoutField& f = layout[i];
            if (f.width < 1)
                continue;
            const QString& value = fields.at(qsizetype(i));
            db::Query::run(db_, QStringLiteral("UPDATE TCLKDTL SET [VALUE]=:V WHERE RID=:RID"),
                           {{QStringLiteral("V"), value.trimmed().left(15)}, {QStringLiteral("RID"), f.rid}});
            if (value.trimmed().isEmpty() || f.code == QLatin1String("DUMMY") || f.code == QLatin1String("EMPCODE"))
                continue;
            dispatch(f, value);
        }
    }

private:
    void dispatch(const LayoutField& f, const QString& value)
    {
        if (f.table == QLatin1String("P_HTRX")
            || (f.table == QLatin1String("P_DTRXAW") && f.code == QLatin1String("PAYDAY"))) {
            headerField(f, value);
        } else if (f.table == QLatin1String("P_DTRXAW") && f.code == QLatin1String("PI")
                   && pay_.variants.timeClockPiSetsHeader) {
            setHeader(QStringLiteral("PI"), payrules::TimeClockFieldValue(value));
        } else if (f.table == QLatin1String("P_DTRXAW")) {
            payItem(f, value);
        } else if (const DetailTable* t = detailTable(f.table)) {
            if (f.table == QLatin1String("P_DTRXOT") && payType() == QLatin1String("SE"))
                return;
            detailRow(*t, f, value);
        }
    }

    QString payType() const { return pay_.employeeRow.text(QStringLiteral("PAY_TYPE")); }

    static const QString& keyWhere()
    {
        static const QString w = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");
        return w;
    }

    void bindKey(db::Query& q) const
    {
        q.bind(QStringLiteral("PERIOD"), pay_.key.Period).bind(QStringLiteral("CYCLE"), pay_.key.RunCode).bind(QStringLiteral("EMPCODE"), pay_.key.EmpCode);
    }

    void setHeader(const QString& column, Money value)
    {
        db::Query q(db_, QStringLiteral("UPDATE P_HTRX SET %1=:V").arg(column) + keyWhere());
        bindKey(q);
        q.bind(QStringLiteral("V"), column == QLatin1String("PI") ? db::Value(value) : db::Value(value.toDouble()));
        q.exec();
    }

    Money headerValue(const QString& column)
    {
        db::Query q(db_, QStringLiteral("SELECT %1 AS V FROM P_HTRX").arg(column) + keyWhere());
        bindKey(q);
        q.open();
        return q.eof() ? Money() : q.money(QStringLiteral("V")).rounded(4);
    }

    void headerField(const LayoutField& f, const QString& text)
    {
        const Money value = payrules::TimeClockFieldValue(text);
        const bool payDay = f.code == QLatin1String("PAYDAY");
        if (f.table == QLatin1String("P_DTRXAW") && payDay && payType().startsWith(QLatin1Char('D'))
            && pay_.variants.timeClockLayoutById)
            return;
        if (payDay && value.isZero())
            return;
        if (payDay && !payType().startsWith(QLatin1Char('S'))) {
            const Money oldDays = headerValue(QStringLiteral("PAYDAY"));
            const Money oldBasic = headerValue(QStringLiteral("BASIC"));
            const Money basic = common::RoundDec(2, value.mul(pay_.career.MonthSalary.toDouble(), 4));
            setHeader(QStringLiteral("PAYDAY"), value);
            db::Query q(db_, QStringLiteral("UPDATE P_HTRX SET BASIC=:V") + keyWhere());
            bindKey(q);
            q.bind(QStringLiteral("V"), basic);
            q.exec();
            audit(QStringLiteral("SALARY"), QStringLiteral("[TMS]-PAYDAY"), moneyText(oldDays), moneyText(value));
            audit(QStringLiteral("SALARY"), QStringLiteral("[TMS]-BASIC"), moneyText(oldBasic), moneyText(basic));
            return;
        }
        if (f.code == QLatin1String("ANLV_CUR") || f.code == QLatin1String("SICKLV_CUR"))
            setHeader(f.code, value);
    }

    void detailRow(const DetailTable& t, const LayoutField& f, const QString& text)
    {
        const QString table = QLatin1String(t.table);
        const QString typeColumn = QLatin1String(t.typeColumn);
        // The target column comes from the layout's data: only a column of
        // the table is written.
        if (!db_.columnExists(table, f.code))
            throw Error(QStringLiteral("Field '%1' not found in %2").arg(f.code, table));
        db::Query find(db_, QStringLiteral("SELECT RID, %1 AS OLDVALUE, %2 AS DESCRIPTION FROM %3")
                                .arg(f.code, QLatin1String(t.describeColumn), table)
                            + keyWhere() + QStringLiteral(" AND %1=:TYPE ORDER BY RID").arg(typeColumn));
        bindKey(find);
        if (t.integerType) {
            bool ok = false;
            const int type = f.type.toInt(&ok);
            find.bind(QStringLiteral("TYPE"), ok ? db::Value(type) : db::Value(-2147483647));
        } else {
            find.bind(QStringLiteral("TYPE"), f.type);
        }
        find.open();
        if (find.eof()) {
            pay_.LogMessage(QStringLiteral("ERROR 5001. Unable to locate the record. Employee#") + pay_.key.EmpCode
                           + QStringLiteral(" Table Name : ") + table + QStringLiteral(" Code : ") + f.type
                           + QStringLiteral(" Value ") + text.trimmed());
            return;
        }
        const qint64 rid = find.integer(QStringLiteral("RID"));
        const QString oldValue = find.text(QStringLiteral("OLDVALUE"));
        const QString description = QLatin1String(t.describe) + find.text(QStringLiteral("DESCRIPTION")).trimmed();
        find.close();
        const Money value = payrules::TimeClockFieldValue(text);
        db::Query::run(db_, QStringLiteral("UPDATE %1 SET %2=:V WHERE RID=:RID").arg(table, f.code),
                       {{QStringLiteral("V"), value}, {QStringLiteral("RID"), rid}});
        audit(QStringLiteral("PAY"), description, oldValue, text.trimmed());
    }

    void leaveTransfer(const QString& code, Money value)
    {
        db::Query find(db_, QStringLiteral("SELECT RID FROM P_DTRXLV") + keyWhere()
                                + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY RID"));
        bindKey(find);
        find.bind(QStringLiteral("CODE"), code);
        find.open();
        std::optional<qint64> rid;
        if (!find.eof())
            rid = find.integer(QStringLiteral("RID"));
        find.close();
        if (!rid) {
            db::Query add(db_, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE)"));
            bindKey(add);
            add.bind(QStringLiteral("CODE"), code);
            add.exec();
            rid = db::Query::scalar(db_, QStringLiteral("SELECT MAX(RID) FROM P_DTRXLV") + keyWhere()
                                             + QStringLiteral(" AND ALLW_DED_CODE=:CODE"),
                                    {{QStringLiteral("PERIOD"), pay_.key.Period}, {QStringLiteral("CYCLE"), pay_.key.RunCode},
                                     {QStringLiteral("EMPCODE"), pay_.key.EmpCode}, {QStringLiteral("CODE"), code}})
                      .asInt();
        }
        const QString rest = code.mid(1);
        QString sql;
        db::Value hour;
        QString type;
        if (rest.startsWith(QLatin1String("L_"))) {
            sql = QStringLiteral("UPDATE P_DTRXLV SET [HOUR]=:V, [TYPE]=:T WHERE RID=:RID");
            hour = value.toDouble();
            type = QStringLiteral("L");
        } else if (rest == QLatin1String("DEDHR_L")) {
            sql = QStringLiteral("UPDATE P_DTRXLV SET [HOUR]=:V, [TYPE]=:T WHERE RID=:RID");
            hour = (-value).toDouble();
            type = QStringLiteral("L");
        } else if (rest.startsWith(QLatin1String("DEDHR"))) {
            sql = QStringLiteral("UPDATE P_DTRXLV SET [HOUR]=:V, [TYPE]=:T WHERE RID=:RID");
            hour = (-value).toDouble();
            type = QStringLiteral("C");
        } else {
            db::Query::run(db_, QStringLiteral("UPDATE P_DTRXLV SET [DAY]=:V WHERE RID=:RID"),
                           {{QStringLiteral("V"), value.toDouble()}, {QStringLiteral("RID"), *rid}});
            return;
        }
        db::Query::run(db_, sql, {{QStringLiteral("V"), hour}, {QStringLiteral("T"), type}, {QStringLiteral("RID"), *rid}});
    }

    // The factor of an "$OT" code: the year's OT_FACTOR of the code when it
    // has one, else time and a half.
    double otFactor(const QString& code)
    {
        if (db_.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("OT_FACTOR"))) {
            const double factor = PayPosting(db_).GetAllowanceCodeField(code, pay_.key.PeriodYear, QStringLiteral("OT_FACTOR")).toDouble();
            if (factor != 0)
                return factor;
        }
        return 1.5;
    }

    Money otRate(double factor)
    {
        db::Query q(db_, QStringLiteral("SELECT OTRATE, OTFACTOR FROM P_DTRXOT") + keyWhere()
                             + QStringLiteral(" AND OT_TYPE='C' ORDER BY OTTYPE, RID"));
        bindKey(q);
        for (q.open(); !q.eof(); q.next())
            if (qAbs(q.dbl(QStringLiteral("OTFACTOR")) - factor) < 1e-9)
                return q.money(QStringLiteral("OTRATE"));
        return Money();
    }

    void payItem(const LayoutField& f, const QString& text)
    {
        const Money value = payrules::TimeClockFieldValue(text);
        const QString& code = f.code;
        if (value.isZero() || code == QLatin1String("DUMM~"))
            return;
        const bool leaveHours = code.startsWith(QLatin1Char('&')) || code.startsWith(QLatin1Char('%'));
        if (leaveHours)
            leaveTransfer(code, value);

        db::Query find(db_, QStringLiteral("SELECT RID, AMOUNT FROM P_DTRXAW") + keyWhere()
                                + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY [NO], RID"));
        bindKey(find);
        find.bind(QStringLiteral("CODE"), code);
        find.open();
        std::optional<qint64> rid;
        Money oldAmount;
        if (!find.eof()) {
            rid = find.integer(QStringLiteral("RID"));
            oldAmount = find.money(QStringLiteral("AMOUNT"));
        }
        find.close();

        std::optional<Money> amount;
        Money frequency, rate;
        const bool otCode = code.startsWith(QLatin1String("$OT")) && pay_.variants.timeClockOt15;
        if (otCode) {
            frequency = value;
            rate = otRate(otFactor(code));
            amount = common::RoundDec(2, frequency.mul(rate.toDouble(), 4));
        } else if (code != QLatin1String("&DEDHR") && code != QLatin1String("%DEDHR")) {
            amount = value;
        }

        if (!rid) {
            db::Query add(db_, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, 0, :AMOUNT)"));
            bindKey(add);
            add.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("AMOUNT"), amount.value_or(Money()));
            add.exec();
        }
        const QString where = rid ? QStringLiteral(" WHERE RID=:RID")
                                  : QString(keyWhere() + QStringLiteral(" AND ALLW_DED_CODE=:CODE"));
        const auto bindRow = [&](db::Query& q) {
            if (rid) {
                q.bind(QStringLiteral("RID"), *rid);
            } else {
                bindKey(q);
                q.bind(QStringLiteral("CODE"), code);
            }
        };
        if (otCode) {
            db::Query q(db_, QStringLiteral("UPDATE P_DTRXAW SET FREQUENCY=:F, RATE=:R, AMOUNT=:A") + where);
            bindRow(q);
            q.bind(QStringLiteral("F"), frequency).bind(QStringLiteral("R"), rate).bind(QStringLiteral("A"), *amount);
            q.exec();
        } else if (amount && rid) {
            db::Query q(db_, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:A") + where);
            bindRow(q);
            q.bind(QStringLiteral("A"), *amount);
            q.exec();
        }
        const Money newAmount = amount.value_or(rid ? oldAmount : Money());
        audit(QStringLiteral("PAY"), QStringLiteral("[TMS] ALW/DED -") + code,
              rid ? moneyText(oldAmount) : QStringLiteral("0.00"), moneyText(newAmount));
    }

    void audit(const QString& area, const QString& description, const QString& oldValue, const QString& newValue)
    {
        const QDateTime now = QDateTime::currentDateTime();
        db::Query::run(db_,
            QStringLiteral("INSERT INTO USERAUDIT (EMP_NO, EMP_NAME, USERID, OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, "
                           "NEW_VALUE, CREATION_DATE, CREATION_TIMES) VALUES (:E, :N, :U, 'EDIT', :A, :F, :O, :V, :D, :T)"),
            {{QStringLiteral("E"), pay_.key.EmpCode},
             {QStringLiteral("N"), pay_.employeeRow.text(QStringLiteral("EMP_NAME")).left(40)},
             {QStringLiteral("U"), pay_.choices.UserId.left(8)},
             {QStringLiteral("A"), area},
             {QStringLiteral("F"), description.left(30)},
             {QStringLiteral("O"), oldValue.trimmed().left(30)},
             {QStringLiteral("V"), newValue.trimmed().left(30)},
             {QStringLiteral("D"), now.date()},
             {QStringLiteral("T"), QTime(now.time().hour(), now.time().minute(), now.time().second())}});
    }

    EmployeePay& pay_;
    db::Database& db_;
};

} // namespace

TimeClockTransfer::TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                                     ui::Prompt& prompt)
    : db_(db), userId_(userId), customer_(customer), prompt_(prompt)
{
}

common::MenuRight TimeClockImportRight()
{
    return common::MenuRight::access(QStringLiteral("TimeClkInterface1"));
}

int AddShippedTimeClockFields(db::Database& db)
{
    if (db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TCLKDTL WHERE CATEGORY = 'HD'")).asInt() > 0)
        return 0;
    struct Field {
        const char *code, *desc;
        int width;
    };
    static const Field fields[] = {{"EMPCODE", "Employee Code", 12},
                                   {"PAYDAY", "Pay Days", 8},
                                   {"ANLV_CUR", "Annual Leave Taken", 8},
                                   {"SICKLV_CUR", "Sick Leave Taken", 8}};
    db::Transaction t(db);
    db::Query add(db, QStringLiteral("INSERT INTO TCLKDTL (CATEGORY, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH, [VALUE]) "
                                     "VALUES ('HD', 'P_HTRX', :C, '', :D, :W, '')"));
    for (const Field& f : fields) {
        add.bind(QStringLiteral("C"), QLatin1String(f.code)).bind(QStringLiteral("D"), QLatin1String(f.desc));
        add.bind(QStringLiteral("W"), f.width);
        add.exec();
    }
    t.commit();
    return int(std::size(fields));
}

QStringList TimeClockTransfer::LoadTimeClockFile(const QString& fileName)
{
    common::RequireRight(db_, {userId_, {}, {}}, TimeClockImportRight());
    const std::vector<LayoutField> layout = readLayout(db_, customer_);
    if (layout.empty())
        throw Error(QStringLiteral("The time-clock layout (TCLKDTL) has no fields."));
    const int codeWidth = qMax(0, layout.front().width);
    db::Query::run(db_, QStringLiteral("DELETE FROM MEMO WHERE USERID=:U"), {{QStringLiteral("U"), userId_}});

    QFile file(fileName.trimmed());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName.trimmed(), file.errorString()));
    QTextStream in(&file);
    db::Query add(db_, QStringLiteral("INSERT INTO MEMO (USERID, EMPCODE, MEMO) VALUES (:U, :E, :M)"));
    int lineNo = 0;
    int read = 0;
    try {
        while (!in.atEnd()) {
            QString line = in.readLine();
            ++lineNo;
            common::CheckImportText(line, lineNo);
            if (line.isEmpty())
                continue;
            ++read;
            try {
                if (line.contains(QLatin1Char(',')))
                    line = payrules::ConvertTimeClockCsvLine(line);
                checkLineQuantities(layout, line, lineNo, line.left(codeWidth).trimmed());
                add.bind(QStringLiteral("U"), userId_).bind(QStringLiteral("E"), line.left(codeWidth).trimmed().left(12));
                add.bind(QStringLiteral("M"), line);
                add.exec();
            } catch (const common::ImportLineError&) {
                throw;
            } catch (const Error& e) {
                prompt_.error(e.message() + QStringLiteral(" Empcode : ") + line.left(codeWidth));
                break;
            }
        }
    } catch (const common::ImportLineError&) {
        // Nothing of the file is run.
        db::Query::run(db_, QStringLiteral("DELETE FROM MEMO WHERE USERID=:U"), {{QStringLiteral("U"), userId_}});
        throw;
    }
    file.close();

    // The code of each line, or the employee of its batch number.
    struct Row {
        qint64 rid;
        QString code;
    };
    std::vector<Row> rows;
    {
        db::Query q(db_, QStringLiteral("SELECT RID, MEMO FROM MEMO WHERE USERID=:U ORDER BY RID"));
        q.bind(QStringLiteral("U"), userId_);
        for (q.open(); !q.eof(); q.next())
            rows.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("MEMO")).left(codeWidth).trimmed()});
    }
    const bool byBatch = Variants::of(customer_).timeClockByBatch;
    db::Query batch(db_, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE UPPER(BATCH_NO)=UPPER(:B) ORDER BY EMP_NO"));
    db::Query write(db_, QStringLiteral("UPDATE MEMO SET EMPCODE=:E WHERE RID=:RID"));
    for (Row& r : rows) {
        if (byBatch) {
            batch.bind(QStringLiteral("B"), r.code);
            batch.open();
            if (batch.eof())
                throw Error(QStringLiteral("Unable to locate Batch No :") + r.code);
            r.code = batch.text(QStringLiteral("EMP_NO"));
            batch.close();
        }
        write.bind(QStringLiteral("E"), r.code.left(12)).bind(QStringLiteral("RID"), r.rid);
        write.exec();
    }

    QStringList codes;
    db::Query q(db_, QStringLiteral("SELECT EMPCODE FROM MEMO WHERE USERID=:U ORDER BY EMPCODE, RID"));
    q.bind(QStringLiteral("U"), userId_);
    for (q.open(); !q.eof(); q.next())
        codes << q.text(QStringLiteral("EMPCODE"));
    q.close();
    // A file of another delimiter or layout names nobody: the user is told
    // rather than the run going on without it.
    TimeClockFileCount count;
    count.read = read;
    count.imported = int(db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM MEMO M WHERE M.USERID=:U AND EXISTS "
                                                               "(SELECT 1 FROM EMPLOYEE E WHERE E.EMP_NO=M.EMPCODE)"),
                                           {{QStringLiteral("U"), userId_}})
                             .asInt());
    if (count.imported == 0)
        prompt_.warning(TimeClockCountText(count));
    return codes;
}

TimeClockTransfer::TimeClockTransfer(db::Database& db, const QString& userId, const common::CustomerProfile& customer,
                                     ui::Prompt& prompt, const TimeClockRecalculation& recalculation)
    : db_(db), userId_(userId), customer_(customer), prompt_(prompt)
{
    recalculation_.emplace(recalculation);
}

void TimeClockTransfer::ImportTimeClockFile(const QString& kind, const QString& fileName, const QString& period,
                                            const QString& runCode, const QStringList& selection, RunWindow& window)
{
    common::RequireRight(db_, {userId_, {}, {}}, TimeClockImportRight());
    if (!recalculation_)
        throw Error(kNotAvailable);
    const TimeClockImportTarget target{userId_.left(8), period, runCode, selection};
    TimeClockFileCount count;
    {
        db::Transaction t(db_);
        if (kind == QLatin1String("YJZ"))
            count = ImportDelimitedTimeClockFile(db_, target, fileName, recalculation_->progress);
        else if (kind == QLatin1String("QUARVE"))
            count = ImportFixedTimeClockFile(db_, target, fileName, recalculation_->progress);
        else
            throw Error(QStringLiteral("Unknown time-clock file kind: ") + kind);
        t.commit();
    }
    // A file of the wrong layout imports nothing: the user is told so.
    window.addLine(TimeClockCountText(count));
    if (count.imported == 0)
        prompt_.warning(TimeClockCountText(count));

    PayRunOptions options;
    options.period = period;
    options.runCode = runCode;
    options.runYear = (recalculation_->session.sessionYear.isEmpty() ? period.left(4)
                                                                     : recalculation_->session.sessionYear).toInt();
    options.employeeCodes = selection;
    PayRecordRecalculation recalculation(db_, recalculation_->session, options, recalculation_->steps, prompt_);
    for (const QString& emp : TimeClockRecordsToRecalculate(db_, target)) {
        try {
            db::Transaction t(db_);
            recalculation.RecalculateEmployee(emp);
            t.commit();
            window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] ok!"));
        } catch (const ui::UnexpectedPrompt&) {
            throw;
        } catch (const Error& e) {
            window.addLine(QStringLiteral("Employee Code [") + emp + QStringLiteral(" ] - ") + e.message());
        }
    }
}

void ApplyTimeClockLine(EmployeePay& pay)
{
    db::Database& db = pay.database();
    // Without the work table no file was loaded into this company.
    if (!db.tableExists(QStringLiteral("MEMO")) || !db.tableExists(QStringLiteral("TCLKDTL")))
        return;
    db::Query memo(db, QStringLiteral("SELECT MEMO FROM MEMO WHERE USERID=:U AND EMPCODE=:E ORDER BY RID"));
    memo.bind(QStringLiteral("U"), pay.choices.UserId).bind(QStringLiteral("E"), pay.key.EmpCode);
    memo.open();
    if (memo.eof())
        return;
    const QString line = memo.text(QStringLiteral("MEMO"));
    memo.close();
    LineWriter(pay).apply(line, readLayout(db, pay.customer));
}

} // namespace velto::payrun
