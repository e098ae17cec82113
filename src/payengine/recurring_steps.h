#pragma once
// The recurring-item steps of the run: the employee's recurring items
// posted into the run, and the second pass that recomputes the variable
// items of a record after its assembly.

#include "payengine/pay_header_store.h"
#include "payengine/item_steps.h"
#include "payengine/pay_passes.h"
#include "payengine/recurring_item_steps.h"
#include "payengine/recurring_items.h"

#include <QStringList>

#include <memory>

namespace velto::db {
class Query;
}

namespace velto::payrun {

// What the second pass needs of the formula and assembly areas that this
// interface does not cover yet: the formula pass over the employee's items
// (its variables reloaded) and the nett floor of one customer. A program
// without them passes none: the pass then leaves AllowancePassResult and a
// negative nett as they are.
class RecomputePasses {
public:
    virtual ~RecomputePasses() = default;
    // Reloads the employee's formula variables and runs the allowance
    // amount pass with formulas; returns its result.
    virtual Money AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot) = 0;
    virtual void ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals) = 0;
};

class PayRecurringItemSteps : public RecurringItemSteps {
public:
    // items: the steps the second pass runs again. rates: the
    // exchange rates of foreign-currency items (none: such an item stops
    // the employee with the missing-rate error). passes may be null.
    // header: the run's own header row as the item steps read it (none:
    // read here).
    PayRecurringItemSteps(ItemSteps& items, ExchangeRateSource* rates = nullptr,
                          RecomputePasses* passes = nullptr, payengine::RunHeaderRow* header = nullptr);
    ~PayRecurringItemSteps() override;

    bool PostRecurringAllowances(EmployeeServices& env, RecordKey& key, const RunDates& window, bool checkOnly) override;
    void RecomputeVariableItems(EmployeePay& pay) override;
    // The steps of the second pass by name, in their order.
    static QStringList RecomputeStepNames();

private:
    RecurringItemPoster& poster(db::Database& db);
    // The second pass's passes in their order, each a step of these steps
    // handed the groups of the pay it reads and writes; their names need
    // no steps.
    static PayPassTable makeRecomputePasses(PayRecurringItemSteps* self);
    void allowanceAmountsWithFormulas(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot, PayTotals& totals);
    void startValuesFromHeader(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, CpfState& cpf,
                               FundState& funds);
    void offPeriodRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot, NplState& npl,
                            PayTotals& totals, CpfState& cpf, FundState& funds, StepFlags& flags);
    void formulaAndRatePass(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                            OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                            StepFlags& flags);
    void overtimePay(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                     CpfState& cpf, FundState& funds, const StepFlags& flags);
    void noPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, OtState& ot,
                         NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, const StepFlags& flags);
    void assembleAgain(EmployeePay& pay);
    void zeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals);

    ItemSteps& items_;
    const PayPassTable recompute_;
    ExchangeRateSource* rates_;
    RecomputePasses* passes_;
    db::Database* db_ = nullptr;
    std::unique_ptr<RecurringItemPoster> poster_;
    std::unique_ptr<db::Query> headerBasic_;
    payengine::RunHeaderRow* runHeader_;
};

} // namespace velto::payrun
