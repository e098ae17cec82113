#include "payengine/statutory_steps_state.h"

namespace velto::payrun {

Money StatutorySteps::ComputeSdf(EmployeePay& pay)
{
    of(pay);
    const QList<SetupRow>& misc = d->empMisc->rowsOf(pay.RunEmployees, pay.key.EmpCode);
    const bool exempt = !misc.isEmpty()
                        && (misc.first().text(QStringLiteral("CHAR1")) == QLatin1String("NOSDF")
                            || misc.first().text(QStringLiteral("NO_SDF")) == QLatin1String("T"));
    if (exempt) return Money();
    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);

    const Impl::OtherHeaderSums otherCycleHeaders = d->otherHeaderSums(pay);
    const Money otherSdf = otherCycleHeaders.sdf;
    const Money otherBasic = otherCycleHeaders.basic;

    // The customers' own MSO schemes are steps of their own; the common
    // rule covers everybody else.
    const common::CustomerProfile& cp = pay.customer;
    const bool ownMso = cp.ownMsoScheme() || d->oeaIra == QLatin1String("3");
    if (ownMso) {
        if (const std::optional<Money> mso = d->customerMso(pay.RunEmployees, pay.key, pay.customer, pay.funds, pay.otherCycles, e)) {
            writeMso(pay.key, pay.log, *mso);
            if (pay.mode.EditorInput && pay.mode.EditorInput->annualLeaveEditable) pay.mode.EditorAnnualLeaveBalance = *mso;
        }
    } else if (!cp.computesNoMso()) {
        MsoInput mi;
        mi.period = pay.key.Period;
        mi.oeaIra = d->oeaIra;
        mi.employeeFundClass = e.fundClassFlag;
        mi.msoMax = d->msoMax;
        mi.msoAddMax = d->msoAddMax;
        mi.basicAllCycles = pay.totals.RunBasic + otherBasic;
        mi.monthSalary = pay.career.MonthSalary;
        mi.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
        mi.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
        mi.otherCyclesCpfOwWage = pay.otherCycles.OtherCyclesCpfOwWage;
        mi.otherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfAwWage;
        mi.ytdAwPaid = pay.cpf.YtdAwPaid;
        mi.ytdMsoAdd = pay.funds.YtdMsoAdd;
        mi.otherCyclesMso = pay.otherCycles.OtherCyclesMso;
        mi.otherCyclesMsoAdd = pay.otherCycles.OtherCyclesMsoAdd;
        const MsoResult mso = ComputeMso(mi);
        pay.funds.MsoWage = mso.msoWage;
        pay.otherCycles.OtherCyclesMsoWage = mso.otherCyclesMsoWage;
        pay.funds.YtdMsoAddWage = mso.ytdMsoAddWage;
        pay.otherCycles.OtherCyclesMsoAddWage = mso.otherCyclesMsoAddWage;
        pay.funds.MsoAddWage = mso.msoAddWage;
        pay.funds.MsoAdd = mso.msoAdd;
        pay.otherCycles.OtherCyclesMsoAdd = mso.otherCyclesMsoAdd;
        const Money anlvBal = Money::parse(mso.anlvBal).value_or(Money());
        writeMso(pay.key, pay.log, anlvBal);
        if (pay.mode.EditorInput && pay.mode.EditorInput->annualLeaveEditable) pay.mode.EditorAnnualLeaveBalance = anlvBal;
    }

    pay.funds.SdfVoluntaryOtherCycles = Money();
    if (const QList<OtherCycleRows::Row>* held = pay.otherCycleRows().rowsOf(pay.record())) {
        // The join of the statement below, over the rows the window holds:
        // each item counts once per voluntary code row of the year.
        // The codes are read only for an employee with items of another cycle.
        const QHash<QString, int>* codes = nullptr;
        for (const OtherCycleRows::Row& i : *held) {
            if (i.table != OtherCycleRows::Table::Items) continue;
            if (!codes) codes = &d->voluntaryCodes(pay.key.Period.left(4));
            if (const auto it = codes->constFind(i.code); it != codes->cend())
                pay.funds.SdfVoluntaryOtherCycles += i.a.mul(qint64(*it));
        }
        pay.funds.SindaWageAddition += pay.funds.SdfVoluntaryOtherCycles;
    } else if (Impl::othersMayHave(pay, OtherCycleRows::Table::Items)) {
        d->voluntaryOtherCycles.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
        d->voluntaryOtherCycles.bind(QStringLiteral("C"), pay.key.RunCode).bind(QStringLiteral("Y"), pay.key.Period.left(4));
        pay.funds.SdfVoluntaryOtherCycles = statutory_detail::sumOf(d->voluntaryOtherCycles, QStringLiteral("TOTAL"));
        pay.funds.SindaWageAddition += pay.funds.SdfVoluntaryOtherCycles;
    }

    SdfInput in;
    in.period = pay.key.Period;
    in.pension = e.fundLevy == QLatin1String("PENSION");
    in.yearRecompute = pay.cpf.CpfYearRecompute;
    in.cpfWageForRecompute = pay.cpf.CpfWageForRecompute;
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.otherCyclesCpfWage = pay.otherCycles.OtherCyclesCpfWage;
    in.sindaWageAddition = pay.funds.SindaWageAddition;
    in.nplWage = pay.npl.NplWage;
    in.otherCyclesNplWage = pay.otherCycles.OtherCyclesNplWage;
    in.treatAsPr = pay.cpf.TreatAsPr;
    in.nsOvertime = pay.cpf.OwSnapshot;
    in.nsShift = pay.cpf.AwSnapshot;
    in.otherCyclesNspOt = pay.otherCycles.OtherCyclesNspOt;
    in.otherCyclesNspShift = pay.otherCycles.OtherCyclesNspShift;
    in.otherCyclesSdf = otherSdf;
    const SdfResult r = ComputeSdfLevy(in, {pay.funds.SdfWageCeiling, pay.funds.SdfRate, pay.funds.SdfMinimum});
    pay.funds.SdfWage = r.sdfWage;
    return r.sdf;
}

void StatutorySteps::postUnionItem(EmployeePay& pay, const payengine::RunKey& key, Money amount)
{
    const QString code = pay.run().choices.UnionItemCode.trimmed();
    if (code.isEmpty()) {
        pay.LogMessage(QStringLiteral("Employee# ") + pay.key.EmpCode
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
    db::Query ins(pay.database(), QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], AMOUNT) "
                                                "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, -1, :AMOUNT)"));
    ins.bind(QStringLiteral("PERIOD"), key.period).bind(QStringLiteral("CYCLE"), key.cycle);
    ins.bind(QStringLiteral("EMPCODE"), key.empCode).bind(QStringLiteral("CODE"), code).bind(QStringLiteral("AMOUNT"), -amount);
    ins.exec();
}

Money StatutorySteps::PostCommunityFunds(EmployeePay& pay)
{
    of(pay);
    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};

    if (e.unionMember) {
        const Impl::OtherHeaderSums sums = d->otherHeaderSums(pay);
        const Money others = sums.basic + sums.totalNpl;
        const Money base = pay.totals.RunBasic + pay.otherCycles.OtherCyclesUnionWage + pay.funds.UnionWage + pay.npl.TotalNpl + others;
        if (base > Money()) {
            pay.funds.FundWageBase = base;
            const Money a = CommunityFundAmount(d->fundRanges, QStringLiteral("UNION"), pay.key.Period, base)
                            + d->deductedInOtherCycles(pay, QStringLiteral("UNION"));
            const std::optional<Money> existing = d->items->amountOf(key, QStringLiteral("UNION"));
            if (existing || (!a.isZero() && d->allowanceCodeExists(QStringLiteral("UNION"))))
                d->items->setAmount(key, QStringLiteral("UNION"), -a, -9900);
        }
        // The second union item on the prorated recurring items, under the
        // company's union pay code.
        pay.funds.FundWageBase = pay.funds.UniWageBase;
        if (!pay.funds.UniWageBase.isZero())
            postUnionItem(pay, key, CommunityFundAmount(d->fundRanges, QStringLiteral("UNI"), pay.key.Period, pay.funds.UniWageBase));
    }
    if ((pay.key.RunCode == QLatin1String("S") || pay.key.RunCode == QLatin1String("B")) && d->deductFund == QLatin1String("F"))
        return Money();

    FundWageInput wi;
    wi.cpfOrdinaryWage = pay.cpf.CpfOrdinaryWage;
    wi.otherCyclesOwWage = pay.otherCycles.OtherCyclesOwWage;
    wi.cpfAdditionalWage = pay.cpf.CpfAdditionalWage;
    wi.otherCyclesAwWage = pay.otherCycles.OtherCyclesAwWage;
    wi.nsShift = pay.cpf.AwSnapshot;
    wi.nsOvertime = pay.cpf.OwSnapshot;
    wi.otherCyclesNspShift = pay.otherCycles.OtherCyclesNspShift;
    wi.otherCyclesNspOt = pay.otherCycles.OtherCyclesNspOt;
    wi.nplWage = pay.npl.NplWage;
    wi.otherCyclesNplWage = pay.otherCycles.OtherCyclesNplWage;
    wi.levyClassEmployee = d->isLevyClassEmployee(pay.sessionYear, pay.cpf, e);
    wi.fundWageAddition = pay.funds.FundWageAddition;
    wi.sindaWageAddition = pay.funds.SindaWageAddition;

    Money last;
    auto fund = [&](const QString& code, bool second) {
        if (code.toUpper() == QLatin1String("NONE") || code.trimmed().isEmpty()) return;
        pay.funds.FundWageBase = FundWageBase(code, wi);
        const Money deducted = d->deductedInOtherCycles(pay, code);
        // The employee's standing rows of every code, read once for both
        // funds; the first of the code in ID order stands.
        std::optional<FundAllowance> standing;
        for (const Impl::StandingAllowance& row : d->permanentAllowances.rowsOf(pay.RunEmployees, pay.key.EmpCode)) {
            if (row.code && *row.code == code) {
                standing = FundAllowance{row.amount};
                break;
            }
        }
        Money a;
        if (second || !pay.funds.FundWageBase.isZero() || !deducted.isZero())
            a = CommunityFundAmount(d->fundRanges, code, pay.key.Period, pay.funds.FundWageBase, standing, d->addFund) + deducted;
        last = a;
        const std::optional<Money> existing = d->items->amountOf(key, code);
        if (existing) {
            if (*existing > Money()) pay.totals.PositiveItemsTotal -= *existing;
            d->items->setAmount(key, code, -a, -9900);
        } else if (!a.isZero()) {
            if (d->allowanceCodeExists(code)) d->items->setAmount(key, code, -a, -9900);
            else pay.LogMessage(QStringLiteral("Undefined Paycode : ") + code + QStringLiteral("!. Append the code to resolve the issue."));
        }
    };
    fund(e.fundCode1, false);
    last = Money();
    fund(e.fundCode2, true);

    // A company that refunds the fund deductions posts their sum back.
    if (const QString refundItem = pay.customer.fundRefundItem(); !refundItem.isEmpty()) {
        Money total;
        for (const char* c : {"CDAC", "MOSQ", "EUCF", "SINDA"})
            total += d->items->amountOf(key, QString::fromLatin1(c)).value_or(Money());
        d->items->setAmount(key, refundItem, -total, -9900);
    }
    return last;
}

// The income tax touches nothing for customers who do not take it, so the
// assembly may call it in every end-of-month run.

Money StatutorySteps::ComputeRmbIncomeTax(EmployeePay& pay)
{
    return payrun::ComputeRmbIncomeTax(pay.database(), pay.key, pay.variants, pay.cpf, pay.otherCycles);
}

void StatutorySteps::EmployerCpfAfterNpl(EmployeePay& pay, const AssembledHeader& header)
{
    of(pay);
    if (pay.key.RunCode != QLatin1String("E")) return;
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    EmployerCpfAfterNplInput in;
    in.totalCpf = header.totalCpf;
    in.cpfEmployer = header.cpfEmployer;
    in.wage = header.basic + header.totalNpl;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("$NPL") && item.amount < Money()) in.wage += item.amount;
    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);
    if (e.prApprovalDate.isValid() && pay.window.RunStartDate <= e.prApprovalDate && e.prApprovalDate <= pay.window.RunEndDate) {
        const Money n = payrules::CountCalendarWorkDays(pay.ruleContext(), e.prApprovalDate, pay.window.RunEndDate);
        const Money m = pay.window.FirstHalfWorkDays + pay.window.SecondHalfWorkDays;
        if (m > Money()) in.wage = common::RoundDec(2, CpfExact(in.wage).scaled(n, m).toMoney());
    }
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.owLimit = GetCpfLimit(pay.key.Period, QStringLiteral("OWLIMIT"));
    in.band = pay.cpf.CpfBand;
    in.fraction = pay.cpf.CpfPercentFraction;
    in.minusEmployer = pay.cpf.BandMinusEmployer;
    in.addEmployer = pay.cpf.BandAddEmployer;
    const std::optional<Money> v = EmployerCpfAfterNoPay(in);
    if (!v) return;
    db::Query::run(d->db, QStringLiteral("UPDATE P_HTRX SET CPFEMPER2=:V WHERE PERIOD=:P AND CYCLE=:C AND EMPCODE=:E"),
                   {{QStringLiteral("V"), *v}, {QStringLiteral("P"), pay.key.Period}, {QStringLiteral("C"), pay.key.RunCode},
                    {QStringLiteral("E"), pay.key.EmpCode}});
}

void StatutorySteps::ComputeVariableCpf(EmployeePay& pay)
{
    of(pay);
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    Money variable;
    for (const payengine::PayItem& item : d->items->items(key))
        if (item.code == QLatin1String("VARAMT")) variable += item.amount;
    const Money amount = VariableEmployerCpf(variable, pay.cpf.CpfTotalWage, pay.cpf.TopBandEmployerRate,
                                             GetCpfLimit(pay.key.Period, QStringLiteral("OWLIMIT")),
                                             pay.cpf.CpfOrdinaryWage + pay.otherCycles.OtherCyclesOwWage);
    if (amount.isZero()) d->items->deleteCode(key, QStringLiteral("VARCPFER"));
    else d->items->setAmount(key, QStringLiteral("VARCPFER"), amount);
}

void StatutorySteps::ComputeCpfOnAllowanceItems(EmployeePay& pay, AssembledHeader& header)
{
    of(pay);
    // The employer's OW and AW shares paid as the record's two items; the
    // header's totals take them in and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    Money added;
    bool found = false;
    for (const auto& [code, amount] : {std::pair{QStringLiteral("$CPFALWO"), pay.cpf.OwCpfEmployer},
                                       std::pair{QStringLiteral("$CPFALLA"), pay.cpf.AwCpfEmployer}}) {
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
    pay.totals.GrossWage = header.grossWage;
}

void StatutorySteps::ConvertCpfToAllowanceItem(EmployeePay& pay, AssembledHeader& header)
{
    of(pay);
    // The employer's CPF is paid to the employee as the "$CPFALLO" item of
    // a record that has one, and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    const QString code = QStringLiteral("$CPFALLO");
    if (!d->items->amountOf(key, code)) return;
    const CpfAllowanceHeader r = PostEmployerCpfAllowance(
        {header.nettWage, header.grossWage, header.totalAllowance}, pay.cpf.EmployeeCpf, pay.cpf.EmployerCpf);
    d->items->setAmount(key, code, r.itemAmount);
    header.nettWage = r.nettWage;
    header.grossWage = r.grossWage;
    header.totalAllowance = r.totalAllowance;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
    pay.totals.GrossWage = r.grossWage;
}

bool StatutorySteps::SrsActive(const CpfState& cpf) const
{
    return cpf.SrsActive;
}

void StatutorySteps::ClearSrsAmounts(EmployeePay& pay)
{
    of(pay);
    if (!pay.cpf.SrsActive) return;
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    d->items->setAmount(key, pay.switches.srsEmployerCode, Money());
    d->items->setAmount(key, pay.switches.srsEmployeeCode, Money());
}

void StatutorySteps::PostSrsAmounts(EmployeePay& pay, Money employeeCpf, Money employerCpf, AssembledHeader& header)
{
    of(pay);
    if (!pay.cpf.SrsActive) return;
    // The CPF of an SRS member goes into the scheme as two items; the
    // employee's share is deducted from pay and nothing is contributed.
    const payengine::RunKey key{pay.key.Period, pay.key.RunCode, pay.key.EmpCode};
    d->items->setAmount(key, pay.switches.srsEmployeeCode, employeeCpf);
    d->items->setAmount(key, pay.switches.srsEmployerCode, employerCpf);
    header.totalDeduction += employeeCpf;
    header.cpfEmployee = header.cpfEmployer = header.totalCpf = Money();
}


} // namespace velto::payrun
