#include "payengine/pay_item_steps_state.h"

namespace velto::payrun {

// The state one record's assembly hands from each of its steps to the next.
struct PayItemSteps::Assembly {
    explicit Assembly(const QString& kind) : kind(kind) {}
    const QString& kind;
    RunKey k;
    Header h;
    bool srs = false;
    bool cpfAllowCustomer = false;
    FundEmployee fundEmployee;
    QDate prApproval;
    bool prInWindow = false;
    QString grossRule;
    PayItemTotals t;
    HeaderWageParts parts;
    QString fundLevyCode;
    // The statutory passes' services; from the passes to the end of the
    // assembly the record's MSO is held for the header's one write
    // (released however the assembly ends).
    PassServices statutoryServices;
    struct MsoRelease {
        StatutorySteps& st;
        ~MsoRelease() { st.holdMso(false); }
    };
    std::optional<MsoRelease> msoRelease;
};

// The assembly's steps in their order; the statutory passes are one of
// them, and run their own table in its place.
const std::vector<PayItemSteps::AssemblyStep>& PayItemSteps::assemblySteps()
{
    static const std::vector<AssemblyStep> steps{
        {"the record's header read", &PayItemSteps::readHeader},
        {"advances of the earlier runs taken back", &PayItemSteps::offsetEarlierAdvances},
        {"SRS amounts cleared", &PayItemSteps::clearSrsAmounts},
        {"CPF-on-allowance rows prepared", &PayItemSteps::prepareCpfAllowanceRows},
        {"CPF deduction item dropped", &PayItemSteps::dropCpfDeductionItem},
        {"nett carried forward", &PayItemSteps::carryNettForward},
        {"basic and its non-variable component", &PayItemSteps::basicAndNvc},
        {"levy taken back for no-pay days", &PayItemSteps::levyForNoPayDays},
        {"overtime capped by category", &PayItemSteps::capOvertimeByCategory},
        {"header amounts and wage snapshots", &PayItemSteps::headerAmounts},
        {"statutory passes", &PayItemSteps::runStatutoryPasses},
        {"voluntary employer CPF", &PayItemSteps::voluntaryEmployerCpf},
        {"CPF wage factor", &PayItemSteps::cpfWageFactor},
        {"CPF wage of the record", &PayItemSteps::cpfWageOfRecord},
        {"totals, gross and nett", &PayItemSteps::totalsGrossAndNett},
        {"CPF on allowances and SRS postings", &PayItemSteps::cpfOnAllowancesAndSrs},
        {"working-day warning", &PayItemSteps::workingDayWarning},
        {"payment split and career columns", &PayItemSteps::paymentSplit},
        {"CPF reference", &PayItemSteps::cpfReference},
        {"employer CPF variants", &PayItemSteps::employerCpfVariants},
        {"negative nett made up to 0", &PayItemSteps::negativeNettMadeUp},
        {"header posted", &PayItemSteps::postHeader},
        {"year-to-date row written", &PayItemSteps::writeYtdRecord},
        {"notices", &PayItemSteps::notices},
        {"no-pay deduction codes and bank percentages", &PayItemSteps::deductionCodesAndBankCheck},
    };
    return steps;
}

QStringList PayItemSteps::AssemblyStepNames()
{
    QStringList out;
    for (const AssemblyStep& s : assemblySteps())
        out << QLatin1String(s.name);
    return out;
}

void PayItemSteps::AssemblePayRecord(EmployeePay& pay, const QString& kind)
{
    Assembly a(kind);
    for (const AssemblyStep& s : assemblySteps())
        (this->*s.run)(pay, a);
}

void PayItemSteps::readHeader(EmployeePay& pay, Assembly& a)
{
    const LevyTable& levyRows = levies();
    Header& h = a.h;
    loadRunTables(pay, pay.in());
    a.k = item_steps_detail::keyOf(pay.key);

    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
    if (!row) {
        throw Error(QStringLiteral("Employee# ") + pay.key.EmpCode + QStringLiteral(" pay record of ") + pay.key.Period
                    + QStringLiteral(" cycle ") + pay.key.RunCode + QStringLiteral(" not found!"));
    }
    const HeaderRecord header(*row);
    for (const Levy& levy : levyRows)
        h.levies.push_back(header.money(levy.headerColumn));
    h.levyCleared.assign(levyRows.size(), false);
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
    pay.cpf.AwCpfEmployee = pay.cpf.AwCpfEmployer = pay.cpf.OwCpfEmployee = pay.cpf.OwCpfEmployer = pay.cpf.ActualAwPaid = Money();
}

void PayItemSteps::offsetEarlierAdvances(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const RunKey& k = a.k;
    // Advances paid in the period's earlier runs.
    if (cust.takesBackEarlierAdvances()) {
        OffsetOtherCyclePayItems(items_, k, QStringLiteral("@$ADVS"), QStringLiteral("ADVSADJ"),
                                 pay.otherCycleRows().mayHave(pay.record(), OtherCycleRows::Table::Items));
    } else if (cust.takesBackMidMonthAdvance()) {
        OffsetOtherCyclePayItems(items_, k, cust.midMonthAdvanceItem(), cust.midMonthAdvanceItem(),
                                 pay.otherCycleRows().mayHave(pay.record(), OtherCycleRows::Table::Items));
    } else if (cust.paysWeeklyAdvances()) {
        WeeklyAdvanceOptions opt;
        const SetupRow& para = pay.setup().generalParameters;
        opt.advanceCode = para.text(QStringLiteral("ADVCODE"));
        for (int i = 1; i <= 5; ++i)
            opt.deductionCodes << para.text(QStringLiteral("DEDCODE%1").arg(i));
        opt.firstHalfHireOrTermination = payrules::ProrationRuleByRun(pay.ruleContext(), pay.window.RunStartDate, pay.window.RunMidDate);
        QList<WeeklyAdvance> paid;
        periodItems_.bind(QStringLiteral("EMPCODE"), pay.key.EmpCode).bind(QStringLiteral("PERIOD"), pay.key.Period);
        for (periodItems_.open(); !periodItems_.eof(); periodItems_.next())
            paid.append({periodItems_.text(QStringLiteral("CYCLE")), periodItems_.text(QStringLiteral("ALLW_DED_CODE")),
                         periodItems_.money(QStringLiteral("AMOUNT"))});
        periodItems_.close();
        PostWeeklyAdvanceDeductions(items_, k, paid, opt);
    }
}

void PayItemSteps::clearSrsAmounts(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    a.srs = st.SrsActive(pay.cpf);
    if (a.srs)
        st.ClearSrsAmounts(pay);
}

void PayItemSteps::prepareCpfAllowanceRows(EmployeePay& pay, Assembly& a)
{
    const RunKey& k = a.k;
    // CPF-on-allowance rows, filled with their amounts in step 20.
    pay.cpf.CpfAllowItemFound = false;
    a.cpfAllowCustomer = pay.switches.cpfOnAllowanceItems;
    if (a.cpfAllowCustomer) {
        const auto hasRecurring = [&](const QString& code) {
            for (const RecurringAllowance& r : recurringRows(pay, pay.in()))
                if (r.code == code)
                    return true;
            return false;
        };
        const PayItemScope scope{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
        if (pay.switches.cpfOnAllowances) {
            bool found = false;
            for (const QString& code : {QStringLiteral("$CPFALWO"), QStringLiteral("$CPFALLA")}) {
                if (items_.amountOf(k, code)) {
                    items_.setAmount(k, code, Money());
                    found = true;
                }
            }
            if (!found && hasRecurring(QStringLiteral("$CPFALLA"))) {
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALWO"));
                posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLA"));
                found = true;
            }
            pay.cpf.CpfAllowItemFound = found;
        } else if (items_.amountOf(k, QStringLiteral("$CPFALLO"))) {
            items_.setAmount(k, QStringLiteral("$CPFALLO"), Money());
            pay.cpf.CpfAllowItemFound = true;
        } else if (hasRecurring(QStringLiteral("$CPFALLO"))) {
            posting_.PostAllowanceDetailAmount(scope, Money(), QStringLiteral("$CPFALLO"));
            pay.cpf.CpfAllowItemFound = true;
        }
    }
}

void PayItemSteps::dropCpfDeductionItem(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const RunKey& k = a.k;
    if (cust.dropsCpfDeductionItem())
        items_.deleteCode(k, QStringLiteral("$CPFDED"));
}

void PayItemSteps::carryNettForward(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    // The nett carried forward from last period.
    if (cust.carriesNettForward())
        posting_.CarryForwardNett({pay.key.Period, pay.key.RunCode, pay.key.EmpCode});
}

void PayItemSteps::basicAndNvc(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    // Basic and its non-variable component.
    h.basic = pay.totals.RunBasic;
    NvcInput nvc;
    nvc.runBasic = pay.totals.RunBasic;
    nvc.nvcAccumulated = pay.career.NvcAccumulated;
    nvc.monthSalary = pay.career.MonthSalary;
    nvc.monthlyOrSemiMonthly = pay.employee.IsMonthlyRated || pay.employee.IsSemiMonthly;
    nvc.payDays = h.payDay;
    nvc.nvcRound = item_steps_detail::companyText(pay.setup(), "NVCROUND");
    const NvcResult nvcResult = ComputeNvc(nvc);
    h.nvc = nvcResult.nvc;
    h.basicNvc = nvcResult.basicNvc;
}

void PayItemSteps::levyForNoPayDays(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const RunKey& k = a.k;
    // The levy taken back for no-pay and absent days. (The no-pay and
    // absence totals of the header come from the no-pay step.)
    if (item_steps_detail::companyText(pay.setup(), "CODE4") == QLatin1String("T") && !pay.npl.NplAbsentDays.isZero()) {
        if (const std::optional<Money> dailyRate = st.LevyDailyRate(pay)) {
            LevyDailyRateInput levy;
            levy.companyDeductsLevy = true;
            levy.nplAbsentDays = pay.npl.NplAbsentDays.toDouble();
            levy.levyRowIsFwl = true;
            levy.levyAppliesToClass = true;
            levy.dailyRate = *dailyRate;
            PostLevyDailyRateItem(items_, k, levy);
        }
    }
}

void PayItemSteps::capOvertimeByCategory(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    const RunKey& k = a.k;
    // Basic plus overtime capped for some categories.
    if (cust.capsOvertimeByCategory()) {
        const QString mapCode = posting_.GetCategoryCodeField(QStringLiteral("CAT"),
                                                              pay.employeeRow.text(QStringLiteral("CATEGORY_CODE")),
                                                              QStringLiteral("MAPCODE"));
        OvertimeCapState s;
        s.basic = h.basic;
        s.overtimeAmount = pay.ot.OvertimeAmount;
        s.cpfTotalWage = pay.cpf.CpfTotalWage;
        s.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
        s.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
        if (!pay.setup().overtimeTypes.empty())
            s.otFundClass = pay.setup().overtimeTypes.front().text(QStringLiteral("IS_FUND"));
        // A customer value that is not an amount caps at 0.00.
        const Money limit = OvertimeLimitForCategory(Money::parse(cust.CustomerIdValue).value_or(Money()),
                                                     mapCode.isEmpty() ? std::nullopt : std::optional<QString>(mapCode));
        CapOvertimeByCategory(items_, k, limit, s);
        pay.ot.OvertimeAmount = s.overtimeAmount;
        pay.cpf.CpfTotalWage = s.cpfTotalWage;
        pay.cpf.CpfOrdinaryWage = s.cpfOrdinaryWage;
        pay.cpf.CpfAdditionalWage = s.cpfAdditionalWage;
    }
}

void PayItemSteps::headerAmounts(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    h.nplAmount = pay.npl.NplAmount;
    h.latenessAmount = pay.npl.LatenessAmount;
    h.absentAmount = pay.npl.AbsentAmount;
    h.totalNpl = pay.npl.TotalNpl;
    h.shiftAmount = pay.ot.ShiftAmount;
    h.otAmount = pay.ot.OvertimeAmount;
    h.restAmount = pay.ot.RestDayAmount;
    pay.cpf.OwSnapshot = pay.cpf.CpfOrdinaryWage;
    pay.cpf.AwSnapshot = pay.cpf.CpfAdditionalWage;
}

void PayItemSteps::runStatutoryPasses(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const QString& run = pay.key.RunCode;
    const RunContext& runContext = pay.run();
    Header& h = a.h;
    const RunKey& k = a.k;
    StatutoryFacts& facts = a.statutoryServices.statutoryFacts;
    // Levies, fund class, funds and the CPF shares of the header: the
    // record's shares start empty.
    pay.shares.reset(levies().size());
    a.statutoryServices.statutory = &st;
    pay.shares.takesComputedAmounts = !pay.mode.SingleRecordMode || !pay.mode.KeepsTypedStatutory();
    pay.shares.levies = h.levies;
    pay.shares.cpfEmployee = h.cpfEmployee;
    pay.shares.cpfEmployer = h.cpfEmployer;
    if (!pay.shares.takesComputedAmounts) {
        const TypedStatutoryAmounts& typed = *pay.mode.EditorInput->typed;
        pay.shares.cpfEmployee = typed.cpfEmployee;
        pay.shares.cpfEmployer = typed.cpfEmployer;
        for (std::size_t row = 0; row < pay.shares.levies.size() && row < typed.levies.size(); ++row)
            pay.shares.levies[row] = typed.levies[row];
    }
    a.statutoryServices.loadOtherCycleTotals = [this, &pay] { LoadOtherCycleTotals(pay.in(), pay.cpf, pay.otherCycles); };
    a.fundEmployee = FundEmployee{pay.key.EmpCode, pay.employeeRow.date(QStringLiteral("PR_APPROVE_DATE")),
                                    pay.employeeRow.text(QStringLiteral("FUND_LEVY"))};
    a.prApproval = PrApprovalDate(a.fundEmployee);
    a.prInWindow = a.prApproval.isValid() && a.prApproval >= pay.window.RunStartDate && a.prApproval <= pay.window.RunEndDate;
    facts = StatutoryFacts();
    facts.prApprovedInWindow = a.prInWindow;
    {
        const QDate terminated = pay.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
        const QDate lastPaid = pay.employeeRow.date(QStringLiteral("LAST_PAYMENT_DATE"));
        facts.paidIntoWindow = terminated.isValid() && terminated < pay.window.RunStartDate && lastPaid.isValid()
            && lastPaid >= pay.window.RunStartDate;
    }
    if (a.kind == QLatin1String("BONUS") && run == QLatin1String("B")) {
        item_steps_detail::ComputationLog log(pay);
        const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, item_steps_detail::companyText(pay.setup(), "CODE2"), pay.key.EmpCode,
                                                 pay.key.Period, log);
        facts.hasBonusRunItems = !t.positiveItemsTotal.isZero() || !t.negativeItemsTotal.isZero() || !t.bonusItemsTotal.isZero();
    }
    // The record's MSO goes with the header's write below.
    st.holdMso(true);
    a.msoRelease.emplace(st);
    runPasses(ctx_.statutoryPasses ? *ctx_.statutoryPasses : statutoryPasses(), runContext, a.statutoryServices, pay);
    h.levies = pay.shares.levies;
    h.levyCleared = pay.shares.levyCleared;
    h.cpfEmployee = pay.shares.cpfEmployee;
    h.cpfEmployer = pay.shares.cpfEmployer;
}

void PayItemSteps::voluntaryEmployerCpf(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    const RunKey& k = a.k;
    // Voluntary employer contributions.
    const QString voluntary = pay.employeeRow.text(QStringLiteral("VOLNTRY_DESC"));
    bool voluntaryApplied = false;
    if (voluntary == QLatin1String("$CPFVOL3.0")) {
        const Money owLimit = [&] {
            // The period's OW ceiling from the CPF rate rows of the year.
            Money limit;
            for (const SetupRow& r : pay.setup().cpfRates)
                if (r.has(QStringLiteral("OWLIMIT")) && !r.money(QStringLiteral("OWLIMIT")).isZero())
                    return r.money(QStringLiteral("OWLIMIT"));
            return limit;
        }();
        const Money amount = PercentVoluntaryEmployerCpf(pay.cpf.CpfOrdinaryWage, pay.cpf.ActualAwPaid,
                                                         cust.CustomerIdValue.toDouble(), pay.key.Period, owLimit);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("$CPFVOL1.5")) {
        const Money amount = FixedRateVoluntaryEmployerCpf(pay.cpf.CpfOrdinaryWage, pay.cpf.ActualAwPaid);
        items_.setAmount(k, QStringLiteral("VOLEMPER"), amount);
        h.cpfEmployer += amount;
        voluntaryApplied = true;
    } else if (voluntary == QLatin1String("FIXCPF")) {
        if (run != QLatin1String("E")) {
            h.cpfEmployee = h.cpfEmployer = h.totalCpf = Money();
        } else {
            h.cpfEmployee += pay.employeeRow.money(QStringLiteral("EE_VOLNTRY_FUND"));
            h.cpfEmployer += pay.employeeRow.money(QStringLiteral("ER_VOLNTRY_FUND"));
            voluntaryApplied = true;
        }
    }
    if (voluntaryApplied) {
        pay.cpf.EmployeeCpf = h.cpfEmployee;
        pay.cpf.EmployerCpf = h.cpfEmployer;
        h.totalCpf = h.cpfEmployer + h.cpfEmployee.abs();
    }
}

void PayItemSteps::cpfWageFactor(EmployeePay& pay, Assembly& a)
{
    // CPF wage with a wage factor.
    if (pay.cpf.CpfWageFactor != 1.0) {
        CpfWageFactorInput f;
        f.factor = pay.cpf.CpfWageFactor;
        f.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        f.additionalWage = pay.cpf.CpfAdditionalWage;
        f.otherCyclesOwWage = pay.otherCycles.OtherCyclesOwWage;
        f.otherCyclesAwWage = pay.otherCycles.OtherCyclesAwWage;
        f.otherCyclesCpfOwWage = pay.otherCycles.OtherCyclesCpfOwWage;
        f.otherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfAwWage;
        const CpfWageFactorResult r = ApplyCpfWageFactor(f);
        pay.cpf.CpfBandWage = r.bandWage;
        pay.cpf.CpfPeriodWage = r.periodWage;
        pay.cpf.CpfTotalWage = r.totalWage;
    }
}

void PayItemSteps::cpfWageOfRecord(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    // CPF wage of the record.
    CpfWageInput cw;
    cw.ordinaryWage = pay.cpf.CpfOrdinaryWage;
    cw.additionalWage = pay.cpf.CpfAdditionalWage;
    cw.cpfTotalWage = pay.cpf.CpfTotalWage;
    cw.owSnapshot = pay.cpf.OwSnapshot;
    cw.awSnapshot = pay.cpf.AwSnapshot;
    cw.prApprovedInRunWindow = a.prInWindow;
    cw.prApprovedInPeriod = a.prApproval.isValid() && a.prApproval.toString(QStringLiteral("yyyyMM")) == pay.key.Period;
    cw.fundLevyCode = FundLevyCode(a.fundEmployee);
    a.fundLevyCode = cw.fundLevyCode;
    cw.headerFwl = h.levies[kFwlLevy];
    cw.treatAsPr = pay.cpf.TreatAsPr;
    cw.fundClass = pay.cpf.FundClass;
    cw.otherCyclesNspOtB = pay.otherCycles.OtherCyclesNspOtB;
    const CpfWageResult cpfWage = CpfWageOfRecord(cw);
    h.cpfWage = cpfWage.cpfWage;
    h.anlvYtd = cpfWage.anlvYtd;
}

void PayItemSteps::totalsGrossAndNett(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    const RunKey& k = a.k;
    HeaderWageParts& parts = a.parts;
    const PayItemTotals& t = a.t;
    const QString& grossRule = a.grossRule;
    // Totals, gross and nett.
    h.sickLvYtd = pay.totals.NonCpfPositiveItems;
    a.grossRule = item_steps_detail::companyText(pay.setup(), "CODE2");
    item_steps_detail::ComputationLog log(pay);
    a.t = SumPayItemTotals(items_.items(k), codes_, a.grossRule, pay.key.EmpCode, pay.key.Period, log);
    pay.totals.GrossItemsTotalG = t.grossItemsTotalG;
    pay.totals.GrossAddItemsTotal = t.grossAddItemsTotal;
    pay.totals.GrossDeductItemsTotal = t.grossDeductItemsTotal;
    pay.totals.GrossAdjustment = t.grossAdjustment;
    pay.totals.BonusItemsTotal = t.bonusItemsTotal;
    pay.totals.PositiveItemsTotal = t.positiveItemsTotal;
    pay.totals.NegativeItemsTotal = t.negativeItemsTotal;
    parts.basic = h.basic;
    parts.totalNpl = h.totalNpl;
    parts.shiftAmount = h.shiftAmount;
    parts.otAmount = h.otAmount;
    parts.restAmount = h.restAmount;
    parts.cpfEmployee = h.cpfEmployee;
    const AssembledTotals totals = AssembleTotals(t, parts, grossRule);
    h.totalAllowance = totals.totalAllowance;
    h.totalDeduction = totals.totalDeduction;
    h.grossWage = totals.grossWage;
    h.nettWage = totals.nettWage;
    pay.totals.GrossWage = totals.grossWage;
}

void PayItemSteps::cpfOnAllowancesAndSrs(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    const RunContext& runContext = pay.run();
    Header& h = a.h;
    const RunKey& k = a.k;
    const EmployeeInputs& in = pay.in();
    const bool srs = a.srs;
    const bool cpfAllowCustomer = a.cpfAllowCustomer;
    HeaderWageParts& parts = a.parts;
    const QString& grossRule = a.grossRule;
    item_steps_detail::ComputationLog log(pay);
    {
        AssembledHeader ah{h.nettWage, h.grossWage, h.totalAllowance, h.totalDeduction, h.cpfEmployee, h.cpfEmployer, h.totalCpf};
        // The employer's CPF paid as items changes the voluntary and
        // sick-leave items that the SDF and fund wages read: the levies the
        // passes computed are recomputed on the new amounts.
        QHash<QString, Money> cpfItemsBefore;
        const auto cpfItemAmounts = [&](std::initializer_list<const char*> codes) {
            QHash<QString, Money> out;
            for (const char* c : codes)
                if (const std::optional<Money> a = items_.amountOf(k, QLatin1String(c)))
                    out.insert(QLatin1String(c), *a);
            return out;
        };
        const auto addItemChanges = [&](const QHash<QString, Money>& after) {
            for (auto it = after.cbegin(); it != after.cend(); ++it) {
                const PayCodeFlags* f = codes_.find(it.key());
                if (!f || f->isFund != QLatin1String("N"))
                    continue;
                const Money change = it.value() - cpfItemsBefore.value(it.key());
                if (f->isVol == QLatin1String("T"))
                    pay.funds.SindaWageAddition += change;
                if (f->isSickLv == QLatin1String("T"))
                    pay.funds.FundWageAddition += change;
            }
        };
        const auto recomputeLevies = [&] {
            if (!pay.shares.takesComputedAmounts)
                return;
            for (std::size_t row = 0; row < levyRows.size(); ++row) {
                if (!pay.shares.levyComputed[row] || !levyRows[row].recompute)
                    continue;
                pay.shares.takeLevy(row, levyRows[row].recompute(runContext, in, st, pay));
                h.levies[row] = pay.shares.levies[row];
                h.levyCleared[row] = pay.shares.levyCleared[row];
            }
        };
        if (pay.switches.cpfOnAllowances && pay.cpf.CpfAllowItemFound) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALWO", "$CPFALLA"});
            st.ComputeCpfOnAllowanceItems(pay, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALWO", "$CPFALLA"}));
                if (pay.shares.fundsPosted)
                    st.PostCommunityFunds(pay);
                recomputeLevies();
                // The fund deductions may have changed: the totals again,
                // now without the employee's CPF.
                const PayItemTotals t2 = SumPayItemTotals(items_.items(k), codes_, grossRule, pay.key.EmpCode, pay.key.Period, log);
                HeaderWageParts p2 = parts;
                p2.cpfEmployee = Money();
                const AssembledTotals again = AssembleTotals(t2, p2, grossRule);
                ah.totalAllowance = again.totalAllowance;
                ah.totalDeduction = again.totalDeduction;
                ah.grossWage = again.grossWage;
                ah.nettWage = again.nettWage;
                pay.totals.GrossWage = again.grossWage;
            }
        } else if (cpfAllowCustomer) {
            cpfItemsBefore = cpfItemAmounts({"$CPFALLO"});
            st.ConvertCpfToAllowanceItem(pay, ah);
            if (!cpfItemsBefore.isEmpty()) {
                addItemChanges(cpfItemAmounts({"$CPFALLO"}));
                recomputeLevies();
            }
        }
        if (srs)
            st.PostSrsAmounts(pay, pay.cpf.EmployeeCpf, pay.cpf.EmployerCpf, ah);
        h.nettWage = ah.nettWage;
        h.grossWage = ah.grossWage;
        h.totalAllowance = ah.totalAllowance;
        h.totalDeduction = ah.totalDeduction;
        h.cpfEmployee = ah.cpfEmployee;
        h.cpfEmployer = ah.cpfEmployer;
        h.totalCpf = ah.totalCpf;
    }
}

void PayItemSteps::workingDayWarning(EmployeePay& pay, Assembly& a)
{
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    if ((run == QLatin1String("M") || run == QLatin1String("E")) && h.basic.isZero() && h.payDay == 0)
        pay.LogMessage(QStringLiteral("Employee# ") + pay.key.EmpCode
                      + QStringLiteral(" Warning,Working Day is null Value.Please verify the Basic salary is computed."));
}

void PayItemSteps::paymentSplit(EmployeePay& pay, Assembly& a)
{
    Header& h = a.h;
    splitPayment(pay, pay.in(), h);
    h.totalCpf = h.cpfEmployer - h.cpfEmployee;
    h.department = pay.career.CareerDepartment;
    h.costCentre = pay.career.CareerCostCentre;
    h.company = pay.career.CareerCompany;
    h.category = pay.career.CareerCategory;
}

void PayItemSteps::cpfReference(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    // CPF reference of the items and the header.
    if (cust.setsCpfReference())
        h.cpfRef = posting_.SetCpfReference({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, QString(), pay.RunEmployees);
    else if (cust.setsCpfReferenceByCompany())
        h.cpfRef = posting_.SetCpfReference({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, pay.career.CareerCompany, pay.RunEmployees);
}

void PayItemSteps::employerCpfVariants(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    if (cust.employerCpfAfterNoPay()) {
        AssembledHeader ah;
        ah.basic = h.basic;
        ah.totalNpl = h.totalNpl;
        ah.cpfEmployer = h.cpfEmployer;
        ah.totalCpf = h.totalCpf;
        st.EmployerCpfAfterNpl(pay, ah);
    }
    else if (cust.variableServicePoints())
        st.ComputeVariableCpf(pay);
}

void PayItemSteps::negativeNettMadeUp(EmployeePay& pay, Assembly& a)
{
    const common::CustomerProfile& cust = pay.customer;
    Header& h = a.h;
    const RunKey& k = a.k;
    const PayItemTotals& t = a.t;
    // A negative nett made up to 0.
    if (cust.carriesNettForward()) {
        NettPayment p{h.totalAllowance, h.totalDeduction, pay.totals.GrossWage, h.nettWage, h.bank, h.cheque, h.cash};
        payengine::ZeroNegativeNett(items_, k, t, p);
        h.totalAllowance = p.totalAllowance;
        h.totalDeduction = p.totalDeduction;
        h.grossWage = p.grossWage;
        h.nettWage = p.nettWage;
        h.bank = p.bank;
        h.cheque = p.cheque;
        h.cash = p.cash;
    }
}

void PayItemSteps::postHeader(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    const LevyTable& levyRows = levies();
    Header& h = a.h;
    // Post the header. The row the steps read stays in memory with the
    // values written (the formula variables of the second pass read it).
    {
        const std::optional<Money> mso = st.takeHeldMso(pay.key);
        db::Query& q = mso ? headerUpdateWithMso_ : headerUpdate_;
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
        for (std::size_t row = 0; row < levyRows.size(); ++row)
            columns.append({levyRows[row].headerColumn,
                            levyRows[row].clearedAsNull && h.levyCleared[row] ? db::Value() : cents(h.levies[row])});
        if (mso)
            columns.append({QStringLiteral("ANLV_BAL"), db::Value(*mso)});
        const bool held = runHeader_.holds(pay.key.Period, pay.key.RunCode, pay.key.EmpCode);
        if (db_.transactionDepth() > 0) {
            // A second pass assembles the record again and writes every
            // one of these columns: this write waits (until the commit, or
            // a statement that may see the header), and that pass's takes
            // its place, with the column only this one set.
            const QString key = pay.key.Period + QChar(0x1f) + pay.key.RunCode + QChar(0x1f) + pay.key.EmpCode;
            db::Database::HeldWrite w{QStringLiteral("P_HTRX"), key, q.sql(), {}};
            if (const auto earlier = db_.takeHeldWrite(w.table, key))
                for (const auto& [column, value] : earlier->binds)
                    if (column == QLatin1String("ANLV_BAL") && !mso) {
                        columns.append({column, value});
                        w.sql = headerUpdateWithMso_.sql();
                    }
            for (const auto& [column, value] : columns)
                w.binds.emplace_back(column, value);
            w.binds.emplace_back(QStringLiteral("PERIOD"), pay.key.Period);
            w.binds.emplace_back(QStringLiteral("CYCLE"), pay.key.RunCode);
            w.binds.emplace_back(QStringLiteral("EMPCODE"), pay.key.EmpCode);
            db_.holdWrite(std::move(w));
        } else {
            item_steps_detail::bindStepRun(q, pay.key);
            for (const auto& [column, value] : columns)
                q.bind(column, value);
            q.exec();
        }
        if (held)
            runHeader_.wrote(columns);
    }
}

void PayItemSteps::writeYtdRecord(EmployeePay& pay, Assembly& a)
{
    StatutorySteps& st = ctx_.statutory;
    Header& h = a.h;
    // The year-to-date row.
    YtdRecordValues v;
    v.employeeCpf = pay.cpf.EmployeeCpf;
    v.employerCpf = pay.cpf.EmployerCpf;
    v.cpfTotalWage = pay.cpf.CpfTotalWage;
    v.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
    v.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
    v.cpfWageFactor = pay.cpf.CpfWageFactor;
    v.levyClassEmployee = posting_.IsLevyClassEmployee(pay.cpf.FundClass, a.prApproval, pay.sessionYear.toInt());
    v.owSnapshot = pay.cpf.OwSnapshot;
    v.awSnapshot = pay.cpf.AwSnapshot;
    v.actualAwPaid = pay.cpf.ActualAwPaid;
    v.nplWage = pay.npl.NplWage;
    v.adjustedCpfWage = pay.cpf.AdjustedCpfWage;
    v.msoWage = pay.funds.MsoWage;
    v.unionWage = pay.funds.UnionWage;
    v.mso = h.anlvBal;
    v.msoExcess = pay.funds.MsoExcess;
    v.cpfPercentFraction = pay.cpf.CpfPercentFraction;
    v.msoAdd = pay.funds.MsoAdd;
    v.msoAddWage = pay.funds.MsoAddWage;
    v.awCpfEmployee = pay.cpf.AwCpfEmployee;
    v.owCpfEmployee = pay.cpf.OwCpfEmployee;
    v.awCpfEmployer = pay.cpf.AwCpfEmployer;
    v.owCpfEmployer = pay.cpf.OwCpfEmployer;
    v.grossWage = pay.totals.GrossWage;
    v.otWage = pay.ot.OtWage;
    v.nplDays = pay.npl.NplDays.toDouble();
    v.absentDays = pay.npl.AbsentDays.toDouble();
    v.workDays = h.payDay;
    v.excessEmployeeCpf = pay.cpf.ExcessEmployeeCpf;
    v.excessEmployerCpf = pay.cpf.ExcessEmployerCpf;
    const quint64 ytdWritesBefore = db_.lastWriteTo(QStringLiteral("YTDEMPL"));
    pay.cpf.ActualAwPaidTotal += ytd_.WriteYtdRecord(pay.key.EmpCode, pay.key.Period, pay.key.RunCode, v);
    {
        // The CPF wages of the row as it reads back, for the ceiling of the
        // second pass.
        const bool noCpfWage = v.cpfTotalWage.isZero() || v.levyClassEmployee;
        StatutorySteps::OwnYtdWages wages;
        wages.ordinaryWage = noCpfWage ? Money() : common::RoundDec(2, v.cpfOrdinaryWage.mul(v.cpfWageFactor));
        wages.additionalWage = noCpfWage ? Money() : v.cpfAdditionalWage;
        wages.actualAwPaid = v.actualAwPaid;
        wages.msoAdd = v.msoAdd;
        st.OwnYtdRowWritten(pay, ytdWritesBefore, wages);
    }
    st.CompleteCpfTrail(pay);
}

void PayItemSteps::notices(EmployeePay& pay, Assembly& a)
{
    const QString& run = pay.key.RunCode;
    Header& h = a.h;
    const bool srs = a.srs;
    // Notices.
    if (pay.employeeRow.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('S')) && h.basic > pay.career.MonthSalary)
        pay.LogMessage(QStringLiteral("Warning 9002. Employee# ") + pay.key.EmpCode
                      + QStringLiteral(" Modified Salaries greater than Basic Salaries!."));
    const bool midWithoutCpf = item_steps_detail::companyText(pay.setup(), "DEDUCT_MID_CPF") == QLatin1String("F") && run == QLatin1String("M");
    const QString& levyCode = a.fundLevyCode;
    if (!midWithoutCpf && !srs
        && (levyCode == QLatin1String("CLASS1") || levyCode == QLatin1String("PR") || levyCode == QLatin1String("PR_ER"))
        && h.cpfEmployee.isZero() && h.cpfEmployer.isZero() && pay.otherCycles.OtherCyclesEmployeeCpf.isZero()
        && pay.otherCycles.OtherCyclesEmployerCpf.isZero() && h.grossWage > Money::fromUnits(50) && !pay.cpf.AwCeilingBalance.isZero())
        pay.LogMessage(QStringLiteral("Warning 9003. Employee# ") + pay.key.EmpCode + QStringLiteral(" CPF contribution is zero value!"));
}

void PayItemSteps::deductionCodesAndBankCheck(EmployeePay& pay, Assembly& a)
{
    PostNplAbsentDeductionCodes(pay);
    checkBankPercentages(pay, pay.in());
}


} // namespace velto::payrun
