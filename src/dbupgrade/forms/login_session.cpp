#include "dbupgrade/forms/login_session.h"

#include "common/session/session.h"
#include "dbupgrade/login_refresh.h"
#include "leave/leave_setup.h"
#include "shell/logon/splash_query.h"

namespace velto::dbupgrade {

void RunLoginInitialisation(common::Session& session, const common::SqlFilter& sql, ui::Prompt& prompt,
                            ui::Progress& progress)
{
    const LoginRefreshInput input{session.UserId, session.EditPeriod, session.EditCycle, session.LeaveSetupKey,
                                  session.customer};
    session.customer = RefreshLoginData(session.database(), input, sql, prompt, progress);
}

void SplashStart(common::Session& session, ui::Prompt& prompt, ui::Progress& gauge)
{
    const common::SqlFilter sql = shell::SplashEmployeeSql(session.QueryProfileFilter);
    session.LeaveSetupKey = common::FindLeaveSetup(session.database(), session.TableLVset(), session.EditPeriod, QString(),
                                                   session.AnniversaryLeave, prompt);
    RunLoginInitialisation(session, sql, prompt, gauge);
}

} // namespace velto::dbupgrade
