#include "payrules/service_points.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrules;

namespace {

Money spMoney(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

struct ServicePointCase {
    const char* name;
    const char* serviceCode;
    const char* servicePeriod;
    const char* runCode;
    const char* expected; // nullptr: nothing posted
};

TEST(ServicePoints, PaidInTheRunOfTheServicePeriod)
{
    // 10 points at 5.00, 40 % in the mid-month run.
    const ServicePointCase cases[] = {
        {"both halves, mid-month", "SVC", "B", "M", "20"},
        {"both halves, end of month", "SVC", "B", "E", "30"},
        {"both halves, not a weekly run", "SVC", "B", "1", nullptr},
        {"end of month only, mid-month run", "SVC", "E", "M", nullptr},
        {"end of month only", "SVC", "E", "E", "50"},
        {"mid-month only", "SVC", "M", "M", "50"},
        {"special run named", "SVC", "S", "S", "50"},
        {"no service code", "", "B", "E", nullptr},
    };
    for (const ServicePointCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServicePointEmployee e;
        e.serviceCode = QString::fromLatin1(c.serviceCode);
        e.servicePeriod = QString::fromLatin1(c.servicePeriod);
        e.servicePercent = 40;
        e.servicePoints = 10;
        e.pointAmount = spMoney("5");
        const std::optional<Money> a = ServicePointAllowance(e, QString::fromLatin1(c.runCode));
        if (c.expected) {
            ASSERT_TRUE(a.has_value());
            EXPECT_EQ(*a, spMoney(c.expected));
        } else {
            EXPECT_FALSE(a.has_value());
        }
    }
}

TEST(ServicePoints, HalvesRoundToCentsAndAddUpToTheWhole)
{
    // 3 points at 3.33 = 9.99; 33.3 % mid-month = 3.33, the rest 6.66.
    ServicePointEmployee e{QStringLiteral("SVC"), QStringLiteral("B"), 33.3, 3, spMoney("3.33")};
    EXPECT_EQ(ServicePointAllowance(e, QStringLiteral("M")), spMoney("3.33"));
    EXPECT_EQ(ServicePointAllowance(e, QStringLiteral("E")), spMoney("6.66"));
    // Points worth nothing post nothing.
    e.pointAmount = Money();
    EXPECT_FALSE(ServicePointAllowance(e, QStringLiteral("E")).has_value());
}

TEST(ServicePoints, VariableServiceIncrement)
{
    // 60 % of 500.00 stays; of the 200.00 rest, 10 % more is the variable
    // amount.
    VariableServiceInputs in{60, 10, spMoney("500")};
    VariableServiceResult r = VariableServiceIncrement(in);
    ASSERT_TRUE(r.serviceItem.has_value());
    EXPECT_EQ(*r.serviceItem, spMoney("300"));
    EXPECT_EQ(r.variableAmount, spMoney("20"));
    EXPECT_EQ(r.variableServiceItem, spMoney("220"));

    // Category percents 100: the item stays, nothing varies.
    r = VariableServiceIncrement({100, 10, spMoney("500")});
    EXPECT_FALSE(r.serviceItem.has_value());
    EXPECT_EQ(r.variableAmount, Money());
    EXPECT_EQ(r.variableServiceItem, Money());

    // No service item: nothing to share.
    r = VariableServiceIncrement({60, 10, std::nullopt});
    EXPECT_FALSE(r.serviceItem.has_value());
    EXPECT_EQ(r.variableAmount, Money());
    EXPECT_EQ(r.variableServiceItem, Money());
}

} // namespace
