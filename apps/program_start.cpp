#include "program_start.h"
#include "shell/main/forms/main_window_commands.h"
#include "shell/main/main_menu.h"
#include "shell/users/rights_catalogue.h"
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
#include "common/session/settings_file.h"
#include "common/session/stored_settings.h"
#include "employee/forms/employee_commands.h"
#include "employee/query/forms/query_commands.h"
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
#include "payimport/forms/TFormClk.h"
#include "payrun/forms/TFormInit_Advance.h"
#include "payrun/forms/TFormInit_Bonus.h"
#include "payrun/forms/TFormInit_LV.h"
#include "payrun/forms/TFormInit_spe.h"
#include "payimport/forms/TFormInit_speTorvo.h"
#include "payeditor/forms/TFormPayTrx.h"
#include "payrun/forms/TFormPrdInit.h"
#include "payrun/forms/TFormPrdInit_cpf.h"
#include "payrun/forms/TFormProcessUtil.h"
#include "payeditor/forms/editor_commands.h"
#include "payimport/forms/import_commands.h"
#include "payrun/forms/payrun_commands.h"
#include "payrun/forms/run_error_listing.h"
#include "payrun/run_error_log.h"
#include "platform/report/output.h"
#include "payeditor/pay_record_editor.h"
#include "payimport/time_clock_transfer.h"
#include "payrun/pay_run_clear.h"
#include "payengine/program_steps.h"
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
#include "setup/forms/setup_commands.h"
#include "payengine/empty_pay_records.h"
#include "shell/users/password_change.h"
#include "shell/company/company_transfer_targets.h"
#include "setup/supervisor_setup.h"
#include "shell/company/company_store.h"
#include "shell/logon/period_lock.h"
#include "shell/modules/forms/module_session.h"
#include "shell/main/forms/TFormMain.h"
#include "shell/users/forms/TFormPass.h"
#include "shell/users/forms/security_commands.h"
#include "shell/main/forms/TFormSearch.h"
#include "shell/main/forms/TFormSysInfo.h"
#include "shell/main/forms/code_listing_commands.h"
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
#include "dbupgrade/forms/login_session.h"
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
#include "claims/forms/claim_commands.h"
#include "newyear/forms/new_year_commands.h"
#include "dbupgrade/upgrade_chain.h"
#include "dbupgrade/version_steps.h"
#include "module/tables.h"
#include "journal/tables.h"

namespace velto::app {

void registerAllTables()
{
    module::registerProgramTables();
    journal::registerTables();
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
    // First, so that a library's own command of an item replaces it.
    shell::RegisterMainWindowCommands(commands);
    const shell::CompanyLocation location = shell::CompanyLocation::fromSettings(settings);
    auto openSharedFolder = [location] { return shell::OpenSharedFolderDatabase(location); };
    auto periodLocked = [](common::Session& s) { return shell::IsSessionPeriodLocked(s.TableCoSetup(), s.EditPeriod); };
    auto maintenanceUserId = [] { return shell::MaintenanceUserId(common::settings()); };
    // The employee search (mode "" current employees, "TERM" terminated
    // ones): the chosen employee number, empty when cancelled.
    auto searchEmployeeOf = [](common::Session& s, const QString& mode, QWidget* parent) -> QString {
        shell::TFormSearch dialog(s.database(), s, mode, parent);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenEmpNo() : QString();
    };
    auto searchEmployee = [searchEmployeeOf](common::Session& s, QWidget* parent) {
        return searchEmployeeOf(s, QString(), parent);
    };

    setup::SetupCommandHooks setupHooks;
    setupHooks.companies = std::make_shared<SettingsCompanyDirectory>(settings);
    setupHooks.periodLocked = periodLocked;
    setupHooks.openSharedFolder = openSharedFolder;
    setup::RegisterSetupCommands(commands, std::move(setupHooks));
    shell::RegisterCodeListingCommands(commands);

    claims::ClaimCommandHooks claimHooks;
    claimHooks.maintenanceUserId = maintenanceUserId;
    claimHooks.prepareContext = [&edition](claims::ClaimContext& ctx) {
        edition.prepareClaimContext(ctx, common::settings());
    };
    claimHooks.showClaimForm = [&edition](shell::CommandContext& cc, claims::ClaimService& service,
                                          const claims::ClaimFormOptions& options) {
        editions::ClaimFormRequest request{cc, service, options};
        edition.runClaimForm(request);
        return request.currentEmployee;
    };
    claimHooks.searchEmployee = searchEmployee;

    employee::EmployeeProgramHooks employeeHooks;
    employeeHooks.maintenanceUserId = maintenanceUserId;
    employeeHooks.periodLocked = periodLocked;
    employeeHooks.openSharedFolder = openSharedFolder;
    employeeHooks.searchEmployee = searchEmployeeOf;
    employeeHooks.callModule = [](common::Session& s, const QString& library, const QString& option) {
        // Only the program's own module library is reached from the form;
        // a customer's library stays unknown here.
        if (library != QLatin1String("KIV8DLL1") || option != QLatin1String("FREE"))
            return;
        const shell::ModuleCall call = shell::DispatchModuleCommand(QStringLiteral("FreeField1"), shell::ModuleContextOf(s), s.EditPeriod, {});
        shell::ModuleHost(QCoreApplication::applicationDirPath()).call(call, shell::ModuleHost::loadErrorMessage(call.library));
    };
    employeeHooks.runMainCommand = [](QWidget* window, const QString& name) {
        if (auto* main = qobject_cast<shell::TFormMain*>(window))
            main->runCommand(name);
    };
    employeeHooks.mainCommandAvailable = [](QWidget* window, const QString& name) {
        auto* main = qobject_cast<shell::TFormMain*>(window);
        return main && main->hasCommand(name);
    };
    employeeHooks.leaveEntitlement = [](shell::CommandContext& cc, ui::Progress& progress)
        -> std::unique_ptr<employee::LeaveEntitlementService> { return leave::MakeSessionLeaveEngine(cc, progress); };
    employeeHooks.claimEntitlement = [claimHooks](shell::CommandContext& cc, ui::Progress& progress) {
        return claims::MakeEmployeeClaimEntitlement(cc, progress, claimHooks);
    };
    employeeHooks.showEmployeeForm = [&edition](shell::CommandContext& cc, employee::EmployeeFormOpening& opening) {
        editions::EmployeeFormRequest request{cc, opening.context};
        request.pageMode = opening.pageMode;
        request.calendar = opening.calendar;
        request.hooks = opening.hooks;
        request.leave = opening.leave;
        request.claims = opening.claims;
        request.shownPages = opening.shownPages;
        request.hiddenPages = opening.hiddenPages;
        request.calendarDisabled = opening.calendarDisabled;
        edition.runEmployeeForm(request);
        return request.lastEmployee;
    };
    employeeHooks.transferTargets = [location, &edition](const common::Session& s)
        -> std::unique_ptr<employee::TransferTargets> {
        const QString method = s.PasswordMethod;
        return std::make_unique<shell::InstallationTransferTargets>(
            location, s.CompanyCode, method, [&edition, method](db::Database& target, const QString& typed) {
                return shell::CheckCompanyMasterPassword(edition.logonPolicy(), target, typed, method, ui::prompt(),
                                                         common::settings());
            });
    };
    employeeHooks.matchesMasterPassword = [&edition](db::Database& db, const QString& typed, const QString& method) {
        return shell::CheckCompanyMasterPassword(edition.logonPolicy(), db, typed, method, ui::prompt(),
                                                 common::settings());
    };
    employeeHooks.emptyPayRecords = []() -> std::unique_ptr<common::EmptyPayRecords> {
        return std::make_unique<payengine::ZeroPayRecords>();
    };
    employee::RegisterEmployeeCommands(commands, std::move(employeeHooks));
    employee::RegisterQueryCommands(commands, {shell::MaintenanceUserId(settings), settings.tempFolder});
    payrun::PayRunCommandHooks payRunHooks;
    payRunHooks.prepareEditor = [&edition](payrun::PayRecordEditor& editor, shell::CommandContext& cc) {
        edition.preparePayRecordEditor(editor, cc);
    };
    payrun::RegisterPayRunCommands(commands);
    payrun::RegisterImportCommands(commands);
    payrun::RegisterPayRecordEditorCommands(commands, std::move(payRunHooks));
    leave::LeaveCommandHooks leaveHooks;
    leaveHooks.searchEmployee = searchEmployee;
    leaveHooks.maintenanceUserId = maintenanceUserId;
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
    claims::RegisterClaimCommands(commands, std::move(claimHooks));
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

// The user screen offers a right for every command the program checks one
// of: a company made by an older program, or by a template of fewer
// commands, gets the rows it lacks.
void ProgramSessionHost::addCommandRights(common::Session& session)
{
    if (session.Db)
        shell::AddMissingCatalogueRows(*session.Db, shell::CommandRightsCatalogue(commands_.rights(), shell::BuildMainMenuModel()));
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
    addCommandRights(session);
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
    addCommandRights(session);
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

ProgramWindows::ProgramWindows(const common::SettingsFile& settings, const QString& programFolder, ui::Prompt& prompt,
                               const editions::Edition& edition, UpgradeProgress progress)
    : upgrader_((registerAllTables(), makeUpgrader(settings, progress, edition)))
{
    registerCommands(commands_, settings, edition);
    host_ = std::make_unique<ProgramSessionHost>(settings, programFolder, prompt, commands_, edition);
    shell::CompanyWindowServices services = makeCompanyWindowServices(*upgrader_, edition);
    services.host = host_.get();
    window_ = std::make_unique<shell::TFormCompany>(settings, programFolder, std::move(services), prompt);
    host_->setCompanyWindow(window_.get());
}

// The window goes before the host and the upgrader it uses.
ProgramWindows::~ProgramWindows() { window_.reset(); }

} // namespace velto::app
