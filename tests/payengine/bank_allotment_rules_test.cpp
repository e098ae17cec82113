// What a record's bank allotment rows become.

#include "payengine/bank_allotment.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payengine;

namespace bank_allotment_rules_test {

// Throws on a malformed literal, so a typing slip in the table fails the test and does not pass as
// zero.
Money m(const char* text) { return Money::parseOrThrow(QString::fromLatin1(text)); }

TEST(BankAllotmentPlan, ItemAgainstTheAccounts)
{
    using A = BankAllotmentPlan::Action;
    // The item is optional because a missing one and a zero one differ: none removes the allotment
    // even with accounts totalling 500.00, while 0.00 without accounts is a valid write of no
    // rows.
    struct Case {
        std::optional<Money> item;
        QList<AllotmentAccount> accounts;
        A action;
        const char* allotted;
        const char* total;
    };
    const QList<AllotmentAccount> two{{7, m("300.00")}, {9, m("200.00")}};
    // The sign of the item is dropped before comparing, so -500.00 and 500.00 both match 300.00 +
    // 200.00. The match is exact to the fourth decimal: 500.0001 is already a mismatch.
    const Case cases[] = {
        {m("-500.00"), two, A::Write, "500.00", "500.00"},
        {m("500.00"), two, A::Write, "500.00", "500.00"},
        {m("500.00"), {{7, m("300.00")}, {9, m("150.00")}}, A::Mismatch, "500.00", "450.00"},
        {m("-500.0001"), two, A::Mismatch, "500.0001", "500.00"},
        {m("0.00"), {}, A::Write, "0.00", "0.00"},
        {m("10.00"), {}, A::Mismatch, "10.00", "0.00"},
        {std::nullopt, two, A::Remove, "0.00", "500.00"},
    };
    for (const Case& c : cases) {
        const BankAllotmentPlan p = PlanBankAllotment(c.item, c.accounts);
        const std::string label = c.item ? c.item->toString(4).toStdString() : "none";
        EXPECT_EQ(p.action, c.action) << label;
        EXPECT_EQ(p.allotted, m(c.allotted)) << label;
        EXPECT_EQ(p.accountsTotal, m(c.total)) << label;
        if (p.action == A::Write) {
            // Stops here on a different size, since the loop indexes both lists together and
            // expects the rows in account order.
            ASSERT_EQ(p.rows.size(), c.accounts.size()) << label;
            for (int i = 0; i < p.rows.size(); ++i) {
                EXPECT_EQ(p.rows[i].trxId, c.accounts[i].trxId);
                EXPECT_EQ(p.rows[i].allotAmount, c.accounts[i].allotAmount);
            }
        } else {
            EXPECT_TRUE(p.rows.isEmpty()) << label;
        }
    }
}

} // namespace bank_allotment_rules_test
