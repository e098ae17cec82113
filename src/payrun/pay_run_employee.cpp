/*
 * Takes one employee at a time through a pay run: two entry bodies, one for time-clock codes and
 * one for the ordinary loop, decide whether the employee is left out, whether the record the run
 * already has is cleared, and which computation follows. The remaining methods are called back
 * during that computation to read and write the run's header row and items. A new header is not
 * inserted at once: it waits in pendingHeader_ while the basic-pay step adds to it, and
 * flushHeader() writes it in a single insert before other steps need it. Knowledge read ahead or
 * already written, such as the mid-month header and the pay days, is trusted only while the write
 * sequence numbers of P_HTRX show no foreign write since.
 */
#include "payrun/pay_run_driver.h"

namespace velto::payrun::run_driver {

// Walks the time clock's codes in their own order and looks each up in the selection, so a
// selected employee the time clock does not name is passed over without a line.
void Driver::runTimeClockLoop(const QStringList& selection, const QStringList& timeClockCodes)
{
    QHash<QString, QString> selected; // upper-case code -> EMP_NO
    // Selected codes that differ only in case share one key here, and the later one replaces the
    // earlier.
    for (const QString& c : selection)
        selected.insert(c.toUpper(), c);
    inBatches([&] {
        for (const QString& code : timeClockCodes) {
            const auto it = selected.constFind(code.toUpper());
            // The order of the tests matters: *it may be read only once the end test has passed,
            // and inSelection() judges pay_.employeeRow, so standOn() must have succeeded for this
            // employee first.
            if (it == selected.constEnd() || !standOn(*it) || !inSelection()) {
                line(QStringLiteral("[TMS Transfer] Employee Code [") + code + QStringLiteral(" ] - not found "));
                continue;
            }
            // The lookup ignores case but processing does not. With "ab01" selected and "AB01"
            // from the time clock, the key "AB01" is found, yet the two spellings differ, so the
            // code is reported as not found and passed over.
            if (*it != code) {
                line(QStringLiteral("Employee Code [") + code + QStringLiteral(" ] - not found "));
                continue;
            }
            processEmployee(code, [this] { return timeClockBody(); });
        }
    });
}

// Decides in a fixed order: a missing header ends the matter for runs other than "B" and "S", then
// the process option settles what happens to an existing one, then the employment rules apply, and
// only then is pay computed.
Driver::Outcome Driver::timeClockBody()
{
    // These two may still hold what the previous employee or a failed attempt left, so they are
    // dropped before anything here can flush or compare them.
    pendingHeader_.reset();
    payDayWritten_.reset();
    const QString pre = QStringLiteral("Employee Code [") + pay_.key.EmpCode;
    const bool byHeader = pay_.key.RunCode != QLatin1String("B") && pay_.key.RunCode != QLatin1String("S");
    // Only the existence of the row matters here; no column is read. The cursor is closed before
    // clearRecord() may write for the same key.
    stmts_.headerLock.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
    stmts_.headerLock.open();
    headerExists_ = !stmts_.headerLock.eof();
    stmts_.headerLock.close();
    // The time clock adds to records the run has; bonus and special runs
    // make theirs.
    if (byHeader && !headerExists_) {
        line(pre + QStringLiteral(" ] - not found "));
        return Outcome::Skipped;
    }
    LoadEmployeeContext(pay_, rows_);
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");
    // Option "3" keeps an existing record and skips the employee, "2" clears it in every case, and
    // other values clear it for status "T" or "NA", or for an employee not semi-monthly in an "M"
    // run. Without a header none of this applies.
    if (headerExists_ && run_.choices.ProcessOption != QLatin1String("3")) {
        const QString status = GetTerminationCode(pay_.key, pay_.window, pay_.employeeRow, pay_.variants);
        if (run_.choices.ProcessOption == QLatin1String("2") || status == QLatin1String("T") || status == QLatin1String("NA")
            || (!semi && pay_.key.RunCode == QLatin1String("M")))
            clearRecord();
    } else if (headerExists_) {
        return Outcome::Skipped;
    }
    // Comes after the clearing above, so a leaver with status "T" in an "E" run first has the old
    // record cleared and is then reported as terminated.
    if (const std::optional<QString> skip = employmentSkipLine(true)) {
        line(*skip);
        return Outcome::Skipped;
    }
    line(pre + QStringLiteral(" ] ok!"));
    // A group-rate run computes no pay record of the usual kind.
    if (!kindIs("GRP"))
        computeEmployee();
    else
        ProcessGroupRateEmployee(pay_, pay_.in(), pay_.rates, pay_.ot);
    return Outcome::Processed;
}

// Accepts the current employee unless a date speaks against it. A missing date or an unknown
// period never excludes anyone in the year tests, because each comparison first asks whether both
// sides exist.
bool Driver::inSelection()
{
    const SetupRow& e = pay_.employeeRow;
    const QString group = e.text(QStringLiteral("PAY_GROUP"));
    const QDate lastPayment = e.date(QStringLiteral("LAST_PAYMENT_DATE"));
    const QDate hired = e.date(QStringLiteral("HIRED_DATE"));
    // Without a session year the first four characters of the period serve: "202403" gives "2024",
    // and the periods asked for below are then "202401" and "202412".
    const QString year = session_.sessionYear.isEmpty() ? pay_.key.Period.left(4) : session_.sessionYear;
    // Looks in this driver's own cache, then in the loaded setup, and queries the database last.
    // An empty result means the group has no such period.
    auto groupPeriod = [&](const QString& period) -> std::optional<std::pair<QDate, QDate>> {
        const QString key = group + QLatin1Char('|') + period;
        if (const auto it = groupPeriods_.constFind(key); it != groupPeriods_.constEnd())
            return *it;
        // Two levels of answer: an empty optional means the setup cannot tell and the query must
        // be asked, while a null pointer inside it means the period is known not to exist.
        if (const auto known = pay_.setup().keyedPeriodWindow(db_, group, period)) {
            const PayGroupWindow* w = *known;
            return w ? std::optional{std::pair{w->start, w->end}} : std::nullopt;
        }
        db::Query& q = stmts_.groupPeriod;
        q.bind(QStringLiteral("G"), group).bind(kPeriodCol, period);
        q.open();
        std::optional<std::pair<QDate, QDate>> r;
        if (!q.eof())
            r = std::pair{q.date(QStringLiteral("START_DATE")), q.date(QStringLiteral("END_DATE"))};
        q.close();
        // The empty result is stored as well, so a period that does not exist is queried once per
        // group and not again for every employee.
        groupPeriods_.insert(key, r);
        return r;
    };
    bool accepted = true;
    if (group != QLatin1String("WEEKLY")) {
        // The bounds are inclusive. If the first period starts on 1 January 2024, a last payment
        // on 31 December 2023 excludes the employee and one on 1 January does not.
        if (const auto first = groupPeriod(year + QStringLiteral("01")); first && lastPayment.isValid() && lastPayment < first->first)
            accepted = false;
        if (const auto last = groupPeriod(year + QStringLiteral("12")); last && hired.isValid() && hired > last->second)
            accepted = false;
        if (session_.employeeQueryProfile == QLatin1String("TERM")) {
            if (const auto w = groupPeriod(pay_.key.Period)) {
                const QDate t = e.date(QStringLiteral("TERMINATION_DATE"));
                // This assigns the result instead of narrowing it: a termination date within the
                // run's period decides alone, whatever the two year tests found. If the period is
                // unknown, their result stands.
                accepted = t.isValid() && t >= w->first && t <= w->second;
            }
        }
    } else {
        // The weekly group is measured against the start and end of the weekly year's row instead
        // of its first and last periods. Without such a row the dates exclude nobody.
        db::Query& q = stmts_.weeklyYear;
        q.bind(QStringLiteral("Y"), year.toInt());
        q.open();
        if (!q.eof()) {
            if (lastPayment.isValid() && lastPayment < q.date(QStringLiteral("START_DATE")))
                accepted = false;
            if (hired.isValid() && hired > q.date(QStringLiteral("END_DATE")))
                accepted = false;
        }
        q.close();
    }
    // Stands last so that it also overrules an acceptance by the "TERM" test.
    if (options_.skipStoppedEmployees && e.text(QStringLiteral("STOP_IND")) == QLatin1String("E"))
        accepted = false;
    return accepted;
}

// The ordinary loop's gate. Locks are tested before anything is cleared, an existing record is
// settled next, and the pay type, employment and special-bonus rules follow. An employee who
// passes them all takes one of three computations.
Driver::Outcome Driver::employeeBody()
{
    pendingHeader_.reset();
    payDayWritten_.reset();
    LoadEmployeeContext(pay_, rows_);
    const QString empNo = pay_.employeeRow.text(QStringLiteral("EMP_NO"));
    const QString payType = pay_.employeeRow.text(QStringLiteral("PAY_TYPE"));
    const QDate hired = pay_.employeeRow.date(QStringLiteral("HIRED_DATE"));
    const QString pre = QStringLiteral("Employee Code [") + empNo;
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");

    // Keeps the message window from growing without end: once the counter exceeds 999 it starts
    // again and the window is emptied. The counter is reset even when there is no window.
    if (memoLines_ > 999) {
        memoLines_ = 0;
        if (window_)
            window_->clear();
    }
    stmts_.headerStates.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
    // One set of rows answers both questions: whether this run has its own header, and what the
    // mid-month header holds. Either pointer is null when there is no such row.
    const auto [own, midMonth] = OwnAndMidMonthHeaders(stmts_.headerStates.rowsOf(pay_.RunEmployees, pay_.key.EmpCode), pay_.key.RunCode);
    headerExists_ = own != nullptr;
    const bool recordLocked = own && own->locked;
    // A mid-month run's own header is the one it writes next.
    midMonthKnown_ = pay_.key.RunCode != QLatin1String("M");
    // Empty together with midMonthKnown_ set means the employee is known to have no mid-month
    // header, which is different from not knowing.
    midMonthAhead_.reset();
    if (midMonthKnown_ && midMonth)
        midMonthAhead_ = payrules::MidMonthRecord{midMonth->basic.asMoney(), payrules::grainFromDouble(midMonth->payDay.asDouble())};
    // Marks the state of the table the values above belong to; midMonthCurrent() compares against
    // it later.
    midMonthSeq_ = db_.lastWriteTo(QStringLiteral("P_HTRX"));
    const auto& company = pay_.setup().companyParameters;
    // The lock covers its own period and all earlier ones: with LOCKPERIOD "202406" a run for
    // 202406 or 202405 is refused and one for 202407 goes on. A blank LOCKPERIOD converts to 0 and
    // so locks no real period.
    const bool periodLocked = company && company->text(QStringLiteral("LOCK")) == QLatin1String("T")
        && company->text(QStringLiteral("LOCKPERIOD")).trimmed().toInt() >= pay_.key.Period.toInt();
    if (periodLocked || recordLocked) {
        line(pre + QStringLiteral(" ] - Record locked. "));
        return Outcome::Skipped;
    }
    // The same choice of process options as in timeClockBody(). Option "3" leaves the employee out
    // without writing a line.
    if (headerExists_) {
        if (run_.choices.ProcessOption == QLatin1String("3"))
            return Outcome::Skipped;
        if (run_.choices.ProcessOption == QLatin1String("2")) {
            clearRecord();
        } else {
            const QString status = GetTerminationCode(pay_.key, pay_.window, pay_.employeeRow, pay_.variants);
            if (status == QLatin1String("T") || status == QLatin1String("NA") || (!semi && pay_.key.RunCode == QLatin1String("M")))
                clearRecord();
        }
    }
    if ((pay_.key.RunCode == QLatin1String("E") || pay_.key.RunCode == QLatin1String("M")) && isWeeklyPayType(payType)) {
        line(pre + QStringLiteral(" ] - Skipped  [PayType] : ") + payType);
        return Outcome::Skipped;
    }
    // Weekly runs settle the pay type and the statuses "NA" and "T" here, because
    // employmentSkipLine() tests the status for the run codes "M", "E", "S" and "B" alone.
    if (isWeeklyRunCode(pay_.key.RunCode)) {
        const bool anyPayType = pay_.variants.weeklyRunsPayEveryPayType || pay_.switches.weekly;
        if (!anyPayType && !isWeeklyPayType(payType)) {
            line(pre + QStringLiteral(" ] - Skipped  [PayType] : ") + payType);
            return Outcome::Skipped;
        }
        // The code is stored through load() and read back through pay_.employee, so it also stays
        // in the context for what runs later.
        pay_.load().employee.TerminationCode = GetTerminationCode(pay_.key, pay_.window, pay_.employeeRow, pay_.variants);
        if (pay_.employee.TerminationCode == QLatin1String("NA")) {
            line(pre + QStringLiteral(" ] - not hired ") + dateText(hired) + QStringLiteral(" Period : ") + pay_.key.Period);
            return Outcome::Skipped;
        }
        if (pay_.employee.TerminationCode == QLatin1String("T")) {
            line(pre + QStringLiteral(" ] - skip"));
            return Outcome::Skipped;
        }
    }
    // Not a pure test: besides giving the line it may set the termination code and a mode flag in
    // pay_ for an employee who stays in the run.
    if (const std::optional<QString> skip = employmentSkipLine(false)) {
        line(*skip);
        return Outcome::Skipped;
    }
    // The last condition does work: it posts the recurring allowances, and is reached only for a
    // special run with bonus payment 3 and a zero bonus amount. The employee is skipped when it
    // returns false.
    if (kindIs("SPECIAL") && options_.special.bonusPayment == 3 && options_.special.bonusAmount.isZero()
        && !steps_.recurring.PostRecurringAllowances(pay_, pay_.load().key, pay_.window, true)) {
        line(QStringLiteral("Skip Employee Code [") + empNo + QStringLiteral(" ] !"));
        return Outcome::Skipped;
    }
    line(pre + QStringLiteral(" ] ok!"));
    // A bonus trial and a group-rate run compute no pay record of the
    // usual kind.
    if (kindIs("BONUSTRIAL"))
        BonusTrialByServicePeriod(pay_, pay_.in(), pay_.totals, pay_.cpf, pay_.funds, pay_.otherCycles, steps_.items.statutorySteps());
    else if (!kindIs("GRP"))
        computeEmployee();
    // A group-rate run passes both branches above and arrives here with nothing computed yet.
    if (kindIs("GRP"))
        ProcessGroupRateEmployee(pay_, pay_.in(), pay_.rates, pay_.ot);
    if (kindIs("BONUS")) {
        // The employee's one work row (the bonus pass wrote it afresh): a
        // write by its key, which on a server goes with the next exchange
        // instead of a read of its own.
        stmts_.bonusUpdate.bind(QStringLiteral("CPFER"), pay_.cpf.EmployerCpf).bind(QStringLiteral("USERID"), run_.choices.UserId.left(8))
            .bind(kEmpCode, pay_.key.EmpCode);
        stmts_.bonusUpdate.exec();
    }
    return Outcome::Processed;
}

// The hire and termination rules of both loops: the line of an employee
// the run leaves out, or nothing. A hire whose first salary takes effect
// after the window is paid from the next run on. The time-clock loop pays
// a monthly-rated employee of a mid-month run unless he has left, and says
// "No Payment" for the hire; a bonus run pays a leaver of its window.
std::optional<QString> Driver::employmentSkipLine(bool timeClock)
{
    const QString pre = timeClock ? prefix() : QStringLiteral("Employee Code [") + pay_.employeeRow.text(QStringLiteral("EMP_NO"));
    const QDate hired = pay_.employeeRow.date(QStringLiteral("HIRED_DATE"));
    const QDate terminated = pay_.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    const bool semi = pay_.employeeRow.text(QStringLiteral("IS_SEMI_MTH")) == QLatin1String("T");
    // Tested first, so this return leaves the termination code and ZeroDetailCounts in the context
    // as they were.
    if (payrules::NewHireInPayPeriod(pay_.ruleContext(), pay_.window.RunStartDate, pay_.window.RunEndDate))
        return pre + (timeClock ? QStringLiteral(" ] - No Payment ") : QStringLiteral(" ] - No payment ")) + dateText(hired);
    pay_.mode.ZeroDetailCounts = false;
    pay_.load().employee.TerminationCode = GetTerminationCode(pay_.key, pay_.window, pay_.employeeRow, pay_.variants);
    const QString& status = pay_.employee.TerminationCode;
    const QString& rc = pay_.key.RunCode;
    if (rc == QLatin1String("M")) {
        if (status == QLatin1String("NA"))
            return pre + QStringLiteral(" ] - not hired ") + dateText(hired);
        if (status == QLatin1String("T"))
            return pre + QStringLiteral(" ] - skip");
        // For an employee who is not semi-monthly the two loops differ: the ordinary one skips
        // whatever the status, the time-clock one only on status "N". With status "M" the former
        // skips and the latter goes on to pay.
        if (!semi && (!timeClock || status == QLatin1String("N")))
            return pre + QStringLiteral(" ] - Monthly skip ");
    } else if (rc == QLatin1String("E") || rc == QLatin1String("S") || rc == QLatin1String("B")) {
        // Must precede the "T" test, which would otherwise report the leaver as terminated. Both
        // ends count: for a window of 1 to 30 June a termination on 30 June is processed and
        // logged, while one on 31 May falls through to the tests below.
        if (!timeClock && rc == QLatin1String("B") && terminated.isValid() && pay_.window.RunStartDate <= terminated
            && terminated <= pay_.window.RunEndDate) {
            pay_.LogMessage(QStringLiteral("Employee# ") + pay_.employeeRow.text(QStringLiteral("EMP_NO"))
                           + QStringLiteral(" is processed.  [Termination Date] ") + dateText(terminated));
            return std::nullopt;
        }
        // Status "M" shuts out semi-monthly employees alone; others with that status are paid in
        // these runs.
        if (status == QLatin1String("T") || (status == QLatin1String("M") && semi))
            return pre + QStringLiteral(" ] - Terminated ") + dateText(terminated);
        if (status == QLatin1String("NA"))
            return pre + QStringLiteral(" ] - not hired ") + dateText(hired);
    }
    return std::nullopt;
}

// True while no write to P_HTRX has happened beyond the one midMonthSeq_ marks. A caller about to
// write the header itself must ask before the write and hand the answer to ownHeaderWritten()
// afterwards.
bool Driver::midMonthCurrent() const
{
    return midMonthKnown_ && midMonthSeq_ == db_.lastWriteTo(QStringLiteral("P_HTRX"));
}

// After a write of the run's own header: the mid-month header read ahead
// stays known only when that write was the only one to P_HTRX since.
void Driver::ownHeaderWritten(bool midMonthWasCurrent)
{
    // If the mark stood at 40 and the header write took number 41, both numbers now read 41 and
    // the mark moves on. If a write to another table came last, they differ and the knowledge is
    // given up, which costs accuracy nothing.
    if (midMonthWasCurrent && db_.lastWriteTo(QStringLiteral("P_HTRX")) == db_.writeSequence())
        midMonthSeq_ = db_.writeSequence();
    else
        midMonthKnown_ = false;
}

// Runs every clearing statement for the run's key and leaves the driver as if the employee never
// had a header, so that writeHeaderRates() then queues a fresh insert instead of an update.
void Driver::clearRecord()
{
    // Asked before the loop, since the statements themselves may move the table's last write.
    const bool midMonth = midMonthCurrent();
    for (auto& q : stmts_.clear) {
        q->bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
        q->exec();
    }
    ownHeaderWritten(midMonth);
    headerExists_ = false;
    pendingHeader_.reset();
    payDayWritten_.reset();
}

// Queues a new header when the run has none and otherwise updates the rates of the existing one.
// The update is left out when a record computed again already holds both values.
void Driver::writeHeaderRates()
{
    // Rounded before use so that the comparison with the stored rates below is made between like
    // amounts.
    const Money daily = common::RoundDec(2, pay_.rates.DailyRate);
    const Money hourly = common::RoundDec(2, pay_.rates.HourlyRate);
    if (!headerExists_) {
        // Written by flushHeader() before any step but the basic-pay one
        // reads or writes the header.
        pendingHeader_ = PendingHeader{pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, daily, hourly, std::nullopt, std::nullopt};
        payDayWritten_.reset();
        // Set although the row is not in the table yet. Code that relies on the flag and then
        // touches the row must call flushHeader() first, as readHeader() does.
        headerExists_ = true;
        return;
    }
    flushHeader();
    // A record computed again reads its header here (the basic-pay step
    // then takes it as held): rates it holds already are not written again.
    payengine::RunHeaderRow* row = recalculating_ ? steps_.items.runHeaderRow() : nullptr;
    // A row copy tied to another database says nothing about this one, so it is treated as absent.
    if (row && &row->database() != &db_)
        row = nullptr;
    if (row) {
        if (const std::optional<payengine::RunHeaderRow::Row>& r = row->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
            const auto holds = [&](const char* column, Money rate) {
                const db::Value v = r->value(QString::fromLatin1(column));
                // A value that is not of the money kind, such as a null, never counts as held and
                // therefore leads to the update.
                return v.kind() == db::Value::Kind::Money && v.asMoney() == rate;
            };
            if (holds("DAILY_RATE", daily) && holds("HOURLY_RATE", hourly))
                return;
        }
    }
    // Asked before the update runs; afterwards the copy is amended with the same two values, so
    // that it still matches the table without another read.
    const bool held = row && row->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode);
    const bool midMonth = midMonthCurrent();
    db::Query& q = stmts_.headerRates;
    q.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode)
        .bind(QStringLiteral("DAILY"), daily)
        .bind(QStringLiteral("HOURLY"), hourly);
    q.exec();
    if (held)
        row->wrote({{QStringLiteral("DAILY_RATE"), daily}, {QStringLiteral("HOURLY_RATE"), hourly}});
    ownHeaderWritten(midMonth);
}

// Does nothing when no header waits, so it can be called ahead of any step that needs the row in
// the table.
void Driver::flushHeader()
{
    if (!pendingHeader_)
        return;
    // Taken out before the insert is attempted, so a second call cannot insert the same header
    // again.
    const PendingHeader h = *std::exchange(pendingHeader_, std::nullopt);
    // Only the employee's own header is ever made here; another's that
    // waits was left by an attempt that failed and is rolled back.
    if (!ownKey(h.period, h.cycle, h.empCode))
        return;
    const bool midMonth = midMonthCurrent();
    // Four statements cover the combinations of optional columns. With pay days set and no basic,
    // headerInsertPayDay is chosen and PAYDAY is the one column appended below; the choice and the
    // column list must stay in step.
    db::Query& q = h.payDay ? (h.basic ? stmts_.headerInsertBoth : stmts_.headerInsertPayDay)
                            : (h.basic ? stmts_.headerInsertBasic : stmts_.headerInsert);
    // Each statement's places are named as its columns.
    QList<std::pair<QString, db::Value>> columns{{kPeriodCol, h.period},
                                                 {kCycleCol, h.cycle},
                                                 {kEmpCode, h.empCode},
                                                 {QStringLiteral("DAILY_RATE"), h.dailyRate},
                                                 {QStringLiteral("HOURLY_RATE"), h.hourlyRate}};
    if (h.payDay)
        columns.append({QStringLiteral("PAYDAY"), *h.payDay});
    if (h.basic)
        columns.append({QStringLiteral("BASIC"), *h.basic});
    for (const auto& [column, value] : columns)
        q.bind(column, value);
    std::shared_ptr<db::InsertedRid> rid = q.execInsert();
    // The steps' copy of the header is the row just written, not read back.
    if (payengine::RunHeaderRow* row = steps_.items.runHeaderRow(); row && &row->database() == &db_)
        row->inserted(h.period, h.cycle, h.empCode, columns, std::move(rid));
    ownHeaderWritten(midMonth);
    // The insert already carried the pay days, so a later writePayDay() with the same value can be
    // spared.
    if (h.payDay)
        notePayDayWritten(*h.payDay);
}

// Stamps the value with the key, the table's last write and the transaction. It has to follow the
// write it describes, or the recorded number would be out of date at once.
void Driver::notePayDayWritten(double payDay)
{
    payDayWritten_ = WrittenPayDay{pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, payDay, db_.lastWriteTo(QStringLiteral("P_HTRX")),
                                   db_.transactionSerial()};
}

// Every part must match: same employee and run, equal value, same open transaction and no write to
// P_HTRX since. With 22 days noted at write 57, a second 22 is spared, but after a write 58 to the
// table it is written again. Outside a transaction the answer is always no.
bool Driver::payDayAlreadyWritten(double payDay) const
{
    return payDayWritten_ && ownKey(payDayWritten_->period, payDayWritten_->cycle, payDayWritten_->empCode)
        && payDayWritten_->payDay == payDay && db_.transactionDepth() > 0
        && payDayWritten_->transaction == db_.transactionSerial()
        && payDayWritten_->seq == db_.lastWriteTo(QStringLiteral("P_HTRX"));
}

// Gives default values when the run has no header or its row is not found, so callers need not
// tell the cases apart.
HeaderValues Driver::readHeader()
{
    HeaderValues h;
    if (!headerExists_)
        return h;
    // A header still waiting would be invisible to both ways of reading below.
    flushHeader();
    // A record computed again reads its whole header here, which the
    // assembly then takes as held instead of reading it a second time; the
    // pay days as the table holds them need not be written again.
    if (payengine::RunHeaderRow* row = steps_.items.runHeaderRow();
        recalculating_ && row && &row->database() == &db_) {
        if (const std::optional<payengine::RunHeaderRow::Row>& r = row->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
            const payengine::HeaderRecord q(*r);
            h.basic = q.money(QStringLiteral("BASIC"));
            h.payDay = q.money(QStringLiteral("PAYDAY"));
            h.sickLeaveBalance = q.dbl(QStringLiteral("SICKLV_BAL"));
            h.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
            h.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
            // Noted only within a transaction, because payDayAlreadyWritten() accepts nothing
            // else.
            if (db_.transactionDepth() > 0)
                notePayDayWritten(q.dbl(QStringLiteral("PAYDAY")));
        }
        return h;
    }
    db::Query& q = stmts_.header;
    q.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
    q.open();
    if (!q.eof()) {
        h.basic = q.money(QStringLiteral("BASIC"));
        h.payDay = q.money(QStringLiteral("PAYDAY"));
        h.sickLeaveBalance = q.dbl(QStringLiteral("SICKLV_BAL"));
        h.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
        h.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
    }
    q.close();
    return h;
}

// Takes the cheapest way that is correct: into the waiting header if it is this employee's,
// nothing if the table already has the value, and otherwise a write that also amends the held
// copy.
void Driver::writePayDay()
{
    const double payDay = pay_.totals.PayDays.toDouble();
    if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
        pendingHeader_->payDay = payDay;
        return;
    }
    if (payDayAlreadyWritten(payDay))
        return;
    payengine::RunHeaderRow* row = recalculating_ ? steps_.items.runHeaderRow() : nullptr;
    const bool held = row && &row->database() == &db_ && row->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode);
    headers_.writePayDay(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode, pay_.totals.PayDays);
    if (held)
        row->wrote({{QStringLiteral("PAYDAY"), payDay}});
    notePayDayWritten(payDay);
}

// Keeps one row for a code within the employee's run: a second posting replaces amount, rate and
// frequency instead of adding a row. The number is used on insert alone, so an update leaves the
// stored one unchanged.
void Driver::postItem(const QString& code, int no, Money amount, Money rate, Money frequency)
{
    db::Query& f = stmts_.itemFind;
    f.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode).bind(QStringLiteral("CODE"), code);
    f.open();
    const std::optional<qint64> rid = f.eof() ? std::nullopt : std::optional<qint64>(f.integer(QStringLiteral("RID")));
    f.close();
    if (rid) {
        stmts_.itemUpdate.bind(QStringLiteral("AMOUNT"), amount).bind(QStringLiteral("RATE"), rate)
            .bind(QStringLiteral("FREQUENCY"), frequency).bind(QStringLiteral("RID"), *rid);
        stmts_.itemUpdate.exec();
        return;
    }
    stmts_.itemInsert.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode)
        .bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), no).bind(QStringLiteral("AMOUNT"), amount)
        .bind(QStringLiteral("RATE"), rate).bind(QStringLiteral("FREQUENCY"), frequency);
    stmts_.itemInsert.exec();
}

// Sets the run's basic pay and pay days in pay_.totals and carries them to the header. It expects
// writeHeaderRates() to have queued or updated the header before, since a new one receives its
// values while it waits.
void Driver::computeBasicSalary(const HeaderValues& header)
{
    // A record that existed before being computed again keeps the basic and pay days of its
    // header; nothing is computed or written here.
    if (recalculating_ && recordExisted_) {
        pay_.totals.RunBasic = header.basic;
        pay_.totals.PayDays = header.payDay;
        return;
    }
    const payengine::BasicSalaryInputs in = basicInputs(header);
    const payengine::BasicSalary b = payengine::ComputeBasicSalary(pay_.ruleContext(), in);
    pay_.totals.RunBasic = b.basic;
    pay_.totals.PayDays = b.payDays;
    if (b.writePayDay)
        writePayDay();
    if (b.headerBasic) {
        // While the header waits, its basic joins the coming insert; an update would find no row
        // yet. Once the row exists, the update is the way.
        if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
            pendingHeader_->basic = common::RoundDec(2, *b.headerBasic);
        } else {
            stmts_.headerBasic.bind(QStringLiteral("BASIC"), common::RoundDec(2, *b.headerBasic))
                .bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
            stmts_.headerBasic.exec();
        }
    }
    if (b.oldSalaryItem)
        postItem(QStringLiteral("BASIC"), -9900, b.oldSalaryItem->amount, b.oldSalaryItem->rate, b.oldSalaryItem->frequency);
    // The customer that pays a contract's end and a new one's start in two
    // pieces: the header and the run take the pieces' basic (the assembly
    // writes the run's basic onto the header, so both must agree).
    if (const auto c = ContractEventBasicOfRun(pay_, pay_.in(), in.midMonth)) {
        pay_.totals.RunBasic = c->basic;
        pay_.totals.PayDays = c->payDays;
        writePayDay();
        if (pendingHeader_ && ownKey(pendingHeader_->period, pendingHeader_->cycle, pendingHeader_->empCode)) {
            pendingHeader_->basic = c->basic;
        } else {
            stmts_.headerBasic.bind(QStringLiteral("BASIC"), c->basic)
                .bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode);
            stmts_.headerBasic.exec();
        }
        PostPreviousSchemeAnnualLeave(pay_.database(), *pay_.ruleLog(), pay_.key, run_.choices, pay_.employeeRow, pay_.career,
                                      pay_.flags);
    }
}

// Seeds the wage sums from the run's basic, to which computeBasicSalary() must already have given
// its value.
void Driver::startValues(bool withUnion)
{
    // The basic-pay step is over: the header is written before the steps
    // that read it.
    flushHeader();
    if (withUnion)
        pay_.funds.UnionWage = Money();
    pay_.funds.MsoWage = pay_.totals.RunBasic;
    pay_.cpf.CpfTotalWage = pay_.totals.RunBasic;
    pay_.cpf.CpfOrdinaryWage = pay_.cpf.CpfTotalWage;
}

// Uses the passes supplied with the steps if there are any and the standard ones otherwise. They
// work on pay_ and call back into this driver through passServices().
void Driver::computeEmployee()
{
    computing_ = true;
    runPasses(steps_.passes ? *steps_.passes : employeePasses(), run_, passServices(), pay_);
}

PassServices Driver::passServices()
{
    // Holds plain pointers into this driver, so it must not outlive it.
    PassServices services;
    services.items = &steps_.items;
    services.recurring = &steps_.recurring;
    services.record = this;
    return services;
}

// Copies the amount of the encashment item onto the history row of this user and employee.
void Driver::keepEncashedAmount()
{
    stmts_.histFind.bind(QStringLiteral("USERID"), run_.choices.UserId).bind(kEmpCode, pay_.key.EmpCode);
    stmts_.histFind.open();
    const bool haveHist = !stmts_.histFind.eof();
    const qint64 histRid = haveHist ? stmts_.histFind.integer(QStringLiteral("RID")) : 0;
    stmts_.histFind.close();
    // Without a history row the amount has nowhere to go.
    if (!haveHist)
        return;
    db::Query& a = stmts_.itemAmount;
    a.bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode).bind(kEmpCode, pay_.key.EmpCode).bind(QStringLiteral("CODE"), EncashmentItemCodeOf(run_.choices, pay_.flags));
    a.open();
    // Tells a missing item from one of zero: a zero amount is written to the history row, while a
    // missing item leaves the row untouched.
    const std::optional<Money> amount = a.eof() ? std::nullopt : std::optional<Money>(a.money(QStringLiteral("AMOUNT")));
    a.close();
    if (amount) {
        stmts_.histUpdate.bind(QStringLiteral("MAR"), *amount).bind(QStringLiteral("RID"), histRid);
        stmts_.histUpdate.exec();
    }
}

// Compares the employee and employer CPF of the year-to-date row with those of the header. It only
// logs; no record is changed.
void Driver::checkYearToDate()
{
    bool ytdFound = false;
    Money ytdEe, ytdEr, headerEe, headerEr;
    // Both rows as the steps wrote them, while nothing wrote either since;
    // otherwise both in one round trip.
    const payengine::OwnYtdRow::State* ytd = steps_.items.heldYtdRow(pay_.in());
    payengine::RunHeaderRow* header = steps_.items.runHeaderRow();
    if (ytd && ytd->found && ytd->cpf && header && &header->database() == &db_
        && header->holds(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode)) {
        // The dereference relies on holds() in the condition above having confirmed this very key.
        const payengine::HeaderRecord h(*header->row(pay_.key.Period, pay_.key.RunCode, pay_.key.EmpCode));
        ytdFound = true;
        std::tie(ytdEe, ytdEr) = *ytd->cpf;
        headerEe = h.money(QStringLiteral("CPFEMPEE"));
        headerEr = h.money(QStringLiteral("CPFEMPER"));
    } else {
        db::Query& q = stmts_.ytdAndHeader;
        q.bind(kEmpCode, pay_.key.EmpCode).bind(kPeriodCol, pay_.key.Period).bind(kCycleCol, pay_.key.RunCode);
        q.open();
        ytdFound = q.integer(QStringLiteral("YN")) > 0;
        ytdEe = q.money(QStringLiteral("YEE"));
        ytdEr = q.money(QStringLiteral("YER"));
        headerEe = q.money(QStringLiteral("HEE"));
        headerEr = q.money(QStringLiteral("HER"));
        q.close();
    }
    if (!ytdFound)
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode
                       + QStringLiteral(" Unable to locate YTDEMPL record!. Re-process the payroll for the affected employee."));
    // The missing-record notice has gone out by now; with this switch on and such an item found,
    // only the comparison of amounts is left out.
    if (pay_.switches.cpfOnAllowanceItems && pay_.cpf.CpfAllowItemFound)
        return;
    if (ytdEe != headerEe || ytdEr != headerEr)
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode
                       + QStringLiteral(" YTDEMPL record not consistent!. Re-process the payroll for the affected employee."));
}

// Gives out the message held back during processing and then writes the audit row. A recalculation
// ends after the message and leaves no audit row here.
void Driver::afterEmployee()
{
    if (recalculating_) {
        // The record's own notice, without the run's employee prefix.
        if (!pay_.log.PendingEmployeeMessage.isEmpty())
            pay_.LogMessage(std::exchange(pay_.log.PendingEmployeeMessage, QString()));
        return;
    }
    if (!pay_.log.PendingEmployeeMessage.isEmpty()) {
        pay_.LogMessage(QStringLiteral("Employee# ") + pay_.key.EmpCode + QLatin1Char(' ') + pay_.log.PendingEmployeeMessage);
        pay_.log.PendingEmployeeMessage.clear();
    }
    // The action row of the audit trail, as AppendAuditDet writes it, by a
    // statement prepared once for the run.
    const QDateTime now = QDateTime::currentDateTime();
    // Texts are cut to fixed lengths and the time to whole seconds. "Pay record Processed " takes
    // 21 of the 60 characters, leaving 39 for the description. Date and time come from one reading
    // of the clock, so they agree even at midnight.
    stmts_.audit.bind(QStringLiteral("USERID"), run_.choices.UserId.left(8))
        .bind(QStringLiteral("DATE"), now.date())
        .bind(QStringLiteral("TIME"), QTime(now.time().hour(), now.time().minute(), now.time().second()))
        .bind(kEmpCode, pay_.key.EmpCode.left(12))
        .bind(QStringLiteral("OPERATION"), (QStringLiteral("Pay record Processed ") + run_.choices.ProcessDescription).left(60))
        .bind(kPeriodCol, pay_.key.Period)
        .bind(kCycleCol, pay_.key.RunCode);
    stmts_.audit.exec();
}


} // namespace velto::payrun::run_driver
