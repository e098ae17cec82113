#include "payengine/levies.h"

#include "payengine/statutory_steps.h"

#include <algorithm>
#include <utility>

namespace velto::payrun {

namespace {

LevyTable makeLevies()
{
    using R = const RunContext&;
    using E = EmployeeServices&;
    using I = const EmployeeInputs&;
    using St = StatutorySteps&;
    using G = const LevyGroups&;
    LevyTable t;
    {
        Levy sdf;
        sdf.code = sdf.headerColumn = QStringLiteral("SDF");
        sdf.runCodes = {{"E", "M", "C", "D", "S", "B"}, true};
        sdf.compute = [](R, E env, I in, St steps, G g) {
            return steps.ComputeSdf(env, in, g.mode, g.npl, g.totals, g.cpf, g.funds, g.otherCycles, CpfMode::PayRun);
        };
        // The voluntary items of the other runs are added again by the
        // computation.
        sdf.recompute = [compute = sdf.compute](R run, E env, I in, St steps, G g) {
            g.funds.SindaWageAddition -= g.funds.SdfVoluntaryOtherCycles;
            return compute(run, env, in, steps, g);
        };
        sdf.clearedAsNull = true;
        sdf.ownPasses = true;
        t.push_back(std::move(sdf));
    }
    {
        Levy fwl;
        fwl.code = fwl.headerColumn = QStringLiteral("FWL");
        fwl.runCodes = {{"E", "M"}, true};
        fwl.compute = [](R, E env, I in, St steps, G g) {
            return steps.ComputeFwLevyAndPrMonthWage(env, in, g.rates, g.totals, g.cpf, g.otherCycles);
        };
        fwl.notTypedIn = {"S", "B"};
        fwl.ownPasses = true;
        t.push_back(std::move(fwl));
    }
    return t;
}

LevyTable& table()
{
    static LevyTable t = makeLevies();
    return t;
}

} // namespace

bool Levy::appliesTo(const RunContext& run) const { return runCodes.take(run); }

bool Levy::typedIn(const QString& runCode) const
{
    return std::none_of(notTypedIn.begin(), notTypedIn.end(), [&](const char* c) { return runCode == QLatin1String(c); });
}

const LevyTable& levies() { return table(); }

LevyRegistration::LevyRegistration(Levy levy)
    : code_(levy.code)
{
    table().push_back(std::move(levy));
}

LevyRegistration::~LevyRegistration()
{
    LevyTable& t = table();
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Levy& l) { return l.code == code_ && !l.ownPasses; }), t.end());
}

void computeTableLevies(const RunContext& run, EmployeeServices& env, const EmployeeInputs& in, StatutorySteps& steps,
                        const LevyGroups& groups, HeaderShares& shares)
{
    const LevyTable& t = levies();
    for (std::size_t row = 0; row < t.size(); ++row) {
        if (t[row].ownPasses || !t[row].appliesTo(run))
            continue;
        shares.takeLevy(row, t[row].compute(run, env, in, steps, groups));
        shares.levyComputed[row] = true;
    }
}

} // namespace velto::payrun
