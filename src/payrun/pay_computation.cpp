#include "payrun/pay_computation.h"

#include "payrules/formula_variables.h"

#include "payrun/bonus_passes.h"
#include "payrun/employee_time_rows.h"
#include "payrun/npl_record_rows.h"
#include "payrun/other_cycle_rows.h"
#include "payrun/run_row_presence.h"
#include "payrun/run_setup.h"

namespace velto::payrun {

PayComputation::PayComputation(db::Database& db, const RunSetup& setup)
    : customer(setup.customer)
    , switches(setup.switches)
    , variants(Variants::of(setup.customer))
    , db_(db)
    , setup_(setup)
    , runId_(payrules::NewFormulaRunId())
{
}

PayComputation::~PayComputation() = default;

OtherCycleRows& PayComputation::otherCycleRows() const
{
    if (!otherCycleRows_)
        otherCycleRows_ = std::make_unique<OtherCycleRows>(db_);
    return *otherCycleRows_;
}

EmployeeTimeRows& PayComputation::timeRows() const
{
    if (!timeRows_)
        timeRows_ = std::make_unique<EmployeeTimeRows>(db_);
    return *timeRows_;
}

NoPayRecordRows& PayComputation::noPayRecordRows() const
{
    if (!noPayRecordRows_)
        noPayRecordRows_ = std::make_unique<NoPayRecordRows>(db_);
    return *noPayRecordRows_;
}

RunRowPresence& PayComputation::retroHistoryRows() const
{
    if (!retroHistoryRows_)
        retroHistoryRows_ = std::make_unique<RunRowPresence>(
            db_, QStringLiteral("SELECT EMPCODE, PAYCODE FROM P_HTRX_RETRO WHERE RETROPERIOD=:PERIOD AND PAYCYCLE=:CYCLE "
                                "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE"),
            QStringLiteral("P_HTRX_RETRO"));
    return *retroHistoryRows_;
}

RunRowPresence& PayComputation::bankAllotmentRows() const
{
    if (!bankAllotmentRows_)
        bankAllotmentRows_ = std::make_unique<RunRowPresence>(
            db_, QStringLiteral("SELECT EMPCODE, TRXID FROM BANKTRX WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE"),
            QStringLiteral("BANKTRX"), true);
    return *bankAllotmentRows_;
}

BonusFactorRows& PayComputation::bonusFactorRows() const
{
    if (!bonusFactorRows_)
        bonusFactorRows_ = std::make_unique<BonusFactorRows>(db_);
    return *bonusFactorRows_;
}

void PayComputation::LogMessage(const QString& text)
{
    log.LogCount += Money::fromUnits(1);
    if (logSink)
        logSink->logMessage(text);
}

payrules::PayRuleContext PayComputation::ruleContext() const
{
    payrules::PayRuleContext ctx = employeeContext.rules;
    ctx.calendar = &employeeCalendar;
    ctx.log = const_cast<RuleLog*>(&ruleLog_);
    return ctx;
}

} // namespace velto::payrun
