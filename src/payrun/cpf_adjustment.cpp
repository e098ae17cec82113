/*
 * Recomputes the CPF of one employee and period from stored pay rows and records the gap to the
 * stored CPF as cycle "C" rows. The statements, the cached IS_FUND flags and the last employee
 * read live in one Impl that the instance methods share. For each period the AW ceiling comes
 * first, then the wages are collected into zeroed fields, then the window and category are set,
 * and only then does the recomputation run and the writing follow. The order matters because the
 * ceiling step uses the same wage fields as scratch space, and because the window step may prorate
 * the ordinary wage that the recomputation reads. Clearing is static and opens its own statements.
 */
#include "payrun/cpf_adjustment.h"

#include "payengine/employee_pay.h"
#include "payengine/statutory_steps.h"

#include "common/values/rounding.h"
#include "payrules/day_rates.h"
#include "payrules/work_days.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "statutory/cpf_arith.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_old_table.h"
#include "statutory/cpf_rates.h"

#include <QHash>

namespace velto::payrun {

using namespace velto::statutory;

namespace {

// The month is padded to two digits, so monthOf("2011", 3) gives "201103". Periods are compared as
// text, which works only at this fixed width.
QString monthOf(const QString& year, int month) { return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// An invalid date gives an empty string, which can never equal a six-digit period; the termination
// test in AdjustmentPayGroupDates relies on that.
QString yyyymm(QDate d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString(); }

// Both ends belong to the range, and an invalid d lies outside every range, so an employee without
// the date needs no test of its own.
bool within(QDate d, QDate from, QDate to) { return d.isValid() && from <= d && d <= to; }

QString employeeTag(const RecordKey& key) { return QStringLiteral("Employee Code [") + key.EmpCode + QStringLiteral(" ] - "); }

} // namespace

// Reads nest here: while overtime stands open on its rows, otFund is opened for the flag of the
// current row. That is why each statement has a Query of its own; one shared object would lose the
// outer rows in mid-loop.
struct CpfAdjustmentSteps::Impl {
    // Both are references, so the database and the statutory steps must outlive this object.
    db::Database& db;
    StatutorySteps& cpf;

    db::Query header;
    db::Query overtime;
    db::Query shifts;
    db::Query restDays;
    db::Query allowances;
    db::Query otFund;
    db::Query shiftFund;
    db::Query restDayFund;
    db::Query allowanceFund;
    db::Query ytdOfYear;
    db::Query employee;
    db::Query payGroupPeriod;
    db::Query basicOfRuns;
    db::Query adjustmentHeader;
    db::Query insertHeader;
    db::Query updateHeader;
    db::Query adjustmentYtd;
    db::Query insertYtd;
    db::Query updateYtd;
    db::Query updateYtdPaid;

    // IS_FUND by year and code, read once each.
    QHash<QString, QString> fundFlags;

    struct Employee {
        QString empCode, payGroup;
        QDate terminationDate, lastPaymentDate, prApprovalDate;
    };
    // Only the last employee is kept. Reading another code overwrites this member, so a reference
    // returned by employeeOf holds good only until it is called with a different code.
    Employee emp;

    Impl(db::Database& d, StatutorySteps& c)
        : db(d)
        , cpf(c)
        , header(d, QStringLiteral("SELECT BASIC, TOTAL_NPL FROM P_HTRX WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , overtime(d, QStringLiteral("SELECT OTTYPE, OTAMT FROM P_DTRXOT WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , shifts(d, QStringLiteral("SELECT SHIFT_STATUS, SHIFTAMT FROM P_DTRXSF WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , restDays(d, QStringLiteral("SELECT AMOUNT FROM P_DTRXRD WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , allowances(d, QStringLiteral("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE PERIOD = :P AND CYCLE = :C AND EMPCODE = :E"))
        , otFund(d, QStringLiteral("SELECT IS_FUND FROM PPARA_OT WHERE [YEAR] = :Y AND OTTYPE = :K ORDER BY OT_DESC"))
        , shiftFund(d, QStringLiteral("SELECT IS_FUND FROM PPARA_SF WHERE [YEAR] = :Y AND SHIFT_STATUS = :K ORDER BY SHIFT_DESC"))
        , restDayFund(d, QStringLiteral("SELECT RESTDAY_FUND FROM PAYPARA1 WHERE [YEAR] = :Y"))
        , allowanceFund(d, QStringLiteral("SELECT IS_FUND FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :K"))
        , ytdOfYear(d, QStringLiteral("SELECT PERIOD, CPFOWWAGE, ACTUAL_AW_PAID FROM YTDEMPL WHERE EMPCODE = :E "
                                      "AND PERIOD >= :P1 AND PERIOD <= :P2 ORDER BY PERIOD, CYCLE"))
        , employee(d, QStringLiteral("SELECT PAY_GROUP, TERMINATION_DATE, LAST_PAYMENT_DATE, PR_APPROVE_DATE FROM EMPLOYEE "
                                     "WHERE EMP_NO = :E"))
        , payGroupPeriod(d, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = :G AND PERIOD = :P"))
        , basicOfRuns(d, QStringLiteral("SELECT SUM(BASIC) AS BASIC FROM P_HTRX WHERE PERIOD = :P AND EMPCODE = :E "
                                        "AND CYCLE IN ('M', 'E')"))
        , adjustmentHeader(d, QStringLiteral("SELECT CPFADJ, ISLOCK FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'C' AND EMPCODE = :E"))
        , insertHeader(d, QStringLiteral(
              "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, BASIC, PAYDAY, DAILY_RATE, HOURLY_RATE, TOTAL_ALLOWANCE, "
              "TOTAL_DEDUCTION, GROSS_WAGE, CPF_WAGE, TOTAL_NPL, OTAMT, SHIFTAMT, RESTAMT, CPFEMPEE, CPFEMPER, TOTAL_CPF, "
              "NETT_WAGE, BANKAMT, CPFADJ) VALUES (:P, 'C', :E, 0, 0, 0, 0, 0, 0, 0, :W, 0, 0, 0, 0, :EE, :ER, :T, :EE, :EE, :M)"))
        , updateHeader(d, QStringLiteral(
              "UPDATE P_HTRX SET CPF_WAGE = :W, CPFEMPEE = :EE, CPFEMPER = :ER, TOTAL_CPF = :T, NETT_WAGE = :EE, BANKAMT = :EE "
              "WHERE PERIOD = :P AND CYCLE = 'C' AND EMPCODE = :E AND CPFADJ = :M"))
        , adjustmentYtd(d, QStringLiteral("SELECT CPFADJ FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C'"))
        , insertYtd(d, QStringLiteral(
              "INSERT INTO YTDEMPL (EMPCODE, PERIOD, CYCLE, EMPLOYEECPF, EMPLOYERCPF, ACTUAL_AW_PAID, CPFOWWAGE, CPFAWWAGE, CPFADJ) "
              "VALUES (:E, :P, 'C', :EE, :ER, :X, :O, :A, :M)"))
        , updateYtd(d, QStringLiteral(
              "UPDATE YTDEMPL SET EMPLOYEECPF = :EE, EMPLOYERCPF = :ER, CPFOWWAGE = :O, CPFAWWAGE = :A "
              "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C' AND CPFADJ = :M"))
        , updateYtdPaid(d, QStringLiteral(
              "UPDATE YTDEMPL SET EMPLOYEECPF = :EE, EMPLOYERCPF = :ER, ACTUAL_AW_PAID = :X, CPFOWWAGE = :O, CPFAWWAGE = :A "
              "WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'C' AND CPFADJ = :M"))
    {
    }

    // Returns the flag of one code in one year, from the cache when it has been asked before. The
    // kind is part of the cache key because an overtime type and a shift status may share a code:
    // "OT|2011|1" and "SF|2011|1" stay apart. A code without a row is cached as an empty flag,
    // which addWage counts in neither wage.
    QString fundFlag(db::Query& q, const char* kind, const QString& year, const db::Value& key)
    {
        const QString k = QLatin1String(kind) + QLatin1Char('|') + year + QLatin1Char('|') + key.asString();
        auto it = fundFlags.find(k);
        if (it != fundFlags.end()) return it.value();
        q.bind(QStringLiteral("Y"), year);
        // The rest-day statement selects by year alone and has no :K, so the key is bound only
        // where the statement names it.
        if (q.parameterNames().contains(QStringLiteral("K"), Qt::CaseInsensitive)) q.bind(QStringLiteral("K"), key);
        q.open();
        const QString flag = q.eof() ? QString() : q.value(0).asString().trimmed();
        q.close();
        fundFlags.insert(k, flag);
        return flag;
    }

    const Employee& employeeOf(const QString& empCode)
    {
        if (emp.empCode == empCode) return emp;
        // The old values are dropped before the read, so an employee without a row ends up with an
        // empty pay group and invalid dates rather than those of the employee before.
        emp = Employee();
        employee.bind(QStringLiteral("E"), empCode);
        employee.open();
        if (!employee.eof()) {
            emp.payGroup = employee.text(QStringLiteral("PAY_GROUP"));
            emp.terminationDate = employee.date(QStringLiteral("TERMINATION_DATE"));
            emp.lastPaymentDate = employee.date(QStringLiteral("LAST_PAYMENT_DATE"));
            emp.prApprovalDate = employee.date(QStringLiteral("PR_APPROVE_DATE"));
        }
        employee.close();
        // The code is set last, once the row has been read; until then the cache matches no real
        // employee code.
        emp.empCode = empCode;
        return emp;
    }

    // Keeps the total equal to ordinary plus additional wage by raising it together with one of
    // the two. A flag other than "O" or "A" leaves all three alone, so 100 flagged "O" adds 100 to
    // the ordinary wage and the total, and 100 with an empty flag adds nothing.
    static void addWage(CpfState& cpf, const QString& flag, Money amount)
    {
        if (flag == QLatin1String("O")) {
            cpf.CpfTotalWage += amount;
            cpf.CpfOrdinaryWage += amount;
        } else if (flag == QLatin1String("A")) {
            cpf.CpfTotalWage += amount;
            cpf.CpfAdditionalWage += amount;
        }
    }

    // Leaves the query open on its first row. The caller reads on from there and has to close it,
    // on the empty path as well.
    db::Query& rowsOf(db::Query& q, const RecordKey& key, const QString& cycle)
    {
        q.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("C"), cycle).bind(QStringLiteral("E"), key.EmpCode);
        q.open();
        return q;
    }
};

CpfAdjustmentSteps::CpfAdjustmentSteps(db::Database& db, StatutorySteps& cpf)
    : d(std::make_unique<Impl>(db, cpf))
{
}

CpfAdjustmentSteps::~CpfAdjustmentSteps() = default;

const QStringList& CpfAdjustmentSteps::StoredCycles()
{
    // Cycle "C" is left out on purpose: it holds the claims and the adjustment's own rows, and
    // collecting those would feed an earlier adjustment back into the wages it was worked out
    // from.
    static const QStringList cycles = {QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("B"),
                                       QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"),
                                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    return cycles;
}

void CpfAdjustmentSteps::CollectStoredCycleWages(const RecordKey& key, CpfState& cpf, const QString& cycle)
{
    db::Query& h = d->rowsOf(d->header, key, cycle);
    // The header decides whether the cycle counts at all; detail rows without a header are not
    // read.
    if (h.eof()) {
        h.close();
        return;
    }
    const Money basic = h.money(QStringLiteral("BASIC")) + h.money(QStringLiteral("TOTAL_NPL"));
    h.close();
    cpf.CpfOrdinaryWage += basic;
    cpf.CpfTotalWage += basic;
    const QString year = key.Period.left(4);

    for (db::Query& q = d->rowsOf(d->overtime, key, cycle); !q.eof(); q.next())
        Impl::addWage(cpf, d->fundFlag(d->otFund, "OT", year, q.value(QStringLiteral("OTTYPE"))), q.money(QStringLiteral("OTAMT")));
    d->overtime.close();
    for (db::Query& q = d->rowsOf(d->shifts, key, cycle); !q.eof(); q.next())
        Impl::addWage(cpf, d->fundFlag(d->shiftFund, "SF", year, q.value(QStringLiteral("SHIFT_STATUS"))),
                      q.money(QStringLiteral("SHIFTAMT")));
    d->shifts.close();
    // The rest-day flag depends on the year only, so one read before the loop serves all the rows.
    const QString restDayFlag = d->fundFlag(d->restDayFund, "RD", year, db::Value());
    for (db::Query& q = d->rowsOf(d->restDays, key, cycle); !q.eof(); q.next())
        Impl::addWage(cpf, restDayFlag, q.money(QStringLiteral("AMOUNT")));
    d->restDays.close();
    // The sign matters by class here: an item of -50 flagged "O" does lower the ordinary wage and
    // the total by 50, while one flagged "A" is passed over.
    for (db::Query& q = d->rowsOf(d->allowances, key, cycle); !q.eof(); q.next()) {
        const QString flag = d->fundFlag(d->allowanceFund, "AW", year, q.text(QStringLiteral("ALLW_DED_CODE")));
        const Money amount = q.money(QStringLiteral("AMOUNT"));
        // A negative additional-wage item is not taken off the AW.
        if (flag == QLatin1String("A") && amount <= Money()) continue;
        Impl::addWage(cpf, flag, amount);
    }
    d->allowances.close();
}

void CpfAdjustmentSteps::CollectStoredWages(const RecordKey& key, CpfState& cpf)
{
    for (const QString& cycle : StoredCycles()) CollectStoredCycleWages(key, cpf, cycle);
}

void CpfAdjustmentSteps::ComputeAdjustmentAwCeiling(const RecordKey& key, CpfState& cpf, OtherCycleTotals& otherCycles)
{
    cpf.AwCeilingRemaining = Money();
    const QString p = key.Period;
    const QString year = p.left(4);
    cpf.YtdOwCapped = cpf.YtdAwPaid = otherCycles.OtherCyclesCpfAwWage = otherCycles.OtherCyclesActualAwPaid = Money();
    // Each month of the year's stored wages, read by the employee's key of that month.
    RecordKey month = key;
    // All twelve months are collected, including those after the period, since the limit is for
    // the whole year. The wage fields are cleared at the top of each pass because
    // CollectStoredWages only adds to them.
    for (int m = 1; m <= 12; ++m) {
        month.Period = monthOf(year, m);
        cpf.CpfAdditionalWage = cpf.CpfOrdinaryWage = cpf.CpfTotalWage = Money();
        CollectStoredWages(month, cpf);
        // The cap applies to each month before summing, so a high month cannot use the room of a
        // low one. With a monthly cap of 6,000, months of 7,000 and 5,000 count as 11,000, not
        // 12,000.
        cpf.YtdOwCapped += CapOrdinaryWage(month.Period, cpf.CpfOrdinaryWage);
        // The period's own collected AW is kept aside here, as the next pass clears the field; it
        // becomes the upper bound of the ceiling below.
        if (month.Period == p) otherCycles.OtherCyclesActualAwPaid = cpf.CpfAdditionalWage;
    }

    db::Query& y = d->ytdOfYear;
    y.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P1"), year + QStringLiteral("01")).bind(QStringLiteral("P2"), year + QStringLiteral("12"));
    // These rows are not filtered by cycle, so AW recorded by an earlier adjustment counts as paid
    // too.
    for (y.open(); !y.eof(); y.next()) {
        const Money paid = y.money(QStringLiteral("ACTUAL_AW_PAID"));
        cpf.YtdAwPaid += paid;
        if (y.text(QStringLiteral("PERIOD")) == p) otherCycles.OtherCyclesCpfAwWage += paid;
    }
    y.close();

    const Impl::Employee& e = d->employeeOf(key.EmpCode);
    // 2011 had one limit for the whole year: September's, unless the
    // employee's last payment came before September.
    const QString limitPeriod = year == QLatin1String("2011") ? QStringLiteral("201109") : p;
    const Money limit = GetCpfLimit(limitPeriod, QStringLiteral("OWAW"), {e.terminationDate, e.lastPaymentDate});
    // AW already paid in this period is added back, since the recomputation charges the period
    // afresh. With a limit of 100,000, capped OW of 70,000 and AW paid of 25,000, of which 5,000
    // in this period, 10,000 remains.
    cpf.AwCeilingRemaining = limit - cpf.YtdOwCapped - cpf.YtdAwPaid + otherCycles.OtherCyclesCpfAwWage;
    // The ceiling never needs to exceed the period's own AW: with 10,000 remaining, an AW of 8,000
    // brings it down to 8,000, while an AW of 12,000 leaves it at 10,000. A period with neither
    // collected nor paid AW gets zero.
    if (cpf.AwCeilingRemaining >= otherCycles.OtherCyclesActualAwPaid && !otherCycles.OtherCyclesActualAwPaid.isZero())
        cpf.AwCeilingRemaining = otherCycles.OtherCyclesActualAwPaid;
    else if (otherCycles.OtherCyclesCpfAwWage.isZero() && otherCycles.OtherCyclesActualAwPaid.isZero())
        cpf.AwCeilingRemaining = Money();
}

// Only the year part of key.Period is used, so any month of the year gives the same answer.
// Reaching the limit exactly counts as reached.
bool CpfAdjustmentSteps::YearReachedOwAwLimit(const RecordKey& key)
{
    const QString year = key.Period.left(4);
    const QString last = year + QStringLiteral("12");
    db::Query& y = d->ytdOfYear;
    y.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P1"), year + QStringLiteral("01")).bind(QStringLiteral("P2"), last);
    Money total;
    for (y.open(); !y.eof(); y.next())
        total += CapOrdinaryWage(y.text(QStringLiteral("PERIOD")), y.money(QStringLiteral("CPFOWWAGE")))
                 + y.money(QStringLiteral("ACTUAL_AW_PAID"));
    y.close();
    const Money limit = GetCpfLimit(year == QLatin1String("2011") ? QStringLiteral("201109") : last, QStringLiteral("OWAW"));
    return total >= limit;
}

void CpfAdjustmentSteps::AdjustmentPayGroupDates(EmployeeServices& env, EmployeeInputs& loaded, CpfState& cpf, CpfAdjustmentPeriod& v)
{
    const Impl::Employee& e = d->employeeOf(loaded.key.EmpCode);
    loaded.key.PeriodYear = loaded.key.Period.left(4).toInt();
    loaded.key.PeriodMonth = loaded.key.Period.mid(4, 2).toInt();
    d->payGroupPeriod.bind(QStringLiteral("G"), e.payGroup).bind(QStringLiteral("P"), loaded.key.Period);
    d->payGroupPeriod.open();
    // A pay group may run on dates other than the calendar month. Without a row for the period the
    // whole month is the window, so 202402 runs from 1 to 29 February.
    if (!d->payGroupPeriod.eof()) {
        loaded.window.RunStartDate = d->payGroupPeriod.date(QStringLiteral("START_DATE"));
        loaded.window.RunEndDate = d->payGroupPeriod.date(QStringLiteral("END_DATE"));
    } else {
        const QDate first(loaded.key.PeriodYear, loaded.key.PeriodMonth, 1);
        loaded.window.RunStartDate = first;
        loaded.window.RunEndDate = first.addDays(first.daysInMonth() - 1);
    }
    d->payGroupPeriod.close();

    const payrules::PayRuleContext ctx = env.ruleContext();
    // The whole window is counted as the second half and the first half is zeroed, so the sum of
    // the two further down is the full number of working days.
    loaded.window.SecondHalfWorkDays = payrules::CountCalendarWorkDays(ctx, loaded.window.RunStartDate, loaded.window.RunEndDate);
    loaded.window.FirstHalfWorkDays = Money();
    const QDate end = within(e.terminationDate, loaded.window.RunStartDate, loaded.window.RunEndDate) ? e.terminationDate : loaded.window.RunEndDate;

    Money b;
    // Basic pay of an employee who leaves in this period is held out of the proration. It stays
    // zero for everyone else, and the formula below then works on the whole ordinary wage.
    if (yyyymm(e.terminationDate) == loaded.key.Period) {
        d->basicOfRuns.bind(QStringLiteral("P"), loaded.key.Period).bind(QStringLiteral("E"), loaded.key.EmpCode);
        d->basicOfRuns.open();
        if (!d->basicOfRuns.eof()) b = d->basicOfRuns.money(QStringLiteral("BASIC"));
        d->basicOfRuns.close();
    }
    // From here on only a period in which permanent residence began is concerned. Other periods
    // return with v.collectedOw as the caller set it, so the caller must fill it before this call.
    if (!within(e.prApprovalDate, loaded.window.RunStartDate, loaded.window.RunEndDate)) return;

    const Money days = loaded.window.FirstHalfWorkDays + loaded.window.SecondHalfWorkDays;
    Money n = payrules::CountCalendarWorkDays(ctx, e.prApprovalDate, end);
    // The days from approval to the end can never outnumber the window's, which keeps the
    // proration from raising the wage.
    if (n > days) n = days;
    // Without a working day in the window there is nothing to prorate by:
    // the month's ordinary wage counts whole.
    if (days <= Money()) {
        env.LogMessage(employeeTag(loaded.key) + QStringLiteral("Period ") + loaded.key.Period
                      + QStringLiteral(" has no working days to prorate the ordinary wage after permanent residence; it counts whole."));
        return;
    }
    // Multiplies by n and divides by days before rounding to two decimals. An ordinary wage of
    // 3,000 with b of 1,000, and 11 of 22 days left, gives 2,000 x 11 / 22 = 1,000, and
    // collectedOw becomes 2,000. CpfOrdinaryWage itself is left without b, so later steps have to
    // read v.collectedOw.
    cpf.CpfOrdinaryWage = common::RoundDec(2, CpfExact(cpf.CpfOrdinaryWage - b).scaled(n, days).toMoney());
    v.collectedOw = b + cpf.CpfOrdinaryWage;
}

void CpfAdjustmentSteps::AdjustmentCpfCategory(const RecordKey& key, CpfState& cpf)
{
    const QString& c = cpf.FundClass;
    // TreatAsPr wins over the class: a "PR_ER" employee with it set gets the categories without
    // the "_ER" suffix.
    const bool pr = c == QLatin1String("PR") || cpf.TreatAsPr;
    if (pr || c == QLatin1String("PR_ER")) {
        cpf.CpfBand = 4;
        const Impl::Employee& e = d->employeeOf(key.EmpCode);
        // Without an approval date the count starts in 1899, which puts the employee far beyond
        // two years and so in "PR3".
        cpf.PrYears = payrules::YearsToPeriod(key.Period, e.prApprovalDate.isValid() ? e.prApprovalDate : QDate(1899, 12, 30));
        // A period before the approval date leaves CpfCategory as it was.
        if (cpf.PrYears < Money()) return;
        const QString er = pr ? QString() : QStringLiteral("_ER");
        // The upper bounds are inclusive: exactly 1 year is still "PR1", 1.5 and 2 years are
        // "PR2", and 2.5 years is "PR3". The third step has no "_ER" form, so both kinds of
        // employee meet there.
        if (cpf.PrYears <= Money::fromUnits(1)) cpf.CpfCategory = QStringLiteral("PR1") + er;
        else if (cpf.PrYears <= Money::fromUnits(2)) cpf.CpfCategory = QStringLiteral("PR2") + er;
        else cpf.CpfCategory = QStringLiteral("PR3");
        return;
    }
    cpf.CpfCategory = c == QLatin1String("CLASS1") ? QStringLiteral("S") : c;
}

bool CpfAdjustmentSteps::RecomputeCpfForAdjustment(EmployeeServices& env, const EmployeeInputs& in, CpfState& cpf, FundState& funds,
                                                   OtherCycleTotals& otherCycles, const QString& category, CpfAdjustmentPeriod& v)
{
    const int year = in.key.Period.left(4).toInt();
    const QString table = CpfRateTableForPeriod(in.key.Period);
    const int key = CpfRateKey(in.key.Period, year);
    // The row is looked up only to learn whether it exists, before any field is touched, so a
    // false return leaves the caller's state intact. The table named "CPF" is keyed and searched
    // in its own way, hence the two branches.
    const bool found = table == QLatin1String("CPF")
                           ? PickOldCpfRateRow(LoadOldCpfRateRows(d->db, key, category), cpf.AgeYears.toDouble()).has_value()
                           : FindCpfRateRowFor(d->db, table, key, category, cpf.AgeYears.toDouble()).has_value();
    if (!found) return false;

    // The cap is applied to v.collectedOw, which may be prorated, and the total is rebuilt from
    // the capped figure so that the two agree when the computation starts.
    cpf.CpfOrdinaryWage = CapOrdinaryWage(in.key.Period, v.collectedOw);
    cpf.CpfTotalWage = cpf.CpfOrdinaryWage + cpf.CpfAdditionalWage;
    cpf.ActualAwPaid = cpf.CpfAdditionalWage;
    v.awToRecord = cpf.CpfAdditionalWage;
    cpf.CpfWageFactor = 1.0;
    cpf.SkipOtherCycleLoad = true;
    // The collected wages already span all the stored cycles, so the CPF and OW of other cycles go
    // in as zero; amounts left there would count the same pay twice. The two AW totals set by
    // ComputeAdjustmentAwCeiling are kept.
    otherCycles.OtherCyclesEmployerCpf = otherCycles.OtherCyclesEmployeeCpf = otherCycles.OtherCyclesOwWage = Money();
    d->cpf.ComputeCpfForCategory(env, in, cpf, funds, otherCycles, category, CpfMode::Adjustment);
    // A positive difference means too little was recorded: 500 recomputed against 420 stored gives
    // 80, and 300 against 340 gives -40.
    v.employerDifference = cpf.EmployerCpf - v.storedEmployerCpf;
    v.employeeDifference = cpf.EmployeeCpf - v.storedEmployeeCpf;
    return true;
}

bool CpfAdjustmentSteps::WriteAdjustmentRecords(payrules::PayLog& notices, const RecordKey& key, const CpfState& cpf, CpfAdjustmentPeriod& v)
{
    db::Query& h = d->adjustmentHeader;
    h.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("E"), key.EmpCode);
    h.open();
    const bool hasHeader = !h.eof();
    const bool headerMarked = hasHeader && h.boolean(QStringLiteral("CPFADJ"));
    const bool headerLocked = hasHeader && h.boolean(QStringLiteral("ISLOCK"));
    h.close();
    db::Query& y = d->adjustmentYtd;
    y.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("E"), key.EmpCode);
    y.open();
    const bool hasYtd = !y.eof();
    const bool ytdMarked = hasYtd && y.boolean(QStringLiteral("CPFADJ"));
    y.close();

    // Both rows are read and tested before anything is written, so a claim found in either table
    // stops the pair. A row without the mark is a claim; a missing row is no obstacle.
    if ((hasHeader && !headerMarked) || (hasYtd && !ytdMarked)) {
        notices.logMessage(employeeTag(key) + QStringLiteral("Period ") + key.Period
                      + QStringLiteral(" has a claim record of cycle C; the CPF adjustment is not recorded over it."));
        return false;
    }
    if (headerLocked) {
        notices.logMessage(employeeTag(key) + QStringLiteral("Period ") + key.Period
                      + QStringLiteral(" CPF adjustment record locked; left unchanged."));
        return false;
    }

    // The row holds a difference, not a full wage, so the stored cycles and this row together add
    // up to the recomputed figure.
    const Money wage = cpf.CpfTotalWage - (v.storedOw + v.storedAw);
    const Money total = v.employerDifference + v.employeeDifference.abs();
    // The update matches marked rows only, through CPFADJ = :M, and a rerun replaces the earlier
    // difference instead of adding to it.
    db::Query& w = hasHeader ? d->updateHeader : d->insertHeader;
    w.bind(QStringLiteral("P"), key.Period).bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("W"), wage);
    w.bind(QStringLiteral("EE"), v.employeeDifference).bind(QStringLiteral("ER"), v.employerDifference);
    w.bind(QStringLiteral("T"), total).bind(QStringLiteral("M"), true);
    w.exec();

    // With 2,000 of AW to record and 1,500 already stored as paid, 500 is written.
    const Money paid = v.awToRecord - v.storedActualAwPaid;
    // ACTUAL_AW_PAID changes only when the period charged AW.
    db::Query& r = !hasYtd ? d->insertYtd : v.awToRecord.isZero() ? d->updateYtd : d->updateYtdPaid;
    r.bind(QStringLiteral("E"), key.EmpCode).bind(QStringLiteral("P"), key.Period);
    r.bind(QStringLiteral("EE"), v.employeeDifference).bind(QStringLiteral("ER"), v.employerDifference);
    r.bind(QStringLiteral("X"), v.awToRecord.isZero() ? Money() : paid);
    r.bind(QStringLiteral("O"), v.collectedOw - v.storedOw).bind(QStringLiteral("A"), v.collectedAw - v.storedAw);
    r.bind(QStringLiteral("M"), true);
    r.exec();
    // Cleared only after a successful write; the early returns above keep the amount. A caller
    // that needs it afterwards must copy it beforehand.
    v.awToRecord = Money();
    return true;
}

CpfAdjustmentSteps::ClearResult CpfAdjustmentSteps::ClearAdjustmentRecords(db::Database& db, const QString& period,
                                                                           const QStringList& employees)
{
    ClearResult result;
    db::Query header(db, QStringLiteral("SELECT CPFADJ, ISLOCK FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'C' AND EMPCODE = :E"));
    db::Query deleteHeader(db, QStringLiteral("DELETE FROM P_HTRX WHERE PERIOD = :P AND CYCLE = 'C' AND EMPCODE = :E AND CPFADJ = :M"));
    db::Query deleteYtd(db, QStringLiteral("DELETE FROM YTDEMPL WHERE PERIOD = :P AND CYCLE = 'C' AND EMPCODE = :E AND CPFADJ = :M"));
    for (const QString& e : employees) {
        header.bind(QStringLiteral("P"), period).bind(QStringLiteral("E"), e);
        header.open();
        // A locked claim does not count as locked here, because it lacks the mark; the deletes
        // below pass it by for the same reason.
        const bool locked = !header.eof() && header.boolean(QStringLiteral("CPFADJ")) && header.boolean(QStringLiteral("ISLOCK"));
        header.close();
        if (locked) {
            result.locked.append(e);
            continue;
        }
        // Header and year-to-date row go in one transaction, so neither is left without the other
        // if a delete fails.
        db::Transaction t(db);
        int n = 0;
        for (db::Query* q : {&deleteHeader, &deleteYtd}) {
            q->bind(QStringLiteral("P"), period).bind(QStringLiteral("E"), e).bind(QStringLiteral("M"), true);
            q->exec();
            n += q->rowsAffected();
        }
        t.commit();
        // Counts employees, not rows: one who loses both a header and a year-to-date row adds 1.
        // An employee with nothing to delete appears in neither result.
        if (n > 0) ++result.cleared;
    }
    return result;
}

} // namespace velto::payrun
