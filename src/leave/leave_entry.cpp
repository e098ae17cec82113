/*
 * Keeps the dates, days, hours and AM/PM mark of a leave application in step as the user fills in
 * its fields. The handlers write into the caller's application and choose by leave code and method
 * whether days are counted through LeaveCalendar or as plain calendar days. Between calls the
 * object remembers the holiday flag, which dayExit sets and later calendar counts read, and the
 * overlap warnings already shown. Some refusals are thrown as Error, while others are only
 * warnings through the prompt.
 */
#include "leave/leave_entry.h"

#include "common/values/rounding.h"
#include "leave/leave_calendar.h"
#include "leave/leave_overlap.h"
#include "leave/leave_service.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::leave {

namespace {

bool isWhole(Money m) { return m.raw() % Money::Scale == 0; }

// Passes the check's messages on, except a warning already given.
class WarnOncePrompt : public ui::Prompt {
public:
    WarnOncePrompt(ui::Prompt& inner, QSet<QString>& given) : inner_(inner), given_(given) {}
    void info(const QString& text, const QString& caption) override { inner_.info(text, caption); }
    void warning(const QString& text, const QString& caption) override
    {
        // Compared by text alone, so a repeated text is dropped even under another caption.
        // Errors, questions and notes always go through.
        if (given_.contains(text))
            return;
        given_.insert(text);
        inner_.warning(text, caption);
    }
    void error(const QString& text, const QString& caption) override { inner_.error(text, caption); }
    bool confirm(const QString& text, const QString& caption) override { return inner_.confirm(text, caption); }
    ui::Button ask(const QString& text, const QList<ui::Button>& buttons, ui::Button defaultButton, ui::Icon icon,
                   const QString& caption) override
    {
        return inner_.ask(text, buttons, defaultButton, icon, caption);
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial,
                                   bool password) override
    {
        return inner_.askText(caption, label, initial, password);
    }

private:
    // Both are borrowed. The set belongs to LeaveEntry, so the memory of given warnings outlasts
    // this wrapper, which is built anew for each check.
    ui::Prompt& inner_;
    QSet<QString>& given_;
};

} // namespace

// With foz, one day or more clears the mark, exactly half a day becomes AM even if PM was chosen,
// and other values keep it. Without foz, a fraction keeps PM and turns an empty mark into AM, so
// 1.5 gets AM; whole days from 1 up clear it, and zero leaves it alone.
QString AmPmForDay(Money day, const QString& ampm, bool foz)
{
    if (foz) {
        if (day >= Money::fromUnits(1))
            return QString();
        if (day == Money::fromRaw(Money::Scale / 2))
            return QStringLiteral("AM");
        return ampm;
    }
    if (!isWhole(day) && ampm.isEmpty())
        return QStringLiteral("AM");
    if (isWhole(day) && day >= Money::fromUnits(1) && !ampm.isEmpty())
        return QString();
    return ampm;
}

// The start day counts as the first day and a part day takes a whole one: 2.5 days from 3 June end
// on 5 June. Zero days would give the day before the start, so hourExit handles zero itself.
QDate CalendarEndDate(QDate start, Money day)
{
    if (!start.isValid())
        return QDate();
    return start.addDays(common::RoundUpWhole(day).units() - 1);
}

bool TakesDependant(const QString& leaveCode)
{
    for (const char* c : {"INFANT", "EMATE_2", "ECHILD", "CHILDLVE"})
        if (leaveCode == QLatin1String(c))
            return true;
    return false;
}

LeaveEntry::LeaveEntry(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt, const LeaveYears& years)
    : ctx_(ctx), steps_(steps), prompt_(prompt), years_(years)
{
}

LeaveCode LeaveEntry::code(const LeaveApplication& app) const { return LeaveCode::load(ctx_, app.leaveCode); }

LeaveYearRow LeaveEntry::yearRowOf(const LeaveApplication& app, const LeaveCode& code) const
{
    return years_.locate(employee_, code, true, app.startDate).row;
}

QDate LeaveEntry::endDateForDays(const LeaveApplication& app, const LeaveCode& code, Money days) const
{
    LeaveCalendar calendar(ctx_, employee_, code, yearRowOf(app, code), app);
    // Carries the flag from the last dayExit into the count; the calendar object is built for this
    // one call and keeps nothing.
    calendar.setHolidayCountFlag(holidayCount_);
    const QDate end = calendar.EndDateForDays(days);
    // No counted day: the end date stays as it was.
    return end.isValid() ? end : app.endDate;
}

Money LeaveEntry::countDays(const LeaveApplication& app, const LeaveCode& code, QDate first, QDate last) const
{
    LeaveCalendar calendar(ctx_, employee_, code, yearRowOf(app, code), app);
    calendar.setHolidayCountFlag(holidayCount_);
    return calendar.CountLeaveDays(first, last);
}

// Without a valid range there is nothing to compare, so it returns false and no check runs.
bool LeaveEntry::overlap(const LeaveApplication& app)
{
    if (!app.startDate.isValid() || !app.endDate.isValid() || app.endDate < app.startDate)
        return false;
    // Another application starts with an empty list, so its warnings are shown even if the same
    // text was given for the previous one.
    if (app.id != warnedApplication_) {
        warnedApplication_ = app.id;
        warned_.clear();
    }
    WarnOncePrompt once(prompt_, warned_);
    return CheckLeaveOverlap(ctx_, app, steps_.holidayTest(app), once);
}

bool LeaveEntry::tesquiloOrDorvik() const
{
    return ctx_.variants().hourLeavePerWorkingDay;
}

void LeaveEntry::leaveCodeSet(LeaveApplication& app, bool manualReason)
{
    const LeaveCode c = code(app);
    LieuBalanceForCode(ctx_, app, c.method, manualReason, true);
    // Runs after the balance step, so the end date is worked out from the values that step left in
    // the application. startDateSet keeps the same order.
    if (IsLieuCode(app.leaveCode))
        dayExit(app);
}

void LeaveEntry::startDateSet(LeaveApplication& app, bool manualReason)
{
    if (!IsLieuCode(app.leaveCode))
        return;
    LieuBalanceForStartDate(ctx_, app, manualReason);
    dayExit(app);
}

// Only method W recomputes the end date here, since moving the start shifts which days count.
// Other codes keep theirs and just have the overlap checked again. With no end date yet, both wait
// for dayExit.
void LeaveEntry::startDateExit(LeaveApplication& app)
{
    const LeaveCode c = code(app);
    const bool hours = c.hours();
    if (!(tesquiloOrDorvik() && hours)) {
        if (hours && app.leaveCode == QLatin1String("NPLHOUR")) {
            app.endDate = app.startDate;
            return;
        }
        if (app.endDate.isValid()) {
            if (c.method == QLatin1String("W"))
                app.endDate = endDateForDays(app, c, app.day);
            overlap(app);
        }
    }
    // Thrown after the end date may have been changed, so a caller that catches it still holds the
    // new end date.
    if (app.startDate.isValid() && employee_.hiredDate.isValid() && app.startDate < employee_.hiredDate)
        throw Error(QStringLiteral("Sorry, Cannot apply leave before hire date !"));
}

void LeaveEntry::dayChanged(LeaveApplication& app)
{
    if (!code(app).exists)
        throw Error(QStringLiteral("Unable to locate Leave Code! :") + app.leaveCode);
    app.ampm = AmPmForDay(app.day, app.ampm, ctx_.variants().ownAmPmRule);
}

// Turns the days or hours into an end date and then checks the result. False can mean that the end
// date has no leave year, in which case no overlap check ran.
bool LeaveEntry::dayExit(LeaveApplication& app)
{
    const LeaveCode c = code(app);
    if (!c.exists)
        throw Error(QStringLiteral("Unable to locate Leave Code! :") + app.leaveCode);
    // Has to be set before the end date is worked out, because endDateForDays hands it to the
    // calendar.
    holidayCount_ = app.leaveCode == QLatin1String("ACHILD") || app.leaveCode == QLatin1String("ABSENT")
                    || app.leaveCode == QLatin1String("NPL");
    if (c.hours()) {
        if (app.leaveCode == QLatin1String("NPLHOUR"))
            app.endDate = app.startDate;
        else
            app.endDate = endDateForDays(app, c, common::RoundUpWhole(app.hour.div(employee_.hoursPerDay.toDouble())));
    } else if (c.method == QLatin1String("W")) {
        app.endDate = endDateForDays(app, c, app.day);
    } else {
        app.endDate = CalendarEndDate(app.startDate, app.day);
    }
    // The year is looked up by the new end date, so leave running into a year not yet set up is
    // caught even when its start is fine.
    if (!years_.locate(employee_, c, true, app.endDate).found) {
        prompt_.warning(QStringLiteral("Financial year not defined yet !"));
        return false;
    }
    return overlap(app);
}

bool LeaveEntry::hourExit(LeaveApplication& app)
{
    const LeaveCode c = code(app);
    // Up to one day's hours end on the start date. More than that leaves the end date as it is,
    // and in both cases the overlap check is skipped.
    if (c.hours() && ctx_.variants().hourEntryEndsWithinDay) {
        if (app.hour <= employee_.hoursPerDay)
            app.endDate = app.startDate;
        return false;
    }
    if (c.hours() && ctx_.variants().hourEntryKeepsEndDate)
        return false;
    QString branch;
    // Tested first, so this code keeps its end date whatever its method is.
    if (app.leaveCode == QLatin1String("EMATE")) {
        // The end date stays.
        branch = QStringLiteral("EMATE");
    } else if (c.hours() && app.leaveCode != QLatin1String("NPLHOUR")) {
        // The quotient goes in unrounded here, unlike in dayExit.
        app.endDate = endDateForDays(app, c, app.hour.div(employee_.hoursPerDay.toDouble()));
        branch = QStringLiteral("By Hour");
    } else if (c.method == QLatin1String("W")) {
        app.endDate = endDateForDays(app, c, app.day);
        branch = QStringLiteral("Working Day");
    } else if (app.leaveCode == QLatin1String("NPLHOUR")) {
        app.endDate = app.startDate;
        branch = QStringLiteral("NPLHOUR");
    } else {
        // As the Day box counts calendar days: the hours as days added to the
        // days, never ending before the start.
        const Money days = app.day + HoursToDays(app.hour, c, app.leaveCode, employee_.hoursPerDay);
        // One day plus hours worth 0.5 makes 1.5, which CalendarEndDate rounds up to two days,
        // ending the day after the start.
        app.endDate = days.isZero() ? app.startDate : CalendarEndDate(app.startDate, days);
        branch = QStringLiteral("Calendar Day");
    }
    if (ctx_.isMaintenanceUser())
        prompt_.info(QStringLiteral("Hour per day : ") + employee_.hoursPerDay.toString(2) + QStringLiteral("  End Date : ")
                     + app.endDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") + branch);
    return overlap(app);
}

// Works backwards from a typed end date to the days. The date is stored before the test, so after
// the warning the application holds it with the old day count. Hour codes stop once it is stored.
void LeaveEntry::endDateTyped(LeaveApplication& app, QDate newEnd)
{
    const LeaveCode c = code(app);
    app.endDate = newEnd;
    if (c.hours())
        return;
    if (!app.startDate.isValid() || !newEnd.isValid() || newEnd < app.startDate) {
        prompt_.warning(QStringLiteral("Employee# ") + app.empCode
                        + QStringLiteral(" EndDate is must be greater than or equal to start Date!"));
        return;
    }
    if (c.method == QLatin1String("W") || app.leaveCode == QLatin1String("NPL")
        || app.leaveCode == QLatin1String("ABSENT"))
        app.day = countDays(app, c, app.startDate, newEnd);
    else
        app.day = Money::fromUnits(app.startDate.daysTo(newEnd) + 1);
    app.ampm = AmPmForDay(app.day, app.ampm, ctx_.variants().ownAmPmRule);
}

void LeaveEntry::rangePicked(LeaveApplication& app, QDate first, QDate last)
{
    const LeaveCode c = code(app);
    // Codes that are neither W nor hour codes take the picked range as it is, with every day in it
    // counted.
    if (!(c.method == QLatin1String("W") || c.hours())) {
        app.startDate = first;
        app.endDate = last;
        app.day = Money::fromUnits(first.daysTo(last) + 1);
        return;
    }
    app.startDate = first;
    Money days = countDays(app, c, first, last);
    if ((ctx_.variants().extendedMaternityCalendarDays && app.leaveCode == QLatin1String("EMATE"))
        || app.leaveCode == QLatin1String("MATE")) {
        days = Money::fromUnits(first.daysTo(last) + 1);
        app.endDate = app.startDate.addDays(days.units() - 1);
    } else {
        if (tesquiloOrDorvik() && c.hours()) {
            LeaveCalendar calendar(ctx_, employee_, c, yearRowOf(app, c), app);
            // Every picked day must have a calendar entry before the end date is worked out; the
            // first one without stops the entry, naming its date.
            for (QDate d = first; d <= last; d = d.addDays(1))
                if (!calendar.calendarCode(d))
                    throw Error(d.toString(QStringLiteral("dd/MM/yyyy"))
                                + QStringLiteral(" Unable to Locate Employee's calendar!"));
        } else {
            app.day = app.leaveCode == QLatin1String("NPLHOUR") ? Money() : days;
        }
        app.endDate = endDateForDays(app, c, days);
    }
    // Hour codes carry their length in hours only: 3 counted days at 8 hours become 24 hours and
    // zero days.
    if (c.hours()) {
        app.day = Money();
        app.hour = employee_.hoursPerDay.mul(days.toDouble(), 2);
    }
}

// Only R is refused; other values, an empty one included, pass.
void LeaveEntry::checkApproval(const QString& approval)
{
    if (approval == QLatin1String("R"))
        throw Error(QStringLiteral("Pls select Yes or No for approval, Delete used for ELeave !"));
}

} // namespace velto::leave
