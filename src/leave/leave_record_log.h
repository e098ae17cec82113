#pragma once
// What a posted, removed or saved application leaves behind outside its
// own rows: the completion and audit of the application row, the outside
// leave log of the "ZJK" location with the export dates it keeps, and the
// time-clock procedure called per leave day.

#include "leave/leave_context.h"

namespace velto::common {
class UserAuditWriter;
}

namespace velto::leave {

struct LeaveEmployee;

enum class LeavePostKind { Insert, Edit, Delete };

// Completes an application before it is written: STATUS from the approval,
// MODIFIED_DATE today, an empty DAY as 0, an empty SEND_WHO the user, YEAR
// from the start date. APPLIER is kept as it is. For the customers
// "TESQUILO" and "DORVIK" days on an hour code are refused.
void CompleteLeavePosting(const LeaveContext& ctx, LeaveApplication& app, const QString& method);

// The field lines of USERAUDIT ("New", "CHANGE" or "Delete") for the
// application's reported fields, and the action-log entry when the user's
// audit flag is on. before: the stored values (Edit, Delete). employee:
// the employee's row when the caller holds it (else it is read). writer:
// the caller's field-line writer kept over many changes (else one of its
// own). gathered: the lines stay in the caller's writer beside those of
// the changes before, for the caller to write them together.
void AuditLeaveRecordChange(const LeaveContext& ctx, LeavePostKind kind, const LeaveApplication& before,
                            const LeaveApplication& now, const LeaveEmployee* employee = nullptr,
                            common::UserAuditWriter* writer = nullptr, bool gathered = false);

// One LEAVE_LOG row per day row of the application (by its ID), the
// duration negated for days taken back; codes mapped by MAP_LEAVE_CODE.
void UpdateLeaveLog(const LeaveContext& ctx, const LeaveApplication& app, bool takenBack);

// The application's day rows copied into #LEAV_TRXTMP (created when
// missing), so their export dates survive the rows being written again.
void StoreTempData(const LeaveContext& ctx, const LeaveApplication& app);
// The kept export dates put back on the first day row of each code,
// employee and date.
void UpdateLeaveTrxExportDates(const LeaveContext& ctx);

// The time-clock procedure "eTimeClock" once per calendar day from start to
// end, with the company's connect path and the employee. The switch
// LEAVE/STOREPROC "TIMECLOCK" is the caller's to test. On an engine
// without stored procedures the call fails as a missing procedure does.
void NotifyTimeClock(const LeaveContext& ctx, const QString& empNo, QDate start, QDate end);

} // namespace velto::leave
