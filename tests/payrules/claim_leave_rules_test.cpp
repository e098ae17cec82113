// The day and hour arithmetic of claims, leave encashment and the monthly
// leave allocation.

#include "payrules/claim_rules.h"
#include "payrules/leave_encashment.h"
#include "payrules/leave_incentive.h"
#include "platform/error.h"

#include <gtest/gtest.h>

namespace velto::payrules {
namespace {

Money mm(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }
QString t(const char* text) { return QString::fromLatin1(text); }

TEST(ClaimRules, RoundUpToQuarter)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"2.10", "2.25"}, {"2.25", "2.25"}, {"2.26", "2.50"}, {"2.50", "2.50"}, {"2.51", "2.75"},
                 {"2.75", "2.75"}, {"2.76", "3.00"}, {"2.005", "2.00"}, {"2.01", "2.25"}, {"3.1", "3.25"},
                 {"0", "0.00"},    {"-1.60", "-1.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundUpToQuarter(mm(c.in)).toString(2), t(c.out)) << c.in;
}

TEST(ClaimRules, WhichRunsTransferClaims)
{
    const struct {
        const char* run;
        const char* defaultCycle;
        const char* eClaimCycle;
        bool transfers;
    } cases[] = {
        {"E", "", "", true},    {"B", "", "", false},   {"B", "M", "", true},
        {"S", "", "S", false},  {"S", "M", "S", true},  {"M", "", "MS", false},
        {"M", "M", "MS", true}, {"S", "M", "MS", false}, {"E", "", "E", false},
        {"C", "", "MS", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimsTransferInRun(t("E1"), t(c.run), t(c.defaultCycle), t(c.eClaimCycle)), c.transfers)
            << c.run << " " << c.defaultCycle << " " << c.eClaimCycle;
    for (const char* valid : {"M", "S", "1"})
        EXPECT_NO_THROW(ClaimsTransferInRun(t("E1"), t("E"), t(valid), QString()));
    try {
        ClaimsTransferInRun(t("E1"), t("E"), t("E"), QString());
        ADD_FAILURE() << "no error for cycle E";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), t("Employee: E1 Invalid ECLAIM Default cycle : E"));
    }
}

TEST(ClaimRules, EarlierOvertimeTypeOfTheSameRate)
{
    const ClaimOtTypeMap map = BuildClaimOtTypeMap({{1, t("1.5"), t("C")},
                                                    {2, t("2"), t("C")},
                                                    {7, t("1.5"), t("L")},
                                                    {8, t("3"), t("L")}});
    EXPECT_EQ(map.targetType(1, true), 1);
    EXPECT_EQ(map.targetType(1, false), 7);
    EXPECT_EQ(map.targetType(2, false), 0); // no earlier type of rate 2
}

TEST(LeaveEncashmentRules, DaysByMethod)
{
    const struct {
        const char* method;
        const char* days;
        const char* taken;
        const char* balance;
        const char* limit;
        bool byPercentage;
        const char* out;
    } cases[] = {
        {"C", "10", "3", "0", "5", false, "5.00"},
        {"C", "10", "12", "0", "5", false, "0.00"},
        {"L", "10", "3", "0", "20", false, "7.00"},
        {"B", "0", "0", "7.5", "50", true, "3.00"},
        {"B", "0", "0", "7.5", "10", false, "7.50"},
        {"B", "0", "0", "7.5", "4", false, "4.00"},
        {"TERM", "4.5", "9", "9", "1", false, "4.50"},
        {"X", "10", "0", "0", "6", false, "6.00"},
        {"X", "3", "0", "0", "6", false, "3.00"},
    };
    for (const auto& c : cases) {
        const EncashmentDays d = LimitEncashmentDays({t(c.method), mm(c.days), mm(c.taken), mm(c.balance), mm(c.limit), c.byPercentage});
        EXPECT_EQ(d.days.toString(2), t(c.out)) << c.method << " " << c.days;
        EXPECT_EQ(d.balanceSet, t(c.method) == t("B"));
    }
}

TEST(LeaveEncashmentRules, LeaverDaysRoundedByTheCompanyRule)
{
    const struct {
        const char* code;
        const char* in;
        const char* out;
    } cases[] = {{"4", "4.3", "4.50"}, {"4", "4.8", "5.00"}, {"4", "4.2", "4.00"}, {"4", "4.74", "4.50"},
                 {"4", "4.75", "5.00"}, {"3", "4.5", "5.00"}, {"3", "4.49", "4.00"}, {"2", "4.99", "4.00"},
                 {"1", "4.33", "4.33"}, {"4", "-1.3", "-1.50"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundTerminationDays(t(c.code), mm(c.in)).toString(2), t(c.out)) << c.code << " " << c.in;
}

TEST(LeaveEncashmentRules, DayRateByBasis)
{
    EncashmentRateInputs in;
    in.windowWorkDays = mm("22");
    in.daysPerWeek = mm("5.5");
    in.calendarMonthRate = [](Money a) { return a.toDouble() / 30.0; };
    in.yearHoursRate = [](Money a) { return a.mul(qint64(8)).mul(qint64(12)).div(2288.0); };
    const struct {
        const char* basis;
        const char* out;
    } cases[] = {{"1", "118.1818"}, {"2", "109.0900"}, {"3", "100.0000"}, {"7", "185.7100"}, {"0", "108.3300"},
                 {"9", "162.5000"}, {"8", "86.6700"}, {"4", "118.1800"}, {"B", "130.0000"}, {"C", "260.0000"},
                 {"5", "86.6700"},  {"6", "109.0900"}, {"Q", "0.0000"}};
    for (const auto& c : cases)
        EXPECT_EQ(EncashmentRateByBasis(t(c.basis), mm("2600"), in).toString(4), t(c.out)) << c.basis;

    in.windowWorkDays = Money();
    bool zero = false;
    EXPECT_EQ(EncashmentRateByBasis(t("1"), mm("2600"), in, &zero), Money());
    EXPECT_TRUE(zero);
}

TEST(LeaveIncentiveRules, RoundingMethods)
{
    const struct {
        const char* method;
        const char* in;
        const char* out;
    } cases[] = {{"Q", "10.20", "10.25"}, {"Q", "10.76", "11.00"}, {"Q", "10.50", "10.50"}, {"Q", "10.51", "10.75"},
                 {"X", "10.00", "10.00"}, {"X", "10.01", "10.50"}, {"H", "10.51", "11.00"}, {"F", "10.237", "10.23"},
                 {"R", "10.49", "10.00"}, {"R", "10.50", "11.00"}, {"C", "10.99", "10.00"}, {"V", "10.24", "10.00"},
                 {"W", "10.74", "10.50"}, {"V", "10.75", "11.00"}, {"Z", "10.49", "10.00"}, {"Z", "10.50", "10.50"},
                 {"Z", "10.51", "11.00"}, {"A", "10.01", "11.00"}, {"A", "10.004", "10.00"}, {"G", "10.50", "11.00"},
                 {"L", "10.70", "10.50"}, {"L", "10.40", "10.00"}, {"S", "10.50", "10.50"}, {"S", "10.51", "11.00"},
                 {"K", "10.75", "10.50"}, {"K", "10.76", "11.00"}, {"?", "10.237", "10.23"}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundLeaveByMethod(t(c.method), mm(c.in)).toString(2), t(c.out)) << c.method << " " << c.in;
}

TEST(LeaveIncentiveRules, MonthIndexOfDate)
{
    EXPECT_EQ(MonthIndexOfDate(t("HIRED_DATE"), 15, QDate()), Money());
    EXPECT_EQ(MonthIndexOfDate(t("HIRED_DATE"), 15, QDate(2026, 3, 14)).units(), 2026 * 12 + 3);
    EXPECT_EQ(MonthIndexOfDate(t("HIRED_DATE"), 15, QDate(2026, 3, 15)).units(), 2026 * 12 + 4);
    EXPECT_EQ(MonthIndexOfDate(t("END_DATE"), 15, QDate(2026, 3, 14)).units(), 2026 * 12 + 2);
    EXPECT_EQ(MonthIndexOfDate(t("END_DATE"), 15, QDate(2026, 3, 15)).units(), 2026 * 12 + 3);
    EXPECT_EQ(MonthIndexOfDate(t("END_DATE"), 0, QDate(2026, 3, 1)).units(), 2026 * 12 + 3);
}

class LeaveIncentiveAllocationTest : public ::testing::Test {
protected:
    LeaveIncentiveSetup setup{QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("F"), QStringLiteral("L")};
    LeaveIncentiveEmployee employee{QStringLiteral("LS1"), QString(), QString(), QString(), {}, {}, {}, QDate(2015, 5, 4)};
    Money entitlement = mm("14");
    QStringList lookups;

    LeaveIncentiveResult allocate(const char* period)
    {
        return LeaveIncentiveAllocation(t(period), setup, employee, [this](const QString& code, Money years) {
            lookups << code + QLatin1Char(':') + years.toString(2);
            return entitlement;
        });
    }

    static QString monthsOf(const LeaveIncentiveResult& r)
    {
        QStringList out;
        for (Money s : r.monthDays)
            out << s.toString(2);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(LeaveIncentiveAllocationTest, AFullYearGivesOneDayAMonthAndTheRestInDecember)
{
    const LeaveIncentiveResult r = allocate("202603");
    EXPECT_EQ(monthsOf(r), t("1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 3.00"));
    EXPECT_EQ(r.days.toString(2), t("1.00"));
    EXPECT_EQ(allocate("202612").days.toString(2), t("3.00"));
    EXPECT_EQ(r.method, t("F"));
}

TEST_F(LeaveIncentiveAllocationTest, ALeaverIsAllocatedUpToTheMonthBeforeHeLeft)
{
    employee.terminated = QDate(2026, 6, 10);
    EXPECT_EQ(monthsOf(allocate("202606")), t("1.00 1.00 1.00 1.00 1.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
    employee.terminated = QDate(2026, 1, 10); // no month in the year
    EXPECT_EQ(monthsOf(allocate("202601")), t("0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
}

TEST_F(LeaveIncentiveAllocationTest, AHireOfTheYearFromHisConfirmation)
{
    employee.hired = QDate(2026, 3, 20);
    employee.confirmed = QDate(2026, 6, 20);
    entitlement = mm("12");
    EXPECT_EQ(monthsOf(allocate("202607")), t("0.00 0.00 0.00 0.00 0.00 0.00 1.00 1.00 1.00 1.00 1.00 1.00"));
}

TEST_F(LeaveIncentiveAllocationTest, AHireWithoutConfirmationStaysInsideTheYear)
{
    entitlement = mm("12");
    for (const QDate hired : {QDate(2026, 1, 5), QDate(2026, 3, 20), QDate(2026, 12, 20)}) {
        employee.hired = hired;
        const LeaveIncentiveResult r = allocate("202612");
        SCOPED_TRACE(hired.toString(Qt::ISODate).toStdString());
        // From the month the hire counts from; nothing before it.
        const int first = hired.day() < 15 ? hired.month() - 1 : hired.month();
        for (int s = 0; s < first; ++s)
            EXPECT_EQ(r.monthDays[size_t(s)], Money()) << s;
        if (first < 12) {
            EXPECT_EQ(r.monthDays[size_t(first)].toString(2), t("1.00"));
        }
    }
}

TEST_F(LeaveIncentiveAllocationTest, SchemeChangedInTheYearTakesTheOldSchemeFirst)
{
    employee.oldScheme = t("OLD");
    employee.changeDate = QDate(2026, 7, 1);
    allocate("202607");
    ASSERT_EQ(lookups.size(), 2);
    EXPECT_TRUE(lookups[0].startsWith(t("OLD:"))) << lookups.join(' ').toStdString();
    EXPECT_TRUE(lookups[1].startsWith(t("LS1:"))) << lookups.join(' ').toStdString();
}

} // namespace
} // namespace velto::payrules
