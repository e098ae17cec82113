#pragma once
// The module context as the logon's session holds it at the moment a
// module command runs.

#include "shell/modules/module_host.h"

namespace velto::common {
class Session;
}

namespace velto::shell {

ModuleContext ModuleContextOf(const common::Session& session);

} // namespace velto::shell
