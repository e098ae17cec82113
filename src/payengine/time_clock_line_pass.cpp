/*
 * Takes the stored time-clock line of one employee, cuts it into fields by the TCLKDTL layout and
 * writes the values into that employee's pay rows for one period and cycle. ApplyTimeClockLine
 * finds the line, ReadTimeClockLayout supplies the ordered layout, and LineWriter sends the fields
 * by target table to the pay header, a detail row or a pay item. Some pay-item codes also fill a
 * leave row. The pay rows share the key PERIOD, CYCLE and EMPCODE, so the employee's row and
 * inputs must be loaded first. Old values are read before they are overwritten because the audit
 * rows need both.
 */
#include "payengine/time_clock_line_pass.h"

#include "common/values/rounding.h"
#include "payengine/customer_variants.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payrules/time_clock_line.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QDateTime>

namespace velto::payrun {

namespace time_clock_line_pass {

using LayoutField = TimeClockLayoutField;

// The sort order decides which characters of the line go to which field, because the widths are
// cut off one after another in this order. RID breaks ties so the order stays the same from run to
// run.
QString layoutSql(const Variants& variants)
{
    return QStringLiteral("SELECT RID, [TABLE], ALLOW_DED_CODE, [TYPE], [DESC], WIDTH FROM TCLKDTL ORDER BY %1")
        .arg(variants.timeClockLayoutById ? QStringLiteral("ID2, RID") : QStringLiteral("CATEGORY, ID2, RID"));
}

// Two decimals match the literal 0.00 that payItem audits as the old value of a new row.
QString moneyText(Money m) { return m.toString(2); }

// The detail tables a field may aim at, with the column that keys the
// employee's row and the description of the change.
struct DetailTable {
    const char* table;
    const char* typeColumn;
    // When true, the layout's TYPE text is turned into a number before it is compared with
    // typeColumn.
    bool integerType;
    const char* describe;       // prefix of the audit description
    const char* describeColumn; // column whose text follows it
};

// A table listed here must have RID, PERIOD, CYCLE and EMPCODE besides the columns named, since
// detailRow builds its SQL from them. P_DTRXAW is absent because dispatch sends it to payItem,
// which can also insert rows.
const DetailTable kDetailTables[] = {
    {"P_DTRXOT", "OTTYPE", true, "[TMS] OVERTIME-", "OT_DESC"},
    {"P_DTRXSF", "SHIFT_STATUS", true, "[TMS] SHIFT-", "SHIFT_DESC"},
    {"P_DTRXRD", "RESTDAY_TYPE", false, "[TMS] RD-", "RESTDAY_TYPE"},
    {"P_DTRXND", "NPL_DAY_TYPE", false, "[TMS] NPLDay -", "NPL_DAY_TYPE"},
    {"P_DTRXNH", "NPL_HOUR_TYPE", false, "[TMS] NPLHOUR-", "NPL_HOUR_TYPE"},
    {"P_DTRXAS", "ABSENT_TYPE", false, "[TMS] ABSENT-", "ABSENT_TYPE"},
};

// Exact, case-sensitive match on the layout's table name. A null result makes dispatch leave the
// field alone.
const DetailTable* detailTable(const QString& name)
{
    for (const DetailTable& t : kDetailTables)
        if (name == QLatin1String(t.table))
            return &t;
    return nullptr;
}

// Writes one line for one employee. It keeps references to the services and inputs, so both must
// outlive it.
class LineWriter {
public:
    LineWriter(EmployeeServices& env, const EmployeeInputs& in)
        : env_(env), in_(in), db_(env.database())
    {
    }

    void apply(const QString& line, const std::vector<LayoutField>& layout)
    {
        // Widths below 1 are passed on too, so that piece i of the cut line still belongs to
        // layout entry i.
        QList<int> widths;
        for (const LayoutField& f : layout)
            widths << f.width;
        const QStringList fields = payrules::CutTimeClockLine(line, widths);
        for (size_t i = 0; i < layout.size(); ++i) {
            const LayoutField& f = layout[i];
            if (f.width < 1)
                continue;
            const QString& value = fields.at(qsizetype(i));
            // The raw text is stored on the layout row before any skipping, so blank, DUMMY and
            // EMPCODE fields are recorded as well. The row is found by RID alone, so the next
            // employee's line overwrites it. The text is cut to 15 characters.
            db::Query::run(db_, QStringLiteral("UPDATE TCLKDTL SET [VALUE]=:V WHERE RID=:RID"),
                           {{QStringLiteral("V"), value.trimmed().left(15)}, {QStringLiteral("RID"), f.rid}});
            // A blank field means no change: the pay row keeps what it has instead of being set to
            // zero.
            if (value.trimmed().isEmpty() || f.code == QLatin1String("DUMMY") || f.code == QLatin1String("EMPCODE"))
                continue;
            dispatch(f, value);
        }
    }

private:
    // Order matters here: PAYDAY and PI aimed at P_DTRXAW must be caught before the general
    // P_DTRXAW branch, or they would be posted as pay items. Without the timeClockPiSetsHeader
    // variant, PI does go on as a pay item. A table that no branch knows is ignored.
    void dispatch(const LayoutField& f, const QString& value)
    {
        if (f.table == QLatin1String("P_HTRX")
            || (f.table == QLatin1String("P_DTRXAW") && f.code == QLatin1String("PAYDAY"))) {
            headerField(f, value);
        } else if (f.table == QLatin1String("P_DTRXAW") && f.code == QLatin1String("PI")
                   && env_.variants.timeClockPiSetsHeader) {
            setHeader(QStringLiteral("PI"), payrules::TimeClockFieldValue(value));
        } else if (f.table == QLatin1String("P_DTRXAW")) {
            payItem(f, value);
        } else if (const DetailTable* t = detailTable(f.table)) {
            // Employees of pay type SE get no overtime from the line.
            if (f.table == QLatin1String("P_DTRXOT") && payType() == QLatin1String("SE"))
                return;
            detailRow(*t, f, value);
        }
    }

    QString payType() const { return env_.employeeRow.text(QStringLiteral("PAY_TYPE")); }

    // Comes right after the table name, and callers append further conditions with AND. Its three
    // parameters are filled by bindKey.
    static const QString& keyWhere()
    {
        static const QString w = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");
        return w;
    }

    // The INSERT statements use the same three parameter names, so this serves them too.
    void bindKey(db::Query& q) const
    {
        q.bind(QStringLiteral("PERIOD"), in_.key.Period).bind(QStringLiteral("CYCLE"), in_.key.RunCode).bind(QStringLiteral("EMPCODE"), in_.key.EmpCode);
    }

    // The column name goes into the SQL text, so callers must pass a fixed or already compared
    // name, never raw layout text. PI is bound as Money, the other columns as a double.
    void setHeader(const QString& column, Money value)
    {
        db::Query q(db_, QStringLiteral("UPDATE P_HTRX SET %1=:V").arg(column) + keyWhere());
        bindKey(q);
        q.bind(QStringLiteral("V"), column == QLatin1String("PI") ? db::Value(value) : db::Value(value.toDouble()));
        q.exec();
    }

    // A missing header row reads as zero, the same as a stored zero.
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
        // Under the timeClockLayoutById variant, a PAYDAY aimed at P_DTRXAW is ignored for pay
        // types starting with D. One aimed at P_HTRX still goes through.
        if (f.table == QLatin1String("P_DTRXAW") && payDay && payType().startsWith(QLatin1Char('D'))
            && env_.variants.timeClockLayoutById)
            return;
        if (payDay && value.isZero())
            return;
        // BASIC follows PAYDAY, so both are written together: 22 days at a MonthSalary of 50.00
        // give a BASIC of 1100.00. Both old values are read first for the two audit rows. Pay
        // types starting with S skip this block and keep their PAYDAY and BASIC.
        if (payDay && !payType().startsWith(QLatin1Char('S'))) {
            const Money oldDays = headerValue(QStringLiteral("PAYDAY"));
            const Money oldBasic = headerValue(QStringLiteral("BASIC"));
            const Money basic = common::RoundDec(2, value.mul(in_.career.MonthSalary.toDouble(), 4));
            setHeader(QStringLiteral("PAYDAY"), value);
            db::Query q(db_, QStringLiteral("UPDATE P_HTRX SET BASIC=:V") + keyWhere());
            bindKey(q);
            q.bind(QStringLiteral("V"), basic);
            q.exec();
            audit(QStringLiteral("SALARY"), QStringLiteral("[TMS]-PAYDAY"), moneyText(oldDays), moneyText(value));
            audit(QStringLiteral("SALARY"), QStringLiteral("[TMS]-BASIC"), moneyText(oldBasic), moneyText(basic));
            return;
        }
        // Other header codes are dropped here. The comparison also ensures that only these two
        // names reach the SQL text in setHeader.
        if (f.code == QLatin1String("ANLV_CUR") || f.code == QLatin1String("SICKLV_CUR"))
            setHeader(f.code, value);
    }

    // Updates an existing detail row and never inserts one. If several rows match the type, the
    // one with the lowest RID is changed.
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
            // toInt gives 0 on failure, which could match a real type, so text that is not a
            // number is bound as this far-off value instead.
            find.bind(QStringLiteral("TYPE"), ok ? db::Value(type) : db::Value(-2147483647));
        } else {
            find.bind(QStringLiteral("TYPE"), f.type);
        }
        find.open();
        if (find.eof()) {
            // A missing row is logged and only this field is given up; the rest of the line is
            // still applied. An unknown column, by contrast, throws.
            env_.LogMessage(QStringLiteral("ERROR 5001. Unable to locate the record. Employee#") + in_.key.EmpCode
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
        // The audit shows the text as it stood in the line, not the parsed value that was stored.
        audit(QStringLiteral("PAY"), description, oldValue, text.trimmed());
    }

    // Finds or creates the P_DTRXLV row of a code starting with & or %, then sets its hours or
    // days. The value replaces the old one and is not added to it.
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
            // No row existed for this key and code before the insert, so the highest RID is taken
            // as the new one.
            rid = db::Query::scalar(db_, QStringLiteral("SELECT MAX(RID) FROM P_DTRXLV") + keyWhere()
                                             + QStringLiteral(" AND ALLW_DED_CODE=:CODE"),
                                    {{QStringLiteral("PERIOD"), in_.key.Period}, {QStringLiteral("CYCLE"), in_.key.RunCode},
                                     {QStringLiteral("EMPCODE"), in_.key.EmpCode}, {QStringLiteral("CODE"), code}})
                      .asInt();
        }
        // Without its first character the code picks the column and sign. For example, &L_X with 4
        // stores HOUR 4 and TYPE L, %DEDHR with 3.5 stores HOUR -3.5 and TYPE C, and a code of
        // neither form stores DAY.
        const QString rest = code.mid(1);
        QString sql;
        db::Value hour;
        QString type;
        if (rest.startsWith(QLatin1String("L_"))) {
            sql = QStringLiteral("UPDATE P_DTRXLV SET [HOUR]=:V, [TYPE]=:T WHERE RID=:RID");
            hour = value.toDouble();
            type = QStringLiteral("L");
        } else if (rest == QLatin1String("DEDHR_L")) {
            // Must be tested before the DEDHR prefix below, which would also match it and store
            // TYPE C.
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
            const double factor = PayPosting(db_).GetAllowanceCodeField(code, in_.key.PeriodYear, QStringLiteral("OT_FACTOR")).toDouble();
            // A factor of zero counts as not set and falls through to the default.
            if (factor != 0)
                return factor;
        }
        return 1.5;
    }

    // Takes the OTRATE of the first type C overtime row whose factor equals the given one. The
    // factors are doubles, hence the small tolerance instead of an exact comparison. With no match
    // the rate is zero, and so is the amount worked out from it.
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

    // Sets the amount of one allowance or deduction, inserting the row if the employee has none. A
    // code starting with & or % is posted twice, to the leave row and here.
    void payItem(const LayoutField& f, const QString& text)
    {
        const Money value = payrules::TimeClockFieldValue(text);
        const QString& code = f.code;
        // Zero is treated like a blank field, so an amount already on the row stays.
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
        // Whether rid is set decides the rest of the method: insert or not, how the row is
        // addressed, and the old value in the audit.
        std::optional<qint64> rid;
        Money oldAmount;
        if (!find.eof()) {
            rid = find.integer(QStringLiteral("RID"));
            oldAmount = find.money(QStringLiteral("AMOUNT"));
        }
        find.close();

        std::optional<Money> amount;
        Money frequency, rate;
        const bool otCode = code.startsWith(QLatin1String("$OT")) && env_.variants.timeClockOt15;
        // The field holds a quantity here, not money: 3 at a rate of 12.50 gives an amount of
        // 37.50. Without the timeClockOt15 variant the same code is posted as a plain amount.
        if (otCode) {
            frequency = value;
            rate = otRate(otFactor(code));
            amount = common::RoundDec(2, frequency.mul(rate.toDouble(), 4));
        } else if (code != QLatin1String("&DEDHR") && code != QLatin1String("%DEDHR")) {
            // The two excluded codes carry hours that leaveTransfer has already stored. Their
            // amount stays unset, so an existing row is left as it is and a new one starts at
            // zero.
            amount = value;
        }

        if (!rid) {
            db::Query add(db_, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                              "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, 0, :AMOUNT)"));
            bindKey(add);
            add.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("AMOUNT"), amount.value_or(Money()));
            add.exec();
        }
        // The RID of a row just inserted is not known, so that row is addressed by key and code.
        // bindRow must make the same choice, since the two forms have different parameters.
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
        // Runs for new rows too, because the insert fills AMOUNT but not FREQUENCY and RATE. The
        // plain branch below needs an existing row, as a new one already has its amount.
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
        // With no amount to post, the audit repeats the old amount, or zero for a new row.
        const Money newAmount = amount.value_or(rid ? oldAmount : Money());
        audit(QStringLiteral("PAY"), QStringLiteral("[TMS] ALW/DED -") + code,
              rid ? moneyText(oldAmount) : QStringLiteral("0.00"), moneyText(newAmount));
    }

    // Texts are cut to fixed lengths before the insert. A description keeps 30 characters
    // including its prefix, so after "[TMS] NPLHOUR-" 16 are left for the type.
    void audit(const QString& area, const QString& description, const QString& oldValue, const QString& newValue)
    {
        // One reading of the clock gives both date and time, so they cannot fall on different
        // sides of midnight. The time is stored in whole seconds.
        const QDateTime now = QDateTime::currentDateTime();
        db::Query::run(db_,
            QStringLiteral("INSERT INTO USERAUDIT (EMP_NO, EMP_NAME, USERID, OPERATION, TABLE_NAME, FIELD_NAME, OLD_VALUE, "
                           "NEW_VALUE, CREATION_DATE, CREATION_TIMES) VALUES (:E, :N, :U, 'EDIT', :A, :F, :O, :V, :D, :T)"),
            {{QStringLiteral("E"), in_.key.EmpCode},
             {QStringLiteral("N"), env_.employeeRow.text(QStringLiteral("EMP_NAME")).left(40)},
             {QStringLiteral("U"), env_.run().choices.UserId.left(8)},
             {QStringLiteral("A"), area},
             {QStringLiteral("F"), description.left(30)},
             {QStringLiteral("O"), oldValue.trimmed().left(30)},
             {QStringLiteral("V"), newValue.trimmed().left(30)},
             {QStringLiteral("D"), now.date()},
             {QStringLiteral("T"), QTime(now.time().hour(), now.time().minute(), now.time().second())}});
    }

    EmployeeServices& env_;
    const EmployeeInputs& in_;
    db::Database& db_;
};

} // namespace time_clock_line_pass

// Trimming matters because the table names and codes are later compared exactly, and padded text
// would match nothing. The order of the result must be kept, since LineWriter pairs entries with
// pieces of the line by position.
std::vector<TimeClockLayoutField> ReadTimeClockLayout(db::Database& db, const Variants& variants)
{
    std::vector<TimeClockLayoutField> out;
    db::Query q(db, time_clock_line_pass::layoutSql(variants));
    for (q.open(); !q.eof(); q.next())
        out.push_back({q.integer(QStringLiteral("RID")), q.text(QStringLiteral("TABLE")).trimmed(),
                       q.text(QStringLiteral("ALLOW_DED_CODE")).trimmed(), q.text(QStringLiteral("TYPE")).trimmed(),
                       int(q.integer(QStringLiteral("WIDTH")))});
    return out;
}

void ApplyTimeClockLine(EmployeeServices& env, const EmployeeInputs& in)
{
    db::Database& db = env.database();
    // Without the work table no file was loaded into this company.
    if (!db.tableExists(QStringLiteral("MEMO")) || !db.tableExists(QStringLiteral("TCLKDTL")))
        return;
    // Lines are kept per user and employee, so a run sees only those stored under its own user id.
    // If there are several, the one with the lowest RID is used.
    db::Query memo(db, QStringLiteral("SELECT MEMO FROM MEMO WHERE USERID=:U AND EMPCODE=:E ORDER BY RID"));
    memo.bind(QStringLiteral("U"), env.run().choices.UserId).bind(QStringLiteral("E"), in.key.EmpCode);
    memo.open();
    // An employee without a line keeps the pay rows unchanged.
    if (memo.eof())
        return;
    const QString line = memo.text(QStringLiteral("MEMO"));
    memo.close();
    time_clock_line_pass::LineWriter(env, in).apply(line, ReadTimeClockLayout(db, env.variants));
}

} // namespace velto::payrun
