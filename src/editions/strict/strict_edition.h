#pragma once
// The edition of LUMIVALE8QELMAR: the strict logon (tries per day and
// lock-out, administrator approval, expiry of the master password), the
// password policy with its history, and the users form that edits the
// policy.

#include "editions/edition.h"

namespace velto::editions {

const Edition& StrictEdition();

} // namespace velto::editions
