#pragma once
// The edition of a program: the few functions in which the three programs
// of the product differ (the logon and password policy, the users form,
// the employee form, the pay-record editor's national-service step and the
// claim form). A program chooses its edition once, in its main(), and the
// program's start asks it where it builds those functions; every other
// line is shared. Each slot's default is the main program's function, so
// an edition overrides only what it changes.

#include "shell/logon/logon_policy.h"
#include "shell/users/user_admin.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}
namespace velto::shell {
struct CommandContext;
}
namespace velto::employee {
struct EmployeeFormContext;
class EmployeeCommandHooks;
class PayGroupCalendarSource;
class LeaveEntitlementService;
class ClaimEntitlementService;
}
namespace velto::payrun {
class PayRecordEditor;
}
namespace velto::claims {
class ClaimService;
struct ClaimFormOptions;
struct ClaimContext;
}
namespace velto::dbupgrade {
class IndexCatalogue;
class UpgradeChain;
}

namespace velto::editions {

// The users form ("SYSCON" administration), with what the program gives it.
struct UsersFormRequest {
    db::Database& db;
    common::Session& session;
    ui::Prompt& prompt;
    shell::UserAdminOptions options;
    QWidget* parent = nullptr;
    // The query-profile editor of a user, opened over the form.
    std::function<void(const QString& userId, bool hideWageProfile, QWidget* form)> openQueryProfile;
    // The transfer of a user's profile to another company (empty: none).
    std::function<void(const QString& userId, QWidget* form)> openTransfer;
};

// The employee form of a menu item, with the services the program gives it.
struct EmployeeFormRequest {
    shell::CommandContext& cc;
    const employee::EmployeeFormContext& context;
    int pageMode = 1;
    employee::PayGroupCalendarSource* calendar = nullptr;
    employee::EmployeeCommandHooks* hooks = nullptr;
    employee::LeaveEntitlementService* leave = nullptr;
    employee::ClaimEntitlementService* claims = nullptr;
    QStringList shownPages;
    QStringList hiddenPages;
    bool calendarDisabled = false;
    // Out: the employee the form was on when it closed.
    QString lastEmployee;
};

// The claim record form over its service.
struct ClaimFormRequest {
    shell::CommandContext& cc;
    claims::ClaimService& service;
    const claims::ClaimFormOptions& options;
    // Out: the employee the form was on when it closed ("" when none).
    QString currentEmployee;
};

class Edition {
public:
    virtual ~Edition() = default;

    // The program's name ("LUMIVALE8", ...), for its window titles and logs.
    virtual QString programName() const;

    // The logon window's and password dialogs' rules.
    virtual const shell::LogonPolicy& logonPolicy() const;

    // The users form: shows it modally.
    virtual void runUsersForm(UsersFormRequest& request) const;

    // The employee form: shows it modally.
    virtual void runEmployeeForm(EmployeeFormRequest& request) const;

    // The pay-record editor before it is shown: where an edition puts its
    // own national-service make-up pay step. The main program's keeps the
    // editor as it is.
    virtual void preparePayRecordEditor(payrun::PayRecordEditor& editor, shell::CommandContext& cc) const;

    // The claim record form: shows it modally.
    virtual void runClaimForm(ClaimFormRequest& request) const;

    // The claim form's and claim-entitlement run's context before they
    // start: where an edition keeps the maintenance user's diagnostics.
    virtual void prepareClaimContext(claims::ClaimContext& context, const common::SettingsFile& settings) const;

    // The upgrade chain the logon runs on a company: an edition adds the
    // steps of its own tables and columns (none in the main program).
    virtual void extendUpgradeChain(dbupgrade::UpgradeChain& chain) const;

    // The tables and indexes that the reindex of all tables rebuilds (the
    // company window's and the maintenance screen's).
    virtual const dbupgrade::IndexCatalogue& indexCatalogue() const;

    // Whether the payslip dialog opens with "Generate E. Payslip Document?"
    // ticked (the main program's) before the customer's own format ticks it.
    virtual bool ePayslipDocumentTickedAtShow() const;
};

// The main program's edition: every slot's default.
const Edition& MainEdition();

} // namespace velto::editions
