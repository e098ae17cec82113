/*
 * Computes NS pay for leave days from the ordinary wage and the averaged additional wage of a
 * twelve-month window. ComputeNsPay splits the leave at the month's end into part 1, inside the
 * month, and part 2, after it, and adds up what ComputeNsPartPay returns for each. That method
 * counts the work days, reads the window from YTDEMPL, leaves the arithmetic to the free functions
 * and stores a working row in P_HIST1. It reads the month, hire date and user from members that
 * ComputeNsPay sets, so it must not run before they are filled.
 */
#include "payrules/ns_makeup_pay.h"
#include "common/values/date_routines.h"

#include "payrules/pay_rule_context.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

#include <algorithm>

namespace velto::payrules {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// a × b / c of raw values, half away from zero to cents (c not 0).
Money mulDivToCents(Money a, Money b, Money c)
{
    const __int128 num = __int128(a.raw()) * __int128(b.raw());
    const __int128 den = __int128(c.raw()) * 100; // the quotient in cents
    // The sign is taken off before dividing so that the remainder test rounds away from zero on
    // both sides.
    const bool negative = (num < 0) != (den < 0);
    const __int128 n = num < 0 ? -num : num;
    const __int128 d = den < 0 ? -den : den;
    // 10 days x 3000.00 / 22 days leaves 136363.6 cents, which the remainder test lifts to 136364,
    // or 1363.64.
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    const qint64 cents = qint64(negative ? -q : q);
    return Money::fromCents(cents);
}

const QString kWorkRowCode = QStringLiteral("#NSP");

// The zero padding keeps the six-digit form that PERIOD is matched on: March 2024 is "202403".
QString periodOf(QDate d) { return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')); }


// The date range tests the start of the leave, not the single days. Days after DATE2 therefore
// still come back for leave that began in the range, and part 2 is built from them. ComputeNsPay
// also relies on the date order to find the first and last day.
const QString kLeaveSql = QStringLiteral(
    "SELECT LEAV_TRX.[DATE] AS LDATE, LEAV_TRX.[DAY] AS LDAY, LEAV_TRX.ID AS LID FROM EMPLEAVE, LEAV_TRX "
    "WHERE EMPLEAVE.EMPCODE=:EMPCODE AND EMPLEAVE.LEAVE_CODE=:LEAVE_CODE AND EMPLEAVE.START_DATE>=:DATE1 "
    "AND EMPLEAVE.START_DATE<=:DATE2 AND EMPLEAVE.APRROVED='Y' AND EMPLEAVE.ID=LEAV_TRX.ID "
    "ORDER BY LEAV_TRX.[DATE], LEAV_TRX.RID");

bool leaveTablesExist(db::Database& db)
{
    return db.tableExists(QStringLiteral("EMPLEAVE")) && db.tableExists(QStringLiteral("LEAV_TRX"));
}

QString yearParameter(db::Database& db, int year, const char* column)
{
    // A database without the column gives a null string instead of a failing query. The column
    // name is placed in the SQL text because an identifier cannot be bound.
    if (!db.columnExists(QStringLiteral("PAYPARA1"), QLatin1String(column)))
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM PAYPARA1 WHERE [YEAR]=:Y").arg(QLatin1String(column)),
                             {{QStringLiteral("Y"), QString::number(year)}})
        .asString();
}

} // namespace

// Both the hire month and the period's own month count: hired in March 2023, period 202404 gives
// 14. Without a valid hire date the count runs from year 0, so HasFourteenMonths is true.
int MonthsOfService(const QString& period, QDate hired)
{
    const int year = period.left(4).toInt();
    const int month = period.mid(4, 2).toInt();
    if (!hired.isValid())
        return year * 12 + month;
    return (year * 12 + month) - (hired.year() * 12 + hired.month()) + 1;
}

bool HasFourteenMonths(const QString& period, QDate hired) { return MonthsOfService(period, hired) >= 14; }

// Gives the last day of the second month before firstDay: 15 May 2024 leads to 31 March 2024.
// Going to the first of the month before stepping back keeps month lengths out of the calculation.
QDate NsWindowEnd(QDate firstDay)
{
    const QDate month = QDate(firstDay.year(), firstDay.month(), 1).addMonths(-2);
    return month.addMonths(1).addDays(-1);
}

// Needs all twelve months present and at least nine of them with an additional wage, else the
// total is zero. The two highest months are dropped and the other ten added, months with a zero
// wage included: 1200, 600 and ten times 100 give 1000.
Money NsAdditionalWageTotal(const std::vector<NsWindowMonth>& window, bool fourteenMonths)
{
    if (!fourteenMonths)
        return Money();
    int present = 0, withAw = 0;
    std::vector<Money> amounts;
    for (const NsWindowMonth& m : window) {
        if (m.present) {
            ++present;
            amounts.push_back(m.additionalWage);
        }
        if (m.present && !m.additionalWage.isZero())
            ++withAw;
    }
    if (present < 12 || withAw < 9)
        return Money();
    std::sort(amounts.begin(), amounts.end(), [](Money a, Money b) { return a > b; });
    Money total;
    for (size_t i = 2; i < amounts.size(); ++i)
        total += amounts[i];
    return total;
}

Money NsWorkDays(const std::vector<NsCalendarDay>& days, bool everyCalendarDay)
{
    Money total;
    for (const NsCalendarDay& d : days) {
        // F counts a full day and H half a day, 5000 being half a unit at four decimals. Other
        // codes add nothing unless every calendar day counts.
        if (everyCalendarDay || d.workCode == QLatin1String("F"))
            total += Money::fromUnits(1);
        else if (d.workCode == QLatin1String("H"))
            total += Money::fromRaw(5000);
    }
    return total;
}

NsPartPay NsPartAmounts(Money days, Money ordinaryWage, Money awTotal, Money workDays)
{
    NsPartPay p;
    // The divisor of ten matches the ten months left in NsAdditionalWageTotal; changing how many
    // are dropped there means changing it here. It is set before the zero test so that the working
    // row shows it even without work days.
    p.averageAw = awTotal.div(qint64(10), 2);
    // Returning here keeps a zero divisor out of mulDivToCents. The caller learns of it from the
    // flag, as the two parts are just zero.
    if (workDays.isZero()) {
        p.noWorkDays = true;
        return p;
    }
    p.ordinaryPart = mulDivToCents(days, ordinaryWage, workDays);
    p.additionalPart = mulDivToCents(days, p.averageAw, workDays);
    return p;
}

int NsCalendarDays(QDate first, QDate last)
{
    if (!first.isValid() || !last.isValid())
        return 0;
    // Both ends count, so the same date twice is one day. Reversed dates give 0.
    const qint64 n = first.daysTo(last) + 1;
    return n < 0 ? 0 : int(n);
}

QString NsMonthLabel(const QString& period)
{
    const int month = period.mid(4, 2).toInt();
    // The range test also guards the index into kMonths. "202403" becomes "Mar 24".
    if (month < 1 || month > 12)
        return QString();
    return QLatin1String(kMonths[month - 1]) + QLatin1Char(' ') + period.mid(2, 2);
}

QString NsLongMonthLabel(QDate date)
{
    if (!date.isValid())
        return QString();
    return QLatin1String(kMonths[date.month() - 1]) + QLatin1Char(' ') + QString::number(date.year());
}

TNSP::TNSP(db::Database& db, PayLog* log)
    : db_(db), log_(log)
{
}

bool TNSP::HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to)
{
    // With no leave tables there is no leave to find. The query is the one ComputeNsPay uses, so
    // for the same dates both see the same leave.
    if (!leaveTablesExist(db_))
        return false;
    db::Query q(db_, kLeaveSql);
    q.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("LEAVE_CODE"), leaveCode);
    q.bind(QStringLiteral("DATE1"), from).bind(QStringLiteral("DATE2"), to);
    q.open();
    return !q.eof();
}

Money TNSP::ComputeNsPay(const QString& employee, QDate hired, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                         const QString& userId)
{
    monthStart_ = monthStart;
    monthEnd_ = monthEnd;
    hired_ = hired;
    userId_ = userId;
    // ComputeNsPartPay only ever raises this flag, so it is cleared once here and one part without
    // work days is enough to leave it set.
    noWorkDays_ = false;
    // Comes before the table check and the inserts: ComputeNsPartPay only adds rows, and the
    // removal has to happen even when there turns out to be no leave.
    db::Query::run(db_, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE AND ALW_CODE='#NSP'"),
                   {{QStringLiteral("USERID"), userId}, {QStringLiteral("EMPCODE"), employee}});
    if (!leaveTablesExist(db_))
        return Money();

    Money daysIn, daysAfter;
    QDate firstIn, lastIn, firstAfter, lastAfter;
    qint64 leaveId = 0;
    db::Query q(db_, kLeaveSql);
    q.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("LEAVE_CODE"), leaveCode);
    q.bind(QStringLiteral("DATE1"), monthStart).bind(QStringLiteral("DATE2"), monthEnd);
    for (q.open(); !q.eof(); q.next()) {
        const QDate date = q.date(QStringLiteral("LDATE"));
        const Money day = Money::fromDouble(q.dbl(QStringLiteral("LDAY")));
        // For June, leave from 10 June to 9 July puts the days up to 30 June in part 1 and the
        // July days in part 2. A day before the month start enters neither sum.
        if (date >= monthStart && date <= monthEnd) {
            daysIn += day;
            if (!firstIn.isValid())
                firstIn = date;
            lastIn = date;
        } else if (date > monthEnd) {
            daysAfter += day;
            if (!firstAfter.isValid())
                firstAfter = date;
            lastAfter = date;
        }
        leaveId = q.integer(QStringLiteral("LID"));
    }
    q.close();

    Money pay;
    // Each part has a window that follows its own first day: one starting in June ends its window
    // in April, one starting in July in May. A part without days is skipped and gets no working
    // row.
    if (firstIn.isValid())
        pay += ComputeNsPartPay(employee, periodOf(NsWindowEnd(firstIn)), leaveId, daysIn, 1, lastIn, firstIn);
    if (firstAfter.isValid())
        pay += ComputeNsPartPay(employee, periodOf(NsWindowEnd(firstAfter)), leaveId, daysAfter, 2, lastAfter, firstAfter);
    return pay;
}

Money TNSP::CountNsWorkDays(const QString& employee, QDate from, QDate to)
{
    // Zero from any exit of this method is reported by NsPartAmounts as no work days, so the part
    // pays nothing.
    if (from > to || !db_.tableExists(QStringLiteral("EMP_CLD")))
        return Money();
    db::Query q(db_, QStringLiteral("SELECT [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO=:E AND [DATE]>=:F AND [DATE]<=:T "
                                    "ORDER BY [DATE], RID"));
    q.bind(QStringLiteral("E"), employee).bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
    q.open();
    // The count starts at the calendar's row of the first day; a calendar
    // without it counts nothing.
    if (q.eof() || q.date(QStringLiteral("DATE")) != from)
        return Money();
    std::vector<NsCalendarDay> days;
    for (; !q.eof(); q.next())
        days.push_back({q.text(QStringLiteral("WORKCODE"))});
    // The setting is read for the year of the first day. With "5" each calendar row counts as one
    // day, whatever its WORKCODE.
    const bool everyDay = yearParameter(db_, from.year(), "HIRE_TERMINATE_PRORATE") == QLatin1String("5");
    return NsWorkDays(days, everyDay);
}

Money TNSP::ComputeNsPartPay(const QString& employee, const QString& windowPeriod, qint64 leaveId, Money days, int part,
                             QDate lastDate, QDate firstDate)
{
    // Both parts divide by the work days of the month being paid, including part 2, whose leave
    // days lie after it.
    const Money workDays = CountNsWorkDays(employee, monthStart_, monthEnd_);

    // The window: the twelve months up to the window period, newest first.
    std::vector<NsWindowMonth> window;
    Money ordinaryWage;
    QStringList labels;
    std::vector<Money> awByMonth;
    db::Query ytd(db_, QStringLiteral("SELECT PERIOD, SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) AS CPFAWWAGE FROM YTDEMPL "
                                      "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD GROUP BY PERIOD"));
    // One query object serves all twelve periods, so it is closed before the next bind. A period
    // without a row stays not present, and a single such gap makes the additional wage total zero.
    // Only the newest month supplies the ordinary wage.
    for (int i = 0; i < 12; ++i) {
        const QString period = common::ShiftPeriod(windowPeriod, -i);
        ytd.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("PERIOD"), period);
        ytd.open();
        NsWindowMonth month;
        if (!ytd.eof()) {
            month.present = true;
            month.additionalWage = ytd.money(QStringLiteral("CPFAWWAGE"));
            if (i == 0)
                ordinaryWage = ytd.money(QStringLiteral("CPFOWWAGE"));
        }
        ytd.close();
        window.push_back(month);
        awByMonth.push_back(month.additionalWage);
        labels << NsMonthLabel(period);
    }

    // Service is measured at the window's last month, not at the month being paid. Below fourteen
    // months both wage parts are zero, though the working row still stores the ordinary wage that
    // was read.
    const bool fourteen = HasFourteenMonths(windowPeriod, hired_);
    const Money awTotal = NsAdditionalWageTotal(window, fourteen);
    const Money ow = fourteen ? ordinaryWage : Money();
    const NsPartPay amounts = NsPartAmounts(days, ow, awTotal, workDays);
    if (amounts.noWorkDays) {
        noWorkDays_ = true;
        if (log_)
            log_->logMessage(QStringLiteral("Employee: %1 has no working days in %2 in the calendar, hence the NS pay of part %3 "
                                            "is 0.00.")
                                 .arg(employee, NsLongMonthLabel(monthStart_))
                                 .arg(part));
    }

    // The working row shows how the amount was formed: YTD12 and DESC12
    // are the window's last month, YTD01 and DESC01 its first.
    QStringList columns;
    // Columns and values are matched by position, so both are filled only through set(), which
    // keeps them the same length.
    std::vector<db::Value> values;
    const auto set = [&](const QString& column, const db::Value& v) {
        columns << column;
        values.push_back(v);
    };
    set(QStringLiteral("USERID"), userId_.left(8));
    set(QStringLiteral("EMPCODE"), employee);
    set(QStringLiteral("ALW_CODE"), kWorkRowCode);
    set(QStringLiteral("ID"), part);
    set(QStringLiteral("RECORDID"), leaveId);
    set(QStringLiteral("JAN"), days);
    set(QStringLiteral("MAR"), workDays);
    set(QStringLiteral("APR"), ordinaryWage);
    set(QStringLiteral("MAY"), awTotal);
    set(QStringLiteral("JUN"), amounts.averageAw);
    set(QStringLiteral("JUL"), amounts.ordinaryPart);
    set(QStringLiteral("AUG"), amounts.additionalPart);
    set(QStringLiteral("DEC"), amounts.pay());
    set(QStringLiteral("SEP"), Money::fromUnits(NsCalendarDays(firstDate, lastDate)));
    set(QStringLiteral("OCT"), Money::fromUnits(firstDate.daysInMonth()));
    set(QStringLiteral("ALW_DESC"), NsLongMonthLabel(firstDate));
    for (int i = 0; i < 12; ++i) {
        // The loop runs newest first while the column numbers run oldest first: i = 0 writes YTD12
        // and i = 11 writes YTD01.
        const QString nn = QStringLiteral("%1").arg(12 - i, 2, 10, QLatin1Char('0'));
        set(QStringLiteral("YTD") + nn, awByMonth[size_t(i)]);
        set(QStringLiteral("DESC") + nn, labels.at(i));
    }
    // Placeholders are numbered in column order, :P0 upward, and the bind loop below uses the same
    // index, so a further set() call needs no change here.
    QStringList params;
    for (int i = 0; i < columns.size(); ++i)
        params << QStringLiteral(":P%1").arg(i);
    db::Query insert(db_, QStringLiteral("INSERT INTO P_HIST1 (%1) VALUES (%2)")
                              .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (int i = 0; i < columns.size(); ++i)
        insert.bind(QStringLiteral("P%1").arg(i), values[size_t(i)]);
    insert.exec();
    return amounts.pay();
}

} // namespace velto::payrules
