#include "editions/edition.h"

#include "claims/forms/TFormMedical.h"
#include "common/commands/forms/command_table.h"
#include "dbupgrade/index_catalogue.h"
#include "employee/forms/TFormEmployee.h"
#include "employee/forms/employee_page.h"
#include "shell/users/forms/TFormPass.h"

namespace velto::editions {

QString Edition::programName() const
{
    return QStringLiteral("LUMIVALE8");
}

const shell::LogonPolicy& Edition::logonPolicy() const
{
    return shell::MainLogonPolicy();
}

void Edition::runUsersForm(UsersFormRequest& r) const
{
    shell::TFormPass form(r.db, r.session, r.prompt, r.options, r.parent);
    if (r.openQueryProfile)
        form.openQueryProfile = [&r, &form](const QString& userId, bool hideWage) {
            r.openQueryProfile(userId, hideWage, &form);
        };
    if (r.openTransfer)
        form.openTransfer = [&r, &form](const QString& userId) { r.openTransfer(userId, &form); };
    form.exec();
}

void Edition::runEmployeeForm(EmployeeFormRequest& r) const
{
    employee::TFormEmployee form(r.cc.db, r.cc.prompt, r.context, r.pageMode, employee::StandardEmployeePages(),
                                 r.calendar, r.hooks, r.cc.window);
    form.setLeaveService(r.leave);
    form.setClaimService(r.claims);
    form.setTabVisibility(r.shownPages, r.hiddenPages);
    form.setCalendarDisabled(r.calendarDisabled);
    form.exec();
    r.lastEmployee = form.lastEmployee();
}

void Edition::preparePayRecordEditor(payrun::PayRecordEditor&, shell::CommandContext&) const {}

void Edition::runClaimForm(ClaimFormRequest& r) const
{
    claims::TFormMedical form(r.service, r.cc.prompt, r.options, r.cc.window);
    form.exec();
    r.currentEmployee = form.currentEmployee();
}

void Edition::prepareClaimContext(claims::ClaimContext&, const common::SettingsFile&) const {}

void Edition::extendUpgradeChain(dbupgrade::UpgradeChain&) const {}

const dbupgrade::IndexCatalogue& Edition::indexCatalogue() const
{
    return dbupgrade::IndexCatalogue::builtIn();
}

bool Edition::ePayslipDocumentTickedAtShow() const
{
    return true;
}

const Edition& MainEdition()
{
    static const Edition edition;
    return edition;
}

} // namespace velto::editions
