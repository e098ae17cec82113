/*
 * Wires the concrete steps of a pay run into one set over a single connection and hands them out
 * as a PayRunSteps. The steps share one item store and one run header, and each worker gets a
 * complete set of its own.
 */
#include "payengine/program_steps.h"

namespace velto::payrun {

RunRecurringItemSteps::RunRecurringItemSteps(db::Database& db, ItemSteps& items, RecomputePasses* passes,
                                             payengine::RunHeaderRow* header)
    : RunExchangeRates(db)
    , PayRecurringItemSteps(items, &rates, passes, header)
{
}

RunRecurringItemSteps::~RunRecurringItemSteps() = default;

Money ItemRecomputePasses::AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot)
{
    // The reload must come first, or the formulas would be evaluated with the variables of the
    // earlier load.
    items_.LoadFormulaVariables(env, in);
    return items_.AllowanceAmountWithFormula(env, in, ot);
}

void ItemRecomputePasses::ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals)
{
    items_.ZeroNegativeNett(env, in, totals);
}

// Members are built in declaration order, and later ones take references to earlier ones.
// formulaRun_ is copied before the parameter is moved into items_.
ProgramPayRunSteps::ProgramPayRunSteps(db::Database& db, ui::Prompt& prompt, payrules::FormulaRunContext formulaRun)
    : formulaRun_(formulaRun)
    , itemStore_(db)
    , runHeader_(db)
    , statutory_(db, &prompt, &itemStore_)
    , loans_(db)
    , items_(db, PayItemStepsContext{statutory_, prompt,
                                     [this](const EmployeeServices& env, const RecordKey& key) { return loans_(env, key); }, std::move(formulaRun), &itemStore_, &runHeader_})
    , passes_(items_)
    , recurring_(db, items_, &passes_, &runHeader_)
{
}

namespace {

class ProgramWorkerSteps : public WorkerPayRunSteps {
public:
    ProgramWorkerSteps(db::Database& db, ui::Prompt& prompt, const payrules::FormulaRunContext& formulaRun)
        : own_(db, prompt, formulaRun)
    {
    }
    PayRunSteps steps() override { return own_.steps(); }

private:
    ProgramPayRunSteps own_;
};

} // namespace

// The result refers to members of this object, which must outlive it. The worker maker captures
// its own copy of the formula context and needs no access to this object.
PayRunSteps ProgramPayRunSteps::steps()
{
    return {recurring_, items_, nullptr,
            [formulaRun = formulaRun_](db::Database& db, ui::Prompt& prompt) {
                return std::unique_ptr<WorkerPayRunSteps>(std::make_unique<ProgramWorkerSteps>(db, prompt, formulaRun));
            },
            &statutory_};
}

} // namespace velto::payrun
