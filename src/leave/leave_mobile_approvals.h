#pragma once
// Approvals made in the mobile channel: the channel writes a two-letter
// request into an application (ZAX_MOBILE_APPROVED "AA" approve, "AR"
// reject, "CA" cancellation approved, "CR" cancellation refused); applying
// it sets the approval code of the application and of its day rows,
// refreshes the ledger and records the change in the action log.

#include "leave/leave_context.h"

namespace velto::ui {
class Prompt;
class Progress;
}

namespace velto::leave {

struct MobileApprovalResult {
    int applied = 0;     // applications whose request was carried out
    int unchanged = 0;   // requests that changed nothing (an approval of an approved one)
};

// Applies every waiting request, one transaction per application. An
// applied request is cleared from the row, so that a later run cannot undo
// what a user changed since. Cancelling ends the current employee. A user
// without the context's save right is refused (common::AccessDenied)
// before any row changes.
MobileApprovalResult ApplyMobileLeaveRequests(const LeaveContext& ctx, ui::Prompt& prompt, ui::Progress& progress);

} // namespace velto::leave
