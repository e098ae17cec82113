/*
 * Wires the pay-run steps of a program together: the statutory, loan, item, recompute and
 * recurring steps are built as one set over a single database and handed to the run by steps().
 * The set shares one item store and one run header, so that its parts work on the same rows.
 * Statutory calls pass through an adapter that keeps its CpfStatutorySteps until the run changes.
 * Workers get complete sets of their own from the factory inside steps().
 */
#include "payrun/program_steps.h"

namespace velto::payrun {

RunStatutorySteps::RunStatutorySteps(db::Database& db, ui::Prompt* prompt, payengine::PayItemStore* items)
    : db_(db)
    , prompt_(prompt)
    , items_(items)
{
}

RunStatutorySteps::~RunStatutorySteps() = default;

CpfStatutorySteps& RunStatutorySteps::of(const PayComputation& pc) const
{
    // Rebuilt when the run id, period or run code differs from the last call, so employees of one
    // run share the object. The reference returned lasts only until the next rebuild and must not
    // be kept.
    if (!steps_ || runId_ != pc.runId() || period_ != pc.Period || runCode_ != pc.RunCode) {
        steps_ = std::make_unique<CpfStatutorySteps>(db_, pc.Period, pc.RunCode, nullptr, prompt_);
        if (items_)
            steps_->shareItemStore(*items_);
        // The keys are noted last: if the building throws, the old keys stay and the next call
        // builds again.
        runId_ = pc.runId();
        period_ = pc.Period;
        runCode_ = pc.RunCode;
    }
    return *steps_;
}

Money RunStatutorySteps::ComputeSdf(PayComputation& pc) { return of(pc).ComputeSdf(pc); }
Money RunStatutorySteps::ComputeFwLevyAndPrMonthWage(PayComputation& pc) { return of(pc).ComputeFwLevyAndPrMonthWage(pc); }
void RunStatutorySteps::DetermineCpfFundClass(PayComputation& pc) { of(pc).DetermineCpfFundClass(pc); }
Money RunStatutorySteps::PostCommunityFunds(PayComputation& pc) { return of(pc).PostCommunityFunds(pc); }
Money RunStatutorySteps::ComputeRmbIncomeTax(PayComputation& pc) { return of(pc).ComputeRmbIncomeTax(pc); }
void RunStatutorySteps::EmployerCpfAfterNpl(PayComputation& pc, const AssembledHeader& h) { of(pc).EmployerCpfAfterNpl(pc, h); }
void RunStatutorySteps::ComputeVariableCpf(PayComputation& pc) { of(pc).ComputeVariableCpf(pc); }
void RunStatutorySteps::ComputeCpfOnAllowanceItems(PayComputation& pc, AssembledHeader& h) { of(pc).ComputeCpfOnAllowanceItems(pc, h); }
void RunStatutorySteps::ConvertCpfToAllowanceItem(PayComputation& pc, AssembledHeader& h) { of(pc).ConvertCpfToAllowanceItem(pc, h); }
bool RunStatutorySteps::SrsActive(const PayComputation& pc) const { return of(pc).SrsActive(pc); }
void RunStatutorySteps::ClearSrsAmounts(PayComputation& pc) { of(pc).ClearSrsAmounts(pc); }
void RunStatutorySteps::PostSrsAmounts(PayComputation& pc, Money employeeCpf, Money employerCpf, AssembledHeader& h)
{
    of(pc).PostSrsAmounts(pc, employeeCpf, employerCpf, h);
}
std::optional<Money> RunStatutorySteps::LevyDailyRate(PayComputation& pc) { return of(pc).LevyDailyRate(pc); }
void RunStatutorySteps::CompleteCpfTrail(PayComputation& pc) { of(pc).CompleteCpfTrail(pc); }

RunExchangeRates::RunExchangeRates(db::Database& db)
    : rates(db, [this](const QString& notice) {
        // Outside PostRecurringAllowances posting is null and a notice is dropped. The callback
        // holds this, so the object must stay where it was built.
        if (posting)
            posting->LogMessage(notice);
    })
{
}

RunRecurringItemSteps::RunRecurringItemSteps(db::Database& db, ItemSteps& items, RecomputePasses* passes,
                                             payengine::RunHeaderRow* header)
    : RunExchangeRates(db)
    , PayRecurringItemSteps(items, &rates, passes, header)
{
}

RunRecurringItemSteps::~RunRecurringItemSteps() = default;

bool RunRecurringItemSteps::PostRecurringAllowances(PayComputation& pc, bool checkOnly)
{
    // Notices go to this employee's computation while posting runs. Reset clears the pointer on a
    // throw as well, so no later notice reaches a computation that is gone.
    posting = &pc;
    struct Reset {
        PayComputation*& p;
        ~Reset() { p = nullptr; }
    } reset{posting};
    return PayRecurringItemSteps::PostRecurringAllowances(pc, checkOnly);
}

Money ItemRecomputePasses::AllowanceAmountWithFormula(PayComputation& pc)
{
    items_.LoadFormulaVariables(pc);
    return items_.AllowanceAmountWithFormula(pc);
}

void ItemRecomputePasses::ZeroNegativeNett(PayComputation& pc) { items_.ZeroNegativeNett(pc); }

// formulaRun is copied into formulaRun_ before the parameter is moved into items_, as steps()
// still needs the copy. Members are built in the order the class declares them, so that order must
// keep formulaRun_ ahead of items_.
ProgramPayRunSteps::ProgramPayRunSteps(db::Database& db, ui::Prompt& prompt, payrules::FormulaRunContext formulaRun)
    : formulaRun_(formulaRun)
    , itemStore_(db)
    , runHeader_(db)
    , statutory_(db, &prompt, &itemStore_)
    , loans_(db)
    , items_(db, PayItemStepsContext{statutory_, prompt, nullptr,
                                     [this](PayComputation& pc) { return loans_(pc); }, std::move(formulaRun), &itemStore_, &runHeader_})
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

PayRunSteps ProgramPayRunSteps::steps()
{
    // The factory captures formulaRun by value and does not need this object later, but
    // &statutory_ points into it, so the object must outlive the run.
    return {recurring_, items_, nullptr,
            [formulaRun = formulaRun_](db::Database& db, ui::Prompt& prompt) {
                return std::unique_ptr<WorkerPayRunSteps>(std::make_unique<ProgramWorkerSteps>(db, prompt, formulaRun));
            },
            &statutory_};
}

} // namespace velto::payrun
