/*
 * Runs the payroll of one period and run code over the selected employees, and recalculates single
 * pay records outside such a run. Both paths check the database version, load the run's set-up,
 * build an EmployeePay on it, configure that from session and options, and hand it to a Driver
 * that does the work. A batch run takes its lock, settles the rerun question and checks versions
 * and rates before it clears the user's work rows and enters the employee loop. A recalculation
 * object keeps set-up, pay and driver alive between calls, so each call first clears the mode and
 * log state left by the one before.
 */
#include "payrun/pay_run_driver.h"

namespace velto::payrun {

using run_driver::Driver;
using run_driver::EarlyLogRead;
using run_driver::LoopWorkers;
using run_driver::OnDatabaseFile;
using run_driver::OpeningConnections;
using run_driver::runKeyedReadTables;
using run_driver::runTables;
using run_driver::kPeriodCol;
using run_driver::kCycleCol;
using run_driver::kEmpCode;

namespace {

void checkDatabaseVersion(db::Database& db, const PayRunSession& session)
{
    // PAYPARA may hold several rows; the scalar takes the one with the lowest RID. The comparison
    // is for inequality, so a database newer than the program is refused just like an older one.
    const db::Value version = db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID"));
    if (version.asMoney() != session.programVersion)
        throw PayRunRefused(QStringLiteral("The application version ") + session.programVersion.toString(2)
                            + QStringLiteral(" is outdated. Please contact Velto software for asssitance!"));
}

void checkCpfRates(db::Database& db, const QString& period)
{
    // Periods are "YYYYMM" text of fixed width, so string order is date order. "202212" skips the
    // check, "202412" is checked with the last argument false, and "202501" with it true.
    if (period >= QLatin1String("202301"))
        CheckYearCpfRates(db, period, period >= QLatin1String("202501"));
}

QString captionOf(const QString& runCode, const QString& kind)
{
    // Only the exact kind "BONUS" changes the caption, and only for run codes "M" and "E"; a
    // "BONUSTRIAL" run of "E" reads "Process End Month Payroll". A run code that matches no case
    // gives an empty caption, which runPayroll takes as a sign to leave the window's caption
    // alone.
    const bool bonus = kind == QLatin1String("BONUS");
    if (runCode == QLatin1String("M"))
        return bonus ? QStringLiteral("Process Mid Month Bonus") : QStringLiteral("Process Mid Month Payroll");
    if (runCode == QLatin1String("E"))
        return bonus ? QStringLiteral("Process End Month Bonus") : QStringLiteral("Process End Month Payroll");
    if (runCode == QLatin1String("S"))
        return QStringLiteral("Process Special Run Payroll");
    if (isWeeklyRunCode(runCode))
        return QStringLiteral("Process Weekly Run Payroll. Weekly Run : ") + runCode;
    return QString();
}

// The session's years and the run's record key onto the computation, as
// the pay-run form sets them before a run or a recalculation.
void configureComputation(EmployeeServices& env, RecordKey& key, RecordMode& mode, const PayRunSession& session,
                          const PayRunOptions& options)
{
    env.sessionYear = session.sessionYear;
    env.sessionLeaveYear = session.leaveYear;
    key.RunCode = options.runCode;
    key.Period = options.period;
    mode.RecomputeRecurringRows = options.recomputeRecurringRows;
}

} // namespace

BonusChoices BonusChoicesOf(const PayRunOptions& options)
{
    BonusChoices c;
    c.BonusWithPeriodRun = options.bonusWithPeriodRun;
    const BonusRunOptions& b = options.bonus;
    // The payment number becomes text, 3 giving "3"; zero or a negative number means no payment
    // code and gives an empty string.
    c.BonusPaymentCode = b.definition.bonusPayment > 0 ? QString::number(b.definition.bonusPayment) : QString();
    c.BonusPeriodMode = b.periodMode;
    c.BonusCalcMethod = b.calcMethod;
    c.BonusAddOn = b.addOn;
    c.BonusCutOff = b.cutOff;
    c.BonusPayPeriod = b.payPeriod;
    c.BonusPayEffectiveDate = b.payEffectiveDate;
    c.BonusMapField = b.mapField;
    c.BonusOrderIndex = b.orderIndex;
    c.ExcludeUnconfirmed = b.excludeUnconfirmed;
    c.ExcludeNpl = b.excludeNpl;
    c.ExcludeSick = b.excludeSick;
    c.ExcludeAnnual = b.excludeAnnual;
    c.ExcludeAbsent = b.excludeAbsent;
    c.ExcludeHosp = b.excludeHosp;
    c.ExcludeNplDays = b.excludeNplDays;
    c.ExcludeSickDays = b.excludeSickDays;
    c.ExcludeAnnualDays = b.excludeAnnualDays;
    c.ExcludeAbsentDays = b.excludeAbsentDays;
    c.ExcludeHospDays = b.excludeHospDays;
    return c;
}

RunChoices RunChoicesOf(const RunSetup& setup, const PayRunSession& session, const PayRunOptions& options,
                        bool recalculation)
{
    RunChoices c;
    c.UserId = session.userId;
    c.MaintenanceUser = session.maintenanceUser;
    c.RunYear = options.runYear;
    // A recalculation keeps the record's variable entries.
    c.ProcessOption = recalculation ? QStringLiteral("0") : options.processOption;
    c.ProcessDescription = options.processDescription;
    c.SpecialRunPaymentMode = options.specialRunPaymentMode;
    // The two bonus kinds take their item code from the bonus definition. Other kinds, the
    // ordinary run included, take the special run's code, which is empty unless the form set one.
    const bool bonusKind = options.kind == QLatin1String("BONUS") || options.kind == QLatin1String("BONUSTRIAL");
    c.RunItemCode = bonusKind ? options.bonus.definition.code : options.special.itemCode;
    c.RemoveZeroValues = options.special.removeZeroValues;
    c.AdvanceRounding = options.advance.rounding;
    c.AdvanceRun = options.advance;
    c.BonusRun = options.bonus;
    // A special run reuses the bonus definition to carry its own payment and amount. This has to
    // come after the whole BonusRun was copied above, or the copy would overwrite both values.
    if (options.kind == QLatin1String("SPECIAL")) {
        c.BonusRun.definition.bonusPayment = options.special.bonusPayment;
        c.BonusRun.definition.bonusAmount = options.special.bonusAmount;
    }
    // The union item posts under the bonus definition's union code, else
    // under the company's (the first definition that names one).
    c.UnionItemCode = bonusKind && !options.bonus.definition.unionCode.isEmpty() ? options.bonus.definition.unionCode
                                                                                 : setup.unionItemCode;
    const EncashmentOptions& enc = options.encashment;
    // An encashment for an earlier period names it; otherwise the run's own applies. With a run
    // period of "202403" and an empty encashment period, EncashPeriod is "202403".
    c.EncashPeriod = enc.period.isEmpty() ? options.period : enc.period;
    c.EncashDays = enc.days;
    c.EncashByPercentage = enc.byPercentage;
    c.EncashmentItemCode = enc.itemCode.isEmpty() ? setup.generalParameters.text(QStringLiteral("ANNUALCODE")) : enc.itemCode;
    c.TerminationEncashmentMarker = enc.terminationMarker;
    return c;
}

RunContext RunContextOf(const RunSetup& setup, const PayRunSession& session, const PayRunOptions& options,
                        bool recalculation)
{
    // The set-up, period, run code and kind make the context; the session's and forms' choices are
    // then assigned over it, so they replace whatever choices forRun put there.
    RunContext run = RunContext::forRun(setup, options.period, options.runCode, options.kind, recalculation);
    run.choices = RunChoicesOf(setup, session, options, recalculation);
    run.bonus = BonusChoicesOf(options);
    return run;
}

bool EnsureCycleRow(db::Database& db, const QString& period, const QString& runCode, const QString& mode)
{
    // The return value tells whether the row was there before this call, so the call that inserts
    // it still returns false. With a mode other than "APPEND" this is a plain lookup that writes
    // nothing.
    const db::Value found = db::Query::scalar(db, QStringLiteral("SELECT RID FROM CYCLE WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE"),
                                              {{kPeriodCol, period}, {kCycleCol, runCode}});
    if (!found.isNull())
        return true;
    if (mode == QLatin1String("APPEND"))
        db::Query::run(db, QStringLiteral("INSERT INTO CYCLE (PERIOD, CYCLE) VALUES (:PERIOD, :CYCLE)"),
                       {{kPeriodCol, period}, {kCycleCol, runCode}});
    return false;
}

PayRunResult runPayroll(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                        const PayRunSteps& steps, ui::Prompt& prompt, ui::Progress& progress, RunWindow* window)
{
    // One run of a period and run code at a time: a second is refused
    // before it asks or writes anything.
    const RunLock lock(db, options.period, options.runCode, session.userId);
    // The conditions run in order, so the question appears only when the CYCLE row exists. The
    // empty mode keeps this first look from adding the row: a declined run must leave no trace.
    // The voluntary-CPF run is never asked about. Any answer but Yes counts as No, including a
    // closed prompt.
    if (options.askBeforeRerun && options.kind != QLatin1String("VOLCPF")
        && EnsureCycleRow(db, options.period, options.runCode, QString())
        && prompt.ask(QStringLiteral("Reprocess Transaction, Do you want to Proceed?"), {ui::Button::Yes, ui::Button::No},
                      ui::Button::None, ui::Icon::Warning) != ui::Button::Yes) {
        PayRunResult declined;
        declined.cycleRowExisted = true;
        declined.declined = true;
        return declined;
    }
    // On an SQLite file the workers read it through overlays: its log is
    // read while the run reads its set-up. On the server the workers'
    // connections open meanwhile: as many as the employee loop will use.
    const int loopWorkers = LoopWorkers(db, options, steps);
    // This and the opening connections below are declared before the driver, which gets their
    // addresses; locals are destroyed in reverse order, so both outlive it. At most one of them is
    // filled, as each needs a different engine, and neither is when the loop uses no workers.
    std::optional<EarlyLogRead> earlyLog;
    if (loopWorkers > 0 && db.engine() == db::Engine::SQLite && OnDatabaseFile(db.settings()))
        earlyLog.emplace(db);
    std::optional<OpeningConnections> opening;
    if (loopWorkers > 0 && db.engine() == db::Engine::PostgreSQL)
        opening.emplace(db.settings(), loopWorkers);
    // Both checks throw PayRunRefused, so they stand ahead of the deletes and the CYCLE insert
    // below.
    checkDatabaseVersion(db, session);
    checkCpfRates(db, options.period);

    const RunSetup setup = loadRunSetup(db, options.period, options.runCode, session.customer);
    EmployeePay pay(db, setup);
    configureComputation(pay, pay.load().key, pay.mode, session, options);
    LoadSdfParameters(pay, pay.in(), pay.funds, prompt);
    // Missing company parameters are only reported; the run goes on after the message.
    if (!setup.companyParameters)
        prompt.info(QStringLiteral("Database Year not defined yet !"));

    PayRunResult result;
    // The user's error log holds this run's lines only.
    db::Query::run(db, QStringLiteral("DELETE FROM ERRORLOG WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});
    // The user's work rows hold this run's employees only; another user's
    // run keeps its own.
    const bool bonusKind = options.kind == QLatin1String("BONUS") || options.kind == QLatin1String("BONUSTRIAL");
    // The delete matches on the first eight characters of the user id: "PAYROLLADMIN" clears the
    // rows of "PAYROLLA".
    if (bonusKind)
        db::Query::run(db, QStringLiteral("DELETE FROM BONUS WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});
    if (QStringList{"SVS", "VIZ", "ADV"}.contains(options.kind))
        db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID=:USERID"), {{QStringLiteral("USERID"), session.userId.left(8)}});

    pay.mode.SingleRecordMode = false;
    result.caption = captionOf(options.runCode, options.kind);
    if (!result.caption.isEmpty() && window)
        window->setCaption(result.caption);
    // This second call may insert the row, and does so before the employee loop, so a run stopped
    // halfway already counts as started. A first run gets false here, a repeated one true.
    result.cycleRowExisted = EnsureCycleRow(db, options.period, options.runCode, QStringLiteral("APPEND"));
    // This settles the flag that configureComputation copied from the options. An ordinary run
    // (empty kind) forces it on; "ENC", "LV", "MED" and "SPECIAL" keep the option as given; other
    // kinds force it off, so a "BONUS" run with the option set still ends with false.
    if (options.kind.isEmpty())
        pay.mode.RecomputeRecurringRows = true;
    else if (!QStringList{"ENC", "LV", "MED", "SPECIAL"}.contains(options.kind))
        pay.mode.RecomputeRecurringRows = false;
    if (window)
        window->clear();

    // The workers' connections of a run on the server: the employee loop
    // gathers the statistics while they start.
    if (db.transactionDepth() == 0 && !opening)
        db.refreshStatistics(runTables(), runKeyedReadTables());
    Driver driver(db, session, options, steps, prompt, progress, window, pay, result);
    // With connections opening, the statistics refresh was passed over above and is left to the
    // start of the loop; otherwise it has been done already, unless the caller has a transaction
    // open.
    if (opening)
        driver.refreshStatisticsAtLoopStart();
    driver.readLogEarly(earlyLog ? &*earlyLog : nullptr);
    if (opening)
        driver.takeConnectionsFrom(&*opening);
    // The voluntary-CPF redistribution takes the place of the employee
    // loop: it computes no pay record.
    if (options.kind == QLatin1String("TIMECLK"))
        driver.runTimeClockLoop(options.employeeCodes, options.timeClock.employees);
    else if (options.kind != QLatin1String("VOLCPF"))
        driver.runEmployeeLoop(options.employeeCodes);
    else
        driver.runVoluntaryCpfLoop(options.employeeCodes);
    driver.line(QStringLiteral(" - END OF PROCESS - "));
    // Read after the loop has finished, so the result carries the final count.
    result.logCount = pay.log.LogCount;
    // A batch run that logged anything points to the error-log report.
    if (pay.log.LogCount.raw() > 0 && !pay.mode.EditorInput)
        prompt.info(QStringLiteral("Please view the Log Report for details\n\rRecord count : ")
                    + QString::number(pay.log.LogCount.units()) + QLatin1Char('.'));
    return result;
}

// Holds what successive recalculations share, so the set-up is read once and not for each
// employee.
struct PayRecordRecalculation::Impl {
    // The comma expression in the driver's arguments runs configure() before the driver is
    // constructed, so the driver starts with a pay that already has its key, parameters and modes.
    // The driver is given the members through this->, not the parameters of the same name, because
    // the caller's objects may be gone by the time a record is recalculated.
    Impl(db::Database& db, const PayRunSession& session, const PayRunOptions& options, const PayRunSteps& steps,
         ui::Prompt& prompt)
        : options(options)
        , session(session)
        , steps(steps)
        , setup(loadRunSetup(db, options.period, options.runCode, session.customer))
        , pay(db, setup)
        , driver(db, this->session, this->options, this->steps, prompt, progress, nullptr, (configure(prompt), pay), result,
                 true)
    {
        // Copies of the logged lines are kept so that recalculate() can hand them out through
        // loggedLines().
        driver.errorLog().keepCopies();
    }
    void configure(ui::Prompt& prompt)
    {
        // This also copies the option for recurring rows into the mode, so the reset below has to
        // come after it.
        configureComputation(pay, pay.load().key, pay.mode, session, options);
        LoadSdfParameters(pay, pay.in(), pay.funds, prompt);
        // The record's recurring rows stay as they are.
        pay.mode.RecomputeRecurringRows = false;
        pay.mode.SingleRecordMode = true;
    }

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // The driver must stay below options, session, steps, setup, pay, progress and result, since
    // its initialiser uses them all and configure() reads several.
    const PayRunOptions options;
    const PayRunSession session;
    const PayRunSteps steps;
    const RunSetup setup;
    EmployeePay pay;
    ui::CountingProgress progress;
    PayRunResult result;
    Driver driver;
    QStringList logged;
};

void CheckRecordDatabaseVersion(db::Database& db, Money programVersion)
{
    // A program version of zero stands for the default that PayRunSession also carries, 978 cents
    // or 9.78. Unlike the batch run's check, the message shows the version stored in the database.
    const Money expected = programVersion.isZero() ? Money::fromCents(978) : programVersion;
    const Money stored = db::Query::scalar(db, QStringLiteral("SELECT VERSION FROM PAYPARA ORDER BY RID")).asMoney();
    if (stored != expected)
        throw PayRunRefused(QStringLiteral("The DB version : ") + stored.toString(2)
                            + QStringLiteral(" is outdated. Please contact Velto software for asssitance!"));
}

PayRecordRecalculation::PayRecordRecalculation(db::Database& db, const PayRunSession& session, const PayRunOptions& options,
                                               const PayRunSteps& steps, ui::Prompt& prompt)
    : db_(db), programVersion_(session.programVersion)
{
    // Checked before Impl is built, because Impl loads the set-up and SDF parameters from that
    // database. When it throws, no object comes into being.
    CheckRecordDatabaseVersion(db, programVersion_);
    d_ = std::make_unique<Impl>(db, session, options, steps, prompt);
}

// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
PayRecordRecalculation::~PayRecordRecalculation() = default;

// The database's version is part of the set-up the constructor read: a
// recalculation serves one editor session or one import.
bool PayRecordRecalculation::RecalculateEmployee(const QString& empCode, const std::optional<PayRecordEditorInput>& editor)
{
    return recalculate(empCode, editor, nullptr);
}

bool PayRecordRecalculation::RecalculateEmployee(const QString& empCode, const EmployeeWindow& window)
{
    // Without editor input, recalculate() always opens its own transaction for the record.
    return recalculate(empCode, std::nullopt, &window);
}

bool PayRecordRecalculation::recalculate(const QString& empCode, const std::optional<PayRecordEditorInput>& editor,
                                         const EmployeeWindow* window)
{
    // Assigned even when empty, so that typed values from an earlier editor call don't carry over
    // to this employee.
    d_->pay.mode.EditorInput = editor;
    d_->logged.clear();
    // The result is dropped on purpose: it empties copies left by an earlier call that threw
    // before collecting them.
    d_->driver.errorLog().takeKept();
    // One record is written whole or not at all: a step that fails leaves
    // the record as it was (inside a caller's transaction, a savepoint,
    // unless the caller undoes its own level then).
    std::optional<db::Transaction> t;
    // Only an editor that declares undoneByCaller goes without a transaction here; it must then
    // roll back its own level on failure.
    if (!editor || !editor->undoneByCaller)
        t.emplace(db_);
    const bool done = d_->driver.recalculate(empCode, window);
    if (t)
        t->commit();
    // Collected after the commit, so if the computation or the commit throws, loggedLines() stays
    // empty.
    d_->logged = d_->driver.errorLog().takeKept();
    return done;
}

bool PayRecordRecalculation::WritePayHeaderRates(const QString& empCode)
{
    // No transaction is opened here, so the header belongs to whatever transaction the caller has
    // open.
    return d_->driver.writeRecordHeaderRates(empCode);
}

EditorStepResult PayRecordRecalculation::RunEditorStep(const QString& empCode, EditorStep step, const QString& itemCode)
{
    d_->pay.mode.EditorInput.reset();
    const Money logged = d_->pay.log.LogCount;
    // Lines still pending from earlier work are discarded first, so the notices returned below are
    // this step's alone.
    d_->driver.errorLog().takePending();
    try {
        EditorStepResult result = d_->driver.editorStep(empCode, step, itemCode);
        result.notices = d_->driver.errorLog().takePending();
        return result;
    } catch (...) {
        // The count goes back to its value before the step, in line with the caller undoing the
        // step's writes. The exception still reaches the caller, who owns the transaction.
        d_->pay.log.LogCount = logged;
        throw;
    }
}

RecalculatedPay PayRecordRecalculation::computation() const
{
    // The struct's members are references into the live computation, not a snapshot: the next
    // recalculation changes what they show, and they must not outlive this object.
    return {d_->pay, d_->pay.in(), d_->pay.cpf, d_->pay.otherCycles, d_->pay.flags};
}

// The returned reference is to the stored list, which the next RecalculateEmployee clears; copy it
// to keep the lines longer.
const QStringList& PayRecordRecalculation::loggedLines() const { return d_->logged; }

} // namespace velto::payrun
