#include "shell/main/forms/cpf_return_session.h"

#include "common/session/session.h"

namespace velto::shell {

CpfReturnContext CpfReturnContextOf(const common::Session& session)
{
    return CpfReturnContext{session.userContext(), session.periodContext(), session.filterContext(),
                            Variants::of(session.customer)};
}

CpfReturnFlagScope::CpfReturnFlagScope(common::Session& session) : session_(session)
{
    session_.CpfReturnFlag = true;
}

CpfReturnFlagScope::~CpfReturnFlagScope()
{
    session_.CpfReturnFlag = false;
}

bool RunCpfReturn(db::Database& db, common::Session& session, CpfReturnPrinter& printer,
                  std::function<void()> refreshStatus, CpfReturnVariant variant,
                  const std::function<CpfReturnDialogResult(bool storedExcludeFwl)>& dialog)
{
    session.ReportDialogName = QStringLiteral("RptParamPeriod1");
    const CpfReturnFlagScope flag(session);
    CpfReturnCommand command(db, CpfReturnContextOf(session), printer, std::move(refreshStatus));
    return command.run(variant, dialog);
}

} // namespace velto::shell
