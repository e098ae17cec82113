// The commands the set-up, employee and claims forms libraries register
// still reach the program's edition: the employee form and the claim form
// are the edition's, shown with what the command made for them, and the
// claim form's and the employee save's claim contexts are prepared by it.

#include "command_test_support.h"
#include "demo_company.h"

#include "claims/claim_context.h"
#include "claims/forms/TFormMedical.h"
#include "common/commands/forms/command_table.h"
#include "editions/edition.h"
#include "employee/employee_command_hooks.h"
#include "employee/employee_form_context.h"
#include "employee/employee_save_steps.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;

namespace edition_commands_test {

using velto::test::q;

// Records each slot the commands call and what they were handed.
class RecordingEdition : public editions::Edition {
public:
    mutable QStringList calls;
    // The employee the employee form's save recomputes claims for.
    QString saveEmployee;

    void runEmployeeForm(editions::EmployeeFormRequest& r) const override
    {
        calls << q("employee form %1 page %2 shown %3 hidden %4 calendar-off %5")
                     .arg(r.context.user.userId)
                     .arg(r.pageMode)
                     .arg(r.shownPages.join(q(",")), r.hiddenPages.join(q(",")))
                     .arg(r.calendarDisabled);
        EXPECT_TRUE(r.calendar && r.hooks && r.leave && r.claims);
        EXPECT_FALSE(r.hooks->mainCommandAvailable(q("GlobalChange1")));   // no main window here
        // The save's claim entitlement recomputation: its context is the
        // edition's too.
        EXPECT_NO_THROW(r.claims->recalculateEmployee(saveEmployee));
        r.lastEmployee = saveEmployee;
    }
    void runClaimForm(editions::ClaimFormRequest& r) const override
    {
        calls << q("claim form of %1").arg(r.options.lastEmployee);
        r.currentEmployee = q("D003");
    }
    void prepareClaimContext(claims::ClaimContext& context, const common::SettingsFile&) const override
    {
        calls << q("claim context of %1").arg(context.user.userId);
    }
};

class EditionCommandsTest : public velto::test::CommandCompanyTest {
protected:
    void SetUp() override
    {
        CommandCompanyTest::SetUp();
        app::AddDemoPayroll(db(), app::DemoMonthsOf(QDate(2026, 3, 15)), q("MASTER"));
    }
};

TEST_P(EditionCommandsTest, EmployeeAndClaimFormsAreTheEditionsWithItsClaimContext)
{
    RecordingEdition edition;
    edition.saveEmployee = app::DemoEmployeeCodes().first();
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings(), edition);
    auto session = sessionOf(q("MASTER"));
    session->LastEmployeeCode = q("D001");
    ui::ScriptedPrompt prompt;

    shell::CommandContext claim{*session, db(), prompt, nullptr, q("MedicalRecord1"), {}};
    ASSERT_TRUE(commands.run(q("MedicalRecord1"), claim));
    EXPECT_EQ(edition.calls, (QStringList{q("claim context of MASTER"), q("claim form of D001")}));
    // The employee the form closed on is the session's last one.
    EXPECT_EQ(session->LastEmployeeCode, q("D003"));

    edition.calls.clear();
    shell::CommandContext page{*session, db(), prompt, nullptr, q("EmployeeBankDetails1"),
                               {{q("pageMode"), 3}, {q("shownPages"), QStringList{q("Bank")}},
                                {q("hiddenPages"), QStringList{q("Fund"), q("Career")}}}};
    ASSERT_TRUE(commands.run(q("TFormEmployee"), page));
    EXPECT_EQ(edition.calls, (QStringList{q("employee form MASTER page 3 shown Bank hidden Fund,Career calendar-off 0"),
                                          q("claim context of MASTER")}));
    EXPECT_EQ(session->LastEmployeeCode, edition.saveEmployee);
    EXPECT_TRUE(prompt.texts().isEmpty()) << qPrintable(prompt.texts().join(q("|")));
}

VELTO_DB_TEST_SUITE(EditionCommandsTest);

} // namespace edition_commands_test
