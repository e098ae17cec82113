#pragma once
// The employee query a logon prepares for the main window while its splash
// window shows.
#include "common/sql/sql_filter.h"

namespace velto::shell {

// The fixed column list from EMPLOYEE and, when the user's query profile is
// not blank and does not test EMPSERV columns (the query does not join
// EMPSERV), a "WHERE " line with the profile less its leading "AND ".
common::SqlFilter SplashEmployeeSql(const common::SqlFilter& queryProfile);

} // namespace velto::shell
