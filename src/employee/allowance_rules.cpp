#include "employee/allowance_rules.h"

#include "common/values/rounding.h"

namespace velto::employee {

namespace {

Money total(int times, Money amt)
{
    return common::RoundDec(2, amt).mul(qint64(times));
}

} // namespace

void applyRepaymentTimes(AllowanceRow& r)
{
    if (r.repaymentTimes == 0) {
        r.startMth = r.startYear = r.endMth = r.endYear = 0;
        r.tamt = Money();
        return;
    }
    if (r.startMth == 0)
        return;
    if (r.repaymentTimes < 0)
        throw EmployeeError(QStringLiteral("End Period Must be greater than Start Period ! "));
    int month = r.startMth + r.repaymentTimes - 1;
    int year = r.startYear;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    r.endMth = month;
    r.endYear = year;
    r.tamt = total(r.repaymentTimes, r.amt);
}

void applyEndPeriod(AllowanceRow& r)
{
    if (r.startMth == 0 || r.endYear == 0)
        return;
    r.repaymentTimes = r.endMth + 12 * r.endYear - r.startMth - 12 * r.startYear + 1;
    r.tamt = total(r.repaymentTimes, r.amt);
}

int expandTwoDigitYear(int year, int loginYear)
{
    if (year >= 1 && year <= 99)
        return loginYear / 100 * 100 + year;
    return year;
}

void checkMonth(int month)
{
    if (month > 12)
        throw EmployeeError(QString::number(month) + QStringLiteral(" is not valid Month "));
}

void completeBeforePost(AllowanceRow& r)
{
    if ((r.startMth != 0 || r.startYear != 0) && (r.startDate.isValid() || r.effDate.isValid()))
        throw EmployeeError(QStringLiteral("System do not support both options,select either Date Option or Period option"));
    if (r.startDate.isValid() && (!r.effDate.isValid() || r.effDate < r.startDate))
        throw EmployeeError(QStringLiteral("Start Date must be smaller than or equal to effective date!"));
    if (r.endDate.isValid() && r.effDate.isValid() && r.endDate < r.effDate)
        throw EmployeeError(QStringLiteral("End Date must be greater than or equal to effective date!"));
    if (r.allowCode.trimmed().isEmpty())
        throw EmployeeError(QStringLiteral("Invalid Blank Allowance Code!"));
    static const QStringList indicators{"0", "1", "2", "3", "4", "5", "T", "F", "S"};
    if (!indicators.contains(r.isPayMonthly))
        throw EmployeeError(r.isPayMonthly + QStringLiteral(" invalid M/E indicator!"));
    if (r.startMth != 0 && r.endYear != 0) {
        r.repaymentTimes = r.endMth + 12 * r.endYear - r.startMth - 12 * r.startYear + 1;
        r.amt = common::RoundDec(2, r.amt);
        r.tamt = r.amt.mul(qint64(r.repaymentTimes));
    }
}

} // namespace velto::employee
