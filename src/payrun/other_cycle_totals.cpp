#include "payrun/other_cycle_totals.h"

namespace velto::payrun {

void ApplyOtherCycleTotals(PayComputation& pc, const payengine::OtherCycleTotals& t)
{
    pc.OtherCyclesGrossWage = t.grossWage;
    pc.OtherCyclesCpfWage = t.cpfWage;
    pc.OtherCyclesMsoWage = t.msoWage;
    pc.OtherCyclesMso = t.mso;
    pc.OtherCyclesMsoAdd = t.msoAdd;
    pc.OtherCyclesMsoAddWage = t.msoAddWage;
    pc.OtherCyclesUnionWage = t.unionWage;
    pc.OtherCyclesNspOt = t.nspOt;
    pc.OtherCyclesNspShift = t.nspShift;
    pc.OtherCyclesNspOtB = t.nspOtB;
    pc.OtherCyclesNspShiftB = t.nspShiftB;
    pc.OtherCyclesNplWage = t.nplWage;
    pc.OtherCyclesEmployeeCpf = t.employeeCpf;
    pc.OtherCyclesAwCpfEmployee = t.awCpfEmployee;
    pc.OtherCyclesOwCpfEmployee = t.owCpfEmployee;
    pc.OtherCyclesEmployerCpf = t.employerCpf;
    pc.OtherCyclesAwCpfEmployer = t.awCpfEmployer;
    pc.OtherCyclesOwCpfEmployer = t.owCpfEmployer;
    pc.OtherCyclesOwWage = t.owWage;
    pc.OtherCyclesAwWage = t.awWage;
    pc.OtherCyclesCpfOwWage = t.cpfOwWage;
    pc.OtherCyclesCpfAwWage = t.cpfAwWage;
    pc.OtherCyclesMsoExcess = t.msoExcess;
    pc.OtherCyclesActualAwPaid = t.actualAwPaid;
    pc.OtherCyclesExcessEmployee = t.excessEmployee;
    pc.OtherCyclesExcessEmployer = t.excessEmployer;
    pc.BonusCycleFlag = t.bonusCycleFlag;
    pc.ActualAwPaidTotal = Money();
}

} // namespace velto::payrun
