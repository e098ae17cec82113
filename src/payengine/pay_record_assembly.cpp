/*
 * Takes one employee's pay record through a fixed table of passes that turn the pay computed so
 * far, and the pay items already posted, into the record's header row and its year-to-date row.
 * AssemblePayRecord builds a RecordAssembly on its stack and lends it to the passes through
 * PassServices; a pass reads the employee's pay groups and leaves its results in the assembly's
 * header h for the passes behind it. Header amounts change in memory until the posting pass writes
 * them together, while items are changed as the passes go. Order therefore matters: the totals sum
 * the items as they stand at that moment, and the year-to-date row takes wages and CPF that
 * earlier passes have settled.
 */
#include "payengine/pay_item_steps_state.h"

namespace velto::payrun {

// The state one record's assembly hands from each of its passes to the
// next: the steps that assemble it, the header and its wage parts.
struct RecordAssembly {
    // Both arguments are kept as references, so the steps object and the kind string must outlive
    // the assembly. AssemblePayRecord meets this by keeping the assembly within the call that
    // received them.
    RecordAssembly(PayItemSteps& steps, const QString& kind) : steps(steps), kind(kind) {}
    PayItemSteps& steps;
    const QString& kind;
    // Set by readHeader from the record's key. The later passes address the record's items with
    // it, so none of them can run before that pass.
    RunKey k;
    // The header as read, then changed in memory by the passes. Nothing in it reaches the database
    // until postHeader.
    PayItemSteps::Header h;
    // Decided once in clearSrsAmounts, so that clearing, posting and the zero-CPF notice all
    // follow the same answer even if the CPF state changes in between.
    bool srs = false;
    bool cpfAllowCustomer = false;
    FundEmployee fundEmployee;
    // May be an invalid date when the employee has no approval on record; the tests on it check
    // isValid() first.
    QDate prApproval;
    bool prInWindow = false;
    QString grossRule;
    // Empty until totalsGrossAndNett sums the items; negativeNettMadeUp reads it after that.
    PayItemTotals t;
    // The header amounts that go into the totals beside the items. They are kept so that
    // cpfOnAllowancesAndSrs can total again from a copy with one part changed.
    HeaderWageParts parts;
    // Left by cpfWageOfRecord for the notices, which warn about missing CPF only for certain
    // codes.
    QString fundLevyCode;
    // The statutory passes' services; from the passes to the end of the
    // assembly the record's MSO is held for the header's one write
    // (released however the assembly ends).
    PassServices statutoryServices;
    // Ends the hold in its destructor, so an exception thrown by a later pass ends it as well as a
    // normal finish does.
    struct MsoRelease {
        StatutorySteps& st;
        ~MsoRelease() { st.holdMso(false); }
    };
    // Empty until prepareStatutoryPasses starts the hold, so an assembly that fails earlier
    // releases nothing. As the last member it is destroyed first, while the rest of the assembly
    // still exists.
    std::optional<MsoRelease> msoRelease;
};

// The assembly's passes in their order. The statutory passes are one of
// them, and run their own table in its place.
const PayPassTable& PayItemSteps::assemblyPasses()
{
    using R = const RunContext&;
    using I = const EmployeeInputs&;
    using P = EmployeePay&;
    using A = RecordAssembly&;
    // A pass of the assembly: every run assembles its records, and the step
    // takes the record being assembled from the services.
    const auto assemblyPass = [](const char* name, void (*step)(R, I, P, A)) {
        // The wrapper captures only a plain function pointer, so a step in the table cannot
        // capture anything of a record; all it works on arrives as arguments. It dereferences
        // services.assembly unchecked, so the caller must set that before running the table.
        return passFor(name, RunCodes::everyRun(),
                       [step](R run, I in, const PassServices& services, P pay) { step(run, in, pay, *services.assembly); });
    };
    // Built on the first call and shared by all records after that, which works because the
    // entries hold no record state. The order of the entries is the order of execution, and most
    // passes depend on what an earlier one left behind.
    static const PayPassTable table{
        assemblyPass("the record's header read", [](R, I in, P pay, A a) { a.steps.readHeader(in, pay.cpf, a); }),
        assemblyPass("advances of the earlier runs taken back", [](R, I in, P pay, A a) { a.steps.offsetEarlierAdvances(pay, in, a); }),
        assemblyPass("SRS amounts cleared", [](R, I in, P pay, A a) { a.steps.clearSrsAmounts(pay, in, pay.cpf, a); }),
        assemblyPass("CPF-on-allowance rows prepared", [](R, I in, P pay, A a) { a.steps.prepareCpfAllowanceRows(pay, in, pay.cpf, a); }),
        assemblyPass("CPF deduction item dropped", [](R, I, P pay, A a) { a.steps.dropCpfDeductionItem(pay, a); }),
        assemblyPass("nett carried forward", [](R, I in, P pay, A a) { a.steps.carryNettForward(pay, in); }),
        assemblyPass("basic and its non-variable component", [](R, I in, P pay, A a) { a.steps.basicAndNvc(pay, in, pay.totals, a); }),
        assemblyPass("levy taken back for no-pay days",
                     [](R, I in, P pay, A a) { a.steps.levyForNoPayDays(pay, in, pay.npl, pay.cpf, a); }),
        assemblyPass("overtime capped by category", [](R, I, P pay, A a) { a.steps.capOvertimeByCategory(pay, pay.ot, pay.cpf, a); }),
        assemblyPass("header amounts and wage snapshots", [](R, I, P pay, A a) { headerAmounts(pay.ot, pay.npl, pay.cpf, a); }),
        // The statutory passes are a table of their own: this entry runs it
        // between the shares it starts from and the header that takes them.
        assemblyPass("statutory passes",
                     [](R run, I in, P pay, A a) {
                         // The three calls belong together: the shares are filled with their
                         // starting amounts, the statutory passes replace what they compute, and
                         // the header then takes the result. Taking the shares before the passes
                         // ran would put the starting amounts back into the header.
                         a.steps.prepareStatutoryPasses(pay, in, pay.mode, pay.cpf, pay.otherCycles, pay.shares, a);
                         // The inner table runs with the assembly's own services, not the outer
                         // ones, because the facts and the loader of the other cycles' totals were
                         // put there by the call above.
                         runPasses(a.steps.statutoryTable(), run, a.statutoryServices, pay);
                         takeStatutoryShares(pay.shares, a);
                     }),
        assemblyPass("voluntary employer CPF", [](R, I in, P pay, A a) { a.steps.voluntaryEmployerCpf(pay, in, pay.cpf, a); }),
        assemblyPass("CPF wage factor", [](R, I, P pay, A) { cpfWageFactor(pay.cpf, pay.otherCycles); }),
        assemblyPass("CPF wage of the record", [](R, I in, P pay, A a) { cpfWageOfRecord(in, pay.cpf, pay.otherCycles, a); }),
        assemblyPass("totals, gross and nett", [](R, I in, P pay, A a) { a.steps.totalsGrossAndNett(pay, in, pay.totals, a); }),
        assemblyPass("CPF on allowances and SRS postings",
                     [](R, I in, P pay, A a) {
                         // Nearly all pay groups are handed over because this pass may recompute
                         // levies, and a levy's recompute function receives the groups as one
                         // bundle.
                         a.steps.cpfOnAllowancesAndSrs(pay, in, pay.mode, pay.rates, pay.npl, pay.totals, pay.cpf, pay.funds,
                                                       pay.otherCycles, pay.shares, a);
                     }),
        assemblyPass("working-day warning", [](R, I in, P pay, A a) { workingDayWarning(pay, in, a); }),
        assemblyPass("payment split and career columns", [](R, I in, P pay, A a) { a.steps.paymentSplit(pay, in, a); }),
        assemblyPass("CPF reference", [](R, I in, P pay, A a) { a.steps.cpfReference(pay, in, a); }),
        assemblyPass("employer CPF variants",
                     [](R, I in, P pay, A a) { a.steps.employerCpfVariants(pay, in, pay.cpf, pay.otherCycles, a); }),
        assemblyPass("negative nett made up to 0", [](R, I, P pay, A a) { a.steps.negativeNettMadeUp(pay, pay.totals, a); }),
        assemblyPass("header posted", [](R, I in, P, A a) { a.steps.postHeader(in, a); }),
        assemblyPass("year-to-date row written",
                     [](R, I in, P pay, A a) { a.steps.writeYtdRecord(pay, in, pay.ot, pay.npl, pay.totals, pay.cpf, pay.funds, a); }),
        assemblyPass("notices", [](R, I in, P pay, A a) { notices(pay, in, pay.cpf, pay.otherCycles, a); }),
        assemblyPass("no-pay deduction codes and bank percentages",
                     [](R, I in, P pay, A a) { a.steps.noPayCodesAndBankPercentages(pay, in); }),
    };
    return table;
}

// Gives the names in execution order. The statutory passes appear as one entry, since their own
// table is run from inside it.
QStringList PayItemSteps::AssemblyStepNames() { return PassNames(assemblyPasses()); }

// Assembles one record from start to end. A pass that throws ends the assembly there, and
// unwinding the stack destroys the RecordAssembly, which also ends a hold on the MSO.
void PayItemSteps::AssemblePayRecord(EmployeePay& pay, const QString& kind)
{
    // Comes before the passes, which read the run's tables from their first step on.
    loadRunTables(pay, pay.in());
    RecordAssembly a(*this, kind);
    // These services drive the outer table only; the statutory passes get the separate set inside
    // the assembly.
    PassServices services;
    services.statutory = &ctx_.statutory;
    services.items = this;
    // A plain pointer to a local object, valid only while runPasses below is running.
    services.assembly = &a;
    runPasses(assemblyPasses(), pay.run(), services, pay);
}

// Must stay the first pass: it sets the run key and the header that the others work on. A record
// without a header row stops here with an error, before any pass has touched an item.
void PayItemSteps::readHeader(const EmployeeInputs& in, CpfState& cpf, Assembly& a)
{
    const LevyTable& levyRows = levies();
    const RecordKey& key = in.key;
    Header& h = a.h;
    a.k = item_steps_detail::keyOf(key);

    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(key.Period, key.RunCode, key.EmpCode);
    if (!row) {
        throw Error(QStringLiteral("Employee# ") + key.EmpCode + QStringLiteral(" pay record of ") + key.Period
                    + QStringLiteral(" cycle ") + key.RunCode + QStringLiteral(" not found!"));
    }
    const HeaderRecord header(*row);
    // Levies are read in the order of the levy table, so h.levies[i] belongs to levyRows[i]. That
    // shared index is relied on when levies are taken from the passes, recomputed and posted, and
    // for the direct access with kFwlLevy.
    for (const Levy& levy : levyRows)
        h.levies.push_back(header.money(levy.headerColumn));
    // One flag for each levy under the same index. A set flag can turn the posted column into null
    // instead of an amount.
    h.levyCleared.assign(levyRows.size(), false);
    // The stored CPF amounts are the starting values: where the statutory passes compute nothing,
    // they go back into the header as they were read.
    h.cpfEmployee = header.money(QStringLiteral("CPFEMPEE"));
    h.cpfEmployer = header.money(QStringLiteral("CPFEMPER"));
    h.totalCpf = header.money(QStringLiteral("TOTAL_CPF"));
    h.payDay = header.dbl(QStringLiteral("PAYDAY"));
    h.anlvBal = header.money(QStringLiteral("ANLV_BAL"));
    h.bank = header.money(QStringLiteral("BANKAMT"));
    h.cheque = header.money(QStringLiteral("CHEQAMT"));
    h.cash = header.money(QStringLiteral("CASHAMT"));
    h.cpfRef = header.text(QStringLiteral("CPF_REF"));

    // CPF parts of this assembly start from nothing.
    cpf.AwCpfEmployee = cpf.AwCpfEmployer = cpf.OwCpfEmployee = cpf.OwCpfEmployer = cpf.ActualAwPaid = Money();
}

// At most one of the three ways applies, and the first variant that is switched on wins. With none
// of them on, the items stay as they are.
void PayItemSteps::offsetEarlierAdvances(EmployeeServices& env, const EmployeeInputs& in, Assembly& a)
{
    const Variants& variants = env.variants;
    const RunKey& k = a.k;
    // Advances paid in the period's earlier runs.
    if (variants.takesBackEarlierAdvances) {
        // The advance item and the item that offsets it have different codes here. The last
        // argument says whether the record's other cycles may have item rows at all.
        OffsetOtherCyclePayItems(items_, k, QStringLiteral("@$ADVS"), QStringLiteral("ADVSADJ"),
                                 env.otherCycleRows().mayHave(env.record(), OtherCycleRows::Table::Items));
    } else if (variants.takesBackMidMonthAdvance) {
        // Here one item code is given for both roles, so the taking back uses the same code as the
        // advance itself.
        OffsetOtherCyclePayItems(items_, k, variants.midMonthAdvanceItem, variants.midMonthAdvanceItem,
                                 env.otherCycleRows().mayHave(env.record(), OtherCycleRows::Table::Items));
    } else if (variants.weeklyRunsPayAdvances) {
        WeeklyAdvanceOptions opt;
        const SetupRow& para = env.setup().generalParameters;
        opt.advanceCode = para.text(QStringLiteral("ADVCODE"));
        // Reads DEDCODE1 to DEDCODE5 in that order. An empty setting is added too, so a position
        // in the list always matches its number less one.
        for (int i = 1; i <= 5; ++i)
            opt.deductionCodes << para.text(QStringLiteral("DEDCODE%1").arg(i));
        // The proration rule is asked for the span from the run's start to its middle date only,
        // so the flag speaks of the first half and not of the whole run.
        opt.firstHalfHireOrTermination = payrules::ProrationRuleByRun(env.ruleContext(), in.window.RunStartDate, in.window.RunMidDate);
        QList<WeeklyAdvance> paid;
        // Employee and period are bound but no cycle, so the cycle is read from each row and
        // travels with its amount into the list.
        periodItems_.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("PERIOD"), in.key.Period);
        for (periodItems_.open(); !periodItems_.eof(); periodItems_.next())
            paid.append({periodItems_.text(QStringLiteral("CYCLE")), periodItems_.text(QStringLiteral("ALLW_DED_CODE")),
                         periodItems_.money(QStringLiteral("AMOUNT"))});
        // The rows are copied and the query closed before any deduction is posted, so the posting
        // cannot alter a result that is still being read.
        periodItems_.close();
        PostWeeklyAdvanceDeductions(items_, k, paid, opt);
    }
}

// Removes the SRS amounts of an earlier assembly at the start, so that they are not summed into
// the totals; cpfOnAllowancesAndSrs posts the new ones after the totals are known.
void PayItemSteps::clearSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    a.srs = st.SrsActive(cpf);
    if (a.srs)
        st.ClearSrsAmounts(env, in, cpf);
}

// Sees to it that the items exist with amount 0 before the totals are summed. The real amounts
// depend on those totals and are filled in by cpfOnAllowancesAndSrs, which needs CpfAllowItemFound
// to know whether there is an item to fill.
void PayItemSteps::prepareCpfAllowanceRows(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, Assembly& a)
{
    const RunKey& k = a.k;
    // CPF-on-allowance rows, filled with their amounts in step 20.
    cpf.CpfAllowItemFound = false;
    a.cpfAllowCustomer = env.switches.cpfOnAllowanceItems;
    if (a.cpfAllowCustomer) {
        // Looks for the code among the employee's recurring allowances. This decides whether a
        // missing item may be created.
        const auto hasRecurring = [&](const QString& code) {
            for (const RecurringAllowance& r : recurringRows(env, in))
                if (r.code == code)
                    return true;
            return false;
        };
        const PayItemScope scope{in.key.Period, in.key.RunCode, in.key.EmpCode};
        // With this switch the allowance is held in two items, $CPFALWO and $CPFALLA; without it
        // there is the single item $CPFALLO.
        if (env.switches.cpfOnAllowances) {
            bool found = false;
            for (const QString& code : {QStringLiteral("$CPFALWO"), QStringLiteral("$CPFALLA")}) {
                // Tests whether the item exists, not whether it has a value: an item that already
                // stands at 0 counts as found.
                if (items_.amountOf(k, code)) {
                    items_.setAmount(k, code, Money());
                    found = true;
                }
            }
            // Items are created only when neither of the two exists, and then both together. If
            // just $CPFALWO is there, it is set to 0, found becomes true and $CPFALLA is not
            // added.
            if (!found && hasRecurring(QStringLiteral("$CPFALLA"))) {
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALWO"));
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLA"));
                found = true;
            }
            cpf.CpfAllowItemFound = found;
        } else if (items_.amountOf(k, QStringLiteral("$CPFALLO"))) {
            // An existing item is reset and the recurring allowance is not looked at, so the same
            // code is not posted a second time.
            items_.setAmount(k, QStringLiteral("$CPFALLO"), Money());
            cpf.CpfAllowItemFound = true;
        } else if (hasRecurring(QStringLiteral("$CPFALLO"))) {
            posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLO"));
            cpf.CpfAllowItemFound = true;
        }
    }
}

// Comes before the totals are summed, so the deleted item no longer counts in gross or nett.
void PayItemSteps::dropCpfDeductionItem(const EmployeeServices& env, Assembly& a)
{
    if (env.variants.dropsCpfDeductionItem)
        items_.deleteCode(a.k, QStringLiteral("$CPFDED"));
}

// Posts before the totals are summed, so the amount brought forward is part of this period's nett.
// The same variant switches on negativeNettMadeUp at the other end of the assembly.
void PayItemSteps::carryNettForward(const EmployeeServices& env, const EmployeeInputs& in)
{
    // The nett carried forward from last period.
    if (env.variants.carriesNettForward)
        posting_.CarryForwardNett({in.key.Period, in.key.RunCode, in.key.EmpCode});
}

void PayItemSteps::basicAndNvc(const EmployeeServices& env, const EmployeeInputs& in, const PayTotals& totals, Assembly& a)
{
    Header& h = a.h;
    // Basic and its non-variable component.
    h.basic = totals.RunBasic;
    // ComputeNvc gets its facts through this structure alone: the basic of the run, the salary and
    // accumulated component from the career, the paid days read from the header and the company's
    // rounding setting.
    NvcInput nvc;
    nvc.runBasic = totals.RunBasic;
    nvc.nvcAccumulated = in.career.NvcAccumulated;
    nvc.monthSalary = in.career.MonthSalary;
    // Monthly and semi-monthly employees are treated alike; any other rating leaves the flag
    // false.
    nvc.monthlyOrSemiMonthly = in.employee.IsMonthlyRated || in.employee.IsSemiMonthly;
    nvc.payDays = h.payDay;
    nvc.nvcRound = item_steps_detail::companyText(env.setup(), "NVCROUND");
    const NvcResult nvcResult = ComputeNvc(nvc);
    h.nvc = nvcResult.nvc;
    h.basicNvc = nvcResult.basicNvc;
}

// An item is posted only if three things hold: the company's CODE4 is T, there are no-pay or
// absent days, and LevyDailyRate gives a rate for the employee. It is posted before the totals, so
// it counts in them.
void PayItemSteps::levyForNoPayDays(EmployeeServices& env, const EmployeeInputs& in, const NplState& npl, const CpfState& cpf,
                                    Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const RunKey& k = a.k;
    // The levy taken back for no-pay and absent days. (The no-pay and
    // absence totals of the header come from the no-pay step.)
    if (item_steps_detail::companyText(env.setup(), "CODE4") == QLatin1String("T") && !npl.NplAbsentDays.isZero()) {
        if (const std::optional<Money> dailyRate = st.LevyDailyRate(env, in, cpf)) {
            LevyDailyRateInput levy;
            // The company flag repeats the CODE4 test just passed. The row and class flags are
            // constants, so within this method it is the presence of a daily rate that decides
            // whether the employee is concerned.
            levy.companyDeductsLevy = true;
            levy.nplAbsentDays = npl.NplAbsentDays.toDouble();
            levy.levyRowIsFwl = true;
            levy.levyAppliesToClass = true;
            levy.dailyRate = *dailyRate;
            PostLevyDailyRateItem(items_, k, levy);
        }
    }
}

// Must run before headerAmounts, which copies the overtime into the header and takes the wage
// snapshots; both are meant to hold the capped amounts.
void PayItemSteps::capOvertimeByCategory(const EmployeeServices& env, OtState& ot, CpfState& cpf, Assembly& a)
{
    Header& h = a.h;
    const RunKey& k = a.k;
    // Basic plus overtime capped for some categories.
    if (env.variants.capsOvertimeByCategory) {
        const QString mapCode = posting_.GetCategoryCodeField(QStringLiteral("CAT"),
                                                              env.employeeRow.text(QStringLiteral("CATEGORY_CODE")),
                                                              QStringLiteral("MAPCODE"));
        // The amounts are copied into a working state, changed there by the cap and copied back
        // below. Basic goes in as a basis for the limit and is not copied back.
        OvertimeCapState s;
        s.basic = h.basic;
        s.overtimeAmount = ot.OvertimeAmount;
        s.cpfTotalWage = cpf.CpfTotalWage;
        s.cpfOrdinaryWage = cpf.CpfOrdinaryWage;
        s.cpfAdditionalWage = cpf.CpfAdditionalWage;
        // Only the first overtime type decides the fund class. Without any overtime type the field
        // keeps its default.
        if (!env.setup().overtimeTypes.empty())
            s.otFundClass = env.setup().overtimeTypes.front().text(QStringLiteral("IS_FUND"));
        // An empty map code is passed as no value, so that a category without a mapping is not
        // taken for one whose code is an empty text.
        const Money limit = OvertimeLimitForCategory(env.variants.overtimeCategoryLimit,
                                                     mapCode.isEmpty() ? std::nullopt : std::optional<QString>(mapCode));
        CapOvertimeByCategory(items_, k, limit, s);
        ot.OvertimeAmount = s.overtimeAmount;
        cpf.CpfTotalWage = s.cpfTotalWage;
        cpf.CpfOrdinaryWage = s.cpfOrdinaryWage;
        cpf.CpfAdditionalWage = s.cpfAdditionalWage;
    }
}

// Copies the results of the no-pay and overtime steps into the header. It runs after the overtime
// cap and before the statutory passes.
void PayItemSteps::headerAmounts(const OtState& ot, const NplState& npl, CpfState& cpf, Assembly& a)
{
    Header& h = a.h;
    h.nplAmount = npl.NplAmount;
    h.latenessAmount = npl.LatenessAmount;
    h.absentAmount = npl.AbsentAmount;
    h.totalNpl = npl.TotalNpl;
    h.shiftAmount = ot.ShiftAmount;
    h.otAmount = ot.OvertimeAmount;
    h.restAmount = ot.RestDayAmount;
    // From here on the snapshots keep the ordinary and additional wage as they were before the
    // statutory passes. If those change the live values, cpfWageOfRecord and the year-to-date row
    // still have both.
    cpf.OwSnapshot = cpf.CpfOrdinaryWage;
    cpf.AwSnapshot = cpf.CpfAdditionalWage;
}

void PayItemSteps::prepareStatutoryPasses(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, CpfState& cpf,
                                          OtherCycleTotals& otherCycles, HeaderShares& shares, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const QString& run = in.key.RunCode;
    Header& h = a.h;
    const RunKey& k = a.k;
    // A reference into the assembly's services, so the facts set through it below are the ones the
    // statutory passes receive.
    StatutoryFacts& facts = a.statutoryServices.statutoryFacts;
    // Levies, fund class, funds and the CPF shares of the header: the
    // record's shares start empty.
    shares.reset(levies().size());
    a.statutoryServices.statutory = &st;
    // False in one case only: a single record is being run and the statutory amounts typed for it
    // are to be kept. The flag is tested again before levies are recomputed, so typed amounts are
    // not overwritten there either.
    shares.takesComputedAmounts = !mode.SingleRecordMode || !mode.KeepsTypedStatutory();
    // The shares begin with the amounts read from the header, so a levy or CPF share that no pass
    // computes returns to the header unchanged.
    shares.levies = h.levies;
    shares.cpfEmployee = h.cpfEmployee;
    shares.cpfEmployer = h.cpfEmployer;
    if (!shares.takesComputedAmounts) {
        // Relies on KeepsTypedStatutory() being true only when the editor input and its typed
        // amounts are present, as both are dereferenced without a test.
        const TypedStatutoryAmounts& typed = *mode.EditorInput->typed;
        shares.cpfEmployee = typed.cpfEmployee;
        shares.cpfEmployer = typed.cpfEmployer;
        // Stops at the shorter of the two lists. With five levies in the header and three typed,
        // rows 0 to 2 take the typed amounts and rows 3 and 4 keep those of the header.
        for (std::size_t row = 0; row < shares.levies.size() && row < typed.levies.size(); ++row)
            shares.levies[row] = typed.levies[row];
    }
    // The passes ask for the other cycles' totals when they need them; the
    // groups they go into live as long as the assembly.
    a.statutoryServices.loadOtherCycleTotals = [this, &in, &cpf, &otherCycles] { LoadOtherCycleTotals(in, cpf, otherCycles); };
    a.fundEmployee = FundEmployee{in.key.EmpCode, env.employeeRow.date(QStringLiteral("PR_APPROVE_DATE")),
                                  env.employeeRow.text(QStringLiteral("FUND_LEVY"))};
    a.prApproval = PrApprovalDate(a.fundEmployee);
    // Both ends of the window count. For a run from 1 to 31 March, an approval on 31 March is
    // inside and one on 1 April is not; an invalid date gives false.
    a.prInWindow = a.prApproval.isValid() && a.prApproval >= in.window.RunStartDate && a.prApproval <= in.window.RunEndDate;
    // Starts from default facts, so a fact that is not set below keeps its default.
    facts = StatutoryFacts();
    facts.prApprovedInWindow = a.prInWindow;
    {
        const QDate terminated = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
        const QDate lastPaid = env.employeeRow.date(QStringLiteral("LAST_PAYMENT_DATE"));
        // True for someone who left before the run began but is still paid in it. With a run start
        // of 1 March, a termination on 20 February and a last payment on 5 March give true; a
        // termination on 1 March itself gives false.
        facts.paidIntoWindow = terminated.isValid() && terminated < in.window.RunStartDate && lastPaid.isValid()
            && lastPaid >= in.window.RunStartDate;
    }
    if (a.kind == QLatin1String("BONUS") && run == QLatin1String("B")) {
        // A separate sum for this one question, because the assembly's own totals are not filled
        // until after the statutory passes. Any non-zero positive, negative or bonus total counts.
        const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, item_steps_detail::companyText(env.setup(), "CODE2"),
                                                 in.key.EmpCode, in.key.Period, *env.ruleLog());
        facts.hasBonusRunItems = !t.positiveItemsTotal.isZero() || !t.negativeItemsTotal.isZero() || !t.bonusItemsTotal.isZero();
    }
    // The record's MSO goes with the header's write below.
    st.holdMso(true);
    // Created directly after the hold begins, so that an exception in any of the following passes
    // still ends it.
    a.msoRelease.emplace(st);
}

// The levies and their cleared flags are taken together, since postHeader reads both under the
// same index. The CPF total is not derived here; paymentSplit sets it from the two shares.
void PayItemSteps::takeStatutoryShares(const HeaderShares& shares, Assembly& a)
{
    Header& h = a.h;
    h.levies = shares.levies;
    h.levyCleared = shares.levyCleared;
    h.cpfEmployee = shares.cpfEmployee;
    h.cpfEmployer = shares.cpfEmployer;
}

// The employee's voluntary scheme selects one branch, and any other text leaves CPF unchanged. It
// must follow takeStatutoryShares, which would overwrite the additions, and precede the totals,
// which take the employee's share.
void PayItemSteps::voluntaryEmployerCpf(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, Assembly& a)
{
    const QString& run = in.key.RunCode;
    Header& h = a.h;
    const RunKey& k = a.k;
    // Voluntary employer contributions.
    const QString voluntary = env.employeeRow.text(QStringLiteral("VOLNTRY_DESC"));
    bool voluntaryApplied = false;
    if (voluntary == QLatin1String("$CPFVOL3.0")) {
        const Money owLimit = [&] {
            // The period's OW ceiling from the CPF rate rows of the year.
            Money limit;
            // Takes the first rate row that has a non-zero OWLIMIT. If there is none, the limit
            // passed on is 0.
            for (const SetupRow& r : env.setup().cpfRates)
                if (r.has(QStringLiteral("OWLIMIT")) && !r.money(QStringLiteral("OWLIMIT")).isZero())
                    return r.money(QStringLiteral("OWLIMIT"));
            return limit;
        }();
        const Money amount = PercentVoluntaryEmployerCpf(cpf.CpfOrdinaryWage, cpf.ActualAwPaid,
                                                         env.variants.voluntaryEmployerCpfPercent, in.key.Period, owLimit);
        // The contribution is recorded twice: as the item VOLEMPER and as part of the employer's
        // share in the header.
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("$CPFVOL1.5")) {
        const Money amount = FixedRateVoluntaryEmployerCpf(cpf.CpfOrdinaryWage, cpf.ActualAwPaid);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("FIXCPF")) {
        // The fixed scheme counts in cycle E only. In any other cycle the header's CPF amounts are
        // set to 0.
        if (run != QLatin1String("E")) {
            h.cpfEmployee = h.cpfEmployer = h.totalCpf = Money();
        } else {
            h.cpfEmployee += env.employeeRow.money(QStringLiteral("EE_VOLNTRY_FUND"));
            h.cpfEmployer += env.employeeRow.money(QStringLiteral("ER_VOLNTRY_FUND"));
            voluntaryApplied = true;
        }
    }
    if (voluntaryApplied) {
        // Copies the new shares back to the CPF state, because the SRS posting and the
        // year-to-date row read them from there and not from the header.
        cpf.EmployeeCpf = h.cpfEmployee;
        cpf.EmployerCpf = h.cpfEmployer;
        // The employee's share may be stored as a negative amount, so its absolute value is added:
        // an employer share of 340 and an employee share of -400 give 740.
        h.totalCpf = h.cpfEmployer + h.cpfEmployee.abs();
    }
}

void PayItemSteps::cpfWageFactor(CpfState& cpf, const OtherCycleTotals& otherCycles)
{
    // CPF wage with a wage factor.
    if (cpf.CpfWageFactor != 1.0) {
        CpfWageFactorInput f;
        f.factor = cpf.CpfWageFactor;
        f.ordinaryWage = cpf.CpfOrdinaryWage;
        f.additionalWage = cpf.CpfAdditionalWage;
        f.otherCyclesOwWage = otherCycles.OtherCyclesOwWage;
        f.otherCyclesAwWage = otherCycles.OtherCyclesAwWage;
        f.otherCyclesCpfOwWage = otherCycles.OtherCyclesCpfOwWage;
        f.otherCyclesCpfAwWage = otherCycles.OtherCyclesCpfAwWage;
        const CpfWageFactorResult r = ApplyCpfWageFactor(f);
        // Only the band, period and total wages are replaced. The ordinary and additional wages
        // stay without the factor, which is why writeYtdRecord multiplies the ordinary wage by it.
        cpf.CpfBandWage = r.bandWage;
        cpf.CpfPeriodWage = r.periodWage;
        cpf.CpfTotalWage = r.totalWage;
    }
}

// Gathers what earlier passes left: the live wages after the statutory passes, the snapshots from
// before them, and the approval facts. The results go to the header's CPF wage and ANLV_YTD
// columns.
void PayItemSteps::cpfWageOfRecord(const EmployeeInputs& in, const CpfState& cpf, const OtherCycleTotals& otherCycles,
                                   Assembly& a)
{
    Header& h = a.h;
    // CPF wage of the record.
    CpfWageInput cw;
    cw.ordinaryWage = cpf.CpfOrdinaryWage;
    cw.additionalWage = cpf.CpfAdditionalWage;
    cw.cpfTotalWage = cpf.CpfTotalWage;
    cw.owSnapshot = cpf.OwSnapshot;
    cw.awSnapshot = cpf.AwSnapshot;
    cw.prApprovedInRunWindow = a.prInWindow;
    // Compares the calendar month with the period, while the flag above compares with the run's
    // dates. An approval on 15 March 2024 gives 202403 and matches that period, even if the run's
    // window ends on 14 March.
    cw.prApprovedInPeriod = a.prApproval.isValid() && a.prApproval.toString(QStringLiteral("yyyyMM")) == in.key.Period;
    cw.fundLevyCode = FundLevyCode(a.fundEmployee);
    a.fundLevyCode = cw.fundLevyCode;
    // Read after takeStatutoryShares, so this is the levy the passes settled and not necessarily
    // the one first read from the header.
    cw.headerFwl = h.levies[kFwlLevy];
    cw.treatAsPr = cpf.TreatAsPr;
    cw.fundClass = cpf.FundClass;
    cw.otherCyclesNspOtB = otherCycles.OtherCyclesNspOtB;
    const CpfWageResult cpfWage = CpfWageOfRecord(cw);
    h.cpfWage = cpfWage.cpfWage;
    h.anlvYtd = cpfWage.anlvYtd;
}

// Runs once the items of the earlier passes are posted and the employee's CPF is known, since nett
// depends on both. Its results reach the header and the pay totals.
void PayItemSteps::totalsGrossAndNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, Assembly& a)
{
    Header& h = a.h;
    const RunKey& k = a.k;
    HeaderWageParts& parts = a.parts;
    // This and the next line are references to fields of the assembly that are filled further
    // down. They show the new contents as soon as those are assigned, so they must not become
    // copies.
    const PayItemTotals& t = a.t;
    const QString& grossRule = a.grossRule;
    // Totals, gross and nett.
    h.sickLvYtd = totals.NonCpfPositiveItems;
    a.grossRule = item_steps_detail::companyText(env.setup(), "CODE2");
    a.t = SumPayItemTotals(items_.items(k), codes_, a.grossRule, in.key.EmpCode, in.key.Period, *env.ruleLog());
    totals.GrossItemsTotalG = t.grossItemsTotalG;
    totals.GrossAddItemsTotal = t.grossAddItemsTotal;
    totals.GrossDeductItemsTotal = t.grossDeductItemsTotal;
    totals.GrossAdjustment = t.grossAdjustment;
    totals.BonusItemsTotal = t.bonusItemsTotal;
    totals.PositiveItemsTotal = t.positiveItemsTotal;
    totals.NegativeItemsTotal = t.negativeItemsTotal;
    parts.basic = h.basic;
    parts.totalNpl = h.totalNpl;
    parts.shiftAmount = h.shiftAmount;
    parts.otAmount = h.otAmount;
    parts.restAmount = h.restAmount;
    parts.cpfEmployee = h.cpfEmployee;
    const AssembledTotals assembled = AssembleTotals(t, parts, grossRule);
    h.totalAllowance = assembled.totalAllowance;
    h.totalDeduction = assembled.totalDeduction;
    h.grossWage = assembled.grossWage;
    h.nettWage = assembled.nettWage;
    // Kept beside the header's gross, because negativeNettMadeUp and the year-to-date row take the
    // gross from the pay totals.
    totals.GrossWage = assembled.grossWage;
}

// Fills the CPF allowance items prepared earlier and then posts SRS. The amounts depend on totals
// that are already summed, so whatever was derived from the items before has to be brought up to
// date here.
void PayItemSteps::cpfOnAllowancesAndSrs(EmployeeServices& env, const EmployeeInputs& in, RecordMode& mode, const RateState& rates,
                                         const NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                         OtherCycleTotals& otherCycles, HeaderShares& shares, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    const RunContext& runContext = env.run();
    Header& h = a.h;
    const RunKey& k = a.k;
    const bool srs = a.srs;
    const bool cpfAllowCustomer = a.cpfAllowCustomer;
    HeaderWageParts& parts = a.parts;
    const QString& grossRule = a.grossRule;
    payrules::PayLog& log = *env.ruleLog();
    {
        // A working copy which the statutory steps change; it is copied back to the header at the
        // end. The values are assigned by position, so their order must match the fields of
        // AssembledHeader.
        AssembledHeader ah{h.nettWage, h.grossWage, h.totalAllowance, h.totalDeduction, h.cpfEmployee, h.cpfEmployer, h.totalCpf};
        // The employer's CPF paid as items changes the voluntary and
        // sick-leave items that the SDF and fund wages read: the levies the
        // passes computed are recomputed on the new amounts.
        QHash<QString, Money> cpfItemsBefore;
        // Items that do not exist are left out of the result, so an empty result means that none
        // of the codes was there.
        const auto cpfItemAmounts = [&](std::initializer_list<const char*> codes) {
            QHash<QString, Money> out;
            for (const char* c : codes)
                if (const std::optional<Money> a = items_.amountOf(k, QLatin1String(c)))
                    out.insert(QLatin1String(c), *a);
            return out;
        };
        // Adds the difference and not the new amount, because the earlier amount is already in the
        // wages. An item that goes from 0 to 120 adds 120, and one that was absent before counts
        // from 0.
        const auto addItemChanges = [&](const QHash<QString, Money>& after) {
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const PayCodeFlags* f = codes_.find(it.key());
                // Codes without flags, and codes whose fund flag is not N, do not change the fund
                // wages.
                if (!f || f->isFund != QLatin1String("N"))
                    continue;
                const Money change = it.value() - cpfItemsBefore.value(it.key());
                // The two tests are independent, so a code marked for both adds its change to both
                // wages.
                if (f->isVol == QLatin1String("T"))
                    funds.SindaWageAddition += change;
                if (f->isSickLv == QLatin1String("T"))
                    funds.FundWageAddition += change;
            }
        };
        const auto recomputeLevies = [&] {
            if (!shares.takesComputedAmounts)
                return;
            for (std::size_t row = 0; row < levyRows.size(); ++row) {
                // Only a levy that a pass computed for this record, and that has a recompute
                // function, is done again. Others keep the amount they have.
                if (!shares.levyComputed[row] || !levyRows[row].recompute)
                    continue;
                shares.takeLevy(row, levyRows[row].recompute(runContext, env, in, st,
                                                                 LevyGroups{mode, rates, npl, totals, cpf, funds, otherCycles}));
                // The header took its shares before this point, so a recomputed levy and its
                // cleared flag have to be copied across once more.
                h.levies[row] = shares.levies[row];
                h.levyCleared[row] = shares.levyCleared[row];
            }
        };
        if (env.switches.cpfOnAllowances && cpf.CpfAllowItemFound) {
            // Must be read before the next call changes the items, or there would be no difference
            // to add.
            cpfItemsBefore = cpfItemAmounts({"$CPFALWO", "$CPFALLA"});
            st.ComputeCpfOnAllowanceItems(env, in, totals, cpf, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALWO", "$CPFALLA"}));
                // The order counts: the wage additions come first because the funds read them, and
                // the funds are posted before the items are summed again. Funds that the passes
                // did not post are not posted here either.
                if (shares.fundsPosted)
                    st.PostCommunityFunds(env, in, npl, totals, cpf, funds, otherCycles);
                recomputeLevies();
                // The fund deductions may have changed: the totals again,
                // now without the employee's CPF.
                const PayItemTotals t2 = SumPayItemTotals(items_.items(k), codes_, grossRule, in.key.EmpCode, in.key.Period, log);
                // A copy, so that leaving out the employee's CPF does not affect the parts stored
                // in the assembly.
                HeaderWageParts p2 = parts;
                p2.cpfEmployee = Money();
                const AssembledTotals again = AssembleTotals(t2, p2, grossRule);
                ah.totalAllowance = again.totalAllowance;
                ah.totalDeduction = again.totalDeduction;
                ah.grossWage = again.grossWage;
                ah.nettWage = again.nettWage;
                // The pay totals follow the new gross, since later passes read it from there.
                totals.GrossWage = again.grossWage;
            }
        } else if (cpfAllowCustomer) {
            // The single-item way: the conversion changes the working header itself, and
            // afterwards only the fund wages and the levies are brought up to date.
            cpfItemsBefore = cpfItemAmounts({"$CPFALLO"});
            st.ConvertCpfToAllowanceItem(env, in, totals, cpf, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALLO"}));
                recomputeLevies();
            }
        }
        // Comes after the allowance branches so that SRS works on the header amounts they leave,
        // and before the copy back so that its own changes reach the header.
        if (srs)
            st.PostSrsAmounts(env, in, cpf, cpf.EmployeeCpf, cpf.EmployerCpf, ah);
        h.nettWage = ah.nettWage;
        h.grossWage = ah.grossWage;
        h.totalAllowance = ah.totalAllowance;
        h.totalDeduction = ah.totalDeduction;
        h.cpfEmployee = ah.cpfEmployee;
        h.cpfEmployer = ah.cpfEmployer;
        h.totalCpf = ah.totalCpf;
    }
}

void PayItemSteps::workingDayWarning(EmployeeServices& env, const EmployeeInputs& in, const Assembly& a)
{
    const QString& run = in.key.RunCode;
    const Header& h = a.h;
    // Only cycles M and E are checked, and only when both basic and paid days are 0. The message
    // is logged and the assembly goes on.
    if ((run == QLatin1String("M") || run == QLatin1String("E")) && h.basic.isZero() && h.payDay == 0)
        env.LogMessage(QStringLiteral("Employee# ") + in.key.EmpCode
                       + QStringLiteral(" Warning,Working Day is null Value.Please verify the Basic salary is computed."));
}

// Splits the nett as it stands after the allowance and SRS postings, so it must follow them. It
// also fills the career columns that are posted with the header.
void PayItemSteps::paymentSplit(const EmployeeServices& env, const EmployeeInputs& in, Assembly& a)
{
    Header& h = a.h;
    splitPayment(env, in, h);
    // Derives the total afresh, as the shares may have changed since it was last set. The
    // employee's share is subtracted because it is held as a negative amount: 340 less -400 gives
    // 740.
    h.totalCpf = h.cpfEmployer - h.cpfEmployee;
    h.department = in.career.CareerDepartment;
    h.costCentre = in.career.CareerCostCentre;
    h.company = in.career.CareerCompany;
    h.category = in.career.CareerCategory;
}

// The two variants differ in the company text: the first passes an empty one, the second the
// company of the employee's career. With neither, the header keeps the reference it was read with.
void PayItemSteps::cpfReference(const EmployeeServices& env, const EmployeeInputs& in, Assembly& a)
{
    const Variants& variants = env.variants;
    const RecordKey& key = in.key;
    Header& h = a.h;
    // CPF reference of the items and the header.
    if (variants.setsCpfReference)
        h.cpfRef = posting_.SetCpfReference({key.Period, key.RunCode, key.EmpCode}, QString(), env.RunEmployees);
    else if (variants.setsCpfReferenceByCompany)
        h.cpfRef = posting_.SetCpfReference({key.Period, key.RunCode, key.EmpCode}, in.career.CareerCompany, env.RunEmployees);
}

void PayItemSteps::employerCpfVariants(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                                       const OtherCycleTotals& otherCycles, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    // The two variants exclude each other, and this one wins if both are on. It runs after
    // paymentSplit, so the total CPF handed over is the one derived there.
    if (env.variants.employerCpfAfterNoPay) {
        AssembledHeader ah;
        ah.basic = h.basic;
        ah.totalNpl = h.totalNpl;
        ah.cpfEmployer = h.cpfEmployer;
        ah.totalCpf = h.totalCpf;
        st.EmployerCpfAfterNpl(env, in, cpf, ah);
    }
    else if (env.variants.variableServicePoints)
        st.ComputeVariableCpf(env, in, cpf, otherCycles);
}

// Stands after paymentSplit because bank, cheque and cash have to change together with the nett,
// and before postHeader so that the corrected amounts are the ones written.
void PayItemSteps::negativeNettMadeUp(const EmployeeServices& env, const PayTotals& totals, Assembly& a)
{
    Header& h = a.h;
    // A negative nett made up to 0.
    if (env.variants.carriesNettForward) {
        // Filled by position like the other working headers. The gross is taken from the pay
        // totals and then written back to the header.
        NettPayment p{h.totalAllowance, h.totalDeduction, totals.GrossWage, h.nettWage, h.bank, h.cheque, h.cash};
        payengine::ZeroNegativeNett(items_, a.k, a.t, p);
        h.totalAllowance = p.totalAllowance;
        h.totalDeduction = p.totalDeduction;
        h.grossWage = p.grossWage;
        h.nettWage = p.nettWage;
        h.bank = p.bank;
        h.cheque = p.cheque;
        h.cash = p.cash;
    }
}

// Writes the header amounts in one statement, either at once or as a write held back by the
// database object. Changes made to h by a later pass no longer reach the row.
void PayItemSteps::postHeader(const EmployeeInputs& in, Assembly& a)
{
    const RecordKey& key = in.key;
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    Header& h = a.h;
    // Post the header. The row the steps read stays in memory with the
    // values written (the formula variables of the second pass read it).
    {
        // If the statutory steps hold an MSO for this record it is taken here, and the statement
        // that also sets ANLV_BAL is used. Otherwise that column is left out, so its stored value
        // is not overwritten.
        const std::optional<Money> mso = st.takeHeldMso(key);
        db::Query& q = mso ? headerUpdateWithMso_ : headerUpdate_;
        // Rounds to two decimals for the database. The bank, cheque and cash amounts, ANLV_YTD and
        // SICKLV_YTD are bound without it. Each column name is also its bind name, so a new entry
        // needs a parameter in both update statements.
        const auto cents = [](Money v) { return db::Value(common::RoundDec(2, v)); };
        QList<std::pair<QString, db::Value>> columns{
            {QStringLiteral("BASIC"), cents(h.basic)},
            {QStringLiteral("NVC"), cents(h.nvc)},
            {QStringLiteral("BASICNVC"), cents(h.basicNvc)},
            {QStringLiteral("NPL_AMT"), cents(h.nplAmount)},
            {QStringLiteral("LATENESS_AMT"), cents(h.latenessAmount)},
            {QStringLiteral("ABSENT_AMT"), cents(h.absentAmount)},
            {QStringLiteral("TOTAL_NPL"), cents(h.totalNpl)},
            {QStringLiteral("SHIFTAMT"), cents(h.shiftAmount)},
            {QStringLiteral("OTAMT"), cents(h.otAmount)},
            {QStringLiteral("RESTAMT"), cents(h.restAmount)},
            {QStringLiteral("CPFEMPEE"), cents(h.cpfEmployee)},
            {QStringLiteral("CPFEMPER"), cents(h.cpfEmployer)},
            {QStringLiteral("TOTAL_CPF"), cents(h.totalCpf)},
            {QStringLiteral("CPF_WAGE"), cents(h.cpfWage)},
            {QStringLiteral("ANLV_YTD"), db::Value(h.anlvYtd)},
            {QStringLiteral("SICKLV_YTD"), db::Value(h.sickLvYtd)},
            {QStringLiteral("TOTAL_ALLOWANCE"), cents(h.totalAllowance)},
            {QStringLiteral("TOTAL_DEDUCTION"), cents(h.totalDeduction)},
            {QStringLiteral("GROSS_WAGE"), cents(h.grossWage)},
            {QStringLiteral("NETT_WAGE"), cents(h.nettWage)},
            {QStringLiteral("BANKAMT"), db::Value(h.bank)},
            {QStringLiteral("CHEQAMT"), db::Value(h.cheque)},
            {QStringLiteral("CASHAMT"), db::Value(h.cash)},
            {QStringLiteral("DEPARTMENT"), db::Value(h.department)},
            {QStringLiteral("COSTCENTE"), db::Value(h.costCentre)},
            {QStringLiteral("COMPANY"), db::Value(h.company)},
            {QStringLiteral("CATEGORY"), db::Value(h.category)},
            {QStringLiteral("CPF_REF"), db::Value(h.cpfRef)},
        };
        // Adds one column for each levy, found by the shared index. Null is written only if the
        // levy's row asks for it and the levy was cleared; in other cases the rounded amount is
        // written, including 0.
        for (std::size_t row = 0; row < levyRows.size(); ++row)
            columns.append({levyRows[row].headerColumn,
                            levyRows[row].clearedAsNull && h.levyCleared[row] ? db::Value() : cents(h.levies[row])});
        if (mso)
            columns.append({QStringLiteral("ANLV_BAL"), db::Value(*mso)});
        // Noted before the write and used after it: the written values are passed to the row in
        // memory only if that row belongs to this record.
        const bool held = runHeader_.holds(key.Period, key.RunCode, key.EmpCode);
        if (db_.transactionDepth() > 0) {
            // A second pass assembles the record again and writes every
            // one of these columns: this write waits (until the commit, or
            // a statement that may see the header), and that pass's takes
            // its place, with the column only this one set.
            const QString heldKey = key.Period + QChar(0x1f) + key.RunCode + QChar(0x1f) + key.EmpCode;
            // Holds are found by table and key. The separator character keeps the parts of the key
            // apart: cycle 1 with employee 23 and cycle 12 with employee 3 would otherwise both
            // end in 123.
            db::Database::HeldWrite w{QStringLiteral("P_HTRX"), heldKey, q.sql(), {}};
            // Takes the earlier held write of the same record out of the queue, so that one write
            // remains for it.
            if (const auto earlier = db_.takeHeldWrite(w.table, heldKey))
                for (const auto& [column, value] : earlier->binds)
                    if (column == QLatin1String("ANLV_BAL") && !mso) {
                        columns.append({column, value});
                        // The column carried over needs a parameter, so the statement changes to
                        // the one with ANLV_BAL. When this pass has its own MSO, that one is used
                        // and the earlier value is dropped.
                        w.sql = headerUpdateWithMso_.sql();
                    }
            for (const auto& [column, value] : columns)
                w.binds.emplace_back(column, value);
            // The key is bound after the columns and identifies the row to update.
            w.binds.emplace_back(QStringLiteral("PERIOD"), key.Period);
            w.binds.emplace_back(QStringLiteral("CYCLE"), key.RunCode);
            w.binds.emplace_back(QStringLiteral("EMPCODE"), key.EmpCode);
            db_.holdWrite(std::move(w));
        } else {
            // Without an open transaction nothing would later release a held write, so the
            // statement is run at once.
            item_steps_detail::bindStepRun(q, key);
            for (const auto& [column, value] : columns)
                q.bind(column, value);
            q.exec();
        }
        if (held)
            runHeader_.wrote(columns);
    }
}

// Collects the settled CPF, wage and fund amounts and writes the year-to-date row. It belongs
// after the passes that change the gross or the CPF shares, as it copies both.
void PayItemSteps::writeYtdRecord(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot, const NplState& npl,
                                  const PayTotals& totals, CpfState& cpf, const FundState& funds, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    // The year-to-date row.
    YtdRecordValues v;
    v.employeeCpf = cpf.EmployeeCpf;
    v.employerCpf = cpf.EmployerCpf;
    v.cpfTotalWage = cpf.CpfTotalWage;
    v.cpfOrdinaryWage = cpf.CpfOrdinaryWage;
    v.cpfAdditionalWage = cpf.CpfAdditionalWage;
    v.cpfWageFactor = cpf.CpfWageFactor;
    v.levyClassEmployee = posting_.IsLevyClassEmployee(cpf.FundClass, a.prApproval, env.sessionYear.toInt());
    v.owSnapshot = cpf.OwSnapshot;
    v.awSnapshot = cpf.AwSnapshot;
    v.actualAwPaid = cpf.ActualAwPaid;
    v.nplWage = npl.NplWage;
    v.adjustedCpfWage = cpf.AdjustedCpfWage;
    v.msoWage = funds.MsoWage;
    v.unionWage = funds.UnionWage;
    v.mso = h.anlvBal;
    v.msoExcess = funds.MsoExcess;
    v.cpfPercentFraction = cpf.CpfPercentFraction;
    v.msoAdd = funds.MsoAdd;
    v.msoAddWage = funds.MsoAddWage;
    v.awCpfEmployee = cpf.AwCpfEmployee;
    v.owCpfEmployee = cpf.OwCpfEmployee;
    v.awCpfEmployer = cpf.AwCpfEmployer;
    v.owCpfEmployer = cpf.OwCpfEmployer;
    v.grossWage = totals.GrossWage;
    v.otWage = ot.OtWage;
    v.nplDays = npl.NplDays.toDouble();
    v.absentDays = npl.AbsentDays.toDouble();
    v.workDays = h.payDay;
    v.excessEmployeeCpf = cpf.ExcessEmployeeCpf;
    v.excessEmployerCpf = cpf.ExcessEmployerCpf;
    // Read before this method's own write, so that OwnYtdRowWritten is given the state of the
    // table from before it.
    const quint64 ytdWritesBefore = db_.lastWriteTo(QStringLiteral("YTDEMPL"));
    // The result is added to a running total and does not replace it.
    cpf.ActualAwPaidTotal += ytd_.WriteYtdRecord(in.key.EmpCode, in.key.Period, in.key.RunCode, v);
    {
        // The CPF wages of the row as it reads back, for the ceiling of the
        // second pass.
        const bool noCpfWage = v.cpfTotalWage.isZero() || v.levyClassEmployee;
        StatutorySteps::OwnYtdWages wages;
        // The ordinary wage is reported with the factor applied and rounded: 3000.00 with a factor
        // of 0.5 gives 1500.00. The additional wage is passed on without the factor.
        wages.ordinaryWage = noCpfWage ? Money() : common::RoundDec(2, v.cpfOrdinaryWage.mul(v.cpfWageFactor));
        wages.additionalWage = noCpfWage ? Money() : v.cpfAdditionalWage;
        wages.actualAwPaid = v.actualAwPaid;
        wages.msoAdd = v.msoAdd;
        st.OwnYtdRowWritten(env, in, ytdWritesBefore, wages);
    }
    st.CompleteCpfTrail(env, in);
}

// Only logs and changes no amounts. It needs the final gross, the levy code from cpfWageOfRecord
// and the other cycles' CPF, so it stands near the end.
void PayItemSteps::notices(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                           const OtherCycleTotals& otherCycles, const Assembly& a)
{
    const QString& run = in.key.RunCode;
    const Header& h = a.h;
    const bool srs = a.srs;
    // Notices.
    if (env.employeeRow.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('S')) && h.basic > in.career.MonthSalary)
        env.LogMessage(QStringLiteral("Warning 9002. Employee# ") + in.key.EmpCode
                       + QStringLiteral(" Modified Salaries greater than Basic Salaries!."));
    // A company that takes no CPF in the mid-month run expects 0 in cycle M, so no warning is due
    // there.
    const bool midWithoutCpf = item_steps_detail::companyText(env.setup(), "DEDUCT_MID_CPF") == QLatin1String("F") && run == QLatin1String("M");
    const QString& levyCode = a.fundLevyCode;
    // Warns only if CPF would be expected: a listed levy code, no SRS, no CPF in this or the other
    // cycles, some additional-wage ceiling left, and a gross above 50. A gross of exactly 50 does
    // not warn.
    if (!midWithoutCpf && !srs
        && (levyCode == QLatin1String("CLASS1") || levyCode == QLatin1String("PR") || levyCode == QLatin1String("PR_ER"))
        && h.cpfEmployee.isZero() && h.cpfEmployer.isZero() && otherCycles.OtherCyclesEmployeeCpf.isZero()
        && otherCycles.OtherCyclesEmployerCpf.isZero() && h.grossWage > Money::fromUnits(50) && !cpf.AwCeilingBalance.isZero())
        env.LogMessage(QStringLiteral("Warning 9003. Employee# ") + in.key.EmpCode + QStringLiteral(" CPF contribution is zero value!"));
}

// Runs after the header amounts have been handed over for writing and does not receive the
// assembly, so nothing it posts enters this assembly's totals.
void PayItemSteps::noPayCodesAndBankPercentages(EmployeeServices& env, const EmployeeInputs& in)
{
    PostNplAbsentDeductionCodes(env, in);
    checkBankPercentages(env, in);
}

} // namespace velto::payrun
