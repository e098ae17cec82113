/*
 * Runs the pay-item steps of one employee's pay run: clearing computed rows, pricing allowances
 * and formula items, building the wage and rate bases, posting loans, correcting a negative nett
 * and splitting it over bank, cheque and cash. The steps share one item store and one run-header
 * row, either lent by the context or owned here, so a row written by one step is seen by the next.
 * Code tables are loaded once per run, and the formula evaluator, its variable loader and the
 * proration pass are built at first use. Order matters: the allowance pass and the rate bases come
 * before overtime pay, whose amounts are then added in the OTNPL mode before the no-pay and
 * absence deductions.
 */
#include "payengine/pay_item_steps_state.h"

namespace velto::payrun {

// The item store and the header row are borrowed when the context brings them; otherwise a private
// one is made and owned by the matching "Here" pointer. The references bind to whichever exists,
// so a lent store must outlive this object. The year-to-date reader and the payment-mode store
// both work through ownYtd_ and so share what it knows of the run's row.
PayItemSteps::PayItemSteps(db::Database& db, PayItemStepsContext ctx)
    : db_(db)
    , ctx_(std::move(ctx))
    , itemsHere_(ctx_.items ? nullptr : std::make_unique<payengine::PayItemStore>(db))
    , items_(ctx_.items ? *ctx_.items : *itemsHere_)
    , runHeaderHere_(ctx_.runHeader ? nullptr : std::make_unique<payengine::RunHeaderRow>(db))
    , runHeader_(ctx_.runHeader ? *ctx_.runHeader : *runHeaderHere_)
    , ownYtd_(db, payengine::OwnYtdRow::NewRow::WithValues)
    , ytd_(db, &ownYtd_)
    , modes_(db, &ownYtd_)
    , deleters_(db)
    , posting_(db)
    , recurring_(db, QStringLiteral("SELECT EMP_NO, ALLOW_CODE, START_MTH, START_YEAR, END_MTH, END_YEAR, EFFDATE, ENDDATE, AMT, "
                                    "IS_PAY_MONTHLY, ID, STARTDATE, RID FROM EMP_ALW WHERE EMP_NO IN (:WINDOW) "
                                    "ORDER BY EMP_NO, ALLOW_CODE, ID"),
                 QStringLiteral("EMP_NO"), {QStringLiteral("EMP_ALW")},
                 [](const db::Query& q) {
                     // Values are taken by position, so the indexes must follow the column list of
                     // the SELECT. Index 0 is EMP_NO, the column that tells the window whose row
                     // it is, which is why reading starts at 1.
                     RecurringAllowance r;
                     r.code = q.value(1).asString();
                     r.startMonth = int(q.value(2).asInt());
                     r.startYear = int(q.value(3).asInt());
                     r.endMonth = int(q.value(4).asInt());
                     r.endYear = int(q.value(5).asInt());
                     r.effDate = q.value(6).asDate();
                     r.endDate = q.value(7).asDate();
                     r.amount = q.value(8).asMoney();
                     r.isPayMonthly = q.value(9).asString();
                     r.id = q.value(10).asInt();
                     r.startDate = q.value(11).asDate();
                     r.rid = q.value(12).asInt();
                     return r;
                 })
    , bankAccounts_(db, QStringLiteral("SELECT EMP_CODE, BANK_ID, PERCENT, AMOUNT FROM EMP_BNK WHERE EMP_CODE IN (:WINDOW) "
                                       "ORDER BY EMP_CODE, RID"),
                    QStringLiteral("EMP_CODE"), {QStringLiteral("EMP_BNK")},
                    [](const db::Query& q) {
                        // Position 0 is the employee code of the window; the bank, the percentage
                        // and the amount follow. ORDER BY RID fixes the order in which an
                        // employee's accounts are handed to the payment split.
                        return BankAccountRow{q.value(1).asString(), q.value(2).asMoney(), q.value(3).asMoney()};
                    })
    // The run writes an employee's rows only while it computes him.
    , ytdPeriodRows_(db, QStringLiteral("SELECT EMPCODE, CYCLE, GRP_C_SHIFT, EXCESS_EE FROM YTDEMPL WHERE PERIOD=:PERIOD "
                                        "AND EMPCODE IN (:WINDOW) ORDER BY EMPCODE, CYCLE, RID"),
                     QStringLiteral("EMPCODE"), {QStringLiteral("YTDEMPL")},
                     [](const db::Query& q) {
                         // A NULL mode stays apart from mode 0, as nullopt. The excess becomes a
                         // yes or no: NULL and 0.00 both give false, while 12.50 or a negative
                         // amount gives true.
                         const db::Value mode = q.value(2);
                         const db::Value excess = q.value(3);
                         return YtdPeriodRow{q.value(1).asString(), mode.isNull() ? std::nullopt : std::optional(int(mode.asInt())),
                                             !excess.isNull() && !excess.asMoney().isZero()};
                     },
                     WindowOptions{48, false, true})
    , headerUpdate_(db, item_steps_detail::headerUpdateSql() + item_steps_detail::stepRunWhere)
    , headerUpdateWithMso_(db, item_steps_detail::headerUpdateSql() + QStringLiteral(", ANLV_BAL=:ANLV_BAL") + item_steps_detail::stepRunWhere)
    , shiftUpdate_(db, QStringLiteral("UPDATE P_DTRXSF SET SHIFTAMT=:AMOUNT WHERE RID=:RID"))
    , restUpdate_(db, QStringLiteral("UPDATE P_DTRXRD SET AMOUNT=:AMOUNT WHERE RID=:RID"))
    , periodItems_(db, QStringLiteral("SELECT CYCLE, ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                      "ORDER BY CYCLE, ALLW_DED_CODE, RID"))
    , otherCycleItems_(db, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                          "AND CYCLE<>:CYCLE ORDER BY CYCLE, ALLW_DED_CODE, RID"))
    , nettUpdate_(db, QStringLiteral("UPDATE P_HTRX SET TOTAL_ALLOWANCE=:TOTAL_ALLOWANCE, TOTAL_DEDUCTION=:TOTAL_DEDUCTION, "
                                     "GROSS_WAGE=:GROSS_WAGE, NETT_WAGE=:NETT_WAGE, BANKAMT=:BANKAMT, CHEQAMT=:CHEQAMT, "
                                     "CASHAMT=:CASHAMT") + item_steps_detail::stepRunWhere)
{
}

PayItemSteps::~PayItemSteps() = default;

// Returns a pointer into the run setup, not a copy, so it is good only as long as that setup. Null
// means that the caller has to take the texts from the tables: either the setup holds none or it
// was read for another period.
const payengine::FormulaItemTexts* PayItemSteps::runFormulaTexts(const EmployeeServices& env, const EmployeeInputs& in)
{
    // The texts the run read at its start, when the computation is of that
    // run's period.
    const RunSetup& setup = env.setup();
    return setup.period == in.key.Period && setup.formulaTexts ? &*setup.formulaTexts : nullptr;
}

// Fills the code, advance, proration, shift and rest-day tables from the run setup, at most once
// per run ID. Steps that need the tables call it first, and the repeated calls return at once.
// Each table is emptied before it is filled, so nothing of an earlier run stays behind.
void PayItemSteps::loadRunTables(const EmployeeServices& env, const EmployeeInputs& in)
{
    if (loadedRunId_ == env.runId())
        return;
    loadedRunId_ = env.runId();
    codes_ = PayCodeTable();
    for (auto it = env.setup().allowanceCodes.cbegin(); it != env.setup().allowanceCodes.cend(); ++it)
        codes_.add(it.key(), item_steps_detail::flagsOf(it.value()));
    // The advance codes are the keys of the memos already read with the run's formula texts; the
    // ADVANCE table is queried only when those texts do not apply to this period.
    advanceCodes_.clear();
    if (const payengine::FormulaItemTexts* texts = runFormulaTexts(env, in)) {
        for (auto it = texts->advanceMemos.cbegin(); it != texts->advanceMemos.cend(); ++it)
            advanceCodes_.insert(it.key());
    } else {
        db::Query q(db_, QStringLiteral("SELECT ALLW_DED_CODE FROM ADVANCE"));
        for (q.open(); !q.eof(); q.next())
            advanceCodes_.insert(q.text(QStringLiteral("ALLW_DED_CODE")));
    }
    // The rate bases ask for these several times an employee.
    fixedNpl_ = item_steps_detail::companyText(env.setup(), "IS_FIX_NPL") == QLatin1String("T");
    fixedGroup_ = item_steps_detail::companyText(env.setup(), "IS_FIX_GRP") == QLatin1String("T");
    fixedOt_ = item_steps_detail::companyText(env.setup(), "IS_FIX_OT") == QLatin1String("T");
    prorateCodes_.clear();
    // Used as a set: each proration code is stored with true, so a code appearing twice in the
    // setup leaves one entry.
    for (const SetupRow& r : env.setup().prorationCodes)
        prorateCodes_.insert(r.text(QStringLiteral("PRORATE_CODE")), true);
    shiftParams_.clear();
    // Keyed by shift status, with the flags in the fixed order OT, MSO, fund, no-pay. Should a
    // status appear twice, the later setup row replaces the earlier one.
    for (const SetupRow& p : env.setup().shiftTypes)
        shiftParams_.insert(int(p.integer(QStringLiteral("SHIFT_STATUS"))),
                            {p.text(QStringLiteral("IS_OT")), p.text(QStringLiteral("IS_SOCSO")), p.text(QStringLiteral("IS_FUND")),
                             p.text(QStringLiteral("IS_NPL"))});
    restParams_.clear();
    // The rest-day flags start with MSO and then OT, the reverse of the shift flags above, so the
    // two lists cannot be filled by the same pattern.
    for (const SetupRow& p : env.setup().restDayTypes)
        restParams_.insert(p.text(QStringLiteral("RESTDAY_TYPE")),
                           {p.text(QStringLiteral("RESTDAY_MSO")), p.text(QStringLiteral("RESTDAY_OT")),
                            p.text(QStringLiteral("RESTDAY_FUND")), p.text(QStringLiteral("RESTDAY_NPL"))});
}

// The rows come through the employee window, where one statement can serve several employees of
// the run. They are ordered by allowance code and then ID, which callers that take the first match
// depend on.
QList<RecurringAllowance> PayItemSteps::recurringRows(const EmployeeServices& env, const EmployeeInputs& in)
{
    return recurring_.rowsOf(env.RunEmployees, in.key.EmpCode);
}

QList<BankAccountRow> PayItemSteps::bankAccounts(const EmployeeServices& env, const EmployeeInputs& in)
{
    return bankAccounts_.rowsOf(env.RunEmployees, in.key.EmpCode);
}

const QList<payengine::PayItem>* PayItemSteps::heldItems(const EmployeeInputs& in) const
{
    return items_.heldItems(item_steps_detail::keyOf(in.key));
}

// Gathers what the reset needs from the run tables, the employee row and the recurring allowances,
// then hands the item store to the payengine function that changes the rows. Its result is passed
// on unchanged.
bool PayItemSteps::ResetComputedAllowanceRows(EmployeeServices& env, const EmployeeInputs& in)
{
    loadRunTables(env, in);
    ResetInputs reset;
    reset.nkNo = env.employeeRow.text(QStringLiteral("NK_NO"));
    reset.audit = item_steps_detail::companyText(env.setup(), "AUDIT") == QLatin1String("T");
    reset.advanceCodes = advanceCodes_;
    // Only a pointer to the member table is passed, so the run tables must be loaded before this
    // and must not be reloaded while the reset runs.
    reset.codes = &codes_;
    reset.rfundCode1 = env.employeeRow.text(QStringLiteral("RFUND_CODE1"));
    reset.rfundCode2 = env.employeeRow.text(QStringLiteral("RFUND_CODE2"));
    if (reset.audit) {
        // The adjustment of the run month, keyed by its start month and year.
        for (const RecurringAllowance& r : recurringRows(env, in)) {
            // Only a row starting in exactly the run's month and year counts: for a run of month
            // 3, an ADJU row starting in month 2 is passed over even if it has not ended yet. With
            // several matches the first by ID is taken.
            if (r.code == QLatin1String("ADJU") && r.startMonth == in.key.PeriodMonth && r.startYear == in.key.PeriodYear) {
                reset.recurringAdjustment = r.amount;
                break;
            }
        }
    }
    // The run's year-to-date row is first asked for by the assembly; its
    // read goes with the items' read that follows, unless the loop's read
    // of the period's rows tells it.
    if (!tellYtdStateFromWindow(env, in))
        ownYtd_.readAhead(in.key.EmpCode, in.key.Period, in.key.RunCode);
    return payengine::ResetComputedAllowanceRows(items_, item_steps_detail::keyOf(in.key), reset);
}

// Builds the state of the run's year-to-date row from rows read for a whole window of employees
// and tells it to ownYtd_. Returns false when the window cannot be relied on or does not settle
// the answer; the caller then has the row read on its own.
bool PayItemSteps::tellYtdStateFromWindow(const EmployeeServices& env, const EmployeeInputs& in)
{
    // On a server one statement for the loop's next employees instead of
    // one each; in the process a read of one costs next to nothing. The
    // window's rows hold while the employee wrote none since he was taken.
    const quint64 taken = env.RunEmployees.startWrites;
    // The write counter noted when the employee was taken is compared with the last write to
    // YTDEMPL. With 50 noted, a last write of 50 or less leaves the window usable, while 51 means
    // that a row may have changed after it was read. A noted 0 gives nothing to compare with, and
    // a state already held needs no second telling.
    if (db_.engine() != db::Engine::PostgreSQL || !env.RunEmployees.serves(in.key.EmpCode) || db_.transactionDepth() == 0
        || taken == 0 || db_.lastWriteTo(QStringLiteral("YTDEMPL")) > taken
        || ownYtd_.held(in.key.EmpCode, in.key.Period, in.key.RunCode))
        return false;
    // The period is part of the window's statement, so it has to be bound before the rows are
    // asked for.
    ytdPeriodRows_.bind(QStringLiteral("PERIOD"), in.key.Period);
    payengine::OwnYtdRow::State state;
    int own = 0;
    for (const YtdPeriodRow& row : ytdPeriodRows_.rowsOf(env.RunEmployees, in.key.EmpCode)) {
        if (row.excess)
            ++state.periodExcessRows;
        // The excess above is counted for the rows of every cycle, while the rest of the state
        // comes from the run's own cycle only. The counter rises only for an own row: for run E,
        // the cycles B, E, E take the state from the first E, and the second brings the counter to
        // 2, which makes the function give up below.
        if (row.cycle != in.key.RunCode || ++own > 1)
            continue;
        state.found = true;
        state.mode = row.mode;
        state.ownExcess = row.excess;
    }
    // Two rows of the run's own key: the read of the state tells what
    // becomes of them.
    if (own > 1)
        return false;
    // The state is told even when no own row was found. That the row does not exist is then known
    // as well, and no read is spent on finding it out.
    ownYtd_.tell(in.key.EmpCode, in.key.Period, in.key.RunCode, state);
    return true;
}

// Runs the allowance pass of payengine over the employee's items. The pass knows nothing of this
// class: whatever needs the run's services, the proration or the rate bases is reached through the
// hooks set here. The hooks capture this call's arguments and locals by reference and must not be
// kept beyond it.
void PayItemSteps::AllowanceAmount(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                   OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                   bool recomputeRecurringRows)
{
    const RunKey k = item_steps_detail::keyOf(in.key);
    AllowancePassHooks hooks;
    hooks.recomputeRecurringRows = recomputeRecurringRows;
    hooks.variableServicePoints = env.variants.variableServicePoints;
    hooks.deleteRebuiltRows = [&] { items_.deleteByNo(k, -998); };
    hooks.prorateAllowanceRow = [&](const PayItem& row) { proration().ProrateAllowanceRow(env, in, rates, npl, totals, items_, row); };
    hooks.variableServiceIncrement = [&] {
        ComputeVariableServiceIncrement(env.database(), env.setup(), *env.ruleLog(), in.key, env.employeeRow);
    };
    // Leave-linked rows by their rate rules, and the group rate base: the
    // pass's own rows are not counted yet, its formulas are still to come.
    constexpr bool formulaPassDone = false;
    // Lets the leave pricing ask for the rate bases in the middle of the pass. ComputeRateBases
    // then reads the same item store that the pass is working on, so it sees the rows as they
    // stand at that moment.
    const RateBasePass rateBases = [&](const QString& rateMode) {
        ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, rateMode, formulaPassDone);
    };
    hooks.priceLeaveDetailRow = [&](const PayItem& row) {
        return PriceLeaveDetailRow(env, in, mode, rates, ot, cpf, funds, row.code, rateBases, formulaPassDone);
    };
    // No row is priced: the group base of no code of its own.
    hooks.groupRateBase = [&] {
        // Called for what it does to the rate state; any result is dropped. The empty strings
        // stand where a row's own code would otherwise go.
        RateBaseByCode(env, in, mode, rates, ot, cpf, funds, QString(), QStringLiteral("GRP"), QString(), rateBases, formulaPassDone);
    };
    payengine::AllowanceAmount(items_, k, hooks);
}

// Builds the proration pass on first use and returns the same one afterwards. It is given the
// shared run header and a callback holding this object's address, so it must not outlive this
// object.
AllowanceProrationPass& PayItemSteps::proration()
{
    if (!proration_)
        // The employee's allowance rows the rate bases read serve the
        // proration too.
        proration_ = std::make_unique<AllowanceProrationPass>(db_, &runHeader_,
                                                              [this](const EmployeeWindow& employees, const QString& empCode) {
                                                                  return recurring_.rowsOf(employees, empCode);
                                                              });
    return *proration_;
}

// Builds the loader on the first call and returns the same one later. The period of that first
// call decides whether the setup's formula sources are used; with null, the loader is given no
// sources from the setup.
FormulaVariableLoader& PayItemSteps::variableLoader(const EmployeeServices& env, const EmployeeInputs& in)
{
    if (!variableLoader_)
        variableLoader_ = std::make_unique<FormulaVariableLoader>(
            db_, &runHeader_, env.setup().period == in.key.Period && env.setup().formulaSources ? &*env.setup().formulaSources : nullptr);
    return *variableLoader_;
}

// Collects the run, the window and the employee's dates into one context for the variable loader.
// Figures that cost a read or a calculation are passed as callbacks, so they are worked out only
// if the loader asks for them.
void PayItemSteps::LoadFormulaVariables(EmployeeServices& env, const EmployeeInputs& in)
{
    FormulaLoadContext ctx;
    ctx.run = item_steps_detail::keyOf(in.key);
    ctx.userId = env.run().choices.UserId;
    ctx.runId = formulaRunId_;
    ctx.payDaysAreMonthWorkingDays = env.variants.payDaysAreMonthWorkingDays;
    ctx.firstHalfWorkDays = in.window.FirstHalfWorkDays.toDouble();
    ctx.secondHalfWorkDays = in.window.SecondHalfWorkDays.toDouble();
    ctx.periodYear = in.key.PeriodYear;
    ctx.periodMonth = in.key.PeriodMonth;
    ctx.runStartDate = in.window.RunStartDate;
    ctx.runEndDate = in.window.RunEndDate;
    ctx.hiredDate = env.employeeRow.date(QStringLiteral("HIRED_DATE"));
    ctx.terminationDate = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    ctx.backPayWorkDays = [&env, &in] { return BackPayWorkDays(env, in).toDouble(); };
    // Both readers are made together at first use and kept, so that later employees can be served
    // from a window already read.
    if (!formulaEmployee_) {
        formulaEmployee_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPLOYEE WHERE EMP_NO IN (:WINDOW)"),
                                                          QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPLOYEE")});
        formulaMisc_ = std::make_unique<WindowedRows>(db_, QStringLiteral("SELECT * FROM EMPMISC WHERE EMP_NO IN (:WINDOW)"),
                                                      QStringLiteral("EMP_NO"), QStringList{QStringLiteral("EMPMISC")});
    }
    // Copies the employee's first row into a hash keyed by column name. No row gives nullopt,
    // which keeps a missing EMPLOYEE or EMPMISC row apart from a row whose columns are empty.
    const auto firstRow = [&env, &in](WindowedRows& reader) -> std::optional<QHash<QString, db::Value>> {
        const QList<SetupRow>& rows = reader.rowsOf(env.RunEmployees, in.key.EmpCode);
        if (rows.isEmpty())
            return std::nullopt;
        QHash<QString, db::Value> values;
        for (const QString& column : rows.first().columns())
            values.insert(column, rows.first().value(column));
        return values;
    };
    // These callbacks refer to the local reader function above, so they are valid only until this
    // method returns; the loader has to use them during the call below.
    ctx.employeeRow = [&] { return firstRow(*formulaEmployee_); };
    ctx.miscRow = [&] { return firstRow(*formulaMisc_); };
    variableLoader(env, in).LoadFormulaVariables(ctx);
}

// Builds the script runner and the evaluator on first use and returns the same evaluator
// afterwards. The settings are those of the first call; what belongs to one employee is set by
// beginEmployee, which each caller runs before evaluating.
RunFormulaEvaluator& PayItemSteps::formulaEvaluator(const EmployeeServices& env, const EmployeeInputs& in)
{
    if (!runner_)
        runner_ = std::make_unique<payrules::FormulaScriptRunner>();
    if (!evaluator_) {
        RunFormulaEvaluator::Settings s;
        s.userId = env.run().choices.UserId;
        // The user and run IDs are the same two that LoadFormulaVariables puts in its context, so
        // the loader and the evaluator work under one identity.
        s.runId = formulaRunId_;
        s.variables = &variableLoader(env, in);
        s.insurancePlanCode = env.switches.insurancePlan;
        // The capping limit is looked up only when an insurance plan is set; without one it keeps
        // the default of the settings.
        if (!s.insurancePlanCode.isEmpty())
            s.insuranceCapLimit = payrules::BenefitCappingLimit(env.switches.benefitCapping);
        s.context = ctx_.formulaRun;
        s.esppCustomer = env.variants.capsEsppContributions;
        s.esppMaximum = env.variants.esppYearlyMaximum;
        // The evaluator is built for one year, so the setup's texts are used only when the year
        // agrees as well as the period. Otherwise null is passed.
        const payengine::FormulaItemTexts* texts = in.key.PeriodYear == env.setup().year ? runFormulaTexts(env, in) : nullptr;
        evaluator_ = std::make_unique<RunFormulaEvaluator>(db_, items_, *runner_, QString::number(in.key.PeriodYear), s,
                                                           ctx_.prompt, texts);
    }
    return *evaluator_;
}

// Prices the items that carry formulas, with payengine walking the rows and calling back here for
// each evaluation. A failing formula is logged and counted but does not stop the employee, unlike
// in PriceLeavePayByFormula, which throws.
Money PayItemSteps::AllowanceAmountWithFormula(EmployeeServices& env, const EmployeeInputs& in, const OtState& ot)
{
    loadRunTables(env, in);
    // Called to make sure that evaluator_ exists; the lines below use the member directly.
    formulaEvaluator(env, in);
    evaluator_->beginEmployee(item_steps_detail::keyOf(in.key));
    FormulaPassInputs pass;
    pass.codes = &codes_;
    pass.advanceCodes = advanceCodes_;
    // This mode is set by the full pass of ComputeRateBases, so the rate bases have to be computed
    // before the formula pass for it to be current.
    pass.otAdjustMode = ot.OtAdjustMode;
    pass.proration = proration().FormulaItemProration(env, in);
    pass.evaluate = [&](const QString& kind, const PayItem& row) {
        QString value = evaluator_->evaluate(kind, row);
        // The item is paid 0.00 and the employee goes on; the log and the
        // run's summary say why.
        if (const QString& error = evaluator_->formulaError(); !error.isEmpty()) {
            env.LogMessage(QStringLiteral("Employee #") + in.key.EmpCode + QStringLiteral(" Item ") + row.code.trimmed()
                          + QStringLiteral(" formula error: ") + error + QStringLiteral(" (paid 0.00)"));
            if (env.logSink)
                env.logSink->noteEmployeeError();
        }
        return value;
    };
    return payengine::AllowanceAmountWithFormula(items_, item_steps_detail::keyOf(in.key), pass);
}

// Prices an employee's leave row from the formula of its allowance code. Returns false when the
// code has no formula or the run has no leave row of that code, and true once the row is updated.
// The formula is evaluated before the row is looked for, so a formula error is thrown in either
// case.
bool PayItemSteps::PriceLeavePayByFormula(EmployeeServices& env, const EmployeeInputs& in, const QString& code)
{
    const SetupRow* allowance = env.setup().allowance(code);
    if (!allowance || allowance->text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty())
        return false;
    loadRunTables(env, in);
    LoadFormulaVariables(env, in);
    RunFormulaEvaluator& evaluator = formulaEvaluator(env, in);
    evaluator.beginEmployee(item_steps_detail::keyOf(in.key));
    // The record's row of the code (its frequency is the formula's B10).
    PayItem item;
    // Without a stored item of this code the formula still runs, on an item that has only its code
    // filled in.
    item.code = code;
    for (const PayItem& row : items_.items(item_steps_detail::keyOf(in.key)))
        if (row.code == code) {
            item = row;
            break;
        }
    const QString value = evaluator.evaluate(QStringLiteral("FORMULA_CODE"), item);
    // A formula that fails gives no rate: the user is told, and the row
    // keeps the rates it had.
    if (const QString& error = evaluator.formulaError(); !error.isEmpty())
        throw Error(QStringLiteral("Employee #") + in.key.EmpCode + QStringLiteral(" Item ") + code.trimmed()
                    + QStringLiteral(" formula error: ") + error);
    // One evaluation yields both rates: the formula's result is the hourly rate, and the daily
    // rate is read from the DAILY_RATE variable as the script left it. The variable must therefore
    // be read before the runner evaluates anything else. A result that is not an amount throws
    // here, before the row is touched.
    const Money hourlyRate = Money::parseOrThrow(value.trimmed());
    const Money dailyRate = Money::fromDouble(runner_->variables().get(QStringLiteral("DAILY_RATE")).toReal());

    // Only the first row by ID and RID is priced, even if the run holds several of this code.
    db::Query find(db_, QStringLiteral("SELECT RID, [DAY], [HOUR] FROM P_DTRXLV") + item_steps_detail::stepRunWhere
                            + QStringLiteral(" AND ALLW_DED_CODE=:CODE ORDER BY ID, RID"));
    item_steps_detail::bindStepRun(find, in.key);
    find.bind(QStringLiteral("CODE"), code);
    find.open();
    if (find.eof())
        return false;
    const qint64 rid = find.integer(QStringLiteral("RID"));
    // The RID and the priced amounts are copied out before the query is closed, so the update
    // below no longer needs the cursor and changes exactly the row that was read.
    const LeaveDetailAmounts a = PriceLeaveDetail(find.dbl(QStringLiteral("DAY")), find.dbl(QStringLiteral("HOUR")), dailyRate,
                                                  hourlyRate);
    find.close();
    db::Query::run(db_, QStringLiteral("UPDATE P_DTRXLV SET DAILYRATE=:DR, HOURLYRATE=:HR, DAILYAMT=:DA, HOURLYAMT=:HA, "
                                       "AMOUNT=:A WHERE RID=:RID"),
                   {{QStringLiteral("DR"), dailyRate}, {QStringLiteral("HR"), hourlyRate}, {QStringLiteral("DA"), a.daily},
                    {QStringLiteral("HA"), a.hourly}, {QStringLiteral("A"), a.total}, {QStringLiteral("RID"), rid}});
    return true;
}

// Corrects a run whose nett wage came out below zero: the items and the payment figures are
// adjusted by payengine, then the header is rewritten. Without a header, or with a nett of 0.00 or
// more, nothing is changed.
void PayItemSteps::ZeroNegativeNett(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals)
{
    loadRunTables(env, in);
    const RunKey k = item_steps_detail::keyOf(in.key);
    const std::optional<RunHeaderRow::Row>& row = runHeader_.row(in.key.Period, in.key.RunCode, in.key.EmpCode);
    if (!row)
        return;
    // The record only refers to the row held by runHeader_. The figures are copied into the
    // payment right away, so the later write to the header cannot pull them from under this
    // method.
    const HeaderRecord header(*row);
    // Filled by position. The gross wage comes from the running totals, while the other six
    // figures come from the stored header.
    NettPayment p{header.money(QStringLiteral("TOTAL_ALLOWANCE")), header.money(QStringLiteral("TOTAL_DEDUCTION")),
                  totals.GrossWage, header.money(QStringLiteral("NETT_WAGE")), header.money(QStringLiteral("BANKAMT")),
                  header.money(QStringLiteral("CHEQAMT")), header.money(QStringLiteral("CASHAMT"))};
    if (!p.nettWage.isNegative())
        return;
    item_steps_detail::ComputationLog log(env);
    const PayItemTotals t = SumPayItemTotals(items_.items(k), codes_, item_steps_detail::companyText(env.setup(), "CODE2"), in.key.EmpCode, in.key.Period, log);
    // Changes the payment in place and works on the item store as well, so the values bound below
    // are the corrected ones.
    payengine::ZeroNegativeNett(items_, k, t, p);
    totals.GrossWage = p.grossWage;
    // Rounding applies only to what is stored: the gross wage handed back in the totals just
    // before keeps its full precision.
    const auto cents = [](Money v) { return common::RoundDec(2, v); };
    item_steps_detail::bindStepRun(nettUpdate_, in.key);
    nettUpdate_.bind(QStringLiteral("TOTAL_ALLOWANCE"), cents(p.totalAllowance));
    nettUpdate_.bind(QStringLiteral("TOTAL_DEDUCTION"), cents(p.totalDeduction));
    nettUpdate_.bind(QStringLiteral("GROSS_WAGE"), cents(p.grossWage)).bind(QStringLiteral("NETT_WAGE"), cents(p.nettWage));
    nettUpdate_.bind(QStringLiteral("BANKAMT"), cents(p.bank)).bind(QStringLiteral("CHEQAMT"), cents(p.cheque));
    nettUpdate_.bind(QStringLiteral("CASHAMT"), cents(p.cash));
    // This writes P_HTRX, after which the shared header row counts as outdated and the next step
    // asking for it gets the new figures.
    nettUpdate_.exec();
}

// Processes a bonus run, posting the bonus items first so that the amount pass and the rate bases
// include them. With run code B, shift, rest-day and overtime pay and the deductions are left out,
// yet the OTNPL step still runs and adds whatever overtime rows the run has.
void PayItemSteps::ProcessBonusRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                        OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds,
                                        StepFlags& flags, const QString& kind)
{
    RunBonusItems(env, in, totals, kind, &items_);
    // Outside a bonus run code the shift allowance sits before the amount
    // pass, rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    const bool bonusCode = in.key.RunCode == QLatin1String("B");
    if (!bonusCode)
        payrun::ComputeShiftAllowance(env, in, mode, rates, ot);
    AllowanceAmountAndRateBases(*this, env, in, mode, rates, ot, npl, totals, cpf, funds, flags);
    if (!bonusCode) {
        payrun::ComputeRestDayPay(env, in, mode, rates, ot);
        payrun::ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, flags.FormulaPassDone);
    }
    // Must follow the overtime pay, whose amounts it adds, and precede the deductions, which are
    // given the same rate state.
    ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, QStringLiteral("OTNPL"), flags.FormulaPassDone);
    if (in.key.RunCode != QLatin1String("B")) {
        ComputeNplDayDeductions(env, in, mode, rates, npl);
        ComputeNplHourDeductions(env, in, mode, rates, npl);
        ComputeAbsentDeductions(env, in, mode, rates, npl, cpf, funds, flags);
    }
}

// Processes a special run. Unlike the bonus run, it computes the shift allowance before the bonus
// items and skips no step by run code.
void PayItemSteps::ProcessSpecialRunItems(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode,
                                          RateState& rates, OtState& ot, NplState& npl, PayTotals& totals, CpfState& cpf,
                                          FundState& funds, StepFlags& flags, const QString& kind)
{
    // The claims transfer sits after the shift allowance, before the bonus
    // items; rest-day and overtime pay between the rate bases, and the
    // no-pay and absence deductions after them.
    payrun::ComputeShiftAllowance(env, in, mode, rates, ot);
    RunBonusItems(env, in, totals, kind, &items_);
    AllowanceAmountAndRateBases(*this, env, in, mode, rates, ot, npl, totals, cpf, funds, flags);
    payrun::ComputeRestDayPay(env, in, mode, rates, ot);
    payrun::ComputeOvertimePay(env, in, mode, rates, ot, cpf, funds, flags.FormulaPassDone);
    ComputeRateBases(env, in, rates, ot, npl, totals, cpf, funds, QStringLiteral("OTNPL"), flags.FormulaPassDone);
    ComputeNplDayDeductions(env, in, mode, rates, npl);
    ComputeNplHourDeductions(env, in, mode, rates, npl);
    ComputeAbsentDeductions(env, in, mode, rates, npl, cpf, funds, flags);
}

// Assembles everything the rate-base rules need, so that they can work without the database: the
// run key, the employee's service and fund data, the company switches, the recurring allowances
// and the sums of the period's other cycles.
RateBaseInputs PayItemSteps::rateInputs(const EmployeeServices& env, const EmployeeInputs& in, bool formulaPassDone)
{
    loadRunTables(env, in);
    RateBaseInputs rates;
    rates.runCode = in.key.RunCode;
    rates.periodYear = in.key.PeriodYear;
    rates.periodMonth = in.key.PeriodMonth;
    rates.formulaPassDone = formulaPassDone;
    rates.employee.fundClass = env.employeeRow.text(QStringLiteral("FUND_CLASS"));
    rates.employee.serviceCode = env.employeeRow.text(QStringLiteral("SERVICE_CODE"));
    rates.employee.totalServiceAmount = env.employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    rates.employee.pointAmount = env.employeeRow.money(QStringLiteral("POINT_AMT"));
    rates.employee.servicePoint = env.employeeRow.dbl(QStringLiteral("SERVICE_POINT"));
    rates.settings.takeVariants(env.variants);
    rates.settings.fixedNpl = fixedNpl_;
    rates.settings.fixedGroup = fixedGroup_;
    rates.settings.fixedOt = fixedOt_;
    // A pointer to the member table, so the returned inputs must not be used after the run tables
    // are loaded for another run.
    rates.codes = &codes_;
    rates.recurring = recurringRows(env, in);
    rates.prorateCodes = prorateCodes_;
    QList<PayItem> otherCycles;
    // Rows of the other cycles that the run already holds save a query per employee. They cover
    // several tables, hence the filter on items. Null means that nothing is held, and the rows are
    // then read; an empty list is an answer and causes no read.
    if (const QList<OtherCycleRows::Row>* held = env.otherCycleRows().rowsOf(env.record())) {
        for (const OtherCycleRows::Row& r : *held)
            if (r.table == OtherCycleRows::Table::Items)
                otherCycles.append({r.code, 0, r.a});
    } else {
        item_steps_detail::bindStepRun(otherCycleItems_, in.key);
        for (otherCycleItems_.open(); !otherCycleItems_.eof(); otherCycleItems_.next())
            otherCycles.append({otherCycleItems_.text(QStringLiteral("ALLW_DED_CODE")), 0,
                                otherCycleItems_.money(QStringLiteral("AMOUNT"))});
        otherCycleItems_.close();
    }
    // Both sources end in the same list, so the flags are applied by one rule. The fixed no-pay
    // and group switches are passed along because they bear on which sums are formed.
    const OtherCycleFlaggedSums other = SumOtherCycleFlaggedItems(otherCycles, codes_, rates.settings.fixedNpl,
                                                                  rates.settings.fixedGroup);
    rates.otherCycleFundWage = other.fundWage;
    rates.otherCycleNplBase = other.nplBase;
    rates.otherCycleGroupBase = other.groupBase;
    return rates;
}

// Tells whether a time table may hold rows of this run, so that employees need not each query an
// empty table. False means there are none; true only means that the caller must look, as the rows
// may belong to other employees.
bool PayItemSteps::runMayHaveRows(const QString& table, const EmployeeServices& env, const EmployeeInputs& in)
{
    // A record computed alone reads its own rows at once: the probe would
    // cost as much as the read it spares, and the read goes with the
    // record's other reads.
    if (env.RunEmployees.codes && env.RunEmployees.codes->size() == 1 && env.RunEmployees.serves(in.key.EmpCode))
        return true;
    const quint64 transaction = db_.transactionSerial();
    // Once the run has rows it is only asked again for another run: a
    // "may have" only costs the employee's own read, which then finds
    // what is there.
    const auto answered = [&](const QString& t) -> std::optional<bool> {
        // Gives the remembered answer for a table, or nullopt when it has to be asked again: never
        // probed, or probed for another period or cycle.
        const auto it = runRows_.constFind(t);
        if (it == runRows_.constEnd() || !it->known || it->period != in.key.Period || it->cycle != in.key.RunCode)
            return std::nullopt;
        if (it->any)
            return true;
        // A "no" holds only while this connection has not written the table and the same
        // transaction is still open. If it was noted at write 41 and a shift row is then inserted
        // as write 42, the numbers differ and the table is probed again. Outside a transaction a
        // "no" is never reused.
        if (it->seq == db_.lastWriteTo(t) && it->transaction == transaction && transaction != 0 && db_.transactionDepth() > 0)
            return false;
        return std::nullopt;
    };
    if (const std::optional<bool> known = answered(table))
        return *known;
    // The employee's sequence asks for the three time tables one after the
    // other: those it would ask again are asked with this one, in one
    // statement. (The table names are this file's own.)
    static const char* const timeTables[] = {"P_DTRXSF", "P_DTRXRD", "P_DTRXOT"};
    // The requested table goes first and the other time tables follow only if their answers are no
    // longer good, so a single statement asks for one to three of them when the request is itself
    // a time table.
    QStringList asked{table};
    for (const char* t : timeTables)
        if (const QString name = QLatin1String(t); name != table && !answered(name))
            asked << name;
    // Each table becomes one column of 1 or 0. For P_DTRXSF and P_DTRXOT the columns are ANY_ROW0
    // and ANY_ROW1, and the period and cycle are bound once although they appear in both
    // conditions.
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < asked.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ") + asked.at(i)
               + QStringLiteral(" WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE) THEN 1 ELSE 0 END AS ANY_ROW%1").arg(i);
    db::Query q(db_, sql);
    q.bind(QStringLiteral("PERIOD"), in.key.Period).bind(QStringLiteral("CYCLE"), in.key.RunCode);
    q.open();
    for (int i = 0; i < asked.size(); ++i) {
        // The answer is stored with the write number and the transaction it was obtained under,
        // which is what the check above compares later.
        RunRowsProbe& probe = runRows_[asked.at(i)];
        probe.any = q.value(i).asInt() != 0;
        probe.period = in.key.Period;
        probe.cycle = in.key.RunCode;
        probe.seq = db_.lastWriteTo(asked.at(i));
        probe.transaction = transaction;
        probe.known = true;
    }
    q.close();
    return runRows_[table].any;
}

// Works in two ways. With OTNPL it only adds flagged overtime amounts to the existing no-pay and
// group bases. With another mode it classifies the items, shift rows and rest-day rows afresh,
// stores changed row amounts and replaces the bases.
void PayItemSteps::ComputeRateBases(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, OtState& ot,
                                    NplState& npl, PayTotals& totals, CpfState& cpf, FundState& funds, const QString& mode,
                                    bool formulaPassDone)
{
    if (mode == QLatin1String("OTNPL")) {
        // OT pay flagged for the no-pay and group bases, once overtime is known.
        if (!runMayHaveRows(QStringLiteral("P_DTRXOT"), env, in))
            return;
        // Amounts are added to what the bases already hold, so this runs after a full pass and
        // once per pass; a second run would count the overtime twice. A row of 120.00 whose type
        // carries both flags adds 120.00 to each base.
        for (const OtDetailRow& row : env.timeRows().overtime(env, in)) {
            const qint64 type = row.otType;
            for (const SetupRow& p : env.setup().overtimeTypes) {
                if (p.integer(QStringLiteral("OTTYPE")) != type)
                    continue;
                const Money amount = row.amount.asMoney();
                if (p.flag(QStringLiteral("IS_NPL")))
                    rates.NplRateBase += amount;
                if (p.flag(QStringLiteral("IS_GRP")))
                    rates.GroupRateBase += amount;
                // The first setup row of the type decides, so a type listed twice does not add its
                // amount twice.
                break;
            }
        }
        return;
    }

    RateBaseInputs bases = rateInputs(env, in, formulaPassDone);
    // Only the six figures copied in below carry over from earlier steps. The no-pay, group, union
    // and other classes start anew, so a full pass replaces them instead of adding to them.
    WageClasses w;
    // The run's accumulators go in and come back with the items' shares.
    w.msoWage = funds.MsoWage;
    w.cpfTotalWage = cpf.CpfTotalWage;
    w.cpfOrdinaryWage = cpf.CpfOrdinaryWage;
    w.cpfAdditionalWage = cpf.CpfAdditionalWage;
    w.nonCpfPositiveItems = totals.NonCpfPositiveItems;
    w.sindaWageAddition = funds.SindaWageAddition;
    totals.GrossItemsTotalG = Money();
    totals.GrossAddItemsTotal = Money();

    // The items, the shift rows and the rest-day rows are classified into the same accumulator one
    // after the other; each call also returns its own share for the overtime base.
    const Money itemsOt = ClassifyPayItems(bases, items_.items(item_steps_detail::keyOf(in.key)), w);
    int otAdjustMode = 0;
    const Money otAdjustment = OtAdjustmentAmount(bases, totals.AllowancePassResult, otAdjustMode);
    // Set before the average shift allowance is computed, as that call receives the overtime
    // state, and read again later by the formula pass.
    ot.OtAdjustMode = otAdjustMode;

    // Three lists filled side by side: the same index means the same row in each, so they must
    // grow together and must not be sorted separately.
    QList<ShiftRow> shifts;
    QList<qint64> shiftRids;
    QList<db::Value> shiftAmounts; // as stored: a row whose amount stands is not written again
    if (runMayHaveRows(QStringLiteral("P_DTRXSF"), env, in)) {
        // By status, each status's rows in RID order.
        std::vector<ShiftDetailRow> held = env.timeRows().shifts(env, in);
        // The sort is stable, so rows of equal status keep the order they came in. It works on a
        // local copy and leaves the order of the rows held by the environment alone.
        std::stable_sort(held.begin(), held.end(), [](const ShiftDetailRow& a, const ShiftDetailRow& b) { return a.status < b.status; });
        for (const ShiftDetailRow& r : held) {
            // The amount starts empty and is filled in by the classification, whose result the
            // write loop then reads.
            shifts.append({r.status, r.rate.asDouble(), r.count.asDouble(), {}});
            shiftRids.append(r.rid);
            shiftAmounts.append(r.amount);
        }
    }
    const Money averageShift = payrun::AverageShiftAllowance(env, in, ot);
    const Money shiftOt = ClassifyShiftRows(bases, shifts, shiftParams_, averageShift, w);
    for (int i = 0; i < shifts.size(); ++i) {
        // A stored 45.00 that comes out as 45.00 again is skipped, which saves an update. A NULL
        // amount is written even when the result is 0.00, so that the row ends up with a real
        // value.
        if (!shiftAmounts[i].isNull() && shiftAmounts[i].asMoney() == shifts[i].amount)
            continue;
        const qint64 rid = shiftRids[i];
        const Money amount = shifts[i].amount;
        // The write comes in two parts: the first updates the table, the second makes the same
        // change in the rows kept in memory, so later steps see the new amount without reading
        // again. A change to one has to be made in the other.
        env.timeRows().writeShift(
            env.record(),
            [&] {
                shiftUpdate_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
                shiftUpdate_.exec();
            },
            [&](std::vector<ShiftDetailRow>& kept) {
                // Found by RID and not by index, because the list above was sorted and the kept
                // rows may be in another order.
                for (ShiftDetailRow& r : kept)
                    if (r.rid == rid)
                        r.amount = db::Value(amount);
            });
    }

    QList<RestDayRow> rests;
    QList<qint64> restRids;
    QList<db::Value> restAmounts; // as stored
    if (runMayHaveRows(QStringLiteral("P_DTRXRD"), env, in)) {
        // By type, each type's rows in RID order.
        std::vector<RestDayDetailRow> held = env.timeRows().restDays(env, in);
        // Stable for the same reason as with the shifts: rows of one type stay in the order they
        // were read.
        std::stable_sort(held.begin(), held.end(), [](const RestDayDetailRow& a, const RestDayDetailRow& b) { return a.type < b.type; });
        for (const RestDayDetailRow& r : held) {
            rests.append({r.type, r.rate.asMoney(), r.frequency.asDouble(), {}});
            restRids.append(r.rid);
            restAmounts.append(r.amount);
        }
    }
    item_steps_detail::ComputationLog log(env);
    const Money restOt = ClassifyRestDayRows(bases, rests, restParams_, w, log);
    for (int i = 0; i < rests.size(); ++i) {
        // The same rule as for the shift rows: only a changed or NULL amount is written.
        if (!restAmounts[i].isNull() && restAmounts[i].asMoney() == rests[i].amount)
            continue;
        const qint64 rid = restRids[i];
        const Money amount = rests[i].amount;
        // As with the shifts, the table and the kept rows are changed together.
        env.timeRows().writeRestDay(
            env.record(),
            [&] {
                restUpdate_.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RID"), rid);
                restUpdate_.exec();
            },
            [&](std::vector<RestDayDetailRow>& kept) {
                for (RestDayDetailRow& r : kept)
                    if (r.rid == rid)
                        r.amount = db::Value(amount);
            });
    }

    // Assigned, not added. Overtime put in by an earlier OTNPL call is lost here, so that mode has
    // to be run again after each full pass.
    rates.NplRateBase = w.nplRateBase;
    rates.GroupRateBase = w.groupRateBase;
    // The item share and the adjustment are joined here, for example 500.00 and 20.00 to 520.00,
    // while the shift and rest-day shares stay in figures of their own.
    ot.OtItemsRateBase = itemsOt + otAdjustment;
    ot.OtShiftRateBase = shiftOt;
    ot.OtRestDayRateBase = restOt;
    funds.UniWageBase = w.uniWageBase;
    funds.UnionWage = w.unionWage;
    funds.MsoWage = w.msoWage;
    funds.MsoAddWage = w.msoAddWage;
    cpf.CpfTotalWage = w.cpfTotalWage;
    cpf.CpfOrdinaryWage = w.cpfOrdinaryWage;
    cpf.CpfAdditionalWage = w.cpfAdditionalWage;
    totals.NonCpfPositiveItems = w.nonCpfPositiveItems;
    npl.NplWage = w.nplWage;
    rates.ProratedOwItems = w.proratedOwItems;
    funds.FundWageAddition = w.fundWageAddition;
    funds.SindaWageAddition = w.sindaWageAddition;
}

// Adds the employee's loan repayments to the run's items. The loans come from a callback in the
// context; without that callback the step does nothing.
void PayItemSteps::PostLoanRepayments(EmployeeServices& env, const EmployeeInputs& in)
{
    if (!ctx_.loans)
        return;
    LoanRunOptions opt;
    opt.runCode = in.key.RunCode;
    opt.specialRunsTakeInstalment = env.variants.specialRunsTakeLoanInstalment;
    opt.adjustmentForm = env.variants.loanRepaymentsByAdjustmentForm;
    payengine::PostLoanRepayments(items_, item_steps_detail::keyOf(in.key), ctx_.loans(env, in.key), opt);
}

// Reads what the employee has in the period's other cycles and applies it to both the contribution
// state and the separate totals of those cycles.
void PayItemSteps::LoadOtherCycleTotals(const EmployeeInputs& in, CpfState& cpf, OtherCycleTotals& otherCycles)
{
    ApplyOtherCycleTotals(cpf, otherCycles, ytd_.LoadOtherCycleTotals(in.key.EmpCode, in.key.Period, in.key.RunCode));
}

// Removes the employee's detail rows table by table. The key is built once, so the eight deletions
// name the same employee and run.
void PayItemSteps::DeleteEmployeeRunRows(const EmployeeInputs& in)
{
    const RunKey k = item_steps_detail::keyOf(in.key);
    deleters_.DeleteAllowanceDetailRows(k);
    deleters_.DeleteOvertimeDetailRows(k);
    deleters_.DeleteShiftDetailRows(k);
    deleters_.DeleteRestDayDetailRows(k);
    deleters_.DeleteNplDayDetailRows(k);
    deleters_.DeleteNplHourDetailRows(k);
    deleters_.DeleteAbsentDetailRows(k);
    deleters_.DeleteYtdAndLeaveDetailRows(k);
}

// Splits the nett wage over bank, cheque and cash according to the employee's bank accounts and
// the mode stored for the run. The header's three payment figures go in as they stand and are
// replaced by the result; the nett itself is not changed.
void PayItemSteps::splitPayment(const EmployeeServices& env, const EmployeeInputs& in, Header& h)
{
    PaymentSplitInput split;
    split.empCode = in.key.EmpCode;
    split.runCode = in.key.RunCode;
    split.specialRunPaymentMode = env.run().choices.SpecialRunPaymentMode;
    split.isBnkOld = env.employeeRow.text(QStringLiteral("IS_BNK_OLD"));
    split.allToBankCustomer = env.variants.paysAllToBank;
    // The stored mode has to be read before the new one is saved below, or the split would be
    // given its own result as the earlier choice.
    split.storedMode = modes_.modeOfRun(in.key.EmpCode, in.key.Period, in.key.RunCode);
    split.nett = h.nettWage;
    split.bank = h.bank;
    split.cheque = h.cheque;
    split.cash = h.cash;
    const PaymentSplit s = SplitNettWage(split, GetPaymentMode(bankAccounts(env, in)));
    modes_.storeMode(in.key.EmpCode, in.key.Period, in.key.RunCode, s.mode);
    h.bank = s.bank;
    h.cheque = s.cheque;
    h.cash = s.cash;
}

// Only logs a notice when the check of the bank percentages returns one; neither the accounts nor
// the payment are changed.
void PayItemSteps::checkBankPercentages(EmployeeServices& env, const EmployeeInputs& in)
{
    if (const auto notice = CheckBankPercentages(in.key.EmpCode, bankAccounts(env, in)))
        env.LogMessage(*notice);
}

} // namespace velto::payrun
