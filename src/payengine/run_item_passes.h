#pragma once
// The items of the runs that pay one kind of item: the VIZ payment, the
// service award of an anniversary month, the advance with its repayment
// instalments as recurring deductions, and the special advance that
// replaces the basic pay. VIZ, service-award and advance runs also write
// the employee's row of the user's run report (P_HIST1).

#include "platform/money.h"

#include <QString>

namespace velto::payrun {

class EmployeePay;

void PostVizItem(EmployeePay& pay);
void PostServiceAwardItem(EmployeePay& pay);
void PostAdvanceWithRepayments(EmployeePay& pay);
// True when the employee's basic was replaced by the advance.
bool PostSpecialAdvance(EmployeePay& pay, const QString& code, Money amount);

} // namespace velto::payrun
