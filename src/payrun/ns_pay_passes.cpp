#include "payrun/ns_pay_passes.h"

#include "payrules/ns_makeup_pay.h"
#include "payrun/pay_computation.h"
#include "payrun/pay_posting.h"
#include "payrun/run_setup.h"

namespace velto::payrun {

namespace {

const QString kNsCode = QStringLiteral("NSP");

} // namespace

NsMakeUpPay::NsMakeUpPay(PayComputation& pc)
    : pc_(pc), nsp_(pc.database(), pc.ruleLog())
{
}

bool NsMakeUpPay::HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to)
{
    return nsp_.HasNsLeave(employee, leaveCode, from, to);
}

Money NsMakeUpPay::ComputeNsPay(const QString& employee, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                                const QString& userId)
{
    return nsp_.ComputeNsPay(employee, pc_.employeeRow.date(QStringLiteral("HIRED_DATE")), leaveCode, monthStart, monthEnd,
                             userId);
}

void ComputeNsMakeUpPay(PayComputation& pc)
{
    const std::optional<SetupRow>& company = pc.setup().companyParameters;
    if (company && company->text(QStringLiteral("CP38_CODE")).trimmed() == QLatin1String("DUMMY"))
        return;
    if (pc.employeeRow.text(QStringLiteral("SEX")) != QLatin1String("M"))
        return;
    const int months = payrules::MonthsOfService(pc.key.Period, pc.employeeRow.date(QStringLiteral("HIRED_DATE")));
    NsMakeUpPay ns(pc);
    if (!ns.HasNsLeave(pc.key.EmpCode, kNsCode, pc.window.RunStartDate, pc.window.RunEndDate))
        return;
    if (months < 14) {
        pc.LogMessage(QStringLiteral("Employee: %1 doesn't have at least 14 months of payroll data,hence system exclude the "
                                     "NS computation.")
                          .arg(pc.key.EmpCode)
                      + QStringLiteral("\n\rKindly refer to MINDEF website to get the NS Pay deduction."));
        return;
    }
    const QDate first(pc.key.Period.left(4).toInt(), pc.key.Period.mid(4, 2).toInt(), 1);
    const Money pay = ns.ComputeNsPay(pc.key.EmpCode, kNsCode, first, first.addMonths(1).addDays(-1), pc.choices.UserId);
    if (!pay.isZero())
        PayPosting(pc.database()).PostAllowanceDetailAmount({pc.key.Period, pc.key.RunCode, pc.key.EmpCode}, -pay, kNsCode);
}

} // namespace velto::payrun
