/*
 * Builds the ordered table of statutory steps of a pay run and runs it over one employee. Each
 * pass joins a run-code filter and an optional condition to a body; runPasses walks the table from
 * top to bottom and calls the bodies whose filter accepts the run. The passes return nothing and
 * work through the shared EmployeePay: one leaves shares, CPF, funds or flags there and later ones
 * read or overwrite them, so the order of the table is part of the calculation. The computations
 * are handed in as a set of callables, which lets a table be built over other ones than the
 * default steps.
 */
#include "payengine/pay_passes.h"

#include "common/values/rounding.h"
#include "payengine/levies.h"
#include "payengine/employee_pay.h"
#include "payengine/run_rules.h"
#include "payengine/run_setup.h"
#include "payengine/statutory_steps.h"

#include <algorithm>
#include <utility>

namespace velto::payrun {

RunContext RunContext::forRun(const RunSetup& setup, const QString& period, const QString& runCode,
                              const QString& runKind, bool recalculation)
{
    RunContext r;
    r.period = period;
    r.runCode = runCode;
    r.runKind = runKind.left(255);
    // setup, customer and switches are held as pointers, so the RunSetup must outlive the context
    // and every copy of it.
    r.setup = &setup;
    r.customer = &setup.customer;
    r.variants = Variants::of(setup.customer);
    r.switches = &setup.switches;
    r.recalculation = recalculation;
    return r;
}

bool RunContext::weekly() const { return isWeeklyRunCode(runCode); }

bool RunContext::runCodeIn(std::initializer_list<const char*> codes) const
{
    // The match is exact and case-sensitive; an empty list gives false.
    for (const char* c : codes)
        if (runCode == QLatin1String(c))
            return true;
    return false;
}

bool RunCodes::take(const RunContext& run) const
{
    // The same three-way rule as RunCodePass::appliesTo, which tests its own copy of the codes; a
    // change to one belongs in both.
    return everyCode || (weeklyCodes && run.weekly())
        || std::any_of(codes.begin(), codes.end(), [&](const char* c) { return run.runCode == QLatin1String(c); });
}

namespace {

// A pass whose codes are copied into QStrings, so it does not depend on the RunCodes it was made
// from. It keeps no state between runs: run() is const and whatever it works out goes into the
// EmployeePay.
class RunCodePass : public PayPass {
public:
    RunCodePass(QString name, RunCodes codes, PassBody body, PassCondition when)
        : name_(std::move(name)), weeklyCodes_(codes.weeklyCodes), everyCode_(codes.everyCode), body_(std::move(body)),
          when_(std::move(when))
    {
        for (const char* c : codes.codes)
            codes_.push_back(QString::fromLatin1(c));
    }
    bool appliesTo(const RunContext& run) const override
    {
        const bool code = everyCode_ || (weeklyCodes_ && run.weekly()) || std::find(codes_.begin(), codes_.end(), run.runCode) != codes_.end();
        // The condition can only narrow the codes, never widen them, and is asked only once the
        // code matches; an empty one counts as met. It sees the run alone, so tests on the
        // employee have to stand in the bodies.
        return code && (!when_ || when_(run));
    }
    void run(const RunContext& run, const EmployeeInputs& in, const PassServices& services, EmployeePay& pay) const override
    {
        body_(run, in, services, pay);
    }
    QString name() const override { return name_; }

private:
    QString name_;
    std::vector<QString> codes_;
    bool weeklyCodes_;
    bool everyCode_;
    PassBody body_;
    PassCondition when_;
};

// A mid-month run is the last of an employee who left in the first half
// of the month: his record then takes the end-of-month statutory rules.
bool endOfMonthRules(const RunContext& run, const EmployeeInputs& in)
{
    // The second "M" is a termination code, not the run code: run "M" gives true for an employee
    // with termination code "M" and false for others, while run "E" gives true for everyone.
    return run.runCode == QLatin1String("E") || in.employee.TerminationCode == QLatin1String("M");
}

// Where weekly runs pay advances, this keeps them out of the CPF, SDF and last week's passes; the
// other levies and the CPF shares still run for them.
bool weeklyComputesCpf(const RunContext& run) { return !run.variants.weeklyRunsPayAdvances; }

const RunCodes kEndAndMid{{"E", "M"}};
const RunCodes kOffCycle{{"C", "D", "S", "B"}};

StatutoryComputations makeStatutoryComputations()
{
    StatutoryComputations c;
    // The row is looked up in levies() at each call and must be a valid index there.
    c.levy = [](std::size_t row, const RunContext& run, EmployeeServices& env, const EmployeeInputs& in, StatutorySteps& steps,
                const LevyGroups& groups) { return levies()[row].compute(run, env, in, steps, groups); };
    // A member function stored this way takes its object as the first argument, which is why the
    // passes call it with *services.statutory in front.
    c.prMonthWage = &StatutorySteps::ComputeFwLevyAndPrMonthWage;
    // The step takes a mode that this slot's signature does not have, so the lambda fixes it to
    // PayRun.
    c.cpfFundClass = [](StatutorySteps& steps, EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                        OtherCycleTotals& otherCycles) { steps.DetermineCpfFundClass(env, in, cpf, funds, otherCycles, CpfMode::PayRun); };
    c.communityFunds = &StatutorySteps::PostCommunityFunds;
    c.rmbIncomeTax = &StatutorySteps::ComputeRmbIncomeTax;
    return c;
}

} // namespace

const StatutoryComputations& statutoryComputations()
{
    static const StatutoryComputations c = makeStatutoryComputations();
    return c;
}

PayPassTable makeStatutoryPasses(const StatutoryComputations& computations)
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // The bodies share this copy, so the table stays usable after the caller's computations are
    // gone.
    const auto c = std::make_shared<const StatutoryComputations>(computations);
    // Gathered anew for each computation, so a levy starts from what the earlier passes left in
    // pay.
    const auto levyGroups = [](P pay) { return LevyGroups{pay.mode, pay.rates, pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles}; };
    // A levy of the table that the passes sequence, computed and taken.
    const auto computeLevy = [c, levyGroups](LevyRow row, R run, I in, S services, P pay) {
        pay.shares.takeLevy(row, c->levy(row, run, pay, in, *services.statutory, levyGroups(pay)));
        // Set whatever the amount, so a levy computed as zero can be told from one that was not
        // computed.
        pay.shares.levyComputed[row] = true;
    };
    const auto prMonthWage = [c](I in, S services, P pay) {
        c->prMonthWage(*services.statutory, pay, in, pay.rates, pay.totals, pay.cpf, pay.otherCycles);
    };
    const auto computeSdf = [computeLevy](R run, I in, S services, P pay) { computeLevy(kSdfLevy, run, in, services, pay); };
    const auto computeFwl = [computeLevy](R run, I in, S services, P pay) { computeLevy(kFwlLevy, run, in, services, pay); };
    const auto postFunds = [c](I in, S services, P pay) {
        c->communityFunds(*services.statutory, pay, in, pay.npl, pay.totals, pay.cpf, pay.funds, pay.otherCycles);
        pay.shares.fundsPosted = true;
    };
    // An "E" run goes through the levy, CPF, SDF, funds and income tax, other levies and CPF
    // shares passes, in that order. An "M" run of an employee who is not leaving takes the PR
    // month wage in place of the levy, and gets funds and SDF only from the mid-month passes.
    return {
        // Off-cycle runs pay no levy.
        passFor("off-cycle levy cleared", kOffCycle, [](R, I, S, P pay) { pay.shares.levy(kFwlLevy) = Money(); }),
        // The levy; a mid-month run computes only its side values (the PR
        // month wage and TreatAsPr that the CPF wage rule reads).
        passFor("levy and PR month wage", kEndAndMid,
                [computeFwl, prMonthWage](R run, I in, S services, P pay) {
                    if (endOfMonthRules(run, in))
                        computeFwl(run, in, services, pay);
                    else
                        prMonthWage(in, services, pay);
                }),
        passFor("off-cycle PR month wage", kOffCycle,
                [prMonthWage](R, I in, S services, P pay) {
                    if (services.statutoryFacts.prApprovedInWindow)
                        prMonthWage(in, services, pay);
                }),
        // The CPF fund class and contribution.
        passFor("CPF fund class and contribution", {{"E", "M", "C", "D", "S", "B"}, true},
                [c](R, I in, S services, P pay) {
                    if (!services.statutoryFacts.hasBonusRunItems)
                        services.loadOtherCycleTotals();
                    else
                        c->cpfFundClass(*services.statutory, pay, in, pay.cpf, pay.funds, pay.otherCycles);
                },
                [](R run) { return !run.weekly() || weeklyComputesCpf(run); }),
        passFor("mid-month levy and SDF cleared", {{"M"}},
                [](R run, I in, S, P pay) {
                    // Amounts that are not to be taken from the computation stay as they are. This
                    // has to stand before the mid-month pass that may compute the SDF again, or it
                    // would wipe that result.
                    if (!endOfMonthRules(run, in) && pay.shares.takesComputedAmounts) {
                        pay.shares.levy(kFwlLevy) = Money();
                        pay.shares.levy(kSdfLevy) = Money();
                    }
                }),
        passFor("SDF", {{"E", "M"}, true},
                [computeSdf](R run, I in, S services, P pay) {
                    // Ordinary mid-month employees are left out here; the switches decide on their
                    // SDF further down.
                    if (run.weekly() || endOfMonthRules(run, in))
                        computeSdf(run, in, services, pay);
                },
                [](R run) { return !run.weekly() || weeklyComputesCpf(run); }),
        // The last week of the month (or a leaver's) takes the levy and the
        // funds.
        passFor("last week's levy and funds", {{}, true},
                [computeFwl, postFunds](R run, I in, S services, P pay) {
                    // With WeeksInPeriod 5, run "5" is the last week and qualifies for everyone;
                    // run "4" does so only for termination code "M". The number is compared as
                    // plain decimal text, so a code such as "05" would not match.
                    if (in.employee.TerminationCode == QLatin1String("M") || QString::number(in.window.WeeksInPeriod) == run.runCode) {
                        computeFwl(run, in, services, pay);
                        postFunds(in, services, pay);
                    }
                },
                weeklyComputesCpf),
        // Mid-month funds and SDF by the customer's and the company's switches.
        passFor("mid-month funds, SDF cleared", {{"M"}},
                [postFunds](R run, I in, S services, P pay) {
                    if (!endOfMonthRules(run, in)) {
                        // Only marks the SDF as cleared; the amount itself is not touched here.
                        pay.shares.levyCleared[kSdfLevy] = true;
                        postFunds(in, services, pay);
                    }
                },
                [](R run) { return run.variants.midMonthPostsCommunityFunds; }),
        passFor("mid-month funds and SDF", {{"M"}},
                [computeSdf, postFunds](R run, I in, S services, P pay) {
                    if (endOfMonthRules(run, in))
                        return;
                    // The community funds switch wins: with it on, funds are posted without SDF
                    // even if the sdf switch is on too. With it off, any one of the three other
                    // conditions brings both, and with none of them nothing happens.
                    if (run.switches->communityFunds) {
                        postFunds(in, services, pay);
                    } else if (services.statutoryFacts.paidIntoWindow || run.variants.midMonthComputesSdf || run.switches->sdf) {
                        postFunds(in, services, pay);
                        computeSdf(run, in, services, pay);
                    }
                }),
        passFor("funds and income tax", {{"E", "M", "C", "D", "S", "B"}},
                [c, postFunds](R run, I in, S services, P pay) {
                    // In a mid-month run this serves only leavers, whom the mid-month passes above
                    // skip, while off-cycle codes qualify whatever the termination code.
                    if (endOfMonthRules(run, in) || run.runCodeIn({"C", "D", "S", "B"})) {
                        postFunds(in, services, pay);
                        c->rmbIncomeTax(*services.statutory, pay, in, pay.cpf, pay.otherCycles);
                    }
                }),
        passFor("off-cycle SDF", kOffCycle, [computeSdf](R run, I in, S services, P pay) { computeSdf(run, in, services, pay); }),
        // The other levies of the table, each in the runs of its run codes.
        passFor("other levies", RunCodes::everyRun(),
                [levyGroups](R run, I in, S services, P pay) {
                    computeTableLevies(run, pay, in, *services.statutory, levyGroups(pay), pay.shares);
                }),
        // The CPF shares onto the header, unless the user typed them in the
        // editor.
        passFor("CPF shares", RunCodes::everyRun(),
                [](R run, I, S, P pay) {
                    const bool withPeriodRun = run.bonus.BonusWithPeriodRun;
                    // A bonus paid with the period run takes the computed shares even over typed
                    // ones. The header gets them rounded to 2 decimals, while pay.cpf keeps the
                    // unrounded values.
                    if (withPeriodRun || pay.shares.takesComputedAmounts) {
                        pay.shares.cpfEmployee = common::RoundDec(2, pay.cpf.EmployeeCpf);
                        pay.shares.cpfEmployer = common::RoundDec(2, pay.cpf.EmployerCpf);
                        pay.flags.CpfWrittenFromComputation = withPeriodRun || (pay.mode.EditorInput && !pay.mode.EditorInput->typed);
                    } else {
                        pay.flags.CpfWrittenFromComputation = false;
                        // Here the flow is reversed: the header's shares replace the computed ones
                        // in pay.cpf, so that the weekly funds pass below reads the same figures
                        // as the header shows.
                        pay.cpf.EmployeeCpf = pay.shares.cpfEmployee;
                        pay.cpf.EmployerCpf = pay.shares.cpfEmployer;
                    }
                }),
        passFor("weekly funds", {{}, true}, [postFunds](R, I in, S services, P pay) { postFunds(in, services, pay); },
                [](R run) { return run.variants.weeklyRunsPostCommunityFunds || run.switches->communityFunds; }),
    };
}

std::shared_ptr<const PayPass> passFor(const char* name, RunCodes codes, PassBody body, PassCondition when)
{
    return std::make_shared<RunCodePass>(QString::fromUtf8(name), codes, std::move(body), std::move(when));
}

std::shared_ptr<const PayPass> passFor(RunCodes codes, PassBody body, PassCondition when)
{
    // A pass made without a name shows up as an empty entry in PassNames.
    return passFor("", codes, std::move(body), std::move(when));
}

const PayPassTable& statutoryPasses()
{
    // Built on the first call and shared by all employees and runs after it, which works because
    // the passes hold no state of their own.
    static const PayPassTable table = makeStatutoryPasses(statutoryComputations());
    return table;
}

QStringList PassNames(const PayPassTable& table)
{
    QStringList out;
    // Table order, with no filtering by run, so each position matches that of the pass in the
    // table.
    for (const auto& pass : table)
        out << pass->name();
    return out;
}

void runPasses(const PayPassTable& table, const RunContext& run, const PassServices& services, EmployeePay& pay)
{
    // Taken once as a reference: the passes change pay while they read the inputs through it.
    const EmployeeInputs& in = pay.in();
    for (const auto& pass : table)
        if (pass->appliesTo(run))
            pass->run(run, in, services, pay);
}

} // namespace velto::payrun
