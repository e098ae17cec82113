#include "payengine/encashment_passes.h"
#include "payengine/run_columns.h"

#include "common/values/rounding.h"
#include "leave/leave_year_text.h"
#include "payrules/career_salary.h"
#include "payrules/day_rates.h"
#include "payrules/leave_encashment.h"
#include "payengine/employee_pay.h"
#include "platform/db/query.h"

#include <optional>

namespace velto::payrun {

namespace {

const QString kAnnual = QStringLiteral("ANNU");
const QString kAdjustmentRemark = QStringLiteral("LEAVE ENCASHMENT ADJUSTMENT");

struct LeaveYear {
    QString year;  // the leave year's key
    QString month; // the period's month within it, "01".."12"
};

// The leave set-up row covering the first day of the period; in
// anniversary mode the row of the employee's scheme group when there is
// one.
std::optional<LeaveYear> leaveYearOf(db::Database& db, const SetupRow& employeeRow, const RunSwitches& switches, const QString& period)
{
    const QDate first(period.left(4).toInt(), period.mid(4, 2).toInt(), 1);
    QString group;
    if (switches.anniversaryLeave) {
        const db::Value g = db::Query::scalar(db, QStringLiteral("SELECT N1CLAIM FROM CODE WHERE CATEGORY='LSC' AND CODE=:CODE"),
                                              {{kCode, employeeRow.text(QStringLiteral("LEAVE_SCHEME"))}});
        group = g.isNull() ? QString() : g.asString();
    }
    db::Query q(db, QStringLiteral("SELECT PERIOD, START_DATE, END_DATE, PRORATE_METHOD, SCHEME FROM LEAVESET "
                                              "WHERE START_DATE<=:DAY AND END_DATE>=:DAY ORDER BY PERIOD, RID"));
    q.bind(QStringLiteral("DAY"), first);
    std::optional<LeaveYear> out;
    QDate start;
    QString method;
    for (q.open(); !q.eof(); q.next()) {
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
    if (method == QLatin1String("A") || method == QLatin1String("Z") || method == QLatin1String("B")) {
        const QDate serviceStart = common::LeaveServiceStart(employeeRow.date(QStringLiteral("CHANGE_DATE")),
                                                             employeeRow.text(QStringLiteral("OLD_LVSCHEME")),
                                                             employeeRow.date(QStringLiteral("HIRED_DATE")));
        out->year = common::LeaveYearForDate(period, false, serviceStart, QDate());
        out->month = common::FinancialMonthNo(period, out->year.toInt(), serviceStart.month(), method);
    } else {
        out->month = common::FinancialMonthNo(period, start.year(), start.month(), method);
    }
    return out;
}

struct Entitlement {
    qint64 rid = 0;
    Money bf, current, avail;
};

std::optional<Entitlement> entitlementOf(db::Database& db, const RecordKey& key, const QString& year)
{
    db::Query q(db, QStringLiteral("SELECT RID, BF, [CURRENT], AVAIL FROM EMPENT WHERE EMPCODE=:EMPCODE "
                                              "AND FIN_PERIOD=:YEAR AND LEAVE_CODE=:CODE ORDER BY RID"));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("YEAR"), year).bind(kCode, kAnnual);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Entitlement{q.integer(QStringLiteral("RID")), q.money(QStringLiteral("BF")), q.money(QStringLiteral("CURRENT")),
                       q.money(QStringLiteral("AVAIL"))};
}

void setAvail(db::Database& db, Entitlement& e, Money avail)
{
    e.avail = avail;
    db::Query::run(db, QStringLiteral("UPDATE EMPENT SET AVAIL=:AVAIL WHERE RID=:RID"),
                   {{QStringLiteral("AVAIL"), avail}, {QStringLiteral("RID"), e.rid}});
}

struct LedgerRow {
    Money taken, balance;
};

std::optional<LedgerRow> ledgerRow(db::Database& db, const RecordKey& key, const LeaveYear& y)
{
    db::Query q(db, QStringLiteral("SELECT TXTAKE, TXBALANCE FROM EMP_LVTX WHERE FIN_PERIOD=:YEAR AND EMPCODE=:EMPCODE "
                                              "AND LEAVE_CODE=:CODE AND MONTH=:MONTH ORDER BY RID"));
    q.bind(QStringLiteral("YEAR"), y.year).bind(kEmp, key.EmpCode).bind(kCode, kAnnual).bind(QStringLiteral("MONTH"), y.month);
    q.open();
    if (q.eof())
        return std::nullopt;
    return LedgerRow{q.money(QStringLiteral("TXTAKE")), q.money(QStringLiteral("TXBALANCE"))};
}

// Every ledger row of the leave year takes the entitlement's new figures.
void refreshLedger(db::Database& db, const RecordKey& key, const QString& year, const Entitlement& e)
{
    const Money bf = e.bf + e.current + e.avail;
    db::Query::run(db, QStringLiteral("UPDATE EMP_LVTX SET TXBF=:BF, TXENTITLE=TXTOTAL+:BF, TXBALANCE=TXTOTAL+:BF-TXTAKE "
                                                 "WHERE FIN_PERIOD=:YEAR AND EMPCODE=:EMPCODE AND LEAVE_CODE=:CODE"),
                   {{QStringLiteral("BF"), bf}, {QStringLiteral("YEAR"), year}, {kEmp, key.EmpCode}, {kCode, kAnnual}});
}

struct Adjustment {
    qint64 rid = 0;
    Money days;
};

QDate runMonthStart(const RecordKey& key)
{
    return QDate(key.Period.left(4).toInt(), key.Period.mid(4, 2).toInt(), 1);
}

std::optional<Adjustment> earlierAdjustment(db::Database& db, const RecordKey& key)
{
    db::Query q(db, QStringLiteral("SELECT RID, LVDAY FROM EMPLIEU WHERE EMP_NO=:EMPCODE AND LEAVE_CODE=:CODE "
                                              "AND LEAVE_DATE=:DAY AND REMARKS=:REMARKS ORDER BY RID"));
    q.bind(kEmp, key.EmpCode).bind(kCode, kAnnual).bind(QStringLiteral("DAY"), runMonthStart(key))
        .bind(QStringLiteral("REMARKS"), kAdjustmentRemark);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Adjustment{q.integer(QStringLiteral("RID")), Money::fromDouble(q.dbl(QStringLiteral("LVDAY")))};
}

std::optional<Money> itemAmount(db::Database& db, const RecordKey& key, const QString& code)
{
    db::Query q(db, QStringLiteral("SELECT AMOUNT FROM P_DTRXAW WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                              "AND ALLW_DED_CODE=:CODE ORDER BY NO, RID"));
    q.bind(kPeriod, key.Period).bind(kCycle, key.RunCode).bind(kEmp, key.EmpCode).bind(kCode, code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.money(QStringLiteral("AMOUNT"));
}

std::optional<qint64> reportRow(db::Database& db, const RecordKey& key, const RunChoices& choices)
{
    const db::Value rid = db::Query::scalar(db, QStringLiteral("SELECT RID FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE "
                                                                          "ORDER BY ID, ALW_CODE, RID"),
                                            {{QStringLiteral("USERID"), choices.UserId.left(8)}, {kEmp, key.EmpCode}});
    if (rid.isNull())
        return std::nullopt;
    return rid.asInt();
}

void writeEncashmentRows(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& code, const QString& kind, const QString& method, Money days,
                         Money balance)
{
    db::Database& db = env.database();
    const QString type = method == QLatin1String("L") ? QStringLiteral("X") : QStringLiteral("C");
    const double d = days.toDouble();
    const int changed = db::Query::run(db, QStringLiteral("UPDATE P_DTRXLV SET DAY=:DAYS%1 WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE "
                                                          "AND EMPCODE=:EMPCODE AND ALLW_DED_CODE=:CODE")
                                               .arg(type == QLatin1String("X") ? QStringLiteral(", TYPE='X'") : QString()),
                                       {{QStringLiteral("DAYS"), d}, {kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode},
                                        {kCode, code}});
    if (changed == 0)
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXLV (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, TYPE, DAY) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :TYPE, :DAYS)"),
                       {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {kCode, code},
                        {QStringLiteral("TYPE"), type}, {QStringLiteral("DAYS"), d}});

    const bool deduction = kind == QLatin1String("DEDLV");
    std::optional<Money> amount;
    if (deduction)
        amount = common::RoundDec(2, EncashmentDayRate(env, in, rates, QStringLiteral("C"), code).mul(days.toDouble()));
    else if (method == QLatin1String("L") || method == QLatin1String("C"))
        amount = common::RoundDec(2, EncashmentDayRate(env, in, rates, QStringLiteral("L"), code).mul(days.toDouble()));
    else if (method == QLatin1String("TERM"))
        amount = Money();
    std::optional<Money> current = itemAmount(env.database(), in.key, code);
    if (!current) {
        db::Query::run(db, QStringLiteral("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) "
                                          "VALUES (:PERIOD, :CYCLE, :EMPCODE, :CODE, :AMOUNT)"),
                       {{kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode}, {kCode, code},
                        {QStringLiteral("AMOUNT"), amount.value_or(Money())}});
        current = amount.value_or(Money());
    } else if (amount) {
        db::Query::run(db, QStringLiteral("UPDATE P_DTRXAW SET AMOUNT=:AMOUNT WHERE PERIOD=:PERIOD AND CYCLE=:CYCLE AND EMPCODE=:EMPCODE "
                                          "AND ALLW_DED_CODE=:CODE"),
                       {{QStringLiteral("AMOUNT"), *amount}, {kPeriod, in.key.Period}, {kCycle, in.key.RunCode}, {kEmp, in.key.EmpCode},
                        {kCode, code}});
        current = amount;
    }

    if (!deduction && method == QLatin1String("TERM"))
        return;
    std::optional<qint64> report = reportRow(env.database(), in.key, env.run().choices);
    if (!report) {
        db::Query::run(db, QStringLiteral("INSERT INTO P_HIST1 (USERID, EMPCODE) VALUES (:USERID, :EMPCODE)"),
                       {{QStringLiteral("USERID"), env.run().choices.UserId.left(8)}, {kEmp, in.key.EmpCode}});
        report = reportRow(env.database(), in.key, env.run().choices);
    }
    if (deduction)
        db::Query::run(db, QStringLiteral("UPDATE P_HIST1 SET JAN=0, FEB=:DAYS, MAR=:AMOUNT WHERE RID=:RID"),
                       {{QStringLiteral("DAYS"), days}, {QStringLiteral("AMOUNT"), *current}, {QStringLiteral("RID"), *report}});
    else
        db::Query::run(db, QStringLiteral("UPDATE P_HIST1 SET JAN=:BAL, FEB=:DAYS WHERE RID=:RID"),
                       {{QStringLiteral("BAL"), balance}, {QStringLiteral("DAYS"), days}, {QStringLiteral("RID"), *report}});
}

void encash(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& code, const QString& kind, const QString& method)
{
    const bool leaver = method == QLatin1String("TERM");
    const bool byPercentage = env.run().choices.EncashByPercentage != Money();
    const QString period = env.run().choices.EncashPeriod.isEmpty() ? in.key.Period : env.run().choices.EncashPeriod;
    const std::optional<LeaveYear> year = leaveYearOf(env.database(), env.employeeRow, env.switches, period);
    const QString missing = QStringLiteral("Employee #") + in.key.EmpCode
                            + QStringLiteral(" ENCASHMENT procesing. Unable to locate Leave entitlement!");
    if (!year) {
        env.LogMessage(missing);
        return;
    }
    std::optional<Entitlement> ent = entitlementOf(env.database(), in.key, year->year);
    Money days, balance;
    if (!leaver) {
        if (ent) {
            balance = ent->bf;
            days = byPercentage ? common::RoundDec(2, ent->bf.mul(env.run().choices.EncashDays.toDouble()).div(qint64(100))) : ent->bf;
        }
    } else {
        if (const std::optional<Adjustment> adj = earlierAdjustment(env.database(), in.key); adj && ent) {
            setAvail(env.database(), *ent, ent->avail - adj->days);
            refreshLedger(env.database(), in.key, year->year, *ent);
            db::Query::run(env.database(), QStringLiteral("DELETE FROM EMPLIEU WHERE RID=:RID"), {{QStringLiteral("RID"), adj->rid}});
        }
        if (const std::optional<LedgerRow> row = ledgerRow(env.database(), in.key, *year))
            days = row->balance;
        if (days != Money()) {
            const QString code7 = env.setup().companyParameters ? env.setup().companyParameters->text(QStringLiteral("CODE7")) : QString();
            days = payrules::RoundTerminationDays(code7, days);
        }
    }
    const std::optional<LedgerRow> row = ledgerRow(env.database(), in.key, *year);
    if (!row) {
        env.LogMessage(missing);
        return;
    }
    const payrules::EncashmentDays limited = payrules::LimitEncashmentDays(
        {method, days, row->taken, row->balance, env.run().choices.EncashDays, byPercentage});
    days = limited.days;
    if (limited.balanceSet)
        balance = limited.balance;
    if (days == Money())
        return;
    if (const std::optional<Adjustment> adj = earlierAdjustment(env.database(), in.key)) {
        if (ent)
            setAvail(env.database(), *ent, ent->avail - adj->days - days);
        db::Query::run(env.database(), QStringLiteral("UPDATE EMPLIEU SET LVDAY=:DAYS WHERE RID=:RID"),
                       {{QStringLiteral("DAYS"), (-days).toDouble()}, {QStringLiteral("RID"), adj->rid}});
    } else {
        db::Query::run(env.database(), QStringLiteral("INSERT INTO EMPLIEU (EMP_NO, LEAVE_CODE, LVDAY, LEAVE_DATE, REMARKS, APPROVAL) "
                                                     "VALUES (:EMPCODE, :CODE, :DAYS, :DAY, :REMARKS, 'Y')"),
                       {{kEmp, in.key.EmpCode}, {kCode, kAnnual}, {QStringLiteral("DAYS"), (-days).toDouble()},
                        {QStringLiteral("DAY"), runMonthStart(in.key)}, {QStringLiteral("REMARKS"), kAdjustmentRemark}});
        if (ent)
            setAvail(env.database(), *ent, ent->avail - days);
    }
    // Without an entitlement row the ledger keeps its figures: rebuilding
    // it from nothing would wipe the brought-forward days.
    if (ent)
        refreshLedger(env.database(), in.key, year->year, *ent);
    writeEncashmentRows(env, in, rates, code, kind, method, days, balance);
}

} // namespace

QString PreviousSchemeLeaveItemCode() { return QStringLiteral("&ANL"); }

QString EncashmentItemCodeOf(const RunChoices& choices, const StepFlags& flags)
{
    return flags.PreviousSchemeLeavePosted ? PreviousSchemeLeaveItemCode() : choices.EncashmentItemCode;
}

Money EncashmentDayRate(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& basis, const QString& itemCode)
{
    payrules::CareerState scratch;
    Money amount = payrules::GetCareerSalaryAsAt(env.ruleContext(), env.careerInputs, scratch,
                                                 basis == QLatin1String("L") ? QStringLiteral("LAST") : QStringLiteral("NEW"));
    if (env.run().choices.TerminationEncashmentMarker == QLatin1String("ServicePoint"))
        amount += env.employeeRow.money(QStringLiteral("TOTAL_SERVAMT"));
    rates.RateBaseAmount = amount;
    if (!in.employee.IsMonthlyRated && !in.employee.IsSemiMonthly)
        return amount;
    const SetupRow* item = env.setup().allowance(itemCode);
    QString rateBasis = item ? item->text(QStringLiteral("IS_GROSS_RATEPAY")) : QString();
    if (rateBasis.isEmpty())
        rateBasis = QStringLiteral("0");
    payrules::EncashmentRateInputs rateIn;
    rateIn.windowWorkDays = in.window.FirstHalfWorkDays + in.window.SecondHalfWorkDays;
    rateIn.daysPerWeek = in.employee.DaysPerWeek;
    const payrules::PayRuleContext ctx = env.ruleContext();
    rateIn.calendarMonthRate = [&ctx](Money a) { return payrules::DailyRateCalendarMonth(ctx, a); };
    rateIn.yearHoursRate = [&ctx](Money a) { return payrules::DailyRateByYearHours(ctx, a); };
    bool zeroDivisor = false;
    const Money rate = payrules::EncashmentRateByBasis(rateBasis, amount, rateIn, &zeroDivisor);
    if (zeroDivisor)
        env.LogMessage(QStringLiteral("Employee Code [") + in.key.EmpCode
                      + QStringLiteral(" ] - no working days to divide the encashment rate by; rate 0.00"));
    return rate;
}

void ComputeLeaveEncashment(EmployeeServices& env, const EmployeeInputs& in, RateState& rates, const QString& kind, const QString& itemCode)
{
    if (kind == QLatin1String("2")) {
        const std::optional<qint64> report = reportRow(env.database(), in.key, env.run().choices);
        const std::optional<Money> amount = itemAmount(env.database(), in.key, itemCode);
        if (report && amount)
            db::Query::run(env.database(), QStringLiteral("UPDATE P_HIST1 SET MAR=:AMOUNT WHERE RID=:RID"),
                           {{QStringLiteral("AMOUNT"), *amount}, {QStringLiteral("RID"), *report}});
        return;
    }
    if (kind == QLatin1String("DEDLV")) {
        writeEncashmentRows(env, in, rates, itemCode, kind, env.run().choices.TerminationEncashmentMarker, env.run().choices.EncashDays, Money());
        return;
    }
    // A leaver's encashment is by its own method whatever the run's is.
    encash(env, in, rates, itemCode, kind, kind == QLatin1String("TERM") ? kind : env.run().choices.TerminationEncashmentMarker);
}

} // namespace velto::payrun
