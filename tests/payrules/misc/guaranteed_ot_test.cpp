// Guaranteed overtime: the top-up of a run against the guarantee, the
// period's overtime income and the top-ups other runs already paid.

#include "payrules/guaranteed_ot.h"

#include "support/qt_print.h"

#include "misc_values.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

using velto::test::mm;

TEST(GuaranteedOt, TopUpOfTheRun)
{
    struct Case {
        const char* label;
        const char* guaranteed;
        const char* runOt;
        const char* otherOt;
        const char* runAllowance;
        const char* otherAllowance;
        const char* otherTopUps;
        const char* topUp;
    } cases[] = {
        {"tops up the run's OT", "500", "300", "0", "0", "0", "0", "200.00"},
        // Mid-month: OT 200.00 and a top-up of 300.00; end of month OT
        // 100.00: the period's top-ups come to 200.00.
        {"earlier top-up counted", "500", "100", "200", "0", "0", "300", "-100.00"},
        {"OT above the guarantee takes the top-ups back", "500", "0", "600", "0", "0", "300", "-300.00"},
        {"OT equal to the guarantee takes them back too", "500", "500", "0", "0", "0", "120", "-120.00"},
        {"the OT allowance counts as OT income", "500", "100", "0", "50", "25", "0", "325.00"},
        {"no OT at all", "500", "0", "0", "0", "0", "0", "500.00"},
        {"already covered exactly", "500", "200", "0", "0", "0", "300", "0.00"},
        {"cents kept", "500.05", "123.45", "0.01", "0", "0", "0", "376.59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GuaranteedOtInputs in;
        in.guaranteed = mm(c.guaranteed);
        in.runOt = mm(c.runOt);
        in.otherRunsOt = mm(c.otherOt);
        in.runOtAllowance = mm(c.runAllowance);
        in.otherRunsOtAllowance = mm(c.otherAllowance);
        in.otherRunsTopUps = mm(c.otherTopUps);
        EXPECT_EQ(GuaranteedOtTopUp(in).toString(2), QString::fromLatin1(c.topUp));
    }
}

} // namespace
