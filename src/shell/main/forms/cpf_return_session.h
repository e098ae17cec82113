#pragma once
// The CPF return commands as the session sees them: the return run for the
// logon's user, period and filters, and the session's CPF return flag
// raised while a return or its listing runs, for the forms that read it.

#include "shell/main/cpf_return_command.h"

#include <functional>

namespace velto::db {
class Database;
}
namespace velto::common {
class Session;
}

namespace velto::shell {

// The return's context as the session holds it now.
CpfReturnContext CpfReturnContextOf(const common::Session& session);

// Raises the session's CPF return flag for its lifetime.
class CpfReturnFlagScope {
public:
    explicit CpfReturnFlagScope(common::Session& session);
    ~CpfReturnFlagScope();
    CpfReturnFlagScope(const CpfReturnFlagScope&) = delete;
    CpfReturnFlagScope& operator=(const CpfReturnFlagScope&) = delete;

private:
    common::Session& session_;
};

// One return (CpfReturnCommand::run) over the session's context, with the
// return's period dialog named in the session and the flag raised while
// it runs. Returns whether it printed.
bool RunCpfReturn(db::Database& db, common::Session& session, CpfReturnPrinter& printer,
                  std::function<void()> refreshStatus, CpfReturnVariant variant,
                  const std::function<CpfReturnDialogResult(bool storedExcludeFwl)>& dialog);

} // namespace velto::shell
