#include "reports/udr/payroll_columns.h"

#include "common/records/medical_entitlement.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/script/engine.h"

#include <algorithm>

namespace velto::reports::udr {

using db::Query;

namespace {

// The trimmed text of a column that takes few values over many rows (a
// period, a cycle, a code), made once per value and shared after.
class TextInterner {
public:
    QString text(const db::Query& q, int column)
    {
        QByteArrayView raw;
        if (!q.rawText(column, raw)) return q.value(column).asString().trimmed();
        raw = raw.trimmed();
        for (const auto& [bytes, text] : seen_)
            if (QByteArrayView(bytes) == raw) return text;
        if (seen_.size() >= 64) return QString::fromUtf8(raw);
        seen_.emplace_back(raw.toByteArray(), QString::fromUtf8(raw));
        return seen_.back().second;
    }

private:
    std::vector<std::pair<QByteArray, QString>> seen_;
};

QString S(const char* s) { return QString::fromLatin1(s); }

bool isRateCode(const QString& code, bool withRate)
{
    return code == QLatin1String("SHIFT_RATE") || code == QLatin1String("OTRATE") || code == QLatin1String("DAILY_RATE") ||
           code == QLatin1String("HOURLY_RATE") || (withRate && code == QLatin1String("RATE"));
}

bool bonusItem(int item) { return item >= 554 && item <= 556; }
bool specialItem(int item) { return item >= 557 && item <= 559; }

// The field a detail column sums for its value kind.
QString kindField(const ReportColumn& c, bool financial)
{
    const QString k = c.fixAllw;
    if (k == QLatin1String("X")) return S("AMOUNT_ER");
    if (k == QLatin1String("A")) return S("FAMOUNT");
    if (k == QLatin1String("Q")) return S("FREQUENCY");
    if (k == QLatin1String("R") && !financial) return S("RATE");
    return c.code;
}

bool medicalKind(const QString& k)
{
    return k == QLatin1String("1") || k == QLatin1String("2") || k == QLatin1String("3") || k == QLatin1String("4");
}

QString periodText(int p) { return QString::number(p); }

} // namespace

QString PayrollSourceTable(const QString& database1)
{
    const QString d = database1.trimmed().toUpper();
    if (d == QLatin1String("ALLW")) return S("P_DTRXAW");
    for (const char* t : {"P_DTRXOT", "P_HTRX", "YTDEMPL", "P_DTRXSF", "P_DTRXRD", "P_DTRXNH", "P_DTRXND", "P_DTRXAS"})
        if (d == QLatin1String(t)) return d;
    return QString();
}

QString PayrollKeyColumn(const QString& table)
{
    static const std::pair<const char*, const char*> keys[] = {
        {"P_DTRXAW", "ALLW_DED_CODE"}, {"P_DTRXOT", "OTTYPE"},       {"P_DTRXSF", "SHIFT_STATUS"},
        {"P_DTRXRD", "RESTDAY_TYPE"},  {"P_DTRXNH", "NPL_HOUR_TYPE"}, {"P_DTRXND", "NPL_DAY_TYPE"},
        {"P_DTRXAS", "ABSENT_TYPE"}};
    for (const auto& [t, k] : keys)
        if (table == QLatin1String(t)) return QString::fromLatin1(k);
    return QString();
}

struct PayrollColumns::Source {
    QString table;
    QString keyColumn;
    QStringList fields;          // upper case, as read
    QString fromPeriod, toPeriod;
    bool loaded = false;
    // Every row read, an employee's rows side by side in the order read,
    // their fields in one block: a year of a large company is a few hundred
    // thousand rows, and one allocation per row cost more than reading it.
    std::vector<Row> rows;
    std::vector<db::Value> values;
    QHash<QString, std::pair<qsizetype, qsizetype>> byEmployee;   // first row, count
    QString lastEmployee;
    std::span<const Row> lastRows;
    // The fields asked for are few: the position of each is kept by its
    // name as asked, so a row's value costs no search of the list.
    mutable QHash<QString, int> positions;
    int indexOf(const QString& field) const
    {
        const auto it = positions.constFind(field);
        if (it != positions.cend()) return *it;
        const int i = int(fields.indexOf(field.toUpper()));
        positions.insert(field, i);
        return i;
    }
};

// What a column reads, worked out on its first value.
struct PayrollColumns::ColumnPlan {
    QString database1, field;    // what the plan was made of
    int fromPeriod = 0, toPeriod = 0;
    Source* source = nullptr;
    QStringList codes;           // the codes a detail column sums
    QString from, to;            // a financial column's periods
};

PayrollColumns::PayrollColumns(db::Database& db, PayrollColumnContext ctx, const QList<ReportColumn>& columns)
    : db_(db), ctx_(std::move(ctx))
{
    const db::Catalogue& cat = db::Catalogue::instance();
    for (const ReportColumn& c : columns) {
        const QString table = PayrollSourceTable(c.database1);
        if (table.isEmpty()) continue;
        Source& s = source(table);
        QStringList wanted{c.code, kindField(c, ctx_.financial)};
        // The currency and the bank amount only where a column reads them:
        // each field is a value of every row read.
        if (table == QLatin1String("P_DTRXAW") && c.fixAllw == QLatin1String("C")) wanted << S("CURR_CODE");
        if (table == QLatin1String("P_HTRX") && (c.code == QLatin1String("TTAMT") || c.code == QLatin1String("BANKAMT")))
            wanted << S("BANKAMT");
        for (const QString& f : wanted)
            if (!f.isEmpty() && cat.hasColumn(table, f) && !s.fields.contains(f.toUpper())) s.fields << f.toUpper();
        QString from = ctx_.loginPeriod, to = ctx_.loginPeriod;
        if (ctx_.financial && c.fromPeriod > 100000) {
            from = std::min(from, periodText(c.fromPeriod));
            to = std::max(to, periodText(std::max(c.toPeriod, c.fromPeriod)));
        }
        s.fromPeriod = s.fromPeriod.isEmpty() ? from : std::min(s.fromPeriod, from);
        s.toPeriod = s.toPeriod.isEmpty() ? to : std::max(s.toPeriod, to);
    }
    // The report groups of the allowance codes of the login year.
    if (!sources_.empty() && db_.tableExists(S("ALLOWNCE"))) {
        Query q(db_, S("SELECT ALLOW_CODE, RPTCODE FROM ALLOWNCE WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
        q.bind(S("Y"), ctx_.loginPeriod.left(4));
        for (q.open(); !q.eof(); q.next()) {
            const QString code = q.text(S("ALLOW_CODE")).trimmed(), group = q.text(S("RPTCODE")).trimmed();
            groupOf_.insert(code, group);
        }
        for (auto it = groupOf_.cbegin(); it != groupOf_.cend(); ++it)
            if (!it.value().isEmpty() && it.value() != it.key()) members_[it.value()].append(it.key());
    }
}

PayrollColumns::~PayrollColumns() = default;

PayrollColumns::Source& PayrollColumns::source(const QString& table)
{
    for (auto& s : sources_)
        if (s->table == table) return *s;
    auto s = std::make_unique<Source>();
    s->table = table;
    s->keyColumn = PayrollKeyColumn(table);
    sources_.push_back(std::move(s));
    return *sources_.back();
}

std::span<const PayrollColumns::Row> PayrollColumns::rowsOf(Source& s, const QString& empNo)
{
    if (!s.loaded) {
        s.loaded = true;
        QString sql = S("SELECT EMPCODE, PERIOD, CYCLE");
        if (!s.keyColumn.isEmpty()) sql += S(", ") + s.keyColumn + S(" AS UDR_KEY");
        for (const QString& f : s.fields) sql += S(", ") + db_.dialect().quote(f);
        sql += S(" FROM ") + s.table + S(" WHERE PERIOD >= :P1 AND PERIOD <= :P2 ORDER BY EMPCODE, PERIOD, CYCLE");
        if (!s.keyColumn.isEmpty()) sql += S(", ") + s.keyColumn;
        Query q(db_, sql);
        q.bind(S("P1"), s.fromPeriod);
        q.bind(S("P2"), s.toPeriod);
        const int first = s.keyColumn.isEmpty() ? 3 : 4;
        const qsizetype width = s.fields.size();
        // The employee, period, cycle and code of a row repeat from row to
        // row: each is made once and shared, not made again for every row.
        std::vector<QString> employees;
        std::vector<int> owners;
        TextInterner periods, cycles, keys;
        QByteArray lastEmployee;
        bool ordered = true;
        for (q.open(); !q.eof(); q.next()) {
            QByteArrayView raw;
            const bool plain = q.rawText(0, raw);
            const QByteArrayView emp = plain ? raw.trimmed() : QByteArrayView();
            if (!plain || employees.empty() || emp != QByteArrayView(lastEmployee)) {
                const QString name = plain ? QString::fromUtf8(emp) : q.value(0).asString().trimmed();
                lastEmployee = plain ? emp.toByteArray() : QByteArray();
                if (employees.empty() || employees.back() != name) {
                    // Trailing blanks or a collation may part an employee's rows.
                    if (s.byEmployee.contains(name)) ordered = false;
                    s.byEmployee.insert(name, {qsizetype(s.rows.size()), 0});
                    employees.push_back(name);
                }
            }
            Row r;
            r.period = periods.text(q, 1);
            r.cycle = cycles.text(q, 2);
            if (!s.keyColumn.isEmpty()) r.key = keys.text(q, 3);
            for (qsizetype i = 0; i < width; ++i) s.values.push_back(q.value(first + int(i)));
            s.rows.push_back(std::move(r));
            owners.push_back(int(employees.size()) - 1);
        }
        if (!ordered) {
            std::vector<size_t> order(s.rows.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return employees[size_t(owners[a])] < employees[size_t(owners[b])]; });
            std::vector<Row> rows;
            std::vector<db::Value> values;
            std::vector<int> sortedOwners;
            for (const size_t i : order) {
                rows.push_back(std::move(s.rows[i]));
                for (qsizetype f = 0; f < width; ++f) values.push_back(std::move(s.values[i * size_t(width) + size_t(f)]));
                sortedOwners.push_back(owners[i]);
            }
            s.rows = std::move(rows);
            s.values = std::move(values);
            owners = std::move(sortedOwners);
        }
        s.byEmployee.clear();
        for (size_t i = 0; i < owners.size(); ++i) {
            auto& range = s.byEmployee[employees[size_t(owners[i])]];
            if (range.second == 0) range.first = qsizetype(i);
            ++range.second;
        }
        for (size_t i = 0; i < s.rows.size(); ++i) s.rows[i].values = s.values.data() + i * size_t(width);
    }
    // The columns of one employee ask one after another.
    if (s.lastEmployee == empNo && !s.lastEmployee.isNull()) return s.lastRows;
    const auto it = s.byEmployee.constFind(empNo);
    s.lastEmployee = empNo;
    s.lastRows = it == s.byEmployee.cend() ? std::span<const Row>()
                                           : std::span<const Row>(s.rows.data() + it->first, size_t(it->second));
    return s.lastRows;
}

const PayrollColumns::ColumnPlan& PayrollColumns::planOf(const ReportColumn& c)
{
    // Kept by the column asked about; a column changed since is planned again.
    auto& plan = plans_[&c];
    if (!plan || plan->database1 != c.database1 || plan->field != c.field || plan->fromPeriod != c.fromPeriod ||
        plan->toPeriod != c.toPeriod) {
        plan = std::make_shared<ColumnPlan>();
        plan->database1 = c.database1;
        plan->field = c.field;
        plan->fromPeriod = c.fromPeriod;
        plan->toPeriod = c.toPeriod;
        const QString table = PayrollSourceTable(c.database1);
        if (!table.isEmpty()) {
            plan->source = &source(table);
            if (!plan->source->keyColumn.isEmpty()) plan->codes = codesOf(c.field);
        }
        plan->from = periodText(c.fromPeriod);
        plan->to = periodText(c.toPeriod);
    }
    return *plan;
}

QStringList PayrollColumns::codesOf(const QString& code) const
{
    const QString c = code.trimmed();
    if (groupOf_.value(c) == c && !c.isEmpty()) return members_.value(c);
    return {c};
}

Money PayrollColumns::rowValue(const Source& s, const Row& r, const QString& field, const QString& empNo)
{
    if (s.table == QLatin1String("P_HTRX") &&
        (field == QLatin1String("TTAMT") || field == QLatin1String("BANKAMT"))) {
        if (!shiftModeRead_) {
            shiftModeRead_ = true;
            Query q(db_, S("SELECT EMPCODE, PERIOD, CYCLE, GRP_C_SHIFT FROM YTDEMPL WHERE PERIOD >= :P1 AND PERIOD <= :P2"));
            q.bind(S("P1"), s.fromPeriod);
            q.bind(S("P2"), s.toPeriod);
            for (q.open(); !q.eof(); q.next())
                shiftMode_.insert(q.value(0).asString().trimmed() + QLatin1Char('|') + q.value(1).asString().trimmed() +
                                      QLatin1Char('|') + q.value(2).asString().trimmed(),
                                  q.value(3).asString().trimmed());
        }
        const bool tt = shiftMode_.value(empNo + QLatin1Char('|') + r.period + QLatin1Char('|') + r.cycle) == QLatin1String("5");
        const int bank = s.indexOf(S("BANKAMT"));
        const Money amount = bank >= 0 ? r.values[bank].asMoney() : Money();
        if (field == QLatin1String("TTAMT")) return tt ? amount : Money();
        return tt ? Money() : amount;
    }
    const int i = s.indexOf(field);
    return i >= 0 ? r.values[i].asMoney() : Money();
}

std::function<Money(const PayrollColumns::Row&)> PayrollColumns::fieldReader(const Source& s, const QString& field,
                                                                            const QString& empNo)
{
    // The field's place is looked up once for all the rows a value sums.
    if (s.table == QLatin1String("P_HTRX") && (field == QLatin1String("TTAMT") || field == QLatin1String("BANKAMT")))
        return [this, &s, field, empNo](const Row& r) { return rowValue(s, r, field, empNo); };
    const int i = s.indexOf(field);
    if (i < 0) return [](const Row&) { return Money(); };
    return [i](const Row& r) { return r.values[i].asMoney(); };
}

Money PayrollColumns::standingAllowance(const QString& empNo, const QString& code)
{
    if (!standing_) {
        standing_ = std::make_unique<Query>(db_, S("SELECT AMT, STARTDATE, ENDDATE, START_YEAR, START_MTH, END_YEAR, END_MTH "
                                                   "FROM EMP_ALW WHERE EMP_NO = :E AND ALLOW_CODE = :C ORDER BY EMP_NO, ALLOW_CODE, ID"));
    }
    Query& q = *standing_;
    q.bind(S("E"), empNo);
    q.bind(S("C"), code);
    const QString period = ctx_.loginPeriod;
    const int serial = period.left(4).toInt() * 12 + period.mid(4, 2).toInt();
    const auto month = [](const db::Value& v) {
        const QDate d = v.asDate();
        return d.isValid() ? d.toString(S("yyyyMM")) : S("189912");
    };
    for (q.open(); !q.eof(); q.next()) {
        const QDate start = q.date(S("STARTDATE"));
        const bool noEnd = !q.date(S("ENDDATE")).isValid();
        const QString sm = month(q.value(S("STARTDATE"))), em = month(q.value(S("ENDDATE")));
        const int sy = int(q.integer(S("START_YEAR"))), ss = sy * 12 + int(q.integer(S("START_MTH")));
        const int es = int(q.integer(S("END_YEAR"))) * 12 + int(q.integer(S("END_MTH")));
        if ((start.isValid() && period >= sm && noEnd) || (period >= sm && period <= em) || (ss <= serial && es >= serial) ||
            (sy == 0 && !start.isValid()))
            return q.money(S("AMT"));
    }
    return Money();
}

Money PayrollColumns::claimed(const QString& empNo, const QString& code, QDate from, QDate to)
{
    if (!claims_)
        claims_ = std::make_unique<Query>(db_, S("SELECT SUM(EMPLOYER_AMOUNT) AS AMOUNT FROM MEDICAL WHERE MEDICAL_DATE >= :D1 "
                                                 "AND MEDICAL_DATE <= :D2 AND EMPCODE = :E AND MEDICAL_CODE = :C "
                                                 "AND CLAIM_APPROVED = :T"));
    Query& q = *claims_;
    q.bind(S("D1"), from);
    q.bind(S("D2"), to);
    q.bind(S("E"), empNo);
    q.bind(S("C"), code);
    q.bind(S("T"), true);
    q.open();
    return q.eof() ? Money() : q.value(0).asMoney();
}

Money PayrollColumns::medical(const ReportColumn& c, const PayrollEmployee& e)
{
    const QDate monthStart(ctx_.loginPeriod.left(4).toInt(), ctx_.loginPeriod.mid(4, 2).toInt(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const QString k = c.fixAllw;
    if (k == QLatin1String("1")) return claimed(e.empNo, c.field, monthStart, monthEnd);
    const Money ytd = claimed(e.empNo, c.field, QDate(monthStart.year(), 1, 1), monthEnd);
    if (k == QLatin1String("2")) return ytd;
    common::MedicalEntitlementRequest r;
    r.empNo = e.empNo;
    r.benefitScheme = e.benefitScheme;
    r.hired = e.hired;
    r.termination = e.termination;
    r.claimCode = c.field;
    r.period = ctx_.loginPeriod;
    const Money entitlement = common::LoadProratedMedicalEntitlement(db_, r);
    return k == QLatin1String("4") ? entitlement : entitlement - ytd;
}

db::Value PayrollColumns::value(const ReportColumn& c, const PayrollEmployee& e)
{
    const ColumnPlan& plan = planOf(c);
    if (!plan.source) return db::Value();
    Source& s = *plan.source;
    const bool detail = !s.keyColumn.isEmpty();
    const bool allowance = s.table == QLatin1String("P_DTRXAW");
    const int item = c.item();
    const PayPeriodChoice& pp = ctx_.payPeriod;
    const std::span<const Row> rows = rowsOf(s, e.empNo);
    const QStringList& codes = plan.codes;
    const auto keyMatches = [&](const Row& r) { return !detail || codes.contains(r.key); };

    if (allowance && medicalKind(c.fixAllw) && !ctx_.financial) return medical(c, e);
    if (allowance && c.fixAllw == QLatin1String("F") && !ctx_.financial) return standingAllowance(e.empNo, c.field);
    if (detail && c.fixAllw == QLatin1String("C")) {
        // The currency of the allowance's last line of the login period.
        if (!pp.weekCycle().isEmpty()) return db::Value(QString());
        QString currency;
        const int ci = s.indexOf(S("CURR_CODE"));
        for (const Row& r : rows)
            if (r.period == ctx_.loginPeriod && r.key == c.field.trimmed() && ci >= 0) currency = r.values[ci].asString();
        return db::Value(currency);
    }

    Money total;
    if (!ctx_.financial) {
        const QString field = detail ? kindField(c, false) : c.code;
        const auto read = fieldReader(s, field, e.empNo);
        std::optional<Money> byCycle[4];   // E, M, S, B: the rate rows
        for (const Row& r : rows) {
            if (r.period != ctx_.loginPeriod || !keyMatches(r)) continue;
            const Money v = read(r);
            if (!allowance && bonusItem(item)) {
                if (r.cycle == QLatin1String("B")) total += v;
                continue;
            }
            if (!allowance && specialItem(item)) {
                if (r.cycle == QLatin1String("S")) total += v;
                continue;
            }
            if (pp.counts(r.cycle)) total += v;
            const int slot = r.cycle == QLatin1String("E")   ? 0
                             : r.cycle == QLatin1String("M") ? 1
                             : r.cycle == QLatin1String("S") ? 2
                             : r.cycle == QLatin1String("B") ? 3
                                                             : -1;
            if (slot >= 0 && !byCycle[slot]) byCycle[slot] = v;
        }
        if (!allowance && !bonusItem(item) && !specialItem(item) && isRateCode(c.code, false))
            for (const auto& rate : byCycle)
                if (rate) return db::Value(*rate);
        return db::Value(total);
    }

    // A financial report: the rows of the column's period range.
    const QString& from = plan.from;
    const QString& to = plan.to;
    std::optional<Money> last;
    if (detail) {
        const QString field = kindField(c, true);
        const bool rate = isRateCode(c.code, true);
        const auto read = fieldReader(s, rate ? c.code : field, e.empNo);
        for (const Row& r : rows) {
            if (r.period < from || r.period > to || !keyMatches(r) || !pp.counts(r.cycle)) continue;
            const Money v = read(r);
            total += v;
            last = v;
        }
        return db::Value(rate && last ? *last : total);
    }
    const bool rate = isRateCode(c.code, false);
    const auto read = fieldReader(s, c.code, e.empNo);
    for (const Row& r : rows) {
        if (r.period < from || r.period > to) continue;
        const Money v = read(r);
        last = v;
        if (bonusItem(item)) {
            if (r.cycle == QLatin1String("B")) total += v;
        } else if (specialItem(item)) {
            if (r.cycle == QLatin1String("S")) total += v;
        } else if (pp.counts(r.cycle)) {
            total += v;
        }
    }
    return db::Value(rate && last ? *last : total);
}

// ---- computed columns ----------------------------------------------------

Money AmountOf(const db::Value& v)
{
    if (v.isNull()) return Money();
    if (v.kind() == db::Value::Kind::Text) return Money::parse(v.asString().trimmed()).value_or(Money());
    return v.asMoney();
}

ComputedColumns::ComputedColumns() : engine_(std::make_unique<script::Engine>())
{
    a01_ = &engine_->registerVariable(S("A01"), script::Value::fromReal(0));
}
ComputedColumns::~ComputedColumns() = default;

db::Value ComputedColumns::value(const ReportColumn& c, const QHash<QString, db::Value>& row)
{
    const auto operand = [&](int n) {
        const QString name = S("field%1").arg(n + 3);
        const auto it = row.constFind(name);
        if (it == row.cend()) throw velto::Error(S("Error, missing From To field variable !"));
        return AmountOf(*it);
    };
    const int a = c.fromPeriod, b = c.toPeriod;
    Money result;
    switch (c.item()) {
    case 9000: result = operand(a) + operand(b); break;
    case 9001: result = operand(a) - operand(b); break;
    case 9004: {
        // Both at four decimals: the product of the raw values is scaled twice.
        const __int128 p = __int128(operand(a).raw()) * operand(b).raw();
        const __int128 half = p < 0 ? -Money::Scale / 2 : Money::Scale / 2;
        result = Money::fromRaw(qint64((p + half) / Money::Scale));
        break;
    }
    case 9005: {
        const Money x = operand(a), y = operand(b);
        if (y != Money()) {
            // x / y at four decimals, half away from zero.
            const __int128 num = __int128(x.raw()) * Money::Scale * 2;
            __int128 q = num / y.raw();
            q += q < 0 ? -1 : 1;
            result = Money::fromRaw(qint64(q / 2));
        }
        break;
    }
    case 9002:
        for (int n = a; n <= b; ++n) result += operand(n);
        break;
    case 9003:
        result = operand(a);
        for (int n = a + 1; n <= b; ++n) result -= operand(n);
        break;
    default: break;
    }
    result = common::RoundDec(2, result);
    if (c.formula.trimmed().isEmpty()) return db::Value(result);
    *a01_ = script::Value::fromReal(double(result.raw()) / Money::Scale);
    try {
        return db::Value(engine_->evaluate(c.formula));
    } catch (const velto::Error&) {
        return db::Value(S("0.00"));
    }
}

} // namespace velto::reports::udr
