#pragma once
// The step set the program runs a pay run with: the recurring items, the
// item passes with the pay assembly and the Singapore statutory steps, run
// in the order of the per-employee pass table. The pay-run form, the
// benchmark and the end-to-end tests all take this one set, so what they
// exercise is what the user runs.

#include "payengine/exchange_rates.h"
#include "payengine/loan_source.h"
#include "payengine/pay_item_steps.h"
#include "payengine/pay_run_steps.h"
#include "payengine/recurring_steps.h"
#include "payengine/statutory_steps.h"

#include <memory>

namespace velto::ui {
class Prompt;
}

namespace velto::payrun {

// The second computation pass over the item steps: the formula variables
// reloaded and the formulas evaluated again, and the nett floor.
class ItemRecomputePasses : public RecomputePasses {
public:
    explicit ItemRecomputePasses(PayItemSteps& items)
        : items_(items)
    {
    }
    Money AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot) override;
    void ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals) override;

private:
    PayItemSteps& items_;
};

// The run's exchange rates; a base of the steps below, so it exists before
// them.
struct RunExchangeRates {
    explicit RunExchangeRates(db::Database& db) : rates(db) {}
    ExchangeRates rates;
};

// The recurring-item steps with the run's exchange rates: a missing rate
// is noted in the error log of the employee whose items are being posted.
class RunRecurringItemSteps : private RunExchangeRates, public PayRecurringItemSteps {
public:
    RunRecurringItemSteps(db::Database& db, ItemSteps& items, RecomputePasses* passes,
                          payengine::RunHeaderRow* header = nullptr);
    ~RunRecurringItemSteps() override;
};

class ProgramPayRunSteps {
public:
    ProgramPayRunSteps(db::Database& db, ui::Prompt& prompt, payrules::FormulaRunContext formulaRun = {});
    ProgramPayRunSteps(const ProgramPayRunSteps&) = delete;
    ProgramPayRunSteps& operator=(const ProgramPayRunSteps&) = delete;

    // With a maker of the same steps for each worker of a run on several
    // connections.
    PayRunSteps steps();
    PayItemSteps& items() { return items_; }
    StatutorySteps& statutory() { return statutory_; }

private:
    payrules::FormulaRunContext formulaRun_;
    // The employee's pay items of the run, as every step reads and writes them.
    payengine::PayItemStore itemStore_;
    // The employee's own header of the run, read once between two writes.
    payengine::RunHeaderRow runHeader_;
    // The statutory steps of the run the computation belongs to: the CPF,
    // levy and fund set-up is read for the computation's period and run
    // code, and read again when a later run of the same form has others.
    StatutorySteps statutory_;
    RunLoanInstalments loans_;
    PayItemSteps items_;
    ItemRecomputePasses passes_;
    RunRecurringItemSteps recurring_;
};

} // namespace velto::payrun
