#pragma once
// The edition of LUMIVALE8_WIDTH_NET: the older users-and-rights, employee,
// pay-record and claim functions.

#include "editions/edition.h"
#include "claims/claim_context.h"
#include "employee/employee_form_context.h"
#include "payeditor/pay_record_editor.h"

namespace velto::editions {

const Edition& OlderEdition();

namespace older {

// How the older pay-record editor shows itself besides its NS step.
payrun::PayRecordEditor::EditionVariants OlderPayRecordVariants();
// The older claim form's and claim-entitlement run's diagnostics: no
// balance notice; the maintenance user's copy of the claim query in
// "SQL.txt" and a failed employee query's text in "MEDICAL.SQL" of the
// user's temp folder.
claims::ClaimDiagnostics OlderClaimDiagnostics(const common::SettingsFile& settings);
// The older employee form: no check-digit override, and a career audit
// that names neither the progression date nor a new row's effective date
// under "CAREER".
employee::EmployeeFormVariant OlderEmployeeFormVariant();
// The older users-and-rights screen and its rules.
shell::UserAdminVariant OlderUsersVariant();

} // namespace older

} // namespace velto::editions
