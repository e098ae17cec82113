#pragma once
// The employee commands of the main window: the employee form in the page
// mode of the menu item that opened it, the transfer into another company,
// the cost centre allocation, the new bank codes, the global change and the
// retirement-age utility.

#include "common/commands/forms/command_table.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace velto::common {
class EmptyPayRecords;
class Session;
}
namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
}

namespace velto::employee {

class ClaimEntitlementService;
class EmployeeCommandHooks;
class LeaveEntitlementService;
class PayGroupCalendarSource;
class TransferTargets;
struct EmployeeFormContext;

// What the employee form is opened with; the program shows it.
struct EmployeeFormOpening {
    const EmployeeFormContext& context;
    int pageMode = 1;
    PayGroupCalendarSource* calendar = nullptr;
    EmployeeCommandHooks* hooks = nullptr;
    LeaveEntitlementService* leave = nullptr;
    ClaimEntitlementService* claims = nullptr;
    QStringList shownPages;
    QStringList hiddenPages;
    bool calendarDisabled = false;
};

// What the employee commands reach in the subsystems above them, handed in
// by the program.
struct EmployeeProgramHooks {
    // The installation's maintenance user id, read when a command runs.
    std::function<QString()> maintenanceUserId;
    // Whether the session's period is locked.
    std::function<bool(common::Session& session)> periodLocked;
    // The installation's shared-folder database: the supervisor list and
    // the approval flows.
    std::function<std::unique_ptr<db::Database>()> openSharedFolder;
    // The employee search (mode "" current employees, "TERM" terminated
    // ones): the chosen employee number, empty when cancelled.
    std::function<QString(common::Session& session, const QString& mode, QWidget* parent)> searchEmployee;
    // A module library called from the employee form (library, option).
    std::function<void(common::Session& session, const QString& library, const QString& option)> callModule;
    // A command of the main window by its name, and whether the window
    // offers it.
    std::function<void(QWidget* window, const QString& name)> runMainCommand;
    std::function<bool(QWidget* window, const QString& name)> mainCommandAvailable;
    // The leave and claim entitlement recomputations of the form's save.
    std::function<std::unique_ptr<LeaveEntitlementService>(shell::CommandContext& cc, ui::Progress& progress)>
        leaveEntitlement;
    std::function<std::unique_ptr<ClaimEntitlementService>(shell::CommandContext& cc, ui::Progress& progress)>
        claimEntitlement;
    // The program's employee form, shown modally: the employee it was on
    // when it closed.
    std::function<QString(shell::CommandContext& cc, EmployeeFormOpening& opening)> showEmployeeForm;
    // The installation's other companies, for the transfer of an employee.
    std::function<std::unique_ptr<TransferTargets>(const common::Session& session)> transferTargets;
    // Whether the typed text is the company's master password.
    std::function<bool(db::Database& db, const QString& typed, const QString& passwordMethod)> matchesMasterPassword;
    // The zero pay records of a leaver that the CPF status asks for when a
    // global change snapshots service rows.
    std::function<std::unique_ptr<common::EmptyPayRecords>()> emptyPayRecords;
};

// "TFormEmployee" (checked with the right of the item that runs it, its
// page mode and pages handed over), "TransferRecord1", "CostCentreTable1",
// "mniUpdateHSBCACCOUNT1", "GlobalChange1" and "UpdateRetiredAge1". The
// global change's "Query" runs the table's "TFormQuery" command.
void RegisterEmployeeCommands(shell::CommandTable& commands, EmployeeProgramHooks hooks);

} // namespace velto::employee
