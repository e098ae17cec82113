#include "payengine/recurring_steps.h"
#include "payengine/npl_passes.h"
#include "payengine/ot_passes.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace velto::payrun {

namespace {

// The run codes whose second pass recomputes overtime and no-pay as well.
bool recomputesPeriodItems(const QString& runCode)
{
    if (runCode == QLatin1String("M") || runCode == QLatin1String("E") || runCode == QLatin1String("S"))
        return true;
    return runCode.size() == 1 && runCode.at(0) >= QLatin1Char('1') && runCode.at(0) <= QLatin1Char('5');
}

} // namespace

PayRecurringItemSteps::PayRecurringItemSteps(ItemSteps& items, ExchangeRateSource* rates,
                                             RecomputePasses* passes, payengine::RunHeaderRow* header)
    : items_(items)
    , recompute_(makeRecomputePasses(this))
    , rates_(rates)
    , passes_(passes)
    , runHeader_(header)
{
}

PayRecurringItemSteps::~PayRecurringItemSteps() = default;

RecurringItemPoster& PayRecurringItemSteps::poster(db::Database& db)
{
    // One set of prepared statements for the whole run.
    if (!poster_ || db_ != &db) {
        poster_ = std::make_unique<RecurringItemPoster>(db, rates_, items_.itemStore());
        headerBasic_ = std::make_unique<db::Query>(
            db, QStringLiteral("SELECT BASIC FROM P_HTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE"));
        db_ = &db;
    }
    return *poster_;
}

bool PayRecurringItemSteps::PostRecurringAllowances(EmployeeServices& env, RecordKey& key, const RunDates& window,
                                                    bool checkOnly)
{
    // The record is the employee row's from here on.
    key.EmpCode = env.employeeRow.text(QStringLiteral("EMP_NO"));
    RecurringRun run;
    run.period = key.Period;
    run.runCode = key.RunCode;
    run.runStartDate = window.RunStartDate;
    run.runMidDate = window.RunMidDate;
    run.skipsZeroItems = env.variants.skipsZeroRecurringItems;
    run.paysInForeignCurrency = env.variants.paysInForeignCurrency;
    run.employees = env.RunEmployees;
    run.log = env.ruleLog();
    const RecurringEmployee employee{key.EmpCode, env.employeeRow.date(QStringLiteral("TERMINATION_DATE")),
                                     env.employeeRow.text(QStringLiteral("LOCAL_CURR_CODE"))};
    return poster(env.database()).PostRecurringAllowances(run, employee, checkOnly);
}

// The second pass's passes in their order; every run that recomputes a
// record's variable items runs all of them.
PayPassTable PayRecurringItemSteps::makeRecomputePasses(PayRecurringItemSteps* self)
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    const RunCodes every = RunCodes::everyRun();
    return {
        passFor("allowance amounts with formulas", every,
                [self](R, I in, S, P pay) { self->allowanceAmountsWithFormulas(pay, in, pay.ot, pay.totals); }),
        passFor("start values from the header's basic", every,
                [self](R, I in, S, P pay) { self->startValuesFromHeader(pay, in, pay.totals, pay.cpf, pay.funds); }),
        passFor("rate bases of an off-period run", every,
                [self](R, I in, S, P pay) {
                    self->offPeriodRateBases(pay, in, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
                }),
        passFor("second formula and rate pass", every,
                [self](R, I in, S, P pay) {
                    self->formulaAndRatePass(pay, in, pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
                }),
        passFor("second overtime pay", every,
                [self](R, I in, S, P pay) { self->overtimePay(pay, in, pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); }),
        passFor("second no-pay rate bases and deductions", every,
                [self](R, I in, S, P pay) {
                    self->noPayDeductions(pay, in, pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
                }),
        passFor("record assembled again", every, [self](R, I, S, P pay) { self->assembleAgain(pay); }),
        passFor("negative nett made up again", every, [self](R, I in, S, P pay) { self->zeroNegativeNett(pay, in, pay.totals); }),
    };
}

QStringList PayRecurringItemSteps::RecomputeStepNames() { return PassNames(makeRecomputePasses(nullptr)); }

void PayRecurringItemSteps::RecomputeVariableItems(EmployeePay& pay)
{
    PassServices services;
    services.items = &items_;
    services.recurring = this;
    runPasses(recompute_, pay.run(), services, pay);
}

void PayRecurringItemSteps::allowanceAmountsWithFormulas(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot,
                                                         PayTotals& totals)
{
    poster(env.database());
    if (passes_)
        totals.AllowancePassResult = passes_->AllowanceAmountWithFormula(env, in, ot);
}

void PayRecurringItemSteps::startValuesFromHeader(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals,
                                                  CpfState& cpf, FundState& funds)
{
    // The start values of an employee, from the basic the header holds.
    const RecordKey& key = in.key;
    if (runHeader_ && &runHeader_->database() == &env.database()) {
        const std::optional<payengine::RunHeaderRow::Row>& header = runHeader_->row(key.Period, key.RunCode, key.EmpCode);
        totals.RunBasic = header ? payengine::HeaderRecord(*header).money(QStringLiteral("BASIC")) : Money();
    } else {
        headerBasic_->bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode);
        headerBasic_->bind(QStringLiteral("EMPCODE"), key.EmpCode);
        headerBasic_->open();
        totals.RunBasic = headerBasic_->eof() ? Money() : headerBasic_->money(QStringLiteral("BASIC"));
        headerBasic_->close();
    }
    funds.MsoWage = totals.RunBasic;
    cpf.CpfTotalWage = totals.RunBasic;
    cpf.CpfOrdinaryWage = totals.RunBasic;
    totals.NonCpfPositiveItems = Money();
    funds.UnionWage = Money();
    cpf.CpfAdditionalWage = Money();
    funds.SindaWageAddition = Money();
    funds.FundWageAddition = Money();
    cpf.CpfWageForRecompute = Money();
    cpf.CpfYearRecompute = false;
}

void PayRecurringItemSteps::offPeriodRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot,
                                               NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                               StepFlags& flags)
{
    if (recomputesPeriodItems(in.key.RunCode))
        return;
    // The formulas were evaluated again: the items count as after them.
    flags.FormulaPassDone = true;
    items_.ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, QString(), true);
}

void PayRecurringItemSteps::formulaAndRatePass(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode,
                                               RateState& rates, OtState& ot, NplState& npl, PayTotals& totals,
                                               CpfState& cpf, FundState& funds, StepFlags& flags)
{
    if (recomputesPeriodItems(in.key.RunCode))
        AllowanceAmountAndRateBases(items_, env, in, mode, rates, ot, npl, totals, cpf, funds, flags);
}

void PayRecurringItemSteps::overtimePay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode,
                                        RateState& rates, OtState& ot, CpfState& cpf, FundState& funds,
                                        const StepFlags& flags)
{
    if (recomputesPeriodItems(in.key.RunCode))
        payrun::ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, flags.FormulaPassDone);
}

void PayRecurringItemSteps::noPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode,
                                            RateState& rates, OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf,
                                            FundState& funds, const StepFlags& flags)
{
    if (!recomputesPeriodItems(in.key.RunCode))
        return;
    // The no-pay and absence deductions sit after the second rate base.
    items_.ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, QStringLiteral("OTNPL"), flags.FormulaPassDone);
    ComputeNplDayDeductions(env, in, mode, rates, npl);
    ComputeNplHourDeductions(env, in, mode, rates, npl);
    ComputeAbsentDeductions(env, in, mode, rates, npl, cpf, funds, flags);
}

void PayRecurringItemSteps::assembleAgain(EmployeePay& pay) { items_.AssemblePayRecord(pay, QStringLiteral("NO")); }

void PayRecurringItemSteps::zeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals)
{
    if (passes_ && env.variants.carriesNettForward)
        passes_->ZeroNegativeNett(env, in, totals);
}

} // namespace velto::payrun
