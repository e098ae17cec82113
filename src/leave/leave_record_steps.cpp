/*
 * Works out the leave-year place of an application and passes its day rows, ledger and status on
 * to the writer, ledger and tally classes. The employee and code rows these steps need come
 * through two lookups, employeeRow and codeRow. Between beginChange and endChange the lookups keep
 * what they load, so later steps of the same change work from the same rows. Outside a change
 * nothing is kept and each lookup loads afresh.
 */
#include "leave/leave_record_steps.h"

#include "leave/leave_calendar.h"
#include "leave/leave_day_rows.h"
#include "leave/leave_ledger_update.h"
#include "leave/leave_tally.h"
#include "platform/db/query.h"

#include <memory>

namespace velto::leave {

LeaveCoreSteps::LeaveCoreSteps(const LeaveContext& ctx, ui::Prompt& prompt) : ctx_(ctx), prompt_(prompt), years_(ctx)
{
}

void LeaveCoreSteps::beginChange()
{
    // Clearing here as well as in endChange means a change that was never ended leaves no old rows
    // to this one.
    inChange_ = true;
    employees_.clear();
    codes_.clear();
}

void LeaveCoreSteps::endChange()
{
    inChange_ = false;
    employees_.clear();
    codes_.clear();
}

void LeaveCoreSteps::holdEmployee(const LeaveEmployee& employee)
{
    // Outside a change the row is dropped, since nothing would clear it later. Inside one it
    // replaces a row already kept for that number.
    if (inChange_)
        employees_.insert(employee.empNo, employee);
}

// Never loads: null means no change is open or the employee is not kept yet. The pointer leads
// into the kept rows, so don't hold it across endChange or a step that may add an employee.
const LeaveEmployee* LeaveCoreSteps::heldEmployee(const QString& empNo)
{
    if (!inChange_)
        return nullptr;
    const auto it = employees_.constFind(empNo);
    return it == employees_.cend() ? nullptr : &*it;
}

LeaveEmployee LeaveCoreSteps::employeeRow(const QString& empNo)
{
    if (!inChange_)
        return LeaveEmployee::load(ctx_, empNo);
    if (const auto it = employees_.constFind(empNo); it != employees_.cend())
        return *it;
    // Once kept, the row is not read again in this change, so a later database update to the
    // employee goes unseen until endChange.
    return *employees_.insert(empNo, LeaveEmployee::load(ctx_, empNo));
}

LeaveCode LeaveCoreSteps::codeRow(const QString& leaveCode)
{
    if (!inChange_)
        return LeaveCode::load(ctx_, leaveCode);
    if (const auto it = codes_.constFind(leaveCode); it != codes_.cend())
        return *it;
    return *codes_.insert(leaveCode, LeaveCode::load(ctx_, leaveCode));
}

LeaveYearPlace LeaveCoreSteps::leaveYearOf(const LeaveApplication& app)
{
    const LeaveEmployee employee = employeeRow(app.empCode);
    const LeaveCode code = codeRow(app.leaveCode);
    const LeaveYearPosition pos = years_.locate(employee, code, true, app.startDate);
    LeaveYearPlace place;
    place.leaveYear = pos.period;
    place.start = pos.row.startDate;
    place.end = pos.row.endDate;
    // Budget "C" replaces the located year by the calendar year: a start on 15 August 2023 gives
    // 2023, 1 January to 31 December, and so month 8 below.
    if (code.varBudget == QLatin1String("C")) {
        place.leaveYear = QString::number(app.startDate.year());
        place.start = QDate(app.startDate.year(), 1, 1);
        place.end = QDate(app.startDate.year(), 12, 31);
    }
    int month = 0;
    // Replaces just the year label and month; start and end stay as set above. Without a service
    // year the label stays too and the month remains 0.
    if (IsAnniversaryLeave(pos.prorateMethod, code)) {
        // Anniversary leave years are labelled by the service year.
        if (const auto ym = ServiceYearMonthOf(app.startDate, SchemeStartDate(employee).date)) {
            place.leaveYear = QString::number(ym->year);
            month = ym->month;
        }
    } else if (place.start.isValid()) {
        // Counts from 1 at the month the year starts in: for a year from April 2023, February 2024
        // gives 12 + 2 - 4 + 1 = 11.
        month = (app.startDate.year() - place.start.year()) * 12 + app.startDate.month() - place.start.month() + 1;
    }
    place.ledgerYear = place.leaveYear;
    // Month 3 becomes "03", 14 is capped to "12", and 0 or less becomes "0".
    place.ledgerMonth = month >= 1 ? QStringLiteral("%1").arg(qMin(month, 12), 2, 10, QLatin1Char('0')) : QStringLiteral("0");
    // Looks up by the located row's period, because place.leaveYear may have been relabelled
    // above.
    if (pos.found)
        place.paternityExpiry = db::Query::scalar(ctx_.database(),
                                                  QStringLiteral("SELECT PATERNITY_EXPIRY_DATE FROM LEAVESET WHERE PERIOD = :P "
                                                                 "AND SCHEME = :S"),
                                                  {{QStringLiteral("P"), pos.row.period}, {QStringLiteral("S"), pos.row.scheme}})
                                    .asString()
                                    .trimmed();
    return place;
}

QDate LeaveCoreSteps::serviceStart(const QString& empNo)
{
    return ServiceStartDate(ctx_, employeeRow(empNo), QStringLiteral("HIRED_DATE"), false);
}

// The method comes from the leave year located for the start date, so the answer can differ
// between applications of one code.
bool LeaveCoreSteps::anniversaryLeave(const LeaveApplication& app)
{
    const LeaveEmployee employee = employeeRow(app.empCode);
    const LeaveCode code = codeRow(app.leaveCode);
    return IsAnniversaryLeave(years_.locate(employee, code, true, app.startDate).prorateMethod, code);
}

Money LeaveCoreSteps::hoursPerDay(const QString& empNo)
{
    return employeeRow(empNo).hoursPerDay;
}

std::function<bool(QDate)> LeaveCoreSteps::holidayTest(const LeaveApplication& app)
{
    // The calendar keeps a reference to the employee: both live in the test.
    struct Held {
        LeaveEmployee employee;
        std::unique_ptr<LeaveCalendar> calendar;
    };
    // Shared because std::function must be copyable and a unique_ptr is not; copies of the test
    // use one calendar. The employee is filled in before the calendar is built on it.
    auto held = std::make_shared<Held>();
    held->employee = employeeRow(app.empCode);
    const LeaveCode code = codeRow(app.leaveCode);
    const LeaveYearRow row = years_.locate(held->employee, code, true, app.startDate).row;
    held->calendar = std::make_unique<LeaveCalendar>(ctx_, held->employee, code, row, app);
    return [held](QDate d) { return held->calendar->IsLeaveHoliday(d); };
}

bool LeaveCoreSteps::writeDayRows(LeaveApplication& app, bool scratch, bool rebuild)
{
    const LeaveEmployee employee = employeeRow(app.empCode);
    const LeaveCode code = codeRow(app.leaveCode);
    LeaveDayRowWriter writer(ctx_, prompt_, employee, code, years_);
    const DayRowResult r = writer.Save_Lv_record(app, scratch ? DayRowTarget::TempLeave : DayRowTarget::LeaveTrx, rebuild);
    // The caller's application is changed just when the writer reports hours; otherwise its own
    // hours stand.
    if (r.hoursWrittenSet)
        app.hour = r.hoursWritten;
    return r.written;
}

void LeaveCoreSteps::recomputeLedgerOfRows(const LeaveApplication& app)
{
    const LeaveEmployee employee = employeeRow(app.empCode);
    LeaveLedgerUpdate(ctx_, prompt_, employee).UpdateLVTX(app);
}

void LeaveCoreSteps::recomputeLedgerOfWritten(const LeaveApplication& app, const QList<WrittenDayRow>& rows,
                                              HeldEntitlements* held)
{
    // first() and last() below need at least one row.
    if (rows.isEmpty())
        return;
    const LeaveEmployee employee = employeeRow(app.empCode);
    LeaveLedgerUpdate ledger(ctx_, prompt_, employee);
    ledger.holdEntitlements(held);
    // Takes the years by position, not by smallest and largest, so the rows must be in year order:
    // 2023, 2023, 2024 passes 2023 and 2024.
    ledger.UpdateLVTXOfYears(app.leaveCode, rows.first().year, rows.last().year);
}

void LeaveCoreSteps::recomputeLedger(const QString& empNo, const QString& leaveCode, const QString& leaveYear)
{
    const LeaveEmployee employee = employeeRow(empNo);
    LeaveLedgerUpdate(ctx_, prompt_, employee).Calc_LVTX(leaveCode, leaveYear);
}

void LeaveCoreSteps::syncStatus(const LeaveApplication& app)
{
    LeaveTally(ctx_, prompt_).SyncApplicationStatus(app);
}

void LeaveCoreSteps::syncStatusOfInserted(const LeaveApplication& app)
{
    LeaveTally(ctx_, prompt_).SyncApplicationStatus(app, true);
}

void LeaveCoreSteps::checkDayRowTally(const LeaveApplication& app)
{
    const LeaveEmployee employee = employeeRow(app.empCode);
    LeaveTally(ctx_, prompt_).CheckDayRowTally(app, codeRow(app.leaveCode), employee.hoursPerDay);
}

} // namespace velto::leave
