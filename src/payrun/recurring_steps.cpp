#include "payrun/recurring_steps.h"
#include "payrun/npl_passes.h"
#include "payrun/ot_passes.h"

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

bool PayRecurringItemSteps::PostRecurringAllowances(PayComputation& pc, bool checkOnly)
{
    pc.key.EmpCode = pc.employeeRow.text(QStringLiteral("EMP_NO"));
    RecurringRun run;
    run.period = pc.key.Period;
    run.runCode = pc.key.RunCode;
    run.runStartDate = pc.window.RunStartDate;
    run.runMidDate = pc.window.RunMidDate;
    run.customer = pc.customer;
    run.employees = pc.RunEmployees;
    const RecurringEmployee employee{pc.key.EmpCode, pc.employeeRow.date(QStringLiteral("TERMINATION_DATE")),
                                     pc.employeeRow.text(QStringLiteral("LOCAL_CURR_CODE"))};
    return poster(pc.database()).PostRecurringAllowances(run, employee, checkOnly);
}

void PayRecurringItemSteps::RecomputeVariableItems(PayComputation& pc)
{
    poster(pc.database());
    if (passes_)
        pc.totals.AllowancePassResult = passes_->AllowanceAmountWithFormula(pc);

    // The start values of an employee, from the basic the header holds.
    if (runHeader_ && &runHeader_->database() == &pc.database()) {
        const std::optional<payengine::RunHeaderRow::Row>& header = runHeader_->row(pc.key.Period, pc.key.RunCode, pc.key.EmpCode);
        pc.totals.RunBasic = header ? payengine::HeaderRecord(*header).money(QStringLiteral("BASIC")) : Money();
    } else {
        headerBasic_->bind(QStringLiteral("PERIOD"), pc.key.Period).bind(QStringLiteral("CYCLE"), pc.key.RunCode);
        headerBasic_->bind(QStringLiteral("EMPCODE"), pc.key.EmpCode);
        headerBasic_->open();
        pc.totals.RunBasic = headerBasic_->eof() ? Money() : headerBasic_->money(QStringLiteral("BASIC"));
        headerBasic_->close();
    }
    pc.funds.MsoWage = pc.totals.RunBasic;
    pc.cpf.CpfTotalWage = pc.totals.RunBasic;
    pc.cpf.CpfOrdinaryWage = pc.totals.RunBasic;
    pc.totals.NonCpfPositiveItems = Money();
    pc.funds.UnionWage = Money();
    pc.cpf.CpfAdditionalWage = Money();
    pc.funds.SindaWageAddition = Money();
    pc.funds.FundWageAddition = Money();
    pc.cpf.CpfWageForRecompute = Money();
    pc.cpf.CpfYearRecompute = false;

    if (!recomputesPeriodItems(pc.key.RunCode)) {
        pc.flags.FormulaPassDone = true;
        items_.ComputeRateBases(pc, QString());
    } else {
        pc.flags.FormulaPassDone = false;
        items_.AllowanceAmount(pc);
        pc.flags.FormulaPassDone = true;
        items_.ComputeRateBases(pc, QString());
        payrun::ComputeOvertimePay(pc);
        // The no-pay and absence deductions sit after the second rate base.
        items_.ComputeRateBases(pc, QStringLiteral("OTNPL"));
        ComputeNplDayDeductions(pc);
        ComputeNplHourDeductions(pc);
        ComputeAbsentDeductions(pc);
    }

    items_.AssemblePayRecord(pc, QStringLiteral("NO"));
    if (passes_ && pc.customer.carriesNettForward())
        passes_->ZeroNegativeNett(pc);
}

} // namespace velto::payrun
