#pragma once
// The database version this program writes and understands: the newest
// `PAYPARA.VERSION` a company may hold for this program to open it. One
// value for the session, company creation and the upgrade chain.
#include "platform/money.h"

namespace velto::common {

inline constexpr Money ProgramDatabaseVersion() { return Money::fromRaw(97800); }   // 9.78

} // namespace velto::common
