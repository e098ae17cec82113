/*
 * Computes an employee's bonus and stores it as pay items, as a work row in BONUS, or both.
 * serviceWindow finds the qualifying dates and service, bonusCore turns them into an amount held
 * in a BonusWork, and writeWorkRow stores what was found, so these three must run in that order. A
 * run writes the items and the work row; a trial writes no items but adds the employer CPF the
 * bonus would draw. Special bonuses skip the service window and the work row. BonusFactorRows
 * supplies the user's override factors and keeps them in memory within a transaction.
 */
#include "payengine/bonus_passes.h"
#include "payengine/run_columns.h"

#include "common/values/rounding.h"
#include "payengine/pay_item_store.h"
#include "payrules/bonus_helpers.h"
#include "payrules/bonus_rules.h"
#include "payrules/career_salary.h"
#include "payrules/work_days.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_passes.h"
#include "payengine/statutory_steps.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace velto::payrun {

namespace {

using payrules::BonusCalc;
using payrules::DayCount;


// A month outside 1 to 12 is pulled to the nearest one, so 13 gives 31 December; a year QDate does
// not accept gives a null date.
QDate lastDayOf(int year, int month)
{
    const QDate first(year, std::clamp(month, 1, 12), 1);
    return first.isValid() ? QDate(first.year(), first.month(), first.daysInMonth()) : QDate();
}

// Periods in this form sort as text in date order, which the range test in averageBasicOfPeriods
// relies on.
QString periodOf(QDate d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString(); }

// The pay group's PGRP_TRX row of a period: from the run's set-up when it
// holds that period, else read.
std::optional<PayGroupWindow> payGroupPeriod(db::Database& db, const RunSetup& setup, const SetupRow& employeeRow, const QString& period)
{
    const QString group = employeeRow.text(QStringLiteral("PAY_GROUP"));
    if (const PayGroupWindow* w = setup.periodWindow(group, period))
        return *w;
    db::Query q(db, QStringLiteral("SELECT START_DATE, MID_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP=:G "
                                              "AND PERIOD=:PERIOD ORDER BY RID"));
    q.bind(QStringLiteral("G"), group).bind(kPeriod, period);
    q.open();
    // No row is a normal outcome: the callers then keep the dates they already have, or leave the
    // window's end null.
    if (q.eof())
        return std::nullopt;
    PayGroupWindow w;
    w.payGroup = group;
    w.period = period;
    w.start = q.date(QStringLiteral("START_DATE"));
    w.mid = q.date(QStringLiteral("MID_DATE"));
    w.end = q.date(QStringLiteral("END_DATE"));
    return w;
}

// The employee's working calendar over the window: the run's own calendar
// covers the run's month only.
payrules::EmployeeCalendar calendarOf(db::Database& db, const RecordKey& key, QDate from, QDate to)
{
    db::Query q(db, QStringLiteral("SELECT DATE, WORKCODE FROM EMP_CLD WHERE EMP_NO=:E AND DATE>=:F AND DATE<=:T "
                                              "ORDER BY DATE"));
    q.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
    std::vector<payrules::CalendarDay> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.date(QStringLiteral("DATE")), q.text(QStringLiteral("WORKCODE"))});
    return payrules::EmployeeCalendar(std::move(rows));
}

// Days of the week pattern of DAY_WORK_PERWEEK from one date to another.
DayCount patternWorkDays(Money perWeek, QDate from, QDate to)
{
    // Raw units hold 10000 to the day, so 55000 is a week of 5.5 days.
    const qint64 p = perWeek.raw();
    DayCount total;
    for (QDate d = from; d.isValid() && d <= to; d = d.addDays(1)) {
        const int dow = d.dayOfWeek();
        // Monday to Friday count whole from five days a week up, and the last part of the week
        // falls on Saturday: 5.5 days make five whole days and a half one, 5.25 a quarter.
        // Saturday's share needs an exact match, seven or more days count each date, and less than
        // three count none.
        if (p >= 70000 || (dow <= 5 && p >= 50000) || (dow <= 4 && p >= 40000) || (dow <= 3 && p >= 30000))
            total += payrules::days(1);
        else if (dow == 6 && p == 60000)
            total += payrules::days(1);
        else if (dow == 6 && p == 55000)
            total += Money::fromCents(50);
        else if (dow == 6 && p == 52500)
            total += Money::fromCents(25);
    }
    return total;
}

Money sumItemsByPrefix(db::Database& db, const RecordKey& key, const QString& prefix)
{
    // The run code is not part of the condition, so items of the period from every run are added.
    // The prefix is compared in code, with case.
    db::Query q(db, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD"));
    q.bind(kEmp, key.EmpCode).bind(kPeriod, key.Period);
    Money sum;
    for (q.open(); !q.eof(); q.next())
        if (q.text(QStringLiteral("ALLW_DED_CODE")).startsWith(prefix))
            sum += q.money(QStringLiteral("AMOUNT"));
    return sum;
}

// Divides by the number of different periods, not of rows, because a period may have a record for
// each run. Rows of 1,000.00 and 1,200.00 in one period and 2,200.00 in the next give 4,400.00 / 2
// = 2,200.00. No rows give zero.
Money averageBasicOfPeriods(db::Database& db, const RecordKey& key, const QString& from, const QString& to)
{
    db::Query q(db, QStringLiteral("SELECT PERIOD, BASIC FROM P_HTRX WHERE EMPCODE=:EMPCODE AND PERIOD>=:F "
                                              "AND PERIOD<=:T ORDER BY PERIOD"));
    q.bind(kEmp, key.EmpCode).bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
    Money sum;
    QSet<QString> periods;
    for (q.open(); !q.eof(); q.next()) {
        sum += q.money(QStringLiteral("BASIC"));
        periods.insert(q.text(kPeriod));
    }
    return periods.isEmpty() ? Money() : common::RoundDec(2, sum.div(qint64(periods.size())));
}

QString gradeAtPayEffectiveDate(db::Database& db, const RecordKey& key, const RunChoices& choices)
{
    db::Query q(db, QStringLiteral("SELECT GRADE FROM EMP_PROS WHERE EMP_CODE=:E AND PAY_EFFECTIVE_DATE=:D ORDER BY ID"));
    q.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("D"), choices.BonusRun.payEffectiveDate);
    q.open();
    // An empty grade is the sign for bonusCore to leave the employee without a bonus computation.
    return q.eof() ? QString() : q.text(QStringLiteral("GRADE")).trimmed();
}

// The grade of the employee's first appraisal of the run's year, and the
// factor and fixed amount of his category and that grade in the increment
// set-up. His EMPMISC flags take them away: BOOLEAN13 for an AWS item,
// BOOLEAN12 for any other item of the allowance table.
struct AppraisalBonus {
    QString grade;
    Money factor;
    Money fixedAmount;
};

AppraisalBonus bonusFactorByAppraisal(db::Database& db, const RunSetup& setup, const RecordKey& key, const CareerState& career, const QString& itemCode)
{
    AppraisalBonus a;
    {
        db::Query q(db, QStringLiteral("SELECT OVERALL_GRADE FROM APPR WHERE EMP_CODE=:E AND APPRAISAL_DATE>=:F "
                                       "AND APPRAISAL_DATE<=:T ORDER BY APPRAISAL_DATE, DATE_SERIALNUM, NEXT_APPR_DATE"));
        q.bind(QStringLiteral("E"), key.EmpCode);
        q.bind(QStringLiteral("F"), QDate(key.PeriodYear, 1, 1)).bind(QStringLiteral("T"), QDate(key.PeriodYear, 12, 31));
        q.open();
        if (!q.eof())
            a.grade = q.text(QStringLiteral("OVERALL_GRADE")).trimmed();
    }
    {
        db::Query q(db, QStringLiteral("SELECT BONUS_FACTOR, BONUS_FIXED_AMOUNT FROM TEMPINCREMENT WHERE USERID=:Y "
                                       "AND TYPE='GRP' AND CATEGORY=:C AND GRADE=:G"));
        // The set-up rows are found by year: USERID is compared with the period's year as text,
        // not with the user of the run.
        q.bind(QStringLiteral("Y"), QString::number(key.PeriodYear)).bind(QStringLiteral("C"), career.CareerCategory);
        q.bind(QStringLiteral("G"), a.grade);
        q.open();
        if (!q.eof()) {
            a.factor = common::RoundDec(4, q.money(QStringLiteral("BONUS_FACTOR")));
            a.fixedAmount = q.money(QStringLiteral("BONUS_FIXED_AMOUNT"));
        }
    }
    if (setup.allowance(itemCode)) {
        const QString flag = itemCode.contains(QLatin1String("AWS")) ? QStringLiteral("BOOLEAN13") : QStringLiteral("BOOLEAN12");
        // The column is looked up first because the query names it directly; in a database without
        // it nobody is excluded.
        if (db.columnExists(QStringLiteral("EMPMISC"), flag)) {
            const db::Value excluded = db::Query::scalar(db, QStringLiteral("SELECT %1 FROM EMPMISC WHERE EMP_NO=:E").arg(flag),
                                                         {{QStringLiteral("E"), key.EmpCode}});
            if (excluded.asString() == QLatin1String("T")) {
                // Only the values are cleared. The grade stays, so bonusCore goes on with it as
                // its key and an override row may still apply.
                a.factor = Money();
                a.fixedAmount = Money();
            }
        }
    }
    return a;
}

std::optional<payrules::BonusOverride> overrideRow(EmployeeServices& env, const QString& type, const QString& category,
                                                   const QString& empNo)
{
    // Cut to eight characters like the USERID of the work rows, so that both tables are addressed
    // by the same user key.
    return env.bonusFactorRows().find(env.run().choices.UserId.left(8), type, category, empNo);
}

DayCount leaveDaysOf(db::Database& db, const RecordKey& key, const QString& code, QDate from, QDate to)
{
    db::Query q(db, QStringLiteral("SELECT LEAVE_CODE, DATE, APPROVED, DAY, HOUR FROM LEAV_TRX WHERE EMPCODE=:E "
                                              "AND LEAVE_CODE=:C AND DATE>=:F AND DATE<=:T ORDER BY DATE"));
    q.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("C"), code).bind(QStringLiteral("F"), from);
    q.bind(QStringLiteral("T"), to);
    std::vector<payrules::LeaveTaken> rows;
    for (q.open(); !q.eof(); q.next())
        rows.push_back({q.text(QStringLiteral("LEAVE_CODE")), q.date(QStringLiteral("DATE")), q.text(QStringLiteral("APPROVED")),
                        q.money(QStringLiteral("DAY")), q.money(QStringLiteral("HOUR"))});
    // The query narrows the rows by code and date; approval, days and hours are handed on for
    // LeaveTakenInRange to judge and add up.
    return payrules::LeaveTakenInRange(rows, code, from, to);
}

QString fundOf(const RunSetup& setup, const QString& code)
{
    const SetupRow* row = setup.allowance(code);
    // A code missing from the allowance table gives an empty class, which trialEmployerCpf counts
    // as no CPF wage.
    return row ? row->text(QStringLiteral("IS_FUND")).trimmed() : QString();
}

// Sets the first item (Period, RunCode, EmpCode, code) to the amount (and
// NO, when given), or adds it.
void writeItem(const RecordKey& key, payengine::PayItemStore& items, const QString& code, Money amount, std::optional<int> no)
{
    const payengine::RunKey k{key.Period, key.RunCode, key.EmpCode};
    if (no)
        items.setAmountAndNo(k, code, amount, *no);
    else
        items.setAmount(k, code, amount, 0);
}

void writeBonusItem(const RecordKey& key, const RunChoices& choices, payengine::PayItemStore& items, const QString& code, Money amount)
{
    // A blank code is accepted as long as there is nothing to pay; with an amount it stops the
    // process, since the money would have no item to go to.
    if (code.trimmed().isEmpty()) {
        if (!amount.isZero())
            throw Error(QStringLiteral("Employee# ") + key.EmpCode + QStringLiteral(" invalid blank Code in Bonus process!"));
        return;
    }
    const bool unionTable = choices.BonusRun.definition.unionTable;
    // A negative amount is written as zero: -50.00 becomes 0.00. With the union table the item
    // also gets -1 as its NO; otherwise no NO is passed.
    writeItem(key, items, code, amount.isNegative() ? Money() : amount, unionTable ? std::optional<int>(-1) : std::nullopt);
}

// The values of one employee's bonus computation.
struct BonusWork {
    // A null date at either end means that the window was not found; service months are then zero
    // and no leave is read.
    QDate start, end;
    Money base;           // months or days of full service
    Money serviceMonths;
    payrules::BonusFigures figures;
    Money wage;           // the work row's base wage
    Money counted;        // months or days shown
    Money amount;         // BonusAmount
};

// A trial's bonus draws the employer CPF of its fund class on the bonus
// and the variable items, as a run would: the work row shows it, and the
// CPF group keeps only the wages it was computed on.
Money trialEmployerCpf(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                       OtherCycleTotals& otherCycles, const BonusWork& w, StatutorySteps* statutory)
{
    // Cleared first, because the amounts are added on top and wages already in the group would be
    // counted again.
    cpf.CpfTotalWage = Money();
    cpf.CpfOrdinaryWage = Money();
    cpf.CpfAdditionalWage = Money();
    // Classes "A" and "O" both feed the total, and each feeds its own wage; other classes add
    // nothing. A bonus of 1,000.00 in class A and a variable item of 200.00 in class O give a
    // total of 1,200.00, additional 1,000.00 and ordinary 200.00.
    const auto add = [&](const QString& code, Money amount) {
        const QString fund = fundOf(env.setup(), code);
        if (fund == QLatin1String("A")) {
            cpf.CpfTotalWage += amount;
            cpf.CpfAdditionalWage += amount;
        } else if (fund == QLatin1String("O")) {
            cpf.CpfTotalWage += amount;
            cpf.CpfOrdinaryWage += amount;
        }
    };
    add(env.run().choices.RunItemCode, w.amount);
    if (!w.figures.varAmount1.isZero())
        add(env.run().choices.BonusRun.definition.varBonus1, w.figures.varAmount1);
    if (!w.figures.varAmount2.isZero())
        add(env.run().choices.BonusRun.definition.varBonus2, w.figures.varAmount2);
    db::Query ytd(env.database(), QStringLiteral("SELECT ORI_OWWAGE FROM YTDEMPL WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD "
                                                "AND CYCLE=:CYCLE ORDER BY RID"));
    ytd.bind(kEmp, in.key.EmpCode).bind(kPeriod, in.key.Period).bind(kCycle, in.key.RunCode);
    ytd.open();
    // The stored ordinary wage goes into the ordinary wage only, not into the total, so it does
    // not by itself make the test below pass.
    if (!ytd.eof())
        cpf.CpfOrdinaryWage += ytd.money(QStringLiteral("ORI_OWWAGE"));
    ytd.close();
    if (!(cpf.CpfTotalWage + cpf.CpfAdditionalWage).isZero() && statutory)
        statutory->DetermineCpfFundClass(env, in, cpf, funds, otherCycles, CpfMode::PayRun);
    // Taken out before both shares are cleared: the result goes to the work row, and the record
    // must not keep contributions of a bonus that was only tried.
    const Money employerCpf = cpf.EmployerCpf;
    cpf.EmployerCpf = Money();
    cpf.EmployeeCpf = Money();
    return employerCpf;
}

// The user's work row of the employee's bonus; a trial's shows the
// employer CPF the bonus draws (cpfEr), a run's none.
void writeWorkRow(EmployeeServices& env, const EmployeeInputs& in, const BonusWork& w, std::optional<Money> cpfEr)
{
    const SetupRow& e = env.employeeRow;
    const QString payType = e.text(QStringLiteral("PAY_TYPE"));
    const bool monthly = payType.startsWith(QLatin1Char('S'));
    // A monthly salary has no hours to multiply, so PAYDAY and HOURLY_FACTOR both show zero for
    // it; for other pay types both show the hourly factor.
    const Money hourly = monthly ? Money() : w.figures.hourlyFactor;
    QString costCentre = e.text(QStringLiteral("COST_CENTRE_CODE"));
    // The cost centre column also serves as the sort value of the list: order 7 puts the grade
    // there and order 8 the section.
    const int orderIndex = env.run().bonus.BonusOrderIndex;
    if (orderIndex == 7)
        costCentre = e.text(QStringLiteral("GRADE"));
    else if (orderIndex == 8)
        costCentre = e.text(QStringLiteral("SECTION_CODE"));
    // With this variant VAR_BONUS1 shows the fixed amount in place of the first variable bonus.
    const bool zolbrak = env.variants.bonusVariableHoldsFixedAmount;
    const Money bonus = w.amount > Money() ? w.amount : Money();

    const Money employerCpf = cpfEr.value_or(Money());
    // The total is filled for a trial only: a bonus of 1,000.00 with 170.00 employer CPF shows
    // 1,170.00, while a run shows zero in both columns.
    const Money total = cpfEr ? bonus + *cpfEr : Money();

    db::Database& db = env.database();
    const QString user = env.run().choices.UserId.left(8);
    // Deleted before the insert, so the table holds one row for the user and employee however
    // often the bonus is computed.
    db::Query del(db, QStringLiteral("DELETE FROM BONUS WHERE USERID=:USERID AND EMPCODE=:EMPCODE"));
    del.bind(QStringLiteral("USERID"), user).bind(kEmp, in.key.EmpCode);
    del.exec();
    db::Query ins(db, QStringLiteral(
        "INSERT INTO BONUS (USERID, EMPCODE, NAME, PAYTYPE, DEPARTMENT, COSTCENTRE, COMPANY, FACTOR, VAR_BONUS1, VAR_BONUS2, "
        "PAYDAY, HOURLY_FACTOR, HIRE_DATE, TERM_DATE, MTH_DAY, BONUS, WAGE, CPFER, TOTAL) VALUES (:USERID, :EMPCODE, :NAME, "
        ":PAYTYPE, :DEPARTMENT, :COSTCENTRE, :COMPANY, :FACTOR, :VAR1, :VAR2, :PAYDAY, :HOURLY, :HIRE, :TERM, :MTH, :BONUS, "
        ":WAGE, :CPFER, :TOTAL)"));
    ins.bind(QStringLiteral("USERID"), user).bind(kEmp, in.key.EmpCode);
    ins.bind(QStringLiteral("NAME"), e.text(QStringLiteral("EMP_NAME")).left(40)).bind(QStringLiteral("PAYTYPE"), payType.left(4));
    ins.bind(QStringLiteral("DEPARTMENT"), e.text(QStringLiteral("DEPARTMENT_CODE")).left(8));
    ins.bind(QStringLiteral("COSTCENTRE"), costCentre.left(8)).bind(QStringLiteral("COMPANY"), e.text(QStringLiteral("COMPANY_CODE")).left(8));
    ins.bind(QStringLiteral("FACTOR"), w.figures.factor.toDouble());
    ins.bind(QStringLiteral("VAR1"), zolbrak ? w.figures.fixedAmount : w.figures.varAmount1);
    ins.bind(QStringLiteral("VAR2"), w.figures.varAmount2);
    ins.bind(QStringLiteral("PAYDAY"), hourly).bind(QStringLiteral("HOURLY"), hourly);
    ins.bind(QStringLiteral("HIRE"), e.date(QStringLiteral("HIRED_DATE"))).bind(QStringLiteral("TERM"), e.date(QStringLiteral("TERMINATION_DATE")));
    ins.bind(QStringLiteral("MTH"), w.counted.toDouble()).bind(QStringLiteral("BONUS"), bonus);
    ins.bind(QStringLiteral("WAGE"), w.wage);
    ins.bind(QStringLiteral("CPFER"), employerCpf).bind(QStringLiteral("TOTAL"), total);
    ins.exec();
}

// The "PBONUS" amount of the employee's years of service at the date.
Money serviceBonusOfScheme(db::Database& db, const RunDates& window, const SetupRow& employeeRow, QDate asAt)
{
    std::vector<payrules::SchemeRange> ranges;
    // Without the table the list of ranges is empty, and the rule is still asked with the
    // employee's dates.
    if (db.tableExists(QStringLiteral("SCHEME"))) {
        db::Query q(db, QStringLiteral("SELECT FROM_RANGE, TO_RANGE, [VALUE] FROM SCHEME WHERE CODE='PBONUS' "
                                                  "ORDER BY FROM_RANGE, RID"));
        for (q.open(); !q.eof(); q.next())
            ranges.push_back({q.dbl(QStringLiteral("FROM_RANGE")), q.dbl(QStringLiteral("TO_RANGE")), q.money(QStringLiteral("VALUE"))});
    }
    const SetupRow& e = employeeRow;
    return payrules::ServiceBonusByScheme(ranges, asAt, e.date(QStringLiteral("ORIGINAL_HIRED_DATE")), e.date(QStringLiteral("HIRED_DATE")),
                                          e.date(QStringLiteral("TERMINATION_DATE")), window.RunEndDate);
}

// The employee's bonus over the service window of w, into w (and the
// record's bonus amount); a run writes its items as well. The caller writes
// the work row.
void bonusCore(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, BonusWork& w, bool writesItems,
               payengine::PayItemStore* items)
{
    const BonusRunOptions& o = env.run().choices.BonusRun;
    const BonusDefinition& def = o.definition;
    const SetupRow& e = env.employeeRow;
    const bool periodical = o.periodMode.trimmed() == QLatin1String("By Calendar - Periodical");
    // Set before the salary cases because payment 4 takes its base from this value.
    w.amount = Money();
    if (def.bonusPayment == 4)
        w.amount = def.bonusAmount;

    // Salaries as at the periodical period's window.
    payrules::PayRuleContext ctx = env.ruleContext();
    if (periodical) {
        // The month is padded to two digits to match the period key: year 2024 and month 3 give
        // 202403. If the pay group has no such period, the salaries stay as at the run's own
        // dates.
        const QString period = QString::number(def.year2) + QString::number(def.month2).rightJustified(2, QLatin1Char('0'));
        if (const std::optional<PayGroupWindow> g = payGroupPeriod(env.database(), env.setup(), env.employeeRow, period)) {
            ctx.runStartDate = g->start;
            ctx.runEndDate = g->end;
            ctx.runMidDate = g->mid;
        }
    }
    payrules::CareerState state;
    const auto salary = [&](const char* kind) {
        return payrules::GetCareerSalaryAsAt(ctx, env.careerInputs, state, QLatin1String(kind));
    };
    Money base, addOn;
    const Money servicePoints = e.money(QStringLiteral("TOTAL_SERVAMT"));
    // The payment code picks the salary the bonus is based on and, from 5 to 12, an extra on top:
    // items whose code starts with NWC or MVC, or the employee's service points. The extra is kept
    // apart from the base until the override row has been applied. An unlisted code leaves the
    // base at zero.
    switch (def.bonusPayment) {
    case 1: base = salary("NEW"); break;
    case 2: base = salary("OLD"); break;
    case 3: base = salary("LAST"); break;
    case 4: base = w.amount; break;
    case 5: base = salary("NEW"); addOn = sumItemsByPrefix(env.database(), in.key, QStringLiteral("NWC")); break;
    case 6: base = salary("OLD"); addOn = sumItemsByPrefix(env.database(), in.key, QStringLiteral("NWC")); break;
    case 7: base = salary("LAST"); addOn = sumItemsByPrefix(env.database(), in.key, QStringLiteral("NWC")); break;
    case 8: base = salary("NEW"); addOn = servicePoints; break;
    case 9: base = salary("OLD"); addOn = servicePoints; break;
    case 10: base = salary("LAST"); addOn = servicePoints; break;
    case 11: base = salary("NEW"); addOn = sumItemsByPrefix(env.database(), in.key, QStringLiteral("MVC")); break;
    case 12: base = salary("LAST"); addOn = sumItemsByPrefix(env.database(), in.key, QStringLiteral("MVC")); break;
    case 13: base = averageBasicOfPeriods(env.database(), in.key, periodOf(w.start), periodOf(w.end)); break;
    // A month's salary as a week's pay: 2,600.00 x 12 / 52 = 600.00.
    case 14: base = common::RoundDec(2, salary("NEW").mul(qint64(12)).div(qint64(52))); break;
    case 15: base = payrules::PayGroupWeeklyBonusAmount(in.employee.DailyHours, in.employee.DaysPerWeek, def.bonusAmount); break;
    default: break;
    }

    payrules::BonusFigures& f = w.figures;
    f = payrules::BonusFigures();
    f.base = base;
    // The definition's factor wins, and the employee's own is used when that is zero. Payment 4 is
    // an amount already, so its factor is set to 1.
    f.factor = def.factor.isZero() ? common::RoundDec(4, e.money(QStringLiteral("BONUS_FACTOR"))) : def.factor;
    if (def.bonusPayment == 4)
        f.factor = Money::fromUnits(1);

    QString key;
    if (o.mapField != QLatin1String("GRADE")) {
        // A map field that the employee row does not have gives an empty key, and the category row
        // is then looked up with that.
        key = e.has(o.mapField) ? e.text(o.mapField).trimmed() : QString();
    } else {
        if (env.variants.bonusByAppraisalGrade) {
            // Replaces the factor chosen above, including the 1 of payment 4, with the appraisal's
            // values.
            const AppraisalBonus a = bonusFactorByAppraisal(env.database(), env.setup(), in.key, in.career, env.run().choices.RunItemCode);
            key = a.grade;
            f.factor = a.factor;
            f.fixedAmount = a.fixedAmount;
        } else {
            key = gradeAtPayEffectiveDate(env.database(), in.key, env.run().choices);
        }
        // The return comes before any item is written and before the record's bonus amount is set,
        // so both keep what they had.
        if (key.isEmpty()) {
            f = payrules::BonusFigures();
            w.wage = Money();
            w.counted = Money();
            env.LogMessage(QStringLiteral("Employee# : ") + in.key.EmpCode + QStringLiteral(" Unable to locate Appraisal Grade"));
            return;
        }
    }

    const bool monthlyPayType = e.text(QStringLiteral("PAY_TYPE")).startsWith(QLatin1Char('S'));
    // A row for the employee himself goes before the row of his category or grade; at most one of
    // the two is applied.
    std::optional<payrules::BonusOverride> row = overrideRow(env, QStringLiteral("2"), QString(), in.key.EmpCode);
    if (!row)
        row = overrideRow(env, QStringLiteral("1"), key, QString());
    if (row)
        payrules::ApplyBonusOverride(f, *row, monthlyPayType);

    Money amount = f.base + addOn;
    if (o.addOn.trimmed() == QLatin1String("NPVP"))
        amount += sumItemsByPrefix(env.database(), in.key, QStringLiteral("NPVP"));
    else if (o.addOn.trimmed() == QLatin1String("ServicePoint"))
        amount += servicePoints;
    // Taken before the hourly factor is applied, so the work row shows the plain rate or salary;
    // payment 4 shows the month's salary instead.
    w.wage = def.bonusPayment == 4 ? in.career.MonthSalary : amount;
    // A rate becomes a period's pay through the factor: 208 hours at 12.50 give 2,600.00.
    if (!in.employee.IsMonthlyRated)
        amount = common::RoundDec(2, payrules::MulMoney(f.hourlyFactor, amount));

    payrules::BonusExclusionInput ex;
    ex.hiredBefore = def.hiredBefore;
    ex.terminateAfter = def.terminateAfter;
    ex.hired = e.date(QStringLiteral("HIRED_DATE"));
    ex.terminated = e.date(QStringLiteral("TERMINATION_DATE"));
    ex.confirmed = e.date(QStringLiteral("CONFIRM_ON_DATE"));
    ex.windowEnd = w.end;
    ex.excludeUnconfirmed = o.excludeUnconfirmed;
    // Only the amount is cleared. The computation goes on, so that the counted service is still
    // found for the work row.
    if (payrules::BonusExcluded(ex))
        amount = Money();

    // Leave of the excluded kinds that reached its threshold.
    DayCount leave;
    const auto exclude = [&](bool on, const char* leaveCode, int threshold) {
        if (!on || !w.start.isValid() || !w.end.isValid())
            return;
        // The threshold decides whether leave counts, not how much: with a threshold of 5, four
        // days count as nothing and six count as all six. The kinds are tested one by one and the
        // days of those that pass are added together.
        const DayCount d = leaveDaysOf(env.database(), in.key, QLatin1String(leaveCode), w.start, w.end);
        if (d >= payrules::days(threshold))
            leave += d;
    };
    exclude(o.excludeNpl, "NPL", o.excludeNplDays);
    exclude(o.excludeSick, "SICK", o.excludeSickDays);
    exclude(o.excludeAnnual, "ANNU", o.excludeAnnualDays);
    exclude(o.excludeAbsent, "ABSENT", o.excludeAbsentDays);
    exclude(o.excludeHosp, "HOSP", o.excludeHospDays);

    payrules::BonusProrationInput p;
    p.calc = payrules::BonusCalcOf(o.calcMethod);
    p.periodical = periodical;
    p.year = def.year;
    p.month = def.month;
    p.windowStart = w.start;
    p.windowEnd = w.end;
    p.hired = ex.hired;
    p.terminated = ex.terminated;
    p.cutOff = o.cutOff;
    p.base = w.base;
    p.serviceMonths = w.serviceMonths;
    p.leaveDays = leave;
    p.fiveDecimalLeave = env.variants.bonusLeaveToFourPlaces;
    p.factor = f.factor;
    p.amount = amount;
    p.rounding = def.rounding;
    std::optional<payrules::EmployeeCalendar> calendar;
    // The calendar is read only for the methods that count real work days, which spares the other
    // employees a query over a whole year.
    const bool needsCalendar = p.calc == BonusCalc::WorkingDays || (p.calc == BonusCalc::ServiceMonth && o.cutOff == 100);
    if (needsCalendar) {
        // Covers the whole definition year as well as the window, so that day counts over either
        // find their rows.
        const QDate from = std::min(w.start, QDate(def.year, 1, 1));
        const QDate to = std::max(w.end, QDate(def.year, 12, 31));
        calendar = calendarOf(env.database(), in.key, from, to);
        payrules::PayRuleContext cal = env.ruleContext();
        // Holds the calendar by reference, so it may be called only while this function runs, as
        // ProrateBonus does below. The lambda is mutable because it sets the pointer in its own
        // copy of the context.
        p.calendarWorkDays = [cal, &calendar](QDate a, QDate b) mutable {
            cal.calendar = &*calendar;
            return payrules::CountCalendarWorkDays(cal, a, b);
        };
    }
    const Money perWeek = e.money(QStringLiteral("DAY_WORK_PERWEEK"));
    // The count by week pattern is always supplied, as it needs no query.
    p.formulaWorkDays = [perWeek](QDate a, QDate b) { return patternWorkDays(perWeek, a, b); };
    const payrules::BonusProrationResult r = payrules::ProrateBonus(p);
    // Without a proration method there are no months or days to show.
    w.counted = p.calc == BonusCalc::None ? Money() : r.counted;
    // Added after the proration, so the fixed amount is neither prorated nor multiplied by the
    // factor.
    w.amount = r.amount + f.fixedAmount;
    // The customer whose bonus item is a service bonus by years of service.
    const QString& serviceItem = env.variants.serviceBonusItem;
    // The scheme's amount takes the place of everything computed above, the fixed amount included.
    // Both codes must be non-empty, or two blank ones would match.
    if (!serviceItem.isEmpty() && !env.run().choices.RunItemCode.isEmpty() && env.run().choices.RunItemCode == serviceItem)
        w.amount = serviceBonusOfScheme(env.database(), in.window, env.employeeRow, w.end);

    if (writesItems) {
        // Through the run's own store of the record's items, which then
        // knows them without reading them again.
        std::optional<payengine::PayItemStore> own;
        if (!items)
            items = &own.emplace(env.database());
        // The variable bonus items go before they are written again. Taken
        // away before the bonus item is written, the store learns the new
        // item's row from its next read and holds the rows from then on;
        // a variable code that is the bonus item's own takes it away after
        // it is written, as it always did.
        const payengine::RunKey k{in.key.Period, in.key.RunCode, in.key.EmpCode};
        const auto deleteVariable = [&] {
            items->deleteCode(k, def.varBonus1);
            // When both definitions name the same code, one deletion is enough.
            if (def.varBonus2 != def.varBonus1)
                items->deleteCode(k, def.varBonus2);
        };
        const bool ownCode = def.varBonus1 == env.run().choices.RunItemCode || def.varBonus2 == env.run().choices.RunItemCode;
        if (!ownCode)
            deleteVariable();
        writeBonusItem(in.key, env.run().choices, *items, env.run().choices.RunItemCode, w.amount);
        if (ownCode)
            deleteVariable();
        // As the old items are already gone, a variable bonus of zero or less leaves no item
        // behind. A code with a formula is the exception: it gets an item at zero for the formula
        // to fill.
        const auto variable = [&](const QString& varCode, Money amount) {
            if (varCode.trimmed().isEmpty())
                return;
            const SetupRow* code = env.setup().allowance(varCode);
            if (code && !code->text(QStringLiteral("FORMULA_CODE")).trimmed().isEmpty())
                writeBonusItem(in.key, env.run().choices, *items, varCode, Money()); // computed by its formula later
            else if (amount > Money())
                writeBonusItem(in.key, env.run().choices, *items, varCode, amount);
        };
        variable(def.varBonus1, f.varAmount1);
        variable(def.varBonus2, f.varAmount2);
    }
    // Set last and without the cut at zero that the written item gets.
    totals.BonusAmount = w.amount;
}

// The bonus definition's qualifying window and the employee's service in
// it.
BonusWork serviceWindow(EmployeeServices& env, const EmployeeInputs& in)
{
    const BonusRunOptions& o = env.run().choices.BonusRun;
    const BonusDefinition& def = o.definition;
    BonusWork w;
    // The months paid in a year are the full service to start from; only the periodical mode
    // replaces them.
    w.base = Money::fromUnits(in.employee.PaidMonthsPerYear);
    const QString mode = o.periodMode.trimmed();
    const BonusCalc calc = payrules::BonusCalcOf(o.calcMethod);
    // The window runs from the first period of the definition's year to the end of the chosen
    // period. A period without a row leaves its date null, and the service is then zero.
    if (mode == QLatin1String("By Pay Period")) {
        if (const std::optional<PayGroupWindow> endRow = payGroupPeriod(env.database(), env.setup(), env.employeeRow, o.payPeriod))
            w.end = endRow->end;
        if (const std::optional<PayGroupWindow> startRow = payGroupPeriod(env.database(), env.setup(), env.employeeRow, QString::number(def.year) + QStringLiteral("01")))
            w.start = startRow->start;
    } else if (mode == QLatin1String("By Calendar - Periodical")) {
        w.start = QDate(def.year, std::clamp(def.month, 1, 12), 1);
        w.end = lastDayOf(def.year2, def.month2);
        // Both ends count, hence the added day: 1 January to 31 March of a common year is 89 + 1 =
        // 90 days. A missing or reversed window gives zero.
        if (calc != BonusCalc::ServiceMonth)
            w.base = w.start.isValid() && w.end.isValid() && w.start <= w.end ? payrules::days(w.start.daysTo(w.end) + 1) : Money();
        else
            w.base = Money::fromUnits(qint64(def.year2) * 12 + def.month2 - (qint64(def.year) * 12 + def.month) + 1);
    } else {
        // Any other mode runs from 1 January to the end of the definition's month, with the paid
        // months still as its base.
        w.start = QDate(def.year, 1, 1);
        w.end = lastDayOf(def.year, def.month);
    }

    payrules::BonusServiceInput s;
    s.windowStart = w.start;
    s.windowEnd = w.end;
    s.hired = env.employeeRow.date(QStringLiteral("HIRED_DATE"));
    s.terminated = env.employeeRow.date(QStringLiteral("TERMINATION_DATE"));
    s.cutOff = o.cutOff;
    s.serviceMonth = calc == BonusCalc::ServiceMonth;
    s.halfMonthCustomer = env.variants.bonusHireMonthInHalves;
    std::optional<payrules::EmployeeCalendar> calendar;
    if (o.cutOff == 99 && w.start.isValid() && w.end.isValid()) {
        // Read from a month before the window, so that day counts reaching back past its start
        // find their rows.
        calendar = calendarOf(env.database(), in.key, w.start.addMonths(-1), w.end);
        payrules::PayRuleContext cal = env.ruleContext();
        cal.calendar = &*calendar;
        // The copied context still points at the local calendar, so the function must be used
        // before this method returns, as the next statement does.
        s.calendarWorkDays = [cal](QDate a, QDate b) { return payrules::CountCalendarWorkDays(cal, a, b); };
    }
    // Both ends must be known before service can be measured.
    w.serviceMonths = w.start.isValid() && w.end.isValid() ? payrules::BonusServiceMonths(s) : Money();
    return w;
}

} // namespace

void BonusAmountByServicePeriod(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, payengine::PayItemStore* items)
{
    BonusWork w = serviceWindow(env, in);
    // Fills w and writes the items, so it has to come before the work row is stored. The empty
    // optional marks a run, whose row shows no CPF or total.
    bonusCore(env, in, totals, w, true, items);
    writeWorkRow(env, in, w, std::nullopt);
}

void BonusTrialByServicePeriod(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, CpfState& cpf, FundState& funds,
                               OtherCycleTotals& otherCycles, StatutorySteps* statutory)
{
    BonusWork w = serviceWindow(env, in);
    // Without items to write, no store is needed. The amounts it leaves in w are what the CPF on
    // the next line is computed from.
    bonusCore(env, in, totals, w, false, nullptr);
    writeWorkRow(env, in, w, trialEmployerCpf(env, in, cpf, funds, otherCycles, w, statutory));
}

// Handles "BONUS" and "SPECIAL"; any other kind returns without touching the totals or the items.
void RunBonusItems(EmployeeServices& env, const EmployeeInputs& in, PayTotals& totals, const QString& kind,
                   payengine::PayItemStore* items)
{
    if (kind == QLatin1String("BONUS")) {
        BonusAmountByServicePeriod(env, in, totals, items);
        return;
    }
    if (kind != QLatin1String("SPECIAL"))
        return;
    const BonusDefinition& def = env.run().choices.BonusRun.definition;
    payrules::PayRuleContext ctx = env.ruleContext();
    payrules::CareerState state;
    Money oldSalary, newSalary;
    // The career is read only where a salary is needed; in other cases the rule receives zeros for
    // both salaries.
    if (in.employee.IsMonthlyRated && (def.bonusPayment == 1 || def.bonusPayment == 2)) {
        oldSalary = payrules::GetCareerSalaryAsAt(ctx, env.careerInputs, state, QStringLiteral("OLD"));
        newSalary = payrules::GetCareerSalaryAsAt(ctx, env.careerInputs, state, QStringLiteral("NEW"));
    }
    totals.BonusAmount = payrules::SpecialBonusAmount(def.bonusPayment, def.bonusAmount, in.employee.IsMonthlyRated, oldSalary, newSalary);
    // With this option a zero bonus writes no item, though the record's bonus amount has already
    // been set to zero.
    if (totals.BonusAmount.isZero() && env.run().choices.RemoveZeroValues)
        return;
    std::optional<payengine::PayItemStore> own;
    if (!items)
        items = &own.emplace(env.database());
    // The look-up matters only for a blank item code: such an item is updated when the record
    // already holds one but never added. A code that is not blank is written either way.
    const bool exists = items->amountOf({in.key.Period, in.key.RunCode, in.key.EmpCode}, env.run().choices.RunItemCode).has_value();
    if (exists || !env.run().choices.RunItemCode.isEmpty())
        writeItem(in.key, *items, env.run().choices.RunItemCode, common::RoundDec(2, totals.BonusAmount), std::nullopt);
}

BonusFactorRows::BonusFactorRows(db::Database& db) : db_(db) {}

std::optional<payrules::BonusOverride> BonusFactorRows::find(const QString& user, const QString& type,
                                                             const QString& category, const QString& empNo)
{
    // Factors and amounts are brought to four decimals here, so both ways of reading below give
    // the same values.
    const auto money = [](const db::Query& q, const char* c) { return common::RoundDec(4, q.money(QLatin1String(c))); };
    const auto valuesOf = [&](const db::Query& q, const QString& t) {
        return payrules::BonusOverride{t, money(q, "FACTOR"), money(q, "FIXAMOUNT"), money(q, "VAR_AMT1"),
                                       money(q, "VAR_AMT2"), money(q, "HOURLY")};
    };
    // Outside a transaction nothing tells that the rows still hold: the
    // row asked for is read.
    if (db_.transactionDepth() == 0) {
        db::Query q(db_, QStringLiteral("SELECT FACTOR, FIXAMOUNT, VAR_AMT1, VAR_AMT2, HOURLY FROM BONUSTRX WHERE USERID=:U "
                                        "AND TYPE=:T AND CATEGORY=:C AND EMP_NO=:E ORDER BY RID"));
        q.bind(QStringLiteral("U"), user).bind(QStringLiteral("T"), type).bind(QStringLiteral("C"), category);
        q.bind(QStringLiteral("E"), empNo);
        q.open();
        if (q.eof())
            return std::nullopt;
        return valuesOf(q, type);
    }
    // The number of the table's last write tells whether the rows in memory are still current,
    // including after a write made within this same transaction.
    const quint64 seq = db_.lastWriteTo(QStringLiteral("BONUSTRX"));
    // The rows belong to one user and one transaction; a change of either, or a newer write to the
    // table, reads them all again. One query then serves every employee of the run instead of up
    // to two for each.
    if (!valid_ || user_ != user || transaction_ != db_.transactionSerial() || seq_ != seq) {
        rows_.clear();
        db::Query q(db_, QStringLiteral("SELECT TYPE, CATEGORY, EMP_NO, FACTOR, FIXAMOUNT, VAR_AMT1, VAR_AMT2, HOURLY "
                                        "FROM BONUSTRX WHERE USERID=:U ORDER BY RID"));
        q.bind(QStringLiteral("U"), user);
        for (q.open(); !q.eof(); q.next()) {
            // A NULL key column matches no value asked; the first row of a
            // key in RID order is the one found.
            if (q.value(0).isNull() || q.value(1).isNull() || q.value(2).isNull())
                continue;
            const QString t = q.value(0).asString();
            const QString key = keyOf(t, q.value(1).asString(), q.value(2).asString());
            // Later rows of the same key are passed over, which matches the single read above,
            // where the lowest RID is taken.
            if (!rows_.contains(key))
                rows_.insert(key, valuesOf(q, t));
        }
        // Recorded after the read, with the write number fetched before it, so that the next call
        // can tell what the rows stand for.
        user_ = user;
        transaction_ = db_.transactionSerial();
        seq_ = seq;
        valid_ = true;
    }
    const auto it = rows_.constFind(keyOf(type, category, empNo));
    // No row is an ordinary answer and makes the caller try the next kind or keep its own factor.
    if (it == rows_.cend())
        return std::nullopt;
    return *it;
}

QString BonusFactorRows::keyOf(const QString& type, const QString& category, const QString& empNo)
{
    // The separator keeps the parts apart: type 1 with category 2A and type 12 with category A
    // would otherwise give the same key.
    return type + QChar(0x1f) + category + QChar(0x1f) + empNo;
}

} // namespace velto::payrun
