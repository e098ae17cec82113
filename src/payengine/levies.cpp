#include "payengine/levies.h"

#include "payengine/statutory_steps.h"

#include <algorithm>
#include <utility>

namespace velto::payrun {

namespace {

LevyTable makeLevies()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using St = StatutorySteps&;
    using P = EmployeePay&;
    LevyTable t;
    {
        Levy sdf;
        sdf.code = sdf.headerColumn = QStringLiteral("SDF");
        sdf.runCodes = {{"E", "M", "C", "D", "S", "B"}, true};
        sdf.compute = [](R, I, St steps, P pay) { return steps.ComputeSdf(pay); };
        // The voluntary items of the other runs are added again by the
        // computation.
        sdf.recompute = [](R, I, St steps, P pay) {
            pay.funds.SindaWageAddition -= pay.funds.SdfVoluntaryOtherCycles;
            return steps.ComputeSdf(pay);
        };
        sdf.clearedAsNull = true;
        sdf.ownPasses = true;
        t.push_back(std::move(sdf));
    }
    {
        Levy fwl;
        fwl.code = fwl.headerColumn = QStringLiteral("FWL");
        fwl.runCodes = {{"E", "M"}, true};
        fwl.compute = [](R, I, St steps, P pay) { return steps.ComputeFwLevyAndPrMonthWage(pay); };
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

void computeTableLevies(const RunContext& run, const EmployeeInputs& in, const PassServices& services, EmployeePay& pay)
{
    const LevyTable& t = levies();
    for (std::size_t row = 0; row < t.size(); ++row) {
        if (t[row].ownPasses || !t[row].appliesTo(run))
            continue;
        pay.shares.takeLevy(row, t[row].compute(run, in, *services.statutory, pay));
        pay.shares.levyComputed[row] = true;
    }
}

} // namespace velto::payrun
