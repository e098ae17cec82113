#pragma once
// What the query editor and the ad-hoc lists leave in the session of the
// main window: the employee query that every selection then appends.

#include "employee/query/adhoc_selection.h"
#include "employee/query/query_definitions.h"

namespace velto::common {
class Session;
}

namespace velto::employee {

// The editor's context for the session's user; queryAdmin for the users
// the main window gives every entry (the administrative roles, "MASTER",
// the maintenance user).
QueryEditorContext QueryEditorContextOf(const common::Session& s, const QString& maintenanceUserId);

// "Use Query": the query becomes the session's employee query (followed by
// the company selection).
void ApplyQueryActivation(common::Session& s, const QueryActivation& a);

// An ad-hoc pick becomes the session's employee query under the code
// "AD-HOC". With companyFollows the session's employee filter gets the
// company selection appended here; without, it holds the pick alone and
// the main window adds the company selection itself.
void ApplyAdhocSelection(common::Session& s, const AdhocPick& pick, bool companyFollows);

} // namespace velto::employee
