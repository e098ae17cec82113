#include "common/employee_helpers.h"

#include "common/date_routines.h"
#include "common/session.h"
#include "platform/db/table.h"

namespace velto::common {

ConfirmationDates ConfirmationDatesOf(QDate hired, int probation, const QString& unit)
{
    const QDate h = hired.isValid() ? hired : QDate(1899, 12, 30);
    QDate due;
    if (unit.isEmpty() || unit == QLatin1String("M"))
        due = AddMonthsClamped(probation, h);
    else if (unit == QLatin1String("D"))
        due = h.addDays(probation);
    else if (unit == QLatin1String("W"))
        due = h.addDays(qint64(7) * probation);
    else
        due = QDate(1899, 12, 30);
    return {due.addDays(-1), due};
}

void ComputeConfirmDueDate(db::Table& employee, const Session& session)
{
    if (session.ViewOnly == QLatin1String("T"))
        return;
    const ConfirmationDates d =
        ConfirmationDatesOf(employee.date(QStringLiteral("HIRED_DATE")),
                            int(employee.integer(QStringLiteral("PROBATION_PRD"))),
                            employee.text(QStringLiteral("IC_CHECK_NO")).trimmed());
    if (employee.state() == db::Table::State::Browse)
        employee.edit();
    employee.setValue(QStringLiteral("CONFIRM_DUE_DATE"), d.due);
    employee.setValue(QStringLiteral("CONFIRM_ON_DATE"), d.confirmOn);
}

bool RecurringItemDue(const db::Record& item, const QString& period, const QString& cycle)
{
    const QString monthly = item.text(QStringLiteral("IS_PAY_MONTHLY"));
    const bool inCycle = (monthly == QLatin1String("T") && cycle == QLatin1String("E")) ||
                         (monthly == QLatin1String("F") && cycle == QLatin1String("M"));
    if (!inCycle)
        return false;
    // Month numbers compared as 16-bit unsigned values, as stored.
    const auto monthNo = [](qint64 year, qint64 month) { return quint16(year * 12 + month); };
    const quint16 p = monthNo(period.left(4).toInt(), period.mid(4, 2).toInt());
    const QDate eff = item.date(QStringLiteral("EFFDATE"));
    if (eff.isValid()) {
        const QDate end = item.date(QStringLiteral("ENDDATE"));
        const quint16 from = monthNo(eff.year(), eff.month());
        const quint16 to = end.isValid() ? monthNo(end.year(), end.month()) : monthNo(2999, 12);
        return from <= p && p <= to;
    }
    const qint64 startMonth = item.integer(QStringLiteral("START_MTH"));
    const qint64 endMonth = item.integer(QStringLiteral("END_MTH"));
    if (startMonth == 0 && endMonth == 0)
        return true;
    return monthNo(item.integer(QStringLiteral("START_YEAR")), startMonth) <= p &&
           p <= monthNo(item.integer(QStringLiteral("END_YEAR")), endMonth);
}

QDate DateOrMonthEnd2(int month, int year, int day) { return DateOrMonthEnd(month, year, day); }

} // namespace velto::common
