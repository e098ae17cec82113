#include "leave/leave_record_screen.h"

#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "common/values/format.h"
#include "common/values/text_routines.h"
#include "leave/leave_calendar.h"
#include "leave/leave_setup.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <algorithm>

namespace velto::leave {

namespace {

QString days2(Money m) { return common::formatMoney(QStringLiteral("0.00"), m); }

QDate firstDayOfPeriod(const QString& period)
{
    return QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
}

QString codeDescription(db::Database& db, const QString& category, const QString& code)
{
    if (code.isEmpty())
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = :C AND CODE = :K"),
                             {{QStringLiteral("C"), category}, {QStringLiteral("K"), code}})
        .asString()
        .trimmed();
}

} // namespace

QString ApprovalText(const QString& approved)
{
    if (approved == QLatin1String("Y"))
        return QStringLiteral("Yes");
    if (approved == QLatin1String("N"))
        return QStringLiteral("No");
    if (approved == QLatin1String("Z"))
        return QStringLiteral("Cancelled");
    if (approved == QLatin1String("R"))
        return QStringLiteral("Deleted");
    if (approved == QLatin1String("W"))
        return QStringLiteral("Withdraw");
    return QString();
}

SickLeaveCycle SickLeaveCycleOf(QDate hired, const QString& logonPeriod)
{
    SickLeaveCycle c;
    if (!hired.isValid())
        return c;
    const int y = common::LeaveYearForDate(logonPeriod, false, hired, QDate()).toInt();
    const QDate monthStart(y, hired.month(), 1);
    if (hired.day() > monthStart.daysInMonth()) {
        // The hire day does not exist in that year's month (29 February).
        c.first = common::MonthEndDate(monthStart);
        c.last = common::MonthEndDate(common::AddYearsClamped(1, c.first.addDays(-1))).addDays(-1);
    } else {
        c.first = QDate(y, hired.month(), hired.day());
        c.last = common::AddYearsClamped(1, c.first).addDays(-1);
    }
    return c;
}

LeaveRecordScreen::LeaveRecordScreen(const LeaveContext& ctx, LeaveRecordSteps& steps, ui::Prompt& prompt,
                                     Rights rights, common::SqlFilter employeeFilter, LeaveEntitlementHook* engine)
    : ctx_(ctx)
    , prompt_(prompt)
    , steps_(steps)
    , rights_(rights)
    , employeeFilter_(std::move(employeeFilter))
    , service_(ctx_, steps, prompt, engine)
    , years_(ctx_)
    , entry_(ctx_, steps, prompt, years_)
{
}

void LeaveRecordScreen::open(const QString& lastEmployee)
{
    db::Database& db = ctx_.database();
    common::SqlFilter query = common::BuildEmployeeSql(
        common::EmployeeSqlContext::of(ctx_.user.userId, ctx_.period.periodYear, ctx_.customer),
        ctx_.variants().originalHireDate);
    query.append(employeeFilter_);
    query.appendText(QStringLiteral("\norder by employee.emp_no"));
    db::Query q(db);
    query.applyTo(q);
    employees_.clear();
    for (q.open(); !q.eof(); q.next()) {
        auto text = [&](const char* c) {
            return q.hasColumn(QLatin1String(c)) ? q.text(QLatin1String(c)).trimmed() : QString();
        };
        LeaveRecordEmployee e;
        e.empNo = text("EMP_NO");
        e.name = text("EMP_NAME");
        e.department = text("DEPARTMENT_CODE");
        e.category = text("CATEGORY_CODE");
        e.jobGrade = text("JOB_GRADE_CODE");
        e.leaveScheme = text("LEAVE_SCHEME");
        e.payGroup = text("PAY_GROUP");
        e.hiredDate = q.date(QStringLiteral("HIRED_DATE"));
        e.terminationDate = q.date(QStringLiteral("TERMINATION_DATE"));
        if (q.hasColumn(QStringLiteral("CONFIRM_DUE_DATE")))
            e.confirmDueDate = q.date(QStringLiteral("CONFIRM_DUE_DATE"));
        if (q.hasColumn(QStringLiteral("LAST_PAYMENT_DATE")))
            e.lastPaymentDate = q.date(QStringLiteral("LAST_PAYMENT_DATE"));
        employees_.push_back(e);
    }
    q.close();
    // An employee paid for the last time before the pay group's year began
    // is not listed; a pay group without a row for the year lists everyone.
    db::Query groupStart(db, QStringLiteral("SELECT START_DATE FROM PGRP_HDR WHERE PAY_GROUP = :G AND [YEAR] = :Y"));
    std::erase_if(employees_, [&](const LeaveRecordEmployee& e) {
        if (!e.lastPaymentDate.isValid())
            return false;
        groupStart.bind(QStringLiteral("G"), e.payGroup);
        groupStart.bind(QStringLiteral("Y"), ctx_.period.periodYear.toInt());
        groupStart.open();
        const QDate start = groupStart.eof() ? QDate() : groupStart.date(QStringLiteral("START_DATE"));
        groupStart.close();
        return start.isValid() && e.lastPaymentDate < start;
    });

    // The category box follows the leave year's CATEGORY.
    const LeaveYearPosition pos = years_.locate(LeaveEmployee{}, LeaveCode{}, false, firstDayOfPeriod(ctx_.period.editPeriod));
    const QString category = pos.found
                                 ? db::Query::scalar(db, QStringLiteral("SELECT CATEGORY FROM LEAVESET WHERE PERIOD = :P"),
                                                     {{QStringLiteral("P"), pos.row.period}})
                                       .asString()
                                       .trimmed()
                                 : QString();
    if (category == QLatin1String("J")) {
        categoryColumn_ = QStringLiteral("JOB_GRADE_CODE");
        categoryCaption_ = QStringLiteral("Job Grade");
    } else if (category == QLatin1String("L")) {
        categoryColumn_ = QStringLiteral("LEAVE_SCHEME");
        categoryCaption_ = QStringLiteral("Leave Scheme");
    } else {
        categoryColumn_ = QStringLiteral("CATEGORY_CODE");
        categoryCaption_ = QStringLiteral("Category");
    }

    index_ = -1;
    if (employees_.empty())
        return;
    int at = 0;
    for (int i = 0; i < int(employees_.size()); ++i)
        if (!lastEmployee.isEmpty() && employees_[size_t(i)].empNo.compare(lastEmployee, Qt::CaseInsensitive) == 0)
            at = i;
    moveTo(at);
    // Once the first employee is shown, the list is opened again on the
    // dates of the leave year the set-up now stands on, keeping the
    // employee's year: an anniversary window applies from the next
    // employee chosen on.
    if (windowStart_ != leaveYearStart_ || windowEnd_ != leaveYearEnd_) {
        windowStart_ = leaveYearStart_;
        windowEnd_ = leaveYearEnd_;
        reloadApplications();
    }
    if (ctx_.isMaintenanceUser())
        prompt_.info(QStringLiteral("start date %1  End Date %2")
                         .arg(leaveYearStart_.toString(QStringLiteral("dd/MM/yyyy")),
                              leaveYearEnd_.toString(QStringLiteral("dd/MM/yyyy"))));
}

const LeaveRecordEmployee* LeaveRecordScreen::employee() const
{
    return index_ >= 0 && index_ < int(employees_.size()) ? &employees_[size_t(index_)] : nullptr;
}

void LeaveRecordScreen::chooseEmployee(const QString& empNo)
{
    const QString wanted = empNo.trimmed();
    for (int i = 0; i < int(employees_.size()); ++i)
        if (employees_[size_t(i)].empNo.compare(wanted, Qt::CaseInsensitive) == 0) {
            moveTo(i);
            return;
        }
    throw Error(QStringLiteral("Unable to locate Employee#") + empNo);
}

void LeaveRecordScreen::moveTo(int index)
{
    if (employees_.empty())
        return;
    index_ = std::clamp(index, 0, int(employees_.size()) - 1);
    refreshEmployee();
}

void LeaveRecordScreen::refreshEmployee()
{
    const LeaveRecordEmployee* e = employee();
    if (!e)
        return;
    leaveEmployee_ = LeaveEmployee::load(ctx_, e->empNo);
    entry_.setEmployee(leaveEmployee_);
    const LeaveYearPosition pos =
        years_.locate(leaveEmployee_, LeaveCode::load(ctx_, QStringLiteral("ANNU")), false, firstDayOfPeriod(ctx_.period.editPeriod));
    serviceCaption_ = ServiceLengthOf(ctx_, leaveEmployee_, pos.row, QString()).caption;
    const SchemeStart scheme = SchemeStartDate(leaveEmployee_);
    hireCaption_ = scheme.caption.isEmpty() ? QStringLiteral("Hired Date") : scheme.caption;
    hireShown_ = scheme.date.isValid() ? scheme.date : leaveEmployee_.hiredDate;
    setWindow();
    reloadApplications();
}

void LeaveRecordScreen::setWindow()
{
    const LeaveCode annual = LeaveCode::load(ctx_, QStringLiteral("ANNU"));
    const QDate periodStart = firstDayOfPeriod(ctx_.period.editPeriod);
    const LeaveYearPosition pos = years_.locate(leaveEmployee_, annual, true, periodStart);
    leaveYearStart_ = pos.row.startDate;
    leaveYearEnd_ = pos.row.endDate;
    if (ctx_.settings.anniversary() && IsAnniversaryLeave(pos.prorateMethod, annual)) {
        const QDate anniversary = SchemeStartDate(leaveEmployee_).date;
        if (anniversary.isValid()) {
            const int year = common::LeaveYearForDate(ctx_.period.editPeriod, false, anniversary, QDate::currentDate()).toInt();
            if (ctx_.variants().annualLeaveByMonthSlots) {
                windowStart_ = common::AddYearsClamped(year - anniversary.year(), anniversary);
                windowEnd_ = common::AddYearsClamped(1, windowStart_).addDays(-1);
                if (ctx_.isMaintenanceUser())
                    prompt_.info(QStringLiteral("Date ") + windowStart_.toString(QStringLiteral("dd/MM/yyyy"))
                                 + QStringLiteral(" to Date ") + windowEnd_.toString(QStringLiteral("dd/MM/yyyy")));
            } else {
                windowStart_ = QDate(year, anniversary.month(), 1);
                // The end of the twelfth month.
                windowEnd_ = common::MonthEndDate(windowStart_.addDays(330 + windowStart_.daysInMonth()));
            }
            windowYear_ = windowStart_.toString(QStringLiteral("yyyy"));
            return;
        }
    }
    windowStart_ = pos.row.startDate;
    windowEnd_ = pos.row.endDate;
    windowYear_ = pos.row.startDate.isValid() ? pos.row.startDate.toString(QStringLiteral("yyyy")) : QString();
}

void LeaveRecordScreen::reloadApplications()
{
    applications_.clear();
    const LeaveRecordEmployee* e = employee();
    if (!e)
        return;
    db::Query q(ctx_.database(),
                QStringLiteral("SELECT * FROM EMPLEAVE WHERE EMPCODE = :E AND (((START_DATE >= :STDATE1 AND "
                               "START_DATE <= :STDATE2) OR (END_DATE >= :ENDDATE1 AND END_DATE <= :ENDDATE2)) "
                               "OR ([YEAR] = :YEAR)) ORDER BY START_DATE, LEAVE_CODE, ID"));
    q.bind(QStringLiteral("E"), e->empNo);
    q.bind(QStringLiteral("STDATE1"), windowStart_);
    q.bind(QStringLiteral("STDATE2"), windowEnd_);
    q.bind(QStringLiteral("ENDDATE1"), windowStart_);
    q.bind(QStringLiteral("ENDDATE2"), windowEnd_);
    q.bind(QStringLiteral("YEAR"), windowYear_);
    for (q.open(); !q.eof(); q.next()) {
        LeaveApplication a = LeaveApplication::fromQuery(q);
        if (!quickFilter_.isEmpty() && a.leaveCode != quickFilter_)
            continue;
        applications_.append(a);
    }
}

void LeaveRecordScreen::setQuickFilter(const QString& code)
{
    const QString c = code.trimmed();
    if (!c.isEmpty() && !isLeaveCode(c))
        throw Error(QStringLiteral("Invalid Code!"));
    quickFilter_ = c;
    reloadApplications();
}

QString LeaveRecordScreen::categoryValue(const LeaveRecordEmployee& e) const
{
    if (categoryColumn_ == QLatin1String("JOB_GRADE_CODE"))
        return e.jobGrade;
    if (categoryColumn_ == QLatin1String("LEAVE_SCHEME"))
        return e.leaveScheme;
    return e.category;
}

QString LeaveRecordScreen::categoryDescription(const LeaveRecordEmployee& e) const
{
    const char* category = categoryColumn_ == QLatin1String("JOB_GRADE_CODE") ? "JOB"
                           : categoryColumn_ == QLatin1String("LEAVE_SCHEME") ? "LSC"
                                                                              : "CAT";
    return codeDescription(ctx_.database(), QLatin1String(category), categoryValue(e));
}

QString LeaveRecordScreen::departmentDescription(const LeaveRecordEmployee& e) const
{
    return codeDescription(ctx_.database(), QStringLiteral("DEP"), e.department);
}

QList<std::pair<QString, QString>> LeaveRecordScreen::leaveCodes() const
{
    QList<std::pair<QString, QString>> out;
    db::Query q(ctx_.database(), QStringLiteral("SELECT CODE, [DESC], FIL, N2CLAIM FROM CODE WHERE CATEGORY = 'LEA' ORDER BY CODE"));
    for (q.open(); !q.eof(); q.next()) {
        const QString fil = q.text(QStringLiteral("FIL")).trimmed();
        if (!fil.isEmpty() && fil != QLatin1String("B") && fil != leaveEmployee_.sex)
            continue;
        const QString scheme = q.text(QStringLiteral("N2CLAIM")).trimmed();
        if (!scheme.isEmpty() && common::PickListedValue(scheme, leaveEmployee_.leaveScheme) != leaveEmployee_.leaveScheme)
            continue;
        out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed()});
    }
    return out;
}

bool LeaveRecordScreen::isLeaveCode(const QString& code) const
{
    return LeaveCode::load(ctx_, code).exists;
}

QString LeaveRecordScreen::takenToMonth(const QString& leaveCode, int month, const QString& year) const
{
    const LeaveRecordEmployee* e = employee();
    if (!e)
        return days2(Money());
    db::Query q(ctx_.database(), QStringLiteral("SELECT SUM([DAY]) AS D FROM LEAV_TRX WHERE APPROVED = 'Y' AND EMPCODE = :E "
                                                "AND [YEAR] = :Y AND [MONTH] >= 1 AND [MONTH] <= :M AND LEAVE_CODE = :C"));
    q.bind(QStringLiteral("E"), e->empNo);
    q.bind(QStringLiteral("Y"), year.toInt());
    q.bind(QStringLiteral("M"), month);
    q.bind(QStringLiteral("C"), leaveCode);
    q.open();
    return days2(q.eof() ? Money() : q.money(QStringLiteral("D")));
}

LeaveSummary LeaveRecordScreen::summary(const QString& leaveCode) const
{
    LeaveSummary s;
    const LeaveRecordEmployee* e = employee();
    if (!e)
        return s;
    db::Database& db = ctx_.database();
    const QString& period = ctx_.period.editPeriod;
    const LeaveCode code = LeaveCode::load(ctx_, leaveCode);
    const LeaveYearPosition pos = years_.locate(leaveEmployee_, code, true, firstDayOfPeriod(period));
    s.leaveYear = pos.period;
    int startYear = pos.startYear;
    int startMonth = pos.startMonth;
    if (IsAnniversaryLeave(pos.prorateMethod, code)) {
        const QDate start = ServiceStartDate(ctx_, leaveEmployee_, QString(), true);
        if (start.isValid()) {
            startMonth = start.month();
            s.leaveYear = common::LeaveYearForDate(period, false, start, QDate());
            startYear = s.leaveYear.toInt();
        }
    }
    s.ledgerYear = s.leaveYear;
    if (common::LeaveVarBudgetFlag(db, leaveCode) != QLatin1String("C")) {
        s.ledgerMonth = common::FinancialMonthNo(period, startYear, startMonth);
    } else {
        s.leaveYear = s.ledgerYear = period.left(4);
        s.ledgerMonth = common::FinancialMonthNo(period, period.left(4).toInt(), 1);
    }

    db::Query ent(db, QStringLiteral("SELECT [FULL], BF, AVAIL, [CURRENT] FROM EMPENT WHERE EMPCODE = :E AND FIN_PERIOD = :Y "
                                     "AND LEAVE_CODE = :C"));
    ent.bind(QStringLiteral("E"), e->empNo);
    ent.bind(QStringLiteral("Y"), s.leaveYear);
    ent.bind(QStringLiteral("C"), leaveCode);
    ent.open();
    if (!ent.eof()) {
        s.yrEntitle = ent.money(QStringLiteral("FULL"));
        s.bf = ent.money(QStringLiteral("BF"));
        s.adjust = ent.money(QStringLiteral("AVAIL"));
        s.forfeit = ent.money(QStringLiteral("CURRENT"));
    }
    ent.close();

    db::Query month(db, QStringLiteral("SELECT TXTOTAL, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD = :F "
                                       "AND EMPCODE = :E AND LEAVE_CODE = :C AND [YEAR] = :Y AND [MONTH] = :M"));
    auto find = [&](const QString& m) {
        month.bind(QStringLiteral("F"), s.leaveYear);
        month.bind(QStringLiteral("E"), e->empNo);
        month.bind(QStringLiteral("C"), leaveCode);
        month.bind(QStringLiteral("Y"), s.ledgerYear);
        month.bind(QStringLiteral("M"), m);
        month.open();
        return !month.eof();
    };
    const QString lineHead = leaveCode + QStringLiteral(" Leave Taken at as Prd 12 : ");
    if (find(QStringLiteral("12")))
        s.yearEndLine = lineHead + days2(month.money(QStringLiteral("TXTAKE"))) + QStringLiteral(" Bal : ")
                        + days2(month.money(QStringLiteral("TXBALANCE")));
    else
        s.yearEndLine = lineHead + QStringLiteral("0.00 Bal : 0.00");
    month.close();
    if (find(s.ledgerMonth)) {
        s.ytdEntitle = month.money(QStringLiteral("TXTOTAL"));
        s.totalEntitle = month.money(QStringLiteral("TXENTITLE"));
        s.taken = days2(month.money(QStringLiteral("TXTAKE")));
        s.balance = month.money(QStringLiteral("TXBALANCE"));
        return s;
    }
    month.close();
    s.taken = takenToMonth(leaveCode, s.ledgerMonth.toInt(), s.ledgerYear);
    s.yearEndLine = lineHead + takenToMonth(leaveCode, 12, s.ledgerYear);
    return s;
}

std::optional<std::vector<LeaveDayRow>> LeaveRecordScreen::dayRowsOf(const LeaveApplication& app) const
{
    if (ctx_.isLocked(app.empCode))
        throw Error(QStringLiteral("Access Record is denied by access control !"));
    if (app.approved == QLatin1String("C"))
        return std::nullopt;
    std::vector<LeaveDayRow> rows;
    db::Query q(ctx_.database(), QStringLiteral("SELECT * FROM LEAV_TRX WHERE EMPCODE = :E AND ID = :ID ORDER BY [DATE], RID"));
    q.bind(QStringLiteral("E"), app.empCode);
    q.bind(QStringLiteral("ID"), app.id);
    for (q.open(); !q.eof(); q.next()) {
        LeaveDayRow r;
        r.rid = q.integer(QStringLiteral("RID"));
        r.leaveCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
        r.empCode = q.text(QStringLiteral("EMPCODE")).trimmed();
        r.date = q.date(QStringLiteral("DATE"));
        r.day = q.money(QStringLiteral("DAY"));
        r.hour = q.money(QStringLiteral("HOUR"));
        r.approved = q.text(QStringLiteral("APPROVED")).trimmed();
        r.period = q.text(QStringLiteral("PERIOD")).trimmed();
        r.cycle = q.text(QStringLiteral("CYCLE")).trimmed();
        r.currentMonthType = q.text(QStringLiteral("C_L_TYPE")).trimmed();
        r.year = int(q.integer(QStringLiteral("YEAR")));
        r.month = int(q.integer(QStringLiteral("MONTH")));
        rows.push_back(r);
    }
    return rows;
}

void LeaveRecordScreen::storeDayRows(LeaveApplication& app, const std::vector<LeaveDayRow>& rows)
{
    if (readOnly())
        throw Error(QStringLiteral("The leave record is read-only for this user."));
    db::Database& db = ctx_.database();
    db::Transaction tx(db);
    db::Query up(db, QStringLiteral("UPDATE LEAV_TRX SET PERIOD = :P, CYCLE = :CY, C_L_TYPE = :T, [DAY] = :D, [HOUR] = :H "
                                    "WHERE RID = :R"));
    for (const LeaveDayRow& r : rows) {
        up.bind(QStringLiteral("P"), r.period);
        up.bind(QStringLiteral("CY"), r.cycle);
        up.bind(QStringLiteral("T"), r.currentMonthType);
        up.bind(QStringLiteral("D"), r.day);
        up.bind(QStringLiteral("H"), r.hour);
        up.bind(QStringLiteral("R"), r.rid);
        up.exec();
    }
    const bool days = dayEditable();
    if (days || (hourEditable(app) && !rows.empty() && !rows.front().empCode.isEmpty())) {
        // The application follows its day rows, whatever their approval.
        Money total;
        for (const LeaveDayRow& r : rows)
            total += days ? r.day : r.hour;
        db::Query::run(db,
                       days ? QStringLiteral("UPDATE EMPLEAVE SET [DAY] = :V WHERE AUTOINC = :A")
                            : QStringLiteral("UPDATE EMPLEAVE SET [HOUR] = :V WHERE AUTOINC = :A"),
                       {{QStringLiteral("V"), total}, {QStringLiteral("A"), app.autoInc}});
        (days ? app.day : app.hour) = total;
        const LeaveSummary s = summary(app.leaveCode);
        steps_.recomputeLedger(app.empCode, app.leaveCode, s.leaveYear);
        if (!rows.empty() && QString::number(rows.back().year) != s.leaveYear)
            steps_.recomputeLedger(app.empCode, rows.back().leaveCode, QString::number(rows.back().year));
    }
    tx.commit();
}

bool LeaveRecordScreen::hourEditable(const LeaveApplication& app) const
{
    return ctx_.variants().hourLeavePerWorkingDay
           && LeaveCode::load(ctx_, app.leaveCode).hours();
}

QStringList LeaveRecordScreen::shiftHours() const
{
    QStringList out;
    db::Query q(ctx_.database(), QStringLiteral("SELECT [HOUR], SHIFT, SHIFT_DESCR FROM lv_paygrp_shift WHERE PAY_GROUP = :G "
                                                "ORDER BY SHIFT"));
    q.bind(QStringLiteral("G"), leaveEmployee_.payGroup);
    for (q.open(); !q.eof(); q.next())
        out << days2(q.money(QStringLiteral("HOUR"))) + QStringLiteral("  ") + q.text(QStringLiteral("SHIFT")).trimmed()
                   + QStringLiteral("  ") + q.text(QStringLiteral("SHIFT_DESCR")).trimmed();
    return out;
}

QStringList LeaveRecordScreen::payPeriods() const
{
    QStringList out;
    db::Query q(ctx_.database(), QStringLiteral("SELECT PERIOD, START_DATE, MID_DATE, END_DATE FROM PGRP_TRX WHERE "
                                                "PAY_GROUP = :G AND [YEAR] = :Y ORDER BY PERIOD"));
    q.bind(QStringLiteral("G"), leaveEmployee_.payGroup);
    q.bind(QStringLiteral("Y"), ctx_.period.periodYear.toInt());
    const QString f = QStringLiteral("dd/MM/yyyy");
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("PERIOD")).trimmed() + QStringLiteral("  ") + q.date(QStringLiteral("START_DATE")).toString(f)
                   + QStringLiteral("  ") + q.date(QStringLiteral("MID_DATE")).toString(f) + QStringLiteral("  ")
                   + q.date(QStringLiteral("END_DATE")).toString(f);
    return out;
}

SickLeaveCycle LeaveRecordScreen::sickLeaveCycle() const
{
    return SickLeaveCycleOf(leaveEmployee_.hiredDate, ctx_.period.editPeriod);
}

std::vector<LeaveDayRow> LeaveRecordScreen::sickLeaveRows() const
{
    std::vector<LeaveDayRow> rows;
    const SickLeaveCycle c = sickLeaveCycle();
    if (!c.first.isValid())
        return rows;
    db::Query q(ctx_.database(), QStringLiteral("SELECT LEAVE_CODE, [DATE], [YEAR], [MONTH], [DAY], [HOUR] FROM LEAV_TRX "
                                                "WHERE EMPCODE = :E AND LEAVE_CODE = 'SICK' AND [DATE] >= :D1 AND "
                                                "[DATE] <= :D2 AND APPROVED = 'Y' ORDER BY [DATE] DESC"));
    q.bind(QStringLiteral("E"), leaveEmployee_.empNo);
    q.bind(QStringLiteral("D1"), c.first);
    q.bind(QStringLiteral("D2"), c.last);
    for (q.open(); !q.eof(); q.next()) {
        LeaveDayRow r;
        r.leaveCode = q.text(QStringLiteral("LEAVE_CODE")).trimmed();
        r.date = q.date(QStringLiteral("DATE"));
        r.year = int(q.integer(QStringLiteral("YEAR")));
        r.month = int(q.integer(QStringLiteral("MONTH")));
        r.day = q.money(QStringLiteral("DAY"));
        r.hour = q.money(QStringLiteral("HOUR"));
        rows.push_back(r);
    }
    return rows;
}

QString LeaveRecordScreen::calendarHint(int year, int month, int day) const
{
    if (day <= 0 || leaveEmployee_.empNo.isEmpty())
        return QString();
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QString();
    const QDate date(year, month, std::min(day, first.daysInMonth()));
    QString hint;
    db::Query q(ctx_.database(), QStringLiteral("SELECT LEAVE_CODE, [DAY], [HOUR] FROM LEAV_TRX WHERE EMPCODE = :E AND "
                                                "[DATE] = :D ORDER BY LEAVE_CODE, EMPCODE, [DATE], ID"));
    q.bind(QStringLiteral("E"), leaveEmployee_.empNo);
    q.bind(QStringLiteral("D"), date);
    for (q.open(); !q.eof(); q.next())
        hint += q.text(QStringLiteral("LEAVE_CODE")).trimmed() + QStringLiteral(" : ")
                + days2(q.money(QStringLiteral("DAY")) + q.money(QStringLiteral("HOUR")));
    q.close();
    if (leaveEmployee_.hasEmployment) {
        LeaveApplication app;
        app.empCode = leaveEmployee_.empNo;
        app.startDate = app.endDate = date;
        const LeaveCode code;
        LeaveCalendar calendar(ctx_, leaveEmployee_, code, years_.locate(leaveEmployee_, code, true, date).row, app);
        if (calendar.IsLeaveHoliday(date)) {
            db::Query h(ctx_.database(), QStringLiteral("SELECT [DESC] FROM PUBLIC WHERE [DATE] = :D AND (STATE = '' OR "
                                                        "STATE IS NULL OR STATE = 'STD' OR STATE = :S)"));
            h.bind(QStringLiteral("D"), date);
            h.bind(QStringLiteral("S"), leaveEmployee_.state);
            h.open();
            if (!h.eof())
                hint += h.text(QStringLiteral("DESC")).trimmed();
        }
    }
    return hint;
}

QStringList LeaveRecordScreen::dependantNrics() const
{
    QStringList out;
    db::Query q(ctx_.database(), QStringLiteral("SELECT IC_PASSPORT_NUM FROM FAMILY WHERE EMP_CODE = :E AND "
                                                "(RELATIONSHIP = 'SON' OR RELATIONSHIP = 'DAUGHTER') ORDER BY IC_PASSPORT_NUM"));
    q.bind(QStringLiteral("E"), leaveEmployee_.empNo);
    for (q.open(); !q.eof(); q.next())
        out << q.text(QStringLiteral("IC_PASSPORT_NUM")).trimmed();
    return out;
}

QList<std::pair<QString, QString>> LeaveRecordScreen::panelClinics() const
{
    QList<std::pair<QString, QString>> out;
    if (!ctx_.database().tableExists(QStringLiteral("PANEL")))
        return out;
    db::Query q(ctx_.database(), QStringLiteral("SELECT P.CODE, C.[DESC] FROM PANEL P JOIN CODE C ON C.CATEGORY = 'HOS' AND "
                                                "C.CODE = P.CODE WHERE P.EMPCODE = :E ORDER BY P.ID"));
    q.bind(QStringLiteral("E"), leaveEmployee_.empNo);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed()});
    return out;
}

} // namespace velto::leave
