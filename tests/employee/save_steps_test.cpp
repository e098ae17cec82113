// The order in which a save posts the employee's pay set-up pages, and when
// a save recomputes the leave entitlements.

#include "employee/employee_save_steps.h"

#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::employee;

namespace {

class RecordingPages : public PaySetupPages {
public:
    QList<PaySetupStep> pendingSteps;
    std::optional<PaySetupStep> failAt;
    QList<PaySetupStep> posted;
    QList<PaySetupStep> cancelled;

    bool pending(PaySetupStep s) const override { return pendingSteps.contains(s); }
    void post(PaySetupStep s) override
    {
        if (failAt == s)
            throw EmployeeError("Invalid Blank Allowance Code!");
        posted << s;
    }
    void cancel(PaySetupStep s) override { cancelled << s; }
};

class RecordingLeave : public LeaveEntitlementService {
public:
    QStringList calls;
    void recalculateEmployee(const QString& period, const QString& empNo, const QString& field, bool all) override
    {
        calls << period + "|" + empNo + "|" + field + "|" + (all ? "all" : "basic");
    }
};

} // namespace

TEST(PaySetupPosting, PendingPagesPostInTheFixedOrder)
{
    using S = PaySetupStep;
    RecordingPages pages;
    pages.pendingSteps = {S::Allowances, S::Employee, S::BankRows, S::Career, S::MasterBank, S::Calendar, S::Misc};
    EXPECT_EQ(SaveEmployeePages(pages, true), (QList<S>{S::Employee, S::Misc, S::Career, S::MasterBank, S::BankRows,
                                                        S::Allowances}));
    EXPECT_EQ(pages.posted, (QList<S>{S::Employee, S::Misc, S::Career, S::MasterBank, S::BankRows, S::Allowances}));
    EXPECT_TRUE(pages.cancelled.isEmpty());
}

TEST(PaySetupPosting, AFailureStopsAtItsTableAndKeepsTheEarlierOnes)
{
    using S = PaySetupStep;
    RecordingPages pages;
    pages.pendingSteps = {S::Employee, S::Career, S::BankRows, S::Allowances, S::LeaveEntitlement};
    pages.failAt = S::Allowances;
    EXPECT_THROW(SaveEmployeePages(pages, true), EmployeeError);
    EXPECT_EQ(pages.posted, (QList<S>{S::Employee, S::Career, S::BankRows}));
}

TEST(PaySetupPosting, CancelDropsTheTablesNotTheSteps)
{
    using S = PaySetupStep;
    RecordingPages pages;
    pages.pendingSteps = {S::Employee, S::Calendar, S::Career, S::ServiceProrate, S::WeeklyPattern};
    SaveEmployeePages(pages, false);
    EXPECT_EQ(pages.cancelled, (QList<S>{S::Employee, S::WeeklyPattern, S::Career, S::Calendar}));
    EXPECT_TRUE(pages.posted.isEmpty());
}

TEST(LeaveRecalc, WhichChangesCallForNewEntitlements)
{
    LeaveWatch before;
    before.hired = QDate(2020, 1, 6);
    before.sex = "F";
    before.maritalStatus = "S";
    before.leaveGroup = "EXEC";
    struct Case {
        const char* name;
        std::function<void(LeaveWatch&)> change;
        LeaveRecalcCase c;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"nothing changed", [](LeaveWatch&) {}, {}, std::nullopt},
        {"hire date", [](LeaveWatch& w) { w.hired = QDate(2020, 2, 6); }, {}, true},
        {"termination", [](LeaveWatch& w) { w.termination = QDate(2024, 6, 30); }, {}, true},
        {"leave group", [](LeaveWatch& w) { w.leaveGroup = "STAFF"; }, {}, true},
        {"marital status", [](LeaveWatch& w) { w.maritalStatus = "M"; }, {}, true},
        {"old scheme", [](LeaveWatch& w) { w.oldLeaveScheme = "OLD"; }, {}, true},
        {"change date", [](LeaveWatch& w) { w.changeDate = QDate(2023, 1, 1); }, {}, true},
        {"added in the form", [](LeaveWatch& w) { w.hired = QDate(2021, 1, 1); }, {true, false}, false},
        {"customer division P", [](LeaveWatch&) {}, {false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeaveWatch now = before;
        c.change(now);
        EXPECT_EQ(leaveRecalcNeeded(before, now, c.c), c.expected);
    }
    // No sex remembered: the basic entitlements again.
    LeaveWatch noSex = before;
    noSex.sex.clear();
    EXPECT_EQ(leaveRecalcNeeded(noSex, before, {}), std::optional<bool>(false));
}

TEST(LeaveRecalc, RunsThroughTheLeaveServiceUnlessTheGenderIsBlank)
{
    RecordingLeave leave;
    ui::ScriptedPrompt prompt;
    EXPECT_TRUE(RecalculateLeaveEntitlement(leave, "", "202406", "E1", "CATEGORY_CODE", "M", true, prompt));
    EXPECT_FALSE(RecalculateLeaveEntitlement(leave, "", "202406", "E2", "CATEGORY_CODE", " ", false, prompt));
    EXPECT_FALSE(RecalculateLeaveEntitlement(leave, "HOLVANE_DRIMSEK", "202406", "E3", "CATEGORY_CODE", "F", true, prompt));
    EXPECT_EQ(leave.calls, QStringList{"202406|E1|CATEGORY_CODE|all"});
    EXPECT_EQ(prompt.texts(), QStringList{"The gender's blank. Leave entitlement is not generated!"});
}
