#pragma once
// The demo's layout-driven CPF submission file: the company's CPF
// Submission Number, the employees' CPF account numbers (their NRIC) and
// an example "CPFPALN" layout from apps/data/cpfpaln_example.csv, so that
// "CPF PAL - Internet" after the monthly run writes its .DTL file. The
// layout is an example of the rows a company keeps, not a layout the
// program prescribes. Its lines are 145 wide with a 10-character employer
// reference, 150 once the reference is a CSN.

#include "demo_company.h"

namespace velto::app {

// The CSN of the demo company.
inline constexpr const char* kDemoCpfSubmissionNumber = "202612345KPTE01";

// Fills what is missing; a second call changes nothing.
void SeedDemoCpfPal(db::Database& company, const DemoMonths& months);

} // namespace velto::app
