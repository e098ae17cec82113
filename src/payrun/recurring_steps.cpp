/*
 * Posts an employee's recurring items and, in a second pass, recomputes what hangs on them, from
 * formula allowances and starting wages to the assembled pay record. Both entry points go through
 * poster(), which keeps the prepared statements for one database. The steps hand their results on
 * through the EmployeePay they are given, so the order of calls in RecomputeVariableItems must be
 * kept.
 */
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
    // The length is tested first, so an empty code never reaches at(0); "3" passes, while "6" and
    // "12" do not.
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
        // Set last, so that if preparing either statement throws, the next call sees another
        // database and builds both again.
        db_ = &db;
    }
    return *poster_;
}

bool PayRecurringItemSteps::PostRecurringAllowances(EmployeePay& pay, bool checkOnly)
{
    // The key is filled from the employee row here, and RecomputeVariableItems later finds the
    // header by it.
    pay.key.EmpCode = pay.employeeRow.text(QStringLiteral("EMP_NO"));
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

void PayRecurringItemSteps::RecomputeVariableItems(EmployeePay& pay)
{
    // Called for its effect: headerBasic_ must exist before the query branch below uses it.
    poster(pay.database());
    if (passes_)
        pay.totals.AllowancePassResult = passes_->AllowanceAmountWithFormula(pay);

    // The start values of an employee, from the basic the header holds.
    if (runHeader_ && &runHeader_->database() == &pay.database()) {
        // The shared header rows serve only when they belong to the same Database object;
        // otherwise P_HTRX is queried. Either way a missing header gives a basic of zero.
        const std::optional<payengine::RunHeaderRow::Row>& header = runHeader_->row(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
        pay.totals.RunBasic = header ? payengine::HeaderRecord(*header).money(QStringLiteral("BASIC")) : Money();
    } else {
        headerBasic_->bind(QStringLiteral("PERIOD"), pay.key.Period).bind(QStringLiteral("CYCLE"), pay.key.RunCode);
        headerBasic_->bind(QStringLiteral("EMPCODE"), pay.key.EmpCode);
        headerBasic_->open();
        pay.totals.RunBasic = headerBasic_->eof() ? Money() : headerBasic_->money(QStringLiteral("BASIC"));
        headerBasic_->close();
    }
    // With a basic of 3000 these three wages start at 3000 and the additions below at zero, so
    // nothing from an earlier pass or employee is counted again.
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

    if (!recomputesPeriodItems(pay.key.RunCode)) {
        pay.flags.FormulaPassDone = true;
        items_.ComputeRateBases(pay, QString());
    } else {
        // The flag is down only while AllowanceAmount runs; in both branches it is up before the
        // first rate base is computed.
        pay.flags.FormulaPassDone = false;
        items_.AllowanceAmount(pay);
        pay.flags.FormulaPassDone = true;
        items_.ComputeRateBases(pay, QString());
        payrun::ComputeOvertimePay(pay);
        // The no-pay and absence deductions sit after the second rate base.
        items_.ComputeRateBases(pay, QStringLiteral("OTNPL"));
        ComputeNplDayDeductions(pay);
        ComputeNplHourDeductions(pay);
        ComputeAbsentDeductions(pay);
    }

    // Assembled after the deductions so that the record takes them in; a negative nett can be
    // zeroed only once that is done.
    items_.AssemblePayRecord(pay, QStringLiteral("NO"));
    if (passes_ && pay.customer.carriesNettForward())
        passes_->ZeroNegativeNett(pay);
}

} // namespace velto::payrun
