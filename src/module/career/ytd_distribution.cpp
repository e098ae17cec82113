/*
 * Turns one employee's year totals into monthly rows of cycle "E". DistributeYtdToMonths drives
 * the work: it finds the span of months and checks the locks, then in one transaction stores the
 * recalculated year header, clears old rows, works out how much additional wage bears CPF, and
 * writes the CPF rows, pay headers, items and frequencies. The month totals come last because they
 * are read back from the headers and items just written. MonthShare makes the splits, so the
 * shares add up to the year figure. Employee CPF is carried as a negative amount, which explains
 * the signs in the split and in the nett wage.
 */
#include "module/career/ytd_distribution.h"

#include "module/career/ytd_editor.h"
#include "module/library_helpers.h"
#include "payengine/ytd_record.h"
#include "payrun/pay_locks.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "shell/logon/period_lock.h"
#include "statutory/cpf_ceiling.h"
#include "statutory/cpf_limits.h"
#include "statutory/cpf_rates.h"

#include <algorithm>

namespace velto::module {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// The cycle of the rows written here. The deletes on YTDEMPL and P_DTRXAW name no cycle, so rows
// of other cycles go as well, while the upserts touch this cycle alone.
const QString kCycle = QStringLiteral("E");

// The months' periods from first to last, included.
QString periodOf(const QString& year, int month) { return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// Months since year 0 of a date; an empty date counts as the day-count
// origin, as the program's blank dates do.
int monthNumber(const QDate& d)
{
    // A blank date lands in December 1899, so an age or a length of time from it exceeds a
    // century: for period 202403 it is 24291 - 22800 = 1491 months, or 124.25 years.
    const QDate x = d.isValid() ? d : QDate(1899, 12, 30);
    return x.year() * 12 + x.month();
}

QString cpfCategory(const YtdEmployee& e, const QString& period)
{
    if (e.fundLevy == QLatin1String("CLASS1"))
        return q("S");
    if (e.fundLevy == QLatin1String("PR")) {
        // The upper edge belongs to the lower category: 12 months after approval give 1.00 and
        // PR1, 13 give 1.08 and PR2, 25 give 2.08 and PR3. A blank approval date counts as more
        // than a century and ends as PR3.
        const Money y = YearsToMonth(e.prApproved, period);
        if (y <= Money::fromUnits(1))
            return q("PR1");
        if (y <= Money::fromUnits(2))
            return q("PR2");
        return q("PR3");
    }
    // Any other levy code serves as its own category; if the rate table has no row for it,
    // ratesFor returns zero rates.
    return e.fundLevy;
}

// The rate row of the employee's category and age for the login month, from
// the rate table the pay run of that month reads (the oldest table only
// for months before July 2007).
CpfBandRates ratesFor(db::Database& db, const YtdEmployee& e, const QString& logonPeriod, Money wage)
{
    const QString period = logonPeriod;
    const Money age = YearsToMonth(e.dob, period);
    const QString table = statutory::CpfRateTableForPeriod(period);
    // The two table shapes differ in unit and columns. Tables other than CPF give fractions
    // through the statutory helpers; CPF is read further down with its own band columns. Both
    // branches must return percent, because SplitAwOwCpf divides by 100.
    if (table != QLatin1String("CPF")) {
        const std::optional<statutory::CpfRateRow> row = statutory::FindCpfRateRowFor(
            db, table, statutory::CpfRateKey(period, period.left(4).toInt()), cpfCategory(e, period), age.toDouble());
        // A missing rate row is not an error. Zero rates make the additional part of the split
        // zero, so the month's whole CPF counts as ordinary.
        if (!row)
            return {};
        // For example, an employer share of 0.17 and an employee share of 0.20 add up to 370000
        // millionths, which is returned as 37 percent, with 20 percent for the employee.
        const statutory::CpfBandRates b = statutory::SelectCpfBandForWage(*row, wage);
        // These tables hold the employer's own share where the split takes
        // the total rate (employer and employee); millionths of a fraction
        // to percent, exactly.
        return {double((b.employer + b.employee).micro()) / 1e4, double(b.employee.micro()) / 1e4};
    }
    db::Query r(db, q("SELECT AGE_FROM, AGE_TO, SALARY_FROM1, SALARY_TO1, SALARY_TO2, SALARY_TO3, SALARY_FROM4, "
                      "[EMP_R%2], [EMP_R%3], [EMP_E%3], [EMP_R%4], [EMP_E%4] FROM CPF "
                      "WHERE [YEAR] = :Y AND CPF_CAT = :C ORDER BY CPF_AGE_TYPE, RID"));
    r.bind(q("Y"), period.left(4)).bind(q("C"), cpfCategory(e, period));
    const double a = age.toDouble();
    for (r.open(); !r.eof(); r.next()) {
        const double from = r.dbl(q("AGE_FROM")), to = r.dbl(q("AGE_TO"));
        // Both ends of an age band are included and an upper end of 0 means no limit. Where two
        // bands share an edge, the one read first wins, so the ORDER BY matters. Age has two
        // decimals: 55.08 is already past a band that ends at 55.
        if (a < from || (to != 0 && a > to))
            continue;
        CpfBandRow row{r.money(q("SALARY_FROM1")), r.money(q("SALARY_TO1")), r.money(q("SALARY_TO2")),
                       r.money(q("SALARY_TO3")),   r.money(q("SALARY_FROM4")), r.dbl(q("EMP_R%2")),
                       r.dbl(q("EMP_R%3")),        r.dbl(q("EMP_E%3")),        r.dbl(q("EMP_R%4")),
                       r.dbl(q("EMP_E%4"))};
        // The first age band that fits settles the result, even if the wage then falls in none of
        // its wage bands and the rates are zero.
        return CpfRatesForWage(row, wage);
    }
    return {};
}

// Writes one row of a pay table by its key: edited when found, else
// appended with the key.
void upsert(db::Database& db, const QString& table, const QList<std::pair<QString, db::Value>>& key,
            const QList<std::pair<QString, db::Value>>& values)
{
    // Table and column names go into the SQL text as they are and only values are bound, so
    // callers must pass fixed names. A column may not be in both key and values, or the INSERT
    // would list it twice. The K_ and V_ prefixes keep the two sets of parameters apart.
    QStringList where, sets, cols, refs;
    for (const auto& [c, v] : key) {
        where << QLatin1Char('[') + c + q("] = :K_") + c;
        cols << QLatin1Char('[') + c + QLatin1Char(']');
        refs << q(":K_") + c;
    }
    for (const auto& [c, v] : values) {
        sets << QLatin1Char('[') + c + q("] = :V_") + c;
        cols << QLatin1Char('[') + c + QLatin1Char(']');
        refs << q(":V_") + c;
    }
    db::Query find(db, q("SELECT RID FROM ") + table + q(" WHERE ") + where.join(q(" AND ")));
    for (const auto& [c, v] : key)
        find.bind(q("K_") + c, v);
    find.open();
    db::Query w(db);
    if (find.eof()) {
        w.setSql(q("INSERT INTO ") + table + q(" (") + cols.join(q(", ")) + q(") VALUES (") + refs.join(q(", ")) + q(")"));
        for (const auto& [c, v] : key)
            w.bind(q("K_") + c, v);
    } else {
        w.setSql(q("UPDATE ") + table + q(" SET ") + sets.join(q(", ")) + q(" WHERE RID = :RID"));
        // The RID has to be read while the find query is still open; it is closed just below,
        // before the write runs.
        w.bind(q("RID"), find.integer(q("RID")));
    }
    find.close();
    for (const auto& [c, v] : values)
        w.bind(q("V_") + c, v);
    w.exec();
}

// The key columns that P_HTRX and the frequency tables share. For a frequency table the caller
// appends one more column that tells the types apart.
QList<std::pair<QString, db::Value>> monthKey(const QString& empNo, const QString& period)
{
    return {{q("EMPCODE"), empNo}, {q("PERIOD"), period}, {q("CYCLE"), kCycle}};
}

// The period lock and the record locks of the months Save rewrites (from
// January to the login month).
void requireUnlocked(db::Database& db, const YtdEditor& editor, const QString& empNo)
{
    const QString first = periodOf(editor.year(), 1);
    // The parameter row of the editor's year comes first; without one, the row with the lowest RID
    // decides. The lock is tested against January, the earliest month touched, whatever the
    // employee's own span is.
    db::Query lock(db, q("SELECT [LOCK], LOCKPERIOD FROM PAYPARA1 ORDER BY CASE WHEN [YEAR] = :Y THEN 0 ELSE 1 END, RID"));
    lock.bind(q("Y"), editor.year());
    lock.open();
    if (!lock.eof() && shell::IsPeriodLocked(lock.text(q("LOCK")).trimmed(), lock.text(q("LOCKPERIOD")), first))
        throw InputError(shell::PeriodLockedMessage());
    lock.close();
    // A database without record locks skips the second check, whose query needs the ISLOCK column.
    if (!payrun::HasRecordLocks(db))
        return;
    // The range runs from January and not from the hire month, because the closing step rewrites
    // totals on earlier headers too. A locked record of any cycle stops the save, and the message
    // names the earliest one.
    db::Query locked(db, q("SELECT PERIOD FROM P_HTRX WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2 "
                           "AND ISLOCK = :T ORDER BY PERIOD"));
    locked.bind(q("E"), empNo).bind(q("P1"), first).bind(q("P2"), editor.logonPeriod()).bind(q("T"), true);
    locked.open();
    if (!locked.eof())
        throw InputError(q("Employee# ") + empNo + q(": the pay record of ") + locked.text(q("PERIOD"))
                         + q(" is locked !"));
}

} // namespace

// The index starts at 1. The last month gets the total less the n - 1 rounded shares: 100.00 over
// 3 months gives 33.33, 33.33 and 33.34. With one month, or n below 1, the total comes back
// unrounded.
Money MonthShare(Money total, int n, int index)
{
    if (n <= 1)
        return total;
    const Money s = total.div(qint64(n), 2);
    return index < n ? s : total - s.mul(qint64(n - 1));
}

double MonthShare(double total, int n, int index)
{
    // Going through Money gives hours and days the same cent rounding, so 10 over 3 months is
    // 3.33, 3.33 and 3.34.
    return MonthShare(Money::fromDouble(total), n, index).toDouble();
}

QString PayGroupPeriodOfDate(db::Database& db, const QString& payGroup, const QString& year, const QDate& date,
                             bool hireDate)
{
    if (!date.isValid() || date <= QDate(1899, 12, 30))
        return {};
    if (hireDate && date.year() != year.toInt())
        return {};
    // A later year gives no period, so the caller falls back to the login month. A termination
    // date of an earlier calendar year still goes to the query, which finds it if a period of this
    // year had begun by then.
    if (date.year() > year.toInt())
        return {};
    db::Query p(db, q("SELECT PERIOD FROM PGRP_TRX WHERE PAY_GROUP = :G AND [YEAR] = :Y AND START_DATE <= :D "
                      "AND END_DATE >= :D ORDER BY PERIOD"));
    p.bind(q("G"), payGroup).bind(q("Y"), year.toInt()).bind(q("D"), date);
    p.open();
    return p.eof() ? QString() : p.text(q("PERIOD")).trimmed();
}

Money YearsToMonth(const QDate& date, const QString& period)
{
    // The day of the month plays no part: from any day in November 2023 to period 202402 is 24290
    // - 24287 = 3 months, or 0.25 years. A date after the period gives a negative result.
    const int months = period.left(4).toInt() * 12 + period.mid(4, 2).toInt() - monthNumber(date);
    return RoundDecimals(2, Money::fromUnits(months).div(qint64(12)));
}

CpfBandRates CpfRatesForWage(const CpfBandRow& row, Money w)
{
    // The lower edge of each band is excluded and the upper edge included. A wage equal to from4
    // is therefore not in the top band; it gets the third band's rates if to3 reaches that far,
    // else zero.
    if (w > row.from4)
        return {row.r4, row.e4};
    if (w > row.to2 && w <= row.to3)
        return {row.r3, row.e3};
    if (w > row.to1 && w <= row.to2)
        return {row.r2, 0};
    return {};
}

CpfSplit SplitAwOwCpf(const CpfBandRates& rates, Money actualAwPaid, Money employeeCpf, Money employerCpf)
{
    CpfSplit s;
    // The employer rate is the total of both shares, so adding the negative employee part leaves
    // the employer's own. With 1000 paid at 37 and 20 percent, the employee part is -200 and the
    // employer part 370 - 200 = 170. CPF of -600 and 510 then leaves -400 and 340 as ordinary.
    // Cents of the employee part are cut, not rounded.
    s.awEmployee = -actualAwPaid.mul(rates.employee).div(qint64(100), 0, Rounding::Truncate);
    s.awEmployer = (actualAwPaid.mul(rates.employer).div(qint64(100)) + s.awEmployee).rounded(0);
    s.owEmployee = (employeeCpf - s.awEmployee).rounded(2);
    s.owEmployer = (employerCpf - s.awEmployer).rounded(2);
    return s;
}

Money YtdAwCeiling(const QString& period, Money ordinaryWages, const QList<std::pair<QString, Money>>& monthShares)
{
    const Money yearly = statutory::GetCpfLimit(period, q("OWAW"));
    if (period < QLatin1String("200401")) {
        if (ordinaryWages > statutory::GetCpfLimit(period, q("OW")))
            return ordinaryWages.mul(statutory::GetCpfLimit(period, q("PERCENT")).toDouble()).div(qint64(100));
        return yearly - ordinaryWages;
    }
    // Each month is capped by itself, so a high month cannot use up room beyond its own limit.
    // With a yearly limit of 100000 and twelve counted shares of 5000, 40000 is left. The result
    // can be negative; the caller clamps it.
    Money counted;
    for (const auto& [p, ow] : monthShares)
        counted += statutory::CapOrdinaryWage(p, ow);
    return yearly - counted;
}

YtdDistributionResult DistributeYtdToMonths(YtdEditor& editor, const YtdHeader& keyed)
{
    YtdDistributionResult result;
    const QString empNo = keyed.empCode;
    // This comes before the write check, so an empty record returns quietly even for a user
    // without the right.
    if (empNo.trimmed().isEmpty())
        return result;
    editor.requireWrite();
    db::Database& db = editor.database();
    // The lookup ignores case and surrounding blanks, so from here on the stored e.empNo is used
    // in keys, not the number as keyed.
    const std::optional<YtdEmployee> found = editor.employee(empNo);
    if (!found)
        throw InputError(q("Employee No") + empNo + q(" not found !"));
    const YtdEmployee& e = *found;
    const QString year = editor.year();
    const QString logon = editor.logonPeriod();

    // The span of months: from the pay-group period of the hire date (this
    // year's hires) to the one of the termination date, or the login month.
    QString t = PayGroupPeriodOfDate(db, e.payGroup, year, e.termination, false);
    // Periods are year and month at fixed width, so comparing the text compares the dates: a
    // termination in 202407 with login period 202405 is cut back to 202405.
    if (!t.isEmpty() && t > logon)
        t = logon;
    const QString h = PayGroupPeriodOfDate(db, e.payGroup, year, e.hired, true);
    const int first = h.isEmpty() ? 1 : h.mid(4, 2).toInt();
    const int last = t.isEmpty() ? editor.month() : t.mid(4, 2).toInt();
    if (last < first || (!h.isEmpty() && h > logon))
        throw InputError(q("Employee# ") + e.empNo + q(" was hired after the login period ") + logon
                         + q(": there is no month to spread the year-to-date record over."));
    // Both end months count: hired in March with login month October gives 10 - 3 + 1 = 8 shares.
    const int n = last - first + 1;
    result.firstMonth = first;
    result.lastMonth = last;
    // Checked before the transaction opens, so a locked month is refused before anything is
    // written.
    requireUnlocked(db, editor, e.empNo);

    db::Transaction tx(db);
    YtdHeader header = keyed;
    // Employee number and year must be set before the next calls: RecalculateYtdTotals reads the
    // allowance rows by empCode, and saveHeader stores under the header's own year. The totals
    // must be recalculated first, since saveHeader writes them as they stand.
    header.empCode = e.empNo;
    header.year = year;
    const YtdWages wages = editor.RecalculateYtdTotals(header, e);
    editor.saveHeader(header);
    const Money ow = wages.ordinary, aw = wages.additional;
    result.ordinaryWages = ow;
    result.additionalWages = aw;

    // The CPF rows of the year to the login month go (every cycle), and the
    // pay items of the months rewritten; items of months outside the span
    // stay.
    db::Query::run(db, q("DELETE FROM YTDEMPL WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"),
                   {{q("E"), e.empNo}, {q("P1"), periodOf(year, 1)}, {q("P2"), logon}});
    // The items are inserted without a lookup further down, so the old ones of the span have to go
    // first or they would count twice.
    db::Query::run(db, q("DELETE FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"),
                   {{q("E"), e.empNo}, {q("P1"), periodOf(year, first)}, {q("P2"), periodOf(year, last)}});

    // The year's ceiling and the additional wages charged.
    QList<std::pair<QString, Money>> owShares;
    for (int m = first; m <= last; ++m)
        owShares.append({periodOf(year, m), MonthShare(ow, n, m - first + 1)});
    const Money yearly = statutory::GetCpfLimit(logon, q("OWAW"));
    const bool overCeiling = ow + aw > yearly;
    Money cpfMax;
    Money awPaid = aw;
    if (overCeiling) {
        cpfMax = YtdAwCeiling(logon, ow, owShares);
        if (logon < QLatin1String("200401")) {
            // Before 2004 the previous year's row set this year's ceiling.
            const db::Value previous = db::Query::scalar(db, q("SELECT CPFMAX FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y"),
                                                         {{q("E"), e.empNo}, {q("Y"), QString::number(year.toInt() - 1)}});
            // Without a row for the previous year, the whole additional wage stays charged.
            if (!previous.isNull())
                awPaid = std::min(previous.asMoney(), aw);
        } else {
            // With a yearly limit of 100000, ordinary wages of 60000 fully counted and additional
            // wages of 50000, the ceiling is 40000 and 40000 is charged. A negative ceiling
            // charges nothing.
            awPaid = std::clamp(cpfMax, Money(), aw);
        }
    }
    result.awPaid = awPaid;

    // The CPF year-to-date rows.
    db::Query newRow(db, payengine::NewYtdRowSql());
    db::Query ytd(db, q("UPDATE YTDEMPL SET EMPLOYEECPF = :EE, EMPLOYERCPF = :ER, CPFOWWAGE = :OW, CPFAWWAGE = :AW, "
                        "GROSSWAGE = :G, ACTUAL_AW_PAID = :PAID, AWCPFEMPEE = :AWEE, OWCPFEMPEE = :OWEE, "
                        "AWCPFEMPER = :AWER, OWCPFEMPER = :OWER WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"));
    for (int m = first; m <= last; ++m) {
        const int i = m - first + 1;
        const QString p = periodOf(year, m);
        // The row has to exist before the UPDATE below can fill it; the delete above has cleared
        // this key.
        newRow.bind(q("EMPCODE"), e.empNo).bind(q("PERIOD"), p).bind(q("CYCLE"), kCycle);
        newRow.exec();
        const Money ee = MonthShare(header.value(q("CPFEMPEE")), n, i);
        const Money er = MonthShare(header.value(q("CPFEMPER")), n, i);
        const Money owm = MonthShare(ow, n, i), awm = MonthShare(aw, n, i);
        const Money paid = MonthShare(awPaid, n, i);
        // Age and category are taken at the login month for every month, while the wage band
        // follows the month's own share.
        const CpfSplit split = SplitAwOwCpf(ratesFor(db, e, logon, owm + awm), paid, ee, er);
        ytd.bind(q("EE"), ee).bind(q("ER"), er).bind(q("OW"), owm).bind(q("AW"), awm);
        ytd.bind(q("G"), MonthShare(header.value(q("GROSS_WAGE")), n, i).toDouble()).bind(q("PAID"), paid);
        ytd.bind(q("AWEE"), split.awEmployee).bind(q("OWEE"), split.owEmployee);
        ytd.bind(q("AWER"), split.awEmployer).bind(q("OWER"), split.owEmployer);
        ytd.bind(q("E"), e.empNo).bind(q("P"), p).bind(q("C"), kCycle);
        ytd.exec();
    }
    // The CPFMAX row follows this save: below the limit, a row left by an earlier save is removed.
    if (overCeiling) {
        statutory::StoreCpfMax(db, e.empNo, year, cpfMax, ow, aw);
        result.cpfMax = cpfMax;
    } else {
        db::Query::run(db, q("DELETE FROM CPFMAX WHERE EMPCODE = :E AND [YEAR] = :Y"), {{q("E"), e.empNo}, {q("Y"), year}});
    }

    // Pay headers.
    static const QStringList kDoubleColumns{q("ANLV_CUR"), q("SICKLV_CUR")};
    // Only the input columns are shared out. The total columns are worked out per month at the
    // end, from the shares.
    for (int m = first; m <= last; ++m) {
        QList<std::pair<QString, db::Value>> values;
        for (const QString& c : YtdHeaderInputColumns()) {
            const Money share = MonthShare(header.value(c), n, m - first + 1);
            values.append({c, kDoubleColumns.contains(c) ? db::Value(share.toDouble()) : db::Value(share)});
        }
        upsert(db, q("P_HTRX"), monthKey(e.empNo, periodOf(year, m)), values);
    }

    // Pay items.
    db::Query item(db, q("INSERT INTO P_DTRXAW (PERIOD, CYCLE, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, :C, :E, :K, :A)"));
    for (const YtdAllowanceRow& row : editor.allowances(e.empNo))
        for (int m = first; m <= last; ++m) {
            // The amounts come from the stored YTDAW rows, not from the keyed header.
            item.bind(q("P"), periodOf(year, m)).bind(q("C"), kCycle).bind(q("E"), e.empNo).bind(q("K"), row.code);
            item.bind(q("A"), MonthShare(row.amount, n, m - first + 1));
            item.exec();
        }

    // Frequencies.
    for (const char* category : {"OT", "SHIFT", "RD", "NPL Day-C", "NPL Hour-C"})
        for (const YtdFrequencyRow& row : editor.frequencies(e.empNo, q(category)))
            for (int m = first; m <= last; ++m) {
                const QString p = periodOf(year, m);
                const double share = MonthShare(row.frequency, n, m - first + 1);
                // A frequency of zero is written as well, so it overwrites what an earlier save
                // left for that type.
                auto key = monthKey(e.empNo, p);
                if (row.category == QLatin1String("OT")) {
                    key.append({q("OTTYPE"), row.id});
                    upsert(db, q("P_DTRXOT"), key, {{q("OT_DESC"), row.description}, {q("OTHRS"), share}});
                } else if (row.category == QLatin1String("SHIFT")) {
                    key.append({q("SHIFT_STATUS"), row.id});
                    upsert(db, q("P_DTRXSF"), key, {{q("SHIFT_DESC"), row.description}, {q("SHIFT_NO"), share}});
                } else if (row.category == QLatin1String("RD")) {
                    key.append({q("RESTDAY_TYPE"), row.description});
                    upsert(db, q("P_DTRXRD"), key, {{q("FREQUENCY"), share}});
                } else if (row.description == QLatin1String("Absent Day-C")) {
                    // The absence row shares its category with the no-pay day row and differs only
                    // in its description. It must be tested before the category, or it would be
                    // written as a no-pay day.
                    key.append({q("ABSENT_TYPE"), q("Absent-C")});
                    upsert(db, q("P_DTRXAS"), key, {{q("FREQUENCY"), share}});
                } else if (row.category == QLatin1String("NPL Day-C")) {
                    key.append({q("NPL_DAY_TYPE"), row.description});
                    upsert(db, q("P_DTRXND"), key, {{q("FREQUENCY"), share}});
                } else {
                    key.append({q("NPL_HOUR_TYPE"), row.description});
                    upsert(db, q("P_DTRXNH"), key, {{q("FREQUENCY"), share}});
                }
            }

    // The totals of every end-of-month header of the year to the login
    // month.
    const YtdWageRules rules(db, year);
    const bool withCpf = e.fundLevy == QLatin1String("CLASS1") || e.fundLevy == QLatin1String("PR");
    db::Query heads(db, q("SELECT RID, PERIOD, BASIC, TOTAL_NPL, OTAMT, SHIFTAMT, RESTAMT, CPFEMPEE, CPFEMPER FROM P_HTRX "
                          "WHERE EMPCODE = :E AND CYCLE = :C AND PERIOD >= :P1 AND PERIOD <= :P2 ORDER BY PERIOD"));
    // Headers outside the span are included, so a month before the hire period gets its totals
    // renewed from its own items.
    heads.bind(q("E"), e.empNo).bind(q("C"), kCycle).bind(q("P1"), periodOf(year, 1)).bind(q("P2"), logon);
    struct Head {
        qint64 rid;
        QString period;
        Money basic, npl, ot, shift, rest, ee, er;
    };
    // The headers are read into a list and the query is closed before the updates on the same
    // table start.
    QList<Head> list;
    for (heads.open(); !heads.eof(); heads.next())
        list.append({heads.integer(q("RID")), heads.text(q("PERIOD")), heads.money(q("BASIC")), heads.money(q("TOTAL_NPL")),
                     heads.money(q("OTAMT")), heads.money(q("SHIFTAMT")), heads.money(q("RESTAMT")),
                     heads.money(q("CPFEMPEE")), heads.money(q("CPFEMPER"))});
    heads.close();
    db::Query items(db, q("SELECT ALLW_DED_CODE, AMOUNT FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = :C"));
    db::Query totals(db, q("UPDATE P_HTRX SET TOTAL_ALLOWANCE = :TA, TOTAL_DEDUCTION = :TD, GROSS_WAGE = :G, "
                           "NETT_WAGE = :N, CPF_WAGE = :W, TOTAL_CPF = :TC WHERE RID = :R"));
    for (const Head& hd : list) {
        QList<std::pair<QString, Money>> rows;
        items.bind(q("E"), e.empNo).bind(q("P"), hd.period).bind(q("C"), kCycle);
        for (items.open(); !items.eof(); items.next())
            rows.append({items.text(q("ALLW_DED_CODE")), items.money(q("AMOUNT"))});
        items.close();
        const YtdWageRules::Sums s = rules.sum(hd.basic, hd.npl, hd.ot, hd.shift, hd.rest, rows);
        // The base leaves out the gross adjustment, which belongs to the gross wage alone. A base
        // of 2300 with employee CPF of -400 and deductions of -50 gives a nett wage of 1850.
        const Money base = hd.basic + s.allowances + hd.npl + hd.ot + hd.shift + hd.rest;
        totals.bind(q("TA"), s.allowances).bind(q("TD"), s.deductions);
        totals.bind(q("G"), base + s.grossAdjustment).bind(q("N"), base + hd.ee + s.deductions);
        // Subtracting the negative employee part adds the two shares: 340 - (-400) = 740.
        totals.bind(q("W"), withCpf ? s.ow + s.aw : Money()).bind(q("TC"), withCpf ? hd.er - hd.ee : Money());
        totals.bind(q("R"), hd.rid);
        totals.exec();
    }
    // An exception in any step above leaves the method before this commit.
    tx.commit();
    return result;
}

} // namespace velto::module
