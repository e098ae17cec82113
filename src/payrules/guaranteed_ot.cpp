#include "payrules/guaranteed_ot.h"

namespace velto::payrules {

Money GuaranteedOtTopUp(const GuaranteedOtInputs& in)
{
    const Money otIncome = in.runOt + in.otherRunsOt + in.otherRunsOtAllowance + in.runOtAllowance;
    if (in.guaranteed > otIncome)
        return in.guaranteed - otIncome - in.otherRunsTopUps;
    return -in.otherRunsTopUps;
}

} // namespace velto::payrules
