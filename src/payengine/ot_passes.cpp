#include "payengine/ot_passes.h"

#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payengine/pay_item_store.h"
#include "payengine/rate_bases.h"
#include "payrules/career_salary.h"
#include "payrules/overtime_rules.h"
#include "payrules/rest_day_rates.h"
#include "payrules/shift_rates.h"
#include "payengine/employee_loading.h"
#include "payengine/employee_time_rows.h"
#include "payengine/pay_posting.h"
#include "payengine/run_setup.h"
#include "platform/db/backend.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace velto::payrun {

namespace {

const QString kOtRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

void bindOtRun(db::Query& q, const RecordKey& key)
{
    q.bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode).bind(QStringLiteral("EMPCODE"), key.EmpCode);
}

const SetupRow& otCompanyParameters(const RunSetup& setup)
{
    static const SetupRow none;
    return setup.companyParameters ? *setup.companyParameters : none;
}

void setOtRateDecimals(EmployeePay& pay)
{
    const RateDecimals& r = OvertimeTablesOf(pay).rateDecimals;
    pay.rates.RateDecimals = r.decimals;
    pay.rates.RateFormat = r.format;
}

// A rate as the rows keep it: to the rate decimals, within the money grain.
Money storedRate(double rate, int decimals)
{
    return Money::fromDouble(common::RoundDec(decimals, rate));
}

// ---- OT rows ----------------------------------------------------------

struct OtDetail {
    qint64 rid = 0;
    int otType = 0;
    double hours = 0;
    double factor = 0;
    QString status;
    Money rate;
    // What the row holds besides, so that a pass writes only what changes.
    QString desc;
    Money amount;
    bool filled = false;       // description, factor, type, rate, hours and amount all set
    bool rateAndAmount = false; // rate and amount set
    // Which of OT_DESC, OTFACTOR, OT_TYPE, OTRATE, OTHRS and OTAMT are set
    // (bits in that order).
    unsigned set = 0;
};

// The figure columns of an OT row (kOvertimeFigureColumns), in the order
// of OtDetail::set.
constexpr unsigned kOtAllFigures = (1u << std::size(kOvertimeFigureColumns)) - 1;

// Runs an INSERT and gives the new row's RID (SQLite keeps it, PostgreSQL
// hands it back).
qint64 insertReturningRid(db::Database& db, db::Query& insert, db::Query& insertReturning)
{
    if (db.hasLastInsertRid()) {
        insert.exec();
        return db.backend().lastInsertRid();
    }
    insertReturning.open();
    const qint64 rid = insertReturning.value(0).asInt();
    insertReturning.close();
    return rid;
}

// The columns that differ from the row as held, as bits in the order given.
unsigned changedColumns(std::initializer_list<bool> differs)
{
    unsigned bits = 0, bit = 1;
    for (const bool d : differs) {
        if (d)
            bits |= bit;
        bit <<= 1;
    }
    return bits;
}

// The table is there (its columns are cached by the connection, a lookup
// per employee costs no round trip).
bool otTableExists(db::Database& db, const QString& table)
{
    return !db.columnInfo(table).isEmpty();
}

// An OT row as the passes take it, from what is stored.
OtDetail otDetailOf(qint64 rid, int otType, const db::Value& hours, const db::Value& factor, const db::Value& status,
                    const db::Value& rate, const db::Value& desc, const db::Value& amount)
{
    OtDetail d{rid, otType, hours.asDouble(), factor.asDouble(), status.asString(), rate.asMoney(), desc.asString(), amount.asMoney()};
    d.filled = !desc.isNull() && !factor.isNull() && !status.isNull() && !rate.isNull() && !hours.isNull() && !amount.isNull();
    d.rateAndAmount = !rate.isNull() && !amount.isNull();
    const db::Value* figures[] = {&desc, &factor, &status, &rate, &hours, &amount};
    for (unsigned i = 0; i < std::size(figures); ++i)
        if (!figures[i]->isNull())
            d.set |= 1u << i;
    return d;
}

// The OT rows of another period's run of the employee, by type.
std::vector<OtDetail> readOtRows(db::Database& db, const RecordKey& key, const QString& period, const QString& cycle)
{
    db::Query q(db, QStringLiteral("SELECT RID, OTTYPE, OTHRS, OTFACTOR, OT_TYPE, OTRATE, OT_DESC, OTAMT FROM P_DTRXOT "
                                              "WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE ORDER BY OTTYPE, RID"));
    q.bind(QStringLiteral("PERIOD"), period).bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("EMPCODE"), key.EmpCode);
    std::vector<OtDetail> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back(otDetailOf(q.integer(QStringLiteral("RID")), int(q.integer(QStringLiteral("OTTYPE"))), q.value(QStringLiteral("OTHRS")),
                                  q.value(QStringLiteral("OTFACTOR")), q.value(QStringLiteral("OT_TYPE")), q.value(QStringLiteral("OTRATE")),
                                  q.value(QStringLiteral("OT_DESC")), q.value(QStringLiteral("OTAMT"))));
    return rows;
}

// The employee's OT rows of this run, by type (as held for the employee).
std::vector<OtDetail> runOtRows(EmployeePay& pay)
{
    std::vector<OtDetail> rows;
    for (const OtDetailRow& r : pay.timeRows().overtime(pay))
        rows.push_back(otDetailOf(r.rid, r.otType, r.hours, r.factor, r.status, r.rate, r.desc, r.amount));
    std::stable_sort(rows.begin(), rows.end(), [](const OtDetail& a, const OtDetail& b) { return a.otType < b.otType; });
    return rows;
}

const OtDetail* findOt(const std::vector<OtDetail>& rows, int otType)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [otType](const OtDetail& r) { return r.otType == otType; });
    return it == rows.end() ? nullptr : &*it;
}

// The employee's OT ceiling of an OT type, as the ceiling table has it.
payrules::OtCeilingSource otCeilingSource(EmployeePay& pay, int otType)
{
    OvertimeRunTables& tables = OvertimeTablesOf(pay);
    payrules::OtCeilingSource s;
    s.company = tables.company;
    s.classCode = pay.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE"));
    s.otType = QString::number(otType);
    if (!tables.ceilingTable)
        return s;
    s.byOtType = tables.ceilingByOtType;
    const QString key = s.byOtType ? s.classCode + QChar(0x1f) + s.otType : s.classCode;
    auto it = tables.ceilings.find(key);
    if (it == tables.ceilings.end()) {
        std::optional<payrules::OtCeilingLimits> limits;
        if (const SetupRow* r = pay.setup().otCeiling(s.classCode, s.byOtType ? &s.otType : nullptr))
            limits = payrules::OtCeilingLimits{r->money(QStringLiteral("OT_CEILING_MAX")), r->money(QStringLiteral("OT_CEILING_MIN")),
                                               r->text(QStringLiteral("OT_CEILING_BASIC"))};
        it = tables.ceilings.insert(key, limits);
    }
    s.row = *it;
    return s;
}

// The classification's fixed OT rate (first OTCEILING row of the class).
std::optional<payrules::OtFixedRate> classFixedRate(EmployeePay& pay)
{
    const QString cls = pay.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE"));
    OvertimeRunTables& tables = OvertimeTablesOf(pay);
    if (cls.isEmpty() || !tables.ceilingTable)
        return std::nullopt;
    auto it = tables.fixedRates.find(cls);
    if (it == tables.fixedRates.end()) {
        std::optional<payrules::OtFixedRate> rate;
        if (const SetupRow* r = pay.setup().otCeiling(cls))
            rate = payrules::OtFixedRate{r->money(QStringLiteral("FIXRATE")), r->text(QStringLiteral("OT_CEILING_BASIC"))};
        it = tables.fixedRates.insert(cls, rate);
    }
    return *it;
}

Money servicePointAmount(const SetupRow& employeeRow)
{
    return employeeRow.money(QStringLiteral("POINT_AMT")).mul(employeeRow.dbl(QStringLiteral("SERVICE_POINT")), 2);
}

// The hourly OT rate of a type for a salary. midMonthOtWage: the OT wage
// of the period's mid-month run, read at the pass's first rate.
double otRateOf(EmployeePay& pay, const OvertimeRunTables::Type& type, double factor, Money salary,
                std::optional<Money>& midMonthOtWage, payrules::PayLog& notices)
{
    const Money threeTotals = pay.ot.OtItemsRateBase + pay.ot.OtShiftRateBase + pay.ot.OtRestDayRateBase;
    // The wage the rate is on: the previous period's where the company rates
    // on it; the pass leaves the period's own three totals as the OT wage.
    const Money otWage = OvertimeTablesOf(pay).code1Previous ? pay.ot.PrevPeriodOtWage : threeTotals;
    payrules::OtRateInputs in;
    in.payType = pay.employeeRow.text(QStringLiteral("PAY_TYPE"));
    in.monthlyRated = pay.employee.IsMonthlyRated;
    in.dailyRated = pay.employee.IsDailyRated;
    in.factor = factor;
    in.salary = salary;
    if (!midMonthOtWage)
        midMonthOtWage = SumYtdOtWage(pay, QStringLiteral("M"), pay.key.Period);
    in.otWage = *midMonthOtWage + otWage;
    in.hoursPerYear = pay.employee.HoursPerYear;
    in.dailyHours = pay.employee.DailyHours;
    in.monthsPerYear = pay.employee.MonthsPerYear;
    in.sdfMin = type.sdfMin;
    if (in.sdfMin.raw() > 0)
        in.servicePointAmount = servicePointAmount(pay.employeeRow);
    in.hasClassification = !pay.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE")).isEmpty();
    if (in.hasClassification)
        in.classRow = classFixedRate(pay);
    in.roundToCents = !pay.customer.otRatesUnroundedToCents() && pay.rates.RateFormat == QLatin1String("0.00");
    const int otType = type.otType;
    const payrules::OtRateResult r = payrules::OtRate(in, [&pay, &in, otType, &notices](Money a, Money b) {
        return payrules::OtCeiling(in.payType, a, b, otCeilingSource(pay, otType), &notices);
    });
    if (in.monthlyRated)
        pay.ot.OtRateBasis = r.otRateBasis;
    else
        pay.ot.OtHourlyAddOn = r.otHourlyAddOn;
    pay.ot.OtWage = threeTotals;
    return r.rate;
}

// The previous period's rate of an OT row of the same factor paid at the
// current rate, when there is one.
std::optional<Money> carriedOtRate(db::Database& db, const RecordKey& key, int otType, double factor, bool sameCycle)
{
    if (sameCycle && (key.RunCode == QLatin1String("S") || key.RunCode == QLatin1String("B")))
        return std::nullopt;
    const QString cycle = sameCycle ? key.RunCode : (key.RunCode == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("E"));
    std::optional<Money> rate;
    for (const OtDetail& prev : readOtRows(db, key, key.PreviousPeriod, cycle)) {
        if (prev.status != QLatin1String("C") || prev.factor != factor)
            continue;
        rate = prev.rate;
        if (!sameCycle)
            break;
        // Paired types take over each other's rate, and end the search.
        if ((prev.otType == 12 && otType == 17) || (prev.otType == 13 && otType == 18) || (prev.otType == 14 && otType == 19)
            || (prev.otType == 15 && otType == 20))
            break;
    }
    return rate;
}

// A rated type's amount into the OT total and the wage classes its type
// counts in.
void accumulateOtAmount(const OvertimePassResult::Paid& paid, const SetupRow& employeeRow, OtState& ot, FundState& funds,
                        CpfState& cpf)
{
    const Money amount = paid.amount;
    ot.OvertimeAmount += amount;
    if (paid.socso == QLatin1String("T") && employeeRow.text(QStringLiteral("FUND_CLASS")) != QLatin1String("A"))
        funds.MsoWage += amount;
    const QString& fund = paid.fund;
    if (fund == QLatin1String("O")) {
        cpf.CpfTotalWage += amount;
        cpf.CpfOrdinaryWage += amount;
    } else if (fund == QLatin1String("A")) {
        cpf.CpfTotalWage += amount;
        cpf.CpfAdditionalWage += amount;
    }
}

} // namespace

OvertimeRunTables& OvertimeTablesOf(EmployeePay& pay)
{
    std::unique_ptr<OvertimeRunTables>& held = pay.timeRows().overtimeTables();
    if (held)
        return *held;
    auto t = std::make_unique<OvertimeRunTables>();
    const SetupRow& company = otCompanyParameters(pay.setup());
    t->company = {company.money(QStringLiteral("OT_CEILING_MAX")), company.money(QStringLiteral("OT_CEILING_MIN")),
                  company.text(QStringLiteral("OT_CEILING_BASIC"))};
    t->code1Previous = company.text(QStringLiteral("CODE1")) == QLatin1String("R");
    t->rateDecimals = RateDecimalsFor(company.text(QStringLiteral("CODE5")));
    db::Database& db = pay.database();
    t->ceilingTable = otTableExists(db, QStringLiteral("OTCEILING"));
    t->ceilingByOtType = t->ceilingTable && db.columnExists(QStringLiteral("OTCEILING"), QStringLiteral("OTTYPE"));
    for (const SetupRow& type : pay.setup().overtimeTypes)
        t->types.push_back({int(type.integer(QStringLiteral("OTTYPE"))), type.dbl(QStringLiteral("OT_RATE")),
                            type.text(QStringLiteral("OT_STATUS")), type.text(QStringLiteral("OT_DESC")),
                            type.text(QStringLiteral("IS_FUND")), type.text(QStringLiteral("IS_SOCSO")),
                            type.money(QStringLiteral("SDF_MIN"))});
    held = std::move(t);
    return *held;
}

// ---- overtime ----------------------------------------------------------

namespace {

// What the overtime pass reads of the computation besides the run's set-up,
// the employee's OT rows and the rows of other runs: equal inputs give
// equal figures.
std::vector<db::Value> overtimeInputs(const RecordKey& key, const RecordMode& mode, const EmployeeFacts& employee,
                                      const SetupRow& e, const CareerState& career, const OtState& ot)
{
    return {career.MonthSalary,
            career.NvcAccumulated,
            career.RateBaseSalary,
            career.LastMonthSalary,
            career.NoRecentSalaryChange,
            ot.PrevPeriodOtWage,
            ot.OtItemsRateBase,
            ot.OtShiftRateBase,
            ot.OtRestDayRateBase,
            employee.IsMonthlyRated,
            employee.IsDailyRated,
            employee.HoursPerYear,
            employee.DailyHours,
            employee.MonthsPerYear,
            mode.ZeroDetailCounts,
            key.PreviousPeriod,
            e.value(QStringLiteral("PAY_TYPE")),
            e.value(QStringLiteral("CLASSIFICATION_CODE")),
            e.value(QStringLiteral("POINT_AMT")),
            e.value(QStringLiteral("SERVICE_POINT")),
            e.value(QStringLiteral("DIVISION_CODE")),
            e.value(QStringLiteral("FUND_CLASS"))};
}

// The pass's notices go to the run's log as always, and are kept with its
// result.
class KeepingLog : public payrules::PayLog {
public:
    KeepingLog(payrules::PayLog& notices, QStringList& kept) : notices_(notices), kept_(kept) {}
    void logMessage(const QString& message) override
    {
        kept_.append(message);
        notices_.logMessage(message);
    }
    void noteEmployeeError() override { notices_.noteEmployeeError(); }

private:
    payrules::PayLog& notices_;
    QStringList& kept_;
};

void rateOvertimeRows(EmployeePay& pay, OvertimePassResult& result, payrules::PayLog& notices);

} // namespace

void ComputeOvertimePay(EmployeePay& pay)
{
    setOtRateDecimals(pay);
    pay.ot.OvertimeAmount = Money();
    if (pay.setup().overtimeTypes.empty())
        return;
    // The pass runs up to three times for an employee (before the formula
    // pass, for the group rate base and after it); on the same inputs, with
    // the rows as it left them, it gives what it gave.
    EmployeeTimeRows& held = pay.timeRows();
    std::vector<db::Value> inputs = overtimeInputs(pay.key, pay.mode, pay.employee, pay.employeeRow, pay.career, pay.ot);
    const OvertimePassResult* kept = held.overtimeResult(pay.record());
    if (!kept || kept->inputs != inputs) {
        OvertimePassResult result;
        result.inputs = std::move(inputs);
        {
            KeepingLog log(*pay.ruleLog(), result.messages);
            rateOvertimeRows(pay, result, log);
        }
        result.rateDecimals = pay.rates.RateDecimals;
        result.rateFormat = pay.rates.RateFormat;
        // What a rate computed sets; without one these stay as they were.
        if (result.rated) {
            result.otWage = pay.ot.OtWage;
            if (pay.employee.IsMonthlyRated)
                result.otRateBasis = pay.ot.OtRateBasis;
            else
                result.otHourlyAddOn = pay.ot.OtHourlyAddOn;
        }
        if (pay.flags.FormulaPassDone)
            for (const OvertimePassResult::Paid& paid : result.paid)
                accumulateOtAmount(paid, pay.employeeRow, pay.ot, pay.funds, pay.cpf);
        // The pass rates the rows from their hours, and leaves them with the
        // figures it gives: the next pass gives the same. The OT
        // compensation rates also take the factor and rate the row had
        // before the pass: those hold only once the pass wrote nothing.
        if (!pay.customer.otCompensationRates() || !result.wrote)
            held.keepOvertimeResult(pay.record(), std::move(result));
    } else {
        for (const QString& m : kept->messages)
            pay.LogMessage(m);
        pay.rates.RateDecimals = kept->rateDecimals;
        pay.rates.RateFormat = kept->rateFormat;
        if (kept->otWage)
            pay.ot.OtWage = *kept->otWage;
        if (kept->otRateBasis)
            pay.ot.OtRateBasis = *kept->otRateBasis;
        if (kept->otHourlyAddOn)
            pay.ot.OtHourlyAddOn = *kept->otHourlyAddOn;
        if (pay.flags.FormulaPassDone)
            for (const OvertimePassResult::Paid& paid : kept->paid)
                accumulateOtAmount(paid, pay.employeeRow, pay.ot, pay.funds, pay.cpf);
    }
}

namespace {

// A stored OT row's new figures, and which of them change (bits in the order
// of OtDetail::set).
struct OtRowUpdate {
    qint64 rid = 0;
    unsigned changed = 0;
    QString desc;
    double factor = 0;
    QString status;
    Money rate;
    double hours = 0;
    Money amount;
};

// The OT rows' updates of one rating. On a server a statement costs much
// besides its rows' writes (the rewrite of the table's indexes, which no
// statement spares): the rows that change the same columns are written by
// one statement, each with its own figures, and each is left as its own
// update would leave it. SQLite writes each row by its own update, a
// statement there costs little.
void writeOtRowUpdates(EmployeePay& pay, ChangedColumnsUpdates& updates, const std::vector<OtRowUpdate>& pending)
{
    if (pending.empty())
        return;
    db::Database& db = pay.database();
    EmployeeTimeRows& held = pay.timeRows();
    const auto keep = [](OtDetailRow& r, const OtRowUpdate& u) {
        r.desc = db::Value(u.desc);
        r.factor = db::Value(u.factor);
        r.status = db::Value(u.status);
        r.rate = db::Value(u.rate);
        r.hours = db::Value(u.hours);
        r.amount = db::Value(u.amount);
    };
    const bool combine = db.settings().engine == db::Engine::PostgreSQL;
    std::vector<bool> done(pending.size(), false);
    for (size_t i = 0; i < pending.size(); ++i) {
        if (done[i])
            continue;
        std::vector<const OtRowUpdate*> group;
        for (size_t j = i; j < pending.size(); ++j)
            if (!done[j] && pending[j].changed == pending[i].changed && (combine || j == i)) {
                group.push_back(&pending[j]);
                done[j] = true;
            }
        const unsigned changed = pending[i].changed;
        held.writeOvertime(
            pay,
            [&] {
                if (group.size() == 1) {
                    const OtRowUpdate& u = *group.front();
                    db::Query& update = updates.of(changed);
                    update.bind(QStringLiteral("OT_DESC"), u.desc).bind(QStringLiteral("OTFACTOR"), u.factor);
                    update.bind(QStringLiteral("OT_TYPE"), u.status).bind(QStringLiteral("OTRATE"), u.rate);
                    update.bind(QStringLiteral("OTHRS"), u.hours).bind(QStringLiteral("OTAMT"), u.amount);
                    update.bind(QStringLiteral("RID"), u.rid);
                    update.exec();
                    return;
                }
                const auto bindRow = [](db::Query& q, const OtRowUpdate& u, const QString& at) {
                    q.bind(QStringLiteral("OT_DESC") + at, u.desc).bind(QStringLiteral("OTFACTOR") + at, u.factor);
                    q.bind(QStringLiteral("OT_TYPE") + at, u.status).bind(QStringLiteral("OTRATE") + at, u.rate);
                    q.bind(QStringLiteral("OTHRS") + at, u.hours).bind(QStringLiteral("OTAMT") + at, u.amount);
                    q.bind(QStringLiteral("RID") + at, u.rid);
                };
                // The parameters come untyped: each takes its column's type.
                static const char* const types[] = {"VARCHAR", "DOUBLE PRECISION", "VARCHAR", "NUMERIC(19,4)", "DOUBLE PRECISION",
                                                    "NUMERIC(19,4)"};
                QStringList sets, rows;
                for (size_t c = 0; c < std::size(kOvertimeFigureColumns); ++c)
                    if (changed & (1u << c))
                        sets << QStringLiteral("%1=V.%1").arg(QLatin1String(kOvertimeFigureColumns[c]));
                for (size_t r = 0; r < group.size(); ++r) {
                    QStringList values{QStringLiteral("CAST(:RID%1 AS BIGINT)").arg(r)};
                    for (size_t c = 0; c < std::size(kOvertimeFigureColumns); ++c)
                        if (changed & (1u << c))
                            values << QStringLiteral("CAST(:%1%2 AS %3)").arg(QLatin1String(kOvertimeFigureColumns[c])).arg(r).arg(
                                QLatin1String(types[c]));
                    rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
                }
                QStringList names{QStringLiteral("RID")};
                for (size_t c = 0; c < std::size(kOvertimeFigureColumns); ++c)
                    if (changed & (1u << c))
                        names << QLatin1String(kOvertimeFigureColumns[c]);
                db::Query update(db, QStringLiteral("UPDATE P_DTRXOT SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" FROM (VALUES ")
                                         + rows.join(QStringLiteral(", ")) + QStringLiteral(") AS V (") + names.join(QStringLiteral(", "))
                                         + QStringLiteral(") WHERE P_DTRXOT.RID=V.RID"));
                for (size_t r = 0; r < group.size(); ++r)
                    bindRow(update, *group[r], QString::number(r));
                update.exec();
            },
            [&](std::vector<OtDetailRow>& kept) {
                for (const OtRowUpdate* u : group)
                    for (OtDetailRow& r : kept)
                        if (r.rid == u->rid)
                            keep(r, *u);
            });
    }
}

void rateOvertimeRows(EmployeePay& pay, OvertimePassResult& result, payrules::PayLog& notices)
{
    const std::vector<OvertimeRunTables::Type>& types = OvertimeTablesOf(pay).types;
    const SetupRow& company = otCompanyParameters(pay.setup());
    const QString code1 = company.text(QStringLiteral("CODE1"));
    const QString payType = pay.employeeRow.text(QStringLiteral("PAY_TYPE"));
    const common::CustomerProfile& customer = pay.customer;
    db::Database& db = pay.database();
    EmployeeTimeRows& held = pay.timeRows();
    std::vector<OtDetail> rows = runOtRows(pay);

    const bool onlyFirstType = customer.otOnlyFirstTypeAtClassFixedRate() && [&] {
        const std::optional<payrules::OtFixedRate> fixed = classFixedRate(pay);
        return fixed && fixed->fixRate.raw() != 0;
    }();

    // A new row is written whole, in one statement, once its figures are known.
    const QString insertSql = QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTRATE, "
                                             "OTHRS, OTAMT) VALUES (:PERIOD, :CYCLE, :EMPCODE, :OTTYPE, :OT_DESC, :OTFACTOR, :OT_TYPE, "
                                             ":OTRATE, :OTHRS, :OTAMT)");
    db::Query insert(db, insertSql);
    db::Query insertReturning(db, db.hasLastInsertRid() ? insertSql : insertSql + QStringLiteral(" RETURNING RID"));
    // A row's update sets only the figures that change: the factor and the
    // rate type are in the table's indexes, and the hours are the user's.
    ChangedColumnsUpdates& updates = held.overtimeUpdates();
    db::Query zero(db, QStringLiteral("UPDATE P_DTRXOT SET OTRATE=0, OTAMT=0 WHERE RID=:RID"));
    const OtDetail none;
    std::optional<Money> midMonthOtWage;
    std::vector<OtRowUpdate> pending;

    for (const OvertimeRunTables::Type& type : types) {
        const int otType = type.otType;
        const OtDetail* found = findOt(rows, otType);
        // The salary the type is rated on: the OT compensation rates take the
        // NVC off it for the types whose own row had the compensated factor
        // before this pass.
        const Money salary = [&] {
            if (!customer.otCompensationRates())
                return pay.career.MonthSalary;
            const double f = found ? found->factor : 0;
            const bool compensated = (f == 1.5 && otType == 13) || (f == 2.0 && otType == 15);
            return compensated ? pay.career.MonthSalary - pay.career.NvcAccumulated : pay.career.MonthSalary;
        }();
        if (onlyFirstType && otType != 1)
            continue;
        const double factor = type.factor;
        if (!(factor > 0) && !customer.showsOtWithoutFactor()) {
            if (found && !(found->rateAndAmount && found->rate.isZero() && found->amount.isZero())) {
                const qint64 rid = found->rid;
                result.wrote = true;
                held.writeOvertime(
                    pay,
                    [&] {
                        zero.bind(QStringLiteral("RID"), rid);
                        zero.exec();
                    },
                    [rid](std::vector<OtDetailRow>& kept) {
                        for (OtDetailRow& r : kept)
                            if (r.rid == rid)
                                r.rate = r.amount = db::Value(Money());
                    });
            }
            continue;
        }
        // A type without its row yet is priced as a new row of no hours.
        const OtDetail* own = found ? found : &none;
        const QString& status = type.status;
        Money rate;
        const auto rateFor = [&](Money base) {
            result.rated = true;
            return storedRate(otRateOf(pay, type, factor, base, midMonthOtWage, notices), pay.rates.RateDecimals);
        };
        if (status != QLatin1String("C")) {
            if (code1 == QLatin1String("R")) {
                rate = rateFor(pay.career.RateBaseSalary);
            } else if (code1 == QLatin1String("T")) {
                if (customer.otCompensationRates()) {
                    rate = carriedOtRate(pay.database(), pay.key, otType, factor, true).value_or(own->rate);
                } else if (const std::optional<Money> carried = carriedOtRate(pay.database(), pay.key, otType, factor, false)) {
                    rate = *carried;
                } else {
                    rate = rateFor(pay.career.NoRecentSalaryChange ? salary : pay.career.LastMonthSalary);
                }
            } else {
                rate = rateFor(pay.career.NoRecentSalaryChange ? salary : pay.career.RateBaseSalary);
            }
        } else if (customer.otFixedRatesFromMisc()) {
            const SetupRow* misc = held.misc(pay);
            const Money n1 = misc ? misc->money(QStringLiteral("NUMERIC1")) : Money();
            const Money n2 = misc ? misc->money(QStringLiteral("NUMERIC2")) : Money();
            if (otType == 2 && !n1.isZero())
                rate = n1;
            else if (otType == 3 && !n2.isZero())
                rate = n2;
            else
                rate = rateFor(salary);
        } else if (customer.otDailyRatedOverHalfYearDays() && payType.startsWith(QLatin1Char('D'))) {
            rate = storedRate(factor * salary.toDouble() * 12 / 182, pay.rates.RateDecimals);
        } else {
            rate = rateFor(salary);
        }
        double hours = own->hours;
        if (pay.mode.ZeroDetailCounts)
            hours = 0;
        if (customer.otFlatRate() && factor == 1) {
            const std::optional<Money> flat = Money::parse(customer.otFlatRateValue());
            if (flat && rate > *flat && pay.employeeRow.text(QStringLiteral("DIVISION_CODE")) == QLatin1String("OTFLAT")
                && payType.startsWith(QLatin1Char('S')))
                rate = *flat;
        }
        Money amount = rate.mul(hours, 2);
        if (customer.otAmountsInWholeDollars())
            amount = common::RoundDec(0, amount);
        const QString& desc = type.desc;
        const auto bindFigures = [&](db::Query& q) {
            q.bind(QStringLiteral("OT_DESC"), desc).bind(QStringLiteral("OTFACTOR"), factor);
            q.bind(QStringLiteral("OT_TYPE"), status).bind(QStringLiteral("OTRATE"), rate).bind(QStringLiteral("OTHRS"), hours);
            q.bind(QStringLiteral("OTAMT"), amount);
        };
        // The held copy takes the figures as they are bound.
        const auto keepFigures = [&](OtDetailRow& r) {
            r.desc = db::Value(desc);
            r.factor = db::Value(factor);
            r.status = db::Value(status);
            r.rate = db::Value(rate);
            r.hours = db::Value(hours);
            r.amount = db::Value(amount);
        };
        if (!found) {
            qint64 rid = 0;
            result.wrote = true;
            held.writeOvertime(
                pay,
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, pay.key);
                    q.bind(QStringLiteral("OTTYPE"), otType);
                    bindFigures(q);
                    rid = insertReturningRid(db, insert, insertReturning);
                },
                [&](std::vector<OtDetailRow>& kept) {
                    OtDetailRow r;
                    r.rid = rid;
                    r.otType = otType;
                    keepFigures(r);
                    kept.push_back(std::move(r));
                });
            OtDetail added{rid, otType, hours, factor, status, rate, desc, amount, true, true, kOtAllFigures};
            rows.push_back(std::move(added));
        } else if (const unsigned changed = [&] {
                       const bool same[] = {found->desc == desc,     found->factor == factor, found->status == status,
                                            found->rate == rate,     found->hours == hours,   found->amount == amount};
                       unsigned c = 0;
                       for (unsigned i = 0; i < std::size(same); ++i)
                           if (!(found->set & (1u << i)) || !same[i])
                               c |= 1u << i;
                       return c;
                   }();
                   changed != 0) {
            // Written once the types are rated, with the employee's other
            // changed rows.
            result.wrote = true;
            pending.push_back({found->rid, changed, desc, factor, status, rate, hours, amount});
        }
        result.paid.push_back({amount, type.fund, type.socso});
    }
    writeOtRowUpdates(pay, updates, pending);
}

} // namespace

void ApplyOtHoursCeiling(EmployeePay& pay)
{
    const common::CustomerProfile& customer = pay.customer;
    if (customer.otCapping())
        payengine::PayItemStore(pay.database()).deleteCode({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, QStringLiteral("OTDED"));
    pay.ot.OtExcessTable.clear();
    payrules::OtHoursCeilingRule rule;
    rule.ceiling = otCompanyParameters(pay.setup()).money(QStringLiteral("OT_HRS_CEILING"));
    if (customer.otCapping() && pay.employee.HoursPerYear == Money::fromUnits(1976))
        rule.ceiling = Money::fromUnits(72);
    rule.fromFirstRow = customer.otCapping();
    rule.onlyCurrentRate15 = customer.otCeilingCountsOnlyCurrent15();
    const auto counts = [&rule](const OtDetail& r) {
        return !rule.onlyCurrentRate15 || (r.factor == 1.5 && r.status == QLatin1String("C"));
    };
    if (customer.otHoursCeiling36()) {
        rule.ceiling = Money::fromUnits(36);
    } else {
        db::Query q(pay.database(), QStringLiteral("SELECT OTHRS, OTFACTOR, OT_TYPE FROM P_DTRXOT WHERE PERIOD=:PERIOD AND EMPCODE=:EMPCODE "
                                                  "AND CYCLE<>:CYCLE"));
        bindOtRun(q, pay.key);
        for (q.open(); !q.eof(); q.next()) {
            OtDetail other;
            other.hours = q.dbl(QStringLiteral("OTHRS"));
            other.factor = q.dbl(QStringLiteral("OTFACTOR"));
            other.status = q.text(QStringLiteral("OT_TYPE"));
            if (counts(other))
                rule.otherCycleHours += Money::fromDouble(other.hours);
        }
    }
    pay.ot.OtHoursCeiling = rule.ceiling;

    const std::vector<OtDetail> details = runOtRows(pay);
    std::vector<payrules::OtHoursRow> rows;
    for (const OtDetail& d : details)
        rows.push_back({d.otType, Money::fromDouble(d.hours), d.factor, d.status, d.rate, false});
    pay.ot.OtExcessTable = payrules::CutOtHoursAboveCeiling(rows, rule);
    db::Query update(pay.database(), QStringLiteral("UPDATE P_DTRXOT SET OTHRS=:OTHRS WHERE RID=:RID"));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].changed)
            continue;
        const qint64 rid = details[i].rid;
        const double hours = rows[i].hours.toDouble();
        pay.timeRows().writeOvertime(
            pay,
            [&] {
                update.bind(QStringLiteral("OTHRS"), hours).bind(QStringLiteral("RID"), rid);
                update.exec();
            },
            [&](std::vector<OtDetailRow>& kept) {
                for (OtDetailRow& r : kept)
                    if (r.rid == rid)
                        r.hours = db::Value(hours);
            });
    }
}

void PostOtAllowance(EmployeePay& pay)
{
    // With OT capping the cut hours are not paid.
    if (pay.ot.OtExcessTable.empty() || pay.customer.otCapping())
        return;
    std::vector<payrules::OtHoursRow> rows;
    for (const OtDetail& d : runOtRows(pay))
        rows.push_back({d.otType, Money::fromDouble(d.hours), d.factor, d.status, d.rate, false});
    const Money total = payrules::OtAllowanceAmount(pay.ot.OtExcessTable, rows);
    if (total.isZero())
        return;
    PayPosting(pay.database()).PostAllowanceDetailAmount({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, total, QStringLiteral("OTALLW"));
}


void OtCappingDeductions(EmployeePay& pay)
{
    if (!pay.customer.otCapping())
        return;
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    payengine::PayItemStore items(pay.database());
    if (const SetupRow* misc = pay.timeRows().misc(pay)) {
        if (items.amountOf(key, QStringLiteral("5018"))) {
            const double share = (pay.totals.RunBasic + pay.npl.TotalNpl).toDouble() * 13 / 12 * misc->dbl(QStringLiteral("NUMERIC1")) / 100;
            items.setAmount(key, QStringLiteral("5018"), -Money::fromDouble(common::RoundDec(2, share)).abs());
        }
    } else {
        pay.LogMessage(QStringLiteral("UNABLE TO LOCATE EMPLOYEE MISC ") + pay.key.EmpCode);
    }
    if (pay.ot.OvertimeAmount.isZero())
        return;
    pay.flags.AllowanceRowsReset = true;
    const Money over = Money::fromUnits(7500) - (pay.totals.RunBasic + pay.ot.OvertimeAmount);
    if (over.raw() >= 0)
        items.deleteCode(key, QStringLiteral("OTDED"));
    else
        items.setAmount(key, QStringLiteral("OTDED"), over, kEngineItemNo);
}

void VariablePayComponent(db::Database& db, const RecordKey& key, const common::CustomerProfile& customer)
{
    if (key.RunCode != QLatin1String("S") || !customer.paysVariablePayComponent())
        return;
    const db::Value endBasic = db::Query::scalar(db, QStringLiteral("SELECT BASIC FROM P_HTRX WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E"),
                                                 {{QStringLiteral("P"), key.Period}, {QStringLiteral("E"), key.EmpCode}});
    db::Query own(db, QStringLiteral("SELECT OTAMT, PI FROM P_HTRX") + kOtRunWhere);
    bindOtRun(own, key);
    own.open();
    const Money otAmount = own.eof() ? Money() : own.money(QStringLiteral("OTAMT"));
    const Money pi = own.eof() ? Money() : own.money(QStringLiteral("PI"));
    own.close();
    const Money paid = endBasic.isNull() ? Money() : endBasic.asMoney() + otAmount;
    const Money vpc = pi.raw() > 0 ? std::max(pi - paid, Money()) : Money();
    PayPosting(db).PostAllowanceDetailAmount({key.Period, key.RunCode, key.EmpCode}, vpc, QStringLiteral("VPC"));
}

// ---- shift -------------------------------------------------------------

namespace {

// The employee's job grade for the user, and that grade's rate of a shift.
Money jobGradeRate(db::Database& db, const RecordKey& key, const RunChoices& choices, const QString& shiftCode)
{
    db::Query grades(db, QStringLiteral("SELECT EMPSERV.JOB_GRADE FROM EMPLOYEE INNER JOIN EMPSERV ON EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                                        "WHERE EMPSERV.USERID = :USERID AND EMPLOYEE.EMP_NO = :EMP_NO ORDER BY EMPSERV.RID"));
    grades.bind(QStringLiteral("USERID"), choices.UserId).bind(QStringLiteral("EMP_NO"), key.EmpCode);
    QString grade;
    for (grades.open(); !grades.eof(); grades.next())
        grade = grades.text(QStringLiteral("JOB_GRADE"));
    std::optional<Money> rate;
    if (grade != QLatin1String("NONE") && otTableExists(db, QStringLiteral("JOBGRADERATE"))) {
        db::Query rates(db, QStringLiteral("SELECT RATE FROM JOBGRADERATE WHERE CODE = :CODE AND SHIFT_CODE = :SHIFT_CODE ORDER BY RID"));
        rates.bind(QStringLiteral("CODE"), grade).bind(QStringLiteral("SHIFT_CODE"), shiftCode);
        for (rates.open(); !rates.eof(); rates.next())
            rate = rates.money(QStringLiteral("RATE"));
    }
    return payrules::JobGradeShiftRate(grade, rate);
}

} // namespace

void ComputeShiftAllowance(EmployeePay& pay)
{
    pay.ot.ShiftAmount = Money();
    const std::vector<SetupRow>& types = pay.setup().shiftTypes;
    if (types.empty())
        return;
    const common::CustomerProfile& customer = pay.customer;
    db::Database& db = pay.database();
    EmployeeTimeRows& held = pay.timeRows();
    // The run's shift rows as held for the employee; each type takes its
    // first row.
    const auto rowOf = [&](int status) -> std::optional<ShiftDetailRow> {
        for (const ShiftDetailRow& r : held.shifts(pay))
            if (r.status == status)
                return r;
        return std::nullopt;
    };
    const QString insertSql = QStringLiteral("INSERT INTO P_DTRXSF (PERIOD, CYCLE, EMPCODE, SHIFT_STATUS, SHIFT_DESC, SHIFT_RATE, SHIFT_NO, "
                                             "SHIFTAMT) VALUES (:PERIOD, :CYCLE, :EMPCODE, :STATUS, :SHIFT_DESC, :SHIFT_RATE, :SHIFT_NO, "
                                             ":SHIFTAMT)");
    db::Query insert(db, insertSql);
    db::Query insertReturning(db, db.hasLastInsertRid() ? insertSql : insertSql + QStringLiteral(" RETURNING RID"));
    // A row's update sets only the figures that change: the count is the
    // user's, and what the row already holds needs no write.
    ChangedColumnsUpdates& updates = held.shiftUpdates();
    for (const SetupRow& type : types) {
        const db::Value setupRate = type.value(QStringLiteral("RATE"));
        if (setupRate.isNull() || !(setupRate.asDouble() > 0))
            continue;
        const int status = int(type.integer(QStringLiteral("SHIFT_STATUS")));
        const std::optional<ShiftDetailRow> own = rowOf(status);
        double count = own ? own->count.asDouble() : 0;

        const QString desc = type.text(QStringLiteral("SHIFT_DESC"));
        Money rate = setupRate.asMoney();
        if (customer.shiftRatesByJobGrade() && (status == 4 || status == 5)) {
            try {
                rate = jobGradeRate(pay.database(), pay.key, pay.run().choices, desc);
            } catch (const Error& e) {
                pay.LogMessage(e.message() + QStringLiteral(" DBPATH ") + pay.setup().databaseLocation);
            }
            if (rate.isZero())
                rate = setupRate.asMoney();
        }
        if (pay.mode.ZeroDetailCounts)
            count = 0;
        Money amount = rate.mul(count, 2);
        if (customer.shiftRatesByService()) {
            rate = payengine::ShiftRateValue(status, rate, pay.employeeRow.money(QStringLiteral("TOTAL_SERVAMT")),
                                             pay.employee.HoursPerYear.toDouble(), pay.rates.RateDecimals);
            amount = rate.mul(count, 2);
        }
        pay.ot.ShiftAmount += amount;
        const double rateValue = rate.toDouble();
        const auto bindFigures = [&](db::Query& q) {
            q.bind(QStringLiteral("SHIFT_DESC"), desc).bind(QStringLiteral("SHIFT_RATE"), rateValue);
            q.bind(QStringLiteral("SHIFT_NO"), count).bind(QStringLiteral("SHIFTAMT"), amount);
        };
        const auto keepFigures = [&](ShiftDetailRow& r) {
            r.desc = db::Value(desc);
            r.rate = db::Value(rateValue);
            r.count = db::Value(count);
            r.amount = db::Value(amount);
        };
        if (!own) {
            // A new row is written whole, in one statement.
            qint64 rid = 0;
            held.writeShift(
                pay,
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, pay.key);
                    q.bind(QStringLiteral("STATUS"), status);
                    bindFigures(q);
                    rid = insertReturningRid(db, insert, insertReturning);
                },
                [&](std::vector<ShiftDetailRow>& kept) {
                    ShiftDetailRow r;
                    r.rid = rid;
                    r.status = status;
                    keepFigures(r);
                    kept.push_back(std::move(r));
                });
        } else if (const unsigned changed = changedColumns({own->desc.isNull() || own->desc.asString() != desc,
                                                            own->rate.isNull() || own->rate.asDouble() != rateValue,
                                                            own->count.isNull() || own->count.asDouble() != count,
                                                            own->amount.isNull() || own->amount.asMoney() != amount});
                   changed != 0) {
            // A row whose figures stand as they are is not written again.
            const qint64 rid = own->rid;
            held.writeShift(
                pay,
                [&] {
                    db::Query& update = updates.of(changed);
                    bindFigures(update);
                    update.bind(QStringLiteral("RID"), rid);
                    update.exec();
                },
                [&](std::vector<ShiftDetailRow>& kept) {
                    for (ShiftDetailRow& r : kept)
                        if (r.rid == rid)
                            keepFigures(r);
                });
        }
    }
}

Money AverageShiftAllowance(EmployeePay& pay)
{
    const qint64 months = otCompanyParameters(pay.setup()).integer(QStringLiteral("SHF_AVG_MTH"));
    // Shift types that count into the group base, by the logon year's set-up.
    QList<int> groupTypes;
    const QString year = pay.sessionYear.isEmpty() ? pay.key.Period.left(4) : pay.sessionYear;
    if (year == pay.key.Period.left(4)) {
        for (const SetupRow& t : pay.setup().shiftTypes)
            if (t.flag(QStringLiteral("IS_GRP")))
                groupTypes << int(t.integer(QStringLiteral("SHIFT_STATUS")));
    } else {
        db::Query q(pay.database(), QStringLiteral("SELECT SHIFT_STATUS FROM PPARA_SF WHERE YEAR=:YEAR AND IS_GRP='T'"));
        q.bind(QStringLiteral("YEAR"), year);
        for (q.open(); !q.eof(); q.next())
            groupTypes << int(q.integer(QStringLiteral("SHIFT_STATUS")));
    }
    // No shift type counts into the group base: nothing to average.
    if (groupTypes.isEmpty())
        return Money();
    db::Query monthRows(pay.database(), QStringLiteral("SELECT SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE EMPCODE=:EMPCODE "
                                                      "AND PERIOD=:PERIOD ORDER BY RID"));
    db::Query runRows(pay.database(), QStringLiteral("SELECT SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE EMPCODE=:EMPCODE "
                                                    "AND PERIOD=:PERIOD AND CYCLE=:CYCLE ORDER BY RID"));
    const auto groupTotal = [&](const QString& period, bool anyCycle) {
        Money total;
        if (!anyCycle && period == pay.key.Period) {
            // This run's rows, as the shift pass left them.
            for (const ShiftDetailRow& r : pay.timeRows().shifts(pay))
                if (groupTypes.contains(r.status))
                    total += r.amount.asMoney();
            return total;
        }
        db::Query& q = anyCycle ? monthRows : runRows;
        q.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), period);
        if (!anyCycle)
            q.bind(QStringLiteral("CYCLE"), pay.key.RunCode);
        for (q.open(); !q.eof(); q.next())
            if (groupTypes.contains(int(q.integer(QStringLiteral("SHIFT_STATUS")))))
                total += q.money(QStringLiteral("SHIFTAMT"));
        q.close();
        return total;
    };
    std::vector<Money> totals;
    if (months > 0) {
        QString period = pay.key.Period;
        for (qint64 i = 0; i < months; ++i) {
            period = common::PrevPeriod(period);
            totals.push_back(groupTotal(period, true));
        }
    } else {
        totals.push_back(groupTotal(pay.key.Period, false));
    }
    for (size_t i = 0; i < totals.size() && i < pay.ot.ShiftMonthTotals.size(); ++i)
        pay.ot.ShiftMonthTotals[i] = totals[i];
    return payrules::AverageOfShiftMonths(totals);
}

// ---- rest day ----------------------------------------------------------

bool RestDayPayAsksMisc(const CareerState& career, const SetupRow& employeeRow)
{
    if (career.NvcAccumulated.isZero())
        return false;
    const QDate hired = employeeRow.date(QStringLiteral("HIRED_DATE"));
    return hired.isValid() && hired > QDate(2004, 7, 1);
}

void ComputeRestDayPay(EmployeePay& pay)
{
    setOtRateDecimals(pay);
    pay.ot.RestDayAmount = Money();
    std::vector<const SetupRow*> types;
    for (const SetupRow& t : pay.setup().restDayTypes)
        types.push_back(&t);
    if (types.empty())
        return;
    // In the set-up's key order (rest-day status).
    std::stable_sort(types.begin(), types.end(), [](const SetupRow* a, const SetupRow* b) {
        return a->integer(QStringLiteral("RD_STATUS")) < b->integer(QStringLiteral("RD_STATUS"));
    });
    const common::CustomerProfile& customer = pay.customer;
    db::Database& db = pay.database();
    EmployeeTimeRows& held = pay.timeRows();
    const payrules::PayRuleContext baseCtx = pay.ruleContext();
    payrules::CareerState scratch;
    const Money lastMonth = payrules::GetCareerSalaryAsAt(baseCtx, pay.careerInputs, scratch, QStringLiteral("LMTH"));
    // The NVC comes off the salary of those whose EMPMISC says so; without
    // one there is nothing to take off and the row is not asked.
    Money salary = pay.career.MonthSalary;
    if (RestDayPayAsksMisc(pay.career, pay.employeeRow))
        if (const SetupRow* misc = held.misc(pay); misc && misc->text(QStringLiteral("CHAR1")) == QLatin1String("OTNEW"))
            salary -= pay.career.NvcAccumulated;
    payrules::PayRuleContext ctx = baseCtx;
    ctx.monthSalary = salary;

    const SetupRow& company = otCompanyParameters(pay.setup());
    std::optional<std::optional<Money>> previousGroupTotal;
    // The run's rest-day rows as held for the employee; each type takes its
    // first row.
    const auto rowOf = [&](const QString& code) -> std::optional<RestDayDetailRow> {
        for (const RestDayDetailRow& r : held.restDays(pay))
            if (r.type == code)
                return r;
        return std::nullopt;
    };
    const QString insertSql = QStringLiteral("INSERT INTO P_DTRXRD (PERIOD, CYCLE, EMPCODE, RESTDAY_TYPE, RATE, FREQUENCY, AMOUNT) "
                                             "VALUES (:PERIOD, :CYCLE, :EMPCODE, :TYPE, :RATE, :FREQUENCY, :AMOUNT)");
    db::Query insert(db, insertSql);
    db::Query insertReturning(db, db.hasLastInsertRid() ? insertSql : insertSql + QStringLiteral(" RETURNING RID"));
    // As the shift rows: only the figures that change are written.
    ChangedColumnsUpdates& updates = held.restDayUpdates();
    db::Query previous(db, QStringLiteral("SELECT RATE FROM P_DTRXRD WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                          "AND RESTDAY_TYPE=:TYPE ORDER BY RID"));
    const auto previousRate = [&](const QString& cycle, const QString& type) -> std::optional<Money> {
        previous.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), pay.key.PreviousPeriod);
        previous.bind(QStringLiteral("CYCLE"), cycle).bind(QStringLiteral("TYPE"), type);
        previous.open();
        std::optional<Money> r;
        if (!previous.eof())
            r = previous.money(QStringLiteral("RATE"));
        previous.close();
        return r;
    };

    for (const SetupRow* type : types) {
        const QString code = type->text(QStringLiteral("RESTDAY_TYPE"));
        const QString rateType = type->text(QStringLiteral("RESTDAY_RATE_TYPE"));
        const bool lastRate = rateType == QLatin1String("L");
        payrules::RestDayRateInputs in;
        in.base = rateType == QLatin1String("C") ? salary : (customer.restDayRateOnLastMonthSalary() ? pay.career.LastMonthSalary : lastMonth);
        in.rateType = rateType;
        in.salaryType = type->text(QStringLiteral("RESTDAY_SALARY_TYPE"));
        in.groupRateBase = pay.rates.GroupRateBase;
        in.rateCode = company.text(QStringLiteral("CODE12"));
        in.dailyRated = pay.employee.IsDailyRated;
        in.hourlyRated = pay.employee.IsHourlyRated;
        in.capped = customer.capsRestDayRate();
        in.capValue = customer.restDayRateCap();
        if (lastRate) {
            if (!previousGroupTotal) {
                db::Query ytd(db, QStringLiteral("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE ORDER BY RID"));
                ytd.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), pay.key.PreviousPeriod).bind(QStringLiteral("CYCLE"), pay.key.RunCode);
                ytd.open();
                previousGroupTotal = ytd.eof() ? std::nullopt : std::optional<Money>(ytd.money(QStringLiteral("GRP_TOTAL")));
            }
            in.previousGroupTotal = *previousGroupTotal;
        }
        const payrules::RestDayRate dayRate = payrules::RestDayDayRate(ctx, in);
        pay.rates.RateBaseAmount = dayRate.rateBaseAmount;
        pay.rates.ItemDayRate = dayRate.dayRate;

        const std::optional<RestDayDetailRow> own = rowOf(code);
        const bool found = own.has_value();
        double frequency = found ? own->frequency.asDouble() : 0;
        // Without a previous rate the type keeps its own.
        const Money ownRate = found ? own->rate.asMoney() : Money();

        Money rate;
        if (lastRate) {
            const QString mapped = payrules::RestDayPreviousType(code);
            std::optional<Money> p = mapped.isEmpty() ? std::nullopt : previousRate(pay.key.RunCode, mapped);
            if (!p && !mapped.isEmpty())
                p = previousRate(QStringLiteral("E"), mapped);
            rate = p.value_or(ownRate);
        } else {
            rate = storedRate(dayRate.dayRate.toDouble() * type->dbl(QStringLiteral("FACTOR")), pay.rates.RateDecimals);
        }
        if (pay.switches.servicePointRestDay && pay.employee.HoursPerYear.raw() != 0)
            rate += storedRate(servicePointAmount(pay.employeeRow).toDouble() * pay.employee.MonthsPerYear * pay.employee.DailyHours.toDouble() / pay.employee.HoursPerYear.toDouble(),
                               pay.rates.RateDecimals);
        if (pay.mode.ZeroDetailCounts)
            frequency = 0;
        const Money amount = rate.mul(frequency, 2);
        const auto bindFigures = [&](db::Query& q) {
            q.bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQUENCY"), frequency).bind(QStringLiteral("AMOUNT"), amount);
        };
        const auto keepFigures = [&](RestDayDetailRow& r) {
            r.rate = db::Value(rate);
            r.frequency = db::Value(frequency);
            r.amount = db::Value(amount);
        };
        if (!found) {
            // A new row is written whole, in one statement.
            qint64 rid = 0;
            held.writeRestDay(
                pay,
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, pay.key);
                    q.bind(QStringLiteral("TYPE"), code);
                    bindFigures(q);
                    rid = insertReturningRid(db, insert, insertReturning);
                },
                [&](std::vector<RestDayDetailRow>& kept) {
                    RestDayDetailRow r;
                    r.rid = rid;
                    r.type = code;
                    keepFigures(r);
                    kept.push_back(std::move(r));
                });
        } else if (const unsigned changed = changedColumns({own->rate.isNull() || own->rate.asMoney() != rate,
                                                            own->frequency.isNull() || own->frequency.asDouble() != frequency,
                                                            own->amount.isNull() || own->amount.asMoney() != amount});
                   changed != 0) {
            // A row whose figures stand as they are is not written again.
            const qint64 rid = own->rid;
            held.writeRestDay(
                pay,
                [&] {
                    db::Query& update = updates.of(changed);
                    bindFigures(update);
                    update.bind(QStringLiteral("RID"), rid);
                    update.exec();
                },
                [&](std::vector<RestDayDetailRow>& kept) {
                    for (RestDayDetailRow& r : kept)
                        if (r.rid == rid)
                            keepFigures(r);
                });
        }
    }
    // Rows of types the year's set-up no longer has count as they stand.
    for (const RestDayDetailRow& r : held.restDays(pay))
        pay.ot.RestDayAmount += r.amount.asMoney();
}

} // namespace velto::payrun
