#pragma once
// The levies of a pay record as rows of one table. A row names the levy,
// the P_HTRX column its amount is written to, the runs whose records carry
// it and how it is computed; the pay assembly reads, computes and writes
// every row in one loop and the pay-record editor shows and takes typed
// amounts for every row. A new levy is its computation in its own file and
// one line in makeLevies().
//
// SDF and the foreign worker levy are sequenced by the statutory passes
// (they meet the CPF fund class and the community funds in a fixed order
// and have mid-month and weekly rules of their own); the passes address
// them by their row. Every other row is computed by the table's own pass,
// after the levies and funds, in the runs of its run codes.

#include "payengine/pay_passes.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace velto::payrun {

using LevyCompute = std::function<Money(const RunContext&, EmployeeServices&, const EmployeeInputs&, StatutorySteps&, const LevyGroups&)>;

struct Levy {
    QString code;         // as the editor captions it
    QString headerColumn; // the P_HTRX column of its amount
    // The runs whose records carry it (for SDF and FWL the passes decide
    // within them: mid-month, off-cycle and weekly rules).
    RunCodes runCodes;
    LevyCompute compute;
    // Computed again when the employer's CPF paid as items changes the
    // items its wage reads (none: left as computed).
    LevyCompute recompute;
    // Runs in which the editor does not take a typed amount of it.
    std::vector<const char*> notTypedIn;
    // An amount cleared by the passes is written as empty (NULL), not 0.
    bool clearedAsNull = false;
    // Sequenced by the statutory passes rather than by the table's pass.
    bool ownPasses = false;

    bool appliesTo(const RunContext& run) const;
    bool typedIn(const QString& runCode) const;
};

using LevyTable = std::vector<Levy>;

// The rows the statutory passes address.
enum LevyRow : std::size_t { kSdfLevy = 0, kFwlLevy = 1 };

// The levies of every run, SDF and FWL first.
const LevyTable& levies();

// Adds a levy row to the table for the life of the object: a levy kept
// outside the built-in table (a module's, a test's). Made before the run or
// the editor that is to compute it, on the thread that makes them.
class LevyRegistration {
public:
    explicit LevyRegistration(Levy levy);
    ~LevyRegistration();
    LevyRegistration(const LevyRegistration&) = delete;
    LevyRegistration& operator=(const LevyRegistration&) = delete;

private:
    QString code_;
};

// The table's pass: every row not sequenced by the statutory passes, in
// the runs of its run codes.
void computeTableLevies(const RunContext& run, EmployeeServices& env, const EmployeeInputs& in, StatutorySteps& steps,
                        const LevyGroups& groups, HeaderShares& shares);

} // namespace velto::payrun
