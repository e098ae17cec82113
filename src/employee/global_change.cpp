#include "employee/global_change.h"
#include "common/customer_variants.h"

#include "common/audit/audit.h"
#include "common/audit/career_snapshot.h"
#include "common/records/pay_group_period.h"
#include "common/session/menu_access.h"
#include "common/session/session.h"
#include "common/session/stored_settings.h"
#include "common/sql/query_condition.h"
#include "common/values/rounding.h"
#include "employee/employee_calendar.h"
#include "employee/employee_rules.h"
#include "employee/pay_group_calendar.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>
#include <map>
#include <optional>
#include <vector>

namespace velto::employee {

namespace {

using Row = QHash<QString, db::Value>;

// The catalogue a new company starts with: every entry names a table and a
// field the run handles.
struct GcSeedEntry {
    int no;
    const char* table;
    const char* desc;
    const char* field;
};
const GcSeedEntry kGcSeed[] = {
    {1, "EMPLOYEE", "PAY GROUP", "PAY_GROUP"},
    {2, "EMP_PROS", "DELETE LAST CAREER RECORD", "CAREER_RECORD"},
    {3, "EMP_PROS", "INCREMENT AMOUNT", "INCREMENT_AMT"},
    {4, "EMP_PROS", "INCREMENT PERCENTAGE", "INCREMENT_PERCENT"},
    {5, "EMP_PROS", "DEPARTMENT", "DEPARTMENT"},
    {6, "EMP_PROS", "CATEGORY", "CATEGORY"},
    {7, "EMP_PROS", "COST CENTRE", "COST_CENTRE"},
    {8, "EMP_PROS", "SECTION", "SECTION"},
    {9, "EMP_PROS", "OCCUPATION", "OCCUPATION"},
    {10, "EMP_PROS", "JOB GRADE", "JOBGRADE"},
    {11, "EMP_PROS", "COMPANY", "COMPANY"},
    {12, "EMPLOYEE", "FUND LEVY CLASS", "FUND_LEVY"},
    {13, "EMPLOYEE", "PAY TYPE", "PAY_TYPE"},
    {14, "EMPLOYEE", "PROBATION PERIOD", "PROBATION_PRD"},
    {15, "EMPLOYEE", "RETIREMENT AGE", "RETIRE_AGE"},
    {16, "EMPLOYEE", "TERMINATION DATE", "TERMINATION_DATE"},
    {17, "EMPLOYEE", "HIDE WAGE (T/F)", "HIDE_WAGE"},
    {18, "EMPLOYEE", "MID MONTH PAY (T/F)", "IS_SEMI_MTH"},
    {19, "EMPLOYEE", "CHANGE FUND (T/F)", "IS_CHG_FUND"},
    {20, "EMP_PROS", "DIVISION", "DIVISION"},
    {21, "EMPLOYEE", "LOCATION", "LOCATION_CODE"},
    {22, "EMPLOYEE", "BRANCH", "BRANCH_CODE"},
    {23, "EMPLOYEE", "CLASSIFICATION", "CLASSIFICATION_CODE"},
    {24, "EMPLOYEE", "LEAVE SCHEME", "LEAVE_SCHEME"},
    {25, "EMPLOYEE", "SUPERVISOR", "SUPERVISOR_CODE"},
    {26, "EMPLOYEE", "SERVICE POINT", "SERVICE_POINT"},
    {27, "EMPLOYEE", "POINT AMOUNT", "POINT_AMT"},
    {28, "EMPLOYEE", "SERVICE CODE", "SERVICE_CODE"},
    {29, "EMPLOYEE", "DAY RATE FORMULA", "DAYRATE_FMLR_CODE"},
    {30, "EMPLOYEE", "NPL RATE FORMULA", "NPLRATE_FMLR_CODE"},
    {31, "EMPLOYEE", "RACE", "RACE_CODE"},
    {32, "EMPLOYEE", "NATIONALITY", "NATIONAL_CODE"},
    {33, "EMPLOYEE", "RELIGION", "RELIGION_CODE"},
    {34, "EMPLOYEE", "SELF HELP FUND 1", "RFUND_CODE1"},
    {35, "EMPLOYEE", "SELF HELP FUND 2", "RFUND_CODE2"},
    {36, "EMPLOYEE", "HOURS WORK PER YEAR", "HRS_WORK_PERYEAR"},
    {37, "EMPLOYEE", "DAYS WORK PER WEEK", "DAY_WORK_PERWEEK"},
    {38, "EMP_CLD", "CALENDAR WORK CODE", "WORKCODE"},
    {39, "EMPLOYEE", "STOP PAYMENT (T/F)", "STOP_IND"},
    {59, "EMP_PROS", "INCRE_REVIEW_DATE", "INCRE_REVIEW_DATE"},
    {60, "APPR", "NEXT APPRAISAL DATE", "NEXT_APPR_DATE"},
    {61, "EMPLOYMT", "Festive Advance", "FESTIVAL_ADVANCE"},
    {62, "EMPMISC", "Exclude from IRAS", "IR21"},
    {63, "EMPLOYEE", "Overrride payment mode", "IS_BNK_OLD"},
    {64, "EMPLOYMT", "Tenure Service", "TENURE_SERV"},
    {65, "EMPLOYMT", "Shift Indicator(T/F)", "SHIFT_WORKER"},
};

const QStringList& gcOrganisationFields()
{
    static const QStringList list{QStringLiteral("DEPARTMENT"), QStringLiteral("CATEGORY"), QStringLiteral("COST_CENTRE"),
                                  QStringLiteral("COMPANY"),    QStringLiteral("JOBGRADE"), QStringLiteral("DIVISION"),
                                  QStringLiteral("SECTION"),    QStringLiteral("OCCUPATION")};
    return list;
}

// Code fields checked against CODE, by the category they take.
const QList<std::pair<const char*, const char*>>& gcCodeCategories()
{
    static const QList<std::pair<const char*, const char*>> list{
        {"CATEGORY", "CAT"},        {"COST_CENTRE", "CST"},     {"DEPARTMENT", "DEP"},        {"SECTION", "SEC"},
        {"OCCUPATION", "OCU"},      {"JOB_GRADE_CODE", "JOB"},  {"DIVISION_CODE", "DIV"},     {"CLASSIFICATION_CODE", "CLS"},
        {"EDUCATION_C0DE", "EDU"},  {"RACE_CODE", "RAC"},       {"NATIONAL_CODE", "NAT"},     {"BRANCH_CODE", "BRH"},
        {"RELIGION_CODE", "REL"}};
    return list;
}

Row gcReadRow(db::Query& q)
{
    Row r;
    const QStringList names = q.columnNames();
    for (int i = 0; i < names.size(); ++i)
        r.insert(names[i].toUpper(), q.value(i));
    return r;
}

std::optional<Row> gcFetch(db::Database& db, const QString& sql, std::initializer_list<std::pair<QString, db::Value>> params)
{
    db::Query q(db, sql);
    for (const auto& [k, v] : params)
        q.bind(k, v);
    q.open();
    if (q.eof())
        return std::nullopt;
    return gcReadRow(q);
}

// Text of a value as the audit writes it: dates "DD/MM/YYYY", nulls empty.
QString gcAuditText(const db::Value& v, bool isDate)
{
    if (v.isNull())
        return QString();
    if (isDate) {
        const QDate d = v.asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return v.asString().trimmed();
}

// A result the money columns cannot hold is refused, never wrapped.
void gcCheckRange(__int128 raw)
{
    if (raw > __int128(db::kMaxStoredMoneyRaw) || raw < -__int128(db::kMaxStoredMoneyRaw))
        throw EmployeeError(QStringLiteral("Amount out of range"));
}

// 2-decimal result of amount x percent / 100, rounded half away from zero
// once, from the exact product.
Money gcPercentOf(Money amount, Money percent)
{
    const __int128 product = __int128(amount.raw()) * __int128(percent.raw());
    // raw scale 10^4 x 10^4, / 100 for the percent: 10^10 per unit; cents
    // are 10^8 of it.
    const __int128 unit = __int128(100000000);
    __int128 cents = product / unit;
    const __int128 rest = product % unit;
    if (rest * 2 >= unit)
        ++cents;
    else if (rest * 2 <= -unit)
        --cents;
    gcCheckRange(cents * 100);
    return Money::fromCents(qint64(cents));
}

} // namespace

// ---------------------------------------------------------------------------
// Catalogue

void SeedGlobalChangeCatalogue(db::Database& db)
{
    db::Transaction t(db);
    db::Query has(db, QStringLiteral("SELECT RID FROM GTABLE WHERE [NO] = :N AND DATABASE1 = :T"));
    db::Query add(db, QStringLiteral("INSERT INTO GTABLE ([NO], DATABASE1, [DESC], FIELD) VALUES (:N, :T, :D, :F)"));
    for (const GcSeedEntry& e : kGcSeed) {
        has.bind(QStringLiteral("N"), e.no).bind(QStringLiteral("T"), QLatin1String(e.table));
        has.open();
        const bool present = !has.eof();
        has.close();
        if (!present) {
            add.bind(QStringLiteral("N"), e.no).bind(QStringLiteral("T"), QLatin1String(e.table));
            add.bind(QStringLiteral("D"), QLatin1String(e.desc)).bind(QStringLiteral("F"), QLatin1String(e.field));
            add.exec();
        }
    }
    // The menu: three entries a line, in number order, for entries no line
    // shows yet.
    QSet<qint64> shown;
    {
        db::Query m(db, QStringLiteral("SELECT NO1, NO2, NO3 FROM GLOCHG"));
        for (m.open(); !m.eof(); m.next())
            for (const char* c : {"NO1", "NO2", "NO3"})
                if (!m.isNull(QLatin1String(c)))
                    shown.insert(m.integer(QLatin1String(c)));
    }
    QList<std::pair<qint64, QString>> missing;
    {
        db::Query g(db, QStringLiteral("SELECT [NO], [DESC] FROM GTABLE ORDER BY [NO], DATABASE1"));
        for (g.open(); !g.eof(); g.next())
            if (!shown.contains(g.integer(QStringLiteral("NO")))) {
                shown.insert(g.integer(QStringLiteral("NO")));
                missing.append({g.integer(QStringLiteral("NO")), g.text(QStringLiteral("DESC"))});
            }
    }
    db::Query line(db, QStringLiteral("INSERT INTO GLOCHG (NO1, DESC1, NO2, DESC2, NO3, DESC3) VALUES (:N1, :D1, :N2, :D2, :N3, :D3)"));
    for (int i = 0; i < missing.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const QString n = QStringLiteral("N%1").arg(k + 1), d = QStringLiteral("D%1").arg(k + 1);
            if (i + k < missing.size())
                line.bind(n, missing[i + k].first).bind(d, missing[i + k].second);
            else
                line.bind(n, db::Value()).bind(d, QString());
        }
        line.exec();
    }
    t.commit();
}

std::optional<GlobalChangeField> FindGlobalChangeField(db::Database& db, int no)
{
    const auto r = gcFetch(db, QStringLiteral("SELECT [NO], DATABASE1, [DESC], FIELD FROM GTABLE WHERE [NO] = :N ORDER BY DATABASE1"),
                           {{QStringLiteral("N"), no}});
    if (!r)
        return std::nullopt;
    return GlobalChangeField{no, r->value(QStringLiteral("DATABASE1")).asString().trimmed(),
                             r->value(QStringLiteral("DESC")).asString().trimmed(),
                             r->value(QStringLiteral("FIELD")).asString().trimmed().toUpper()};
}

void RewriteDivisionCatalogueRow(db::Database& db)
{
    db::Query::run(db, QStringLiteral("UPDATE GTABLE SET DATABASE1 = 'EMP_PROS', FIELD = 'DIVISION' WHERE [NO] = 20"));
}

// ---------------------------------------------------------------------------
// Allowance lines

int NormaliseLineYear(int year)
{
    return year >= 1 && year <= 99 ? year + 2000 : year;
}

void CheckLineMonth(int month)
{
    if (month > 12)
        throw EmployeeError(QString::number(month) + QStringLiteral(" is not valid Month "));
}

void ApplyRepaymentTimes(GlobalAllowanceLine& line)
{
    if (line.repaymentTimes < 0)
        throw EmployeeError(QStringLiteral("End Period Must be greater than Start Period ! "));
    if (line.repaymentTimes == 0) {
        line.startMonth = line.startYear = line.endMonth = line.endYear = 0;
        line.totalAmt = Money();
        return;
    }
    if (line.startMonth == 0)
        return;
    int month = line.startMonth + line.repaymentTimes - 1;
    int year = line.startYear;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    line.endMonth = month;
    line.endYear = year;
    line.totalAmt = line.amt.mul(qint64(line.repaymentTimes));
}

void ApplyEndPeriod(GlobalAllowanceLine& line)
{
    if (line.startMonth == 0 || line.endYear == 0)
        return;
    line.repaymentTimes = (line.endYear * 12 + line.endMonth) - (line.startYear * 12 + line.startMonth) + 1;
    if (line.repaymentTimes < 0)
        throw EmployeeError(QStringLiteral("End Period Must be greater than Start Period ! "));
    line.totalAmt = line.amt.mul(qint64(line.repaymentTimes));
}

void CheckLineBeforePost(GlobalAllowanceLine& line)
{
    line.allowCode = line.allowCode.trimmed().toUpper();
    line.startYear = NormaliseLineYear(line.startYear);
    line.endYear = NormaliseLineYear(line.endYear);
    CheckLineMonth(line.startMonth);
    CheckLineMonth(line.endMonth);
    if (line.startMonth != 0 && line.endYear != 0)
        ApplyEndPeriod(line);
    if (line.startDate.isValid() && line.effDate.isValid() && line.startDate > line.effDate)
        throw EmployeeError(QStringLiteral("Start Date must be smaller than or equal to effective date!"));
    if (line.endDate.isValid() && line.effDate.isValid() && line.endDate < line.effDate)
        throw EmployeeError(QStringLiteral("End Date must be greater than or equal to effective date!"));
    if (line.allowCode.isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Allowance Code!"));
    if ((line.startMonth != 0 || line.startYear != 0) && (line.startDate.isValid() || line.effDate.isValid()))
        throw EmployeeError(QStringLiteral("System does not support both options,select either Date Option or Period option"));
}

// ---------------------------------------------------------------------------
// The run

struct GlobalChangeRun::Impl {
    GlobalChangeRun& run;
    const GlobalChangeDefinition& def;
    ui::Prompt& prompt;
    db::Database& db;
    common::Session& s;
    QString year;
    std::optional<GlobalChangeField> entry;

    Impl(GlobalChangeRun& r, const GlobalChangeDefinition& d, ui::Prompt& p)
        : run(r)
        , def(d)
        , prompt(p)
        , db(r.session_.database())
        , s(r.session_)
        , year(r.session_.PeriodYear)
    {
        if (def.page == GlobalChangePage::ChangeField)
            entry = FindGlobalChangeField(db, def.fieldNo);
    }

    const db::ColumnInfo& columnOf(const QString& table, const QString& column)
    {
        for (const db::ColumnInfo& c : db.columnInfo(table))
            if (c.name == column.toUpper())
                return c;
        throw EmployeeError(QStringLiteral("Field ") + column + QStringLiteral(" not found in table ") + table);
    }
    char columnType(const QString& table, const QString& column) { return columnOf(table, column).type; }

    // The typed value in the column's own type; a value the column cannot
    // take raises the conversion error.
    db::Value typed(const QString& table, const QString& column, const QString& text)
    {
        const char type = columnType(table, column);
        const QString t = text.trimmed();
        switch (type) {
        case 'D': case 'T': case '@': {
            if (t.isEmpty())
                return db::Value();
            QDate d = QDate::fromString(t, common::QtDateFormatOf(s.ShortDateFormat));
            if (!d.isValid())
                d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is not a valid date"));
            return d;
        }
        case '$': case 'Z': case 'N': case 'I': case 'S': case '+': {
            if (t.isEmpty())
                return type == '$' || type == 'Z' || type == 'N' ? db::Value(Money()) : db::Value(0);
            const auto m = Money::parse(t);
            if (!m)
                throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is not a valid number"));
            if (type == 'I' || type == 'S' || type == '+')
                return db::Value(qint64(m->units()));
            return db::Value(*m);
        }
        case 'L':
            return db::Value(t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("1"));
        default: {
            // Both engines refuse, alike, a text longer than the column.
            const int width = columnOf(table, column).width;
            if (width > 0 && t.size() > width)
                throw EmployeeError(QStringLiteral("'") + t + QStringLiteral("' is longer than ") + column + QStringLiteral(" takes (")
                                    + QString::number(width) + QStringLiteral(")"));
            return db::Value(t);
        }
        }
    }

    bool isDate(const QString& table, const QString& column)
    {
        const char type = columnType(table, column);
        return type == 'D' || type == 'T' || type == '@';
    }

    // AuditGlobalChange: one action row and one field row, only for a change.
    void audit(const QString& table, const QString& field, const db::Value& newValue, const db::Value& oldValue,
               const QString& empNo)
    {
        const bool date = db.columnExists(table, field) && isDate(table, field);
        const QString n = gcAuditText(newValue, date), o = gcAuditText(oldValue, date);
        if (n == o)
            return;
        common::AuditTables& a = s.auditTables();
        common::AppendAuditDet(a.TableAuditHD, s, QStringLiteral("Global Change"), empNo);
        try {
            common::AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, field, o, n);
        } catch (const velto::Error& e) {
            prompt.error(QString::fromUtf8(e.what()) + QStringLiteral(" Field : ") + field);
        }
    }

    // The employee row as the run may write it: unless resigned staff are
    // included, only an employee active in the session year.
    std::optional<Row> employeeRow(const QString& empNo)
    {
        db::Query q(db, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO = :E"));
        q.bind(QStringLiteral("E"), empNo);
        q.open();
        if (q.eof())
            return std::nullopt;
        if (!def.includeResigned && !common::EmployeeActiveInYear(&db, q, year))
            return std::nullopt;
        return gcReadRow(q);
    }

    // The customer that keeps last-update records has them for every
    // employee, employment, career and allowance row the run writes: the
    // fields whose value the write changes (all the set ones of a new row).
    // Called before the write, as the record writer expects.
    bool keepsLastUpdate(const QString& table) const
    {
        static const QStringList tables{QStringLiteral("EMPLOYEE"), QStringLiteral("EMPLOYMT"), QStringLiteral("EMP_PROS"),
                                        QStringLiteral("EMP_ALW")};
        return s.customer.keepsLastUpdateRecord() && tables.contains(table.toUpper());
    }
    void recordLastUpdate(const QString& table, const Row& before, const Row& values, bool inserting)
    {
        common::EditedRecord rec;
        rec.state = inserting ? common::EditedRecord::State::Insert : common::EditedRecord::State::Edit;
        for (const db::ColumnInfo& c : db.columnInfo(table)) {
            if (c.name == QLatin1String("RID"))
                continue;
            common::AuditField f;
            f.name = c.name;
            f.type = c.type;
            f.oldValue = inserting ? db::Value() : before.value(c.name);
            f.newValue = values.contains(c.name) ? values.value(c.name) : f.oldValue;
            rec.fields.append(f);
        }
        const QString empColumn = table.toUpper() == QLatin1String("EMP_PROS") ? QStringLiteral("EMP_CODE") : QStringLiteral("EMP_NO");
        common::RecordLastUpdate(s, rec, table.toUpper(), empColumn);
    }
    void lastUpdateBefore(const QString& table, const QString& where, const db::Value& key, const Row& values)
    {
        if (!keepsLastUpdate(table))
            return;
        db::Query q(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = :KEY").arg(table, where));
        q.bind(QStringLiteral("KEY"), key);
        QList<Row> rows;
        for (q.open(); !q.eof(); q.next())
            rows.append(gcReadRow(q));
        q.close();
        for (const Row& before : rows)
            recordLastUpdate(table, before, values, false);
    }

    void setColumns(const QString& table, const QString& keyColumn, const QString& key, const Row& values)
    {
        lastUpdateBefore(table, keyColumn, key, values);
        QStringList sets;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (!db::isSafeColumnName(it.key()))
                throw EmployeeError(QStringLiteral("Invalid field name ") + it.key());
            sets << QStringLiteral("[%1] = :V_%1").arg(it.key());
        }
        db::Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :KEY").arg(table, sets.join(QStringLiteral(", ")), keyColumn));
        for (auto it = values.begin(); it != values.end(); ++it)
            q.bind(QStringLiteral("V_") + it.key(), it.value());
        q.bind(QStringLiteral("KEY"), key);
        q.exec();
    }

    void setById(const QString& table, qint64 rid, const Row& values)
    {
        lastUpdateBefore(table, QStringLiteral("RID"), db::Value(rid), values);
        QStringList sets;
        for (auto it = values.begin(); it != values.end(); ++it)
            sets << QStringLiteral("[%1] = :V_%1").arg(it.key());
        db::Query q(db, QStringLiteral("UPDATE %1 SET %2 WHERE RID = :RID").arg(table, sets.join(QStringLiteral(", "))));
        for (auto it = values.begin(); it != values.end(); ++it)
            q.bind(QStringLiteral("V_") + it.key(), it.value());
        q.bind(QStringLiteral("RID"), rid);
        q.exec();
    }

    // The employee's last career row in key order.
    std::optional<Row> lastCareer(const QString& empNo)
    {
        return gcFetch(db,
                       QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY CASE WHEN PAY_EFFECTIVE_DATE IS NULL "
                                      "THEN 0 ELSE 1 END DESC, PAY_EFFECTIVE_DATE DESC, ID DESC")
                           + db.dialect().limit(1),
                       {{QStringLiteral("E"), empNo}});
    }

    // ----- ChangeEmployeeField
    void changeEmployeeField(const QString& empNo, const QString& suffix)
    {
        const QString field = entry->field;
        const QString column = field + suffix;
        auto emp = employeeRow(empNo);
        if (!emp)
            return;
        Row set;
        if (field == QLatin1String("RETIRE_AGE")) {
            const db::Value age = typed(QStringLiteral("EMPLOYEE"), column, def.value);
            set.insert(column, age);
            const QDate dob = emp->value(QStringLiteral("DOB")).asDate();
            if (dob.isValid()) {
                const int y = dob.year() + int(age.asInt());
                const QDate first(y, dob.month(), 1);
                const QDate at(y, dob.month(), std::min(dob.day(), first.daysInMonth()));
                const QDate retire = at.addDays(-1);
                audit(QStringLiteral("EMPLOYEE"), QStringLiteral("RETIRE_AGE_DATE"), retire,
                      emp->value(QStringLiteral("RETIRE_AGE_DATE")), empNo);
                set.insert(QStringLiteral("RETIRE_AGE_DATE"), retire);
            }
        } else if (field == QLatin1String("HIDE_WAGE") || field == QLatin1String("IS_SEMI_MTH")
                   || field == QLatin1String("IS_CHG_FUND")) {
            const QString v = def.value.trimmed();
            if (v != QLatin1String("T") && v != QLatin1String("F"))
                return;
            audit(QStringLiteral("EMPLOYEE"), column, v, emp->value(column), empNo);
            set.insert(column, v);
        } else if (field == QLatin1String("PROBATION_PRD")) {
            const db::Value months = typed(QStringLiteral("EMPLOYEE"), column, def.value);
            const QDate hired = emp->value(QStringLiteral("HIRED_DATE")).asDate();
            if (hired.isValid()) {
                // QDate::addMonths keeps the day within the target month.
                const QDate confirm = hired.addMonths(int(months.asInt()));
                set.insert(QStringLiteral("CONFIRM_ON_DATE"), confirm);
                set.insert(QStringLiteral("CONFIRM_DUE_DATE"), confirm.addDays(-1));
            }
            set.insert(column, months);
        } else if (field == QLatin1String("TERMINATION_DATE")) {
            const db::Value d = typed(QStringLiteral("EMPLOYEE"), column, def.value);
            audit(QStringLiteral("EMPLOYEE"), column, d, emp->value(column), empNo);
            set.insert(column, d);
            set.insert(QStringLiteral("LAST_PAYMENT_DATE"), d);
            set.insert(QStringLiteral("TERMINATION_STATUS"), d.isNull() ? QStringLiteral("F") : QStringLiteral("T"));
        } else if (field == QLatin1String("JOBGRADE")) {
            set.insert(QStringLiteral("JOB_GRADE_CODE"), def.value.trimmed());
        } else {
            const db::Value v = typed(QStringLiteral("EMPLOYEE"), column, def.value);
            audit(QStringLiteral("EMPLOYEE"), column, v, emp->value(column), empNo);
            set.insert(column, v);
        }
        if (field == QLatin1String("SERVICE_POINT") || field == QLatin1String("POINT_AMT")) {
            const Money point = (field == QLatin1String("SERVICE_POINT") ? set.value(column) : emp->value(QStringLiteral("SERVICE_POINT"))).asMoney();
            const Money amount = (field == QLatin1String("POINT_AMT") ? set.value(column) : emp->value(QStringLiteral("POINT_AMT"))).asMoney();
            const Money total = gcPercentOf(point, amount.mul(qint64(100)));
            set.insert(QStringLiteral("TOTAL_SERVAMT"), total);
            if (auto last = lastCareer(empNo)) {
                Row c{{QStringLiteral("SVCTOTAL"), total}};
                if (field == QLatin1String("SERVICE_POINT"))
                    c.insert(QStringLiteral("SVC"), point);
                setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(), c);
            }
        }
        setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, set);
    }

    // ----- EMPLOYMT / EMPMISC / APPR
    void changeRowField(const QString& table, const QString& empNo)
    {
        if (!db.tableExists(table))
            return;
        auto row = gcFetch(db, QStringLiteral("SELECT * FROM %1 WHERE EMP_NO = :E").arg(table), {{QStringLiteral("E"), empNo}});
        if (!row)
            return;
        const db::Value v = typed(table, entry->field, def.value);
        audit(table, entry->field, v, row->value(entry->field), empNo);
        setById(table, row->value(QStringLiteral("RID")).asInt(), Row{{entry->field, v}});
    }

    void changeAppraisalField(const QString& empNo)
    {
        if (!db.tableExists(QStringLiteral("APPR")))
            return;
        auto row = gcFetch(db,
                           QStringLiteral("SELECT * FROM APPR WHERE EMP_CODE = :E ORDER BY APPRAISAL_DATE DESC, "
                                          "DATE_SERIALNUM DESC, NEXT_APPR_DATE DESC")
                               + db.dialect().limit(1),
                           {{QStringLiteral("E"), empNo}});
        if (!row)
            return;
        const db::Value v = typed(QStringLiteral("APPR"), entry->field, def.value);
        audit(QStringLiteral("APPR"), entry->field, v, row->value(entry->field), empNo);
        setById(QStringLiteral("APPR"), row->value(QStringLiteral("RID")).asInt(), Row{{entry->field, v}});
    }

    // ----- ChangeCareerField
    void changeCareerField(const QString& empNo)
    {
        const QString field = entry->field;
        auto last = lastCareer(empNo);
        if (field == QLatin1String("JOBGRADE") || field == QLatin1String("COMPANY")) {
            if (last)
                setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(),
                        Row{{field, def.value.trimmed()}});
            const QString column = field == QLatin1String("JOBGRADE") ? QStringLiteral("JOB_GRADE_CODE") : QStringLiteral("COMPANY_CODE");
            if (auto emp = employeeRow(empNo)) {
                audit(QStringLiteral("EMPLOYEE"), column, def.value.trimmed(), emp->value(column), empNo);
                setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, Row{{column, def.value.trimmed()}});
            }
            return;
        }
        if (!last)
            return;
        const db::Value v = typed(QStringLiteral("EMP_PROS"), field, def.value);
        const QString auditName = gcOrganisationFields().contains(field) ? field + QStringLiteral("_CODE") : field;
        const bool date = isDate(QStringLiteral("EMP_PROS"), field);
        const QString o = gcAuditText(last->value(field), date), n = gcAuditText(v, date);
        if (o != n) {
            common::AuditTables& a = s.auditTables();
            common::AppendAuditDet(a.TableAuditHD, s, QStringLiteral("Global Change"), empNo);
            common::AppendAuditDtl(a.TableAuditDet, a.TableAuditHD, auditName, o, n);
        }
        setById(QStringLiteral("EMP_PROS"), last->value(QStringLiteral("RID")).asInt(), Row{{field, v}});
    }

    // ----- ChangePayGroup
    void changePayGroup(const QString& empNo)
    {
        auto emp = employeeRow(empNo);
        if (!emp)
            return;
        const QString group = def.value.trimmed();
        Row set{{QStringLiteral("PAY_GROUP"), group}};
        audit(QStringLiteral("EMPLOYEE"), QStringLiteral("PAY_GROUP"), group, emp->value(QStringLiteral("PAY_GROUP")), empNo);
        if (run.updateFormulas_) {
            if (auto hdr = gcFetch(db, QStringLiteral("SELECT * FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"),
                                   {{QStringLiteral("G"), group}, {QStringLiteral("Y"), year.toInt()}})) {
                set.insert(QStringLiteral("DAYRATE_FMLR_CODE"), hdr->value(QStringLiteral("DAILR_RATE_FORMULA")).asString().trimmed());
                set.insert(QStringLiteral("NPLRATE_FMLR_CODE"), hdr->value(QStringLiteral("NPL_FORMULA")).asString().trimmed());
                const QString ot = hdr->value(QStringLiteral("OT_FORMULA")).asString().trimmed();
                if (ot == QLatin1String("1"))
                    set.insert(QStringLiteral("HRS_WORK_PERYEAR"), hdr->value(QStringLiteral("HOUR_WORKPERYEAR")));
                else if (ot == QLatin1String("2"))
                    set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2288);
                else if (ot == QLatin1String("3"))
                    set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2496);
                else if (ot == QLatin1String("4"))
                    set.insert(QStringLiteral("HRS_WORK_PERYEAR"), 2080);
            }
        }
        setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo, set);

        SetupPayGroupCalendar source(db);
        copyWeekPattern(db, source, empNo, group, year.toInt());
        auto employment = gcFetch(db, QStringLiteral("SELECT STATE FROM EMPLOYMT WHERE EMP_NO = :E"), {{QStringLiteral("E"), empNo}});
        if (!employment)
            prompt.error(QStringLiteral("Error 1022. Unable to locate Employee#") + empNo);
        CalendarRequest req;
        req.empNo = empNo;
        req.payGroup = group;
        req.state = employment ? employment->value(QStringLiteral("STATE")).asString().trimmed() : QString();
        req.year = year.toInt();
        req.firstMonth = 1;
        req.applyHolidays = db::Query::scalar(db, QStringLiteral("SELECT SATURDAY_FULL FROM PAYPARA1 WHERE [YEAR] = :Y"),
                                              {{QStringLiteral("Y"), year}})
                                .asString()
                            == QLatin1String("T");
        generateEmployeeCalendar(db, source, req);
    }

    // ----- ChangeCalendarDay
    void changeCalendarDay(const QString& empNo)
    {
        if (!def.effectiveDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Date Selection !"));
        db::Query::run(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :W WHERE EMP_NO = :E AND [DATE] = :D"),
                       {{QStringLiteral("W"), def.value.trimmed().toUpper()}, {QStringLiteral("E"), empNo},
                        {QStringLiteral("D"), def.effectiveDate}});
    }

    // ----- Career codes and MVC
    void syncEmployeeCodesFromCareer(const QString& empNo)
    {
        if (def.operation != QLatin1String("Delete"))
            return;
        auto last = lastCareer(empNo);
        if (!last || !employeeRow(empNo))
            return;
        setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo,
                   Row{{QStringLiteral("DEPARTMENT_CODE"), last->value(QStringLiteral("DEPARTMENT"))},
                       {QStringLiteral("OCCUPATION_CODE"), last->value(QStringLiteral("OCCUPATION"))},
                       {QStringLiteral("SECTION_CODE"), last->value(QStringLiteral("SECTION"))},
                       {QStringLiteral("CATEGORY_CODE"), last->value(QStringLiteral("CATEGORY"))},
                       {QStringLiteral("JOB_GRADE_CODE"), last->value(QStringLiteral("JOBGRADE"))},
                       {QStringLiteral("COST_CENTRE_CODE"), last->value(QStringLiteral("COST_CENTRE"))}});
    }

    // The company's MVC scheme and rounding of the year, read once a run.
    std::optional<std::pair<QString, QString>> mvcCache;
    std::pair<QString, QString> mvcSettings()
    {
        if (!mvcCache) {
            auto p = gcFetch(db, QStringLiteral("SELECT MVC, NVCROUND FROM PAYPARA1 WHERE [YEAR] = :Y"), {{QStringLiteral("Y"), year}});
            mvcCache = p ? std::pair{p->value(QStringLiteral("MVC")).asString().trimmed(), p->value(QStringLiteral("NVCROUND")).asString().trimmed()}
                         : std::pair<QString, QString>{};
        }
        return *mvcCache;
    }

    // The user's work list, read once a run: every line is needed.
    std::optional<QHash<QString, Row>> workLines;
    std::optional<Row> workLine(const QString& empNo)
    {
        if (!workLines) {
            workLines.emplace();
            db::Query q(db, QStringLiteral("SELECT EMP_NO, INCREMENT_AMT, AMT1, QUANTUM FROM WKEMPL WHERE USERID = :U"));
            q.bind(QStringLiteral("U"), s.UserId);
            for (q.open(); !q.eof(); q.next())
                workLines->insert(q.text(QStringLiteral("EMP_NO")).trimmed(), gcReadRow(q));
        }
        auto it = workLines->find(empNo);
        if (it == workLines->end())
            return std::nullopt;
        return *it;
    }

    static Money roundNvc(const QString& code, Money x, bool wholeAllowed)
    {
        if (code == QLatin1String("1"))
            return common::RoundUpToHalf(x);
        if (code == QLatin1String("3"))
            return common::RoundHalfUpMinOne(x);
        if (code == QLatin1String("4") && wholeAllowed)
            return common::RoundUpWhole(x);
        return common::RoundDec(2, x);
    }

    void computeCareerNvc(Row& r)
    {
        const auto [mvc, round] = mvcSettings();
        const Money pct = r.value(QStringLiteral("NVCPERCENT")).asMoney();
        const Money oldSalary = r.value(QStringLiteral("OLD_SALARY")).asMoney();
        const Money newSalary = r.value(QStringLiteral("NEW_SALARY")).asMoney();
        const bool negative = r.value(QStringLiteral("INCREMENT_AMT")).asMoney().isNegative();
        if (mvc == QLatin1String("2") || mvc == QLatin1String("4"))
            r.insert(QStringLiteral("NVC"), roundNvc(round, exactPercent(oldSalary, pct), true));
        else if (mvc == QLatin1String("1") || mvc == QLatin1String("3"))
            r.insert(QStringLiteral("NVC"), roundNvc(round, exactPercent(negative ? oldSalary : newSalary, pct), !negative));
    }

    // amount x percent / 100 at four decimals.
    static Money exactPercent(Money amount, Money percent)
    {
        const __int128 product = __int128(amount.raw()) * __int128(percent.raw());
        const __int128 unit = __int128(1000000);   // 10^4 (scale) x 100
        __int128 raw = product / unit;
        const __int128 rest = product % unit;
        if (rest * 2 >= unit)
            ++raw;
        else if (rest * 2 <= -unit)
            --raw;
        gcCheckRange(raw);
        return Money::fromRaw(qint64(raw));
    }

    void recalcMvcAccumulation(const QString& empNo)
    {
        const auto [mvc, round] = mvcSettings();
        if (mvc != QLatin1String("1") && mvc != QLatin1String("2") && mvc != QLatin1String("3") && mvc != QLatin1String("4"))
            return;
        QList<Row> rows;
        {
            db::Query q(db, QStringLiteral("SELECT RID, NVC, NVCPERCENT, OLD_SALARY, NEW_SALARY, INCREMENT_AMT FROM EMP_PROS "
                                           "WHERE EMP_CODE = :E ORDER BY PAY_EFFECTIVE_DATE, ID"));
            q.bind(QStringLiteral("E"), empNo);
            for (q.open(); !q.eof(); q.next())
                rows.append(gcReadRow(q));
        }
        Money p, m;
        for (const Row& r : rows) {
            Row set;
            const Money nvc = r.value(QStringLiteral("NVC")).asMoney();
            const Money pct = r.value(QStringLiteral("NVCPERCENT")).asMoney();
            if (round == QLatin1String("1") || round == QLatin1String("3")) {
                m += nvc;
                p += pct;
                set.insert(QStringLiteral("NVCACCUM"), m);
            } else {
                p += pct;
                if (mvc == QLatin1String("2") || mvc == QLatin1String("4")) {
                    m += nvc;
                    set.insert(QStringLiteral("NVCACCUM"), m);
                } else {
                    m += pct;
                    const bool negative = r.value(QStringLiteral("INCREMENT_AMT")).asMoney().isNegative();
                    const Money base = (negative ? r.value(QStringLiteral("OLD_SALARY")) : r.value(QStringLiteral("NEW_SALARY"))).asMoney();
                    const Money accum = exactPercent(base, m);
                    set.insert(QStringLiteral("NVCACCUM"),
                               round == QLatin1String("4") ? common::RoundHalfAway(accum) : common::RoundDec(2, accum));
                }
            }
            set.insert(QStringLiteral("NVCMAX"), p);
            setById(QStringLiteral("EMP_PROS"), r.value(QStringLiteral("RID")).asInt(), set);
        }
    }

    void deleteLastCareerRecord(const QString& empNo)
    {
        auto last = lastCareer(empNo);
        if (!last)
            return;
        db::Query::run(db, QStringLiteral("DELETE FROM EMP_PROS WHERE RID = :R"),
                       {{QStringLiteral("R"), last->value(QStringLiteral("RID"))}});
        syncEmployeeCodesFromCareer(empNo);
        recalcMvcAccumulation(empNo);
    }

    Money incrementAllowanceAmount(const QString& empNo)
    {
        if (def.incrementAllowance.trimmed().isEmpty())
            return Money();
        auto r = gcFetch(db, QStringLiteral("SELECT AMT FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY ID") + db.dialect().limit(1),
                         {{QStringLiteral("E"), empNo}, {QStringLiteral("C"), def.incrementAllowance.trimmed().toUpper()}});
        return r ? r->value(QStringLiteral("AMT")).asMoney() : Money();
    }

    // The statements of the increment, prepared once a run. The new career
    // row's insert is one statement for each set of columns it fills (most
    // runs have one or two).
    struct IncrementStatements {
        std::unique_ptr<db::Query> lastCareer, employed, employee, newCareer, serviceRow;
        QList<db::ColumnInfo> columns;       // EMP_PROS but RID and ID
        QStringList params;                  // "V_<column>", beside columns
        // On SQLite the insert gives the row its ID itself, the number the
        // numbering trigger would give after it (the highest plus one), so
        // the row is written once.
        bool numbersId = false;
        std::map<std::vector<bool>, std::unique_ptr<db::Query>> inserts;
    } increment_;

    void insertCareer(const Row& r)
    {
        IncrementStatements& st = increment_;
        if (st.params.isEmpty())
            for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("EMP_PROS")))
                if (c.name == QLatin1String("ID"))
                    st.numbersId = db.hasLastInsertRid() && c.type == '+';
                else if (c.name != QLatin1String("RID")) {
                    st.columns << c;
                    st.params << QStringLiteral("V_") + c.name;
                }
        std::vector<bool> filled(std::size_t(st.columns.size()));
        for (qsizetype i = 0; i < st.columns.size(); ++i)
            filled[std::size_t(i)] = r.contains(st.columns[i].name);
        std::unique_ptr<db::Query>& ins = st.inserts[filled];
        if (!ins) {
            QStringList cols, params;
            for (qsizetype i = 0; i < st.columns.size(); ++i)
                if (filled[std::size_t(i)]) {
                    cols << QStringLiteral("[%1]").arg(st.columns[i].name);
                    params << QLatin1Char(':') + st.params[i];
                }
            if (st.numbersId) {
                cols << QStringLiteral("[ID]");
                params << QStringLiteral("(SELECT COALESCE(MAX(ID), 0) + 1 FROM EMP_PROS)");
            }
            ins = std::make_unique<db::Query>(
                db, QStringLiteral("INSERT INTO EMP_PROS (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        }
        for (qsizetype i = 0; i < st.columns.size(); ++i)
            if (filled[std::size_t(i)])
                ins->bind(st.params[i], r.value(st.columns[i].name));
        ins->exec();
    }

    // ----- ApplyIncrement
    void applyIncrement(const QString& empNo, bool workList)
    {
        // The last career row with the employee's organisation codes beside
        // it (GC_ columns), in one read.
        if (!increment_.lastCareer)
            increment_.lastCareer = std::make_unique<db::Query>(
                db, QStringLiteral("SELECT p.*, e.EMP_NO AS GC_EMP_NO, e.DEPARTMENT_CODE AS GC_DEPARTMENT, e.OCCUPATION_CODE AS "
                                   "GC_OCCUPATION, e.SECTION_CODE AS GC_SECTION, e.CATEGORY_CODE AS GC_CATEGORY, "
                                   "e.COST_CENTRE_CODE AS GC_COST_CENTRE, e.JOB_GRADE_CODE AS GC_JOBGRADE FROM EMP_PROS p "
                                   "LEFT JOIN EMPLOYEE e ON e.EMP_NO = p.EMP_CODE WHERE p.EMP_CODE = :E ORDER BY CASE WHEN "
                                   "p.PAY_EFFECTIVE_DATE IS NULL THEN 0 ELSE 1 END DESC, p.PAY_EFFECTIVE_DATE DESC, p.ID DESC")
                        + db.dialect().limit(1));
        std::optional<Row> last;
        {
            db::Query& q = *increment_.lastCareer;
            q.bind(QStringLiteral("E"), empNo);
            q.open();
            if (!q.eof())
                last = gcReadRow(q);
            q.close();
        }
        if (!last)
            return;
        const QDate lastEffective = last->value(QStringLiteral("PAY_EFFECTIVE_DATE")).asDate();
        if (def.effectiveDate.isValid() && lastEffective.isValid() && def.effectiveDate < lastEffective)
            prompt.info(QStringLiteral("Employee# ") + empNo
                        + QStringLiteral(" last record's Pay effective date greater than the current pay effective date!"));
        const Money oldSalary = last->value(QStringLiteral("NEW_SALARY")).asMoney();
        const Money allowance = incrementAllowanceAmount(empNo);
        Money increment;
        Money quantum = def.quantum;
        if (workList) {
            auto line = workLine(empNo);
            if (!line)
                return;
            const Money amt = line->value(QStringLiteral("INCREMENT_AMT")).asMoney();
            const Money pct = line->value(QStringLiteral("AMT1")).asMoney();
            quantum = line->value(QStringLiteral("QUANTUM")).asMoney();
            if (amt.isZero() && pct.isZero() && quantum.isZero())
                return;
            if (!amt.isZero())
                increment = amt + allowance + quantum;
            else
                increment = PercentIncrement(allowance + oldSalary, pct, def.roundToHalf, quantum);
        } else if (entry->field == QLatin1String("INCREMENT_PERCENT")) {
            increment = PercentIncrement(allowance + oldSalary, typed(QStringLiteral("EMP_PROS"), QStringLiteral("NVCPERCENT"), def.value).asMoney(),
                                         def.roundToHalf, quantum);
        } else {
            increment = typed(QStringLiteral("EMP_PROS"), QStringLiteral("INCREMENT_AMT"), def.value).asMoney() + allowance + quantum;
        }
        const Money newSalary = oldSalary + increment;
        if (workList && increment.isZero())
            return;

        // CopyLastCareerRecord, then FillIncrementCareerRecord.
        Row r = *last;
        for (const char* c : {"RID", "ID", "REV_NEW_SALARY", "INCRE_REVIEW_DATE", "NEXT_INCR_PAY", "REASONS", "REMARKS"})
            r.remove(QLatin1String(c));
        const bool emp = !last->value(QStringLiteral("GC_EMP_NO")).isNull();
        r.insert(QStringLiteral("EMP_CODE"), empNo);
        r.insert(QStringLiteral("CODE"), def.progressionCode.trimmed().isEmpty() ? QStringLiteral("NONE") : def.progressionCode.trimmed());
        for (const char* career : {"DEPARTMENT", "OCCUPATION", "SECTION", "CATEGORY", "COST_CENTRE", "JOBGRADE"}) {
            const QString from = QStringLiteral("GC_") + QLatin1String(career);
            if (emp)
                r.insert(QLatin1String(career), last->value(from));
            r.remove(from);
        }
        r.remove(QStringLiteral("GC_EMP_NO"));
        r.insert(QStringLiteral("OLD_SALARY"), oldSalary);
        r.insert(QStringLiteral("NEW_SALARY"), newSalary);
        r.insert(QStringLiteral("INCREMENT_AMT"), increment);
        r.insert(QStringLiteral("PROGRESSION_DATE"), def.effectiveDate);
        r.insert(QStringLiteral("PAY_EFFECTIVE_DATE"), def.paidDate);
        r.insert(QStringLiteral("NVCPERCENT"), workList ? def.mvcPercentage : def.mvc);
        if (r.value(QStringLiteral("SALTYPE")).asString().trimmed().isEmpty())
            r.insert(QStringLiteral("SALTYPE"), QStringLiteral("M"));
        if (r.value(QStringLiteral("PERCENT")).isNull() || r.value(QStringLiteral("PERCENT")).asMoney().isZero())
            r.insert(QStringLiteral("PERCENT"), Money::fromUnits(100));
        if (!quantum.isZero())
            r.insert(QStringLiteral("REMARKS"), QStringLiteral("Increment Quantum : ") + quantum.toString(2));
        if (!oldSalary.isZero()) {
            const __int128 num = __int128(increment.raw()) * 10000;   // percent at 2 decimals, in hundredths
            __int128 hundredths = num / oldSalary.raw();
            const __int128 rest = num % oldSalary.raw();
            if (rest * 2 >= oldSalary.raw())
                ++hundredths;
            else if (rest * 2 <= -oldSalary.raw())
                --hundredths;
            r.insert(QStringLiteral("AIPERCENT"), Money::fromCents(qint64(hundredths)));
        }
        r.insert(QStringLiteral("ANNUALINC"), increment);
        computeCareerNvc(r);

        if (keepsLastUpdate(QStringLiteral("EMP_PROS")))
            recordLastUpdate(QStringLiteral("EMP_PROS"), Row(), r, true);
        insertCareer(r);

        if (run.emptyRecords_ && emp) {
            // The four reads go to the server in one exchange, the new
            // career row's insert with them: the employment row and the
            // employee's columns the snapshot needs, the new career row
            // whole, as the snapshot takes it, and the user's service row.
            if (!increment_.employed) {
                QStringList employment{QStringLiteral("EMP_NO")};
                QSet<QString> has;
                for (const db::ColumnInfo& c : db.columnInfo(QStringLiteral("EMPLOYMT")))
                    has.insert(c.name.toUpper());
                for (const char* c : {"JOBLEVEL", "UNIT", "SERVICE_GRADE", "TENURE_SERV", "EXPIRY_DATE", "SHIFT_WORKER", "FESTIVAL_ADVANCE"})
                    if (has.contains(QLatin1String(c)))
                        employment << QLatin1String(c);
                increment_.employed = std::make_unique<db::Query>(
                    db, QStringLiteral("SELECT %1 FROM EMPLOYMT WHERE EMP_NO = :E").arg(employment.join(QStringLiteral(", "))));
                increment_.employee = std::make_unique<db::Query>(
                    db, QStringLiteral("SELECT %1 FROM EMPLOYEE WHERE EMP_NO = :E")
                            .arg(common::CareerSnapshot::ProgressionEmployeeColumns(db).join(QStringLiteral(", "))));
                increment_.newCareer = std::make_unique<db::Query>(
                    db, QStringLiteral("SELECT * FROM EMP_PROS WHERE EMP_CODE = :E ORDER BY ID DESC") + db.dialect().limit(1));
                increment_.serviceRow = std::make_unique<db::Query>(db, QStringLiteral("SELECT RID FROM EMPSERV WHERE EMP_NO = :E AND USERID = :U"));
            }
            db::Query& employed = *increment_.employed;
            db::Query& e = *increment_.employee;
            db::Query& c = *increment_.newCareer;
            db::Query& service = *increment_.serviceRow;
            for (db::Query* q : {&employed, &e, &c, &service})
                q->bind(QStringLiteral("E"), empNo);
            service.bind(QStringLiteral("U"), s.UserId);
            db::Query::openTogether({&employed, &e, &c, &service});
            const qint64 serviceRid = service.eof() ? 0 : service.value(0).asInt();
            service.close();
            const bool hasEmployment = !employed.eof() && !employed.value(0).isNull();
            if (hasEmployment) {
                if (!run.snapshot_)
                    run.snapshot_ = std::make_unique<common::CareerSnapshot>(db, *run.emptyRecords_);
                run.snapshot_->ApplyCareerProgression(
                    e, c, common::CareerPeriod{s.UserId, s.EditPeriod, s.EditCycle, common::Variants::of(s.customer).careerFromLatestRecord, 0}, prompt,
                    &employed, serviceRid);
            }
            employed.close();
            e.close();
            c.close();
        }
        syncEmployeeCodesFromCareer(empNo);
        recalcMvcAccumulation(empNo);
    }

    // ----- Bank
    void changeBank(const QString& empNo)
    {
        auto emp = employeeRow(empNo);
        if (!emp)
            return;
        setColumns(QStringLiteral("EMPLOYEE"), QStringLiteral("EMP_NO"), empNo,
                   Row{{QStringLiteral("BANK_ID"), def.bankId}, {QStringLiteral("BANK_BRANCH_CODE"), def.bankBranch}});
        const int changed = db::Query::run(db,
                                           QStringLiteral("UPDATE EMP_BNK SET BANK_ID = :B, BANK_BRANCH = :BR WHERE EMP_CODE = :E "
                                                          "AND BANK_CODE = :E"),
                                           {{QStringLiteral("B"), def.bankId}, {QStringLiteral("BR"), def.bankBranch}, {QStringLiteral("E"), empNo}});
        if (changed == 0)
            db::Query::run(db,
                           QStringLiteral("INSERT INTO EMP_BNK (EMP_CODE, BANK_CODE, BANK_ID, BANK_BRANCH, BANK_AC_NO, [PERCENT]) "
                                          "VALUES (:E, :E, :B, :BR, :AC, 100)"),
                           {{QStringLiteral("E"), empNo}, {QStringLiteral("B"), def.bankId}, {QStringLiteral("BR"), def.bankBranch},
                            {QStringLiteral("AC"), emp->value(QStringLiteral("BANK_AC_NO"))}});
    }

    // ----- Calendars
    void copyCalendarFromEmployee(const QString& empNo)
    {
        const QString source = def.sourceEmployee.trimmed().toUpper();
        if (empNo == source)
            return;
        db::Query::run(db,
                       QStringLiteral("UPDATE EMP_CLD SET WORKCODE = (SELECT s.WORKCODE FROM EMP_CLD s WHERE s.EMP_NO = :S "
                                      "AND s.[DATE] = EMP_CLD.[DATE]) WHERE EMP_NO = :E AND [DATE] >= :D AND EXISTS "
                                      "(SELECT 1 FROM EMP_CLD s WHERE s.EMP_NO = :S AND s.[DATE] = EMP_CLD.[DATE])"),
                       {{QStringLiteral("S"), source}, {QStringLiteral("E"), empNo}, {QStringLiteral("D"), def.effectiveDate}});
    }

    void updateShiftWorkerCalendar(const QString& empNo)
    {
        QList<qint64> rids;
        {
            db::Query q(db, QStringLiteral("SELECT RID FROM EMP_CLD WHERE EMP_NO = :E AND [DATE] >= :F AND [DATE] <= :T ORDER BY [DATE]"));
            q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("F"), QDate(year.toInt(), 1, 1)).bind(QStringLiteral("T"), QDate(year.toInt(), 12, 31));
            for (q.open(); !q.eof(); q.next())
                rids << q.integer(QStringLiteral("RID"));
        }
        db::Query up(db, QStringLiteral("UPDATE EMP_CLD SET WORKCODE = :W WHERE RID = :R"));
        for (int i = 0; i < rids.size(); ++i) {
            up.bind(QStringLiteral("W"), def.shiftPattern[std::size_t(i % 8)]).bind(QStringLiteral("R"), rids[i]);
            up.exec();
        }
    }

    // ----- Allowances
    void applyAllowanceChanges(const QString& empNo)
    {
        const QList<GlobalAllowanceLine> lines = run.allowanceLines();
        for (const GlobalAllowanceLine& l : lines) {
            const bool viz = l.allowCode == QLatin1String("VIZ");
            const QString order = viz && def.allowanceOperation == AllowanceOperation::Delete ? QStringLiteral("DESC") : QString();
            auto row = gcFetch(db, QStringLiteral("SELECT RID, AMT FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY ID ") + order
                                       + db.dialect().limit(1),
                               {{QStringLiteral("E"), empNo}, {QStringLiteral("C"), l.allowCode}});
            if (def.allowanceOperation == AllowanceOperation::Delete) {
                if (row)
                    db::Query::run(db, QStringLiteral("DELETE FROM EMP_ALW WHERE RID = :R"), {{QStringLiteral("R"), row->value(QStringLiteral("RID"))}});
                continue;
            }
            if (def.allowanceOperation != AllowanceOperation::Update)
                continue;
            if (viz && !row)
                continue;
            const Money amount = viz ? row->value(QStringLiteral("AMT")).asMoney() : l.amt;
            Row set{{QStringLiteral("AMT"), amount},
                    {QStringLiteral("START_MTH"), l.startMonth},
                    {QStringLiteral("START_YEAR"), l.startYear},
                    {QStringLiteral("END_MTH"), l.endMonth},
                    {QStringLiteral("END_YEAR"), l.endYear},
                    {QStringLiteral("REPAYMENT_TIMES"), l.repaymentTimes},
                    {QStringLiteral("TAMT"), viz ? amount : l.totalAmt},
                    {QStringLiteral("IS_PAY_MONTHLY"), l.isPayMonthly},
                    {QStringLiteral("IS_PCB"), l.isPcb},
                    {QStringLiteral("STARTDATE"), l.startDate},
                    {QStringLiteral("EFFDATE"), l.effDate},
                    {QStringLiteral("ENDDATE"), l.endDate}};
            if (row) {
                setById(QStringLiteral("EMP_ALW"), row->value(QStringLiteral("RID")).asInt(), set);
            } else {
                set.insert(QStringLiteral("EMP_NO"), empNo);
                set.insert(QStringLiteral("ALLOW_CODE"), l.allowCode);
                QStringList cols, params;
                for (auto it = set.begin(); it != set.end(); ++it) {
                    cols << QStringLiteral("[%1]").arg(it.key());
                    params << QStringLiteral(":V_") + it.key();
                }
                if (keepsLastUpdate(QStringLiteral("EMP_ALW")))
                    recordLastUpdate(QStringLiteral("EMP_ALW"), Row(), set, true);
                db::Query ins(db, QStringLiteral("INSERT INTO EMP_ALW (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
                for (auto it = set.begin(); it != set.end(); ++it)
                    ins.bind(QStringLiteral("V_") + it.key(), it.value());
                ins.exec();
            }
        }
    }

    // ----- Dispatcher (ApplyGlobalChangeToEmployee)
    void apply(const QString& empNo)
    {
        switch (def.page) {
        case GlobalChangePage::ShiftPattern: updateShiftWorkerCalendar(empNo); return;
        case GlobalChangePage::GlobalIncrement: applyIncrement(empNo, true); return;
        case GlobalChangePage::GlobalCalendar: copyCalendarFromEmployee(empNo); return;
        case GlobalChangePage::Bank: changeBank(empNo); return;
        case GlobalChangePage::UpdateAllowance: applyAllowanceChanges(empNo); return;
        case GlobalChangePage::ChangeField: break;
        }
        if (!entry)
            return;
        const QString table = entry->table.toUpper();
        const QString field = entry->field;
        if (table == QLatin1String("EMPLOYEE") && field == QLatin1String("PAY_GROUP"))
            changePayGroup(empNo);
        else if (table == QLatin1String("EMP_CLD"))
            changeCalendarDay(empNo);
        else if (table == QLatin1String("EMPLOYMT") || table == QLatin1String("EMPMISC"))
            changeRowField(table, empNo);
        else if (table == QLatin1String("APPR"))
            changeAppraisalField(empNo);
        else if (table == QLatin1String("EMP_PROS")) {
            if (field == QLatin1String("INCRE_REVIEW_DATE")) {
                changeCareerField(empNo);
            } else if (gcOrganisationFields().contains(field)) {
                changeCareerField(empNo);
                if (field != QLatin1String("JOBGRADE") && field != QLatin1String("COMPANY"))
                    changeEmployeeField(empNo, QStringLiteral("_CODE"));
            } else if (field == QLatin1String("INCREMENT_PERCENT") || field == QLatin1String("INCREMENT_AMT")) {
                applyIncrement(empNo, false);
            } else if (field == QLatin1String("CAREER_RECORD")) {
                deleteLastCareerRecord(empNo);
            }
        } else if (table == QLatin1String("EMPLOYEE")) {
            changeEmployeeField(empNo, QString());
        }
    }
};

GlobalChangeRun::GlobalChangeRun(common::Session& session, common::EmptyPayRecords* emptyRecords)
    : session_(session)
    , emptyRecords_(emptyRecords)
{
}

GlobalChangeRun::~GlobalChangeRun() = default;

Money GlobalChangeRun::RoundIncrementToHalf(Money increment)
{
    const qint64 raw = increment.raw();
    const qint64 whole = raw / Money::Scale;         // toward zero
    const qint64 fraction = raw % Money::Scale;      // keeps the sign
    if (fraction == 0)
        return increment;
    const qint64 sign = raw < 0 ? -1 : 1;
    const qint64 half = Money::Scale / 2;
    const qint64 add = (fraction * sign) > half ? Money::Scale : half;
    return Money::fromRaw(whole * Money::Scale + sign * add);
}

Money GlobalChangeRun::PercentIncrement(Money base, Money percent, bool roundToHalf, Money quantum)
{
    Money inc = gcPercentOf(base, percent) + quantum;
    return roundToHalf ? RoundIncrementToHalf(inc) : inc;
}

void GlobalChangeRun::openDefinition()
{
    db::Database& db = session_.database();
    RewriteDivisionCatalogueRow(db);
    if (db::Query::scalar(db, QStringLiteral("SELECT USERID FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), session_.UserId}}).isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO GDTL (USERID) VALUES (:U)"), {{QStringLiteral("U"), session_.UserId}});
}

void GlobalChangeRun::closeDefinition()
{
    db::Database& db = session_.database();
    db::Transaction t(db);
    db::Query::run(db, QStringLiteral("DELETE FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), session_.UserId}});
    db::Query::run(db, QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U"), {{QStringLiteral("U"), session_.UserId}});
    t.commit();
}

void GlobalChangeRun::saveDefinition(const GlobalChangeDefinition& def)
{
    db::Database& db = session_.database();
    if (def.fieldNo != 0 && !FindGlobalChangeField(db, def.fieldNo))
        throw EmployeeError(QStringLiteral("Invalid Field No ! "));
    const auto e = FindGlobalChangeField(db, def.fieldNo);
    openDefinition();
    db::Query::run(db,
                   QStringLiteral("UPDATE GDTL SET OPERATION = :O, FIELD = :F, [DESC] = :D, [VALUE] = :V, MVC = :M, QUANTUM = :Q "
                                  "WHERE USERID = :U"),
                   {{QStringLiteral("O"), def.operation}, {QStringLiteral("F"), def.fieldNo}, {QStringLiteral("D"), e ? e->desc : QString()},
                    {QStringLiteral("V"), def.value}, {QStringLiteral("M"), def.mvc}, {QStringLiteral("Q"), def.quantum},
                    {QStringLiteral("U"), session_.UserId}});
}

GlobalChangeDefinition GlobalChangeRun::loadDefinition()
{
    GlobalChangeDefinition def;
    auto r = gcFetch(session_.database(), QStringLiteral("SELECT * FROM GDTL WHERE USERID = :U"), {{QStringLiteral("U"), session_.UserId}});
    if (r) {
        def.operation = r->value(QStringLiteral("OPERATION")).asString().trimmed();
        def.fieldNo = int(r->value(QStringLiteral("FIELD")).asInt());
        def.value = r->value(QStringLiteral("VALUE")).asString();
        def.mvc = r->value(QStringLiteral("MVC")).asMoney();
        def.quantum = r->value(QStringLiteral("QUANTUM")).asMoney();
    }
    return def;
}

QList<GlobalAllowanceLine> GlobalChangeRun::allowanceLines()
{
    QList<GlobalAllowanceLine> out;
    db::Query q(session_.database(), QStringLiteral("SELECT * FROM CHGALW WHERE USERID = :U ORDER BY ALLOW_CODE"));
    q.bind(QStringLiteral("U"), session_.UserId);
    for (q.open(); !q.eof(); q.next()) {
        GlobalAllowanceLine l;
        l.allowCode = q.text(QStringLiteral("ALLOW_CODE")).trimmed();
        l.amt = q.money(QStringLiteral("AMT"));
        l.isPcb = q.text(QStringLiteral("IS_PCB"));
        l.startDate = q.date(QStringLiteral("STARTDATE"));
        l.effDate = q.date(QStringLiteral("EFFDATE"));
        l.endDate = q.date(QStringLiteral("ENDDATE"));
        l.startMonth = int(q.integer(QStringLiteral("START_MTH")));
        l.startYear = int(q.integer(QStringLiteral("START_YEAR")));
        l.endMonth = int(q.integer(QStringLiteral("END_MTH")));
        l.endYear = int(q.integer(QStringLiteral("END_YEAR")));
        l.repaymentTimes = int(q.integer(QStringLiteral("REPAYMENT_TIMES")));
        l.isPayMonthly = q.text(QStringLiteral("IS_PAY_MONTHLY"));
        l.totalAmt = q.money(QStringLiteral("TAMT"));
        out << l;
    }
    return out;
}

void GlobalChangeRun::postAllowanceLine(GlobalAllowanceLine line, bool isNew)
{
    db::Database& db = session_.database();
    line.allowCode = line.allowCode.trimmed().toUpper();
    if (!line.allowCode.isEmpty()
        && db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), session_.PeriodYear}, {QStringLiteral("C"), line.allowCode}})
               .isNull())
        throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
    const bool exists = !db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                                           {{QStringLiteral("U"), session_.UserId}, {QStringLiteral("C"), line.allowCode}})
                             .isNull();
    if (isNew && exists)
        throw EmployeeError(QStringLiteral("Duplicated Allowance Code ! "));
    CheckLineBeforePost(line);
    db::Transaction t(db);
    db::Query::run(db, QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                   {{QStringLiteral("U"), session_.UserId}, {QStringLiteral("C"), line.allowCode}});
    db::Query::run(db,
                   QStringLiteral("INSERT INTO CHGALW (USERID, ALLOW_CODE, AMT, IS_PCB, STARTDATE, EFFDATE, ENDDATE, START_MTH, START_YEAR, "
                                  "END_MTH, END_YEAR, REPAYMENT_TIMES, IS_PAY_MONTHLY, TAMT) VALUES (:U, :C, :A, :P, :SD, :ED, :ND, :SM, :SY, "
                                  ":EM, :EY, :R, :M, :T)"),
                   {{QStringLiteral("U"), session_.UserId}, {QStringLiteral("C"), line.allowCode}, {QStringLiteral("A"), line.amt},
                    {QStringLiteral("P"), line.isPcb}, {QStringLiteral("SD"), line.startDate}, {QStringLiteral("ED"), line.effDate},
                    {QStringLiteral("ND"), line.endDate}, {QStringLiteral("SM"), line.startMonth}, {QStringLiteral("SY"), line.startYear},
                    {QStringLiteral("EM"), line.endMonth}, {QStringLiteral("EY"), line.endYear}, {QStringLiteral("R"), line.repaymentTimes},
                    {QStringLiteral("M"), line.isPayMonthly}, {QStringLiteral("T"), line.totalAmt}});
    t.commit();
}

void GlobalChangeRun::deleteAllowanceLine(const QString& allowCode)
{
    db::Query::run(session_.database(), QStringLiteral("DELETE FROM CHGALW WHERE USERID = :U AND ALLOW_CODE = :C"),
                   {{QStringLiteral("U"), session_.UserId}, {QStringLiteral("C"), allowCode.trimmed().toUpper()}});
}

QStringList GlobalChangeRun::selectEmployees(const GlobalChangeDefinition& def)
{
    db::Database& db = session_.database();
    common::SqlFilter query;
    const QString code = def.queryCode.trimmed();
    if (code == QLatin1String("AD-HOC")) {
        query = session_.QuerySelectionFilter;
    } else if (!code.isEmpty() && code != QLatin1String("ALL")) {
        common::QueryConditionContext ctx;
        ctx.period = session_.EditPeriod;
        ctx.dateFormat = common::QtDateFormatOf(session_.ShortDateFormat);
        query = common::BuildUserQueryFilter(db, QStringLiteral("QUERY"), code, QStringLiteral("F"), ctx).trimmed();
        if (query.isEmpty())
            throw EmployeeError(QStringLiteral("ERR 10099. Blank query strings found!"));
        if (!query.sql.trimmed().startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
            query.sql = QStringLiteral(" AND ") + query.sql;
    }
    common::SqlFilter f = common::SqlFilter::constant(
        QStringLiteral("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.PAY_GROUP, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE "
                       "FROM EMPSERV, EMPLOYEE WHERE EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = "));
    f.appendText(f.addParam(session_.UserId) + QStringLiteral(" "));
    f.append(session_.CompanySelectionFilter);
    f.appendText(QStringLiteral(" "));
    f.append(session_.QueryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(query);
    f.appendText(QStringLiteral(" ORDER BY EMPLOYEE.EMP_NO"));

    const int y = session_.PeriodYear.toInt();
    QHash<QString, std::pair<QDate, QDate>> bounds;
    db::Query period(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"));
    auto boundsOf = [&](const QString& group) {
        auto it = bounds.find(group);
        if (it != bounds.end())
            return *it;
        QDate start(y, 1, 1), end(y, 12, 31);
        period.bind(QStringLiteral("G"), group).bind(QStringLiteral("P"), session_.PeriodYear + QStringLiteral("01"));
        period.open();
        if (!period.eof() && period.date(QStringLiteral("START_DATE")).isValid())
            start = period.date(QStringLiteral("START_DATE"));
        period.close();
        period.bind(QStringLiteral("G"), group).bind(QStringLiteral("P"), session_.PeriodYear + QStringLiteral("12"));
        period.open();
        if (!period.eof() && period.date(QStringLiteral("END_DATE")).isValid())
            end = period.date(QStringLiteral("END_DATE"));
        period.close();
        return *bounds.insert(group, {start, end});
    };
    QStringList out;
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const auto [start, end] = boundsOf(q.text(QStringLiteral("PAY_GROUP")).trimmed());
        const QDate term = q.date(QStringLiteral("TERMINATION_DATE"));
        const QDate hired = q.date(QStringLiteral("HIRED_DATE"));
        if (term.isValid() && term < start)
            continue;
        if (hired.isValid() && hired > end)
            continue;
        out << q.text(QStringLiteral("EMP_NO")).trimmed();
    }
    return out;
}

int GlobalChangeRun::createWorkList(const IncrementDefaults& defaults, bool includeResigned)
{
    GlobalChangeDefinition def;
    def.queryCode = session_.QueryCode.isEmpty() ? QStringLiteral("ALL") : session_.QueryCode;
    def.includeResigned = includeResigned;
    if (def.queryCode != QLatin1String("ALL") && def.queryCode != QLatin1String("AD-HOC"))
        def.queryCode = QStringLiteral("AD-HOC");
    const QStringList employees = selectEmployees(def);
    db::Database& db = session_.database();
    db::Transaction t(db);
    db::Query has(db, QStringLiteral("SELECT EMP_NO FROM WKEMPL WHERE USERID = :U AND EMP_NO = :E"));
    db::Query add(db, QStringLiteral("INSERT INTO WKEMPL (USERID, EMP_NO, EMP_NAME, INCREMENT_AMT, AMT1, QUANTUM) "
                                     "SELECT :U, EMP_NO, EMP_NAME, :A, :P, :Q FROM EMPLOYEE WHERE EMP_NO = :E"));
    int added = 0;
    for (const QString& e : employees) {
        has.bind(QStringLiteral("U"), session_.UserId).bind(QStringLiteral("E"), e);
        has.open();
        const bool present = !has.eof();
        has.close();
        if (present)
            continue;
        add.bind(QStringLiteral("U"), session_.UserId).bind(QStringLiteral("A"), defaults.increment);
        add.bind(QStringLiteral("P"), defaults.percent).bind(QStringLiteral("Q"), defaults.quantum).bind(QStringLiteral("E"), e);
        add.exec();
        ++added;
    }
    t.commit();
    return added;
}

GlobalValueLookup GlobalChangeRun::valueLookup(const QString& fieldName, bool includeResigned)
{
    db::Database& db = session_.database();
    const QString field = fieldName.trimmed().toUpper();
    GlobalValueLookup out;
    const auto fill = [&](db::Query& q, int columns) {
        for (q.open(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 0; i < columns; ++i)
                row << q.value(i).asString().trimmed();
            out.rows.append(row);
        }
    };
    out.kind = GlobalValueLookup::Kind::List;
    if (field == QLatin1String("TERMINATION_DATE") || field == QLatin1String("INCRE_REVIEW_DATE")
        || field == QLatin1String("APPRAISAL_DATE") || field == QLatin1String("NEXT_APPR_DATE")) {
        out.kind = GlobalValueLookup::Kind::Calendar;
        return out;
    }
    if (field == QLatin1String("PAY_GROUP")) {
        out.columns = {QStringLiteral("Pay Group")};
        db::Query q(db, QStringLiteral("SELECT DISTINCT PAY_GROUP FROM PGRP_TRX ORDER BY PAY_GROUP"));
        fill(q, 1);
        return out;
    }
    if (field == QLatin1String("FUND_LEVY")) {
        out.columns = {QStringLiteral("Class"), QStringLiteral("Description")};
        if (db.tableExists(QStringLiteral("FW_LEVY"))) {
            db::Query q(db, QStringLiteral("SELECT CLASS, [DESC] FROM FW_LEVY WHERE [YEAR] = :Y ORDER BY CLASS, CATEGORY"));
            q.bind(QStringLiteral("Y"), session_.PeriodYear);
            fill(q, 2);
        }
        return out;
    }
    static const QHash<QString, QString> listTypes{
        {QStringLiteral("SVS_PERIOD"), QStringLiteral("SYSCYC")},    {QStringLiteral("DAYRATE_FMLR_CODE"), QStringLiteral("REP")},
        {QStringLiteral("NPLRATE_FMLR_CODE"), QStringLiteral("REP")}, {QStringLiteral("SOCSO_CLASS"), QStringLiteral("SOCSO")},
        {QStringLiteral("PAY_TYPE"), QStringLiteral("PAYTYPE")},      {QStringLiteral("FESTIVAL_ADVANCE"), QStringLiteral("FES")},
        {QStringLiteral("IR21"), QStringLiteral("IR21")},             {QStringLiteral("IS_BNK_OLD"), QStringLiteral("BANKMODE")}};
    if (const auto it = listTypes.find(field); it != listTypes.end()) {
        out.columns = {QStringLiteral("Description"), QStringLiteral("Value")};
        out.valueColumn = 1;
        // The list of fixed values comes with the database where it has one.
        if (db.tableExists(QStringLiteral("LIST"))) {
            db::Query q(db, QStringLiteral("SELECT [DESC], [VALUE] FROM LIST WHERE [TYPE] = :T ORDER BY [TYPE], ID"));
            q.bind(QStringLiteral("T"), *it);
            fill(q, 2);
        }
        return out;
    }
    if (field == QLatin1String("SERVICE_CODE")) {
        out.columns = {QStringLiteral("Code"), QStringLiteral("Description")};
        db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, [DESC] FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
        q.bind(QStringLiteral("Y"), session_.PeriodYear);
        fill(q, 2);
        return out;
    }
    if (field == QLatin1String("SUPERVISOR_CODE")) {
        out.columns = {QStringLiteral("Employee#"), QStringLiteral("Name")};
        db::Query q(db, QStringLiteral("SELECT * FROM EMPLOYEE ORDER BY EMP_NO"));
        for (q.open(); !q.eof(); q.next())
            if (includeResigned || common::EmployeeActiveInYear(&db, q, session_.PeriodYear))
                out.rows.append({q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed()});
        return out;
    }
    static const QHash<QString, QString> codeCategories{
        {QStringLiteral("CATEGORY"), QStringLiteral("CAT")},        {QStringLiteral("COMPANY"), QStringLiteral("COM")},
        {QStringLiteral("DEPARTMENT"), QStringLiteral("DEP")},      {QStringLiteral("LOCATION_CODE"), QStringLiteral("LOC")},
        {QStringLiteral("BRANCH_CODE"), QStringLiteral("BRH")},     {QStringLiteral("DIVISION"), QStringLiteral("DIV")},
        {QStringLiteral("EDUCATION_C0DE"), QStringLiteral("EDU")},  {QStringLiteral("JOB_GRADE_CODE"), QStringLiteral("JOB")},
        {QStringLiteral("JOBGRADE"), QStringLiteral("JOB")},        {QStringLiteral("RELIGION_CODE"), QStringLiteral("REL")},
        {QStringLiteral("COST_CENTRE"), QStringLiteral("CST")},     {QStringLiteral("OCCUPATION"), QStringLiteral("OCU")},
        {QStringLiteral("NATIONAL_CODE"), QStringLiteral("NAT")},   {QStringLiteral("RACE_CODE"), QStringLiteral("RAC")},
        {QStringLiteral("SECTION"), QStringLiteral("SEC")},         {QStringLiteral("CLASSIFICATION_CODE"), QStringLiteral("CLS")},
        {QStringLiteral("LEAVE_SCHEME"), QStringLiteral("LSC")}};
    if (const auto it = codeCategories.find(field); it != codeCategories.end()) {
        out.columns = {QStringLiteral("Code"), QStringLiteral("Description")};
        db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY = :C ORDER BY CODE"));
        q.bind(QStringLiteral("C"), *it);
        fill(q, 2);
        return out;
    }
    out.kind = GlobalValueLookup::Kind::Typed;
    return out;
}

QList<QStringList> GlobalChangeRun::fieldMenu()
{
    QList<QStringList> out;
    db::Query q(session_.database(), QStringLiteral("SELECT NO1, DESC1, NO2, DESC2, NO3, DESC3 FROM GLOCHG ORDER BY NO1"));
    for (q.open(); !q.eof(); q.next()) {
        QStringList line;
        for (int c = 0; c < 6; ++c)
            line << (q.value(c).isNull() ? QString() : q.value(c).asString().trimmed());
        out << line;
    }
    return out;
}

QStringList GlobalChangeRun::storedQueries()
{
    QStringList out;
    if (!session_.database().tableExists(QStringLiteral("QUERYHD")))
        return out;
    db::Query q(session_.database(), QStringLiteral("SELECT CODE FROM QUERYHD ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("CODE")).trimmed();
    return out;
}

QList<GlobalChangeRun::WorkListLine> GlobalChangeRun::workList()
{
    QList<WorkListLine> out;
    db::Query q(session_.database(),
                QStringLiteral("SELECT EMP_NO, EMP_NAME, INCREMENT_AMT, QUANTUM, AMT1 FROM WKEMPL WHERE USERID = :U ORDER BY EMP_NO"));
    q.bind(QStringLiteral("U"), session_.UserId);
    for (q.open(); !q.eof(); q.next())
        out << WorkListLine{q.text(QStringLiteral("EMP_NO")).trimmed(), q.text(QStringLiteral("EMP_NAME")).trimmed(),
                            q.money(QStringLiteral("INCREMENT_AMT")), q.money(QStringLiteral("QUANTUM")), q.money(QStringLiteral("AMT1"))};
    return out;
}

void GlobalChangeRun::clearWorkList()
{
    db::Query::run(session_.database(), QStringLiteral("DELETE FROM WKEMPL WHERE USERID = :U"), {{QStringLiteral("U"), session_.UserId}});
}

void GlobalChangeRun::check(const GlobalChangeDefinition& def, ui::Prompt& prompt)
{
    db::Database& db = session_.database();
    const auto validCode = [&](const QString& category, const QString& code) {
        if (db::Query::scalar(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = :C AND CODE = :V"),
                              {{QStringLiteral("C"), category}, {QStringLiteral("V"), code.trimmed()}})
                .isNull())
            throw EmployeeError(QStringLiteral("Invalid Code !"));
    };
    const auto incrementChecks = [&] {
        if (!def.effectiveDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Increment Effective Date !"));
        if (!def.paidDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Increment Paid Date !"));
        validCode(QStringLiteral("PRO"), def.progressionCode);
    };
    const QString prefix = QStringLiteral("Global Change");
    switch (def.page) {
    case GlobalChangePage::GlobalIncrement:
        incrementChecks();
        return;
    case GlobalChangePage::UpdateAllowance:
        if (def.allowanceOperation == AllowanceOperation::None)
            throw EmployeeError(QStringLiteral("Invalid function Selection !"));
        common::CheckMenuAccess(session_, true, prefix, QStringLiteral("EmpsAllwDeduct1"),
                                def.allowanceOperation == AllowanceOperation::Update ? QStringLiteral("W") : QStringLiteral("D"));
        return;
    case GlobalChangePage::GlobalCalendar:
        common::CheckMenuAccess(session_, true, prefix, QStringLiteral("EmpsCalender1"), QStringLiteral("W"));
        if (db::Query::scalar(db, QStringLiteral("SELECT EMP_NO FROM EMPLOYEE WHERE EMP_NO = :E"),
                              {{QStringLiteral("E"), def.sourceEmployee.trimmed().toUpper()}})
                .isNull())
            throw EmployeeError(def.sourceEmployee + QStringLiteral(" Invalid employee!"));
        if (!def.effectiveDate.isValid())
            throw EmployeeError(QStringLiteral("Invalid Date Selection !"));
        return;
    case GlobalChangePage::Bank:
        common::CheckMenuAccess(session_, true, prefix, QStringLiteral("EmployeeBankDetails1"), QStringLiteral("W"));
        if (db::Query::scalar(db, QStringLiteral("SELECT BANK_ID FROM PAY_BANK WHERE BANK_ID = :B AND BANK_BRANCH = :R"),
                              {{QStringLiteral("B"), def.bankId}, {QStringLiteral("R"), def.bankBranch}})
                .isNull())
            throw EmployeeError(QStringLiteral("Invalid Bank code !"));
        return;
    case GlobalChangePage::ShiftPattern:
        return;
    case GlobalChangePage::ChangeField:
        break;
    }

    const auto entry = FindGlobalChangeField(db, def.fieldNo);
    if (!entry)
        throw EmployeeError(QStringLiteral("Invalid Selection No# !"));
    const QString field = entry->field;
    common::CheckMenuAccess(session_, true, prefix,
                            field == QLatin1String("STOP_IND") ? QStringLiteral("EmployeeConfirmTerm1") : QStringLiteral("Employee1"),
                            QStringLiteral("W"));
    const QString value = def.value.trimmed();
    const QString denied = QStringLiteral("Sorry,you have no access right to perform this operation !");
    if (field == QLatin1String("HIDE_WAGE") && session_.HideWage == QLatin1String("T"))
        throw EmployeeError(denied);
    if (session_.HideWage == QLatin1String("Q")
        && !db::Query::scalar(db, QStringLiteral("SELECT FIELD FROM CQUERY WHERE CODE = :U AND FIELD = :F"),
                              {{QStringLiteral("U"), session_.UserId}, {QStringLiteral("F"), field}})
                .isNull())
        throw EmployeeError(denied);
    if (field == QLatin1String("PAY_GROUP")) {
        if (db::Query::scalar(db, QStringLiteral("SELECT PAY_GROUP FROM PGRP_TRX WHERE PAY_GROUP = :G"), {{QStringLiteral("G"), value}}).isNull())
            throw EmployeeError(QStringLiteral("Invalid Pay Group !"));
        updateFormulas_ = prompt.ask(QStringLiteral("Do you wish to update NPL/Daily/Hour perYear formula ?"),
                                     {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question)
                          == ui::Button::Yes;
        return;
    }
    if (field == QLatin1String("CAREER_RECORD")) {
        if (def.operation != QLatin1String("Delete"))
            throw EmployeeError(QStringLiteral("Invalid function Selection !"));
        return;
    }
    const bool increment = field.startsWith(QLatin1String("INCREMENT"));
    if (!increment && def.operation != QLatin1String("Change"))
        throw EmployeeError(def.operation + QStringLiteral(" function not allowed on this field !"));
    if ((field == QLatin1String("HIDE_WAGE") || field == QLatin1String("IS_SEMI_MTH") || field == QLatin1String("IS_CHG_FUND"))
        && value != QLatin1String("T") && value != QLatin1String("F"))
        throw EmployeeError(QStringLiteral("Press Key \"T\" or \"F\" "));
    if (field == QLatin1String("WORKCODE") && value != QLatin1String("O") && value != QLatin1String("H") && value != QLatin1String("F"))
        throw EmployeeError(QStringLiteral("invalid working code "));
    if (increment) {
        if (def.operation == QLatin1String("Change"))
            throw EmployeeError(QStringLiteral("Change function not allowed on increment field !"));
        incrementChecks();
    }
    if (field.startsWith(QLatin1String("RFUND_CODE"))
        && !QStringList{QStringLiteral("MOSQ"), QStringLiteral("CDAC"), QStringLiteral("EUCF"), QStringLiteral("SINDA")}.contains(value))
        throw EmployeeError(QStringLiteral("Invalid Fund Code !"));
    for (const auto& [name, category] : gcCodeCategories())
        if (field == QLatin1String(name))
            validCode(QLatin1String(category), value);
    if (field == QLatin1String("SERVICE_CODE")
        && db::Query::scalar(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"),
                             {{QStringLiteral("Y"), session_.PeriodYear}, {QStringLiteral("C"), value}})
               .isNull())
        throw EmployeeError(QStringLiteral("Invalid Allowance code !"));
    if (field.startsWith(QLatin1String("SUPERVISOR_"))
        && common::GetCustomSetting(db, QStringLiteral("ELEAVE"), QStringLiteral("CFG_APPROVAL")) == QLatin1String("Y"))
        throw EmployeeError(QStringLiteral("Please use the Approval function at the Employee page to assign the supervisor!"));
}

void GlobalChangeRun::applyToEmployee(const GlobalChangeDefinition& def, const QString& empNo, ui::Prompt& prompt)
{
    Impl impl(*this, def, prompt);
    impl.apply(empNo);
}

namespace {
constexpr int kGlobalChangeBlock = 200;
} // namespace

GlobalChangeResult GlobalChangeRun::process(const GlobalChangeDefinition& def, ui::Prompt& prompt, ui::Progress& progress)
{
    GlobalChangeResult result;
    check(def, prompt);
    for (const QString& question : {QStringLiteral("Have You backup the Database ?"), QStringLiteral(" Confirm to Proceed the Global Change ?")})
        if (prompt.ask(question, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Question) != ui::Button::Yes)
            return result;
    result.started = true;
    const QStringList employees = selectEmployees(def);
    result.selected = int(employees.size());
    db::Database& db = session_.database();
    Impl impl(*this, def, prompt);
    progress.start(int(employees.size()), QStringLiteral("Global Change in Progress "));
    // The employees go in blocks, one transaction a block (a commit an
    // employee cost the disk or the server more than his rows did). One
    // employee's change goes in whole or not at all, in a savepoint of its
    // own: a failure rolls back that employee alone, is logged, and the run
    // goes on; what a block did is committed before the run stops.
    std::optional<db::Transaction> block;
    int inBlock = 0, blockProcessed = 0;
    const auto commitBlock = [&] {
        if (!block)
            return;
        block->commit();
        block.reset();
        result.processed += blockProcessed;
        inBlock = blockProcessed = 0;
    };
    for (const QString& empNo : employees) {
        if (!progress.step()) {
            result.cancelled = true;
            break;
        }
        progress.setText(QStringLiteral("Global Updating on Employee : ") + empNo);
        if (!block)
            block.emplace(db);
        try {
            db::Transaction t(db);
            impl.apply(empNo);
            t.commit();
            ++blockProcessed;
        } catch (const velto::Error& e) {
            result.failures << empNo + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        if (++inBlock == kGlobalChangeBlock)
            commitBlock();
    }
    commitBlock();
    progress.end();
    if (result.cancelled)
        prompt.warning(QStringLiteral("Global Change Cancelled ! ") + QString::number(result.processed) + QStringLiteral(" of ")
                       + QString::number(result.selected) + QStringLiteral(" employees changed."));
    else if (!result.failures.isEmpty())
        prompt.error(QStringLiteral("Global Change not completed for ") + QString::number(result.failures.size())
                     + QStringLiteral(" employee(s) :\n") + result.failures.join(QLatin1Char('\n')));
    else
        prompt.info(QStringLiteral("Global Change Completed !"));
    return result;
}

} // namespace velto::employee
