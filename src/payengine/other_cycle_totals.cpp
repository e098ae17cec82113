#include "payengine/other_cycle_totals.h"

namespace velto::payrun {

void ApplyOtherCycleTotals(CpfState& cpf, OtherCycleTotals& otherCycles, const payengine::OtherCycleTotals& t)
{
    otherCycles.OtherCyclesGrossWage = t.grossWage;
    otherCycles.OtherCyclesCpfWage = t.cpfWage;
    otherCycles.OtherCyclesMsoWage = t.msoWage;
    otherCycles.OtherCyclesMso = t.mso;
    otherCycles.OtherCyclesMsoAdd = t.msoAdd;
    otherCycles.OtherCyclesMsoAddWage = t.msoAddWage;
    otherCycles.OtherCyclesUnionWage = t.unionWage;
    otherCycles.OtherCyclesNspOt = t.nspOt;
    otherCycles.OtherCyclesNspShift = t.nspShift;
    otherCycles.OtherCyclesNspOtB = t.nspOtB;
    otherCycles.OtherCyclesNspShiftB = t.nspShiftB;
    otherCycles.OtherCyclesNplWage = t.nplWage;
    otherCycles.OtherCyclesEmployeeCpf = t.employeeCpf;
    otherCycles.OtherCyclesAwCpfEmployee = t.awCpfEmployee;
    otherCycles.OtherCyclesOwCpfEmployee = t.owCpfEmployee;
    otherCycles.OtherCyclesEmployerCpf = t.employerCpf;
    otherCycles.OtherCyclesAwCpfEmployer = t.awCpfEmployer;
    otherCycles.OtherCyclesOwCpfEmployer = t.owCpfEmployer;
    otherCycles.OtherCyclesOwWage = t.owWage;
    otherCycles.OtherCyclesAwWage = t.awWage;
    otherCycles.OtherCyclesCpfOwWage = t.cpfOwWage;
    otherCycles.OtherCyclesCpfAwWage = t.cpfAwWage;
    otherCycles.OtherCyclesMsoExcess = t.msoExcess;
    otherCycles.OtherCyclesActualAwPaid = t.actualAwPaid;
    otherCycles.OtherCyclesExcessEmployee = t.excessEmployee;
    otherCycles.OtherCyclesExcessEmployer = t.excessEmployer;
    cpf.BonusCycleFlag = t.bonusCycleFlag;
    cpf.ActualAwPaidTotal = Money();
}

} // namespace velto::payrun
