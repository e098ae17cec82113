/*
 * Turns annual leave into encashed days and an amount for the run's cycle, and keeps the leave
 * tables in step. ComputeLeaveEncashment() chooses by kind: "2" copies the stored item amount to
 * the report row, "DEDLV" writes the entered days as a deduction, and other kinds go through
 * encash(). That one finds the leave year, settles the days, books them as a negative EMPLIEU row,
 * carries them into EMPENT and EMP_LVTX, and ends in writeEncashmentRows(). A repeated run finds
 * its earlier EMPLIEU row and takes those days back before the new ones count.
 */
#include "payrun/encashment_passes.h"
#include "payrun/run_columns.h"

#include "common/values/rounding.h"
#include "leave/leave_year_text.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payrules/leave_encashment.h"
#include "payrun/pay_computation.h"
#include "platform/db/query.h"

#include <optional>

namespace velto::payrun {

namespace {

const QString kAnnual = QStringLiteral("ANNU");
// Part of the key by which a later run finds its own EMPLIEU row. With another text the earlier
// row would no longer be found and its days would be deducted a second time.
const QString kAdjustmentRemark = QStringLiteral("LEAVE ENCASHMENT ADJUSTMENT");

struct LeaveYear {
    QString year;  // the leave year's key
    QString month; // the period's month within it, "01".."12"
};

// The leave set-up row covering the first day of the period; in
// anniversary mode the row of the employee's scheme group when there is
// one.
std::optional<LeaveYear> leaveYearOf(PayComputation& pc, const QString& period)
{
    // The period text starts with year and month: "202403" gives 1 March 2024.
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    QString group;
    if (pc.switches.anniversaryLeave) {
        const db::Value g = db::Query::scalar(pc.database(), QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY='LSC' AND CODE=:CODE"),
                                              {{kCode, pc.employeeRow.text(QStringLiteral("LEAVE_SCHEME"))}});
        group = g.isNull() ? QString() : g.asString();
    }
    db::Query q(pc.database(), QStringLiteral("SELECT PERIOD, START_DATE, END_DATE, PRORATE_METHOD, SCHEME FROM LEAVESET "
                                              "WHERE START_DATE<=:DAY AND END_DATE>=:DAY ORDER BY PERIOD, RID"));
    q.bind(QStringLiteral("DAY"), first);
    std::optional<LeaveYear> out;
    QDate start;
    QString method;
    for (q.open(); !q.eof(); q.next()) {
        // The first row is kept as a fallback while the loop looks for the employee's group. With
        // group "B" and rows of schemes "A", "B" and "C", the "A" row is taken, then "B" replaces
        // it and ends the loop. Without a group the first row wins at once.
        if (out && (group.isEmpty() || q.text(QStringLiteral("SCHEME")) != group))
            continue;
        out = LeaveYear{q.text(kPeriod), QString()};
        start = q.date(QStringLiteral("START_DATE"));
        method = q.text(QStringLiteral("PRORATE_METHOD"));
        if (group.isEmpty() || q.text(QStringLiteral("SCHEME")) == group)
            break;
    }
    if (!out)
        return std::nullopt;
    // These three methods count the leave year from the employee's own service start, so the key
    // taken from the set-up row is replaced. The others keep that key and count the month from the
    // row's start date.
    if (method == QLatin1String("A") || method == QLatin1String("Z") || method == QLatin1String("B")) {
        const QDate serviceStart = common::LeaveServiceStart(pc.employeeRow.date(QStringLiteral("CHANGE_DATE")),
                                                             pc.employeeRow.text(QStringLiteral("OLD_LVSCHEME")),
                                                             pc.employeeRow.date(QStringLiteral("HIRED_DATE")));
        out->year = common::LeaveYearForDate(period, false, serviceStart, QDate());
        out->month = common::FinancialMonthNo(period, out->year.toInt(), serviceStart.month(), method);
    } else {
        out->month = common::FinancialMonthNo(period, start.year(), start.month(), method);
    }
    return out;
}

// The row id travels with the figures so that setAvail() updates exactly the row that was read.
struct Entitlement {
    qint64 rid = 0;
    Money bf, current, avail;
};

std::optional<Entitlement> entitlementOf(PayComputation& pc, const QString& year)
{
    db::Query q(pc.database(), QStringLiteral("SELECT RID, BF, [CURRENT], AVAIL FROM EMPENT WHERE EMPCODE=:EMPCODE "
                                              "AND FIN_PERIOD=:YEAR AND LEAVE_CODE=:CODE ORDER BY RID"));
    q.bind(kEmp, pc.key.EmpCode).bind(QStringLiteral("YEAR"), year).bind(kCode, kAnnual);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Entitlement{q.integer(QStringLiteral("RID")), q.money(QStringLiteral("BF")), q.money(QStringLiteral("CURRENT")),
                       q.money(QStringLiteral("AVAIL"))};
}

// Changes the struct as well as the table, because refreshLedger() afterwards works from the
// struct and does not read the row again.
void setAvail(PayComputation& pc, Entitlement& e, Money avail)
{
    e.avail = avail;
    db::Query::run(pc.database(), QStringLiteral("UPDATE EMPENT SET AVAIL=:AVAIL WHERE RID=:RID"),
                   {{QStringLiteral("AVAIL"), avail}, {QStringLiteral("RID"), e.rid}});
}

struct LedgerRow {
    Money taken, balance;
};

std::optional<LedgerRow> ledgerRow(PayComputation& pc, const LeaveYear& y)
{
    db::Query q(pc.database(), QStringLiteral("SELECT TXTAKE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD=:YEAR AND EMPCODE=:EMPCODE "
                                              "AND LEAVE_CODE=:CODE AND MONTH=:MONTH ORDER BY RID"));
    q.bind(QStringLiteral("YEAR"), y.year).bind(kEmp, pc.key.EmpCode).bind(kCode, kAnnual).bind(QStringLiteral("MONTH"), y.month);
    q.open();
    if (q.eof())
        return std::nullopt;
    return LedgerRow{q.money(QStringLiteral("TXTAKE")), q.money(QStringLiteral("TXBALANCE"))};
}

// Every ledger row of the leave year takes the entitlement's new figures.
void refreshLedger(PayComputation& pc, const QString& year, const Entitlement& e)
{
    // With BF 5, CURRENT 14 and AVAIL -3 this is 16; a ledger row with TXTOTAL 0 and TXTAKE 4 then
    // gets TXENTITLE 16 and TXBALANCE 12. Encashed days lower AVAIL, and that is how they reach
    // the ledger.
    const Money bf = e.bf + e.current + e.avail;
    db::Query::run(pc.database(), QStringLiteral("UPDATE EMP_LVTX SET TXBF=:BF, TXENTITLE=TXTOTAL+:BF, TXBALANCE=TXTOTAL+:BF-TXTAKE "
                                                 "WHERE FIN_PERIOD=:YEAR AND EMPCODE=:EMPCODE AND LEAVE_CODE=:CODE"),
                   {{QStringLiteral("BF"), bf}, {QStringLiteral("YEAR"), year}, {kEmp, pc.key.EmpCode}, {kCode, kAnnual}});
}

// The days carry the sign they have in the table: an encashment of 5 days is held as -5, so
// subtracting it from AVAIL gives the days back.
struct Adjustment {
    qint64 rid = 0;
    Money days;
};

// Taken from the run's own period, not from the chosen encashment period. The adjustment is
// written and looked up under this same day.
QDate runMonthStart(const PayComputation& pc)
{
    return QDate(pc.key.Period.left(4).toInt(), pc.key.Period.mid(4, 2).toInt(), 1);
}

std::optional<Adjustment> earlierAdjustment(PayComputation& pc)
{
    db::Query q(pc.database(), QStringLiteral("SELECT RID, LVDAY FROM EMPLIEU WHERE EMP_NO=:EMPCODE AND LEAVE_CODE=:CODE "
                                              "AND LEAVE_DATE=:DAY AND REMARKS=:REMARKS ORDER BY RID"));
    q.bind(kEmp, pc.key.EmpCode).bind(kCode, kAnnual).bind(QStringLiteral("DAY"), runMonthStart(pc))
        .bind(QStringLiteral("REMARKS"), kAdjustmentRemark);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Adjustment{q.integer(QStringLiteral("RID")), Money::fromDouble(q.dbl(QStringLiteral("LVDAY")))};
}

// An empty result means there is no row, which differs from a row with amount zero:
// writeEncashmentRows() inserts in the first case and may update in the second.
std::optional<Money> itemAmount(PayComputation& pc, const QString& code)
{
    db::Query q(pc.database(), QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID"));
    q.bind(kPeriod, pc.key.Period).bind(kCycle, pc.key.RunCode).bind(kEmp, pc.key.EmpCode).bind(kCode, code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("AMOUNT"));
}

// The user id is cut to 8 characters here and where the row is inserted; the two must agree, or a
// new row would not be found again for a longer id. With several rows for the employee, the first
// in the sort order is used.
std::optional<qint64> reportRow(PayComputation& pc)
{
    const db::Value rid = db::Query::scalar(pc.database(), QStringLiteral("SELECT RID FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE "
                                                                          "ORDER BY ID, ALW_CODE, RID"),
                                            {{QStringLiteral("USERID"), pc.choices.UserId.left(8)}, {kEmp, pc.key.EmpCode}});
    if (rid.isNull())
        return std::nullopt;
    return rid.asInt();
}

// Writes the days to P_DTRXLV, the amount to P_DTRXAW and both to the report row, updating a row
// that exists and inserting one that does not, so a repeated run replaces its figures.
void writeEncashmentRows(PayComputation& pc, const QString& kind, const QString& method, Money days, Money balance)
{
    db::Database& db = pc.database();
    const QString code = pc.choices.EncashmentItemCode;
    const QString type = method == QLatin1String("L") ? QStringLiteral("X") : QStringLiteral("C");
    const double d = days.toDouble();
    // An existing row has its TYPE changed only for method "L"; otherwise it keeps the one it has,
    // and "C" is used just for a new row.
    const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXLV SET DAY=:DAYS%1 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                          "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE")
                                               .arg(type == QLatin1String("X") ? QStringLiteral(", TYPE='X'") : QString()),
                                       {{QStringLiteral("DAYS"), d}, {kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode},
                                        {kCode, code}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, TYPE, DAY) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :TYPE, :DAYS)"),
                       {{kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode}, {kCode, code},
                        {QStringLiteral("TYPE"), type}, {QStringLiteral("DAYS"), d}});

    const bool deduction = kind == QLatin1String("DEDLV");
    // Stays empty when no rule here sets an amount. An amount already stored is then kept, and a
    // new row starts at zero. "TERM" differs: it sets zero and so overwrites what was stored. As
    // an example, 2.5 days at a day rate of 120.00 give 300.00.
    std::optional<Money> amount;
    if (deduction)
        amount = common::RoundDec(2, EncashmentDayRate(pc, QStringLiteral("C")).mul(days.toDouble()));
    else if (method == QLatin1String("L") || method == QLatin1String("C"))
        amount = common::RoundDec(2, EncashmentDayRate(pc, QStringLiteral("L")).mul(days.toDouble()));
    else if (method == QLatin1String("TERM"))
        amount = Money();
    std::optional<Money> current = itemAmount(pc, code);
    if (!current) {
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :AMOUNT)"),
                       {{kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode}, {kCode, code},
                        {QStringLiteral("AMOUNT"), amount.value_or(Money())}});
        current = amount.value_or(Money());
    } else if (amount) {
        db::Query::run(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                          "AND ALLW_DED_CODE=:CODE"),
                       {{QStringLiteral("AMOUNT"), *amount}, {kPeriod, pc.key.Period}, {kCycle, pc.key.RunCode}, {kEmp, pc.key.EmpCode},
                        {kCode, code}});
        current = amount;
    }

    // Leavers get their item rows but no line in the report table.
    if (!deduction && method == QLatin1String("TERM"))
        return;
    std::optional<qint64> report = reportRow(pc);
    if (!report) {
        db::Query::run(db, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE) VALUES (:USERID, :EMPCODE)"),
                       {{QStringLiteral("USERID"), pc.choices.UserId.left(8)}, {kEmp, pc.key.EmpCode}});
        // The insert does not give back the new row's id, so the row is looked up again for the
        // update below.
        report = reportRow(pc);
    }
    // A deduction fills all three columns at once. The other kinds leave MAR alone; the pass of
    // kind "2" puts the item amount there later.
    if (deduction)
        db::Query::run(db, QStringLiteral("UPDATE P_HIST1 SET JAN=0, FEB=:DAYS, MAR=:AMOUNT WHERE RID=:RID"),
                       {{QStringLiteral("DAYS"), days}, {QStringLiteral("AMOUNT"), *current}, {QStringLiteral("RID"), *report}});
    else
        db::Query::run(db, QStringLiteral("UPDATE P_HIST1 SET JAN=:BAL, FEB=:DAYS WHERE RID=:RID"),
                       {{QStringLiteral("BAL"), balance}, {QStringLiteral("DAYS"), days}, {QStringLiteral("RID"), *report}});
}

// Works out the days in two ways, by brought-forward leave or by a leaver's ledger balance, then
// applies one common limit and books the result. The leave tables are written before the pay rows,
// and zero days end the method without a new booking.
void encash(PayComputation& pc, const QString& kind)
{
    const QString method = pc.choices.TerminationEncashmentMarker;
    const bool leaver = method == QLatin1String("TERM");
    const bool byPercentage = pc.choices.EncashByPercentage != Money();
    const QString period = pc.choices.EncashPeriod.isEmpty() ? pc.key.Period : pc.choices.EncashPeriod;
    const std::optional<LeaveYear> year = leaveYearOf(pc, period);
    const QString missing = QStringLiteral("Employee #") + pc.key.EmpCode
                            + QStringLiteral(" ENCASHMENT procesing. Unable to locate Leave entitlement!");
    if (!year) {
        pc.LogMessage(missing);
        return;
    }
    std::optional<Entitlement> ent = entitlementOf(pc, year->year);
    Money days, balance;
    // Staff who stay encash their brought-forward days, all of them or a percentage: 12.5 days at
    // 50 give 6.25. Without an entitlement row the days start at zero and only the limit rule
    // below can still set them.
    if (!leaver) {
        if (ent) {
            balance = ent->bf;
            days = byPercentage ? common::RoundDec(2, ent->bf.mul(pc.choices.EncashDays.toDouble()).div(qint64(100))) : ent->bf;
        }
    } else {
        // An earlier encashment must be undone before the ledger is read, or the balance would
        // already be short by those days. With AVAIL -5 and an adjustment of -5, AVAIL returns to
        // 0 and the ledger is rebuilt from that; the EMPLIEU row goes too, so the booking below
        // inserts a new one.
        if (const std::optional<Adjustment> adj = earlierAdjustment(pc); adj && ent) {
            setAvail(pc, *ent, ent->avail - adj->days);
            refreshLedger(pc, year->year, *ent);
            db::Query::run(pc.database(), QStringLiteral("DELETE FROM EMPLIEU WHERE RID=:RID"), {{QStringLiteral("RID"), adj->rid}});
        }
        if (const std::optional<LedgerRow> row = ledgerRow(pc, *year))
            days = row->balance;
        if (days != Money()) {
            const QString code7 = pc.setup().companyParameters ? pc.setup().companyParameters->text(QStringLiteral("CODE7")) : QString();
            days = payrules::RoundTerminationDays(code7, days);
        }
    }
    // Read for leavers and others alike, and after any reversal above, since the limit needs the
    // days taken and the balance as they stand now. No ledger row for the month means no
    // encashment.
    const std::optional<LedgerRow> row = ledgerRow(pc, *year);
    if (!row) {
        pc.LogMessage(missing);
        return;
    }
    const payrules::EncashmentDays limited = payrules::LimitEncashmentDays(
        {method, days, row->taken, row->balance, pc.choices.EncashDays, byPercentage});
    days = limited.days;
    // The rule replaces the balance only when it says so; otherwise the report shows the one set
    // above.
    if (limited.balanceSet)
        balance = limited.balance;
    if (days == Money())
        return;
    // Found here only if it was not removed above. The old days are given back and the new ones
    // taken in one step: AVAIL -3 with an old adjustment of -3 and 5 new days becomes -3 + 3 - 5 =
    // -5.
    if (const std::optional<Adjustment> adj = earlierAdjustment(pc)) {
        if (ent)
            setAvail(pc, *ent, ent->avail - adj->days - days);
        db::Query::run(pc.database(), QStringLiteral("UPDATE EMPLIEU SET LVDAY=:DAYS WHERE RID=:RID"),
                       {{QStringLiteral("DAYS"), (-days).toDouble()}, {QStringLiteral("RID"), adj->rid}});
    } else {
        db::Query::run(pc.database(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LVDAY, LEAVE_DATE, REMARKS, APPROVAL) "
                                                     "VALUES (:EMPCODE, :CODE, :DAYS, :DAY, :REMARKS, 'Y')"),
                       {{kEmp, pc.key.EmpCode}, {kCode, kAnnual}, {QStringLiteral("DAYS"), (-days).toDouble()},
                        {QStringLiteral("DAY"), runMonthStart(pc)}, {QStringLiteral("REMARKS"), kAdjustmentRemark}});
        if (ent)
            setAvail(pc, *ent, ent->avail - days);
    }
    // Without an entitlement row the ledger keeps its figures: rebuilding
    // it from nothing would wipe the brought-forward days.
    if (ent)
        refreshLedger(pc, year->year, *ent);
    writeEncashmentRows(pc, kind, method, days, balance);
}

} // namespace

// Starts from the career salary, "LAST" for basis "L" and "NEW" for any other, and divides it into
// a day rate by the basis set on the encashment item. It also leaves the amount before division in
// pc.rates, so a call changes more than its result.
Money EncashmentDayRate(PayComputation& pc, const QString& basis)
{
    payrules::CareerState scratch;
    Money amount = payrules::GetCareerSalaryAsAt(pc.ruleContext(), pc.careerInputs, scratch,
                                                 basis == QLatin1String("L") ? QStringLiteral("LAST") : QStringLiteral("NEW"));
    if (pc.choices.TerminationEncashmentMarker == QLatin1String("ServicePoint"))
        amount += pc.employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    pc.rates.RateBaseAmount = amount;
    // For an employee paid neither monthly nor semi-monthly the amount is used as the rate
    // undivided.
    if (!pc.employee.IsMonthlyRated && !pc.employee.IsSemiMonthly)
        return amount;
    const SetupRow* item = pc.setup().allowance(pc.choices.EncashmentItemCode);
    // An unknown item and a blank setting are treated alike, as basis "0".
    QString rateBasis = item ? item->text(QStringLiteral("IS_GROSS_RATEPAY")) : QString();
    if (rateBasis.isEmpty())
        rateBasis = QStringLiteral("0");
    payrules::EncashmentRateInputs in;
    in.windowWorkDays = pc.window.FirstHalfWorkDays + pc.window.SecondHalfWorkDays;
    in.daysPerWeek = pc.employee.DaysPerWeek;
    const payrules::PayRuleContext ctx = pc.ruleContext();
    // Both functions hold ctx by reference, so they may be called only while this method runs; do
    // not store them anywhere that outlives it.
    in.calendarMonthRate = [&ctx](Money a) { return payrules::DailyRateCalendarMonth(ctx, a); };
    in.yearHoursRate = [&ctx](Money a) { return payrules::DailyRateByYearHours(ctx, a); };
    bool zeroDivisor = false;
    const Money rate = payrules::EncashmentRateByBasis(rateBasis, amount, in, &zeroDivisor);
    if (zeroDivisor)
        pc.LogMessage(QStringLiteral("Employee Code [") + pc.key.EmpCode
                      + QStringLiteral(" ] - no working days to divide the encashment rate by; rate 0.00"));
    return rate;
}

void ComputeLeaveEncashment(PayComputation& pc, const QString& kind)
{
    // Only brings the report in line with the item amount as it stands now. It creates nothing:
    // when either row is absent, nothing is written.
    if (kind == QLatin1String("2")) {
        const std::optional<qint64> report = reportRow(pc);
        const std::optional<Money> amount = itemAmount(pc, pc.choices.EncashmentItemCode);
        if (report && amount)
            db::Query::run(pc.database(), QStringLiteral("UPDATE P_HIST1 SET MAR=:AMOUNT WHERE RID=:RID"),
                           {{QStringLiteral("AMOUNT"), *amount}, {QStringLiteral("RID"), *report}});
        return;
    }
    if (kind == QLatin1String("DEDLV")) {
        // The entered days are used as they are, without the limit rule and without a booking in
        // the leave tables.
        writeEncashmentRows(pc, kind, pc.choices.TerminationEncashmentMarker, pc.choices.EncashDays, Money());
        return;
    }
    encash(pc, kind);
}

} // namespace velto::payrun
