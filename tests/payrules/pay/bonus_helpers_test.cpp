/*
 * Checks the helpers that feed bonus calculations: a service bonus looked up by years of service,
 * a weekly bonus amount for a pay group, and leave taken within a date range. The scheme lookup is
 * tested first on plain years and then through the function that derives the years from hire
 * dates. The helpers take their rows and dates as arguments, so the tests need no shared state or
 * set order.
 */
#include "payrules/bonus_helpers.h"

#include "pay_rule_fixture.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;
using velto::test::m;

namespace {

TEST(BonusHelpersTest, SchemeRangesExcludeTheLowerBoundIncludeTheUpper)
{
    // Adjoining ranges share a bound, and the lower range owns it: exactly 3 years pays 500, 3.5
    // pays 800. Exactly 1 year and anything above 99 fall in no range and pay zero.
    const std::vector<SchemeRange> ranges = {{1, 3, m("500")}, {3, 5, m("800")}, {5, 99, m("1200")}};
    struct { double years; const char* value; } cases[] = {
        {1, "0"}, {1.01, "500"}, {3, "500"}, {3.5, "800"}, {5, "800"}, {5.01, "1200"}, {100, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(SchemeRangeValue(ranges, c.years), m(c.value)) << c.years;

    const QDate asAt(2024, 12, 31), runEnd(2024, 12, 31);
    // Four years from the original hire date, two from the latest one.
    EXPECT_EQ(ServiceBonusByScheme(ranges, asAt, QDate(2020, 12, 31), QDate(2022, 12, 31), {}, runEnd), m("800"));
    // Without an original hire date the latest one decides: two years fall in the range above 1 up
    // to 3.
    EXPECT_EQ(ServiceBonusByScheme(ranges, asAt, {}, QDate(2022, 12, 31), {}, runEnd), m("500"));
    EXPECT_EQ(ServiceBonusByScheme(ranges, asAt, {}, QDate(2024, 6, 1), {}, runEnd), Money());  // under a year
    // Some five years of service would pay, but the fifth argument falls on the run's end and
    // brings the bonus to zero. In the next case that date lies after the run's end, so the bonus
    // is paid.
    EXPECT_EQ(ServiceBonusByScheme(ranges, asAt, {}, QDate(2020, 1, 1), QDate(2024, 12, 31), runEnd), Money());
    EXPECT_EQ(ServiceBonusByScheme(ranges, asAt, {}, QDate(2020, 6, 1), QDate(2025, 1, 31), runEnd), m("800"));
}

TEST(BonusHelpersTest, WeeklyBonusAmountRoundsEachStepToCents)
{
    // 8 h x 5.5 d x 52 / 12 = 190.67 h; 1000 x 12 / 2288 = 5.24;
    // 190.67 x 5.24 = 999.11; x 12 / 52 = 230.56.
    EXPECT_EQ(PayGroupWeeklyBonusAmount(m("8"), m("5.5"), m("1000")), m("230.56"));
    EXPECT_EQ(PayGroupWeeklyBonusAmount(m("8"), m("5"), Money()), Money());
}

TEST(BonusHelpersTest, LeaveTakenCountsApprovedRowsOfTheCodeInRange)
{
    const std::vector<LeaveTaken> rows = {
        {"HOSP", QDate(2024, 3, 31), "Y", m("1"), Money()},
        {"HOSP", QDate(2024, 4, 2), "Y", m("1"), Money()},
        {"HOSP", QDate(2024, 4, 3), "N", m("1"), Money()},
        {"HOSP", QDate(2024, 4, 10), "Y", m("0.5"), m("0.25")},
        {"SICK", QDate(2024, 4, 11), "Y", m("1"), Money()},
        {"HOSP", QDate(2024, 4, 30), "Y", m("1"), Money()},
        {"HOSP", QDate(2024, 5, 1), "Y", m("1"), Money()}};
    // Both amounts of a row are added and both range ends count: 1 + (0.5 + 0.25) + 1 = 2.75. The
    // row marked N, the other code and the days just outside April are left out.
    EXPECT_EQ(LeaveTakenInRange(rows, QStringLiteral("HOSP"), QDate(2024, 4, 1), QDate(2024, 4, 30)), m("2.75"));
    EXPECT_EQ(LeaveTakenInRange(rows, QStringLiteral("ANNU"), QDate(2024, 4, 1), QDate(2024, 4, 30)), Money());
}

} // namespace
