#pragma once
// The national-service make-up pay of one employee's run: the NS leave
// taken in the run's month is paid back as the negative item "NSP", worked
// out from the employee's year-to-date CPF wages, with a working row per
// part of the leave in the user's P_HIST1 rows ("#NSP") that shows how
// the amount was formed.

#include "payrules/ns_makeup_pay.h"
#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::payrun {

class EmployeeServices;
struct EmployeeInputs;

// The step of the run: nothing for a company whose NS code (PAYPARA1
// CP38_CODE) is "DUMMY" or for an employee who is not male.
void ComputeNsMakeUpPay(EmployeeServices& env, const EmployeeInputs& in);

// The pieces of the step, for the run and the pay-record editor: the
// computation of the pay rules (TNSP) on the run's connection, for the
// employee being computed, its notices in the run's log.
class NsMakeUpPay {
public:
    explicit NsMakeUpPay(EmployeeServices& env);

    // An approved application of the leave code starting within the two
    // dates (both counted).
    bool HasNsLeave(const QString& employee, const QString& leaveCode, QDate from, QDate to);
    // The NS pay of the month, in dollars (both parts).
    Money ComputeNsPay(const QString& employee, const QString& leaveCode, QDate monthStart, QDate monthEnd,
                       const QString& userId);

private:
    EmployeeServices& env_;
    payrules::TNSP nsp_;
};

} // namespace velto::payrun
