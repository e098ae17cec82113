/*
 * Builds the ordered table of passes that turns one employee's context into a finished pay record.
 * Each row pairs a body with the run codes it serves and, where needed, a condition on the run;
 * paysPeriod sends a run either to the off-cycle rows or to the two groups of period rows, and the
 * closing rows serve both. Conditions see only the RunContext, so tests on the employee, such as
 * leaving dates or pay type, sit inside the bodies. The bodies pass results on through the shared
 * EmployeePay: rates, overtime, no-pay leave, totals and flags. Row order therefore matters, since
 * later rows use what earlier ones left there.
 */
#include "payengine/employee_passes.h"

#include "payengine/backpay_passes.h"
#include "payengine/bank_allotment_passes.h"
#include "payengine/guaranteed_ot_passes.h"
#include "payengine/claims_passes.h"
#include "payengine/encashment_passes.h"
#include "payengine/item_steps.h"
#include "payengine/leave_incentive_passes.h"
#include "payengine/medical_benefit_passes.h"
#include "payengine/npl_passes.h"
#include "payengine/ns_pay_passes.h"
#include "payengine/ot_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/recurring_item_steps.h"
#include "payengine/run_item_passes.h"
#include "payengine/run_rules.h"
#include "payengine/run_setup.h"
#include "payengine/time_clock_line_pass.h"

namespace velto::payrun {

namespace {

// The match is exact and case-sensitive. A run with a blank kind matches none of the names used
// here, so the passes for an ordinary run test runKind.isEmpty() instead.
bool runKindIs(const RunContext& run, const char* kind) { return run.runKind == QLatin1String(kind); }

// These two kinds have item passes of their own in both halves of the table, which is why
// periodItemsRun shuts them out of the ordinary period items.
bool bonusOrSpecialKind(const RunContext& run) { return runKindIs(run, "BONUS") || runKindIs(run, "SPECIAL"); }
bool paysMedicalBenefit(const RunContext& run) { return run.variants.paysMedicalBenefit; }

// A period run whose items come from the period: neither a bonus nor a
// special run kind.
bool periodItemsRun(const RunContext& run) { return paysPeriod(run) && !bonusOrSpecialKind(run); }

// Gives an empty string when the run has no setup or no company row. The form of the caller's test
// then decides: a check for "T" fails on the empty text, while a check for not "F" passes, so
// LINK_CLAIM without a value leaves claims out of an off-cycle "MED" run but lets them into a
// period run.
QString companyParameter(const RunContext& run, const char* column)
{
    return run.setup && run.setup->companyParameters ? run.setup->companyParameters->text(QLatin1String(column)) : QString();
}

// Salaried pay types and the half-month working-day customers compute the
// basic; the others take it from the header the time clock or the user
// filled.
bool basicFromHeader(const SetupRow& employeeRow, const Variants& variants)
{
    // Only the first letter counts: any code that starts with a capital S has its basic computed,
    // while a blank pay type is taken from the header.
    const QString payType = employeeRow.text(QStringLiteral("PAY_TYPE"));
    return !payType.startsWith(QLatin1Char('S')) && !variants.basicByHalfMonthWorkingDays;
}

// Writes the header's rates in either case, but returns stored values only for a header that was
// there beforehand. A new header yields default HeaderValues, so the caller starts with the
// default basic and pay days.
HeaderValues headerOfRun(EmployeeRecord& record)
{
    // Must be asked before writeHeaderRates, because the question is whether the run or the user
    // had already filled a header, not whether one exists after the write.
    const bool existed = record.headerExists();
    record.writeHeaderRates();
    return existed ? record.readHeader() : HeaderValues();
}

// Used by the rows that any run code may reach; their limits, if they have some, are in the
// condition. Back pay is the one row with its own list of codes.
const RunCodes kEveryRun = RunCodes::everyRun();

// A pass of new records only: a recalculated record keeps what it holds
// from the employee's master rows as the run or the user left it.
PassBody newRecordsOnly(PassBody body)
{
    // The body is moved into the returned lambda, so the wrapper owns it for as long as the table
    // lives. The test waits until the pass is applied because SingleRecordMode belongs to the
    // employee's pay object; the row stays in the table and simply does nothing for a recalculated
    // record.
    return [body = std::move(body)](const RunContext& run, const EmployeeInputs& in, const PassServices& services, EmployeePay& pay) {
        if (!pay.mode.SingleRecordMode)
            body(run, in, services, pay);
    };
}

// The passes of every run's start, and of the runs outside the period's pay.
PayPassTable offCyclePasses()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // The exact opposite of paysPeriod, so no run can take both the off-cycle and the period
    // header. The conditions below capture it by copy, since the table outlives this function and
    // a captured reference would dangle.
    const auto offCycle = [](R run) { return !paysPeriod(run); };
    return {
        passFor("fund class converted to PR", kEveryRun, [](R, I, S, P pay) { ConvertFundClassToPr(pay.database(), pay.key, pay.employeeRow, pay.cpf); }),

        // Runs outside the period's pay (bonus, special, claims ...).
        passFor("off-cycle header and basic", kEveryRun,
                [](R run, I, S services, P pay) {
                    // The same steps as headerOfRun, with the bonus amount cleared as well, so
                    // that the bonus and special passes further down begin from a fresh total. The
                    // existence check again has to come before the write.
                    const HeaderValues header = [&] {
                        const bool existed = services.record->headerExists();
                        services.record->writeHeaderRates();
                        pay.totals.BonusAmount = Money();
                        return existed ? services.record->readHeader() : HeaderValues();
                    }();
                    // Three cases: a run with a kind, or a pay type that is not computed, takes
                    // both basic and pay days from the header; termination code "NT" takes the
                    // basic alone and leaves PayDays as it stands; the rest are computed. A
                    // "BONUS" run on a new header thus gets the default basic and pay days, even
                    // for salaried staff.
                    if (!run.runKind.isEmpty() || basicFromHeader(pay.employeeRow, pay.variants)) {
                        pay.totals.RunBasic = header.basic;
                        pay.totals.PayDays = header.payDay;
                    } else if (pay.employee.TerminationCode == QLatin1String("NT")) {
                        pay.totals.RunBasic = header.basic;
                    } else {
                        services.record->computeBasicSalary(header);
                    }
                    // Has to follow the choice above, which settles RunBasic. The argument is true
                    // here even for a run with a kind, unlike in the period header pass.
                    services.record->startValues(true);
                },
                offCycle),
        passFor("off-cycle bonus items", kEveryRun,
                [](R run, I, S services, P pay) {
                    services.items->ProcessBonusRunItems(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf,
                                                         pay.funds, pay.flags, run.runKind);
                },
                [offCycle](R run) { return offCycle(run) && runKindIs(run, "BONUS"); }),
        passFor("off-cycle special items", kEveryRun,
                [](R run, I, S services, P pay) {
                    // Set before the recurring allowances are posted, so that the posting already
                    // finds it. This pass does not clear it again, so it stays on for the
                    // employee's later passes.
                    if (run.variants.specialRunProration)
                        pay.mode.RecomputeRecurringRows = true;
                    // Recurring allowances go in before the special items here; the period's
                    // special pass has the two calls the other way round.
                    services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false);
                    services.items->ProcessSpecialRunItems(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf,
                                                           pay.funds, pay.flags, run.runKind);
                    // Cleared last because the calls above are handed the pay object and its
                    // flags; the passes that follow must start with the formula pass counted as
                    // not done.
                    pay.flags.FormulaPassDone = false;
                },
                [offCycle](R run) { return offCycle(run) && runKindIs(run, "SPECIAL"); }),
        // The customer whose bonus or special item is last year's unclaimed
        // medical benefit.
        passFor("off-cycle remaining medical benefit", kEveryRun, [](R, I, S, P pay) { PostRemainingMedicalBenefit(pay.database(), *pay.ruleLog(), pay.key, pay.run().choices, pay.employeeRow, pay.variants); },
                [offCycle](R run) { return offCycle(run) && bonusOrSpecialKind(run) && paysMedicalBenefit(run); }),
        passFor("off-cycle medical claims", kEveryRun, [](R, I, S, P pay) { TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); },
                [offCycle](R run) {
                    return offCycle(run) && runKindIs(run, "MED") && companyParameter(run, "LINK_CLAIM") == QLatin1String("T");
                }),
        passFor("off-cycle formula and rate pass", kEveryRun,
                [](R, I, S services, P pay) {
                    // Runs under the same condition as the claims transfer above, so the amounts
                    // and rate bases are worked out after the claims have been brought in.
                    AllowanceAmountAndRateBases(*services.items, pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals,
                                                pay.cpf, pay.funds, pay.flags);
                    // FormulaPassDone is read only now, after AllowanceAmountAndRateBases has had
                    // the flags in hand, so a change made there reaches this call. Swapping the
                    // two calls would pass on the older value.
                    services.items->ComputeRateBases(pay, pay.in(), pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds,
                                                     QStringLiteral("OTNPL"), pay.flags.FormulaPassDone);
                },
                [offCycle](R run) {
                    return offCycle(run) && runKindIs(run, "MED") && companyParameter(run, "LINK_CLAIM") == QLatin1String("T");
                }),
        passFor("off-cycle computed rows reset", kEveryRun, [](R, I, S services, P pay) { pay.flags.AllowanceRowsReset = services.items->ResetComputedAllowanceRows(pay, pay.in()); },
                offCycle),
    };
}

// The period's runs: the header, the basic and the items of the run's kind.
PayPassTable periodItemPasses()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // A run takes the header row and then the rows of its kind. An "ENC" run, for example, goes
    // through header, leave encashment and the reset of computed rows; a run with a blank kind
    // goes through header, recurring allowances, service points, a leaver's encashment and the
    // reset. The reset closes the group, so it comes after these items are posted.
    return {
        // The period's runs.
        passFor("period header and basic", kEveryRun,
                [](R run, I, S services, P pay) {
                    const HeaderValues header = headerOfRun(*services.record);
                    // A run with a kind never computes a basic here: it keeps the header's figures
                    // whatever the pay type, and startValues gets false. "TIMECLK" and "SADVANCE"
                    // runs set the basic again in later passes.
                    if (!run.runKind.isEmpty()) {
                        pay.totals.RunBasic = header.basic;
                        pay.totals.PayDays = header.payDay;
                        services.record->startValues(false);
                        return;
                    }
                    // A weekly run with a blank kind stays with the header even for salaried pay
                    // types, which would otherwise have their basic computed.
                    if (run.weekly() || basicFromHeader(pay.employeeRow, pay.variants)) {
                        pay.totals.PayDays = header.payDay;
                        pay.totals.RunBasic = header.basic;
                    } else if (pay.employee.TerminationCode == QLatin1String("NT")) {
                        // As in the off-cycle pass, "NT" keeps the basic on the header instead of
                        // computing one, and PayDays is not set.
                        pay.totals.RunBasic = header.basic;
                    } else {
                        services.record->computeBasicSalary(header);
                    }
                    services.record->startValues(true);
                },
                paysPeriod),
        passFor("bonus or special computed rows reset", kEveryRun, [](R, I, S services, P pay) { pay.flags.AllowanceRowsReset = services.items->ResetComputedAllowanceRows(pay, pay.in()); },
                [](R run) { return paysPeriod(run) && bonusOrSpecialKind(run); }),
        passFor("bonus items", kEveryRun,
                [](R run, I, S services, P pay) {
                    services.items->ProcessBonusRunItems(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf,
                                                         pay.funds, pay.flags, run.runKind);
                },
                [](R run) { return paysPeriod(run) && runKindIs(run, "BONUS"); }),
        // The customer's own special-run items sit after this pass.
        passFor("special items", kEveryRun,
                [](R run, I, S services, P pay) {
                    services.items->ProcessSpecialRunItems(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf,
                                                           pay.funds, pay.flags, run.runKind);
                    services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false);
                },
                [](R run) { return paysPeriod(run) && runKindIs(run, "SPECIAL"); }),
        passFor("remaining medical benefit", kEveryRun, [](R, I, S, P pay) { PostRemainingMedicalBenefit(pay.database(), *pay.ruleLog(), pay.key, pay.run().choices, pay.employeeRow, pay.variants); },
                [](R run) { return paysPeriod(run) && bonusOrSpecialKind(run) && paysMedicalBenefit(run); }),
        // The items of the runs that pay one kind of item, the claims and the
        // leave encashment.
        passFor("service award item", kEveryRun, [](R, I, S, P pay) { PostServiceAwardItem(pay.database(), *pay.ruleLog(), pay.key, pay.run().choices, pay.employeeRow, pay.career, pay.variants); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "SVS"); }),
        passFor("VIZ item", kEveryRun, [](R, I, S, P pay) { PostVizItem(pay.database(), pay.key, pay.run().choices, pay.career); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "VIZ"); }),
        passFor("advance with repayments", kEveryRun, [](R, I in, S, P pay) { PostAdvanceWithRepayments(pay, in); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "ADV"); }),
        passFor("special advance", kEveryRun,
                [](R, I, S services, P pay) {
                    const AdvanceRunOptions& o = pay.run().choices.AdvanceRun;
                    // The header pass has already put the header's basic into the totals. Only
                    // when the advance is reported as posted is that basic dropped; otherwise the
                    // earlier values stay in force.
                    if (PostSpecialAdvance(pay.database(), pay.key, pay.employeeRow, o.specialAdvanceCode, o.specialAdvanceAmount)) {
                        // The advance replaces the basic on the wages too.
                        pay.totals.RunBasic = Money();
                        // A second call, needed because the header pass made the first one with
                        // the old basic. It must come after RunBasic is set to zero.
                        services.record->startValues(false);
                    }
                },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "SADVANCE"); }),
        passFor("medical claims run", kEveryRun, [](R, I, S, P pay) { TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); },
                [](R run) {
                    // Anything but "F" lets the claims in, a blank parameter included, whereas the
                    // off-cycle row asks for "T".
                    return periodItemsRun(run) && runKindIs(run, "MED") && companyParameter(run, "LINK_CLAIM") != QLatin1String("F");
                }),
        passFor("leave encashment", kEveryRun, [](R, I, S, P pay) { ComputeLeaveEncashment(pay, pay.in(), pay.rates, QStringLiteral("1"), EncashmentItemCodeOf(pay.run().choices, pay.flags)); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "ENC"); }),
        passFor("leave deduction", kEveryRun, [](R, I, S, P pay) { ComputeLeaveEncashment(pay, pay.in(), pay.rates, QStringLiteral("DEDLV"), EncashmentItemCodeOf(pay.run().choices, pay.flags)); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "DEDLV"); }),
        passFor("recurring allowances", kEveryRun, newRecordsOnly([](R, I, S services, P pay) { services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false); }),
                [](R run) { return periodItemsRun(run) && (run.runKind.isEmpty() || runKindIs(run, "WEEKLY")); }),
        // A leaver of an earlier period gets no service points.
        passFor("service points", kEveryRun,
                newRecordsOnly([](R, I, S, P pay) {
                    const QDate terminated = pay.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
                    // In a run that starts on the 1st, someone who left on the 1st still gets
                    // points and someone who left the day before does not. The validity test is
                    // needed because an invalid QDate sorts before valid ones, so staff without a
                    // leaving date would fail the comparison.
                    if (!terminated.isValid() || terminated >= pay.window.RunStartDate)
                        PostServicePointAllowance(pay.database(), pay.key, pay.employeeRow);
                }),
                [](R run) { return periodItemsRun(run) && run.runKind.isEmpty(); }),
        // A leaver's leave encashment, when the company encashes leavers'
        // leave (all, or those confirmed by the run's end and before they
        // left).
        passFor("leaver's leave encashment", kEveryRun,
                [](R run, I, S, P pay) {
                    // "T" covers all leavers, "Z" only those who meet the confirmation test below,
                    // and any other value, blank included, none.
                    const QString encash = companyParameter(run, "CODE10");
                    bool applies = encash == QLatin1String("T");
                    if (encash == QLatin1String("Z")) {
                        const QDate confirmed = pay.employeeRow.date(QStringLiteral("CONFIRM_ON_DATE"));
                        const QDate terminated = pay.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
                        // Both limits are inclusive. With a run ending on the 31st, someone
                        // confirmed on the 10th who left on the 20th qualifies; someone confirmed
                        // on the 25th after leaving on the 20th does not. An invalid confirmation
                        // date has to be ruled out first, as it would compare as earlier than both
                        // limits.
                        applies = confirmed.isValid() && confirmed <= pay.window.RunEndDate
                                  && (!terminated.isValid() || confirmed <= terminated);
                    }
                    // The company's rule alone is not enough: the leaving must also fall in this
                    // run's period, so the encashment is not computed again in later runs.
                    if (!applies || !TerminatedInRunPeriod(pay.key, pay.window, pay.employeeRow))
                        return;
                    ComputeLeaveEncashment(pay, pay.in(), pay.rates, QStringLiteral("TERM"), EncashmentItemCodeOf(pay.run().choices, pay.flags));
                },
                [](R run) { return periodItemsRun(run) && run.runKind.isEmpty(); }),
        passFor("computed allowance rows reset", kEveryRun,
                [](R, I, S services, P pay) {
                    // Cleared ahead of the computation group, where the first overtime pass hands
                    // this flag to ComputeOvertimePay before the formulas have run.
                    pay.flags.FormulaPassDone = false;
                    // The result is kept because the closing pass for variable items reads it to
                    // decide whether to recompute them.
                    pay.flags.AllowanceRowsReset = services.items->ResetComputedAllowanceRows(pay, pay.in());
                },
                periodItemsRun),
    };
}

// The period's runs: back pay, no-pay leave, overtime, leave and formulas.
PayPassTable periodComputationPasses()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // No-pay deductions, overtime and rest-day pay are computed ahead of the formula pass and
    // again in or after it, once the rate bases have been worked out. Those functions must
    // therefore give the right result when applied more than once to the same record; one that
    // simply added to its earlier result would pay or deduct twice.
    return {
        // Runs that pay other than the month's pay owe no back pay.
        passFor("back pay", RunCodes{{"M", "E"}, false, false}, newRecordsOnly([](R, I, S services, P pay) { ComputeBackPay(pay, pay.in(), pay.load().career, pay.rates, pay.cpf, services.items); }),
                [](R run) {
                    // This is a list of exclusions, so a new run kind owes back pay under codes
                    // "M" and "E" until it is named here. Bonus and special kinds are already out
                    // through periodItemsRun.
                    return periodItemsRun(run) && !runKindIs(run, "ADV") && !runKindIs(run, "ENC") && !runKindIs(run, "MED")
                        && !runKindIs(run, "LV") && !runKindIs(run, "TIMECLK");
                }),
        passFor("no-pay deductions", kEveryRun, [](R, I, S, P pay) { ComputeNoPayDeductions(pay, pay.in(), pay.mode, pay.rates, pay.npl, pay.cpf, pay.funds, pay.flags); },
                [](R run) { return periodItemsRun(run) && !run.runCodeIn({"B"}); }),
        // A recalculated record's overtime, as the user typed it, is held to
        // the company's monthly ceiling as the time-clock run holds it, the
        // hours cut paid as OTALLW.
        passFor("overtime hours ceiling", kEveryRun,
                [](R, I, S, P pay) {
                    // The ceiling has to come first: it cuts the hours in pay.ot, and the
                    // allowance then pays for what was cut.
                    ApplyOtHoursCeiling(pay, pay.in(), pay.ot);
                    PostOtAllowance(pay, pay.in(), pay.ot);
                },
                [](R run) {
                    // The conditional expression yields a temporary copy of the optional, which
                    // the const reference keeps alive to the end of the lambda. It is empty when
                    // the run has no setup, hence the test of company before its money is read.
                    const auto& company = run.setup ? run.setup->companyParameters : std::nullopt;
                    // A ceiling of zero or less means no ceiling. "TIMECLK" is left out because
                    // its own pass below applies the ceiling, after the time-clock line has been
                    // applied.
                    return periodItemsRun(run) && run.recalculation && !runKindIs(run, "TIMECLK")
                        && (run.weekly() || run.runCodeIn({"M", "E", "S"})) && company
                        && company->money(QStringLiteral("OT_HRS_CEILING")).raw() > 0;
                }),
        passFor("overtime, shift and rest-day pay", kEveryRun,
                [](R, I, S, P pay) {
                    // A first calculation, made before the formulas. The formula pass repeats
                    // overtime and rest-day pay, but not the shift allowance, so a change to shift
                    // hours after this point needs its own call, as the time-clock pass has.
                    ComputeOvertimePay(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags.FormulaPassDone);
                    ComputeShiftAllowance(pay, pay.in(), pay.mode, pay.rates, pay.ot);
                    ComputeRestDayPay(pay, pay.in(), pay.mode, pay.rates, pay.ot);
                },
                [](R run) { return periodItemsRun(run) && run.runCode != QLatin1String("B"); }),
        passFor("time-clock line", kEveryRun, [](R, I, S, P pay) { ApplyTimeClockLine(pay, pay.in()); },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "TIMECLK"); }),
        passFor("time-clock overtime ceiling, shift and rest day", kEveryRun,
                [](R run, I, S, P pay) {
                    // Comes after the time-clock line, so the ceiling acts on the hours as that
                    // line left them. Unlike the ceiling pass above, it does not ask for a
                    // recalculation.
                    const auto& company = run.setup ? run.setup->companyParameters : std::nullopt;
                    if (company && company->money(QStringLiteral("OT_HRS_CEILING")).raw() > 0) {
                        ApplyOtHoursCeiling(pay, pay.in(), pay.ot);
                        // For the customer with otCapping the hours are still cut, but no
                        // allowance is posted for the hours lost.
                        if (!run.variants.otCapping)
                            PostOtAllowance(pay, pay.in(), pay.ot);
                    }
                    // Code "B" is held to the ceiling like the others but gets no shift or
                    // rest-day pay. Overtime pay is not computed here; that follows in the formula
                    // pass, from the hours already cut.
                    if (run.runCode != QLatin1String("B")) {
                        ComputeShiftAllowance(pay, pay.in(), pay.mode, pay.rates, pay.ot);
                        ComputeRestDayPay(pay, pay.in(), pay.mode, pay.rates, pay.ot);
                    }
                },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "TIMECLK"); }),
        passFor("time-clock basic", kEveryRun,
                [](R, I, S services, P pay) {
                    // The header is read again because the period header pass took its basic
                    // before the time-clock line was applied. startValues must then be repeated,
                    // this time with true, or the start values would still rest on the earlier
                    // basic.
                    pay.totals.RunBasic = services.record->readHeader().basic;
                    services.record->startValues(true);
                },
                [](R run) { return periodItemsRun(run) && runKindIs(run, "TIMECLK"); }),
        // The leave linkage with the national-service make-up pay; after it
        // the claims transfer, the customer's leave incentive and the
        // guaranteed overtime come before the formula and rate pass.
        passFor("leave linkage and NS make-up pay", kEveryRun,
                newRecordsOnly([](R, I, S, P pay) {
                    // The linkage goes first, so the make-up pay is computed on the pay object as
                    // the linked leave has left it.
                    LinkLeaveToPay(pay, pay.in(), pay.rates);
                    ComputeNsMakeUpPay(pay, pay.in());
                }),
                [](R run) {
                    // For the customers with this variant, only code "M" is held back; their other
                    // period runs still link leave.
                    const bool midCycleOff = run.runCodeIn({"M"}) && run.variants.midMonthRunsSkipLeave;
                    return periodItemsRun(run) && !midCycleOff && (run.runKind.isEmpty() || runKindIs(run, "LV"))
                        && companyParameter(run, "LINK_LEAVE") == QLatin1String("T");
                }),
        // The customer who pays NS make-up pay without the leave linkage.
        passFor("NS make-up pay", kEveryRun, [](R, I, S, P pay) { ComputeNsMakeUpPay(pay, pay.in()); },
                [](R run) { return periodItemsRun(run) && run.variants.alwaysComputesNsMakeUpPay; }),
        // Claims come into a new record only: a recalculated record keeps
        // the claim items (and the claims' overtime) as the user left them.
        passFor("claims transfer", kEveryRun, newRecordsOnly([](R, I, S, P pay) { TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); }),
                [](R run) {
                    // "MED" runs are absent on purpose: they transfer claims in their own pass,
                    // and admitting them here would do it twice. The weekly case goes by the run
                    // kind, not by run.weekly().
                    const bool weekly = runKindIs(run, "WEEKLY") && !run.variants.weeklyRunsSkipClaims;
                    return periodItemsRun(run) && (run.runKind.isEmpty() || weekly)
                        && companyParameter(run, "LINK_CLAIM") != QLatin1String("F");
                }),
        // The customer who credits daily-rated staff a monthly leave
        // allocation: the item its customer code names, in the month-end run.
        passFor("daily-rated leave allocation", kEveryRun, [](R, I, S, P pay) { PostDailyPayLeaveAllocation(pay.database(), *pay.ruleLog(), pay.key, pay.run().choices, pay.employeeRow, pay.variants.dailyPayLeaveAllocationItem); },
                [](R run) {
                    return periodItemsRun(run) && run.runCode == QLatin1String("E")
                        && run.variants.dailyPayLeaveAllocation;
                }),
        // Guaranteed overtime tops up the OT the formulas then see.
        passFor("guaranteed overtime", kEveryRun, [](R, I, S, P pay) { ApplyGuaranteedOt(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags); },
                [](R run) { return periodItemsRun(run) && run.switches && run.switches->guaranteedOt; }),
        passFor("formula and rate pass", kEveryRun,
                [](R run, I, S services, P pay) {
                    // The order inside this pass counts: amounts and rate bases first, then
                    // rest-day pay and overtime computed anew from them, then any capping
                    // deductions, and the "OTNPL" bases last, so that they take in all of these.
                    AllowanceAmountAndRateBases(*services.items, pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.npl, pay.totals,
                                                pay.cpf, pay.funds, pay.flags);
                    if (run.runCode != QLatin1String("B"))
                        ComputeRestDayPay(pay, pay.in(), pay.mode, pay.rates, pay.ot);
                    // Repeats the earlier overtime calculation, now with the rates and the
                    // FormulaPassDone value that the formula step left behind.
                    ComputeOvertimePay(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags.FormulaPassDone);
                    // The OT-capping customer's deductions belong to the
                    // recalculation of one record, not to a batch run.
                    if (pay.mode.SingleRecordMode)
                        OtCappingDeductions(pay, pay.in(), pay.ot, pay.npl, pay.totals, pay.flags);
                    services.items->ComputeRateBases(pay, pay.in(), pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds,
                                                     QStringLiteral("OTNPL"), pay.flags.FormulaPassDone);
                },
                periodItemsRun),
        passFor("no-pay deductions again", kEveryRun, [](R, I, S, P pay) { ComputeNoPayDeductions(pay, pay.in(), pay.mode, pay.rates, pay.npl, pay.cpf, pay.funds, pay.flags); }, periodItemsRun),
        passFor("variable pay component", kEveryRun, [](R, I, S, P pay) { VariablePayComponent(pay.database(), pay.key, pay.variants); },
                [](R run) { return periodItemsRun(run) && run.runCode == QLatin1String("S"); }),
        passFor("pay days", kEveryRun, [](R, I, S services, P pay) { services.record->writePayDay(); },
                [](R run) { return periodItemsRun(run) && run.runKind.isEmpty(); }),
        passFor("pay days of the month's working days", kEveryRun,
                [](R run, I, S services, P pay) {
                    // With 11 working days in the first half and 10 in the second, an "E" run
                    // records 21 pay days; a run with another code records zero, so a month with
                    // both a mid-month and a month-end run counts its days once.
                    pay.totals.PayDays = run.runCode == QLatin1String("E") ? pay.window.FirstHalfWorkDays + pay.window.SecondHalfWorkDays
                                                                       : Money();
                    // Written again because, for a run with a blank kind, the pass above has
                    // already stored the earlier count; this row has to stay after it.
                    services.record->writePayDay();
                },
                [](R run) { return periodItemsRun(run) && run.variants.payDaysAreMonthWorkingDays; }),
        passFor("encashed amount kept", kEveryRun, [](R, I, S services, P pay) { services.record->keepEncashedAmount(); },
                [](R run) { return periodItemsRun(run) && (runKindIs(run, "ENC") || runKindIs(run, "DEDLV")); }),
    };
}

// Every run's end: the loans, the record and what follows its items.
PayPassTable everyRunPasses()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // These rows close off-cycle and period runs alike. Loan repayments come before the record is
    // assembled, and the bank allotment, the year-to-date check and the final step come after it.
    // An "ENC" run that pays the period calls ComputeLeaveEncashment with "1" in the period group
    // and with "2" here, once the record stands.
    return {
        // Every run.
        passFor("loan repayments", kEveryRun, newRecordsOnly([](R, I, S services, P pay) { services.items->PostLoanRepayments(pay, pay.in()); })),
        passFor("pay record assembled", kEveryRun, [](R run, I, S services, P pay) { services.items->AssemblePayRecord(pay, run.runKind); }),
        passFor("leave encashment after the record", kEveryRun, [](R, I, S, P pay) { ComputeLeaveEncashment(pay, pay.in(), pay.rates, QStringLiteral("2"), EncashmentItemCodeOf(pay.run().choices, pay.flags)); },
                [](R run) { return runKindIs(run, "ENC"); }),
        passFor("variable items recomputed", kEveryRun,
                [](R, I, S services, P pay) {
                    // AllowanceRowsReset comes from whichever reset pass the run went through:
                    // off-cycle, bonus or special, or ordinary period items. If that reset
                    // returned false, only an OtAdjustMode of 2 still causes the recomputation.
                    if (pay.flags.AllowanceRowsReset || pay.ot.OtAdjustMode == 2)
                        services.recurring->RecomputeVariableItems(pay);
                }),
        // The record's bank allotment follows its final items.
        passFor("bank allotment rows", kEveryRun, [](R, I, S services, P pay) { PostBankAllotmentRows(pay, pay.in(), services.items); }),
        passFor("year-to-date check", kEveryRun, [](R, I, S services, P pay) { services.record->checkYearToDate(); }),
        passFor("employee done", kEveryRun, [](R, I, S services, P pay) { services.record->afterEmployee(); }),
    };
}

// Joins the four groups in the order named, which becomes the order of the table. The period items
// must stay ahead of the period computations, which work on the header, the basic and the items
// already in place.
PayPassTable makeEmployeePasses()
{
    PayPassTable table;
    // The elements of an initializer list are const, so the rows are copied, not moved; this
    // happens once, when the table is first asked for.
    for (PayPassTable part : {offCyclePasses(), periodItemPasses(), periodComputationPasses(), everyRunPasses()})
        table.insert(table.end(), part.begin(), part.end());
    return table;
}

} // namespace

// The switch between the two halves of the table. A "BONUS" run with code "E" pays the period and
// takes the period's bonus pass; the same kind with code "S" in a run that is not weekly takes the
// off-cycle one. "ADV" and "SADVANCE" count as period runs whatever their code.
bool paysPeriod(const RunContext& run)
{
    // Codes "S" and "B" are off-cycle by themselves; a time-clock transfer brings them into the
    // period's passes.
    const bool timeClockTransfer = run.runCodeIn({"S", "B"}) && runKindIs(run, "TIMECLK");
    return run.weekly() || run.runCodeIn({"E", "M"}) || runKindIs(run, "SADVANCE") || runKindIs(run, "ADV")
        || timeClockTransfer;
}

const PayPassTable& employeePasses()
{
    // Built on the first call and then shared by all callers until the program ends. Since the
    // same bodies serve every employee, they must keep nothing between calls; whatever belongs to
    // one employee has to live in the arguments they are given.
    static const PayPassTable table = makeEmployeePasses();
    return table;
}

} // namespace velto::payrun
