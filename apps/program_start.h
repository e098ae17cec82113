#pragma once
// What the programs set up at start: every subsystem's tables in the
// catalogue and the services that later subsystems give the company window.
#include "common/commands/forms/command_table.h"
#include "editions/edition.h"
#include "shell/company/forms/TFormCompany.h"
#include "shell/logon/forms/logon_sequence.h"

#include <QPointer>
#include <memory>

namespace velto::app {

void registerAllTables();

// The upgrade chain of the database-upgrade subsystem as the company
// window and company creation call it.
// Where the upgrade steps show their progress: the "System Update" window
// in the program, counted silently by the command-line tools.
enum class UpgradeProgress { Counted, Window };
// The edition adds its own steps to the chain.
std::unique_ptr<shell::CompanyUpgrader> makeUpgrader(const common::SettingsFile& settings,
                                                     UpgradeProgress progress = UpgradeProgress::Counted,
                                                     const editions::Edition& edition = editions::MainEdition());

// The services of the company window: upgrader, template unpacking,
// maintenance screen and system information window.
// The edition gives the logon rules.
shell::CompanyWindowServices makeCompanyWindowServices(shell::CompanyUpgrader& upgrader,
                                                       const editions::Edition& edition = editions::MainEdition());

// The commands of the subsystems that have landed, by the menu names the
// main window runs them under. The edition gives the program's own
// employee form, pay-record editor step and claim form.
void registerCommands(shell::CommandTable& commands, const common::SettingsFile& settings,
                      const editions::Edition& edition = editions::MainEdition());

// What follows a good login in the program: the main window (the company
// window minimised meanwhile) and the user administration.
class ProgramSessionHost : public shell::SessionHost {
public:
    // The edition gives the logon rules of the re-login and the users form.
    ProgramSessionHost(const common::SettingsFile& settings, QString programFolder, ui::Prompt& prompt,
                       const shell::CommandTable& commands,
                       const editions::Edition& edition = editions::MainEdition());
    // The company window, minimised while the main window is the user's
    // window and restored when it closes.
    void setCompanyWindow(QWidget* window) { companyWindow_ = window; }
    void initialiseLogin(common::Session& session) override;
    void runMainWindow(common::Session& session) override;
    void runUserAdministration(common::Session& session) override;

private:
    void addCommandRights(common::Session& session);

    const common::SettingsFile& settings_;
    QString programFolder_;
    ui::Prompt& prompt_;
    const shell::CommandTable& commands_;
    const editions::Edition& edition_;
    QPointer<QWidget> companyWindow_;
};

// The program's windows as its main() makes them on the installation's
// settings: the upgrade chain, the command table of every subsystem, the
// session host and the company window the user starts from.
class ProgramWindows {
public:
    ProgramWindows(const common::SettingsFile& settings, const QString& programFolder, ui::Prompt& prompt,
                   const editions::Edition& edition = editions::MainEdition(),
                   UpgradeProgress progress = UpgradeProgress::Window);
    ~ProgramWindows();
    shell::TFormCompany& companyWindow() { return *window_; }
    const shell::CommandTable& commands() const { return commands_; }

private:
    std::unique_ptr<shell::CompanyUpgrader> upgrader_;
    shell::CommandTable commands_;
    std::unique_ptr<ProgramSessionHost> host_;
    std::unique_ptr<shell::TFormCompany> window_;
};

} // namespace velto::app
