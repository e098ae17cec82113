#pragma once
// The per-employee sequence as an ordered table of passes. A pass says
// from the run alone whether it takes part (`appliesTo`: run code, run kind,
// customer switches) and then reads the employee's inputs and writes his
// pay (`run`). The table keeps the order in which the rules must meet; a
// new rule is its computation in its own file and one line in the table (a
// new levy: one line in the levy table of levies.h).

#include "common/session/customer_profile.h"
#include "payengine/customer_variants.h"
#include "payengine/employee_state.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace velto::payrun {

class EmployeeRecord;
class ItemSteps;
class EmployeePay;
class EmployeeServices;
class RecurringItemSteps;
class StatutorySteps;
struct RunSetup;
struct RunSwitches;

// What a run is, fixed for all its employees: made once, from the run's
// options and set-up, before the first employee.
struct RunContext {
    QString period;   // "YYYYMM"
    QString runCode;  // "M", "E", "B", "S", "C", "D", "1".."5"
    // "", "WEEKLY", "TIMECLK", "VOLCPF", "GRP", "BONUS", "BONUSTRIAL", "SPECIAL", "ADV", "SADVANCE", "VIZ",
    // "SVS", "LV", "ENC", "DEDLV", "MED"; up to 255 characters
    QString runKind;
    const RunSetup* setup = nullptr;
    const common::CustomerProfile* customer = nullptr;
    Variants variants;
    const RunSwitches* switches = nullptr;
    // What the run forms and the session chose for the run.
    RunChoices choices;
    // The bonus run's choices, as the bonus run form made them.
    BonusChoices bonus;
    // The recalculation of one record at a time (the editor, the time-clock
    // transfer, the allowance import), of a new record as well as an
    // existing one.
    bool recalculation = false;

    // setup: the run's, read once; it outlives the context.
    static RunContext forRun(const RunSetup& setup, const QString& period, const QString& runCode,
                             const QString& runKind, bool recalculation);
    bool weekly() const;
    bool runCodeIn(std::initializer_list<const char*> codes) const;
};

class PayPass {
public:
    virtual ~PayPass() = default;
    virtual bool appliesTo(const RunContext& run) const = 0;
    virtual void run(const RunContext& run, const EmployeeInputs& in, const PassServices& services, EmployeePay& pay) const = 0;
    // What the pass does, as the listing of a run's order names it.
    virtual QString name() const { return QString(); }
};

using PayPassTable = std::vector<std::shared_ptr<const PayPass>>;

// A pass of the given run codes; `weeklyCodes` adds every weekly run code,
// `everyCode` takes any run. `when` narrows it by the run's other
// properties.
struct RunCodes {
    std::vector<const char*> codes;
    bool weeklyCodes = false;
    bool everyCode = false;
    bool take(const RunContext& run) const;
    // Every run, whatever its code.
    static RunCodes everyRun() { return {{}, false, true}; }
};
using PassBody = std::function<void(const RunContext&, const EmployeeInputs&, const PassServices&, EmployeePay&)>;
using PassCondition = std::function<bool(const RunContext&)>;
std::shared_ptr<const PayPass> passFor(const char* name, RunCodes codes, PassBody body, PassCondition when = {});
std::shared_ptr<const PayPass> passFor(RunCodes codes, PassBody body, PassCondition when = {});

// The names of the table's passes, in their order.
QStringList PassNames(const PayPassTable& table);

// The groups of the pay a levy of the levy table computes with. The rows
// read and change different groups (SDF the fund and MSO wages and the
// editor's leave balance, the foreign worker levy the CPF wages of the PR
// month, a module's levy what it likes of the totals), so every row's
// computation is handed these; the overtime, the step flags and the header
// shares, which the caller takes the amount into, are none of a levy's.
struct LevyGroups {
    RecordMode& mode;
    const RateState& rates;
    const NplState& npl;
    const PayTotals& totals;
    CpfState& cpf;
    FundState& funds;
    OtherCycleTotals& otherCycles;
};

// What the statutory passes compute with. The run's are the statutory
// steps' and the levy rows' own; a table made with others (fixed results in
// a test) keeps the same passes in the same order.
struct StatutoryComputations {
    // A levy the passes sequence (SDF, FWL), by its row of levies().
    std::function<Money(std::size_t row, const RunContext&, EmployeeServices&, const EmployeeInputs&, StatutorySteps&, const LevyGroups&)>
        levy;
    // The foreign worker levy's side values alone: the PR month wage and
    // TreatAsPr that the CPF wage rule reads.
    std::function<void(StatutorySteps&, EmployeeServices&, const EmployeeInputs&, const RateState&, const PayTotals&, CpfState&,
                       OtherCycleTotals&)>
        prMonthWage;
    std::function<void(StatutorySteps&, EmployeeServices&, const EmployeeInputs&, CpfState&, FundState&, OtherCycleTotals&)> cpfFundClass;
    std::function<void(StatutorySteps&, EmployeeServices&, const EmployeeInputs&, const NplState&, PayTotals&, const CpfState&, FundState&,
                       const OtherCycleTotals&)>
        communityFunds;
    std::function<void(StatutorySteps&, EmployeeServices&, const EmployeeInputs&, const CpfState&, const OtherCycleTotals&)> rmbIncomeTax;
};
const StatutoryComputations& statutoryComputations();

// The levy, CPF and fund passes of the pay assembly, in their order, up to
// the CPF shares on the header.
const PayPassTable& statutoryPasses();
// The same passes computing with the given computations.
PayPassTable makeStatutoryPasses(const StatutoryComputations& computations);

// Runs every pass of the table that applies to the run, in order, with the
// employee's inputs the pay holds and the services the table's passes
// compute with.
void runPasses(const PayPassTable& table, const RunContext& run, const PassServices& services, EmployeePay& pay);

} // namespace velto::payrun
