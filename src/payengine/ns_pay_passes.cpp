#include "payengine/ns_pay_passes.h"

#include "payrules/ns_makeup_pay.h"
#include "payengine/employee_pay.h"
#include "payengine/pay_posting.h"
#include "payengine/run_setup.h"

namespace velto::payrun {

namespace {

const QString kNsCode = QStringLiteral("NSP");

} // namespace

NsMakeUpPay::NsMakeUpPay(EmployeeServices& env)
    : env_(env), nsp_(env.database(), env.ruleLog())
{
}

bool NsMakeUpPay::HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to)
{
    return nsp_.HasNsLeave(employee, leaveCode, from, to);
}

Money NsMakeUpPay::ComputeNsPay(const QString& employee, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                                const QString& userId)
{
    return nsp_.ComputeNsPay(employee, env_.employeeRow.date(QStringLiteral("HIRED_DATE")), leaveCode, monthStart, monthEnd,
                             userId);
}

void ComputeNsMakeUpPay(EmployeeServices& env, const EmployeeInputs& in)
{
    const std::optional<SetupRow>& company = env.setup().companyParameters;
    if (company && company->text(QStringLiteral("CP38_CODE")).trimmed() == QLatin1String("DUMMY"))
        return;
    if (env.employeeRow.text(QStringLiteral("SEX")) != QLatin1String("M"))
        return;
    const int months = payrules::MonthsOfService(in.key.Period, env.employeeRow.date(QStringLiteral("HIRED_DATE")));
    NsMakeUpPay ns(env);
    if (!ns.HasNsLeave(in.key.EmpCode, kNsCode, in.window.RunStartDate, in.window.RunEndDate))
        return;
    if (months < 14) {
        env.LogMessage(QStringLiteral("Employee: %1 doesn't have at least 14 months of payroll data,hence system exclude the "
                                     "NS computation.")
                          .arg(in.key.EmpCode)
                      + QStringLiteral("\n\rKindly refer to MINDEF website to get the NS Pay deduction."));
        return;
    }
    const QDate first(in.key.Period.left(4).toInt(), in.key.Period.mid(4, 2).toInt(), 1);
    const Money nsPay = ns.ComputeNsPay(in.key.EmpCode, kNsCode, first, first.addMonths(1).addDays(-1), env.run().choices.UserId);
    if (!nsPay.isZero())
        PayPosting(env.database()).PostAllowanceDetailAmount({in.key.Period, in.key.RunCode, in.key.EmpCode}, -nsPay, kNsCode);
}

} // namespace velto::payrun
