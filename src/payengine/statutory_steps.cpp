/*
 * Carries one employee at a time through the levy and CPF steps of a payroll run: it collects
 * figures from the database and the run's inputs, hands them to calculation functions declared
 * elsewhere, and copies the results into the caller's CpfState, FundState and OtherCycleTotals.
 * The public steps that need run state get it through of(), which builds it on demand and may
 * replace it when the run changes. The levy step can change the fund class, the PR treatment and
 * the total wage, and DetermineCpfFundClass reads all of these. From there control passes to
 * ComputeCpfForCategory, which settles the additional-wage ceiling, decides the year-end rules,
 * computes the contributions and takes them in. CompleteCpfTrail finishes the trail that this
 * calculation may have marked for the same employee.
 */
#include "payengine/statutory_steps_state.h"

namespace velto::payrun {


// Bound to one period and run code for its whole life. The state is built here, so of() finds it
// present and keeps it whatever key it is given, and no item store is shared until shareItemStore
// is called.
StatutorySteps::StatutorySteps(db::Database& db, const QString& period, const QString& runCode, ui::Prompt* prompt)
    : db_(db)
    , prompt_(prompt)
    , fixedRun_(true)
{
    setUp(period, runCode);
}

// Serves successive runs: no state exists until the first of() call, which takes the period and
// run code from the record's key.
StatutorySteps::StatutorySteps(db::Database& db, ui::Prompt* prompt, payengine::PayItemStore* items)
    : db_(db)
    , prompt_(prompt)
    , sharedItems_(items)
    , fixedRun_(false)
{
}

// Builds a fresh run state, dropping whatever the previous one had cached or marked, such as
// carried year-to-date rows and the trail mark. The prompt, the shared item store and the MSO
// utility are kept on this object for that reason and are handed to each new state here.
void StatutorySteps::setUp(const QString& period, const QString& runCode, const RunSetup* run)
{
    db::Database& db = db_;
    d = std::make_unique<Impl>(db, period, runCode);
    d->prompt = prompt_;
    if (sharedItems_) d->items = sharedItems_;
    if (msoUtilitySet_) d->msoUtility = msoUtility_;
    period_ = period;
    runCode_ = runCode;
    // A setup read for another period would bring the wrong year's company row and fund ranges, so
    // it is set aside and the database is read instead.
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
            // Each column is looked up before it is read, so a PAYPARA1 table without, say, MSOMAX
            // gives a default amount and one without OEA_IRA an empty text, where reading the
            // column directly would depend on its being there.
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
    // Both forms of the query return a NO_SDF column, an empty one where EMPMISC lacks it, so the
    // code reading these rows need not know which layout the database has.
    d->empMisc = std::make_unique<WindowedRows>(
        db,
        statutory_detail::hasColumn(db, QStringLiteral("EMPMISC"), QStringLiteral("NO_SDF"))
            ? QStringLiteral("SELECT EMP_NO, CHAR1, NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)")
            : QStringLiteral("SELECT EMP_NO, CHAR1, '' AS NO_SDF FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
        QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    // The ranges the run has already loaded take precedence. Without a run they are loaded for the
    // period, and if the period's table does not exist they stay as the new state left them.
    if (run)
        d->fundRanges = run->communityFundRanges;
    else if (db.tableExists(CommunityFundTableForPeriod(period)))
        d->fundRanges = LoadCommunityFundRanges(db, period);
}

// The gate for run state. A fixed run needs only that state exists; otherwise a change of run id,
// period or run code rebuilds it, so going from 202405 run M to 202405 run E starts afresh. A
// rebuild destroys the old state, so no reference or pointer into it may be kept across a call
// with another record's key.
StatutorySteps::Impl& StatutorySteps::of(const EmployeeServices& env, const RecordKey& key)
{
    if (!d || (!fixedRun_ && (runId_ != env.runId() || period_ != key.Period || runCode_ != key.RunCode))) {
        setUp(key.Period, key.RunCode, &env.setup());
        // setUp records the period and run code but not the run id, so it is stored here; without
        // it the next call would see a different run and rebuild the state for every employee.
        runId_ = env.runId();
    }
    return *d;
}

StatutorySteps::~StatutorySteps() = default;

// Null until run state exists. The pointer leads into the current state, so it has to be fetched
// again after a rebuild.
db::FollowedRowWrites* StatutorySteps::cpfMaxWrites() { return d ? &d->cpfMaxStore.followed() : nullptr; }

// Stored for states built later and also applied to the present one. Only the address is kept, so
// the store has to outlive its use here.
void StatutorySteps::shareItemStore(payengine::PayItemStore& items)
{
    sharedItems_ = &items;
    if (d) d->items = &items;
}

// Sums what the employee's other cycles of the same period hold and spreads it over the CPF state
// and the totals. The othersMayHave argument tells the loader whether other cycles can have
// year-to-date rows for the record.
void StatutorySteps::LoadOtherCycleTotals(const EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, OtherCycleTotals& otherCycles)
{
    of(env, in.key);
    const payengine::OtherCycleTotals t = d->ytd.LoadOtherCycleTotals(
        in.key.EmpCode, in.key.Period, in.key.RunCode, Impl::othersMayHave(env, OtherCycleRows::Table::Ytd));
    ApplyOtherCycleTotals(cpf, otherCycles, t);
    // Kept on the run state and not in the caller's totals, so it belongs to the employee loaded
    // last.
    d->deductFund = t.deductFund;
}

// Returns the levy amount, and on the way prepares the CPF wage for the later steps: it loads the
// other cycles, takes over the fund class and PR treatment the levy calculation decided, and
// rebuilds the total wage for a PR month.
Money StatutorySteps::ComputeFwLevyAndPrMonthWage(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates,
                                                  const PayTotals& totals, CpfState& cpf, OtherCycleTotals& otherCycles)
{
    of(env, in.key);
    // A company without the mid-month setting takes the doubled mid-month
    // wage from its first mid-month run on.
    if (d->incPrefix.isEmpty() && in.key.RunCode == QLatin1String("M")
        && statutory_detail::hasColumn(d->db, QStringLiteral("PAYPARA1"), QStringLiteral("ISINCPREFIXS"))) {
        // Table and run state are changed together, so the next employee of the run finds the
        // setting filled and the update is not repeated. The company row held by the run setup
        // still shows it empty, which is why setUp reads the row again for M runs.
        db::Query::run(d->db, QStringLiteral("UPDATE PAYPARA1 SET ISINCPREFIXS = '2' WHERE [YEAR] = :Y"),
                       {{QStringLiteral("Y"), in.key.Period.left(4)}});
        d->incPrefix = QStringLiteral("2");
    }
    cpf.CpfWageFactor = 1.0;
    LoadOtherCycleTotals(env, in, cpf, otherCycles);
    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);

    FwLevyInput levy;
    levy.empCode = in.key.EmpCode;
    levy.fundClass = cpf.FundClass;
    levy.classChangeDate = e.classChangeDate;
    levy.formerClass = e.formerClass;
    levy.employee.hiredDate = e.hiredDate;
    levy.employee.terminationDate = e.terminationDate;
    levy.employee.passIssueDate = e.passIssueDate;
    levy.employee.passExpiry = e.passExpiry;
    levy.employee.passCancel = e.passCancel;
    levy.employee.prApprovalDate = e.prApprovalDate;
    levy.employee.renewal = e.renewal;
    levy.period = in.key.Period;
    levy.runCode = in.key.RunCode;
    levy.runStartDate = in.window.RunStartDate;
    levy.runEndDate = in.window.RunEndDate;
    const FwLevyStepResult r = ComputeFwLevy(levy, d->levyRates);
    for (const QString& line : r.log) env.LogMessage(line);
    d->show(*env.ruleLog(), r.messages);
    // The levy calculation may return another class than the one passed in, and the CPF steps that
    // follow work from the returned one.
    cpf.FundClass = r.fundClass;

    // Clearing affects the total alone; the ordinary and additional wages stay. In a PR month the
    // total is then rebuilt from its parts below, so the order of these tests matters.
    if (r.prMonth || r.clearCpfWage) cpf.TreatAsPr = r.treatAsPr;
    if (r.clearCpfWage) cpf.CpfTotalWage = Money();
    if (r.prMonth) {
        // Tells ComputeCpfForCategory not to load the other cycles again, since the total built
        // here already includes them. With an ordinary wage of 2,000, an additional wage of 500
        // and 1,000 of ordinary wage in other cycles, the total is 3,500. Any proration has to
        // come first, as it changes the ordinary wage.
        cpf.SkipOtherCycleLoad = true;
        if (r.prorateOwFromPrApproval) ProratePrMonthOw(env, in, rates, totals, cpf, e);
        cpf.CpfTotalWage = cpf.CpfOrdinaryWage + cpf.CpfAdditionalWage + otherCycles.OtherCyclesAwWage + otherCycles.OtherCyclesOwWage;
    }
    // Here the mid-month run stands alone: its total holds just its own wages, and the other
    // cycles' wages are emptied so that they are not added later. The test is for exactly F,
    // whereas ComputeCpfForCategory treats everything but T as no mid-month deduction, so an empty
    // setting passes by here.
    if (d->deductMidCpf == QLatin1String("F") && in.key.RunCode == QLatin1String("M")) {
        cpf.CpfTotalWage = cpf.CpfOrdinaryWage + cpf.CpfAdditionalWage;
        otherCycles.OtherCyclesAwWage = otherCycles.OtherCyclesOwWage = otherCycles.OtherCyclesCpfAwWage = otherCycles.OtherCyclesCpfOwWage = Money();
    }
    if (cpf.CpfWageFactor > 1.0) cpf.CpfWageFactor = 1.0;
    return r.levy;
}

// An absent value means that the class has no levy part in the period or that no rate row was
// found, which the caller can tell apart from a daily rate of zero.
std::optional<Money> StatutorySteps::LevyDailyRate(EmployeeServices& env, const EmployeeInputs& in, const CpfState& cpf)
{
    of(env, in.key);
    // The employee's own class row of the period's half-year part: the
    // levy step that positions the rate row runs later in the assembly, so
    // an earlier employee's row must not stand in for it.
    const QString levyClass = cpf.FundClass.trimmed();
    const std::optional<QChar> part = LevyPartFor(in.key.Period, levyClass);
    if (!part)
        return std::nullopt;
    const std::optional<LevyRate> rate = d->levyRates.rate(in.key.Period.left(4).toInt(), levyClass, *part);
    if (!rate)
        return std::nullopt;
    return rate->dailyRate;
}

// Starting and ending a hold both discard the value held, so an amount left from one record cannot
// be taken for the next.
void StatutorySteps::holdMso(bool hold)
{
    msoHeld_ = hold;
    heldMso_.reset();
}

// Hands over the held amount if period, run code and employee all match. The hold ends and the
// amount is dropped even on a mismatch, so holding has to be switched on again for each record.
std::optional<Money> StatutorySteps::takeHeldMso(const RecordKey& key)
{
    std::optional<Money> value;
    if (heldMso_ && heldMso_->period == key.Period && heldMso_->cycle == key.RunCode && heldMso_->empCode == key.EmpCode)
        value = heldMso_->value;
    holdMso(false);
    return value;
}

void StatutorySteps::writeMso(const RecordKey& key, CpfMode cpfMode, Money value)
{
    // The CPF adjustment run's record is written by its own statement.
    const bool adjustment = cpfMode == CpfMode::Adjustment && key.RunCode == QLatin1String("C");
    // During a hold nothing reaches the table and a second value replaces the first. The
    // adjustment record goes straight through, hold or not.
    if (msoHeld_ && !adjustment) {
        heldMso_ = HeldMso{key.Period, key.RunCode, key.EmpCode, value};
        return;
    }
    d->writeAnlvBal(key, adjustment, value);
}

void StatutorySteps::setMsoUtility(MsoUtility* utility)
{
    // The flag separates a utility deliberately set to null from one that was never set. In the
    // second case setUp leaves the new state's own value alone.
    msoUtilitySet_ = true;
    msoUtility_ = utility;
    if (d) d->msoUtility = utility;
}

// Reduces the ordinary wage to the part of the run's window from PR approval on, by working days n
// out of m. With 11 of 22 days a wage of 3,000 becomes 1,500.00. Which wage is reduced depends on
// pay type, run code and whether the salary changed in the window.
void StatutorySteps::ProratePrMonthOw(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const PayTotals& totals,
                                      CpfState& cpf, const EmployeeRow& e)
{
    const QDate a = e.prApprovalDate;
    // Counting stops at the termination date when it falls on or before the run's end, so days
    // after leaving do not count as PR days.
    const QDate end = e.terminationDate.isValid() && e.terminationDate <= in.window.RunEndDate ? e.terminationDate : in.window.RunEndDate;
    const Money m = in.window.FirstHalfWorkDays + in.window.SecondHalfWorkDays;
    Money n = payrules::CountCalendarWorkDays(env.ruleContext(), a, end);
    // An approval date before the window can count more days than the window holds; the cap keeps
    // the factor at or below 1, so proration cannot raise a wage.
    if (n > m) n = m;
    // Without working days in the window there is nothing to prorate by.
    auto prorate = [&](Money x) { return m > Money() ? common::RoundDec(2, CpfExact(x).scaled(n, m).toMoney()) : x; };
    // An exchange rate of zero is taken as not set and counts as 1, which keeps the salary from
    // turning into zero.
    auto exchanged = [&](Money x) { return common::RoundDec(2, x.mul(in.employee.ExchangeRate == 0 ? 1.0 : in.employee.ExchangeRate)); };

    const bool salaried = e.payType.startsWith(QLatin1Char('S'));
    // True when a new salary starts inside the window and PR approval came before it. The window
    // then spans two salaries, so the branches below prorate the wage actually paid and do not
    // rebuild it from MonthSalary.
    const bool beforeChange = in.window.RunStartDate <= in.career.SalaryEffectiveDate && in.career.SalaryEffectiveDate <= in.window.RunEndDate
                              && a.isValid() && a < in.career.SalaryEffectiveDate;
    if (salaried && in.key.RunCode == QLatin1String("M")) {
        if (!e.terminationDate.isValid() || e.terminationDate > in.window.RunMidDate || beforeChange) {
            cpf.CpfOrdinaryWage = prorate(cpf.CpfOrdinaryWage);
        } else {
            // For a leaver up to the mid date, the wage is rebuilt as the full month salary plus
            // whatever the ordinary wage holds beyond basic pay. With a salary of 4,000, basic of
            // 2,000 and ordinary wage of 2,300, the extra is 300, and 11 of 22 days of 4,300 gives
            // 2,150.
            const Money s = exchanged(in.career.MonthSalary);
            const Money b = cpf.CpfOrdinaryWage - exchanged(totals.RunBasic);
            cpf.CpfOrdinaryWage = prorate(s + b);
        }
        cpf.CpfBandWage = Money();
    } else if (salaried && in.key.RunCode == QLatin1String("E")) {
        if (beforeChange) {
            cpf.CpfOrdinaryWage = prorate(cpf.CpfOrdinaryWage);
        } else {
            const Money s = exchanged(in.career.MonthSalary);
            const Money b = cpf.CpfOrdinaryWage - exchanged(totals.RunBasic);
            // Basic pay from the mid-month run, taken off the month salary when that run had a CPF
            // wage, so the same pay is not counted twice. With salary 4,000, extra pay 300 and
            // mid-month basic 2,000, the base is 2,300; had the mid-month CPF wage been zero, this
            // stays zero and the base is 4,300.
            Money h;
            if (env.otherCycleRows().mayHave(env.record(), OtherCycleRows::Table::Header, QStringLiteral("M"))) {
                d->midMonthHeader.bind(QStringLiteral("E"), in.key.EmpCode).bind(QStringLiteral("P"), in.key.Period);
                d->midMonthHeader.open();
                if (!d->midMonthHeader.eof() && !d->midMonthHeader.money(QStringLiteral("CPF_WAGE")).isZero())
                    h = exchanged(d->midMonthHeader.money(QStringLiteral("BASIC")));
                d->midMonthHeader.close();
            }
            cpf.CpfOrdinaryWage = prorate(s - h + b);
        }
        cpf.CpfBandWage = Money();
    } else if (m > Money()) {
        // Other pay types, and salaried employees in runs other than M and E, have their own wage
        // prorated. The band wage is kept here, while the two salaried branches empty it.
        cpf.CpfOrdinaryWage = prorate(cpf.CpfOrdinaryWage);
    }
    cpf.CpfWageFactor = 1.0;
    // Added after the proration and in full, so these items are not reduced by the day count a
    // second time.
    cpf.CpfOrdinaryWage += common::RoundDec(2, rates.ProratedOwItems);
}

// Works out age and PR years at the period, picks the CPF category from them and the fund class,
// and either ends there without a CPF wage or goes on to ComputeCpfForCategory.
void StatutorySteps::DetermineCpfFundClass(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                           OtherCycleTotals& otherCycles, CpfMode cpfMode)
{
    of(env, in.key);
    // The mark of an earlier calculation is removed before anything else, so an employee whose
    // year is not recomputed leaves CompleteCpfTrail nothing to do.
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    cpf.CpfBand = 0;
    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);
    cpf.AgeYears = payrules::YearsToPeriod(in.key.Period, e.dob.isValid() ? e.dob : statutory_detail::kEmptyDate);
    const bool prClass = cpf.FundClass == QLatin1String("PR") || cpf.FundClass == QLatin1String("PR_ER");
    // PR years are refreshed just for PR classes and for employees treated as PR; for others the
    // field keeps its former value. A missing approval date is replaced by a fixed date, as is a
    // missing birth date above.
    if (prClass || cpf.TreatAsPr)
        cpf.PrYears = payrules::YearsToPeriod(in.key.Period, e.prApprovalDate.isValid() ? e.prApprovalDate : statutory_detail::kEmptyDate);
    const CpfCategoryChoice c = CpfCategoryForFundClass(cpf.FundClass, cpf.TreatAsPr, cpf.PrYears, in.key.EmpCode);
    if (c.forceBand4) cpf.CpfBand = 4;
    if (!c.log.isEmpty()) env.LogMessage(c.log);
    // NONE is recorded as the category, while an empty choice leaves the earlier category in
    // place. The other cycles are loaded here even if SkipOtherCycleLoad is set.
    if (c.category.isEmpty() || c.category == QLatin1String("NONE")) {
        if (!c.category.isEmpty()) cpf.CpfCategory = c.category;
        cpf.CpfTotalWage = Money();
        LoadOtherCycleTotals(env, in, cpf, otherCycles);
        return;
    }
    cpf.CpfCategory = c.category;
    ComputeCpfForCategory(env, in, cpf, funds, otherCycles, c.category, cpfMode);
}

namespace {

// The employee's category and rates at an earlier period of the year, for
// the year-end recomputation: the age and PR years at that period, the
// rate row of that period's generation, and the band of a 5,000 wage.
class EarlierPeriodRates : public PeriodRateSource {
public:
    // Everything but the base is held by reference, so the object must not outlive the key, CPF
    // state and employee row it was built from. ComputeCpfForCategory keeps it as a local for the
    // length of one calculation.
    EarlierPeriodRates(db::Database& db, EmployeeServices& env, const RecordKey& key, const CpfState& cpf,
                       const StatutorySteps::EmployeeRow& e)
        : db_(db)
        , env_(env)
        , key_(key)
        , cpf_(cpf)
        , e_(e)
    {
    }
    Category categoryAt(const QString& period) override
    {
        // Age and PR years are counted to the period asked for, not to the run's: a 202412 run
        // asking about 202403 gets both as they were in March. Fund class and PR treatment are
        // those of the current run.
        const Money age = payrules::YearsToPeriod(period, e_.dob.isValid() ? e_.dob : statutory_detail::kEmptyDate);
        const Money prYears = payrules::YearsToPeriod(period, e_.prApprovalDate.isValid() ? e_.prApprovalDate : statutory_detail::kEmptyDate);
        return {CpfCategoryAtEarlierPeriod(cpf_.FundClass, cpf_.TreatAsPr, prYears, cpf_.CpfCategory), age};
    }

    std::optional<OldShares> oldTableSharesAt(const QString& period, Money aw, bool halfContribution) override
    {
        const Category c = categoryAt(period);
        const std::optional<OldCpfRateRow> row
            = PickOldCpfRateRow(LoadOldCpfRateRows(db_, CpfCheckRateKey(period), c.category), c.age.toDouble());
        // A missing row for an earlier period is logged and yields no value, whereas a missing row
        // for the run's own period makes ComputeCpfForCategory throw.
        if (!row) {
            env_.LogMessage(QStringLiteral("Employee#") + key_.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        // The voluntary rates come from the CPF state, so ComputeCpfForCategory has to set them
        // before the calculation calls back here.
        const CpfShares s = OldTableSharesOfAw(*row, cpf_.FundClass, cpf_.EmployerVoluntaryRate,
                                               cpf_.EmployeeVoluntaryRate, aw, halfContribution);
        return OldShares{s.employee, s.employer};
    }

    std::optional<CpfBandRates> ratesAt(const QString& period) override
    {
        // Periods are six digits, year then month, so comparing them as text follows the calendar.
        // 200706 and earlier yield no band rates and no log line; 200707 is the first one looked
        // up.
        if (period <= QLatin1String("200706")) return std::nullopt;
        const Category c = categoryAt(period);
        const std::optional<CpfRateRow> row
            = FindCpfRateRowFor(db_, CpfRateTableForPeriod(period), CpfCheckRateKey(period), c.category, c.age.toDouble());
        if (!row) {
            env_.LogMessage(QStringLiteral("Employee#") + key_.EmpCode
                           + QStringLiteral("Unable to locate CPF Table! Function Name : CheckCPFgroup "));
            return std::nullopt;
        }
        const CpfBandRates b = SelectCpfBandForWage(*row, Money::fromUnits(5000));
        // For FIXCPF the plain table rates stand, in step with ComputeCpfForCategory, which sets
        // both voluntary rates to zero in that case.
        return e_.volDesc == QLatin1String("FIXCPF") ? b : WithVoluntaryRates(b, e_.employerVoluntary, e_.employeeVoluntary);
    }

private:
    db::Database& db_;
    EmployeeServices& env_;
    const RecordKey& key_;
    // The CPF as the run's computation found it: the year's recomputation
    // asks the rates while it computes, before its result is taken in.
    const CpfState& cpf_;
    const StatutorySteps::EmployeeRow& e_;
};

} // namespace

// Refreshes the trail for the employee and period marked by TakeCpfRunResult and does nothing for
// any other. The mark is cleared first, so a second call has no effect. It has to be called before
// DetermineCpfFundClass runs for the next employee, because that clears the mark.
void StatutorySteps::CompleteCpfTrail(const EmployeeServices& env, const EmployeeInputs& in)
{
    of(env, in.key);
    if (d->trailEmpCode.isEmpty() || d->trailEmpCode != in.key.EmpCode || d->trailPeriod != in.key.Period) return;
    d->trailPeriod.clear();
    d->trailEmpCode.clear();
    d->trail.Refresh(in.key.Period, in.key.EmpCode);
}

// Keeps the carried year-to-date rows usable after the run writes its own row, by putting the new
// wages in their place instead of reading the year again.
void StatutorySteps::OwnYtdRowWritten(const EmployeeServices& env, const EmployeeInputs& in, quint64 writesBefore, const OwnYtdWages& wages)
{
    Impl::CarriedWages& c = of(env, in.key).carried;
    // The rows carried stand for the table as it was just before the write.
    if (!c.valid || c.writes != writesBefore || c.transaction != d->db.transactionSerial() || c.empCode != in.key.EmpCode
        || c.period != in.key.Period || c.runCode != in.key.RunCode || d->db.transactionDepth() == 0) {
        c.valid = false;
        return;
    }
    c.own = YtdCpfRow{in.key.Period, in.key.RunCode, wages.ordinaryWage, wages.additionalWage, wages.actualAwPaid, wages.msoAdd};
    // Moves the count on to the write just made. If rows were carried at write 41 and the own row
    // was write 42, the count becomes 42, and the own write is not mistaken for someone else's.
    c.writes = d->db.lastWriteTo(QStringLiteral("YTDEMPL"));
}

// The year's additional-wage ceiling of the employee's run, with what the
// run keeps of it.
AwCeilingResult StatutorySteps::AwCeilingOfRun(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                               const OtherCycleTotals& otherCycles, const EmployeeRow& e)
{
    // Three calculations share this step: one for periods before 2004, a projected one, and one
    // from actual wages. Each stores the ceiling and fills the CPF state that
    // ComputeCpfForCategory reads next.
    const int periodYear = in.key.Period.left(4).toInt();
    const QString y = in.key.Period.left(4);
    const bool terminatedByRunEnd = e.terminationDate.isValid() && e.terminationDate <= in.window.RunEndDate;

    AwCeilingResult ceiling;
    const bool projected = d->malaysiaPayroll == QLatin1String("T") || d->malaysiaPayroll == QLatin1String("S");
    const bool before2004 = in.key.Period < QLatin1String("200401");
    // Filled on demand by the two branches that need rows of the current year alone, so the rows
    // are not fetched for the third, which asks for a longer span.
    const auto runInput = [&] {
        AwCeilingRunInput ci;
        ci.period = in.key.Period;
        ci.runCode = in.key.RunCode;
        ci.ordinaryWage = cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = otherCycles.OtherCyclesOwWage;
        ci.additionalWage = cpf.CpfAdditionalWage;
        ci.otherCyclesAw = otherCycles.OtherCyclesAwWage;
        ci.terminationDate = e.terminationDate;
        ci.runStartDate = in.window.RunStartDate;
        ci.runEndDate = in.window.RunEndDate;
        ci.rows = d->ytdCpfRows(env.RunEmployees, in.key, y + QStringLiteral("01"), y);
        return ci;
    };
    if (before2004) {
        // The ceilings before 2004: a share of the year's OW above its
        // ceiling, last year's ceiling for the months to come.
        AwCeilingPre2004Input ci;
        // Assigns just the shared base part of the input; the fields particular to this variant
        // keep their defaults until they are set below.
        static_cast<AwCeilingRunInput&>(ci) = runInput();
        // Both years' rows are read before the store below, which writes under this year's key.
        // The earlier value is still needed when nothing new is stored.
        const std::optional<std::pair<Money, Money>> thisYear = d->cpfMaxRow(in.key.EmpCode, y);
        const std::optional<std::pair<Money, Money>> lastYear = d->cpfMaxRow(in.key.EmpCode, QString::number(periodYear - 1));
        if (lastYear) ci.previousYearCpfMax = lastYear->first;
        AwCeilingPre2004Result p;
        if (projected) {
            ci.monthSalary = in.career.MonthSalary;
            ci.recurringOwAllowances = d->recurringOwAllowances(env.RunEmployees, in.key);
            ci.terminationCode = in.employee.TerminationCode;
            if (thisYear) ci.currentYearBasic = thisYear->second;
            p = ComputeAwCeilingProjectedPre2004(ci);
        } else {
            p = ComputeAwCeilingPre2004(ci);
        }
        if (p.stored) d->cpfMaxStore.store(in.key.EmpCode, y, p.cpfMax, p.owWage, p.awWage);
        cpf.YtdOwCapped = p.ytdOwCapped;
        cpf.YtdAwPaid = p.ytdAwPaid;
        cpf.YtdCpfAw = p.ytdCpfAw;
        cpf.ActualAwPaidTotal = p.actualAwPaidTotal;
        cpf.AdjustedCpfWage = p.adjustedCpfWage;
        // Only the projected variant sets the ceiling; both may leave a
        // negative ceiling for the run.
        if (projected && p.stored) cpf.AwCeiling = p.cpfMax;
        cpf.AwCeilingForRun = p.awCeilingForRun;
        cpf.AnnualAwCheckDone = QLatin1Char('F');
        cpf.AnnualAwCheck = p.annualAwCheck;
        // Without a newly stored ceiling the one on file for the year is returned, and zero if
        // there is none. Only this field and the run's ceiling are filled for these periods, and
        // they are the two ComputeCpfForCategory takes from the result.
        ceiling.cpfMax = p.stored ? p.cpfMax : thisYear ? thisYear->first : Money();
        ceiling.awCeilingForRun = p.awCeilingForRun;
    } else if (projected) {
        AwCeilingProjectedInput ci;
        static_cast<AwCeilingRunInput&>(ci) = runInput();
        ci.empCode = in.key.EmpCode;
        ci.monthSalary = in.career.MonthSalary;
        ci.recurringOwAllowances = d->recurringOwAllowances(env.RunEmployees, in.key);
        ci.terminationCode = in.employee.TerminationCode;
        // Brings in the wages of the employee's other employment records. The same switch widens
        // the year's rows in ComputeCpfForCategory, and the two have to agree or the ceiling and
        // the year's wages would cover different records.
        if (env.switches.cpfMaxOverAccount) d->otherEmploymentSums(in.key, e, ci.otherEmploymentOw, ci.otherEmploymentAw, ci.otherEmploymentActualAwPaid);
        ceiling = ComputeAwCeilingProjected(ci);
        cpf.AdjustedCpfWage = ceiling.adjustedCpfWage;
        cpf.AwEarnedUncharged = ceiling.awEarnedUncharged;
        funds.YtdMsoAdd = ceiling.ytdMsoAdd;
        cpf.BonusYearEndFlag = ceiling.bonusYearEndFlag;
        for (const QString& line : ceiling.log) env.LogMessage(line);
    } else {
        AwCeilingInput ci;
        ci.period = in.key.Period;
        ci.runCode = in.key.RunCode;
        ci.ordinaryWage = cpf.CpfOrdinaryWage;
        ci.otherCyclesOw = otherCycles.OtherCyclesOwWage;
        ci.terminatedByRunEnd = terminatedByRunEnd;
        ci.hiredDate = e.hiredDate;
        ci.terminationDate = e.terminationDate;
        // Rows start in January of the year before: for 202405 they run from 202301, where the
        // other variants start at 202401.
        ci.rows = d->ytdCpfRows(env.RunEmployees, in.key, QString::number(periodYear - 1) + QStringLiteral("01"), y);
        ceiling = ComputeAwCeilingActual(ci);
    }
    if (!before2004) {
        // The additional wage is passed on as absent when the calculation did not write one, which
        // keeps it distinct from a computed zero.
        d->cpfMaxStore.store(in.key.EmpCode, y, ceiling.cpfMax, ceiling.owWage,
                    ceiling.awWageWritten ? std::optional<Money>(ceiling.awWage) : std::nullopt);
        cpf.YtdOwCapped = ceiling.ytdOwCapped;
        cpf.YtdAwPaid = ceiling.ytdAwPaid;
        cpf.YtdCpfAw = ceiling.ytdCpfAw;
        cpf.ActualAwPaidTotal = ceiling.actualAwPaidTotal;
        cpf.AwCeiling = ceiling.cpfMax;
        cpf.AwCeilingForRun = ceiling.awCeilingForRun;
        cpf.AnnualAwCheckDone = QLatin1Char(ceiling.annualAwCheckDone);
    }

    return ceiling;
}

// What the run's CPF computation gave, taken into the computation.
void StatutorySteps::TakeCpfRunResult(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, const OtherCycleTotals& otherCycles,
                                      const CpfRunInput& run, const CpfRunResult& r, const EmployeeRow& e)
{
    for (const QString& line : r.log) env.LogMessage(line);
    cpf.CpfExcessFlag = r.excessFlag;
    // Outside a year-end check the figure set by AwCeilingOfRun stands; taking the result's value
    // regardless would overwrite it.
    cpf.AwEarnedUncharged = run.yearEndCheck ? r.awEarnedUncharged : cpf.AwEarnedUncharged;
    cpf.AwCeilingBalance = r.awCeilingBalance;
    cpf.AwChargedInCheck = r.awChargedInCheck;
    cpf.AwEarnedPlusCharged = r.awEarnedPlusCharged;
    // An adjustment run records its group additional wage at once and leaves the pending message
    // untouched; other runs hand their notice to the log instead.
    if (run.adjustmentMode) {
        cpf.GroupAwTotal = r.groupAwTotal;
        if (r.awCeilingRemaining) cpf.AwCeilingRemaining = *r.awCeilingRemaining;
        d->writeAdjustmentGroupAw(env, in.key, r.adjustmentAw);
    } else {
        env.log.PendingEmployeeMessage = r.notice;
    }
    if (r.yearRecomputed) {
        // The trail of the run's period is written afresh each time the
        // year is settled, so a rerun leaves one row per month.
        d->trail.Clear(in.key.Period, in.key.EmpCode);
        for (const CpfTrailEntry& t : r.trail) d->trail.Write(in.key.Period, in.key.EmpCode, t, Money(), Money());
        // Marks the trail as needing a refresh, which CompleteCpfTrail carries out when it is
        // called for this employee and period.
        if (r.trailRefresh) {
            d->trailPeriod = in.key.Period;
            d->trailEmpCode = in.key.EmpCode;
        }
    }
    if (r.yearRecomputed) {
        cpf.CpfYearRecompute = true;
        cpf.CpfWageForRecompute = r.cpfWageForRecompute;
    }
    cpf.ExcessEmployeeCpf = r.excessEmployeeCpf;
    cpf.ExcessEmployerCpf = r.excessEmployerCpf;

    const CpfRunFigures figures = CpfRunFiguresOf(r);
    cpf.CpfBand = r.rates.band;
    cpf.CpfPercentFraction = figures.employerRate;
    cpf.EmployeeCpfRate = figures.employeeRate;
    // These terms are copied for percentage rates alone; otherwise the fields keep whatever they
    // held before.
    if (r.percentRates) {
        // The oldest table's band 3 terms.
        cpf.Fractor1 = r.fractor1;
        cpf.Fractor2 = r.fractor2;
        cpf.Fractor1A = r.fractor1A;
        cpf.Fractor2A = r.fractor2A;
        cpf.BandAmount1 = r.amount1;
        cpf.BandAmount2 = r.amount2;
    }
    cpf.BandAddEmployee = r.rates.addEe;
    cpf.BandAddEmployer = r.rates.addEr;
    cpf.BandMinusEmployee = r.rates.minusEe;
    cpf.BandMinusEmployer = r.rates.minusEr;
    cpf.CpfMaxLimit1 = r.rates.maxLimit1;
    cpf.CpfMaxLimit2 = r.rates.maxLimit2;
    cpf.TopBandEmployerRate = r.rates.topBandEmployerRate;
    cpf.WageFactor = figures.wageFactor;
    cpf.ContributionFactor = figures.contributionFactor;
    cpf.OwCeilingForRun = r.owCeilingForRun;
    cpf.EmployerOwCeilingForRun = figures.employerOwCeilingForRun;
    cpf.CpfBandWage = r.bandWage;
    cpf.LowWageAwRule = r.lowWageRule;
    cpf.CpfWageBeforeLowWageRule = figures.wageBeforeLowWageRule;
    cpf.ActualAwPaid = r.actualAwPaid;
    // Wages that cancel out, such as 300 ordinary and -300 additional, are both set to zero so
    // that neither part is left standing beside a zero sum.
    if ((cpf.CpfOrdinaryWage + cpf.CpfAdditionalWage).isZero()) cpf.CpfOrdinaryWage = cpf.CpfAdditionalWage = Money();
    cpf.CpfTotalWage = r.cpfTotalWage;
    // Rates, ceilings and wages above are taken in even when no contribution was computed. The
    // employee and employer CPF then remain at the zero ComputeCpfForCategory gave them.
    if (!r.computed) return;
    cpf.CpfWageBeforeContribution = r.cpfWage;
    cpf.EmployeeCpf = r.employeeCpf;
    cpf.EmployerCpf = r.employerCpf;
    cpf.OwCpfEmployee = r.owCpfEmployee;
    cpf.OwCpfEmployer = r.owCpfEmployer;
    cpf.AwCpfEmployee = r.awCpfEmployee;
    cpf.AwCpfEmployer = r.awCpfEmployer;
    // Comes last because the cap works on the contributions just taken in and overwrites them.
    if (cpf.SrsActive) CapSrsContributions(in.key, in.window, cpf, otherCycles, e);
}

// Finds the rate row, settles the ceiling, decides the year's checks, fills one input and runs the
// calculation for the table's layout. The order is binding, since each part reads CPF fields that
// the one before it has set.
void StatutorySteps::ComputeCpfForCategory(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                           OtherCycleTotals& otherCycles, const QString& category, CpfMode cpfMode)
{
    of(env, in.key);
    // Mid-month runs deduct CPF only where the company says so, or for the
    // employee who leaves in the first half.
    if (in.key.RunCode == QLatin1String("M") && d->deductMidCpf != QLatin1String("T") && in.employee.TerminationCode != QLatin1String("M")) {
        LoadOtherCycleTotals(env, in, cpf, otherCycles);
        return;
    }
    cpf.EmployeeCpf = cpf.EmployerCpf = Money();
    const QString table = CpfRateTableForPeriod(in.key.Period);
    // A run year chosen for the run, if not zero, replaces the period's year in the rate key. The
    // table itself still follows from the period.
    const int key = CpfRateKey(in.key.Period, env.run().choices.RunYear ? env.run().choices.RunYear : in.key.Period.left(4).toInt());
    // Periods before July 2007 read the oldest table, with its own layout.
    const bool oldTable = table == QLatin1String("CPF");
    std::optional<CpfRateRow> row;
    std::optional<OldCpfRateRow> oldRow;
    if (oldTable) oldRow = PickOldCpfRateRow(d->oldRateRows(key, category), cpf.AgeYears.toDouble());
    else row = PickCpfRateRow(d->rateRows(table, key, category), cpf.AgeYears.toDouble());
    // One of the two rows is looked for, depending on the table. Stopping here when it is missing
    // is what allows the matching row to be dereferenced at the calculation below.
    if (!row && !oldRow) throw Error(CpfTableNotFoundMessage(in.key.EmpCode, table, key, category, cpf.AgeYears));

    const EmployeeRow e = d->readEmployee(in.key, env.employeeRow, cpf);
    // Skipped when the levy step has already loaded the other cycles and built the PR month's
    // total from them.
    if (!cpf.SkipOtherCycleLoad) LoadOtherCycleTotals(env, in, cpf, otherCycles);
    const int periodYear = in.key.Period.left(4).toInt();
    // Has to run before the year checks are filled in, as it sets the year's paid and charged
    // additional wage and, before 2004, the annual check that they read.
    const AwCeilingResult ceiling = AwCeilingOfRun(env, in, cpf, funds, otherCycles, e);

    // Which of the year's rules apply to this run.
    CpfYearCheckInput yc;
    yc.period = in.key.Period;
    yc.runCode = in.key.RunCode;
    yc.fundClass = cpf.FundClass;
    yc.malaysiaPayroll = d->malaysiaPayroll;
    yc.incPrefix = d->incPrefix;
    yc.terminationCode = in.employee.TerminationCode;
    yc.hiredDate = e.hiredDate;
    yc.terminationDate = e.terminationDate;
    yc.lastPaymentDate = e.lastPaymentDate;
    yc.runStartDate = in.window.RunStartDate;
    yc.runEndDate = in.window.RunEndDate;
    yc.ytdAwPaid = cpf.YtdAwPaid;
    yc.ytdCpfAw = cpf.YtdCpfAw;
    yc.additionalWage = cpf.CpfAdditionalWage;
    yc.otherCyclesAw = otherCycles.OtherCyclesAwWage;
    yc.annualAwCheckBefore2004 = cpf.AnnualAwCheck;
    yc.annualAwCheckDone = cpf.AnnualAwCheckDone.toLatin1();
    const CpfYearChecks checks = DecideCpfYearChecks(yc);
    cpf.AwTransition2011 = checks.transition2011;
    // Overwrites the pre-2004 value that was handed to the decision just above, so the calculation
    // input below sees the decided one.
    cpf.AnnualAwCheck = checks.annualAwCheck;

    CpfRunInput input;
    input.empCode = in.key.EmpCode;
    input.period = in.key.Period;
    input.runCode = in.key.RunCode;
    input.fundClass = cpf.FundClass;
    input.cpfTotalWage = cpf.CpfTotalWage;
    input.ordinaryWage = cpf.CpfOrdinaryWage;
    input.additionalWage = cpf.CpfAdditionalWage;
    input.other.ordinaryWage = otherCycles.OtherCyclesOwWage;
    input.other.additionalWage = otherCycles.OtherCyclesAwWage;
    input.other.employeeCpf = otherCycles.OtherCyclesEmployeeCpf;
    input.other.employerCpf = otherCycles.OtherCyclesEmployerCpf;
    input.other.owCpfEmployee = otherCycles.OtherCyclesOwCpfEmployee;
    input.other.owCpfEmployer = otherCycles.OtherCyclesOwCpfEmployer;
    input.other.awCpfEmployee = otherCycles.OtherCyclesAwCpfEmployee;
    input.other.awCpfEmployer = otherCycles.OtherCyclesAwCpfEmployer;
    input.other.excessEmployee = otherCycles.OtherCyclesExcessEmployee;
    input.other.excessEmployer = otherCycles.OtherCyclesExcessEmployer;
    input.other.actualAwPaid = otherCycles.OtherCyclesActualAwPaid;
    input.skipOtherCycleLoad = cpf.SkipOtherCycleLoad;
    input.band.bonusCycleFlag = cpf.BonusCycleFlag;
    input.band.periodYear = periodYear;
    input.band.periodMonth = in.key.Period.mid(4, 2).toInt();
    input.band.hiredDate = e.hiredDate;
    input.band.terminationDate = e.terminationDate;
    input.band.topBandMidMonthCustomer = env.variants.topCpfBandInMidMonth;
    input.midMonthDoublingAllowed = checks.midMonthDoublingAllowed;
    input.awCeilingForRun = ceiling.awCeilingForRun;
    input.annualAwCheck = cpf.AnnualAwCheck;
    input.hiredThisYear = checks.hiredThisYear;
    input.malaysiaPayroll = d->malaysiaPayroll;
    input.ytdAwPaid = cpf.YtdAwPaid;
    input.ytdCpfAw = cpf.YtdCpfAw;
    // Picks up additional wage that the mid-month run recorded without charging CPF. A mid-month
    // row with a CPFAWWAGE of 800 and an EMPLOYERCPF of zero passes on 800; any employer
    // contribution there leaves the input at its default.
    if (in.key.RunCode != QLatin1String("M") && env.otherCycleRows().mayHave(env.record(), OtherCycleRows::Table::Ytd, QStringLiteral("M"))) {
        d->midMonthYtd.bind(QStringLiteral("E"), in.key.EmpCode).bind(QStringLiteral("P"), in.key.Period);
        d->midMonthYtd.open();
        if (!d->midMonthYtd.eof() && d->midMonthYtd.money(QStringLiteral("EMPLOYERCPF")).isZero())
            input.midMonthAwNotCharged = d->midMonthYtd.money(QStringLiteral("CPFAWWAGE"));
        d->midMonthYtd.close();
    }
    input.yearEndRun = checks.yearEndRun;
    input.voluntaryFixed = e.volDesc == QLatin1String("FIXCPF");
    input.employerVoluntaryPercent = e.employerVoluntary;
    input.employeeVoluntaryPercent = e.employeeVoluntary;
    // Everything except N counts as pending, an empty value included.
    input.voluntaryPending = cpf.VolCpfPending != QLatin1String("N");
    // A fixed voluntary contribution is not a percentage, so both rates are zero for it. They are
    // set before the calculation because EarlierPeriodRates reads them through its reference to
    // this state.
    cpf.EmployerVoluntaryRate = input.voluntaryFixed ? Money() : e.employerVoluntary;
    cpf.EmployeeVoluntaryRate = input.voluntaryFixed ? Money() : e.employeeVoluntary;

    input.yearEndCheck = checks.yearEndCheck;
    input.cpfMax = ceiling.cpfMax;
    input.ytdOwCapped = cpf.YtdOwCapped;
    input.leftBeforePeriodPaidLater = checks.leftBeforePeriodPaidLater;
    input.bonusYearEndFlag = cpf.BonusYearEndFlag;
    input.category = category;
    input.age = cpf.AgeYears;
    input.adjustmentMode = cpfMode == CpfMode::Adjustment;
    input.groupAwTotal = cpf.GroupAwTotal;
    EarlierPeriodRates earlier(d->db, env, in.key, cpf, e);
    if (input.yearEndCheck) {
        // With GETCPFMAX the year counts every record of the CPF account.
        input.yearRows = env.switches.cpfMaxOverAccount
                          ? SumYearByPeriod(d->db, ListFundAccountEmployees(d->db, in.key.EmpCode, e.fundAccount, in.key.Period), in.key.Period)
                          : SumYearByPeriod(d->db, in.key.EmpCode, in.key.Period);
        // The input holds just a pointer to the local object, which lives until the function ends
        // and so covers the calculation. Without a year-end check neither the rows nor the rate
        // source are supplied.
        input.periodRates = &earlier;
    }

    // Carries in the band chosen by DetermineCpfFundClass: 4 where the category forces it,
    // otherwise 0.
    input.bandBefore = cpf.CpfBand;
    const CpfRunResult r = oldTable ? ComputeCpfForRunOldTable(*oldRow, input) : ComputeCpfForRun(*row, input);
    TakeCpfRunResult(env, in, cpf, otherCycles, input, r, e);
}

// Limits the contributions by what the year already holds: earlier periods come from YTDEMPL, and
// this period's other runs from the totals already loaded.
void StatutorySteps::CapSrsContributions(const RecordKey& key, const RunDates& window, CpfState& cpf, const OtherCycleTotals& otherCycles, const EmployeeRow& e)
{
    SrsCapInput in;
    in.period = key.Period;
    in.terminationDate = e.terminationDate;
    in.runStartDate = window.RunStartDate;
    in.runEndDate = window.RunEndDate;
    db::Query& y = d->lazy(d->srsYearBefore, "SELECT SUM(EMPLOYEECPF) AS EE, SUM(EMPLOYERCPF) AS ER FROM YTDEMPL "
                                             "WHERE PERIOD >= :P1 AND PERIOD < :P2 AND EMPCODE = :E");
    // The range runs from January up to but not including the run's period, so 202405 sums 202401
    // to 202404. Leaving the period out avoids counting its other runs twice, as they are added
    // separately below.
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
    // Once the cap applies, the whole contribution is booked as the ordinary-wage share and the
    // additional-wage share is emptied, so the two still add up to the total: a capped 1,000 is
    // split into 1,000 and 0.
    cpf.EmployeeCpf = cpf.OwCpfEmployee = c.employeeCpf;
    cpf.EmployerCpf = cpf.OwCpfEmployer = c.employerCpf;
    cpf.AwCpfEmployee = cpf.AwCpfEmployer = Money();
}

} // namespace velto::payrun
