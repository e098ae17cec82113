/*
 * Rates an employee's overtime, shift and rest-day rows for one payroll run, writes the figures
 * back and leaves totals in the run's state structs. The passes share the rows held by
 * env.timeRows(): each write pairs a statement with a change to the held copy, so a later pass
 * reads what an earlier one left. Overtime is rated per set-up type, and the result is kept for
 * passes on equal inputs. PostOtAllowance needs the excess table that ApplyOtHoursCeiling fills,
 * and OtCappingDeductions needs the overtime total of a ComputeOvertimePay call made with
 * formulaPassDone.
 */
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

// The leading space lets the clause follow a table name directly, and its three parameter names
// are the ones bindOtRun binds.
const QString kOtRunWhere = QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE");

// Serves the INSERTs of all three row tables as well as the run's SELECTs, so a statement given to
// it must name exactly this run key as PERIOD, CYCLE and EMPCODE. The query for the other cycles'
// hours binds the same key and excludes the run with CYCLE<>:CYCLE.
void bindOtRun(db::Query& q, const RecordKey& key)
{
    q.bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode).bind(QStringLiteral("EMPCODE"), key.EmpCode);
}

// The empty row is static so that a reference can be returned in both cases. Callers may hold the
// result for a whole pass without asking whether company parameters are set up.
const SetupRow& otCompanyParameters(const RunSetup& setup)
{
    static const SetupRow none;
    return setup.companyParameters ? *setup.companyParameters : none;
}

// Has to run before a rate is computed: storedRate rounds to RateDecimals, and otRateOf compares
// RateFormat with "0.00" to decide on rounding to cents. Both come from the company's CODE5,
// worked out once in OvertimeTablesOf.
void setOtRateDecimals(EmployeeServices& env, RateState& rates)
{
    const RateDecimals& r = OvertimeTablesOf(env).rateDecimals;
    rates.RateDecimals = r.decimals;
    rates.RateFormat = r.format;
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
    // Tells a stored zero from a column that was not set. The pass relies on it for types without
    // a factor, where a row already at zero rate and amount needs no write but a row with nulls
    // does.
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
    // The caller must have bound the query that this same condition picks, since the other one is
    // not run. Where the backend reports the last RID, it has to be read straight after the
    // INSERT, before another insert replaces it.
    if (db.hasLastInsertRid()) {
        insert.exec();
        return db.backend().lastInsertRid();
    }
    // With RETURNING the INSERT yields a row, so it is opened like a SELECT. Closing it after the
    // value is read leaves the query ready to be bound again for the next new row.
    insertReturning.open();
    const qint64 rid = insertReturning.value(0).asInt();
    insertReturning.close();
    return rid;
}

// The columns that differ from the row as held, as bits in the order given.
unsigned changedColumns(std::initializer_list<bool> differs)
{
    // The first flag becomes bit 0, the second bit 1 and so on: {false, true, false, true} gives 2
    // + 8 = 10. The caller's order must be the column order of the ChangedColumnsUpdates the mask
    // is handed to, or the wrong columns would be written.
    unsigned bits = 0, bit = 1;
    for (const bool d : differs) {
        if (d)
            bits |= bit;
        // Moves on for unchanged columns too, which keeps each bit tied to its position in the
        // list.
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
    // The braces fill the fields in their declared order, so a field added in the middle of
    // OtDetail shifts everything after it. The conversions drop the difference between null and a
    // value, which is why the lines below record it separately.
    OtDetail d{rid, otType, hours.asDouble(), factor.asDouble(), status.asString(), rate.asMoney(), desc.asString(), amount.asMoney()};
    d.filled = !desc.isNull() && !factor.isNull() && !status.isNull() && !rate.isNull() && !hours.isNull() && !amount.isNull();
    d.rateAndAmount = !rate.isNull() && !amount.isNull();
    // The order is that of OtDetail::set and must stay so. A row with just its description and
    // hours set gets 1 + 16 = 17, and the rating then writes the other four columns even if their
    // converted values happen to compare equal.
    const db::Value* figures[] = {&desc, &factor, &status, &rate, &hours, &amount};
    for (unsigned i = 0; i < std::size(figures); ++i)
        if (!figures[i]->isNull())
            d.set |= 1u << i;
    return d;
}

// The OT rows of another period's run of the employee, by type.
std::vector<OtDetail> readOtRows(db::Database& db, const RecordKey& key, const QString& period, const QString& cycle)
{
    // The order matters to carriedOtRate, which takes the first matching row in one mode and lets
    // later rows replace earlier ones in the other.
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
std::vector<OtDetail> runOtRows(EmployeeServices& env, const EmployeeInputs& in)
{
    // Gives copies taken at the time of the call. Writes made through writeOvertime afterwards do
    // not reach them, so a pass that needs the new figures has to call this again, as
    // PostOtAllowance does.
    std::vector<OtDetail> rows;
    for (const OtDetailRow& r : env.timeRows().overtime(env, in))
        rows.push_back(otDetailOf(r.rid, r.otType, r.hours, r.factor, r.status, r.rate, r.desc, r.amount));
    // A stable sort keeps rows of the same type in their held order, so that findOt picks the same
    // one of them each time.
    std::stable_sort(rows.begin(), rows.end(), [](const OtDetail& a, const OtDetail& b) { return a.otType < b.otType; });
    return rows;
}

// The pointer goes into the given vector and is invalid once that vector grows. The rating adds to
// its rows just in the branch where nothing was found, and looks up afresh for the next type.
const OtDetail* findOt(const std::vector<OtDetail>& rows, int otType)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [otType](const OtDetail& r) { return r.otType == otType; });
    return it == rows.end() ? nullptr : &*it;
}

// The employee's OT ceiling of an OT type, as the ceiling table has it.
payrules::OtCeilingSource otCeilingSource(EmployeeServices& env, int otType)
{
    OvertimeRunTables& tables = OvertimeTablesOf(env);
    payrules::OtCeilingSource s;
    s.company = tables.company;
    s.classCode = env.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE"));
    s.otType = QString::number(otType);
    // Without the table the source carries the company limits, the class and the type, and no row
    // of its own.
    if (!tables.ceilingTable)
        return s;
    s.byOtType = tables.ceilingByOtType;
    // The separator keeps joined keys apart: class "A1" with type "2" and class "A" with type "12"
    // would otherwise both read "A12". Where the table has no OTTYPE column, all types of a class
    // share one entry.
    const QString key = s.byOtType ? s.classCode + QChar(0x1f) + s.otType : s.classCode;
    auto it = tables.ceilings.find(key);
    if (it == tables.ceilings.end()) {
        // An empty result is stored as well, so a class without a ceiling row is looked up once
        // and not again for each employee and type.
        std::optional<payrules::OtCeilingLimits> limits;
        if (const SetupRow* r = env.setup().otCeiling(s.classCode, s.byOtType ? &s.otType : nullptr))
            limits = payrules::OtCeilingLimits{r->money(QStringLiteral("OT_CEILING_MAX")), r->money(QStringLiteral("OT_CEILING_MIN")),
                                               r->text(QStringLiteral("OT_CEILING_BASIC"))};
        it = tables.ceilings.insert(key, limits);
    }
    s.row = *it;
    return s;
}

// The classification's fixed OT rate (first OTCEILING row of the class).
std::optional<payrules::OtFixedRate> classFixedRate(EmployeeServices& env)
{
    const QString cls = env.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE"));
    OvertimeRunTables& tables = OvertimeTablesOf(env);
    // An employee without a classification, or a database without the table, has no fixed rate. A
    // row found with FIXRATE 0 still comes back as a value, so callers interested in a real rate
    // must test the figure too, as the rating does for the first-type rule.
    if (cls.isEmpty() || !tables.ceilingTable)
        return std::nullopt;
    auto it = tables.fixedRates.find(cls);
    if (it == tables.fixedRates.end()) {
        std::optional<payrules::OtFixedRate> rate;
        if (const SetupRow* r = env.setup().otCeiling(cls))
            rate = payrules::OtFixedRate{r->money(QStringLiteral("FIXRATE")), r->text(QStringLiteral("OT_CEILING_BASIC"))};
        it = tables.fixedRates.insert(cls, rate);
    }
    return *it;
}

// POINT_AMT times SERVICE_POINT, kept to two decimals: 1.50 a point and 12 points give 18.00. The
// OT rate takes it for types with a minimum, and the rest-day rate adds its hourly-to-daily
// conversion.
Money servicePointAmount(const SetupRow& employeeRow)
{
    return employeeRow.money(QStringLiteral("POINT_AMT")).mul(employeeRow.dbl(QStringLiteral("SERVICE_POINT")), 2);
}

// The hourly OT rate of a type for a salary. midMonthOtWage: the OT wage
// of the period's mid-month run, read at the pass's first rate.
double otRateOf(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, OtState& ot,
                const OvertimeRunTables::Type& type, double factor, Money salary, std::optional<Money>& midMonthOtWage,
                payrules::PayLog& notices)
{
    const Money threeTotals = ot.OtItemsRateBase + ot.OtShiftRateBase + ot.OtRestDayRateBase;
    // The wage the rate is on: the previous period's where the company rates
    // on it; the pass leaves the period's own three totals as the OT wage.
    const Money otWage = OvertimeTablesOf(env).code1Previous ? ot.PrevPeriodOtWage : threeTotals;
    payrules::OtRateInputs given;
    given.payType = env.employeeRow.text(QStringLiteral("PAY_TYPE"));
    given.monthlyRated = in.employee.IsMonthlyRated;
    given.dailyRated = in.employee.IsDailyRated;
    given.factor = factor;
    given.salary = salary;
    // Read at the first rate and then shared by the pass's remaining types through the caller's
    // variable. The optional also makes a wage of zero count as read, and a pass that computes no
    // rate runs no query for it.
    if (!midMonthOtWage)
        midMonthOtWage = SumYtdOtWage(env, QStringLiteral("M"), in.key.Period);
    given.otWage = *midMonthOtWage + otWage;
    given.hoursPerYear = in.employee.HoursPerYear;
    given.dailyHours = in.employee.DailyHours;
    given.monthsPerYear = in.employee.MonthsPerYear;
    given.sdfMin = type.sdfMin;
    // Types without a positive minimum leave the service-point amount at its default, so the
    // points have no part in their rate.
    if (given.sdfMin.raw() > 0)
        given.servicePointAmount = servicePointAmount(env.employeeRow);
    given.hasClassification = !env.employeeRow.text(QStringLiteral("CLASSIFICATION_CODE")).isEmpty();
    if (given.hasClassification)
        given.classRow = classFixedRate(env);
    // Needs both the company format of two decimals and a variant that does not ask for unrounded
    // rates. The format is the one setOtRateDecimals left in rates.
    given.roundToCents = !env.variants.otRatesUnroundedToCents && rates.RateFormat == QLatin1String("0.00");
    const int otType = type.otType;
    // OtRate calls back with the two amounts when it wants the ceiling applied, and the limits are
    // looked up only then. The callback reads given by reference and so is valid just for this
    // call. Ceiling messages go to notices, which lets the pass keep them with its result.
    const payrules::OtRateResult r = payrules::OtRate(given, [&env, &given, otType, &notices](Money a, Money b) {
        return payrules::OtCeiling(given.payType, a, b, otCeilingSource(env, otType), &notices);
    });
    // One of the two fields is set and the other stays as it was. ComputeOvertimePay tests the
    // same flag when it stores the result, and both places have to agree.
    if (given.monthlyRated)
        ot.OtRateBasis = r.otRateBasis;
    else
        ot.OtHourlyAddOn = r.otHourlyAddOn;
    // The period's own totals are left here even when the rate was taken on the previous period's
    // wage: bases of 200, 50 and 30 leave 280, whatever PrevPeriodOtWage was.
    ot.OtWage = threeTotals;
    return r.rate;
}

// The previous period's rate of an OT row of the same factor paid at the
// current rate, when there is one.
std::optional<Money> carriedOtRate(db::Database& db, const RecordKey& key, int otType, double factor, bool sameCycle)
{
    // In same-cycle mode the S and B runs have nothing to carry over, and the caller falls back to
    // the row's own rate.
    if (sameCycle && (key.RunCode == QLatin1String("S") || key.RunCode == QLatin1String("B")))
        return std::nullopt;
    // Outside same-cycle mode a mid-month run looks at the previous mid-month run, and every other
    // run at the previous period's E run.
    const QString cycle = sameCycle ? key.RunCode : (key.RunCode == QLatin1String("M") ? QStringLiteral("M") : QStringLiteral("E"));
    std::optional<Money> rate;
    for (const OtDetail& prev : readOtRows(db, key, key.PreviousPeriod, cycle)) {
        // The rated type itself is not compared, just the factor and rate type "C". The factors
        // are compared exactly, so a row stored under a different factor is passed over even when
        // it is of the same type.
        if (prev.status != QLatin1String("C") || prev.factor != factor)
            continue;
        // In same-cycle mode a later match replaces an earlier one. Say type 17 is rated and the
        // matching rows are type 1 at 10.00, type 12 at 11.00 and type 17 at 12.00: the search
        // stops at the paired type 12 and gives 11.00, while for type 3 it would run on to 12.00.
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
    // Adds to the totals without resetting them, and the wage classes are not cleared by the
    // overtime pass either. Calling it for more than the pass after the formula pass would count
    // the overtime twice in the fund wages.
    const Money amount = paid.amount;
    ot.OvertimeAmount += amount;
    if (paid.socso == QLatin1String("T") && employeeRow.text(QStringLiteral("FUND_CLASS")) != QLatin1String("A"))
        funds.MsoWage += amount;
    // The fund class is independent of the MSO wage above. An amount of 100 under "O" raises the
    // total and ordinary wage by 100 each, under "A" the total and additional wage; other values
    // reach neither.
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

// Builds the tables at the first call and gives the held ones after that. They depend on the
// set-up and the database, not on the employee, except that the ceiling and fixed-rate entries are
// added as classes come up.
OvertimeRunTables& OvertimeTablesOf(EmployeeServices& env)
{
    std::unique_ptr<OvertimeRunTables>& held = env.timeRows().overtimeTables();
    if (held)
        return *held;
    auto t = std::make_unique<OvertimeRunTables>();
    const SetupRow& company = otCompanyParameters(env.setup());
    t->company = {company.money(QStringLiteral("OT_CEILING_MAX")), company.money(QStringLiteral("OT_CEILING_MIN")),
                  company.text(QStringLiteral("OT_CEILING_BASIC"))};
    t->code1Previous = company.text(QStringLiteral("CODE1")) == QLatin1String("R");
    t->rateDecimals = RateDecimalsFor(company.text(QStringLiteral("CODE5")));
    db::Database& db = env.database();
    t->ceilingTable = otTableExists(db, QStringLiteral("OTCEILING"));
    // The column is asked for only when the table exists. It decides whether ceilings are looked
    // up per type or per class.
    t->ceilingByOtType = t->ceilingTable && db.columnExists(QStringLiteral("OTCEILING"), QStringLiteral("OTTYPE"));
    for (const SetupRow& type : env.setup().overtimeTypes)
        t->types.push_back({int(type.integer(QStringLiteral("OTTYPE"))), type.dbl(QStringLiteral("OT_RATE")),
                            type.text(QStringLiteral("OT_STATUS")), type.text(QStringLiteral("OT_DESC")),
                            type.text(QStringLiteral("IS_FUND")), type.text(QStringLiteral("IS_SOCSO")),
                            type.money(QStringLiteral("SDF_MIN"))});
    // Handed over once complete: if a lookup above throws, nothing half-built is held and the next
    // call starts again.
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
    // Compared as a whole and by position with the inputs of the kept result. A new figure that
    // the rating reads from these structs must be added here, or a pass would take over a result
    // computed from the old value.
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
    // Holds references to both the run's log and the result's message list, so it must be gone
    // before the result is moved away. The inner block in ComputeOvertimePay sees to that.
    KeepingLog(payrules::PayLog& notices, QStringList& kept) : notices_(notices), kept_(kept) {}
    void logMessage(const QString& message) override
    {
        kept_.append(message);
        notices_.logMessage(message);
    }
    // Passed straight on and not recorded; the kept list holds message texts alone.
    void noteEmployeeError() override { notices_.noteEmployeeError(); }

private:
    payrules::PayLog& notices_;
    QStringList& kept_;
};

void rateOvertimeRows(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                      OvertimePassResult& result, payrules::PayLog& notices);

} // namespace

// Either rates the rows and keeps the outcome, or replays the kept outcome into rates and ot. Both
// ways must leave the same state behind, so a field the rating starts to set has to be stored in
// OvertimePassResult and restored in the second branch. The amounts enter the totals just when
// formulaPassDone is set.
void ComputeOvertimePay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                        CpfState& cpf, FundState& funds, bool formulaPassDone)
{
    setOtRateDecimals(env, rates);
    // Cleared before the early return, so a set-up without overtime types leaves zero and not the
    // amount of an earlier pass.
    ot.OvertimeAmount = Money();
    if (env.setup().overtimeTypes.empty())
        return;
    // The pass runs up to three times for an employee (before the formula
    // pass, for the group rate base and after it); on the same inputs, with
    // the rows as it left them, it gives what it gave.
    EmployeeTimeRows& held = env.timeRows();
    std::vector<db::Value> inputs = overtimeInputs(in.key, mode, in.employee, env.employeeRow, in.career, ot);
    const OvertimePassResult* kept = held.overtimeResult(env.record());
    // A difference in one input is enough to rate everything anew. The inputs are moved into the
    // result after this comparison, since it still needs them.
    if (!kept || kept->inputs != inputs) {
        OvertimePassResult result;
        result.inputs = std::move(inputs);
        {
            KeepingLog log(*env.ruleLog(), result.messages);
            rateOvertimeRows(env, in, mode, rates, ot, result, log);
        }
        result.rateDecimals = rates.RateDecimals;
        result.rateFormat = rates.RateFormat;
        // What a rate computed sets; without one these stay as they were.
        if (result.rated) {
            result.otWage = ot.OtWage;
            if (in.employee.IsMonthlyRated)
                result.otRateBasis = ot.OtRateBasis;
            else
                result.otHourlyAddOn = ot.OtHourlyAddOn;
        }
        // The totals are taken from the result here because the lines below may move it into the
        // store.
        if (formulaPassDone)
            for (const OvertimePassResult::Paid& paid : result.paid)
                accumulateOtAmount(paid, env.employeeRow, ot, funds, cpf);
        // The pass rates the rows from their hours, and leaves them with the
        // figures it gives: the next pass gives the same. The OT
        // compensation rates also take the factor and rate the row had
        // before the pass: those hold only once the pass wrote nothing.
        if (!env.variants.otCompensationRates || !result.wrote)
            held.keepOvertimeResult(env.record(), std::move(result));
    } else {
        // The messages are logged again, so a pass that reuses the result leaves the same text in
        // the log as one that rates.
        for (const QString& m : kept->messages)
            env.LogMessage(m);
        rates.RateDecimals = kept->rateDecimals;
        rates.RateFormat = kept->rateFormat;
        if (kept->otWage)
            ot.OtWage = *kept->otWage;
        // Set only where the first pass computed a rate for a monthly-rated employee; otherwise
        // the current value stands, as it would after a real rating. The add-on below works the
        // same way for the others.
        if (kept->otRateBasis)
            ot.OtRateBasis = *kept->otRateBasis;
        if (kept->otHourlyAddOn)
            ot.OtHourlyAddOn = *kept->otHourlyAddOn;
        // The overtime total was cleared at the top, so it has to be built again from the kept
        // amounts even though no row is rated.
        if (formulaPassDone)
            for (const OvertimePassResult::Paid& paid : kept->paid)
                accumulateOtAmount(paid, env.employeeRow, ot, funds, cpf);
    }
}

namespace {

// A stored OT row's new figures, and which of them change (bits in the order
// of OtDetail::set).
struct OtRowUpdate {
    qint64 rid = 0;
    // Never 0 in a pending entry, because the rating queues a row just when something changes. The
    // figures below are filled for all six columns, changed or not.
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
void writeOtRowUpdates(EmployeeServices& env, ChangedColumnsUpdates& updates, const std::vector<OtRowUpdate>& pending)
{
    if (pending.empty())
        return;
    db::Database& db = env.database();
    EmployeeTimeRows& held = env.timeRows();
    // Copies all six figures, since those that did not change equal what the row holds already. A
    // null column cannot be lost this way: the rating marks it as changed.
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
        // Rows join a group by having the same mask. With masks 40, 8 and 40 on PostgreSQL the
        // first and third row share a statement and the second gets its own; elsewhere j == i
        // leaves each row alone. done keeps the third row from being written again when i reaches
        // it.
        for (size_t j = i; j < pending.size(); ++j)
            if (!done[j] && pending[j].changed == pending[i].changed && (combine || j == i)) {
                group.push_back(&pending[j]);
                done[j] = true;
            }
        const unsigned changed = pending[i].changed;
        held.writeOvertime(
            env.record(),
            [&] {
                if (group.size() == 1) {
                    const OtRowUpdate& u = *group.front();
                    // One statement per mask is taken from updates and used again for further
                    // rows. All six figures are bound whatever the mask is, so the binding code
                    // does not have to follow it.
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
                // The parameter suffix is the row's place in the group. Mask 40 with two rows
                // gives SET OTRATE=V.OTRATE, OTAMT=V.OTAMT over rows (:RID0, :OTRATE0, :OTAMT0)
                // and (:RID1, :OTRATE1, :OTAMT1), each parameter in its cast. The types above are
                // indexed like kOvertimeFigureColumns.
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
                // The column names of V must come in the order of the values built above: RID
                // first, then the changed columns by bit. Both loops test the same mask for that
                // reason.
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
                // The held rows are matched by RID and not by type, because an employee may hold
                // several rows of one type.
                for (const OtRowUpdate* u : group)
                    for (OtDetailRow& r : kept)
                        if (r.rid == u->rid)
                            keep(r, *u);
            });
    }
}

// Goes through the set-up's types in their order, picks a rate by rate type, CODE1 and variant,
// and multiplies it by the row's hours. New rows are inserted at once and changed rows are queued
// for the end. Each rated type adds an entry to result.paid; skipped types add none, so their
// stored amounts do not count in the total.
void rateOvertimeRows(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                      OvertimePassResult& result, payrules::PayLog& notices)
{
    const std::vector<OvertimeRunTables::Type>& types = OvertimeTablesOf(env).types;
    const SetupRow& company = otCompanyParameters(env.setup());
    const QString code1 = company.text(QStringLiteral("CODE1"));
    const QString payType = env.employeeRow.text(QStringLiteral("PAY_TYPE"));
    db::Database& db = env.database();
    EmployeeTimeRows& held = env.timeRows();
    std::vector<OtDetail> rows = runOtRows(env, in);

    // The class's fixed rate is looked up only under this variant. When it is not zero, types
    // other than 1 are passed over in the loop: their rows stay as they are and nothing of them is
    // paid.
    const bool onlyFirstType = env.variants.otOnlyFirstTypeAtClassFixedRate && [&] {
        const std::optional<payrules::OtFixedRate> fixed = classFixedRate(env);
        return fixed && fixed->fixRate.raw() != 0;
    }();

    // A new row is written whole, in one statement, once its figures are known.
    const QString insertSql = QStringLiteral("INSERT INTO P_DTRXOT (PERIOD, CYCLE, EMPCODE, OTTYPE, OT_DESC, OTFACTOR, OT_TYPE, OTRATE, "
                                             "OTHRS, OTAMT) VALUES (:PERIOD, :CYCLE, :EMPCODE, :OTTYPE, :OT_DESC, :OTFACTOR, :OT_TYPE, "
                                             ":OTRATE, :OTHRS, :OTAMT)");
    db::Query insert(db, insertSql);
    // Where the backend reports the last RID this one holds the plain INSERT and is not run. The
    // callbacks below choose between the two by the same test as insertReturningRid.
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
            if (!env.variants.otCompensationRates)
                return in.career.MonthSalary;
            // The factor is the stored one, not the set-up's. With a salary of 2000 and an NVC of
            // 150, type 13 is rated on 1850 if its row held 1.5 and on 2000 if it held 2 or has no
            // row yet.
            const double f = found ? found->factor : 0;
            const bool compensated = (f == 1.5 && otType == 13) || (f == 2.0 && otType == 15);
            return compensated ? in.career.MonthSalary - in.career.NvcAccumulated : in.career.MonthSalary;
        }();
        if (onlyFirstType && otType != 1)
            continue;
        const double factor = type.factor;
        if (!(factor > 0) && !env.variants.showsOtWithoutFactor) {
            // A type without a factor is not paid. An existing row gets rate and amount 0 and
            // keeps its hours, factor and description; without a row none is made. A row that
            // already has both zeros is left alone, which also keeps result.wrote unset.
            if (found && !(found->rateAndAmount && found->rate.isZero() && found->amount.isZero())) {
                const qint64 rid = found->rid;
                result.wrote = true;
                held.writeOvertime(
                    env.record(),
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
        // Marks that otRateOf ran and so changed the OT wage and the basis or add-on in ot.
        // Carried rates, rates from the misc row and the 182-day rate do not come through here,
        // and a pass made up of those leaves these fields as they were.
        const auto rateFor = [&](Money base) {
            result.rated = true;
            return storedRate(otRateOf(env, in, rates, ot, type, factor, base, midMonthOtWage, notices), rates.RateDecimals);
        };
        if (status != QLatin1String("C")) {
            if (code1 == QLatin1String("R")) {
                rate = rateFor(in.career.RateBaseSalary);
            } else if (code1 == QLatin1String("T")) {
                if (env.variants.otCompensationRates) {
                    // The search covers the previous period's run of the same cycle. If nothing
                    // matches, the row keeps its own rate and none is computed; a type without a
                    // row then gets 0.
                    rate = carriedOtRate(env.database(), in.key, otType, factor, true).value_or(own->rate);
                } else if (const std::optional<Money> carried = carriedOtRate(env.database(), in.key, otType, factor, false)) {
                    rate = *carried;
                } else {
                    // After a recent salary change this branch rates on last month's salary, and
                    // the general branch below on RateBaseSalary. In both, the salary with the NVC
                    // taken off has effect only when there was no recent change.
                    rate = rateFor(in.career.NoRecentSalaryChange ? salary : in.career.LastMonthSalary);
                }
            } else {
                rate = rateFor(in.career.NoRecentSalaryChange ? salary : in.career.RateBaseSalary);
            }
        } else if (env.variants.otFixedRatesFromMisc) {
            // NUMERIC1 is the rate of type 2 and NUMERIC2 that of type 3. A missing misc row or a
            // zero figure leads to the computed rate, as for the other types.
            const SetupRow* misc = held.misc(env, in);
            const Money n1 = misc ? misc->money(QStringLiteral("NUMERIC1")) : Money();
            const Money n2 = misc ? misc->money(QStringLiteral("NUMERIC2")) : Money();
            if (otType == 2 && !n1.isZero())
                rate = n1;
            else if (otType == 3 && !n2.isZero())
                rate = n2;
            else
                rate = rateFor(salary);
        } else if (env.variants.otDailyRatedOverHalfYearDays && payType.startsWith(QLatin1Char('D'))) {
            // Works straight from the salary, without the classification's rate, the ceiling or
            // the service points. A salary of 1820 at factor 1.5 gives 1.5 x 1820 x 12 / 182 =
            // 180.00.
            rate = storedRate(factor * salary.toDouble() * 12 / 182, rates.RateDecimals);
        } else {
            rate = rateFor(salary);
        }
        // The hours come from the stored row, so a cut made by ApplyOtHoursCeiling carries into
        // the amount. With ZeroDetailCounts the zero is used for the amount and also written back
        // to the row.
        double hours = own->hours;
        if (mode.ZeroDetailCounts)
            hours = 0;
        // Only lowers a rate: one at or below the flat rate stays. The division, the pay type and
        // a factor of exactly 1 must all fit.
        const std::optional<Money>& flat = env.variants.otFlatRate;
        if (flat && factor == 1 && rate > *flat && env.employeeRow.text(QStringLiteral("DIVISION_CODE")) == QLatin1String("OTFLAT")
            && payType.startsWith(QLatin1Char('S')))
            rate = *flat;
        // Taken from the rate as stored, already rounded, so a row's amount can be recomputed from
        // its own columns: 12.34 for 2.5 hours gives 30.85.
        Money amount = rate.mul(hours, 2);
        if (env.variants.otAmountsInWholeDollars)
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
        // A missing row is inserted even with no hours, so each rated type ends up with a row to
        // hold its rate.
        if (!found) {
            qint64 rid = 0;
            result.wrote = true;
            held.writeOvertime(
                env.record(),
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, in.key);
                    q.bind(QStringLiteral("OTTYPE"), otType);
                    bindFigures(q);
                    // The RID becomes known while the statement runs, and the second callback puts
                    // it into the held row. It therefore depends on the first having run.
                    rid = insertReturningRid(db, insert, insertReturning);
                },
                [&](std::vector<OtDetailRow>& kept) {
                    OtDetailRow r;
                    r.rid = rid;
                    r.otType = otType;
                    keepFigures(r);
                    kept.push_back(std::move(r));
                });
            // Added to the pass's own copy as well, so that a further set-up entry of the same
            // type finds this row and does not insert a second one.
            OtDetail added{rid, otType, hours, factor, status, rate, desc, amount, true, true, kOtAllFigures};
            rows.push_back(std::move(added));
        } else if (const unsigned changed = [&] {
                       // A bit is set when the column was null or its value differs, in the order
                       // of OtDetail::set. A new rate that also changes the amount gives 8 + 32 =
                       // 40, and the hours stay out of the statement.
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
        // Recorded for rows that needed no write as well, since the total is made of all rated
        // types.
        result.paid.push_back({amount, type.fund, type.socso});
    }
    writeOtRowUpdates(env, updates, pending);
}

} // namespace

// Cuts the run's overtime hours to the ceiling and keeps the cut part in ot.OtExcessTable for
// PostOtAllowance. The hours of the employee's other cycles in the period are handed to the rule
// too, except under the 36-hour variant.
void ApplyOtHoursCeiling(EmployeeServices& env, const EmployeeInputs& in, OtState& ot)
{
    if (env.variants.otCapping)
        payengine::PayItemStore(env.database()).deleteCode({in.key.Period, in.key.RunCode, in.key.EmpCode}, QStringLiteral("OTDED"));
    ot.OtExcessTable.clear();
    payrules::OtHoursCeilingRule rule;
    rule.ceiling = otCompanyParameters(env.setup()).money(QStringLiteral("OT_HRS_CEILING"));
    // Under capping, a year of exactly 1976 hours has its own ceiling of 72 in place of the
    // company's. The 36-hour variant further down overrides either.
    if (env.variants.otCapping && in.employee.HoursPerYear == Money::fromUnits(1976))
        rule.ceiling = Money::fromUnits(72);
    rule.fromFirstRow = env.variants.otCapping;
    rule.onlyCurrentRate15 = env.variants.otCeilingCountsOnlyCurrent15;
    // Applied here to the other cycles' rows, while the flag in the rule passes the same
    // restriction to the cut. The other rows need their factor and rate type loaded for this test.
    const auto counts = [&rule](const OtDetail& r) {
        return !rule.onlyCurrentRate15 || (r.factor == 1.5 && r.status == QLatin1String("C"));
    };
    if (env.variants.otHoursCeiling36) {
        rule.ceiling = Money::fromUnits(36);
    } else {
        db::Query q(env.database(), QStringLiteral("SELECT OTHRS, OTFACTOR, OT_TYPE FROM P_DTRXOT WHERE PERIOD=:PERIOD AND EMPCODE=:EMPCODE "
                                                  "AND CYCLE<>:CYCLE"));
        bindOtRun(q, in.key);
        for (q.open(); !q.eof(); q.next()) {
            OtDetail other;
            other.hours = q.dbl(QStringLiteral("OTHRS"));
            other.factor = q.dbl(QStringLiteral("OTFACTOR"));
            other.status = q.text(QStringLiteral("OT_TYPE"));
            if (counts(other))
                rule.otherCycleHours += Money::fromDouble(other.hours);
        }
    }
    ot.OtHoursCeiling = rule.ceiling;

    const std::vector<OtDetail> details = runOtRows(env, in);
    std::vector<payrules::OtHoursRow> rows;
    // Built one for one from details: the loop below uses the same index to find the RID, so rows
    // must not be sorted or filtered on the way.
    for (const OtDetail& d : details)
        rows.push_back({d.otType, Money::fromDouble(d.hours), d.factor, d.status, d.rate, false});
    // Changes the hours in rows directly and flags those it touched, and returns what was cut off.
    ot.OtExcessTable = payrules::CutOtHoursAboveCeiling(rows, rule);
    db::Query update(env.database(), QStringLiteral("UPDATE P_DTRXOT SET OTHRS=:OTHRS WHERE RID=:RID"));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].changed)
            continue;
        const qint64 rid = details[i].rid;
        const double hours = rows[i].hours.toDouble();
        env.timeRows().writeOvertime(
            env.record(),
            [&] {
                // Writes the hours and nothing else. The amount in the row is still the one for
                // the old hours until ComputeOvertimePay derives it again.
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

// Has to follow ApplyOtHoursCeiling, and is a no-op when nothing was cut. The rows are read anew,
// so the cut hours are valued from what the rows hold now and not from the state at the time of
// the cut.
void PostOtAllowance(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot)
{
    // With OT capping the cut hours are not paid.
    if (ot.OtExcessTable.empty() || env.variants.otCapping)
        return;
    std::vector<payrules::OtHoursRow> rows;
    for (const OtDetail& d : runOtRows(env, in))
        rows.push_back({d.otType, Money::fromDouble(d.hours), d.factor, d.status, d.rate, false});
    const Money total = payrules::OtAllowanceAmount(ot.OtExcessTable, rows);
    if (total.isZero())
        return;
    PayPosting(env.database()).PostAllowanceDetailAmount({in.key.Period, in.key.RunCode, in.key.EmpCode}, total, QStringLiteral("OTALLW"));
}


// Handles two items that exist under capping alone: it recomputes 5018 from the basic pay, and
// holds basic plus overtime to 7500 through OTDED. It needs the overtime total and the run's basic
// to be final, as both enter the comparison.
void OtCappingDeductions(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot, const NplState& npl,
                         const PayTotals& totals, StepFlags& flags)
{
    if (!env.variants.otCapping)
        return;
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    payengine::PayItemStore items(env.database());
    if (const SetupRow* misc = env.timeRows().misc(env, in)) {
        // The item is rewritten where the employee already has it and is not created here.
        if (items.amountOf(key, QStringLiteral("5018"))) {
            // A basic of 2400 with no NPL and NUMERIC1 at 5 gives 2400 x 13 / 12 = 2600, and 5 per
            // cent of it is 130. The item is posted as -130.00; abs() before the minus makes it a
            // deduction whatever the sign of the share.
            const double share = (totals.RunBasic + npl.TotalNpl).toDouble() * 13 / 12 * misc->dbl(QStringLiteral("NUMERIC1")) / 100;
            items.setAmount(key, QStringLiteral("5018"), -Money::fromDouble(common::RoundDec(2, share)).abs());
        }
    } else {
        // A missing misc row costs just the 5018 item; the cap below is still worked out.
        env.LogMessage(QStringLiteral("UNABLE TO LOCATE EMPLOYEE MISC ") + in.key.EmpCode);
    }
    if (ot.OvertimeAmount.isZero())
        return;
    flags.AllowanceRowsReset = true;
    // Negative when the pay is above the limit: 6000 basic and 1800 overtime give 7500 - 7800 =
    // -300, which is posted as it is. At exactly 7500 the result is 0 and a deduction left from
    // before is removed.
    const Money over = Money::fromUnits(7500) - (totals.RunBasic + ot.OvertimeAmount);
    if (over.raw() >= 0)
        items.deleteCode(key, QStringLiteral("OTDED"));
    else
        items.setAmount(key, QStringLiteral("OTDED"), over, kEngineItemNo);
}

// Tops the S run up to PI: what the E run's basic and this run's overtime do not reach is posted
// as VPC. With PI 3000, basic 2400 and overtime 350 the amount is 250.
void VariablePayComponent(db::Database& db, const RecordKey& key, const Variants& variants)
{
    if (key.RunCode != QLatin1String("S") || !variants.paysVariablePayComponent)
        return;
    const db::Value endBasic = db::Query::scalar(db, QStringLiteral("SELECT BASIC FROM P_HTRX WHERE PERIOD=:P AND CYCLE='E' AND EMPCODE=:E"),
                                                 {{QStringLiteral("P"), key.Period}, {QStringLiteral("E"), key.EmpCode}});
    db::Query own(db, QStringLiteral("SELECT OTAMT, PI FROM P_HTRX") + kOtRunWhere);
    bindOtRun(own, key);
    own.open();
    const Money otAmount = own.eof() ? Money() : own.money(QStringLiteral("OTAMT"));
    const Money pi = own.eof() ? Money() : own.money(QStringLiteral("PI"));
    own.close();
    // Without an E row the overtime is not counted either, and the whole of PI is posted.
    const Money paid = endBasic.isNull() ? Money() : endBasic.asMoney() + otAmount;
    // Pay above PI gives 0 and not a negative allowance. The result is posted in every case, zero
    // included.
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
    // With several service rows the last one by RID decides, and the same holds for the rates
    // below. An employee without a row is left with an empty grade.
    for (grades.open(); !grades.eof(); grades.next())
        grade = grades.text(QStringLiteral("JOB_GRADE"));
    std::optional<Money> rate;
    // Grade "NONE" and a database without the table go to JobGradeShiftRate with no rate. The rate
    // stays an optional so that the rule can tell this from a stored zero.
    if (grade != QLatin1String("NONE") && otTableExists(db, QStringLiteral("JOBGRADERATE"))) {
        db::Query rates(db, QStringLiteral("SELECT RATE FROM JOBGRADERATE WHERE CODE = :CODE AND SHIFT_CODE = :SHIFT_CODE ORDER BY RID"));
        rates.bind(QStringLiteral("CODE"), grade).bind(QStringLiteral("SHIFT_CODE"), shiftCode);
        for (rates.open(); !rates.eof(); rates.next())
            rate = rates.money(QStringLiteral("RATE"));
    }
    return payrules::JobGradeShiftRate(grade, rate);
}

} // namespace

// Prices each shift type with a positive set-up rate by the count in its row and adds the amounts
// up in ot.ShiftAmount. AverageShiftAllowance may read the same held rows for this run, so it
// belongs after this pass.
void ComputeShiftAllowance(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, const RateState& rates,
                           OtState& ot)
{
    ot.ShiftAmount = Money();
    const std::vector<SetupRow>& types = env.setup().shiftTypes;
    if (types.empty())
        return;
    db::Database& db = env.database();
    EmployeeTimeRows& held = env.timeRows();
    // The run's shift rows as held for the employee; each type takes its
    // first row.
    const auto rowOf = [&](int status) -> std::optional<ShiftDetailRow> {
        for (const ShiftDetailRow& r : held.shifts(env, in))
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
        // A type without a positive rate is passed over entirely: an existing row keeps its
        // figures, and its amount does not enter the total.
        if (setupRate.isNull() || !(setupRate.asDouble() > 0))
            continue;
        const int status = int(type.integer(QStringLiteral("SHIFT_STATUS")));
        const std::optional<ShiftDetailRow> own = rowOf(status);
        double count = own ? own->count.asDouble() : 0;

        const QString desc = type.text(QStringLiteral("SHIFT_DESC"));
        Money rate = setupRate.asMoney();
        // Only types 4 and 5 are graded, and the shift description serves as the code in the rate
        // table. An error is logged and leaves the set-up rate in place, since the assignment did
        // not happen; a grade rate of zero falls back to it as well.
        if (env.variants.shiftRatesByJobGrade && (status == 4 || status == 5)) {
            try {
                rate = jobGradeRate(env.database(), in.key, env.run().choices, desc);
            } catch (const Error& e) {
                env.LogMessage(e.message() + QStringLiteral(" DBPATH ") + env.setup().databaseLocation);
            }
            if (rate.isZero())
                rate = setupRate.asMoney();
        }
        if (mode.ZeroDetailCounts)
            count = 0;
        Money amount = rate.mul(count, 2);
        // Takes the rate found so far, grade rate included, as its starting point. The amount has
        // to be worked out again, because the one above used the rate before the service
        // increment.
        if (env.variants.shiftRatesByService) {
            rate = payengine::ShiftRateValue(status, rate, env.employeeRow.money(QStringLiteral("TOTAL_SERVAMT")),
                                             in.employee.HoursPerYear.toDouble(), rates.RateDecimals);
            amount = rate.mul(count, 2);
        }
        ot.ShiftAmount += amount;
        // Bound, held and compared as this one double, so that an unchanged rate compares equal at
        // the next pass and causes no write.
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
                env.record(),
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, in.key);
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
                env.record(),
                [&] {
                    // The mask was built in the order description, rate, count, amount, which must
                    // be the column order of shiftUpdates().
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

// Averages the amounts of the shift types flagged for the group base. With SHF_AVG_MTH at 3 it
// takes the three periods before the run's, over all their cycles; at 0 it takes this run's rows
// alone.
Money AverageShiftAllowance(EmployeeServices& env, const EmployeeInputs& in, OtState& ot)
{
    const qint64 months = otCompanyParameters(env.setup()).integer(QStringLiteral("SHF_AVG_MTH"));
    // Shift types that count into the group base, by the logon year's set-up.
    QList<int> groupTypes;
    // Without a logon year the period's own year applies, and the types already loaded for the run
    // are used. A different logon year needs its own query for the flags.
    const QString year = env.sessionYear.isEmpty() ? in.key.Period.left(4) : env.sessionYear;
    if (year == in.key.Period.left(4)) {
        for (const SetupRow& t : env.setup().shiftTypes)
            if (t.flag(QStringLiteral("IS_GRP")))
                groupTypes << int(t.integer(QStringLiteral("SHIFT_STATUS")));
    } else {
        db::Query q(env.database(), QStringLiteral("SELECT SHIFT_STATUS FROM PPARA_SF WHERE YEAR=:YEAR AND IS_GRP='T'"));
        q.bind(QStringLiteral("YEAR"), year);
        for (q.open(); !q.eof(); q.next())
            groupTypes << int(q.integer(QStringLiteral("SHIFT_STATUS")));
    }
    // No shift type counts into the group base: nothing to average.
    if (groupTypes.isEmpty())
        return Money();
    db::Query monthRows(env.database(), QStringLiteral("SELECT SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE EMPCODE=:EMPCODE "
                                                      "AND PERIOD=:PERIOD ORDER BY RID"));
    db::Query runRows(env.database(), QStringLiteral("SELECT SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE EMPCODE=:EMPCODE "
                                                    "AND PERIOD=:PERIOD AND CYCLE=:CYCLE ORDER BY RID"));
    const auto groupTotal = [&](const QString& period, bool anyCycle) {
        Money total;
        // Uses the held rows, which carry what the shift pass just wrote, and saves a query.
        if (!anyCycle && period == in.key.Period) {
            // This run's rows, as the shift pass left them.
            for (const ShiftDetailRow& r : env.timeRows().shifts(env, in))
                if (groupTypes.contains(r.status))
                    total += r.amount.asMoney();
            return total;
        }
        db::Query& q = anyCycle ? monthRows : runRows;
        q.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("PERIOD"), period);
        if (!anyCycle)
            q.bind(QStringLiteral("CYCLE"), in.key.RunCode);
        for (q.open(); !q.eof(); q.next())
            if (groupTypes.contains(int(q.integer(QStringLiteral("SHIFT_STATUS")))))
                total += q.money(QStringLiteral("SHIFTAMT"));
        // Closed so that the same query can be bound again for the next month.
        q.close();
        return total;
    };
    std::vector<Money> totals;
    if (months > 0) {
        QString period = in.key.Period;
        for (qint64 i = 0; i < months; ++i) {
            // Steps back before summing, which keeps the current period out of the average. A
            // month without rows adds a total of zero to the list.
            period = common::PrevPeriod(period);
            totals.push_back(groupTotal(period, true));
        }
    } else {
        totals.push_back(groupTotal(in.key.Period, false));
    }
    // Copies as many months as the state has room for. The average below is still given all of
    // them, and entries past the last month keep their earlier values.
    for (size_t i = 0; i < totals.size() && i < ot.ShiftMonthTotals.size(); ++i)
        ot.ShiftMonthTotals[i] = totals[i];
    return payrules::AverageOfShiftMonths(totals);
}

// ---- rest day ----------------------------------------------------------

bool RestDayPayAsksMisc(const CareerState& career, const SetupRow& employeeRow)
{
    // Answers whether the misc row can matter at all: there must be an NVC to take off, and the
    // employee must have been hired after 1 July 2004. That day itself and an invalid date both
    // give false.
    if (career.NvcAccumulated.isZero())
        return false;
    const QDate hired = employeeRow.date(QStringLiteral("HIRED_DATE"));
    return hired.isValid() && hired > QDate(2004, 7, 1);
}

// Rates each rest-day type from a day rate or from the previous period's row, times the stored
// frequency. The type order shows in the result, because the loop overwrites RateBaseAmount and
// ItemDayRate and the last type's values remain. The total is taken from the held rows at the end,
// so every write here must update them too.
void ComputeRestDayPay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot)
{
    setOtRateDecimals(env, rates);
    ot.RestDayAmount = Money();
    // Pointers are sorted so that the set-up, which the run shares, keeps its own order.
    std::vector<const SetupRow*> types;
    for (const SetupRow& t : env.setup().restDayTypes)
        types.push_back(&t);
    if (types.empty())
        return;
    // In the set-up's key order (rest-day status).
    std::stable_sort(types.begin(), types.end(), [](const SetupRow* a, const SetupRow* b) {
        return a->integer(QStringLiteral("RD_STATUS")) < b->integer(QStringLiteral("RD_STATUS"));
    });
    db::Database& db = env.database();
    EmployeeTimeRows& held = env.timeRows();
    const payrules::PayRuleContext baseCtx = env.ruleContext();
    // Takes whatever the salary lookup writes, which keeps the employee's own career figures out
    // of it.
    payrules::CareerState scratch;
    const Money lastMonth = payrules::GetCareerSalaryAsAt(baseCtx, env.careerInputs, scratch, QStringLiteral("LMTH"));
    // The NVC comes off the salary of those whose EMPMISC says so; without
    // one there is nothing to take off and the row is not asked.
    Money salary = in.career.MonthSalary;
    if (RestDayPayAsksMisc(in.career, env.employeeRow))
        if (const SetupRow* misc = held.misc(env, in); misc && misc->text(QStringLiteral("CHAR1")) == QLatin1String("OTNEW"))
            salary -= in.career.NvcAccumulated;
    // A copy, so the reduced salary reaches the day-rate rule without changing the context that
    // last month's salary was looked up with.
    payrules::PayRuleContext ctx = baseCtx;
    ctx.monthSalary = salary;

    const SetupRow& company = otCompanyParameters(env.setup());
    // The outer optional says whether YTDEMPL has been asked, the inner whether it had a row. This
    // way a missing row is remembered too, and several types of rate "L" cost one query.
    std::optional<std::optional<Money>> previousGroupTotal;
    // The run's rest-day rows as held for the employee; each type takes its
    // first row.
    const auto rowOf = [&](const QString& code) -> std::optional<RestDayDetailRow> {
        // Returns a copy for the same reason as in the shift pass: inserting a row may move the
        // held ones.
        for (const RestDayDetailRow& r : held.restDays(env, in))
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
    // Takes the first row by RID. The query is closed on each call because the fallback below may
    // bind it again for another cycle straight away.
    const auto previousRate = [&](const QString& cycle, const QString& type) -> std::optional<Money> {
        previous.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("PERIOD"), in.key.PreviousPeriod);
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
        payrules::RestDayRateInputs given;
        // Rate type "C" uses this month's salary, less the NVC where that applies. All other types
        // rest on last month's, from the career state under the variant and from the lookup above
        // otherwise.
        given.base = rateType == QLatin1String("C") ? salary : (env.variants.restDayRateOnLastMonthSalary ? in.career.LastMonthSalary : lastMonth);
        given.rateType = rateType;
        given.salaryType = type->text(QStringLiteral("RESTDAY_SALARY_TYPE"));
        given.groupRateBase = rates.GroupRateBase;
        given.rateCode = company.text(QStringLiteral("CODE12"));
        given.dailyRated = in.employee.IsDailyRated;
        given.hourlyRated = in.employee.IsHourlyRated;
        given.capped = env.variants.capsRestDayRate;
        given.capValue = env.variants.restDayRateCap;
        if (lastRate) {
            if (!previousGroupTotal) {
                db::Query ytd(db, QStringLiteral("SELECT GRP_TOTAL FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE ORDER BY RID"));
                ytd.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("PERIOD"), in.key.PreviousPeriod).bind(QStringLiteral("CYCLE"), in.key.RunCode);
                ytd.open();
                previousGroupTotal = ytd.eof() ? std::nullopt : std::optional<Money>(ytd.money(QStringLiteral("GRP_TOTAL")));
            }
            given.previousGroupTotal = *previousGroupTotal;
        }
        const payrules::RestDayRate dayRate = payrules::RestDayDayRate(ctx, given);
        rates.RateBaseAmount = dayRate.rateBaseAmount;
        rates.ItemDayRate = dayRate.dayRate;

        const std::optional<RestDayDetailRow> own = rowOf(code);
        const bool found = own.has_value();
        double frequency = found ? own->frequency.asDouble() : 0;
        // Without a previous rate the type keeps its own.
        const Money ownRate = found ? own->rate.asMoney() : Money();

        Money rate;
        if (lastRate) {
            // A previous rate is sought under the mapped type, first in this run's cycle and then
            // in the E run. If the type has no mapping or neither run has a row, the rate already
            // in the row stands, or 0 for a new one.
            const QString mapped = payrules::RestDayPreviousType(code);
            std::optional<Money> p = mapped.isEmpty() ? std::nullopt : previousRate(in.key.RunCode, mapped);
            if (!p && !mapped.isEmpty())
                p = previousRate(QStringLiteral("E"), mapped);
            rate = p.value_or(ownRate);
        } else {
            // The factor is applied before rounding: a day rate of 80.00 at factor 2 is stored as
            // 160.00.
            rate = storedRate(dayRate.dayRate.toDouble() * type->dbl(QStringLiteral("FACTOR")), rates.RateDecimals);
        }
        // A service-point amount of 10 over 12 months, 8 hours a day and 1920 hours a year adds 10
        // x 12 x 8 / 1920 = 0.50. It is rounded by itself before it is added, and the test for
        // zero hours guards the division.
        if (env.switches.servicePointRestDay && in.employee.HoursPerYear.raw() != 0)
            rate += storedRate(servicePointAmount(env.employeeRow).toDouble() * in.employee.MonthsPerYear * in.employee.DailyHours.toDouble() / in.employee.HoursPerYear.toDouble(),
                               rates.RateDecimals);
        if (mode.ZeroDetailCounts)
            frequency = 0;
        // The addition is already in the rate, so it is paid for each rest day counted.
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
            // Inserted with frequency 0 if need be, so the type has a row to hold its rate. The
            // second callback needs the RID the first one obtains.
            held.writeRestDay(
                env.record(),
                [&] {
                    db::Query& q = db.hasLastInsertRid() ? insert : insertReturning;
                    bindOtRun(q, in.key);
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
                env.record(),
                [&] {
                    // Here the mask stands for rate, frequency and amount, in the order of
                    // restDayUpdates(). The type code is not among them, as it is how the row was
                    // found.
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
    for (const RestDayDetailRow& r : held.restDays(env, in))
        ot.RestDayAmount += r.amount.asMoney();
}

} // namespace velto::payrun
