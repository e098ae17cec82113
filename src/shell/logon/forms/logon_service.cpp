/*
 * Stands between the logon rules and the session: a call builds a UserLogon from the session's
 * current state, asks it, and stores the answer in the session. logOn has to come before
 * applyLoginEmployeeFilter, which reads the user id and extends the profile filter that the grant
 * has set.
 */
#include "shell/logon/forms/logon_service.h"

#include "common/session/session.h"
#include "common/sql/employee_sql.h"
#include "leave/leave_setup.h"
#include "shell/users/password_store.h"

namespace velto::shell {

// hasher_ is initialised from the object that ownHasher_ holds, so ownHasher_ must be declared
// before it in the class.
LogonService::LogonService(common::Session& session, ui::Prompt& prompt, const common::SettingsFile& settings)
    : session_(session), prompt_(prompt), settings_(settings),
      ownHasher_(std::make_unique<PasswordHasher>(settings)), hasher_(*ownHasher_)
{
}

LogonService::LogonService(common::Session& session, ui::Prompt& prompt, const common::SettingsFile& settings,
                           const PasswordHasher& hasher)
    : session_(session), prompt_(prompt), settings_(settings), hasher_(hasher)
{
}

LogonService::~LogonService() = default;

void LogonService::setPolicy(const LogonPolicy* policy)
{
    policy_ = policy;
}

// Built afresh for each call, so a changed policy, database or password method takes effect at the
// next one.
UserLogon LogonService::logon() const
{
    UserLogon logon(session_.database(), prompt_, settings_, session_.PasswordMethod, hasher_);
    logon.setPolicy(policy_);
    return logon;
}

LogonResult LogonService::logOn(const LogonRequest& request, const LogonCredential* pending)
{
    // Reset before the attempt because a grant without a user record leaves the printer and career
    // rights untouched; the previous user's values would otherwise remain.
    session_.PrinterIndex = -1;
    session_.UserEmployeeSql = common::UserEmployeeSql(request.userId);
    session_.PrinterName.clear();
    session_.CareerRights.clear();
    session_.UserRole.clear();
    const LogonResult result = logon().logOn(request, pending);
    // Applied whatever the result, so the session's user id and rights follow the grant after a
    // refused logon too.
    ApplyLogonGrant(session_, result.grant);
    return result;
}

void ApplyLogonGrant(common::Session& s, const LogonGrant& g)
{
    s.UserId = g.userId;
    s.UserRole = g.userRole;
    s.HideWage = g.hideWage;
    s.ViewOnly = g.viewOnly;
    s.AuditFlag = g.auditFlag;
    s.QueryProfileFilter = g.queryProfileFilter;
    s.HideWageCondition = g.hideWageCondition;
    s.HideWageQueryCondition = g.hideWageQueryCondition;
    s.AutoPromptReport = g.autoPromptReport;
    s.EmployeeFilter.clear();
    if (const auto& u = g.user) {
        s.LockBasic = u->lockBasic;
        s.AccessLock = u->accessLock;
        s.PrinterName = u->printerName;
        s.CareerRights = u->careerRights;
        s.AllowView = u->allowView;
        s.PrinterIndex = u->printerIndex;
    }
}

void LogonService::applyCompanyDateFormat(const QString& period)
{
    // An empty answer keeps the date format the session already has.
    const QString format = logon().companyDateFormat(period);
    if (!format.isEmpty())
        session_.ShortDateFormat = format;
}

void LogonService::applyLoginEmployeeFilter(const QString& period, const QString& typedPassword, ReloginHost* host)
{
    const LoginPeriodSetup setup = logon().loginPeriodSetup(period);
    // Appended, not assigned: calling this twice without a logOn between them adds the same
    // condition twice.
    session_.QueryProfileFilter.append(setup.queryProfileAddition);
    session_.setPeriod(period);
    session_.YearStart = setup.yearStart;
    session_.YearEnd = setup.yearEnd;

    session_.LeaveSetupKey = common::FindLeaveSetup(session_.database(), session_.TableLVset(), period, QString(),
                                                    session_.AnniversaryLeave, prompt_);
    session_.LogonPassword = typedPassword;

    // Comes last because the employee query is built from the extended filter; without a host only
    // the session is updated.
    if (host) {
        host->runLoginInitialisation(session_.UserId, ReloginInitialisationSql());
        host->setEmployeeQuery(ReloginEmployeeSql(session_.UserId, session_.QueryProfileFilter));
    }
}

} // namespace velto::shell
