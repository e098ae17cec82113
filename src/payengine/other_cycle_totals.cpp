#include "payengine/other_cycle_totals.h"

namespace velto::payrun {

void ApplyOtherCycleTotals(EmployeePay& pay, const payengine::OtherCycleTotals& t)
{
    pay.otherCycles.OtherCyclesGrossWage = t.grossWage;
    pay.otherCycles.OtherCyclesCpfWage = t.cpfWage;
    pay.otherCycles.OtherCyclesMsoWage = t.msoWage;
    pay.otherCycles.OtherCyclesMso = t.mso;
    pay.otherCycles.OtherCyclesMsoAdd = t.msoAdd;
    pay.otherCycles.OtherCyclesMsoAddWage = t.msoAddWage;
    pay.otherCycles.OtherCyclesUnionWage = t.unionWage;
    pay.otherCycles.OtherCyclesNspOt = t.nspOt;
    pay.otherCycles.OtherCyclesNspShift = t.nspShift;
    pay.otherCycles.OtherCyclesNspOtB = t.nspOtB;
    pay.otherCycles.OtherCyclesNspShiftB = t.nspShiftB;
    pay.otherCycles.OtherCyclesNplWage = t.nplWage;
    pay.otherCycles.OtherCyclesEmployeeCpf = t.employeeCpf;
    pay.otherCycles.OtherCyclesAwCpfEmployee = t.awCpfEmployee;
    pay.otherCycles.OtherCyclesOwCpfEmployee = t.owCpfEmployee;
    pay.otherCycles.OtherCyclesEmployerCpf = t.employerCpf;
    pay.otherCycles.OtherCyclesAwCpfEmployer = t.awCpfEmployer;
    pay.otherCycles.OtherCyclesOwCpfEmployer = t.owCpfEmployer;
    pay.otherCycles.OtherCyclesOwWage = t.owWage;
    pay.otherCycles.OtherCyclesAwWage = t.awWage;
    pay.otherCycles.OtherCyclesCpfOwWage = t.cpfOwWage;
    pay.otherCycles.OtherCyclesCpfAwWage = t.cpfAwWage;
    pay.otherCycles.OtherCyclesMsoExcess = t.msoExcess;
    pay.otherCycles.OtherCyclesActualAwPaid = t.actualAwPaid;
    pay.otherCycles.OtherCyclesExcessEmployee = t.excessEmployee;
    pay.otherCycles.OtherCyclesExcessEmployer = t.excessEmployer;
    pay.cpf.BonusCycleFlag = t.bonusCycleFlag;
    pay.cpf.ActualAwPaidTotal = Money();
}

} // namespace velto::payrun
