#pragma once
// Every other step of the per-employee sequence: no-pay and absence,
// back pay, leave encashment, claims, the time
// clock, the service-award, VIZ and advance items, national-service
// make-up pay, guaranteed overtime, the service-point allowance and the
// customer steps.
//
// Each step is a virtual of its own so that an area can be built in its
// own files by deriving from LaterSteps and overriding its steps. The
// base class implements none of them: a step that is not built yet writes
// nothing and changes no accumulator.

#include "payrun/pay_computation.h"

#include <QStringList>

namespace velto::payrun {

class LaterSteps {
public:
    virtual ~LaterSteps() = default;

    // Kind-specific items of the period runs.
    virtual void PostServiceAwardItem(PayComputation&) {}
    virtual void PostVizItem(PayComputation&) {}
    virtual void PostAdvanceWithRepayments(PayComputation&) {}
    virtual void PostSpecialAdvance(PayComputation&, Money /*amount*/, const QString& /*itemCode*/) {}
    virtual void TransferMedicalClaims(PayComputation&) {}
    // mode: "1", "2", "DEDLV" or "TERM".
    virtual void ComputeLeaveEncashment(PayComputation&, const QString& /*mode*/) {}
    virtual void PostServicePointAllowance(PayComputation&) {}
    virtual void ComputeBackPay(PayComputation&) {}

    // No-pay and absence.
    virtual void ComputeNplDayDeductions(PayComputation&) {}
    virtual void ComputeNplHourDeductions(PayComputation&) {}
    virtual void ComputeAbsentDeductions(PayComputation&) {}

    // Time-clock runs.
    virtual void ApplyTimeClockLine(PayComputation&) {}

    // Leave linkage and national-service make-up pay.
    virtual void LeaveAndNplDeductions(PayComputation&, int /*mode*/) {}
    virtual void ApplyLeaveNoPayDeductions(PayComputation&) {}
    virtual void ComputeNsMakeUpPay(PayComputation&) {}

    // Customer steps.
    virtual void PostCustomLeaveIncentive(PayComputation&, const QString& /*customIdValue*/) {}
    virtual void ProcessCustomerSpecialRunItems(PayComputation&) {}

    // Formula and rate pass.
    virtual void ApplyGuaranteedOt(PayComputation&) {}

    // Runs that compute no pay record of the usual kind.
    // Bonus trial: the bonus amount only.
    virtual void BonusAmountByServicePeriod(PayComputation&, const QString& /*kind*/) {}
    // "GRP": the group-rate fields of the year-to-date row.
    virtual void ComputeGroupRate(PayComputation&) {}
    // "VOLCPF": the voluntary-CPF redistribution over the selected
    // employees, in place of the employee loop.
    virtual void VoluntaryCpfRun(PayComputation&, const QStringList& /*employeeCodes*/) {}
};

} // namespace velto::payrun
