#include "payengine/statutory_steps_state.h"

namespace velto::payrun {

Money StatutorySteps::ComputeSdf(EmployeeServices& env, const EmployeeInputs& in, RecordMode& mode, const NplState& npl,
                                 const PayTotals& totals, const CpfState& cpf, FundState& funds, OtherCycleTotals& otherCycles,
                                 CpfMode cpfMode)
{
    of(env, in.key);
    const QList<SetupRow>& misc = d->empMisc->rowsOf(env.RunEmployees, in.key.EmpCode);
    const bool exempt = !misc.isEmpty()
                        && (misc.first().text(QStringLiteral("CHAR1")) == QLatin1String("NOSDF")
                            || misc.first().text(QStringLiteral("NO_SDF")) == QLatin1String("T"));
    if (exempt) return Money();
    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);

    const Impl::OtherHeaderSums otherCycleHeaders = d->otherHeaderSums(env, in.key);
    const Money otherSdf = otherCycleHeaders.sdf;
    const Money otherBasic = otherCycleHeaders.basic;

    // The customers' own MSO schemes are steps of their own; the common
    // rule covers everybody else.
    const bool ownMso = env.variants.ownMsoScheme || d->oeaIra == QLatin1String("3");
    if (ownMso) {
        if (const std::optional<Money> mso = d->customerMso(env.RunEmployees, in.key, env.variants, funds, otherCycles, e)) {
            writeMso(in.key, cpfMode, *mso);
            if (mode.EditorInput && mode.EditorInput->annualLeaveEditable) mode.EditorAnnualLeaveBalance = *mso;
        }
    } else if (!env.variants.noMso) {
        MsoInput mi;
        mi.period = in.key.Period;
        mi.oeaIra = d->oeaIra;
        mi.employeeFundClass = e.fundClassFlag;
        mi.msoMax = d->msoMax;
        mi.msoAddMax = d->msoAddMax;
        mi.basicAllCycles = totals.RunBasic + otherBasic;
        mi.monthSalary = in.career.MonthSalary;
        mi.cpfOrdinaryWage = cpf.CpfOrdinaryWage;
        mi.cpfAdditionalWage = cpf.CpfAdditionalWage;
        mi.otherCyclesCpfOwWage = otherCycles.OtherCyclesCpfOwWage;
        mi.otherCyclesCpfAwWage = otherCycles.OtherCyclesCpfAwWage;
        mi.ytdAwPaid = cpf.YtdAwPaid;
        mi.ytdMsoAdd = funds.YtdMsoAdd;
        mi.otherCyclesMso = otherCycles.OtherCyclesMso;
        mi.otherCyclesMsoAdd = otherCycles.OtherCyclesMsoAdd;
        const MsoResult mso = ComputeMso(mi);
        funds.MsoWage = mso.msoWage;
        otherCycles.OtherCyclesMsoWage = mso.otherCyclesMsoWage;
        funds.YtdMsoAddWage = mso.ytdMsoAddWage;
        otherCycles.OtherCyclesMsoAddWage = mso.otherCyclesMsoAddWage;
        funds.MsoAddWage = mso.msoAddWage;
        funds.MsoAdd = mso.msoAdd;
        otherCycles.OtherCyclesMsoAdd = mso.otherCyclesMsoAdd;
        const Money anlvBal = Money::parse(mso.anlvBal).value_or(Money());
        writeMso(in.key, cpfMode, anlvBal);
        if (mode.EditorInput && mode.EditorInput->annualLeaveEditable) mode.EditorAnnualLeaveBalance = anlvBal;
    }

    funds.SdfVoluntaryOtherCycles = Money();
    if (const QList<OtherCycleRows::Row>* held = env.otherCycleRows().rowsOf(env.record())) {
        // The join of the statement below, over the rows the window holds:
        // each item counts once per voluntary code row of the year.
        // The codes are read only for an employee with items of another cycle.
        const QHash<QString, int>* codes = nullptr;
        for (const OtherCycleRows::Row& i : *held) {
            if (i.table != OtherCycleRows::Table::Items) continue;
            if (!codes) codes = &d->voluntaryCodes(in.key.Period.left(4));
            if (const auto it = codes->constFind(i.code); it != codes->cend())
                funds.SdfVoluntaryOtherCycles += i.a.mul(qint64(*it));
        }
        funds.SindaWageAddition += funds.SdfVoluntaryOtherCycles;
    } else if (Impl::othersMayHave(env, OtherCycleRows::Table::Items)) {
        d->voluntaryOtherCycles.bind(QStringLiteral("E"), in.key.EmpCode).bind(QStringLiteral("P"), in.key.Period);
        d->voluntaryOtherCycles.bind(QStringLiteral("C"), in.key.RunCode).bind(QStringLiteral("Y"), in.key.Period.left(4));
        funds.SdfVoluntaryOtherCycles = statutory_detail::sumOf(d->voluntaryOtherCycles, QStringLiteral("TOTAL"));
        funds.SindaWageAddition += funds.SdfVoluntaryOtherCycles;
    }

    SdfInput sdf;
    sdf.period = in.key.Period;
    sdf.pension = e.fundLevy == QLatin1String("PENSION");
    sdf.yearRecompute = cpf.CpfYearRecompute;
    sdf.cpfWageForRecompute = cpf.CpfWageForRecompute;
    sdf.cpfTotalWage = cpf.CpfTotalWage;
    sdf.otherCyclesCpfWage = otherCycles.OtherCyclesCpfWage;
    sdf.sindaWageAddition = funds.SindaWageAddition;
    sdf.nplWage = npl.NplWage;
    sdf.otherCyclesNplWage = otherCycles.OtherCyclesNplWage;
    sdf.treatAsPr = cpf.TreatAsPr;
    sdf.nsOvertime = cpf.OwSnapshot;
    sdf.nsShift = cpf.AwSnapshot;
    sdf.otherCyclesNspOt = otherCycles.OtherCyclesNspOt;
    sdf.otherCyclesNspShift = otherCycles.OtherCyclesNspShift;
    sdf.otherCyclesSdf = otherSdf;
    const SdfResult r = ComputeSdfLevy(sdf, {funds.SdfWageCeiling, funds.SdfRate, funds.SdfMinimum});
    funds.SdfWage = r.sdfWage;
    return r.sdf;
}

void StatutorySteps::postUnionItem(EmployeeServices& env, const payengine::RunKey& key, Money amount)
{
    const QString code = env.run().choices.UnionItemCode.trimmed();
    if (code.isEmpty()) {
        env.LogMessage(QStringLiteral("Employee# ") + key.empCode
                       + QStringLiteral(" union item UNI not posted: no union code in the bonus definitions!"));
        return;
    }
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == code && item.no == -1) {
            d->items->setRowAmount(item.rid, -amount);
            return;
        }
    if (!d->allowanceCodeExists(code))
        return;
    db::Query ins(env.database(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                                "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, -1, :AMOUNT)"));
    ins.bind(QStringLiteral("PERIOD"), key.period).bind(QStringLiteral("CYCLE"), key.cycle);
    ins.bind(QStringLiteral("EMPCODE"), key.empCode).bind(QStringLiteral("CODE"), code).bind(QStringLiteral("AMOUNT"), -amount);
    ins.exec();
}

Money StatutorySteps::PostCommunityFunds(EmployeeServices& env, const EmployeeInputs& in, const NplState& npl, PayTotals& totals,
                                         const CpfState& cpf, FundState& funds, const OtherCycleTotals& otherCycles)
{
    of(env, in.key);
    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};

    if (e.unionMember) {
        const Impl::OtherHeaderSums sums = d->otherHeaderSums(env, in.key);
        const Money others = sums.basic + sums.totalNpl;
        const Money base = totals.RunBasic + otherCycles.OtherCyclesUnionWage + funds.UnionWage + npl.TotalNpl + others;
        if (base > Money()) {
            funds.FundWageBase = base;
            const Money a = CommunityFundAmount(d->fundRanges, QStringLiteral("UNION"), in.key.Period, base)
                            + d->deductedInOtherCycles(env, in.key, QStringLiteral("UNION"));
            const std::optional<Money> existing = d->items->amountOf(key, QStringLiteral("UNION"));
            if (existing || (!a.isZero() && d->allowanceCodeExists(QStringLiteral("UNION"))))
                d->items->setAmount(key, QStringLiteral("UNION"), -a, -9900);
        }
        // The second union item on the prorated recurring items, under the
        // company's union pay code.
        funds.FundWageBase = funds.UniWageBase;
        if (!funds.UniWageBase.isZero())
            postUnionItem(env, key, CommunityFundAmount(d->fundRanges, QStringLiteral("UNI"), in.key.Period, funds.UniWageBase));
    }
    if ((in.key.RunCode == QLatin1String("S") || in.key.RunCode == QLatin1String("B")) && d->deductFund == QLatin1String("F"))
        return Money();

    FundWageInput wi;
    wi.cpfOrdinaryWage = cpf.CpfOrdinaryWage;
    wi.otherCyclesOwWage = otherCycles.OtherCyclesOwWage;
    wi.cpfAdditionalWage = cpf.CpfAdditionalWage;
    wi.otherCyclesAwWage = otherCycles.OtherCyclesAwWage;
    wi.nsShift = cpf.AwSnapshot;
    wi.nsOvertime = cpf.OwSnapshot;
    wi.otherCyclesNspShift = otherCycles.OtherCyclesNspShift;
    wi.otherCyclesNspOt = otherCycles.OtherCyclesNspOt;
    wi.nplWage = npl.NplWage;
    wi.otherCyclesNplWage = otherCycles.OtherCyclesNplWage;
    wi.levyClassEmployee = d->isLevyClassEmployee(env.sessionYear, cpf, e);
    wi.fundWageAddition = funds.FundWageAddition;
    wi.sindaWageAddition = funds.SindaWageAddition;

    Money last;
    auto fund = [&](const QString& code, bool second) {
        if (code.toUpper() == QLatin1String("NONE") || code.trimmed().isEmpty()) return;
        funds.FundWageBase = FundWageBase(code, wi);
        const Money deducted = d->deductedInOtherCycles(env, in.key, code);
        // The employee's standing rows of every code, read once for both
        // funds; the first of the code in ID order stands.
        std::optional<FundAllowance> standing;
        for (const Impl::StandingAllowance& row : d->permanentAllowances.rowsOf(env.RunEmployees, in.key.EmpCode)) {
            if (row.code && *row.code == code) {
                standing = FundAllowance{row.amount};
                break;
            }
        }
        Money a;
        if (second || !funds.FundWageBase.isZero() || !deducted.isZero())
            a = CommunityFundAmount(d->fundRanges, code, in.key.Period, funds.FundWageBase, standing, d->addFund) + deducted;
        last = a;
        const std::optional<Money> existing = d->items->amountOf(key, code);
        if (existing) {
            if (*existing > Money()) totals.PositiveItemsTotal -= *existing;
            d->items->setAmount(key, code, -a, -9900);
        } else if (!a.isZero()) {
            if (d->allowanceCodeExists(code)) d->items->setAmount(key, code, -a, -9900);
            else env.LogMessage(QStringLiteral("Undefined Paycode : ") + code + QStringLiteral("!. Append the code to resolve the issue."));
        }
    };
    fund(e.fundCode1, false);
    last = Money();
    fund(e.fundCode2, true);

    // A company that refunds the fund deductions posts their sum back.
    if (const QString& refundItem = env.variants.fundRefundItem; !refundItem.isEmpty()) {
        Money total;
        for (const char* c : {"CDAC", "MOSQ", "EUCF", "SINDA"})
            total += d->items->amountOf(key, QString::fromLatin1(c)).value_or(Money());
        d->items->setAmount(key, refundItem, -total, -9900);
    }
    return last;
}

// The income tax touches nothing for customers who do not take it, so the
// assembly may call it in every end-of-month run.

Money StatutorySteps::ComputeRmbIncomeTax(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                                          const OtherCycleTotals& otherCycles)
{
    return payrun::ComputeRmbIncomeTax(env.database(), in.key, env.variants, cpf, otherCycles);
}

void StatutorySteps::EmployerCpfAfterNpl(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                                         const AssembledHeader& header)
{
    of(env, in.key);
    if (in.key.RunCode != QLatin1String("E")) return;
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    EmployerCpfAfterNplInput afterNpl;
    afterNpl.totalCpf = header.totalCpf;
    afterNpl.cpfEmployer = header.cpfEmployer;
    afterNpl.wage = header.basic + header.totalNpl;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("$NPL") && item.amount < Money()) afterNpl.wage += item.amount;
    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);
    if (e.prApprovalDate.isValid() && in.window.RunStartDate <= e.prApprovalDate && e.prApprovalDate <= in.window.RunEndDate) {
        const Money n = payrules::CountCalendarWorkDays(env.ruleContext(), e.prApprovalDate, in.window.RunEndDate);
        const Money m = in.window.FirstHalfWorkDays + in.window.SecondHalfWorkDays;
        if (m > Money()) afterNpl.wage = common::RoundDec(2, CpfExact(afterNpl.wage).scaled(n, m).toMoney());
    }
    afterNpl.cpfTotalWage = cpf.CpfTotalWage;
    afterNpl.owLimit = GetCpfLimit(in.key.Period, QStringLiteral("OWLIMIT"));
    afterNpl.band = cpf.CpfBand;
    afterNpl.fraction = cpf.CpfPercentFraction;
    afterNpl.minusEmployer = cpf.BandMinusEmployer;
    afterNpl.addEmployer = cpf.BandAddEmployer;
    const std::optional<Money> v = EmployerCpfAfterNoPay(afterNpl);
    if (!v) return;
    db::Query::run(d->db, QStringLiteral("UPDATE P_HTRX SET CPFEMPER2=:V WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                   {{QStringLiteral("V"), *v}, {QStringLiteral("P"), in.key.Period}, {QStringLiteral("C"), in.key.RunCode},
                    {QStringLiteral("E"), in.key.EmpCode}});
}

void StatutorySteps::ComputeVariableCpf(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf,
                                        const OtherCycleTotals& otherCycles)
{
    of(env, in.key);
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    Money variable;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("VARAMT")) variable += item.amount;
    const Money amount = VariableEmployerCpf(variable, cpf.CpfTotalWage, cpf.TopBandEmployerRate,
                                             GetCpfLimit(in.key.Period, QStringLiteral("OWLIMIT")),
                                             cpf.CpfOrdinaryWage + otherCycles.OtherCyclesOwWage);
    if (amount.isZero()) d->items->deleteCode(key, QStringLiteral("VARCPFER"));
    else d->items->setAmount(key, QStringLiteral("VARCPFER"), amount);
}

void StatutorySteps::ComputeCpfOnAllowanceItems(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals,
                                                const CpfState& cpf, AssembledHeader& header)
{
    of(env, in.key);
    // The employer's OW and AW shares paid as the record's two items; the
    // header's totals take them in and nothing is contributed.
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    Money added;
    bool found = false;
    for (const auto& [code, amount] : {std::pair{QStringLiteral("$CPFALWO"), cpf.OwCpfEmployer},
                                       std::pair{QStringLiteral("$CPFALLA"), cpf.AwCpfEmployer}}) {
        const std::optional<Money> before = d->items->amountOf(key, code);
        if (!before) continue;
        found = true;
        d->items->setAmount(key, code, amount);
        added += amount - *before;
    }
    if (!found) return;
    header.totalAllowance += added;
    header.grossWage += added;
    header.nettWage = header.nettWage + added - header.cpfEmployee;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
    totals.GrossWage = header.grossWage;
}

void StatutorySteps::ConvertCpfToAllowanceItem(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals,
                                               const CpfState& cpf, AssembledHeader& header)
{
    of(env, in.key);
    // The employer's CPF is paid to the employee as the "$CPFALLO" item of
    // a record that has one, and nothing is contributed.
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    const QString code = QStringLiteral("$CPFALLO");
    if (!d->items->amountOf(key, code)) return;
    const CpfAllowanceHeader r = PostEmployerCpfAllowance(
        {header.nettWage, header.grossWage, header.totalAllowance}, cpf.EmployeeCpf, cpf.EmployerCpf);
    d->items->setAmount(key, code, r.itemAmount);
    header.nettWage = r.nettWage;
    header.grossWage = r.grossWage;
    header.totalAllowance = r.totalAllowance;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
    totals.GrossWage = r.grossWage;
}

bool StatutorySteps::SrsActive(const CpfState& cpf) const
{
    return cpf.SrsActive;
}

void StatutorySteps::ClearSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf)
{
    of(env, in.key);
    if (!cpf.SrsActive) return;
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    d->items->setAmount(key, env.switches.srsEmployerCode, Money());
    d->items->setAmount(key, env.switches.srsEmployeeCode, Money());
}

void StatutorySteps::PostSrsAmounts(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf, Money employeeCpf,
                                    Money employerCpf, AssembledHeader& header)
{
    of(env, in.key);
    if (!cpf.SrsActive) return;
    // The CPF of an SRS member goes into the scheme as two items; the
    // employee's share is deducted from pay and nothing is contributed.
    const payengine::RunKey key{in.key.Period, in.key.RunCode, in.key.EmpCode};
    d->items->setAmount(key, env.switches.srsEmployeeCode, employeeCpf);
    d->items->setAmount(key, env.switches.srsEmployerCode, employerCpf);
    header.totalDeduction += employeeCpf;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
}


} // namespace velto::payrun
