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

bool PayRecurringItemSteps::PostRecurringAllowances(EmployeePay& pay, bool checkOnly)
{
    // The record is the employee row's from here on.
    pay.load().key.EmpCode = pay.employeeRow.text(QStringLiteral("EMP_NO"));
    RecurringRun run;
    run.period = pay.key.Period;
    run.runCode = pay.key.RunCode;
    run.runStartDate = pay.window.RunStartDate;
    run.runMidDate = pay.window.RunMidDate;
    run.customer = pay.customer;
    run.employees = pay.RunEmployees;
    const RecurringEmployee employee{pay.key.EmpCode, pay.employeeRow.date(QStringLiteral("TERMINATION_DATE")),
                                     pay.employeeRow.text(QStringLiteral("LOCAL_CURR_CODE"))};
    return poster(pay.database()).PostRecurringAllowances(run, employee, checkOnly);
}

// The second pass's steps in their order.
const std::vector<PayRecurringItemSteps::RecomputeStep>& PayRecurringItemSteps::recomputeSteps()
{
    static const std::vector<RecomputeStep> steps{
        {"allowance amounts with formulas", &PayRecurringItemSteps::allowanceAmountsWithFormulas},
        {"start values from the header's basic", &PayRecurringItemSteps::startValuesFromHeader},
        {"rate bases of an off-period run", &PayRecurringItemSteps::offPeriodRateBases},
        {"second formula and rate pass", &PayRecurringItemSteps::formulaAndRatePass},
        {"second overtime pay", &PayRecurringItemSteps::overtimePay},
        {"second no-pay rate bases and deductions", &PayRecurringItemSteps::noPayDeductions},
        {"record assembled again", &PayRecurringItemSteps::assembleAgain},
        {"negative nett made up again", &PayRecurringItemSteps::zeroNegativeNett},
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
        (this->*s.run)(pay);
}

void PayRecurringItemSteps::allowanceAmountsWithFormulas(EmployeePay& pay)
{
    poster(pay.database());
    if (passes_)
        pay.totals.AllowancePassResult = passes_->AllowanceAmountWithFormula(pay);
}

void PayRecurringItemSteps::startValuesFromHeader(EmployeePay& pay)
{
    // The start values of an employee, from the basic the header holds.
    if (runHeader_ && &runHeader_->database() == &pay.database()) {
        const std::optional<payengine::RunHeaderRow::Row>& header = runHeader_->row(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
        pay.totals.RunBasic = header ? payengine::HeaderRecord(*header).money(QStringLiteral("BASIC")) : Money();
    } else {
        headerBasic_->bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CYCLE"), pay.key.RunCode);
        headerBasic_->bind(QStringLiteral("EMPCODE"), pay.key.EmpCode);
        headerBasic_->open();
        pay.totals.RunBasic = headerBasic_->eof() ? Money() : headerBasic_->money(QStringLiteral("BASIC"));
        headerBasic_->close();
    }
    pay.funds.MsoWage = pay.totals.RunBasic;
    pay.cpf.CpfTotalWage = pay.totals.RunBasic;
    pay.cpf.CpfOrdinaryWage = pay.totals.RunBasic;
    pay.totals.NonCpfPositiveItems = Money();
    pay.funds.UnionWage = Money();
    pay.cpf.CpfAdditionalWage = Money();
    pay.funds.SindaWageAddition = Money();
    pay.funds.FundWageAddition = Money();
    pay.cpf.CpfWageForRecompute = Money();
    pay.cpf.CpfYearRecompute = false;
}

void PayRecurringItemSteps::offPeriodRateBases(EmployeePay& pay)
{
    if (recomputesPeriodItems(pay.key.RunCode))
        return;
    pay.flags.FormulaPassDone = true;
    items_.ComputeRateBases(pay, QString());
}

void PayRecurringItemSteps::formulaAndRatePass(EmployeePay& pay)
{
    if (!recomputesPeriodItems(pay.key.RunCode))
        return;
    pay.flags.FormulaPassDone = false;
    items_.AllowanceAmount(pay, pay.mode.RecomputeRecurringRows);
    pay.flags.FormulaPassDone = true;
    items_.ComputeRateBases(pay, QString());
}

void PayRecurringItemSteps::overtimePay(EmployeePay& pay)
{
    if (recomputesPeriodItems(pay.key.RunCode))
        payrun::ComputeOvertimePay(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags);
}

void PayRecurringItemSteps::noPayDeductions(EmployeePay& pay)
{
    if (!recomputesPeriodItems(pay.key.RunCode))
        return;
    // The no-pay and absence deductions sit after the second rate base.
    items_.ComputeRateBases(pay, QStringLiteral("OTNPL"));
    ComputeNplDayDeductions(pay);
    ComputeNplHourDeductions(pay);
    ComputeAbsentDeductions(pay);
}

void PayRecurringItemSteps::assembleAgain(EmployeePay& pay) { items_.AssemblePayRecord(pay, QStringLiteral("NO")); }

void PayRecurringItemSteps::zeroNegativeNett(EmployeePay& pay)
{
    if (passes_ && pay.customer.carriesNettForward())
        passes_->ZeroNegativeNett(pay);
}

} // namespace velto::payrun
