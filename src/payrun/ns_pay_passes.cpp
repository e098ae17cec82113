#include "payrun/ns_pay_passes.h"

#include "payrules/ns_makeup_pay.h"
#include "payrun/pay_computation.h"
#include "payrun/pay_posting.h"
#include "payrun/run_setup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <vector>

namespace velto::payrun {

namespace {

const QString kNsCode = QStringLiteral("NSP");
const QString kWorkRowCode = QStringLiteral("#NSP");

QString periodOf(QDate d) { return QStringLiteral("%1%2").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')); }

QString previousPeriod(const QString& period, int months)
{
    const QDate d = QDate(period.left(4).toInt(), period.mid(4, 2).toInt(), 1).addMonths(-months);
    return periodOf(d);
}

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
    if (!db.columnExists(QStringLiteral("PAYPARA1"), QLatin1String(column)))
        return QString();
    return db::Query::scalar(db, QStringLiteral("SELECT %1 FROM PAYPARA1 WHERE [YEAR]=:Y").arg(QLatin1String(column)),
                             {{QStringLiteral("Y"), QString::number(year)}})
        .asString();
}

} // namespace

NsMakeUpPay::NsMakeUpPay(PayComputation& pc)
    : pc_(pc)
{
}

bool NsMakeUpPay::HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to)
{
    db::Database& db = pc_.database();
    if (!leaveTablesExist(db))
        return false;
    db::Query q(db, kLeaveSql);
    q.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("LEAVE_CODE"), leaveCode);
    q.bind(QStringLiteral("DATE1"), from).bind(QStringLiteral("DATE2"), to);
    q.open();
    return !q.eof();
}

Money NsMakeUpPay::ComputeNsPay(const QString& employee, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                                const QString& userId)
{
    db::Database& db = pc_.database();
    monthStart_ = monthStart;
    monthEnd_ = monthEnd;
    userId_ = userId;
    db::Query::run(db, QStringLiteral("DELETE FROM P_HIST1 WHERE USERID=:USERID AND EMPCODE=:EMPCODE AND ALW_CODE='#NSP'"),
                   {{QStringLiteral("USERID"), userId}, {QStringLiteral("EMPCODE"), employee}});
    if (!leaveTablesExist(db))
        return Money();

    Money daysIn, daysAfter;
    QDate firstIn, lastIn, firstAfter, lastAfter;
    qint64 leaveId = 0;
    db::Query q(db, kLeaveSql);
    q.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("LEAVE_CODE"), leaveCode);
    q.bind(QStringLiteral("DATE1"), monthStart).bind(QStringLiteral("DATE2"), monthEnd);
    for (q.open(); !q.eof(); q.next()) {
        const QDate date = q.date(QStringLiteral("LDATE"));
        const Money day = Money::fromDouble(q.dbl(QStringLiteral("LDAY")));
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
    if (firstIn.isValid())
        pay += ComputeNsPartPay(employee, periodOf(payrules::NsWindowEnd(firstIn)), leaveId, daysIn, 1, lastIn, firstIn);
    if (firstAfter.isValid())
        pay += ComputeNsPartPay(employee, periodOf(payrules::NsWindowEnd(firstAfter)), leaveId, daysAfter, 2, lastAfter,
                                firstAfter);
    return pay;
}

Money NsMakeUpPay::CountNsWorkDays(const QString& employee, QDate from, QDate to)
{
    db::Database& db = pc_.database();
    if (from > to || !db.tableExists(QStringLiteral("EMP_CLD")))
        return Money();
    db::Query q(db, QStringLiteral("SELECT [DATE], WORKCODE FROM EMP_CLD WHERE EMP_NO=:E AND [DATE]>=:F AND [DATE]<=:T "
                                   "ORDER BY [DATE], RID"));
    q.bind(QStringLiteral("E"), employee).bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
    q.open();
    // The count starts at the calendar's row of the first day; a calendar
    // without it counts nothing.
    if (q.eof() || q.date(QStringLiteral("DATE")) != from)
        return Money();
    std::vector<payrules::NsCalendarDay> days;
    for (; !q.eof(); q.next())
        days.push_back({q.text(QStringLiteral("WORKCODE"))});
    const bool everyDay = yearParameter(db, from.year(), "HIRE_TERMINATE_PRORATE") == QLatin1String("5");
    return payrules::NsWorkDays(days, everyDay);
}

Money NsMakeUpPay::ComputeNsPartPay(const QString& employee, const QString& windowPeriod, qint64 leaveId, Money days,
                                    int part, QDate lastDate, QDate firstDate)
{
    db::Database& db = pc_.database();
    const Money workDays = CountNsWorkDays(employee, monthStart_, monthEnd_);
    const QDate hired = pc_.employeeRow.date(QStringLiteral("HIRED_DATE"));

    // The window: the twelve months up to the window period, newest first.
    std::vector<payrules::NsWindowMonth> window;
    Money ordinaryWage;
    QStringList labels;
    std::vector<Money> awByMonth;
    db::Query ytd(db, QStringLiteral("SELECT PERIOD, SUM(CPFOWWAGE) AS CPFOWWAGE, SUM(CPFAWWAGE) AS CPFAWWAGE FROM YTDEMPL "
                                     "WHERE EMPCODE=:EMPCODE AND PERIOD=:PERIOD GROUP BY PERIOD"));
    for (int i = 0; i < 12; ++i) {
        const QString period = previousPeriod(windowPeriod, i);
        ytd.bind(QStringLiteral("EMPCODE"), employee).bind(QStringLiteral("PERIOD"), period);
        ytd.open();
        payrules::NsWindowMonth month;
        if (!ytd.eof()) {
            month.present = true;
            month.additionalWage = ytd.money(QStringLiteral("CPFAWWAGE"));
            if (i == 0)
                ordinaryWage = ytd.money(QStringLiteral("CPFOWWAGE"));
        }
        ytd.close();
        window.push_back(month);
        awByMonth.push_back(month.additionalWage);
        labels << payrules::NsMonthLabel(period);
    }

    const bool fourteen = payrules::HasFourteenMonths(windowPeriod, hired);
    const Money awTotal = payrules::NsAdditionalWageTotal(window, fourteen);
    const Money ow = fourteen ? ordinaryWage : Money();
    const payrules::NsPartPay amounts = payrules::NsPartAmounts(days, ow, awTotal, workDays);
    if (amounts.noWorkDays)
        pc_.LogMessage(QStringLiteral("Employee: %1 has no working days in %2 in the calendar, hence the NS pay of part %3 "
                                      "is 0.00.")
                           .arg(employee, payrules::NsLongMonthLabel(monthStart_))
                           .arg(part));

    // The working row shows how the amount was formed: YTD12 and DESC12
    // are the window's last month, YTD01 and DESC01 its first.
    QStringList columns;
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
    set(QStringLiteral("SEP"), Money::fromUnits(payrules::NsCalendarDays(firstDate, lastDate)));
    set(QStringLiteral("OCT"), Money::fromUnits(firstDate.daysInMonth()));
    set(QStringLiteral("ALW_DESC"), payrules::NsLongMonthLabel(firstDate));
    for (int i = 0; i < 12; ++i) {
        const QString nn = QStringLiteral("%1").arg(12 - i, 2, 10, QLatin1Char('0'));
        set(QStringLiteral("YTD") + nn, awByMonth[size_t(i)]);
        set(QStringLiteral("DESC") + nn, labels.at(i));
    }
    QStringList params;
    for (int i = 0; i < columns.size(); ++i)
        params << QStringLiteral(":P%1").arg(i);
    db::Query insert(db, QStringLiteral("INSERT INTO P_HIST1 (%1) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (int i = 0; i < columns.size(); ++i)
        insert.bind(QStringLiteral("P%1").arg(i), values[size_t(i)]);
    insert.exec();
    return amounts.pay();
}

void ComputeNsMakeUpPay(PayComputation& pc)
{
    const std::optional<SetupRow>& company = pc.setup().companyParameters;
    if (company && company->text(QStringLiteral("CP38_CODE")).trimmed() == QLatin1String("DUMMY"))
        return;
    if (pc.employeeRow.text(QStringLiteral("SEX")) != QLatin1String("M"))
        return;
    const int months = payrules::MonthsOfService(pc.Period, pc.employeeRow.date(QStringLiteral("HIRED_DATE")));
    NsMakeUpPay ns(pc);
    if (!ns.HasNsLeave(pc.EmpCode, kNsCode, pc.RunStartDate, pc.RunEndDate))
        return;
    if (months < 14) {
        pc.LogMessage(QStringLiteral("Employee: %1 doesn't have at least 14 months of payroll data,hence system exclude the "
                                     "NS computation.")
                          .arg(pc.EmpCode)
                      + QStringLiteral("\n\rKindly refer to MINDEF website to get the NS Pay deduction."));
        return;
    }
    const QDate first(pc.Period.left(4).toInt(), pc.Period.mid(4, 2).toInt(), 1);
    const Money pay = ns.ComputeNsPay(pc.EmpCode, kNsCode, first, first.addMonths(1).addDays(-1), pc.UserId);
    if (!pay.isZero())
        PayPosting(pc.database()).PostAllowanceDetailAmount({pc.Period, pc.RunCode, pc.EmpCode}, -pay, kNsCode);
}

} // namespace velto::payrun
