#include "program_start.h"
#include "bank_notice_commands.h"
#include "bankfile/bank_cycle_lock.h"
#include "bankfile/bank_notice.h"
#include "bankfile/bank_secret.h"
#include "bankfile/bank_tools.h"
#include "bankfile/bank_writer_steps.h"
#include "bankfile/forms/TFmPelkoScn.h"
#include "platform/mail/mail.h"
#include "platform/process/process_runner.h"

#include "common/session/secret_seal.h"
#include "common/records/code_setup_opener.h"
#include "common/forms/TFormGlobalUtil.h"
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "employee/employee_command_hooks.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/query/forms/query_commands.h"
#include "employee/pay_group_calendar.h"
#include "bankfile/TFormOutDisk.h"
#include "bankfile/TFormRptPayrollCheck.h"
#include "bankfile/bank_template_refresh.h"
#include "bankfile/forms/bank_commands.h"
#include "bankfile/forms/bank_form_steps.h"
#include "bankfile/tables.h"
#include "bankfile/tables_run.h"
#include "bankfile/tables_notice.h"
#include "common/tables.h"
#include "cpf/forms/cpf_pal_command.h"
#include "cpf/forms/cpf_payment_advice_report.h"
#include "employee/tables.h"
#include "claims/tables.h"
#include "leave/leave_entitlement_engine.h"
#include "leave/leave_entitlement_run_rules.h"
#include "leave/tables.h"
#include "newyear/tables.h"
#include "payengine/tables.h"
#include "payrun/tables.h"
#include "common/audit/audit.h"
#include "common/session/menu_access.h"
#include "payrun/forms/TFormLock.h"
#include "payrun/forms/TFormAdvance.h"
#include "payrun/forms/TFormClk.h"
#include "payrun/forms/TFormInit_Advance.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payrun/forms/TFormInit_LV.h"
#include "payrun/forms/TFormInit_spe.h"
#include "payrun/forms/TFormInit_speTorvo.h"
#include "payrun/forms/TFormPayTrx.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/forms/TFormPrdInit_cpf.h"
#include "payrun/forms/TFormProcessUtil.h"
#include "payrun/forms/payrun_commands.h"
#include "payrun/forms/run_error_listing.h"
#include "payrun/run_error_log.h"
#include "platform/report/output.h"
#include "payrun/pay_record_editor.h"
#include "payrun/time_clock_transfer.h"
#include "payrun/pay_run_clear.h"
#include "payrun/program_steps.h"
#include "payrun/forms/TFormLockCYCLE.h"
#include "payrules/tables.h"
#include "leave/forms/leave_commands.h"
#include "leave/leave_entitlement_engine.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/ui/dialog_progress.h"
#include "platform/ui/progress.h"
#include "setup/tables.h"
#include "common/session/session.h"
#include "platform/ui/prompt.h"
#include "setup/TFormAllowCode.h"
#include "setup/TFormCode.h"
#include "setup/forms/setup_commands.h"
#include "employee/forms/TFormSupervisor.h"
#include "employee/forms/TFrmNewHSBC.h"
#include "employee/forms/TFormGlobal.h"
#include "payengine/empty_pay_records.h"
#include "shell/users/password_change.h"
#include "employee/forms/TFormApproval.h"
#include "employee/forms/TFormCostAllocate.h"
#include "employee/forms/TFormTransfer.h"
#include "shell/company/company_transfer_targets.h"
#include "setup/TFormSupvrSetup.h"
#include "setup/supervisor_setup.h"
#include "setup/supervisor_setup.h"
#include "shell/company/company_store.h"
#include "shell/logon/period_lock.h"
#include "shell/modules/module_host.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/security_commands.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/main/forms/TFormSysInfo.h"
#include "shell/main/forms/TRptParamCode.h"
#include "shell/logon/forms/TSplashForm.h"
#include "shell/users/password_store.h"
#include "shell/company/tables.h"
#include "statutory/tables.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "dbupgrade/archive.h"
#include "dbupgrade/backup_library.h"
#include "dbupgrade/data_maintenance.h"
#include "dbupgrade/login_refresh.h"
#include "dbupgrade/forms/TFormDataMaintenance.h"
#include "dbupgrade/forms/TFormUpdate.h"
#include "dbupgrade/reindex.h"
#include "dbupgrade/tables.h"
#include "common/forms/TFormViewer.h"
#include "cpf/forms/TRptParamPeriod.h"
#include "cpf/forms/cpf_commands.h"
#include "cpf/forms/cpf_report_commands.h"
#include "cpf/tables.h"
#include "payslip/tables.h"
#include "payslip_commands.h"
#include "reports/forms/payroll_register_service.h"
#include "reports/forms/report_commands.h"
#include "claim_commands.h"
#include "newyear/forms/new_year_commands.h"
#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "module/tables.h"

namespace velto::app {

void registerAllTables()
{
    module::registerProgramTables();
}

namespace {

class ChainUpgrader : public shell::CompanyUpgrader {
public:
    ChainUpgrader(const common::SettingsFile& s, UpgradeProgress progress, const editions::Edition& edition)
        : progress_(progress), edition_(edition)
    {
        options_.debug = s.debug;
        options_.passwordMethod = s.cryptograph ? QStringLiteral("Cryptograph") : QString();
        options_.passwordHashLimits = shell::passwordHashLimits(s);
    }
    void upgrade(db::Database& company, ui::Prompt& prompt) override
    {
        ui::CountingProgress counted;
        std::unique_ptr<dbupgrade::TFormUpdate> window;
        if (progress_ == UpgradeProgress::Window)
            window = std::make_unique<dbupgrade::TFormUpdate>();
        ui::Progress& progress = window ? static_cast<ui::Progress&>(*window) : counted;
        dbupgrade::LogonUpgradeOptions options = options_;
        options.tableTrace = tableTrace();
        // The chain with the statutory seed-data steps: old companies get
        // them at logon, new ones at creation (their markers then pass).
        // Its bank-code step ends with the refresh of the built-in bank file
        // templates, which also fills the template archives' companies.
        const dbupgrade::BankTemplateRefresh refreshBankTemplates = [](dbupgrade::UpgradeContext& ctx) {
            bankfile::RefreshBankTemplates(ctx.db, ctx.prompt);
        };
        dbupgrade::UpgradeChain chain = dbupgrade::CompanyUpgradeChain(refreshBankTemplates);
        edition_.extendUpgradeChain(chain);
        dbupgrade::RunLogonUpgrade(company, options, prompt, progress, chain);
    }
    void buildIndexes(db::Database& company, ui::Prompt& prompt) override
    {
        dbupgrade::Reindexer(company, prompt, {}, edition_.indexCatalogue()).ReindexAll();
    }

private:
    dbupgrade::LogonUpgradeOptions options_;
    UpgradeProgress progress_;
    const editions::Edition& edition_;
};

// The maintenance screen's view of the company window.
class WindowMaintenanceHost : public dbupgrade::MaintenanceHost {
public:
    explicit WindowMaintenanceHost(shell::MaintenanceRequest& r) : r_(r) {}
    db::Database& companyDatabase() override
    {
        if (!r_.company)
            r_.company = shell::OpenCompanyDatabase(*r_.location, r_.code);
        return *r_.company;
    }
    bool askMasterPassword() override { return r_.masterCheck.verify(companyDatabase()); }
    bool confirmWithMasterPassword(const QString& deniedMessage) override
    {
        return shell::ConfirmWithMasterPassword(companyDatabase(), r_.masterCheck, r_.prompt, deniedMessage);
    }
    // The backup library works on the database itself: a restore replaces
    // it, which no connection may hold open meanwhile.
    void closeCompanyConnection() override { r_.company.reset(); }
    void reopenCompanyConnection() override
    {
        // Called however the library's call ended; a company that cannot be
        // opened now is opened, and its error shown, at its next use.
        try {
            companyDatabase();
        } catch (const Error&) {
        }
    }
    QString payrollAccessNo() override
    {
        const auto row = r_.list.find(r_.code);
        return row ? QString::number(row->accessNo) : QString();
    }
    void resetPayrollAccessNo() override { r_.list.resetAccess(r_.code); }
    void setBackupStarted() override { r_.backupStarted = true; }
    void setCompanyFolder(const QString&) override {}
    void reopenCompanyList() override {}

private:
    shell::MaintenanceRequest& r_;
};

// The installation's companies for the set-up forms that copy from another
// company: the data folder's list, read when asked.
class SettingsCompanyDirectory : public setup::CompanyDirectory {
public:
    explicit SettingsCompanyDirectory(const common::SettingsFile& settings)
        : location_(shell::CompanyLocation::fromSettings(settings))
    {
    }
    QList<Company> companies() override
    {
        shell::CompanyList list(location_);
        QList<Company> out;
        for (const shell::CompanyRow& r : list.rows())
            out.push_back({r.code, r.name});
        std::sort(out.begin(), out.end(), [](const Company& a, const Company& b) { return a.code < b.code; });
        return out;
    }
    std::unique_ptr<db::Database> openCompany(const QString& code) override
    {
        return shell::OpenCompanyDatabase(location_, code);
    }

private:
    shell::CompanyLocation location_;
};

// What the employee form reaches in the other subsystems, for the
// logged-on session.
class SessionEmployeeHooks : public employee::EmployeeCommandHooks {
public:
    SessionEmployeeHooks(common::Session& session, ui::Prompt& prompt, QWidget* window,
                         shell::CompanyLocation location)
        : session_(session), prompt_(prompt), window_(window), location_(std::move(location))
    {
    }
    employee::CodeSetupResult addMissingCode(const QString& category, const QString& title, const QString& code,
                                             QWidget* parent) override
    {
        bool accept = true;
        const bool exists = common::OpenCodeSetup(
            session_, prompt_,
            [&](const common::CodeSetupRequest& r) {
                setup::TFormCode form(session_.database(), &session_, prompt_, r.category, title, ui::RecordRights(),
                                      r.startCode, nullptr, parent);
                form.exec();
            },
            category, title, code.toUpper(), accept);
        if (!accept)
            return employee::CodeSetupResult::Denied;
        return exists ? employee::CodeSetupResult::Added : employee::CodeSetupResult::NotAdded;
    }
    // The supervisor list lives in the installation's shared folder.
    void replaceSupervisor(QWidget* parent) override
    {
        const auto shared = shell::OpenSharedFolderDatabase(location_);
        employee::TFormSupervisor form(session_, *shared, prompt_, parent);
        form.exec();
    }
    void employeeRenumbered(const QString& oldNo, const QString& newNo) override
    {
        const auto shared = shell::OpenSharedFolderDatabase(location_);
        setup::RenameSupervisorNumber(*shared, oldNo, newNo);
    }
    void supervisorFlagChanged(const QString& empNo, const QString& name, bool supervisor) override
    {
        const auto shared = shell::OpenSharedFolderDatabase(location_);
        setup::SetSupervisorListed(*shared, empNo, name, supervisor);
    }
    void editApprovalFlow(const QString& empNo, QWidget* parent) override
    {
        const auto shared = shell::OpenSharedFolderDatabase(location_);
        employee::TFormApproval form(session_, *shared, prompt_, empNo, QStringLiteral("Leave"), QStringLiteral("leave"), parent);
        form.exec();
    }
    void callModule(const QString& library, const QString& option, QWidget*) override
    {
        // Only the program's own module library is reached from the form;
        // a customer's library stays unknown here.
        if (library != QLatin1String("KIV8DLL1") || option != QLatin1String("FREE"))
            return;
        const shell::ModuleCall call =
            shell::DispatchModuleCommand(QStringLiteral("FreeField1"), session_, session_.EditPeriod, {});
        shell::ModuleHost(QCoreApplication::applicationDirPath())
            .call(call, shell::ModuleHost::loadErrorMessage(call.library));
    }
    void runMainCommand(const QString& name, const QString& empNo) override
    {
        session_.LastEmployeeCode = empNo;
        if (auto* main = qobject_cast<shell::TFormMain*>(window_))
            main->runCommand(name);
    }
    bool mainCommandAvailable(const QString& name) override
    {
        auto* main = qobject_cast<shell::TFormMain*>(window_);
        return main && main->hasCommand(name);
    }
    std::optional<QString> pickEmployeeNo(const QString& mode, QWidget* parent) override
    {
        shell::TFormSearch dialog(session_.database(), session_, mode, parent);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    }

private:
    common::Session& session_;
    ui::Prompt& prompt_;
    QWidget* window_;
    shell::CompanyLocation location_;
};

employee::EmployeeFormContext EmployeeFormContextOf(common::Session& s)
{
    employee::EmployeeFormContext ctx;
    ctx.user = s.userContext();
    ctx.period = s.periodContext();
    ctx.customer = s.customer;
    ctx.employeeFilter = s.QueryProfileFilter + s.EmployeeFilter;
    ctx.hideWageQueryCondition = s.HideWageQueryCondition;
    ctx.maintenanceUserId = shell::MaintenanceUserId(common::settings());
    // The built-in all-rights user sees the transfer page and may unlock codes.
    ctx.masterUserId = QStringLiteral("MASTER");
    ctx.enabledF9 = db::Query::scalar(s.database(), QStringLiteral("SELECT ENABLEDF9 FROM PASS WHERE ID = :U"),
                                      {{"U", s.UserId}})
                        .asString()
                    == QLatin1String("T");
    ctx.pictureType = s.PictureType;
    ctx.formState = s.FormState;
    ctx.lastEmployee = s.LastEmployeeCode;
    // Calendar recalculations log their line under the session's action row.
    ctx.actionLog = &s.auditTables();
    if (common::SecretSeal::configured(common::settings()))
        ctx.passwordSeal = std::make_shared<const common::SecretSeal>(common::SecretSeal::fromSettings(common::settings()));
    return ctx;
}

} // namespace

std::unique_ptr<shell::CompanyUpgrader> makeUpgrader(const common::SettingsFile& settings, UpgradeProgress progress,
                                                     const editions::Edition& edition)
{
    return std::make_unique<ChainUpgrader>(settings, progress, edition);
}

shell::CompanyWindowServices makeCompanyWindowServices(shell::CompanyUpgrader& upgrader, const editions::Edition& edition)
{
    shell::CompanyWindowServices s;
    s.upgrader = &upgrader;
    s.logonPolicy = &edition.logonPolicy();
    s.extractor = [](const QString& archive, const QString& folder, const QString& password) {
        dbupgrade::ExtractArchive(folder, archive, password);
    };
    s.systemInfo = [](QWidget* parent, db::Database* company, ui::Prompt& prompt) {
        shell::TFormSysInfo form(QCoreApplication::applicationFilePath(), company, prompt, parent);
        form.exec();
    };
    s.maintenance = [&edition](shell::MaintenanceRequest& r) {
        WindowMaintenanceHost host(r);
        dbupgrade::ProgramBackupLibrary library(r.programFolder,
                                                dbupgrade::BackupConnection(r.location->companyConnection(r.code)),
                                                r.parent ? qint64(r.parent->winId()) : 0);
        const auto& settings = common::settings();
        dbupgrade::DataMaintenance service({r.connectPath, r.companyFolder, r.code, settings.backupRoot,
                                            settings.backupTempFolder, &edition.indexCatalogue()},
                                           host, library, r.prompt);
        dbupgrade::TFormDataMaintenance form(service, r.prompt, r.parent);
        form.exec();
    };
    return s;
}

void registerCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                      const editions::Edition& edition)
{
    commands.setMaintenanceUserId(shell::MaintenanceUserId(settings));
    auto companies = std::make_shared<SettingsCompanyDirectory>(settings);
    // Set-up forms by menu key; the code-table items reach the code form
    // through the main window's "TFormCode" command with category and title.
    const auto& setupCommands = setup::SetupCommands();
    for (auto it = setupCommands.cbegin(); it != setupCommands.cend(); ++it) {
        const setup::SetupCommand command = it.value();
        commands.registerCommand(it.key(), [command, companies](shell::CommandContext& cc) {
            setup::SetupCommandContext sc{cc.session, cc.prompt, cc.window, companies.get(),
                                          shell::IsSessionPeriodLocked(cc.session)};
            command(sc);
        });
    }
    // The supervisor list lives in the installation's shared folder.
    commands.registerCommand(QStringLiteral("SupervisorSetup1"),
                             [companies, location = shell::CompanyLocation::fromSettings(settings)](shell::CommandContext& cc) {
        const auto shared = shell::OpenSharedFolderDatabase(location);
        setup::ShowSupervisorSetup(cc.session, *shared, *companies, cc.prompt, cc.window);
    });
    // The code listings of the report menu's "Code Table" items.
    // These forms serve many items: each is checked with the right of the
    // item that runs it.
    auto addItemForm = [&commands](const QString& name, shell::CommandHandler factory) {
        shell::CommandSpec spec;
        spec.menuKey = name;
        spec.factory = std::move(factory);
        spec.rightOfItem = true;
        commands.add(std::move(spec));
    };
    addItemForm(QStringLiteral("TRptParamCode"), [](shell::CommandContext& cc) {
        shell::TRptParamCode dialog(cc.db, cc.session, cc.prompt, cc.args.value(QStringLiteral("category")).toString(), cc.window);
        dialog.exec();
    });
    // The employee form, in the page mode of the menu item that opened it.
    addItemForm(QStringLiteral("TFormEmployee"), [&edition, location = shell::CompanyLocation::fromSettings(settings)](shell::CommandContext& cc) {
        SessionEmployeeHooks hooks(cc.session, cc.prompt, cc.window, location);
        // New and re-activated employees get the weekly pattern and calendar
        // of their pay group from the company's set-up; a save that changes
        // what entitlements depend on recomputes them through the engine.
        employee::SetupPayGroupCalendar calendar(cc.db);
        ui::DialogProgress leaveProgress(cc.window);
        auto leaveEngine = leave::MakeSessionLeaveEngine(cc, leaveProgress);
        const employee::EmployeeFormContext context = EmployeeFormContextOf(cc.session);
        const auto claimEntitlement = makeEmployeeClaimEntitlement(cc, leaveProgress, edition);
        editions::EmployeeFormRequest request{cc, context};
        request.pageMode = cc.args.value(QStringLiteral("pageMode"), 1).toInt();
        request.calendar = &calendar;
        request.hooks = &hooks;
        request.leave = leaveEngine.get();
        request.claims = claimEntitlement.get();
        request.shownPages = cc.args.value(QStringLiteral("shownPages")).toStringList();
        request.hiddenPages = cc.args.value(QStringLiteral("hiddenPages")).toStringList();
        request.calendarDisabled = common::GetCustomSetting(cc.db, QStringLiteral("TMS"), QStringLiteral("TMS_WORKGROUP"))
                                   == QLatin1String("Y");
        edition.runEmployeeForm(request);
        cc.session.LastEmployeeCode = request.lastEmployee;
    });
    addItemForm(QStringLiteral("TFormCode"), [](shell::CommandContext& cc) {
        // The main window hands over the whole caption; the form adds its
        // own " Code Maintenance" to the table's title.
        QString title = cc.args.value(QStringLiteral("title")).toString();
        const QLatin1String suffix(" Code Maintenance");
        if (title.endsWith(suffix))
            title.chop(suffix.size());
        setup::OpenCodeForm(cc.session, cc.prompt, cc.args.value(QStringLiteral("category")).toString(), title,
                            cc.window);
    });
    // An employee copied into another company of this installation.
    commands.registerCommand(QStringLiteral("TransferRecord1"),
                             [location = shell::CompanyLocation::fromSettings(settings)](shell::CommandContext& cc) {
        const bool mayInclude =
            common::IsBuiltInAllRightsUser(cc.session.UserId, shell::MaintenanceUserId(common::settings()))
            || common::CheckMenuAccess(cc.session, false, QStringLiteral("Transfer Employee Utility"),
                                       QStringLiteral("TransferRecord1"), QStringLiteral("W"));
        shell::InstallationTransferTargets targets(location, cc.session.CompanyCode, cc.session.PasswordMethod);
        ui::DialogProgress progress(cc.window);
        employee::TFormTransfer form(cc.db, targets, cc.prompt, progress, mayInclude, cc.window);
        form.exec();
    });
    commands.registerCommand(QStringLiteral("CostCentreTable1"), [](shell::CommandContext& cc) {
        common::AppendAuditDet(cc.session.auditTables().TableAuditHD, cc.session,
                               QStringLiteral("Cost Centre Allocation Log in"), QString());
        const bool canWrite = !shell::IsSessionPeriodLocked(cc.session) && cc.session.ViewOnly != QLatin1String("T")
                              && common::CheckMenuAccess(cc.session, false, QStringLiteral("Cost Centre Allocation"),
                                                         QStringLiteral("CostCentreTable1"), QStringLiteral("W"));
        employee::TFormCostAllocate form(cc.session, cc.prompt, canWrite,
                                         cc.session.UserId == shell::MaintenanceUserId(common::settings()), cc.window);
        form.exec();
    });
    // The new Citibank and Standard Chartered bank codes.
    commands.registerCommand(QStringLiteral("mniUpdateHSBCACCOUNT1"), [](shell::CommandContext& cc) {
        employee::TFrmNewHSBC form(cc.session, cc.prompt, cc.window);
        form.exec();
    });
    // "Global Change": one change over a selection of employees, and the
    // bulk renames, code move and photo upload beside it.
    commands.registerCommand(QStringLiteral("GlobalChange1"), [&commands, location = shell::CompanyLocation::fromSettings(settings)](shell::CommandContext& cc) {
        common::AppendAuditDet(cc.session.auditTables().TableAuditHD, cc.session, QStringLiteral("Global change Log in"), QString());
        employee::SetupPayGroupCalendar calendar(cc.db);
        payengine::ZeroPayRecords emptyRecords;
        employee::GlobalChangeFormContext ctx;
        ctx.employee = EmployeeFormContextOf(cc.session);
        ctx.store.userId = cc.session.UserId;
        ctx.store.loginPeriod = cc.session.EditPeriod;
        ctx.store.customer = cc.session.customer;
        ctx.calendar = &calendar;
        ctx.emptyRecords = &emptyRecords;
        ctx.supervisorRenamed = [location](const QString& oldNo, const QString& newNo) {
            const auto shared = shell::OpenSharedFolderDatabase(location);
            setup::RenameSupervisorNumber(*shared, oldNo, newNo);
        };
        ctx.masterPassword = [&cc] {
            const auto typed = cc.prompt.askText(QStringLiteral("Password"), QStringLiteral("Master Password"), QString(), true);
            if (!typed)
                return false;
            if (!shell::MatchesMasterPassword(cc.db, *typed, cc.session.PasswordMethod)) {
                cc.prompt.error(QStringLiteral("Invalid Master Password!"));
                return false;
            }
            return true;
        };
        ctx.showIncrementPage = common::CheckMenuAccess(cc.session, false, QString(), QStringLiteral("CareerProgress2"), QStringLiteral("W"));
        ctx.showRenamePage = cc.session.UserId == QLatin1String("MASTER") || cc.session.UserId == shell::MaintenanceUserId(common::settings());
        // "Query": the query editor through its command, with its right.
        ctx.openQueryEditor = [&commands, &cc](QWidget* parent) {
            shell::CommandContext editor{cc.session, cc.db, cc.prompt, parent, QStringLiteral("QueryExpert1")};
            editor.args = {{QStringLiteral("period"), cc.session.EditPeriod}};
            commands.run(QStringLiteral("TFormQuery"), editor);
        };
        employee::TFormGlobal form(cc.session, cc.prompt, std::move(ctx), cc.window);
        form.exec();
    });
    // The one-purpose utility that sets every current employee's retirement age.
    commands.registerCommand(QStringLiteral("UpdateRetiredAge1"), [](shell::CommandContext& cc) {
        common::TFormGlobalUtil form(cc.session, cc.prompt, cc.window);
        form.exec();
    });
    employee::RegisterQueryCommands(commands, {shell::MaintenanceUserId(settings), settings.tempFolder});
    payrun::PayRunCommandHooks payRunHooks;
    payRunHooks.prepareEditor = [&edition](payrun::PayRecordEditor& editor, shell::CommandContext& cc) {
        edition.preparePayRecordEditor(editor, cc);
    };
    payrun::RegisterPayRunCommands(commands, std::move(payRunHooks));
    leave::LeaveCommandHooks leaveHooks;
    leaveHooks.searchEmployee = [](common::Session& s, QWidget* parent) -> QString {
        shell::TFormSearch dialog(s.database(), s, QString(), parent);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    };
    leaveHooks.maintenanceUserId = [] { return shell::MaintenanceUserId(common::settings()); };
    leaveHooks.showErrorLog = [](shell::CommandContext& cc, const QStringList& lines) {
        payrun::ClearErrorLog(cc.db, cc.session.UserId);
        for (const QString& line : lines)
            payrun::AppendErrorLog(cc.db, cc.session.UserId, line);
        report::preview(payrun::ErrorListingDocument(cc.db, cc.session.UserId), cc.window);
    };
    leave::RegisterLeaveCommands(commands, std::move(leaveHooks));
    // The payslip form seals under the installation's key and hands the
    // company's own payslip libraries the backup library's connection.
    payslip::RegisterPayslipCommands(commands, {[] { return ProgramInstallationSeal(); },
                                                [](const db::ConnectionSettings& company) {
                                                    return dbupgrade::BackupConnection(company);
                                                },
                                                edition.ePayslipDocumentTickedAtShow()});
    registerClaimCommands(commands, edition);
    newyear::RegisterNewYearCommands(commands);
    bankfile::RegisterBankCommands(commands, [] { return BankSeal(); });
    cpf::RegisterCpfCommands(commands);
    // The CPF return commands ask their period dialog, the CPF submission
    // files' own.
    cpf::CpfReportHooks cpfHooks;
    cpfHooks.returnDialog = [](bool storedExcludeFwl, shell::CommandContext& cc) {
        cpf::TRptParamPeriod dialog(cc.session.EditPeriod, storedExcludeFwl, cc.session.RestrictedCycleCode,
                                    cc.session.UserId == shell::MaintenanceUserId(common::settings()), cc.prompt, cc.window);
        dialog.exec();
        const cpf::CpfReturnPeriodChoice& c = dialog.choice();
        shell::CpfReturnDialogResult r;
        r.cancelled = c.result == QLatin1String("C");
        r.sort = c.sortItem;
        r.cpfInterest = c.cpfInterest.toString(4);
        r.fwlInterest = c.fwlInterest.toString(4);
        r.fwl = c.additionalFwl.toString(4);
        r.duplex = c.doubleSizePage;
        r.excludeFwl = c.excludeFwl;
        r.outputLetter = c.result;
        return r;
    };
    cpf::RegisterCpfReportCommands(commands, settings, cpfHooks);
    shell::RegisterSecurityCommands(commands);
    // The reports the report parameter form runs, by report key; each report
    // adds itself to the registry.
    auto reportRegistry = std::make_shared<reports::ReportRegistry>();
    reports::AddPayrollRegisterReports(*reportRegistry);
    reports::registerReportCommands(commands, settings, reportRegistry);
}

ProgramSessionHost::ProgramSessionHost(const common::SettingsFile& settings, QString programFolder,
                                       ui::Prompt& prompt, const shell::CommandTable& commands,
                                       const editions::Edition& edition)
    : settings_(settings), programFolder_(std::move(programFolder)), prompt_(prompt), commands_(commands),
      edition_(edition)
{
}

void ProgramSessionHost::initialiseLogin(common::Session& session)
{
    shell::TSplashForm splash(programFolder_, prompt_);
    splash.show();
    splash.repaint();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    dbupgrade::SplashStart(session, prompt_, splash.progress());
    SealPayslipPasswordsAtLogon(session, settings_);
    splash.repaint();
    splash.close();
}

void ProgramSessionHost::runMainWindow(common::Session& session)
{
    if (!session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    shell::MainWindowContext ctx{session,        *session.Db, prompt_, settings_, commands_, programFolder_,
                                 nullptr,        shell::MaintenanceUserId(settings_), QString()};
    ctx.loginInitialisation = [this](common::Session& s, const common::SqlFilter& sql) {
        ui::DialogProgress progress(nullptr);
        dbupgrade::RunLoginInitialisation(s, sql, prompt_, progress);
    };
    ctx.logonPolicy = &edition_.logonPolicy();
    ctx.usersForm = [this, &session](const shell::UserAdminOptions& options,
                                     std::function<void(const QString&, QWidget*)> openTransfer, QWidget* parent) {
        editions::UsersFormRequest request{*session.Db, session, prompt_, options, parent};
        request.openTransfer = std::move(openTransfer);
        edition_.runUsersForm(request);
    };
    if (companyWindow_)
        companyWindow_->showMinimized();
    struct Restore {
        QPointer<QWidget>& w;
        ~Restore()
        {
            if (w)
                w->showNormal();
        }
    } restore{companyWindow_};
    shell::openMainWindow(ctx);
}

void ProgramSessionHost::runUserAdministration(common::Session& session)
{
    if (!session.Db)
        throw Error(QStringLiteral("The session has no company database."));
    shell::UserAdminOptions options;
    options.maintenanceUserId = shell::MaintenanceUserId(settings_);
    options.passwordHashLimits = shell::passwordHashLimits(settings_);
    editions::UsersFormRequest request{*session.Db, session, prompt_, options, companyWindow_};
    request.openQueryProfile = [this, &session](const QString& userId, bool hideWage, QWidget* form) {
        employee::EditQueryProfile(*session.Db, session, prompt_, userId, hideWage,
                                   {shell::MaintenanceUserId(settings_), settings_.tempFolder}, form);
    };
    edition_.runUsersForm(request);
}

} // namespace velto::app
