#include "payengine/ns_pay_passes.h"

#include "payrules/ns_makeup_pay.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payengine/run_setup.h"

namespace velto::payrun {

namespace {

const QString kNsCode = QStringLiteral("NSP");

} // namespace

NsMakeUpPay::NsMakeUpPay(EmployeePay& pay)
    : pay_(pay), nsp_(pay.database(), pay.ruleLog())
{
}

bool NsMakeUpPay::HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to)
{
    return nsp_.HasNsLeave(employee, leaveCode, from, to);
}

Money NsMakeUpPay::ComputeNsPay(const QString& employee, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                                const QString& userId)
{
    return nsp_.ComputeNsPay(employee, pay_.employeeRow.date(QStringLiteral("HIRED_DATE")), leaveCode, monthStart, monthEnd,
                             userId);
}

void ComputeNsMakeUpPay(EmployeePay& pay)
{
    const std::optional<SetupRow>& company = pay.setup().companyParameters;
    if (company && company->text(QStringLiteral("CP38_CODE")).trimmed() == QLatin1String("DUMMY"))
        return;
    if (pay.employeeRow.text(QStringLiteral("SEX")) != QLatin1String("M"))
        return;
    const int months = payrules::MonthsOfService(pay.key.Period, pay.employeeRow.date(QStringLiteral("HIRED_DATE")));
    NsMakeUpPay ns(pay);
    if (!ns.HasNsLeave(pay.key.EmpCode, kNsCode, pay.window.RunStartDate, pay.window.RunEndDate))
        return;
    if (months < 14) {
        pay.LogMessage(QStringLiteral("Employee: %1 doesn't have at least 14 months of payroll data,hence system exclude the "
                                     "NS computation.")
                          .arg(pay.key.EmpCode)
                      + QStringLiteral("\n\rKindly refer to MINDEF website to get the NS Pay deduction."));
        return;
    }
    const QDate first(pay.key.Period.left(4).toInt(), pay.key.Period.mid(4, 2).toInt(), 1);
    const Money nsPay = ns.ComputeNsPay(pay.key.EmpCode, kNsCode, first, first.addMonths(1).addDays(-1), pay.run().choices.UserId);
    if (!nsPay.isZero())
        PayPosting(pay.database()).PostAllowanceDetailAmount({pay.key.Period, pay.key.RunCode, pay.key.EmpCode}, -nsPay, kNsCode);
}

} // namespace velto::payrun
