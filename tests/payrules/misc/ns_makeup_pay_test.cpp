// National-service make-up pay: months of service, the wage window, the
// additional wages that count, working days of the month and the two
// parts of the pay, including a month without working days.

#include "payrules/ns_makeup_pay.h"

#include "support/qt_print.h"

#include "misc_values.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

using velto::test::mm;
using velto::test::q;

// Months are counted as calendar months with both ends included, so the day of hire plays no part:
// March 2025 to April 2026 is 12 + 1 + 1 = 14, while a hire one day later, on 1 April, gives 13. A
// hire date after the period is not floored at zero; June against April gives 4 - 6 + 1 = -1.
TEST(NsMakeUpPay, MonthsOfServiceAndFourteenMonths)
{
    struct Case {
        const char* period;
        QDate hired;
        int months;
        bool fourteen;
    } cases[] = {
        {"202604", QDate(2025, 3, 31), 14, true},
        {"202604", QDate(2025, 4, 1), 13, false},
        {"202604", QDate(2026, 4, 15), 1, false},
        {"202604", QDate(2026, 6, 1), -1, false}, // hired after the period
        {"202401", QDate(2022, 12, 1), 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(MonthsOfService(q(c.period), c.hired), c.months);
        EXPECT_EQ(HasFourteenMonths(q(c.period), c.hired), c.fourteen);
    }
}

// The window closes on the last day of the second month before the leave's month, whatever the day
// of the leave. The cases cross a year end and land on 29 February of a leap year.
TEST(NsMakeUpPay, WindowEndsTwoMonthsBeforeTheLeave)
{
    EXPECT_EQ(NsWindowEnd(QDate(2024, 5, 10)), QDate(2024, 3, 31));
    EXPECT_EQ(NsWindowEnd(QDate(2024, 1, 31)), QDate(2023, 11, 30));
    EXPECT_EQ(NsWindowEnd(QDate(2024, 4, 1)), QDate(2024, 2, 29));
}

// Builds one row per wage, in order, then marks the first `missing` rows as absent while keeping
// their amounts. `missing` must not exceed the number of wages, since the rows are indexed
// directly.
std::vector<NsWindowMonth> window(std::initializer_list<const char*> aw, int missing = 0)
{
    std::vector<NsWindowMonth> out;
    for (const char* a : aw)
        out.push_back({true, mm(a)});
    for (int i = 0; i < missing; ++i)
        out[size_t(i)].present = false;
    return out;
}

TEST(NsMakeUpPay, AdditionalWagesOfTheWindow)
{
    // Nine months with AW, the two largest 5,000.00 and 3,000.00: 7,000.00.
    const auto nine = window({"5000", "1000", "1000", "3000", "1000", "0", "1000", "1000", "0", "1000", "1000", "0"});
    // The nine wages add up to 15,000.00, and taking off 5,000.00 and 3,000.00 leaves 7,000.00.
    // The same rows give zero when the second argument is false.
    EXPECT_EQ(NsAdditionalWageTotal(nine, true), mm("7000"));
    EXPECT_EQ(NsAdditionalWageTotal(nine, false), Money());
    // Eight months with AW: none counts.
    const auto eight = window({"5000", "1000", "1000", "3000", "1000", "0", "1000", "1000", "0", "0", "1000", "0"});
    EXPECT_EQ(NsAdditionalWageTotal(eight, true), Money());
    // A month without a year-to-date row: none counts.
    const auto gap = window({"5000", "1000", "1000", "3000", "1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000"}, 1);
    // Eleven present months still carry wages here, more than the nine that were enough above, so
    // the absent row alone brings the total to zero.
    EXPECT_EQ(NsAdditionalWageTotal(gap, true), Money());
    // Two equal largest months both drop out.
    const auto ties = window({"2000", "2000", "500", "500", "500", "500", "500", "500", "500", "500", "500", "500.55"});
    // 9,000.55 less 2,000.00 twice is 5,000.55; dropping only one of the equal months would leave
    // 7,000.55.
    EXPECT_EQ(NsAdditionalWageTotal(ties, true), mm("5000.55"));
}

TEST(NsMakeUpPay, WorkingDaysOfTheMonth)
{
    const std::vector<NsCalendarDay> days = {{q("F")}, {q("H")}, {q("O")}, {q("F")}, {q("R")}, {q("H")}};
    // The 3 fits two F rows at one day and two H rows at half a day, with O and R adding nothing.
    // With the flag set, the six rows count as six days.
    EXPECT_EQ(NsWorkDays(days, false), mm("3"));
    EXPECT_EQ(NsWorkDays(days, true), mm("6"));
    EXPECT_EQ(NsWorkDays({}, false), Money());
}

TEST(NsMakeUpPay, PartAmounts)
{
    struct Case {
        const char* label;
        const char* days;
        const char* ow;
        const char* awTotal;
        const char* workDays;
        const char* average;
        const char* ordinary;
        const char* additional;
        const char* pay;
        bool noWorkDays;
    } cases[] = {
        // 10 days of 22, OW 4,400.00: 2,000.00; AW 7,000.00 averages 700.00.
        {"whole month", "10", "4400", "7000", "22", "700.00", "2000.00", "318.18", "2318.18", false},
        {"half days", "2.5", "3000", "0", "21.5", "0.00", "348.84", "0.00", "348.84", false},
        {"rounded half away from zero", "1", "100.10", "0", "4", "0.00", "25.03", "0.00", "25.03", false},
        // No working days in the calendar: nothing, and the caller logs it.
        {"no working days", "10", "4400", "7000", "0", "700.00", "0.00", "0.00", "0.00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each part is days × monthly figure / working days, rounded to cents: 10 × 700 / 22 =
        // 318.18. With zero working days the average is still worked out, but both parts stay zero
        // and the flag is raised instead of dividing.
        const NsPartPay p = NsPartAmounts(mm(c.days), mm(c.ow), mm(c.awTotal), mm(c.workDays));
        EXPECT_EQ(p.averageAw.toString(2), q(c.average));
        EXPECT_EQ(p.ordinaryPart.toString(2), q(c.ordinary));
        EXPECT_EQ(p.additionalPart.toString(2), q(c.additional));
        EXPECT_EQ(p.pay().toString(2), q(c.pay));
        EXPECT_EQ(p.noWorkDays, c.noWorkDays);
    }
}

TEST(NsMakeUpPay, CalendarDaysAndLabels)
{
    EXPECT_EQ(NsCalendarDays(QDate(2024, 5, 6), QDate(2024, 5, 17)), 12);
    EXPECT_EQ(NsCalendarDays(QDate(2024, 5, 6), QDate(2024, 5, 6)), 1);
    // An end before the start gives 0, not the -1 that an inclusive count would yield, and an
    // invalid date gives 0 as well.
    EXPECT_EQ(NsCalendarDays(QDate(2024, 5, 6), QDate(2024, 5, 4)), 0);
    EXPECT_EQ(NsCalendarDays(QDate(), QDate(2024, 5, 4)), 0);
    EXPECT_EQ(NsMonthLabel(q("202403")), q("Mar 24"));
    EXPECT_EQ(NsMonthLabel(q("202312")), q("Dec 23"));
    EXPECT_EQ(NsLongMonthLabel(QDate(2024, 5, 6)), q("May 2024"));
}

} // namespace
