// A command carries its right. The command table refuses a user without
// it whoever runs the command, and the services that write bank, CPF,
// imported, leave and pay data refuse him again when they are called
// directly, as the module library or any other caller would call them.

#include "command_test_support.h"
#include "demo_company.h"

#include "bankfile/bank_run.h"
#include "common/commands/forms/command_table.h"
#include "cpf/cpf_edi_line_file.h"
#include "cpf/cpf_pal_run.h"
#include "cpf/forms/cpf_session_contexts.h"
#include "leave/leave_context.h"
#include "leave/leave_mobile_approvals.h"
#include "leave/leave_record_steps.h"
#include "leave/leave_service.h"
#include "module/career/career_import.h"
#include "payeditor/pay_record_editor.h"
#include "payengine/program_steps.h"
#include "payimport/allowance_import.h"
#include "payimport/time_clock_transfer.h"
#include "payrun/forms/payrun_session_contexts.h"
#include "platform/db/query.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <gtest/gtest.h>
#include <functional>

using namespace velto;

namespace command_rights_test {

using velto::test::CloseDialogsOf;
using velto::test::kGranted;
using velto::test::kRefused;
using velto::test::q;
using velto::test::RefusalOf;

class CommandRightsTest : public velto::test::CommandCompanyTest {};

// What a case's service does when called directly by the user.
using ServiceCall = std::function<void(CommandRightsTest&, db::Database&, common::Session&, ui::Prompt&)>;

struct RightCase {
    const char* name;
    const char* command;      // the command table's name; "" when only the module library reaches it
    QStringList keys;         // PASSTBL keys of the case
    const char* refusal;      // what the service says to the clerk
    ServiceCall service;
};

std::vector<RightCase> Cases()
{
    return {
        {"BankDisketteExport", "BankDiskette1", {q("BankDiskette1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             bankfile::BankExportParams p;
             p.userId = s.UserId;
             p.period = s.EditPeriod;
             p.cycle = s.EditCycle;
             bankfile::BankExportRun(db, p, prompt, progress).run();
         }},
        {"SrsBankExport", "SRSBankExport1", {q("SRSBankExport1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             bankfile::BankExportParams p;
             p.userId = s.UserId;
             p.mode = q("SRS");
             p.period = s.EditPeriod;
             bankfile::BankExportRun(db, p, prompt, progress).run();
         }},
        {"CpfLineFile", "CPFLINE1", {q("CPFLINE1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             cpf::CpfEdiContext c;
             c.userId = s.UserId;
             c.year = s.PeriodYear;
             cpf::CpfSubmissionParams p;
             p.period = s.EditPeriod;
             p.today = QDate(2026, 4, 2);
             cpf::CpfEdiLineFile(db, c, prompt, progress).write(p);
         }},
        {"CpfLineVoluntaryFile", "CPFLINEVOL", {q("CPFLINEVOL")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             cpf::CpfEdiContext c;
             c.userId = s.UserId;
             c.year = s.PeriodYear;
             cpf::CpfSubmissionParams p;
             p.kind = q("VOL");
             p.period = s.EditPeriod;
             p.today = QDate(2026, 4, 2);
             cpf::CpfEdiLineFile(db, c, prompt, progress).write(p);
         }},
        {"CpfPalFile", "CPFPAL", {q("CPFPAL")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             cpf::CpfPalParams p;
             p.period = s.EditPeriod;
             cpf::CpfPalRun(db, cpf::CpfSubmissionContextOf(s), prompt, progress).WriteCpfSubmissionFile(p);
         }},
        {"CpfReturnDiskette", "CPFReturnDiskette1", {q("CPFReturnDiskette1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             cpf::CpfPalParams p;
             p.kind = q("D");
             p.period = s.EditPeriod;
             cpf::CpfPalRun(db, cpf::CpfSubmissionContextOf(s), prompt, progress).WriteCpfSubmissionFile(p);
         }},
        {"AllowanceImport", "BonusDataImport1", {q("BonusDataImport1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             ui::CountingProgress progress;
             payrun::ProgramPayRunSteps steps(db, prompt);
             payrun::ImportOptions o;
             o.fileName = q("missing.csv");
             o.code = q("BONUS");
             o.runCode = q("E");
             payrun::AllowanceImport(payrun::RunLogonOf(s), prompt, progress, steps.steps()).Process(o);
         }},
        {"TimeClockImport", "TimeClkInterface1", {q("TimeClkInterface1")}, "Sorry, Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             payrun::TimeClockTransfer(db, s.UserId, s.customer, prompt).LoadTimeClockFile(q("missing.txt"));
         }},
        // The module library's career import: no command of the main
        // window's table, the library's own dispatch reaches it.
        {"CareerImportOfTheModuleLibrary", "", {q("CAREERIMP")}, "CAREER Write Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt&) {
             module::CareerImportOptions o;
             o.userId = s.UserId;
             o.year = 2026;
             o.period = 202603;
             module::CareerImport(db, o).post(module::CareerImportPlan{});
         }},
        {"LeaveRecordSave", "LeaveRecord2", {q("LeaveRecord2")}, "Leave Record Write Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             const leave::LeaveContext ctx = leave::LeaveContext::make(db, s.userContext(), s.periodContext(), {}, {});
             leave::LeaveCoreSteps steps(ctx, prompt);
             leave::LeaveService service(ctx, steps, prompt);
             leave::LeaveApplication app = service.newApplication(app::DemoEmployeeCodes().first(), QString(),
                                                                  QDate(2026, 3, 16));
             service.save(app, service.startNew());
         }},
        // The mobile channel's approvals change applications as the leave
        // record's save does.
        {"MobileLeaveApprovals", "ProcessLEAVE", {q("LeaveRecord2")}, "Leave Record Write Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             const leave::LeaveContext ctx = leave::LeaveContext::make(db, s.userContext(), s.periodContext(), {}, {});
             ui::CountingProgress progress;
             leave::ApplyMobileLeaveRequests(ctx, prompt, progress);
         }},
        {"PayRecordEditorSave", "EmployeeModifyRecord1", {q("EmployeeModifyRecord1")}, "Modify Record Write Access Denied!",
         [](CommandRightsTest&, db::Database& db, common::Session& s, ui::Prompt& prompt) {
             const payrun::RunLogon logon = payrun::RunLogonOf(s);
             const payrun::EditorOptions options = payrun::EditorOptionsOf(logon, payrun::EditorCommands().first());
             payrun::PayRecordEditor editor(db, logon.run, options, prompt);
             editor.Save();
         }},
    };
}

TEST_P(CommandRightsTest, AUserWithoutTheRightIsRefusedThroughTheCommandTableAndTheService)
{
    // The month is paid: the pay-record editor has records to open.
    const app::DemoMonths months = app::DemoMonthsOf(QDate(2026, 3, 15));
    app::AddDemoPayroll(db(), months, q("MASTER"));
    {
        ui::ScriptedPrompt prompt;
        ui::CountingProgress progress;
        app::PayDemoMonth(db(), q("202603"), q("MASTER"), prompt, progress);
    }
    QStringList keys;
    for (const RightCase& c : Cases())
        keys << c.keys;
    keys.removeDuplicates();
    storeRights(keys);

    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    for (const RightCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (const char* user : {kRefused, kGranted, "MASTER"}) {
            SCOPED_TRACE(user);
            const bool refused = QLatin1String(user) == QLatin1String(kRefused);
            auto session = sessionOf(q(user));
            ui::ScriptedPrompt prompt;
            if (*c.command) {
                ASSERT_TRUE(commands.has(q(c.command)));
                shell::CommandContext cc{*session, db(), prompt, nullptr, q(c.command), {}};
                EXPECT_EQ(commands.mayRun(q(c.command), cc), !refused);
                // The refused command stops before its form is made; the
                // granted one is not run here (it would show its form).
                if (refused) {
                    EXPECT_EQ(RefusalOf([&] { commands.run(q(c.command), cc); }), q("Sorry, Access Denied!"));
                }
            }
            const QString refusal = RefusalOf([&] { c.service(*this, db(), *session, prompt); });
            EXPECT_EQ(refusal, refused ? q(c.refusal) : QString()) << qPrintable(prompt.texts().join(q("|")));
        }
    }
}

// Commands of the set-up, employee, leave and claims forms, and the items
// that share one form (the code tables, the employee record's pages): the
// item's own right decides, the clerk is refused before any window opens and
// writes no log-in line, the officer's command opens its window (or asks its
// first question) and writes its log-in line once.
TEST_P(CommandRightsTest, FormCommandsAndSharedFormItemsCheckTheItemsRight)
{
    struct ItemCase {
        const char* name;
        const char* command;   // the table's name
        const char* item;      // the item that runs it (its right)
        QVariantMap args;
        // The window the officer's command opens, else the first question
        // it asks (answered "No"). Null: the command is not run here (the
        // employee form's page waits on more than a dialog), its right is
        // asked.
        const char* shows;
        // The action line a run writes ("" none).
        const char* auditLine = "";
    };
    const ItemCase cases[] = {
        // Set-up
        {"SetupCompany", "Profiles", "Profiles", {}, "FormPayParam"},
        {"SetupPayPeriods", "PayPeriodPayGroup1", "PayPeriodPayGroup1", {}, "FormCoPeriod"},
        {"SetupAllowanceCodes", "AllowanceDeductionTable1", "AllowanceDeductionTable1", {}, "FormAllowCode"},
        {"SetupBankCodes", "BankCodes1", "BankCodes1", {}, "FormPayBank"},
        {"SetupCopyTables", "CopyTablesUtility1", "CopyTablesUtility1", {}, "FormCopyTables"},
        {"SetupSalarySchedule", "Schedule", "Schedule", {}, "FormScale"},
        {"SetupDepartmentCodes", "Department1", "Department1", {}, "FormCode"},
        {"SetupSupervisors", "SupervisorSetup1", "SupervisorSetup1", {}, "FormSupvrSetup"},
        {"DepartmentCodeTable", "TFormCode", "Department1",
         {{q("category"), q("DEP")}, {q("title"), q("Department Code Maintenance")}, {q("live"), true}}, "FormCode"},
        {"DepartmentListing", "TRptParamCode", "DepartmentalList", {{q("category"), q("DEP")}}, "RptParamCode"},
        // Employee
        {"EmployeeBankPage", "TFormEmployee", "EmployeeBankDetails1",
         {{q("pageMode"), 3}, {q("shownPages"), QStringList()}, {q("hiddenPages"), QStringList()}}, nullptr},
        {"EmployeeTransfer", "TransferRecord1", "TransferRecord1", {}, "FormTransfer"},
        {"EmployeeCostAllocation", "CostCentreTable1", "CostCentreTable1", {}, "velto::employee::TFormCostAllocate", "Cost Centre Allocation Log in"},
        {"EmployeeNewBankCodes", "mniUpdateHSBCACCOUNT1", "mniUpdateHSBCACCOUNT1", {}, "velto::employee::TFrmNewHSBC"},
        {"EmployeeGlobalChange", "GlobalChange1", "GlobalChange1", {}, "FormGlobal", "Global change Log in"},
        {"EmployeeRetirementAge", "UpdateRetiredAge1", "UpdateRetiredAge1", {}, "FormGlobalUtil"},
        // Leave
        {"LeaveUtility", "LeaveUtility1", "LeaveUtility1", {}, "FormLVutility"},
        // Claims
        {"ClaimRecord", "MedicalRecord1", "MedicalRecord1", {}, "FormMedical"},
        {"ClaimEntitlementRun", "ProcessClaimEntitlement1", "ProcessClaimEntitlement1", {}, "Re-calculate Claim Entitlement?"},
        {"ClaimTrainingCourses", "TrainingCourse1", "TrainingCourse1", {}, "FormMedTable"},
        {"ClaimCourseFees", "CourseFeeTable1", "CourseFeeTable1", {}, "FormMedTable"},
        {"ClaimYearToDateReport", "YTDClaimSummaryReport1", "YTDClaimSummaryReport1", {}, "MediRep1"},
    };
    QStringList keys;
    for (const ItemCase& c : cases)
        keys << q(c.item);
    storeRights(keys);
    shell::CommandTable commands;
    app::registerCommands(commands, common::settings());
    auto auditLines = [&](const char* user, const char* text) {
        return db::Query::scalar(db(), q("SELECT COUNT(*) FROM AUDITDET WHERE USERID = :U AND OPERATION = :T"),
                                 {{q("U"), q(user)}, {q("T"), q(text)}})
            .asInt();
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(commands.has(q(c.command)));
        for (const char* user : {kRefused, kGranted}) {
            SCOPED_TRACE(user);
            const bool refused = QLatin1String(user) == QLatin1String(kRefused);
            auto session = sessionOf(q(user));
            ui::ScriptedPrompt prompt;
            shell::CommandContext cc{*session, db(), prompt, nullptr, q(c.item), c.args};
            EXPECT_EQ(commands.mayRun(q(c.command), cc), !refused);
            if (!refused && !c.shows) {
                EXPECT_NO_THROW(commands.require(q(c.command), cc));
                continue;
            }
            if (!refused)
                prompt.answerNo();
            QString refusal;
            const QStringList shown = CloseDialogsOf([&] { refusal = RefusalOf([&] { commands.run(q(c.command), cc); }); });
            EXPECT_EQ(refusal, refused ? q("Sorry, Access Denied!") : QString());
            if (refused) {
                EXPECT_TRUE(shown.isEmpty() && prompt.texts().isEmpty()) << qPrintable(shown.join(q("|")));
            } else {
                const QString first = shown.isEmpty() ? prompt.texts().value(0) : shown.first();
                EXPECT_EQ(first.toStdString(), c.shows) << qPrintable(shown.join(q("|")) + q(" / ") + prompt.texts().join(q("|")));
            }
            if (*c.auditLine)
                EXPECT_EQ(auditLines(user, c.auditLine), refused ? 0 : 1);
        }
    }
}

// The table's own checks: the right of a spec (by default the read right
// of its menu key), the maintenance-only commands, and the action line
// around a command that runs.
TEST_P(CommandRightsTest, TheTableChecksEverySpecAndWritesItsAuditLine)
{
    storeRights({q("Alpha1"), q("Beta1")});
    shell::CommandTable commands;
    commands.setMaintenanceUserId(q("VELTOSUP"));
    QStringList ran;
    auto mark = [&ran](const char* name) { return [&ran, name](shell::CommandContext&) { ran << q(name); }; };
    commands.registerCommand(q("Alpha1"), mark("Alpha1"));
    commands.add({q("Beta1"), common::MenuRight::write({}, q("Beta")), q("Beta Log in"), false, false, mark("Beta1")});
    commands.add({q("Gamma1"), {}, {}, false, true, mark("Gamma1")});
    // A key without a row keeps its right, as the menu entry keeps its state.
    commands.add({q("Delta1"), {}, q("Delta Log in"), true, false, mark("Delta1")});

    struct Expect {
        const char* user;
        const char* command;
        const char* refusal;   // "" runs
    };
    const Expect expects[] = {
        {kRefused, "Alpha1", "Sorry, Access Denied!"},
        {kRefused, "Beta1", "Beta Write Access Denied!"},
        {kRefused, "Gamma1", "Sorry, Access Denied!"},
        {kRefused, "Delta1", ""},
        {kGranted, "Alpha1", ""},
        {kGranted, "Beta1", ""},
        {kGranted, "Gamma1", "Sorry, Access Denied!"},
        {"VELTOSUP", "Gamma1", ""},
        {"MASTER", "Gamma1", "Sorry, Access Denied!"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(std::string(e.user) + " " + e.command);
        ran.clear();
        auto session = sessionOf(q(e.user));
        ui::ScriptedPrompt prompt;
        shell::CommandContext cc{*session, db(), prompt, nullptr, q(e.command), {}};
        EXPECT_EQ(RefusalOf([&] { EXPECT_TRUE(commands.run(q(e.command), cc)); }), q(e.refusal));
        EXPECT_EQ(ran, *e.refusal ? QStringList() : QStringList{q(e.command)});
    }
    auto lines = [&](const char* user, const char* text) {
        return db::Query::scalar(db(), q("SELECT COUNT(*) FROM AUDITDET WHERE USERID = :U AND OPERATION = :T"),
                                 {{q("U"), q(user)}, {q("T"), q(text)}})
            .asInt();
    };
    // Written once for the command that ran, never for the refused one.
    EXPECT_EQ(lines(kGranted, "Beta Log in"), 1);
    EXPECT_EQ(lines(kRefused, "Beta Log in"), 0);
    EXPECT_EQ(lines(kRefused, "Delta Log in"), 1);
    auto session = sessionOf(q(kGranted));
    ui::ScriptedPrompt prompt;
    shell::CommandContext cc{*session, db(), prompt, nullptr, q("NoSuchCommand"), {}};
    EXPECT_FALSE(commands.run(q("NoSuchCommand"), cc));
    EXPECT_FALSE(commands.mayRun(q("NoSuchCommand"), cc));
}

VELTO_DB_TEST_SUITE(CommandRightsTest);

} // namespace command_rights_test
