#pragma once
// The demo's layout-driven CPF submission file: the company's CPF
// Submission Number, the employees' CPF account numbers (their NRIC) and
// the "CPFPALN" layout every company starts with (src/cpf/cpf_pal_layout
// .csv.inc), so that "CPF PAL - Internet" after the monthly run writes its
// .DTL file. Its lines are 145 wide with a 10-character employer
// reference, 150 once the reference is a CSN.

#include "demo_company.h"

namespace velto::app {

// The CSN of the demo company.
inline constexpr const char* kDemoCpfSubmissionNumber = "202612345KPTE01";

// Fills what is missing; a second call changes nothing.
void SeedDemoCpfPal(db::Database& company, const DemoMonths& months);

} // namespace velto::app
