#include "payengine/statutory_steps_state.h"

namespace velto::payrun {


void SetCpfAdjustmentMode(RunLogState& log, bool on)
{
    if (on)
        log.PendingEmployeeMessage = statutory_detail::kCpfAdjustmentNote;
    else if (log.PendingEmployeeMessage == statutory_detail::kCpfAdjustmentNote)
        log.PendingEmployeeMessage.clear();
}

bool CpfAdjustmentMode(const RunLogState& log)
{
    return log.PendingEmployeeMessage == statutory_detail::kCpfAdjustmentNote;
}


StatutorySteps::StatutorySteps(db::Database& db, const QString& period, const QString& runCode, ui::Prompt* prompt)
    : db_(db)
    , prompt_(prompt)
    , fixedRun_(true)
{
    setUp(period, runCode);
}

StatutorySteps::StatutorySteps(db::Database& db, ui::Prompt* prompt, payengine::PayItemStore* items)
    : db_(db)
    , prompt_(prompt)
    , sharedItems_(items)
    , fixedRun_(false)
{
}

void StatutorySteps::setUp(const QString& period, const QString& runCode, const RunSetup* run)
{
    db::Database& db = db_;
    d = std::make_unique<Impl>(db, period, runCode);
    d->prompt = prompt_;
    if (sharedItems_) d->items = sharedItems_;
    if (msoUtilitySet_) d->msoUtility = msoUtility_;
    period_ = period;
    runCode_ = runCode;
    if (run && run->period != period)
        run = nullptr;
    d->run = run;
    // The company row as the run read it at its start, unless a mid-month
    // run may have set the mid-month wage switch since (the first such run
    // sets it, and the row the run read has it empty): that is read again.
    const SetupRow* company = run && run->companyParameters ? &*run->companyParameters : nullptr;
    if (company && company->text(QStringLiteral("ISINCPREFIXS")).isEmpty() && runCode == QLatin1String("M"))
        company = nullptr;
    if (company) {
        d->incPrefix = company->text(QStringLiteral("ISINCPREFIXS"));
        d->deductMidCpf = company->text(QStringLiteral("DEDUCT_MID_CPF"));
        d->malaysiaPayroll = company->text(QStringLiteral("IS_MALAYSIA_PAYROLL"));
        d->oeaIra = company->text(QStringLiteral("OEA_IRA"));
        d->msoMax = company->money(QStringLiteral("MSOMAX"));
        d->msoAddMax = company->money(QStringLiteral("MSOADDMAX"));
        d->addFund = company->text(QStringLiteral("ADDFUND")) == QLatin1String("T");
    } else if (run && !run->companyParameters) {
        // The year has no company row.
    } else if (db.tableExists(QStringLiteral("PAYPARA1"))) {
        db::Query para(db, QStringLiteral("SELECT * FROM PAYPARA1 WHERE [YEAR] = :Y"));
        para.bind(QStringLiteral("Y"), d->year);
        para.open();
        if (!para.eof()) {
            auto text = [&](const char* c) {
                return statutory_detail::hasColumn(db, QStringLiteral("PAYPARA1"), QLatin1String(c)) ? para.text(QLatin1String(c)) : QString();
            };
            auto money = [&](const char* c) {
                return statutory_detail::hasColumn(db, QStringLiteral("PAYPARA1"), QLatin1String(c)) ? para.money(QLatin1String(c)) : Money();
            };
            d->incPrefix = text("ISINCPREFIXS");
            d->deductMidCpf = text("DEDUCT_MID_CPF");
            d->malaysiaPayroll = text("IS_MALAYSIA_PAYROLL");
            d->oeaIra = text("OEA_IRA");
            d->msoMax = money("MSOMAX");
            d->msoAddMax = money("MSOADDMAX");
            d->addFund = text("ADDFUND") == QLatin1String("T");
        }
        para.close();
    }
    d->empMisc = std::make_unique<WindowedRows>(
        db,
        statutory_detail::hasColumn(db, QStringLiteral("EMPMISC"), QStringLiteral("NO_SDF"))
            ? QStringLiteral("SELECT EMP_NO, CHAR1, NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)")
            : QStringLiteral("SELECT EMP_NO, CHAR1, '' AS NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
        QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    if (run)
        d->fundRanges = run->communityFundRanges;
    else if (db.tableExists(CommunityFundTableForPeriod(period)))
        d->fundRanges = LoadCommunityFundRanges(db, period);
}

StatutorySteps::Impl& StatutorySteps::of(const EmployeePay& pay)
{
    if (!d || (!fixedRun_ && (runId_ != pay.runId() || period_ != pay.key.Period || runCode_ != pay.key.RunCode))) {
        setUp(pay.key.Period, pay.key.RunCode, &pay.setup());
        runId_ = pay.runId();
    }
    return *d;
}

StatutorySteps::~StatutorySteps() = default;

db::FollowedRowWrites* StatutorySteps::cpfMaxWrites() { return d ? &d->cpfMaxStore.followed() : nullptr; }

void StatutorySteps::shareItemStore(payengine::PayItemStore& items)
{
    sharedItems_ = &items;
    if (d) d->items = &items;
}

void StatutorySteps::LoadOtherCycleTotals(EmployeePay& pay)
{
    of(pay);
    const payengine::OtherCycleTotals t = d->ytd.LoadOtherCycleTotals(
        pay.key.EmpCode, pay.key.Period, pay.key.RunCode, Impl::othersMayHave(pay, OtherCycleRows::Table::Ytd));
    ApplyOtherCycleTotals(pay.cpf, pay.otherCycles, t);
    d->deductFund = t.deductFund;
}

Money StatutorySteps::ComputeFwLevyAndPrMonthWage(EmployeePay& pay)
{
    of(pay);
    // A company without the mid-month setting takes the doubled mid-month
    // wage from its first mid-month run on.
    if (d->incPrefix.isEmpty() && pay.key.RunCode == QLatin1String("M")
        && statutory_detail::hasColumn(d->db, QStringLiteral("PAYPARA1"), QStringLiteral("ISINCPREFIXS"))) {
        db::Query::run(d->db, QStringLiteral("UPDATE PAYPARA1 SET ISINCPREFIXS = '2' WHERE [YEAR] = :Y"),
                       {{QStringLiteral("Y"), pay.key.Period.left(4)}});
        d->incPrefix = QStringLiteral("2");
    }
    pay.cpf.CpfWageFactor = 1.0;
    LoadOtherCycleTotals(pay);
    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);

    FwLevyInput in;
    in.empCode = pay.key.EmpCode;
    in.fundClass = pay.cpf.FundClass;
    in.classChangeDate = e.classChangeDate;
    in.formerClass = e.formerClass;
    in.employee.hiredDate = e.hiredDate;
    in.employee.terminationDate = e.terminationDate;
    in.employee.passIssueDate = e.passIssueDate;
    in.employee.passExpiry = e.passExpiry;
    in.employee.passCancel = e.passCancel;
    in.employee.prApprovalDate = e.prApprovalDate;
    in.employee.renewal = e.renewal;
    in.period = pay.key.Period;
    in.runCode = pay.key.RunCode;
    in.runStartDate = pay.window.RunStartDate;
    in.runEndDate = pay.window.RunEndDate;
    const FwLevyStepResult r = ComputeFwLevy(in, d->levyRates);
    for (const QString& line : r.log) pay.LogMessage(line);
    d->show(*pay.ruleLog(), r.messages);
    pay.cpf.FundClass = r.fundClass;

    if (r.prMonth || r.clearCpfWage) pay.cpf.TreatAsPr = r.treatAsPr;
    if (r.clearCpfWage) pay.cpf.CpfTotalWage = Money();
    if (r.prMonth) {
        pay.cpf.SkipOtherCycleLoad = true;
        if (r.prorateOwFromPrApproval) ProratePrMonthOw(pay, e);
        pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage + pay.otherCycles.OtherCyclesAwWage + pay.otherCycles.OtherCyclesOwWage;
    }
    if (d->deductMidCpf == QLatin1String("F") && pay.key.RunCode == QLatin1String("M")) {
        pay.cpf.CpfTotalWage = pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage;
        pay.otherCycles.OtherCyclesAwWage = pay.otherCycles.OtherCyclesOwWage = pay.otherCycles.OtherCyclesCpfAwWage = pay.otherCycles.OtherCyclesCpfOwWage = Money();
    }
    if (pay.cpf.CpfWageFactor > 1.0) pay.cpf.CpfWageFactor = 1.0;
    return r.levy;
}

std::optional<Money> StatutorySteps::LevyDailyRate(EmployeePay& pay)
{
    of(pay);
    // The employee's own class row of the period's half-year part: the
    // levy step that positions the rate row runs later in the assembly, so
    // an earlier employee's row must not stand in for it.
    const QString levyClass = pay.cpf.FundClass.trimmed();
    const std::optional<QChar> part = LevyPartFor(pay.key.Period, levyClass);
    if (!part)
        return std::nullopt;
    const std::optional<LevyRate> rate = d->levyRates.rate(pay.key.Period.left(4).toInt(), levyClass, *part);
    if (!rate)
        return std::nullopt;
    return rate->dailyRate;
}

void StatutorySteps::holdMso(bool hold)
{
    msoHeld_ = hold;
    heldMso_.reset();
}

std::optional<Money> StatutorySteps::takeHeldMso(const RecordKey& key)
{
    std::optional<Money> value;
    if (heldMso_ && heldMso_->period == key.Period && heldMso_->cycle == key.RunCode && heldMso_->empCode == key.EmpCode)
        value = heldMso_->value;
    holdMso(false);
    return value;
}

void StatutorySteps::writeMso(const RecordKey& key, const RunLogState& log, Money value)
{
    // The CPF adjustment run's record is written by its own statement.
    if (msoHeld_ && !(CpfAdjustmentMode(log) && key.RunCode == QLatin1String("C"))) {
        heldMso_ = HeldMso{key.Period, key.RunCode, key.EmpCode, value};
        return;
    }
    d->writeAnlvBal(key, log, value);
}

void StatutorySteps::setMsoUtility(MsoUtility* utility)
{
    msoUtilitySet_ = true;
    msoUtility_ = utility;
    if (d) d->msoUtility = utility;
}

void StatutorySteps::ProratePrMonthOw(EmployeePay& pay, const EmployeeRow& e)
{
    const QDate a = e.prApprovalDate;
    const QDate end = e.terminationDate.isValid() && e.terminationDate <= pay.window.RunEndDate ? e.terminationDate : pay.window.RunEndDate;
    const Money m = pay.window.FirstHalfWorkDays + pay.window.SecondHalfWorkDays;
    Money n = payrules::CountCalendarWorkDays(pay.ruleContext(), a, end);
    if (n > m) n = m;
    // Without working days in the window there is nothing to prorate by.
    auto prorate = [&](Money x) { return m > Money() ? common::RoundDec(2, CpfExact(x).scaled(n, m).toMoney()) : x; };
    auto exchanged = [&](Money x) { return common::RoundDec(2, x.mul(pay.employee.ExchangeRate == 0 ? 1.0 : pay.employee.ExchangeRate)); };

    const bool salaried = e.payType.startsWith(QLatin1Char('S'));
    const bool beforeChange = pay.window.RunStartDate <= pay.career.SalaryEffectiveDate && pay.career.SalaryEffectiveDate <= pay.window.RunEndDate
                              && a.isValid() && a < pay.career.SalaryEffectiveDate;
    if (salaried && pay.key.RunCode == QLatin1String("M")) {
        if (!e.terminationDate.isValid() || e.terminationDate > pay.window.RunMidDate || beforeChange) {
            pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
        } else {
            const Money s = exchanged(pay.career.MonthSalary);
            const Money b = pay.cpf.CpfOrdinaryWage - exchanged(pay.totals.RunBasic);
            pay.cpf.CpfOrdinaryWage = prorate(s + b);
        }
        pay.cpf.CpfBandWage = Money();
    } else if (salaried && pay.key.RunCode == QLatin1String("E")) {
        if (beforeChange) {
            pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
        } else {
            const Money s = exchanged(pay.career.MonthSalary);
            const Money b = pay.cpf.CpfOrdinaryWage - exchanged(pay.totals.RunBasic);
            Money h;
            if (pay.otherCycleRows().mayHave(pay.record(), OtherCycleRows::Table::Header, QStringLiteral("M"))) {
                d->midMonthHeader.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
                d->midMonthHeader.open();
                if (!d->midMonthHeader.eof() && !d->midMonthHeader.money(QStringLiteral("CPF_WAGE")).isZero())
                    h = exchanged(d->midMonthHeader.money(QStringLiteral("BASIC")));
                d->midMonthHeader.close();
            }
            pay.cpf.CpfOrdinaryWage = prorate(s - h + b);
        }
        pay.cpf.CpfBandWage = Money();
    } else if (m > Money()) {
        pay.cpf.CpfOrdinaryWage = prorate(pay.cpf.CpfOrdinaryWage);
    }
    pay.cpf.CpfWageFactor = 1.0;
    pay.cpf.CpfOrdinaryWage += common::RoundDec(2, pay.rates.ProratedOwItems);
}

void StatutorySteps::DetermineCpfFundClass(EmployeePay& pay)
{
    of(pay);
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    pay.cpf.CpfBand = 0;
    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);
    pay.cpf.AgeYears = payrules::YearsToPeriod(pay.key.Period, e.dob.isValid() ? e.dob : statutory_detail::kEmptyDate);
    const bool prClass = pay.cpf.FundClass == QLatin1String("PR") || pay.cpf.FundClass == QLatin1String("PR_ER");
    if (prClass || pay.cpf.TreatAsPr)
        pay.cpf.PrYears = payrules::YearsToPeriod(pay.key.Period, e.prApprovalDate.isValid() ? e.prApprovalDate : statutory_detail::kEmptyDate);
    const CpfCategoryChoice c = CpfCategoryForFundClass(pay.cpf.FundClass, pay.cpf.TreatAsPr, pay.cpf.PrYears, pay.key.EmpCode);
    if (c.forceBand4) pay.cpf.CpfBand = 4;
    if (!c.log.isEmpty()) pay.LogMessage(c.log);
    if (c.category.isEmpty() || c.category == QLatin1String("NONE")) {
        if (!c.category.isEmpty()) pay.cpf.CpfCategory = c.category;
        pay.cpf.CpfTotalWage = Money();
        LoadOtherCycleTotals(pay);
        return;
    }
    pay.cpf.CpfCategory = c.category;
    ComputeCpfForCategory(pay, c.category);
}

namespace {

// The employee's category and rates at an earlier period of the year, for
// the year-end recomputation: the age and PR years at that period, the
// rate row of that period's generation, and the band of a 5,000 wage.
class EarlierPeriodRates : public PeriodRateSource {
public:
    EarlierPeriodRates(db::Database& db, EmployeePay& pay, const StatutorySteps::EmployeeRow& e)
        : db_(db)
        , pay_(pay)
        , e_(e)
    {
    }
    Category categoryAt(const QString& period) override
    {
        const Money age = payrules::YearsToPeriod(period, e_.dob.isValid() ? e_.dob : statutory_detail::kEmptyDate);
        const Money prYears = payrules::YearsToPeriod(period, e_.prApprovalDate.isValid() ? e_.prApprovalDate : statutory_detail::kEmptyDate);
        return {CpfCategoryAtEarlierPeriod(pay_.cpf.FundClass, pay_.cpf.TreatAsPr, prYears, pay_.cpf.CpfCategory), age};
    }

    std::optional<OldShares> oldTableSharesAt(const QString& period, Money aw, bool halfContribution) override
    {
        const Category c = categoryAt(period);
        const std::optional<OldCpfRateRow> row
            = PickOldCpfRateRow(LoadOldCpfRateRows(db_, CpfCheckRateKey(period), c.category), c.age.toDouble());
        if (!row) {
            pay_.LogMessage(QStringLiteral("Employee#") + pay_.key.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        const CpfShares s = OldTableSharesOfAw(*row, pay_.cpf.FundClass, pay_.cpf.EmployerVoluntaryRate,
                                               pay_.cpf.EmployeeVoluntaryRate, aw, halfContribution);
        return OldShares{s.employee, s.employer};
    }

    std::optional<CpfBandRates> ratesAt(const QString& period) override
    {
        if (period <= QLatin1String("200706")) return std::nullopt;
        const Category c = categoryAt(period);
        const std::optional<CpfRateRow> row
            = FindCpfRateRowFor(db_, CpfRateTableForPeriod(period), CpfCheckRateKey(period), c.category, c.age.toDouble());
        if (!row) {
            pay_.LogMessage(QStringLiteral("Employee#") + pay_.key.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        const CpfBandRates b = SelectCpfBandForWage(*row, Money::fromUnits(5000));
        return e_.volDesc == QLatin1String("FIXCPF") ? b : WithVoluntaryRates(b, e_.employerVoluntary, e_.employeeVoluntary);
    }

private:
    db::Database& db_;
    EmployeePay& pay_;
    const StatutorySteps::EmployeeRow& e_;
};

} // namespace

void StatutorySteps::CompleteCpfTrail(EmployeePay& pay)
{
    of(pay);
    if (d->trailEmpCode.isEmpty() || d->trailEmpCode != pay.key.EmpCode || d->trailPeriod != pay.key.Period) return;
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    d->trail.Refresh(pay.key.Period, pay.key.EmpCode);
}

void StatutorySteps::OwnYtdRowWritten(const EmployeePay& pay, quint64 writesBefore, const OwnYtdWages& wages)
{
    Impl::CarriedWages& c = of(pay).carried;
    // The rows carried stand for the table as it was just before the write.
    if (!c.valid || c.writes != writesBefore || c.transaction != d->db.transactionSerial() || c.empCode != pay.key.EmpCode
        || c.period != pay.key.Period || c.runCode != pay.key.RunCode || d->db.transactionDepth() == 0) {
        c.valid = false;
        return;
    }
    c.own = YtdCpfRow{pay.key.Period, pay.key.RunCode, wages.ordinaryWage, wages.additionalWage, wages.actualAwPaid, wages.msoAdd};
    c.writes = d->db.lastWriteTo(QStringLiteral("YTDEMPL"));
}

// The year's additional-wage ceiling of the employee's run, with what the
// run keeps of it.
AwCeilingResult StatutorySteps::AwCeilingOfRun(EmployeePay& pay, const EmployeeRow& e)
{
    const int periodYear = pay.key.Period.left(4).toInt();
    const QString y = pay.key.Period.left(4);
    const bool terminatedByRunEnd = e.terminationDate.isValid() && e.terminationDate <= pay.window.RunEndDate;

    AwCeilingResult ceiling;
    const bool projected = d->malaysiaPayroll == QLatin1String("T") || d->malaysiaPayroll == QLatin1String("S");
    const bool before2004 = pay.key.Period < QLatin1String("200401");
    if (before2004) {
        // The ceilings before 2004: a share of the year's OW above its
        // ceiling, last year's ceiling for the months to come.
        AwCeilingPre2004Input ci;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.additionalWage = pay.cpf.CpfAdditionalWage;
        ci.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
        ci.terminationDate = e.terminationDate;
        ci.runStartDate = pay.window.RunStartDate;
        ci.runEndDate = pay.window.RunEndDate;
        ci.rows = d->ytdCpfRows(pay, y + QStringLiteral("01"), y);
        const std::optional<std::pair<Money, Money>> thisYear = d->cpfMaxRow(pay.key.EmpCode, y);
        const std::optional<std::pair<Money, Money>> lastYear = d->cpfMaxRow(pay.key.EmpCode, QString::number(periodYear - 1));
        if (lastYear) ci.previousYearCpfMax = lastYear->first;
        AwCeilingPre2004Result p;
        if (projected) {
            ci.monthSalary = pay.career.MonthSalary;
            ci.recurringOwAllowances = d->recurringOwAllowances(pay.RunEmployees, pay.key);
            ci.terminationCode = pay.employee.TerminationCode;
            if (thisYear) ci.currentYearBasic = thisYear->second;
            p = ComputeAwCeilingProjectedPre2004(ci);
        } else {
            p = ComputeAwCeilingPre2004(ci);
        }
        if (p.stored) d->cpfMaxStore.store(pay.key.EmpCode, y, p.cpfMax, p.owWage, p.awWage);
        pay.cpf.YtdOwCapped = p.ytdOwCapped;
        pay.cpf.YtdAwPaid = p.ytdAwPaid;
        pay.cpf.YtdCpfAw = p.ytdCpfAw;
        pay.cpf.ActualAwPaidTotal = p.actualAwPaidTotal;
        pay.cpf.AdjustedCpfWage = p.adjustedCpfWage;
        // Only the projected variant sets the ceiling; both may leave a
        // negative ceiling for the run.
        if (projected && p.stored) pay.cpf.AwCeiling = p.cpfMax;
        pay.cpf.AwCeilingForRun = p.awCeilingForRun;
        pay.cpf.AnnualAwCheckDone = QLatin1Char('F');
        pay.cpf.AnnualAwCheck = p.annualAwCheck;
        ceiling.cpfMax = p.stored ? p.cpfMax : thisYear ? thisYear->first : Money();
        ceiling.awCeilingForRun = p.awCeilingForRun;
    } else if (projected) {
        AwCeilingProjectedInput ci;
        ci.empCode = pay.key.EmpCode;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.monthSalary = pay.career.MonthSalary;
        ci.recurringOwAllowances = d->recurringOwAllowances(pay.RunEmployees, pay.key);
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.additionalWage = pay.cpf.CpfAdditionalWage;
        ci.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
        ci.terminationDate = e.terminationDate;
        ci.runStartDate = pay.window.RunStartDate;
        ci.runEndDate = pay.window.RunEndDate;
        ci.terminationCode = pay.employee.TerminationCode;
        ci.rows = d->ytdCpfRows(pay, y + QStringLiteral("01"), y);
        if (pay.switches.cpfMaxOverAccount) d->otherEmploymentSums(pay.key, e, ci.otherEmploymentOw, ci.otherEmploymentAw, ci.otherEmploymentActualAwPaid);
        ceiling = ComputeAwCeilingProjected(ci);
        pay.cpf.AdjustedCpfWage = ceiling.adjustedCpfWage;
        pay.cpf.AwEarnedUncharged = ceiling.awEarnedUncharged;
        pay.funds.YtdMsoAdd = ceiling.ytdMsoAdd;
        pay.cpf.BonusYearEndFlag = ceiling.bonusYearEndFlag;
        for (const QString& line : ceiling.log) pay.LogMessage(line);
    } else {
        AwCeilingInput ci;
        ci.period = pay.key.Period;
        ci.runCode = pay.key.RunCode;
        ci.ordinaryWage = pay.cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = pay.otherCycles.OtherCyclesOwWage;
        ci.terminatedByRunEnd = terminatedByRunEnd;
        ci.hiredDate = e.hiredDate;
        ci.terminationDate = e.terminationDate;
        ci.rows = d->ytdCpfRows(pay, QString::number(periodYear - 1) + QStringLiteral("01"), y);
        ceiling = ComputeAwCeilingActual(ci);
    }
    if (!before2004) {
        d->cpfMaxStore.store(pay.key.EmpCode, y, ceiling.cpfMax, ceiling.owWage,
                    ceiling.awWageWritten ? std::optional<Money>(ceiling.awWage) : std::nullopt);
        pay.cpf.YtdOwCapped = ceiling.ytdOwCapped;
        pay.cpf.YtdAwPaid = ceiling.ytdAwPaid;
        pay.cpf.YtdCpfAw = ceiling.ytdCpfAw;
        pay.cpf.ActualAwPaidTotal = ceiling.actualAwPaidTotal;
        pay.cpf.AwCeiling = ceiling.cpfMax;
        pay.cpf.AwCeilingForRun = ceiling.awCeilingForRun;
        pay.cpf.AnnualAwCheckDone = QLatin1Char(ceiling.annualAwCheckDone);
    }

    return ceiling;
}

// What the run's CPF computation gave, taken into the computation.
void StatutorySteps::TakeCpfRunResult(EmployeePay& pay, const CpfRunInput& in, const CpfRunResult& r, const EmployeeRow& e)
{
    for (const QString& line : r.log) pay.LogMessage(line);
    pay.cpf.CpfExcessFlag = r.excessFlag;
    pay.cpf.AwEarnedUncharged = in.yearEndCheck ? r.awEarnedUncharged : pay.cpf.AwEarnedUncharged;
    pay.cpf.AwCeilingBalance = r.awCeilingBalance;
    pay.cpf.AwChargedInCheck = r.awChargedInCheck;
    pay.cpf.AwEarnedPlusCharged = r.awEarnedPlusCharged;
    if (in.adjustmentMode) {
        pay.cpf.GroupAwTotal = r.groupAwTotal;
        if (r.awCeilingRemaining) pay.cpf.AwCeilingRemaining = *r.awCeilingRemaining;
        d->writeAdjustmentGroupAw(pay, r.adjustmentAw);
    } else {
        pay.log.PendingEmployeeMessage = r.notice;
    }
    if (r.yearRecomputed) {
        // The trail of the run's period is written afresh each time the
        // year is settled, so a rerun leaves one row per month.
        d->trail.Clear(pay.key.Period, pay.key.EmpCode);
        for (const CpfTrailEntry& t : r.trail) d->trail.Write(pay.key.Period, pay.key.EmpCode, t, Money(), Money());
        if (r.trailRefresh) {
            d->trailPeriod = pay.key.Period;
            d->trailEmpCode = pay.key.EmpCode;
        }
    }
    if (r.yearRecomputed) {
        pay.cpf.CpfYearRecompute = true;
        pay.cpf.CpfWageForRecompute = r.cpfWageForRecompute;
    }
    pay.cpf.ExcessEmployeeCpf = r.excessEmployeeCpf;
    pay.cpf.ExcessEmployerCpf = r.excessEmployerCpf;

    const CpfRunFigures figures = CpfRunFiguresOf(r);
    pay.cpf.CpfBand = r.rates.band;
    pay.cpf.CpfPercentFraction = figures.employerRate;
    pay.cpf.EmployeeCpfRate = figures.employeeRate;
    if (r.percentRates) {
        // The oldest table's band 3 terms.
        pay.cpf.Fractor1 = r.fractor1;
        pay.cpf.Fractor2 = r.fractor2;
        pay.cpf.Fractor1A = r.fractor1A;
        pay.cpf.Fractor2A = r.fractor2A;
        pay.cpf.BandAmount1 = r.amount1;
        pay.cpf.BandAmount2 = r.amount2;
    }
    pay.cpf.BandAddEmployee = r.rates.addEe;
    pay.cpf.BandAddEmployer = r.rates.addEr;
    pay.cpf.BandMinusEmployee = r.rates.minusEe;
    pay.cpf.BandMinusEmployer = r.rates.minusEr;
    pay.cpf.CpfMaxLimit1 = r.rates.maxLimit1;
    pay.cpf.CpfMaxLimit2 = r.rates.maxLimit2;
    pay.cpf.TopBandEmployerRate = r.rates.topBandEmployerRate;
    pay.cpf.WageFactor = figures.wageFactor;
    pay.cpf.ContributionFactor = figures.contributionFactor;
    pay.cpf.OwCeilingForRun = r.owCeilingForRun;
    pay.cpf.EmployerOwCeilingForRun = figures.employerOwCeilingForRun;
    pay.cpf.CpfBandWage = r.bandWage;
    pay.cpf.LowWageAwRule = r.lowWageRule;
    pay.cpf.CpfWageBeforeLowWageRule = figures.wageBeforeLowWageRule;
    pay.cpf.ActualAwPaid = r.actualAwPaid;
    if ((pay.cpf.CpfOrdinaryWage + pay.cpf.CpfAdditionalWage).isZero()) pay.cpf.CpfOrdinaryWage = pay.cpf.CpfAdditionalWage = Money();
    pay.cpf.CpfTotalWage = r.cpfTotalWage;
    if (!r.computed) return;
    pay.cpf.CpfWageBeforeContribution = r.cpfWage;
    pay.cpf.EmployeeCpf = r.employeeCpf;
    pay.cpf.EmployerCpf = r.employerCpf;
    pay.cpf.OwCpfEmployee = r.owCpfEmployee;
    pay.cpf.OwCpfEmployer = r.owCpfEmployer;
    pay.cpf.AwCpfEmployee = r.awCpfEmployee;
    pay.cpf.AwCpfEmployer = r.awCpfEmployer;
    if (pay.cpf.SrsActive) CapSrsContributions(pay.key, pay.window, pay.cpf, pay.otherCycles, e);
}

void StatutorySteps::ComputeCpfForCategory(EmployeePay& pay, const QString& category)
{
    of(pay);
    // Mid-month runs deduct CPF only where the company says so, or for the
    // employee who leaves in the first half.
    if (pay.key.RunCode == QLatin1String("M") && d->deductMidCpf != QLatin1String("T") && pay.employee.TerminationCode != QLatin1String("M")) {
        LoadOtherCycleTotals(pay);
        return;
    }
    pay.cpf.EmployeeCpf = pay.cpf.EmployerCpf = Money();
    const QString table = CpfRateTableForPeriod(pay.key.Period);
    const int key = CpfRateKey(pay.key.Period, pay.run().choices.RunYear ? pay.run().choices.RunYear : pay.key.Period.left(4).toInt());
    // Periods before July 2007 read the oldest table, with its own layout.
    const bool oldTable = table == QLatin1String("CPF");
    std::optional<CpfRateRow> row;
    std::optional<OldCpfRateRow> oldRow;
    if (oldTable) oldRow = PickOldCpfRateRow(d->oldRateRows(key, category), pay.cpf.AgeYears.toDouble());
    else row = PickCpfRateRow(d->rateRows(table, key, category), pay.cpf.AgeYears.toDouble());
    if (!row && !oldRow) throw Error(CpfTableNotFoundMessage(pay.key.EmpCode, table, key, category, pay.cpf.AgeYears));

    const EmployeeRow e = d->readEmployee(pay.key, pay.employeeRow, pay.cpf);
    if (!pay.cpf.SkipOtherCycleLoad) LoadOtherCycleTotals(pay);
    const int periodYear = pay.key.Period.left(4).toInt();
    const AwCeilingResult ceiling = AwCeilingOfRun(pay, e);

    // Which of the year's rules apply to this run.
    CpfYearCheckInput yc;
    yc.period = pay.key.Period;
    yc.runCode = pay.key.RunCode;
    yc.fundClass = pay.cpf.FundClass;
    yc.malaysiaPayroll = d->malaysiaPayroll;
    yc.incPrefix = d->incPrefix;
    yc.terminationCode = pay.employee.TerminationCode;
    yc.hiredDate = e.hiredDate;
    yc.terminationDate = e.terminationDate;
    yc.lastPaymentDate = e.lastPaymentDate;
    yc.runStartDate = pay.window.RunStartDate;
    yc.runEndDate = pay.window.RunEndDate;
    yc.ytdAwPaid = pay.cpf.YtdAwPaid;
    yc.ytdCpfAw = pay.cpf.YtdCpfAw;
    yc.additionalWage = pay.cpf.CpfAdditionalWage;
    yc.otherCyclesAw = pay.otherCycles.OtherCyclesAwWage;
    yc.annualAwCheckBefore2004 = pay.cpf.AnnualAwCheck;
    yc.annualAwCheckDone = pay.cpf.AnnualAwCheckDone.toLatin1();
    const CpfYearChecks checks = DecideCpfYearChecks(yc);
    pay.cpf.AwTransition2011 = checks.transition2011;
    pay.cpf.AnnualAwCheck = checks.annualAwCheck;

    CpfRunInput in;
    in.empCode = pay.key.EmpCode;
    in.period = pay.key.Period;
    in.runCode = pay.key.RunCode;
    in.fundClass = pay.cpf.FundClass;
    in.cpfTotalWage = pay.cpf.CpfTotalWage;
    in.ordinaryWage = pay.cpf.CpfOrdinaryWage;
    in.additionalWage = pay.cpf.CpfAdditionalWage;
    in.other.ordinaryWage = pay.otherCycles.OtherCyclesOwWage;
    in.other.additionalWage = pay.otherCycles.OtherCyclesAwWage;
    in.other.employeeCpf = pay.otherCycles.OtherCyclesEmployeeCpf;
    in.other.employerCpf = pay.otherCycles.OtherCyclesEmployerCpf;
    in.other.owCpfEmployee = pay.otherCycles.OtherCyclesOwCpfEmployee;
    in.other.owCpfEmployer = pay.otherCycles.OtherCyclesOwCpfEmployer;
    in.other.awCpfEmployee = pay.otherCycles.OtherCyclesAwCpfEmployee;
    in.other.awCpfEmployer = pay.otherCycles.OtherCyclesAwCpfEmployer;
    in.other.excessEmployee = pay.otherCycles.OtherCyclesExcessEmployee;
    in.other.excessEmployer = pay.otherCycles.OtherCyclesExcessEmployer;
    in.other.actualAwPaid = pay.otherCycles.OtherCyclesActualAwPaid;
    in.skipOtherCycleLoad = pay.cpf.SkipOtherCycleLoad;
    in.band.bonusCycleFlag = pay.cpf.BonusCycleFlag;
    in.band.periodYear = periodYear;
    in.band.periodMonth = pay.key.Period.mid(4, 2).toInt();
    in.band.hiredDate = e.hiredDate;
    in.band.terminationDate = e.terminationDate;
    in.band.topBandMidMonthCustomer = pay.customer.topCpfBandInMidMonth();
    in.midMonthDoublingAllowed = checks.midMonthDoublingAllowed;
    in.awCeilingForRun = ceiling.awCeilingForRun;
    in.annualAwCheck = pay.cpf.AnnualAwCheck;
    in.hiredThisYear = checks.hiredThisYear;
    in.malaysiaPayroll = d->malaysiaPayroll;
    in.ytdAwPaid = pay.cpf.YtdAwPaid;
    in.ytdCpfAw = pay.cpf.YtdCpfAw;
    if (pay.key.RunCode != QLatin1String("M") && pay.otherCycleRows().mayHave(pay.record(), OtherCycleRows::Table::Ytd, QStringLiteral("M"))) {
        d->midMonthYtd.bind(QStringLiteral("E"), pay.key.EmpCode).bind(QStringLiteral("P"), pay.key.Period);
        d->midMonthYtd.open();
        if (!d->midMonthYtd.eof() && d->midMonthYtd.money(QStringLiteral("EMPLOYERCPF")).isZero())
            in.midMonthAwNotCharged = d->midMonthYtd.money(QStringLiteral("CPFAWWAGE"));
        d->midMonthYtd.close();
    }
    in.yearEndRun = checks.yearEndRun;
    in.voluntaryFixed = e.volDesc == QLatin1String("FIXCPF");
    in.employerVoluntaryPercent = e.employerVoluntary;
    in.employeeVoluntaryPercent = e.employeeVoluntary;
    in.voluntaryPending = pay.cpf.VolCpfPending != QLatin1String("N");
    pay.cpf.EmployerVoluntaryRate = in.voluntaryFixed ? Money() : e.employerVoluntary;
    pay.cpf.EmployeeVoluntaryRate = in.voluntaryFixed ? Money() : e.employeeVoluntary;

    in.yearEndCheck = checks.yearEndCheck;
    in.cpfMax = ceiling.cpfMax;
    in.ytdOwCapped = pay.cpf.YtdOwCapped;
    in.leftBeforePeriodPaidLater = checks.leftBeforePeriodPaidLater;
    in.bonusYearEndFlag = pay.cpf.BonusYearEndFlag;
    in.category = category;
    in.age = pay.cpf.AgeYears;
    in.adjustmentMode = CpfAdjustmentMode(pay.log);
    in.groupAwTotal = pay.cpf.GroupAwTotal;
    EarlierPeriodRates earlier(d->db, pay, e);
    if (in.yearEndCheck) {
        // With GETCPFMAX the year counts every record of the CPF account.
        in.yearRows = pay.switches.cpfMaxOverAccount
                          ? SumYearByPeriod(d->db, ListFundAccountEmployees(d->db, pay.key.EmpCode, e.fundAccount, pay.key.Period), pay.key.Period)
                          : SumYearByPeriod(d->db, pay.key.EmpCode, pay.key.Period);
        in.periodRates = &earlier;
    }

    in.bandBefore = pay.cpf.CpfBand;
    const CpfRunResult r = oldTable ? ComputeCpfForRunOldTable(*oldRow, in) : ComputeCpfForRun(*row, in);
    TakeCpfRunResult(pay, in, r, e);
}

void StatutorySteps::CapSrsContributions(const RecordKey& key, const RunDates& window, CpfState& cpf, const OtherCycleTotals& otherCycles, const EmployeeRow& e)
{
    SrsCapInput in;
    in.period = key.Period;
    in.terminationDate = e.terminationDate;
    in.runStartDate = window.RunStartDate;
    in.runEndDate = window.RunEndDate;
    db::Query& y = d->lazy(d->srsYearBefore, "SELECT SUM(EMPLOYEECPF) AS EE, SUM(EMPLOYERCPF) AS ER FROM YTDEMPL "
                                             "WHERE PERIOD >= :P1 AND PERIOD < :P2 AND EMPCODE = :E");
    y.bind(QStringLiteral("P1"), key.Period.left(4) + QStringLiteral("01")).bind(QStringLiteral("P2"), key.Period);
    y.bind(QStringLiteral("E"), key.EmpCode);
    y.open();
    if (!y.eof()) {
        in.ytdEmployeeCpf = y.money(QStringLiteral("EE"));
        in.ytdEmployerCpf = y.money(QStringLiteral("ER"));
    }
    y.close();
    in.otherRunsEmployeeCpf = otherCycles.OtherCyclesEmployeeCpf;
    in.otherRunsEmployerCpf = otherCycles.OtherCyclesEmployerCpf;
    in.employeeCpf = cpf.EmployeeCpf;
    in.employerCpf = cpf.EmployerCpf;
    const SrsCapResult c = CapAnnualSrsCpf(in);
    if (!c.applied) return;
    cpf.EmployeeCpf = cpf.OwCpfEmployee = c.employeeCpf;
    cpf.EmployerCpf = cpf.OwCpfEmployer = c.employerCpf;
    cpf.AwCpfEmployee = cpf.AwCpfEmployer = Money();
}

} // namespace velto::payrun
