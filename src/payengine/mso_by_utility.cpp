#include "payengine/mso_by_utility.h"

#include "payrules/mso_util.h"

namespace velto::payrun {

MsoUtility::Result DirectMsoUtility::MonthMso(const Request& r)
{
    payrules::MsoUtil util(db_, payrules::MsoUtil::Mode::RunWages);
    payrules::MsoUtil::RunWages w;
    w.otherCyclesMso = r.otherCyclesMso;
    w.otherCyclesAddWage = r.otherCyclesMsoAddWage;
    w.runAddWage = r.msoAddWage;
    w.otherCyclesOrdWage = r.otherCyclesMsoWage;
    w.runOrdWage = r.msoWage;
    Result result;
    result.mso = util.AccumulateMsoWages(r.empCode, r.period, w);
    result.yearMsoAdd = util.yearMsoAdd();
    return result;
}

} // namespace velto::payrun
