/*
 * Builds the pass table for the pay-record editor's single steps and runs one of its entries by
 * name. An entry has two gates: its run codes and optional condition, tested by runPassNamed
 * before the body starts, and the employee's own facts, tested inside the body, which returns
 * early when they rule him out. The bodies work on the EmployeePay they are handed and report
 * through the result of the EditorStepCall the table was made for. The names in kEditorSteps tie
 * the two halves together, serving both to build the entries and to find them.
 */
#include "payrun/editor_steps.h"

#include "payengine/backpay_passes.h"
#include "payengine/claims_passes.h"
#include "payengine/employee_pay.h"
#include "payengine/encashment_passes.h"
#include "payengine/item_steps.h"
#include "payengine/ns_pay_passes.h"
#include "payengine/rate_base_passes.h"
#include "payengine/recurring_item_steps.h"
#include "payengine/run_rules.h"
#include "payengine/run_setup.h"
#include "platform/error.h"

#include <algorithm>

namespace velto::payrun {

namespace {

// Gives an empty text when the run carries no setup or no company parameters. The callers then
// fall to different sides: claims count as linked, because only "F" unlinks them, while leave
// encashment stays off, because it needs "T" or "Z".
QString editorCompanyParameter(const RunContext& run, const char* column)
{
    return run.setup && run.setup->companyParameters ? run.setup->companyParameters->text(QLatin1String(column)) : QString();
}

bool editorLinksClaims(const RunContext& run) { return editorCompanyParameter(run, "LINK_CLAIM") != QLatin1String("F"); }

// A leaver of an earlier period gets no service points.
void editorServicePoints(EmployeeServices& env, const EmployeeInputs& in)
{
    const QDate terminated = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    // A termination on the run's first day still earns the points; the day before does not. No
    // termination date counts as still employed.
    if (!terminated.isValid() || terminated >= in.window.RunStartDate)
        PostServicePointAllowance(env.database(), in.key, env.employeeRow);
}

// Needs basicOfRules to be set, as calling an empty std::function throws. The figures go only into
// the result for the editor to show; nothing is put on the pay record here.
void editorBasic(EditorStepCall& call)
{
    const payengine::BasicSalary b = call.basicOfRules();
    call.result.basic = b.basic;
    call.result.payDays = b.payDays;
}

const RunCodes kEditorEveryRun = RunCodes::everyRun();

// Pairs a step with the text that is both its pass name and what editorStepName returns, so the
// two cannot drift apart.
struct EditorStepEntry {
    EditorStep step;
    const char* name;
};

// The names the editor runs its steps by, in the order of EditorStep.
constexpr EditorStepEntry kEditorSteps[] = {
    {EditorStep::RecurringAndBasic, "recurring allowances and basic"},
    {EditorStep::MedicalClaims, "medical claims"},
    {EditorStep::ClaimsAndLoans, "claims and loan repayments"},
    {EditorStep::Proration, "proration"},
    {EditorStep::LeaveEncashment, "leaver's leave encashment"},
    {EditorStep::LeavePayRates, "leave-pay rates"},
};

// Relies on the step having an entry in kEditorSteps; a new EditorStep value has to be added there
// before it is used here.
const char* editorStepKey(EditorStep step)
{
    const auto* entry = std::find_if(std::begin(kEditorSteps), std::end(kEditorSteps),
                                     [step](const EditorStepEntry& e) { return e.step == step; });
    return entry->name;
}

} // namespace

QString editorStepName(EditorStep step) { return QString::fromUtf8(editorStepKey(step)); }

PayPassTable editorStepPasses(EditorStepCall& call)
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using S = const PassServices&;
    using P = EmployeePay&;
    // Refers to the caller's struct, and the lambdas below keep references into it. The call must
    // therefore outlive the table and any pass run from it.
    EditorStepResult& result = call.result;
    return {
        passFor(editorStepKey(EditorStep::RecurringAndBasic), kEditorEveryRun,
                [&call](R, I in, S services, P pay) {
                    services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false);
                    editorServicePoints(pay, in);
                    editorBasic(call);
                    // Set last, so a step that throws on the way does not report that it ran.
                    call.result.ran = true;
                }),
        passFor(editorStepKey(EditorStep::MedicalClaims), kEditorEveryRun,
                [&result](R, I, S, P pay) {
                    TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags);
                    result.ran = true;
                },
                editorLinksClaims),
        // A leaver of the window gets neither.
        passFor(editorStepKey(EditorStep::ClaimsAndLoans), kEditorEveryRun,
                [&result](R run, I in, S services, P pay) {
                    // Tests "T" alone; the proration step also turns away "NT" and "NA".
                    if (in.employee.TerminationCode == QLatin1String("T"))
                        return;
                    // The claim setting is tested here and not as the entry's condition, because
                    // loan repayments are posted even when the company does not link claims.
                    if (editorLinksClaims(run))
                        TransferMedicalClaims(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, pay.flags);
                    services.items->PostLoanRepayments(pay, in);
                    result.ran = true;
                }),
        // Only the month's runs prorate, for staff employed in the run's
        // window; the customer who prorates in the special run takes its
        // recurring items and their amounts there, nothing of the pay.
        passFor(editorStepKey(EditorStep::Proration), RunCodes{{"E", "M", "S"}},
                [&call](R run, I in, S services, P pay) {
                    // An "S" run gets this far only with specialRunProration set, which the
                    // entry's condition requires. This branch comes before the termination test,
                    // so the termination code does not matter to it.
                    if (run.runCode == QLatin1String("S")) {
                        services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false);
                        pay.flags.FormulaPassDone = false;
                        services.items->AllowanceAmount(pay, in, pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, true);
                        call.result.ran = true;
                        // Tells the editor that only the recurring items were worked out: payDays
                        // and basic in the result were not filled on this path.
                        call.result.specialRunOnly = true;
                        return;
                    }
                    const QString& term = in.employee.TerminationCode;
                    if (term == QLatin1String("T") || term == QLatin1String("NT") || term == QLatin1String("NA"))
                        return;
                    services.recurring->PostRecurringAllowances(pay, pay.load().key, pay.window, false);
                    editorServicePoints(pay, in);
                    // The formulas start over, and the step prorates the
                    // record's recurring rows again.
                    pay.flags.FormulaPassDone = false;
                    services.items->AllowanceAmount(pay, in, pay.mode, pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, true);
                    // The editor's own make-up pay replaces the run's calculation; the two are
                    // never both run for one record.
                    if (call.nsMakeUpPay)
                        call.nsMakeUpPay(pay, in);
                    else
                        ComputeNsMakeUpPay(pay, in);
                    ComputeBackPay(pay, in, pay.load().career, pay.rates, pay.cpf);
                    editorBasic(call);
                    call.result.ran = true;
                },
                [](R run) { return run.runCode != QLatin1String("S") || run.variants.specialRunProration; }),
        // By the company's encashment code: "T" encashes every leaver of the
        // window, "Z" only one confirmed by the run's end.
        passFor(editorStepKey(EditorStep::LeaveEncashment), kEditorEveryRun,
                [&result](R run, I in, S, P pay) {
                    if (editorCompanyParameter(run, "CODE10") == QLatin1String("Z")) {
                        const QDate confirmed = pay.employeeRow.date(QStringLiteral("CONFIRM_ON_DATE"));
                        // Under "Z" with a run ending 31 January, a confirmation on 1 February
                        // stops the encashment and one on 31 January does not. A missing
                        // confirmation date does not stop it either.
                        if (confirmed.isValid() && confirmed > in.window.RunEndDate)
                            return;
                    }
                    // Applies to both codes: whoever did not leave within this run's window gets
                    // no encashment, and ran is not set.
                    if (!TerminatedInRunPeriod(in.key, in.window, pay.employeeRow))
                        return;
                    ComputeLeaveEncashment(pay, pay.in(), pay.rates, QStringLiteral("TERM"), EncashmentItemCodeOf(run.choices, pay.flags));
                    result.ran = true;
                },
                [](R run) {
                    const QString encash = editorCompanyParameter(run, "CODE10");
                    return encash == QLatin1String("Z") || encash == QLatin1String("T");
                }),
        // The rates the run itself gives the row when it prices it; a code
        // with a formula of its own: the formula gives the rates.
        passFor(editorStepKey(EditorStep::LeavePayRates), kEditorEveryRun,
                [&call](R, I, S services, P pay) {
                    // Copied before any pricing starts, so the rate bases and the row pricing all
                    // work with the same value, even if the flag on the record changes meanwhile.
                    const bool formulaPassDone = pay.flags.FormulaPassDone;
                    // Handed to PriceLeaveDetailRow so that it can have the bases computed again
                    // for a mode of its choosing. It holds services and pay by reference and is
                    // good only during this pass.
                    const RateBasePass rateBases = [&services, &pay, formulaPassDone](const QString& mode) {
                        services.items->ComputeRateBases(pay, pay.in(), pay.rates, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds,
                                                         mode, formulaPassDone);
                    };
                    // The bases are computed once with an empty mode before the leave row is
                    // priced from pay.rates.
                    rateBases(QString());
                    PriceLeaveDetailRow(pay, pay.in(), pay.mode, pay.rates, pay.ot, pay.cpf, pay.funds, call.itemCode, rateBases,
                                        formulaPassDone);
                    // Comes after the ordinary pricing, so that a code's own formula has the last
                    // word on the rates.
                    services.items->PriceLeavePayByFormula(pay, pay.in(), call.itemCode);
                    call.result.ran = true;
                }),
    };
}

void runPassNamed(const PayPassTable& table, const QString& name, const RunContext& run, const PassServices& services,
                  EmployeePay& pay)
{
    const auto pass = std::find_if(table.begin(), table.end(), [&name](const auto& p) { return p->name() == name; });
    if (pass == table.end())
        throw Error(QStringLiteral("No pass named ") + name);
    // An unknown name throws, but a known pass that does not apply is passed over silently.
    // Proration asked for in a "B" run does nothing, and the caller can tell only from ran not
    // having been set.
    if ((*pass)->appliesTo(run))
        (*pass)->run(run, pay.in(), services, pay);
}

} // namespace velto::payrun
