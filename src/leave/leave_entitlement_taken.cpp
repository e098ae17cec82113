// The sums the ledger needs: days taken per ledger month, in-lieu days
// earned in the leave year, and the year's brought-forward posted as an
// in-lieu row.

#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_rows.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::leave {

using common::MonthSerial;

// Gives the first date from which taken and in-lieu rows count; rows dated earlier are skipped by
// the callers. In a multi-scheme year a valid change date wins. In scheme change mode it wins only
// when no old leave scheme is recorded, because an employee with an old scheme keeps counting from
// the hire date.
QDate LeaveEntitlementEngine::CountingStartDate(bool applyCutOff, bool schemeChangeMode)
{
    const EntitlementEmployee& e = state.employee;
    QDate d;
    if (variants().multiSchemeYear) {
        d = e.changeDate.isValid() ? e.changeDate : e.hiredDate;
    } else if (schemeChangeMode) {
        if (e.changeDate.isValid() && !e.oldLeaveScheme.isEmpty())
            d = e.hiredDate;
        else if (e.changeDate.isValid())
            d = e.changeDate;
        else
            d = e.hiredDate;
    } else if (e.changeDate.isValid()) {
        // Hired 1 March 2015 and changed 1 July 2020 gives 1 March 2015. The change date is used
        // only when the hire date is missing or later.
        d = e.hiredDate.isValid() && e.hiredDate <= e.changeDate ? e.hiredDate : e.changeDate;
    } else {
        d = e.hiredDate;
    }
    // The three loaders in this file pass false here, so they compare rows with the plain date,
    // without the hire cut-off.
    return applyCutOff ? ApplyHireCutOff(d) : d;
}

namespace {

// What converting a code's hours needs, read once per code.
struct TakenHourRule {
    bool keepHours = false;   // METHOD "H" or the code NPLHOUR
    // Stays at 8 when the pay group has no row for the year or its HOURWORK is zero, so
    // takenHoursAsDays has no zero to divide by.
    double hoursPerDay = 8;
};

// Throws on an unknown leave code. TakenByMonthWithLimit calls it before its loop, so such a code
// leaves the month slots untouched.
TakenHourRule takenHourRule(LeaveEntitlementEngine& e, const QString& leaveCode)
{
    const auto code = e.FindLeaveCode(leaveCode);
    if (!code)
        throw InputError(QStringLiteral("Unable to locate leave Code : ") + leaveCode);
    TakenHourRule r;
    r.keepHours = code->method == QLatin1String("H") || leaveCode == QLatin1String("NPLHOUR");
    db::Query q(e.database(), QStringLiteral("SELECT HOURWORK FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"));
    q.bind(QStringLiteral("G"), e.state.employee.payGroup);
    // The year comes from the context's period, while the taken rows are selected by
    // state.leaveYear; the two need not be the same year.
    q.bind(QStringLiteral("Y"), e.context().period.periodYear.toInt());
    q.open();
    if (!q.eof()) {
        const double h = q.money(QStringLiteral("HOURWORK")).toDouble();
        if (h != 0)
            r.hoursPerDay = h;
    }
    return r;
}

// Four hours at 7.5 a day give 0.533333, rounded to six decimals before becoming Money. Codes that
// keep hours return the figure undivided, so their totals are in hours.
Money takenHoursAsDays(const TakenHourRule& r, double hours)
{
    if (r.keepHours || hours == 0)
        return Money::fromDouble(hours);
    return Money::fromDouble(common::RoundDec(6, hours / r.hoursPerDay));
}

// For these codes a slot holds its own month's figure; for other codes it holds the running total
// since month 1.
bool takenKeepsMonthValue(const QString& code)
{
    return code == QLatin1String("MENSTRUA") || code == QLatin1String("SICKSP");
}

} // namespace

// Runs the code and pay group lookups on every call. Inside a loop, read the rule once and use
// takenHoursAsDays, as TakenByMonthWithLimit does.
Money LeaveEntitlementEngine::HoursAsDays(const QString& leaveCode, double hours)
{
    return takenHoursAsDays(takenHourRule(*this, leaveCode), hours);
}

void LeaveEntitlementEngine::TakenByMonth(const QString& leaveCode)
{
    TakenByMonthWithLimit(false, leaveCode, Money());
}

// Walks the year's rows month by month into state.takenByMonth, slots 1 to 12. Running-total codes
// are added to what the slots already hold, and nothing here clears them, so a second call without
// a reset in between would double the figures.
void LeaveEntitlementEngine::TakenByMonthWithLimit(bool limitMode, const QString& leaveCode, Money limit)
{
    const TakenHourRule rule = takenHourRule(*this, leaveCode);
    const QDate countFrom = CountingStartDate(false, !settings_.schemeGroupMode);
    const bool menstrual = leaveCode == QLatin1String("MENSTRUA");
    const Money statutoryDays = Money::fromUnits(46);

    // The loop below moves through the months and the cursor together, so the rows must come in
    // month order. The 1 to 12 filter matters too: a row with month 0 would come first, match no
    // month and block all rows behind it.
    db::Query q(database(), QStringLiteral("SELECT [MONTH], [DATE], [DAY], HOUR, APPROVED FROM LEAV_TRX "
                                           "WHERE EMPCODE = :E AND LEAVE_CODE = :C AND [YEAR] = :Y "
                                           "AND [MONTH] >= 1 AND [MONTH] <= 12 ORDER BY [MONTH], RID"));
    q.bind(QStringLiteral("E"), state.employee.empNo).bind(QStringLiteral("C"), leaveCode);
    q.bind(QStringLiteral("Y"), state.leaveYear.toInt());
    q.open();

    Money sum, granted;
    Money remaining = limit;
    for (int i = 1; i <= 12; ++i) {
        Money month;
        bool stopped = false;
        // Each continue still runs q.next(), so a month that has stopped counting is read to its
        // end and the next month starts at its own first row.
        for (; !q.eof() && q.integer(QStringLiteral("MONTH")) == i; q.next()) {
            if (stopped)
                continue;
            const QDate d = q.date(QStringLiteral("DATE"));
            // A row without a valid date is not held back by the start date; it counts.
            if (countFrom.isValid() && d.isValid() && d < countFrom)
                continue;
            const Money amount =
                q.money(QStringLiteral("DAY")) + takenHoursAsDays(rule, q.dbl(QStringLiteral("HOUR")));
            const QString approved = q.text(QStringLiteral("APPROVED")).trimmed();
            if (approved == QLatin1String("Z")) {
                if (settings_.processCancel) {
                    // A Z row takes its amount back from the month in which it is booked, so a
                    // month can turn negative when the approved row lies in another one.
                    month -= amount;
                    if (limitMode) {
                        sum -= amount;
                        granted -= amount;
                    }
                }
            } else if (approved == QLatin1String("Y")) {
                if (limitMode) {
                    // With a limit of 10 and rows of 40, 8 and 6 days, the sum runs 40, 48, 54.
                    // The first row counts nothing, the second counts 8 and leaves 2, the third
                    // counts 2.
                    sum += amount;
                    if (sum <= statutoryDays)
                        continue;
                    if (remaining <= Money()) {
                        stopped = true;   // nothing left to grant this month
                        continue;
                    }
                    const Money counted = amount < remaining ? amount : remaining;
                    granted += counted;
                    remaining = limit - granted;
                    month += counted;
                } else if (menstrual) {
                    month = amount;   // the month holds its last approved row
                } else {
                    month += amount;
                }
            }
        }
        if (takenKeepsMonthValue(leaveCode)) {
            state.takenByMonth[i] = month;
        } else {
            // Adding to this month and all later ones makes the slots cumulative: 2 days in March
            // and 1 in May give 2 for March and April and 3 from May to December.
            for (int j = i; j <= 12; ++j)
                state.takenByMonth[j] += month;
        }
    }
}

// Accepts the same two values LieuEarnedInLeaveYear selects in its query; LoadLieuAdjustmentTable
// takes Y alone.
bool LeaveEntitlementEngine::IsApprovedLieuRow(const QString& approval)
{
    return approval == QLatin1String("Y") || approval == QLatin1String("A");
}

namespace {

// Whether an in-lieu row dated d belongs to the leave year in hand.
bool takenLieuInYear(LeaveEntitlementEngine& e, bool anniversary, QDate d)
{
    // The date is turned into a leave year by the employee's own start date and must match
    // state.leaveYear, so both must be set before.
    if (anniversary)
        return common::LeaveYearForDate(e.state.period, true, e.state.entStartDate, d) == e.state.leaveYear;
    // Only the upper end is tested, because both callers already drop rows before the year's
    // start. Without a valid end date the year stays open.
    return !e.state.yearRow.endDate.isValid() || d <= e.state.yearRow.endDate;
}

} // namespace

// Fills twelve slots, one per month from the year row's start date, with the in-lieu days earned
// up to and including that month. It resets the slots itself, so it can be called again.
void LeaveEntitlementEngine::LoadLieuAdjustmentTable(const QString& empNo, const QString& leaveCode, QDate expiry)
{
    for (int k = 0; k < 12; ++k) {
        state.lieuKey[k] = MonthSerial(common::AddMonthsClamped(k, state.yearRow.startDate));
        state.lieuValue[k] = Money();
    }
    const bool anniversary = IsAnniversaryLeaveYear();
    const QDate from = anniversary ? state.entStartDate : state.yearRow.startDate;
    const QDate countFrom = CountingStartDate(false, true);
    db::Query q(database(), QStringLiteral("SELECT LEAVE_DATE, LVDAY, LVHOUR FROM EMPLIEU WHERE EMP_NO = :E "
                                           "AND LEAVE_CODE = :C AND APPROVAL = 'Y' AND LEAVE_DATE >= :D "
                                           "ORDER BY LEAVE_DATE, RID"));
    q.bind(QStringLiteral("E"), empNo).bind(QStringLiteral("C"), leaveCode).bind(QStringLiteral("D"), from);
    for (q.open(); !q.eof(); q.next()) {
        const QDate d = q.date(QStringLiteral("LEAVE_DATE"));
        if (countFrom.isValid() && d < countFrom)
            continue;
        if (expiry.isValid() && d > expiry)
            continue;
        if (!takenLieuInYear(*this, anniversary, d))
            continue;
        const Money amount = Money::fromDouble(q.dbl(QStringLiteral("LVDAY")) + q.dbl(QStringLiteral("LVHOUR")));
        const int s = MonthSerial(d);
        // In a year that starts in April, a June row is added to slots 2 to 11, so the last slot
        // holds the whole year's sum.
        for (int k = 0; k < 12; ++k) {
            if (state.lieuKey[k] >= s)
                state.lieuValue[k] += amount;
        }
    }
}

// Returns the in-lieu total for the year, but also writes: with expireFlag "Y", rows dated after
// the expiry are set to Z in EMPLIEU and so drop out of later calls.
Money LeaveEntitlementEngine::LieuEarnedInLeaveYear(const QString& expireFlag, const QString& leaveCode, QDate expiry)
{
    const bool anniversary = IsAnniversaryLeaveYear();
    const QDate from = anniversary ? state.entStartDate : state.yearRow.startDate;
    const QDate countFrom = CountingStartDate(false, true);
    db::Database& db = database();
    Money total;
    // Collected while reading and updated after the loop, so no row changes under an open cursor.
    QList<qint64> expired;
    const auto take = [&](qint64 rid, QDate d, double day, double hour) {
        if (countFrom.isValid() && d < countFrom)
            return;
        if (!takenLieuInYear(*this, anniversary, d))
            return;
        // Comes after the start date and leave year tests, so an expired row outside the year is
        // neither counted nor marked.
        if (expiry.isValid() && d > expiry) {
            if (expireFlag == QLatin1String("Y"))
                expired << rid;
            return;
        }
        total += Money::fromDouble(day + hour);
    };
    // Rows already held for a block of employees spare a query; without a block, or when it
    // returns no list, the table is read. Both ways go through take, so the rules stay the same.
    const EntitlementBlockRows* block = blockRows();
    if (const std::vector<BlockLieuRow>* rows = block ? block->lieuRows(db, state.employee.empNo, leaveCode) : nullptr) {
        // A start that is no date finds no row.
        for (const BlockLieuRow& r : *rows)
            if (from.isValid() && r.leaveDate >= from)
                take(r.rid, r.leaveDate, r.lvDay.asDouble(), r.lvHour.asDouble());
    } else {
        db::Query q(db, QStringLiteral("SELECT RID, LEAVE_DATE, LVDAY, LVHOUR FROM EMPLIEU WHERE EMP_NO = :E "
                                       "AND LEAVE_CODE = :C AND APPROVAL IN ('Y', 'A') AND LEAVE_DATE >= :D "
                                       "ORDER BY LEAVE_DATE, RID"));
        q.bind(QStringLiteral("E"), state.employee.empNo).bind(QStringLiteral("C"), leaveCode);
        q.bind(QStringLiteral("D"), from);
        for (q.open(); !q.eof(); q.next())
            take(q.integer(QStringLiteral("RID")), q.date(QStringLiteral("LEAVE_DATE")), q.dbl(QStringLiteral("LVDAY")),
                 q.dbl(QStringLiteral("LVHOUR")));
    }
    for (qint64 rid : expired)
        db::Query::run(db, QStringLiteral("UPDATE EMPLIEU SET APPROVAL = 'Z' WHERE RID = :R"), {{QStringLiteral("R"), rid}});
    return total;
}

// Replaces the period, employee, leave code and leave year in the engine's state and does not
// restore them. It ends silently when the user may not see the employee or no year-end row exists.
void LeaveEntitlementEngine::PostBroughtForwardAsLieu(const QString& empNo, qint64 applyId, QDate date)
{
    db::Database& db = database();
    state.period = ctx_.period.editPeriod;

    // The employee must be one the user may see.
    const auto sqlCtx = common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.periodYear, ctx_.customer);
    common::SqlFilter selection = common::BuildEmployeeSql(sqlCtx, variants_.originalHireDate);
    // Appended with AND, so the built statement must end inside its WHERE clause.
    selection.appendText(QStringLiteral(" AND EMPLOYEE.EMP_NO = "));
    selection.appendText(selection.addParam(empNo));
    db::Query find(db);
    selection.applyTo(find);
    find.open();
    if (find.eof())
        return;
    state.employee = EntitlementEmployeeOf(find, variants_.originalHireDate);
    SetLeaveCode(QStringLiteral("ANNU"));
    // Needs the employee loaded above, whose scheme and number it reads; the year it settles is
    // the key of the next query.
    LoadLeaveYearSetup(settings_.schemeGroupMode);
    SetLeaveYearRange();

    db::Query yearEnd(db, QStringLiteral("SELECT TXBF FROM EMP_LVTX WHERE FIN_PERIOD = :K AND EMPCODE = :E "
                                         "AND LEAVE_CODE = 'ANNU' AND [YEAR] = :K AND [MONTH] = '12'"));
    yearEnd.bind(QStringLiteral("K"), state.leaveYear).bind(QStringLiteral("E"), empNo);
    yearEnd.open();
    if (yearEnd.eof())
        return;
    const Money bf = yearEnd.money(QStringLiteral("TXBF"));

    const db::Value rid = db::Query::scalar(db, QStringLiteral("SELECT RID FROM EMPLIEU WHERE EMP_NO = :E "
                                                               "AND LEAVE_CODE = 'BF' AND APPLY_ID = :A"),
                                            {{QStringLiteral("E"), empNo}, {QStringLiteral("A"), applyId}});
    // The application id identifies the row, so posting again updates it instead of adding a
    // second brought-forward. The update leaves APPROVAL as it is.
    if (!rid.isNull()) {
        db::Query::run(db, QStringLiteral("UPDATE EMPLIEU SET LEAVE_DATE = :D, LVDAY = :V WHERE RID = :R"),
                       {{QStringLiteral("D"), date}, {QStringLiteral("V"), bf.toDouble()},
                        {QStringLiteral("R"), rid.asInt()}});
    } else {
        db::Query::run(db, QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, APPLY_ID, APPROVAL, LEAVE_DATE, LVDAY) "
                                          "VALUES (:E, 'BF', :A, 'Y', :D, :V)"),
                       {{QStringLiteral("E"), empNo}, {QStringLiteral("A"), applyId}, {QStringLiteral("D"), date},
                        {QStringLiteral("V"), bf.toDouble()}});
    }
}

} // namespace velto::leave
