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

// The second pass's steps in their order.
const std::vector<PayRecurringItemSteps::RecomputeStep>& PayRecurringItemSteps::recomputeSteps()
{
    using S = PayRecurringItemSteps&;
    using P = EmployeePay&;
    static const std::vector<RecomputeStep> steps{
        {"allowance amounts with formulas", [](S s, P pay) { s.allowanceAmountsWithFormulas(pay, pay.in(), pay.ot, pay.totals); }},
        {"start values from the header's basic",
         [](S s, P pay) { s.startValuesFromHeader(pay, pay.in(), pay.totals, pay.cpf, pay.funds); }},
        {"rate bases of an off-period run",
         [](S s, P pay) {
             s.offPeriodRateBases(pay, pay.in(), pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
         }},
        {"second formula and rate pass",
         [](S s, P pay) {
             s.formulaAndRatePass(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
         }},
        {"second overtime pay",
         [](S s, P pay) { s.overtimePay(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); }},
        {"second no-pay rate bases and deductions",
         [](S s, P pay) {
             s.noPayDeductions(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, pay.flags);
         }},
        {"record assembled again", [](S s, P pay) { s.assembleAgain(pay); }},
        {"negative nett made up again", [](S s, P pay) { s.zeroNegativeNett(pay, pay.in(), pay.totals); }},
    };
    return steps;
}

QStringList PayRecurringItemSteps::RecomputeStepNames()
{
    QStringList out;
    for (const RecomputeStep& s : recomputeSteps())
        out << QLatin1String(s.name);
    return out;
}

void PayRecurringItemSteps::RecomputeVariableItems(EmployeePay& pay)
{
    for (const RecomputeStep& s : recomputeSteps())
        s.run(*this, pay);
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
