// The leave and payslip commands their forms libraries register, run
// through the program's command table: a user without the item's right is
// refused before any window opens, one with it gets the command's window.

#include "command_test_support.h"

#include "common/commands/forms/command_table.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>

using namespace velto;

namespace subsystem_commands_test {

using velto::test::CloseDialogsOf;
using velto::test::kGranted;
using velto::test::kRefused;
using velto::test::q;
using velto::test::RefusalOf;

// Adds nothing to the shared fixture, whose SetUp builds a new company database before each test;
// the rights rows are stored by the test itself.
class SubsystemCommandsTest : public velto::test::CommandCompanyTest {};

TEST_P(SubsystemCommandsTest, EachCommandChecksItsRightAndOpensItsWindow)
{
    struct Case {
        const char* command;  // also the PASSTBL key whose right it asks
        // Compared with the dialog's object name, or with its class name when the object name is
        // empty.
        const char* window;   // the window it opens
    };
    // Several commands may share a window: the six allocation commands all expect FormAllocate, so
    // a row shows that the window opens, not which leave it opens for.
    const Case cases[] = {
        {"LeaveRecord2", "FormLVrecord"},
        {"LeaveAdjust", "FormLieu"},
        {"LeaveAllocation1", "FormAllocate"},
        {"LeaveAllocation2", "FormAllocate"},
        {"SickLeaveAllocation1", "FormAllocate"},
        {"HospitalLeaveAllocation1", "FormAllocate"},
        {"CSSICKLeaveAllocation1", "FormAllocate"},
        {"MarriageLeaveAllocation1", "FormAllocate"},
        {"PayAdvice", "RptParamPaySlip"},
        {"CheckingReport", "RptParamPaySlip"},
        {"MenuItem76", "FormCarDia"},
        {"MailMerge1", "frm0026"},
    };
    QStringList keys;
    for (const Case& c : cases)
        keys << q(c.command);
    // Stored before any command runs: each key gets a refusing row for CLERK and a granting row
    // for OFFICER.
    storeRights(keys);
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(commands.has(q(c.command)));
        for (const char* user : {kRefused, kGranted}) {
            SCOPED_TRACE(user);
            const bool refused = QLatin1String(user) == QLatin1String(kRefused);
            auto session = sessionOf(q(user));
            // New for each user, so the texts checked below come from this run alone.
            ui::ScriptedPrompt prompt;
            shell::CommandContext cc{*session, db(), prompt, nullptr, q(c.command), {}};
            EXPECT_EQ(commands.mayRun(q(c.command), cc), !refused);
            QString refusal;
            // A modal dialog would block run(), so the polling timer rejects it. RefusalOf sits
            // inside, keeping the exception from skipping the return of the list.
            const QStringList shown = CloseDialogsOf([&] { refusal = RefusalOf([&] { commands.run(q(c.command), cc); }); });
            // Other exceptions also give an empty text, so for the officer the window check below
            // is what proves the command worked.
            EXPECT_EQ(refusal, refused ? q("Sorry, Access Denied!") : QString());
            if (refused)
                EXPECT_TRUE(shown.isEmpty() && prompt.texts().isEmpty()) << qPrintable(shown.join(q("|")));
            else
                EXPECT_EQ(shown.value(0), q(c.window)) << qPrintable(prompt.texts().join(q("|")));
        }
    }
}

VELTO_DB_TEST_SUITE(SubsystemCommandsTest);

} // namespace subsystem_commands_test
