#pragma once
// Keeping an application and its day rows consistent after a save: the
// status codes of both derived from the application's approval code, and a
// warning when the day rows of an approved application do not add up to
// its days.
//
// Works inside the caller's transaction and never commits.

#include "leave/leave_context.h"
#include "leave/leave_year.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QString>

namespace velto::ui {
class Prompt;
}

namespace velto::leave {

class InvalidLeaveStatus : public Error {
public:
    using Error::Error;
};

// The application's STATUS and its day rows' APPROVED and STATUS for an
// approval code; false for a code outside the table.
struct ApprovalStatus {
    QString applicationStatus;
    QString rowApproval;
    QString rowStatus;
};
std::optional<ApprovalStatus> ApprovalStatusOf(const QString& approval);

class LeaveTally {
public:
    LeaveTally(const LeaveContext& ctx, ui::Prompt& prompt);

    // Writes STATUS of the application and APPROVED/STATUS of its day rows
    // from the approval code, then TYPE "C" when a cancellation was asked
    // for and STAGE from HR_RECOMMEND. Raises InvalidLeaveStatus
    // ("Invalid Status : X") for a code outside the table, changing nothing.
    // A company whose EMPLEAVE lacks the approval-channel columns is left
    // alone. insertedNow: the caller's own transaction inserted the
    // application from app and wrote all its day rows: what those rows hold
    // already is not written again, and nothing is read back (no stage
    // follows from the empty HR_RECOMMEND of a new row).
    void SyncApplicationStatus(const LeaveApplication& app, bool insertedNow = false);

    // The sum of an approved application's day rows in days; shows the
    // "not tally" message when it differs from the application's days
    // (hours converted to days on both sides).
    Money CheckDayRowTally(const LeaveApplication& app, const LeaveCode& code, Money hoursPerDay);

private:
    const LeaveContext& ctx_;
    ui::Prompt& prompt_;
};

} // namespace velto::leave
