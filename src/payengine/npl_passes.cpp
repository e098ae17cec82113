/*
 * Turns unpaid leave, absence and linked leave records into payroll detail rows, rates them, and
 * feeds the totals into the wage figures. Control runs in two stages: the leave linkage reads
 * LEAV_TRX and writes frequencies into the no-pay tables with rate and amount still open, then the
 * rating passes price those rows and sum them. The linkage therefore has to come before the rating
 * of the same record. Rating shares RateState, where the last day rate and its decimals carry over
 * from one row or table to the next, and the rows go through a per-record store that the totals
 * and the history posting read again. Leave outside the cut-off window, and leave touched by a
 * backdated raise, goes to P_DTRXAW items instead, marked by fixed negative NO values so that a
 * repeated run can remove its own.
 */
#include "payengine/npl_passes.h"
#include "payengine/npl_record_rows.h"

#include "common/values/rounding.h"
#include "payengine/basic_salary.h"
#include "payengine/pay_header_store.h"
#include "payengine/rate_bases.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payrules/npl_rules.h"
#include "payrules/work_days.h"
#include "payengine/employee_pay.h"
#include "payengine/run_row_presence.h"
#include "payengine/pay_posting.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace velto::payrun {

using payrules::LeaveDayRow;
using payrules::NoPayTable;

namespace {

// The three no-pay tables share one layout apart from the table name and the name of the type
// column, so one set of statements serves them all once these two names are filled in.
struct NoPayTableNames {
    const char* table;
    const char* typeColumn;
};

NoPayTableNames nplNamesOf(NoPayTable t)
{
    switch (t) {
    case NoPayTable::NplDay:
        return {"P_DTRXND", "NPL_DAY_TYPE"};
    case NoPayTable::NplHour:
        return {"P_DTRXNH", "NPL_HOUR_TYPE"};
    case NoPayTable::Absent:
        return {"P_DTRXAS", "ABSENT_TYPE"};
    }
    // Reached for a value outside the three cases; it falls back to the day table, so the caller
    // gets usable names in either case.
    return {"P_DTRXND", "NPL_DAY_TYPE"};
}

// Table and column names cannot be bound as parameters, so they are spliced into the text from the
// fixed names above; the values stay bound. The order by RID decides which row counts when a type
// has several: the lowest RID.
QString npFindSql(NoPayTable t)
{
    const NoPayTableNames n = nplNamesOf(t);
    return QStringLiteral("SELECT RID, FREQUENCY FROM %1 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                          "AND %2=:TYPE ORDER BY RID")
        .arg(QLatin1String(n.table), QLatin1String(n.typeColumn));
}

// Rate and amount start at zero because the linkage knows just the quantity; postNoPayTypes prices
// the row later from the stored frequency.
QString npInsertSql(NoPayTable t)
{
    const NoPayTableNames n = nplNamesOf(t);
    return QStringLiteral("INSERT INTO %1 (PERIOD, CYCLE, EMPCODE, %2, FREQUENCY, RATE, AMOUNT) "
                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :TYPE, :FREQ, 0, 0)")
        .arg(QLatin1String(n.table), QLatin1String(n.typeColumn));
}

// Serves statements that name :PERIOD, :CYCLE and :EMPCODE; the run code is what the CYCLE columns
// hold.
void nplBindRun(db::Query& q, const RecordKey& key)
{
    q.bind(QStringLiteral("PERIOD"), key.Period).bind(QStringLiteral("CYCLE"), key.RunCode);
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode);
}

// The employee's detail row of the type: its RID and frequency, when
// there is one.
struct NoPayRowRef {
    qint64 rid = 0;
    Money frequency;
};

// Reads just the first row, so further rows of the same type are ignored here and keep their
// frequency. An empty result tells the caller to insert.
std::optional<NoPayRowRef> findNoPayRow(db::Database& db, const RecordKey& key, NoPayTable t, const QString& type)
{
    db::Query q(db, npFindSql(t));
    nplBindRun(q, key);
    q.bind(QStringLiteral("TYPE"), type);
    q.open();
    if (q.eof())
        return std::nullopt;
    return NoPayRowRef{q.integer(QStringLiteral("RID")), q.money(QStringLiteral("FREQUENCY"))};
}

void insertNoPayRow(db::Database& db, const RecordKey& key, NoPayTable t, const QString& type, Money frequency)
{
    db::Query q(db, npInsertSql(t));
    nplBindRun(q, key);
    q.bind(QStringLiteral("TYPE"), type).bind(QStringLiteral("FREQ"), frequency.toDouble());
    q.exec();
}

// Replaces the frequency and leaves RATE and AMOUNT as they stand, so the row is out of step until
// the rating pass has priced it again. A caller that wants to add must pass the old frequency plus
// the new quantity.
void setNoPayFrequency(db::Database& db, NoPayTable t, qint64 rid, Money frequency)
{
    db::Query q(db,
                QStringLiteral("UPDATE %1 SET FREQUENCY=:FREQ WHERE RID=:RID").arg(QLatin1String(nplNamesOf(t).table)));
    q.bind(QStringLiteral("FREQ"), frequency.toDouble()).bind(QStringLiteral("RID"), rid);
    q.exec();
}

// The rule context of the employee with the run's current day counts.
payrules::PayRuleContext nplRuleContextOf(const EmployeeServices& env, const EmployeeInputs& in)
{
    // The fields are set on a local copy, so leaveMonthRate can move the context to another month
    // without touching later calculations for this employee.
    payrules::PayRuleContext ctx = env.ruleContext();
    ctx.firstHalfWorkDays = in.window.FirstHalfWorkDays;
    ctx.secondHalfWorkDays = in.window.SecondHalfWorkDays;
    ctx.payGroupWorkDays = in.window.PayGroupWorkDays;
    ctx.dailyHours = in.employee.DailyHours;
    ctx.hoursPerYear = in.employee.HoursPerYear;
    ctx.daysPerWeek = in.employee.DaysPerWeek;
    ctx.yearWorkingDays = in.window.YearWorkingDays;
    ctx.paidMonthsPerYear = in.employee.PaidMonthsPerYear;
    ctx.monthSalary = in.career.MonthSalary;
    ctx.lastMonthSalary = in.career.LastMonthSalary;
    return ctx;
}

// Without a company parameter row the result is an empty string, so a test such as IS_FIX_NPL
// against "T" comes out false and the default way is taken.
QString nplCompanyParameter(const RunSetup& setup, const char* column)
{
    return setup.companyParameters ? setup.companyParameters->text(QLatin1String(column)) : QString();
}

// Collects what pricing a row of any type needs, once per table. Hour rates are worked out just
// for the hour table, and in that case the call also changes the shared state: it leaves the
// decimals and format for hours in rates.
payrules::NoPayRowRating ratingOf(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const NplState& npl, bool hours)
{
    payrules::NoPayRowRating r;
    r.monthSalary = in.career.MonthSalary;
    r.lastMonthSalary = in.career.LastMonthSalary;
    r.prevNplDayRate = npl.PrevNplDayRate;
    r.prevNplHourRate = npl.PrevNplHourRate;
    r.prevAbsentRate = npl.PrevAbsentRate;
    r.rates.nplRateBase = rates.NplRateBase;
    r.rates.code6 = nplCompanyParameter(env.setup(), "CODE6");
    r.rates.groupShiftBase = env.variants.groupShiftAverageInBase;
    r.rates.groupAverageShiftBase = rates.GroupAverageShiftBase;
    r.rates.groupAverageShiftLastBase = rates.GroupAverageShiftLastBase;
    if (hours) {
        const payrules::PayRuleContext ctx = nplRuleContextOf(env, in);
        const bool groupShift = r.rates.groupShiftBase;
        // The group shift average replaces the month's salary when the variant is on and an
        // average was worked out. A zero average counts as none and falls back to the salary, and
        // the current and last month decide this separately.
        const Money current = groupShift && !rates.GroupAverageShiftBase.isZero() ? rates.GroupAverageShiftBase : in.career.MonthSalary;
        const Money last = groupShift && !rates.GroupAverageShiftLastBase.isZero() ? rates.GroupAverageShiftLastBase
                                                                                : in.career.LastMonthSalary;
        r.hourRateCurrent = payengine::HourlyRateOf(ctx, QStringLiteral("BASNPL"), current, in.employee.HoursPerYear, rates.NplRateBase);
        r.hourRateLast = payengine::HourlyRateOf(ctx, QStringLiteral("BASNPL"), last, in.employee.HoursPerYear, rates.NplRateBase);
        // The hour decimals come from the company parameter CODE5. They are also kept in rates
        // because the loop in postNoPayTypes does not set them for hour rows, and leaveMonthRate
        // rounds by whatever decimals it finds there.
        const RateDecimals d = RateDecimalsFor(nplCompanyParameter(env.setup(), "CODE5"));
        r.hourDecimals = d.decimals;
        rates.RateDecimals = d.decimals;
        rates.RateFormat = d.format;
    }
    return r;
}

// Rates the row of each type, adding the missing ones; a row whose rate,
// frequency and amount stay as they were is not written again. Gives the
// table's rows of the record as they stand after it, in RID order.
QList<payrules::NoPayRow> postNoPayTypes(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                                         const NplState& npl, NoPayTable t, const QStringList& kinds)
{
    const payrules::NoPayRowRating rating = ratingOf(env, in, rates, npl, t == NoPayTable::NplHour);
    const payrules::PayRuleContext ctx = nplRuleContextOf(env, in);
    const NoPayTableNames n = nplNamesOf(t);
    // The first row of each type, by its place in the record's rows.
    NoPayRecordRows& record = env.noPayRecordRows();
    const NoPayRecordRows::TableNames names{n.table, n.typeColumn};
    // The store is given the table's names together with the record's keys, so it can fetch the
    // rows itself. The list is held by value, so the indexes taken from it below stay valid while
    // rows are updated through the store.
    const QList<NoPayRecordRows::Row> stored = record.rows(int(t), names, in.key.Period, in.key.RunCode, in.key.EmpCode, &env.RunEmployees);
    QHash<QString, qsizetype> firstOfType;
    QList<payrules::NoPayRow> rows;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Where a type occurs twice, the first row in the list is the one that gets rated; the
        // later one is still returned with its stored frequency and amount, and so still counts in
        // the totals.
        if (!firstOfType.contains(stored[i].type))
            firstOfType.insert(stored[i].type, i);
        // Appended for each stored row in turn, so rows[i] and stored[i] are the same record row.
        // The rating loop relies on this when it uses one index for both lists.
        rows.append({t, stored[i].type, stored[i].frequency, stored[i].amount});
    }
    // The missing rows are written together once the types are rated.
    QList<NoPayRecordRows::NewRow> added;
    // The kinds have to lead to different types: firstOfType is not extended for rows added in
    // this loop, so a repeated type without a stored row would be added twice.
    for (const QString& kind : kinds) {
        const QString type = payrules::NoPayTypeOf(t, kind);
        const auto it = firstOfType.constFind(type);
        const payrules::NoPayRowRate r = payrules::NoPayRowRateOf(ctx, t, type, rating);
        Money rate = r.rate;
        // Day and absence rows take their decimals from the rule result of each type; hour rows
        // keep those that ratingOf has set.
        if (t != NoPayTable::NplHour) {
            rates.RateDecimals = r.decimals;
            rates.RateFormat = r.decimals == 6 ? QStringLiteral("0.000000") : QStringLiteral("0.00");
            // A type with a known rate leaves it in ItemDayRate, and a type without one borrows
            // the last rate left there. If C and L are known and N is not, N is priced at L's
            // rate, rounded to N's decimals when these are fewer than Money holds. ItemDayRate
            // outlives the call, so the first kind of the next table can borrow from the table
            // before; the order of kinds and tables therefore matters.
            if (r.known)
                rates.ItemDayRate = rate;
            else
                rate = r.decimals >= Money::Decimals ? rates.ItemDayRate : common::RoundDec(r.decimals, rates.ItemDayRate);
        }
        // ZeroDetailCounts drops the stored quantity and so prices the row at zero; otherwise the
        // frequency the linkage stored is what gets paid or deducted.
        const Money frequency = mode.ZeroDetailCounts || it == firstOfType.constEnd() ? Money() : stored[*it].frequency;
        const Money amount = payrules::NoPayAmount(rate, frequency);
        if (it == firstOfType.constEnd()) {
            added.append({type, rate, amount});
            // A new row comes after the record's others.
            rows.append({t, type, Money(), amount});
            continue;
        }
        payrules::NoPayRow& row = rows[*it];
        // The returned row carries the frequency after a trip through double, while the comparison
        // and the update below work with the exact Money value.
        row.frequency = Money::fromDouble(frequency.toDouble());
        row.amount = amount;
        const NoPayRecordRows::Row& was = stored[*it];
        if (was.rate == rate && was.frequency == frequency && was.amount == amount)
            continue;
        // The update gets the row as it was and its place in the stored list besides the new
        // figures, so it must be the same index that rows was changed at.
        record.update(int(t), names, in.key.Period, in.key.RunCode, in.key.EmpCode, was, *it, rate, frequency, amount);
    }
    // Done after the loop, so the positions in stored that the updates used are not shifted by new
    // rows.
    record.insert(int(t), names, in.key.Period, in.key.RunCode, in.key.EmpCode, added);
    return rows;
}

// The order is part of the result: a kind without a rate of its own takes the one of a kind before
// it. The list is static and handed out by reference, so it must not be changed by callers.
const QStringList& dayKinds()
{
    static const QStringList k{QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("O")};
    return k;
}

// The three tables' rows of the employee's record into the run's totals;
// after the allowance amounts the no-pay amount also lowers the wages.
void totalNoPay(const RecordKey& key, const RunSwitches& switches, NplState& npl, CpfState& cpf, FundState& funds, const StepFlags& flags, const QList<payrules::NoPayRow>& rows)
{
    // The month totals are assigned, so a second call over the same rows replaces them with the
    // same figures.
    const payrules::NoPayTotals tot = payrules::TotalNplAndAbsence(rows, key.Period, switches.nplOw);
    npl.NplAmount = tot.nplAmount;
    npl.LatenessAmount = tot.latenessAmount;
    npl.AbsentAmount = tot.absentAmount;
    npl.TotalNpl = tot.totalNpl;
    npl.NplAbsentDays = tot.nplAbsentDays;
    npl.NplDays = tot.nplDays;
    npl.AbsentDays = tot.absentDays;
    npl.NplCurrentAmount = tot.nplCurrentAmount;
    npl.NplOtherAmount = tot.nplOtherAmount;
    npl.NplOwAmount = tot.nplOwAmount;
    // Before the formula pass is done the wage figures are left alone, and just the totals above
    // are set.
    if (!flags.FormulaPassDone)
        return;
    // These four are added to, not assigned. With FormulaPassDone set, a second call for the same
    // record would apply the wage change twice, so totals must be taken once per record after that
    // point.
    npl.NplWage += tot.nplWageAddition;
    cpf.CpfOrdinaryWage += tot.wageChange;
    cpf.CpfTotalWage += tot.wageChange;
    funds.MsoWage += tot.wageChange;
}

// The same, over the rows as the three tables hold them (as the no-pay
// pass left them, read again only when something else wrote a table since).
void totalNoPay(EmployeeServices& env, const EmployeeInputs& in, NplState& npl, CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    QList<payrules::NoPayRow> rows;
    NoPayRecordRows& record = env.noPayRecordRows();
    // The same table order as in ComputeNoPayDeductions, so both ways of totalling hand the rows
    // over in the same sequence.
    for (NoPayTable t : {NoPayTable::NplDay, NoPayTable::NplHour, NoPayTable::Absent}) {
        const NoPayTableNames n = nplNamesOf(t);
        const NoPayRecordRows::TableNames names{n.table, n.typeColumn};
        for (const NoPayRecordRows::Row& r : record.rows(int(t), names, in.key.Period, in.key.RunCode, in.key.EmpCode, &env.RunEmployees))
            rows.append({t, r.type, r.frequency, r.amount});
    }
    totalNoPay(in.key, env.switches, npl, cpf, funds, flags, rows);
}

// The "LEAVE" pay group's period of the run: the leave cut-off window.
const PayGroupWindow* leaveWindowOf(const RunSetup& setup, const RecordKey& key)
{
    // Can give a null pointer when the period has no such window; callers test the pointer and the
    // dates before they use it.
    return setup.periodWindow(QStringLiteral("LEAVE"), key.Period);
}

// Shared by the two linkage ways, so both report a cut-off window that cannot be found in the same
// words.
const QString& missingLeavePeriodMessage()
{
    static const QString m = QStringLiteral("ERR# 1003 Unable to locate ELEAVE setting in the pay-group!");
    return m;
}

// ---- leave linkage ----------------------------------------------------

void carryLeaveAfterCutoff(db::Database& db, const RunSetup& setup, const RecordKey& key, const SetupRow& employeeRow, const QString& leaveCode, QDate cutOff)
{
    // The upper limit is the end of the employee's own pay group, not of the LEAVE group. With a
    // cut-off of 25 March and an own period that ends on 31 March, leave from 26 to 31 March is
    // moved into this period and marked 'C'. When the own period ends on or before the cut-off, no
    // row matches.
    const PayGroupWindow* own = setup.periodWindow(employeeRow.text(QStringLiteral("PAY_GROUP")), key.Period);
    if (!own || !own->end.isValid())
        return;
    db::Query::run(db,
                   QStringLiteral("UPDATE LEAV_TRX SET PERIOD=:PERIOD, C_L_TYPE='C' WHERE EMPCODE=:EMPCODE "
                                  "AND LEAVE_CODE=:CODE AND [DATE]>:CUTOFF AND [DATE]<=:PGEND"),
                   {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("EMPCODE"), key.EmpCode},
                    {QStringLiteral("CODE"), leaveCode}, {QStringLiteral("CUTOFF"), cutOff},
                    {QStringLiteral("PGEND"), own->end}});
    // The move above stands on its own; the copy for the history is made just where the database
    // has that table.
    if (!db.tableExists(QStringLiteral("LEAV_TRX_RETRO")))
        return;
    // A copy of the month's applications as the run took them: their
    // earlier copies go, taken-back days (DAY <= 0) stay.
    const QDate first(key.PeriodYear, key.PeriodMonth, 1);
    // Adding a month and going back a day gives the last day whatever the month's length: for
    // February 2024, 1 March less one day is 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    // The application numbers are gathered first and the query's block is left before the loop
    // below starts to delete and insert.
    QList<qint64> ids;
    {
        db::Query q(db, QStringLiteral("SELECT DISTINCT ID FROM LEAV_TRX WHERE EMPCODE=:EMPCODE AND LEAVE_CODE=:CODE "
                                       "AND [DATE]>=:D1 AND [DATE]<=:D2 ORDER BY ID"));
        q.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("CODE"), leaveCode);
        q.bind(QStringLiteral("D1"), first).bind(QStringLiteral("D2"), last);
        for (q.open(); !q.eof(); q.next())
            if (!ids.contains(q.integer(QStringLiteral("ID"))))
                ids.append(q.integer(QStringLiteral("ID")));
    }
    for (qint64 id : ids) {
        // The delete has to come before the insert, or each repeated run would leave one more copy
        // of the same days.
        db::Query::run(db, QStringLiteral("DELETE FROM LEAV_TRX_RETRO WHERE ID=:ID AND [DAY]>0"), {{QStringLiteral("ID"), id}});
        // Selected by application alone, so an application that reaches into the next month is
        // copied with all its days. PAYPERIOD takes the run's period and PAYCYCLE a fixed 'E',
        // whatever the leave row holds there.
        db::Query::run(db,
                       QStringLiteral("INSERT INTO LEAV_TRX_RETRO (EMPCODE, PERIOD, CYCLE, [DATE], LEAVE_CODE, [DAY], [HOUR], "
                                      "APPROVED, ID, STATUS, PAYPERIOD, PAYCYCLE) SELECT EMPCODE, PERIOD, CYCLE, [DATE], "
                                      "LEAVE_CODE, [DAY], [HOUR], APPROVED, ID, STATUS, :PERIOD, 'E' FROM LEAV_TRX "
                                      "WHERE ID=:ID"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("PERIOD"), key.Period}});
    }
}

// Picks the rows by PERIOD and CYCLE, so leave that carryLeaveAfterCutoff has just moved into the
// period is found if its cycle matches. Approval is not filtered here; it travels with each row to
// the rule that sums them.
QList<LeaveDayRow> leaveRowsOfRun(db::Database& db, const RecordKey& key, const QString& leaveCode)
{
    QList<LeaveDayRow> rows;
    db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, [DATE], [DAY], [HOUR], APPROVED, C_L_TYPE FROM LEAV_TRX "
                                              "WHERE EMPCODE=:EMPCODE AND LEAVE_CODE=:CODE AND PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                              "ORDER BY RID"));
    nplBindRun(q, key);
    q.bind(QStringLiteral("CODE"), leaveCode);
    for (q.open(); !q.eof(); q.next())
        rows.append({q.text(QStringLiteral("LEAVE_CODE")), q.date(QStringLiteral("DATE")), q.money(QStringLiteral("DAY")),
                     q.money(QStringLiteral("HOUR")), q.text(QStringLiteral("APPROVED")), q.text(QStringLiteral("C_L_TYPE"))});
    return rows;
}

// The quantities replace what an earlier run stored, so linking the same record again does not
// build them up.
void postLeaveDetail(db::Database& db, const RecordKey& key, const payrules::LeaveDetailWrite& w)
{
    const int updated = db::Query::run(db,
        QStringLiteral("UPDATE P_DTRXLV SET [DAY]=:DAY, [HOUR]=:HOUR WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                       "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE"),
        {{QStringLiteral("DAY"), w.days.toDouble()}, {QStringLiteral("HOUR"), w.hours.toDouble()},
         {QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
         {QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("CODE"), w.code}});
    // The update's row count tells whether the detail row exists; the insert is made just when
    // nothing was changed.
    if (updated == 0) {
        db::Query::run(db,
            QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, TYPE, [DAY], [HOUR]) "
                           "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :TYPE, :DAY, :HOUR)"),
            {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
             {QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("CODE"), w.code}, {QStringLiteral("TYPE"), w.type},
             {QStringLiteral("DAY"), w.days.toDouble()}, {QStringLiteral("HOUR"), w.hours.toDouble()}});
    }
    // The item whose amount the allowance pass prices from these days.
    const db::Value exists = db::Query::scalar(db,
        QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                       "AND ALLW_DED_CODE=:CODE"),
        {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
         {QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("CODE"), w.code}});
    // An item that is already there is left untouched, with any amount it has; a new one gets its
    // key fields and nothing else.
    if (exists.asInt() == 0) {
        db::Query::run(db,
            QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE) "
                           "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE)"),
            {{QStringLiteral("PERIOD"), key.Period}, {QStringLiteral("CYCLE"), key.RunCode},
             {QStringLiteral("EMPCODE"), key.EmpCode}, {QStringLiteral("CODE"), w.code}});
    }
}

// The column name goes into the statement text, so it must be a fixed name from the code, as the
// two callers pass it. Without a header row for the record the update changes nothing.
void setHeaderLeave(db::Database& db, const RecordKey& key, const char* column, Money days)
{
    db::Query::run(db,
                   QStringLiteral("UPDATE P_HTRX SET %1=:V WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE")
                       .arg(QLatin1String(column)),
                   {{QStringLiteral("V"), days}, {QStringLiteral("PERIOD"), key.Period},
                    {QStringLiteral("CYCLE"), key.RunCode}, {QStringLiteral("EMPCODE"), key.EmpCode}});
}

// ---- leave of the leave records ------------------------------------

QString approvedList(const RunSwitches& switches)
{
    // Gives a ready list for an SQL IN, brackets and quotes included. When 'Z' is let in, such
    // rows are stamped and grouped as well, and their approval value goes on to LeaveGroupQuantity
    // to settle what they count for.
    return switches.leaveProcessCancel ? QStringLiteral("('Y','Z')") : QStringLiteral("('Y')");
}

// What the fixed no-pay base (PAYPARA1 IS_FIX_NPL "T") reads for a month:
// the employee's recurring rows in force then, instead of the amounts the
// items of that month were paid.
payengine::RateBaseInputs fixedNoPayBaseInputs(db::Database& db, const RunSetup& setup, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants, const QString& period)
{
    payengine::RateBaseInputs in;
    // The period is text in the form yyyyMM: "202403" gives year 2024 and month 3.
    in.periodYear = period.left(4).toInt();
    in.periodMonth = period.mid(4, 2).toInt();
    in.employee.serviceCode = employeeRow.text(QStringLiteral("SERVICE_CODE"));
    in.employee.totalServiceAmount = employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    in.settings.takeVariants(variants);
    // Set after takeVariants, so the fixed base holds whatever the variants bring along.
    in.settings.fixedNpl = true;
    for (const SetupRow& r : setup.prorationCodes)
        in.prorateCodes.insert(r.text(QStringLiteral("PRORATE_CODE")), true);
    // No date filter is applied here: each recurring row goes along with its start and end fields,
    // next to the period year and month set above.
    db::Query q(db, QStringLiteral("SELECT ALLOW_CODE, START_MTH, START_YEAR, END_MTH, END_YEAR, EFFDATE, ENDDATE, "
                                              "AMT, IS_PAY_MONTHLY FROM EMP_ALW WHERE EMP_NO=:EMPCODE ORDER BY RID"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode);
    for (q.open(); !q.eof(); q.next()) {
        payengine::RecurringAllowance r;
        r.code = q.text(QStringLiteral("ALLOW_CODE"));
        r.startMonth = int(q.integer(QStringLiteral("START_MTH")));
        r.startYear = int(q.integer(QStringLiteral("START_YEAR")));
        r.endMonth = int(q.integer(QStringLiteral("END_MTH")));
        r.endYear = int(q.integer(QStringLiteral("END_YEAR")));
        r.effDate = q.date(QStringLiteral("EFFDATE"));
        r.endDate = q.date(QStringLiteral("ENDDATE"));
        r.amount = q.money(QStringLiteral("AMT"));
        r.isPayMonthly = q.text(QStringLiteral("IS_PAY_MONTHLY"));
        in.recurring.append(r);
    }
    return in;
}

// The no-pay base of a month: the employee's items of that period (every
// run code) whose code counts into the no-pay rate; with the fixed base,
// each such code at its recurring amount of that month.
Money noPayBaseOfPeriod(db::Database& db, const RunSetup& setup, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants, const QString& period)
{
    const bool fixed = nplCompanyParameter(setup, "IS_FIX_NPL") == QLatin1String("T");
    std::optional<payengine::RateBaseInputs> fixedInputs;
    Money base;
    db::Query q(db, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE "
                                              "AND PERIOD=:PERIOD ORDER BY RID"));
    q.bind(QStringLiteral("EMPCODE"), key.EmpCode).bind(QStringLiteral("PERIOD"), period);
    for (q.open(); !q.eof(); q.next()) {
        const QString itemCode = q.text(QStringLiteral("ALLW_DED_CODE"));
        // An item whose code is not in the allowance setup, or is not flagged IS_NPL, adds nothing
        // to the base.
        const SetupRow* code = setup.allowance(itemCode);
        if (!code || !code->flag(QStringLiteral("IS_NPL")))
            continue;
        const Money amount = q.money(QStringLiteral("AMOUNT"));
        if (!fixed) {
            base += amount;
            continue;
        }
        // Built at the first item that needs it and then kept, so a month without counting items
        // costs no read of the recurring rows, and a month with many costs one. A recurring
        // allowance without an item in that period adds nothing, because the loop runs over the
        // items.
        if (!fixedInputs)
            fixedInputs = fixedNoPayBaseInputs(db, setup, key, employeeRow, variants, period);
        base += payengine::EmpAllowanceForPeriod(*fixedInputs, itemCode, amount);
    }
    return base;
}

// The negative rate of a leave day of the month from first to last: at
// the salary of that month (with its no-pay base) or, given, at an amount.
Money leaveMonthRate(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const QString& leaveCode, QDate first, QDate last,
                     std::optional<Money> amount = std::nullopt)
{
    // The context is moved to the leave's own month: period, start and end dates, salary and work
    // days all have to change together, or the rate would mix two months.
    payrules::PayRuleContext ctx = nplRuleContextOf(env, in);
    ctx.period = first.toString(QStringLiteral("yyyyMM"));
    ctx.runStartDate = first;
    ctx.runMidDate = QDate();
    ctx.runEndDate = last;
    Money salary;
    if (amount) {
        // A given amount is priced as it is, without the career lookup and without the no-pay
        // base; RetroLeaveDeductions uses this to price a raise alone.
        salary = *amount;
    } else {
        payrules::CareerState state;
        salary = payrules::GetCareerSalaryAsAt(ctx, env.careerInputs, state, QStringLiteral("NEW"));
        // Hourly leave is priced from the bare salary; the other codes add the month's counting
        // allowances.
        if (leaveCode != QLatin1String("NPLHOUR"))
            salary += noPayBaseOfPeriod(env.database(), env.setup(), in.key, env.employeeRow, env.variants, ctx.period);
    }
    ctx.monthSalary = salary;
    // The whole month's work days go into the first half and the second half is set to zero, so
    // the two together give the month's count and nothing of the run's own halves remains.
    ctx.firstHalfWorkDays = payrules::CountCalendarWorkDays(ctx, first, last);
    ctx.secondHalfWorkDays = Money();
    Money rate;
    if (leaveCode == QLatin1String("NPLHOUR")) {
        // Twelve months' salary over the yearly hours: 2,600 a month at 2,080 hours gives 31,200 /
        // 2,080 = 15 an hour. Both raw values carry Money's scale, which cancels in the division,
        // so the salary is multiplied by the scale once more; the 128-bit type keeps that product
        // from overflowing. With zero yearly hours the rate stays zero.
        if (!in.employee.HoursPerYear.isZero())
            rate = payrules::scaledQuotient(__int128(salary.raw()) * 12 * Money::Scale, __int128(in.employee.HoursPerYear.raw()));
    } else {
        rate = payrules::UnitRateByPayType(ctx, leaveCode, true, salary);
    }
    // Rounding is done just when fewer decimals are asked for than Money keeps. The decimals are
    // those that rates holds at the time of the call, and rounding comes before the sign is
    // turned.
    if (rates.RateDecimals < Money::Decimals)
        rate = common::RoundDec(rates.RateDecimals, rate);
    return -rate;
}

// A leave day taken outside the cut-off window: the rate of its own month.
Money outOfWindowRate(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates, const QString& leaveCode, QDate date)
{
    // The limits are the calendar month of the day itself: a day on 12 February 2024 is priced
    // over 1 to 29 February.
    const QDate first(date.year(), date.month(), 1);
    return leaveMonthRate(env, in, rates, leaveCode, first, first.addMonths(1).addDays(-1));
}

// Adds the quantity to the "$" item of the code at that rate (one row per
// code and rate).
void postLeaveItem(db::Database& db, const RecordKey& key, const QString& code, Money quantity, Money rate, int no)
{
    // A quantity of zero, such as days that cancel out, creates no item.
    if (quantity.isZero())
        return;
    // The rate is part of the search, so days from months with different rates get separate items.
    // NO is not part of it, which means an item of the same code and rate is added to whatever its
    // number.
    db::Query find(db, QStringLiteral("SELECT RID, FREQUENCY FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                      "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE AND RATE=:RATE ORDER BY RID"));
    nplBindRun(find, key);
    find.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("RATE"), rate);
    find.open();
    qint64 rid = 0;
    Money frequency;
    if (!find.eof()) {
        rid = find.integer(QStringLiteral("RID"));
        frequency = find.money(QStringLiteral("FREQUENCY"));
    }
    find.close();
    // The insert gives no RID back, so the same search is opened again to fetch it; that is why it
    // was closed first. Its bound values still fit, because the new row has the same key, code and
    // rate.
    if (rid == 0) {
        db::Query ins(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, [NO], RATE, "
                                         "FREQUENCY, AMOUNT) VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :NO, :RATE, 0, 0)"));
        nplBindRun(ins, key);
        ins.bind(QStringLiteral("CODE"), code).bind(QStringLiteral("NO"), no).bind(QStringLiteral("RATE"), rate);
        ins.exec();
        find.open();
        if (find.eof())
            return;
        rid = find.integer(QStringLiteral("RID"));
        find.close();
    }
    Money amount;
    // The amount is worked out again from the whole frequency, not added up from parts: two single
    // days at one rate first give an item of 1, then the same item with 2 and the amount for 2. At
    // a zero rate the quantity is not added and the amount is zero.
    if (!rate.isZero()) {
        frequency += quantity;
        amount = -payrules::NoPayAmount(rate, frequency);
    }
    db::Query::run(db, QStringLiteral("UPDATE P_DTRXAW SET FREQUENCY=:FREQ, AMOUNT=:AMOUNT WHERE RID=:RID"),
                   {{QStringLiteral("FREQ"), frequency}, {QStringLiteral("AMOUNT"), amount}, {QStringLiteral("RID"), rid}});
}

// Any code other than ABSENT and NPLHOUR ends in the day table, so callers have to limit the codes
// beforehand, as the query in ApplyLeaveNoPayDeductions does.
NoPayTable tableOfLeaveCode(const QString& leaveCode)
{
    if (leaveCode == QLatin1String("ABSENT"))
        return NoPayTable::Absent;
    if (leaveCode == QLatin1String("NPLHOUR"))
        return NoPayTable::NplHour;
    return NoPayTable::NplDay;
}

} // namespace

// Rates and writes the day rows without touching the totals; these follow in
// ComputeAbsentDeductions, which therefore has to be the last of the three separate passes.
void ComputeNplDayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                             const NplState& npl)
{
    postNoPayTypes(env, in, mode, rates, npl, NoPayTable::NplDay, dayKinds());
}

// The hour table knows just the kinds C and L. As with the day pass, no totals are taken here.
void ComputeNplHourDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates,
                              const NplState& npl)
{
    postNoPayTypes(env, in, mode, rates, npl, NoPayTable::NplHour, {QStringLiteral("C"), QStringLiteral("L")});
}

// Totals all three tables, not just absence, so the day and hour rows must have been rated before
// this call.
void ComputeAbsentDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, NplState& npl,
                             CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    postNoPayTypes(env, in, mode, rates, npl, NoPayTable::Absent, dayKinds());
    totalNoPay(env, in, npl, cpf, funds, flags);
}

// Does the work of the three separate passes in one call. Use one way or the other for a record:
// after the formula pass both would add the wage change.
void ComputeNoPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RecordMode& mode, RateState& rates, NplState& npl,
                            CpfState& cpf, FundState& funds, const StepFlags& flags)
{
    // The three tables' rows as the passes leave them make the totals: no
    // second read of the record's rows.
    QList<payrules::NoPayRow> rows = postNoPayTypes(env, in, mode, rates, npl, NoPayTable::NplDay, dayKinds());
    // The hour table sets its decimals in rates, and the absence pass then sets its own per type;
    // ItemDayRate passes through unchanged, so absence can still borrow the last day rate.
    rows += postNoPayTypes(env, in, mode, rates, npl, NoPayTable::NplHour, {QStringLiteral("C"), QStringLiteral("L")});
    rows += postNoPayTypes(env, in, mode, rates, npl, NoPayTable::Absent, dayKinds());
    totalNoPay(in.key, env.switches, npl, cpf, funds, flags, rows);
}

// Chooses between two ways of taking leave into pay. The plain one sums leave by period and cycle,
// while the other works with the cut-off window and stamps the days it takes.
void LinkLeaveToPay(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates)
{
    if (!env.variants.leaveAsNoPayDeductions && !env.switches.autoNpl) {
        // Mode 1 lets the linkage handle NPL and ABSENT too, since nothing else has dealt with
        // them on this path.
        LeaveAndNplDeductions(env.database(), env.setup(), *env.ruleLog(), in.key, env.employeeRow, env.variants, 1);
        return;
    }
    ApplyLeaveNoPayDeductions(env, in, rates);
    // Mode 0 keeps NPL and ABSENT out, because the call above has already set their frequencies
    // and the linkage would overwrite them.
    if (env.variants.deductsLeaveTaken)
        LeaveAndNplDeductions(env.database(), env.setup(), *env.ruleLog(), in.key, env.employeeRow, env.variants, 0);
}

// Goes through the leave codes of the CODE table one by one: carries late leave into the period
// where that applies, sums the run's rows of the code, and writes what the plan asks for. Any mode
// other than zero includes NPL and ABSENT.
void LeaveAndNplDeductions(db::Database& db, const RunSetup& setup, payrules::PayLog& notices, const RecordKey& key, const SetupRow& employeeRow, const Variants& variants, int mode)
{
    if (!db.tableExists(QStringLiteral("LEAV_TRX")))
        return;
    const bool includeNplAndAbsent = mode != 0;
    // The presence of this column switches the carrying of leave on; databases without it keep
    // their leave periods as they are.
    const bool carries = db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("RETRO_DEDUCTION_CODE"));
    const bool codesHaveItems = db.columnExists(QStringLiteral("CODE"), QStringLiteral("ALLOW_CODE"));
    struct LeaveCodeRow {
        QString code;
        QString allowCode;
    };
    QList<LeaveCodeRow> codes;
    {
        // ALLOW_CODE is selected just where the column exists, since naming it elsewhere would
        // make the statement fail; the rows then get an empty item code.
        db::Query q(db, QStringLiteral("SELECT CODE%1 FROM CODE WHERE CATEGORY='LEA' ORDER BY CODE, RID")
                            .arg(codesHaveItems ? QStringLiteral(", ALLOW_CODE") : QString()));
        for (q.open(); !q.eof(); q.next())
            codes.append({q.text(QStringLiteral("CODE")), codesHaveItems ? q.text(QStringLiteral("ALLOW_CODE")) : QString()});
    }
    // NPL and ABSENT can both run into the same gap in the setup; the flag keeps it to one notice
    // per call.
    bool leavePeriodLogged = false;
    for (const LeaveCodeRow& row : codes) {
        const QString& c = row.code;
        const bool nplOrAbsent = c == QLatin1String("NPL") || c == QLatin1String("ABSENT");
        if (!includeNplAndAbsent && nplOrAbsent)
            continue;
        if (c == QLatin1String("NPLHOUR") && variants.skipsNoPayHourLeave)
            continue;
        // Comes before the sum further down, because the carry changes PERIOD and the sum selects
        // by it. It also happens for a code that the next test then leaves out.
        if (nplOrAbsent && carries) {
            // Without the leave cut-off window nothing is carried: old
            // leave would otherwise be deducted again.
            if (const PayGroupWindow* w = leaveWindowOf(setup, key); w && w->end.isValid()) {
                carryLeaveAfterCutoff(db, setup, key, employeeRow, c, w->end);
            } else if (!leavePeriodLogged) {
                notices.logMessage(missingLeavePeriodMessage());
                leavePeriodLogged = true;
            }
        }
        if (!payrules::LeaveCodeTakesPart(c, row.allowCode))
            continue;
        const payrules::LeaveLinkPlan plan =
            payrules::PlanLeaveLinkage(c, row.allowCode, payrules::SumLeaveByType(leaveRowsOfRun(db, key, c)));
        for (const payrules::LeaveDetailWrite& w : plan.leaveDetail)
            postLeaveDetail(db, key, w);
        for (const payrules::LeaveLinkWrite& w : plan.noPay) {
            // The frequency is replaced by the sum, so a repeated run gives the same figure. When
            // there is no row, the plan decides for each write whether one is created.
            if (const std::optional<NoPayRowRef> r = findNoPayRow(db, key, w.table, w.type))
                setNoPayFrequency(db, w.table, r->rid, w.quantity);
            else if (w.insertWhenMissing)
                insertNoPayRow(db, key, w.table, w.type, w.quantity);
        }
        // An unset value leaves the header field as it is; a zero that is set gets written.
        if (plan.annualLeave)
            setHeaderLeave(db, key, "ANLV_CUR", *plan.annualLeave);
        if (plan.sickLeave)
            setHeaderLeave(db, key, "SICKLV_CUR", *plan.sickLeave);
    }
}

// Takes unpaid leave and absence by the LEAVE cut-off window in a fixed order: clear what this run
// wrote before, stamp the days it takes, then read the stamped days back and post them. Later
// steps add to rows, so the clearing cannot be left out.
void ApplyLeaveNoPayDeductions(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates)
{
    db::Database& db = env.database();
    if (!db.tableExists(QStringLiteral("LEAV_TRX")) || !db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("PAYPERIOD")))
        return;
    const PayGroupWindow* window = leaveWindowOf(env.setup(), in.key);
    // Without a complete window the method stops before it has cleared anything, so earlier
    // figures stay in place.
    if (!window || !window->start.isValid() || !window->end.isValid()) {
        env.LogMessage(missingLeavePeriodMessage());
        return;
    }
    const QDate windowStart = window->start;
    QDate windowEnd = window->end;
    // A leaver's window ends on the termination date: with a window to 25 March and termination on
    // 10 March, leave dated 12 March that no run has taken yet is not picked up.
    const QDate terminated = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    if (terminated.isValid() && terminated <= windowEnd)
        windowEnd = terminated;

    // The list is a named variable, so the values behind it live until the method returns and can
    // serve several statements.
    const std::initializer_list<std::pair<QString, db::Value>> run = {
        {QStringLiteral("PERIOD"), in.key.Period}, {QStringLiteral("CYCLE"), in.key.RunCode}, {QStringLiteral("EMPCODE"), in.key.EmpCode}};
    // Items outside the window are added to by code and rate, so those of an earlier run have to
    // go first or they would be doubled.
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND [NO]=-990"), run);
    // The same reason for the rows inside the window: a stored 1 day plus the same day read again
    // would give 2. The rows are kept, and their rate and amount wait for the rating pass.
    for (NoPayTable t : {NoPayTable::NplDay, NoPayTable::NplHour, NoPayTable::Absent})
        db::Query::run(db, QStringLiteral("UPDATE %1 SET FREQUENCY=0 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                          "AND EMPCODE=:EMPCODE").arg(QLatin1String(nplNamesOf(t).table)), run);

    // Shared by the stamping and the reading query, so both work on the same codes and approval
    // states.
    const QString codes = QStringLiteral(" AND LEAVE_CODE IN ('NPL','ABSENT','NPLHOUR') AND APPROVED IN ") + approvedList(env.switches);
    // Stamp the days this run takes: not taken yet, or taken by this run
    // before.
    {
        const bool hasIncrement = !in.career.LastIncrementAmount.isZero();
        // There is no lower date limit: a day from before the window that no run has taken is
        // picked up now and later posted as outside the window. Days stamped by another run do not
        // match and stay with it.
        db::Query q(db, QStringLiteral("SELECT RID, [DATE] FROM LEAV_TRX WHERE EMPCODE=:EMPCODE AND [DATE]<=:WEND AND "
                                       "((PAYPERIOD=:PERIOD AND PAYCYCLE=:CYCLE) OR PAYPERIOD IS NULL OR PAYPERIOD='')")
                            + codes + QStringLiteral(" ORDER BY RID"));
        nplBindRun(q, in.key);
        q.bind(QStringLiteral("WEND"), windowEnd);
        // The rows are collected and the query closed before the stamping starts, because the
        // update changes the very columns the query selects by.
        QList<std::pair<qint64, QString>> stamps;
        for (q.open(); !q.eof(); q.next())
            stamps.append({q.integer(QStringLiteral("RID")),
                           payrules::LeaveDayKind(q.date(QStringLiteral("DATE")), in.window.RunStartDate, hasIncrement,
                                                  in.career.SalaryEffectiveDate)});
        q.close();
        // PERIOD and CYCLE each appear twice in the statement under one name, so a single bind
        // fills the pay columns too.
        db::Query stamp(db, QStringLiteral("UPDATE LEAV_TRX SET C_L_TYPE=:KIND, PERIOD=:PERIOD, PAYPERIOD=:PERIOD, "
                                           "CYCLE=:CYCLE, PAYCYCLE=:CYCLE WHERE RID=:RID"));
        for (const auto& [rid, kind] : stamps) {
            stamp.bind(QStringLiteral("KIND"), kind).bind(QStringLiteral("PERIOD"), in.key.Period);
            stamp.bind(QStringLiteral("CYCLE"), in.key.RunCode).bind(QStringLiteral("RID"), rid);
            stamp.exec();
        }
    }

    // One group per date as well as per code, since the date decides between inside and outside
    // and, outside, which month's rate applies.
    struct LeaveGroup {
        QString kind;
        QDate date;
        QString code;
        QString approved;
        Money day;
        Money hour;
    };
    QList<LeaveGroup> groups;
    {
        // Selects by the stamps, so it sees the new days just because the loop above has run
        // first.
        db::Query q(db, QStringLiteral("SELECT C_L_TYPE, [DATE], LEAVE_CODE, APPROVED, SUM([DAY]) AS D, SUM([HOUR]) AS H "
                                       "FROM LEAV_TRX WHERE EMPCODE=:EMPCODE AND PAYPERIOD=:PERIOD AND PAYCYCLE=:CYCLE")
                            + codes
                            + QStringLiteral(" GROUP BY C_L_TYPE, [DATE], LEAVE_CODE, APPROVED "
                                             "ORDER BY LEAVE_CODE, [DATE], C_L_TYPE, APPROVED"));
        nplBindRun(q, in.key);
        for (q.open(); !q.eof(); q.next())
            groups.append({q.text(QStringLiteral("C_L_TYPE")), q.date(QStringLiteral("DATE")),
                           q.text(QStringLiteral("LEAVE_CODE")), q.text(QStringLiteral("APPROVED")),
                           q.money(QStringLiteral("D")), q.money(QStringLiteral("H"))});
    }
    for (const LeaveGroup& g : groups) {
        const bool inside = g.date >= windowStart && g.date <= windowEnd;
        // The quantity depends on the approval state and on the side of the window as well as on
        // the sums, so it has to be worked out per group.
        const Money quantity = payrules::LeaveGroupQuantity(g.code, g.day, g.hour, g.approved, inside);
        if (inside) {
            const NoPayTable t = tableOfLeaveCode(g.code);
            const QString type = payrules::NoPayTypeOf(t, g.kind);
            // Several dates of one kind meet in one row, so the quantity is added: a full day and
            // then a half day give 1.5.
            if (const std::optional<NoPayRowRef> r = findNoPayRow(env.database(), in.key, t, type))
                setNoPayFrequency(env.database(), t, r->rid, r->frequency + quantity);
            else
                insertNoPayRow(env.database(), in.key, t, type, quantity);
        } else {
            // With a window from 26 February to 25 March, an unpaid day on 20 February that is
            // taken now becomes a "$NPL" item at February's rate; in the no-pay table it would get
            // the rate of this run.
            postLeaveItem(env.database(), in.key, QStringLiteral("$") + g.code, quantity, outOfWindowRate(env, in, rates, g.code, g.date), -990);
        }
    }
}

// When a raise reaches back before this run, unpaid leave taken since then has to be deducted for
// the raise as well. This method posts that difference as separate items, one set of codes for
// each kind of leave.
void RetroLeaveDeductions(EmployeeServices& env, const EmployeeInputs& in, const RateState& rates)
{
    const QDate progressed = in.career.SalaryProgressionDate;
    const QDate effective = in.career.SalaryEffectiveDate;
    // Both dates have to be known and lie in different months; a raise that takes effect in the
    // month of its progression date has nothing to catch up.
    if (!progressed.isValid() || !effective.isValid()
        || (progressed.year() == effective.year() && progressed.month() == effective.month()))
        return;
    db::Database& db = env.database();
    // If the period's 'M' cycle already holds one of these items, this run posts none, so the
    // difference is not taken twice.
    const db::Value midMonth = db::Query::scalar(db,
        QStringLiteral("SELECT COUNT(*) FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE='M' AND EMPCODE=:EMPCODE "
                       "AND ALLW_DED_CODE IN ('$DEDNPL','$DEDABS','$DEDHRS')"),
        {{QStringLiteral("PERIOD"), in.key.Period}, {QStringLiteral("EMPCODE"), in.key.EmpCode}});
    if (midMonth.asInt() > 0)
        return;
    const Money increment = in.career.MonthSalary - in.career.LastMonthSalary;
    // A salary that is unchanged or lower leaves no raise to price.
    if (increment.raw() <= 0)
        return;
    // Cleared before the tests below, so a repeated run that no longer finds leave to catch up
    // still removes its earlier items.
    db::Query::run(db, QStringLiteral("DELETE FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                      "AND [NO]=-993"),
                   {{QStringLiteral("PERIOD"), in.key.Period}, {QStringLiteral("CYCLE"), in.key.RunCode},
                    {QStringLiteral("EMPCODE"), in.key.EmpCode}});
    if (!(progressed < in.window.RunStartDate) || !db.tableExists(QStringLiteral("LEAV_TRX")))
        return;
    struct RetroDay {
        QString code;
        QDate date;
        Money day, hour;
    };
    QList<RetroDay> daysTaken;
    {
        // The range runs from the progression date to the day before this run starts: 1 January
        // and a run start of 1 March 2024 give 1 January to 29 February. Just approval 'Y' counts
        // here, whatever the switch for 'Z' says.
        db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, [DATE], [DAY], [HOUR] FROM LEAV_TRX WHERE EMPCODE=:EMPCODE "
                                       "AND LEAVE_CODE IN ('NPL','ABSENT','NPLHOUR') AND APPROVED='Y' AND [DATE]>=:D1 "
                                       "AND [DATE]<=:D2 ORDER BY LEAVE_CODE, [DATE], RID"));
        q.bind(QStringLiteral("EMPCODE"), in.key.EmpCode).bind(QStringLiteral("D1"), progressed);
        q.bind(QStringLiteral("D2"), in.window.RunStartDate.addDays(-1));
        for (q.open(); !q.eof(); q.next())
            daysTaken.append({q.text(QStringLiteral("LEAVE_CODE")), q.date(QStringLiteral("DATE")),
                              q.money(QStringLiteral("DAY")), q.money(QStringLiteral("HOUR"))});
    }
    for (const RetroDay& d : daysTaken) {
        // The last branch stands for NPLHOUR, the one code left that the query lets through.
        const QString item = d.code == QLatin1String("NPL")      ? QStringLiteral("$DEDNPL")
                             : d.code == QLatin1String("ABSENT") ? QStringLiteral("$DEDABS")
                                                                 : QStringLiteral("$DEDHRS");
        // An item code that is not in the setup is reported and its day passed over, while days of
        // other codes are still posted.
        if (!env.setup().allowance(item)) {
            env.LogMessage(QStringLiteral("Employee# ") + in.key.EmpCode
                          + QStringLiteral(" undefined code,please go to the Allowance Setup table to create the Deduction code :")
                          + item + QStringLiteral(" then re-process the payroll."));
            continue;
        }
        const Money quantity = d.code == QLatin1String("NPLHOUR") ? d.hour : d.day + d.hour;
        const QDate first(d.date.year(), d.date.month(), 1);
        // Just the increase is priced: with 3,000 last month and 3,200 now, the rate comes from
        // 200 over the work days of the leave's own month. Passing the amount also keeps the
        // no-pay base out.
        postLeaveItem(env.database(), in.key, item, quantity, leaveMonthRate(env, in, rates, d.code, first, first.addMonths(1).addDays(-1), increment), -993);
    }
}

// Copies the rated figures of the kind C day and absence rows into the retro history, so it has to
// run after the rating pass. Databases without the deduction code column or the history table are
// passed over.
void PostNplAbsentDeductionCodes(EmployeeServices& env, const EmployeeInputs& in)
{
    db::Database& db = env.database();
    if (!db.columnExists(QStringLiteral("ALLOWNCE"), QStringLiteral("RETRO_DEDUCTION_CODE"))
        || !db.tableExists(QStringLiteral("P_HTRX_RETRO")))
        return;
    // The record's rows as the no-pay pass left them (read only when
    // something else wrote the table since).
    NoPayRecordRows& record = env.noPayRecordRows();
    for (NoPayTable t : {NoPayTable::NplDay, NoPayTable::Absent}) {
        const NoPayTableNames n = nplNamesOf(t);
        const QString type = payrules::NoPayTypeOf(t, QStringLiteral("C"));
        const NoPayRecordRows::TableNames names{n.table, n.typeColumn};
        const QList<NoPayRecordRows::Row>& rows = record.rows(int(t), names, in.key.Period, in.key.RunCode, in.key.EmpCode, &env.RunEmployees);
        // Takes the first row of the type, the same one postNoPayTypes rates when a type has
        // several.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const NoPayRecordRows::Row& r) { return r.type == type; });
        if (row == rows.end())
            continue;
        // Copied: writing the history row may read the table's rows again.
        const NoPayRecordRows::Row found = *row;
        const QString code = t == NoPayTable::NplDay ? QStringLiteral("$DEDNPL") : QStringLiteral("$DEDABS");
        // The history rows as this employee's writes left them: the second
        // code's presence is known without reading it again, and a row
        // the same figures left is not written again.
        RunRowPresence& history = env.retroHistoryRows();
        // This name hides the row store declared above for the rest of the loop body.
        const RunRecord record = env.record();
        const QList<db::Value> figures{found.rate, found.frequency, found.amount};
        // The figures are compared in the order rate, frequency, amount; the write below must hand
        // them over in the same order for a later comparison to hold.
        if (history.holdsWritten(record, code, figures))
            continue;
        // Asked before the write, because afterwards the row would count as present; the posting
        // uses it to tell a new row from an existing one.
        const bool exists = history.has(record, code);
        history.write(record, code, figures, !found.amount.isZero(), [&] {
            payengine::PostRetroHistoryRow(db, in.key.EmpCode, in.key.Period, in.key.RunCode, code, found.rate, found.frequency,
                                           found.amount, exists);
        });
    }
}

// Gives the leave that counts for proration under one proration code, whose flags name the kinds.
// Days are found by their pay stamps, so leave stamped by ApplyLeaveNoPayDeductions is seen just
// after that call; without the stamp column the result is zero.
Money LeaveDaysOfRunByKind(db::Database& db, const RecordKey& key, const SetupRow& prorationRow)
{
    if (!db.tableExists(QStringLiteral("LEAV_TRX")) || !db.columnExists(QStringLiteral("LEAV_TRX"), QStringLiteral("PAYPERIOD")))
        return Money();
    payrules::ProrationLeaveKinds kinds;
    kinds.nsp = prorationRow.flag(QStringLiteral("IS_NSP"));
    kinds.npl = prorationRow.flag(QStringLiteral("IS_NPL"));
    kinds.absent = prorationRow.flag(QStringLiteral("IS_ABSENT"));
    kinds.annual = prorationRow.flag(QStringLiteral("IS_ANL"));
    kinds.sick = prorationRow.flag(QStringLiteral("IS_SIC"));
    // The five free leave codes come from OTH1 to OTH5; blank ones are passed on as well.
    for (int i = 1; i <= 5; ++i)
        kinds.others << prorationRow.text(QStringLiteral("OTH%1").arg(i));
    QList<LeaveDayRow> groups;
    db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, SUM([DAY]) AS D, SUM([HOUR]) AS H FROM LEAV_TRX WHERE EMPCODE=:EMPCODE "
                                   "AND PAYPERIOD=:PERIOD AND PAYCYCLE=:CYCLE GROUP BY LEAVE_CODE ORDER BY LEAVE_CODE"));
    nplBindRun(q, key);
    for (q.open(); !q.eof(); q.next()) {
        // Each entry stands for a whole leave code, so the date, approval and kind of the row type
        // stay at their defaults and the summing rule gets just code, days and hours.
        LeaveDayRow g;
        g.leaveCode = q.text(QStringLiteral("LEAVE_CODE"));
        g.day = q.money(QStringLiteral("D"));
        g.hour = q.money(QStringLiteral("H"));
        groups.append(g);
    }
    return payrules::SumLeaveDaysByKind(groups, kinds);
}

} // namespace velto::payrun
