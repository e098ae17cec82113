#include "payrun/other_cycle_totals.h"

namespace velto::payrun {

void ApplyOtherCycleTotals(PayComputation& pc, const payengine::OtherCycleTotals& t)
{
    pc.otherCycles.OtherCyclesGrossWage = t.grossWage;
    pc.otherCycles.OtherCyclesCpfWage = t.cpfWage;
    pc.otherCycles.OtherCyclesMsoWage = t.msoWage;
    pc.otherCycles.OtherCyclesMso = t.mso;
    pc.otherCycles.OtherCyclesMsoAdd = t.msoAdd;
    pc.otherCycles.OtherCyclesMsoAddWage = t.msoAddWage;
    pc.otherCycles.OtherCyclesUnionWage = t.unionWage;
    pc.otherCycles.OtherCyclesNspOt = t.nspOt;
    pc.otherCycles.OtherCyclesNspShift = t.nspShift;
    pc.otherCycles.OtherCyclesNspOtB = t.nspOtB;
    pc.otherCycles.OtherCyclesNspShiftB = t.nspShiftB;
    pc.otherCycles.OtherCyclesNplWage = t.nplWage;
    pc.otherCycles.OtherCyclesEmployeeCpf = t.employeeCpf;
    pc.otherCycles.OtherCyclesAwCpfEmployee = t.awCpfEmployee;
    pc.otherCycles.OtherCyclesOwCpfEmployee = t.owCpfEmployee;
    pc.otherCycles.OtherCyclesEmployerCpf = t.employerCpf;
    pc.otherCycles.OtherCyclesAwCpfEmployer = t.awCpfEmployer;
    pc.otherCycles.OtherCyclesOwCpfEmployer = t.owCpfEmployer;
    pc.otherCycles.OtherCyclesOwWage = t.owWage;
    pc.otherCycles.OtherCyclesAwWage = t.awWage;
    pc.otherCycles.OtherCyclesCpfOwWage = t.cpfOwWage;
    pc.otherCycles.OtherCyclesCpfAwWage = t.cpfAwWage;
    pc.otherCycles.OtherCyclesMsoExcess = t.msoExcess;
    pc.otherCycles.OtherCyclesActualAwPaid = t.actualAwPaid;
    pc.otherCycles.OtherCyclesExcessEmployee = t.excessEmployee;
    pc.otherCycles.OtherCyclesExcessEmployer = t.excessEmployer;
    pc.cpf.BonusCycleFlag = t.bonusCycleFlag;
    pc.cpf.ActualAwPaidTotal = Money();
}

} // namespace velto::payrun
