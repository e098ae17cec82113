#include "payengine/employee_pay.h"

#include "payrules/formula_variables.h"
#include "platform/error.h"

#include "payengine/bonus_passes.h"
#include "payengine/employee_time_rows.h"
#include "payengine/npl_record_rows.h"
#include "payengine/other_cycle_rows.h"
#include "payengine/run_row_presence.h"
#include "payengine/run_setup.h"

namespace velto::payrun {

EmployeeServices::EmployeeServices(db::Database& db, const RunSetup& setup)
    : customer(setup.customer)
    , switches(setup.switches)
    , variants(Variants::of(setup.customer))
    , db_(db)
    , setup_(setup)
    , runId_(payrules::NewFormulaRunId())
{
}

EmployeeServices::~EmployeeServices() = default;

const RunContext& EmployeeServices::run() const
{
    if (!run_)
        throw Error(QStringLiteral("The pay of employee %1 is computed outside a run.").arg(inputs_.key.EmpCode));
    return *run_;
}

OtherCycleRows& EmployeeServices::otherCycleRows() const
{
    if (!otherCycleRows_)
        otherCycleRows_ = std::make_unique<OtherCycleRows>(db_);
    return *otherCycleRows_;
}

EmployeeTimeRows& EmployeeServices::timeRows() const
{
    if (!timeRows_)
        timeRows_ = std::make_unique<EmployeeTimeRows>(db_);
    return *timeRows_;
}

NoPayRecordRows& EmployeeServices::noPayRecordRows() const
{
    if (!noPayRecordRows_)
        noPayRecordRows_ = std::make_unique<NoPayRecordRows>(db_);
    return *noPayRecordRows_;
}

RunRowPresence& EmployeeServices::retroHistoryRows() const
{
    if (!retroHistoryRows_)
        retroHistoryRows_ = std::make_unique<RunRowPresence>(
            db_, QStringLiteral("SELECT EMPCODE, PAYCODE FROM P_HTRX_RETRO WHERE RETROPERIOD=:PERIOD AND PAYCYCLE=:CYCLE "
                                "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE"),
            QStringLiteral("P_HTRX_RETRO"));
    return *retroHistoryRows_;
}

RunRowPresence& EmployeeServices::bankAllotmentRows() const
{
    if (!bankAllotmentRows_)
        bankAllotmentRows_ = std::make_unique<RunRowPresence>(
            db_, QStringLiteral("SELECT EMPCODE, TRXID FROM BANKTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE"),
            QStringLiteral("BANKTRX"), true);
    return *bankAllotmentRows_;
}

BonusFactorRows& EmployeeServices::bonusFactorRows() const
{
    if (!bonusFactorRows_)
        bonusFactorRows_ = std::make_unique<BonusFactorRows>(db_);
    return *bonusFactorRows_;
}

void EmployeeServices::LogMessage(const QString& text)
{
    log.LogCount += Money::fromUnits(1);
    if (logSink)
        logSink->logMessage(text);
}

payrules::PayRuleContext EmployeeServices::ruleContext() const
{
    payrules::PayRuleContext ctx = employeeContext.rules;
    ctx.calendar = &employeeCalendar;
    ctx.log = const_cast<RuleLog*>(&ruleLog_);
    return ctx;
}

void HeaderShares::reset(std::size_t levyCount)
{
    takesComputedAmounts = true;
    levies.assign(levyCount, Money());
    levyCleared.assign(levyCount, false);
    levyComputed.assign(levyCount, false);
    fundsPosted = false;
    cpfEmployee = cpfEmployer = Money();
}

void HeaderShares::takeLevy(std::size_t row, Money amount)
{
    if (!takesComputedAmounts)
        return;
    levies[row] = amount;
    levyCleared[row] = false;
}

} // namespace velto::payrun
