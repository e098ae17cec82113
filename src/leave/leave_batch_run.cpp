#include "leave/leave_batch_run.h"

#include "leave/leave_calendar.h"
#include "leave/leave_day_rows.h"
#include "leave/leave_ledger_update.h"
#include "leave/leave_record_log.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_run_setup.h"
#include "leave/leave_service.h"
#include "leave/leave_year.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <algorithm>
#include <optional>

namespace velto::leave {

namespace {

bool askWarning(ui::Prompt& prompt, const QString& text)
{
    return prompt.ask(text, {ui::Button::Yes, ui::Button::No}, ui::Button::No, ui::Icon::Warning) == ui::Button::Yes;
}

LeaveContext withHeldSetup(const LeaveContext& given, LeaveRunSetup* held)
{
    LeaveContext ctx = given;
    ctx.runSetup = held;
    return ctx;
}

QDate firstDayOfPeriod(const QString& period)
{
    return QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
}

} // namespace

struct LeaveBatchRun::Setup {
    // The codes, state calendars and pay periods are read once for the run:
    // every step of every employee takes them from the run's context.
    LeaveRunSetup held;
    LeaveContext ctx;
    LeaveYears years;
    LeaveCoreSteps steps;
    LeaveService service;
    LeaveCode code;
    QDate logonDay;
    // Which employees have an entitlement of the code in the leave years
    // the leave can fall in: the ledger of every employee asks.
    HeldEntitlements entitlements;
    Setup(const LeaveContext& given, ui::Prompt& prompt, LeaveEntitlementHook* engine, const LeaveBatchOptions& o)
        : ctx(withHeldSetup(given, &held))
        , years(ctx)
        , steps(ctx, prompt)
        , service(ctx, steps, prompt, engine)
        , code(LeaveCode::load(ctx, o.leaveCode))
        , logonDay(firstDayOfPeriod(ctx.period.editPeriod))
        , entitlements(ctx.database(), o.leaveCode.trimmed(), o.start.year() - 1,
                       (o.end.isValid() ? o.end : o.start).year() + 1)
    {
        // The days the leave may cover are read at once; a leave that runs
        // past them reads on from the table.
        const qint64 wholeDays = std::clamp<qint64>(o.quantity.raw() / Money::Scale, 0, 366);
        calendarFrom = o.start;
        calendarTo = o.end.isValid() ? qMax(o.end, o.start.addDays(31)) : o.start.addDays(31 + 3 * wholeDays);
    }
    QDate calendarFrom, calendarTo;
    bool gatherAudit = false;   // the field lines wait for the block's commit
};

namespace {

// One employee's change: the steps hold the employee's row read at its start.
class EmployeeChange {
public:
    EmployeeChange(LeaveCoreSteps& steps, const LeaveEmployee& employee) : steps_(steps)
    {
        steps_.beginChange();
        steps_.holdEmployee(employee);
    }
    ~EmployeeChange() { steps_.endChange(); }
    EmployeeChange(const EmployeeChange&) = delete;
    EmployeeChange& operator=(const EmployeeChange&) = delete;

private:
    LeaveCoreSteps& steps_;
};

// The employees' rows that the batch never writes (employee and
// employment, the calendar of the leave's days, the career rows), read for
// a block of employees at a time instead of once an employee.
class BatchReadAhead {
public:
    struct Held {
        LeaveEmployee employee;
        QHash<QDate, QString> days;
        QList<QPair<QDate, Money>> career;
    };

    BatchReadAhead(const LeaveContext& ctx, const QStringList& empNos, QDate from, QDate to)
        : ctx_(ctx), empNos_(empNos), from_(from), to_(to)
    {
    }

    // The rows of the employee at that place of the list, reading its block
    // when the run comes to it; null when the employee has no row (its own
    // read then reports it).
    const Held* of(int index)
    {
        const int first = index - index % kBlock;
        if (first != blockStart_)
            readBlock(first);
        const auto it = held_.constFind(empNos_[index]);
        return it == held_.cend() ? nullptr : &*it;
    }

private:
    static constexpr int kBlock = 200;

    void readBlock(int first)
    {
        held_.clear();
        blockStart_ = first;
        const QStringList block = empNos_.mid(first, kBlock);
        const QHash<QString, LeaveEmployee> employees = LeaveEmployee::loadMany(ctx_, block);
        QStringList params;
        for (int i = 0; i < block.size(); ++i)
            params << QStringLiteral(":E%1").arg(i);
        const QString in = params.join(QLatin1Char(','));
        auto bindBlock = [&](db::Query& q) {
            for (int i = 0; i < block.size(); ++i)
                q.bind(QStringLiteral("E%1").arg(i), block[i]);
        };
        // Only an employee whose stored number is the one listed is held:
        // the reads of its own would look it up by the stored number.
        for (auto it = employees.cbegin(); it != employees.cend(); ++it)
            if (it->empNo == it.key())
                held_.insert(it.key(), Held{*it, {}, {}});
        db::Database& db = ctx_.database();
        db::Query days(db, QStringLiteral("SELECT EMP_NO, [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO IN (%1) AND [DATE] >= :F "
                                          "AND [DATE] <= :T").arg(in));
        bindBlock(days);
        days.bind(QStringLiteral("F"), from_);
        days.bind(QStringLiteral("T"), to_);
        for (days.open(); !days.eof(); days.next()) {
            const auto h = held_.find(days.text(QStringLiteral("EMP_NO")));
            if (h != held_.end() && !h->days.contains(days.date(QStringLiteral("DATE"))))
                h->days.insert(days.date(QStringLiteral("DATE")), days.text(QStringLiteral("WORKCODE")).trimmed());
        }
        days.close();
        db::Query career(db, QStringLiteral("SELECT EMP_CODE, PROGRESSION_DATE, INCREMENT_AMT FROM EMP_PROS WHERE EMP_CODE IN (%1) "
                                            "AND PROGRESSION_DATE IS NOT NULL ORDER BY EMP_CODE, PROGRESSION_DATE, RID").arg(in));
        bindBlock(career);
        for (career.open(); !career.eof(); career.next()) {
            const auto h = held_.find(career.text(QStringLiteral("EMP_CODE")));
            if (h != held_.end())
                h->career.append({career.date(QStringLiteral("PROGRESSION_DATE")), career.money(QStringLiteral("INCREMENT_AMT"))});
        }
    }

    const LeaveContext& ctx_;
    const QStringList& empNos_;
    QDate from_, to_;
    int blockStart_ = -1;
    QHash<QString, Held> held_;
};

} // namespace

namespace {
constexpr int kBatchBlockEmployees = 200;
} // namespace

LeaveBatchRun::LeaveBatchRun(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress,
                             LeaveEntitlementHook* engine)
    : ctx_(ctx), prompt_(prompt), progress_(progress), engine_(engine)
{
}

LeaveBatchResult LeaveBatchRun::run(const LeaveBatchOptions& o, const QStringList& empNos)
{
    if (o.end.isValid() && o.end < o.start)
        throw Error(QStringLiteral("Invalid Date Range! End Date must be greater than or equal to Start Date!"));
    if (!LeaveCode::load(ctx_, o.leaveCode).exists)
        throw Error(QStringLiteral("Unable to locate leave code ") + o.leaveCode);
    LeaveBatchResult result;
    Setup setup(ctx_, prompt_, engine_, o);
    BatchReadAhead ahead(setup.ctx, empNos, setup.calendarFrom, setup.calendarTo);
    ui::ProgressScope scope(progress_, int(empNos.size()), QStringLiteral("Process Employee # : "));
    // The employees go in blocks, one transaction a block (a commit an
    // employee cost more than his rows), each employee's work in a
    // savepoint of its own. What a block did is committed before an error
    // ends the run, as each employee's work was. A company that tells its
    // time clock of each employee's leave commits each employee first.
    db::Database& db = setup.ctx.database();
    const int blockSize = setup.ctx.settings.timeClock() ? 1 : kBatchBlockEmployees;
    // The field lines of a block's applications are written together as
    // it commits; an employee committed alone writes his with his rows.
    setup.gatherAudit = blockSize > 1;
    std::optional<db::Transaction> block;
    int inBlock = 0;
    qsizetype employeeLines = 0;   // where the field lines of the employee at work begin
    const auto commitBlock = [&] {
        if (block) {
            // A block whose field lines cannot be written is not committed.
            try {
                setup.service.writeGatheredAudit();
            } catch (...) {
                block.reset();
                inBlock = 0;
                throw;
            }
            block->commit();
            block.reset();
        }
        inBlock = 0;
    };
    try {
        for (int i = 0; i < empNos.size(); ++i) {
            if (!progress_.step()) {
                result.cancelled = true;
                break;
            }
            if (!block && blockSize > 1)
                block.emplace(db);
            employeeLines = setup.service.gatheredAuditLines();
            if (o.remove) {
                remove(setup, o, empNos[i], result);
            } else {
                const BatchReadAhead::Held* held = ahead.of(i);
                add(setup, o, empNos[i], held ? &held->employee : nullptr, held ? &held->days : nullptr,
                    held ? &held->career : nullptr, result);
            }
            if (++inBlock >= blockSize)
                commitBlock();
        }
    } catch (...) {
        // The failed employee's work was undone with his savepoint, and
        // his field lines with it.
        setup.service.dropGatheredAuditFrom(employeeLines);
        commitBlock();
        throw;
    }
    commitBlock();
    return result;
}

void LeaveBatchRun::add(Setup& setup, const LeaveBatchOptions& o, const QString& empNo, const LeaveEmployee* heldEmployee,
                        const QHash<QDate, QString>* heldDays, const QList<QPair<QDate, Money>>* heldCareer,
                        LeaveBatchResult& result)
{
    const LeaveContext& ctx = setup.ctx;
    db::Database& db = ctx.database();
    progress_.setText(QStringLiteral("Process Employee # : ") + empNo);
    const LeaveEmployee employee = heldEmployee ? *heldEmployee : LeaveEmployee::load(ctx, empNo);
    const EmployeeChange change(setup.steps, employee);
    const LeaveCode& code = setup.code;
    const LeaveYears& years = setup.years;
    LeaveCoreSteps& steps = setup.steps;
    LeaveService& service = setup.service;
    const LeaveYearPosition logonYear = years.locate(employee, code, true, setup.logonDay);

    LeaveApplication app;
    app.empCode = empNo;
    app.leaveCode = o.leaveCode;
    app.startDate = o.start;
    app.endDate = o.start;
    LeaveCalendar calendar(ctx, employee, code, logonYear.row, app);
    if (heldDays)
        calendar.adoptDays(setup.calendarFrom, setup.calendarTo, *heldDays);
    else
        calendar.preload(setup.calendarFrom, setup.calendarTo);

    // The days counted: the range's own count when an end date is given
    // (hours by the pay group's hours per day for an hour code).
    QDate lastDay;
    Money quantity = o.quantity;
    if (o.end.isValid()) {
        lastDay = o.end;
        quantity = calendar.LeaveAmountForRange(o.start, o.end);
    } else if (code.hours()) {
        lastDay = o.start;
    } else {
        lastDay = calendar.BatchEndDateForDays(o.leaveCode, o.start, quantity);
        if (!lastDay.isValid())
            lastDay = o.start;
    }
    QString clash;
    if (calendar.LeaveAlreadyTakenInRange(empNo, o.leaveCode, o.start, lastDay, quantity, &clash)) {
        result.errorLog << clash;
        return;
    }

    db::Transaction tx(db);
    app.period = ctx.period.periodYear.isEmpty() ? ctx.period.editPeriod.left(4) : ctx.period.periodYear;
    app.remarks = o.reason;
    if (code.hours())
        app.hour = quantity;
    else
        app.day = quantity;
    app.ampm = o.halfDay;
    app.approved = QStringLiteral("Y");
    calendar.setApplication(app);
    const QDate endDate = calendar.EndDateForDays(app.day);
    app.endDate = endDate.isValid() ? endDate : o.start;
    if (!years.locate(employee, code, true, app.endDate).found)
        throw Error(QStringLiteral("Financial year not defined yet !"));

    if (!ctx.variants().noConfirmationCheck) {
        if (o.leaveCode == QLatin1String("ANNU")) {
            const QDate due = db::Query::scalar(db, QStringLiteral("SELECT CONFIRM_DUE_DATE FROM EMPLOYEE WHERE EMP_NO = :E"),
                                                {{QStringLiteral("E"), empNo}})
                                  .asDate();
            if (due.isValid() && app.startDate <= due
                && !askWarning(prompt_, QStringLiteral("Employee is unconfirmed yet,the confirmation due date %1,Select Yes "
                                                       "to Continue.")
                                            .arg(due.toString(QStringLiteral("dd/MM/yyyy")))))
                return;
        } else if (o.leaveCode == QLatin1String("SICK")) {
            const QDate serviceStart = ServiceStartDate(ctx, employee, QStringLiteral("HIRED_DATE"), false);
            if (serviceStart.isValid() && app.startDate < serviceStart.addMonths(6)
                && !askWarning(prompt_, QStringLiteral("Employee code : ") + empNo
                                            + QStringLiteral(" service Months less than 6 month, Select Yes to continue. ")))
                return;
        }
    }

    service.insertNew(app);
    if (!service.convertExcessToNoPay(app)) {
        LeaveDayRowWriter writer(ctx, prompt_, employee, code, years);
        writer.calendar().adoptDays(calendar);
        if (heldCareer)
            writer.holdCareer(*heldCareer);
        DayRowOptions rowOptions;
        rowOptions.lieuRemarks = false;
        rowOptions.newApplication = true;
        const DayRowResult rows = writer.Save_Lv_record(app, DayRowTarget::LeaveTrx, false, rowOptions);
        // The steps after the writer take the application and its rows from
        // memory: nothing but this transaction has touched them.
        steps.recomputeLedgerOfWritten(app, rows.rows, &setup.entitlements);
        service.closeFromDayRows(app, rows);
        steps.syncStatusOfInserted(app);
        // The entitlement engine of the adjustment may write the employee's
        // entitlement rows: its ledger reads them afresh.
        if (engine_)
            setup.entitlements.forget(empNo);
        CompanyLeaveAdjust(ctx, AdjustAction::Update, empNo, -quantity, o.start, ctx.period.editPeriod,
                           QStringLiteral("ANNU"), o.leaveCode, engine_, [&](const QString& target) {
                               steps.recomputeLedger(empNo, target, steps.leaveYearOf(app).leaveYear);
                           });
    }
    db::Query::write(db, QStringLiteral("DELETE FROM TEMPLEAVE WHERE EMPCODE = :E AND ID = :I"),
                   {{QStringLiteral("E"), empNo}, {QStringLiteral("I"), app.id}});
    if (!setup.gatherAudit)
        service.writeGatheredAudit();
    tx.commit();
    result.added << app.autoInc;
    if (ctx.settings.timeClock())
        NotifyTimeClock(ctx, empNo, app.startDate, app.endDate);
}

void LeaveBatchRun::remove(Setup& setup, const LeaveBatchOptions& o, const QString& empNo, LeaveBatchResult& result)
{
    db::Query q(setup.ctx.database(), QStringLiteral("SELECT * FROM EMPLEAVE WHERE EMPCODE = :E AND START_DATE = :S AND "
                                                "LEAVE_CODE = :C ORDER BY EMPCODE, START_DATE, LEAVE_CODE, RID"));
    q.bind(QStringLiteral("E"), empNo);
    q.bind(QStringLiteral("S"), o.start);
    q.bind(QStringLiteral("C"), o.leaveCode);
    q.open();
    if (q.eof())
        return;
    const LeaveApplication app = LeaveApplication::fromQuery(q);
    q.close();
    progress_.setText(QStringLiteral("Process Employee # : ") + empNo);
    // The removal of one entered by hand, without its question: the export
    // guard and the access lock hold here too, and a refused employee is
    // listed while the run goes on.
    try {
        if (setup.service.remove(app, QString()))
            ++result.removed;
    } catch (const Error& e) {
        result.errorLog << QStringLiteral("Employee No : ") + empNo + QStringLiteral(" ") + e.message();
    }
}

} // namespace velto::leave
