#include "payrun/pay_run_driver.h"
#include "payrun/editor_steps.h"

namespace velto::payrun::run_driver {

void Driver::runOne(const QStringList& codes, int index)
{
    const QString& code = codes.at(index);
    pay_.RunEmployees.codes = &codes;
    pay_.RunEmployees.index = index;
    pay_.RunEmployees.group = &reads_;
    // The employee's rows are read in the batch that writes his record: the
    // window read stays good for the whole batch. When another user holds
    // the database, the employee's own attempts wait for it.
    try {
        openBatch();
    } catch (const db::DbError& e) {
        if (!e.busy())
            throw;
    }
    if (releasesLater_ && !runningBatchAgain_ && batch_ && batchEmployees_ == 0 && !unanswered_
        && db_.transactionDepth() == 1)
        startUnansweredBatch(codes, index);
    if (unanswered_)
        unanswered_->last = index;
    pay_.RunEmployees.startWrites = db_.writeSequence();
    // The batch ends after so many more employees at most: rows read ahead
    // past it would be read again in the next one.
    pay_.RunEmployees.end = batch_ ? index + std::max(1, batchLimit() - batchEmployees_) : -1;
    try {
        if (!standOn(code) || !inSelection())
            return;
        processEmployee(code, [this] { return employeeBody(); });
    } catch (const BatchFailed&) {
        runBatchAgain();
    } catch (const db::DbError&) {
        // A read of the loop's own (the employee's window) that carried an
        // earlier employee's failed write.
        if (!unanswered_)
            throw;
        runBatchAgain();
    }
}

void Driver::startUnansweredBatch(const QStringList& codes, int index)
{
    UnansweredBatch b;
    b.codes = &codes;
    b.first = b.last = index;
    b.failedExchanges = db_.failedExchanges();
    b.processed = result_.processed;
    b.skipped = result_.skipped;
    b.failed = result_.failed;
    b.failures = result_.failures.size();
    b.withErrors = result_.withErrors.size();
    b.windowLines = result_.windowLines.size();
    b.memoLines = memoLines_;
    b.logCount = pay_.log.LogCount;
    b.log = log_.mark();
    unanswered_ = std::move(b);
    db_.releaseSavepointsLater(true);
}

void Driver::runBatchAgain()
{
    const UnansweredBatch b = *std::exchange(unanswered_, std::nullopt);
    db_.releaseSavepointsLater(false);
    batch_.reset();
    result_.processed = b.processed;
    result_.skipped = b.skipped;
    result_.failed = b.failed;
    result_.failures.resize(b.failures);
    result_.withErrors.resize(b.withErrors);
    result_.windowLines.resize(b.windowLines);
    pay_.log.LogCount = b.logCount;
    log_.backTo(b.log);
    memoLines_ = b.memoLines;
    // The window shows again what it showed when the batch began.
    if (window_) {
        window_->clear();
        for (qsizetype i = std::max<qsizetype>(0, b.windowLines - b.memoLines); i < b.windowLines; ++i)
            window_->addLine(result_.windowLines.at(i));
    }
    runningBatchAgain_ = true;
    const auto done = qScopeGuard([this] { runningBatchAgain_ = false; });
    for (int i = b.first; i <= b.last; ++i)
        runOne(*b.codes, i);
    endBatch();
}

bool Driver::openSingleRecord(const QString& code, const QStringList& codes, const EmployeeWindow* window)
{
    recalculating_ = true;
    if (window && window->serves(code)) {
        pay_.RunEmployees = *window;
    } else {
        // A window of one employee spares the reads it tells are not needed
        // (rows of other cycles); its statements have one place.
        pay_.RunEmployees = {};
        pay_.RunEmployees.codes = &codes;
        pay_.RunEmployees.index = 0;
        pay_.RunEmployees.startWrites = db_.writeSequence();
        if (pay_.mode.EditorInput && !pay_.mode.EditorInput->emptyTables.isEmpty()) {
            emptyRecord_ = {pay_.key.Period, pay_.key.RunCode, pay_.mode.EditorInput->emptyTables};
            pay_.RunEmployees.emptyRecord = &emptyRecord_;
        }
        // A record computed again (F6 after F6, a step of the editor after
        // another) takes his master rows as read the last time while
        // nobody else committed since.
        pay_.RunEmployees.othersCommits = &othersCommits_;
    }
    pay_.RunEmployees.group = &reads_;
    // The record's header and the mid-month one are read with the window's
    // other rows (on a server in their exchange), as the loop reads them.
    stmts_.headerStates.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
    if (!standOn(code))
        return false;
    pay_.log.PendingEmployeeMessage.clear();
    pay_.load().key.EmpCode = code;
    pendingHeader_.reset();
    payDayWritten_.reset();
    LoadEmployeeContext(pay_, rows_);
    const auto [own, midMonth] = OwnAndMidMonthHeaders(stmts_.headerStates.rowsOf(pay_.RunEmployees, pay_.key.EmpCode), pay_.key.RunCode);
    headerExists_ = own != nullptr;
    midMonthKnown_ = pay_.key.RunCode != QLatin1String("M");
    midMonthAhead_.reset();
    if (midMonthKnown_ && midMonth)
        midMonthAhead_ = payrules::MidMonthRecord{midMonth->basic.asMoney(), payrules::grainFromDouble(midMonth->payDay.asDouble())};
    midMonthSeq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    pay_.load().employee.TerminationCode = GetTerminationCode(pay_.key, pay_.window, pay_.employeeRow, pay_.variants);
    return true;
}

bool Driver::recalculate(const QString& code, const EmployeeWindow* window)
{
    const QStringList codes{code};
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!openSingleRecord(code, codes, window))
        return false;
    // Without a record only a hire of the run's window gets one, with the
    // items of a new record.
    if (!headerExists_ && pay_.employee.TerminationCode != QLatin1String("C"))
        return false;
    recordExisted_ = headerExists_;
    pay_.mode.SingleRecordMode = headerExists_;
    // A new record's recurring rows are prorated as the run prorates them;
    // an existing record's stay as they are.
    pay_.mode.RecomputeRecurringRows = !headerExists_ && run_.runKind.isEmpty();
    // The editor rates no detail counts of a leaver's or a hire's record.
    pay_.mode.ZeroDetailCounts = pay_.mode.EditorInput && pay_.employee.TerminationCode != QLatin1String("N");
    pay_.mode.Recalculating = true;
    const auto done = qScopeGuard([this] {
        pay_.mode.SingleRecordMode = true;
        pay_.mode.ZeroDetailCounts = false;
        pay_.mode.Recalculating = false;
    });
    const Money logged = pay_.log.LogCount;
    try {
        computeEmployee();
    } catch (...) {
        log_.dropFrom(0);
        pay_.log.LogCount = logged;
        throw;
    }
    log_.write();
    log_.kept();
    return true;
}

EditorStepResult Driver::editorStep(const QString& code, EditorStep step, const QString& itemCode)
{
    EditorStepResult result;
    const QStringList codes{code};
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!openSingleRecord(code, codes))
        return result;
    result.terminationCode = pay_.employee.TerminationCode;
    if (!headerExists_)
        return result;
    recordExisted_ = true;
    pay_.mode.SingleRecordMode = true;
    pay_.mode.RecomputeRecurringRows = false;
    const HeaderValues header = readHeader();
    pay_.totals.RunBasic = header.basic;
    pay_.totals.PayDays = header.payDay;
    startValues(true);
    EditorStepCall call;
    call.itemCode = itemCode;
    call.basicOfRules = [this, &header] { return basicOfRules(header); };
    call.nsMakeUpPay = steps_.editorNsMakeUpPay;
    call.result = std::move(result);
    runPassNamed(editorStepPasses(call), editorStepName(step), run_, passServices(), pay_);
    // A step that did not apply to him leaves his header as it was.
    if (call.result.ran)
        flushHeader();
    return std::move(call.result);
}

payengine::BasicSalaryInputs Driver::basicInputs(const HeaderValues& header)
{
    payengine::BasicSalaryInputs in;
    in.source = run_.runKind;
    in.career = &pay_.careerInputs;
    // In a run of another cycle the mid-month header is another cycle's row,
    // read with the lock of the run's own header when the employee has one.
    if (midMonthCurrent())
        in.midMonth = midMonthAhead_;
    else if (pay_.key.RunCode == QLatin1String("M") || pay_.otherCycleRows().mayHave(pay_.record(), OtherCycleRows::Table::Header)) {
        // A mid-month run reads its own header.
        flushHeader();
        in.midMonth = headers_.midMonthRecord(pay_.key.Period, pay_.key.EmpCode);
    }
    in.timeClockDays = header.payDay;
    in.sickLeaveBalance = header.sickLeaveBalance;
    return in;
}

payengine::BasicSalary Driver::basicOfRules(const HeaderValues& header)
{
    return payengine::ComputeBasicSalary(pay_.ruleContext(), basicInputs(header));
}

bool Driver::writeRecordHeaderRates(const QString& code)
{
    const QStringList codes{code};
    pay_.RunEmployees.codes = &codes;
    pay_.RunEmployees.index = 0;
    pay_.RunEmployees.startWrites = db_.writeSequence();
    const auto noWindow = qScopeGuard([this] { pay_.RunEmployees = {}; });
    if (!standOn(code))
        return false;
    pay_.log.PendingEmployeeMessage.clear();
    pay_.load().key.EmpCode = code;
    pendingHeader_.reset();
    payDayWritten_.reset();
    midMonthKnown_ = false;
    LoadEmployeeContext(pay_, rows_);
    const bool exists = db::Query::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD=:P AND CYCLE=:C "
                                                             "AND EMPCODE=:E"),
                                          {{QStringLiteral("P"), pay_.key.Period}, {QStringLiteral("C"), pay_.key.RunCode},
                                           {QStringLiteral("E"), code}})
                            .asInt()
        > 0;
    if (exists)
        return false;
    headerExists_ = false;
    writeHeaderRates();
    flushHeader();
    return true;
}

EmployeeOutcome Driver::takeOutcome(Money logCountBefore)
{
    EmployeeOutcome o;
    o.windowLines = std::exchange(result_.windowLines, {});
    o.processed = std::exchange(result_.processed, 0);
    o.skipped = std::exchange(result_.skipped, 0);
    o.failed = std::exchange(result_.failed, 0);
    o.failures = std::exchange(result_.failures, {});
    o.withErrors = std::exchange(result_.withErrors, {});
    o.logged = log_.takeKept();
    o.logCount = Money::fromRaw(pay_.log.LogCount.raw() - logCountBefore.raw());
    return o;
}


} // namespace velto::payrun::run_driver
