#pragma once
// The leave reports' per-user work table WKLEAVE: one row per employee and
// leave code of the leave year that covers the login period, written by the
// leave work-table build and read by the leave balance and entitlement
// reports. Each row carries the user id of the build that wrote it; a build
// deletes and writes only its own user's rows.

namespace velto::reports {

// Adds WKLEAVE to the catalogue; safe to call more than once.
void registerLeaveReportTables();

} // namespace velto::reports
