#pragma once
// The pay run's logon, made from the session where a form or command
// starts a run, an import or the pay-record editor.

#include "payrun/run_form_support.h"

namespace velto::common {
class Session;
}

namespace velto::payrun {

// The session's logon values as a run reads them.
PayRunSession RunSessionOf(const common::Session& s);

// The session's contexts as they are now; raises when no company is open.
// The year's parameters and the audit tables stay the session's own
// cursors, opened when first asked.
RunLogon RunLogonOf(common::Session& s);

} // namespace velto::payrun
