/*
 * Fills the WKLEAVE work table for the login user with at most one row per employee and leave
 * code. The leave year is found first, because its key decides which years are read and its start
 * date splits the in-lieu credits. Codes, employees, day lengths and approved leave are then read
 * up front, while entitlement, ledger and in-lieu queries are prepared once and bound again as the
 * loops need them. A code with an EMPENT row takes its figures from the EMP_LVTX ledger, and one
 * without falls back on approved LEAV_TRX sums. Codes beginning with LIEU have their main figures
 * replaced from EMPLIEU on both paths. The old rows are deleted and the new ones inserted in one
 * transaction.
 */
#include "reports/leave/leave_work_table.h"

#include "common/records/pay_group_period.h"
#include "common/session/stored_settings.h"
#include "common/sql/employee_sql.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "common/values/text_routines.h"
#include "leave/leave_allocation_lookup.h"
#include "leave/leave_setup.h"
#include "leave/leave_year.h"
#include "leave/leave_year_text.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>
#include <array>

namespace velto::reports {

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// The day sums of one employee and leave code, by leave-year month.
struct MonthSum {
    int year = 0;
    int month = 0;
    Money days;
    // Kept apart from the days because turning hours into days needs the day length of the
    // employee's pay group, which the grouped query does not know.
    Money hours;
};

// One employee of the selection.
struct Employee {
    QString empNo, empName, payGroup, leaveScheme, oldLeaveScheme;
    QDate hired, change, termination;
    QHash<QString, QString> groups;   // WKLEAVE group column -> value
    Money salary;
    double daysPerWeek = 0;
};

// One leave code of the build. n2Claim is a pick list tested against the employee's leave scheme,
// and a varBudget of "A" or "C" moves the code to another leave year than the LEAVESET one.
struct Code {
    QString code, n2Claim, varBudget, method;
};

// One EMPENT row. The field names follow the table, not the report: avail ends up in the row's
// ADJU column and current in its FORFEIT column.
struct Entitlement {
    Money full, bf, current, avail;
};

// One EMP_LVTX month. The month stays text because it is compared with the text month number from
// FinancialMonthNo, and "12" marks the year-end row. The take figure is cumulative within the
// year.
struct LedgerRow {
    QString month;
    Money total, entitle, take, balance;
};

// One WKLEAVE row as it is filled.
struct WorkRow {
    QString leaveCode;
    Money fullEnt, aEntitle, txTotal, txEntitle, bf, adju, forfeit, taken, avail, ytdBal, ytdEnt, allocated;
    // Set only when the employee has an entitlement row and a ledger row for the month. An accrual
    // is also missing when the days per week are zero.
    std::optional<Money> mtd, accrual;
    std::array<Money, 12> months{};
    bool costCentre = false;   // COST_CENTRE_CODE filled with the month-to-date balance
};

// Trims before cutting, so leading blanks do not use up the width.
QString cut(const QString& text, int width) { return text.trimmed().left(width); }

} // namespace

// True for the methods under which annual leave is counted from the employee's own service start
// month instead of the LEAVESET year.
bool IsAnniversaryProrate(const QString& m)
{
    return m == QLatin1String("A") || m == QLatin1String("Z") || m == QLatin1String("B");
}

// Returns the leave year that covers the login period, or a calendar-year substitute with found
// left false, so a caller can tell the two apart.
LoginLeaveYear FindLoginLeaveYear(db::Database& db, const LeaveReportContext& ctx, ui::Prompt& prompt)
{
    LoginLeaveYear y;
    db::Table t(db, QStringLiteral("LEAVESET"));
    t.setIndex(QStringLiteral("PERIOD"));
    t.open();
    const QString key = common::FindLeaveSetup(db, t, ctx.loginPeriod, QString(), ctx.anniversaryMode, prompt);
    // The lookup moves t itself, so the method and dates below come from the row it stopped on. A
    // key with the table at its end counts as not found.
    if (!key.isEmpty() && !t.eof()) {
        y.found = true;
        y.key = key;
        y.prorateMethod = t.text(QStringLiteral("PRORATE_METHOD")).trimmed();
        y.start = t.date(QStringLiteral("START_DATE"));
        y.end = t.date(QStringLiteral("END_DATE"));
        return y;
    }
    // No row covers the month: the year keeps the login year and the
    // method comes from the last row; months count from January.
    y.key = ctx.loginYear();
    // A login year that is not a number converts to 0, for which QDate is invalid; the in-lieu
    // routines therefore test the year start before comparing with it.
    y.start = QDate(ctx.loginYear().toInt(), 1, 1);
    y.end = QDate(ctx.loginYear().toInt(), 12, 31);
    t.last();
    if (!t.eof())
        y.prorateMethod = t.text(QStringLiteral("PRORATE_METHOD")).trimmed();
    return y;
}

// Gives the part of the yearly entitlement earned by the end of the current month, or by the
// termination date if there is one. Each band is (from, (to, entitlement)). For example, service
// from 1 July 2020 and current month June 2023 count 1 January to 30 June, 181 days, in service
// year 4; a band from 3 to 5 worth 14 days gives 14 * 181 / 365, about 6.94 days.
Money ProratedEntitlementToDate(const ProrateInput& in, const QList<std::pair<double, std::pair<double, double>>>& bands)
{
    if (!in.serviceStart.isValid() || in.curYear <= 0 || in.curMonth < 1 || in.curMonth > 12)
        return Money();
    QDate start = in.serviceStart;
    // Service that began in another year counts from 1 January; service that began this year
    // counts from its own first day.
    if (start.year() != in.curYear) start = QDate(in.curYear, 1, 1);
    const QDate end = in.terminationDate.isValid() ? in.terminationDate
                                                   : common::MonthEndDate(QDate(in.curYear, in.curMonth, 1));
    // Counts calendar years touched, not full years served: December 2022 to January 2023 is
    // already 2.
    const int serviceYears = end.year() - in.serviceStart.year() + 1;
    Money entitlement;
    for (const auto& b : bands) {
        // The lower bound is exclusive and the upper inclusive, so bands 0 to 2 and 2 to 5 do not
        // both match year 2; it belongs to the first. When no band matches, the entitlement stays
        // zero.
        if (b.first < serviceYears && serviceYears <= b.second.first) {
            entitlement = Money::fromDouble(b.second.second);
            break;
        }
    }
    const qint64 days = start.daysTo(end) + 1;
    // Multiplying before dividing leaves the rounding to the last step. Both end days are included
    // in the count, hence the added 1 above.
    return entitlement.mul(days).div(qint64(QDate::isLeapYear(end.year()) ? 366 : 365));
}

// Values leave days in money through a daily rate of twelve monthly salaries over 52 working
// weeks. A salary of 2600 at 5 days a week gives 31200 / 260 = 120 a day, so 3.5 days are worth
// 420. Zero days per week would divide by zero and returns no value instead.
std::optional<Money> LeaveAccrual(Money monthlySalary, double daysPerWeek, Money days)
{
    if (daysPerWeek == 0) return std::nullopt;
    const Money daily = monthlySalary.mul(qint64(12)).div(daysPerWeek * 52, 2);
    return days.mul(daily.toDouble(), 2);
}

LeaveWorkTableBuilder::LeaveWorkTableBuilder(db::Database& db, const LeaveReportContext& ctx, const ReportCriteria& criteria,
                                             ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), ctx_(ctx), c_(criteria), prompt_(prompt), progress_(progress)
{
}

// Builds the employee query from the criteria. For employees and departments a ticked list takes
// the place of the range; cost centres and companies have no range here, so an empty list adds no
// condition. EMPSERV is joined on the user's own rows, so those must be in place before the build
// or no employee is found.
common::SqlFilter LeaveWorkTableBuilder::EmployeeStatement() const
{
    common::SqlFilter f;
    f.appendText(s("SELECT EMPLOYEE.OLD_LVSCHEME, EMPLOYEE.DIVISION_CODE AS DIVISION_CODE, EMPSERV.COMPANY AS COMPANY_CODE, "
                   "EMPLOYEE.CHANGE_DATE, EMPSERV.COST_CENTRE AS COST_CENTRE_CODE, EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, "
                   "EMPLOYEE.PAY_GROUP, "));
    // Both variants deliver the column as HIRED_DATE, so readEmployees need not know which date
    // was chosen.
    f.appendText(ctx_.originalHireDate ? s("EMPLOYEE.ORIGINAL_HIRED_DATE AS HIRED_DATE, ") : s("EMPLOYEE.HIRED_DATE, "));
    f.appendText(s("EMPSERV.NEW_SALARY, EMPLOYEE.DAY_WORK_PERWEEK, EMPLOYEE.LAST_PAYMENT_DATE, "
                   "EMPSERV.DEPARTMENT AS DEPARTMENT_CODE, EMPSERV.SECTION AS SECTION_CODE, EMPLOYEE.TERMINATION_DATE, "
                   "EMPLOYEE.LEAVE_SCHEME FROM EMPLOYEE, EMPSERV WHERE (EMPSERV.EMP_NO = EMPLOYEE.EMP_NO) "
                   "AND (EMPSERV.USERID = :USERID) "));
    f.params.append({s("USERID"), ctx_.userId});
    if (!c_.selectedCostCentres.isEmpty())
        f.append(common::AppendSelectedCodesFilter(c_.selectedCostCentres, s("CST"), s("AND")));
    if (!c_.selectedEmployees.isEmpty()) {
        f.append(common::AppendSelectedCodesFilter(c_.selectedEmployees, s("EMP_NO"), s("AND")));
    } else {
        f.appendText(s("AND (EMPLOYEE.EMP_NO >= :EMP_NO1 AND EMPLOYEE.EMP_NO <= :EMP_NO2) "));
        f.params.append({s("EMP_NO1"), c_.employees.from});
        f.params.append({s("EMP_NO2"), c_.employees.last()});
    }
    if (!c_.selectedCompanies.isEmpty())
        f.append(common::AppendSelectedCodesFilter(c_.selectedCompanies, s("COM"), s("AND")));
    if (!c_.selectedDepartments.isEmpty()) {
        f.append(common::AppendSelectedCodesFilter(c_.selectedDepartments, s("DEP"), s("AND")));
    } else if (c_.sectionRange) {
        // After a section sort the range lists hold section codes.
        f.appendText(s("AND (EMPLOYEE.SECTION_CODE >= :DEPCODE1 AND EMPLOYEE.SECTION_CODE <= :DEPCODE2) "));
        f.params.append({s("DEPCODE1"), c_.departments.from});
        f.params.append({s("DEPCODE2"), c_.departments.last()});
    } else {
        f.appendText(s("AND (EMPSERV.DEPARTMENT >= :DEPCODE1 AND EMPSERV.DEPARTMENT <= :DEPCODE2) "));
        f.params.append({s("DEPCODE1"), c_.departments.from});
        f.params.append({s("DEPCODE2"), c_.departments.last()});
    }
    // These filters extend the WHERE clause and so have to be appended before the ORDER BY.
    f.append(ctx_.loginEmployeeFilter);
    f.append(ctx_.queryFilter);
    f.appendText(s(" ORDER BY EMPLOYEE.EMP_NO"));
    return f;
}

namespace {

// The leave codes of the build: the ticked codes, annual and sick leave,
// or the code range.
QList<Code> readCodes(db::Database& db, const ReportCriteria& c)
{
    QList<Code> codes;
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT CODE, N2CLAIM, VAR_BUDGET, METHOD FROM CODE WHERE CATEGORY = :CAT "));
    f.params.append({s("CAT"), s("LEA")});
    if (!c.selectedCodes.isEmpty()) {
        f.append(common::AppendSelectedCodesFilter(c.selectedCodes, s("LV1"), s("AND")));
    } else if (c.annualAndSickOnly) {
        f.appendText(s("AND (CODE = :LVCODE1 OR CODE = :LVCODE2) "));
        f.params.append({s("LVCODE1"), s("ANNU")});
        f.params.append({s("LVCODE2"), s("SICK")});
    } else {
        f.appendText(s("AND CODE >= :LVCODE1 AND CODE <= :LVCODE2 "));
        f.params.append({s("LVCODE1"), c.codes.from});
        f.params.append({s("LVCODE2"), c.codes.to});
    }
    // The code order set here is also the order in which each employee's rows are written.
    f.appendText(s("ORDER BY CATEGORY, CODE"));
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next())
        codes.append({q.text(s("CODE")).trimmed(), q.text(s("N2CLAIM")).trimmed(), q.text(s("VAR_BUDGET")).trimmed(),
                      q.text(s("METHOD")).trimmed()});
    return codes;
}

// The employees of the statement, leavers of the period left out unless
// terminated staff are included.
QList<Employee> readEmployees(db::Database& db, const common::SqlFilter& statement, const LeaveReportContext& ctx,
                              const ReportCriteria& c)
{
    QList<Employee> employees;
    db::Query q(db);
    statement.applyTo(q);
    for (q.open(); !q.eof(); q.next()) {
        // The check is handed the query at its current row, so a column of EmployeeStatement that
        // is not read below may still be needed there.
        if (!c.includeTerminated && !common::EmployeeWithinPeriod(&db, q, ctx.loginPeriod))
            continue;
        Employee e;
        e.empNo = q.text(s("EMP_NO")).trimmed();
        e.empName = q.text(s("EMP_NAME"));
        e.payGroup = q.text(s("PAY_GROUP")).trimmed();
        e.leaveScheme = q.text(s("LEAVE_SCHEME")).trimmed();
        e.oldLeaveScheme = q.text(s("OLD_LVSCHEME")).trimmed();
        e.hired = q.date(s("HIRED_DATE"));
        e.change = q.date(s("CHANGE_DATE"));
        e.termination = q.date(s("TERMINATION_DATE"));
        // The keys are the WKLEAVE column names, which lets WorkLeaveWriter pick a value by the
        // name of the group column.
        for (const char* col : {"DEPARTMENT_CODE", "COST_CENTRE_CODE", "COMPANY_CODE", "SECTION_CODE", "DIVISION_CODE"})
            e.groups.insert(s(col), cut(q.text(s(col)), 8));
        e.salary = q.money(s("NEW_SALARY"));
        e.daysPerWeek = q.dbl(s("DAY_WORK_PERWEEK"));
        employees.append(e);
    }
    return employees;
}

// Reads the approved leave of all employees in one grouped query, so the employee loop only has to
// look up a key such as "E001|ANNU". The list of years must not be empty, as it forms the IN list;
// FillWorkTable passes at least the leave year's key.
QHash<QString, QList<MonthSum>> readApprovedLeave(db::Database& db, const QStringList& years)
{
    // Employee|code -> the approved days and hours of each year and month.
    QHash<QString, QList<MonthSum>> approved;
    QStringList refs;
    common::SqlFilter f = common::SqlFilter::constant(
        s("SELECT EMPCODE, LEAVE_CODE, [YEAR], [MONTH], SUM([DAY]) AS DAY1, SUM([HOUR]) AS HOUR1 FROM LEAV_TRX WHERE "));
    for (const QString& y : years) refs << f.addParam(y.toInt());
    f.appendText(s("[YEAR] IN (") + refs.join(s(", ")) + s(") AND APPROVED = 'Y' "
                   "GROUP BY EMPCODE, LEAVE_CODE, [YEAR], [MONTH] ORDER BY EMPCODE, LEAVE_CODE, [YEAR], [MONTH]"));
    db::Query q(db);
    f.applyTo(q);
    for (q.open(); !q.eof(); q.next())
        approved[q.text(s("EMPCODE")).trimmed() + QLatin1Char('|') + q.text(s("LEAVE_CODE")).trimmed()].append(
            {int(q.integer(s("YEAR"))), int(q.integer(s("MONTH"))), q.money(s("DAY1")), q.money(s("HOUR1"))});
    return approved;
}

} // namespace

namespace {

// Entitlement bands by leave scheme, read when first needed.
class WorkLeaveBands {
public:
    using Bands = QList<std::pair<double, std::pair<double, double>>>;

    explicit WorkLeaveBands(db::Database& db)
        : query_(db, s("SELECT [FROM], [TO], ENTILEMENT FROM ALLOCATE WHERE CODE = :CODE ORDER BY [FROM], RID"))
    {
    }

    // Returns a reference into the cache. A later call can insert another scheme and move the
    // stored lists, so use the result before calling again. A scheme without bands is cached as an
    // empty list and is not queried a second time.
    const Bands& of(const QString& scheme)
    {
        auto it = bands_.find(scheme);
        if (it != bands_.end()) return *it;
        Bands list;
        query_.bind(s("CODE"), scheme);
        for (query_.open(); !query_.eof(); query_.next())
            list.append({query_.dbl(s("FROM")), {query_.dbl(s("TO")), query_.dbl(s("ENTILEMENT"))}});
        query_.close();
        return *bands_.insert(scheme, list);
    }

private:
    db::Query query_;
    QHash<QString, Bands> bands_;
};

// The user's WKLEAVE rows, one prepared insert.
class WorkLeaveWriter {
public:
    WorkLeaveWriter(db::Database& db, const QString& userId, const QString& group1, const QString& group2)
        : userId_(userId), group1_(group1), group2_(group2), insert_(db, insertSql())
    {
    }

    // Writes one row. Every parameter is bound on each call, so nothing from the previous employee
    // or code can remain in the prepared insert.
    void store(const Employee& e, const WorkRow& r)
    {
        insert_.bind(s("USERID"), userId_);
        insert_.bind(s("LEAVE_CODE"), r.leaveCode);
        insert_.bind(s("EMP_NO"), e.empNo);
        insert_.bind(s("EMP_NAME"), e.empName);
        for (const char* col : {"DEPARTMENT_CODE", "COST_CENTRE_CODE", "COMPANY_CODE", "SECTION_CODE", "DIVISION_CODE"}) {
            const QString name = s(col);
            // "NA" means no group was chosen, and the first then falls back on department and the
            // second on cost centre. With both "NA", those two columns are filled and company,
            // section and division get an empty string.
            const QString g1 = group1_ == QLatin1String("NA") ? s("DEPARTMENT_CODE") : group1_;
            const QString g2 = group2_ == QLatin1String("NA") ? s("COST_CENTRE_CODE") : group2_;
            const bool filled = name == g1 || name == g2 || (r.costCentre && name == QLatin1String("COST_CENTRE_CODE"));
            insert_.bind(name, filled ? e.groups.value(name) : QString());
        }
        insert_.bind(s("FULLENT"), r.fullEnt);
        insert_.bind(s("AENTITLE"), r.aEntitle.toDouble());
        insert_.bind(s("TXTOTAL"), r.txTotal);
        insert_.bind(s("TXENTITLE"), r.txEntitle);
        insert_.bind(s("BF"), r.bf.toDouble());
        insert_.bind(s("ADJU"), r.adju);
        insert_.bind(s("FORFEIT"), r.forfeit.toDouble());
        insert_.bind(s("TAKEN"), r.taken.toDouble());
        insert_.bind(s("AVAIL"), r.avail.toDouble());
        insert_.bind(s("YTDBAL"), r.ytdBal);
        insert_.bind(s("YTDENT"), r.ytdEnt);
        insert_.bind(s("ALLOCATED_DAYS"), r.allocated.toDouble());
        // A missing balance or accrual is stored as zero, so a reader of WKLEAVE cannot tell it
        // from a true zero.
        insert_.bind(s("MTD_BALANCE"), r.mtd ? db::Value(*r.mtd) : db::Value(Money()));
        insert_.bind(s("ACCRUAL"), r.accrual ? db::Value(*r.accrual) : db::Value(Money()));
        // The array counts from 0 and the columns from 01: index 0 goes to TAKEN_MTH01 and index
        // 11 to TAKEN_MTH12.
        for (int m = 0; m < 12; ++m)
            insert_.bind(QStringLiteral("TAKEN_MTH%1").arg(m + 1, 2, 10, QLatin1Char('0')), r.months[size_t(m)]);
        insert_.exec();
    }

private:
    // Static because it runs in the constructor's initialiser list, before insert_ exists. Each
    // column name is also its parameter name, so a column added here needs a matching bind in
    // store.
    static QString insertSql()
    {
        QStringList insertCols{s("USERID"), s("LEAVE_CODE"), s("EMP_NO"), s("EMP_NAME"), s("DEPARTMENT_CODE"),
                               s("COST_CENTRE_CODE"), s("COMPANY_CODE"), s("SECTION_CODE"), s("DIVISION_CODE"),
                               s("FULLENT"), s("AENTITLE"), s("TXTOTAL"), s("TXENTITLE"), s("BF"), s("ADJU"), s("FORFEIT"),
                               s("TAKEN"), s("AVAIL"), s("YTDBAL"), s("YTDENT"), s("ALLOCATED_DAYS"), s("MTD_BALANCE"),
                               s("ACCRUAL")};
        for (int m = 1; m <= 12; ++m) insertCols << QStringLiteral("TAKEN_MTH%1").arg(m, 2, 10, QLatin1Char('0'));
        QStringList refs;
        for (const QString& c : insertCols) refs << QLatin1Char(':') + c;
        return s("INSERT INTO WKLEAVE (") + insertCols.join(s(", ")) + s(") VALUES (") + refs.join(s(", ")) + s(")");
    }

    QString userId_, group1_, group2_;
    db::Query insert_;
};

// The fixed text ends in "AND", so both branches must add a condition, and the ticked codes are
// appended with an empty joining word. No year is filtered: all of the employee's years are read
// and the caller picks one by key.
common::SqlFilter workLeaveEntitlementSql(const ReportCriteria& c)
{
    common::SqlFilter entSql = common::SqlFilter::constant(
        s("SELECT FIN_PERIOD, LEAVE_CODE, [FULL], BF, [CURRENT], AVAIL FROM EMPENT WHERE EMPCODE = :EMPCODE AND "));
    if (!c.selectedCodes.isEmpty()) {
        entSql.append(common::AppendSelectedCodesFilter(c.selectedCodes, s("LEA"), QString()));
    } else {
        entSql.appendText(s("LEAVE_CODE >= :LVCODE1 AND LEAVE_CODE <= :LVCODE2 "));
        entSql.params.append({s("LVCODE1"), c.codes.from});
        entSql.params.append({s("LVCODE2"), c.codes.to});
    }
    return entSql;
}

// The month order of this statement matters: FillWorkTable gets each month's leave by subtracting
// the preceding row's cumulative figure. The years are bound as text here, but as numbers for
// LEAV_TRX.
common::SqlFilter workLeaveLedgerSql(const QStringList& years)
{
    common::SqlFilter lvtxSql = common::SqlFilter::constant(
        s("SELECT FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH], TXTOTAL, TXENTITLE, TXTAKE, TXBALANCE FROM EMP_LVTX "
          "WHERE EMPCODE = :EMPCODE AND FIN_PERIOD IN ("));
    {
        QStringList refs;
        for (const QString& y : years) refs << lvtxSql.addParam(y);
        lvtxSql.appendText(refs.join(s(", ")) + s(") ORDER BY FIN_PERIOD, LEAVE_CODE, [YEAR], [MONTH]"));
    }
    return lvtxSql;
}

// Maps "2023|ANNU" style keys to the employee's entitlement rows. If two rows share a year and
// code, the one read last replaces the other.
QHash<QString, Entitlement> readWorkLeaveEntitlements(db::Query& entQuery, const QString& empNo)
{
    QHash<QString, Entitlement> ents;
    entQuery.bind(s("EMPCODE"), empNo);
    for (entQuery.open(); !entQuery.eof(); entQuery.next())
        ents.insert(entQuery.text(s("FIN_PERIOD")).trimmed() + QLatin1Char('|') + entQuery.text(s("LEAVE_CODE")).trimmed(),
                    {entQuery.money(s("FULL")), entQuery.money(s("BF")), entQuery.money(s("CURRENT")),
                     entQuery.money(s("AVAIL"))});
    entQuery.close();
    return ents;
}

QHash<QString, QList<LedgerRow>> readWorkLeaveLedger(db::Query& lvtxQuery, const QString& empNo)
{
    QHash<QString, QList<LedgerRow>> ledger;   // fin|code (YEAR the same) -> months in order
    lvtxQuery.bind(s("EMPCODE"), empNo);
    for (lvtxQuery.open(); !lvtxQuery.eof(); lvtxQuery.next()) {
        const QString fin = lvtxQuery.text(s("FIN_PERIOD")).trimmed();
        // Rows whose calendar YEAR differs from their FIN_PERIOD are left out, so a list holds the
        // months of a single year.
        if (lvtxQuery.text(s("YEAR")).trimmed() != fin) continue;
        ledger[fin + QLatin1Char('|') + lvtxQuery.text(s("LEAVE_CODE")).trimmed()].append(
            {lvtxQuery.text(s("MONTH")).trimmed(), lvtxQuery.money(s("TXTOTAL")), lvtxQuery.money(s("TXENTITLE")),
             lvtxQuery.money(s("TXTAKE")), lvtxQuery.money(s("TXBALANCE"))});
    }
    lvtxQuery.close();
    return ledger;
}

// In-lieu sums of the employee and code.
struct WorkLeaveLieu {
    Money entitle, bf, forfeit, avail, used;
};

// Sums the in-lieu credits, split at the start of the leave year. A credit earned earlier counts
// as entitlement only for what was used since then, and its unexpired rest is brought forward. For
// instance, 2 days earned last year with 1 used then, 0.5 used this year and 0.5 left give entitle
// 0.5, used 0.5 and bf 0.5. A credit earned in the year counts in full, and its balance is either
// available or forfeited.
WorkLeaveLieu readWorkLeaveLieu(db::Query& lieuQuery, db::Query& lieuTrxQuery, const QString& empNo, const QString& code,
                                const QDate& yearStart, const QDateTime& now)
{
    WorkLeaveLieu l;
    struct Entry { qint64 id; QDate leaveDate, expired; Money lvDay, lvHour, taken, balance; };
    // The credits are read into a list first, so lieuQuery is closed before lieuTrxQuery runs for
    // each older credit.
    QList<Entry> entries;
    lieuQuery.bind(s("EMP_NO"), empNo);
    lieuQuery.bind(s("LEAVE_CODE"), code);
    for (lieuQuery.open(); !lieuQuery.eof(); lieuQuery.next())
        entries.append({lieuQuery.integer(s("ID")), lieuQuery.date(s("LEAVE_DATE")),
                    lieuQuery.date(s("EXPIRED_DATE")), lieuQuery.money(s("LVDAY")),
                    lieuQuery.money(s("LVHOUR")), lieuQuery.money(s("TAKEN")),
                    lieuQuery.money(s("BALANCE"))});
    lieuQuery.close();
    for (const Entry& en : entries) {
        // A credit without a leave date, or a leave year without a valid start, is handled as
        // earned in the current year.
        if (en.leaveDate.isValid() && yearStart.isValid() && en.leaveDate < yearStart) {
            Money used;
            lieuTrxQuery.bind(s("EMP_NO"), empNo);
            lieuTrxQuery.bind(s("ID"), en.id);
            for (lieuTrxQuery.open(); !lieuTrxQuery.eof(); lieuTrxQuery.next())
                if (lieuTrxQuery.date(s("TRX_DATE")) >= yearStart)
                    used += lieuTrxQuery.money(s("TRXDAY"));
            lieuTrxQuery.close();
            l.used += used;
            l.entitle += used;
            // Expiry is taken at midnight at the start of the day, so a credit expiring on 31
            // March no longer counts during 31 March. An older credit that has expired is dropped
            // from bf and is not added to forfeit.
            if (!en.expired.isValid() || now < QDateTime(en.expired, QTime(0, 0)))
                l.bf += en.balance;
        } else {
            l.entitle += en.lvDay + en.lvHour;
            l.used += en.taken;
            if (en.expired.isValid() && now > QDateTime(en.expired, QTime(0, 0)))
                l.forfeit += en.balance;
            else
                l.avail += en.balance;
        }
    }
    return l;
}

// Overwrites the row's main figures with the in-lieu sums and stores the forfeit as a negative
// number. Adjustment, monthly columns, month-to-date balance and accrual keep what the caller put
// there.
void applyWorkLeaveLieu(WorkRow& r, const WorkLeaveLieu& l)
{
    r.fullEnt = l.entitle;
    r.aEntitle = l.entitle;
    r.bf = l.bf;
    r.taken = l.used;
    r.avail = l.avail + l.bf;
    r.ytdBal = r.avail;
    r.forfeit = -l.forfeit;
}

// What the employee earned in lieu that had not expired before the year.
Money workLeaveLieuEarned(db::Query& lieuQuery, const QString& empNo, const QString& code, const QDate& yearStart)
{
    // FillWorkTable only tests this sum for zero, to decide whether a code without entitlement and
    // without leave taken still deserves a row.
    Money lieuEarned;
    lieuQuery.bind(s("EMP_NO"), empNo);
    lieuQuery.bind(s("LEAVE_CODE"), code);
    for (lieuQuery.open(); !lieuQuery.eof(); lieuQuery.next()) {
        const QDate expired = lieuQuery.date(s("EXPIRED_DATE"));
        // A credit that expires on the first day of the year still counts, and so does one without
        // an expiry date.
        if (expired.isValid() && yearStart.isValid() && expired < yearStart) continue;
        lieuEarned += lieuQuery.money(s("LVDAY")) + lieuQuery.money(s("LVHOUR"));
    }
    lieuQuery.close();
    return lieuEarned;
}

// Hours per working day of each pay group in the given year. A group that is not listed yields
// zero on lookup, which the caller replaces with 8.
QHash<QString, Money> readWorkLeaveHoursPerDay(db::Database& db, int year)
{
    QHash<QString, Money> hoursPerDay;
    db::Query q(db, s("SELECT PAY_GROUP, HOURWORK FROM PGRP_HDR WHERE [YEAR] = :Y"));
    q.bind(s("Y"), year);
    for (q.open(); !q.eof(); q.next())
        hoursPerDay.insert(q.text(s("PAY_GROUP")).trimmed(), q.money(s("HOURWORK")));
    return hoursPerDay;
}

// Whether the employee left before or joined after his pay year: the
// first and last period of his pay group.
bool outsideWorkLeavePayYear(const common::PayGroupPeriods& periods, const Employee& e, const QString& loginYear,
                             int curYear)
{
    // The periods are looked up by year and month, such as "202301" and "202312". A missing period
    // or an invalid date falls back on 1 January or 31 December. Leaving on the first day or
    // joining on the last still counts as inside.
    const auto* first = periods.rowOf(e.payGroup, loginYear + s("01"));
    const auto* last = periods.rowOf(e.payGroup, loginYear + s("12"));
    const QDate windowStart = first && first->start.isValid() ? first->start : QDate(curYear, 1, 1);
    const QDate windowEnd = last && last->end.isValid() ? last->end : QDate(curYear, 12, 31);
    return (e.termination.isValid() && e.termination < windowStart) || (e.hired.isValid() && e.hired > windowEnd);
}

// inYear decides whether a row is written at all, while toDate is the figure stored as taken.
struct WorkLeaveTaken {
    Money toDate, inYear;
};

// The approved leave of the entitlement's year, to the month and in the
// year; each month's days go to the row.
WorkLeaveTaken approvedWorkLeave(const QList<MonthSum>& sums, const Code& code, const QString& entKey, int monthNo,
                                 const Money& perDay, WorkRow& r)
{
    WorkLeaveTaken t;
    const leave::LeaveCode lc{code.code, code.method};
    for (const MonthSum& m : sums) {
        // The list can hold several leave years, so only the sums of the year in entKey are used.
        if (QString::number(m.year) != entKey) continue;
        // Hours count as days of the employee's day length.
        const Money amount = m.days + leave::HoursToDays(m.hours, lc, code.code, perDay);
        // Later months count for the year and the monthly columns but not as taken to date. In
        // leave month 6, with 2 days in month 3 and 1 day in month 9, toDate is 2 and inYear is 3.
        if (m.month <= monthNo) t.toDate += amount;
        t.inYear += amount;
        // A month number outside 1 to 12 would write beyond the array; its days still count in the
        // sums above.
        if (m.month >= 1 && m.month <= 12) r.months[size_t(m.month - 1)] += amount;
    }
    return t;
}

} // namespace

// Rebuilds the user's WKLEAVE rows; group1 and group2 name the group columns to fill, or "NA". The
// result carries the leave year used, the number of employees selected, the rows written and
// whether the user cancelled.
LeaveWorkTableResult LeaveWorkTableBuilder::FillWorkTable(const QString& group1, const QString& group2)
{
    LeaveWorkTableResult result;
    const LoginLeaveYear year = FindLoginLeaveYear(db_, ctx_, prompt_);
    result.leaveYear = year;
    const int curYear = ctx_.loginYear().toInt();
    const int curMonth = ctx_.loginMonth();
    const QString loginYear = ctx_.loginYear();
    // One moment serves the whole run, so the expiry of in-lieu credits is judged alike for the
    // first and the last employee.
    const QDateTime now = ctx_.now.isValid() ? ctx_.now : QDateTime::currentDateTime();
    const bool maintenance = !ctx_.maintenanceUserId.isEmpty() && ctx_.userId == ctx_.maintenanceUserId;

    const QList<Code> codes = readCodes(db_, c_);
    const QList<Employee> employees = readEmployees(db_, EmployeeStatement(), ctx_, c_);
    result.employees = int(employees.size());

    // ---- set-up read once ----------------------------------------------
    const common::PayGroupPeriods periods(db_);
    const QHash<QString, Money> hoursPerDay = readWorkLeaveHoursPerDay(db_, curYear);
    // The leave years the rows of the build can carry.
    QStringList years{year.key};
    // The preceding years are included because a leave year counted from an employee's service
    // month can have begun in the previous calendar year. With key and login year both 2023 the
    // list is 2023 and 2022, without repeats.
    for (const QString& y : {QString::number(year.key.toInt() - 1), loginYear, QString::number(curYear - 1)})
        if (!years.contains(y)) years.append(y);

    const QHash<QString, QList<MonthSum>> approved = readApprovedLeave(db_, years);
    WorkLeaveBands bands(db_);

    // Per-employee reads, prepared once.
    db::Query entQuery(db_);
    workLeaveEntitlementSql(c_).applyTo(entQuery);
    db::Query lvtxQuery(db_);
    workLeaveLedgerSql(years).applyTo(lvtxQuery);
    db::Query lieuQuery(db_, s("SELECT ID, LEAVE_DATE, EXPIRED_DATE, LVDAY, LVHOUR, TAKEN, BALANCE FROM EMPLIEU "
                               "WHERE EMP_NO = :EMP_NO AND LEAVE_CODE = :LEAVE_CODE ORDER BY LEAVE_DATE, RID"));
    db::Query lieuTrxQuery(db_, s("SELECT TRX_DATE, TRXDAY FROM LIEUTRX1 WHERE EMP_NO = :EMP_NO AND ID = :ID"));

    leave::AllocationLookup::Switches sw;
    sw.originalHireDate = ctx_.originalHireDate;
    sw.lvAllocation = ctx_.lvAllocation;
    sw.julyCutOffBands = ctx_.julyCutOffBands;
    sw.maintenanceUserId = ctx_.maintenanceUserId;
    leave::AllocationLookup allocation(db_, sw, &prompt_);

    // ---- the writes ------------------------------------------------------
    db::Transaction txn(db_);
    // The table is shared between users, so only the rows of this one are cleared.
    db::Query::run(db_, s("DELETE FROM WKLEAVE WHERE USERID = :U"), {{s("U"), ctx_.userId}});
    WorkLeaveWriter writer(db_, ctx_.userId, group1, group2);
    const auto store = [&](const Employee& e, const WorkRow& r) {
        writer.store(e, r);
        ++result.rows;
    };

    progress_.start(int(employees.size()), s("Process Trx Record : "));
    for (const Employee& e : employees) {
        progress_.setText(s("Process Trx Record : ") + e.empNo);
        if (maintenance) prompt_.info(s("Process Employee :") + e.empNo);
        // A skipped employee still has to reach the progress step at the end of the loop, which is
        // why this is a block and not a continue.
        if (!outsideWorkLeavePayYear(periods, e, loginYear, curYear)) {
            if (ctx_.anniversaryMode && !e.leaveScheme.isEmpty()) {
                // Tells when the scheme's group has no leave year.
                db::Table t(db_, s("LEAVESET"));
                t.setIndex(s("PERIOD"));
                t.open();
                // Called only for the notice it gives through the prompt. The result is ignored
                // and t is a separate table, so the leave year found above stays as it was.
                common::FindLeaveSetup(db_, t, ctx_.loginPeriod, e.leaveScheme, true, prompt_);
            }
            if (maintenance) prompt_.info(s("Process Leave module :") + e.empNo);

            const QDate serviceStart = common::LeaveServiceStart(e.change, e.oldLeaveScheme, e.hired);
            // The employee's leave year.
            QString leaveYearKey = year.key;
            int startYear = year.start.year(), startMonth = year.start.month();
            // Moves the key, start year and start month together to the leave year that follows
            // the service start; with service from October, months count from October. Without a
            // valid service start nothing changes.
            const auto anniversary = [&] {
                if (!serviceStart.isValid()) return;
                startMonth = serviceStart.month();
                leaveYearKey = common::LeaveYearForDate(ctx_.loginPeriod, false, serviceStart, QDate());
                startYear = leaveYearKey.toInt();
            };
            if (IsAnniversaryProrate(year.prorateMethod)) anniversary();
            QString leaveMonthNo = common::FinancialMonthNo(ctx_.loginPeriod, startYear, startMonth);

            // The employee's entitlement rows and ledger.
            const QHash<QString, Entitlement> ents = readWorkLeaveEntitlements(entQuery, e.empNo);
            const QHash<QString, QList<LedgerRow>> ledger = readWorkLeaveLedger(lvtxQuery, e.empNo);
            // A pay group with no or zero hours counts as 8 hours a day, so the conversion of
            // hours into days has a usable day length.
            const Money perDay = [&] {
                const Money h = hoursPerDay.value(e.payGroup);
                return h.isZero() ? Money::fromUnits(8) : h;
            }();

            for (const Code& code : codes) {
                // A code with an empty pick list is open to all schemes; otherwise the employee's
                // scheme must be in the list or the code is skipped.
                if (!code.n2Claim.isEmpty() && common::PickListedValue(code.n2Claim, e.leaveScheme) != e.leaveScheme)
                    continue;
                // The key is shared by all codes of the employee and the previous code may have
                // moved it, so it starts again from the LEAVESET year.
                leaveYearKey = year.key;
                if (IsAnniversaryProrate(year.prorateMethod) && code.code == QLatin1String("ANNU")) anniversary();
                leaveMonthNo = common::FinancialMonthNo(ctx_.loginPeriod, startYear, startMonth);
                QString entKey = leaveYearKey;
                // "A" counts the code from the employee's service anniversary and "C" by the login
                // calendar year with January as month 1. Any other value leaves the year chosen
                // above.
                const QString budget = code.varBudget == QLatin1String("C") || code.varBudget == QLatin1String("A")
                                           ? code.varBudget : QString();
                if (budget == QLatin1String("A")) {
                    anniversary();
                    entKey = leaveYearKey;
                    leaveMonthNo = common::FinancialMonthNo(ctx_.loginPeriod, startYear, startMonth);
                } else if (budget == QLatin1String("C")) {
                    entKey = loginYear;
                    leaveMonthNo = common::FinancialMonthNo(ctx_.loginPeriod, curYear, 1);
                }
                const int monthNo = leaveMonthNo.toInt();
                const bool lieu = code.code.startsWith(QLatin1String("LIEU"));

                // The credits are split at the start of the LEAVESET year, even when the code
                // itself is counted in an anniversary or calendar year.
                const auto applyLieu = [&](WorkRow& r) {
                    applyWorkLeaveLieu(r, readWorkLeaveLieu(lieuQuery, lieuTrxQuery, e.empNo, code.code, year.start, now));
                };

                WorkRow r;
                r.leaveCode = code.code;
                const auto ent = ents.constFind(entKey + QLatin1Char('|') + code.code);
                if (ent != ents.constEnd()) {
                    const QList<LedgerRow> rows = ledger.value(entKey + QLatin1Char('|') + code.code);
                    const LedgerRow* cur = nullptr;
                    const LedgerRow* yearEnd = nullptr;
                    for (const LedgerRow& l : rows) {
                        if (l.month == leaveMonthNo) cur = &l;
                        if (l.month == QLatin1String("12")) yearEnd = &l;
                    }
                    // With an entitlement row but no ledger row for the month, the code gets no
                    // row at all; it does not fall back on the approved leave below.
                    if (!cur) continue;
                    r.fullEnt = ent->full;
                    if (code.code == QLatin1String("ANNU")) {
                        // allocatedDays is taken only when the lookup succeeds, and otherwise the
                        // column stays zero. The trace call is made in both cases.
                        if (allocation.GetEntitlement(e.empNo, ctx_.loginPeriod))
                            r.allocated = allocation.allocatedDays;
                        allocation.ShowAllocationTrace(ctx_.userId, prompt_);
                    }
                    r.aEntitle = cur->total;
                    r.taken = cur->take;
                    r.avail = cur->balance;
                    r.bf = ent->bf;
                    r.adju = ent->avail;
                    r.forfeit = ent->current;
                    r.txEntitle = cur->entitle;
                    r.txTotal = cur->total;
                    // The month-to-date balance and its money value.
                    r.costCentre = true;
                    const Money prorated = ProratedEntitlementToDate({serviceStart, e.termination, curYear, curMonth},
                                                                     bands.of(e.leaveScheme));
                    // Built from the prorated entitlement, not from the ledger's balance. The
                    // forfeit is added, so it lowers the result only when it is negative: forfeit
                    // -1, adjustment 0.5, brought forward 3, prorated 6 and taken 4 leave 4.5
                    // days.
                    r.mtd = ent->current + ent->avail + ent->bf + prorated - cur->take;
                    r.accrual = LeaveAccrual(e.salary, e.daysPerWeek, *r.mtd);
                    // The ledger's taken figures are cumulative.
                    Money previous;
                    // Each month is the difference from the row before: cumulative figures of 1, 1
                    // and 3 become 1, 0 and 2. Rows with a month outside 1 to 12 are passed over
                    // and do not change the previous figure.
                    for (const LedgerRow& l : rows) {
                        const int m = l.month.toInt();
                        if (m < 1 || m > 12) continue;
                        r.months[size_t(m - 1)] = l.take - previous;
                        previous = l.take;
                    }
                    // Applied after the ledger figures so that it overrides them. The row is
                    // stored even when everything is zero, and no year-end row is needed.
                    if (lieu) {
                        applyLieu(r);
                        store(e, r);
                        continue;
                    }
                    // Without a month 12 row the year-end columns stay zero, the full entitlement
                    // remains the one from EMPENT, and the test for empty rows below is not
                    // applied.
                    if (!yearEnd) {
                        store(e, r);
                        continue;
                    }
                    r.ytdBal = yearEnd->balance;
                    r.ytdEnt = yearEnd->total;
                    r.fullEnt = yearEnd->total;
                    // Annual leave is stored even when all its figures are zero. For other codes
                    // excludeZeroTaken looks at the leave of the whole year, so leave booked in
                    // month 9 keeps the row in month 6, but an entitlement alone does not. Without
                    // that option any entitlement or balance keeps the row.
                    if (code.code != QLatin1String("ANNU")) {
                        const bool nothing = c_.excludeZeroTaken
                            ? yearEnd->take.isZero() && r.adju.isZero() && r.forfeit.isZero() && r.bf.isZero()
                            : r.taken.isZero() && r.adju.isZero() && r.fullEnt.isZero() && r.forfeit.isZero()
                                  && r.avail.isZero() && r.bf.isZero();
                        if (nothing) continue;
                    }
                    store(e, r);
                    continue;
                }

                // No entitlement row: the approved leave of the year alone.
                const WorkLeaveTaken taken =
                    approvedWorkLeave(approved.value(e.empNo + QLatin1Char('|') + code.code), code, entKey, monthNo, perDay, r);
                const Money lieuEarned = lieu ? workLeaveLieuEarned(lieuQuery, e.empNo, code.code, year.start) : Money();
                // An in-lieu code with credits still gets its row when no leave was taken; other
                // codes need approved leave somewhere in the year.
                if (taken.inYear.isZero() && lieuEarned.isZero()) continue;
                r.taken = taken.toDate;
                // Replaces the taken figure set just above with the one from the credits; the
                // monthly columns keep the approved leave.
                if (lieu) applyLieu(r);
                store(e, r);
            }
        }
        // The step reports a cancel by returning false, and it is asked only between employees, so
        // no employee is left with part of his codes.
        if (!progress_.step()) {
            result.cancelled = true;
            break;
        }
    }
    progress_.end();
    // Also reached after a cancel, so the rows written up to then replace the user's earlier ones;
    // the caller has to look at result.cancelled before treating the table as complete.
    txn.commit();
    return result;
}

} // namespace velto::reports
